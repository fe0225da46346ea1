#!/usr/bin/python3
"""Reads a common terrain file on its own (the CP932 text, ElementTree, no code of the program),
as a reader written to the file's documentation reads it, and prints what it finds as JSON:

    check_terrain_xml.py <file.xml>
        {"bottom": the lower of AREA's Y start and Y end (the file's own lower edge),
         "accepted": false when the reader's check refuses the file (a feature whose first SHAPE
                     holds more than 400 VERTEX_NUM), with "refused": the reason,
         "lines": {"ground": [[x, y], ...] (a point repeated in a row read once),
                   "slide": [...], "teityaku": [...],
                   "strata": [[[x, y], ...], ...] (the stratum-line features in file order)},
         "polygons": [{"name": the feature's NAME, "points": [[x, y], ...], "area": m2}],
         "layers": [{"soil": code, "name": the soil's name, "inner": [x, y], "area": m2,
                     "centroid": [x, y], "points": [[x, y], ...]}],
         "problems": [texts]}

"layers" are the layers such a reader finds: the ground line and the stratum lines closed at the
file's own lower edge (the display range's) and between the vertical sides under the ground
line's end points, every region they enclose one layer (a stratum line that ends inside a region
divides nothing; one that stops within 1 mm of a side is carried on to it), numbered from the top
down by the height of the region's centroid, then from left to right; layer k takes the soil
named by the k-th polygon feature (0, 未設定, when there are fewer).

A problem is a polygon feature with a SHAPE of fewer than three vertices, a vertex below the file's
lower edge (the polygons are closed at it), or two polygons with the same outline.
"""
import json
import math
import re
import sys
import xml.etree.ElementTree as ET

SOILS = ["未設定", "削孔なし", "粘性土", "砂質土", "崩積土", "礫質土", "砂礫", "玉石", "軟岩", "中硬岩", "硬岩"]
MAX_POINTS = 400
SIDE_GAP = 0.001 + 1e-9
KEY = 1e9  # vertices closer than a nanometre are one node


def without_repeats(points):
    out = []
    for p in points:
        if not out or out[-1] != p:
            out.append(p)
    return out


def signed_area(ring):
    return sum(ring[i][0] * ring[(i + 1) % len(ring)][1] - ring[(i + 1) % len(ring)][0] * ring[i][1]
               for i in range(len(ring))) / 2


def inside(rings, x, y):
    """Even-odd rule over one or more rings."""
    hit = False
    for ring in rings:
        j = len(ring) - 1
        for i in range(len(ring)):
            (ax, ay), (bx, by) = ring[i], ring[j]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
            j = i
    return hit


def point_inside(rings):
    """A point inside the region: on the horizontal through the middle of the widest gap between
    vertex heights, the middle of the widest stretch inside it."""
    ys = sorted({p[1] for ring in rings for p in ring})
    if len(ys) < 2:
        return None
    gap = max(range(len(ys) - 1), key=lambda i: ys[i + 1] - ys[i])
    y = (ys[gap] + ys[gap + 1]) / 2
    xs = []
    for ring in rings:
        for i in range(len(ring)):
            (ax, ay), (bx, by) = ring[i], ring[(i + 1) % len(ring)]
            if (ay > y) != (by > y):
                xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
    xs.sort()
    best = None
    for k in range(0, len(xs) - 1, 2):
        if best is None or xs[k + 1] - xs[k] > best[1] - best[0]:
            best = (xs[k], xs[k + 1])
    return None if best is None else ((best[0] + best[1]) / 2, y)


def crossings(a, b, c, d):
    """The parameters along a-b of the points it shares with c-d (a crossing, a touch, or the ends
    of a common stretch)."""
    rx, ry = b[0] - a[0], b[1] - a[1]
    sx, sy = d[0] - c[0], d[1] - c[1]
    den = rx * sy - ry * sx
    qx, qy = c[0] - a[0], c[1] - a[1]
    length2 = rx * rx + ry * ry
    if length2 == 0:
        return []
    if abs(den) < 1e-15 * math.sqrt(length2 * (sx * sx + sy * sy) + 1e-300):
        if abs(qx * ry - qy * rx) > 1e-12 * math.sqrt(length2):
            return []  # parallel, apart
        out = []
        for p in (c, d):
            t = ((p[0] - a[0]) * rx + (p[1] - a[1]) * ry) / length2
            if 0 <= t <= 1:
                out.append(t)
        return out
    t = (qx * sy - qy * sx) / den
    u = (qx * ry - qy * rx) / den
    eps = 1e-12
    if -eps <= t <= 1 + eps and -eps <= u <= 1 + eps:
        return [min(1.0, max(0.0, t))]
    return []


def key(p):
    return (round(p[0] * KEY), round(p[1] * KEY))


def build_layers(ground, strata, bottom):
    """The regions of the section closed at `bottom`, numbered as the reader numbers them."""
    terrain = without_repeats(ground)
    if len(terrain) < 2:
        return []
    section = terrain + [(terrain[-1][0], bottom), (terrain[0][0], bottom)]
    left = min(terrain[0][0], terrain[-1][0])
    right = max(terrain[0][0], terrain[-1][0])
    segments = [(section[i], section[(i + 1) % len(section)]) for i in range(len(section))]
    for line in strata:
        pts = without_repeats(line)
        if len(pts) < 2:
            continue
        for end, at in ((pts[0], 0), (pts[-1], len(pts))):
            if left < end[0] and end[0] - left <= SIDE_GAP:
                pts.insert(at, (left, end[1]))
            elif end[0] < right and right - end[0] <= SIDE_GAP:
                pts.insert(at, (right, end[1]))
        segments += [(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
    segments = [s for s in segments if s[0] != s[1]]

    # Noding: every segment split at every point it shares with another.
    boxes = [(min(a[0], b[0]), max(a[0], b[0]), min(a[1], b[1]), max(a[1], b[1])) for a, b in segments]
    cuts = [[0.0, 1.0] for _ in segments]
    for i in range(len(segments)):
        bi = boxes[i]
        for j in range(i + 1, len(segments)):
            bj = boxes[j]
            if bj[0] > bi[1] + 1e-9 or bj[1] < bi[0] - 1e-9 or bj[2] > bi[3] + 1e-9 or bj[3] < bi[2] - 1e-9:
                continue
            (a, b), (c, d) = segments[i], segments[j]
            cuts[i] += crossings(a, b, c, d)
            cuts[j] += crossings(c, d, a, b)
    nodes = {}
    edges = set()
    for (a, b), ts in zip(segments, cuts):
        pts = []
        for t in sorted(set(ts)):
            p = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
            if t == 0:
                p = a
            elif t == 1:
                p = b
            k = key(p)
            nodes.setdefault(k, p)
            if not pts or pts[-1] != k:
                pts.append(k)
        for u, v in zip(pts, pts[1:]):
            if u != v:
                edges.add((min(u, v), max(u, v)))
    adjacent = {}
    for u, v in edges:
        adjacent.setdefault(u, set()).add(v)
        adjacent.setdefault(v, set()).add(u)
    # A dangling piece divides nothing.
    loose = [k for k, n in adjacent.items() if len(n) < 2]
    while loose:
        k = loose.pop()
        for n in adjacent.pop(k, set()):
            if n in adjacent:
                adjacent[n].discard(k)
                if len(adjacent[n]) < 2:
                    loose.append(n)
    around = {}
    for k, ns in adjacent.items():
        x, y = nodes[k]
        around[k] = sorted(ns, key=lambda n: math.atan2(nodes[n][1] - y, nodes[n][0] - x))

    # Faces: each half-edge turned at its end onto the next edge clockwise, the region on its left.
    seen = set()
    cycles = []
    for u in around:
        for v in around[u]:
            if (u, v) in seen:
                continue
            cycle = []
            a, b = u, v
            while (a, b) not in seen:
                seen.add((a, b))
                cycle.append(nodes[a])
                ns = around[b]
                a, b = b, ns[(ns.index(a) - 1) % len(ns)]
            cycles.append(cycle)
    faces = [{"rings": [c], "area": signed_area(c)} for c in cycles if signed_area(c) > 0]
    for c in cycles:
        if signed_area(c) > 0:
            continue
        # A boundary around a hole: the face on its left holds it.
        (ax, ay), (bx, by) = c[0], c[1]
        length = math.hypot(bx - ax, by - ay)
        px = (ax + bx) / 2 - (by - ay) / length * 1e-6
        py = (ay + by) / 2 + (bx - ax) / length * 1e-6
        holders = [f for f in faces if inside([f["rings"][0]], px, py)]
        if holders:
            min(holders, key=lambda f: f["area"])["rings"].append(c)
    layers = []
    for f in faces:
        rings = f["rings"]
        cross = sx = sy = 0.0
        ox, oy = rings[0][0]
        for ring in rings:
            for i in range(len(ring)):
                px, py = ring[i][0] - ox, ring[i][1] - oy
                qx, qy = ring[(i + 1) % len(ring)][0] - ox, ring[(i + 1) % len(ring)][1] - oy
                c = px * qy - qx * py
                cross += c
                sx += (px + qx) * c
                sy += (py + qy) * c
        if cross <= 0:
            continue
        inner = point_inside(rings)
        if inner is None or not inside([section], *inner) or inner[1] <= bottom:
            continue
        layers.append({"inner": list(inner), "area": cross / 2,
                       "centroid": [ox + sx / (3 * cross), oy + sy / (3 * cross)],
                       "points": [list(p) for p in rings[0]]})
    layers.sort(key=lambda l: (-l["centroid"][1], l["centroid"][0]))
    return layers


def main(path):
    text = open(path, "rb").read().decode("cp932")
    text = re.sub(r"^<\?xml[^>]*\?>", "", text.lstrip())
    root = ET.fromstring(text)
    area = [float(v) for v in root.find("SITE/AREA").text.split(",")]
    bottom = min(area[2], area[3])
    out = {"bottom": bottom, "accepted": True}
    for f in root.iter("FEATURE"):
        shape = f.find("SHAPE")
        if shape is not None and len(shape.findall("VERTEX_NUM")) > MAX_POINTS:
            out["accepted"] = False
            out["refused"] = "%s has %d points" % (f.findtext("NAME", ""), len(shape.findall("VERTEX_NUM")))
    vertices = {}
    for i, v in enumerate(root.find("VERTEX_LIST").findall("VERTEX")):
        fields = v.text.split(",")
        vertices[i] = (float(fields[1]), float(fields[2]))

    def points_of(f):
        shape = f.find("SHAPE")
        return [vertices[int(n.text)] for n in shape.findall("VERTEX_NUM")] if shape is not None else []

    lines = {"ground": [], "slide": [], "teityaku": [], "strata": []}
    polygons, problems, outlines, names = [], [], [], []
    for f in root.findall("FEATURE"):
        kind = f.findtext("FEATURE_TYPE", "").strip()
        if kind == "FT_GROUND":
            lines["ground"] = [list(p) for p in without_repeats(points_of(f))]
        elif kind == "FT_SLIDE":
            lines["slide"] = [list(p) for p in points_of(f)]
        elif kind == "FT_TEITYAKU":
            lines["teityaku"] = [list(p) for p in points_of(f)]
        elif kind == "FT_STRATUM_LINE":
            lines["strata"].append([list(p) for p in points_of(f)])
        if kind != "FT_STRATUM_POLYGON":
            continue
        name = f.find("NAME").text.strip()
        names.append(name)
        shape = f.find("SHAPE")
        numbers = [int(n.text) for n in shape.findall("VERTEX_NUM")] if shape is not None else []
        points = [vertices[n] for n in numbers]
        k = len(polygons)
        if shape is not None and len(set(numbers)) < 3:
            problems.append("polygon %d (%s) has %d vertices" % (k, name, len(set(numbers))))
        for x, y in points:
            if y < bottom - 1e-9:
                problems.append("polygon %d (%s) reaches %.3f below the lower edge %.3f" % (k, name, y, bottom))
                break
        outline = frozenset(numbers)
        if numbers and outline in outlines:
            problems.append("polygon %d (%s) has the outline of polygon %d" % (k, name, outlines.index(outline)))
        outlines.append(outline)
        polygons.append({"name": name, "points": [list(p) for p in points],
                         "area": abs(signed_area(points)) if points else 0.0})
    layers = build_layers([tuple(p) for p in lines["ground"]], [[tuple(p) for p in l] for l in lines["strata"]],
                          bottom)
    for k, layer in enumerate(layers):
        soil = SOILS.index(names[k]) if k < len(names) and names[k] in SOILS else 0
        layer["soil"] = soil
        layer["name"] = SOILS[soil]
    out.update({"lines": lines, "polygons": polygons, "layers": layers, "problems": problems})
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
