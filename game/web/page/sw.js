// The page's service worker: every file of the site kept in one cache per version, so the game
// plays without a network once loaded. The build writes the version's id and its files below
// (tools/web/offline_site.py); a new version is installed beside the old one and takes over only
// when the page asks, so a page never gets files of two versions.
'use strict';

const BUILD_ID = '@BUILD_ID@';
const SITE_FILES = ['@SITE_FILES@'];
const CACHE_PREFIX = 'kerimo2-';
const CACHE_NAME = CACHE_PREFIX + BUILD_ID;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, so that no file of the old version slips into the new one.
  event.waitUntil(caches.open(CACHE_NAME).then((cache) => cache.addAll(
      SITE_FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names
          .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The page's "update" button: the waiting version takes over, and the page reloads.
self.addEventListener('message', (event) => {
  if (event.data === 'kerimo2-update') {
    self.skipWaiting();
  }
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') {
    return;
  }
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE_NAME)
      .then((cache) => cache.match(request, {ignoreSearch: navigation}))
      .then((cached) => cached || fetch(request)));
});
