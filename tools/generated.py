"""Writes or checks the files a generator tool makes.

Each tool builds its files in memory as {path below resources/: text or bytes} and hands them to
run(): without options they are written; with --check nothing is written and the committed files are
compared with them. A file the tool makes that differs or is missing, and a file that matches one
of the tool's own patterns but that it no longer makes, are named; the exit status is then 1.
"""
import argparse
import glob
import os
import sys

RESOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))


def check(files, owned, root=RESOURCES, same=None, label="resources"):
    """Returns the problems: one line per file that differs, is missing or is extra.

    `same(committed, made)` says whether two contents match when byte equality is too strict
    (pictures whose compressed bytes may differ for the same pixels); `label` names the root.
    """
    problems = []
    for rel in sorted(files):
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            problems.append(f"missing: {label}/{rel}")
            continue
        committed = read(path, files[rel])
        if committed != files[rel] and not (same and same(committed, files[rel])):
            problems.append(f"differs: {label}/{rel}")
    for pattern in owned:
        for path in sorted(glob.glob(os.path.join(root, pattern), recursive=True)):
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel not in files:
                problems.append(f"extra: {label}/{rel} (not made by the tool)")
    return problems


def read(path, like):
    """The file as text, or as bytes when the tool makes bytes (sounds)."""
    if isinstance(like, bytes):
        with open(path, "rb") as f:
            return f.read()
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def write(files, root=RESOURCES):
    for rel, content in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        binary = isinstance(content, bytes)
        with open(path, "wb") if binary else open(path, "w", encoding="utf-8", newline="") as f:
            f.write(content)


def run(argv, tool, files, owned, root=RESOURCES, same=None, label="resources"):
    """The command line shared by the generators: write everything, or --check it."""
    parser = argparse.ArgumentParser(prog=tool)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 naming each committed file that differs from what the tool makes")
    args = parser.parse_args(argv)
    if not args.check:
        write(files, root)
        return 0
    problems = check(files, owned, root, same, label)
    for p in problems:
        print(f"{tool} --check: {p}", file=sys.stderr)
    if problems:
        print(f"{tool} --check: {len(problems)} file(s) out of date; run {tool} to regenerate", file=sys.stderr)
        return 1
    print(f"{tool} --check: {len(files)} files up to date")
    return 0
