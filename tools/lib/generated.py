"""Writes or checks the files a generator makes.

Each generator builds its files in memory as {path below its root: text or bytes}; run() writes
them, or with check=True writes nothing and compares the committed files with them. A file the
generator makes that differs or is missing, and a file that matches one of the generator's own
patterns but that it no longer makes, are named; the result is then 1.
"""
import dataclasses
import glob
import os
import sys
from typing import Callable, Optional

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")


@dataclasses.dataclass(frozen=True)
class Generator:
    """One generator as tools/generate.py runs it.

    `make()` returns every file, `owned` the glob patterns (below `root`) of the files that are the
    generator's alone, so one it no longer makes is named. `same(committed, made)` says whether two
    contents match when byte equality is too strict (pictures whose compressed bytes may differ for
    the same pixels, sounds another encoder codes differently); `label` names the root in messages.
    """
    about: str
    make: Callable[[], dict]
    owned: list
    root: str = RESOURCES
    label: str = "resources"
    same: Optional[Callable[[bytes, bytes], bool]] = None


def check_files(files, owned, root=RESOURCES, same=None, label="resources"):
    """Returns the problems: one line per file that differs, is missing or is extra."""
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
                problems.append(f"extra: {label}/{rel} (not made by its generator)")
    return problems


def read(path, like):
    """The file as text, or as bytes when the generator makes bytes (sounds, icons)."""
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


def run(name, generator, check=False):
    """Writes what `generator` makes, or with check=True names what is out of date; 0, or 1 when something is."""
    files = generator.make()
    if not check:
        write(files, generator.root)
        print(f"{name}: {len(files)} files written")
        return 0
    problems = check_files(files, generator.owned, generator.root, generator.same, generator.label)
    for p in problems:
        print(f"{name}: {p}", file=sys.stderr)
    if problems:
        print(f"{name}: {len(problems)} file(s) out of date", file=sys.stderr)
        return 1
    print(f"{name}: {len(files)} files up to date")
    return 0
