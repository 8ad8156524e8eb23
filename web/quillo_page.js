// The page around the program: its data folder kept in the browser's storage, the rates'
// address beside the page, the closed screen, and the service worker that keeps the page for
// offline use. Runs before the program's own script, which reads `Module`.
"use strict";

// The data folder /data lives in IndexedDB, one record per file: read before the program starts,
// written in one transaction whenever the program has saved. A page that goes away aborts the
// transactions it has open, so what is saved as it goes (the page hidden) is also written to
// localStorage, which writes at once; the next start takes that journal into IndexedDB.
const quilloStorage = {
  database: null,

  open: function () {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open("quillo", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("files");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  },

  // Fills /data from the stored files.
  load: async function () {
    FS.mkdir("/data");
    quilloStorage.database = await quilloStorage.open();
    const store = quilloStorage.database.transaction("files").objectStore("files");
    const names = await new Promise((resolve, reject) => {
      const request = store.getAllKeys();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    for (const name of names) {
      const bytes = await new Promise((resolve, reject) => {
        const request = store.get(name);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      if (bytes instanceof Uint8Array) FS.writeFile("/data/" + name, bytes);
    }
    const journal = localStorage.getItem(quilloStorage.journalKey);
    if (journal) {
      for (const [name, text] of Object.entries(JSON.parse(journal))) {
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        FS.writeFile("/data/" + name, bytes);
      }
      quilloStorage.store();
    }
  },

  journalKey: "quillo-data-journal",

  // The files of /data, by name.
  files: function () {
    return FS.readdir("/data").filter((name) =>
      name !== "." && name !== ".." && FS.isFile(FS.stat("/data/" + name).mode));
  },

  // Writes /data to localStorage, at once: bytes as a text of one character each.
  journal: function () {
    const files = {};
    for (const name of quilloStorage.files()) {
      const bytes = FS.readFile("/data/" + name);
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      files[name] = text;
    }
    try {
      localStorage.setItem(quilloStorage.journalKey, JSON.stringify(files));
    } catch (failure) {
      Module.quilloStoreFailed(String(failure));
    }
  },

  // Writes every file of /data, and forgets the stored ones that are gone, in one transaction.
  store: function () {
    if (!quilloStorage.database) return;
    if (document.visibilityState === "hidden") quilloStorage.journal();
    const files = quilloStorage.files();
    const transaction = quilloStorage.database.transaction("files", "readwrite");
    const store = transaction.objectStore("files");
    for (const name of files) store.put(FS.readFile("/data/" + name), name);
    const keys = store.getAllKeys();
    keys.onsuccess = () => {
      for (const name of keys.result) if (!files.includes(name)) store.delete(name);
      if (transaction.commit) transaction.commit();
    };
    // Once IndexedDB holds it all, the journal of a page that went away is done with.
    transaction.oncomplete = () => {
      if (document.visibilityState !== "hidden") localStorage.removeItem(quilloStorage.journalKey);
    };
    transaction.onerror = () => Module.quilloStoreFailed(String(transaction.error));
  },
};

var Module = {
  arguments: ["--rates-url", new URL("rates/eurofxref-daily.xml", location.href).href],
  preRun: [function () {
    Module.addRunDependency("quillo-data");
    quilloStorage.load().catch((failure) => {
      console.error("quillo: the stored settings could not be read: " + failure);
    }).finally(() => Module.removeRunDependency("quillo-data"));
  }],
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  quilloStore: quilloStorage.store,
  quilloClosed: function () {
    document.getElementById("screen").style.display = "none";
    document.getElementById("closed").style.display = "block";
  },
  quilloStoreFailed: function (reason) {
    console.error("quillo: the settings could not be stored: " + reason);
  },
};

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("service_worker.js").catch(function (failure) {
    console.warn("quillo: no offline copy: " + failure);
  });
}
