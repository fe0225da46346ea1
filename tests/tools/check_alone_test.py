#!/usr/bin/env python3
"""The check that every file of a batch compiles alone (cmake/check_alone.py) on a small made-up
target compiled with the system's compiler: a file that uses a header only a file before it in
its batch includes is named, a sound batch passes, and the change's check takes the files the
change edits and those that include a header it edits, never the landed files beside them."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "check_alone.py")
COMPILER = os.environ.get("CXX", "c++")

FILES = {
    "a.h": "#pragma once\n#include <string>\ninline std::string greeting() { return \"x\"; }\n",
    "a.cpp": "#include \"a.h\"\nint fa() { return static_cast<int>(greeting().size()); }\n",
    # Uses a.h without including it: compiles only after a.cpp in the batch.
    "b.cpp": "int fb() { return static_cast<int>(greeting().size()); }\n",
    "c.cpp": "#include \"a.h\"\nint fc() { return 1; }\n",
}


def git(folder, *args):
    subprocess.run(["git", "-C", folder, "-c", "user.name=t", "-c", "user.email=t@example.invalid", *args],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class AloneCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.src = os.path.join(self.root, "src")
        build = os.path.join(self.root, "build")
        os.makedirs(self.src)
        os.makedirs(os.path.join(build, "batches"))
        for name, text in FILES.items():
            self.write(name, text)
        self.batch = os.path.join(build, "batches", "t_0.cpp")
        with open(self.batch, "w", encoding="utf-8") as f:
            for m in ("a.cpp", "b.cpp", "c.cpp"):
                f.write('#include "../../src/%s"\n' % m)
        self.database = os.path.join(build, "compile_commands.json")
        command = "%s -std=c++20 -Wall -I%s -o t_0.o -c %s" % (COMPILER, self.src, self.batch)
        with open(self.database, "w", encoding="utf-8") as f:
            json.dump([{"directory": build, "command": command, "file": self.batch}], f)
        with open(os.path.join(self.root, ".gitignore"), "w", encoding="utf-8") as f:
            f.write("build/\n")

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, name, text):
        with open(os.path.join(self.src, name), "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *args):
        p = subprocess.run([sys.executable, SCRIPT, self.database, "--jobs", "2", *args], capture_output=True,
                           text=True, env=dict(os.environ, TELVOR_CHANGE_BASE=""))
        return p.returncode, p.stdout, p.stderr

    def test_the_batch_compiles_but_its_leaning_file_is_named(self):
        batch = subprocess.run([COMPILER, "-std=c++20", "-I" + self.src, "-fsyntax-only", self.batch])
        self.assertEqual(batch.returncode, 0)
        code, out, err = self.run_check("--all")
        self.assertEqual(code, 1, out + err)
        self.assertIn("b.cpp: does not compile alone", err)
        self.assertNotIn("a.cpp:", err)
        self.assertNotIn("c.cpp:", err)
        self.assertIn("3 files of the batches checked alone", out)
        # Given its include, every file compiles alone.
        self.write("b.cpp", "#include \"a.h\"\n" + FILES["b.cpp"])
        code, out, err = self.run_check("--all")
        self.assertEqual(code, 0, out + err)

    def commit_at(self, message, when):
        """A commit of everything, committed at `when` (a date git reads)."""
        subprocess.run(["git", "-C", self.root, "-c", "user.name=t", "-c", "user.email=t@example.invalid",
                        "commit", "-q", "-a", "-m", message], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, GIT_COMMITTER_DATE=when, GIT_AUTHOR_DATE=when))

    def test_the_run_of_the_base_itself_checks_its_recent_commits_and_the_edits_beside_them(self):
        git(self.root, "init", "-q", "-b", "main")
        git(self.root, "add", ".")
        self.commit_at("landed long ago", "2026-12-01T08:00:00Z")
        # HEAD is its base (a clean clone of main): the commits of the hours before HEAD are the
        # change. Here the one commit is HEAD itself, the root: all three files, b.cpp named.
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("3 files of the batches checked alone", out)
        # A later commit a day after touches c.cpp alone: only c.cpp is the change now, and an
        # untracked note or an edited text beside it does not make it check nothing.
        self.write("c.cpp", FILES["c.cpp"] + "// later\n")
        self.commit_at("a day later", "2026-12-02T08:00:00Z")
        with open(os.path.join(self.root, "notes.txt"), "w", encoding="utf-8") as f:
            f.write("a note\n")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("1 files of the batches checked alone", out)
        # Edited beside it, b.cpp is checked too, and named.
        self.write("b.cpp", FILES["b.cpp"] + "// edited\n")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("2 files of the batches checked alone", out)
        self.assertIn("b.cpp: does not compile alone", err)
        # Two commits within the hours before HEAD are both the change's.
        self.commit_at("the same session", "2026-12-02T10:00:00Z")
        os.remove(os.path.join(self.root, "notes.txt"))
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("2 files of the batches checked alone", out)

    def test_the_change_takes_its_files_and_the_includers_of_its_headers(self):
        git(self.root, "init", "-q", "-b", "main")
        git(self.root, "add", ".")
        git(self.root, "commit", "-q", "-m", "landed")
        # The change is measured on a branch against main (a landed commit long ago).
        git(self.root, "checkout", "-q", "-b", "change")
        git(self.root, "branch", "--set-upstream-to=main")
        # A change that touches none of the batches' files checks none of them (the landed
        # b.cpp is not read again).
        with open(os.path.join(self.root, "notes.txt"), "w", encoding="utf-8") as f:
            f.write("a note\n")
        git(self.root, "add", "notes.txt")
        git(self.root, "commit", "-q", "-m", "a note")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("No file of the batches to check", out)
        # (the files the change edits, how, the files checked, whether b.cpp is among them)
        narrowed = "#pragma once\n#include <string>\ninline std::string greeting() { return {}; }\n"
        cases = [
            ({"c.cpp": FILES["c.cpp"] + "// edited\n"}, 1, False),
            ({"a.h": FILES["a.h"] + "// a comment\ninline int more() { return 1; }\n"}, 0, False),
            ({"a.h": narrowed}, 2, False),  # a.cpp and c.cpp include it
            ({"b.cpp": FILES["b.cpp"] + "// edited\n"}, 1, True),
        ]
        for edits, checked, fails in cases:
            with self.subTest(edited=list(edits)):
                git(self.root, "checkout", "-q", "--", ".")
                for name, text in edits.items():
                    self.write(name, text)
                code, out, err = self.run_check("--changed", self.root)
                self.assertEqual(code, 1 if fails else 0, out + err)
                if checked:
                    self.assertIn("%d files of the batches checked alone" % checked, out)
                else:
                    self.assertIn("No file of the batches to check", out)
        # Committed on the branch, the edit is still the change's.
        git(self.root, "commit", "-q", "-am", "edited")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("b.cpp: does not compile alone", err)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
