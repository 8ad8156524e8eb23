// Host services of the platform layer, on the Linux desktop: the single-copy endpoint through which
// a second copy of a program finds the first and asks it to come to the front, the stop signals
// turned into something a loop can wait for, and the launcher that opens a help page in the
// desktop's browser. Nothing here knows the program: keys and folders
// come from the caller.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// ---- Single copy ----------------------------------------------------------------------------
// One endpoint per process, per user and per display: a listening Unix-domain socket in the user's
// private runtime folder ($XDG_RUNTIME_DIR, or /tmp/shell-endpoints-UID made private when that is
// unset or not private), named by a hash of the key and the display, so no key byte reaches the
// file system.

// Publishes `key` for this process. True when the endpoint is listening (also when this process
// already published the same key); false, with a few words why in `reason` when given, when
// another live process holds the key, this process holds another key, or no private folder can
// be had. A socket left by a dead process is replaced. The endpoint's files go with
// `unpublishEndpoint`.
bool publishEndpoint(std::string_view key, std::string* reason = nullptr);

// True when a live process of the same user published `key` on this display.
bool findEndpoint(std::string_view key);

// Asks the process that published `key` to come to the front. True when the request was sent.
bool requestRaise(std::string_view key);

// A descriptor that becomes readable when a connection or a request waits for
// `pollRaiseRequest`; -1 when nothing is published.
int endpointFd();

// Never blocks: takes the waiting connections (those of other users are closed unread) and reads
// their one-byte requests. True when at least one asked for a raise.
bool pollRaiseRequest();

// Closes the endpoint and removes its socket, if it is still ours.
void unpublishEndpoint();

// ---- Stop signals ---------------------------------------------------------------------------
// SIGTERM, SIGHUP and SIGINT are caught for the rest of the process: each is noted instead of
// ending it, and the descriptor becomes readable. One that was ignored when the process started
// stays ignored. The program's loop takes them and closes as
// the user would.

// Installs the handlers (once; later calls only report). False when they could not be installed.
bool catchStopSignals();

// Readable while a stop signal waits for `takeStopSignal`; -1 before `catchStopSignals`.
int stopSignalFd();

// Never blocks: true when at least one stop signal arrived since the last call.
bool takeStopSignal();

// ---- Help -----------------------------------------------------------------------------------

// ---- The session bus ----------------------------------------------------------------------
// With no session bus named (DBUS_SESSION_BUS_ADDRESS unset or empty), libdbus starts one of
// its own for the first client that asks: dbus-launch, and a daemon that outlives the process.
// The layer uses no session-bus service, so this names an address that fails at once instead.
// Programs started from here (the help viewer) get the environment without that stand-in.
void refuseUnnamedSessionBus();
// The process's environment less the stand-in, for a program it starts.
std::vector<char*> environmentForChildren();

// The browser starter used when the caller names none.
inline constexpr std::string_view kBrowserProgram = "xdg-open";

// A help viewer being started: its launcher, a child of this process, says on `verdictFd`
// whether the viewer works. `verdictFd` is -1 when the verdict was known at the start (the
// page is shown).
struct HelpLaunch {
    int verdictFd = -1;
    int launcher = -1;
};

// Opens the help page named by `commandLine`, "file:NAME" or "file:NAME#ANCHOR", from
// `helpFolder`: NAME is a plain file name (letters, digits, ".", "_", "-", "+"; no leading "-",
// no "..", at most 255 characters) of a regular file in the folder, ANCHOR letters, digits, "_",
// "-" and ".". Starts `program` (found on PATH, no shell) with the page's file:// URL as its only
// argument, detached, and returns at once: whether it works follows through `awaitHelpVerdict`,
// within about a second. Nothing when the command line is invalid, the file is missing or the
// launcher cannot be started. `program` exists for tests; callers leave it at its default.
std::optional<HelpLaunch> openHelp(const std::filesystem::path& helpFolder,
                                   std::wstring_view commandLine,
                                   std::string_view program = kBrowserProgram);

enum class HelpVerdict { pending, shown, failed };

// Waits up to `milliseconds` (negative: until it comes) for the launch's verdict: failed when
// the program could not be started or ended with a failure within about a second of its start
// (xdg-open without a browser that works), shown when it ended well or still runs then. Once
// given, the launch is over: the launcher is reaped and the descriptor closed, and later calls
// give shown.
HelpVerdict awaitHelpVerdict(HelpLaunch& launch, int milliseconds);

}  // namespace platform::host
