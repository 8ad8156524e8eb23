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
platform/host any
driver   any  app engine base platform
file base/posix_file.cpp any
not-product tests build*
library winapi platform/winapi.h
"""

# The build's link lists for CLEAN_TREE: each library links only what its folder may include;
# "core" is an interface library of the top folder that names the core's two, "winapi" the
# library of the one platform header.
CLEAN_LINKS = """
core_base\tSTATIC_LIBRARY\tbase\t
core_engine\tSTATIC_LIBRARY\tengine\tcore_base
core\tINTERFACE_LIBRARY\t.\tcore_engine;core_base
platform_layer\tSTATIC_LIBRARY\tplatform\tFreetype::Freetype;$<LINK_ONLY:dl>;-Wl,--as-needed
winapi\tINTERFACE_LIBRARY\tplatform\tplatform_layer
app\tSTATIC_LIBRARY\tapp\tcore;winapi
program\tEXECUTABLE\tdriver\tapp;platform_layer
engine_test\tEXECUTABLE\ttests\tcore_engine;platform_layer;GTest::gtest
"""

CLEAN_TREE = {
    "base/value.h": "#pragma once\n#include <string>\n",
    "base/posix_file.cpp": '#include <unistd.h>\n#include "base/value.h"\n',
    "engine/key.h": '#pragma once\n#include "base/value.h"\n#include <vector>\n',
    "app/window.cpp": '#include "engine/key.h"\n#include "platform/winapi.h"\n',
    "platform/winapi.h": "#pragma once\n",
    "platform/device/device.h": '#pragma once\n#include <SDL.h>\n',
    "platform/host/session.cpp": '#include <sys/socket.h>\n',
    "driver/main.cpp": '#include "app/window.h"\n#include "platform/device/device.h"\n',
}


def run_on(tree, table=TABLE, links=None):
    """Writes the tree, the table and the link lists (when given) to a fresh folder; returns
    (exit code, printed lines)."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "tools").mkdir()
        (root / "tools" / "layers.txt").write_text(table)
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        arguments = ["--root", str(root)]
        if links is not None:
            (root / "build").mkdir(exist_ok=True)
            (root / "build" / "layer_links.txt").write_text(links)
            arguments += ["--links", str(root / "build" / "layer_links.txt")]
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            code = check_layers.main(arguments)
        return code, printed.getvalue().splitlines()


def planted(name, text):
    tree = dict(CLEAN_TREE)
    tree[name] = text
    return tree


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_table_passes(self):
        code, lines = run_on(CLEAN_TREE)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines, ["layers: 8 files checked"])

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

    def test_every_top_level_folder_with_sources_is_read(self):
        # a new folder the table does not name fails; the folders listed as not product code
        # and hidden ones are not read, whatever they include
        tree = dict(CLEAN_TREE)
        tree["gadgets/gadget.cpp"] = '#include "app/window.h"\n'
        tree["stray.cpp"] = "int x;\n"
        tree["tests/app_test.cpp"] = '#include "platform/device/device.h"\n'
        tree["build-asan/generated/settings.h"] = '#include "driver/main.h"\n'
        tree[".cache/index.h"] = '#include "driver/main.h"\n'
        code, lines = run_on(tree)
        self.assertEqual(code, 1, lines)
        self.assertEqual(lines[:-1], [
            "gadgets/gadget.cpp:1: no line of the layer table covers this file",
            "stray.cpp:1: no line of the layer table covers this file",
        ])

    def test_every_c_and_cpp_suffix_is_read(self):
        backward = '#pragma once\n\n#include "engine/key.h"\n'
        for name in ("base/table.inc", "base/value.hpp", "base/value.cc", "base/value.c",
                     "base/value.ipp", "base/settings.h.in", "base/value.hxx"):
            with self.subTest(name=name):
                code, lines = run_on(planted(name, backward))
                self.assertEqual(code, 1, lines)
                self.assertIn(f'{name}:3: "engine/key.h" is not among what base/ may include',
                              lines)

    def test_includes_are_read_as_the_compiler_reads_them(self):
        # (text of base/value.h after its first line, the faults on lines of it)
        cases = [
            ('#include /* the engine */ "engine/key.h"\n', [2]),
            ('#/* x */include "engine/key.h"\n', [2]),
            ('#include \\\n    "engine/key.h"\n', [2]),
            ('/* a long\n   comment */ #include "engine/key.h"\n', [3]),
            ('#include <string> /* <poll.h> */\n#include "engine/key.h" // why\n', [3]),
            ('# include "base/other.h" // the engine/key.h of old\n', []),
            ('// #include "engine/key.h"\n', []),
            ('/*\n#include "engine/key.h"\n*/\n', []),
            ('// a comment that goes on \\\n#include "engine/key.h"\n', []),
            ('const char* text = R"(\n#include "engine/key.h"\n)";\n', []),
            ('const char* text = "/*";\n#include "engine/key.h"\n// */\n', [3]),
        ]
        for text, fault_lines in cases:
            with self.subTest(text=text):
                code, lines = run_on(planted("base/value.h", "#pragma once\n" + text))
                faults = [line.split(":")[1] for line in lines if line.startswith("base/")]
                self.assertEqual(faults, [str(n) for n in fault_lines], lines)
                self.assertEqual(code, 1 if fault_lines else 0, lines)

    def test_an_include_through_a_macro_is_refused_where_only_the_standard_library_is(self):
        text = "#include SOME_HEADER\n"
        code, lines = run_on(planted("engine/key.h", text))
        self.assertEqual(code, 1)
        self.assertIn("engine/key.h:1: an include through the macro SOME_HEADER cannot be "
                      "checked, and engine/ may use the standard library alone", lines)
        code, lines = run_on(planted("platform/font.cpp", "#include FT_FREETYPE_H\n"))
        self.assertEqual(code, 0, lines)

    def test_link_edges_that_keep_the_table_pass(self):
        code, lines = run_on(CLEAN_TREE, links=CLEAN_LINKS)
        self.assertEqual(code, 0, lines)
        # the test program is no product code; core counts as the two libraries it names
        self.assertEqual(lines, ["layers: 8 files checked, 9 link edges"])

    def test_the_library_of_a_header_goes_with_the_header(self):
        # on another host the header's library names the host's own: the program still links it
        links = CLEAN_LINKS.replace("winapi\tINTERFACE_LIBRARY\tplatform\tplatform_layer",
                                    "winapi\tINTERFACE_LIBRARY\tdriver\tprogram")
        code, lines = run_on(CLEAN_TREE, links=links)
        self.assertEqual(code, 0, lines)
        # a folder that may not include the header may not link it either
        links = CLEAN_LINKS.replace("core_engine\tSTATIC_LIBRARY\tengine\tcore_base",
                                    "core_engine\tSTATIC_LIBRARY\tengine\tcore_base;winapi")
        code, lines = run_on(CLEAN_TREE, links=links)
        self.assertEqual(code, 1, lines)
        self.assertIn("target core_engine (engine/): links winapi, the library of "
                      "platform/winapi.h, which is not among what engine/ may include", lines)

    def test_each_link_fault_is_named_by_target(self):
        cases = [
            # the core's leaf linking the engine above it
            ("core_base\tSTATIC_LIBRARY\tbase\t\n", "core_base\tSTATIC_LIBRARY\tbase\tcore_engine\n",
             "target core_base (base/): links core_engine of engine/, which is not among what "
             "base/ may include"),
            # the program linking the stand-in's own library, which it may not include
            ("app\tSTATIC_LIBRARY\tapp\tcore;winapi\n",
             "app\tSTATIC_LIBRARY\tapp\tcore;winapi;$<LINK_ONLY:platform_host>\n"
             "platform_host\tSTATIC_LIBRARY\tplatform/host\t\n",
             "target app (app/): links platform_host of platform/host/, which is not among what "
             "app/ may include"),
            # through an interface library that names what the folder may not link
            ("core\tINTERFACE_LIBRARY\t.\tcore_engine;core_base\n",
             "core\tINTERFACE_LIBRARY\t.\tcore_engine;core_base;program\n",
             "target app (app/): links program of driver/, which is not among what app/ may "
             "include"),
            # a library from outside the tree in a folder limited to the standard library
            ("core_engine\tSTATIC_LIBRARY\tengine\tcore_base\n",
             "core_engine\tSTATIC_LIBRARY\tengine\tcore_base;CURL::libcurl\n",
             "target core_engine (engine/): links CURL::libcurl, which is no library of the tree, "
             "and engine/ may use the standard library alone"),
        ]
        for old, new, fault in cases:
            with self.subTest(fault=fault):
                self.assertIn(old, CLEAN_LINKS)
                code, lines = run_on(CLEAN_TREE, links=CLEAN_LINKS.replace(old, new))
                self.assertEqual(code, 1, lines)
                self.assertIn(fault, lines)

    def test_a_table_line_naming_what_the_tree_lacks_is_refused(self):
        # a file line left behind by a move would free a later file of that name unchecked
        for line, name in [("file base/moved.cpp any", "base/moved.cpp"),
                           ("gadgets std base", "gadgets"),
                           ("extra std base/gone.h", "base/gone.h")]:
            with self.subTest(line=line):
                table = TABLE + line + "\n"
                number = len(table.splitlines())
                code, lines = run_on(CLEAN_TREE, table)
                self.assertEqual(code, 1, lines)
                self.assertIn(f"tools/layers.txt:{number}: {name} is named here but is no file "
                              f"or folder of the tree", lines)

    def test_a_prefix_of_a_folder_name_is_not_that_folder(self):
        # "engine_extra/" is not inside "engine/": an include of it from app/ is refused
        tree = planted("app/window.cpp", '#include "engine_extra/x.h"\n')
        code, lines = run_on(tree)
        self.assertEqual(code, 1)
        self.assertIn('app/window.cpp:1: "engine_extra/x.h" is not among what app/ may include',
                      lines)


if __name__ == "__main__":
    unittest.main()
