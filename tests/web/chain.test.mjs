// The chain in the page: the menu, a hand-over to a list and back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGuide, showsMenu, showsList, type, expected } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('the menu, the martinis and back', async () => {
  const { page, problems } = await openGuide(browser);
  await showsMenu(page);
  await type(page, '5\r');
  await showsList(page, expected.categories['5']);
  await type(page, '99\r');
  await showsMenu(page);
  assert.deepEqual(problems, []);
});
