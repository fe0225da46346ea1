#!/usr/bin/env python3
"""Fails when a file of a batch compiles only thanks to the files before it in its batch.

The libraries and the test programs compile their files in batches (cmake/TelvorTargets.cmake):
a file that lacks an #include compiles as long as a file before it in its batch includes the
header, and stops the build once the batches change or with -DTELVOR_UNITY=OFF. This check
compiles members of the batches alone, syntax only, with the very command of their batch (its
flags, definitions, include folders and precompiled header), several at once, and names each
file that does not compile with the compiler's first errors.

    check_alone.py <compile_commands.json> [--jobs N] (--all | --changed <checkout> | --only PATH...)

--all checks every member (about half an hour on two cores: by hand, scripts/check-alone).
--changed checks the members of the change in the git checkout: those the change adds or edits
(committed or not) and those that include a header it takes code out of (an #include or a
declaration, which its includers may have used; a header whose change only adds, or edits
comments, leaves them as they compiled); every member when the change edits the rules of the
batches themselves (cmake/TelvorTargets.cmake: their size, order or precompiled headers decide
what a member's neighbours lend it). The change is what HEAD and the working tree hold against
the base, found as scripts/check-wording finds it ($TELVOR_CHANGE_BASE, the branch's upstream,
origin/main, origin/master, main, master). Where HEAD is its base (the run of the main branch
itself, as a clean clone of it is), the change is what landed since the last run of this check
that passed in this build folder (the commit it recorded, STAMP beside the compile database,
when HEAD still holds it), else since the last landing: HEAD's first-parent line back to the
first merge commit on it, that merge's branch included (a branch merged fast-forward is all on
that line; without a merge, the whole history). Never the commits' dates: a commit made long
before the one after it is as much the change's. What the working tree edits or adds beside
them counts too. Without a base nothing is checked.
--only checks the given files (absolute paths, or paths that end the members' paths).
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

from sourcecheck import report

MEMBER = re.compile(r'^#include "([^"]+)"\s*$', re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Lines of a compiler's answer worth showing: the errors and where they were required from.
ERROR_LINES = 12
BASES = ("origin/main", "origin/master", "main", "master")
# The record, beside the compile database, of the commit whose change the last passing run of the
# base itself checked: the next run of the base checks what landed after it.
STAMP = "alone-checked"
# The files whose change changes every batch: the batches' rules (size, order, precompiled headers).
BATCH_RULES = ("cmake/TelvorTargets.cmake",)
# The tree of an empty checkout, the fork of a history without a merge.
EMPTY_TREE = "4b825dc642cb6eb9a060e54bf8d69288fbee4904"


def batch_members(batch):
    """The members of a batch file, as absolute paths, in the batch's order."""
    text = batch.read_text(encoding="utf-8")
    return [(batch.parent / m).resolve() for m in MEMBER.findall(text)]


def alone_command(arguments, batch, member):
    """The batch's command turned into a syntax check of one member: the output and the batch
    dropped, every other argument kept (so that the precompiled header still fits)."""
    out = []
    skip = False
    for a in arguments:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or pathlib.Path(a) == batch:
            continue
        out.append(a)
    return out + ["-fsyntax-only", str(member)]


def include_folders(arguments):
    """The folders of the command's -I options."""
    folders = []
    for i, a in enumerate(arguments):
        if a == "-I" and i + 1 < len(arguments):
            folders.append(pathlib.Path(arguments[i + 1]))
        elif a.startswith("-I") and len(a) > 2:
            folders.append(pathlib.Path(a[2:]))
    return folders


def git(checkout, *args):
    p = subprocess.run(["git", "-C", str(checkout), *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                       text=True)
    return p.stdout if p.returncode == 0 else None


def change_base(checkout):
    """The commit the change is measured against, or None."""
    candidates = [os.environ.get("TELVOR_CHANGE_BASE", "")]
    candidates.append((git(checkout, "rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{upstream}") or "").strip())
    candidates.extend(BASES)
    for c in candidates:
        if c:
            commit = git(checkout, "rev-parse", "--verify", "-q", c + "^{commit}")
            if commit:
                return commit.strip()
            if c == candidates[0]:
                raise SystemExit(f"check_alone: the base {c} names no commit")
    return None


def takes_code_away(checkout, fork, name):
    """Whether the change takes a line of code (not a comment, not a blank) out of the file
    `name`, which the fork holds: an #include or a declaration its includers may have used."""
    diff = git(checkout, "diff", "--unified=0", fork, "--", name) or ""
    for line in diff.splitlines():
        if line.startswith("-") and not line.startswith("---"):
            code = line[1:].strip()
            if code and not code.startswith("//"):
                return True
    return False


def landed_fork(checkout, stamp):
    """Where what landed on the base since it was last checked begins, for a run whose HEAD is
    its base: the commit `stamp` names when HEAD holds it (the last passing run's), else the first
    parent of the first merge commit on HEAD's first-parent line (HEAD included), else the empty
    tree. By the history's shape alone, never the commits' dates."""
    try:
        recorded = stamp.read_text(encoding="utf-8").strip()
    except OSError:
        recorded = ""
    if recorded and git(checkout, "merge-base", "--is-ancestor", recorded, "HEAD") is not None:
        return recorded, "since the last passing run of this check in this build folder"
    merge = (git(checkout, "rev-list", "--first-parent", "--min-parents=2", "-n", "1", "HEAD") or "").strip()
    if merge:
        return merge + "^1", "since the last landing (the first merge on HEAD's first-parent line)"
    return EMPTY_TREE, "the whole history (HEAD's line has no merge)"


def changed_files(checkout, stamp):
    """(the files the change adds or edits, the headers it takes code out of, the commit to record
    once they pass or None), as absolute paths, or None without a base."""
    base = change_base(checkout)
    if base is None:
        return None
    fork = (git(checkout, "merge-base", base, "HEAD") or base).strip()
    head = (git(checkout, "rev-parse", "HEAD") or "").strip()
    record = None
    if fork == head:
        fork, what = landed_fork(checkout, stamp)
        record = head
        print(f"HEAD is its base: the change is what landed {what}, and the working tree's edits.")
    top = pathlib.Path((git(checkout, "rev-parse", "--show-toplevel") or str(checkout)).strip())
    edited = (git(checkout, "diff", "--name-only", "--diff-filter=MR", fork) or "").splitlines()
    added = (git(checkout, "diff", "--name-only", "--diff-filter=A", fork) or "").splitlines()
    added += (git(checkout, "ls-files", "--others", "--exclude-standard") or "").splitlines()
    files = {(top / n).resolve() for n in edited + added if n}
    narrowed = {(top / n).resolve() for n in edited
                if n and n.endswith((".h", ".hpp")) and takes_code_away(top, fork, n)}
    if any((top / r).resolve() in files for r in BATCH_RULES):
        print("The change edits the rules of the batches: every member is checked.")
        files = None
    return files, narrowed, record


def includes_one_of(member, arguments, headers):
    """Whether the member includes one of `headers` by name."""
    try:
        text = member.read_text(encoding="utf-8", errors="replace")
    except OSError:
        return False
    folders = [member.parent] + include_folders(arguments)
    for inc in INCLUDE.findall(text):
        for folder in folders:
            if (folder / inc).resolve() in headers:
                return True
    return False


def check(job):
    command, directory, member = job
    result = subprocess.run(command, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, errors="replace")
    if result.returncode == 0:
        return None
    lines = [l for l in result.stdout.splitlines() if "error" in l or "required from" in l]
    return member, lines[:ERROR_LINES] or result.stdout.splitlines()[:ERROR_LINES]


def remember(stamp, commit):
    """Records the commit whose change passed (a run of the base itself), for the next run."""
    if stamp is None or not commit:
        return
    try:
        stamp.write_text(commit + "\n", encoding="utf-8")
    except OSError:
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("database")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    what = parser.add_mutually_exclusive_group(required=True)
    what.add_argument("--all", action="store_true")
    what.add_argument("--changed", metavar="CHECKOUT")
    what.add_argument("--only", nargs="+")
    args = parser.parse_args()

    entries = json.load(open(args.database, encoding="utf-8"))
    jobs = []
    for e in entries:
        batch = pathlib.Path(e["file"])
        if "batches" not in batch.parts:
            continue
        arguments = e.get("arguments") or shlex.split(e["command"])
        for member in batch_members(batch):
            jobs.append((alone_command(arguments, batch, member), e["directory"], member))

    if args.only:
        wanted = {pathlib.Path(p).resolve() for p in args.only}
        jobs = [j for j in jobs if j[2] in wanted or any(j[2].as_posix().endswith("/" + p) for p in args.only)]
    elif args.changed:
        stamp = pathlib.Path(args.database).resolve().parent / STAMP
        change = changed_files(pathlib.Path(args.changed), stamp)
        if change is None:
            print("No base to measure the change against: nothing checked.")
            return 0
        changed, headers, record = change
        if changed is not None:
            jobs = [j for j in jobs if j[2] in changed or (headers and includes_one_of(j[2], j[0], headers))]
    if not jobs:
        print("No file of the batches to check.")
        remember(stamp if args.changed else None, record if args.changed else None)
        return 0

    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for failed in pool.map(check, jobs):
            if failed:
                member, lines = failed
                errors.append(f"{member}: does not compile alone (it leans on a file before it in its batch)")
                errors.extend("    " + l for l in lines)
    print(f"{len(jobs)} files of the batches checked alone.")
    if not errors and args.changed:
        remember(stamp, record)
    return report("Files that compile only in their batch:", errors)


if __name__ == "__main__":
    sys.exit(main())
