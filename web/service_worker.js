// Keeps the page, the program and its fonts for offline use. A request is answered from the
// cache at once when it is there, and the copy is brought up to date behind it, so an update of
// the page is taken at the next start. The rates document is always asked for fresh; the cached
// one answers only when the network does not.
"use strict";

const CACHE = "quillo-1";
const FILES = ["./", "index.html", "quillo_page.js", "quillo.js", "quillo.wasm", "quillo.data",
               "quillo.webmanifest", "Quillo.htm", "icons/quillo-32.png", "icons/quillo-48.png",
               "icons/quillo-128.png", "icons/quillo-256.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  const fresh = fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(event.request, copy));
    }
    return response;
  });
  if (url.pathname.includes("/rates/")) {
    event.respondWith(fresh.catch(() => caches.match(event.request)));
    return;
  }
  event.respondWith(caches.match(event.request).then((cached) => {
    if (cached) {
      fresh.catch(() => {});
      return cached;
    }
    return fresh;
  }));
});
