// SPDX-License-Identifier: MIT
// Keeps the site for visits with no network: on install, every file of
// this version in a cache of its own; then the page (its address or
// index.html, with any query string) and those files answered from there.
// Everything else on the origin is left to the network, and to whoever
// else keeps caches there: the worker's caches are named after its scope,
// so that it deletes only its own. A new version of the site has another
// name (the build names it after the files' hash), so the browser installs
// it on the next visit; it drops this site's caches of other versions and
// takes the page over, which then loads anew (index.html).
'use strict';

var prefix = 'lighting ' + self.registration.scope + ' ';
var cacheName = prefix + '@SITE_VERSION@';
var files = [@SITE_FILES@];
var kept = files.map(function(file) {
  return new URL(file, self.location).href;
});
var pages = [kept[0], new URL('index.html', self.location).href];

self.addEventListener('install', function(event) {
  // From the server, not the browser's HTTP cache, which may still hold
  // the files of the version before.
  var fresh = kept.map(function(url) {
    return new Request(url, {cache: 'reload'});
  });
  event.waitUntil(caches.open(cacheName).then(function(cache) {
    return cache.addAll(fresh);
  }).then(function() {
    return self.skipWaiting();
  }));
});

// Releases before this naming named their cache after the version alone:
// such a cache is this site's when it holds this site's page.
function isEarlierOwn(name) {
  if (!/^[0-9a-f]{16}$/.test(name)) return Promise.resolve(false);
  return caches.open(name).then(function(cache) {
    return cache.match(kept[0]);
  }).then(Boolean);
}

function isOwnOther(name) {
  if (name === cacheName) return Promise.resolve(false);
  return name.indexOf(prefix) === 0 ? Promise.resolve(true) :
                                      isEarlierOwn(name);
}

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.map(function(name) {
      return isOwnOther(name).then(function(own) {
        return own && caches.delete(name);
      });
    }));
  }).then(function() {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var asked = request.url;
  if (request.mode === 'navigate') {
    var url = new URL(asked);
    url.search = url.hash = '';
    if (pages.indexOf(url.href) < 0) return;
    asked = kept[0];
  } else if (kept.indexOf(asked) < 0) {
    return;
  }
  event.respondWith(caches.open(cacheName).then(function(cache) {
    return cache.match(asked);
  }).then(function(answer) {
    return answer || fetch(request);
  }));
});
