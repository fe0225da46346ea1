"""The properties every test program's tests carry, as CTest lists them (`ctest --show-only=json-v1`
in the build folder): the fixtures they need, their time limit, the cost that starts the long
ones first on a clean clone, and an environment of NAME=value entries only. The properties reach
the discovered tests as one list, so a value that drops out of it pairs every later name with
the wrong value: the limit and the cost were then lost without a word.
    check_test_properties_test.py <ctest> <build folder>"""
import json
import os
import re
import subprocess
import sys
import unittest

CTEST = None
BUILD = None

# The test programs whose tests run real processes: their tests start first (a cost above zero).
LONG_PROGRAMS = re.compile(r"^test_(day|[a-z_]+_process)$")


def listed_tests():
    out = subprocess.run([CTEST, "--show-only=json-v1"], cwd=BUILD, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, check=True).stdout
    return json.loads(out)["tests"]


def program_of(test):
    """The name of the test program under build/tests that runs the test, or None."""
    command = test.get("command") or []
    if not command:
        return None
    path = os.path.normpath(command[0])
    if os.path.dirname(path) != os.path.normpath(os.path.join(BUILD, "tests")):
        return None
    name = os.path.basename(path)
    return name if name.startswith("test_") else None


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


class TestProperties(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tests = listed_tests()
        cls.programs = [(t, program_of(t)) for t in cls.tests]
        # The sanitized rebuild of one program keeps the defaults of its own.
        cls.programs = [(t, p) for t, p in cls.programs
                        if p and not p.endswith("_asan") and "--gtest_filter" in " ".join(t["command"])]

    def test_every_program_is_listed(self):
        names = {p for _, p in self.programs}
        for expected in ("test_platform", "test_start_process", "test_day", "test_section_ui"):
            self.assertIn(expected, names)

    def test_each_test_of_a_program_has_its_fixtures_limit_and_cost(self):
        for test, program in self.programs:
            with self.subTest(test=test["name"]):
                props = properties(test)
                self.assertIn("telvor_fixtures", props.get("FIXTURES_REQUIRED", []))
                self.assertEqual(props.get("TIMEOUT"), 1200 if program == "test_day" else 300)
                cost = float(props.get("COST", 0))
                if LONG_PROGRAMS.match(program):
                    self.assertGreater(cost, 0)
                else:
                    self.assertEqual(cost, 0)

    def test_an_environment_holds_names_with_values_only(self):
        for test, program in self.programs:
            with self.subTest(test=test["name"]):
                environment = properties(test).get("ENVIRONMENT", [])
                for entry in environment:
                    self.assertRegex(entry, r"^[A-Za-z_][A-Za-z0-9_]*=")
                windows = program.endswith("_ui") or program in ("test_day", "test_platform_widgets")
                self.assertEqual("QT_QPA_PLATFORM=offscreen" in environment, windows)

    def test_the_check_of_the_batch_members_starts_among_the_first(self):
        alone = [t for t in self.tests if t["name"] == "batch_members_alone"]
        self.assertEqual(len(alone), 1)
        self.assertGreater(float(properties(alone[0]).get("COST", 0)), 0)


if __name__ == "__main__":
    CTEST, BUILD = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
