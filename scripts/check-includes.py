#!/usr/bin/env python3
"""Compiles every source and header of the game, its tests and benchmarks once without the
precompiled headers, for syntax only: a file that uses a library the precompiled header brings in
(the JSON library, Box2D, the standard headers) without including it builds with them and fails
here. Each header is compiled alone, with the flags of the sources beside it.

usage: check-includes.py BUILD_DIR [-j JOBS] [--timeout SECONDS] [--headers-only]
BUILD_DIR is a configured build (its compile_commands.json); nothing in it is written. With
--headers-only it compiles the headers alone and leaves the sources to a build made without the
precompiled headers (CI's sanitizer build is one).
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import time

# The folders whose files are compiled with the precompiled headers.
CHECKED = ("src/", "tests/", "bench/", "fuzz/")


def syntax_only(command, source, header=None):
    """The compile command of `source` without the precompiled header and without an output;
    with `header`, compiling that header alone instead."""
    args = shlex.split(command)
    out = []
    i = 0
    while i < len(args):
        a = args[i]
        if a == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            i += 2
            continue
        if a in ("-o", "-MT", "-MF"):
            i += 2
            continue
        if a in ("-c", "-MD", "-Winvalid-pch"):
            i += 1
            continue
        if header and a == source:
            out += ["-include", header, "-x", "c++", "/dev/null"]
        else:
            out.append(a)
        i += 1
    return out + ["-fsyntax-only"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=float, default=900, help="for the whole check (default 900)")
    parser.add_argument("--headers-only", action="store_true", help="compile each header alone, not the sources")
    opts = parser.parse_args()

    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    database = os.path.join(opts.build_dir, "compile_commands.json")
    try:
        with open(database, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError) as e:
        print(f"{database}: {e}", file=sys.stderr)
        return 2
    units = []
    sources = {}  # folder -> a source in or under it, whose flags the folder's headers take
    for e in entries:
        rel = os.path.relpath(os.path.realpath(e["file"]), root)
        if rel.startswith(CHECKED) and "command" in e:
            if not opts.headers_only:
                units.append((rel, e["directory"], syntax_only(e["command"], e["file"])))
            folder = os.path.dirname(rel)
            while folder:
                sources.setdefault(folder, e)
                folder = os.path.dirname(folder)
    if not sources:
        print(f"{database} lists none of the game's sources", file=sys.stderr)
        return 2
    for top in CHECKED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(f for f in files if f.endswith(".h")):
                rel = os.path.relpath(os.path.join(folder, name), root)
                # The flags of the nearest source.
                near = os.path.dirname(rel)
                while near and near not in sources:
                    near = os.path.dirname(near)
                if near in sources:
                    e = sources[near]
                    units.append((rel, e["directory"], syntax_only(e["command"], e["file"], os.path.join(root, rel))))

    start = time.monotonic()
    deadline = start + opts.timeout

    def check(unit):
        rel, directory, args = unit
        left = deadline - time.monotonic()
        if left <= 0:
            return rel, None
        try:
            p = subprocess.run(args, cwd=directory, capture_output=True, text=True, timeout=left)
        except subprocess.TimeoutExpired:
            return rel, None
        return rel, (p.returncode, p.stderr)

    failed, unfinished = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for rel, result in pool.map(check, units):
            if result is None:
                unfinished.append(rel)
            elif result[0] != 0:
                failed.append(rel)
                sys.stderr.write(result[1])
    took = time.monotonic() - start
    if unfinished:
        print(f"{len(unfinished)} files not checked within {opts.timeout:.0f} s, {unfinished[0]} among them",
              file=sys.stderr)
        return 1
    if failed:
        print(f"{len(failed)} files do not build without the precompiled headers: {', '.join(failed)}",
              file=sys.stderr)
        return 1
    what = "headers build alone" if opts.headers_only else "sources and headers build"
    print(f"{len(units)} {what} without the precompiled headers ({took:.0f} s, {opts.jobs} jobs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
