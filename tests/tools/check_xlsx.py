#!/usr/bin/python3
"""Reads a workbook with openpyxl (and its drawings straight from the package) and prints what
the tests check as JSON, so the workbooks are judged by another reader than their writer.

    check_xlsx.py dump <workbook.xlsx>
        {"sheets": [{"name", "paper", "orientation", "print_area", "max_row", "max_column",
                     "fit": {"page", "width", "height"}, "standard_font": {"name", "size"},
                     "widths": {letter: width}, "heights": {row: height},
                     "merged": [ranges], "cells": {ref: {"v", "t", "fmt", "align", "border"}},
                     "pictures": [{"col", "row", "cx", "cy", "png"}]}]}
        cells: every cell that holds a value, a border or an alignment; "t" is "n" for a number, "s" for a
        text; "border" lists the hairline or thin edges as letters of "LRTB". "fit" is the
        sheet's fit-to-pages setting; "standard_font" the workbook's Normal style font, read
        from xl/styles.xml (the same for every sheet).
    check_xlsx.py png <path> <width px> <height px> [dpi]
        writes a small PNG picture with PIL (the pictures of the tests).
"""
import json
import posixpath
import sys
import xml.etree.ElementTree as ET
import zipfile

from openpyxl import load_workbook

NS_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
NS_XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
NS_A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
NS_R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
NS_MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def rels_of(zf, part):
    folder, name = posixpath.split(part)
    rels = posixpath.join(folder, "_rels", name + ".rels")
    if rels not in zf.namelist():
        return {}
    out = {}
    for r in ET.fromstring(zf.read(rels)).iter(NS_REL + "Relationship"):
        target = r.get("Target")
        if r.get("TargetMode") != "External":
            target = target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
        out[r.get("Id")] = (r.get("Type"), target)
    return out


def pictures(zf):
    """The pictures of each sheet, by sheet name, read from the drawing parts."""
    out = {}
    wb = ET.fromstring(zf.read("xl/workbook.xml"))
    wb_rels = rels_of(zf, "xl/workbook.xml")
    for sheet in wb.iter(NS_MAIN + "sheet"):
        part = wb_rels[sheet.get(NS_R + "id")][1]
        found = []
        for rtype, target in rels_of(zf, part).values():
            if not rtype.endswith("/drawing"):
                continue
            d_rels = rels_of(zf, target)
            for anchor in ET.fromstring(zf.read(target)):
                frm = anchor.find(NS_XDR + "from")
                blip = anchor.find(".//" + NS_A + "blip")
                if frm is None or blip is None:
                    continue
                ext = anchor.find(NS_XDR + "ext")
                if ext is None:
                    ext = anchor.find(".//" + NS_A + "xfrm/" + NS_A + "ext")
                media = d_rels.get(blip.get(NS_R + "embed"), (None, ""))[1]
                data = zf.read(media) if media in zf.namelist() else b""
                found.append({
                    "col": int(frm.find(NS_XDR + "col").text) + 1,
                    "row": int(frm.find(NS_XDR + "row").text) + 1,
                    "cx": int(ext.get("cx")), "cy": int(ext.get("cy")),
                    "png": data.startswith(b"\x89PNG\r\n\x1a\n"),
                })
        out[sheet.get("name")] = found
    return out


def standard_font(zf):
    """The font of the Normal cell style: its cellStyleXfs entry's font."""
    styles = ET.fromstring(zf.read("xl/styles.xml"))
    xf_id = 0
    for style in styles.iter(NS_MAIN + "cellStyle"):
        if style.get("builtinId") == "0":
            xf_id = int(style.get("xfId", "0"))
    xfs = styles.find(NS_MAIN + "cellStyleXfs")
    font_id = int(xfs[xf_id].get("fontId", "0"))
    font = styles.find(NS_MAIN + "fonts")[font_id]
    name = font.find(NS_MAIN + "name")
    size = font.find(NS_MAIN + "sz")
    return {"name": name.get("val") if name is not None else "",
            "size": float(size.get("val")) if size is not None else 0}


def edges(cell):
    b = cell.border
    out = ""
    for letter, side in (("L", b.left), ("R", b.right), ("T", b.top), ("B", b.bottom)):
        if side is not None and side.style in ("hair", "thin"):
            out += letter
    return out


def dump(path):
    wb = load_workbook(path)
    with zipfile.ZipFile(path) as zf:
        pics = pictures(zf)
        normal = standard_font(zf)
    sheets = []
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                border = edges(c)
                if c.value is None and not border and not c.alignment.horizontal:
                    continue
                cells[c.coordinate] = {
                    "v": c.value if isinstance(c.value, (int, float, str)) or c.value is None else str(c.value),
                    "t": "n" if isinstance(c.value, (int, float)) and not isinstance(c.value, bool) else "s",
                    "fmt": c.number_format,
                    "align": c.alignment.horizontal or "",
                    "border": border,
                }
        area = ws.print_area
        sheets.append({
            "name": ws.title,
            "paper": ws.page_setup.paperSize,
            "orientation": ws.page_setup.orientation,
            "print_area": area if isinstance(area, str) else (",".join(area) if area else ""),
            "max_row": ws.max_row,
            "max_column": ws.max_column,
            "fit": {"page": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
                    # an absent count is the file format's default, 1
                    "width": 1 if ws.page_setup.fitToWidth is None else int(ws.page_setup.fitToWidth),
                    "height": 1 if ws.page_setup.fitToHeight is None else int(ws.page_setup.fitToHeight)},
            "standard_font": normal,
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.width},
            "heights": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height},
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "cells": cells,
            "pictures": pics.get(ws.title, []),
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


def png(path, width, height, dpi=None):
    from PIL import Image
    img = Image.new("RGB", (width, height), (200, 40, 40))
    if dpi:
        img.save(path, "PNG", dpi=(dpi, dpi))
    else:
        img.save(path, "PNG")


def main():
    if sys.argv[1] == "dump":
        dump(sys.argv[2])
    elif sys.argv[1] == "png":
        png(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]) if len(sys.argv) > 5 else None)
    else:
        sys.exit("usage: check_xlsx.py dump <xlsx> | png <path> <w> <h> [dpi]")


if __name__ == "__main__":
    main()
