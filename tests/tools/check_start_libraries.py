#!/usr/bin/python3
"""The program's start loads no library it does not need to show its first window: the geometry
library GEOS (libgeos_c, libgeos), which only the comparison of the layers' ground uses, is loaded
by name when first needed and is no library the program itself names.

    check_start_libraries.py <program>

Fails, naming them, when the program's dynamic section needs such a library."""
import re
import subprocess
import sys

LOADED_WHEN_NEEDED = re.compile(r"^libgeos")


def main(program):
    out = subprocess.run(["readelf", "--dynamic", "--wide", program], stdout=subprocess.PIPE, text=True,
                         check=True).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
    if not needed:
        print("no library found in the dynamic section of %s" % program)
        return 1
    wrong = [n for n in needed if LOADED_WHEN_NEEDED.match(n)]
    for n in wrong:
        print("%s needs %s at its start" % (program, n))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
