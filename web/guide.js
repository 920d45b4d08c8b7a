// The page around the guide: the terminal widget, 80 x 25 and scaled to the window,
// wired to the module, and `window.guide` for scripts and tests.
//
// This script runs first, then the module's (dazido.js), then the widget's (xterm.js): the
// module compiles in the background while the widget's script loads, and whatever the
// programs show before the widget is made waits here for it.
(function () {
  'use strict';

  var COLS = 80;
  var ROWS = 25;
  var BASE_FONT = 16;

  var screen = document.getElementById('screen');
  var ended = document.getElementById('ended');
  var reader = document.getElementById('reader');
  var controls = document.getElementById('controls');
  var full = document.getElementById('full');

  var widget = null;     // the Terminal, once made
  var shownEarly = [];   // bytes for the widget before it was made
  var state = 'running';
  var cursorVisible = true;  // DECTCEM, which the widget keeps to itself

  // The module's script adds `typed`, `ctrlBreak` and `tapped`; it runs before the widget,
  // the only source of keys and taps, is made.
  window.Module = {
    showBytes: function (bytes) {
      if (widget) widget.write(bytes);
      else shownEarly.push(bytes);
    },
    onChainEnded: function () {
      state = 'ended';
      ended.hidden = false;
    },
    onChainStarted: function () {
      state = 'running';
      ended.hidden = true;
    },
  };

  function makeWidget() {
    var term = new Terminal({
      cols: COLS,
      rows: ROWS,
      scrollback: 0,
      cursorBlink: false,
      cursorStyle: 'underline',
      cursorInactiveStyle: 'underline',
      fontSize: BASE_FONT,
      fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
      theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
      screenReaderMode: false,
    });
    term.open(screen);
    widget = term;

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
    shownEarly.forEach(function (bytes) { term.write(bytes); });
    shownEarly = [];

    // The font as large as the window allows for the whole 80 x 25 screen.
    function fit() {
      var size = term.options.fontSize;
      var box = screen.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;
      // Room below the screen for the message and the controls, with their margins.
      var spare = ended.offsetHeight + controls.offsetHeight + 32;
      // The layout viewport's own size: on a phone, innerWidth grows with a screen wider than
      // the viewport, and the font would be fitted to the overflow it made.
      var view = document.documentElement;
      var scale = Math.min(view.clientWidth / box.width, (view.clientHeight - spare) / box.height);
      var fitted = Math.max(6, Math.floor(size * scale * 0.98));
      if (fitted !== size) term.options.fontSize = fitted;
    }
    window.addEventListener('resize', fit);
    fit();

    // An empty paste is no input: on Linux a middle click pastes the selection, even none.
    term.onData(function (data) { if (data) window.Module.typed(data); });
    // Ctrl+Pause stands for Ctrl+Break; everything else goes to the widget.
    term.attachCustomKeyEventHandler(function (e) {
      if (e.ctrlKey && (e.code === 'Pause' || e.key === 'Pause' || e.key === 'Cancel')) {
        if (e.type === 'keydown') window.Module.ctrlBreak();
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
    reader.addEventListener('change', function () {
      term.options.screenReaderMode = reader.checked;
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
    if (!document.fullscreenEnabled) full.hidden = true;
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
