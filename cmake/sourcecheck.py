"""What the build's checks of the sources share: the source files below some folders, the line
of a place in a text, and the report of what a check found (which fails the build)."""
import sys


def source_files(root, folders=("",), suffixes=(".cpp", ".h")):
    """(path, its path below `root` with '/') of each source file below the `folders` of `root`,
    folder by folder in order of the paths."""
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in suffixes:
                yield path, path.relative_to(root).as_posix()


def line_of(text, pos):
    """The line (from 1) of the position `pos` of `text`."""
    return text.count("\n", 0, pos) + 1


def report(heading, errors):
    """The check's exit code: 0 without errors; else 1, after `heading` and each error on the
    standard error."""
    if not errors:
        return 0
    print(heading, file=sys.stderr)
    for e in errors:
        print("  " + e, file=sys.stderr)
    return 1
