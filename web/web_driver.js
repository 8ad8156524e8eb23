// The page's side of the web driver (main.cpp), linked into the program as a JavaScript library.
mergeInto(LibraryManager.library, {
  // Writes the data folder out to the browser's storage (quillo_page.js).
  quilloStoreDataFolder: function () {
    if (Module.quilloStore) Module.quilloStore();
  },

  // The page's closed screen, with its way to start again.
  quilloShowClosed: function () {
    if (Module.quilloClosed) Module.quilloClosed();
  },

  // The address of the file `name` beside the page, as a malloc'ed UTF-8 text.
  quilloAddressBesidePage__deps: ["malloc"],
  quilloAddressBesidePage: function (name) {
    const address = new URL(UTF8ToString(name), location.href).href;
    const size = lengthBytesUTF8(address) + 1;
    const buffer = _malloc(size);
    stringToUTF8(address, buffer, size);
    return buffer;
  },
});
