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
itself, as a clean clone of it is), the change is every file that differs from the last commit
of the main branch this check passed on: the commit the tracked file RECORD names (a clean clone
finds it there), or the later one this build folder's last passing run recorded (STAMP beside the
compile database) when that one holds it. Files, not commits: whatever merges, fast-forwards and
rebases lie between, every file whose content differs is the change's. A RECORD whose commit HEAD
does not hold (the main line rewritten) counts from where the two histories part; one that names
no commit of the clone, or no RECORD at all, makes every member the change's. Never the commits'
dates nor the history's shape. What the working tree edits or adds beside them counts too. A run
on the branch main (or master) that passes writes HEAD into RECORD when it checked a member, for
the merges' commit to carry to the next clone; a branch of its own never writes it. Without a
base nothing is checked.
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
# base itself checked in this build folder.
STAMP = "alone-checked"
# The tracked record of the last commit of the main branch whose change passed: where a clean clone
# (a CI run) finds the commit it checks from. Lines starting with '#' are comments.
RECORD = "cmake/alone-checked"
# The branches whose passing run writes RECORD.
MAIN_BRANCHES = ("main", "master")
# The files whose change changes every batch: the batches' rules (size, order, precompiled headers).
BATCH_RULES = ("cmake/TelvorTargets.cmake",)
# The tree of an empty checkout: every file differs from it.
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


def recorded_commit(text):
    """The commit a record's text names (its first line that is not a comment), or ""."""
    for line in text.splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            return line
    return ""


def read_record(path):
    try:
        return recorded_commit(path.read_text(encoding="utf-8"))
    except OSError:
        return ""


def commit_of(checkout, name):
    """The full name of the commit `name` in the checkout, or None."""
    if not name:
        return None
    found = git(checkout, "rev-parse", "--verify", "-q", name + "^{commit}")
    return found.strip() if found else None


def holds(checkout, ancestor, commit="HEAD"):
    return git(checkout, "merge-base", "--is-ancestor", ancestor, commit) is not None


def landed_fork(checkout, stamp):
    """Where the change of a run whose HEAD is its base begins, and how it was found: the commit
    the tracked record names (the last commit of the main branch this check passed on), or the
    later one this build folder's stamp names when it holds the record's; where HEAD does not
    hold the record's commit, where their histories part; without a record that names a commit of
    this clone, the empty tree (every member). By the files alone, never the commits' dates nor
    the history's shape."""
    top = pathlib.Path((git(checkout, "rev-parse", "--show-toplevel") or str(checkout)).strip())
    named = read_record(top / RECORD)
    recorded = commit_of(checkout, named)
    local = commit_of(checkout, read_record(stamp))
    if local and holds(checkout, local) and (recorded is None or (local != recorded and holds(checkout, recorded, local))):
        return local, "since the last passing run of this check in this build folder"
    if recorded is None:
        if named:
            return EMPTY_TREE, f"the whole tree ({RECORD} names {named}, no commit of this clone)"
        return EMPTY_TREE, f"the whole tree (no commit recorded in {RECORD})"
    if holds(checkout, recorded):
        return recorded, f"since {recorded[:12]}, the last commit checked on the main branch ({RECORD})"
    fork = (git(checkout, "merge-base", recorded, "HEAD") or "").strip()
    if fork:
        return fork, (f"since {fork[:12]}, where HEAD's history parts from the last commit checked, "
                      f"{recorded[:12]} ({RECORD})")
    return EMPTY_TREE, f"the whole tree (HEAD shares no history with {recorded[:12]}, {RECORD})"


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


def record_on_main(checkout, commit):
    """Writes `commit` into the tracked record, its comments kept, when the checkout is on a main
    branch (a branch of its own never writes it) and the record names another commit."""
    if not commit:
        return
    branch = (git(checkout, "symbolic-ref", "-q", "--short", "HEAD") or "").strip()
    if branch not in MAIN_BRANCHES:
        return
    top = pathlib.Path((git(checkout, "rev-parse", "--show-toplevel") or str(checkout)).strip())
    path = top / RECORD
    try:
        text = path.read_text(encoding="utf-8")
    except OSError:
        text = ""
    if recorded_commit(text) == commit:
        return
    comments = [l for l in text.splitlines() if l.strip().startswith("#")]
    try:
        path.write_text("\n".join(comments + [commit]) + "\n", encoding="utf-8")
    except OSError:
        return
    print(f"{RECORD} now names {commit}: commit it, so that a clean clone checks from there.")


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
        # Only a run that checked a member moves the tracked record: one that found nothing to
        # check (the record's own commit, say) leaves it, and the checkout, as they are.
        record_on_main(pathlib.Path(args.changed), record)
    return report("Files that compile only in their batch:", errors)


if __name__ == "__main__":
    sys.exit(main())
