"""The level's obstacle sprites: the twelve crate kinds and their pieces, the three planks and their
pieces, the explosive barrel and the windmill. sprites calls make().

A crate kind's weight class is kind // 3 (weight coefficient 1, 2, 3 or 4): light pine, then
braced brown wood, then dark wood with iron bands, then riveted steel, so a heavier crate looks
it. A piece is a quarter of its crate's picture (a plank's piece a one-unit length of it), cut
by the view box, so the pieces of a broken crate show the crate they came from.
"""

CRATE = 100  # pixels: one world unit
PIECE = CRATE // 2

# Per weight class: the three kinds' fill colours, the frame colour, the frame width.
CLASSES = [
    (["#e0b46e", "#d9a85f", "#cf9c52"], "#7a5124", 5),
    (["#b98448", "#ad773b", "#a06b31"], "#4a2e12", 7),
    (["#835631", "#744a27", "#6a4220"], "#2a1a0a", 8),
    (["#6d7782", "#5f6872", "#525b65"], "#23282d", 8),
]
IRON, RIVET = "#8d939a", "#c9ced3"

PLANKS = [200, 300, 400]  # pixels long; every plank is 24 pixels thick
PLANK_HEIGHT = 24


def rivets(points, r=3.5):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{RIVET}" stroke="#333" stroke-width="1.5"/>'
                   for x, y in points) + "\n"


def crate(kind):
    weight, variant = divmod(kind, 3)
    fills, frame, width = CLASSES[weight]
    fill = fills[variant]
    s, edge = CRATE, 3
    inner = edge + width + 6
    body = (f'<rect x="{edge}" y="{edge}" width="{s - 2 * edge}" height="{s - 2 * edge}" fill="{fill}" '
            f'stroke="{frame}" stroke-width="{width}"/>\n')
    if weight < 3:
        # Boards, then the bracing that tells the kinds of one class apart.
        body += "".join(f'<line x1="{inner}" y1="{y}" x2="{s - inner}" y2="{y}" stroke="{frame}" stroke-width="2" '
                        f'opacity="0.45"/>' for y in (30, 50, 70)) + "\n"
        brace = [f"M{inner} {inner} L{s - inner} {s - inner} M{s - inner} {inner} L{inner} {s - inner}",
                 f"M{inner} {s - inner} L{s - inner} {inner}",
                 f"M{inner} {inner} L{s - inner} {s - inner}"][variant]
        body += f'<path d="{brace}" stroke="{frame}" stroke-width="{width + 1}" stroke-linecap="round"/>\n'
        body += (f'<rect x="{inner}" y="{inner}" width="{s - 2 * inner}" height="{s - 2 * inner}" fill="none" '
                 f'stroke="{frame}" stroke-width="3"/>\n')
    if weight == 1:
        # Iron corner plates.
        c = 18
        for x, y, dx, dy in [(edge, edge, 1, 1), (s - edge, edge, -1, 1), (edge, s - edge, 1, -1),
                             (s - edge, s - edge, -1, -1)]:
            body += (f'<path d="M{x} {y} L{x + dx * c} {y} L{x} {y + dy * c} Z" fill="{IRON}" stroke="#333" '
                     f'stroke-width="1.5"/>\n')
    if weight == 2:
        # Two iron bands across, riveted at both ends.
        for y in (24, 68):
            body += (f'<rect x="{edge}" y="{y}" width="{s - 2 * edge}" height="9" fill="{IRON}" stroke="#333" '
                     f'stroke-width="1.5"/>\n')
            body += rivets([(edge + 8, y + 4.5), (s - edge - 8, y + 4.5)], 2.5)
    if weight == 3:
        # Steel: a raised panel, a band each way and rivets round the edge; the kinds differ by
        # the stripe across the panel.
        body += (f'<rect x="{inner}" y="{inner}" width="{s - 2 * inner}" height="{s - 2 * inner}" rx="4" '
                 f'fill="none" stroke="{frame}" stroke-width="3"/>\n')
        body += (f'<rect x="{edge}" y="45" width="{s - 2 * edge}" height="10" fill="{IRON}" stroke="#333" '
                 f'stroke-width="1.5"/>\n'
                 f'<rect x="45" y="{edge}" width="10" height="{s - 2 * edge}" fill="{IRON}" stroke="#333" '
                 f'stroke-width="1.5"/>\n')
        stripe = ["#f2b705", "#d8412f", "#e6e6e6"][variant]
        body += f'<rect x="{inner + 4}" y="{inner + 4}" width="14" height="14" fill="{stripe}" opacity="0.9"/>\n'
        step = (s - 2 * (edge + 6)) / 4
        ring = [(edge + 6 + k * step, edge + 6) for k in range(5)] + [(edge + 6 + k * step, s - edge - 6)
                                                                       for k in range(5)]
        ring += [(edge + 6, edge + 6 + k * step) for k in range(1, 4)] + [(s - edge - 6, edge + 6 + k * step)
                                                                          for k in range(1, 4)]
        body += rivets([(round(x, 1), round(y, 1)) for x, y in ring], 2.8)
    return body


def plank(length):
    h = PLANK_HEIGHT
    grain = "".join(f'<path d="M{x} 8 q{length * 0.06:.0f} 4 {length * 0.12:.0f} 0" fill="none" stroke="#6e4720" '
                    f'stroke-width="1.5" opacity="0.6"/>' for x in range(20, length - 40, 70)) + "\n"
    nails = "".join(f'<circle cx="{x}" cy="{h / 2}" r="2.5" fill="#3a3a3a"/>' for x in (10, length - 10))
    return (f'<rect x="2" y="2" width="{length - 4}" height="{h - 4}" rx="3" fill="#b3834d" stroke="#4a2e12" '
            f'stroke-width="4"/>\n' + grain + nails + "\n")


def barrel():
    w, h = 70, 100
    body = (f'<rect x="4" y="3" width="{w - 8}" height="{h - 6}" rx="10" fill="#c8321f" stroke="#3a0e08" '
            f'stroke-width="5"/>\n')
    for y in (18, h - 18):
        body += f'<rect x="4" y="{y - 4}" width="{w - 8}" height="8" fill="#7a1c10" stroke="#3a0e08" stroke-width="2"/>\n'
    # The warning diamond with a flame in it.
    cx, cy = w / 2, h / 2
    body += (f'<path d="M{cx} {cy - 17} L{cx + 17} {cy} L{cx} {cy + 17} L{cx - 17} {cy} Z" fill="#f2b705" '
             f'stroke="#1b1b1b" stroke-width="3"/>\n'
             f'<path d="M{cx} {cy - 9} Q{cx + 8} {cy + 1} {cx + 3} {cy + 8} Q{cx} {cy + 3} {cx - 3} {cy + 8} '
             f'Q{cx - 8} {cy + 1} {cx} {cy - 9} Z" fill="#1b1b1b"/>\n')
    return w, h, body


def windmill():
    tw, th = 120, 420
    top, foot = 16, 50  # half widths of the tower at its top and its foot

    def half(y):
        return top + (foot - top) * (y - 10) / (th - 14)

    tower = (f'<path d="M{tw / 2 - top} 10 L{tw / 2 + top} 10 L{tw / 2 + foot} {th - 4} L{tw / 2 - foot} {th - 4} Z" '
             f'fill="#8c7a64" stroke="#3b3026" stroke-width="5"/>\n')
    # Cross braces between the storeys, and the door.
    levels = [10 + k * (th - 14) / 4 for k in range(5)]
    for y0, y1 in zip(levels, levels[1:]):
        a, b = half(y0), half(y1)
        tower += (f'<path d="M{tw / 2 - a:.1f} {y0:.1f} L{tw / 2 + b:.1f} {y1:.1f} M{tw / 2 + a:.1f} {y0:.1f} '
                  f'L{tw / 2 - b:.1f} {y1:.1f}" stroke="#3b3026" stroke-width="3" opacity="0.55"/>\n')
    tower += f'<rect x="{tw / 2 - 12}" y="{th - 60}" width="24" height="56" fill="#3b3026"/>\n'

    s = 400
    c = s / 2
    sails = ""
    for quarter in range(4):
        # Each sail drawn straight: its spar from the hub outwards, the cloth on its leading side.
        def at(along, across):
            dx, dy = [(0, -1), (1, 0), (0, 1), (-1, 0)][quarter]
            return f"{c + dx * along - dy * across:.1f} {c + dy * along + dx * across:.1f}"

        sails += (f'<path d="M{at(0, -5)} L{at(c - 10, -5)} L{at(c - 10, 5)} L{at(0, 5)} Z" fill="#5a4632"/>\n'
                  f'<path d="M{at(40, 5)} L{at(c - 16, 5)} L{at(c - 16, 52)} L{at(40, 52)} Z" fill="#efe4cf" '
                  f'stroke="#5a4632" stroke-width="4"/>\n'
                  + "".join(f'<path d="M{at(r, 5)} L{at(r, 52)}" stroke="#5a4632" stroke-width="2"/>'
                            for r in range(70, int(c - 16), 30)) + "\n")
    sails += f'<circle cx="{c}" cy="{c}" r="16" fill="#5a4632" stroke="#2a2016" stroke-width="4"/>\n'
    return (tw, th, tower), (s, s, sails)


def make(write):
    """Hands every obstacle sprite to write(rel, width, height, body, view=None)."""
    for kind in range(12):
        body = crate(kind)
        write(f"crates/crate_{kind}.svg", CRATE, CRATE, body)
        # Pieces 0 to 3: top left, top right, bottom left, bottom right.
        for k in range(4):
            x, y = (k % 2) * PIECE, (k // 2) * PIECE
            write(f"crates/crate_{kind}_piece_{k}.svg", PIECE, PIECE, body, view=(x, y))
    for i, length in enumerate(PLANKS):
        body = plank(length)
        write(f"crates/plank_{i}.svg", length, PLANK_HEIGHT, body)
        for k in range(length // CRATE):
            write(f"crates/plank_{i}_piece_{k}.svg", CRATE, PLANK_HEIGHT, body, view=(k * CRATE, 0))
    write("level/barrel.svg", *barrel())
    tower, sails = windmill()
    write("level/windmill_tower.svg", *tower)
    write("level/windmill_sails.svg", *sails)
