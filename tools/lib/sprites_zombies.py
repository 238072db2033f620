"""The zombies' body parts, one SVG per part and look, for sprites.

Each part is drawn along its bone: the picture's left edge is the joint the part hangs from, its
right edge the far end, and its top edge the side the bone's y axis points to (the front of the
head and the torso, the underside of an arm or a foot, the back of a leg). The skeleton files of
skeletons place every picture that way, so the two read the same tables here.
"""

# Pixels per world unit in the part pictures: fine enough for the largest zombie close up.
PPU = 400

# The proportions of each skeleton: (length, width) of every part in world units, and the
# height of the hip above the feet.
BUILDS = {
    "small": {"hip": 0.72, "pelvis": (0.16, 0.30), "torso": (0.42, 0.34), "head": (0.30, 0.28),
              "upper_arm": (0.27, 0.10), "forearm": (0.27, 0.09), "thigh": (0.36, 0.13), "shin": (0.34, 0.11),
              "foot": (0.18, 0.08)},
    "big": {"hip": 0.92, "pelvis": (0.20, 0.48), "torso": (0.56, 0.58), "head": (0.36, 0.34),
            "upper_arm": (0.34, 0.17), "forearm": (0.33, 0.15), "thigh": (0.46, 0.21), "shin": (0.43, 0.17),
            "foot": (0.24, 0.11)},
    "boss": {"hip": 1.45, "pelvis": (0.32, 0.78), "torso": (0.92, 0.95), "head": (0.58, 0.55),
             "upper_arm": (0.56, 0.28), "forearm": (0.54, 0.26), "thigh": (0.72, 0.34), "shin": (0.70, 0.28),
             "foot": (0.38, 0.18)},
}
BUILDS["skins"] = BUILDS["small"]
BUILDS["hanging"] = BUILDS["small"]

PARTS = ["pelvis", "torso", "head", "upper_arm", "forearm", "thigh", "shin", "foot"]


def look(skin, shirt, pants, shoes, hair, eye="#e8e060", sleeve=None, detail=None):
    return {"skin": skin, "shirt": shirt, "sleeve": sleeve or shirt, "pants": pants, "shoes": shoes, "hair": hair,
            "eye": eye, "detail": detail}


# Every skeleton's looks: its skins, "default" first.
LOOKS = {
    "small": {"default": look("#8fbf6a", "#a0522d", "#3b4f7a", "#3a2a1a", "#2b2b2b", detail="rags")},
    "skins": {
        "default": look("#9cc07a", "#7d8c5a", "#5a4a3a", "#2e2418", "#3a2a1a", detail="rags"),
        "office": look("#a8c490", "#ecebe4", "#30343c", "#101010", "#5a3a1a", detail="tie"),
        "worker": look("#8fb86c", "#f08c1e", "#f08c1e", "#4a3018", "#f2d21a", detail="straps"),
        "punk": look("#94b07c", "#1c1c1c", "#4a4f6a", "#8a1c1c", "#e8322a", detail="studs"),
        "runner": look("#88b46a", "#2e86de", "#2e86de", "#f4f4f4", "#101010", sleeve="#2e86de", detail="stripes"),
    },
    "big": {
        "default": look("#7fae62", "#d8d8cc", "#6a4a2a", "#2a1e12", "#1e1e1e", detail="stains"),
        "butcher": look("#86b064", "#f4f4f0", "#3a3a44", "#1a1a1a", "#1e1e1e", sleeve="#86b064", detail="apron"),
        "biker": look("#7aa45c", "#1e1e22", "#24303e", "#0e0e0e", "#3a2a1a", detail="studs"),
    },
    "boss": {"default": look("#8a6fa8", "#6a1420", "#2a2a30", "#1a1016", "#1a1016", eye="#ff3a2a", detail="spikes")},
    "hanging": {
        "default": look("#8fb874", "#5e6b78", "#3a3f48", "#1e1a16", "#4a3a2a", detail="rags"),
        "farmer": look("#98bc78", "#c0392b", "#3b5fa0", "#5a3a1a", "#d8b048", detail="plaid"),
    },
}

OUTLINE = "#1d2418"


def sprite_path(skeleton, skin, part):
    return f"zombies/{skeleton}/{skin}/{part}.svg"


def margin(width):
    """How far a part's picture reaches past its bone's ends and sides: hands, heels, hair."""
    return width * 0.35 + 0.01


class Canvas:
    """Shapes in the bone's frame (x along it, y across it), written as SVG pixels."""

    def __init__(self, length, width):
        self.l, self.w = length, width
        self.m = margin(width)
        self.items = []

    def p(self, x, y):
        return f"{(x + self.m) * PPU:.1f},{(self.w / 2 + self.m - y) * PPU:.1f}"

    def poly(self, points, fill, stroke=OUTLINE, width=0.012):
        pts = " ".join(self.p(x, y) for x, y in points)
        self.items.append(f'<polygon points="{pts}" fill="{fill}" stroke="{stroke}" '
                          f'stroke-width="{width * PPU:.1f}" stroke-linejoin="round"/>')

    def line(self, points, stroke, width):
        pts = " ".join(self.p(x, y) for x, y in points)
        self.items.append(f'<polyline points="{pts}" fill="none" stroke="{stroke}" '
                          f'stroke-width="{width * PPU:.1f}" stroke-linecap="round" stroke-linejoin="round"/>')

    def ellipse(self, x, y, rx, ry, fill, stroke=OUTLINE, width=0.012):
        cx, cy = self.p(x, y).split(",")
        outline = f' stroke="{stroke}" stroke-width="{width * PPU:.1f}"' if stroke else ""
        self.items.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx * PPU:.1f}" ry="{ry * PPU:.1f}" fill="{fill}"{outline}/>')

    def limb(self, x0, x1, width, fill, round_end=True):
        """A rounded bar along the bone from x0 to x1."""
        r = width / 2
        left, top = (x0 + self.m) * PPU, (self.w / 2 + self.m - r) * PPU
        self.items.append(
            f'<rect x="{left:.1f}" y="{top:.1f}" width="{(x1 - x0) * PPU:.1f}" '
            f'height="{width * PPU:.1f}" rx="{(r if round_end else r * 0.4) * PPU:.1f}" fill="{fill}" '
            f'stroke="{OUTLINE}" stroke-width="{0.012 * PPU:.1f}"/>')

    def size(self):
        return round((self.l + 2 * self.m) * PPU), round((self.w + 2 * self.m) * PPU)

    def body(self):
        return "\n".join(self.items) + "\n"


def head(l, w, lk):
    c = Canvas(l, w)
    c.limb(0, l * 0.35, w * 0.45, lk["skin"])  # the neck
    c.ellipse(l * 0.58, 0, l * 0.42, w * 0.48, lk["skin"])
    c.poly([(l * 0.22, w * 0.05), (l * 0.2, w * 0.42), (l * 0.42, w * 0.46), (l * 0.45, w * 0.1)], lk["skin"])  # jaw
    c.line([(l * 0.3, w * 0.4), (l * 0.36, w * 0.22)], "#3a1010", 0.018)  # the mouth
    for k in range(3):
        c.poly([(l * (0.3 + 0.03 * k), w * (0.36 - 0.05 * k)), (l * (0.33 + 0.03 * k), w * (0.36 - 0.05 * k)),
                (l * (0.31 + 0.03 * k), w * (0.3 - 0.05 * k))], "#f0ead0", width=0.004)
    c.ellipse(l * 0.62, w * 0.28, l * 0.09, w * 0.1, "#f4f0c8")
    c.ellipse(l * 0.63, w * 0.32, l * 0.04, w * 0.045, lk["eye"], stroke=None)
    c.line([(l * 0.74, w * 0.16), (l * 0.76, w * 0.4)], OUTLINE, 0.016)  # the brow
    c.ellipse(l * 0.52, -w * 0.12, l * 0.08, w * 0.08, lk["skin"])  # the ear
    if lk["detail"] == "spikes":
        for k in range(4):
            y = -w * 0.35 + k * w * 0.22
            c.poly([(l * 0.88, y - w * 0.06), (l * 1.0, y), (l * 0.88, y + w * 0.06)], "#d8d0c0")
    elif lk["hair"]:
        tall = 1.0 if lk["detail"] == "studs" and lk["hair"] == "#e8322a" else 0.97
        c.poly([(l * 0.78, -w * 0.45), (l * tall, -w * 0.2), (l * tall, w * 0.15), (l * 0.86, w * 0.3),
                (l * 0.9, -w * 0.05), (l * 0.72, -w * 0.35)], lk["hair"])
    c.line([(l * 0.45, -w * 0.3), (l * 0.55, -w * 0.05)], "#5a2020", 0.01)  # a scar
    return c


def torso(l, w, lk):
    c = Canvas(l, w)
    c.limb(-0.02, l * 1.02, w, lk["shirt"], round_end=False)
    c.ellipse(l * 0.35, w * 0.3, l * 0.1, w * 0.12, lk["skin"])  # skin through a tear
    c.ellipse(l * 0.6, -w * 0.25, l * 0.07, w * 0.08, "#6a2a20", stroke=None)
    d = lk["detail"]
    if d == "tie":
        c.poly([(l * 0.95, w * 0.42), (l * 0.2, w * 0.36), (l * 0.28, w * 0.46)], "#c0392b")
    elif d == "straps":
        for y in (w * 0.25, -w * 0.25):
            c.line([(0, y), (l, y)], "#6a3a10", 0.03)
    elif d == "studs":
        for k in range(5):
            c.ellipse(l * (0.15 + 0.17 * k), w * 0.3, 0.012, 0.012, "#d8d8d8", stroke=None)
    elif d == "stripes":
        c.line([(0, 0), (l, 0)], "#f4f4f4", 0.03)
    elif d == "stains":
        for x, y in ((0.3, 0.1), (0.55, 0.3), (0.7, -0.1)):
            c.ellipse(l * x, w * y, l * 0.06, w * 0.08, "#a08a50", stroke=None)
    elif d == "apron":
        c.poly([(l * 0.05, w * 0.5), (l * 0.9, w * 0.5), (l * 0.9, w * 0.05), (l * 0.05, w * 0.05)], "#f8f8f8")
        for x, y in ((0.3, 0.3), (0.6, 0.2), (0.45, 0.4)):
            c.ellipse(l * x, w * y, l * 0.05, w * 0.06, "#b0201a", stroke=None)
    elif d == "plaid":
        for k in range(1, 4):
            c.line([(l * k / 4, -w / 2), (l * k / 4, w / 2)], "#7a1c14", 0.02)
            c.line([(0, w * (k / 4 - 0.5)), (l, w * (k / 4 - 0.5))], "#7a1c14", 0.02)
    elif d == "spikes":
        for k in range(4):
            x = l * (0.2 + 0.2 * k)
            c.poly([(x - 0.04, -w / 2), (x, -w * 0.72), (x + 0.04, -w / 2)], "#d8d0c0")
    else:  # rags: a torn hem
        c.poly([(0, -w / 2), (-0.03, -w * 0.2), (0.02, 0), (-0.03, w * 0.25), (0, w / 2)], lk["shirt"])
    return c


def pelvis(l, w, lk):
    c = Canvas(l, w)
    c.limb(-0.01, l * 1.05, w * 0.92, lk["pants"], round_end=False)
    c.line([(l * 0.85, -w * 0.46), (l * 0.85, w * 0.46)], "#2a1a0a", 0.025)  # the belt
    return c


def upper_arm(l, w, lk):
    c = Canvas(l, w)
    c.limb(-w * 0.3, l + w * 0.2, w, lk["sleeve"])
    if lk["detail"] == "stripes":
        c.line([(0, 0), (l, 0)], "#f4f4f4", 0.02)
    return c


def forearm(l, w, lk):
    c = Canvas(l, w)
    c.limb(-w * 0.3, l * 0.85, w * 0.9, lk["skin"])
    c.ellipse(l * 0.88, 0, w * 0.75, w * 0.6, lk["skin"])  # the hand
    for k in (-1, 0, 1):
        c.line([(l * 0.95, w * 0.25 * k), (l * 1.04, w * 0.3 * k)], OUTLINE, 0.012)
    return c


def thigh(l, w, lk):
    c = Canvas(l, w)
    c.limb(-w * 0.3, l + w * 0.25, w, lk["pants"])
    return c


def shin(l, w, lk):
    c = Canvas(l, w)
    c.limb(-w * 0.2, l + w * 0.1, w, lk["pants"])
    c.ellipse(l * 0.55, w * 0.15, l * 0.12, w * 0.25, lk["skin"])  # skin through torn trousers
    return c


def foot(l, w, lk):
    c = Canvas(l, w)
    c.poly([(-w * 0.3, -w * 0.5), (l * 0.8, -w * 0.45), (l * 1.0, -w * 0.05), (l * 0.95, w * 0.45),
            (-w * 0.3, w * 0.45)], lk["shoes"])
    c.line([(-w * 0.3, w * 0.35), (l * 0.96, w * 0.35)], "#0a0a0a", 0.02)  # the sole
    return c


DRAW = {"pelvis": pelvis, "torso": torso, "head": head, "upper_arm": upper_arm, "forearm": forearm, "thigh": thigh,
        "shin": shin, "foot": foot}

# The hanging zombie's rope, from its hands up to the branch it hangs from.
ROPE = (3.2, 0.05)


def rope():
    c = Canvas(*ROPE)
    c.limb(0, ROPE[0], ROPE[1], "#b08850", round_end=False)
    for k in range(16):
        x = ROPE[0] * k / 16
        c.line([(x, -ROPE[1] / 2), (x + 0.08, ROPE[1] / 2)], "#6a4a20", 0.008)
    return c


def make(write):
    """Writes every zombie part through sprites' write(rel, width, height, body)."""
    def put(rel, canvas):
        write(rel, *canvas.size(), canvas.body())

    for skeleton, looks in LOOKS.items():
        build = BUILDS[skeleton]
        for skin, lk in looks.items():
            for part in PARTS:
                length, width = build[part]
                put(sprite_path(skeleton, skin, part), DRAW[part](length, width, lk))
    put("zombies/hanging/rope.svg", rope())
