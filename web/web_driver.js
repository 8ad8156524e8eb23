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
});
