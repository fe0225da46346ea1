#!/usr/bin/env python3
"""The check that every file of a batch compiles alone (cmake/check_alone.py) on a small made-up
target compiled with the system's compiler: a file that uses a header only a file before it in
its batch includes is named, a sound batch passes, and the change's check takes the files the
change edits and those that include a header it edits, never the landed files beside them; a run
of the base itself takes what landed since its last passing run or its last merge, whatever the
commits' dates, and a change of the batches' rules takes every member."""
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

    def test_the_run_of_the_base_itself_checks_what_landed_whatever_the_commits_dates(self):
        git(self.root, "init", "-q", "-b", "main")
        git(self.root, "add", ".")
        self.commit_at("landed long ago", "2026-12-01T08:00:00Z")
        # HEAD is its base (a clean clone of main) and its line has no merge: the whole history
        # is the change, all three files, b.cpp named.
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("3 files of the batches checked alone", out)
        self.assertNotIn("Files that compile only", out)
        # b.cpp mended and a branch merged: the last landing is that merge's branch and what
        # follows it on main, never a file of the history before it.
        self.write("b.cpp", "#include \"a.h\"\n" + FILES["b.cpp"])
        self.commit_at("b.cpp includes what it uses", "2026-12-01T09:00:00Z")
        git(self.root, "checkout", "-q", "-b", "side")
        self.write("c.cpp", FILES["c.cpp"] + "// side\n")
        self.commit_at("side edits c.cpp", "2026-12-01T10:00:00Z")
        git(self.root, "checkout", "-q", "main")
        subprocess.run(["git", "-C", self.root, "-c", "user.name=t", "-c", "user.email=t@example.invalid",
                        "merge", "-q", "--no-ff", "-m", "merge side", "side"], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, GIT_COMMITTER_DATE="2026-12-01T11:00:00Z"))
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("since the last landing", out)
        self.assertIn("1 files of the batches checked alone", out)
        merged = self.head()
        os.remove(self.stamp())  # as a clean clone has none
        # A branch merged fast-forward: its first commit takes b.cpp's include away, its second,
        # nine hours of commit time later, edits c.cpp. Both are the change, b.cpp named.
        self.write("b.cpp", FILES["b.cpp"])
        self.commit_at("b.cpp leans on a.cpp again", "2026-12-02T08:00:00Z")
        self.write("c.cpp", FILES["c.cpp"] + "// nine hours later\n")
        self.commit_at("nine hours later", "2026-12-02T17:00:00Z")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("b.cpp: does not compile alone", err)
        self.assertIn("2 files of the batches checked alone", out)
        self.assertFalse(os.path.exists(self.stamp()))
        # Mended a week later: the run passes and records HEAD; the next run checks only what
        # landed after it, and an untracked note beside it does not make it check nothing.
        self.write("b.cpp", "#include \"a.h\"\n" + FILES["b.cpp"])
        self.commit_at("mended", "2026-12-09T08:00:00Z")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("1 files of the batches checked alone", out)  # b.cpp as the merge's parent had it
        with open(self.stamp(), encoding="utf-8") as f:
            self.assertEqual(f.read().strip(), self.head())
        self.write("a.cpp", FILES["a.cpp"] + "// a month later\n")
        self.commit_at("a month later", "2027-01-09T08:00:00Z")
        with open(os.path.join(self.root, "notes.txt"), "w", encoding="utf-8") as f:
            f.write("a note\n")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("1 files of the batches checked alone", out)
        # Nothing landed since: only the working tree's edits, b.cpp edited and named.
        self.write("b.cpp", FILES["b.cpp"])
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("1 files of the batches checked alone", out)
        self.assertIn("b.cpp: does not compile alone", err)
        git(self.root, "checkout", "-q", "--", ".")
        # A record HEAD does not hold (a commit of another history, or no commit) is not trusted:
        # back to the last landing.
        for recorded in ("4b825dc642cb6eb9a060e54bf8d69288fbee4904", "not a commit"):
            with self.subTest(recorded=recorded):
                with open(self.stamp(), "w", encoding="utf-8") as f:
                    f.write(recorded + "\n")
                code, out, err = self.run_check("--changed", self.root)
                self.assertEqual(code, 0, out + err)
                self.assertIn("since the last landing", out)
                self.assertIn("2 files of the batches checked alone", out)
        # A record of a commit HEAD holds, however long ago: everything after it.
        with open(self.stamp(), "w", encoding="utf-8") as f:
            f.write(merged + "\n")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("since the last passing run", out)
        self.assertIn("2 files of the batches checked alone", out)

    def stamp(self):
        return os.path.join(os.path.dirname(self.database), "alone-checked")

    def head(self):
        return subprocess.run(["git", "-C", self.root, "rev-parse", "HEAD"], check=True, capture_output=True,
                              text=True).stdout.strip()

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

    def test_a_change_of_the_batches_rules_checks_every_member(self):
        os.makedirs(os.path.join(self.root, "cmake"))
        rules = os.path.join(self.root, "cmake", "TelvorTargets.cmake")
        with open(rules, "w", encoding="utf-8") as f:
            f.write("set(TELVOR_LIBRARY_BATCH 8)\n")
        git(self.root, "init", "-q", "-b", "main")
        git(self.root, "add", ".")
        git(self.root, "commit", "-q", "-m", "landed")
        git(self.root, "checkout", "-q", "-b", "change")
        git(self.root, "branch", "--set-upstream-to=main")
        # The batches' size changed: every member has other neighbours, b.cpp among them named.
        with open(rules, "w", encoding="utf-8") as f:
            f.write("set(TELVOR_LIBRARY_BATCH 10)\n")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("every member is checked", out)
        self.assertIn("3 files of the batches checked alone", out)
        self.assertIn("b.cpp: does not compile alone", err)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
