// The offline copy: every file of one version of the page (build.files,
// written in by the build with build.version), kept in one cache and served
// from it, the page itself for every visit of the site. A new version is
// fetched whole into its own cache while the old one plays on; it waits
// until the page, at its next start, asks it to take over ('take-update'),
// and the old cache goes then.
'use strict';
const cacheName = 'zintara-' + build.version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // The hashed files may come from the browser's HTTP cache (they never
    // change); the page is checked with the server.
    await cache.addAll(build.files.map((url) => new Request(url, { cache: url === './' ? 'no-cache' : 'default' })));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('zintara-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-update') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // Any address of the page (?seed=1, index.html) is this version's page.
    const kept = request.mode === 'navigate' ? await cache.match('./') : await cache.match(request);
    return kept || fetch(request);
  })());
});
