// The program of script mode under node (web/CMakeLists.txt, quillo_node), run before main: its
// environment is the process's own, so that it finds the data, state and cache folders as the
// Linux program does, not in emscripten's made-up home folder.
Module["preRun"] = [function () {
  Object.keys(process.env).forEach(function (name) {
    ENV[name] = process.env[name];
  });
}];
// The page's transfer asks the browser whether it is offline; a node without a navigator
// object (before version 21) says nothing of it.
if (typeof navigator === "undefined") globalThis.navigator = {};
