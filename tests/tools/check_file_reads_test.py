#!/usr/bin/env python3
"""The file read check (cmake/check_file_reads.py) on small made-up trees and on this tree: every
way of opening a file for reading outside the platform layer fails and is named by its file and
line with the reason; a write, a comment, the platform layer's own reader and a listed opening
pass; a listed opening that is gone fails."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "cmake", "check_file_reads.py")

# The listed openings of the real tree, so that a made-up tree without them is not refused for that:
# each listed statement planted in its file.
sys.path.insert(0, os.path.join(ROOT, "cmake"))
from check_file_reads import LISTED  # noqa: E402

LISTED_TREE = {}
for (listed_file, listed_text) in LISTED:
    planted = listed_text + "\n"
    named = re.match(r"QFile (\w+)\(", listed_text)
    if named:  # a file object: its opening follows
        planted += "if (!%s.open(QIODevice::ReadOnly)) return;\n" % named.group(1)
    LISTED_TREE[listed_file] = LISTED_TREE.get(listed_file, "") + planted
LISTED_FILE = "src/projectfile/saveenv.cpp"
assert LISTED_FILE in LISTED_TREE
LISTED_TEXT = 'QFile f(QStringLiteral("/proc/meminfo"));\nif (!f.open(QIODevice::ReadOnly)) return;\n'


def run_check(files, with_listed=True):
    with tempfile.TemporaryDirectory() as root:
        tree = dict(files)
        if with_listed:
            for listed_file, listed_text in LISTED_TREE.items():
                tree.setdefault(listed_file, listed_text)
        for name, text in tree.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        p = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return p.returncode, p.stderr


class FileReadCheck(unittest.TestCase):
    def test_every_opening_for_reading_fails_and_is_named(self):
        cases = [
            ("QFile opened read-only", "src/links/a.cpp",
             'void f(const QString& p) {\n    QFile f(p);\n    if (!f.open(QIODevice::ReadOnly))\n        return;\n}\n',
             "src/links/a.cpp:3: a file opened for reading (QIODevice::open with ReadOnly or ReadWrite)"),
            ("QFile opened read-only as text", "src/links/b.cpp",
             "bool g(QFile* f) { return f->open(QIODevice::ReadOnly | QIODevice::Text); }\n",
             "src/links/b.cpp:1: a file opened for reading"),
            ("QFile opened to read and write", "src/bridge/c.cpp",
             "bool g(QFile& f) { return f.open(QFile::ReadWrite); }\n",
             "src/bridge/c.cpp:1: a file opened for reading"),
            ("std::ifstream", "src/reports/d.cpp",
             "#include <fstream>\nvoid h() {\n  std::ifstream in(\"x\");\n}\n",
             "src/reports/d.cpp:3: a file stream (ifstream)"),
            ("fopen to read", "tools/e.cpp", 'FILE* o() { return fopen(path, "rb"); }\n',
             "tools/e.cpp:1: a file opened for reading (fopen)"),
            ("fopen with a mode of a variable", "src/shell/f.cpp", "FILE* o(const char* m) { return std::fopen(p, m); }\n",
             "src/shell/f.cpp:1: a file opened for reading (fopen)"),
            ("the system's open", "src/links/g.cpp", "int o() { return ::open(p, O_RDONLY | O_NONBLOCK); }\n",
             "src/links/g.cpp:1: a file opened for reading (open with O_RDONLY or O_RDWR)"),
            ("a copy", "src/masterdb/h.cpp", "bool c() { return QFile::copy(a, b); }\n",
             "src/masterdb/h.cpp:1: a file copied (QFile::copy reads its source)"),
            ("a window layer below platform", "src/platform/widgets/i.cpp",
             "bool g(QFile& f) { return f.open(QIODevice::ReadOnly); }\n",
             "src/platform/widgets/i.cpp:1: a file opened for reading"),
        ]
        for what, name, text, message in cases:
            with self.subTest(what=what):
                code, err = run_check({name: text})
                self.assertEqual(code, 1, err)
                self.assertIn(message, err)
                self.assertIn("platform/boundedfile", err)

    def test_writes_comments_and_the_platform_layer_pass(self):
        files = {
            "src/platform/boundedfile.cpp": "int o() { return ::open(p, O_RDONLY | O_NONBLOCK); }\n"
                                            "bool g(QFile& f) { return f.open(QIODevice::ReadOnly); }\n",
            "src/session/a.cpp": "bool w(QFile& f) { return f.open(QIODevice::WriteOnly); }\n"
                                 "// QFile::open(QIODevice::ReadOnly) and std::ifstream are not used here\n"
                                 "/* fopen(p, \"r\") */\n"
                                 'const char* t = "fopen(p, \\"r\\") and std::ifstream in a text";\n',
            "tools/b.cpp": 'FILE* o() { return fopen(path, "wb"); }\nint s() { return ::open(p, O_WRONLY | O_CREAT, 0600); }\n',
            "src/model/c.cpp": "void d() { db.open(); rec.copy(a, 0, 0, 8); }\n",
        }
        code, err = run_check(files)
        self.assertEqual(code, 0, err)

    def test_a_listed_opening_passes_and_one_that_is_gone_fails(self):
        code, err = run_check({})
        self.assertEqual(code, 0, err)
        code, err = run_check({}, with_listed=False)
        self.assertEqual(code, 1, err)
        self.assertIn("is no longer there", err)
        # Listed by its file: the same opening in another file is refused.
        code, err = run_check({"src/links/m.cpp": LISTED_TEXT})
        self.assertEqual(code, 1, err)
        self.assertIn("src/links/m.cpp:2: a file opened for reading", err)

    def test_this_tree_passes(self):
        p = subprocess.run([sys.executable, SCRIPT, ROOT], capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)


if __name__ == "__main__":
    unittest.main()
