// Keeps the page's build for offline starts. scripts/web fills in the build's hash and files: a new
// build is a new worker, which caches its files and then drops the caches of older builds.
const BUILD = "__SY_BUILD__";
const FILES = __SY_FILES__;
const CACHE = "storage-yard-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((n) => n.startsWith("storage-yard-") && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The build's own files come from the cache (the page's address may carry options: ?seed=7); the
// network answers everything else, and the cache a navigation the network cannot.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => {
        if (hit) return hit;
        return fetch(request).catch(() =>
          request.mode === "navigate" ? cache.match("./", { ignoreSearch: true }) : Response.error());
      })));
});
