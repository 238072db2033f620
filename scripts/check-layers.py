#!/usr/bin/env python3
"""Checks who may include whom under src/, folder by folder, and prints the include graph.

    python3 scripts/check-layers.py [--graph] [--root DIR]

Every `#include "..."` of every .h and .cpp under src/ is read; a file in one folder may include
its own folder's headers and those of the folders LAYERS allows it, no other. The engine's
folders (platform/NAME) are floors: util at the bottom, core on it, the subsystems on those two
and on the subsystems LAYERS names below them, the window above what it draws, the engine at the
top; no engine folder includes a game folder. The game's folders may include the engine's and
the game folders listed for them. A new include outside the table fails, naming the file, the
line and the folders; a change of the table is a change of the house's floors, made here.
--graph prints the include graph by folder (files that include, per arrow) and exits 0.
"""
import argparse
import collections
import os
import re
import sys

# The engine's floors, bottom up. Each folder may include the folders listed for it.
PLATFORM = {
    "util": [],
    "core": ["util"],
    "time": ["core", "util"],
    "routine": ["time", "core", "util"],
    "prefs": ["core", "util"],
    "audio": ["core", "util"],
    "physics": ["core", "util"],
    "render": ["physics", "time", "core", "util"],
    "tween": ["render", "core", "util"],
    "anim": ["render", "physics", "time", "core", "util"],
    "ui": ["tween", "render", "physics", "time", "core", "util"],
    "host": ["ui", "render", "audio", "time", "core", "util"],
    # Draws the world and the UI: the SDL window, its input, and the headless stand-in.
    "window": ["ui", "anim", "render", "physics", "time", "core", "util"],
    # Engine, the frame loop, start-up: everything below it.
    "engine": ["window", "host", "ui", "anim", "tween", "render", "physics", "audio", "prefs", "routine", "time",
               "core", "util"],
}

# The game's folders and the game folders each may include (every one may include the engine).
GAME = {
    "localization": ["state"],
    "state": ["localization"],
    # The services report through listeners that the screens subscribe to: no menu, level or HUD.
    "services": ["state"],
    "replay": ["level", "level_ui", "state", "vehicle"],
    "zombies": ["level", "level_ui", "state", "vehicle"],
    "vehicle": ["level", "level_ui", "replay", "state", "zombies"],
    "level": ["level_ui", "replay", "services", "state", "vehicle", "zombies"],
    "level_ui": ["level", "localization", "replay", "services", "state", "vehicle"],
    "menu": ["localization", "replay", "services", "state"],
    # The list of the game's component types names them all.
    "scenes": ["level", "level_ui", "menu", "services", "state", "vehicle", "zombies"],
    "app": ["level", "level_ui", "localization", "menu", "replay", "scenes", "services", "state", "vehicle",
            "zombies"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """platform/core/X.h -> platform/core; level/X.h -> level; None outside a known folder."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def allowed(src, dst):
    if src == dst:
        return True
    if src.startswith("platform/"):
        mine = src.split("/", 1)[1]
        return dst.startswith("platform/") and dst.split("/", 1)[1] in PLATFORM.get(mine, [])
    if dst.startswith("platform/"):
        return src in GAME
    return dst in GAME.get(src, [])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--graph", action="store_true", help="print the include graph by folder")
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = ap.parse_args()
    src_root = os.path.join(args.root, "src")

    edges = collections.defaultdict(set)  # (from, to) -> files
    wrong = []
    unknown = set()
    for d, _, files in os.walk(src_root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(d, name), src_root).replace(os.sep, "/")
            here = folder_of(rel)
            if here is None:
                continue
            known = here.split("/", 1)[1] in PLATFORM if here.startswith("platform/") else here in GAME
            if not known:
                unknown.add(here)
            with open(os.path.join(d, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    there = folder_of(inc)
                    if inc.startswith("../") or (there is None and "/" in inc):
                        wrong.append(f"src/{rel}:{number}: includes \"{inc}\", a path out of its folders")
                        continue
                    if there is None or there == here:
                        continue
                    edges[(here, there)].add(rel)
                    if known and not allowed(here, there):
                        wrong.append(f"src/{rel}:{number}: {here} may not include {there} (\"{inc}\")")

    if args.graph:
        for (a, b), files in sorted(edges.items()):
            print(f"{a} -> {b}  ({len(files)} files)")
        return 0
    for u in sorted(unknown):
        wrong.append(f"src/{u}/: a folder the layer table does not know (scripts/check-layers.py)")
    if wrong:
        print("\n".join(wrong), file=sys.stderr)
        print(f"{len(wrong)} include(s) against the layers (scripts/check-layers.py lists who may include whom)",
              file=sys.stderr)
        return 1
    print(f"Includes keep the layers: {sum(len(f) for f in edges.values())} cross-folder includes, "
          f"{len(edges)} arrows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
