// The page's service worker: the game plays without a network once it has been loaded.
//
// Each build has a cache of its own, named by a hash of its files, filled when the build's worker
// is installed with the page, the WebAssembly, the subset fonts, the pictures and the icons. The
// whole fonts (for characters a player types that the subset lacks) go into the same cache the
// first time a page asks for them. Requests are answered from the cache first and from the network
// otherwise; the page itself is answered whatever its query (?continue=1, ?demo=1).
//
// A new build's worker waits, as service workers do, while a page of the old build is open. The
// page (offline.js) lets it take over as soon as no tab is in the middle of a game: it then
// deletes the old build's cache, and the tabs at the title reload into the new build.
//
// The build fills in BUILD and FILES (web/offline.py).
'use strict';

const BUILD = '@BUILD@';
const FILES = '@FILES@';
const PREFIX = 'dokasuka2-';
const CACHE = PREFIX + BUILD;
const ON_DEMAND = /\/fonts\/[^/]+\.ttf$/;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      // Past the HTTP cache, which may still hold the last build's files.
      cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  // Kept alive until it has taken over: a worker stopped in between would not.
  if (event.data && event.data.type === 'take-over') event.waitUntil(self.skipWaiting());
});

// The page's own address, whatever its query: the key it is cached under.
function pageKey(url) {
  const scope = new URL(self.registration.scope);
  if (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html') {
    return new URL('index.html', scope).href;
  }
  return null;
}

// Never caches.open() outside install: a worker that a new build has replaced may still answer a
// request, and opening its deleted cache would make it anew.
async function answer(request) {
  const url = new URL(request.url);
  const key = pageKey(url);
  const cached = key
    ? await caches.match(key, { cacheName: CACHE })
    : await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok && ON_DEMAND.test(url.pathname) && (await caches.has(CACHE))) {
    await (await caches.open(CACHE)).put(request, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.headers.has('range')) return;
  event.respondWith(answer(request));
});
