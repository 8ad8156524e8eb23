// A stand-in for the user's browser (or any program a test registers or plants): it appends
// one line to the file that QUILLO_FAKE_BROWSER_LOG names, its own file name and then its
// arguments, tab-separated, in UTF-8, and ends.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "text/utf8.h"

int wmain(int argc, wchar_t** argv) {
    wchar_t log[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"QUILLO_FAKE_BROWSER_LOG", log, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    std::string line = utf8::encode(std::filesystem::path(argv[0]).filename().wstring());
    for (int i = 1; i < argc; ++i) {
        line.push_back('\t');
        line.append(utf8::encode(argv[i]));
    }
    FILE* out = _wfopen(log, L"ab");
    if (out == nullptr) return 1;
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
    return 0;
}
