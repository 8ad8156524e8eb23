#!/usr/bin/env python3
"""Checks every #include and every link edge of the product code against the table of layers.

Usage: python3 tools/check_layers.py [--root DIR] [--table FILE] [--links FILE]

Walks every top-level folder of the tree but those tools/layers.txt lists as not product code,
reads each C or C++ file there (every suffix: .c .cc .cpp .cxx .h .hh .hpp .inc .ipp ..., and
those as templates, .h.in), and fails (exit 1) on a quoted include that names a folder or header
the file's folder may not use, on a <...> include outside the standard library in a folder
limited to it, on an include through a macro there, on a source file no table line covers
(a new top-level folder among them), and on a table line that names a file or folder the tree
does not hold. Comments, also inside an include line, are read as the compiler reads them.

With --links, the file the build writes of its targets' link lists (layer_links.txt in a
configured build folder), it also fails on a target of one folder that links a library of a
folder it may not include, and on a folder limited to the standard library that links anything
outside the tree's own libraries. A target the table names as the library of a header (a line
"library TARGET HEADER") may be linked by every folder that may include the header.

Each fault is one line "file:line: what" or "target TARGET (folder/): what". Prints
"layers: N files checked" (and the number of link edges) otherwise.
"""

import argparse
import fnmatch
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

# C and C++ sources and headers, compared in lower case; NAME.in is the template of NAME.
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".c++", ".cppm", ".ixx", ".h", ".hh", ".hpp",
                   ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tpp", ".tcc")
INCLUDE = re.compile(r'^\s*#\s*include(?:_next)?\s*([<"])([^>"]+)[>"]')
MACRO_INCLUDE = re.compile(r"^\s*#\s*include(?:_next)?\s*([A-Za-z_]\w*)")
RAW_STRING_PREFIXES = ("R", "u8R", "uR", "UR", "LR")


class Table:
    def __init__(self):
        self.folders = {}  # folder -> (system, allowed names)
        self.file_system = {}  # file -> system
        self.not_product = []  # patterns of top-level folders that hold no product code
        self.header_libraries = {}  # target -> the header it is the library of on every host
        self.named = []  # (line, path) of every folder and file the table names


def read_table(path):
    table = Table()
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "not-product":
            table.not_product.extend(words[1:])
            continue
        if words[0] == "file":
            if len(words) != 3 or words[2] not in ("std", "any"):
                raise SystemExit(f"{path}:{number}: expected 'file PATH std|any'")
            table.file_system[words[1]] = words[2]
            table.named.append((number, words[1]))
            continue
        if words[0] == "library":
            if len(words) != 3:
                raise SystemExit(f"{path}:{number}: expected 'library TARGET HEADER'")
            table.header_libraries[words[1]] = words[2]
            table.named.append((number, words[2]))
            continue
        if len(words) < 2 or words[1] not in ("std", "any"):
            raise SystemExit(f"{path}:{number}: expected 'FOLDER std|any ALLOWED...'")
        table.folders[words[0]] = (words[1], set(words[2:]))
        table.named += [(number, name) for name in [words[0]] + words[2:]]
    return table


def stale_names(root, table, label):
    """A line that names what the tree does not hold (a file moved away, a folder renamed) would
    let a later file of that name through unchecked."""
    return [f"{label}:{number}: {name} is named here but is no file or folder of the tree"
            for number, name in table.named
            if not (root / name).exists() and not (root / (name + ".in")).exists()]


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


def without_comments(text):
    """The text with every comment blanked as the compiler sees it (a comment is one space, a
    newline inside one stays), string and character literals and raw strings kept whole, and
    lines continued with a backslash joined: (line number, logical line) pairs."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(" " + "\n" * text.count("\n", i, end))
            i = end
        elif text.startswith("//", i):
            end = i
            while True:
                end = text.find("\n", end)
                if end < 0:
                    end = n
                    break
                if text[end - 1] != "\\":
                    break
                end += 1
            out.append(" " + "\n" * text.count("\n", i, end))
            i = end
        elif c == '"' and raw_string_at(text, i):
            open_paren = text.find("(", i)
            closing = ")" + text[i + 1:open_paren] + '"'
            end = text.find(closing, open_paren)
            end = n if end < 0 else end + len(closing)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            end = i + 1
            while end < n and text[end] not in (c, "\n"):
                end += 2 if text[end] == "\\" else 1
            end = min(end + 1, n)
            out.append(text[i:end])
            i = end
        else:
            out.append(c)
            i += 1
    lines = []
    pending, start = "", 1
    for number, line in enumerate("".join(out).split("\n"), 1):
        if not pending:
            start = number
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        lines.append((start, pending + line))
        pending = ""
    if pending:
        lines.append((start, pending))
    return lines


def raw_string_at(text, quote):
    """Whether the quote at `quote` opens a raw string literal (R"x(...)x", u8R"(...)", ...)."""
    start = quote
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] == "_"):
        start -= 1
    return text[start:quote] in RAW_STRING_PREFIXES and "(" in text[quote:quote + 18]


def check_file(root, path, table):
    relative = path.relative_to(root).as_posix()
    folder = folder_of(relative, table)
    if folder is None:
        return [f"{relative}:1: no line of the layer table covers this file"]
    system, names = table.folders[folder]
    system = table.file_system.get(relative, system)
    faults = []
    for number, line in without_comments(path.read_text(errors="replace")):
        match = INCLUDE.match(line)
        if not match:
            macro = MACRO_INCLUDE.match(line)
            if macro and system == "std":
                faults.append(f"{relative}:{number}: an include through the macro "
                              f"{macro.group(1)} cannot be checked, and {folder}/ may use the "
                              f"standard library alone")
            continue
        kind, name = match.groups()
        if kind == '"' and not allowed(name, folder, names):
            faults.append(f'{relative}:{number}: "{name}" is not among what {folder}/ may include')
        if kind == "<" and system == "std" and name not in STANDARD_HEADERS:
            faults.append(f"{relative}:{number}: <{name}> is outside the standard library, "
                          f"which is all {folder}/ may use")
    return faults


def is_source(name):
    name = name.lower()
    if name.endswith(".in"):
        name = name[:-3]
    return name.endswith(SOURCE_SUFFIXES)


def product_files(root, table):
    """Every C or C++ file of the tree outside hidden folders and those listed as not product
    code: in the table's folders and in any other folder, which no line then covers."""
    for top in sorted(root.iterdir()):
        if top.name.startswith(".") or any(fnmatch.fnmatch(top.name, pattern)
                                           for pattern in table.not_product):
            continue
        paths = [top] if top.is_file() else sorted(top.rglob("*"))
        for path in paths:
            if path.is_file() and is_source(path.name):
                yield path


# ---- Link edges --------------------------------------------------------------------------------

class Target:
    def __init__(self, name, kind, folder, links):
        self.name, self.kind, self.folder, self.links = name, kind, folder, links


def read_links(path):
    """The build's targets: lines of "TARGET<tab>TYPE<tab>FOLDER<tab>LINK;LINK;..." with the
    folder of its CMakeLists.txt relative to the tree ("." for the top)."""
    targets = {}
    for raw in path.read_text().splitlines():
        if not raw.strip():
            continue
        name, kind, folder, links = (raw.split("\t") + ["", "", ""])[:4]
        items = [plain_link(item) for item in links.split(";")]
        targets[name] = Target(name, kind, folder, [item for item in items if item])
    return targets


def plain_link(item):
    """A link item without the generator expressions around it; "" for a linker flag."""
    item = item.strip()
    while item.startswith("$<") and item.endswith(">"):
        item = item[2:-1].split(":", 1)[-1] if ":" in item else ""
    if item.startswith("-l"):
        return item[2:]
    return "" if item.startswith("-") or item.startswith("$<") else item


def library_folder(target, table):
    """The table folder of a library of the tree; None outside every table folder."""
    if target.folder in ("", ".") or target.folder.startswith(".."):
        return None
    return folder_of(target.folder + "/", table)


def may_link(folder, other, names, table):
    """Whether `folder` may link a library of `other`: its own folder or one beneath it, a folder
    it may include (or one beneath that), or the folder of a header it may include."""
    if other == folder or other.startswith(folder + "/"):
        return True
    for name in names:
        if other == name or other.startswith(name + "/"):
            return True
        if folder_of(name, table) == other:
            return True
    return False


def linked_libraries(target, targets, table, seen=None):
    """What `target` links, an interface library taken as the libraries it names (but one the
    table names as the library of a header)."""
    seen = set() if seen is None else seen
    for item in target.links:
        other = targets.get(item)
        if (other is not None and other.kind == "INTERFACE_LIBRARY"
                and item not in table.header_libraries):
            if item not in seen:
                seen.add(item)
                yield from linked_libraries(other, targets, table, seen)
        else:
            yield item


def check_links(targets, table):
    faults, edges = [], 0
    for target in targets.values():
        folder = library_folder(target, table)
        if folder is None:
            continue
        system, names = table.folders[folder]
        for item in sorted(set(linked_libraries(target, targets, table))):
            edges += 1
            header = table.header_libraries.get(item)
            if header is not None:
                if not allowed(header, folder, names):
                    faults.append(f"target {target.name} ({folder}/): links {item}, the library "
                                  f"of {header}, which is not among what {folder}/ may include")
                continue
            other = targets.get(item)
            if other is None or other.folder.startswith(".."):
                if system == "std":
                    faults.append(f"target {target.name} ({folder}/): links {item}, which is no "
                                  f"library of the tree, and {folder}/ may use the standard "
                                  f"library alone")
                continue
            other_folder = library_folder(other, table) or other.folder
            if not may_link(folder, other_folder, names, table):
                faults.append(f"target {target.name} ({folder}/): links {item} of "
                              f"{other_folder}/, which is not among what {folder}/ may include")
    return faults, edges


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = pathlib.Path(__file__).resolve().parent
    parser.add_argument("--root", type=pathlib.Path, default=here.parent)
    parser.add_argument("--table", type=pathlib.Path)
    parser.add_argument("--links", type=pathlib.Path,
                        help="the targets' link lists a configured build folder holds "
                             "(BUILD/layer_links.txt)")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    table_path = (args.table or root / "tools" / "layers.txt").resolve()
    table = read_table(table_path)
    label = (table_path.relative_to(root).as_posix() if table_path.is_relative_to(root)
             else str(table_path))
    files = list(product_files(root, table))
    faults = stale_names(root, table, label)
    faults += [fault for path in files for fault in check_file(root, path, table)]
    summary = f"layers: {len(files)} files checked"
    if args.links is not None:
        link_faults, edges = check_links(read_links(args.links), table)
        faults += link_faults
        summary += f", {edges} link edges"
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} includes or links break the table of tools/layers.txt")
        return 1
    print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
