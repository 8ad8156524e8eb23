#!/usr/bin/env python3
"""quillo.exe's command line under Wine: what it prints goes to standard output and error,
never into a box (a box would wait for a click, and the test would time out).

Usage: command_line_test.py PROGRAM [ARGUMENTS...]
"""
import subprocess
import sys

# Arguments, exit code, the start of standard output, the start of standard error.
CASES = [
    (["--scale", "2"], 1, "", "quillo: --scale is not available on Windows\n"),
    (["--scale=2", "--headless"], 1, "", "quillo: --scale is not available on Windows\n"),
    (["--", "notes.txt"], 1, "", "quillo: unexpected argument notes.txt\n"),
    (["-hV"], 0, "Usage: quillo [OPTION]...\n", ""),
    (["--bogus"], 1, "", "quillo: unknown option --bogus\nTry 'quillo --help'"),
    (["--script", "x.txt"], 1, "", "quillo: --script needs --headless\n"),
    (["--help"], 0, "Usage: quillo [OPTION]...\n", ""),
    (["--version"], 0, "quillo ", ""),
]


def main():
    program = sys.argv[1:]
    failures = 0
    for args, code, out, err in CASES:
        done = subprocess.run(program + args, capture_output=True, timeout=60)
        stdout = done.stdout.decode("utf-8", "replace")
        stderr = done.stderr.decode("utf-8", "replace")
        if done.returncode != code or not stdout.startswith(out) or not stderr.startswith(err) or \
                (not out and stdout) or (not err and stderr):
            failures += 1
            print(f"{' '.join(args)}: exit {done.returncode}, stdout {stdout!r}, stderr {stderr!r}")
    help_text = subprocess.run(program + ["--help"], capture_output=True, timeout=60).stdout
    for option in (b"--headless", b"--script", b"--fetch-rates", b"Exit status:"):
        if option not in help_text:
            failures += 1
            print(f"--help does not name {option.decode()}")
    if b"\r\n" in help_text:
        failures += 1
        print("--help ends its lines in CR LF")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
