#!/usr/bin/python3
"""Reads a quantity workbook straight from its package (zipfile + ElementTree, no spreadsheet
library) and prints what the tests check as JSON:

    check_quantity_xlsx.py <workbook.xlsx>
        {"active": index of the active sheet, "first": index of the first tab shown,
         "sheets": [{"name", "hidden", "paper", "orientation",
                     "margins": {"left", "right", "top", "bottom"} (inches),
                     "breaks": [row numbers (1-based) after which a page ends],
                     "widths": {column number: width in characters},
                     "heights": {row number: height in points},
                     "default_height": points,
                     "cells": {ref: {"t": "n"|"s"|"", "v": value, "fmt": number format,
                                     "h": horizontal alignment, "vc": vertically centred,
                                     "wrap", "bold", "size",
                                     "border": {"left","right","top","bottom": style}}}}]}
"""
import json
import posixpath
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PR = "{http://schemas.openxmlformats.org/package/2006/relationships}"

BUILTIN_FORMATS = {0: "General", 1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00", 49: "@"}


def text_of(si):
    return "".join(t.text or "" for t in si.iter(M + "t"))


def styles(zf):
    root = ET.fromstring(zf.read("xl/styles.xml"))
    formats = dict(BUILTIN_FORMATS)
    nf = root.find(M + "numFmts")
    if nf is not None:
        for f in nf:
            formats[int(f.get("numFmtId"))] = f.get("formatCode")
    fonts = []
    for f in root.find(M + "fonts"):
        sz = f.find(M + "sz")
        fonts.append({"bold": f.find(M + "b") is not None,
                      "size": float(sz.get("val")) if sz is not None else None})
    borders = []
    for b in root.find(M + "borders"):
        edges = {}
        for side in ("left", "right", "top", "bottom"):
            e = b.find(M + side)
            edges[side] = e.get("style") if e is not None and e.get("style") else ""
        borders.append(edges)
    xfs = []
    for xf in root.find(M + "cellXfs"):
        al = xf.find(M + "alignment")
        font = fonts[int(xf.get("fontId", "0"))]
        xfs.append({
            "fmt": formats.get(int(xf.get("numFmtId", "0")), "?"),
            "h": al.get("horizontal", "") if al is not None else "",
            "vc": al is not None and al.get("vertical") == "center",
            "wrap": al is not None and al.get("wrapText") in ("1", "true"),
            "bold": font["bold"],
            "size": font["size"],
            "border": borders[int(xf.get("borderId", "0"))],
        })
    return xfs


def col_number(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n


def main(path):
    zf = zipfile.ZipFile(path)
    wb = ET.fromstring(zf.read("xl/workbook.xml"))
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(zf.read("xl/_rels/workbook.xml.rels")).iter(PR + "Relationship")}
    shared = []
    if "xl/sharedStrings.xml" in zf.namelist():
        shared = [text_of(si) for si in ET.fromstring(zf.read("xl/sharedStrings.xml")).iter(M + "si")]
    xfs = styles(zf)
    view = wb.find(M + "bookViews/" + M + "workbookView")
    out = {"active": int(view.get("activeTab", "0")) if view is not None else 0,
           "first": int(view.get("firstSheet", "0")) if view is not None else 0,
           "sheets": []}
    for sheet in wb.iter(M + "sheet"):
        target = rels[sheet.get(R + "id")]
        part = target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join("xl", target))
        ws = ET.fromstring(zf.read(part))
        ps = ws.find(M + "pageSetup")
        pm = ws.find(M + "pageMargins")
        fmt = ws.find(M + "sheetFormatPr")
        info = {
            "name": sheet.get("name"),
            "hidden": sheet.get("state") in ("hidden", "veryHidden"),
            "paper": int(ps.get("paperSize", "1")) if ps is not None else 1,
            "orientation": ps.get("orientation", "default") if ps is not None else "default",
            "margins": {k: float(pm.get(k)) for k in ("left", "right", "top", "bottom")} if pm is not None else {},
            "breaks": [int(b.get("id")) for b in ws.iter(M + "brk")] if ws.find(M + "rowBreaks") is not None else [],
            "widths": {},
            "heights": {},
            "default_height": float(fmt.get("defaultRowHeight")) if fmt is not None else None,
            "cells": {},
        }
        cols = ws.find(M + "cols")
        if cols is not None:
            for c in cols:
                # The stored width holds the cell padding: 5 pixels on a 7-pixel digit.
                chars = round(float(c.get("width")) - 5.0 / 7.0, 2)
                for n in range(int(c.get("min")), int(c.get("max")) + 1):
                    info["widths"][n] = chars
        for row in ws.iter(M + "row"):
            if row.get("ht"):
                info["heights"][int(row.get("r"))] = float(row.get("ht"))
            for c in row.iter(M + "c"):
                t = c.get("t", "n")
                v = c.find(M + "v")
                if v is None:
                    kind, value = "", None
                elif t == "s":
                    kind, value = "s", shared[int(v.text)]
                elif t in ("str", "inlineStr"):
                    kind, value = "s", v.text
                else:
                    kind, value = "n", float(v.text)
                cell = dict(xfs[int(c.get("s", "0"))])
                cell["t"] = kind
                cell["v"] = value
                info["cells"][c.get("r")] = cell
        out["sheets"].append(info)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
