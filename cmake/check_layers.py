#!/usr/bin/env python3
"""Fails when a source includes a header of a layer it may not use.

The layer table (written by CMake) has one line per layer folder: "folder: allowed ...".
A file belongs to the layer of the longest folder that holds it; an included project header
("x/y.h", relative to src/) belongs to the layer of its own folder. main.cpp at the top may
include anything. The table itself must have no loop, and every layer in it is a folder that
holds sources.
"""
import pathlib
import re
import sys

from sourcecheck import report, source_files

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main():
    table_file, src = sys.argv[1], pathlib.Path(sys.argv[2])
    allowed = {}
    for line in open(table_file, encoding="utf-8"):
        if ":" in line:
            folder, rest = line.split(":", 1)
            allowed[folder.strip()] = set(rest.split())
    folders = sorted(allowed, key=len, reverse=True)

    def layer_of(rel):
        for f in folders:
            if rel.startswith(f + "/"):
                return f
        return None

    errors = []
    for path, rel in source_files(src):
        own = layer_of(rel)
        if own is None:
            if "/" in rel:
                errors.append(f"{rel}: lies in no layer (declare its folder in src/CMakeLists.txt)")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for inc in INCLUDE.findall(text):
            if not (src / inc).exists():
                continue  # a header of the same folder named without its path, or a generated one
            target = layer_of(inc)
            if target is None or target not in allowed[own]:
                errors.append(f"{rel}: includes {inc} (layer {target}), which {own} may not use")

    # Every layer of the table is a folder with sources of its own: a layer that names no
    # folder (a window layer of a subsystem without windows) is drawn where nothing is.
    for folder in sorted(allowed):
        path = src / folder
        if not path.is_dir() or not any(p.suffix in (".cpp", ".h") for p in path.iterdir() if p.is_file()):
            errors.append(f"{folder}: a layer of the table without a folder of sources")

    # The table must be free of loops: a layer never allows a layer that allows it back.
    for a in allowed:
        for b in allowed[a]:
            if b != a and a in allowed.get(b, ()):
                errors.append(f"layers {a} and {b} use each other")

    return report("Layer check failed:", errors)


if __name__ == "__main__":
    sys.exit(main())
