// Whatever reaches the widget, the chain goes on: every character code typed, a long
// paste, and a reload at any point, which starts afresh at the menu.
import assert from 'node:assert/strict';
import {
  expected, type, paste, showsMenu, showsList, screenOf, waitForState, withText, sharedBrowser,
  freshGuide, guideAtList, shows, list, listAt, menu, menuAt, withEntry, keys, K, sleep,
  kHitAnyKey, endedShown, staysAt, test,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;

// The key-label row: the numbers 1 to 10, eight columns apart, and no labels.
const labelRow = Array.from({ length: 10 }, (_, k) => String(k + 1).padEnd(8, ' ')).join('');
const withLabels = (rows) => withText(rows, 25, 1, labelRow);

test('every character code typed at a prompt, then the chain still works', async () => {
  const c = cat['6'];
  const g = await guideAtList(browser(), '6');
  // Enter and Ctrl+C end the entry; they come last, where their outcome is known.
  for (let code = 0; code < 256; code++) {
    if (code !== 3 && code !== 13) await g.page.keyboard.sendCharacter(String.fromCharCode(code));
  }
  await sleep(200);
  // Ctrl+T switched the key-label row on, and the pilcrow, code page 437's character
  // 14h, switched it off again; Esc empties the entry.
  await keys(g.page, [K.esc]);
  await shows(g.page, list(c), { ...listAt(c), shape: 'underline' });
  await g.page.keyboard.sendCharacter('\x14');
  await shows(g.page, withLabels(list(c)), listAt(c));
  await keys(g.page, [K.enter]);
  await shows(g.page, withLabels(c.cards[0].screen), { visible: false });
  await type(g.page, 'q');
  await shows(g.page, withLabels(list(c)), listAt(c));
  await g.page.keyboard.sendCharacter('\x03');
  let rows = withText(withLabels(list(c)), c.promptRow, 1, `${expected.listPrompt}*Break*`);
  rows = withText(rows, c.promptRow + 1, 1, kHitAnyKey);
  await shows(g.page, rows);
  await type(g.page, 'x');
  await waitForState(g.page, 'ended');
  // The ending takes the key-label row away.
  await shows(g.page, withText(rows, 25, 1, ' '.repeat(80)), { row: c.promptRow + 2, col: 1 });
  await type(g.page, 'x');
  await shows(g.page, menu(), menuAt());
  await type(g.page, '5\r');
  await showsList(g.page, cat['5']);
  await type(g.page, '99\r7\r');
  await showsList(g.page, cat['7']);
  await g.finish();
});

test('a 10 kB paste fills the entry in groups of 16 up to the limit, and the chain goes on', async () => {
  const c = cat['6'];
  const g = await guideAtList(browser(), '6');
  const text = '0123456789abcdefghijklmnopqrstuvwxyz'.repeat(300).slice(0, 10240);
  await paste(g.page, text);
  // Fifteen groups make 240 characters; every later group would pass 255 and is refused.
  const taken = text.slice(0, 240);
  await shows(g.page, withEntry(list(c), c.promptRow, expected.listPrompt, taken), listAt(c, taken), 10000);
  await keys(g.page, [K.esc]);
  await shows(g.page, list(c), listAt(c));
  await type(g.page, '3\r');
  await shows(g.page, c.cards[2].screen, { visible: false });
  await type(g.page, 'k');
  await showsList(g.page, c);
  await type(g.page, '99\r');
  await showsMenu(g.page);
  // The same paste at the menu, whose line is a text.
  await paste(g.page, text);
  await shows(g.page, withEntry(menu(), expected.menuPromptRow, expected.menuPrompt, taken), menuAt(taken), 10000);
  await keys(g.page, [K.esc, '7', K.enter]);
  await showsList(g.page, cat['7']);
  await g.finish();
});

// On Linux a middle click pastes the selection, and with none selected the widget sends
// nothing: no key, least of all the end of the input.
test('an empty paste is no input, at a prompt or a card', async () => {
  const c = cat['7'];
  const g = await guideAtList(browser(), '7');
  await type(g.page, '4');
  await paste(g.page, '');
  await staysAt(g.page, list(c, '4'), listAt(c, '4'));
  await type(g.page, '\r');
  await shows(g.page, c.cards[3].screen, { visible: false });
  await paste(g.page, '');
  await staysAt(g.page, c.cards[3].screen, { visible: false });
  await type(g.page, 'k');
  await showsList(g.page, c);
  await g.finish();
});

test('a reload at any point starts afresh at the menu', async () => {
  const c7 = cat['7'];
  const points = [
    ['the menu with a line typed', async (p) => { await type(p, '123'); await showsMenu(p, '123'); }],
    ['a list', async (p) => { await type(p, '6\r'); await showsList(p, cat['6']); }],
    ['a card', async (p) => {
      await type(p, '7\r2\r');
      await shows(p, c7.cards[1].screen, { visible: false });
    }],
    ['the exit pause', async (p) => {
      await type(p, '4\r');
      await p.waitForFunction((t) => window.guide.text().some((r) => r.startsWith(t)), {}, kHitAnyKey);
    }],
    ['the break pause', async (p) => {
      await keys(p, ['5', K.ctrlC]);
      await p.waitForFunction((t) => window.guide.text().some((r) => r.startsWith(t)), {}, kHitAnyKey);
    }],
    ['the end of the chain', async (p) => { await type(p, '8\r'); await waitForState(p, 'ended'); }],
    ['a hand-over under way', async (p) => { await type(p, '5\r'); }],
  ];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const [point, reach] of points) {
    await reach(g.page);
    await g.page.reload();
    await g.page.waitForFunction(() => window.guide !== undefined);
    await shows(g.page, menu(), menuAt()).catch((e) => { throw new Error(`after ${point}: ${e.message}`); });
    assert.equal((await screenOf(g.page)).state, 'running', point);
    assert.ok(!(await endedShown(g.page)), point);
    await type(g.page, '6\r');
    await showsList(g.page, cat['6']);
    await type(g.page, '99\r');
    await showsMenu(g.page);
  }
  await g.finish();
});
