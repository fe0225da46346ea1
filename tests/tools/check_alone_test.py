#!/usr/bin/env python3
"""The check that every file of a batch compiles alone (cmake/check_alone.py) on a small made-up
target compiled with the system's compiler: a file that uses a header only a file before it in
its batch includes is named, a sound batch passes, and the change's check takes the files the
change edits and those that include a header it edits, never the landed files beside them; a clean
clone of main takes every file that differs from the last commit checked on main (the tracked
record), whatever merges, rebases and commit dates lie between, and its passing run on main moves
the record; a build folder's own later passing run narrows it; a change of the batches' rules takes
every member."""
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


RECORD = os.path.join("cmake", "alone-checked")


def make_build(checkout):
    """The build folder of a checkout of the made-up target: one batch of a.cpp, b.cpp and c.cpp
    and its compile database (whose path it returns)."""
    build = os.path.join(checkout, "build")
    os.makedirs(os.path.join(build, "batches"))
    batch = os.path.join(build, "batches", "t_0.cpp")
    with open(batch, "w", encoding="utf-8") as f:
        for m in ("a.cpp", "b.cpp", "c.cpp"):
            f.write('#include "../../src/%s"\n' % m)
    database = os.path.join(build, "compile_commands.json")
    command = "%s -std=c++20 -Wall -I%s -o t_0.o -c %s" % (COMPILER, os.path.join(checkout, "src"), batch)
    with open(database, "w", encoding="utf-8") as f:
        json.dump([{"directory": build, "command": command, "file": batch}], f)
    return database


def git(folder, *args):
    subprocess.run(["git", "-C", folder, "-c", "user.name=t", "-c", "user.email=t@example.invalid", *args],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class AloneCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.src = os.path.join(self.root, "src")
        os.makedirs(self.src)
        for name, text in FILES.items():
            self.write(name, text)
        self.database = make_build(self.root)
        self.batch = os.path.join(self.root, "build", "batches", "t_0.cpp")
        with open(os.path.join(self.root, ".gitignore"), "w", encoding="utf-8") as f:
            f.write("build/\nclone-*/\n")

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, name, text):
        with open(os.path.join(self.src, name), "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *args, database=None):
        p = subprocess.run([sys.executable, SCRIPT, database or self.database, "--jobs", "2", *args],
                           capture_output=True,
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

    def commit_at(self, message, when, folder=None):
        """A commit of everything, committed at `when` (a date git reads)."""
        folder = folder or self.root
        git(folder, "add", "-A")
        subprocess.run(["git", "-C", folder, "-c", "user.name=t", "-c", "user.email=t@example.invalid",
                        "commit", "-q", "-a", "-m", message], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, GIT_COMMITTER_DATE=when, GIT_AUTHOR_DATE=when))

    def merge(self, branch, folder=None):
        subprocess.run(["git", "-C", folder or self.root, "-c", "user.name=t", "-c", "user.email=t@example.invalid",
                        "merge", "-q", "--no-ff", "-m", "merge " + branch, branch], check=True,
                       stdout=subprocess.DEVNULL)

    def write_in(self, folder, name, text):
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def record(self, commit, folder=None):
        self.write_in(folder or self.root, RECORD, "# the last commit checked\n" + commit + "\n")

    def recorded(self, folder):
        with open(os.path.join(folder, RECORD), encoding="utf-8") as f:
            return [l for l in f.read().splitlines() if not l.startswith("#")]

    def clean_clone(self):
        """A fresh clone of main, as CI makes it, with a build folder of its own (the batch and
        the compile database, nothing recorded): the database to check with and the clone."""
        clone = tempfile.mkdtemp(dir=self.root, prefix="clone-")
        os.rmdir(clone)
        subprocess.run(["git", "clone", "-q", "-b", "main", self.root, clone], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return make_build(clone), clone

    def check_clone(self):
        database, clone = self.clean_clone()
        code, out, err = self.run_check("--changed", clone, database=database)
        return code, out, err, clone

    def test_a_clean_clone_of_main_checks_every_file_since_the_last_commit_checked_whatever_lies_between(self):
        git(self.root, "init", "-q", "-b", "main")
        self.write("b.cpp", "#include \"a.h\"\n" + FILES["b.cpp"])
        self.commit_at("landed long ago", "2026-12-01T08:00:00Z")
        # Nothing recorded: every member.
        code, out, err, _ = self.check_clone()
        self.assertEqual(code, 0, out + err)
        self.assertIn("the whole tree", out)
        self.assertIn("3 files of the batches checked alone", out)
        checked = self.head()
        self.record(checked)
        self.commit_at("the check's base", "2026-12-01T08:30:00Z")
        # Two branches merged one after the other, a commit on main between and after them: the
        # first plants b.cpp leaning on a.cpp (committed long before the merges), the second edits
        # c.cpp. The file the first merge brought is the change's as much as the last one's.
        git(self.root, "checkout", "-q", "-b", "planted")
        self.write("b.cpp", FILES["b.cpp"])
        self.commit_at("b.cpp leans on its neighbour", "2026-11-01T08:00:00Z")
        git(self.root, "checkout", "-q", "main")
        git(self.root, "checkout", "-q", "-b", "other")
        self.write("c.cpp", FILES["c.cpp"] + "// other\n")
        self.commit_at("other edits c.cpp", "2026-12-01T10:00:00Z")
        git(self.root, "checkout", "-q", "main")
        self.merge("planted")
        self.write_in(self.root, "notes.txt", "between the merges\n")
        self.commit_at("a note", "2026-12-01T11:00:00Z")
        self.merge("other")
        self.write_in(self.root, "notes.txt", "after the merges\n")
        self.commit_at("another note", "2026-12-01T12:00:00Z")
        code, out, err, clone = self.check_clone()
        self.assertEqual(code, 1, out + err)
        self.assertIn("b.cpp: does not compile alone", err)
        self.assertIn("2 files of the batches checked alone", out)
        self.assertEqual(self.recorded(clone), [checked])  # a failing run records nothing
        # A branch rebased onto main and taken fast-forward mends it: the clean clone passes, and
        # (on main) names HEAD in the record for the merge's commit to carry.
        git(self.root, "checkout", "-q", "-b", "mend", "main~2")
        self.write("b.cpp", "#include \"a.h\"\n" + FILES["b.cpp"] + "// mended\n")
        self.commit_at("b.cpp includes what it uses", "2026-12-02T08:00:00Z")
        git(self.root, "rebase", "-q", "main")
        git(self.root, "checkout", "-q", "main")
        git(self.root, "merge", "-q", "--ff-only", "mend")
        code, out, err, clone = self.check_clone()
        self.assertEqual(code, 0, out + err)
        self.assertIn("2 files of the batches checked alone", out)
        self.assertEqual(self.recorded(clone), [self.head()])
        with open(os.path.join(clone, RECORD), encoding="utf-8") as f:
            self.assertTrue(f.read().startswith("# the last commit checked\n"))
        # That record committed: the next clean clone checks from it, only the record changed.
        git(clone, "config", "user.name", "t")
        git(clone, "config", "user.email", "t@example.invalid")
        self.commit_at("the check's base moves", "2026-12-02T09:00:00Z", folder=clone)
        git(self.root, "pull", "-q", "--ff-only", clone, "main")
        moved = self.recorded(self.root)[0]
        code, out, err, clone = self.check_clone()
        self.assertEqual(code, 0, out + err)
        self.assertIn("since %s" % moved[:12], out)
        self.assertIn("No file of the batches to check", out)
        self.assertEqual(self.recorded(clone), [moved])  # nothing checked: the clone stays clean
        # A branch of its own whose HEAD is main's checks the same, and never writes the record.
        self.write("c.cpp", FILES["c.cpp"] + "// later\n")
        self.commit_at("c.cpp later", "2026-12-03T08:00:00Z")
        database, clone = self.clean_clone()
        git(clone, "checkout", "-q", "-b", "mine")
        code, out, err = self.run_check("--changed", clone, database=database)
        self.assertEqual(code, 0, out + err)
        self.assertIn("1 files of the batches checked alone", out)
        self.assertEqual(self.recorded(clone), [moved])
        # A record HEAD does not hold: from where the histories part (main rewritten), or every
        # member when the clone has no such commit.
        git(self.root, "checkout", "-q", "-b", "gone", "HEAD~1")
        self.write("a.cpp", FILES["a.cpp"] + "// rewritten away\n")
        self.commit_at("a commit main no longer holds", "2026-12-03T09:00:00Z")
        gone = self.head()
        git(self.root, "checkout", "-q", "main")
        for recorded, checked_count, said in ((gone, 1, "where HEAD's history parts"),
                                              ("0123456789abcdef0123456789abcdef01234567", 3, "the whole tree")):
            with self.subTest(recorded=recorded):
                self.record(recorded)
                self.commit_at("record " + recorded, "2026-12-04T08:00:00Z")
                code, out, err, _ = self.check_clone()
                self.assertEqual(code, 0, out + err)
                self.assertIn(said, out)
                self.assertIn("%d files of the batches checked alone" % checked_count, out)

    def test_a_build_folder_checks_from_its_own_later_passing_run(self):
        git(self.root, "init", "-q", "-b", "main")
        self.record("")
        self.commit_at("landed", "2026-12-01T08:00:00Z")
        first = self.head()
        self.record(first)
        self.write("c.cpp", FILES["c.cpp"] + "// edited\n")
        self.commit_at("record and c.cpp", "2026-12-01T09:00:00Z")
        # The record's commit: c.cpp; b.cpp, landed before it, is not read again.
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("1 files of the batches checked alone", out)
        with open(self.stamp(), encoding="utf-8") as f:
            self.assertEqual(f.read().strip(), self.head())
        # The build folder passed there: only what came after, even with the record behind it.
        git(self.root, "checkout", "-q", "--", RECORD)
        self.write("a.cpp", FILES["a.cpp"] + "// later\n")
        self.commit_at("a.cpp later", "2026-12-01T10:00:00Z")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 0, out + err)
        self.assertIn("since the last passing run", out)
        self.assertIn("1 files of the batches checked alone", out)
        # Nothing landed since: only the working tree's edits, b.cpp named.
        git(self.root, "checkout", "-q", "--", RECORD)
        self.write("b.cpp", FILES["b.cpp"] + "// edited\n")
        code, out, err = self.run_check("--changed", self.root)
        self.assertEqual(code, 1, out + err)
        self.assertIn("1 files of the batches checked alone", out)
        self.assertIn("b.cpp: does not compile alone", err)
        git(self.root, "checkout", "-q", "--", ".")
        # A stamp HEAD does not hold, or that is older than the record: the record.
        for stamp in ("4b825dc642cb6eb9a060e54bf8d69288fbee4904", "not a commit", first):
            with self.subTest(stamp=stamp):
                with open(self.stamp(), "w", encoding="utf-8") as f:
                    f.write(stamp + "\n")
                code, out, err = self.run_check("--changed", self.root)
                self.assertEqual(code, 0, out + err)
                self.assertIn("the last commit checked on the main branch", out)
                git(self.root, "checkout", "-q", "--", RECORD)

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


def shard_of(index, count):
    """The tests of shard `index` of `count` (each its share of the methods, by their order), so
    that CTest runs the shards side by side."""
    names = unittest.TestLoader().getTestCaseNames(AloneCheck)
    return unittest.TestSuite(AloneCheck(n) for i, n in enumerate(names) if i % count == index)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--shard":
        suite = shard_of(int(sys.argv[2]), int(sys.argv[3]))
        if suite.countTestCases() == 0:
            print("this shard has no test")
            sys.exit(1)
        sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
