// SPDX-License-Identifier: MIT
// After one visit the site works offline: every file is kept in a cache of
// this version, served from it first, and the older versions' caches go.
const CACHE = 'zelvarin-@PROJECT_VERSION@';
const FILES = ['./', 'index.html', 'style.css', 'zelvarin-page.js', 'zelvarin.js', 'zelvarin.wasm',
               'zelvarin.data', 'DejaVuSansMono.ttf', 'icon.svg', 'manifest.webmanifest', 'LICENSE'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The address's query (?args=...) is the program's command line, not
// another page: the cache keeps one index.html.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
