// The page a person builds: `./run.sh --web` in a fresh build folder leaves a folder that
// holds every file the page loads, opened from disk and served, installed and offline
// included; the same files as the whole build the other tests run on.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { before, after } from 'node:test';
import { showsMenu, sharedBrowser, freshGuide, pageDir, root, serve, test } from './support.mjs';

const browser = sharedBrowser();
const scratch = mkdtempSync(join(tmpdir(), 'dazido-fresh-'));
const build = join(scratch, 'build-web');
const page = join(build, 'page');
let printed = '';

// Configuring and building the module from nothing takes a minute or two on 2 cores.
before(async () => {
  const run = spawn(join(root, 'run.sh'), ['--web'], {
    cwd: scratch,
    // No desktop to open the page in: the script only says where it is.
    env: { ...process.env, DAZIDO_WEB_BUILD: build, DISPLAY: '', WAYLAND_DISPLAY: '' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let said = '';
  run.stdout.on('data', (d) => { printed += d; });
  run.stderr.on('data', (d) => { said += d; });
  const status = await new Promise((resolve) => run.on('close', (code, signal) => resolve(code ?? signal)));
  assert.equal(status, 0, `./run.sh --web failed:\n${said}`);
}, { timeout: 480000 });
after(() => rmSync(scratch, { recursive: true, force: true }));

test('./run.sh --web says where the page is, and builds the same files as the whole build', async () => {
  assert.equal(printed, `${join(page, 'index.html')}\n`);
  assert.deepEqual(readdirSync(page).sort(), readdirSync(pageDir).sort());
});

test('opened from disk, the page shows the menu and loads nothing that is missing', async () => {
  const g = await freshGuide(browser(), pathToFileURL(join(page, 'index.html')).href);
  await showsMenu(g.page);
  await g.finish();
});

test('served, the page shows the menu and its worker keeps every file it names', async () => {
  const site = await serve(page);
  const context = await browser().createBrowserContext();
  try {
    const g = await freshGuide(context, site.url);
    await showsMenu(g.page);
    // The worker activates only once it has fetched and checked every file it keeps.
    const kept = await g.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return (await cache.keys()).length;
    });
    assert.ok(kept > 0, 'the worker keeps nothing');
    await g.finish();
  } finally {
    await context.close();
    await site.close();
  }
});
