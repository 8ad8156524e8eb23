#!/usr/bin/env python3
"""Tests of tools/check_layers.py on small fixture trees: what it passes and what it names."""

import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402

TABLE = """
# a core of two folders, a program above it, and a driver that may use everything
base     std
engine   std  base
app      std  engine base platform/winapi.h
platform any
driver   any  app engine base platform
file base/posix_file.cpp any
"""

CLEAN_TREE = {
    "base/value.h": "#pragma once\n#include <string>\n",
    "base/posix_file.cpp": '#include <unistd.h>\n#include "base/value.h"\n',
    "engine/key.h": '#pragma once\n#include "base/value.h"\n#include <vector>\n',
    "app/window.cpp": '#include "engine/key.h"\n#include "platform/winapi.h"\n',
    "platform/winapi.h": "#pragma once\n",
    "platform/device/device.h": '#pragma once\n#include <SDL.h>\n',
    "driver/main.cpp": '#include "app/window.h"\n#include "platform/device/device.h"\n',
}


def run_on(tree, table=TABLE):
    """Writes the tree and the table to a fresh folder; returns (exit code, printed lines)."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "tools").mkdir()
        (root / "tools" / "layers.txt").write_text(table)
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            code = check_layers.main(["--root", str(root)])
        return code, printed.getvalue().splitlines()


def planted(name, text):
    tree = dict(CLEAN_TREE)
    tree[name] = text
    return tree


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_table_passes(self):
        code, lines = run_on(CLEAN_TREE)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines, ["layers: 7 files checked"])

    def test_each_fault_is_named_by_file_and_line(self):
        cases = [
            # a backward include: the core's leaf reaching up into the engine
            ("base/value.h", '#pragma once\n#include <string>\n#include "engine/key.h"\n',
             'base/value.h:3: "engine/key.h" is not among what base/ may include'),
            # the program reaching past the one platform header into the stand-in
            ("app/window.cpp", '#include "engine/key.h"\n  #  include "platform/device/device.h"\n',
             'app/window.cpp:2: "platform/device/device.h" is not among what app/ may include'),
            # a host header in a folder limited to the standard library
            ("engine/key.h", "#pragma once\n#include <poll.h>\n",
             "engine/key.h:2: <poll.h> is outside the standard library, which is all engine/ "
             "may use"),
        ]
        for name, text, fault in cases:
            with self.subTest(name=name):
                code, lines = run_on(planted(name, text))
                self.assertEqual(code, 1, lines)
                self.assertIn(fault, lines)

    def test_a_file_outside_every_table_folder_is_refused(self):
        # the table names only extra/inner, so a file beside it in extra/ has no layer
        table = TABLE + "extra/inner std\n"
        code, lines = run_on(planted("extra/thing.cpp", "int x;\n"), table)
        self.assertEqual(code, 1, lines)
        self.assertIn("extra/thing.cpp:1: no line of the layer table covers this file", lines)

    def test_the_file_line_frees_only_its_own_file(self):
        code, lines = run_on(planted("base/other.cpp", "#include <unistd.h>\n"))
        self.assertEqual(code, 1)
        self.assertIn("base/other.cpp:1: <unistd.h> is outside the standard library, which is all "
                      "base/ may use", lines)

    def test_a_prefix_of_a_folder_name_is_not_that_folder(self):
        # "engine_extra/" is not inside "engine/": an include of it from app/ is refused
        tree = planted("app/window.cpp", '#include "engine_extra/x.h"\n')
        code, lines = run_on(tree)
        self.assertEqual(code, 1)
        self.assertIn('app/window.cpp:1: "engine_extra/x.h" is not among what app/ may include',
                      lines)



if __name__ == "__main__":
    unittest.main()
