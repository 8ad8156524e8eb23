// Identifiers of the program's resources and menu commands.
#pragma once

#include "base/calc_state.h"

namespace quillo {

// Strings.
inline constexpr int IDS_APP_TITLE = 1;     // "Quillo", the window title
inline constexpr int IDS_APP_CLASS = 3;     // "Quillo", the window class name
inline constexpr int IDS_CATEGORY = 40033;  // "Category", the first menu-bar button
inline constexpr int IDS_MENU = 40032;      // "Menu", the second menu-bar button

// The help page the program keeps in its data folder, opened by Help.
inline constexpr char kHelpPageFile[] = "Quillo.htm";

inline constexpr int IDI_QUILLO = 101;
inline constexpr int IDD_ABOUTBOX = 103;
inline constexpr int IDR_MENUBAR = 108;

// Menu-bar buttons.
inline constexpr int IDM_CATEGORY_BUTTON = 40030;
inline constexpr int IDM_MENU_BUTTON = 40027;

// Category commands, indexed by category. Power (12) is 40049 and Currency (13) 40048,
// although the menu shows Power first.
inline constexpr int categoryCommands[kCategoryCount] = {40034, 40035, 40036, 40037, 40038,
                                                         40039, 40040, 40041, 40042, 40043,
                                                         40044, 40045, 40049, 40048};

inline constexpr int IDM_SWAP_UNITS = 40057;
inline constexpr int IDM_VIEW_MEMORY = 40059;
inline constexpr int IDM_HISTORY = 40064;
inline constexpr int IDM_COPY = 40065;
inline constexpr int IDM_PASTE = 40066;
inline constexpr int IDM_UNDO = 40067;
inline constexpr int IDM_REDO = 40068;
inline constexpr int IDM_UPDATE_RATES = 40058;
inline constexpr int IDM_DOWNLOAD_RATES = 40063;
// Offered only where the host has a file picker that answers later (app/rates_import.h).
inline constexpr int IDM_IMPORT_RATES = 40069;
inline constexpr int IDM_ABOUT = 40052;
inline constexpr int IDM_HELP = 40062;
inline constexpr int IDM_EXIT = 40053;

}  // namespace quillo
