// The chain in the page: the menu, a hand-over to a list and back.
import { expected, freshGuide, sharedBrowser, showsList, showsMenu, type, test } from './support.mjs';

const browser = sharedBrowser();

test('the menu, the martinis and back', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  await type(g.page, '5\r');
  await showsList(g.page, expected.categories['5']);
  await type(g.page, '99\r');
  await showsMenu(g.page);
  await g.finish();
});
