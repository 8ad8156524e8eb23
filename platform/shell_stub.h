// STAND-IN for platform/shell/shell_services.h until the shell services library lands:
// the same declarations, implemented by shell_stub.cpp as "nothing found, nothing started".
// shell.cpp includes the real header instead as soon as it exists.
#pragma once

#include <filesystem>
#include <string_view>

bool shellPublishWindow(std::string_view key);
bool shellFindWindow(std::string_view key);
bool shellRequestRaise(std::string_view key);
bool shellPollRaiseRequest();
bool shellOpenHelp(const std::filesystem::path& helpFolder, std::wstring_view commandLine);
