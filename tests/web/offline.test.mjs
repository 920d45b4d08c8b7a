// The page served over HTTP: kept by its service worker on the first visit and opened
// from there without the network, replaced whole by a new build, never by part of one;
// its manifest and icons. Opened from disk, none of it.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { after } from 'node:test';
import { inflateSync } from 'node:zlib';
import {
  expected, type, showsMenu, showsList, sharedBrowser, freshGuide, fileUrl, pageDir, root, chromium,
  kPhone, test, serve,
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

async function until(what, predicate, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const v = await predicate();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The page at `url` in a new tab of `context` (or `browser`), with `loads`, the responses
// of each document it loads in turn, and `workers`, every worker version as the browser's
// service worker panel lists them, by version id.
async function visit(context, url, options) {
  const page = await context.newPage();
  const loads = [];
  page.on('request', (r) => {
    if (r.isNavigationRequest() && r.frame() === page.mainFrame()) loads.push([]);
  });
  page.on('response', (r) => loads.at(-1)?.push(r));
  const workers = new Map();
  const cdp = await page.createCDPSession();
  cdp.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
    for (const v of versions) workers.set(v.versionId, v);
  });
  await cdp.send('ServiceWorker.enable');
  const g = await freshGuide({ newPage: async () => page }, url, options);
  return { ...g, loads, workers };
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
  for (const f of ['index.html', 'guide.js', 'guide.css', 'dazido.js', 'dazido.wasm', 'xterm.js', 'xterm.css']) {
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

async function walkToD5AndBack(page) {
  await showsMenu(page);
  await type(page, '5\r');
  await showsList(page, expected.categories['5']);
  await type(page, '99\r');
  await showsMenu(page);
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

test('the manifest names the page, its colours, and icons of the sizes they claim', async () => {
  const manifest = JSON.parse(readFileSync(join(pageDir, 'manifest.webmanifest'), 'utf8'));
  assert.ok(manifest.name && manifest.short_name && manifest.short_name.length <= 12);
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.background_color, '#000000');
  assert.equal(manifest.theme_color, '#000000');
  const base = 'http://host/page/manifest.webmanifest';
  assert.equal(new URL(manifest.start_url, base).href, 'http://host/page/index.html');
  assert.equal(new URL(manifest.scope, base).href, 'http://host/page/');

  const sizes = new Set();
  for (const icon of manifest.icons) {
    const png = decodePng(readFileSync(join(pageDir, icon.src)));
    assert.equal(icon.type, 'image/png');
    assert.equal(icon.sizes, `${png.width}x${png.height}`, icon.src);
    for (const purpose of (icon.purpose ?? 'any').split(' ')) sizes.add(`${purpose} ${icon.sizes}`);
    // Something drawn on the black, not a blank square.
    assert.ok(png.pixels.some((p) => p[3] === 255 && p[0] + p[1] + p[2] > 300), `${icon.src} is blank`);
    if ((icon.purpose ?? '').includes('maskable')) {
      // Masks may cut away all but the middle circle of 80%: the rest is the background.
      const r = png.width / 2;
      const outside = png.pixels.findIndex((p, i) => {
        const x = (i % png.width) + 0.5 - r;
        const y = Math.floor(i / png.width) + 0.5 - r;
        return Math.hypot(x, y) > 0.8 * r && (p[0] | p[1] | p[2]) + (255 - p[3]) !== 0;
      });
      assert.equal(outside, -1, `${icon.src} has more than black outside its safe zone`);
    }
  }
  for (const want of ['any 192x192', 'any 512x512', 'maskable 512x512']) assert.ok(sizes.has(want), `no icon ${want}`);
});

test('served, the browser finds the manifest and the page installable; the phone sees its colour', async () => {
  const s = await serve(pageDir);
  try {
    // Not in a context of its own: the browser installs no app from an incognito window.
    const g = await visit(browser(), s.url, { viewport: kPhone });
    await showsMenu(g.page);
    const cdp = await g.page.createCDPSession();
    const app = await until('the manifest', async () => {
      const m = await cdp.send('Page.getAppManifest');
      return m.url ? m : null;
    });
    assert.equal(app.url, new URL('manifest.webmanifest', s.url).href);
    assert.deepEqual(app.errors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    assert.equal(await g.page.$eval('meta[name="theme-color"]', (m) => m.content), '#000000');
    assert.ok((await g.page.$eval('meta[name="description"]', (m) => m.content)).length > 50);
    await g.finish();
  } finally {
    await s.close();
  }
});

// Served, the module's WebAssembly is asked for while the page is parsed, beside the scripts,
// and that one download is what the module compiles: not fetched twice, no warning of a
// preload left unused, and the script that carries it for the page from disk not loaded.
test('served, the WebAssembly is asked for at once and fetched once', async () => {
  const s = await serve(pageDir);
  const context = await freshContext();
  try {
    const page = await context.newPage();
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname.split('/').pop()));
    const g = await freshGuide({ newPage: async () => page }, s.url);
    await walkToD5AndBack(page);
    assert.equal(asked.filter((f) => f === 'dazido.wasm').length, 1, asked.join(', '));
    assert.ok(!asked.includes('dazido.wasm.js'), asked.join(', '));
    const early = await page.$eval('link[rel="preload"]', (l) => ({ href: l.href, as: l.as, cors: l.crossOrigin }));
    assert.deepEqual(early, { href: new URL('dazido.wasm', s.url).href, as: 'fetch', cors: 'anonymous' });
    await g.finish();
  } finally {
    await context.close();
    await s.close();
  }
});

// Opened from disk as a person's browser would: without the switch the other tests run with,
// which lets a page from disk read other files.
test('opened from disk: no worker, no manifest, nothing fetched, nothing said', async () => {
  const require = createRequire(join(root, 'web', 'package.json'));
  const plain = await require('puppeteer-core').launch({
    executablePath: chromium, headless: true, args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    const g = await visit(plain, fileUrl());
    const page = g.page;
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    await page.reload();
    await page.waitForFunction(() => window.guide !== undefined);
    await walkToD5AndBack(page);
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(g.workers.size, 0);
    assert.equal(await page.$('link[rel="manifest"]'), null);
    assert.equal(await page.$('link[rel="preload"]'), null);
    for (const u of requests) assert.ok(u.startsWith('file:'), `the page asked for ${u}`);
    assert.ok(!requests.some((u) => /service-worker|manifest/.test(u)), requests.join(', '));
    await g.finish();
  } finally {
    await plain.close();
  }
});

// ---- PNG, read back: each pixel as [r, g, b, a]

function decodePng(data) {
  assert.deepEqual([...data.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  let at = 8;
  let header = null;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('ascii', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], color: body[9] };
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  assert.ok(header && header.depth === 8 && (header.color === 6 || header.color === 2), 'an 8-bit RGB(A) PNG');
  const channels = header.color === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(idat));
  const stride = header.width * channels;
  const out = Buffer.alloc(stride * header.height);
  for (let y = 0; y < header.height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      assert.notEqual(predicted, undefined, `unknown PNG filter ${filter}`);
      out[y * stride + x] = (v + predicted) & 0xff;
    }
  }
  const pixels = [];
  for (let i = 0; i < header.width * header.height; i++) {
    const p = [...out.subarray(i * channels, i * channels + channels)];
    pixels.push(channels === 4 ? p : [...p, 255]);
  }
  return { width: header.width, height: header.height, pixels };
}
