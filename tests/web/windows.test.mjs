// The page in every window, from a small phone held either way to a large screen: the
// whole 80 x 25 screen inside the visible part of the window, nothing to scroll sideways,
// as large as the window allows, the controls in reach, the advice to turn a phone where
// the text is small, and a fresh fit when the window turns.
import assert from 'node:assert/strict';
import { showsMenu, sharedBrowser, freshGuide, test, serve, pageDir } from './support.mjs';

const browser = sharedBrowser();

// How the page lies in the window: the visual viewport (what is visible), the widget, its
// rows and the width of its glyphs, and the controls.
async function layout(page) {
  return page.evaluate(async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const shown = (e) => e.checkVisibility({ visibilityProperty: true }) && e.getBoundingClientRect().width > 0;
    const v = window.visualViewport;
    const rows = [...document.querySelectorAll('#screen .xterm-rows > div')];
    // The title's glyphs give the width of a column.
    const title = [...rows[0].querySelectorAll('span')].find((s) => s.textContent.includes('ZORVENTAL-QUIMBERASKE'));
    const range = document.createRange();
    range.selectNodeContents(title);
    const controls = ['#reader', '#full', '#hint', '#turn'].map((s) => document.querySelector(s));
    return {
      view: { left: v.offsetLeft, top: v.offsetTop, right: v.offsetLeft + v.width, bottom: v.offsetTop + v.height,
              width: v.width, height: v.height },
      scrollWidth: document.documentElement.scrollWidth,
      clientWidth: document.documentElement.clientWidth,
      widget: box(document.getElementById('screen')),
      rows: rows.map(box),
      column: range.getBoundingClientRect().width / title.textContent.length,
      side: box(document.getElementById('side')),
      reader: box(controls[0]),
      full: shown(controls[1]) ? box(controls[1]) : null,
      hint: shown(controls[2]),
      turn: shown(controls[3]),
      font: parseFloat(getComputedStyle(document.querySelector('#screen .xterm-rows')).fontSize),
    };
  });
}

const inside = (b, v) => b.left >= v.left - 0.5 && b.top >= v.top - 0.5 && b.right <= v.right + 0.5 && b.bottom <= v.bottom + 0.5;

// Everything that must hold in any window; `touch` and `small` say which of the two
// notes the page must show, `beside` where the controls must be (beside the screen in a
// short window, where below it they would leave the text smaller).
function checkLayout(l, { touch, small, beside }, where) {
  const say = (what) => `${where}: ${what}\n${JSON.stringify(l)}`;
  assert.ok(inside(l.widget, l.view), say('the screen is not wholly inside the window'));
  assert.ok(l.scrollWidth <= l.clientWidth, say('the page scrolls sideways'));
  assert.equal(l.rows.length, 25, say('not 25 rows'));
  for (const r of l.rows) assert.ok(inside(r, l.view) && inside(r, l.widget), say('a row is cut off'));
  // Glyphs are fitted to whole device pixels: within half a column of 80 of them.
  for (const r of l.rows) assert.ok(r.width >= 79.5 * l.column, say('a row is narrower than 80 columns'));
  assert.ok(inside(l.reader, l.view), say('the screen reader switch is out of reach'));
  assert.ok(l.full === null || inside(l.full, l.view), say('the full screen button is out of reach'));
  // As large as fits: the screen with the controls leaves little room along one side.
  const used = {
    width: Math.max(l.widget.right, l.side.right) - Math.min(l.widget.left, l.side.left),
    height: Math.max(l.widget.bottom, l.side.bottom) - Math.min(l.widget.top, l.side.top),
  };
  assert.ok(Math.min(l.view.width - used.width, l.view.height - used.height) <= 40, say('the screen could be larger'));
  const sideways = l.side.left >= l.widget.right || l.side.right <= l.widget.left;
  assert.equal(sideways, beside, say(beside ? 'the controls are not beside the screen' : 'the controls are not below the screen'));
  assert.equal(l.hint, !touch, say(touch ? 'the keyboard hint is shown on a touch screen' : 'the keyboard hint is missing'));
  assert.equal(l.turn, small, say(small ? 'no advice to turn the phone' : 'advice to turn where the text is not small'));
}

// width, height, device pixels to the pixel, touch (a phone or a tablet), small text,
// controls beside the screen
const windows = [
  [320, 480, 3, true, true, false],
  [480, 320, 3, true, false, false],
  [390, 844, 3, true, true, false],
  [844, 390, 3, true, false, true],
  [768, 1024, 2, true, false, false],
  [1024, 768, 2, true, false, false],
  [1280, 800, 1, false, false, false],
  [1920, 1080, 1, false, false, false],
  [2560, 1440, 2, false, false, false],
  // Windows of a computer the same shape as phones: small text, but nothing to turn.
  [320, 480, 1, false, false, false],
  [844, 390, 2, false, false, true],
];
const expect = (w) => ({ touch: w[3], small: w[4], beside: w[5] });
const viewport = ([width, height, deviceScaleFactor, touch]) =>
  ({ width, height, deviceScaleFactor, isMobile: touch, hasTouch: touch });

// Opened in a window, the page fits it from the first (the first window of each kind is
// opened in below); each window of the table is reached by a resize below.
test('opened in a window, the page fits it at once', async () => {
  for (const w of [windows[3], windows[8]]) {
    const g = await freshGuide(browser(), undefined, { viewport: viewport(w) });
    await showsMenu(g.page);
    checkLayout(await layout(g.page), expect(w), `opened at ${w[0]} x ${w[1]} at ${w[2]}`);
    // Pinch zoom is left to the person: the text may be small, and the page must not forbid it.
    const meta = await g.page.$eval('meta[name=viewport]', (m) => m.content);
    assert.doesNotMatch(meta, /user-scalable\s*=\s*(no|0)|maximum-scale/);
    await g.finish();
  }
});

// Every window of the table in turn, on a touch screen and on a computer: a phone turned,
// a tablet, a window resized; back in the first, the font is what it was.
// Opened in the window `first`, then resized to each of `then` and back to `first`: the
// layout checked in each, and the font back in the first as it was.
async function resizedInTurn(first, then) {
  const g = await freshGuide(browser(), undefined, { viewport: viewport(first) });
  await showsMenu(g.page);
  const before = await layout(g.page);
  checkLayout(before, expect(first), `opened at ${first[0]} x ${first[1]} at ${first[2]}`);
  for (const w of [...then, first]) {
    await g.page.setViewport(viewport(w));
    const l = await layout(g.page);
    checkLayout(l, expect(w), `${w[0]} x ${w[1]} at ${w[2]}, after ${first[0]} x ${first[1]}`);
    if (w === first) assert.equal(l.font, before.font, 'back in the first window, the font is not what it was');
  }
  await showsMenu(g.page);
  await g.finish();
}

test('each window in turn holds the whole screen, as large as fits, with the controls in reach', async () => {
  for (const touch of [true, false]) {
    const [first, ...then] = windows.filter((w) => w[3] === touch);
    await resizedInTurn(first, then);
  }
});

// From its first paint the page is laid out for the window, the screen's room kept: nothing
// moves when the widget comes, even when its script comes late, as on a slow network.
test('nothing on the page moves as the widget comes', async () => {
  const s = await serve(pageDir);
  const late = async (page) => {
    await page.evaluateOnNewDocument(() => {
      window.shifts = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) {
          window.shifts.push({ at: Math.round(e.startTime), value: e.value,
            moved: e.sources.map((m) => `${m.node?.id || m.node?.nodeName} ${JSON.stringify(m.previousRect)} to ${JSON.stringify(m.currentRect)}`) });
        }
      }).observe({ type: 'layout-shift', buffered: true });
    });
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (new URL(r.url()).pathname.endsWith('/xterm.js')) setTimeout(() => r.continue(), 400);
      else r.continue();
    });
  };
  try {
    for (const w of [windows[2], windows[3], windows[6]]) {
      const g = await freshGuide(browser(), s.url, { viewport: viewport(w), beforeOpen: late });
      await showsMenu(g.page);
      checkLayout(await layout(g.page), expect(w), `opened at ${w[0]} x ${w[1]} at ${w[2]}`);
      assert.deepEqual(await g.page.evaluate(() => window.shifts), [], `at ${w[0]} x ${w[1]}, the page moved`);
      await g.finish();
    }
  } finally {
    await s.close();
  }
});

// A page with no room yet, as in a frame not shown, waits for some: shown later, it is laid
// out then, the screen whole and the controls visible.
test('a page opened with no room is laid out once it has some', async () => {
  const s = await serve(pageDir);
  const page = await browser().newPage();
  try {
    await page.setViewport({ width: 1024, height: 768 });
    await page.setContent(`<iframe id="f" src="${s.url}" style="display: none; border: 0"></iframe>`);
    const frame = await new Promise((resolve) => {
      const find = () => page.frames().find((f) => f.url() === s.url);
      const look = () => (find() ? resolve(find()) : setTimeout(look, 20));
      look();
    });
    await frame.waitForFunction(() => window.guide !== undefined && window.guide.text()[0].trim() !== '');
    await page.$eval('#f', (f) => { f.style.cssText = 'display: block; border: 0; width: 900px; height: 600px'; });
    await frame.waitForFunction(() => document.querySelector('main').checkVisibility({ visibilityProperty: true }),
      { timeout: 5000 });
    // (Not focused in a frame never shown before, the widget leaves the cursor out.)
    assert.match((await frame.evaluate(() => window.guide.text()))[0], /ZORVENTAL-QUIMBERASKE/);
    const l = await layout(frame);
    assert.ok(inside(l.widget, l.view), `the screen is not wholly inside the frame\n${JSON.stringify(l)}`);
    assert.ok(inside(l.reader, l.view), `the screen reader switch is out of reach\n${JSON.stringify(l)}`);
    assert.ok(l.font > 8, `the font was never fitted\n${JSON.stringify(l)}`);
  } finally {
    await page.close();
    await s.close();
  }
});

// A window whose height alone changes is fitted again: a shorter window on a computer, a
// phone's keyboard coming up or its address bar going away. The screen and the prompt on
// its last rows stay in view, and back at the first height the font is what it was.
test('a change of height alone fits the page again', async () => {
  const heights = [
    // width, height, device pixels to the pixel, touch, small text, controls beside
    [[1280, 800, 1, false, false, false], [1280, 480, 1, false, false, true], [1280, 1000, 1, false, false, false]],
    [[390, 844, 3, true, true, false], [390, 520, 3, true, true, false], [390, 760, 3, true, true, false]],
    [[844, 390, 3, true, false, true], [844, 250, 3, true, false, true], [844, 340, 3, true, false, true]],
  ];
  for (const [first, ...then] of heights) await resizedInTurn(first, then);
});

// Pinch zoom makes the text larger: the part of the page in view is smaller, but the window
// is not, and the page is not fitted again to what is in view.
test('pinch zoom enlarges the screen rather than fitting it to the part in view', async () => {
  for (const w of [windows[3], windows[2]]) {
    const g = await freshGuide(browser(), undefined, { viewport: viewport(w) });
    await showsMenu(g.page);
    const before = await layout(g.page);
    checkLayout(before, expect(w), `opened at ${w[0]} x ${w[1]} at ${w[2]}`);
    const cdp = await g.page.createCDPSession();
    const zoomed = (scale) => g.page.waitForFunction((s) => Math.abs(window.visualViewport.scale - s) < 0.01, { timeout: 5000 }, scale);
    // As a pinch leaves it: the page's scale, which headless Chromium takes no gesture for.
    await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
    await zoomed(2);
    const l = await layout(g.page);
    assert.equal(l.font, before.font, `zoomed in at ${w[0]} x ${w[1]}, the font went from ${before.font} to ${l.font}`);
    assert.ok(l.view.width < before.view.width * 0.6, `not zoomed in: ${JSON.stringify(l.view)}`);
    await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
    await zoomed(1);
    const back = await layout(g.page);
    checkLayout(back, expect(w), `zoomed out again at ${w[0]} x ${w[1]}`);
    assert.equal(back.font, before.font, 'zoomed out again, the font is not what it was');
    await cdp.detach();
    await g.finish();
  }
});
