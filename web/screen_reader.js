// What a screen reader is told. With the switch on, at each wait for the person the page's
// own live region says what is new: a whole new screen as its rows that hold text, and
// after a refusal or an error report the rows it added, each row a sentence of its own,
// in screen order, as one announcement. The screen's rows are there to be read one by one
// with the screen reader's own reading keys, and measures are said as measures. With the
// switch off, a screen reader is told once how to reach it.
//
// This script runs after screen_fit.js and before guide.js, which hands it the widget.
(function () {
  'use strict';

  var ROWS = window.guidePage.fit.ROWS;
  var screen = document.getElementById('screen');
  var reader = document.getElementById('reader');
  var full = document.getElementById('full');
  var spoken = document.getElementById('spoken');

  // The switch is remembered between visits; storage may be refused (a private window, a
  // page from disk in some browsers), and then it starts off.
  var kReaderKey = 'dazido.screenReader';
  function stored() {
    try { return window.localStorage.getItem(kReaderKey) === 'on'; } catch (e) { return false; }
  }
  function store(on) {
    try { window.localStorage.setItem(kReaderKey, on ? 'on' : 'off'); } catch (e) { /* kept for this visit */ }
  }
  reader.checked = stored();

  // ---- The words a row is said in --------------------------------------------------------
  //
  // The rows on the screen stay as the programs draw them; what the screen reader says of
  // them reads measures as measures ("1/2 oz." would be "1 2 oz"), "w/" as "with", and
  // keeps words that a full stop joins apart ("oz.Gin").
  var kFractions = {
    '1/2': 'one half', '1/3': 'one third', '2/3': 'two thirds', '1/4': 'one quarter',
    '3/4': 'three quarters', '1/8': 'one eighth',
  };
  function saidAs(row) {
    return row.trim()
      .replace(/\b(\d+) (\d+\/\d+)\b/g, '$1 and $2')
      .replace(/\b(\d+)\/(\d+)\b/g, function (f, a, b) { return kFractions[f] || a + ' slash ' + b; })
      .replace(/\bw\//gi, 'with ')
      .replace(/([a-z])\.([A-Za-z])/g, '$1. $2');
  }
  // A row as a sentence of its own, so that a listener hears where one ends.
  function sentence(row) {
    var said = saidAs(row);
    return /[.?!:]$/.test(said) ? said : said + '.';
  }

  // A row worth saying: one with a letter or a digit, not blanks or a dotted underline.
  function sayable(row) {
    return /[0-9A-Za-z]/.test(row);
  }
  function spokenRows(rows, from, to, keep) {
    var said = [];
    for (var i = from; i < to; i++) {
      if (sayable(rows[i]) && (!keep || keep(i))) said.push(rows[i]);
    }
    return said;
  }

  // ---- What is new at a wait -------------------------------------------------------------
  var heard = null;        // the screen at the last wait, or null: the next is heard whole
  var heardCursor = null;
  // What was sent since the last wait: anything, Enter (or Ctrl+C, Ctrl+Break), a press.
  var sent = { any: false, lineEnd: false, press: false };

  var kMouseReport = /\x1b\[<\d+;\d+;\d+([Mm])/g;
  function noteSent(data) {
    var keys = data.replace(kMouseReport, function (report, kind) {
      if (kind === 'M') sent.press = true;
      return '';
    });
    if (keys) sent.any = true;
    if (/[\r\x03]/.test(keys)) sent.lineEnd = true;
  }

  // How far the rows down to the cursor's row at the last wait have scrolled, where they
  // are all still there with the typed line whole or grown; -1 where they are not, as on
  // a new screen, or on one drawn again without what was typed.
  function scrolledBy(before, row, after) {
    var input = before[row].replace(/ +$/, '');
    for (var k = 0; k <= row; k++) {
      var same = after[row - k].indexOf(input) === 0;
      for (var i = 0; same && i < row - k; i++) same = after[i] === before[i + k];
      if (same) return k;
    }
    return -1;
  }

  function whatIsNew(before, cursor, after, keys) {
    var unchanged = before.every(function (r, i) { return r === after[i]; });
    // A line ended, or any key at a wait for a key (where the cursor is hidden), or a press
    // that changed the screen; other keys only edit the line, and the screen reader has
    // echoed them as they were typed.
    var ended = keys.lineEnd || (keys.any && !cursor.visible);
    if (!ended && !(keys.press && !unchanged)) return [];
    var row = cursor.row - 1;
    var k = unchanged ? -1 : scrolledBy(before, row, after);
    if (k < 0) return spokenRows(after, 0, ROWS);
    // Below the typed line, the rows that changed: the text area (rows 1 to 24) scrolled
    // by k, and what scrolled in from below is new; row 25 never moves.
    return spokenRows(after, row - k + 1, ROWS, function (i) {
      if (i === ROWS - 1) return after[i] !== before[i];
      return i + k >= ROWS - 1 || after[i] !== before[i + k];
    });
  }

  // One announcement, its rows in screen order: a screen reader takes the elements of a
  // live region changed together in no set order, so the rows are one element's text.
  function speak(rows) {
    var said = document.createElement('p');
    said.textContent = rows.map(sentence).join('\n');
    spoken.replaceChildren(said);
  }

  // ---- The rows, to be read one by one -------------------------------------------------
  //
  // The page's own copy of the screen's rows, laid over the screen row by row in text that
  // nobody sees, for the screen reader's reading keys. The widget's own rows for screen
  // readers are not used: made before the widget is in the page they are all of no height,
  // read as one line, and each is announced as clickable, being inside the widget's element.
  // Rows of blanks or dots are no content.
  var copy = null;
  function showRows(rows) {
    if (!copy) {
      copy = document.createElement('div');
      copy.id = 'rows';
      for (var i = 0; i < ROWS; i++) copy.appendChild(document.createElement('div'));
      screen.appendChild(copy);
    }
    rows.forEach(function (row, i) {
      var line = copy.children[i];
      var text = sayable(row) ? saidAs(row) : '';
      if (line.textContent !== text) line.textContent = text;
      // Kept in its place, so that each line stands over its row of the screen.
      if (text === '') line.setAttribute('aria-hidden', 'true');
      else line.removeAttribute('aria-hidden');
    });
  }
  function dropRows() {
    if (copy) copy.remove();
    copy = null;
  }

  // `keys`: what was sent between the last wait and this one.
  function announce(keys) {
    if (!reader.checked) return;
    var rows = window.guide.text();
    var cursor = window.guide.cursor();
    var said = heard ? whatIsNew(heard, heardCursor, rows, keys) : spokenRows(rows, 0, ROWS);
    heard = rows;
    heardCursor = cursor;
    showRows(rows);
    if (said.length > 0) speak(said);
  }

  // ---- Finding the switch -------------------------------------------------------------
  //
  // With the switch off, a screen reader is told once, from the live region as the guide
  // first waits, how to reach it; nobody else sees or hears it. Shift+Tab leaves the screen
  // for the controls before it (guide.js). (Said as the screen's description instead, it
  // would be heard whenever the focus came back, and not at all where a screen reader says
  // the page has loaded rather than where the focus is.)
  var hinted = false;
  function hintText() {
    return 'Screen reader mode is off. Shift+Tab' + (full.hidden ? '' : ' twice') + ' reaches its switch.';
  }

  window.guidePage.reader = {
    noteSent: noteSent,
    // Ctrl+Break ends a line as Enter does.
    noteBreak: function () { sent.any = sent.lineEnd = true; },
    // The new chain's first screen is heard whole.
    chainStarted: function () { heard = null; },
    // The program waits: for the person (ms < 0), or for the rest of a key's bytes. Heard
    // once the widget has drawn what came before.
    waiting: function (ms) {
      if (ms >= 0) return;
      if (!reader.checked) {
        if (!hinted) speak([hintText()]);
        hinted = true;
        return;
      }
      var keys = sent;
      sent = { any: false, lineEnd: false, press: false };
      window.guidePage.writer.then(function () { announce(keys); });
    },
    // The widget is in the page: switched on, the screen as it stands is heard whole.
    attach: function (term) {
      reader.addEventListener('change', function () {
        store(reader.checked);
        heard = null;
        spoken.replaceChildren();
        if (reader.checked) window.guidePage.writer.then(announce.bind(null, sent));
        else dropRows();
        term.focus();
      });
    },
  };
})();
