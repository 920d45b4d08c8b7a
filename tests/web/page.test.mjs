// The page around the screen: the keyboard's focus, the screen reader switch, and light
// grey on black. How the screen fits each window is windows.test.mjs's.
import assert from 'node:assert/strict';
import {
  showsMenu, type, expected, showsList, sharedBrowser, freshGuide, widgetFocused, test,
} from './support.mjs';

const browser = sharedBrowser();

test('the widget has the keyboard on load, and again after a click elsewhere and a tap', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  assert.equal(await widgetFocused(g.page), true);
  await g.page.evaluate(() => document.activeElement.blur());
  assert.equal(await widgetFocused(g.page), false);
  await g.page.click('#screen');
  assert.equal(await widgetFocused(g.page), true);
  await type(g.page, '6\r');
  await showsList(g.page, expected.categories['6']);
  await g.finish();
});

test('the screen reader switch turns the widget\'s reader support on and off', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  const readerRows = () => g.page.evaluate(() =>
    document.querySelectorAll('#screen .xterm-accessibility-tree > div').length);
  assert.equal(await readerRows(), 0);
  await g.page.click('#reader');
  // The reader's rows are filled when the widget next renders.
  await g.page.waitForFunction(() =>
    document.querySelector('#screen .xterm-accessibility-tree')?.textContent.includes('ZORVENTAL'));
  const spoken = await g.page.evaluate(() =>
    document.querySelector('#screen .xterm-accessibility-tree').textContent);
  assert.match(spoken, /ZORVENTAL-QUIMBERASKE/);
  assert.match(spoken, /Make a selection and press ENTER to view drinks\?/);
  assert.equal(await widgetFocused(g.page), true);
  await g.page.click('#reader');
  await g.page.waitForFunction(() =>
    document.querySelectorAll('#screen .xterm-accessibility-tree > div').length === 0);
  await g.finish();
});

test('light grey on black', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  const colours = await g.page.evaluate(() => {
    const rows = document.querySelector('#screen .xterm-rows');
    const style = getComputedStyle(rows);
    return { text: style.color, page: getComputedStyle(document.body).backgroundColor,
             screen: getComputedStyle(document.querySelector('#screen .xterm-viewport')).backgroundColor };
  });
  assert.deepEqual(colours, { text: 'rgb(170, 170, 170)', page: 'rgb(0, 0, 0)', screen: 'rgb(0, 0, 0)' });
  await g.finish();
});
