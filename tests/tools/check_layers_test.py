#!/usr/bin/env python3
"""The layer check (cmake/check_layers.py) on small made-up trees: it passes a tree whose
includes follow the table, and fails an include against the table, a table with a loop and a
layer of the table that has no folder of sources (a window layer drawn for a subsystem that has
no windows)."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "check_layers.py")

TREE = {
    "platform/vbnum.h": "#pragma once\n",
    "model/design.h": '#pragma once\n#include "platform/vbnum.h"\n',
    "shell/start.cpp": '#include "model/design.h"\n',
}
TABLE = "platform: platform\nmodel: model platform\nshell: shell model platform\n"


def run_check(table, files):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for name, text in files.items():
            path = os.path.join(src, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        listing = os.path.join(root, "layers.txt")
        with open(listing, "w", encoding="utf-8") as f:
            f.write(table)
        p = subprocess.run([sys.executable, SCRIPT, listing, src], capture_output=True, text=True)
        return p.returncode, p.stderr


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_follows_its_table_passes(self):
        code, err = run_check(TABLE, TREE)
        self.assertEqual(code, 0, err)

    def test_faults_fail_and_are_named(self):
        cases = [
            ("an include up the stack", TABLE,
             dict(TREE, **{"model/bad.cpp": '#include "shell/start.cpp"\n'}),
             "model/bad.cpp: includes shell/start.cpp (layer shell), which model may not use"),
            ("a layer without a folder", TABLE + "layout/ui: layout/ui model platform\n", TREE,
             "layout/ui: a layer of the table without a folder of sources"),
            ("a layer whose folder holds no sources", TABLE + "layout/ui: layout/ui model platform\n",
             dict(TREE, **{"layout/ui/README": "nothing\n"}),
             "layout/ui: a layer of the table without a folder of sources"),
        ]
        for what, table, files, message in cases:
            with self.subTest(what=what):
                code, err = run_check(table, files)
                self.assertEqual(code, 1, err)
                self.assertIn(message, err)

    def test_a_table_with_a_loop_fails(self):
        table = "platform: platform model\nmodel: model platform\nshell: shell model platform\n"
        code, err = run_check(table, TREE)
        self.assertEqual(code, 1, err)
        self.assertIn("use each other", err)


if __name__ == "__main__":
    unittest.main()
