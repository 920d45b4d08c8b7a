// The page as an app: its manifest and icons, served installable, the module's WebAssembly
// asked for at once and fetched once; and opened from disk, none of it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import {
  sharedBrowser, freshGuide, fileUrl, pageDir, root, chromium, kPhone, showsMenu, test, serve, until,
  visit, walkToD5AndBack,
} from './support.mjs';

const browser = sharedBrowser();

// A browser context of its own, so that workers and caches start empty.
async function freshContext() {
  return browser().createBrowserContext();
}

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
    // Its own files, and the steps of its start that it writes inline (data: scripts).
    for (const u of requests) assert.ok(u.startsWith('file:') || u.startsWith('data:'), `the page asked for ${u}`);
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
