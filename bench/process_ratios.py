#!/usr/bin/python3
"""Whole-process comparisons with everyday programs, as ratios measured in one run.

Each pair of processes runs interleaved (ours, theirs, theirs, ours, ...) for a number of
repetitions; the medians are compared, and the spread is the middle half (25th to 75th
percentile) of the ratios of the single pairs:
  cpu     a headless one-shot sum (user+sys CPU) against GNU units for the same sum
  fetch   --fetch-rates of a 4 KB rates document from a loopback server started here, against
          curl -s -o /dev/null of the same address: CPU user+sys, and the wall time
  frame   exec to the first finished frame in the window against galculator's exec to map, on
          a private Xvfb without a window manager; the program maps its window only once its
          first screen is drawn, so its MapNotify is its first finished frame
  bare    the same first frame against a bare SDL2 window (bench/bare_sdl_window.c, built here
          with cc: video started, a window made, filled and shown)
  idle    wake-ups of the idle window over --idle-seconds (context switches of all its threads
          from /proc/PID/task/*/status, once it has settled), against galculator's; a count, so
          the goal is none at all
  memory  the settled window at --scale 3 against galculator's settled window (RSS from
          /proc/PID/smaps_rollup once it has stopped changing; PSS shown too)
Every child gets a private HOME and XDG folders and a session bus address that leads nowhere,
so neither program starts a D-Bus daemon or reads the user's settings.

A measurement, not a test: it prints figures and whether each goal is met, and always exits 0
unless a program could not be run.
"""

import argparse
import ctypes
import ctypes.util
import http.server
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUM_SCRIPT = "type 12.5x(3+4)-7\nshow\n"
UNITS_SUM = "12.5*(3+4)-7"
RATES_DOCUMENT_SIZE = 4096
GOALS = {"cpu": 1.3, "fetch": 1.2, "frame": 0.35, "bare": 1.3, "idle": 0, "memory": 0.7}
BARE_WINDOW_SOURCE = os.path.join(REPO, "bench", "bare_sdl_window.c")


def fail(message):
    print(f"process_ratios: {message}", file=sys.stderr)
    sys.exit(2)


# ---- Children ----------------------------------------------------------------------------


class Scratch:
    """A private HOME, XDG folders and data folder, and the environment children run in."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="quillo_ratios_")
        self.data = os.path.join(self.root, "data")
        self.home = os.path.join(self.root, "home")
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_"))}
        env.update(
            HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
            XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
            XDG_STATE_HOME=os.path.join(self.home, ".local", "state"),
            XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
            XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"),
            DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.root, "no-bus"),
            LC_ALL="C.UTF-8",
        )
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.env = env
        for folder in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"):
            os.makedirs(env[folder], exist_ok=True)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def run_measured(argv, env, stdin_text=None):
    """Runs argv to its end; (CPU seconds user+sys, wall seconds, exit status)."""
    stdin = subprocess.DEVNULL
    if stdin_text is not None:
        stdin = tempfile.TemporaryFile()
        stdin.write(stdin_text.encode())
        stdin.seek(0)
    start = time.monotonic()
    child = subprocess.Popen(argv, env=env, stdin=stdin, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if stdin_text is not None:
        stdin.close()
    return usage.ru_utime + usage.ru_stime, wall, child.returncode


def paired(reps, ours, theirs):
    """Runs the two measurements interleaved, in ABBA order; the lists of their results."""
    a, b = [], []
    for i in range(reps):
        if i % 2 == 0:
            a.append(ours())
            b.append(theirs())
        else:
            b.append(theirs())
            a.append(ours())
    return a, b


def stop(child):
    if child.poll() is None:
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(timeout=10)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()


# ---- Loopback rates server ---------------------------------------------------------------


def rates_document():
    """A daily reference rates document padded with a comment to exactly 4 KB."""
    rates = [("USD", "1.0705"), ("JPY", "165.94"), ("BGN", "1.9558"), ("CZK", "25.098"),
             ("DKK", "7.4583"), ("GBP", "0.85513"), ("HUF", "393.25"), ("PLN", "4.3190"),
             ("RON", "4.9770"), ("SEK", "11.6050"), ("CHF", "0.9785"), ("ISK", "150.10"),
             ("NOK", "11.8385"), ("TRY", "34.6087"), ("AUD", "1.6343"), ("BRL", "5.5300"),
             ("CAD", "1.4665"), ("CNY", "7.7499"), ("HKD", "8.3714"), ("IDR", "17306.01"),
             ("ILS", "4.0002"), ("INR", "89.3435"), ("KRW", "1473.01"), ("MXN", "18.2710"),
             ("MYR", "5.0926"), ("NZD", "1.8063"), ("PHP", "61.374"), ("SGD", "1.4588"),
             ("THB", "39.551"), ("ZAR", "19.9216")]
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" '
            'xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">\n'
            "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
            "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
            "\t</gesmes:Sender>\n\t<Cube>\n\t\t<Cube time='2024-05-02'>\n")
    body = "".join(f"\t\t\t<Cube currency='{c}' rate='{r}'/>\n" for c, r in rates)
    tail = "\t\t</Cube>\n\t</Cube>\n</gesmes:Envelope>\n"
    text = head + body + tail
    pad = RATES_DOCUMENT_SIZE - len(text) - len("<!--  -->\n")
    return (text + "<!-- " + "." * pad + " -->\n").encode()


class RatesServer:
    """Serves the document at /rates.xml on 127.0.0.1, on a thread of this script."""

    def __init__(self, document):
        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/xml")
                self.send_header("Content-Length", str(len(document)))
                self.end_headers()
                self.wfile.write(document)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/rates.xml"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


# ---- Private X server and map detection --------------------------------------------------

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def map_event_fields(event):
    """(window, override_redirect) of an XMapEvent: after type, serial, send_event, display
    and event come window and override_redirect (longs and pointers are 8 bytes here)."""
    return event.pad[5], event.pad[6] & 0xFFFFFFFF


class Xvfb:
    """A private Xvfb reporting its display with -displayfd, and a connection that hears every
    top-level window mapped on it."""

    def __init__(self, screen):
        if not shutil.which("Xvfb"):
            fail("Xvfb is not installed (tools/deps.sh bench)")
        reader, writer = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", screen, "-dpi", "96",
             "-nolisten", "tcp", "-noreset"], pass_fds=(writer,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(writer)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([reader], [], [], 1)
            if ready:
                chunk = os.read(reader, 16)
                if not chunk:
                    break
                number += chunk
        os.close(reader)
        if not number.endswith(b"\n"):
            self.process.kill()
            fail("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.xlib.XPending.argtypes = [ctypes.c_void_p]
        self.xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(self.name.encode())
        if not self.display:
            self.close()
            fail(f"cannot open the private display {self.name}")
        root = self.xlib.XDefaultRootWindow(self.display)
        self.xlib.XSelectInput(self.display, root, SUBSTRUCTURE_NOTIFY_MASK)
        self.xlib.XFlush(self.display)
        self.fd = self.xlib.XConnectionNumber(self.display)

    def drain(self):
        event = XEvent()
        while self.xlib.XPending(self.display):
            self.xlib.XNextEvent(self.display, ctypes.byref(event))

    def wait_for_map(self, timeout):
        """The time a top-level (not override-redirect) window is mapped; None at the timeout."""
        event = XEvent()
        deadline = time.monotonic() + timeout
        while True:
            while self.xlib.XPending(self.display):
                self.xlib.XNextEvent(self.display, ctypes.byref(event))
                if event.type == MAP_NOTIFY and map_event_fields(event)[1] == 0:
                    return time.monotonic()
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.fd], [], [], left)

    def close(self):
        if getattr(self, "display", None):
            self.xlib.XCloseDisplay(self.display)
            self.display = None
        self.process.terminate()
        self.process.wait()


def start_window(argv, env, xvfb, timeout=30):
    """Starts a window program; (process, seconds from exec to the map of its window)."""
    xvfb.drain()
    start = time.monotonic()
    child = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    mapped = xvfb.wait_for_map(timeout)
    if mapped is None:
        stop(child)
        fail(f"{argv[0]} mapped no window within {timeout} s")
    return child, mapped - start


def rollup(pid):
    """The kB figures of /proc/PID/smaps_rollup."""
    figures = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup_file:
        for line in rollup_file:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                figures[parts[0].rstrip(":")] = int(parts[1])
    return figures


def settled_rollup(pid, timeout=15.0):
    """smaps_rollup once the RSS has not changed over four samples a quarter second apart."""
    samples = []
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        samples.append(rollup(pid))
        if len(samples) >= 4 and len({s["Rss"] for s in samples[-4:]}) == 1:
            break
        time.sleep(0.25)
    return samples[-1]


def breakdown(pid):
    """Where the memory of a process lies: kB of RSS by kind and by mapping."""
    kinds = {}
    mappings = {}
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            parts = line.split()
            if not parts[0].endswith(":"):
                name = parts[5] if len(parts) > 5 else "[anonymous mmap]"
                continue
            if parts[0] not in ("Rss:", "Anonymous:", "Pss:"):
                continue
            value = int(parts[1])
            entry = mappings.setdefault(name, {"Rss:": 0, "Anonymous:": 0, "Pss:": 0})
            entry[parts[0]] += value
    for name, entry in mappings.items():
        if name.startswith("/SYSV") or name.startswith("/dev/shm") or name.startswith("/memfd"):
            kind = "shared memory"
        elif name.startswith("["):
            kind = "anonymous " + name
        elif entry["Anonymous:"]:
            kinds["anonymous, in file mappings (relocations, data)"] = kinds.get(
                "anonymous, in file mappings (relocations, data)", 0) + entry["Anonymous:"]
            kind = "file-backed"
            entry = dict(entry, **{"Rss:": entry["Rss:"] - entry["Anonymous:"]})
        else:
            kind = "file-backed"
        kinds[kind] = kinds.get(kind, 0) + entry["Rss:"]
    return kinds, mappings


# ---- The four comparisons ----------------------------------------------------------------


def median_ms(values):
    return statistics.median(values) * 1000


def quartiles(values):
    """The 25th and 75th percentiles (the middle half) of the values."""
    if len(values) < 2:
        return values[0], values[0]
    cuts = statistics.quantiles(values, n=4, method="inclusive")
    return cuts[0], cuts[2]


def result(name, unit, goal, ours, theirs, note, count=False):
    """A comparison's line: the medians of both sides, their ratio and the spread of the ratios
    of single pairs. A count (wake-ups) is met only by the goal's count itself."""
    line = {"name": name, "unit": unit, "goal": goal, "note": note, "count": count,
            "ours": statistics.median(ours), "theirs": statistics.median(theirs)}
    if count:
        line["met"] = max(ours) <= goal
        return line
    line["ratio"] = line["ours"] / line["theirs"] if line["theirs"] else float("inf")
    ratios = [o / t for o, t in zip(ours, theirs) if t]
    line["spread"] = quartiles(ratios) if ratios else (float("inf"), float("inf"))
    line["met"] = line["ratio"] <= goal
    return line


def compare_cpu(args, scratch):
    ours = [args.program, "--headless", "--data-dir", scratch.data]
    theirs = ["units", "-t", UNITS_SUM]
    for argv, text in ((ours, SUM_SCRIPT), (theirs, None)):
        if run_measured(argv, scratch.env, text)[2] != 0:
            fail(f"{argv[0]} failed on the sum")
    a, b = paired(args.reps, lambda: run_measured(ours, scratch.env, SUM_SCRIPT),
                  lambda: run_measured(theirs, scratch.env))
    return [result("headless one-shot, CPU user+sys", "ms", GOALS["cpu"],
                   [r[0] * 1000 for r in a], [r[0] * 1000 for r in b],
                   f"units; wall {median_ms([r[1] for r in a]):.2f} vs "
                   f"{median_ms([r[1] for r in b]):.2f} ms")]


def compare_fetch(args, scratch):
    server = RatesServer(rates_document())
    try:
        ours = [args.program, "--fetch-rates", "--rates-url", server.url, "--data-dir",
                scratch.data]
        theirs = ["curl", "-s", "-o", "/dev/null", server.url]
        for argv in (ours, theirs):
            if run_measured(argv, scratch.env)[2] != 0:
                fail(f"{argv[0]} failed to fetch {server.url}")
        a, b = paired(args.reps, lambda: run_measured(ours, scratch.env),
                      lambda: run_measured(theirs, scratch.env))
    finally:
        server.close()
    return [result("--fetch-rates 4 KB loopback, CPU", "ms", GOALS["fetch"],
                   [r[0] * 1000 for r in a], [r[0] * 1000 for r in b], "curl -s -o /dev/null"),
            result("--fetch-rates 4 KB loopback, wall", "ms", GOALS["fetch"],
                   [r[1] * 1000 for r in a], [r[1] * 1000 for r in b], "curl -s -o /dev/null")]


def window_env(scratch, xvfb):
    env = dict(scratch.env, DISPLAY=xvfb.name)
    return env


def compare_frame(args, scratch, xvfb, theirs, name, goal, note):
    env = window_env(scratch, xvfb)
    ours = [args.program, "--data-dir", scratch.data, "--scale", "1"]

    def once(argv):
        child, seconds = start_window(argv, env, xvfb)
        stop(child)
        return seconds * 1000

    once(ours), once(theirs)  # first runs write their settings and fill caches
    a, b = paired(args.reps, lambda: once(ours), lambda: once(theirs))
    return [result(name, "ms", goal, a, b, note)]


def bare_window(scratch):
    """The bare SDL2 window, built from its source into the scratch folder."""
    binary = os.path.join(scratch.root, "bare_sdl_window")
    try:
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True,
                               capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", "-o", binary, BARE_WINDOW_SOURCE] + flags, check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"cannot build {BARE_WINDOW_SOURCE}: {error}")
    return [binary]


def wake_ups(pid):
    """Context switches of every thread of the process so far: each time one slept and woke."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended
    return total


def compare_idle(args, scratch, xvfb):
    env = window_env(scratch, xvfb)
    ours = [args.program, "--data-dir", scratch.data, "--scale", "1"]
    theirs = ["galculator"]

    def once(argv):
        child, _ = start_window(argv, env, xvfb)
        # Settled: a second without a wake-up (or ten tries), then the idle time counted.
        for _ in range(10):
            before = wake_ups(child.pid)
            time.sleep(1)
            if wake_ups(child.pid) == before:
                break
        before = wake_ups(child.pid)
        time.sleep(args.idle_seconds)
        woken = wake_ups(child.pid) - before
        stop(child)
        return woken

    a, b = paired(args.idle_reps, lambda: once(ours), lambda: once(theirs))
    return [result(f"idle window, wake-ups in {args.idle_seconds:g} s", "", GOALS["idle"], a, b,
                   f"galculator; counts {a} vs {b}", count=True)]


def compare_memory(args, scratch, xvfb):
    env = window_env(scratch, xvfb)
    ours = [args.program, "--scale", "3", "--data-dir", scratch.data]
    theirs = ["galculator"]
    last = {}

    def once(argv):
        child, _ = start_window(argv, env, xvfb)
        figures = settled_rollup(child.pid)
        if args.breakdown:
            last[argv[0]] = breakdown(child.pid)
        stop(child)
        return figures

    once(ours), once(theirs)
    a, b = paired(args.memory_reps, lambda: once(ours), lambda: once(theirs))
    if args.breakdown:
        print_breakdown(last, args.breakdown)
    pss = lambda runs: statistics.median(r["Pss"] for r in runs) / 1024
    return [result("settled window (--scale 3), RSS", "MiB", GOALS["memory"],
                   [r["Rss"] / 1024 for r in a], [r["Rss"] / 1024 for r in b],
                   f"galculator; PSS {pss(a):.1f} vs {pss(b):.1f} MiB")]


def print_breakdown(last, top):
    for program, (kinds, mappings) in last.items():
        print(f"\n{os.path.basename(program)}: RSS by kind (kB)")
        for kind, kb in sorted(kinds.items(), key=lambda item: -item[1]):
            print(f"  {kb:8d}  {kind}")
        print(f"  largest mappings (RSS, of it anonymous, PSS; kB)")
        largest = sorted(mappings.items(), key=lambda item: -item[1]["Rss:"])[:top]
        for name, entry in largest:
            print(f"  {entry['Rss:']:8d} {entry['Anonymous:']:8d} {entry['Pss:']:8d}  {name}")
    print()


# ---- Main --------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default=os.path.join(REPO, "build", "linux", "quillo"))
    parser.add_argument("--reps", type=int, default=30, help="pairs per comparison (30)")
    parser.add_argument("--memory-reps", type=int, default=5, help="pairs for memory (5)")
    parser.add_argument("--idle-reps", type=int, default=3, help="pairs for idle (3)")
    parser.add_argument("--idle-seconds", type=float, default=10,
                        help="idle time counted in each run (10)")
    parser.add_argument("--only", action="append", choices=sorted(GOALS),
                        help="run only these comparisons (repeatable)")
    parser.add_argument("--breakdown", type=int, nargs="?", const=25, default=0, metavar="N",
                        help="also print where the settled windows' memory lies (N mappings)")
    args = parser.parse_args()
    chosen = args.only or ["cpu", "fetch", "frame", "bare", "idle", "memory"]
    if not os.access(args.program, os.X_OK):
        fail(f"no program at {args.program} (build it with tools/build.sh)")
    needed = {"cpu": ["units"], "fetch": ["curl"], "frame": ["galculator", "Xvfb"],
              "bare": ["cc", "pkg-config", "Xvfb"], "idle": ["galculator", "Xvfb"],
              "memory": ["galculator", "Xvfb"]}
    for name in chosen:
        for tool in needed[name]:
            if not shutil.which(tool):
                fail(f"{tool} is not installed (tools/deps.sh bench)")

    scratch = Scratch()
    xvfb = None
    results = []
    try:
        if "cpu" in chosen:
            results += compare_cpu(args, scratch)
        if "fetch" in chosen:
            results += compare_fetch(args, scratch)
        if {"frame", "bare", "idle", "memory"} & set(chosen):
            xvfb = Xvfb("1920x1080x24")
        if "frame" in chosen:
            results += compare_frame(args, scratch, xvfb, ["galculator"],
                                     "exec to first frame / to map", GOALS["frame"],
                                     "galculator; ours maps with its finished first frame")
        if "bare" in chosen:
            results += compare_frame(args, scratch, xvfb, bare_window(scratch),
                                     "first frame / bare SDL2 window", GOALS["bare"],
                                     "a bare SDL2 window, filled and shown")
        if "idle" in chosen:
            results += compare_idle(args, scratch, xvfb)
        if "memory" in chosen:
            results += compare_memory(args, scratch, xvfb)
    finally:
        if xvfb:
            xvfb.close()
        scratch.remove()

    print(f"{'comparison':36} {'ours':>10} {'theirs':>10} {'ratio':>6} {'spread':>11} "
          f"{'goal':>6}  met  against")
    for r in results:
        met = "yes" if r["met"] else "no"
        if r["count"]:
            print(f"{r['name']:36} {r['ours']:10g} {r['theirs']:10g} {'':6} {'':11} "
                  f"{'=' + str(r['goal']):>6}  {met:3}  {r['note']}")
            continue
        low, high = r["spread"]
        print(f"{r['name']:36} {r['ours']:7.2f} {r['unit']:>3}"
              f"{r['theirs']:7.2f} {r['unit']:>3} {r['ratio']:6.2f} {low:5.2f}-{high:<5.2f}"
              f" {'<=' + str(r['goal']):>6}  {met:3}  {r['note']}")
    pairs = f"{args.reps} interleaved pairs each"
    if "idle" in chosen:
        pairs += f", {args.idle_reps} for idle"
    if "memory" in chosen:
        pairs += f", {args.memory_reps} for memory"
    print(f"({pairs}; medians; spread: the middle half of the single pairs' ratios)")


if __name__ == "__main__":
    main()
