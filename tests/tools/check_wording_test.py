"""The wording guard of scripts/test (scripts/check-wording) on sample lines, each in a file of
a throw-away git checkout, in a file's name and in a commit message, and on this tree. The
samples are put together from pieces so that this file does not match the guard itself."""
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
WR = "writ" "ten"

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
    "These " + SEC + "s agree",
    "All " + SEC + "s hold",
    "Some " + SEC + "s differ",
    "Both " + SEC + "s name it",
    "see " + SEC + "2.101",
    "see " + SEC + "-2.101",
    DOC.capitalize() + " 2.101 gives it",
    "as the " + WR + " " + DOC + "ification says",
    "built " + "per " + DOC,
    "as the " + WR + " step" + " closes them",
    "The " + WR + " rule" + " stays",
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
    "all " + SEC.lower() + "s of the frame",
    "both " + SEC.lower() + "s are welded",
    "the rows " + WR + " to the file",
    "the " + WR + " file is read back",
    "each step " + WR + " in turn",
    "g." + DOC.capitalize() + "1No()",
    "the " + DOC + "s of the bar",
]

# Names of files that name the documents or their sections.
FLAGGED_NAMES = [
    "notes/" + FILE + "-02.md",
    DOC + "/overview.md",
    "docs/" + SEC + "-2.101.md",
    "tests/" + SEC.lower() + "_2_101_test.cpp",
]


def run_guard(folder, env=None):
    return subprocess.run([GUARD, folder], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          env=env)


def git(folder, *args):
    subprocess.run(["git", "-C", folder, "-c", "user.name=t", "-c", "user.email=t@example.invalid", *args],
                   check=True, stdout=subprocess.DEVNULL)


class Guard(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        subprocess.run(["git", "init", "-q", self.dir], check=True)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def checkout_with(self, lines):
        """A checkout whose one tracked file holds the lines, one a line, each in a comment."""
        path = os.path.join(self.dir, "sample.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.writelines("// " + line + "\n" for line in lines)
        subprocess.run(["git", "-C", self.dir, "add", "sample.cpp"], check=True)

    # The guard reads a file line by line, so one run over a file of all the samples tells each
    # line as a run over that line alone would: each naming line is printed with its line number,
    # and an ordinary line is never printed. (One run, not one a line: each run is a few
    # processes, and a loaded machine makes dozens of them slow.)
    def test_each_naming_line_fails_the_guard(self):
        self.checkout_with(FLAGGED)
        r = run_guard(self.dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("say it in the system's own words", r.stderr)
        printed = r.stdout.splitlines()
        for number, line in enumerate(FLAGGED, start=1):
            with self.subTest(line=line):
                self.assertIn(f"sample.cpp:{number}:// {line}", printed)

    def test_ordinary_english_passes(self):
        self.checkout_with(HARMLESS)
        r = run_guard(self.dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(r.stdout, "")

    def test_a_naming_line_among_ordinary_ones_is_the_one_told(self):
        lines = HARMLESS + [FLAGGED[0]] + HARMLESS
        self.checkout_with(lines)
        r = run_guard(self.dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertEqual(r.stdout.splitlines(), [f"sample.cpp:{len(HARMLESS) + 1}:// {FLAGGED[0]}"])

    def test_each_naming_file_name_fails_the_guard(self):
        for name in FLAGGED_NAMES:
            path = os.path.join(self.dir, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write("nothing to see\n")
            git(self.dir, "add", name)
        harmless = "docs/the-wall-" + SEC.lower() + "s.md"
        with open(os.path.join(self.dir, harmless), "w", encoding="utf-8") as f:
            f.write("nothing to see\n")
        git(self.dir, "add", harmless)
        r = run_guard(self.dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        printed = r.stdout.splitlines()
        for name in FLAGGED_NAMES:
            with self.subTest(name=name):
                self.assertIn("file name: " + name, printed)
        self.assertNotIn("file name: " + harmless, printed)

    def commit(self, message):
        path = os.path.join(self.dir, "log.txt")
        with open(path, "a", encoding="utf-8") as f:
            f.write("one more\n")
        git(self.dir, "add", "log.txt")
        git(self.dir, "commit", "-q", "-m", message)
        return subprocess.run(["git", "-C", self.dir, "rev-parse", "HEAD"], stdout=subprocess.PIPE, text=True,
                              check=True).stdout.strip()

    def test_the_messages_of_the_change_are_read_and_the_landed_ones_are_not(self):
        # A landed commit on main whose message names a section: history, not read again.
        git(self.dir, "checkout", "-q", "-b", "main")
        self.commit("The first version, as " + SEC + " 2.101 says")
        self.assertEqual(run_guard(self.dir).returncode, 0)
        # A change on a branch of its own: its messages are read, against main.
        git(self.dir, "checkout", "-q", "-b", "change")
        self.commit("The layers keep their soils")
        r = run_guard(self.dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        # Every message of the change is read: each naming one is told with its commit.
        messages = ("The rows follow the " + WR + " step", "Mended " + "per " + DOC, "Both " + SEC + "s are built")
        named = [self.commit(message) for message in messages]
        r = run_guard(self.dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        for commit, message in zip(named, messages):
            with self.subTest(message=message):
                self.assertIn(f"commit {commit[:12]}: {message}", r.stdout.splitlines())
        # Merged into main, the same commits have landed.
        git(self.dir, "checkout", "-q", "main")
        git(self.dir, "merge", "-q", "--ff-only", "change")
        self.assertEqual(run_guard(self.dir).returncode, 0)
        # A base given: the commits after it are the change's.
        env = dict(os.environ)
        env["TELVOR_CHANGE_BASE"] = first = subprocess.run(
            ["git", "-C", self.dir, "rev-list", "--max-parents=0", "HEAD"], stdout=subprocess.PIPE, text=True,
            check=True).stdout.strip()
        self.assertTrue(first)
        self.assertEqual(run_guard(self.dir, env).returncode, 1)
        env["TELVOR_CHANGE_BASE"] = "no-such-commit"
        self.assertEqual(run_guard(self.dir, env).returncode, 2)

    def test_this_tree_passes(self):
        r = run_guard(ROOT)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
