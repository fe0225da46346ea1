"""The docs say where the settings are kept (docs/master-folder.md) and how to build on past new
warnings (docs/build-and-tests.md), and README names the user's settings folder: the names they
give are the names the program and the build use (read from the sources, so that a renamed file
or option fails here instead of leaving the docs wrong)."""
import os
import re
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def read(*parts):
    with open(os.path.join(ROOT, *parts), encoding="utf-8") as f:
        return f.read()


def literal(source, name):
    """The text of `const QString <name> = QStringLiteral("…")` in a source file."""
    m = re.search(name + r'\s*=\s*QStringLiteral\("([^"]*)"\)', source)
    if not m:
        raise AssertionError("no literal " + name)
    return m.group(1)


class Readme(unittest.TestCase):
    def setUp(self):
        self.readme = read("README.md")
        self.settings = read("docs", "master-folder.md")
        self.build = read("docs", "build-and-tests.md")

    def test_the_settings_files_are_named_with_their_folders(self):
        application = literal(read("src", "shell", "recentfiles.cpp"), "kApplication")
        self.assertIn("~/.config/TELVOR16/%s.ini" % application, self.settings)
        self.assertIn("`~/.config/TELVOR16/`", self.readme)
        self.assertIn('QStringLiteral("/.config/TELVOR16")', read("src", "shell", "recentfiles.cpp"))
        names = [literal(read("src", "shell", "autosave.h"), "kAutosaveFileName")]
        settings = read("src", "shell", "settingsfiles.h")
        for name in ("kColorFileName", "kSystemFileName", "kPrintSetFileName"):
            names.append(literal(settings, name))
        for name in names:
            self.assertIn("`%s`" % name, self.settings)

    def test_the_warnings_option_is_the_builds(self):
        m = re.search(r"-D(\w+)=OFF", self.build)
        self.assertIsNotNone(m, "docs/build-and-tests.md names no option to build on with warnings")
        self.assertEqual(m.group(1), "TELVOR_WARNINGS_AS_ERRORS")
        self.assertRegex(read("CMakeLists.txt"), r"option\(%s\b" % m.group(1))


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
