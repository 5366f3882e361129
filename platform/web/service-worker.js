// SPDX-License-Identifier: MIT
// Keeps the site for visits with no network: on install, every file of
// this version in a cache named after it; then each request of the site
// answered from there (a page address with any query string is the page).
// A new version of the site has another name (the build names it after
// the files' hash), so the browser installs it on the next visit; it drops
// the caches of other versions and takes the page over, which then loads
// anew (index.html).
'use strict';

var version = '@SITE_VERSION@';
var files = [@SITE_FILES@];

self.addEventListener('install', function(event) {
  // From the server, not the browser's HTTP cache, which may still hold
  // the files of the version before.
  var fresh = files.map(function(file) {
    return new Request(file, {cache: 'reload'});
  });
  event.waitUntil(caches.open(version).then(function(cache) {
    return cache.addAll(fresh);
  }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name !== version;
    }).map(function(name) {
      return caches.delete(name);
    }));
  }).then(function() {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var asked = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(version).then(function(cache) {
    return cache.match(asked, {ignoreSearch: request.mode === 'navigate'});
  }).then(function(kept) {
    return kept || fetch(request);
  }));
});
