#!/usr/bin/env python3
"""The profiling method of docs/engineering.md (valgrind's callgrind, collecting inside one
function) on a program of this build: callgrind reads its debug information (the valgrind of
Debian 12 gave up on the DWARF 5 clang 14 writes), collects instructions inside the function and
names the sources they ran in, with the files of the project's own code.

    check_callgrind_test.py <program> <function> <source file name> [program arguments...]
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    program, function, source, args = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    if not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        print("valgrind is not installed: scripts/setup installs it")
        return 1
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "callgrind.out")
        run = subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=" + function,
                              "--callgrind-out-file=" + out, program, *args], cwd=d, capture_output=True, text=True)
        said = run.stdout + run.stderr
        if run.returncode != 0 or "Giving up" in said or not os.path.exists(out):
            print(f"callgrind could not run {program} (exit {run.returncode}):")
            print(said[-4000:])
            return 1
        annotated = subprocess.run(["callgrind_annotate", out], capture_output=True, text=True).stdout
    lines = [l for l in annotated.splitlines() if source + ":" in l]
    if not lines:
        print(f"callgrind named no function of {source} inside {function}:")
        print(annotated[-4000:])
        return 1
    print(f"callgrind read {program}: {len(lines)} functions of {source} inside {function}, e.g.")
    print(lines[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
