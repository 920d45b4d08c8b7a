// The page around the screen: the keyboard's focus, the font fitted to the window, the
// screen reader switch, and light grey on black.
import assert from 'node:assert/strict';
import {
  showsMenu, type, expected, showsList, sharedBrowser, freshGuide, widgetFocused, kPhone, test,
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

// The screen and the controls below it inside the window, and fitted, not just small: the
// screen fills most of the window's width or height.
async function fitsWindow(page, width, height) {
  const box = await page.evaluate(async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const r = document.querySelector('#screen .xterm-screen').getBoundingClientRect();
    const c = document.querySelector('#controls').getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, controls: c.bottom };
  });
  const where = `${width} x ${height}: ${JSON.stringify(box)}`;
  assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.controls <= height, where);
  assert.ok(box.right - box.left > 0.8 * width || box.bottom - box.top > 0.6 * height, where);
}

test('the whole 80 x 25 screen fits windows of every shape, as large as each allows', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  for (const [width, height] of [[1280, 800], [800, 1000], [420, 800], [1920, 1080]]) {
    await g.page.setViewport({ width, height });
    await fitsWindow(g.page, width, height);
  }
  await showsMenu(g.page);
  await g.finish();
});

// A phone lays the page out as wide as its screen; the screen must not be fitted to a
// window that its own first, larger font widened.
test('on phones too, from 320 x 480 up', async () => {
  for (const viewport of [kPhone, { ...kPhone, width: 320, height: 480, deviceScaleFactor: 2 }]) {
    const g = await freshGuide(browser(), undefined, { viewport });
    await showsMenu(g.page);
    await fitsWindow(g.page, viewport.width, viewport.height);
    await g.finish();
  }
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
