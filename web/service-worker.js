// The guide without the network: the page's files kept on the first visit, in a cache of
// this build's own, and given from there on every visit after. The build writes PAGE
// below: each file the page loads when served, with its SHA-256, and the build's name, a
// hash of them all. A new build is a new worker, which the browser finds when the page is
// next opened; it keeps its own files whole before it takes over, and then drops the
// build before, so that a page never gets files of two builds.
'use strict';

const PAGE = /*@PAGE@*/null;

// Caches belong to the whole origin: this folder's are known by its scope.
const scope = self.registration.scope;
const ours = `dazido ${scope} `;
const cacheName = ours + PAGE.build;

self.addEventListener('install', (event) => {
  event.waitUntil(keep());
});

// Every file, checked against its hash: the HTTP cache may still hold one of the build
// before, and a folder being published may hold files of two. A file the network does not
// give as this build has it fails the install: the build before stays, and the browser
// tries again at a later visit.
async function keep() {
  const cache = await caches.open(cacheName);
  try {
    await Promise.all(Object.keys(PAGE.files).map(async (file) => {
      const url = new URL(file, scope).href;
      const response = (await checked(url, PAGE.files[file], 'default')) ??
        (await checked(url, PAGE.files[file], 'reload'));
      if (!response) throw new Error(`${file} is not the one this build has`);
      await cache.put(url, response);
    }));
  } catch (e) {
    await caches.delete(cacheName);
    throw e;
  }
}

async function checked(url, sha256, mode) {
  const response = await fetch(url, { cache: mode });
  if (!response.ok) return null;
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  const hex = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
  return hex === sha256 ? response : null;
}

// A new build waits while pages of the build before are open; a page that has loaded and
// is not in use yet asks it to take over (install.js), and starts again on it.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith(ours) && n !== cacheName).map((n) => caches.delete(n)))));
});

// Only the page's own files, from this build's cache; anything else is the network's.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(scope)) return;
  const file = new URL(request.url).pathname.slice(new URL(scope).pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(PAGE.files, file)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(new URL(file, scope).href))
    .then((kept) => kept ?? fetch(request)));
});
