// The worker of "Download rates". Only the worker touches the network and writes the rates
// file (by one rename); the window thread reads the outcome after the worker has posted it.
#include "app/rates_download.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/app_shell.h"
#include "base/build_settings.h"
#include "base/shown_address.h"
#include "convert/rates_file.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo {

namespace {

struct DownloadState {
    std::string url = ratesDownloadUrl;
    TransferLimits limits;
    // Window thread only: from the start of a download until its report has been handled.
    bool running = false;
    std::thread worker;
    std::atomic<bool> cancel{false};
    std::mutex lock;  // guards the two below
    std::condition_variable ended;
    bool finished = false;
    FetchOutcome outcome;
    std::atomic<void (*)()> endedHook{nullptr};
};

DownloadState& download() {
    static DownloadState* state = new DownloadState();  // lives for the whole process
    return *state;
}

void runWorker(FetchRequest request, HWND window) {
    DownloadState& d = download();
    FetchOutcome outcome = fetchRates(request);
    // Posted before `finished` is set, so that a waiting script finds the report queued.
    PostMessageW(window, WM_RATES_DOWNLOADED, 0, 0);
    std::lock_guard<std::mutex> hold(d.lock);
    d.outcome = std::move(outcome);
    d.finished = true;
    d.ended.notify_all();
    if (void (*hook)() = d.endedHook.load()) hook();
}

void joinWorker() {
    DownloadState& d = download();
    if (d.worker.joinable()) d.worker.join();
}

constexpr wchar_t kDownloadTitle[] = L" Currency rates refresh";

// The rates date area says whether a download runs (it is drawn in Currency only).
void showDownloadRunning(HWND window, bool running) {
    AppShell& a = app();
    a.screen.ratesDownloading = running;
    if (a.calc.state.category == kCurrencyCategory) redrawResults(a.screen, window);
}

void showAlreadyRunning(HWND window) {
    const std::wstring text = L"A download of the rates from\n" + shownRatesAddress() +
                              L"\nis under way. Its report follows when it ends.";
    showBox(window, MessageKind::information, kDownloadTitle, text.c_str());
}

// What a completed download did, and the new rates in use.
void showDownloaded(HWND window, const FetchOutcome& outcome) {
    AppShell& a = app();
    if (!loadRates(a.calc.state, a.calc.units, a.core)) return;  // the loader has said why
    const std::wstring text = std::to_wstring(outcome.count) + L" rates of " +
                              utf8::decode(outcome.date) + L" downloaded from\n" +
                              shownRatesAddress() + L"\ninto\n" +
                              utf8::shownPath(a.core.dataFolder / kRatesFileName);
    showBox(window, MessageKind::information, kDownloadTitle, text.c_str());
}

}  // namespace

void configureRatesDownload(const std::string& url, int timeoutSeconds) {
    DownloadState& d = download();
    d.url = url.empty() ? std::string(ratesDownloadUrl) : url;
    app().core.ratesAddress = shownRatesAddress();
    d.limits = TransferLimits{};
    d.limits.totalSeconds = timeoutSeconds;
    if (d.limits.connectSeconds > d.limits.totalSeconds)
        d.limits.connectSeconds = d.limits.totalSeconds;
}

std::wstring shownRatesAddress() {
    return utf8::decode(shownAddress(download().url));
}

FetchRequest ratesRequest(const std::filesystem::path& dataFolder) {
    const DownloadState& d = download();
    FetchRequest request;
    request.url = d.url;
    request.dataFolder = dataFolder;
    request.limits = d.limits;
    return request;
}

void startRatesDownload(HWND window) {
    DownloadState& d = download();
    if (d.running) return showAlreadyRunning(window);
    joinWorker();
    d.running = true;
    d.finished = false;
    d.cancel = false;
    initTransfers();
    FetchRequest request = ratesRequest(app().core.dataFolder);
    request.cancel = &d.cancel;
    if constexpr (hostRunsThreads)
        d.worker = std::thread(runWorker, std::move(request), window);
    else
        runWorker(std::move(request), window);
    showDownloadRunning(window, true);
}

void onRatesDownloaded(HWND window) {
    DownloadState& d = download();
    if (!d.running) return;
    joinWorker();
    d.running = false;
    FetchOutcome outcome;
    {
        std::lock_guard<std::mutex> hold(d.lock);
        outcome = std::move(d.outcome);
    }
    showDownloadRunning(window, false);
    if (outcome.ok) {
        showDownloaded(window, outcome);
        showReloadedRates(window);
    } else {
        showBox(window, MessageKind::error, kDownloadTitle, utf8::decode(outcome.message).c_str());
    }
}

bool waitForRatesDownload() {
    DownloadState& d = download();
    if (!d.running) return false;
    std::unique_lock<std::mutex> hold(d.lock);
    if (d.finished) return false;
    d.ended.wait(hold, [&d] { return d.finished; });
    return true;
}

bool ratesDownloadPending() {
    DownloadState& d = download();
    if (!d.running) return false;
    std::lock_guard<std::mutex> hold(d.lock);
    return !d.finished;
}

void setRatesDownloadEndedHook(void (*hook)()) {
    download().endedHook = hook;
}

void stopRatesDownload() {
    DownloadState& d = download();
    d.cancel = true;
    joinWorker();
    d.running = false;
    d.finished = false;
}

}  // namespace quillo
