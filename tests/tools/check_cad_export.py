#!/usr/bin/python3
"""Checks a whole CAD export written as DXF against the drawing the CAD control held.

  check_cad_export.py FILE.dxf DRAWING.json

DRAWING.json (UTF-8), written by the test from the recording CAD control:
  {"layers": [{"no": 0, "roman": "Tikeisen", "name": "地形線", "color": 1,
               "linetype": "Continuous",
               "entities": [{"kind": "polyline"|"arc"|"text"|"leader"|"lineardim"|"angledim",
                             "text": "...", "points": [[x, y], ...]}]}],
   "frame": [[x, y], ...],            # the sheet frame's five corners, layer "Paper"
   "holds": ["Tikeisen", ...],        # optional: layers whose every point lies in the frame
   "meets": ["Tikeisen", ...],        # optional: layers with at least one point in the frame
   "texts": [{"layer": "Title", "text": "...", "x": .., "y": .., "height": ..}]}

The DXF entities a drawing entity becomes are those the CAD output page names: a polyline,
an arc and a text one each; a leader its line and, with a text, a TEXT; a linear dimension its
line, an extension line for each measured point off its end, two arrows and its length text;
an angle dimension its two arms and its arc (its text is blank). The script reads the file
with ezdxf (its audit must find nothing) and with GDAL's ogrinfo, and prints one line per
difference; "ok" when there is none.
"""
import json
import math
import os
import subprocess
import sys

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_cad_sheet import stretch_meets_box  # noqa: E402

problems = []


def note(s):
    problems.append(s)


def expected_count(e):
    kind = e["kind"]
    pts = e.get("points", [])
    if kind == "polyline":
        return 1 if len(pts) >= 2 else 0
    if kind in ("arc",):
        return 1
    if kind == "text":
        return 1 if e.get("text", "") != "" else 0
    if kind == "leader":
        if len(pts) < 2:
            return 0
        return 1 + (1 if e.get("text", "") != "" else 0)
    if kind == "lineardim":
        end1, end2, m1, m2 = pts[0], pts[1], pts[2], pts[3]
        ext = sum(1 for a, b in ((m1, end1), (m2, end2)) if math.dist(a, b) > 1e-9)
        return 1 + ext + 2 + 1
    if kind == "angledim":
        return 3 + (1 if e.get("text", "").strip() != "" else 0)
    note(f"unknown kind {kind}")
    return 0


def main():
    path, drawing_path = sys.argv[1:3]
    with open(drawing_path, encoding="utf-8") as f:
        drawing = json.load(f)

    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1015":
        note(f"version {doc.dxfversion}")
    if doc.header.get("$DWGCODEPAGE") != "ANSI_932":
        note(f"code page {doc.header.get('$DWGCODEPAGE')}")
    if doc.header.get("$INSUNITS") != 6:
        note(f"units {doc.header.get('$INSUNITS')}")
    auditor = doc.audit()
    for err in auditor.errors:
        note(f"audit error: {err.message}")
    for fix in auditor.fixes:
        note(f"audit fix: {fix.message}")

    msp = doc.modelspace()
    by_layer = {}
    for e in msp:
        by_layer.setdefault(e.dxf.layer, []).append(e)

    for layer in drawing["layers"]:
        roman = layer["roman"]
        if roman not in doc.layers:
            note(f"layer {roman} missing")
            continue
        dl = doc.layers.get(roman)
        if dl.dxf.color != layer["color"]:
            note(f"layer {roman} colour {dl.dxf.color}, expected {layer['color']}")
        if dl.dxf.linetype.lower() != layer["linetype"].lower():
            note(f"layer {roman} line type {dl.dxf.linetype}, expected {layer['linetype']}")
        if dl.dxf.linetype not in doc.linetypes:
            note(f"layer {roman} line type {dl.dxf.linetype} has no LTYPE")
        if dl.description != layer["name"]:
            note(f"layer {roman} description {dl.description!r}, expected {layer['name']!r}")
        want = sum(expected_count(e) for e in layer["entities"])
        got = len(by_layer.get(roman, []))
        if got != want:
            note(f"layer {roman}: {got} entities, expected {want}")
        want_texts = sorted(e["text"] for e in layer["entities"]
                            if e["kind"] in ("text", "leader") and e.get("text", "") != "")
        got_texts = sorted(e.dxf.text for e in by_layer.get(roman, []) if e.dxftype() == "TEXT")
        missing = [t for t in want_texts if t not in got_texts]
        if missing:
            note(f"layer {roman}: texts missing {missing}")

    for e in msp:
        lt = e.dxf.get("linetype", "BYLAYER")
        if lt not in ("BYLAYER", "BYBLOCK") and lt not in doc.linetypes:
            note(f"entity {e.dxftype()} on {e.dxf.layer}: line type {lt} has no LTYPE")

    frame = [e for e in by_layer.get("Paper", []) if e.dxftype() == "LWPOLYLINE"]
    if len(frame) != 1:
        note(f"{len(frame)} frame polylines")
    else:
        got = [list(p) for p in frame[0].get_points("xy")]
        want = drawing["frame"]
        if len(got) != len(want) or any(math.dist(a, b) > 1e-6 for a, b in zip(got, want)):
            note(f"frame {got}, expected {want}")
        # The frame holds every point of the layers named in "holds", as read back.
        xs = [p[0] for p in got]
        ys = [p[1] for p in got]
        for roman in drawing.get("holds", []):
            outside = [(x, y) for e in by_layer.get(roman, []) if e.dxftype() == "LWPOLYLINE"
                       for x, y in e.get_points("xy")
                       if not (min(xs) - 1e-6 <= x <= max(xs) + 1e-6 and min(ys) - 1e-6 <= y <= max(ys) + 1e-6)]
            if outside:
                note(f"{len(outside)} points of {roman} outside the frame, the first {outside[0]}")
        # The frame shows some of each layer named in "meets": a point, or a stretch between two.
        for roman in drawing.get("meets", []):
            lines = [list(e.get_points("xy")) for e in by_layer.get(roman, []) if e.dxftype() == "LWPOLYLINE"]
            box = (min(xs), max(xs), min(ys), max(ys))
            if not any(stretch_meets_box(a, b, box) for pts in lines for a, b in zip(pts, pts[1:])):
                note(f"no part of {roman} in the frame")

    for t in drawing["texts"]:
        found = [e for e in by_layer.get(t["layer"], []) if e.dxftype() == "TEXT" and e.dxf.text == t["text"]]
        if not found:
            note(f"text {t['text']!r} not on {t['layer']}")
            continue
        # A text written more than once (the datum level at both ends) is looked for at each place.
        def point_of(e):
            p = e.dxf.align_point if e.dxf.hasattr("align_point") else e.dxf.insert
            return p.x, p.y
        there = [e for e in found if math.dist(point_of(e), (t["x"], t["y"])) <= 1e-6]
        if not there:
            places = ", ".join(f"({x:.4f}, {y:.4f})" for x, y in map(point_of, found))
            note(f"text {t['text']!r} at {places}, expected ({t['x']}, {t['y']})")
            continue
        e = there[0]
        if not math.isclose(e.dxf.height, t["height"], rel_tol=1e-9):
            note(f"text {t['text']!r} height {e.dxf.height}, expected {t['height']}")

    # GDAL reads the same layers, counts and texts.
    out = subprocess.run(
        ["ogrinfo", "-q", "-ro", "-dialect", "SQLite", "-sql",
         "SELECT Layer, COUNT(*) AS n FROM entities GROUP BY Layer", path],
        capture_output=True, text=True, encoding="utf-8", errors="replace")
    if out.returncode != 0:
        note(f"ogrinfo failed: {out.stderr.strip()}")
    else:
        ogr_counts = {}
        current = None
        for line in out.stdout.splitlines():
            line = line.strip()
            if line.startswith("Layer (String) = "):
                current = line[len("Layer (String) = "):]
            elif line.startswith("n (Integer) = ") and current is not None:
                ogr_counts[current] = int(line[len("n (Integer) = "):])
                current = None
        ez_counts = {k: len(v) for k, v in by_layer.items()}
        if ogr_counts != ez_counts:
            note(f"ogrinfo counts {ogr_counts}, ezdxf counts {ez_counts}")
    out = subprocess.run(
        ["ogrinfo", "-q", "-ro", "-dialect", "SQLite", "-sql",
         "SELECT Layer, Text FROM entities WHERE Text IS NOT NULL AND Text <> ''", path],
        capture_output=True, text=True, encoding="utf-8", errors="replace")
    if out.returncode == 0:
        ogr_texts = sorted(line.strip()[len("Text (String) = "):] for line in out.stdout.splitlines()
                           if line.strip().startswith("Text (String) = "))
        ez_texts = sorted(e.dxf.text for e in msp if e.dxftype() == "TEXT")
        if ogr_texts != ez_texts:
            only_ogr = [t for t in ogr_texts if t not in ez_texts]
            only_ez = [t for t in ez_texts if t not in ogr_texts]
            note(f"texts differ: ogrinfo only {only_ogr[:5]}, ezdxf only {only_ez[:5]}")

    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
