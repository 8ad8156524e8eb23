#!/usr/bin/env python3
"""Checks every #include of the product code against the table of layers (tools/layers.txt).

Usage: python3 tools/check_layers.py [--root DIR] [--table FILE]

Reads each .cpp, .h and .h.in file below the folders the table names, and fails (exit 1) on a
quoted include that names a folder or header the file's folder may not use, on a <...> include
outside the standard library in a folder limited to it, and on a source file no table line
covers; each fault is one line "file:line: what". Prints "layers: N files checked" otherwise.
"""

import argparse
import pathlib
import re
import sys

# The C++ standard library's headers, and the C library's as C++ and as C names.
CXX_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
vector version
""".split())
C_NAMES = """
assert ctype errno fenv float inttypes limits locale math setjmp signal stdarg stddef stdint
stdio stdlib string time uchar wchar wctype
""".split()
STANDARD_HEADERS = CXX_HEADERS | {"c" + n for n in C_NAMES} | {n + ".h" for n in C_NAMES}

SOURCE_SUFFIXES = (".cpp", ".h", ".h.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Table:
    def __init__(self):
        self.folders = {}  # folder -> (system, allowed names)
        self.file_system = {}  # file -> system


def read_table(path):
    table = Table()
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "file":
            if len(words) != 3 or words[2] not in ("std", "any"):
                raise SystemExit(f"{path}:{number}: expected 'file PATH std|any'")
            table.file_system[words[1]] = words[2]
            continue
        if len(words) < 2 or words[1] not in ("std", "any"):
            raise SystemExit(f"{path}:{number}: expected 'FOLDER std|any ALLOWED...'")
        table.folders[words[0]] = (words[1], set(words[2:]))
    return table


def folder_of(relative, table):
    """The longest table folder that holds the path, or None."""
    best = None
    for folder in table.folders:
        if relative.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def allowed(name, folder, names):
    if name.startswith(folder + "/"):
        return True
    return any(name == n or name.startswith(n + "/") for n in names)


def check_file(root, path, table):
    relative = path.relative_to(root).as_posix()
    folder = folder_of(relative, table)
    if folder is None:
        return [f"{relative}:1: no line of the layer table covers this file"]
    system, names = table.folders[folder]
    system = table.file_system.get(relative, system)
    faults = []
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, name = match.groups()
        if kind == '"' and not allowed(name, folder, names):
            faults.append(f'{relative}:{number}: "{name}" is not among what {folder}/ may include')
        if kind == "<" and system == "std" and name not in STANDARD_HEADERS:
            faults.append(f"{relative}:{number}: <{name}> is outside the standard library, "
                          f"which is all {folder}/ may use")
    return faults


def product_files(root, table):
    tops = sorted({folder.split("/")[0] for folder in table.folders})
    for top in tops:
        for path in sorted((root / top).rglob("*")):
            if path.is_file() and path.name.endswith(SOURCE_SUFFIXES):
                yield path


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = pathlib.Path(__file__).resolve().parent
    parser.add_argument("--root", type=pathlib.Path, default=here.parent)
    parser.add_argument("--table", type=pathlib.Path)
    args = parser.parse_args(argv)
    root = args.root.resolve()
    table = read_table(args.table or root / "tools" / "layers.txt")
    files = list(product_files(root, table))
    faults = [fault for path in files for fault in check_file(root, path, table)]
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} includes break the table of tools/layers.txt")
        return 1
    print(f"layers: {len(files)} files checked")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
