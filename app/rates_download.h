// "Download rates" in the window: the fetch runs on a worker thread while the window goes on
// taking keys, and reports back to the window with a private message.
#pragma once

#include <string>

#include "fetch/fetch_rates.h"
#include "platform/winapi.h"

namespace quillo {

// Posted to the main window when a download has ended, well or not.
inline constexpr UINT WM_RATES_DOWNLOADED = WM_APP + 1;

// The address (empty: the build's default) and the time-out in seconds of the run's
// downloads, as the command line gave them. The rates messages name that address.
void configureRatesDownload(const std::string& url, int timeoutSeconds);
// The address the run's downloads fetch from, as messages show it (a password as ***).
std::wstring shownRatesAddress();
// A fetch into `dataFolder` as configured; the command line's --fetch-rates uses it too.
FetchRequest ratesRequest(const std::filesystem::path& dataFolder);

// Starts a download into the data folder of the run; the rates date area shows
// "Downloading..." until it ends. While one runs, a box says so instead.
void startRatesDownload(HWND window);
// WM_RATES_DOWNLOADED: on success the file is loaded and a box " Currency rates refresh" says
// how many rates of which date came from which address into which file; on failure the box
// gives the reason and nothing changes.
void onRatesDownloaded(HWND window);

// For script mode: blocks until a running download has posted its result. True when it
// waited.
bool waitForRatesDownload();
// True while a download runs that has not posted its result yet.
bool ratesDownloadPending();
// `hook` (null: none) is called on the worker thread each time a download has posted its
// result, for a waiter that watches more than the download (script mode's stop signals).
void setRatesDownloadEndedHook(void (*hook)());
// Ends a running download (it is cancelled) and forgets it; run at the end of a run.
void stopRatesDownload();

}  // namespace quillo
