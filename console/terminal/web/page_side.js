// The module's side of the page. The page hands in `Module.showBytes` (bytes for the
// terminal widget), `Module.onChainEnded` / `Module.onChainStarted` and, where it wants to
// know when a program waits (ms < 0: for the person), `Module.onWaiting(ms)`; it calls
// `Module.typed` with what the widget sends, `Module.ctrlBreak` for Ctrl+Pause and
// `Module.tapped` for a tap. Keys wait here until the program reads them; a program that
// waits sleeps on a promise that the next key, Ctrl+Break or its time ends.
Module.guidePage = (function () {
  var typed = [];         // bytes not yet read; `next` is the first of them
  var next = 0;
  var breakPending = false;
  var wake = null;        // ends the program's sleep: 0 typed, 1 time, 2 Ctrl+Break
  var timer = 0;
  var restart = null;     // ends the wait after the chain has ended
  var encoder = new TextEncoder();

  function wakeWith(why) {
    if (!wake) return;
    var w = wake;
    wake = null;
    if (timer) clearTimeout(timer);
    timer = 0;
    w(why);
  }

  Module.typed = function (data) {
    if (restart) {
      var r = restart;
      restart = null;
      r();
      return;
    }
    var bytes = typeof data === 'string' ? encoder.encode(data) : data;
    // Nothing typed (an empty paste) wakes nothing: a wait woken for input reads a byte,
    // and finding none would be the input's end.
    if (bytes.length === 0) return;
    for (var i = 0; i < bytes.length; i++) typed.push(bytes[i]);
    wakeWith(0);
  };
  Module.ctrlBreak = function () {
    if (restart) return Module.typed('');
    breakPending = true;
    wakeWith(2);
  };
  Module.tapped = function () {
    if (restart) Module.typed('');
  };

  return {
    typedCount: function () { return typed.length - next; },
    takeTyped: function () {
      if (next >= typed.length) return -1;
      var b = typed[next++];
      if (next === typed.length) {
        typed = [];
        next = 0;
      }
      return b;
    },
    dropTyped: function () {
      typed = [];
      next = 0;
    },
    takeBreak: function (clear) {
      var was = breakPending;
      if (clear) breakPending = false;
      return was ? 1 : 0;
    },
    sleepUntilTyped: function (ms) {
      if (Module.onWaiting) Module.onWaiting(ms);
      return new Promise(function (resolve) {
        wake = resolve;
        if (ms >= 0) timer = setTimeout(function () { timer = 0; wakeWith(1); }, ms);
      });
    },
    waitForRestart: function () {
      typed = [];
      next = 0;
      breakPending = false;
      if (Module.onChainEnded) Module.onChainEnded();
      return new Promise(function (resolve) { restart = resolve; }).then(function () {
        if (Module.onChainStarted) Module.onChainStarted();
      });
    },
  };
})();
