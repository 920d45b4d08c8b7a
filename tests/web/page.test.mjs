// The page around the screen: the keyboard's focus, the screen reader switch, and light
// grey on black. How the screen fits each window is windows.test.mjs's.
import assert from 'node:assert/strict';
import {
  showsMenu, type, expected, showsList, sharedBrowser, freshGuide, widgetFocused, test, serve, fileUrl,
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

// A screen reader takes the page as loaded at its load event and, with the keyboard
// anywhere but in a text field then, reads the page from the top and stays in its reading
// mode, where the digits typed next jump between headings instead of reaching the guide.
// So the widget has the keyboard before the load event, from disk and served, and on a
// slow phone too.
test('the widget has the keyboard by the time the page has loaded', async () => {
  const server = await serve();
  try {
    for (const [where, url] of [['from disk', fileUrl()], ['served', server.url]]) {
      for (const slowdown of [1, 6]) {
        const g = await freshGuide(browser(), url, {
          beforeOpen: async (page) => {
            await page.emulateCPUThrottling(slowdown);
            await page.evaluateOnNewDocument(() => window.addEventListener('load', () => {
              window.focusAtLoad = document.activeElement?.className ?? null;
            }));
          },
        });
        await g.page.waitForFunction(() => window.focusAtLoad !== undefined);
        assert.equal(await g.page.evaluate(() => window.focusAtLoad), 'xterm-helper-textarea', `${where}, ${slowdown} x slower`);
        await showsMenu(g.page);
        await g.finish();
      }
    }
  } finally {
    await server.close();
  }
});

// The rows a screen reader reads one by one are the page's own, laid over the screen:
// none with the switch off, the screen's rows with it on, the keyboard left in the screen.
test('the screen reader switch puts the rows to be read over the screen, and takes them away', async () => {
  const g = await freshGuide(browser());
  await showsMenu(g.page);
  const rows = () => g.page.evaluate(() => [...document.querySelectorAll('#screen #rows > div')]
    .map((r) => (r.getAttribute('aria-hidden') === 'true' ? null : r.textContent)));
  assert.deepEqual(await rows(), []);
  await g.page.click('#reader');
  await g.page.waitForFunction(() => document.querySelectorAll('#screen #rows > div').length === 25);
  const on = await rows();
  assert.equal(on[0], 'ZORVENTAL-QUIMBERASKE');
  assert.equal(on[1], null, 'the dotted underline is no row to read');
  assert.equal(on[4], '1 . BAR EQUIPMENT');
  assert.equal(on[expected.menuPromptRow - 1], expected.menuPrompt.trim());
  assert.equal(await widgetFocused(g.page), true);
  // Nothing to see, and nothing in the way of a click.
  const style = await g.page.$eval('#rows', (r) => ({ color: getComputedStyle(r).color, pointer: getComputedStyle(r).pointerEvents }));
  assert.deepEqual(style, { color: 'rgba(0, 0, 0, 0)', pointer: 'none' });
  await g.page.click('#reader');
  await g.page.waitForFunction(() => document.querySelector('#rows') === null);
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
