# Cross-compiling for 64-bit Windows with mingw-w64. The -posix compilers use the POSIX thread
# model (winpthreads), without which the standard library has no std::mutex or std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUILLO_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QUILLO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLO_MINGW_TRIPLE}-windres)
set(CMAKE_DLLTOOL ${QUILLO_MINGW_TRIPLE}-dlltool)
set(CMAKE_STRIP ${QUILLO_MINGW_TRIPLE}-strip)

# Libraries and headers come from the mingw-w64 tree only; programs run on the build host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
