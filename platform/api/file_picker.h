// The project's own extension, not part of the Windows API: a file picker that answers later,
// for a host whose picker must not block the program (a web page's, which the browser opens on
// the user's gesture and answers when it likes). The call opens the picker and returns at
// once; when the user has chosen a file, its name and bytes are sent to the owner as a
// message. A cancelled picker sends nothing. Hosts without such a picker say so, and a program
// offers the command only where there is one.
#pragma once

struct PICKEDFILEW {
    UINT cbSize;
    LPCWSTR lpszName;    // the file's name alone, as the user's system names it
    ULONGLONG cbFile;    // the file's size in bytes
    const BYTE* lpData;  // its cbFile bytes; null when the file is larger than the limit asked
};

// TRUE when the host has a picker that answers later.
BOOL WINAPI CanPickFileLater();
// Opens the picker over `owner` for the file types in `accept` (extensions and media types,
// separated by commas: ".txt,text/plain"); FALSE when the host has no such picker. When the
// user has chosen a file, `message` is sent to `owner` with a PICKEDFILEW in lParam, valid
// during that call only; a file of more than `maxBytes` comes without its bytes.
BOOL WINAPI PickFileLaterW(HWND owner, UINT message, LPCWSTR accept, DWORD maxBytes);
