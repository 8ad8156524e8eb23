// The program's folders among the user's own (the XDG base directories): each is
// $VARIABLE/quillo when the variable names an absolute folder, else under the home folder.
#pragma once

#include <filesystem>

namespace quillo {

inline constexpr char kFontCacheFileName[] = "Fonts.txt";

// $XDG_STATE_HOME/quillo, else ~/.local/state/quillo: what a run leaves for the next (the
// window's place). Empty when neither can be named.
std::filesystem::path userStateFolder();
// $XDG_CACHE_HOME/quillo, else ~/.cache/quillo: what may be lost at any time and made again.
// Empty when neither can be named.
std::filesystem::path userCacheFolder();

// The cache of the font files found (Fonts.txt in the cache folder); empty when there is no
// cache folder, and fonts are then looked up at every start.
std::filesystem::path fontCacheFile();

}  // namespace quillo
