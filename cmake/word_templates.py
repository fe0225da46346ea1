#!/usr/bin/env python3
"""Zips the Word templates, kept in the repository as readable WordprocessingML, into .docx files.

A template is a folder holding word/document.xml (and, when it has them, word/styles.xml and
the package's other parts). The package parts a hand-written template may leave out
([Content_Types].xml, _rels/.rels, word/_rels/document.xml.rels) are supplied here. Every XML
part must be well-formed, else the build stops naming the file.

  word_templates.py zip <template root> <output folder>
      every template folder below <template root> becomes <output folder>/<its path>.docx
  word_templates.py stage <assets folder> <template root> <output folder>
      <output folder> becomes a copy of <assets folder> with the zipped templates added: the
      assets tree the program provisions its folder from

The archives are reproducible: fixed time stamps, parts in name order after [Content_Types].xml.
"""
import filecmp
import os
import shutil
import sys
import xml.dom.minidom
import zipfile

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Default Extension="png" ContentType="image/png"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
{styles}</Types>
"""
STYLES_TYPE = ('<Override PartName="/word/styles.xml" ContentType='
               '"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>\n')
PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>
"""
DOCUMENT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
{styles}</Relationships>
"""
STYLES_REL = ('<Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/'
              '2006/relationships/styles" Target="styles.xml"/>\n')
STAMP = (1980, 1, 1, 0, 0, 0)


def template_folders(root):
    """Folders below root that hold word/document.xml, as paths relative to root."""
    found = []
    if not os.path.isdir(root):
        return found
    for here, dirs, _files in os.walk(root):
        dirs.sort()
        if os.path.isfile(os.path.join(here, "word", "document.xml")):
            found.append(os.path.relpath(here, root))
            dirs[:] = []  # a template's own folders are its parts
    return found


def package_parts(folder):
    parts = {}
    for here, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(here, name)
            rel = os.path.relpath(path, folder).replace(os.sep, "/")
            with open(path, "rb") as f:
                data = f.read()
            if rel.endswith(".xml") or rel.endswith(".rels"):
                try:
                    xml.dom.minidom.parseString(data)
                except Exception as e:  # the build names the broken part
                    sys.exit(f"word_templates: {path}: not well-formed XML: {e}")
            parts[rel] = data
    has_styles = "word/styles.xml" in parts
    parts.setdefault("[Content_Types].xml",
                     CONTENT_TYPES.format(styles=STYLES_TYPE if has_styles else "").encode())
    parts.setdefault("_rels/.rels", PACKAGE_RELS.encode())
    parts.setdefault("word/_rels/document.xml.rels",
                     DOCUMENT_RELS.format(styles=STYLES_REL if has_styles else "").encode())
    return parts


def zip_template(folder, target):
    parts = package_parts(folder)
    names = ["[Content_Types].xml"] + sorted(n for n in parts if n != "[Content_Types].xml")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    temp = target + ".part"
    with zipfile.ZipFile(temp, "w", zipfile.ZIP_DEFLATED) as z:
        for name in names:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, parts[name])
    if os.path.exists(target) and filecmp.cmp(temp, target, shallow=False):
        os.remove(temp)
    else:
        os.replace(temp, target)
    return target


def zip_all(root, out):
    written = set()
    for rel in template_folders(root):
        written.add(os.path.normpath(zip_template(os.path.join(root, rel), os.path.join(out, rel + ".docx"))))
    return written


def stage(assets, root, out):
    keep = set()
    for here, dirs, files in os.walk(assets):
        dirs.sort()
        for name in files:
            source = os.path.join(here, name)
            target = os.path.join(out, os.path.relpath(source, assets))
            keep.add(os.path.normpath(target))
            if os.path.exists(target) and filecmp.cmp(source, target, shallow=False):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)
    keep |= zip_all(root, out)
    for here, _dirs, files in os.walk(out):  # files no longer shipped leave the copy too
        for name in files:
            path = os.path.normpath(os.path.join(here, name))
            if path not in keep:
                os.remove(path)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "zip":
        zip_all(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "stage":
        stage(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
