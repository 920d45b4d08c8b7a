// The screen reader switch: at each wait the page's own live region says what is new (a
// new screen whole, a refusal or a report by the rows it added, each row a sentence, in
// order, nothing for keys that only edit the line), the page's own rows are there to be
// read one by one, the switch is remembered, comes first to the keyboard and is described
// to a screen reader in the screen while it is off, and axe finds nothing wrong.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import {
  expected, sharedBrowser, freshGuide, showsMenu, showsList, showsCard, shows, staysAt, menu, menuAt,
  list, listAt, type, paste, keys, K, tapCell, entryRow, reportRow, kHitAnyKey, kPhone, waitForState, root, sleep, test,
  until, sentenceOf, saidAs, sayable, widgetFocused,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;
const kSwitchKey = 'dazido.screenReader';
// How the switch is reached from the screen, where the full screen button stands between.
const kHint = 'Screen reader mode is off. Shift+Tab twice reaches its switch.';

// Every announcement, as the rows it says, one a line, in order: kept from the page's first
// moment. An announcement with more than one element would be read in no set order.
function listen(page) {
  return page.evaluateOnNewDocument(() => {
    window.heardByTest = [];
    new MutationObserver((changes) => {
      for (const c of changes) {
        if (c.target.id !== 'spoken') continue;
        for (const n of c.addedNodes) {
          if (n.nodeType === 1 && n.children.length > 0) window.heardByTest.push(['(more than one element)']);
          else window.heardByTest.push(n.textContent.split('\n'));
        }
      }
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
}
// The switch as a visit before left it.
const switchedBefore = (on) => (page) => page.evaluateOnNewDocument(
  (key, value) => localStorage.setItem(key, value), kSwitchKey, on ? 'on' : 'off');

async function openWith(on, viewport) {
  return freshGuide(browser(), undefined, {
    viewport,
    beforeOpen: async (page) => {
      await switchedBefore(on)(page);
      await listen(page);
    },
  });
}

// What a whole screen is heard as: its rows that hold text (a letter or a digit, so not
// the dotted underline), in order, each a sentence.
const whole = (rows) => rows.filter(sayable).map(sentenceOf);
// What a refusal adds: its reason where there is one, "Redo from start" and the prompt.
const refusal = (prompt, message) => [...(message ? [message] : []), 'Redo from start', prompt].map(sentenceOf);

// The announcements since the last call, once there are `want` of them. One too many, or
// one late, is among those of the next call; after the last, nothingMore waits a moment.
async function heardNext(page, want, where) {
  if (want > 0) {
    await page.waitForFunction((n) => window.heardByTest.length >= n, { timeout: 5000 }, want)
      .catch(() => { throw new Error(`${where}: fewer than ${want} announcements`); });
  }
  return page.evaluate(() => window.heardByTest.splice(0));
}
async function nothingMore(page, where) {
  await sleep(150);
  assert.deepEqual(await heardNext(page, 0, where), [], `${where}: heard more`);
}

test('each wait is heard: a new screen whole, a refusal or a report by what it added, typed keys not at all', async () => {
  const g = await openWith(true);
  const { page } = g;
  const c5 = cat['5'];
  // Keys (typed, pasted, or a tap), the screen they lead to, and what is heard there.
  const steps = [
    ['(opened)', null, () => showsMenu(page), [whole(menu())]],
    ['5', '5', () => showsMenu(page, '5'), []],
    ['Enter', '\r', () => showsList(page, c5), [whole(list(c5))]],
    ['abc Enter', 'abc\r', () => page.waitForFunction(() => window.guide.text().includes(
      'Redo from start'.padEnd(80))), [refusal(expected.listPrompt)]],
    ['1E39 Enter', '1E39\r', () => page.waitForFunction(() => window.guide.text().includes('Overflow'.padEnd(80))),
      [refusal(expected.listPrompt, 'Overflow')]],
    // Each row a sentence, and measures said as measures ("2 1/2 oz.Gin" on the screen).
    ['3 Enter', '3\r', () => showsCard(page, c5, 3), [['EXTRA DRY MARTINI.', 'Few Drops of Dry Vermouth.',
      '2 and one half oz. Gin.', 'Stir.', 'Garnish with Olive or Twist.', 'Press a key to continue...']]],
    ['a key at the card', 'x', () => showsList(page, c5), [whole(list(c5))]],
    ['99 Enter', '99\r', () => showsMenu(page), [whole(menu())]],
    // Not a number: the menu is drawn again, a new screen like any other.
    ['abc Enter at the menu', 'abc\r', () => showsMenu(page), [whole(menu())]],
    // Drawn and left at once for the next keys, the list is never heard; only the card.
    ['6, Enter, 2, Enter pasted', { paste: '6\r2\r' }, () => showsCard(page, cat['6'], 2), [whole(cat['6'].cards[1].screen)]],
    ['a key at the card', 'x', () => showsList(page, cat['6']), [whole(list(cat['6']))]],
    ['99 Enter', '99\r', () => showsMenu(page), [whole(menu())]],
    ['1 Enter', '1\r', () => page.waitForFunction((k) => window.guide.text().some((r) => r.startsWith(k)), {}, kHitAnyKey),
      ['report']],
    // The end is said by the page's own message; a key starts the menu again, heard whole.
    ['a key at the pause', 'x', () => waitForState(page, 'ended'), []],
    ['a key after the end', 'x', () => showsMenu(page), [whole(menu())]],
  ];
  for (const [what, keys, arrived, want] of steps) {
    if (typeof keys === 'string') await type(page, keys);
    else if (keys) await paste(page, keys.paste);
    await arrived();
    const heard = await heardNext(page, want.length, what);
    if (want[0] === 'report') {
      assert.equal(heard.length, 1, `${what}: heard ${JSON.stringify(heard)}`);
      assert.equal(heard[0].length, 2, `${what}: heard ${JSON.stringify(heard)}`);
      assert.match(heard[0][0].replace(/\.$/, '').padEnd(80), reportRow('File not found', 'DAZIDO', '01BD'));
      assert.equal(heard[0][1], sentenceOf(kHitAnyKey));
    } else {
      assert.deepEqual(heard, want, `${what}: heard ${JSON.stringify(heard)}`);
    }
  }
  await nothingMore(page, 'the menu again');
  await g.finish();
});

// The live regions a screen reader follows and the lists it would announce, from the
// browser's own accessibility tree, and the rows offered to its reading keys.
async function accessibility(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const prop = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
  const live = nodes.filter((n) => !n.ignored && (prop(n, 'live') ?? 'off') !== 'off');
  const lists = nodes.filter((n) => !n.ignored && /^(list|listitem|tree|treeitem)$/.test(n.role?.value)).length;
  const rows = await page.$$eval('#screen #rows > div', (all) => all.filter((r) => r.getAttribute('aria-hidden') !== 'true').map((r) => r.textContent));
  return { live: live.map((n) => prop(n, 'live')), lists, rows };
}

// The first element the keyboard reaches is the first in the page's order that takes the
// focus by Tab and is shown.
test('on a phone: the switch comes first to the keyboard, only the page\'s own live region speaks and the screen\'s rows are there one by one; a tap on an entry is heard as the screen it opens, a tap elsewhere not at all', async () => {
  const g = await openWith(true, kPhone);
  const { page } = g;
  assert.deepEqual(await heardNext(page, 1, 'opened'), [whole(menu())]);
  const first = await page.evaluate(() => {
    const all = document.querySelectorAll('a[href], button, input, select, textarea, [tabindex]');
    return [...all].find((e) => e.tabIndex >= 0 && !e.disabled && e.checkVisibility({ visibilityProperty: true }))?.id;
  });
  assert.equal(first, 'reader');
  // The rows with text, as they are said; no list, so nothing said after each row.
  const a = await accessibility(page);
  assert.deepEqual(a.live, ['polite'], 'live regions other than the page\'s own');
  assert.equal(a.lists, 0, 'the rows are read as a list');
  assert.deepEqual(a.rows, menu().filter(sayable).map(saidAs));

  await tapCell(page, 1, 30);  // the title: no entry
  await staysAt(page, menu(), menuAt(), 100);
  assert.deepEqual(await heardNext(page, 0, 'the title'), []);
  const c7 = cat['7'];
  await tapCell(page, entryRow(expected.menu, 7), 5);
  await showsList(page, c7);
  assert.deepEqual(await heardNext(page, 1, 'entry 7'), [whole(list(c7))]);
  await tapCell(page, entryRow(c7.list, 4), 5);
  await showsCard(page, c7, 4);
  assert.deepEqual(await heardNext(page, 1, 'drink 4'), [whole(c7.cards[3].screen)]);
  await tapCell(page, 20, 40);
  await showsList(page, c7);
  assert.deepEqual(await heardNext(page, 1, 'the card'), [whole(list(c7))]);
  await nothingMore(page, 'the list');
  await g.finish();
});

test('the switch is remembered, and switched on the screen is heard at once', async () => {
  // A first visit: storage of its own.
  const visitor = await browser().createBrowserContext();
  const g = await freshGuide(visitor, undefined, { beforeOpen: listen });
  const { page } = g;
  const switchOn = () => page.$eval('#reader', (r) => r.checked);
  const widgetRows = () => page.$$eval('#screen #rows > div', (rows) => rows.length);
  await showsMenu(page);
  assert.equal(await switchOn(), false, 'the switch is on at a first visit');
  // With the switch off, a screen reader is told once how to reach it, and no screen.
  assert.deepEqual(await heardNext(page, 1, 'opened with the switch off'), [[kHint]]);
  await nothingMore(page, 'opened with the switch off');
  await type(page, '5\r');
  await showsList(page, cat['5']);
  await nothingMore(page, 'a list with the switch off');
  await page.click('#reader');
  assert.deepEqual(await heardNext(page, 1, 'switched on'), [whole(list(cat['5']))]);
  // Each reload starts the menu afresh, with the switch as it was left.
  for (const on of [true, false]) {
    await page.reload();
    await showsMenu(page);
    assert.equal(await switchOn(), on, `reloaded, the switch is ${on ? 'off' : 'on'}`);
    assert.deepEqual(await heardNext(page, 1, 'reloaded'), [on ? whole(menu()) : [kHint]]);
    await nothingMore(page, 'reloaded');
    assert.equal(await widgetRows(), on ? 25 : 0, 'the rows for the screen reader');
    if (on) await page.click('#reader');
  }
  await g.finish();
  await visitor.close();
});

// Switched off and on again, the screen as it stands is heard whole again, though nothing
// changed on it. A lone Esc makes the key decoder wait a moment for more, a timed wait that
// says nothing: what Esc leads to is heard, once.
test('switched off and on again the screen is heard again; Esc at a card is heard as the list it leads to', async () => {
  const g = await openWith(true);
  const { page } = g;
  assert.deepEqual(await heardNext(page, 1, 'opened'), [whole(menu())]);
  await page.click('#reader');
  await nothingMore(page, 'switched off');
  await page.click('#reader');
  assert.deepEqual(await heardNext(page, 1, 'switched on again'), [whole(menu())]);
  const c7 = cat['7'];
  await type(page, '7\r');
  await showsList(page, c7);
  assert.deepEqual(await heardNext(page, 1, 'the list'), [whole(list(c7))]);
  await type(page, '2\r');
  await showsCard(page, c7, 2);
  assert.deepEqual(await heardNext(page, 1, 'the card'), [whole(c7.cards[1].screen)]);
  await keys(page, [K.esc]);
  await showsList(page, c7);
  assert.deepEqual(await heardNext(page, 1, 'Esc at the card'), [whole(list(c7))]);
  await nothingMore(page, 'the list after Esc');
  await g.finish();
});

// With the switch off, a screen reader is told once how to reach it: Shift+Tab leaves the
// screen for the controls before it (the programs would only ring the bell for it), while
// Tab still goes to the programs.
test('off, how to reach the switch is heard once, and Shift+Tab reaches it', async () => {
  const g = await openWith(false);
  const { page } = g;
  await showsMenu(page);
  assert.deepEqual(await heardNext(page, 1, 'opened'), [[kHint]]);
  // Tab: blanks up to the next tab stop, in the screen; heard no more than any other key.
  const at = (await page.evaluate(() => window.guide.cursor())).col;
  await keys(page, [K.tab]);
  await page.waitForFunction((c) => window.guide.cursor().col > c, {}, at);
  assert.equal(await widgetFocused(page), true);
  await keys(page, [{ ctrl: 'u' }, '5', K.enter]);
  await showsList(page, cat['5']);
  await nothingMore(page, 'typed with the switch off');
  // Shift+Tab: the full screen button, then the switch; Space turns it on.
  const focused = () => page.evaluate(() => document.activeElement.id);
  await keys(page, [{ shift: 'Tab' }]);
  assert.equal(await focused(), 'full');
  await keys(page, [{ shift: 'Tab' }]);
  assert.equal(await focused(), 'reader');
  await page.keyboard.press('Space');
  assert.deepEqual(await heardNext(page, 1, 'switched on'), [whole(list(cat['5']))]);
  assert.equal(await widgetFocused(page), true);
  await nothingMore(page, 'the list');
  await g.finish();
});

const axeScript = join(root, 'web', 'node_modules', 'axe-core', 'axe.min.js');

test('axe finds no violation, with the switch off and on, on a phone and on a computer', async () => {
  for (const viewport of [kPhone, { width: 1280, height: 800 }]) {
    const g = await openWith(false, viewport);
    await showsMenu(g.page);
    await g.page.addScriptTag({ path: axeScript });
    for (const on of [false, true]) {
      if (on) {
        await g.page.click('#reader');
        await g.page.waitForFunction(() => document.querySelector('#rows')?.textContent.includes('ZORVENTAL'));
        await heardNext(g.page, 1, 'switched on');
      }
      const violations = await g.page.evaluate(async () => (await window.axe.run(document)).violations
        .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
      assert.deepEqual(violations, [], `switch ${on ? 'on' : 'off'}, ${viewport.width} x ${viewport.height}`);
    }
    await g.finish();
  }
});
