#!/usr/bin/python3
"""Reads a common terrain file on its own (the CP932 text, ElementTree, no code of the program)
and prints its stratum polygons as JSON, with what is wrong with them:

    check_terrain_xml.py <file.xml>
        {"bottom": the lower of AREA's Y start and Y end,
         "polygons": [{"name": the feature's NAME, "points": [[x, y], ...], "area": m2}],
         "problems": [texts]}

A problem is a polygon of fewer than three vertices, a vertex below the file's lower edge (the
polygons are closed at it), or two polygons with the same outline.
"""
import json
import re
import sys
import xml.etree.ElementTree as ET


def main(path):
    text = open(path, "rb").read().decode("cp932")
    text = re.sub(r"^<\?xml[^>]*\?>", "", text.lstrip())
    root = ET.fromstring(text)
    area = [float(v) for v in root.find("SITE/AREA").text.split(",")]
    bottom = min(area[2], area[3])
    vertices = {}
    for i, v in enumerate(root.find("VERTEX_LIST").findall("VERTEX")):
        fields = v.text.split(",")
        vertices[i] = (float(fields[1]), float(fields[2]))
    polygons, problems, outlines = [], [], []
    for f in root.findall("FEATURE"):
        if f.findtext("FEATURE_TYPE", "").strip() != "FT_STRATUM_POLYGON":
            continue
        name = f.findtext("NAME", "").strip()
        shape = f.find("SHAPE")
        numbers = [int(n.text) for n in shape.findall("VERTEX_NUM")] if shape is not None else []
        points = [vertices[n] for n in numbers]
        k = len(polygons)
        if len(set(numbers)) < 3:
            problems.append("polygon %d (%s) has %d vertices" % (k, name, len(set(numbers))))
        for x, y in points:
            if y < bottom - 1e-9:
                problems.append("polygon %d (%s) reaches %.3f below the lower edge %.3f" % (k, name, y, bottom))
                break
        outline = frozenset(numbers)
        if outline in outlines:
            problems.append("polygon %d (%s) has the outline of polygon %d" % (k, name, outlines.index(outline)))
        outlines.append(outline)
        twice = sum(points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
                    for i in range(len(points)))
        polygons.append({"name": name, "points": [list(p) for p in points], "area": abs(twice) / 2})
    json.dump({"bottom": bottom, "polygons": polygons, "problems": problems}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
