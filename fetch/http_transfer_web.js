// The page's fetch() for the web build's transfer (http_transfer_web.cpp), linked into the
// program as a JavaScript library. Returns a malloc'ed UTF-8 text: "ok\n" and the body, or
// "error\n" and one line that says why in words.
mergeInto(LibraryManager.library, {
  quilloFetch__deps: ["malloc"],
  quilloFetch: function (url, totalSeconds, maxBytes) {
    return Asyncify.handleAsync(async () => {
      const address = UTF8ToString(url);
      const answer = (text) => {
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
      };
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), totalSeconds * 1000);
      try {
        const response = await fetch(address, {signal: abort.signal, cache: "no-store",
                                               credentials: "omit", redirect: "follow"});
        if (response.status !== 200)
          return answer("error\nthe server answered with HTTP status " + response.status);
        const reader = response.body.getReader();
        const parts = [];
        let size = 0;
        for (;;) {
          const part = await reader.read();
          if (part.done) break;
          size += part.value.length;
          if (size > maxBytes) {
            abort.abort();
            return answer("error\nthe document is larger than " + maxBytes + " bytes");
          }
          parts.push(part.value);
        }
        const body = new Uint8Array(size);
        let at = 0;
        for (const part of parts) {
          body.set(part, at);
          at += part.length;
        }
        return answer("ok\n" + new TextDecoder("utf-8").decode(body));
      } catch (failure) {
        if (failure.name === "AbortError")
          return answer("error\nno answer within " + totalSeconds + " s");
        if (navigator.onLine === false) return answer("error\nthe device is offline");
        // fetch() fails alike when no server answers and when the other site's answer may not
        // be read by this page. A request in "no-cors" mode, whose answer the page never sees,
        // tells the two apart: it succeeds wherever a server answers.
        const reached = await fetch(address, {mode: "no-cors", signal: abort.signal,
                                              cache: "no-store", credentials: "omit",
                                              redirect: "follow"}).then(() => true, () => false);
        if (abort.signal.aborted) return answer("error\nno answer within " + totalSeconds + " s");
        if (reached)
          return answer("error\nblocked by the other site's policy, which does not let this " +
                        "page read it");
        return answer("error\nthe page could not reach it: offline, or no server answers there");
      } finally {
        clearTimeout(timer);
      }
    });
  },
});
