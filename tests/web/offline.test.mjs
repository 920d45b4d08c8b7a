// The page served over HTTP: kept by its service worker on the first visit and opened
// from there without the network, replaced whole by a new build, never by part of one.
// (Its manifest and icons, and what it does opened from disk, are install.test.mjs's.)
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { after } from 'node:test';
import {
  expected, type, showsMenu, showsList, sharedBrowser, pageDir, root, test, serve, until, visit,
  walkToD5AndBack,
} from './support.mjs';

const browser = sharedBrowser();

// ---- builds: the page's own, and changed copies of it

const folders = [];
after(() => { for (const f of folders) rmSync(f, { recursive: true, force: true }); });
function copyOf(dir) {
  const to = mkdtempSync(join(tmpdir(), 'dazido-page-'));
  folders.push(to);
  cpSync(dir, to, { recursive: true });
  return to;
}

// What the build wrote into the worker: its name and each file it keeps with its hash.
function builtPage(dir) {
  const text = readFileSync(join(dir, 'service-worker.js'), 'utf8');
  const m = text.match(/^const PAGE = (\{[\s\S]*?\n\});$/m);
  assert.ok(m, 'service-worker.js names no files');
  return JSON.parse(m[1]);
}

// A copy of the build in `dir` whose page, script, style and module differ, sealed into its
// worker by the build's own step.
function nextBuild(dir) {
  const to = copyOf(dir);
  const ends = { 'index.html': '<!-- next -->\n', 'guide.js': '// next\n', 'dazido.js': '// next\n', 'xterm.css': '/* next */\n' };
  for (const [file, end] of Object.entries(ends)) writeFileSync(join(to, file), readFileSync(join(to, file)) + end);
  const files = Object.keys(builtPage(dir).files);
  execFileSync(process.execPath, [join(root, 'web', 'build_page.mjs'), 'worker',
    join(root, 'web', 'service-worker.js'), join(to, 'service-worker.js'), to, ...files]);
  return to;
}

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

// ---- the browser's side

// A browser context of its own, so that workers and caches start empty.
async function freshContext() {
  return browser().createBrowserContext();
}

async function ourCaches(page) {
  return page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('dazido ')));
}

// The worker of the build in `dir` active, and that build's files alone kept, all of them.
async function kept(page, dir) {
  const build = builtPage(dir);
  await until('the worker to be active', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r?.active?.state === 'activated';
  }).catch(() => false));
  const scope = new URL('.', page.url()).href;
  await until(`the cache of build ${build.build} alone`, async () => {
    const names = await ourCaches(page).catch(() => []);
    return names.length === 1 && names[0] === `dazido ${scope} ${build.build}`;
  });
  const files = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((r) => r.url);
  }, `dazido ${scope} ${build.build}`);
  assert.deepEqual(files.sort(), Object.keys(build.files).map((f) => scope + f).sort());
}

// Each response of the page's latest document is a file of the build in `dir`, as that
// build has it, given by the worker; and every file the page needs is among them.
async function allFrom(loads, dir) {
  const build = builtPage(dir);
  const seen = [];
  for (const r of loads.at(-1)) {
    const file = new URL(r.url()).pathname.slice(1) || 'index.html';
    if (!(file in build.files)) continue;
    assert.equal(sha256(await r.buffer()), build.files[file], `${file} is not the one of build ${build.build}`);
    assert.ok(r.fromServiceWorker(), `${file} did not come from the worker`);
    seen.push(file);
  }
  for (const f of ['index.html', 'screen_fit.js', 'screen_reader.js', 'guide.js', 'guide.css', 'dazido.js', 'dazido.wasm', 'xterm.js', 'xterm.css']) {
    assert.ok(seen.includes(f), `the page did not load ${f}: ${seen}`);
  }
}

// The page has settled on the build in `dir`: that build alone kept, the page given by its
// worker, and the page's latest document loaded whole from it.
async function settlesOn(g, dir) {
  await kept(g.page, dir);
  await until('the page to be given by the new worker', () => g.page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return window.guide !== undefined && navigator.serviceWorker.controller === r.active;
  }).catch(() => false));
  await showsMenu(g.page);
  await allFrom(g.loads, dir);
}

// A first visit to the build in `old`, served from a folder of its own, after which it is
// kept; `s.dir` is the folder, to publish over.
async function firstVisit(context, old) {
  const s = await serve(copyOf(old));
  const g = await visit(context, s.url);
  await showsMenu(g.page);
  await kept(g.page, old);
  await g.finish();
  return s;
}

// A first visit to the build in `old`, then `body(context, s)` with the server `s` to publish
// over; the server and the browser's context are closed whatever happens.
async function afterFirstVisit(old, body) {
  const context = await freshContext();
  const s = await firstVisit(context, old);
  try {
    await body(context, s);
  } finally {
    await s.close();
    await context.close();
  }
}

// ---- the tests

test('after one visit the page opens and runs the chain with the network gone', async () => {
  const s = await serve(pageDir);
  const context = await freshContext();
  try {
    const g = await visit(context, s.url);
    await showsMenu(g.page);
    await kept(g.page, pageDir);
    await s.close();
    await g.page.reload();
    await g.page.waitForFunction(() => window.guide !== undefined);
    await walkToD5AndBack(g.page);
    await allFrom(g.loads, pageDir);
    await g.finish();
  } finally {
    await s.close();
    await context.close();
  }
});

test('a build published only in part is never taken', async () => {
  const old = copyOf(pageDir);
  const next = nextBuild(old);
  await afterFirstVisit(old, async (context, s) => {
    // The new worker and module are there; the new page, script and style not yet.
    for (const f of ['service-worker.js', 'dazido.js']) cpSync(join(next, f), join(s.dir, f));
    const g = await visit(context, s.url);
    const active = await until('the old worker', () => [...g.workers.values()].find((v) => v.status === 'activated'));
    const tried = await until('the new worker to be done', () => [...g.workers.values()].find((v) =>
      v.versionId !== active.versionId && ['redundant', 'installed', 'activated'].includes(v.status)));
    assert.equal(tried.status, 'redundant', 'the new worker was taken');
    await kept(g.page, old);
    await walkToD5AndBack(g.page);
    await allFrom(g.loads, old);
    assert.equal(g.loads.length, 1, 'the page started again');
    await g.finish();
  });
});

test('a new build published whole replaces the old one whole at the next visit', async () => {
  const old = copyOf(pageDir);
  const next = nextBuild(old);
  await afterFirstVisit(old, async (context, s) => {
    // The old worker gives the page; the new build is kept whole, and the page, not in use
    // yet, starts again on it.
    cpSync(next, s.dir, { recursive: true });
    const g = await visit(context, s.url);
    await settlesOn(g, next);
    assert.equal(g.loads.length, 2);
    await walkToD5AndBack(g.page);
    await g.finish();
  });
});

test('a page in use keeps its build; the next visit has the new one', async () => {
  const old = copyOf(pageDir);
  const next = nextBuild(old);
  await afterFirstVisit(old, async (context, s) => {
    cpSync(next, s.dir, { recursive: true });
    const g = await visit(context, s.url);
    await type(g.page, '5\r');
    await showsList(g.page, expected.categories['5']);
    const active = await until('the old worker', () => [...g.workers.values()].find((v) => v.status === 'activated'));
    const isNew = (v) => v.versionId !== active.versionId;
    await until('the new build to be kept', () => [...g.workers.values()].find((v) =>
      isNew(v) && ['installed', 'activating', 'activated'].includes(v.status)));
    await new Promise((r) => setTimeout(r, 500));
    assert.deepEqual([...g.workers.values()].filter(isNew).map((v) => v.status), ['installed'], 'the new build took over');
    await showsList(g.page, expected.categories['5']);
    assert.equal(g.loads.length, 1, 'the page in use started again');
    await allFrom(g.loads, old);
    await g.finish();

    const h = await visit(context, s.url);
    await settlesOn(h, next);
    await h.finish();
  });
});
