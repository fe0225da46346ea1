"""The wording guard of scripts/test (scripts/check-wording) on sample lines, each in a file of
a throw-away git checkout, and on this tree. The samples are put together from pieces so that
this file does not match the guard itself."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GUARD = os.path.join(ROOT, "scripts", "check-wording")

SEC = "P" "art"
DOC = "spe" "c"
FILE = "pie" "ce"

# Lines that name the documents or their sections.
FLAGGED = [
    SEC + " 2.132 says so.",
    SEC + "s 2.101 and 2.123",
    "as in " + SEC + " 3",
    "see the " + SEC + " above",
    "Each " + SEC + " has its tables.",
    "The " + SEC + " below builds on it.",
    "This " + SEC + "s list",
    "EVERY " + SEC + " of it",
    "Which " + SEC.upper() + " is meant",
    "the " + SEC.upper() + " named",
    "see " + SEC.lower() + " 2.132",
    SEC.upper() + " 2.1 names it",
    "in " + FILE + "-01.md",
    "under " + DOC + "/overview.md",
    "as the " + DOC + "ification says",
    "The " + DOC.upper() + " says",
]

# Ordinary English that the guard leaves alone.
HARMLESS = [
    "the " + SEC.lower() + " of the wall",
    "Each " + SEC.lower() + " of the frame is drawn.",
    "The " + SEC.lower() + " below the head",
    "Landslide " + SEC.lower() + " 1: with the tightening effect",
    "a " + FILE + " of cake",
    SEC + "ly cloudy",
    "the " + SEC + "ner program",
]


def run_guard(folder):
    return subprocess.run([GUARD, folder], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


class Guard(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        subprocess.run(["git", "init", "-q", self.dir], check=True)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def checkout_with(self, line):
        path = os.path.join(self.dir, "sample.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write("// " + line + "\n")
        subprocess.run(["git", "-C", self.dir, "add", "sample.cpp"], check=True)

    def test_each_naming_line_fails_the_guard(self):
        for line in FLAGGED:
            with self.subTest(line=line):
                self.checkout_with(line)
                r = run_guard(self.dir)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn(line, r.stdout)
                self.assertIn("say it in the system's own words", r.stderr)

    def test_ordinary_english_passes(self):
        for line in HARMLESS:
            with self.subTest(line=line):
                self.checkout_with(line)
                r = run_guard(self.dir)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_this_tree_passes(self):
        r = run_guard(ROOT)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
