// The screens of the chain in the page, compared whole: the menu, the lists, every card,
// the way back, numbers that name nothing, and lines typed again.
import {
  expected, type, showsMenu, showsList, sharedBrowser, freshGuide, shows, showsCard, menu, list,
  menuAt, listAt, refusedAtList, refusedAtMenu, test,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;

test('the menu, each list and every card, one after the other through the chain', async () => {
  const g = await freshGuide(browser());
  await shows(g.page, menu(), menuAt('', 'underline'));
  for (const entry of ['5', '6', '7']) {
    const c = cat[entry];
    await type(g.page, `${entry}\r`);
    await shows(g.page, list(c), listAt(c, '', 'underline'));
    for (let n = 1; n <= c.cards.length; n++) {
      await type(g.page, `${n}\r`);
      await showsCard(g.page, c, n);
      await type(g.page, 'q');
      // The key that closes the card is not typed into the next entry.
      await shows(g.page, list(c), listAt(c));
    }
    await type(g.page, '99\r');
    await shows(g.page, menu(), menuAt());
  }
  await g.finish();
});

test('a number that names no drink shows the first card', async () => {
  const cases = [
    ['5', ['0', '17', '98', '-1', '2.5', '100', '', '1.0', '16.5']],
    ['6', ['8', '0']],
    ['7', ['9', '-7']],
  ];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const [entry, typedLines] of cases) {
    const c = cat[entry];
    await type(g.page, `${entry}\r`);
    await showsList(g.page, c);
    for (const typed of typedLines) {
      await type(g.page, `${typed}\r`);
      await showsCard(g.page, c, 1);
      await type(g.page, ' ');
      await showsList(g.page, c);
    }
    await type(g.page, '99\r');
    await showsMenu(g.page);
  }
  await g.finish();
});

test('99 however it is written goes back to the menu', async () => {
  const ways = [['5', '99'], ['6', '99.0'], ['7', '9 9'], ['5', '9.9E1'], ['6', '&H63'], ['7', '  99  '], ['5', '99!']];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const [entry, typed] of ways) {
    await type(g.page, `${entry}\r`);
    await showsList(g.page, cat[entry]);
    await type(g.page, `${typed}\r`);
    await shows(g.page, menu(), menuAt());
  }
  await g.finish();
});

test('a line with no single number is typed again under "Redo from start"', async () => {
  const cases = [
    ['6', 'abc', null], ['6', '5,6', null], ['6', '5x', null], ['6', '1.2.3', null], ['6', '"5"', null],
    ['6', '1E39', 'Overflow'], ['6', '1E400', 'Overflow'], ['6', '5.5%', 'Type mismatch'],
    ['6', '40000%', 'Type mismatch'],
    // On the last row of the text area each line end scrolls it up.
    ['5', 'abc', null], ['5', '1E39', 'Overflow'],
    ['7', '$5', null],
  ];
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  let at = null;
  for (const [entry, typed, message] of cases) {
    const c = cat[entry];
    if (at !== entry) {
      if (at) {
        await type(g.page, '99\r');
        await showsMenu(g.page);
      }
      await type(g.page, `${entry}\r`);
      await showsList(g.page, c);
      at = entry;
    }
    await type(g.page, `${typed}\r`);
    const area = refusedAtList(c, typed, message);
    await shows(g.page, area.rows, { ...area.cursor, shape: 'underline' });
    // The prompt asked again takes a number as the first one does.
    await type(g.page, '2\r');
    await showsCard(g.page, c, 2);
    await type(g.page, 'k');
    await showsList(g.page, c);
  }
  await g.finish();
});

test('the menu: values outside 1 to 8 draw it again, lines with two items are typed again', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const typed of ['0', '9', '-3', '', 'abc', '5 6', '8.5', '0.99']) {
    await type(g.page, `${typed}\r`);
    await shows(g.page, menu(), menuAt());
  }
  for (const typed of ['5,6', '"5"x', '5,']) {
    await type(g.page, `${typed}\r`);
    const area = refusedAtMenu(typed);
    await shows(g.page, area.rows, area.cursor);
    await type(g.page, '\r');
    await shows(g.page, menu(), menuAt());
  }
  // Blanks around the selection and quotation marks are not part of its text.
  for (const typed of ['  5  ', '"5"', ' "6" ']) {
    await type(g.page, `${typed}\r`);
    const c = cat[typed.includes('6') ? '6' : '5'];
    await showsList(g.page, c);
    await type(g.page, '99\r');
    await showsMenu(g.page);
  }
  await g.finish();
});
