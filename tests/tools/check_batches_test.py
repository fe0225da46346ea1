#!/usr/bin/env python3
"""The batch check (cmake/check_batches.py) on small made-up targets: it fails on two files of
one target that define the same file-local name and names both files, and passes where the
names only look alike (members, qualified definitions, other namespaces, comments, strings,
test macros, locals)."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "check_batches.py")


def run_check(files, batches):
    """files: {name: text}; batches: {batch file name: [member names]}. Returns (exit, stderr)."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        out = os.path.join(root, "build", "batches")
        os.makedirs(src)
        os.makedirs(out)
        for name, text in files.items():
            with open(os.path.join(src, name), "w", encoding="utf-8") as f:
                f.write(text)
        paths = []
        for batch, members in batches.items():
            path = os.path.join(out, batch)
            with open(path, "w", encoding="utf-8") as f:
                for m in members:
                    f.write('#include "../../src/%s"\n' % m)
            paths.append(path)
        listing = os.path.join(root, "batches.txt")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("\n".join(paths) + "\n")
        p = subprocess.run([sys.executable, SCRIPT, listing], capture_output=True, text=True)
        return p.returncode, p.stderr.replace(root + os.sep, "")


class BatchCheck(unittest.TestCase):
    def test_a_clashing_pair_fails_and_names_both_files(self):
        # (what the two files define, the name the message gives)
        cases = [
            ("namespace q {\nnamespace {\nvoid refuse(const QString& t) { box(t); }\n}\n}\n",
             "namespace q {\nnamespace {\nbool refuse(const QString& t)\n{\n    return false;\n}\n} // namespace\n}\n",
             "q::refuse"),
            ("static int rowOf(int r) { return r; }\n", "static int rowOf(int r, int c) { return r + c; }\n", "rowOf"),
            ("namespace r {\nconst QString kDash = QStringLiteral(\"-\");\n}\n",
             "namespace r {\nnamespace {\nconstexpr double kDash = 1;\n}\n}\n", "r::kDash"),
            ("namespace {\nstruct Row {\n    int a;\n};\n}\n", "namespace {\nstruct Row;\nclass Row {};\n}\n", "Row"),
            ("namespace {\ntemplate <class T> T& object(T* p) { return *p; }\n}\n",
             "namespace {\ntemplate <class T>\nT& object(T* p)\n{\n    return *p;\n}\n}\n", "object"),
            ("namespace {\nusing Cells = std::vector<int>;\n}\n", "namespace {\nusing Cells = std::vector<double>;\n}\n", "Cells"),
            ("namespace {\nauto pick = [](int a) { return a; };\n}\n", "namespace {\nint pick(int a) { return a; }\n}\n", "pick"),
            ("#define CELL(x) x\n", "#define CELL(x) (x)\n", "macro CELL"),
        ]
        for first, second, name in cases:
            with self.subTest(name=name):
                code, err = run_check({"a.cpp": first, "b.cpp": second},
                                      {"telvor_x_0.cpp": ["a.cpp"], "telvor_x_1.cpp": ["b.cpp"]})
                self.assertEqual(code, 1, err)
                self.assertIn("'%s'" % name, err)
                self.assertIn("src/a.cpp", err)
                self.assertIn("src/b.cpp", err)
                self.assertIn("telvor_x", err)

    def test_names_that_only_look_alike_pass(self):
        cases = [
            # other namespaces
            ("namespace a {\nnamespace {\nint f() { return 1; }\n}\n}\n",
             "namespace b {\nnamespace {\nint f() { return 2; }\n}\n}\n"),
            # members and qualified definitions
            ("namespace {\nstruct A {\n    int size() const { return 1; }\n    static int count;\n};\n}\n",
             "struct B {\n    int size() const;\n};\nint B::size() const { return 2; }\nstatic int count();\n"),
            # comments, strings, locals, test macros
            ("// int helper() {}\nint g() { int helper = 1; return helper; }\nTEST(A, B) {}\n",
             "const char* t = \"namespace { int helper; }\";\n/* static int helper; */\nTEST(A, C) {}\n"
             "TEST_F(A, D) { static int helper = 2; }\n"),
            # a macro undefined at the end of its file
            ("#define CELL(x) x\nint g() { return CELL(1); }\n#undef CELL\n", "#define CELL(x) (x)\n"),
            # functions with external linkage are not the batch's concern
            ("namespace n {\nint shared() { return 1; }\n}\n", "namespace n {\nint shared(int) { return 1; }\n}\n"),
        ]
        for first, second in cases:
            with self.subTest(first=first):
                code, err = run_check({"a.cpp": first, "b.cpp": second},
                                      {"telvor_x_0.cpp": ["a.cpp", "b.cpp"]})
                self.assertEqual(code, 0, err)

    def test_other_targets_may_share_a_name(self):
        text = "namespace {\nint helper() { return 1; }\n}\n"
        code, err = run_check({"a.cpp": text, "b.cpp": text},
                              {"telvor_x_0.cpp": ["a.cpp"], "telvor_y_0.cpp": ["b.cpp"]})
        self.assertEqual(code, 0, err)

    def test_the_tree_passes(self):
        listing = os.environ.get("TELVOR_BATCH_LIST")
        if not listing:
            self.skipTest("TELVOR_BATCH_LIST names the build's list of batch files")
        p = subprocess.run([sys.executable, SCRIPT, listing], capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)


if __name__ == "__main__":
    unittest.main()
