#!/usr/bin/python3
"""Checks a DXF file written by the CAD control against the expectations the test wrote.

  check_dxf.py ezdxf FILE.dxf EXPECT.json   read with ezdxf, audit, compare header, layers
                                            and model-space entities
  check_dxf.py ogr FILE.dxf EXPECT.json     read with GDAL's ogrinfo (SQLite dialect) and
                                            compare the entity count and texts per layer

Prints one line per difference and exits 1 when there is any; prints "ok" otherwise.
EXPECT.json (UTF-8):
  {"header": {"$ACADVER": "AC1015", ...},
   "layers": {"Tikeisen": {"color": 1, "linetype": "Continuous", "description": "地形線"}},
   "only_layers": true,             # no layer but "0" and those listed
   "linetypes": {"TV_DASHED": 2},   # name -> number of pattern elements
   "entities": [{"type": "TEXT", "layer": "...", "text": "...", "height": 0.5, ...}],
   "counts": {"Tikeisen": 3},       # for ogr: features per layer
   "texts": {"Tikeisen": ["..."]}}  # for ogr: texts per layer, in file order
"""
import json
import math
import subprocess
import sys

problems = []


def differ(what, got, want):
    problems.append(f"{what}: got {got!r}, expected {want!r}")


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)


def compare(what, got, want):
    if isinstance(want, float) or (isinstance(want, int) and isinstance(got, float)):
        if not isinstance(got, (int, float)) or not close(float(got), float(want)):
            differ(what, got, want)
    elif isinstance(want, list):
        got = list(got)
        if len(got) < len(want) or len(want) == 0 and len(got) != 0:
            differ(what, got, want)
            return
        for i, w in enumerate(want):
            compare(f"{what}[{i}]", got[i], w)
    elif got != want:
        differ(what, got, want)


def entity_values(e):
    t = e.dxftype()
    v = {"type": t, "layer": e.dxf.layer, "linetype": e.dxf.get("linetype", "BYLAYER"),
         "color": e.dxf.get("color", 256)}
    if t == "LWPOLYLINE":
        v["points"] = [[p[0], p[1]] for p in e.get_points("xy")]
        v["closed"] = e.closed
    elif t in ("ARC", "CIRCLE"):
        v["center"] = [e.dxf.center.x, e.dxf.center.y]
        v["radius"] = e.dxf.radius
        if t == "ARC":
            v["start_angle"] = e.dxf.start_angle
            v["end_angle"] = e.dxf.end_angle
    elif t == "TEXT":
        v["text"] = e.dxf.text
        v["height"] = e.dxf.height
        v["rotation"] = e.dxf.get("rotation", 0.0)
        v["width"] = e.dxf.get("width", 1.0)
        v["style"] = e.dxf.style
        v["halign"] = e.dxf.get("halign", 0)
        v["valign"] = e.dxf.get("valign", 0)
        v["insert"] = [e.dxf.insert.x, e.dxf.insert.y]
        if e.dxf.hasattr("align_point"):
            v["align_point"] = [e.dxf.align_point.x, e.dxf.align_point.y]
    return v


def check_handles(path):
    """Every handle once, below $HANDSEED; every owner an object of the file."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    pairs = [(int(lines[i]), lines[i + 1].decode("cp932")) for i in range(0, len(lines) - 1, 2)]
    handles, owners, seed = [], [], None
    for i, (code, value) in enumerate(pairs):
        if code in (5, 105) and pairs[i - 1] != (9, "$HANDSEED"):
            handles.append(int(value, 16))
        elif code == 330:
            owners.append(int(value, 16))
        elif code == 5 and pairs[i - 1] == (9, "$HANDSEED"):
            seed = int(value, 16)
    if len(set(handles)) != len(handles):
        problems.append("a handle is given twice")
    if seed is None or max(handles) >= seed:
        problems.append(f"$HANDSEED {seed} is not above every handle (largest {max(handles)})")
    missing = sorted(set(owners) - set(handles) - {0})
    if missing:
        problems.append(f"owners that are no object: {missing!r}")


def check_ezdxf(path, expect):
    import ezdxf
    check_handles(path)
    doc = ezdxf.readfile(path)
    for name, want in expect.get("header", {}).items():
        compare(f"header {name}", doc.header.get(name), want)
    auditor = doc.audit()
    for e in auditor.errors:
        problems.append(f"audit error: {e.message}")
    for e in auditor.fixes:
        problems.append(f"audit fix: {e.message}")
    layers = {layer.dxf.name: layer for layer in doc.layers}
    for name, want in expect.get("layers", {}).items():
        layer = layers.get(name)
        if layer is None:
            problems.append(f"missing layer {name!r}")
            continue
        compare(f"layer {name} color", layer.dxf.color, want.get("color", layer.dxf.color))
        compare(f"layer {name} linetype", layer.dxf.linetype, want.get("linetype", layer.dxf.linetype))
        compare(f"layer {name} description", layer.description, want.get("description", layer.description))
    if expect.get("only_layers"):
        extra = sorted(set(layers) - set(expect.get("layers", {})) - {"0", "Defpoints"})  # ezdxf adds Defpoints
        if extra:
            problems.append(f"unexpected layers {extra!r}")
    for name, elements in expect.get("linetypes", {}).items():
        if name not in doc.linetypes:
            problems.append(f"missing linetype {name!r}")
            continue
        lt = doc.linetypes.get(name)
        compare(f"linetype {name} elements", sum(1 for t in lt.pattern_tags.tags if t.code == 49), elements)
    if "entities" in expect:
        got = [entity_values(e) for e in doc.modelspace()]
        want = expect["entities"]
        if len(got) != len(want):
            problems.append(f"{len(got)} entities, expected {len(want)}: "
                            f"{[g['type'] for g in got]!r}")
        for i, (g, w) in enumerate(zip(got, want)):
            for key, value in w.items():
                compare(f"entity {i} ({g['type']}) {key}", g.get(key), value)


def ogr_rows(path, sql):
    out = subprocess.run(["ogrinfo", "-ro", "-q", "-dialect", "SQLite", "-sql", sql, path],
                         capture_output=True, check=True).stdout.decode("utf-8")
    rows, row = [], None
    for line in out.splitlines():
        if line.startswith("OGRFeature("):
            row = {}
            rows.append(row)
        elif row is not None and " = " in line and line.startswith("  "):
            key, value = line.strip().split(" = ", 1)
            row[key.split(" (")[0]] = value
    return rows


def check_ogr(path, expect):
    if "counts" in expect:
        rows = ogr_rows(path, "SELECT Layer, COUNT(*) AS n FROM entities GROUP BY Layer")
        got = {r["Layer"]: int(r["n"]) for r in rows}
        compare("features per layer", got, expect["counts"])
    if "texts" in expect:
        rows = ogr_rows(path, "SELECT Layer, Text FROM entities WHERE Text IS NOT NULL")
        got = {}
        for r in rows:
            got.setdefault(r["Layer"], []).append(r.get("Text", ""))
        compare("texts per layer", got, expect["texts"])


def main():
    mode, path, expect_path = sys.argv[1:4]
    with open(expect_path, encoding="utf-8") as f:
        expect = json.load(f)
    {"ezdxf": check_ezdxf, "ogr": check_ogr}[mode](path, expect)
    for p in problems:
        print(p)
    if not problems:
        print("ok")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
