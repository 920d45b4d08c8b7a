// The page around the guide: the terminal widget, 80 x 25 and scaled to the window,
// wired to the module, what a screen reader is told, and `window.guide` for scripts and
// tests.
//
// This script runs first, then the module's (dazido.js), then the widget's (xterm.js): the
// module compiles in the background while the widget's script loads, and whatever the
// programs show before the widget is made waits here for it.
(function () {
  'use strict';

  var COLS = 80;
  var ROWS = 25;
  var BASE_FONT = 16;
  var SMALLEST_FONT = 6;
  var SMALL_FONT = 10;   // below it, on a phone held upright, the page says to turn it
  var GAP = 8;           // pixels kept free around the screen and the controls
  var SIDE_WIDTH = 11;    // rem: the controls' column beside the screen (guide.css)
  var FONT_FAMILY = '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace';

  var main = document.querySelector('main');
  var screen = document.getElementById('screen');
  var side = document.getElementById('side');
  var ended = document.getElementById('ended');
  var turn = document.getElementById('turn');
  var reader = document.getElementById('reader');
  var full = document.getElementById('full');
  var spoken = document.getElementById('spoken');

  var widget = null;     // the Terminal, once in the page and wired to the module
  var state = 'running';
  var cursorVisible = true;  // DECTCEM, which the widget keeps to itself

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

  // The module's script adds `typed`, `ctrlBreak` and `tapped`; it runs before the widget,
  // the only source of keys and taps, is made.
  window.Module = {
    showBytes: function (bytes) { screenWriter.show(bytes); },
    onChainEnded: function () {
      state = 'ended';
      ended.hidden = false;
    },
    onChainStarted: function () {
      state = 'running';
      ended.hidden = true;
      heard = null;  // the new chain's first screen is heard whole
    },
    // The program waits: for the person (ms < 0), or for the rest of a key's bytes.
    onWaiting: function (ms) {
      if (ms >= 0 || !reader.checked) return;
      var keys = sent;
      sent = { any: false, lineEnd: false, press: false };
      // Heard once the widget has drawn what came before.
      screenWriter.then(function () { announce(keys); });
    },
  };

  // ---- What the programs show, on its way to the widget ------------------------------------
  //
  // Until the widget is in the page, what the programs show waits here. Then it goes in a
  // piece at a time, each piece drawn in a frame of its own: the widget measures every
  // character it draws for the first time, and the first screen drawn at once would keep
  // the page from answering for as long as all of that takes. The first piece goes in as
  // the widget is made, to be drawn with it. Once it has caught up, bytes go straight to
  // the widget. `then(f)` calls f once everything shown so far is drawn.
  var kPiece = 128;  // bytes: about a third of a first screen
  var screenWriter = (function () {
    var term = null;
    var queue = [];      // Uint8Arrays, and functions to call once what is before them is drawn
    var busy = false;    // the widget is catching up
    // The next piece of bytes from the queue, or null where a function comes first.
    function piece() {
      if (queue.length === 0 || typeof queue[0] === 'function') return null;
      var bytes = queue.shift();
      if (bytes.length <= kPiece) return bytes;
      queue.unshift(bytes.subarray(kPiece));
      return bytes.subarray(0, kPiece);
    }
    function next() {
      if (queue.length === 0) {
        busy = false;
        return;
      }
      var bytes = piece();
      if (!bytes) {
        var f = queue.shift();
        term.write('', function () { f(); next(); });
        return;
      }
      // Drawn in the frame after it is taken in; the next piece waits for that frame.
      term.write(bytes, function () {
        requestAnimationFrame(function () { setTimeout(next, 0); });
      });
    }
    return {
      show: function (bytes) {
        if (term && !busy) term.write(bytes);
        else queue.push(bytes);
      },
      then: function (f) {
        if (term && !busy) term.write('', f);
        else queue.push(f);
      },
      // The widget is made: the first piece goes in, to be drawn when it is in the page.
      made: function (t) {
        term = t;
        busy = true;
        var bytes = piece();
        if (bytes) term.write(bytes);
      },
      // The widget is in the page: the rest goes in now.
      opened: next,
    };
  })();

  // ---- What a screen reader is told ----------------------------------------------------
  //
  // At each wait for the person, the page's own live region says what is new: a whole new
  // screen as its rows that hold text, and after a refusal or an error report the rows it
  // added. What is typed, the screen reader itself echoes; the widget's own live region,
  // which would read out everything drawn, is kept silent (guide.css), and its rows stay
  // to be read one by one.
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

  // A row worth saying: one with a letter or a digit, not blanks or a dotted underline.
  function sayable(row) {
    return /[0-9A-Za-z]/.test(row);
  }
  function spokenRows(rows, from, to, keep) {
    var said = [];
    for (var i = from; i < to; i++) {
      if (sayable(rows[i]) && (!keep || keep(i))) said.push(rows[i].trim());
    }
    return said;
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

  function speak(rows) {
    var said = document.createElement('div');
    rows.forEach(function (text) {
      var p = document.createElement('p');
      p.textContent = text;
      said.appendChild(p);
    });
    spoken.replaceChildren(said);
  }

  // `keys`: what was sent between the last wait and this one.
  function announce(keys) {
    if (!reader.checked) return;
    var rows = window.guide.text();
    var cursor = window.guide.cursor();
    var said = heard ? whatIsNew(heard, heardCursor, rows, keys) : spokenRows(rows, 0, ROWS);
    heard = rows;
    heardCursor = cursor;
    if (said.length > 0) speak(said);
  }

  // ---- The screen and the controls in the window -----------------------------------------

  var coarse = window.matchMedia('(pointer: coarse)');
  var fitted = null;  // the room and the hint of the last fit

  // The room for the page: the layout viewport, which a phone does not widen for a screen
  // too wide for it, less what an on-screen keyboard covers. The visual viewport at its own
  // scale is what is left visible whatever the pinch zoom, but only within a pixel or two,
  // so that zooming never refits.
  function room() {
    var view = document.documentElement;
    var height = view.clientHeight;
    var visual = window.visualViewport;
    if (visual && visual.height * visual.scale < height - 4) height = Math.floor(visual.height * visual.scale);
    return { width: view.clientWidth, height: height };
  }

  // The font as large as the room allows for the whole 80 x 25 screen, with the controls
  // below it, or beside it where that gives the larger font (a phone held sideways). The
  // widget takes its time over a new font, so the font is worked out before the widget is
  // made, from the metrics it sizes its cells by: a glyph's advance for the width and the
  // font's height, rounded up to whole device pixels, for each row. Setting a canvas's
  // font is slow too: each size is measured once.
  var ruler = null;
  var measured = {};
  function screenAt(font) {
    var dpr = window.devicePixelRatio || 1;
    var key = font + ' ' + dpr;
    if (measured[key]) return measured[key];
    if (!ruler) ruler = document.createElement('canvas').getContext('2d');
    ruler.font = font + 'px ' + FONT_FAMILY;
    var m = ruler.measureText('W');
    var rowHeight = Math.ceil((m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) * dpr);
    measured[key] = { width: Math.round(m.width * COLS), height: Math.round((rowHeight * ROWS) / dpr) };
    return measured[key];
  }
  // The largest font, in quarter pixels, with which the screen fits width x height. The
  // screen grows with the font almost in proportion, so the search starts from the size
  // that one measure gives and widens only as far as it must.
  function largest(width, height) {
    var smallest = SMALLEST_FONT * 4;
    var most = 400 * 4;
    function fits(q) {
      var s = screenAt(q / 4);
      return s.width <= width && s.height <= height;
    }
    var base = screenAt(BASE_FONT);
    var guess = Math.floor(4 * BASE_FONT * Math.min(width / base.width, height / base.height));
    var low = Math.min(most - 1, Math.max(smallest, guess));  // fits, or is the smallest
    var high = low + 1;                                        // does not fit, or is the most
    for (var step = 1; low > smallest && !fits(low); step *= 2) {
      high = low;
      low = Math.max(smallest, low - step);
    }
    for (step = 1; high < most && fits(high); step *= 2) {
      low = high;
      high = Math.min(most, high + step);
    }
    while (high - low > 1) {
      var mid = Math.floor((low + high) / 2);
      if (fits(mid)) low = mid;
      else high = mid;
    }
    return low / 4;
  }

  // Lays the page out for the room there is, and gives the font for the screen; a widget
  // already made takes it, a quarter pixel smaller until everything fits should it measure
  // otherwise.
  var font = BASE_FONT;
  function fit() {
    var r = room();
    if (r.width === 0 || r.height === 0) return;
    // Small text on a phone held upright: the page says that turning it helps.
    var small = coarse.matches && r.height > r.width && largest(r.width - 2 * GAP, r.height) < SMALL_FONT;
    var dpr = window.devicePixelRatio || 1;
    if (fitted && fitted.width === r.width && fitted.height === r.height && fitted.dpr === dpr &&
        fitted.small === small) return;
    turn.hidden = !small;
    main.style.minHeight = r.height + 'px';  // centred in what an on-screen keyboard leaves

    // The controls' height below the screen is measured there; their width beside it is
    // guide.css's.
    main.classList.remove('beside');
    var below = largest(r.width - 2 * GAP, r.height - side.offsetHeight - 3 * GAP);
    var sideWidth = SIDE_WIDTH * parseFloat(getComputedStyle(document.documentElement).fontSize);
    var beside = largest(r.width - sideWidth - 3 * GAP, r.height - 2 * GAP);
    var sideways = beside > below * 1.05;
    main.classList.toggle('beside', sideways);
    font = sideways ? beside : below;
    fitted = { width: r.width, height: r.height, dpr: dpr, small: small };
    main.classList.add('fitted');  // shown from the first fit on, whenever that comes
    // Until the widget is in the page, its room is kept, so that nothing moves when it comes.
    if (!widget) {
      var keep = screenAt(font);
      screen.style.width = keep.width + 'px';
      screen.style.height = keep.height + 'px';
      return;
    }
    for (var tries = 0; ; tries++) {
      if (widget.options.fontSize !== font) widget.options.fontSize = font;
      var s = screen.getBoundingClientRect();
      var width = s.width + 2 * GAP + (sideways ? side.offsetWidth + GAP : 0);
      var height = s.height + 2 * GAP + (sideways ? 0 : side.offsetHeight + GAP);
      if ((width <= r.width && height <= r.height) || font <= SMALLEST_FONT || tries >= 8) break;
      font -= 0.25;
    }
  }

  // The widget is made in three steps, each a task of its own, so that the page stays
  // ready for input while it starts: made at its font, with the first piece of what the
  // programs have shown; put in the page; fitted and wired to the module, with the keyboard.
  // The rest of what they have shown follows a piece a frame.
  function makeWidget() {
    fit();
    var term = new Terminal({
      cols: COLS,
      rows: ROWS,
      scrollback: 0,
      cursorBlink: false,
      cursorStyle: 'underline',
      cursorInactiveStyle: 'underline',
      fontSize: font,
      fontFamily: FONT_FAMILY,
      theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
      screenReaderMode: reader.checked,
    });

    function noteCursor(shown) {
      return function (params) {
        for (var i = 0; i < params.length; i++) {
          if (params[i] === 25) cursorVisible = shown;
        }
        return false;  // the widget acts on it too
      };
    }
    term.parser.registerCsiHandler({ prefix: '?', final: 'h' }, noteCursor(true));
    term.parser.registerCsiHandler({ prefix: '?', final: 'l' }, noteCursor(false));
    // The cursor keeps the shape the programs ask for (underline in overwrite mode, block in
    // insert mode) while the widget's text box is not focused, as after a tap on an entry;
    // the widget would draw an outline, which looks like insert mode's block.
    term.parser.registerCsiHandler({ intermediates: ' ', final: 'q' }, function (params) {
      var p = params.length > 0 ? params[0] : 1;
      var shape = p === 0 ? term.options.cursorStyle : p <= 2 ? 'block' : p <= 4 ? 'underline' : 'bar';
      if (term.options.cursorInactiveStyle !== shape) term.options.cursorInactiveStyle = shape;
      return false;
    });
    screenWriter.made(term);
    setTimeout(function () {
      term.open(screen);
      setTimeout(function () {
        wire(term);
        screenWriter.opened();
      }, 0);
    }, 0);
  }

  function wire(term) {
    widget = term;
    screen.style.width = screen.style.height = '';
    fitted = null;
    fit();
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    // Moved to a screen of another pixel density, rows may round to other heights.
    (function watchDensity() {
      var density = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      density.addEventListener('change', function () {
        fit();
        watchDensity();
      }, { once: true });
    })();

    // An empty paste is no input: on Linux a middle click pastes the selection, even none.
    term.onData(function (data) {
      if (!data) return;
      noteSent(data);
      window.Module.typed(data);
    });
    // Ctrl+Pause stands for Ctrl+Break; everything else goes to the widget.
    term.attachCustomKeyEventHandler(function (e) {
      if (e.ctrlKey && (e.code === 'Pause' || e.key === 'Pause' || e.key === 'Cancel')) {
        if (e.type === 'keydown') {
          sent.any = sent.lineEnd = true;
          window.Module.ctrlBreak();
        }
        e.preventDefault();
        return false;
      }
      return true;
    });
    // Clicks and taps reach the programs as the widget's own mouse reports, a tap through
    // the mouse press the browser makes of it. A tap on an entry picks it and leaves a touch
    // device's keyboard down: the widget's text box, whose focus brings that keyboard up,
    // loses the focus and gets none from the tap, not even from the widget, which focuses
    // it on every press. A tap elsewhere, and any click of a mouse, gives it the keyboard;
    // after the end a tap starts the guide again.
    var textBox = term.textarea;
    var focusTextBox = textBox.focus;
    var keyboardDown = false;  // from a tap on an entry until its click
    textBox.focus = function () {
      if (!keyboardDown) focusTextBox.apply(textBox, arguments);
    };
    // The programs' own test of an entry's row, read from what the widget shows; it only
    // decides about the keyboard, the programs decide what the tap picks.
    function onEntry(e) {
      if (term.modes.mouseTrackingMode === 'none') return false;
      var box = term.element.querySelector('.xterm-screen').getBoundingClientRect();
      var row = Math.floor((e.clientY - box.top) / (box.height / ROWS));
      if (row < 0 || row >= ROWS || e.clientX < box.left || e.clientX >= box.right) return false;
      var line = term.buffer.active.getLine(term.buffer.active.baseY + row);
      return line !== undefined && /^ *[0-9]+ *[.)] /.test(line.translateToString(false));
    }
    document.addEventListener('pointerdown', function () { keyboardDown = false; }, true);
    screen.addEventListener('pointerdown', function (e) {
      keyboardDown = e.pointerType !== 'mouse' && e.isPrimary && onEntry(e);
      if (keyboardDown) textBox.blur();
      else term.focus();
      window.Module.tapped();
    });
    ['click', 'pointercancel', 'contextmenu'].forEach(function (type) {
      screen.addEventListener(type, function () { keyboardDown = false; });
    });
    ended.addEventListener('pointerdown', function (e) {
      e.preventDefault();  // the widget keeps the focus
      term.focus();
      window.Module.tapped();
    });
    // Switched on, the screen as it stands is heard whole.
    reader.addEventListener('change', function () {
      store(reader.checked);
      term.options.screenReaderMode = reader.checked;
      heard = null;
      spoken.replaceChildren();
      if (reader.checked) screenWriter.then(announce.bind(null, sent));
      term.focus();
    });
    // The browser keeps Ctrl+T, Ctrl+W and Ctrl+N for itself; in full screen, where the
    // browser allows it, the keyboard is locked to the page so that they reach the guide.
    full.addEventListener('click', function () {
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      document.documentElement.requestFullscreen().then(function () {
        if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock();
      }).catch(function () {}).then(function () { term.focus(); });
    });
    document.addEventListener('fullscreenchange', function () {
      full.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
      fit();
      term.focus();
    });
    term.focus();
  }

  // The page is laid out for the window before anything else, the screen's room kept.
  if (!document.fullscreenEnabled) full.hidden = true;  // before the controls are measured
  fit();

  // The widget's script comes after this one and the module's.
  if (typeof Terminal === 'undefined') document.addEventListener('DOMContentLoaded', makeWidget);
  else makeWidget();

  window.guide = {
    // The 25 rows, each as 80 characters.
    text: function () {
      var rows = [];
      for (var i = 0; i < ROWS; i++) {
        var line = widget && widget.buffer.active.getLine(widget.buffer.active.baseY + i);
        var s = line ? line.translateToString(false) : '';
        rows.push((s + ' '.repeat(COLS)).slice(0, COLS));
      }
      return rows;
    },
    // Counted from 1, as the programs count.
    cursor: function () {
      var buffer = widget ? widget.buffer.active : { cursorX: 0, cursorY: 0 };
      return { row: buffer.cursorY + 1, col: buffer.cursorX + 1, visible: cursorVisible };
    },
    state: function () { return state; },
    memory: function () { return window.Module.HEAPU8 ? window.Module.HEAPU8.length : 0; },
  };
})();
