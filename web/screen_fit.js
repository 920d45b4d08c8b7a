// The screen fitted to the window: the whole 80 x 25 screen as large as the room allows,
// with the controls below it, or beside it where that gives the larger font, and fitted
// again whenever the room changes. The page is laid out by it before its first paint, the
// screen's room kept until the widget fills it (guide.js hands the widget over).
//
// This script runs first of the page's own, before the first paint.
(function () {
  'use strict';

  var COLS = 80;
  var ROWS = 25;
  var BASE_FONT = 16;
  var SMALLEST_FONT = 6;
  var SMALL_FONT = 10;   // below it, on a phone held upright, the page says to turn it
  var GAP = 8;           // pixels kept free around the screen and the controls
  var SIDE_WIDTH = 11;   // rem: the controls' column beside the screen (guide.css)
  var FONT_FAMILY = '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace';

  var main = document.querySelector('main');
  var screen = document.getElementById('screen');
  var side = document.getElementById('side');
  var turn = document.getElementById('turn');
  var full = document.getElementById('full');

  var widget = null;  // the Terminal, once in the page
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
  // already in the page takes it, a quarter pixel smaller until everything fits should it
  // measure otherwise.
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

  // The widget is in the page: it takes the screen's room, and from now on it is fitted
  // again on a resize, a turn, an on-screen keyboard or another pixel density.
  function widgetIn(term) {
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
  }

  // The page is laid out for the window before anything else, the screen's room kept; the
  // full screen button is left out, before the controls are measured, where there is none.
  if (!document.fullscreenEnabled) full.hidden = true;
  fit();

  window.guidePage = window.guidePage || {};
  window.guidePage.fit = {
    COLS: COLS,
    ROWS: ROWS,
    FONT_FAMILY: FONT_FAMILY,
    font: function () { return font; },
    fit: fit,
    widgetIn: widgetIn,
  };
})();
