#!/usr/bin/python3
"""Reads a .docx file the way another program would and prints what it finds as JSON.

  docx_report.py <file.docx>

Independent of the program's writer: the package is opened with zipfile, every XML part is
parsed on its own (well-formedness), and the text is read with python-docx (python3-docx).
Printed keys:
  bad_parts      XML parts that do not parse, with the parser's message
  paragraphs     texts of the body's paragraphs, in order
  tables         per table, the texts of its cells by row
  placeholders   every "#name#" left anywhere in the document's text
  sections       page width/height and margins in millimetres, orientation, first-page flag
  footers        texts of the footers of the first section
  page_field     true when a footer holds a PAGE field
  page_breaks    number of page breaks in the body
  pictures       inline pictures: width and height in millimetres
  media          names of the media parts
  row_borders    per table, per row: the borders set on every cell of the row ("top:6": side and
                 width in eighths of a point)
  table_borders  per table: the borders of the table's own properties
"""
import json
import re
import sys
import zipfile
import xml.dom.minidom

import docx

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
EMU_PER_MM = 36000


def mm(emu):
    return None if emu is None else round(emu / EMU_PER_MM, 1)


def borders_of(element, path):
    found = element.find(path)
    if found is None:
        return []
    return sorted(f'{child.tag.replace(W, "")}:{child.get(W + "sz")}' for child in found
                  if child.get(W + "val") not in (None, "nil", "none"))


def main():
    path = sys.argv[1]
    out = {"bad_parts": [], "media": []}
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if name.endswith(".xml") or name.endswith(".rels"):
                try:
                    xml.dom.minidom.parseString(z.read(name))
                except Exception as e:
                    out["bad_parts"].append(f"{name}: {e}")
            if name.startswith("word/media/"):
                out["media"].append(name)
        footer_xml = "".join(z.read(n).decode("utf-8") for n in z.namelist() if n.startswith("word/footer"))
        document_xml = z.read("word/document.xml").decode("utf-8")
    out["page_field"] = bool(re.search(r"<w:instrText[^>]*>\s*PAGE\s*<", footer_xml))
    out["page_breaks"] = len(re.findall(r'<w:br w:type="page"/>', document_xml))

    d = docx.Document(path)
    out["paragraphs"] = [p.text for p in d.paragraphs]
    out["tables"] = [[[c.text for c in row.cells] for row in t.rows] for t in d.tables]
    texts = out["paragraphs"] + [c for t in out["tables"] for r in t for c in r]
    out["placeholders"] = sorted(set(m for t in texts for m in re.findall(r"#[^#\s]{1,64}#", t)))
    out["sections"] = []
    out["footers"] = []
    for s in d.sections:
        out["sections"].append({
            "width": mm(s.page_width), "height": mm(s.page_height),
            "top": mm(s.top_margin), "bottom": mm(s.bottom_margin),
            "left": mm(s.left_margin), "right": mm(s.right_margin),
            "header": mm(s.header_distance), "footer": mm(s.footer_distance),
            "landscape": s.orientation == 1,
            "first_page_different": s.different_first_page_header_footer,
        })
    if d.sections:
        out["footers"] = [p.text for p in d.sections[0].footer.paragraphs]
    out["pictures"] = [{"width": mm(s.width), "height": mm(s.height)} for s in d.inline_shapes]
    out["row_borders"] = []
    out["table_borders"] = []
    for t in d.tables:
        rows = []
        for tr in t._tbl.tr_lst:
            cells = [borders_of(tc, f"{W}tcPr/{W}tcBorders") for tc in tr.tc_lst]
            common = sorted(set.intersection(*map(set, cells))) if cells else []
            rows.append(common)
        out["row_borders"].append(rows)
        out["table_borders"].append(borders_of(t._tbl, f"{W}tblPr/{W}tblBorders"))
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
