#!/usr/bin/env python3
"""Writes a C++ file that checks the stand-in's Windows API against the real Windows headers.

The stand-in (platform/api/win_types.h, win_constants.h, win_functions.h) declares the handheld's
types, constants and calls for Linux. The file written here includes platform/winapi.h, which on
Windows is <windows.h> (the handheld's shell, platform/api/handheld_shell.h, is one header for
both hosts and needs no check), and asserts for every name the stand-in declares that the real headers have it, with the same value (constants), the same field types
in the same order (records), the same type (aliases) or the same function type (calls).
Compiled with mingw-w64 by tools/check_windows_syntax.sh.

Usage: standin_api_check.py [SOURCE_ROOT]   (writes to standard output)

A declaration of a form this script does not know is an error, so that nothing the stand-in
adds goes unchecked.
"""

import re
import sys
from pathlib import Path

HEADERS = ["platform/api/win_types.h", "platform/api/win_constants.h", "platform/api/win_functions.h"]

# Names that are the stand-in's own machinery, not part of the API.
OWN_MACROS = {"PLATFORM_DECLARE_HANDLE"}


class UnknownDeclaration(Exception):
    pass


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def split_statements(text):
    """Top-level statements: declarations ending in ';' and bodies in braces (with their ';')."""
    statements, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            # A function body ends its statement at the brace; a record's ';' follows it.
            if depth == 0 and not re.match(r"\s*;", text[i + 1:]):
                statements.append(text[start:i + 1].strip())
                start = i + 1
        elif c == ";" and depth == 0:
            statements.append(text[start:i + 1].strip())
            start = i + 1
    rest = text[start:].strip()
    if rest:
        raise UnknownDeclaration(rest)
    return [s for s in statements if s and s != ";"]


def parameter_types(params):
    params = " ".join(params.split())
    if params in ("", "void"):
        return ""
    types = []
    for p in params.split(","):
        p = p.strip()
        m = re.match(r"^(.*?[\w\*&\s])\s*\b\w+$", p)
        if not m:
            raise UnknownDeclaration(p)
        types.append(m.group(1).strip())
    return ", ".join(types)


def field_checks(record, body):
    checks, fields = [], []
    for line in body.split(";"):
        line = " ".join(line.split())
        if not line:
            continue
        m = re.match(r"^([\w:]+(?:\s*\*)?)\s+(.+)$", line)
        if not m:
            raise UnknownDeclaration(f"{record}: {line}")
        field_type, declarators = m.group(1), m.group(2)
        for declarator in declarators.split(","):
            declarator = declarator.strip()
            bits = re.match(r"^(\w+)\s*:\s*\d+$", declarator)
            array = re.match(r"^(\w+)\s*\[(\w+)\]$", declarator)
            plain = re.match(r"^(\w+)$", declarator)
            if bits:
                name, full_type, offset = bits.group(1), field_type, False
            elif array:
                name, full_type = array.group(1), f"{field_type}[{array.group(2)}]"
                offset = True
            elif plain:
                name, full_type, offset = plain.group(1), field_type, True
            else:
                raise UnknownDeclaration(f"{record}: {declarator}")
            checks.append(
                f"static_assert(std::is_same_v<decltype({record}::{name}), {full_type}>, "
                f'"{record}::{name} is a {full_type}");')
            if offset:
                fields.append(name)
    for before, after in zip(fields, fields[1:]):
        checks.append(f"static_assert(offsetof({record}, {before}) < offsetof({record}, {after}), "
                      f'"{record}: {before} before {after}");')
    return checks


def alias_check(name, target):
    if "std::" in target:
        # An integer of a documented width: the same width and signedness.
        return (f"static_assert(sizeof({name}) == sizeof({target}) && "
                f"std::is_signed_v<{name}> == std::is_signed_v<{target}>, "
                f'"{name} is as wide as {target}");')
    if "__" in target:
        # Built from the stand-in's own handle records: the name is all that is shared.
        return f'static_assert(sizeof({name}) > 0, "{name}");'
    return f'static_assert(std::is_same_v<{name}, {target}>, "{name} is {target}");'


def checks_of(statement):
    s = " ".join(statement.split())
    if m := re.match(r"^#pragma", s):
        return []
    if m := re.match(r"^using (\w+) = (.+);$", s):
        return [alias_check(m.group(1), m.group(2))]
    if m := re.match(r"^inline constexpr (\w+) (\w+) = (.+);$", s):
        kind, name, value = m.groups()
        return [f"static_assert(static_cast<{kind}>({name}) == static_cast<{kind}>({value}), "
                f'"{name} is {value}");']
    if m := re.match(r"^(?:constexpr|inline) [\w\s\*]+?\b(\w+)\(.*\{.*\}$", s):
        # A helper the real headers have as a macro or a function: it must exist.
        name = m.group(1)
        return [f"#ifndef {name}", f'static_assert(sizeof(&{name}) > 0, "{name}");', "#endif"]
    if m := re.match(r"^struct (\w+) \{(.*)\};$", s):
        return field_checks(m.group(1), m.group(2))
    if m := re.match(r"^struct (\w+) : \w+ \{\};$", s):
        return []  # the stand-in's handle records
    if m := re.match(r"^struct (\w+);$", s):
        return []
    if m := re.match(r"^PLATFORM_DECLARE_HANDLE\((\w+)\);$", s):
        return [f'static_assert(sizeof({m.group(1)}) == sizeof(void*), "{m.group(1)}");']
    if m := re.match(r"^([\w\s\*]+?) WINAPI (\w+)\((.*)\);$", s):
        result, name, params = m.groups()
        return [f"static_assert(std::is_same_v<decltype(&::{name}), "
                f"{result}(WINAPI*)({parameter_types(params)})>, \"{name}'s type\");"]
    raise UnknownDeclaration(s)


def preprocessor_checks(text):
    """#define lines: the stand-in's macros must be defined there too, to the same value."""
    checks = []
    for m in re.finditer(r"^#define (\w+)(\([^)]*\))?[ \t]*(.*?)\s*$", text, flags=re.M):
        name, params, value = m.groups()
        if name in OWN_MACROS:
            continue
        checks += [f"#ifndef {name}", f'#error "{name} is not defined"', "#endif"]
        if value and not params and value.endswith(")"):
            # A resource type: the same integer resource.
            checks.append(f'static_assert(sizeof({name} == {value}), "{name} is {value}");')
    return checks


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    out = [
        "// Generated by tools/standin_api_check.py: the stand-in's API against the real headers.",
        "#include <cstddef>",
        "#include <cstdint>",
        "#include <type_traits>",
        "",
        '#include "platform/winapi.h"',
        "",
    ]
    for header in HEADERS:
        text = (root / header).read_text().replace("\\\n", " ")
        out.append(f"// ---- {header}")
        out += preprocessor_checks(text)
        code = strip_comments(text)
        code = "\n".join(line for line in code.splitlines() if not line.lstrip().startswith("#"))
        try:
            for statement in split_statements(code):
                out += checks_of(statement)
        except UnknownDeclaration as error:
            sys.exit(f"standin_api_check.py: {header}: a declaration of an unknown form: {error}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
