"""README.md, CHANGELOG.md and docs/*.md name only what is there: every relative link leads to a
file or folder of the checkout, every path of the checkout they name exists (a name with a
placeholder, `tests/bench_<name>/`, or a wildcard matches at least one), README links every doc
of docs/, and every command in README's code blocks is a file of the checkout that may be
executed and that the shell can parse. The tests of the checker itself run on made-up trees."""
import glob
import os
import re
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The top-level entries of the checkout that a doc names paths below.
TOP = ("src", "tests", "scripts", "docs", "cmake", "assets", "examples", "tools", ".ci")
FILES_AT_TOP = ("CMakeLists.txt", "README.md", "CHANGELOG.md")

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^(```|~~~)")
PATH = re.compile(
    r"(?<![\w./~$-])((?:%s)/[^\s`'\"()\[\],;:、。「」（）]*|(?:%s)\b)"
    % ("|".join(re.escape(t) for t in TOP), "|".join(re.escape(f) for f in FILES_AT_TOP)))


def doc_files(root):
    names = [os.path.join(root, "README.md")]
    if os.path.exists(os.path.join(root, "CHANGELOG.md")):
        names.append(os.path.join(root, "CHANGELOG.md"))
    names += sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    return names


def as_pattern(path):
    """A named path as a glob: placeholders `<…>` (also one cut by a blank), alternatives
    `{a,b}` and ellipses stand for any text."""
    path = re.sub(r"<[^>]*>|\{[^}]*\}?", "*", path)
    path = re.sub(r"<.*", "*", path)
    return path.replace("…", "*")


def exists(root, path):
    path = path.split("#", 1)[0].rstrip(".")
    pattern = as_pattern(path)
    full = os.path.join(root, pattern)
    if pattern != path or "*" in path:
        return bool(glob.glob(full))
    return os.path.exists(full)


def broken_links(root, name):
    with open(name, encoding="utf-8") as f:
        text = f.read()
    wrong = []
    for target in LINK.findall(text):
        if re.match(r"^[a-z][a-z0-9+.-]*:", target) or target.startswith("#"):
            continue
        target = target.split("#", 1)[0]
        if not os.path.exists(os.path.normpath(os.path.join(os.path.dirname(name), target))):
            wrong.append(target)
    return wrong


def missing_paths(root, name):
    wrong = []
    with open(name, encoding="utf-8") as f:
        lines = f.readlines()
    for number, line in enumerate(lines, 1):
        for path in PATH.findall(line):
            path = path.split("#", 1)[0]
            if not exists(root, path):
                wrong.append("%d: %s" % (number, path))
    return wrong


def readme_commands(root):
    """The first word of every line of README's code blocks, with its line number."""
    commands = []
    inside = False
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        lines = f.readlines()
    for number, line in enumerate(lines, 1):
        if FENCE.match(line.strip()):
            inside = not inside
            continue
        if inside and line.strip() and not line.lstrip().startswith("#"):
            commands.append((number, line.split()[0]))
    return commands


def docs_not_in_readme(root):
    """The docs that README's links do not reach: each doc of docs/ has its row in README."""
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        linked = {os.path.normpath(t.split("#", 1)[0]) for t in LINK.findall(f.read())}
    return [os.path.relpath(name, root) for name in sorted(glob.glob(os.path.join(root, "docs", "*.md")))
            if os.path.relpath(name, root) not in linked]


def command_faults(root):
    faults = []
    for number, word in readme_commands(root):
        full = os.path.join(root, word)
        if "/" not in word or not os.path.isfile(full):
            faults.append("%d: %s is no file of the checkout" % (number, word))
        elif not os.stat(full).st_mode & stat.S_IXUSR:
            faults.append("%d: %s may not be executed" % (number, word))
        else:
            with open(full, "rb") as f:
                shell = f.readline().decode("utf-8", "replace")
            if not shell.startswith("#!"):
                faults.append("%d: %s names no interpreter" % (number, word))
            elif "bash" in shell or shell.rstrip().endswith("/sh"):
                check = subprocess.run(["bash", "-n", full], capture_output=True, text=True)
                if check.returncode != 0:
                    faults.append("%d: %s does not parse: %s" % (number, word, check.stderr.strip()))
    return faults


class TheCheckout(unittest.TestCase):
    def test_every_relative_link_leads_somewhere(self):
        wrong = {}
        for name in doc_files(ROOT):
            found = broken_links(ROOT, name)
            if found:
                wrong[os.path.relpath(name, ROOT)] = found
        self.assertEqual(wrong, {})

    def test_every_path_named_exists(self):
        wrong = {}
        for name in doc_files(ROOT):
            found = missing_paths(ROOT, name)
            if found:
                wrong[os.path.relpath(name, ROOT)] = found
        self.assertEqual(wrong, {})

    def test_readme_leads_to_every_doc(self):
        self.assertEqual(docs_not_in_readme(ROOT), [])

    def test_readmes_commands_run_as_written(self):
        self.assertTrue(readme_commands(ROOT), "README shows no command")
        self.assertEqual(command_faults(ROOT), [])


class TheChecker(unittest.TestCase):
    """The checker on a made-up tree: it finds what is wrong and passes what is right."""

    def tree(self, files):
        folder = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", folder]))
        for name, (text, mode) in files.items():
            full = os.path.join(folder, name)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
            os.chmod(full, mode)
        return folder

    def test_a_link_to_a_missing_doc_and_a_missing_path_are_found(self):
        root = self.tree({
            "README.md": ("See [a](docs/a.md), [b](docs/gone.md#x), [w](https://x.invalid/y).\n"
                          "The code is in `src/here.cpp` and `src/gone.cpp`, `tests/bench_<name>/`.\n", 0o644),
            "docs/a.md": ("[back](../README.md) [up](../src/) [no](missing.md)\n", 0o644),
            "src/here.cpp": ("", 0o644),
            "tests/bench_x/main.cpp": ("", 0o644),
        })
        readme, doc = os.path.join(root, "README.md"), os.path.join(root, "docs", "a.md")
        self.assertEqual(broken_links(root, readme), ["docs/gone.md"])
        self.assertEqual(broken_links(root, doc), ["missing.md"])
        self.assertEqual(missing_paths(root, readme), ["1: docs/gone.md", "2: src/gone.cpp"])
        self.tree_add(root, "docs/b.md", "")
        self.assertEqual(docs_not_in_readme(root), ["docs/b.md"])

    def tree_add(self, root, name, text):
        with open(os.path.join(root, name), "w", encoding="utf-8") as f:
            f.write(text)

    def test_a_command_must_be_an_executable_script_that_parses(self):
        ok = "#!/usr/bin/env bash\necho fine\n"
        root = self.tree({
            "README.md": ("```\nscripts/run    # starts\nscripts/plain\nscripts/broken\n"
                          "scripts/none\nmake all\n```\n", 0o644),
            "scripts/run": (ok, 0o755),
            "scripts/plain": (ok, 0o644),
            "scripts/broken": ("#!/usr/bin/env bash\nif then fi (\n", 0o755),
        })
        faults = command_faults(root)
        self.assertEqual([f.split(":")[0] for f in faults], ["3", "4", "5", "6"])
        self.assertIn("may not be executed", faults[0])
        self.assertIn("does not parse", faults[1])
        self.assertIn("no file", faults[2])
        self.assertIn("no file", faults[3])


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
