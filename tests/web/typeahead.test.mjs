// Keys typed ahead of the program, in one burst or one by one without waiting for the
// screens: each lands in the program it was meant for, across hand-overs.
import {
  expected, type, paste, showsMenu, sharedBrowser, freshGuide, shows, list, listAt, menu, menuAt, test,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;
const card = (entry, n) => [cat[entry].cards[n - 1].screen, { visible: false }];
const listOf = (entry) => [list(cat[entry]), listAt(cat[entry])];

// What is typed from the menu, and the screen it must end on.
const bursts = [
  ['5\r3\r', card('5', 3)],
  // The key that closes a card is dropped; the keys after it make the next entry.
  ['5\r1\rx12\r', card('5', 12)],
  ['7\r5\rq99\r6\r', listOf('6')],
  ['6\r99\r5\r16\r', card('5', 16)],
  // An Enter after the closing key is an empty entry: the number 0, the first card.
  ['6\r4\r \r', card('6', 1)],
  ['6\rabc\r7\r', card('6', 7)],
  // Escape sequences of the editing keys in the burst: 6, Left, Insert, 1 is 16.
  ['5\r6\x1b[D\x1b[2~1\r', card('5', 16)],
  ['5\r99\r', [menu(), menuAt()]],
];

test('a burst typed at the menu reaches the programs after each hand-over', async () => {
  const g = await freshGuide(browser());
  for (const [burst, [rows, cursor]] of bursts) {
    await g.page.reload();
    await g.page.waitForFunction(() => window.guide !== undefined);
    await showsMenu(g.page);
    await paste(g.page, burst);
    await shows(g.page, rows, cursor).catch((e) => { throw new Error(`${JSON.stringify(burst)}: ${e.message}`); });
  }
  await g.finish();
});

test('keys typed one by one without waiting for the screens', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await type(g.page, '5\r3\r');
  await shows(g.page, ...card('5', 3));
  await type(g.page, 'k99\r7\r8\rk99\r6\r');
  await shows(g.page, ...listOf('6'));
  await g.finish();
});
