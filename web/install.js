// Served over HTTP(S), the page installs as an app and opens without the network: its
// manifest, and a service worker (service-worker.js) that keeps the page's files from the
// first visit on. Opened from disk it needs neither, and nothing is tried.
(function () {
  'use strict';
  if (location.protocol !== 'http:' && location.protocol !== 'https:') return;

  // The manifest, like the worker below, once the page has loaded: its fetch and the icons
  // it names are no part of the start.
  window.addEventListener('load', function () {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
  });

  if (!('serviceWorker' in navigator)) return;
  var workers = navigator.serviceWorker;

  // A page given by the worker of a build before, and not used yet, lets a newer build
  // that is kept whole take over, and starts again on it. A page in use keeps the build
  // it has, all of it loaded, until it is next opened.
  var given = workers.controller !== null;
  var used = false;
  ['keydown', 'pointerdown'].forEach(function (type) {
    window.addEventListener(type, function () { used = true; }, { capture: true, once: true });
  });
  function offer(registration) {
    if (given && !used && registration.waiting) registration.waiting.postMessage('take over');
  }
  workers.addEventListener('controllerchange', function () {
    if (given && !used) location.reload();
  });

  // After the page has loaded, so that the worker's downloads never delay it.
  window.addEventListener('load', function () {
    workers.register('service-worker.js', { scope: './' }).then(function (registration) {
      offer(registration);
      registration.addEventListener('updatefound', function () {
        var next = registration.installing;
        if (!next) return;
        next.addEventListener('statechange', function () {
          if (next.state === 'installed') offer(registration);
        });
      });
    }, function () {
      // No worker (storage refused, say): the page works as it does from disk.
    });
  });
})();
