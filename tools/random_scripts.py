#!/usr/bin/env python3
"""Runs random scripts through the real program for a bounded time.

Each script is a random mix of taps, typed text and characters, keys (the focus keys, Space, the
picker keys, undo), keypad presses, menu choices by their real button and item texts, and unit
picks, run with
`quillo --headless --data-dir DIR --script FILE`, the data folder kept from one script to the
next (now and then started afresh, or with a damaged settings file). After every run: the exit
code is 0 within the time limit, standard error holds no sanitizer report, "Quillo.txt" is the
previous file or a complete one of the 89 lines the writer writes, and the folder holds no
file the program should have removed. Prints the counts at the end; exits 1 on any failure.

    python3 tools/random_scripts.py --program build-asan/linux/quillo --seconds 60
"""
import argparse
import concurrent.futures
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

CATEGORIES = ["Temperature", "Length", "Area", "Volume", "Angle", "Time", "Speed",
              "Acceleration", "Mass", "Force", "Pressure", "Energy", "Power", "Currency"]
# Units of each category; Currency has the four of the default rates file.
UNIT_COUNTS = [3, 10, 9, 34, 8, 5, 8, 9, 11, 8, 10, 4, 7, 4]
# The most units a category can hold, as the settings file may name them.
UNIT_CAPACITY = UNIT_COUNTS[:13] + [190]
DEFAULT_CATEGORY = 2
MENU_ITEMS = ["Swap units", "View memory", "Update rates", "About", "Help", "Exit"]
KEY_CODES = "%RWEC<A789+xS456-/P123NIV0.=()"
TYPED = "0123456789.,+-x*/()=<%cCvVnrmpasi "
# Keys that neither change the category nor end the run, which the scripts keep track of.
KEYS = ["Tab", "shift+Tab", "Left", "Right", "Up", "Down", "space", "F2", "F3", "F4",
        "alt+Down", "Return", "Escape", "Home", "End", "ctrl+z", "ctrl+y", "ctrl+h"]
SCREEN_WIDTH, SCREEN_HEIGHT = 240, 320
MENU_BAR_TOP = 294  # taps stay above the menu bar, whose menus the script names itself
PROGRAM_FILES = {"Quillo.txt", "Currencies.txt", "Quillo.htm", "History.txt"}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer")

# A value as the writer writes it: fixed notation with the digits that read back the same, at
# least six decimals.
NUMBER = r"-?[0-9]+\.[0-9]{6,}"


def prefs_line_patterns():
    """The 89 lines as the writer writes them, each a pattern with its range checks."""
    separator = re.escape("; ---------------------")
    lines = [(r"\[Quillo preferences\]", None), (r"version=-?[0-9]+", None),
             (r"category=([0-9]+)", range(len(CATEGORIES))), (f"display={NUMBER}", None),
             (separator, None)]
    for k, name in enumerate(CATEGORIES):
        units = range(UNIT_CAPACITY[k])
        lines += [(re.escape(f"[{k:02d}={name}]"), None), (f"unitOne{k:02d}=([0-9]+)", units),
                  (f"unitTwo{k:02d}=([0-9]+)", units), (f"memory{k:02d}={NUMBER}", None),
                  (f"percent{k:02d}={NUMBER}", None), (separator, None)]
    return [(re.compile(pattern), allowed) for pattern, allowed in lines]


PREFS_LINES = prefs_line_patterns()


def prefs_problem(data):
    """None when data is a complete settings file, else what is wrong with it."""
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError:
        return "not ASCII"
    if not text.endswith("\n"):
        return "no line feed at the end"
    lines = text[:-1].split("\n")
    if len(lines) != len(PREFS_LINES):
        return f"{len(lines)} lines"
    for number, (line, (pattern, allowed)) in enumerate(zip(lines, PREFS_LINES), 1):
        match = pattern.fullmatch(line)
        if not match or (allowed is not None and int(match.group(1)) not in allowed):
            return f"line {number}: {line!r}"
    return None


def start_category(data):
    """The category the program starts in with this settings file: the defaults' without one;
    a damaged file is the start of a complete one, which the reader accepts (the defaults first,
    then its keys), taking the category from its line when at least one digit of it is left,
    else keeping the default; a file refused (its header cut) leaves the defaults too."""
    if data is None:
        return DEFAULT_CATEGORY
    match = re.search(rb"\ncategory=([0-9]+)", data)
    return int(match.group(1)) if match else DEFAULT_CATEGORY


def quoted(text):
    return f'"{text}"' if " " in text else text


def typed_text(rng):
    chars = [rng.choice(TYPED) for _ in range(rng.randint(1, 12))]
    if rng.random() < 0.1:
        chars.append(rng.choice("é€√±¬\u00b2\u4e2d\U0001f600"))
    text = "".join(chars).encode()
    if rng.random() < 0.05:
        text += bytes([rng.randint(0x80, 0xFF)])  # not UTF-8
    if text.startswith(b" ") or text.endswith(b" "):
        text = text.strip() or b"1"
    return b"type " + text


def char_code(rng):
    roll = rng.random()
    if roll < 0.6:
        return ord(rng.choice(TYPED))
    if roll < 0.75:
        return rng.choice([8, 9, 10, 13, 27, 127])
    return rng.randint(1, 0xFFFF)


def script(rng, category):
    """A random script for a start in `category`: its lines and how many commands it holds."""
    lines = []
    for _ in range(rng.randint(1, 40)):
        roll = rng.random()
        if roll < 0.25:
            lines.append(f"press {rng.choice(KEY_CODES)}".encode())
        elif roll < 0.45:
            lines.append(typed_text(rng))
        elif roll < 0.55:
            lines.append(f"char {char_code(rng)}".encode())
        elif roll < 0.70:
            x, y = rng.randrange(SCREEN_WIDTH), rng.randrange(MENU_BAR_TOP)
            lines.append(f"tap {x} {y}".encode())
        elif roll < 0.80:
            item = rng.randrange(len(CATEGORIES))
            lines.append(f"menu {CATEGORIES[category]} {CATEGORIES[item]}".encode())
            category = item
        elif roll < 0.84:
            row = rng.choice([1, 2])
            unit = "-" if rng.random() < 0.1 else rng.randrange(UNIT_COUNTS[category])
            lines.append(f"pick {row} {unit}".encode())
        elif roll < 0.93:
            lines.append(f"key {rng.choice(KEYS)}".encode())
        elif roll < 0.97:
            item = rng.choice(MENU_ITEMS[:-1])
            lines.append(f"menu Menu {quoted(item)}".encode())
        else:
            lines.append(b"show")
    end = rng.random()
    if end < 0.2:
        lines.append(b"menu Menu Exit")
    elif end < 0.3:
        lines.append(b"exit")
    return b"\n".join(lines) + b"\n", len(lines)


class Counts:
    def __init__(self):
        self.lock = threading.Lock()
        self.scripts = 0
        self.commands = 0
        self.failures = []

    def add(self, commands, failure):
        with self.lock:
            self.scripts += 1
            self.commands += commands
            if failure:
                self.failures.append(failure)


def read_or_none(path):
    try:
        return path.read_bytes()
    except FileNotFoundError:
        return None


def prepare_folder(rng, folder, run_number):
    """Now and then a first start, or a start with a damaged settings file."""
    if run_number % 100 == 0:
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        return
    prefs = folder / "Quillo.txt"
    data = read_or_none(prefs)
    if data and rng.random() < 0.03:
        prefs.write_bytes(data[:rng.randrange(len(data))])


def check_run(folder, before, result):
    """What is wrong after a run, or None."""
    if result is None:
        return "no end within the time limit"
    err = result.stderr.decode(errors="replace")
    for mark in SANITIZER_MARKS:
        if mark in err:
            return f"sanitizer report: {mark}"
    if result.returncode != 0:
        return f"exit code {result.returncode}"
    after = read_or_none(folder / "Quillo.txt")
    if after is None:
        return "no Quillo.txt after a run that ended normally"
    if after != before:
        problem = prefs_problem(after)
        if problem:
            return f"Quillo.txt is neither the previous file nor a complete one: {problem}"
    left = sorted(set(os.listdir(folder)) - PROGRAM_FILES)
    if left:
        return f"files left in the data folder: {left}"
    return None


def worker(index, args, deadline, counts, root):
    rng = random.Random(args.seed * 1000 + index)
    folder = root / f"data{index}"
    script_file = root / f"script{index}.txt"
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    env["XDG_CACHE_HOME"] = str(root / "cache")  # the cache of font files, not the user's
    run_number = 0
    while time.monotonic() < deadline and (args.max_scripts == 0 or counts.scripts < args.max_scripts):
        prepare_folder(rng, folder, run_number)
        run_number += 1
        before = read_or_none(folder / "Quillo.txt")
        text, commands = script(rng, start_category(before))
        script_file.write_bytes(text)
        command = [args.program, "--headless", "--data-dir", str(folder), "--script",
                   str(script_file)]
        try:
            result = subprocess.run(command, env=env, capture_output=True, timeout=args.timeout)
        except subprocess.TimeoutExpired:
            result = None
        failure = check_run(folder, before, result)
        if failure:
            kept = root / f"failure{index}_{run_number}.txt"
            kept.write_bytes(text)
            err = result.stderr.decode(errors="replace")[-2000:] if result else ""
            failure = f"{failure}\n  script: {kept}\n{text.decode(errors='replace')}{err}"
        counts.add(commands, failure)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default="build-asan/linux/quillo")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--max-scripts", type=int, default=0, help="0: as many as time allows")
    parser.add_argument("--timeout", type=float, default=60, help="seconds for one run")
    parser.add_argument("--keep", help="folder for the data folders and failing scripts")
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        sys.exit(f"random_scripts: {args.program} is not a program")

    root = pathlib.Path(args.keep or tempfile.mkdtemp(prefix="quillo-scripts-"))
    root.mkdir(parents=True, exist_ok=True)
    counts = Counts()
    deadline = time.monotonic() + args.seconds
    print(f"random scripts: seed {args.seed}, {args.jobs} jobs, {args.seconds:g} s", flush=True)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for job in [pool.submit(worker, i, args, deadline, counts, root) for i in range(args.jobs)]:
            job.result()

    for failure in counts.failures[:5]:
        print(f"FAILED: {failure}")
    print(f"scripts run: {counts.scripts}, commands: {counts.commands}, "
          f"failures: {len(counts.failures)}")
    if counts.failures:
        print(f"failing scripts kept in {root}")
        return 1
    if not args.keep:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
