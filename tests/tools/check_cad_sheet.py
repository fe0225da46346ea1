#!/usr/bin/python3
"""Checks where a CAD export written as DXF puts its sheet, read back with ezdxf.

  check_cad_sheet.py FILE.dxf HW HH [--centre CX CY] [--holds L1,L2] [--meets L3,L4]

HW, HH: the sheet's half width and half height in metres (A1 at 1:100: 42.05, 29.7).
--centre: the sheet's centre the frame (layer "Paper") must have; its title (layer "Title")
          stands at CX, CY + HH - 2.
--holds:  layers whose every polyline point lies inside the frame.
--meets:  layers with some stretch of a polyline inside the frame.
The datum-level marks and their labels (layer "DL-Line") always lie inside the frame.
Prints one line per difference; "ok" when there is none.
"""
import argparse
import math
import sys

import ezdxf


def stretch_meets_box(p, q, box):
    """Whether some point of the stretch p-q lies in box (x0, x1, y0, y1), edges included
    (Liang-Barsky)."""
    x0, x1, y0, y1 = box
    t0, t1 = 0.0, 1.0
    for d, r in ((p[0] - q[0], p[0] - x0), (q[0] - p[0], x1 - p[0]),
                 (p[1] - q[1], p[1] - y0), (q[1] - p[1], y1 - p[1])):
        if d == 0:
            if r < 0:
                return False
        elif d < 0:
            t0 = max(t0, r / d)
        else:
            t1 = min(t1, r / d)
    return t0 <= t1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dxf")
    ap.add_argument("hw", type=float)
    ap.add_argument("hh", type=float)
    ap.add_argument("--centre", nargs=2, type=float)
    ap.add_argument("--holds", default="")
    ap.add_argument("--meets", default="")
    a = ap.parse_args()

    problems = []
    doc = ezdxf.readfile(a.dxf)
    by_layer = {}
    for e in doc.modelspace():
        by_layer.setdefault(e.dxf.layer, []).append(e)

    frames = [e for e in by_layer.get("Paper", []) if e.dxftype() == "LWPOLYLINE"]
    if len(frames) != 1:
        print(f"{len(frames)} frame polylines")
        return 1
    corners = list(frames[0].get_points("xy"))
    x0, x1 = min(p[0] for p in corners), max(p[0] for p in corners)
    y0, y1 = min(p[1] for p in corners), max(p[1] for p in corners)
    if not (math.isclose(x1 - x0, 2 * a.hw, abs_tol=1e-6) and math.isclose(y1 - y0, 2 * a.hh, abs_tol=1e-6)):
        problems.append(f"frame {x0} … {x1} × {y0} … {y1}, not {2 * a.hw} × {2 * a.hh}")
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    if a.centre:
        if math.dist((cx, cy), a.centre) > 1e-6:
            problems.append(f"sheet centred on ({cx:.4f}, {cy:.4f}), expected ({a.centre[0]}, {a.centre[1]})")
        titles = [e for e in by_layer.get("Title", []) if e.dxftype() == "TEXT"]
        for t in titles:
            p = t.dxf.align_point if t.dxf.hasattr("align_point") else t.dxf.insert
            if math.dist((p.x, p.y), (a.centre[0], a.centre[1] + a.hh - 2)) > 1e-6:
                problems.append(f"title at ({p.x:.4f}, {p.y:.4f})")

    def inside(x, y):
        return x0 - 1e-6 <= x <= x1 + 1e-6 and y0 - 1e-6 <= y <= y1 + 1e-6

    holds = [n for n in a.holds.split(",") if n] + ["DL-Line"]
    for name in holds:
        for e in by_layer.get(name, []):
            if e.dxftype() == "LWPOLYLINE":
                pts = list(e.get_points("xy"))
            elif e.dxftype() == "TEXT":
                p = e.dxf.align_point if e.dxf.hasattr("align_point") else e.dxf.insert
                pts = [(p.x, p.y)]
            else:
                continue
            for x, y in pts:
                if not inside(x, y):
                    problems.append(f"{e.dxftype()} of {name} at ({x:.4f}, {y:.4f}) outside the frame")
                    break
    if not any(e.dxftype() == "LWPOLYLINE" for e in by_layer.get("DL-Line", [])):
        problems.append("no datum-level mark")
    for name in [n for n in a.meets.split(",") if n]:
        lines = [list(e.get_points("xy")) for e in by_layer.get(name, []) if e.dxftype() == "LWPOLYLINE"]
        if not any(stretch_meets_box(p, q, (x0, x1, y0, y1)) for pts in lines for p, q in zip(pts, pts[1:])):
            problems.append(f"no part of {name} in the frame")

    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
