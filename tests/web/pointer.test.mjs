// Clicks and taps in the page: a press on an entry picks it as its number and Enter
// would, a press at a card or the exit pause goes on as Enter would, and nothing else
// does anything. On a phone a tap on an entry leaves the on-screen keyboard down.
import assert from 'node:assert/strict';
import {
  expected, type, sharedBrowser, freshGuide, shows, showsCard, showsMenu, showsList, staysAt,
  menu, menuAt, list, listAt, refusedAtList, blank, waitForState, endedShown, reportRow, kHitAnyKey,
  cellAt, clickCell, tapCell, entryRow, widgetFocused, kPhone, keys, K, test,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;
const menuEntry = (n) => entryRow(expected.menu, n);

// Each list's drinks to open: the first, the last, one with two digits.
const walk = [['5', [1, 10, 16]], ['6', [7, 1]], ['7', [8, 4]]];
// Where on an entry's row to press (its number, its name, past its text), and where on a card.
const entryCols = [2, 30, 80];
const cardSpots = [[1, 1], [13, 40], [25, 80]];

test('the chain walked by clicks: entries pick, a click on a card goes back, 99 and 8', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const [entry, drinks] of walk) {
    const c = cat[entry];
    // A click of the mouse also gives the widget the keyboard, an entry's row too.
    await g.page.evaluate(() => document.activeElement.blur());
    await clickCell(g.page, menuEntry(entry), 4);
    await showsList(g.page, c);
    assert.equal(await widgetFocused(g.page), true, `menu entry ${entry}: the widget lost the keyboard`);
    for (const [i, n] of drinks.entries()) {
      await clickCell(g.page, entryRow(c.list, n), entryCols[i % 3]);
      await showsCard(g.page, c, n);
      await clickCell(g.page, ...cardSpots[i % 3]);
      await showsList(g.page, c);
    }
    await clickCell(g.page, entryRow(c.list, 99), 1);
    await showsMenu(g.page);
  }
  await clickCell(g.page, menuEntry(8), 12);
  await waitForState(g.page, 'ended');
  await shows(g.page, blank(), { row: 3, col: 1 });
  assert.ok(await endedShown(g.page), 'the page does not say that the guide has ended');
  await g.finish();
});

test('the same walk by taps on a phone: the keyboard stays down for an entry and comes up elsewhere', async () => {
  const g = await freshGuide(browser(), undefined, { viewport: kPhone });
  await showsMenu(g.page);
  const keyboard = async (up, after) =>
    assert.equal(await widgetFocused(g.page), up, `after a tap on ${after} the keyboard is ${up ? 'down' : 'up'}`);
  for (const [entry, drinks] of walk) {
    const c = cat[entry];
    await tapCell(g.page, menuEntry(entry), 5);
    await showsList(g.page, c);
    await keyboard(false, `menu entry ${entry}`);
    for (const [i, n] of drinks.entries()) {
      await tapCell(g.page, entryRow(c.list, n), entryCols[i % 3]);
      await showsCard(g.page, c, n);
      await keyboard(false, `drink ${n}`);
      // The card's rows are no entries: the tap goes on and brings the keyboard up.
      await tapCell(g.page, ...cardSpots[i % 3]);
      await showsList(g.page, c);
      await keyboard(true, `card ${n}`);
    }
    await tapCell(g.page, entryRow(c.list, 99), 2);
    await showsMenu(g.page);
    await keyboard(false, '99');
    // At a prompt a tap on a row that is no entry only brings the keyboard up.
    await tapCell(g.page, 1, 30);
    await staysAt(g.page, menu(), menuAt(), 200);
    await keyboard(true, 'the title');
  }
  await tapCell(g.page, menuEntry(8), 5);
  await waitForState(g.page, 'ended');
  await shows(g.page, blank(), { row: 3, col: 1 });
  assert.ok(await endedShown(g.page), 'the page does not say that the guide has ended');
  await g.finish();
});

// Presses and reports that pick nothing, each on the row of `entry` where it has one.
const noPicks = [
  ['a release alone', async (page, entry) => {
    // Pressed on the title, which is no entry, and let go on the entry.
    const from = await cellAt(page, 1, 30);
    const to = await cellAt(page, entry, 4);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y);
    await page.mouse.up();
  }],
  ['a right click', (page, entry) => clickCell(page, entry, 4, { button: 'right' })],
  ['a middle click', (page, entry) => clickCell(page, entry, 4, { button: 'middle' })],
  ['the wheel', async (page, entry) => {
    const { x, y } = await cellAt(page, entry, 4);
    await page.mouse.move(x, y);
    await page.mouse.wheel({ deltaY: -100 });
    await page.mouse.wheel({ deltaY: 100 });
  }],
  ['a click on the title', (page) => clickCell(page, 1, 30)],
  ['a click on a blank row', (page) => clickCell(page, 3, 10)],
];

test('at a prompt only a click on an entry does anything, and its number replaces what was typed', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await type(g.page, '77');
  for (const [what, act] of noPicks) {
    await act(g.page, menuEntry(5));
    await staysAt(g.page, menu('77'), menuAt('77'), 150).catch((e) => { throw new Error(`${what}: ${e.message}`); });
  }
  await clickCell(g.page, menuEntry(5), 20);
  const c5 = cat['5'];
  await showsList(g.page, c5);
  await type(g.page, '3');
  for (const [what, act] of noPicks) {
    await act(g.page, entryRow(c5.list, 12));
    await staysAt(g.page, list(c5, '3'), listAt(c5, '3'), 150).catch((e) => { throw new Error(`${what}: ${e.message}`); });
  }
  await clickCell(g.page, entryRow(c5.list, 12), 40);
  await showsCard(g.page, c5, 12);
  await clickCell(g.page, 10, 10);
  await showsList(g.page, c5);
  await clickCell(g.page, entryRow(c5.list, 99), 3);
  await showsMenu(g.page);
  // The prompt asked again under "Redo from start" takes a click as the first one does.
  const c6 = cat['6'];
  await clickCell(g.page, menuEntry(6), 4);
  await showsList(g.page, c6);
  await type(g.page, 'abc\r');
  const area = refusedAtList(c6, 'abc');
  await shows(g.page, area.rows, area.cursor);
  await clickCell(g.page, entryRow(c6.list, 4), 5);
  await showsCard(g.page, c6, 4);
  await g.finish();
});

test('at a card and at the exit pause only a press goes on, not its release or another button', async () => {
  const c = cat['7'];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await clickCell(g.page, menuEntry(7), 4);
  await showsList(g.page, c);
  // The press opens the card; its release comes while the card waits.
  const drink = await cellAt(g.page, entryRow(c.list, 3), 4);
  await g.page.mouse.move(drink.x, drink.y);
  await g.page.mouse.down();
  await showsCard(g.page, c, 3);
  await g.page.mouse.up();
  await staysAt(g.page, c.cards[2].screen, { visible: false }, 150);
  for (const [what, act] of noPicks.slice(1, 4)) {
    await act(g.page, 12);
    await staysAt(g.page, c.cards[2].screen, { visible: false }, 150).catch((e) => { throw new Error(`${what}: ${e.message}`); });
  }
  await clickCell(g.page, 12, 4);
  await showsList(g.page, c);
  await clickCell(g.page, entryRow(c.list, 99), 1);
  await showsMenu(g.page);

  // Entry 1's program is not there: the report, then the pause, which the release of the
  // press that chose entry 1 must not answer.
  const rows = blank();
  rows[2] = reportRow('File not found', 'DAZIDO', '01BD');
  rows[4] = kHitAnyKey.padEnd(80, ' ');
  const entry = await cellAt(g.page, menuEntry(1), 4);
  await g.page.mouse.move(entry.x, entry.y);
  await g.page.mouse.down();
  await shows(g.page, rows);
  await g.page.mouse.up();
  for (const [what, act] of noPicks.slice(1, 4)) {
    await act(g.page, 3);
    await staysAt(g.page, rows, null, 150).catch((e) => { throw new Error(`${what}: ${e.message}`); });
  }
  assert.equal(await g.page.evaluate(() => window.guide.state()), 'running');
  await clickCell(g.page, 20, 70);
  await waitForState(g.page, 'ended');
  await shows(g.page, rows, { row: 6, col: 1 });
  await g.finish();
});

// With the keyboard down the widget's text box is not focused, and the widget would draw
// its own outline in place of the shape the programs ask for.
test('with the keyboard down the cursor keeps its shape: underline in overwrite mode, block in insert mode', async () => {
  const g = await freshGuide(browser(), undefined, { viewport: kPhone });
  await showsMenu(g.page);
  const c = cat['5'];
  await tapCell(g.page, menuEntry(5), 5);
  await shows(g.page, list(c), listAt(c, '', 'underline'));
  assert.equal(await widgetFocused(g.page), false, 'the keyboard is up after a tap on an entry');
  for (const shape of ['block', 'underline']) {
    await tapCell(g.page, 1, 30);  // no entry: the keyboard comes up, for Ins
    await keys(g.page, [K.ins]);
    await shows(g.page, list(c), listAt(c, '', shape));
    await g.page.evaluate(() => document.activeElement.blur());
    await shows(g.page, list(c), listAt(c, '', shape));
  }
  await g.finish();
});
