// The line editor's keys typed through the widget at a list's prompt: what the entry
// shows, where the cursor stands and in which shape, and the number the line gives.
import {
  expected, type, paste, showsList, sharedBrowser, guideAtList, shows, showsCard, staysAt, list,
  listAt, withEntry, keys, K, test,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;

test('editing keys: the entry, the cursor and its shape, and the card the line picks', async () => {
  const c = cat['5'];
  const [o, i] = ['underline', 'block'];  // overwrite, insert
  // keys, the entry shown, its cursor index, the cursor's shape, the card after Enter
  const cases = [
    [['73', K.home, '1'], '13', 1, o, 13],
    [['3', K.home, K.ins, '1'], '13', 1, i, 13],
    [['3', K.home, K.ins], '3', 0, i, 3],
    [['12345', K.left, K.left, K.left, K.ins, K.ins, '9'], '12945', 3, o, 1],
    [['113', K.home, K.del], '13', 0, o, 13],
    [['13', K.del], '13', 2, o, 13],
    [['1x3', K.left, K.bs], '13', 1, o, 13],
    [['x13', K.home, K.bs], '13', 0, o, 13],
    [['5', K.bs, K.bs, '13'], '13', 2, o, 13],
    [['1', K.right, '3'], '1 3', 3, o, 13],
    [['99', K.esc, '13'], '13', 2, o, 13],
    [['1', K.home, K.end, '3'], '13', 2, o, 13],
    [['13', K.left], '13', 1, o, 13],
    [['13', K.left, K.left, K.left], '13', 0, o, 13],
    // Left switches insert mode off; typed characters then go over the text.
    [['3', K.home, K.ins, K.left, '1'], '1', 1, o, 1],
    [['3', K.home, K.ins, K.end, '1'], '31', 2, o, 1],
    [['1', K.tab, '3'], '1       3', 9, o, 13],
    [['abc', K.home, K.tab], '        ', 8, o, 1],
    [['1399', K.left, K.left, K.ctrlE], '13', 2, o, 13],
    [['33', K.ctrlLeft, '1'], '13', 1, o, 13],
    [['4 x', K.home, K.ctrlRight, '3'], '4 3', 3, o, 1],
    [['1 x', K.home, K.ctrlRight, '3'], '1 3', 3, o, 13],
    [['13', K.up, K.f1], '13', 2, o, 13],
    [['15', K.left, K.ins, K.up, '2'], '125', 2, i, 1],
  ];
  const g = await guideAtList(browser(), '5');
  for (const [seq, entry, index, shape, card] of cases) {
    const name = JSON.stringify(seq.map((k) => (typeof k === 'string' ? k : k.key ?? `Ctrl+${k.ctrl}`)));
    await keys(g.page, seq);
    await shows(g.page, list(c, entry), { ...listAt(c, entry.slice(0, index)), shape })
      .catch((e) => { throw new Error(`${name}: ${e.message}`); });
    await keys(g.page, [K.enter]);
    await showsCard(g.page, c, card).catch((e) => { throw new Error(`${name}: ${e.message}`); });
    await type(g.page, 'n');
    await showsList(g.page, c);
  }
  await g.finish();
});

test('Esc blanks an entry that flowed onto the next row', async () => {
  const c = cat['6'];
  const g = await guideAtList(browser(), '6');
  const long = '1'.repeat(40);
  await paste(g.page, long);
  await shows(g.page, withEntry(list(c), c.promptRow, expected.listPrompt, long), listAt(c, long));
  await keys(g.page, [K.esc]);
  await shows(g.page, list(c), listAt(c));
  await type(g.page, '2\r');
  await showsCard(g.page, c, 2);
  await g.finish();
});

test('255 characters are the longest line; over a full line keys still type over it', async () => {
  const c = cat['6'];
  const g = await guideAtList(browser(), '6');
  const full = ' '.repeat(254) + '2';
  await paste(g.page, full);
  const at = (text, index) => ({ ...listAt(c, text.slice(0, index)) });
  await shows(g.page, withEntry(list(c), c.promptRow, expected.listPrompt, full), at(full, 255));
  await type(g.page, '3');
  await staysAt(g.page, withEntry(list(c), c.promptRow, expected.listPrompt, full), at(full, 255));
  const over = ' '.repeat(254) + '5';
  await keys(g.page, [K.left, '5']);
  await shows(g.page, withEntry(list(c), c.promptRow, expected.listPrompt, over), at(over, 255));
  await keys(g.page, [K.enter]);
  await showsCard(g.page, c, 5);
  await g.finish();
});
