#!/usr/bin/python3
"""Opens every file the engineer's day wrote with a reader other than our writers and prints one
line per file; the exit code is 1 when any of them cannot be read or says nothing.

    check_day_outputs.py <file>[::<text>] ...

    .xlsx  openpyxl: the sheets and the cells that hold a value
    .docx  python-docx: the text of the paragraphs and of the tables
    .pdf   pdfinfo (pages) and pdftotext (the text of every page)
    .dxf   ezdxf: the entities of the model space and the layers they lie on
    .avi   check_avi.py beside this script (the frames of the movie)
    .tw16  only that it is there and not empty

With "::<text>" the text must be found in what the reader read (a cell, a paragraph, a page).
"""
import os
import subprocess
import sys


def xlsx(path):
    from openpyxl import load_workbook

    wb = load_workbook(path)
    texts = []
    for ws in wb.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    texts.append(str(c.value))
    return "sheets=%d cells=%d" % (len(wb.worksheets), len(texts)), "\n".join(texts), len(texts) > 0


def docx(path):
    import docx as pydocx

    doc = pydocx.Document(path)
    texts = [p.text for p in doc.paragraphs]
    for t in doc.tables:
        for row in t.rows:
            for cell in row.cells:
                texts.append(cell.text)
    text = "\n".join(x for x in texts if x)
    return "paragraphs=%d tables=%d chars=%d" % (len(doc.paragraphs), len(doc.tables), len(text)), text, len(text) > 0


def pdf(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True)
    pages = 0
    for line in info.stdout.splitlines():
        if line.startswith("Pages:"):
            pages = int(line[6:].strip())
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout
    return "pages=%d chars=%d" % (pages, len(text.strip())), text, info.returncode == 0 and pages > 0 and text.strip() != ""


def dxf(path):
    import ezdxf

    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    entities = list(msp)
    layers = sorted({e.dxf.layer for e in entities})
    texts = [e.dxf.text for e in entities if e.dxftype() == "TEXT"]
    texts += [e.text for e in entities if e.dxftype() == "MTEXT"]
    return "entities=%d layers=%d" % (len(entities), len(layers)), "\n".join(texts), len(entities) > 0


def avi(path):
    here = os.path.dirname(os.path.abspath(__file__))
    r = subprocess.run([sys.executable, os.path.join(here, "check_avi.py"), path], capture_output=True, text=True)
    return r.stdout.strip() or r.stderr.strip(), "", r.returncode == 0


def plain(path):
    size = os.path.getsize(path)
    return "bytes=%d" % size, "", size > 0


READERS = {".xlsx": xlsx, ".docx": docx, ".pdf": pdf, ".dxf": dxf, ".avi": avi, ".tw16": plain}


def main(args):
    failed = False
    for arg in args:
        path, _, needle = arg.partition("::")
        name = os.path.basename(path)
        reader = READERS.get(os.path.splitext(path)[1].lower())
        if reader is None:
            print("%s: no reader for this kind of file" % name)
            failed = True
            continue
        if not os.path.isfile(path):
            print("%s: missing" % name)
            failed = True
            continue
        try:
            summary, text, ok = reader(path)
        except Exception as e:  # any reader's refusal is the finding
            print("%s: unreadable: %s" % (name, e))
            failed = True
            continue
        if needle and needle not in text:
            print("%s: %s, without \"%s\"" % (name, summary, needle))
            failed = True
        elif not ok:
            print("%s: %s, empty" % (name, summary))
            failed = True
        else:
            print("%s: %s" % (name, summary))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
