#!/usr/bin/env python3
"""Fails when code outside the platform layer opens a file for reading by itself.

Every read of a file from outside goes through the one bounded reader (platform/boundedfile:
refused by its size before it is read, a FIFO or a device refused unopened). This check looks,
in every source below src and tools apart from the platform layer's own files (src/platform/,
not its folders), for the ways C++ and Qt open a file for reading:

  - a QIODevice opened with ReadOnly or ReadWrite (QFile::open, file.open(QIODevice::ReadOnly));
  - std::ifstream, std::fstream, std::filebuf (and their wide and basic_ forms);
  - fopen, fopen64 and freopen with a mode that reads ("r" or "+") or is not a literal;
  - the system's open and openat with O_RDONLY or O_RDWR;
  - QFile::copy, which reads its source whole (savefile::copyOver copies through the bounded
    reader).

An opening that reads no bytes from outside (a file of the kernel, a buffer in memory) is listed
below with its reason, by its file and a text of its statement; a listed opening that is no
longer there fails the check too, so the list stays true.

Usage: check_file_reads.py <project folder>
"""
import pathlib
import re
import sys

from sourcecheck import line_of, report, source_files

FOLDERS = ("src", "tools")
PLATFORM = "src/platform/"

# (file, a text of the statement): the reason it is no read of outside bytes.
LISTED = {
    ("src/projectfile/saveenv.cpp", 'QFile f(QStringLiteral("/proc/meminfo"));'):
        "the kernel's memory figures: a file of the kernel, not of a user, whose size the system "
        "gives as 0 (so it cannot be read at its size)",
    ("src/masterdb/basdb.cpp", "fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);"):
        "a master database opened only to ask the kernel about its locks (F_GETLK): nothing of "
        "it is read",
    ("src/links/trelinlibrary.cpp", "const int source = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);"):
        "the bridge library the loader has loaded already, copied by the kernel (sendfile) into a "
        "memory file that the loader loads as another instance: the program reads none of its bytes",
}

OPEN_CALL = re.compile(r"\b(open|openat|open64|fopen|fopen64|freopen)\s*\(")
READ_MODE = re.compile(r"\b(?:QIODevice|QIODeviceBase|QFile|QFileDevice)::(?:ReadOnly|ReadWrite)\b")
SYS_READ_FLAG = re.compile(r"\bO_(?:RDONLY|RDWR)\b")
STREAM = re.compile(r"\b(?:basic_ifstream|basic_fstream|w?ifstream|w?fstream|basic_filebuf|filebuf)\b")
COPY = re.compile(r"\bQFile::copy\s*\(")


TOKEN = re.compile(r'''(?P<raw>\bR"(?P<delim>[^(\s"]*)\(.*?\)(?P=delim)")|(?P<line>//[^\n]*)|(?P<block>/\*.*?\*/)'''
                   r'''|(?P<text>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')''', re.S)


def blank(text, strings):
    """The text with its comments blanked, and with `strings` the contents of its string and
    character literals too (their quotes, every position and line break kept)."""

    def spaces(t):
        return " " * len(t) if "\n" not in t else re.sub(r"[^\n]", " ", t)

    def one(m):
        t = m.group(0)
        if m.group("line") or m.group("block"):
            return spaces(t)
        if not strings:
            return t
        if m.group("raw"):
            return spaces(t)
        return t[0] + spaces(t[1:-1]) + t[-1]

    return TOKEN.sub(one, text)


def arguments(text, start):
    """The text between the '(' at `start` and its ')'."""
    depth, i = 0, start
    while i < len(text):
        ch = text[i]
        if ch in "\"'":
            j = i + 1
            while j < len(text) and text[j] != ch:
                j += 2 if text[j] == "\\" else 1
            i = j
        elif ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
        i += 1
    return text[start + 1:]


def reads_by_mode(args):
    """Whether an fopen's arguments open for reading: its last argument is the mode."""
    literals = re.findall(r'"((?:[^"\\]|\\.)*)"\s*$', args.strip())
    if not literals:
        return True  # a mode that is not a literal may read
    mode = literals[-1]
    return "r" in mode or "+" in mode


def findings(raw):
    """(line, what) of every opening for reading in the source text `raw`."""
    text = blank(raw, strings=True)   # where the code is
    literal = blank(raw, strings=False)  # the same, its texts kept: an fopen's mode
    found = []

    def add(pos, what):
        found.append((line_of(text, pos), what))

    for m in OPEN_CALL.finditer(text):
        name = m.group(1)
        if name.startswith(("fopen", "freopen")):
            if reads_by_mode(arguments(literal, m.end() - 1)):
                add(m.start(), f"a file opened for reading ({name})")
            continue
        args = arguments(text, m.end() - 1)
        if READ_MODE.search(args):
            add(m.start(), "a file opened for reading (QIODevice::open with ReadOnly or ReadWrite)")
        elif SYS_READ_FLAG.search(args):
            add(m.start(), f"a file opened for reading ({name} with O_RDONLY or O_RDWR)")
    if "stream" in text or "filebuf" in text:
        for m in STREAM.finditer(text):
            start = text.rfind("\n", 0, m.start()) + 1
            if not text[start:m.start()].lstrip().startswith("#"):  # an #include reads nothing
                add(m.start(), f"a file stream ({m.group(0)})")
    if "QFile::copy" in text:
        for m in COPY.finditer(text):
            add(m.start(), "a file copied (QFile::copy reads its source)")
    return found


def listed_reason(rel, lines, line):
    """The reason of the listing that covers the statement at `line`, or None."""
    # The statement: its line and the two before it (an opening often follows its file).
    statement = "\n".join(lines[max(0, line - 3):line])
    for (path, snippet), reason in LISTED.items():
        if path == rel and snippet in statement:
            return (path, snippet)
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    errors = []
    used = set()
    for path, rel in source_files(root, FOLDERS, (".cpp", ".h", ".c")):
        if rel.startswith(PLATFORM) and "/" not in rel[len(PLATFORM):]:
            continue
        raw = path.read_text(encoding="utf-8", errors="replace")
        lines = raw.split("\n")
        for line, what in findings(raw):
            key = listed_reason(rel, lines, line)
            if key:
                used.add(key)
                continue
            errors.append(f"{rel}:{line}: {what} outside the one bounded reader")
    for key in LISTED:
        if key not in used:
            errors.append(f"{key[0]}: the listed opening \"{key[1]}\" is no longer there; "
                          "take it off the list in cmake/check_file_reads.py")
    return report("File read check failed: read a file from outside through platform/boundedfile "
                  "(boundedfile::read, boundedfile::readHead), which refuses it by its size before "
                  "reading and a FIFO or a device unopened; an opening that reads nothing from "
                  "outside is listed with its reason in cmake/check_file_reads.py", errors)


if __name__ == "__main__":
    sys.exit(main())
