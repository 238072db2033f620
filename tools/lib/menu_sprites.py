"""The menu's sprites (resources/sprites/menu/): the garage, the upgrade cards and their icons, the
buttons and windows, and the map with its checkpoints, marker, road and locks.

Sizes are pixels at the canvas's reference resolution (1920 x 1080), so a 220 x 280 card is drawn
220 x 280 canvas units. Pictures that a scene tints (the checkpoint, the fader) are white.
"""
import math

from . import generated, menu_sprites_controls, menu_sprites_shop
from .palette import (BLUE_BUTTON, GOLD, GOLD_DARK, GREEN_BUTTON, INK, MAP_BACK, PAPER, RED_BUTTON, STAGES, STEEL,
                      WINDOW)

SPRITES = {}


def write(name, w, h, body, stretch=False):
    """One sprite of w x h pixels; a stretched one fills any rectangle it is drawn in."""
    aspect = ' preserveAspectRatio="none"' if stretch else ""
    SPRITES[f"sprites/menu/{name}.svg"] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                                           f'viewBox="0 0 {w} {h}"{aspect}>\n' + body + "</svg>\n")


def f1(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def points(pts):
    return " ".join(f"{f1(x)},{f1(y)}" for x, y in pts)


def star(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + 180 * k / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points(pts)


def gear(cx, cy, r_out, r_in, teeth):
    pts = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = r_out if k % 4 in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points(pts)


# ---- the coin of every amount ------------------------------------------------------------------

def coin():
    write("coin", 64, 64,
          f'<circle cx="32" cy="32" r="29" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5"/>\n'
          f'<circle cx="32" cy="32" r="19" fill="none" stroke="#ffe27a" stroke-width="3"/>\n'
          f'<polygon points="{star(32, 33, 12, 5)}" fill="{GOLD_DARK}"/>\n')


# ---- the garage ---------------------------------------------------------------------------------

def garage():
    # The back wall: corrugated sheet, stretched to any width.
    ribs = "".join(f'<rect x="{x}" y="0" width="14" height="800" fill="#353c48"/>' for x in range(0, 1920, 48))
    write("garage_wall", 1920, 800,
          '<rect width="1920" height="800" fill="#3d4553"/>\n' + ribs + "\n"
          '<rect y="0" width="1920" height="36" fill="#2a2f38"/>\n'
          '<rect y="764" width="1920" height="36" fill="#2a2f38"/>\n', stretch=True)
    stripes = "".join(f'<polygon points="{x},0 {x + 60},0 {x + 20},60 {x - 40},60" fill="{GOLD}"/>'
                      for x in range(0, 2000, 120))
    write("garage_floor", 1920, 340,
          '<rect width="1920" height="340" fill="#2b2f36"/>\n'
          '<rect y="0" width="1920" height="60" fill="#1b1d22"/>\n' + stripes + "\n"
          '<rect y="60" width="1920" height="6" fill="#14161a"/>\n'
          + "".join(f'<rect x="{x}" y="120" width="2" height="220" fill="#24272d"/>' for x in range(80, 1920, 160))
          + "\n", stretch=True)
    # A pool of light under the car, and the turntable it stands on.
    write("spotlight", 900, 700,
          '<defs><radialGradient id="l" cx="0.5" cy="1" r="1"><stop offset="0" stop-color="#fff4c8" '
          'stop-opacity="0.35"/><stop offset="1" stop-color="#fff4c8" stop-opacity="0"/></radialGradient></defs>\n'
          '<polygon points="330,0 570,0 900,700 0,700" fill="url(#l)"/>\n')
    write("turntable", 900, 160,
          '<ellipse cx="450" cy="86" rx="440" ry="66" fill="#15171b"/>\n'
          '<ellipse cx="450" cy="72" rx="430" ry="62" fill="#4a505b" stroke="#1b1d22" stroke-width="6"/>\n'
          '<ellipse cx="450" cy="72" rx="340" ry="44" fill="none" stroke="#5c6370" stroke-width="5"/>\n'
          f'<ellipse cx="450" cy="72" rx="120" ry="16" fill="none" stroke="{GOLD}" stroke-width="4" '
          'opacity="0.6"/>\n')
    write("shadow", 400, 60, '<ellipse cx="200" cy="30" rx="196" ry="26" fill="#000" opacity="0.45"/>\n', stretch=True)
    # A tool wall at each side: a pegboard with spanners and a tyre stack.
    holes = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#5a4a32"/>'
                    for x in range(30, 420, 36) for y in range(30, 420, 36))
    tools = ('<rect x="60" y="80" width="18" height="170" rx="9" fill="#a9b0b8" stroke="#333" stroke-width="3"/>'
             '<circle cx="69" cy="80" r="22" fill="none" stroke="#a9b0b8" stroke-width="12"/>'
             '<rect x="150" y="70" width="24" height="200" rx="6" fill="#d8412f" stroke="#333" stroke-width="3"/>'
             '<rect x="140" y="60" width="44" height="40" rx="6" fill="#a9b0b8" stroke="#333" stroke-width="3"/>'
             '<rect x="250" y="90" width="120" height="24" rx="6" fill="#2f6fd8" stroke="#333" stroke-width="3"/>'
             '<rect x="290" y="114" width="16" height="140" fill="#a9b0b8" stroke="#333" stroke-width="3"/>'
             '<path d="M240 320 L380 320 L360 400 L260 400 Z" fill="#3a3f48" stroke="#222" stroke-width="4"/>')
    write("tool_wall", 440, 440,
          '<rect x="4" y="4" width="432" height="432" rx="10" fill="#8a6a42" stroke="#4a3620" stroke-width="8"/>\n'
          + holes + "\n" + tools + "\n")
    tyre = ('<ellipse cx="110" cy="{y}" rx="100" ry="34" fill="#1e1e1e" stroke="#000" stroke-width="5"/>'
            '<ellipse cx="110" cy="{y}" rx="48" ry="14" fill="#3a3a3a"/>')
    write("tyres", 220, 260, "".join(tyre.format(y=y) for y in (220, 170, 120, 70)) + "\n")


# ---- panels, cards and buttons ------------------------------------------------------------------

def panel(name, w, h, fill, edge, r=28, lip=8):
    write(name, w, h,
          f'<rect x="6" y="{6 + lip}" width="{w - 12}" height="{h - 12 - lip}" rx="{r}" fill="#000" opacity="0.35"/>\n'
          f'<rect x="6" y="6" width="{w - 12}" height="{h - 12 - lip}" rx="{r}" fill="{fill}" stroke="{edge}" '
          f'stroke-width="6"/>\n'
          f'<rect x="18" y="16" width="{w - 36}" height="{(h - lip) // 3}" rx="{r - 10}" fill="#fff" '
          f'opacity="0.08"/>\n')


def button(name, w, h, fill, edge):
    write(name, w, h,
          f'<rect x="4" y="14" width="{w - 8}" height="{h - 18}" rx="{h // 4}" fill="{edge}"/>\n'
          f'<rect x="4" y="4" width="{w - 8}" height="{h - 18}" rx="{h // 4}" fill="{fill}" stroke="{edge}" '
          f'stroke-width="5"/>\n'
          f'<rect x="22" y="12" width="{w - 44}" height="{(h - 18) // 3}" rx="{h // 8}" fill="#fff" opacity="0.22"/>\n')


def cards():
    panel("card", 220, 280, "#2c3440", "#11151a", r=22)
    panel("card_selected", 220, 280, "#3f4d60", GOLD, r=22)
    write("segment_on", 40, 26, f'<rect x="2" y="2" width="36" height="22" rx="5" fill="{GOLD}" stroke="{INK}" '
                                'stroke-width="3"/>\n<rect x="6" y="5" width="28" height="6" rx="3" fill="#fff" '
                                'opacity="0.35"/>\n', stretch=True)
    write("segment_off", 40, 26, '<rect x="2" y="2" width="36" height="22" rx="5" fill="#1b2028" stroke="#0d1014" '
                                 'stroke-width="3"/>\n', stretch=True)
    panel("window", 1160, 540, *WINDOW, r=36, lip=12)
    panel("pill", 520, 96, "#1b2028", "#0d1014", r=44, lip=6)
    button("button_play", 400, 150, *GREEN_BUTTON)
    button("button_map", 400, 150, *BLUE_BUTTON)
    button("button_buy", 440, 130, "#f29d05", "#8a5600")
    button("button_garage", 400, 130, *RED_BUTTON)
    write("button_close", 96, 96,
          '<circle cx="48" cy="52" r="42" fill="#6e1c12"/>\n'
          '<circle cx="48" cy="46" r="42" fill="#d8412f" stroke="#6e1c12" stroke-width="5"/>\n'
          '<path d="M30 28 L66 64 M66 28 L30 64" stroke="#fff" stroke-width="12" stroke-linecap="round"/>\n')
    # The tutorial's arrow points down at what it shows.
    write("arrow", 90, 120,
          f'<path d="M25 4 L65 4 L65 60 L86 60 L45 116 L4 60 L25 60 Z" fill="{GOLD}" stroke="{INK}" '
          'stroke-width="6" stroke-linejoin="round"/>\n')
    write("fader", 16, 16, '<rect width="16" height="16" fill="#fff"/>\n', stretch=True)


# ---- the eight upgrade icons, in the order of the kinds -----------------------------------------

def icons():
    s = 128
    ring = f'<circle cx="64" cy="64" r="58" fill="#1b2028" stroke="#0d1014" stroke-width="4"/>'
    bodies = {
        "turbo": (f'<circle cx="58" cy="64" r="34" fill="{STEEL}" stroke="{INK}" stroke-width="5"/>'
                  f'<polygon points="{gear(58, 64, 24, 14, 7)}" fill="#50555e"/>'
                  f'<path d="M88 50 L118 40 L118 88 L88 78 Z" fill="#d8412f" stroke="{INK}" stroke-width="5"/>'
                  '<path d="M118 50 L126 46 M118 64 L127 64 M118 78 L126 82" stroke="#ff9a00" stroke-width="5" '
                  'stroke-linecap="round"/>'),
        "wheel": (f'<circle cx="64" cy="64" r="46" fill="#1e1e1e" stroke="{INK}" stroke-width="5"/>'
                  f'<circle cx="64" cy="64" r="26" fill="{GOLD}" stroke="{INK}" stroke-width="4"/>'
                  + "".join(f'<line x1="64" y1="64" x2="{f1(64 + 24 * math.cos(a))}" y2="{f1(64 + 24 * math.sin(a))}" '
                            f'stroke="{INK}" stroke-width="5"/>' for a in [k * 2 * math.pi / 6 for k in range(6)])
                  + '<circle cx="64" cy="64" r="6" fill="#444"/>'),
        "armor": (f'<path d="M64 14 L108 30 L104 72 Q98 100 64 116 Q30 100 24 72 L20 30 Z" fill="{STEEL}" '
                  f'stroke="{INK}" stroke-width="6"/>'
                  '<path d="M64 26 L96 38 L93 70 Q88 92 64 104 Z" fill="#b7bdc4"/>'
                  + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="#5d636b"/>'
                            for x, y in [(34, 40), (94, 40), (40, 80), (88, 80)])),
        "gun": (f'<rect x="14" y="58" width="56" height="36" rx="6" fill="#3d4a3a" stroke="{INK}" stroke-width="5"/>'
                f'<rect x="66" y="62" width="50" height="14" fill="#2c2c2c" stroke="{INK}" stroke-width="4"/>'
                f'<rect x="28" y="38" width="26" height="22" rx="4" fill="#56664f" stroke="{INK}" stroke-width="4"/>'
                '<path d="M20 94 L36 94 L30 112 L16 112 Z" fill="#3d4a3a" stroke="#14161a" stroke-width="4"/>'),
        "fuel": (f'<path d="M34 28 L82 28 L98 44 L98 110 L34 110 Z" fill="#d8412f" stroke="{INK}" stroke-width="6" '
                 'stroke-linejoin="round"/>'
                 f'<rect x="44" y="14" width="26" height="16" rx="4" fill="{STEEL}" stroke="{INK}" stroke-width="4"/>'
                 '<path d="M48 56 L84 92 M84 56 L48 92" stroke="#7a1a10" stroke-width="8" stroke-linecap="round"/>'),
        "weight": (f'<path d="M34 46 L94 46 L112 108 L16 108 Z" fill="#5d636b" stroke="{INK}" stroke-width="6" '
                   'stroke-linejoin="round"/>'
                   f'<circle cx="64" cy="34" r="16" fill="none" stroke="{INK}" stroke-width="8"/>'
                   # Letters as strokes: text in a picture would start a second user of the fonts.
                   f'<path d="M44 68 L44 96 M64 68 L46 82 L64 96 M86 70 Q74 66 72 80 Q72 96 86 94 L86 84 L80 84" '
                   f'fill="none" stroke="{PAPER}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'),
        "engine": (f'<rect x="26" y="46" width="72" height="52" rx="6" fill="#8a8f99" stroke="{INK}" stroke-width="5"/>'
                   f'<rect x="38" y="30" width="48" height="18" fill="#5d636b" stroke="{INK}" stroke-width="4"/>'
                   f'<rect x="98" y="58" width="18" height="28" fill="#5d636b" stroke="{INK}" stroke-width="4"/>'
                   f'<rect x="10" y="60" width="18" height="24" fill="#5d636b" stroke="{INK}" stroke-width="4"/>'
                   f'<path d="M66 52 L50 74 L64 74 L56 94 L78 66 L64 66 L72 52 Z" fill="{GOLD}" stroke="{INK}" '
                   'stroke-width="3"/>'),
        "transmission": (f'<polygon points="{gear(50, 70, 34, 24, 9)}" fill="{STEEL}" stroke="{INK}" stroke-width="4"/>'
                         '<circle cx="50" cy="70" r="10" fill="#1b2028"/>'
                         f'<polygon points="{gear(92, 40, 24, 16, 7)}" fill="{GOLD}" stroke="{INK}" '
                         'stroke-width="4"/><circle cx="92" cy="40" r="7" fill="#1b2028"/>'),
    }
    for kind, body in bodies.items():
        write(f"icon_{kind}", s, s, ring + "\n" + body + "\n")
    # The map button's picture: a folded map with a route.
    write("icon_map", 96, 96,
          f'<path d="M10 20 L36 10 L60 20 L86 10 L86 76 L60 86 L36 76 L10 86 Z" fill="{PAPER}" stroke="{INK}" '
          'stroke-width="5" stroke-linejoin="round"/>'
          '<path d="M36 10 L36 76 M60 20 L60 86" stroke="#b9ab8a" stroke-width="4"/>'
          '<path d="M20 66 Q34 40 48 54 T78 28" fill="none" stroke="#d8412f" stroke-width="5" '
          'stroke-dasharray="8 6"/>\n')
    write("icon_play", 96, 96, f'<path d="M26 14 L82 48 L26 82 Z" fill="#fff" stroke="{INK}" stroke-width="6" '
                               'stroke-linejoin="round"/>\n')


# ---- the map ------------------------------------------------------------------------------------

def world_map():
    # The four lands of the map's 1920 units, with the first and the last reaching 240 further out,
    # so a window wider than 16:9 (up to 20:9) sees more of them rather than an edge; and 180 more
    # sky above and ground below, which a window narrower than 16:9 (up to 4:3) sees.
    w, h, side, top = 2400, 1440, 240, 180
    edges = [0, side + 480, side + 960, side + 1440, w]
    body = [f'<rect width="{w}" height="{h}" fill="{MAP_BACK}"/>']
    for stage, (sky, far, near) in enumerate(STAGES):
        x0, x1 = edges[stage], edges[stage + 1]
        body.append(f'<rect x="{x0}" y="0" width="{x1 - x0}" height="{h}" fill="{sky}"/>')
        for base, amp, colour, phase in ((top + 560, 60, far, stage), (top + 700, 40, near, 2 * stage + 1)):
            ridge = [(x0, h)]
            steps = (x1 - x0) // 40
            for k in range(steps + 1):
                ridge.append((x0 + k * 40, base + amp * math.sin(k * 0.37 + phase) + amp * 0.5 * math.sin(k * 0.9)))
            ridge.append((x1, h))
            body.append(f'<polygon points="{points(ridge)}" fill="{colour}"/>')
    # Soft borders between the lands.
    for x in edges[1:-1]:
        body.append(f'<rect x="{x - 3}" y="0" width="6" height="{h}" fill="#000" opacity="0.25"/>')
    # Trees, rocks and ruins for each land.
    for k in range(34):
        x = 40 + k * 70
        y = top + 820 + 90 * math.sin(k * 1.7)
        stage = sum(1 for e in edges[1:-1] if x >= e)
        colour = ["#3f6b32", "#8c6a3f", "#4f4a6b", "#2a3238"][stage]
        body.append(f'<polygon points="{points([(x, y - 46), (x + 22, y), (x - 22, y)])}" fill="{colour}" '
                    'opacity="0.8"/>')
    write("map_back", w, h, "\n".join(body) + "\n")
    write("checkpoint", 96, 96,
          '<circle cx="48" cy="52" r="40" fill="#000" opacity="0.3"/>\n'
          '<circle cx="48" cy="46" r="40" fill="#fff" stroke="#14161a" stroke-width="7"/>\n'
          '<circle cx="48" cy="46" r="18" fill="#000" opacity="0.18"/>\n')
    write("marker", 110, 150,
          f'<path d="M55 146 Q14 92 10 56 A45 45 0 1 1 100 56 Q96 92 55 146 Z" fill="#d8412f" stroke="{INK}" '
          'stroke-width="7"/>\n<circle cx="55" cy="54" r="20" fill="#fff" stroke="#14161a" stroke-width="5"/>\n')
    write("finish_x", 130, 130,
          f'<path d="M20 20 L110 110 M110 20 L20 110" stroke="{INK}" stroke-width="34" stroke-linecap="round"/>\n'
          '<path d="M20 20 L110 110 M110 20 L20 110" stroke="#d8412f" stroke-width="20" stroke-linecap="round"/>\n')
    # One repeat of the road, drawn along the line: dirt with a dashed middle.
    write("road", 60, 40,
          '<rect width="60" height="40" fill="#6b4e2e"/>\n'
          '<rect y="0" width="60" height="6" fill="#3e2c18"/><rect y="34" width="60" height="6" fill="#3e2c18"/>\n'
          f'<rect x="8" y="17" width="30" height="6" rx="3" fill="{PAPER}"/>\n', stretch=True)
    write("lock", 120, 150,
          f'<path d="M30 70 L30 44 A30 30 0 0 1 90 44 L90 70" fill="none" stroke="{STEEL}" stroke-width="16"/>\n'
          f'<path d="M30 70 L30 44 A30 30 0 0 1 90 44 L90 70" fill="none" stroke="{INK}" stroke-width="4"/>\n'
          f'<rect x="10" y="66" width="100" height="78" rx="14" fill="{GOLD}" stroke="{INK}" stroke-width="6"/>\n'
          f'<circle cx="60" cy="98" r="11" fill="{INK}"/><rect x="55" y="100" width="10" height="26" fill="{INK}"/>\n')
    write("sheet", 64, 64, '<rect width="64" height="64" rx="12" fill="#0d1014"/>\n', stretch=True)
    write("bubble", 220, 96,
          f'<path d="M24 6 L196 6 Q214 6 214 24 L214 64 Q214 80 196 80 L124 80 L110 94 L96 80 L24 80 Q6 80 6 64 '
          f'L6 24 Q6 6 24 6 Z" fill="{PAPER}" stroke="{INK}" stroke-width="6"/>\n')


# ---- settings, the other windows and the story pages --------------------------------------------

def windows():
    panel("window_settings", 1000, 680, *WINDOW, r=36, lip=12)
    panel("window_small", 900, 520, *WINDOW, r=36, lip=12)
    button("button_yes", 300, 120, *GREEN_BUTTON)
    button("button_no", 300, 120, *RED_BUTTON)
    button("button_skip", 360, 120, *BLUE_BUTTON)
    button("button_round", 110, 110, "#2c3440", "#0d1014")
    write("icon_settings", 96, 96,
          f'<polygon points="{gear(48, 48, 40, 30, 8)}" fill="{PAPER}" stroke="{INK}" stroke-width="5"/>\n'
          f'<circle cx="48" cy="48" r="13" fill="{INK}"/>\n')
    write("icon_quit", 96, 96,
          f'<path d="M30 26 A28 28 0 1 0 66 26" fill="none" stroke="{INK}" stroke-width="16" '
          'stroke-linecap="round"/>\n'
          f'<path d="M30 26 A28 28 0 1 0 66 26" fill="none" stroke="{PAPER}" stroke-width="9" '
          'stroke-linecap="round"/>\n'
          f'<path d="M48 10 L48 46" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>\n'
          f'<path d="M48 10 L48 46" stroke="{PAPER}" stroke-width="9" stroke-linecap="round"/>\n')
    # The switches: a round plate, green when on and grey when off, with its picture and, when
    # off, a red bar across it.
    for name, fill, edge in (("switch_on", *GREEN_BUTTON), ("switch_off", "#5d636b", "#2a2e33")):
        write(name, 170, 170,
              f'<circle cx="85" cy="92" r="78" fill="{edge}"/>\n'
              f'<circle cx="85" cy="84" r="78" fill="{fill}" stroke="{edge}" stroke-width="6"/>\n'
              '<ellipse cx="85" cy="40" rx="52" ry="20" fill="#fff" opacity="0.18"/>\n')
    write("switch_disabled", 170, 170,
          '<path d="M36 134 L134 36" stroke="#14161a" stroke-width="26" stroke-linecap="round"/>\n'
          '<path d="M36 134 L134 36" stroke="#d8412f" stroke-width="16" stroke-linecap="round"/>\n')
    write("icon_music", 110, 110,
          f'<path d="M40 80 L40 22 L90 12 L90 70" fill="none" stroke="{PAPER}" stroke-width="9" '
          'stroke-linejoin="round"/>\n'
          f'<ellipse cx="30" cy="82" rx="16" ry="12" fill="{PAPER}"/><ellipse cx="80" cy="72" rx="16" ry="12" '
          f'fill="{PAPER}"/>\n')
    write("icon_sound", 110, 110,
          f'<path d="M14 40 L36 40 L62 16 L62 94 L36 70 L14 70 Z" fill="{PAPER}" stroke="{INK}" stroke-width="4" '
          'stroke-linejoin="round"/>\n'
          f'<path d="M74 36 Q86 55 74 74 M84 24 Q104 55 84 86" fill="none" stroke="{PAPER}" stroke-width="7" '
          'stroke-linecap="round"/>\n')
    # The ghost: a pale, see-through car with the trail of its run behind it.
    write("icon_ghost", 110, 110,
          '<path d="M6 50 L26 50 M2 62 L22 62 M8 74 L26 74" stroke="#cfe3ff" stroke-width="6" '
          'stroke-linecap="round" opacity="0.7"/>\n'
          f'<path d="M30 74 L30 56 L46 54 L58 38 L84 38 L96 54 L106 58 L106 74 Z" fill="#cfe3ff" '
          f'fill-opacity="0.75" stroke="{PAPER}" stroke-width="5" stroke-linejoin="round"/>\n'
          f'<circle cx="46" cy="78" r="11" fill="{INK}" fill-opacity="0.6" stroke="{PAPER}" stroke-width="5"/>\n'
          f'<circle cx="90" cy="78" r="11" fill="{INK}" fill-opacity="0.6" stroke="{PAPER}" stroke-width="5"/>\n')
    # A run watched again: a turning arrow round the play sign.
    write("icon_replay", 96, 96,
          f'<path d="M78 48 A30 30 0 1 1 66 24" fill="none" stroke="{INK}" stroke-width="15" stroke-linecap="round"/>\n'
          f'<path d="M78 48 A30 30 0 1 1 66 24" fill="none" stroke="{PAPER}" stroke-width="8" stroke-linecap="round"/>\n'
          f'<path d="M56 10 L82 18 L64 38 Z" fill="{PAPER}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
          f'<path d="M40 34 L62 48 L40 62 Z" fill="{GOLD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')
    # The language arrows point right; the left one is drawn mirrored.
    write("roll_arrow", 90, 110,
          f'<path d="M14 8 L84 55 L14 102 Z" fill="{GOLD}" stroke="{INK}" stroke-width="7" '
          'stroke-linejoin="round"/>\n')
    write("stars", 520, 104, "".join(
        f'<polygon points="{star(52 + 104 * k, 54, 48, 20)}" fill="{GOLD}" stroke="{INK}" stroke-width="5" '
        'stroke-linejoin="round"/>' for k in range(5)) + "\n")
    write("trophy", 200, 220,
          f'<path d="M50 20 L150 20 L146 90 Q140 140 100 146 Q60 140 54 90 Z" fill="{GOLD}" stroke="{INK}" '
          'stroke-width="7"/>\n'
          f'<path d="M52 40 Q14 40 22 74 Q30 100 58 104 M148 40 Q186 40 178 74 Q170 100 142 104" fill="none" '
          f'stroke="{INK}" stroke-width="9"/>\n'
          f'<rect x="88" y="146" width="24" height="34" fill="{GOLD_DARK}" stroke="{INK}" stroke-width="5"/>\n'
          f'<rect x="52" y="178" width="96" height="30" rx="6" fill="#6b4e2e" stroke="{INK}" stroke-width="6"/>\n')
    # A story page: a night road out of the hills, stretched over any screen.
    hills = [(0, 700)] + [(x, 640 + 50 * math.sin(x / 150) + 30 * math.sin(x / 53)) for x in range(0, 1921, 40)] + \
        [(1920, 1080), (0, 1080)]
    near = [(0, 860)] + [(x, 820 + 40 * math.sin(x / 210 + 1) + 20 * math.sin(x / 71)) for x in range(0, 1921, 40)] + \
        [(1920, 1080), (0, 1080)]
    write("story", 1920, 1080,
          '<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0b1020"/>'
          '<stop offset="1" stop-color="#3a2a3a"/></linearGradient></defs>\n'
          '<rect width="1920" height="1080" fill="url(#s)"/>\n'
          '<circle cx="1560" cy="190" r="90" fill="#e8e2c8" opacity="0.85"/>\n'
          f'<polygon points="{points(hills)}" fill="#1a1f2b"/>\n'
          f'<polygon points="{points(near)}" fill="#0e1118"/>\n', stretch=True)


# ---- the flags of the seven languages, in language-index order -----------------------------------

def flags():
    w, h = 180, 120

    def flag(name, body):
        write(f"flag_{name}", w, h, f'<clipPath id="c"><rect width="{w}" height="{h}" rx="10"/></clipPath>\n'
                                    f'<g clip-path="url(#c)">{body}</g>\n'
                                    f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="10" fill="none" '
                                    f'stroke="{INK}" stroke-width="4"/>\n')

    def bands(colours, vertical):
        n = len(colours)
        if vertical:
            return "".join(f'<rect x="{w * k / n:.0f}" width="{w / n + 1:.0f}" height="{h}" fill="{c}"/>'
                           for k, c in enumerate(colours))
        return "".join(f'<rect y="{h * k / n:.0f}" width="{w}" height="{h / n + 1:.0f}" fill="{c}"/>'
                       for k, c in enumerate(colours))

    flag("en", f'<rect width="{w}" height="{h}" fill="#012169"/>'
               f'<path d="M0 0 L{w} {h} M{w} 0 L0 {h}" stroke="#fff" stroke-width="24"/>'
               f'<path d="M0 0 L{w} {h} M{w} 0 L0 {h}" stroke="#c8102e" stroke-width="8"/>'
               f'<path d="M{w / 2:.0f} 0 L{w / 2:.0f} {h} M0 {h / 2:.0f} L{w} {h / 2:.0f}" stroke="#fff" '
               'stroke-width="36"/>'
               f'<path d="M{w / 2:.0f} 0 L{w / 2:.0f} {h} M0 {h / 2:.0f} L{w} {h / 2:.0f}" stroke="#c8102e" '
               'stroke-width="20"/>')
    flag("de", bands(["#000", "#dd0000", "#ffce00"], False))
    flag("es", f'<rect width="{w}" height="{h}" fill="#aa151b"/><rect y="30" width="{w}" height="60" fill="#f1bf00"/>')
    flag("fr", bands(["#0055a4", "#fff", "#ef4135"], True))
    flag("it", bands(["#009246", "#fff", "#ce2b37"], True))
    flag("pt", f'<rect width="{w}" height="{h}" fill="#ff0000"/><rect width="72" height="{h}" fill="#006600"/>'
               '<circle cx="72" cy="60" r="24" fill="#ffcc00" stroke="#000" stroke-width="2"/>'
               '<rect x="62" y="46" width="20" height="26" rx="6" fill="#fff" stroke="#ff0000" stroke-width="4"/>')
    small = "".join(f'<polygon points="{star(x, y, 7, 3)}" fill="#ffde00"/>'
                    for x, y in ((62, 18), (74, 32), (74, 50), (62, 62)))
    flag("cn", f'<rect width="{w}" height="{h}" fill="#de2910"/>'
               f'<polygon points="{star(32, 36, 20, 8)}" fill="#ffde00"/>' + small)


def make():
    """Every sprite this tool makes, by its path below resources/."""
    SPRITES.clear()
    coin()
    garage()
    cards()
    icons()
    world_map()
    windows()
    flags()
    menu_sprites_shop.shop(write, panel, button)
    menu_sprites_controls.controls(write, panel, button)
    return dict(SPRITES)


GENERATOR = generated.Generator("the menu's sprites", make, ["sprites/menu/**/*.svg"])
