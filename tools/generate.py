#!/usr/bin/env python3
"""Makes the game's generated content: level sections, sprites, the menu, sounds, skeletons, the
HUD and the desktop's icons, each from its generator in tools/lib/.

    tools/generate.py                  writes everything
    tools/generate.py menu sounds      writes what the menu and the sound generators make
    tools/generate.py --check [WHAT]   writes nothing; exits 1 naming each committed file that
                                       differs from what its generator makes, is missing, or is
                                       the generator's and no longer made
    tools/generate.py --list           names the generators

Generators run in the order below, each written before the next is made: the menu reads the car
prefabs that levels writes and the sizes of the sprites that sprites writes, and the icons are
drawn from the logo sprites draws.
"""
import argparse
import sys

from lib import generated, hud, icons, levels, menu, menu_sprites, skeletons, sounds, sprites

GENERATORS = {
    "levels": levels.GENERATOR,
    "sprites": sprites.GENERATOR,
    "menu_sprites": menu_sprites.GENERATOR,
    "menu": menu.GENERATOR,
    "sounds": sounds.GENERATOR,
    "skeletons": skeletons.GENERATOR,
    "hud": hud.GENERATOR,
    "icons": icons.GENERATOR,
}


def main(argv):
    parser = argparse.ArgumentParser(prog="tools/generate.py", description="Makes or checks the generated content.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 naming each committed file that differs from what is made")
    parser.add_argument("--list", action="store_true", help="name the generators and what each makes")
    parser.add_argument("what", nargs="*", metavar="WHAT", help="generators to run (default: all, in order)")
    args = parser.parse_args(argv)
    if args.list:
        for name, generator in GENERATORS.items():
            print(f"{name:<13} {generator.about}")
        return 0
    unknown = [w for w in args.what if w not in GENERATORS]
    if unknown:
        parser.error(f"no generator {', '.join(unknown)}; there are {', '.join(GENERATORS)}")
    chosen = [name for name in GENERATORS if not args.what or name in args.what]
    failed = [name for name in chosen if generated.run(name, GENERATORS[name], args.check)]
    if failed:
        print(f"tools/generate.py --check: out of date: {' '.join(failed)}; run tools/generate.py {' '.join(failed)}",
              file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
