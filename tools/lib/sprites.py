"""The game's simple vector sprites (resources/sprites/).

The sprites are plain SVG (cars, wheels, parts and background tiles here; crates, planks, the
barrel and the windmill in sprites_obstacles; the zombies' parts in sprites_zombies; the desktop
host's card and video in sprites_host; the splash logo and the loading screens in sprites_splash;
the menu's in menu_sprites, a generator of its own); to refine one, change it and regenerate.
Sizes are in pixels at 100 pixels per world unit, so a 220 x 80 body is 2.2 x 0.8 units in the world.
"""
import math

from . import generated, sprites_host, sprites_obstacles, sprites_splash, sprites_zombies
from .palette import STAGES

# The sprites made so far: {path below resources/: SVG text}.
SPRITES = {}


def write(rel, w, h, body, view=None):
    """One sprite of w x h pixels; `view` (x, y) shows that part of a larger drawing instead."""
    x, y = view or (0, 0)
    SPRITES[f"sprites/{rel}"] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                                 f'viewBox="{x} {y} {w} {h}">\n' + body + "</svg>\n")


CARS = [
    # name, width, height, colour, roof colour
    ("car_0", 220, 90, "#d8412f", "#f2e6c9"),
    ("car_1", 250, 95, "#2f6fd8", "#cfe0f5"),
    ("car_2", 270, 85, "#f2b705", "#3a3a3a"),
    ("car_3", 290, 100, "#3f8f3a", "#d9d9d9"),
]


def car(name, w, h, colour, roof):
    body = (
        f'<path d="M6 {h*0.55} Q6 {h*0.35} {w*0.12} {h*0.33} L{w*0.3} {h*0.3} '
        f'Q{w*0.38} {h*0.02} {w*0.55} {h*0.04} L{w*0.7} {h*0.06} Q{w*0.8} {h*0.1} {w*0.84} {h*0.32} '
        f'L{w-8} {h*0.38} Q{w-2} {h*0.45} {w-4} {h*0.75} L{w-10} {h-6} L10 {h-6} Q4 {h*0.8} 6 {h*0.55} Z" '
        f'fill="{colour}" stroke="#1b1b1b" stroke-width="4"/>\n'
        f'<path d="M{w*0.36} {h*0.3} Q{w*0.42} {h*0.1} {w*0.55} {h*0.11} L{w*0.68} {h*0.13} '
        f'Q{w*0.75} {h*0.17} {w*0.77} {h*0.32} Z" fill="{roof}" stroke="#1b1b1b" stroke-width="3"/>\n'
        f'<rect x="{w*0.05}" y="{h*0.55}" width="{w*0.9}" height="{h*0.08}" fill="#1b1b1b" opacity="0.35"/>\n'
    )
    write(f"cars/{name}.svg", w, h, body)


def wheel(rel, d, rim, spokes):
    r = d / 2
    parts = [f'<circle cx="{r}" cy="{r}" r="{r-3}" fill="#1e1e1e" stroke="#000" stroke-width="4"/>',
             f'<circle cx="{r}" cy="{r}" r="{r*0.55}" fill="{rim}" stroke="#222" stroke-width="3"/>']
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        parts.append(f'<line x1="{r}" y1="{r}" x2="{r + r*0.5*math.cos(a):.1f}" y2="{r + r*0.5*math.sin(a):.1f}" '
                     f'stroke="#222" stroke-width="5"/>')
    parts.append(f'<circle cx="{r}" cy="{r}" r="{r*0.12}" fill="#444"/>')
    write(rel, d, d, "\n".join(parts) + "\n")


def make():
    """Every sprite this tool makes, by its path below resources/."""
    SPRITES.clear()
    for c in CARS:
        car(*c)
    for i, (rim, spokes) in enumerate([("#9a9a9a", 3), ("#c0c0c0", 5), ("#e0b030", 6), ("#e04040", 8)]):
        wheel(f"cars/wheel_{i}.svg", 80, rim, spokes)
    write("cars/armor.svg", 120, 30,
          '<rect x="2" y="2" width="116" height="26" rx="5" fill="#6d6d6d" stroke="#222" stroke-width="4"/>\n'
          + "".join(f'<circle cx="{12 + k*24}" cy="15" r="4" fill="#b0b0b0"/>' for k in range(5)) + "\n")
    write("cars/turbo.svg", 90, 40,
          '<rect x="2" y="6" width="70" height="28" rx="8" fill="#8a8f99" stroke="#222" stroke-width="4"/>\n'
          '<path d="M72 10 L88 4 L88 36 L72 30 Z" fill="#50555e" stroke="#222" stroke-width="3"/>\n')
    write("cars/gun.svg", 110, 40,
          '<rect x="2" y="14" width="40" height="22" rx="4" fill="#3d4a3a" stroke="#111" stroke-width="4"/>\n'
          '<rect x="40" y="18" width="66" height="10" fill="#2c2c2c" stroke="#111" stroke-width="3"/>\n')
    write("effects/muzzle_flash.svg", 80, 50,
          '<path d="M0 25 L40 5 L32 20 L80 25 L32 30 L40 45 Z" fill="#ffd35a"/>\n')
    write("effects/muzzle_glow.svg", 100, 100,
          '<defs><radialGradient id="g"><stop offset="0" stop-color="#fff2b0"/>'
          '<stop offset="1" stop-color="#ff9a00" stop-opacity="0"/></radialGradient></defs>\n'
          '<circle cx="50" cy="50" r="50" fill="url(#g)"/>\n')
    # Particles: soft round pictures that thin out to nothing at their edge. The puff is white, for
    # its emitter to tint as smoke or dust; the flame keeps its own heat, white at the core.
    write("effects/puff.svg", 64, 64,
          '<defs><radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="0.9"/>'
          '<stop offset="0.45" stop-color="#fff" stop-opacity="0.55"/>'
          '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>\n'
          '<circle cx="32" cy="32" r="32" fill="url(#g)"/>\n')
    write("effects/flame.svg", 64, 64,
          '<defs><radialGradient id="g"><stop offset="0" stop-color="#fff6d0"/>'
          '<stop offset="0.3" stop-color="#ffc640" stop-opacity="0.9"/>'
          '<stop offset="0.65" stop-color="#ff6a12" stop-opacity="0.45"/>'
          '<stop offset="1" stop-color="#e03000" stop-opacity="0"/></radialGradient></defs>\n'
          '<circle cx="32" cy="32" r="32" fill="url(#g)"/>\n')
    sprites_obstacles.make(write)
    # Background tiles: 2048 x 1024 pixels, 20.48 units wide, seamless left to right.
    # Each stage's: the sky across the top of the tile, the far hills and the near hills.
    for stage, (sky, far, near) in enumerate(STAGES, 1):
        w, h = 2048, 1024

        def ridge(base, amp, waves, phase):
            pts = []
            for x in range(0, w + 1, 32):
                y = base + amp * math.sin(2 * math.pi * waves * x / w + phase) + amp * 0.4 * math.sin(
                    2 * math.pi * (waves * 3) * x / w + phase * 2)
                pts.append(f"{x},{y:.1f}")
            return f'M0 {h} L' + " L".join(pts) + f' L{w} {h} Z'

        body = (f'<rect width="{w}" height="{h}" fill="{sky}"/>\n'
                f'<path d="{ridge(560, 90, 2, 0.4)}" fill="{far}"/>\n'
                f'<path d="{ridge(760, 70, 3, 1.3)}" fill="{near}"/>\n')
        write(f"background/stage_{stage}.svg", w, h, body)
    write("level/finish_flag.svg", 60, 200,
          '<rect x="4" y="0" width="8" height="200" fill="#333"/>\n'
          + "".join(f'<rect x="{12 + (k % 4) * 12}" y="{(k // 4) * 12}" width="12" height="12" '
                    f'fill="{"#111" if (k + k // 4) % 2 else "#fff"}"/>' for k in range(24)) + "\n")
    sprites_zombies.make(write)
    sprites_host.make(write)
    sprites_splash.make(write)
    return dict(SPRITES)


# Every SVG in these folders is this generator's: a hand-drawn one would need a place of its own.
# The menu's sprites (sprites/menu/) are menu_sprites'.
FOLDERS = ["background", "cars", "crates", "effects", "level", "zombies"]
GENERATOR = generated.Generator("the game's sprites", make, [f"sprites/{d}/**/*.svg" for d in FOLDERS])
