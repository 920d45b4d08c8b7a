// The page as a person with a screen reader meets it: Orca, speaking through
// speech-dispatcher and espeak-ng, in Debian's Chromium with its accessibility on, every key
// typed as the X server's own key event, and what Orca says read back from its own record.
// Each screen is heard whole, in screen order and once, a refusal and a report by what they
// add; the rows are read one by one with Orca's reading keys, the switch on from the start
// or turned on later; and with the switch off, how to reach it is heard once.
import assert from 'node:assert/strict';
import { before, after, test } from 'node:test';
import { expected, fileUrl, menu, list, sentenceOf, saidAs, sayable, kHitAnyKey } from './support.mjs';
import { startDesktop, openInWindow, pressKeys, typeText, missingPrograms } from './desktop.mjs';

const cat = expected.categories;
const kTestTimeout = 180000;
let desktop = null;
before(async () => {
  const missing = missingPrograms();
  if (missing.length > 0) throw new Error(`not installed: ${missing.join(', ')} (scripts/install-deps.sh --tests)`);
  desktop = await startDesktop();
}, { timeout: 60000 });
after(async () => { await desktop?.stop(); }, { timeout: 20000 });

// Orca speaks an announcement's lines as one utterance, runs of blanks as one.
const norm = (text) => text.replace(/\s+/g, ' ').trim();
// What Orca says of a whole screen, and of the rows a refusal adds.
const wholeScreen = (rows) => rows.filter(sayable).map(sentenceOf).join(' ');
const refusal = (prompt) => ['Redo from start', prompt].map(sentenceOf).join(' ');

// Waits until Orca has said `want` (a text or a pattern), and checks that it said it once
// and nothing else of the screen: no announcement in pieces, or out of order, or twice.
async function hears(want, where) {
  const matches = (u) => (want instanceof RegExp ? want.test(norm(u)) : norm(u) === norm(want));
  const said = await desktop.orca.next((s) => s.some(matches), 20000);
  const heard = said.filter(matches);
  assert.equal(heard.length, 1, `${where}: heard ${JSON.stringify(said)}`);
  const pieces = norm(heard[0]).split(/(?<=[.?!:]) /).filter((p) => p.length > 8);
  const others = said.filter((u) => !matches(u) && pieces.some((p) => norm(u).includes(p)));
  assert.deepEqual(others, [], `${where}: the screen heard more than once, or in pieces`);
}

// Reads the rows below the screen's text box one by one with Orca's reading keys (browse
// mode, then Down), until `rows` have been heard or it runs out of tries; each must be
// heard alone, in order, with nothing said after it.
async function readsRows(rows, where) {
  pressKeys(desktop, 'Insert+a');  // browse mode
  await desktop.orca.next((s) => s.some((u) => u.includes('Browse mode')), 3000);
  const heard = [];
  const clean = (u) => norm(u).replace(/\.$/, '');
  const last = clean(rows.at(-1));
  for (let i = 0; i < rows.length + 8 && !heard.some((u) => clean(u) === last); i++) {
    pressKeys(desktop, 'Down');
    heard.push(...await desktop.orca.next((s) => s.length > 0, 4000));
  }
  const first = heard.findIndex((u) => clean(u) === clean(rows[0]));
  assert.ok(first >= 0, `${where}: the first row never heard: ${JSON.stringify(heard)}`);
  assert.deepEqual(heard.slice(first, first + rows.length).map(clean), rows.map(clean), where);
  pressKeys(desktop, 'Insert+a');  // focus mode again
  await desktop.orca.quietFor(500);
}

const switchedOn = (page) => page.evaluateOnNewDocument(() => localStorage.setItem('dazido.screenReader', 'on'));

test('with the switch on from the start, each screen is heard whole, in order and once, and its rows one by one',
  { timeout: kTestTimeout }, async () => {
    const c5 = cat['5'];
    const { browser } = await openInWindow(desktop, fileUrl(), switchedOn);
    try {
      await hears(wholeScreen(menu()), 'opened');
      const steps = [
        ['5 Enter', '5', wholeScreen(list(c5))],
        ['3 Enter', '3', 'EXTRA DRY MARTINI. Few Drops of Dry Vermouth. 2 and one half oz. Gin. Stir. ' +
          'Garnish with Olive or Twist. Press a key to continue...'],
        ['a key at the card', 'x', wholeScreen(list(c5))],
        ['abc Enter', 'abc', refusal(expected.listPrompt)],
        ['99 Enter', '99', wholeScreen(menu())],
        ['1 Enter', '1', new RegExp(`^File not found in module DAZIDO at address [0-9A-F]{4}:01BD\\. ${kHitAnyKey}\\.$`)],
      ];
      for (const [what, keys, want] of steps) {
        typeText(desktop, keys);
        if (what.endsWith('Enter')) pressKeys(desktop, 'Return');
        await hears(want, what);
      }
      // The pause, and the end: a key starts the menu again, heard whole.
      typeText(desktop, 'x');
      await desktop.orca.next((s) => s.some((u) => u.includes('The guide has ended')), 10000);
      typeText(desktop, 'x');
      await hears(wholeScreen(menu()), 'the menu again');
      await readsRows(menu().filter(sayable).map(saidAs), 'the menu read row by row');
      assert.deepEqual(await desktop.orca.quietFor(1000), [], 'heard more');
    } finally {
      await browser.close();
    }
  });

test('with the switch off, how to reach it is heard once; turned on, the screen is heard and its rows read one by one',
  { timeout: kTestTimeout }, async () => {
    const hint = 'Screen reader mode is off. Shift+Tab twice reaches its switch.';
    const { browser } = await openInWindow(desktop, fileUrl());
    try {
      await hears(hint, 'opened');
      pressKeys(desktop, 'shift+Tab');
      await desktop.orca.next((s) => s.some((u) => u.startsWith('Full screen push button')), 10000);
      pressKeys(desktop, 'shift+Tab');
      const on = await desktop.orca.next((s) => s.some((u) => /^Screen reader mode check box not checked/.test(u)), 10000);
      assert.ok(on.some((u) => /^Screen reader mode check box not checked/.test(u)), JSON.stringify(on));
      pressKeys(desktop, 'space');
      await hears(wholeScreen(menu()), 'switched on');
      await readsRows(menu().filter(sayable).map(saidAs), 'the menu read row by row');
      const rest = await desktop.orca.quietFor(1000);
      assert.ok(!rest.some((u) => u.includes(hint)), `the hint heard again: ${JSON.stringify(rest)}`);
    } finally {
      await browser.close();
    }
  });
