// fsync for the program of script mode under node (quillo_node), linked after emscripten's own:
// with Asyncify its fd_sync asks the descriptor's mounted file system to sync, and a file of
// node's own file system (NODERAWFS) has none, which ended the run. This one syncs the file or
// folder itself, as fsync does on the other hosts.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ["$FS", "$SYSCALLS", "$ERRNO_CODES"],
  fd_sync: function (fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd !== undefined && !stream.stream_ops) fs.fsyncSync(stream.nfd);
      return 0;
    } catch (failure) {
      if (failure instanceof FS.ErrnoError) return failure.errno;
      return (failure.code && ERRNO_CODES[failure.code]) || ERRNO_CODES.EIO;
    }
  },
});
