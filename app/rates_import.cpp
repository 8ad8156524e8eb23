/*
 * Offers a menu command for a local rates file and turns the picked file into the rates in use.
 * The picker answers later: startRatesImport returns without a result, and the choice arrives as
 * WM_RATES_PICKED for onRatesPicked. There importRates must succeed before loadRates reads the
 * rates into the shared AppShell state, and the report and the redraw come only after both.
 */
#include "app/rates_import.h"

#include <string_view>

#include "app/app_shell.h"
#include "convert/rates_file.h"
#include "fetch/fetch_rates.h"
#include "resources/resource_ids.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo {

namespace {

constexpr wchar_t kImportTitle[] = L" Currency rates refresh";
// The rates file's own text and the central bank's XML, by extension and by media type.
constexpr wchar_t kAcceptedTypes[] = L".txt,.xml,text/plain,text/xml,application/xml";

}  // namespace

void offerRatesImport(HWND window) {
    if (!CanPickFileLater()) return;
    const auto menu = reinterpret_cast<HMENU>(
        SendMessageW(SHFindMenuBar(window), SHCMBM_GETSUBMENU, 0, IDM_MENU_BUTTON));
    // The place is found by the id of the Download rates item, so that item must already be in the
    // menu.
    if (menu != nullptr)
        InsertMenuW(menu, IDM_DOWNLOAD_RATES, MF_BYCOMMAND | MF_STRING, IDM_IMPORT_RATES,
                    L"Import rates file");
}

void startRatesImport(HWND window) {
    // The size limit goes along with the request; onRatesPicked relies on it when a file comes
    // back without its bytes.
    if (!PickFileLaterW(window, WM_RATES_PICKED, kAcceptedTypes,
                        static_cast<DWORD>(kMaxImportedRatesBytes)))
        showBox(window, MessageKind::error, kImportTitle, L"No file picker could be opened.");
}

void onRatesPicked(HWND window, const PICKEDFILEW& file) {
    AppShell& a = app();
    const std::string name = utf8::encode(file.lpszName ? file.lpszName : L"");
    // The view points into the picked file's own memory and copies nothing, so it must not be kept
    // beyond this call.
    const std::string_view bytes =
        file.lpData ? std::string_view(reinterpret_cast<const char*>(file.lpData), file.cbFile)
                    : std::string_view();
    // A file that came without its bytes is larger than the limit, whatever size it gives.
    const std::uintmax_t size = file.lpData ? file.cbFile : kMaxImportedRatesBytes + 1;
    const FetchOutcome outcome = importRates(name, size, bytes, a.core.dataFolder);
    if (!outcome.ok) {
        showBox(window, MessageKind::error, kImportTitle, utf8::decode(outcome.message).c_str());
        return;
    }
    if (!loadRates(a.calc.state, a.calc.units, a.core)) return;  // the loader has said why
    const std::wstring text = std::to_wstring(outcome.count) + L" rates of " +
                              utf8::decode(outcome.date) + L" imported from\n" +
                              utf8::decode(outcome.source) + L"\ninto\n" +
                              utf8::shownPath(a.core.dataFolder / kRatesFileName);
    showBox(window, MessageKind::information, kImportTitle, text.c_str());
    showReloadedRates(window);
}

}  // namespace quillo
