// How the chain ends in the page: error reports and the exit pause, Exit Program, break
// at a prompt, and starting again at the menu by a key or a tap.
import assert from 'node:assert/strict';
import {
  expected, type, paste, showsMenu, showsList, screenOf, waitForState, withText, sharedBrowser,
  freshGuide, shows, staysAt, blank, menu, list, menuAt, keys, K, sleep, reportRow, kHitAnyKey,
  endedShown, test,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;
const menuRow = expected.menuPromptRow;

// The page after the key that answers the pause: the last screen kept, the cursor shown
// on the row below the pause line, and the line under the screen saying so.
async function endsAfterKey(page, rows, hitRow) {
  await type(page, 'x');
  await waitForState(page, 'ended');
  await shows(page, rows, { row: hitRow + 1, col: 1 });
  assert.ok(await endedShown(page), 'the page does not say that the guide has ended');
}

async function startsAgainWithKey(page) {
  await type(page, 'z');
  await shows(page, menu(), menuAt());
  assert.equal((await screenOf(page)).state, 'running');
  assert.ok(!(await endedShown(page)), 'the ended line stays after the start');
}

test('selections that end the menu with a report, the pause, and a key that ends the chain', async () => {
  // Missing programs and refused names are reported from the hand-over, below its empty
  // line; number errors from the value check, below the typed line.
  const fromHandOver = (typed, text) => [typed, 3, reportRow(text, 'DAZIDO', '01BD'), blank()];
  const fromValue = (typed, text) => [typed, 17, reportRow(text, 'DAZIDO'), menu(typed)];
  const cases = [
    fromHandOver('1', 'File not found'),
    fromHandOver('2', 'File not found'),
    fromHandOver('3', 'File not found'),
    fromHandOver('4', 'File not found'),
    fromHandOver('5.5', 'File not found'),
    fromHandOver('8.0', 'File not found'),
    fromHandOver('3%', 'File not found'),
    fromHandOver('5*', 'Bad file name'),
    fromHandOver('5:', 'Bad file name'),
    // D5, then a ".." that drops it, then one that climbs above the root.
    fromHandOver('5\\..\\..', 'Bad file name'),
    fromValue('1E400', 'Overflow'),
    fromValue('5.5%', 'Type mismatch'),
  ];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const [typed, row, report, under] of cases) {
    await type(g.page, `${typed}\r`);
    const rows = under.slice();
    rows[row - 1] = report;
    rows[row + 1] = kHitAnyKey.padEnd(80, ' ');
    await shows(g.page, rows);
    assert.equal((await screenOf(g.page)).state, 'running', typed);
    await endsAfterKey(g.page, rows, row + 2);
    await startsAgainWithKey(g.page);
  }
  await g.finish();
});

test('keys typed before the pause do not answer it', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await paste(g.page, '1\rab');
  const rows = blank();
  rows[2] = reportRow('File not found', 'DAZIDO', '01BD');
  rows[4] = kHitAnyKey.padEnd(80, ' ');
  await staysAt(g.page, rows, null, 500);
  assert.equal((await screenOf(g.page)).state, 'running');
  await endsAfterKey(g.page, rows, 5);
  await g.finish();
});

test('Exit Program ends the chain; a key or a tap on the screen starts the menu again', async () => {
  const ways = [
    ['a key', (page) => type(page, 'q')],
    ['a tap on the screen', (page) => page.click('#screen')],
    ['Enter', (page) => type(page, '\r')],
  ];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  // While the chain runs a tap only gives the keyboard to the screen.
  await g.page.click('#screen');
  await staysAt(g.page, menu(), menuAt());
  for (const [way, restart] of ways) {
    await type(g.page, '8\r');
    await waitForState(g.page, 'ended');
    // The menu cleared the screen and printed one empty line; the hand-over's line end
    // leaves the cursor on row 3.
    await shows(g.page, blank(), { row: 3, col: 1 });
    assert.ok(await endedShown(g.page), way);
    await sleep(200);
    assert.equal((await screenOf(g.page)).state, 'ended', way);
    await restart(g.page);
    await shows(g.page, menu(), menuAt());
    assert.ok(!(await endedShown(g.page)), way);
    // The restarted chain works on.
    await type(g.page, '6\r');
    await showsList(g.page, cat['6']).catch((e) => { throw new Error(`after ${way}: ${e.message}`); });
    await type(g.page, '99\r');
    await showsMenu(g.page);
  }
  await g.finish();
});

test('Ctrl+C and Ctrl+Break at a prompt stop the program with "*Break*" and the pause', async () => {
  const atMenu = { entry: null, row: menuRow, screen: (t) => menu(t), prompt: expected.menuPrompt };
  const atList = (e) => ({ entry: e, row: cat[e].promptRow, screen: (t) => list(cat[e], t), prompt: expected.listPrompt });
  const cases = [
    ['Ctrl+C after 5', atMenu, ['5', K.ctrlC], '5*Break*'],
    ['Ctrl+C on an empty entry', atMenu, [K.ctrlC], '*Break*'],
    ['Ctrl+C with the cursor inside the text', atMenu, ['123', K.left, K.left, K.ctrlC], '1*Break*'],
    ['Ctrl+Break after 5', atMenu, ['5', K.ctrlBreak], '5*Break*'],
    ['Ctrl+Break reported as Cancel after 5', atMenu, ['5', K.ctrlBreakAsCancel], '5*Break*'],
    ['Ctrl+Break in insert mode inside the text', atMenu, ['4567', K.home, K.ins, K.ctrlBreak], '*Break*'],
    ['Ctrl+Break at a list', atList('6'), ['3', K.ctrlBreak], '3*Break*'],
    ['Ctrl+Break reported as Cancel at a list', atList('6'), ['45', K.ctrlBreakAsCancel], '45*Break*'],
    ['Ctrl+C at a list', atList('7'), ['12', K.ctrlC], '12*Break*'],
    // The list's prompt is on the last row of the text area; the pause line goes below it.
    ['Ctrl+C on the last row of the text area', atList('5'), ['7', K.ctrlC], '7*Break*'],
  ];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const [name, at, seq, shown] of cases) {
    if (at.entry) {
      await type(g.page, `${at.entry}\r`);
      await showsList(g.page, cat[at.entry]);
    }
    await keys(g.page, seq);
    let rows = withText(at.screen(''), at.row, 1, at.prompt + shown);
    rows = withText(rows, at.row + 1, 1, kHitAnyKey);
    await shows(g.page, rows).catch((e) => { throw new Error(`${name}: ${e.message}`); });
    assert.equal((await screenOf(g.page)).state, 'running', name);
    await type(g.page, 'x');
    await waitForState(g.page, 'ended');
    assert.ok(await endedShown(g.page), name);
    if (at.row + 2 <= 25) await shows(g.page, rows, { row: at.row + 2, col: 1 });
    await startsAgainWithKey(g.page);
  }
  await g.finish();
});

test('at a card Ctrl+Break is no key, and Ctrl+C closes it like any other', async () => {
  const c = cat['7'];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await type(g.page, '7\r5\r');
  await shows(g.page, c.cards[4].screen, { visible: false });
  await keys(g.page, [K.ctrlBreak]);
  await staysAt(g.page, c.cards[4].screen, { visible: false });
  assert.equal((await screenOf(g.page)).state, 'running');
  await keys(g.page, [K.ctrlC]);
  await showsList(g.page, c);
  // Ctrl+Break while the card waited stopped nothing later either.
  await type(g.page, '8\r');
  await shows(g.page, c.cards[7].screen, { visible: false });
  await keys(g.page, [K.enter]);
  await showsList(g.page, c);
  await g.finish();
});

// Exit Program ends the chain with the rest of a paste still unread; the menu that a key
// starts again must not take it (5 Enter would open the martinis).
test('keys left over when the chain ended do not reach the menu that starts again', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await paste(g.page, '8\r5\r');
  await waitForState(g.page, 'ended');
  await shows(g.page, blank(), { row: 3, col: 1 });
  await type(g.page, 'z');
  await staysAt(g.page, menu(), menuAt(), 500);
  await type(g.page, '7\r');
  await showsList(g.page, cat['7']);
  await g.finish();
});

// The notice under the screen answers a tap too; the keys typed after it must reach the
// menu it starts, as after a tap on the screen.
test('a tap on the notice starts the menu again, and the keyboard reaches it', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await type(g.page, '8\r');
  await waitForState(g.page, 'ended');
  await g.page.click('#ended');
  await shows(g.page, menu(), menuAt());
  await type(g.page, '6\r');
  await showsList(g.page, cat['6']);
  await g.finish();
});
