// The page around the guide: the terminal widget, 80 x 25, wired to the module; keys,
// clicks and taps; and `window.guide` for scripts and tests. How the screen is fitted to the
// window is screen_fit.js's, and what a screen reader is told is screen_reader.js's.
//
// The page's scripts run in order: screen_fit.js, screen_reader.js, this one, then the
// module's (dazido.js), then the widget's (xterm.js): the module compiles in the background
// while the widget's script loads, and whatever the programs show before the widget is made
// waits here for it.
(function () {
  'use strict';

  var fitting = window.guidePage.fit;
  var reading = window.guidePage.reader;
  var COLS = fitting.COLS;
  var ROWS = fitting.ROWS;

  var screen = document.getElementById('screen');
  var ended = document.getElementById('ended');
  var full = document.getElementById('full');

  var widget = null;     // the Terminal, once in the page and wired to the module
  var state = 'running';
  var cursorVisible = true;  // DECTCEM, which the widget keeps to itself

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
      reading.chainStarted();
    },
    // The program waits: for the person (ms < 0), or for the rest of a key's bytes.
    onWaiting: function (ms) { reading.waiting(ms); },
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

  window.guidePage.writer = { then: screenWriter.then };

  // ---- Tasks the page's load waits for ------------------------------------------------------
  //
  // A screen reader takes the page as loaded at its load event and, unless the keyboard is
  // in a text field by then, starts reading it from the top and stays in its reading mode,
  // where the keys typed next move about the page instead of reaching the guide. So until
  // the widget has the keyboard, each step of making it is a task the load waits for: the
  // run of a script put in the page, which delays the load until it has run. Once the page
  // has loaded, a plain task will do.
  var laterTasks = [];
  window.guidePage.runLater = function (n) {
    var f = laterTasks[n];
    laterTasks[n] = null;
    if (f) f();
  };
  function inTaskOfItsOwn(f) {
    if (document.readyState === 'complete') {
      setTimeout(f, 0);
      return;
    }
    var n = laterTasks.push(f) - 1;
    var step = document.createElement('script');
    step.src = 'data:text/javascript,guidePage.runLater(' + n + ')';
    step.onload = function () { step.remove(); };
    // A host whose policy refuses such scripts: the step runs all the same, as a plain task.
    step.onerror = function () {
      step.remove();
      window.guidePage.runLater(n);
    };
    document.head.appendChild(step);
  }

  // ---- The widget -------------------------------------------------------------------------

  // The widget is made in three steps, each a task of its own, so that the page stays
  // ready for input while it starts: made at its font, with the first piece of what the
  // programs have shown; put in the page; fitted and wired to the module, with the keyboard.
  // The rest of what they have shown follows a piece a frame.
  function makeWidget() {
    fitting.fit();
    var term = new Terminal({
      cols: COLS,
      rows: ROWS,
      scrollback: 0,
      cursorBlink: false,
      cursorStyle: 'underline',
      cursorInactiveStyle: 'underline',
      fontSize: fitting.font(),
      fontFamily: fitting.FONT_FAMILY,
      theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
      // The page tells a screen reader what is new, and keeps the rows for reading.
      screenReaderMode: false,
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
    inTaskOfItsOwn(function () {
      term.open(screen);
      inTaskOfItsOwn(function () {
        wire(term);
        screenWriter.opened();
      });
    });
  }

  function wire(term) {
    widget = term;
    fitting.widgetIn(term);

    // An empty paste is no input: on Linux a middle click pastes the selection, even none.
    term.onData(function (data) {
      if (!data) return;
      reading.noteSent(data);
      window.Module.typed(data);
    });
    // Ctrl+Pause stands for Ctrl+Break. Shift+Tab, which the programs only answer with the
    // bell, leaves the screen for the controls before it, as it leaves any other field: the
    // keyboard is never shut in. Everything else goes to the widget.
    term.attachCustomKeyEventHandler(function (e) {
      if (e.ctrlKey && (e.code === 'Pause' || e.key === 'Pause' || e.key === 'Cancel')) {
        if (e.type === 'keydown') {
          reading.noteBreak();
          window.Module.ctrlBreak();
        }
        e.preventDefault();
        return false;
      }
      if (e.key === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) return false;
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
    reading.attach(term);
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
      fitting.fit();
      term.focus();
    });
    term.focus();
  }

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
