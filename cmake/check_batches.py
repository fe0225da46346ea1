#!/usr/bin/env python3
"""Checks that the members of one target's batches share no name of their own.

The files of a library or a test program are compiled in batches: a batch includes several
.cpp files into one translation unit. A name a file keeps to itself (in an unnamed namespace,
declared static, or a constant at namespace scope) is then seen by every later member of its
batch, so two members with the same such name break the batch; and which files share a batch
changes whenever a file is added or renamed. So the rule holds for the whole target: no two of
its batched files define the same file-local name (in the same namespace), whatever batch
they are in now.

    check_batches.py <list file>

The list file holds one batch file per line, a generated .cpp that includes its members by
their path relative to itself (`#include "../../src/x/y.cpp"`). Batch files named
<target>_<n>.cpp belong to target <target>. Exit code 1 names every clash with both files.
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
TOKEN = re.compile(r"""[A-Za-z_]\w*|\d[\w.']*|::|->|<<=|>>=|[{}()\[\];,<>=]|\S""")
CLASS_KEYS = {"struct", "class", "union", "enum"}
SPECIFIERS = {"static", "inline", "constexpr", "constinit", "const", "volatile", "extern",
              "thread_local", "mutable", "[[", "]]", "maybe_unused", "nodiscard", "noreturn",
              "unsigned", "signed", "long", "short", "int", "char", "bool", "float", "double",
              "void", "auto", "consteval"}


def strip(text):
    """The text without comments, string and character literals and preprocessor lines; the
    macro names that stay defined at the end of the file are returned as well."""
    out = []
    defines = {}
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            directive = text[i:k]
            m = re.match(r"#\s*define\s+([A-Za-z_]\w*)", directive)
            if m:
                defines[m.group(1)] = True
            m = re.match(r"#\s*undef\s+([A-Za-z_]\w*)", directive)
            if m:
                defines.pop(m.group(1), None)
            out.append("\n")
            i = k + 1
            line_start = True
            continue
        line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            i = n if k < 0 else k + 2
            out.append(" ")
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(', text[i:i + 24])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', i + m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""')
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out), set(defines)


def declared_name(head):
    """The name a declaration at namespace scope introduces (tokens up to its end or its
    body), or None for what introduces no name of its own."""
    toks = list(head)
    # template<...> prefix
    while toks and toks[0] == "template":
        depth = 0
        j = 1
        while j < len(toks):
            if toks[j] == "<":
                depth += 1
            elif toks[j] == ">":
                depth -= 1
                if depth == 0:
                    break
            j += 1
        toks = toks[j + 1:]
    if not toks:
        return None
    if toks[0] in ("using",):
        if len(toks) > 2 and toks[1] != "namespace" and toks[2] == "=":
            return toks[1]
        return None
    if toks[0] in ("namespace", "static_assert", "extern", "friend", "return"):
        return None
    if toks[0] == "typedef":
        names = [t for t in toks if IDENT.fullmatch(t)]
        return names[-1] if names else None
    k = 0
    while k < len(toks) and toks[k] in ("static", "inline", "constexpr", "const", "[[", "]]", "maybe_unused"):
        k += 1
    if k < len(toks) and toks[k] in CLASS_KEYS:
        j = k + 1
        if j < len(toks) and toks[j] in ("class", "struct"):
            j += 1
        while j < len(toks) and toks[j] in ("[[", "]]", "nodiscard", "maybe_unused"):
            j += 1
        if j < len(toks) and IDENT.fullmatch(toks[j]):
            # `struct X {...} x;` names X; `struct X x;` would name x, rare enough to ignore
            return toks[j]
        return None
    # The first '(' , '=', '{' or '[' at the top level ends the name (a function, a variable).
    depth = 0
    for j, t in enumerate(toks):
        if t == "<":
            depth += 1
        elif t == ">":
            depth = max(0, depth - 1)
        elif depth == 0 and t in ("(", "=", "{", "[", ";", ":"):
            if t == "[" and j + 1 < len(toks) and toks[j + 1] == "[":
                continue
            if j == 0:
                return None
            prev = toks[j - 1]
            if t == "(" and (prev in ("]", ")") or j < 2):
                return None  # a call at namespace scope (a macro such as TEST), not a definition
            if j >= 2 and toks[j - 2] in ("::", "operator", "~", "."):
                return None  # a member defined outside its class, an operator
            if prev == "operator" or not IDENT.fullmatch(prev) or prev in SPECIFIERS:
                return None
            if t == "[" and j >= 2 and toks[j - 2] == "auto":
                return None  # structured binding
            return prev
    return None


def local_names(path):
    """{(namespace, name): line} of the file-local names defined in `path`."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text, macros = strip(f.read())
    names = {("#define", m): 0 for m in macros}
    # Scopes: (kind, namespace name). kind: 'ns', 'anon', 'class', 'block'.
    stack = []
    head = []
    head_line = 1
    line = 1
    pos = 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", pos, m.start())
        pos = m.start()
        t = m.group(0)
        at_ns_scope = all(k in ("ns", "anon") for k, _ in stack)
        if t == "{":
            if not at_ns_scope:
                stack.append(("block", ""))
                continue
            if head and head[0] == "namespace":
                if len(head) == 1 or head[1] == "inline" and len(head) == 2:
                    stack.append(("anon", ""))
                else:
                    stack.append(("ns", "".join(head[1:])))
                head = []
                continue
            if head[:2] == ["extern", '""']:
                stack.append(("ns", ""))
                head = []
                continue
            name = declared_name(head)
            internal = any(k == "anon" for k, _ in stack) or "static" in head[:3]
            kind = "class" if any(x in CLASS_KEYS for x in head[:3]) else "block"
            if "(" in head or "=" in head:
                kind = "block"
            if name and internal:
                key = ("::".join(n for k, n in stack if k == "ns"), name)
                names.setdefault(key, head_line)
            stack.append((kind, ""))
            head = []
            continue
        if t == "}":
            if stack:
                kind, _ = stack.pop()
                if kind in ("ns", "anon"):
                    head = []
                elif all(k in ("ns", "anon") for k, _ in stack):
                    # after a body: `struct X {...};`, `auto f = [] {...};` continue the statement
                    head = head if kind == "class" or "=" in head else []
                    if kind == "class":
                        head = ["__body__"]
            continue
        if not at_ns_scope:
            continue
        if t == ";":
            if head and head != ["__body__"]:
                name = declared_name(head)
                anon = any(k == "anon" for k, _ in stack)
                static = "static" in head[:3]
                constant = ("constexpr" in head[:3] or head[:1] == ["const"]) and "(" not in head[:4]
                if name and (anon or static or constant):
                    key = ("::".join(n for k, n in stack if k == "ns"), name)
                    names.setdefault(key, head_line)
            head = []
            continue
        if not head or head == ["__body__"]:
            head = []
            head_line = line
        head.append(t)
    return names


def members(batch):
    base = os.path.dirname(batch)
    with open(batch, encoding="utf-8") as f:
        return [os.path.normpath(os.path.join(base, m)) for m in re.findall(r'#include "([^"]+)"', f.read())]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        batches = [b.strip() for b in f if b.strip()]
    targets = {}
    for b in batches:
        target = re.sub(r"_\d+\.cpp$", "", os.path.basename(b))
        targets.setdefault((os.path.dirname(b), target), []).extend(members(b))
    clashes = []
    for (_, target), files in sorted(targets.items()):
        seen = {}
        for path in files:
            for key, line in sorted(local_names(path).items()):
                if key in seen and seen[key][0] != path:
                    first, first_line = seen[key]
                    ns, name = key
                    what = f"macro {name}" if ns == "#define" else (f"{ns}::{name}" if ns else name)
                    clashes.append(f"{first}:{first_line}: {path}:{line}: both define '{what}' "
                                   f"(target {target}); give one of them another name")
                else:
                    seen.setdefault(key, (path, line))
    for c in clashes:
        print(c, file=sys.stderr)
    if clashes:
        print(f"{len(clashes)} name(s) defined by two files of one target's batches", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
