#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest: each test, the listing of a program's tests, the
# prefix's first start. Usage: wine_run.sh WINE64 PREFIX PROGRAM [ARGUMENTS...]
#
# Wine now and then fails to start a process at all, when many start at once: it reports
# "failed to map the shared user data" (hidden by WINEDEBUG=-all) and exits 1 before the
# program's own code runs, having printed nothing (seen about once in 3000 starts under
# ctest -j15). Such a start is tried again, up to three times. A run in which the program
# printed anything, or ended well, keeps its output and its exit status as they are: every test
# program prints a line before its first test.
#
# Wine maps the Windows names of files to the host's through the locale: it is UTF-8 whatever
# the caller's (with none set, a name with a "Ж" could not be made).
set -u
export LC_ALL=C.UTF-8
wine64=$1
prefix=$2
shift 2
stdout_file=$(mktemp)
stderr_file=$(mktemp)
trap 'rm -f "$stdout_file" "$stderr_file"' EXIT

for attempt in 1 2 3; do
    WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
        "$wine64" "$@" >"$stdout_file" 2>"$stderr_file"
    status=$?
    if [[ $status -eq 0 || -s $stdout_file || -s $stderr_file ]]; then
        break
    fi
    echo "wine_run.sh: Wine ended with status $status before the program printed anything" \
        "(start $attempt of 3)" >&2
done
cat "$stdout_file"
cat "$stderr_file" >&2
exit "$status"
