#!/usr/bin/env python3
"""Runs one script test against a built program and compares what it printed with the test's
expected text. The same files serve the Linux program, quillo.exe under Wine and the web
build's program of script mode under node (quillo-node.js).

Usage: run_script_test.py [--windows] [--show] TEST.script -- PROGRAM [ARGUMENTS...]
  --show prints what the runs gave instead of comparing it (to write a new TEST.expected).

A test is a script; a line "#run" in it starts another run of the program on the same data
folder (the settings of the one before stay). Each run gets the script on standard input, with
--headless --data-dir DATA, in a fresh folder whose name is not ASCII ("data Jürgen Ω"), and
the program's working folder beside it. A line "#args ..." gives a run more options, where
SERVER is the address of a web server on 127.0.0.1 that serves tests/fetch/data; a run with
--fetch-rates is given no --headless. What the test compares, in TEST.expected:
  "== run N ==", the standard output, "-- stderr --" and standard error when there is any,
  "-- exit N --"; after the last run "-- files: ..." (the data folder's files, sorted) and a line
  for each PNG file the runs wrote into the working folder.
The data folder's name in the output reads DATA, with "/" after it on both hosts, and the
server's address SERVER.

Where the hosts differ on purpose, the test's text does not show it: a screenshot's pixels and
size (the Linux program writes the device screen, quillo.exe the window's client area, with the
desktop's fonts), so only that a valid PNG was written is compared; and a tap outside the
client area, which quillo.exe refuses (its menu bar is the desktop's).
"""
import difflib
import functools
import http.server
import os
import pathlib
import shlex
import struct
import subprocess
import sys
import tempfile
import threading

DATA_NAME = "data J\u00fcrgen \u03a9"


def split_runs(script):
    runs = [[]]
    for line in script.splitlines(keepends=True):
        if line.strip() == "#run":
            runs.append([])
        else:
            runs[-1].append(line)
    return ["".join(run) for run in runs]


class Server:
    """The test files over HTTP on a free loopback port, started when a run first names it."""

    def __init__(self, folder):
        self.folder = folder
        self.httpd = None

    def address(self):
        if self.httpd is None:
            handler = functools.partial(QuietHandler, directory=str(self.folder))
            self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
            threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{self.httpd.server_address[1]}"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def extra_arguments(run, server):
    extra = []
    for line in run.splitlines():
        if line.startswith("#args "):
            for arg in shlex.split(line[len("#args "):]):
                extra.append(arg.replace("SERVER", server.address()) if "SERVER" in arg else arg)
    return extra


def windows_name(path):
    return "Z:" + str(path).replace("/", "\\")


def normalised(text, data, windows):
    for form in ([windows_name(data), "Z:" + str(data)] if windows else []) + [str(data)]:
        text = text.replace(form + "\\", "DATA/").replace(form, "DATA")
    return text


def png_line(file):
    head = file.read_bytes()[:24]
    ok = head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR"
    if ok:
        width, height = struct.unpack(">II", head[16:24])
        ok = width > 0 and height > 0
    return f"-- {file.name}: {'a PNG image' if ok else 'not a PNG image'} --\n"


def main():
    args = sys.argv[1:]
    windows = args[0] == "--windows"
    if windows:
        args = args[1:]
    show_only = args[0] == "--show"
    if show_only:
        args = args[1:]
    test = pathlib.Path(args[0])
    program = args[args.index("--") + 1:]
    program[0] = os.path.abspath(program[0]) if os.path.exists(program[0]) else program[0]
    with tempfile.TemporaryDirectory(prefix="quillo-script-") as scratch:
        scratch = pathlib.Path(scratch)
        data = scratch / DATA_NAME
        work = scratch / "work"
        work.mkdir()
        shown = ""
        server = Server(test.resolve().parent.parent / "fetch" / "data")
        for number, run in enumerate(split_runs(test.read_text(encoding="utf-8")), 1):
            folder = windows_name(data) if windows else str(data)
            extra = extra_arguments(run, server)
            mode = [] if "--fetch-rates" in extra else ["--headless"]
            try:
                done = subprocess.run(program + mode + ["--data-dir", folder] + extra,
                                      input=run.encode(), capture_output=True, cwd=work,
                                      timeout=120)
            except subprocess.TimeoutExpired:
                print(f"run {number} did not end within 120 s")
                return 1
            shown += f"== run {number} ==\n"
            out = normalised(done.stdout.decode("utf-8", "replace"), data, windows)
            err = normalised(done.stderr.decode("utf-8", "replace"), data, windows)
            if server.httpd is not None:
                out = out.replace(server.address(), "SERVER")
                err = err.replace(server.address(), "SERVER")
            shown += out
            if err:
                shown += "-- stderr --\n" + err
            shown += f"-- exit {done.returncode} --\n"
        files = sorted(p.name for p in data.iterdir()) if data.is_dir() else ["(no folder)"]
        shown += "-- files: " + " ".join(files) + " --\n"
        for png in sorted(work.glob("*.png")):
            shown += png_line(png)
    if show_only:
        sys.stdout.write(shown)
        return 0
    expected = test.with_suffix(".expected").read_text(encoding="utf-8")
    if shown == expected:
        return 0
    print(f"{test.name}: the output differs from {test.with_suffix('.expected').name}")
    sys.stdout.writelines(
        line + "\n" for line in difflib.unified_diff(
            expected.splitlines(), shown.splitlines(), "expected", "shown", lineterm=""))
    return 1


if __name__ == "__main__":
    sys.exit(main())
