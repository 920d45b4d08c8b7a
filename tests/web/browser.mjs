// Driving the page in Debian's Chromium through puppeteer-core, which downloads no
// browser: opening it from disk or from a static server on 127.0.0.1, reading its screen
// back through window.guide, and typing or pasting into the widget. The page's tests and
// its benchmark both drive it through here.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

export const root = fileURLToPath(new URL('../..', import.meta.url));
const require = createRequire(join(root, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

export const pageDir = process.env.DAZIDO_PAGE_DIR ?? join(root, 'build-web', 'page');
export const chromium = process.env.DAZIDO_CHROMIUM ?? '/usr/bin/chromium';

export async function launch(executablePath = chromium) {
  return puppeteer.launch({
    executablePath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
  });
}

// A static server for the page's folder on 127.0.0.1; close() stops it and drops every
// connection, so that from then on the page has no network at all. `types` gives the
// Content-Type for some endings in place of the usual ones, as some hosts have them.
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
export async function serve(dir = pageDir, { types = {} } = {}) {
  const typeOf = { ...kTypes, ...types };
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(dir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': typeOf[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  const sockets = new Set();
  server.on('connection', (c) => {
    sockets.add(c);
    c.on('close', () => sockets.delete(c));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.unref();  // a test that fails half-way leaves no server to keep node going
  const { port } = server.address();
  return {
    dir,
    url: `http://127.0.0.1:${port}/index.html`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      for (const c of sockets) c.destroy();
    }),
  };
}

export const fileUrl = () => pathToFileURL(join(pageDir, 'index.html')).href;

// A page of the browser with the guide opened at `url`, in `viewport` where one is given
// (puppeteer's, such as a phone's with touch), with `beforeOpen(page)` awaited before it
// opens (to run scripts in it from its start); every message the browser's console and the
// page's errors give is kept in `problems`.
export async function openGuide(browser, url = fileUrl(), { viewport, beforeOpen } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (beforeOpen) await beforeOpen(page);
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') problems.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`pageerror: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  await page.goto(url);
  await page.waitForFunction(() => window.guide !== undefined);
  return { page, problems };
}

export async function screenOf(page) {
  return page.evaluate(() => ({
    rows: window.guide.text(),
    cursor: window.guide.cursor(),
    state: window.guide.state(),
  }));
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Keys typed into the widget as a person would.
export async function type(page, text) {
  await page.keyboard.type(text);
}

// Text pasted into the widget in one piece, as from the clipboard.
export async function paste(page, text) {
  await page.evaluate((t) => {
    const target = document.querySelector('#screen textarea');
    const data = new DataTransfer();
    data.setData('text/plain', t);
    target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}
