#!/usr/bin/env python3
"""Fails when code outside the records and platform layers names a record field by its offset.

Every byte-image record declares its fields once in src/records (records/recordfields.h), and
code elsewhere reaches a field only through the accessors that declaration makes. This check
looks for calls of the offset accessors of rec::RecordImage (u8, i16, i32, sng, dbl, raw,
variant, entryOffset and their setters, and text / setText with an offset) in every source
below src and tests, apart from src/records, src/platform, the tests that check the byte
layout itself (tests/records, tests/platform) and the test helper that fills a whole layout.

Usage: check_record_offsets.py <project folder>
"""
import pathlib
import re
import sys

from sourcecheck import line_of, report, source_files

ALLOWED = ("src/records/", "src/platform/", "tests/records/", "tests/platform/", "tests/support/testsupport.h")
FOLDERS = ("src", "tests")

# Calls that always take an offset.
OFFSET_CALL = re.compile(
    r"(?:\.|->)\s*(u8|i16|i32|sng|dbl|setU8|setI16|setI32|setSng|setDbl|raw|setRaw|variant|setVariant|entryOffset)\s*\(")
# text(offset) and setText(offset, value): the record's forms, told from the text calls of
# widgets (setText(value), setText(row, column, value)) by their arguments.
TEXT_CALL = re.compile(r"(?:\.|->)\s*(text|setText)\s*\(")
OFFSET_LIKE = re.compile(r"^(?:\d+|[\w:]*\bk[A-Z]\w*|\w*[Oo]ffset\w*)(?:\s*[-+*]\s*(?:\d+|\w+))*$")


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at `start`."""
    depth, args, cur, i = 0, [], "", start
    while i < len(text):
        ch = text[i]
        if ch in "([{":
            depth += 1
            if depth > 1:
                cur += ch
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                args.append(cur.strip())
                return [a for a in args if a]
            cur += ch
        elif ch == "," and depth == 1:
            args.append(cur.strip())
            cur = ""
        elif ch in "\"'":
            end = text.find(ch, i + 1)
            while end > 0 and text[end - 1] == "\\":
                end = text.find(ch, end + 1)
            cur += text[i:end + 1]
            i = end
        else:
            cur += ch
        i += 1
    return args


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def main():
    root = pathlib.Path(sys.argv[1])
    errors = []
    for path, rel in source_files(root, FOLDERS):
        if rel.startswith(ALLOWED):
            continue
        text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
        for m in OFFSET_CALL.finditer(text):
            errors.append(f"{rel}:{line_of(text, m.start())}: {m.group(1)}(…) names a record field by its offset")
        for m in TEXT_CALL.finditer(text):
            args = arguments(text, m.end() - 1)
            want = 1 if m.group(1) == "text" else 2
            if len(args) == want and OFFSET_LIKE.match(args[0]):
                errors.append(f"{rel}:{line_of(text, m.start())}: {m.group(1)}({args[0]}, …) names a record "
                              "field by its offset")
    return report("Record field check failed: use the field's accessor (records/<record>.fields)", errors)


if __name__ == "__main__":
    sys.exit(main())
