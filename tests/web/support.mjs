// What the page's tests share: the screens the terminal tests expect, waiting for a whole
// screen (rows that may be patterns, such as report addresses, and the cursor's place,
// visibility and shape, as reported and as the widget draws it), one browser per file,
// the text area's own line ends for the screens that scroll, and keys as the widget
// sends them.
import { test as nodeTest, before, after as afterAll } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openGuide, root, sleep, type } from './browser.mjs';

export * from './browser.mjs';

// The screens the terminal tests expect, written out by expected_screens.
export const expected = JSON.parse(readFileSync(
  process.env.DAZIDO_EXPECTED_SCREENS ?? join(root, 'build-web', 'tests', 'web', 'expected_screens.json'),
  'utf8'));

export const kHitAnyKey = 'Hit any key to return to system';

// The screen as window.guide reads it, and the cursor the widget draws: its element in the
// rows, which the widget leaves out while the cursor is hidden, with the cell it stands on
// (counted from 1) and its shape.
async function seenNow(page) {
  return page.evaluate(() => {
    const c = document.querySelector('#screen .xterm-rows .xterm-cursor');
    let drawn = null;
    if (c) {
      const row = c.parentElement;
      let col = 1;
      for (let e = c.previousElementSibling; e; e = e.previousElementSibling) col += e.textContent.length;
      const shape = c.classList.contains('xterm-cursor-block') ? 'block'
        : c.classList.contains('xterm-cursor-underline') ? 'underline' : 'other';
      drawn = { row: Array.prototype.indexOf.call(row.parentElement.children, row) + 1, col, shape };
    }
    return { rows: window.guide.text(), cursor: window.guide.cursor(), state: window.guide.state(), drawn };
  });
}

function rowMatches(seen, want) {
  return want instanceof RegExp ? want.test(seen) : seen === want;
}

// Whether the widget draws the cursor as window.guide reports it: shown where it stands
// (in the last column when it waits past the right edge), or not at all.
function drawnAsReported(seen) {
  const { cursor, drawn } = seen;
  if (!cursor.visible) return drawn === null;
  return drawn !== null && drawn.row === cursor.row && drawn.col === Math.min(cursor.col, 80);
}

const describeDrawn = (d) => (d ? `drawn at ${d.row},${d.col} ${d.shape}` : 'not drawn');

// Waits for the whole screen: `rows` holds strings or patterns for all 25 rows; `cursor`
// may give row, col, visible (default true when row is given) and shape ('underline' for
// overwrite, 'block' for insert). Whatever is asked, the cursor the widget draws must be
// the one window.guide reports.
export async function shows(page, rows, cursor = null, ms = 5000) {
  assert.equal(rows.length, 25);
  const deadline = Date.now() + ms;
  let seen;
  for (;;) {
    seen = await seenNow(page);
    const sameRows = seen.rows.every((r, i) => rowMatches(r, rows[i]));
    let cursorOk = drawnAsReported(seen);
    if (cursor) {
      const visible = cursor.visible ?? true;
      if (seen.cursor.visible !== visible) cursorOk = false;
      if (cursor.row !== undefined && (seen.cursor.row !== cursor.row || seen.cursor.col !== cursor.col)) {
        cursorOk = false;
      }
      if (cursor.shape && seen.drawn?.shape !== cursor.shape) cursorOk = false;
    }
    if (sameRows && cursorOk) return seen;
    if (Date.now() > deadline) break;
    await sleep(20);
  }
  const lines = seen.rows.map((r, i) => `${rowMatches(r, rows[i]) ? ' ' : '>'}|${r}|${rows[i] instanceof RegExp ? '  want ' + rows[i] : ''}`);
  const want = rows.map((r) => `|${r}|`);
  throw new Error(`the page shows\n${lines.join('\n')}\ncursor ${seen.cursor.row},${seen.cursor.col} ` +
    `${seen.cursor.visible ? 'visible' : 'hidden'}, ${describeDrawn(seen.drawn)}\nexpected\n${want.join('\n')}\n` +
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
export const list = (c, typed = '') => withText(c.list, c.promptRow, 1, expected.listPrompt + typed);

export async function showsMenu(page, typed = '') {
  return shows(page, menu(typed), menuAt(typed));
}
export async function showsList(page, c, typed = '') {
  return shows(page, list(c, typed), listAt(c, typed));
}

// A test that fails when it is not done in 20 s, whatever wait it is stuck in: the
// longest takes a few seconds.
const kTestTimeout = 20000;
export function test(name, fn) {
  return nodeTest(name, { timeout: kTestTimeout }, fn);
}

// One browser for the tests of a file; `browser()` gives it.
export function sharedBrowser() {
  let b;
  before(async () => { b = await launch(); }, { timeout: kTestTimeout });
  afterAll(async () => { await b?.close(); }, { timeout: kTestTimeout });
  return () => b;
}

// A fresh page for one test, in `options.viewport` where given; `finish` checks that the
// browser's console stayed quiet.
export async function freshGuide(browser, url, options) {
  const g = await openGuide(browser, url, options);
  // The console names no address for a refused load; the responses do.
  const refused = [];
  g.page.on('response', (r) => { if (r.status() >= 400) refused.push(`${r.status()} ${r.url()}`); });
  return {
    ...g,
    async finish() {
      assert.deepEqual(g.problems, [], `the browser reported problems ${refused.join(', ')}`);
      await g.page.close();
    },
  };
}

// A fresh page at category `entry`'s list, reached from the menu.
export async function guideAtList(browser, entry) {
  const g = await freshGuide(browser);
  await showsMenu(g.page);
  await type(g.page, `${entry}\r`);
  await showsList(g.page, expected.categories[entry]);
  return g;
}

// Card `n` of category `c`: a card waits for any key with the cursor hidden.
export async function showsCard(page, c, n) {
  await shows(page, c.cards[n - 1].screen, { visible: false });
}

// Shows `rows` now and still after `ms`, for keys that must change nothing.
export async function staysAt(page, rows, cursor = null, ms = 300) {
  await shows(page, rows, cursor);
  await sleep(ms);
  await shows(page, rows, cursor, 0);
}

export const blank = () => Array.from({ length: 25 }, () => ' '.repeat(80));
export const pad = (s) => s.padEnd(80, ' ');

// Where the cursor stands at a prompt with `typed` after it, the entry flowing over rows.
export function cursorAfter(row, prompt, typed) {
  const cells = prompt.length + typed.length;
  return { row: row + Math.floor(cells / 80), col: (cells % 80) + 1 };
}
export const menuAt = (typed = '', shape) => ({ ...cursorAfter(expected.menuPromptRow, expected.menuPrompt, typed), shape });
export const listAt = (c, typed = '', shape) => ({ ...cursorAfter(c.promptRow, expected.listPrompt, typed), shape });

// A screen with a typed entry that flows past the right edge onto the following rows.
export function withEntry(rows, row, prompt, typed) {
  const area = new TextArea(rows, row, 1);
  area.write(prompt + typed);
  return area.rows;
}

// The text area as the console keeps it: rows 1 to 24 scroll by a line end on row 24,
// row 25 never moves; a character past the right edge goes to the next row.
export class TextArea {
  constructor(rows, row, col) {
    this.rows = rows.slice();
    this.row = row;
    this.col = col;
  }
  write(text) {
    for (const ch of text) {
      if (this.col > 80) this.lineEnd();
      this.rows[this.row - 1] = withText(this.rows, this.row, this.col, ch)[this.row - 1];
      this.col += 1;
    }
    return this;
  }
  lineEnd() {
    this.col = 1;
    if (this.row < 24) {
      this.row += 1;
    } else {
      this.rows.splice(0, 1);
      this.rows.splice(23, 0, ' '.repeat(80));
    }
    return this;
  }
  get cursor() { return { row: this.row, col: this.col }; }
}

// A refused line: below it an empty row, the message if any, "Redo from start" and the
// prompt again.
export function refused(rows, promptRow, prompt, typed, message = null) {
  const area = new TextArea(rows, promptRow, 1);
  area.write(prompt + typed).lineEnd();
  if (message) area.lineEnd().write(message);
  area.lineEnd().write('Redo from start').lineEnd().write(prompt);
  return area;
}
export const refusedAtMenu = (typed, message) =>
  refused(expected.menu, expected.menuPromptRow, expected.menuPrompt, typed, message);
export const refusedAtList = (c, typed, message) =>
  refused(c.list, c.promptRow, expected.listPrompt, typed, message);

// An error report line: the text, the module name and an address whose segment the
// program chooses; `offset` is given where it is fixed.
export function reportRow(text, program, offset = '[0-9A-F]{4}') {
  const head = `${text} in module ${program.padEnd(8, ' ')} at address `;
  const escaped = head.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`^${escaped}[0-9A-F]{4}:${offset} {${80 - head.length - 9}}$`);
}

// Keys as the widget sends them, and waits where the key decoder needs a pause: a lone
// Esc is told from Alt+key by the time before the next key.
export async function keys(page, seq) {
  for (const k of seq) {
    if (typeof k === 'string') {
      await page.keyboard.type(k);
    } else if (k.raw) {
      // A key the keyboard layout of puppeteer does not have, sent as the browser's own
      // key events with Ctrl held.
      await page.keyboard.down('Control');
      const cdp = await page.createCDPSession();
      for (const type of ['rawKeyDown', 'keyUp']) {
        await cdp.send('Input.dispatchKeyEvent', { type, modifiers: 2, ...k.raw });
      }
      await cdp.detach();
      await page.keyboard.up('Control');
    } else if (k.ctrl || k.shift) {
      const modifier = k.ctrl ? 'Control' : 'Shift';
      await page.keyboard.down(modifier);
      await page.keyboard.press(k.ctrl ?? k.shift);
      await page.keyboard.up(modifier);
    } else {
      await page.keyboard.press(k.key);
      if (k.key === 'Escape') await sleep(120);
    }
  }
}
export const K = {
  left: { key: 'ArrowLeft' }, right: { key: 'ArrowRight' }, home: { key: 'Home' }, end: { key: 'End' },
  ins: { key: 'Insert' }, del: { key: 'Delete' }, bs: { key: 'Backspace' }, esc: { key: 'Escape' },
  tab: { key: 'Tab' }, enter: { key: 'Enter' }, up: { key: 'ArrowUp' }, f1: { key: 'F1' },
  ctrlLeft: { ctrl: 'ArrowLeft' }, ctrlRight: { ctrl: 'ArrowRight' }, ctrlC: { ctrl: 'c' },
  ctrlE: { ctrl: 'e' }, ctrlT: { ctrl: 't' }, ctrlBreak: { ctrl: 'Pause' },
  // Ctrl+Pause as Chromium on Windows reports it: the key Cancel on the Pause key's code.
  ctrlBreakAsCancel: { raw: { key: 'Cancel', code: 'Pause', windowsVirtualKeyCode: 3, nativeVirtualKeyCode: 3 } },
};

// Whether the line under the screen says that the guide has ended.
export async function endedShown(page) {
  return page.evaluate(() => {
    const e = document.getElementById('ended');
    return !e.hidden && e.getBoundingClientRect().height > 0 && getComputedStyle(e).display !== 'none';
  });
}

// A phone's window: 390 x 844 at three device pixels to the pixel, with a touch screen.
export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The middle of the screen's cell at `row`, `col` (counted from 1), in the page's pixels.
export async function cellAt(page, row, col) {
  const box = await page.evaluate(() => {
    const r = document.querySelector('#screen .xterm-screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + ((col - 0.5) * box.width) / 80, y: box.top + ((row - 0.5) * box.height) / 25 };
}

// A click of the mouse on a cell (`options` as puppeteer's, such as { button: 'right' }),
// and a tap of a finger on one.
export async function clickCell(page, row, col, options) {
  const { x, y } = await cellAt(page, row, col);
  await page.mouse.click(x, y, options);
}
export async function tapCell(page, row, col) {
  const { x, y } = await cellAt(page, row, col);
  await page.touchscreen.tap(x, y);
}

// The row of `rows`, an expected screen, that lists entry `n`: "   5 . ..." or " 3) ...".
export function entryRow(rows, n) {
  const i = rows.findIndex((r) => new RegExp(`^ *${n} *[.)] `).test(r));
  assert.ok(i >= 0, `no entry ${n} on the screen`);
  return i + 1;
}

// Whether the widget's text box has the focus: the keyboard's, and on a touch device what
// brings up its on-screen keyboard.
export async function widgetFocused(page) {
  return page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea') ?? false);
}

// Waits until `predicate` gives something, and gives that; fails after `ms` naming `what`.
export async function until(what, predicate, ms = 10000) {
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
export async function visit(context, url, options) {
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

// The menu, D5's list and back, by keys.
export async function walkToD5AndBack(page) {
  await showsMenu(page);
  await type(page, '5\r');
  await showsList(page, expected.categories['5']);
  await type(page, '99\r');
  await showsMenu(page);
}

// What the page has a screen reader say of a row: measures as measures ("1/2" as "one
// half", a whole number before a fraction joined to it by "and"), "w/" as "with", and words
// that a full stop joins ("oz.Gin") kept apart; blanks around it dropped.
const kFractionWords = { '1/2': 'one half', '1/4': 'one quarter', '3/4': 'three quarters' };
export function saidAs(row) {
  return row.trim()
    .replace(/\b(\d+) (\d\/\d)\b/g, '$1 and $2')
    .replace(/\b\d\/\d\b/g, (f) => kFractionWords[f])
    .replace(/\bw\//g, 'with ')
    .replace(/([a-z])\.([A-Za-z])/g, '$1. $2');
}
// In an announcement each row is a sentence of its own.
export const sentenceOf = (row) => {
  const said = saidAs(row);
  return /[.?!:]$/.test(said) ? said : `${said}.`;
};
// A row worth saying: one with a letter or a digit, not blanks or a dotted underline.
export const sayable = (row) => /[0-9A-Za-z]/.test(row);
