#!/usr/bin/python3
"""No loop among the files of a folder: a file and its header are one part (x.cpp with x.h), and
a part that includes another's header uses it. A loop (a uses b, b uses a, or longer) makes
the parts one in all but name.

    check_include_loops.py <folder under src> ...

Prints each loop found and fails."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def loops_in(folder):
    src = folder.parent
    rel = folder.relative_to(src).as_posix()
    uses = {}
    for f in list(folder.glob("*.cpp")) + list(folder.glob("*.h")):
        part = f.stem
        for inc in INCLUDE.findall(f.read_text(encoding="utf-8")):
            head, _, name = inc.rpartition("/")
            if head == rel and name.endswith(".h") and name[:-2] != part:
                uses.setdefault(part, set()).add(name[:-2])
    found, state = [], {}

    def visit(part, path):
        state[part] = 1
        for other in sorted(uses.get(part, ())):
            if state.get(other) == 1:
                found.append(path[path.index(other):] + [other])
            elif other not in state:
                visit(other, path + [other])
        state[part] = 2

    for part in sorted(uses):
        if part not in state:
            visit(part, [part])
    return found


def main(folders):
    bad = 0
    for f in folders:
        for loop in loops_in(pathlib.Path(f).resolve()):
            print("%s: %s" % (f, " -> ".join(loop)))
            bad = 1
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
