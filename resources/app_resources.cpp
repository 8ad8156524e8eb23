// The program's resources as plain records: strings, icon images, menu bar and About dialog.
#include "resources/app_resources.h"

#include "base/build_settings.h"
#include "convert/unit_catalog.h"
#include "resources/about_settings.h"
#include "resources/icon_art.h"
#include "resources/resource_ids.h"

namespace quillo {

namespace {

// Builds the program's strings, icons, menu bar and About dialog as plain records, made anew on
// each call. The icons come from character art, turned into 32-bit pixels row by row from the top.
// The menu bar joins two buttons to two item lists by position, and the items carry the command
// ids from the id header. The resource script's generator reads these same records, so a change
// here reaches its output as well.
platform::IconImage imageFromArt(const char* const* art, int size) {
    platform::IconImage image;
    image.width = size;
    image.height = size;
    image.pixels.reserve(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The art must have at least `size` rows of `size` characters, as neither index is
            // checked.
            const char c = art[y][x];
            int index = -1;
            if (c >= '0' && c <= '9') index = c - '0';
            if (c >= 'A' && c <= 'F') index = c - 'A' + 10;
            // A hex digit picks a palette colour and gets full alpha: "C" is index 12. Any other
            // character stays at -1 and gives 0, a fully transparent pixel, which the generator
            // also marks in the icon's mask.
            image.pixels.push_back(index < 0 ? 0u : 0xFF000000u | iconPalette[index]);
        }
    }
    return image;
}

platform::MenuItemResource item(UINT id, const wchar_t* text) {
    return platform::MenuItemResource{MF_STRING, id, text};
}

// The generator goes by the flag alone here, so the id and the text stay empty.
platform::MenuItemResource separator() {
    return platform::MenuItemResource{MF_SEPARATOR, 0, L""};
}

std::vector<platform::MenuItemResource> categoryMenu() {
    std::vector<platform::MenuItemResource> items;
    // Ids and names are both looked up by category, so the two tables must keep the same order.
    // The ids themselves don't follow it: category 12 has 40049 and Currency 40048.
    for (int c = 0; c < kCurrencyCategory; ++c)
        items.push_back(item(categoryCommands[c], categoryNames[c]));
    items.push_back(separator());
    items.push_back(item(categoryCommands[kCurrencyCategory], categoryNames[kCurrencyCategory]));
    return items;
}

// An item's key follows its tab, as in the menus of the desktop.
std::vector<platform::MenuItemResource> mainMenu() {
    // The order also decides the access keys in the generated script, where an item takes its
    // first letter not yet used. "Update rates" comes after Undo and Paste, so it gets "d", and
    // "Download rates" then gets "o".
    return {item(IDM_SWAP_UNITS, L"Swap units"),
            item(IDM_VIEW_MEMORY, L"View memory"),
            item(IDM_HISTORY, L"History\tCtrl+H"),
            separator(),
            item(IDM_COPY, L"Copy\tCtrl+C"),
            item(IDM_PASTE, L"Paste\tCtrl+V"),
            item(IDM_UNDO, L"Undo\tCtrl+Z"),
            item(IDM_REDO, L"Redo\tCtrl+Y"),
            separator(),
            item(IDM_UPDATE_RATES, L"Update rates"),
            item(IDM_DOWNLOAD_RATES, L"Download rates"),
            separator(),
            item(IDM_ABOUT, L"About"),
            item(IDM_HELP, L"Help\tF1"),
            item(IDM_EXIT, L"Exit\tCtrl+Q")};
}

}  // namespace

std::vector<StringResource> stringResources() {
    return {{IDS_APP_TITLE, L"Quillo"},
            {IDS_APP_CLASS, L"Quillo"},
            {IDS_CATEGORY, L"Category"},
            {IDS_MENU, L"Menu"}};
}

std::vector<platform::IconImage> iconImages() {
    // The generator puts the images into the icon file in this order, ahead of the PNG files. Each
    // size must match its art.
    return {imageFromArt(iconLargeArt, kIconLargeSize), imageFromArt(iconSmallArt, kIconSmallSize)};
}

platform::MenuBarResource menuBarResource() {
    platform::MenuBarResource bar;
    // The last number is the button's index in subMenus: 0 opens the categories, 1 the main menu.
    // Reorder both lists together.
    bar.buttons = {{IDM_CATEGORY_BUTTON, L"Category", 0}, {IDM_MENU_BUTTON, L"Menu", 1}};
    bar.subMenus = {categoryMenu(), mainMenu()};
    return bar;
}

platform::DialogDescription aboutDialogTemplate() {
    platform::DialogDescription about;
    // DS_SETFONT makes the point size and font face below part of the template. Positions and
    // sizes are in dialog units, which scale with that font.
    about.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    about.exStyle = WS_EX_CAPTIONOKBTN;
    about.x = 5;
    about.y = 0;
    about.cx = 159;
    about.cy = 175;
    about.caption = L"About Quillo";
    about.pointSize = 8;
    about.fontFace = L"Tahoma";

    platform::DialogControl icon;
    icon.style = WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE;
    icon.x = 70;
    icon.y = 25;
    icon.cx = 21;
    icon.cy = 20;
    // The same id the generated script gives the icon, so the control finds its image by it.
    icon.resourceId = IDI_QUILLO;

    platform::DialogControl text;
    text.style = WS_CHILD | WS_VISIBLE | SS_CENTER;
    text.x = 9;
    text.y = 64;
    // Centred by equal margins: 9 + 141 + 9 is the dialog's width of 159.
    text.cx = 141;
    text.cy = 52;
    // The first part must be a std::wstring, as two plain literals can't be joined with +. The
    // text makes six lines, 48 of the 52 units at 8 units a line, so a longer description or
    // licence needs a taller control.
    text.text = std::wstring(aboutDescription) + L"\nversion " + programVersionWide + L"\n\n" +
                aboutLicence;

    about.controls = {icon, text};
    return about;
}

}  // namespace quillo
