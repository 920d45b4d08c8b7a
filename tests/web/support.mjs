// Driving the page in Debian's Chromium through puppeteer-core, which downloads no
// browser: opening it from disk or from a static server on 127.0.0.1, typing into the
// widget, and waiting for whole screens read back through window.guide.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));
const require = createRequire(join(root, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

export const pageDir = process.env.DAZIDO_PAGE_DIR ?? join(root, 'build-web', 'page');
export const chromium = process.env.DAZIDO_CHROMIUM ?? '/usr/bin/chromium';

// The screens the terminal tests expect, written out by expected_screens.
export const expected = JSON.parse(readFileSync(
  process.env.DAZIDO_EXPECTED_SCREENS ?? join(root, 'build-web', 'tests', 'web', 'expected_screens.json'),
  'utf8'));

export const kHitAnyKey = 'Hit any key to return to system';

export async function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
  });
}

// A static server for the page's folder on 127.0.0.1; close() stops it.
export async function serve(dir = pageDir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(dir, path === '/' ? 'index.html' : path);
    if (!file.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/index.html`, close: () => new Promise((r) => server.close(r)) };
}

export const fileUrl = () => pathToFileURL(join(pageDir, 'index.html')).href;

// A page of the browser with the guide opened at `url`; every message the browser's
// console and the page's errors give is kept in `problems`.
export async function openGuide(browser, url = fileUrl()) {
  const page = await browser.newPage();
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

async function cursorShape(page) {
  return page.evaluate(() => {
    const c = document.querySelector('#screen .xterm-cursor');
    if (!c) return null;
    if (c.classList.contains('xterm-cursor-block')) return 'block';
    if (c.classList.contains('xterm-cursor-underline')) return 'underline';
    return 'other';
  });
}

function rowMatches(seen, want) {
  return want instanceof RegExp ? want.test(seen) : seen === want;
}

// Waits for the whole screen: `rows` holds strings or patterns for all 25 rows; `cursor`
// may give row, col, visible (default true when row is given) and shape ('underline' for
// overwrite, 'block' for insert).
export async function shows(page, rows, cursor = null, ms = 5000) {
  assert.equal(rows.length, 25);
  const deadline = Date.now() + ms;
  let seen;
  let shape = null;
  for (;;) {
    seen = await screenOf(page);
    const sameRows = seen.rows.every((r, i) => rowMatches(r, rows[i]));
    let cursorOk = true;
    if (cursor) {
      const visible = cursor.visible ?? true;
      if (seen.cursor.visible !== visible) cursorOk = false;
      if (cursor.row !== undefined && (seen.cursor.row !== cursor.row || seen.cursor.col !== cursor.col)) {
        cursorOk = false;
      }
      if (cursorOk && cursor.shape) {
        shape = await cursorShape(page);
        cursorOk = shape === cursor.shape;
      }
    }
    if (sameRows && cursorOk) return seen;
    if (Date.now() > deadline) break;
    await sleep(20);
  }
  const lines = seen.rows.map((r, i) => `${rowMatches(r, rows[i]) ? ' ' : '>'}|${r}|${rows[i] instanceof RegExp ? '  want ' + rows[i] : ''}`);
  const want = rows.map((r) => `|${r}|`);
  throw new Error(`the page shows\n${lines.join('\n')}\ncursor ${seen.cursor.row},${seen.cursor.col} ` +
    `${seen.cursor.visible ? 'visible' : 'hidden'}${shape ? ' ' + shape : ''}\nexpected\n${want.join('\n')}\n` +
    `cursor ${JSON.stringify(cursor)}`);
}

export async function waitForState(page, state, ms = 5000) {
  await page.waitForFunction((s) => window.guide.state() === s, { timeout: ms }, state);
}

// A screen with `text` written over row `row` from column `col`.
export function withText(rows, row, col, text) {
  const out = rows.slice();
  const line = out[row - 1];
  out[row - 1] = (line.slice(0, col - 1) + text + line.slice(col - 1 + text.length)).slice(0, 80);
  return out;
}

export const menu = (typed = '') => withText(expected.menu, expected.menuPromptRow, 1, expected.menuPrompt + typed);
export const menuCursor = (typed = '') => ({ row: expected.menuPromptRow, col: expected.menuPrompt.length + typed.length + 1 });
export const list = (c, typed = '') => withText(c.list, c.promptRow, 1, expected.listPrompt + typed);
export const listCursor = (c, typed = '') => ({ row: c.promptRow, col: expected.listPrompt.length + typed.length + 1 });

export async function showsMenu(page, typed = '') {
  return shows(page, menu(typed), menuCursor(typed));
}
export async function showsList(page, c, typed = '') {
  return shows(page, list(c, typed), listCursor(c, typed));
}

// Keys typed into the widget as a person would (puppeteer's key names for the others).
export async function type(page, text) {
  await page.keyboard.type(text);
}
export async function press(page, key, modifiers = []) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of modifiers.slice().reverse()) await page.keyboard.up(m);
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
