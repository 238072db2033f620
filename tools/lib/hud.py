"""The level's HUD: its art (resources/sprites/hud/) and its prefab (resources/prefabs/level_hud.json),
which every section's level rig copies.

The layout is in canvas units on a 1920 x 1080 canvas that expands: a window of another shape shows
more canvas, never less, so nothing is cut off on a narrow or portrait window. The HUD sits at the
screen's edges (controls at the lower corners, the stage bar at the top, the dashboard at the
bottom middle); the fader covers it; the tutorial, pause and result windows lie above the fader and
wait 1550 units below the screen until they slide in. Every window has a clear full-screen backing
that keeps presses (and the desktop keys bound to the pedals) from the HUD under it.
"""
import json
import math

from . import generated

FILES = {}
ROOT = "HUD"


# ---------------------------------------------------------------------------------------------
# Art

def svg(rel, w, h, body):
    FILES["sprites/hud/" + rel] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                                   f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')
    return "sprites/hud/" + rel


def arc_ticks(cx, cy, r, start, sweep, count, long_every, colour):
    out = []
    for i in range(count + 1):
        a = math.radians(start - sweep * i / count)
        inner = r - (22 if i % long_every == 0 else 12)
        x1, y1 = cx + r * math.cos(a), cy - r * math.sin(a)
        x2, y2 = cx + inner * math.cos(a), cy - inner * math.sin(a)
        width = 5 if i % long_every == 0 else 3
        out.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{colour}" '
                   f'stroke-width="{width}" stroke-linecap="round"/>')
    return "\n".join(out) + "\n"


def arc_band(cx, cy, r, start, end, colour, width):
    a0, a1 = math.radians(start), math.radians(end)
    x0, y0 = cx + r * math.cos(a0), cy - r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy - r * math.sin(a1)
    large = 1 if abs(start - end) > 180 else 0
    return (f'<path d="M {x0:.1f} {y0:.1f} A {r} {r} 0 {large} 1 {x1:.1f} {y1:.1f}" fill="none" '
            f'stroke="{colour}" stroke-width="{width}"/>\n')


def dial(rel, size, sweep, icon, warn_low):
    c = size / 2
    r = c - 10
    start = 90 + sweep / 2
    body = (f'<circle cx="{c}" cy="{c}" r="{c - 3}" fill="#1d2228" stroke="#aab3bd" stroke-width="6"/>\n'
            f'<circle cx="{c}" cy="{c}" r="{c - 12}" fill="#2a3139"/>\n')
    if warn_low:
        body += arc_band(c, c, r - 8, start, start - sweep * 0.2, "#d8412f", 10)
    else:
        body += arc_band(c, c, r - 8, start - sweep * 0.8, start - sweep, "#d8412f", 10)
    body += arc_ticks(c, c, r, start, sweep, 12, 3, "#f2f2f2")
    body += icon(c, c + size * 0.22, size)
    return svg(rel, size, size, body)


def speed_icon(x, y, size):
    # Three chevrons: the speedometer's own mark, drawn rather than written so it needs no font.
    s = size * 0.05
    return "".join(f'<path d="M {x - 2.5 * s + i * 1.6 * s:.1f} {y - 1.6 * s:.1f} l {s:.1f} {1.2 * s:.1f} '
                   f'l {-s:.1f} {1.2 * s:.1f}" fill="none" stroke="#f2f2f2" stroke-width="5" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>' for i in range(3)) + "\n"


def fuel_icon(x, y, size):
    s = size * 0.12
    return (f'<g transform="translate({x - s / 2:.1f},{y - s:.1f})" fill="#f2f2f2">'
            f'<rect x="0" y="0" width="{s * 0.7:.1f}" height="{s:.1f}" rx="2"/>'
            f'<rect x="{s * 0.12:.1f}" y="{s * 0.12:.1f}" width="{s * 0.46:.1f}" height="{s * 0.3:.1f}" fill="#2a3139"/>'
            f'<path d="M {s * 0.7:.1f} {s * 0.2:.1f} l {s * 0.25:.1f} {s * 0.2:.1f} v {s * 0.6:.1f}" '
            f'stroke="#f2f2f2" stroke-width="3" fill="none"/></g>\n')


def turbo_icon(x, y, size):
    s = size * 0.14
    return (f'<path d="M {x:.1f} {y - s:.1f} q {s * 0.6:.1f} {s * 0.5:.1f} {s * 0.3:.1f} {s:.1f} '
            f'q {-s * 0.3:.1f} {s * 0.2:.1f} {-s * 0.6:.1f} 0 q {-s * 0.3:.1f} {-s * 0.5:.1f} {s * 0.3:.1f} {-s:.1f} z" '
            f'fill="#ff9a2e"/>\n')


def round_button(rel, size, fill, rim, glyph):
    c = size / 2
    return svg(rel, size, size,
               f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="{fill}" stroke="{rim}" stroke-width="7" opacity="0.92"/>\n'
               + glyph(c, size))


def panel(rel, w, h, fill="#252b33", rim="#e8b43a"):
    return svg(rel, w, h, f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="34" fill="{fill}" '
                          f'stroke="{rim}" stroke-width="8"/>\n'
                          f'<rect x="22" y="22" width="{w - 44}" height="{h - 44}" rx="24" fill="none" '
                          f'stroke="#ffffff" stroke-opacity="0.08" stroke-width="4"/>\n')


def wide_button(rel, w, h, fill, rim):
    return svg(rel, w, h, f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{h / 2 - 6:.0f}" fill="{fill}" '
                          f'stroke="{rim}" stroke-width="6"/>\n'
                          f'<rect x="18" y="12" width="{w - 36}" height="{h * 0.3:.0f}" rx="{h * 0.15:.0f}" '
                          f'fill="#ffffff" fill-opacity="0.18"/>\n')


def make_art():
    art = {}
    art["speed"] = dial("gauge_speed.svg", 250, 240, speed_icon, False)
    art["fuel"] = dial("gauge_fuel.svg", 190, 180, fuel_icon, True)
    art["turbo"] = dial("gauge_turbo.svg", 190, 180, turbo_icon, True)
    art["needle"] = svg("needle.svg", 24, 120,
                        '<path d="M 12 4 L 19 104 L 5 104 Z" fill="#ff4422" stroke="#7a1a0a" stroke-width="2"/>\n'
                        '<circle cx="12" cy="104" r="11" fill="#c9ced3" stroke="#333" stroke-width="3"/>\n')
    art["bar_bg"] = svg("bar_bg.svg", 920, 56,
                        '<rect x="3" y="3" width="914" height="50" rx="25" fill="#1d2228" fill-opacity="0.85" '
                        'stroke="#f2f2f2" stroke-width="5"/>\n')
    art["bar_fill"] = svg("bar_fill.svg", 900, 36,
                          '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                          '<stop offset="0" stop-color="#9be15d"/><stop offset="1" stop-color="#3e9b22"/>'
                          '</linearGradient></defs>\n<rect x="0" y="0" width="900" height="36" rx="18" fill="url(#g)"/>\n')
    art["tent"] = svg("tent.svg", 40, 70,
                      '<rect x="17" y="10" width="6" height="60" fill="#f2f2f2"/>\n'
                      '<path d="M 23 10 L 40 18 L 23 27 Z" fill="#e8b43a"/>\n')
    art["marker"] = svg("marker.svg", 56, 70,
                        '<path d="M 28 68 L 8 34 A 22 22 0 1 1 48 34 Z" fill="#e83a3a" stroke="#ffffff" stroke-width="4"/>\n'
                        '<circle cx="28" cy="24" r="9" fill="#ffffff"/>\n')
    art["best"] = svg("best.svg", 44, 64,
                      '<rect x="19" y="26" width="6" height="38" fill="#ffd54a"/>\n'
                      '<path d="M 22 2 L 28 16 L 42 17 L 31 26 L 35 40 L 22 32 L 9 40 L 13 26 L 2 17 L 16 16 Z" '
                      'fill="#ffd54a" stroke="#7a5a00" stroke-width="2"/>\n')
    art["pause"] = round_button("pause.svg", 110, "#2a3139", "#f2f2f2",
                                lambda c, s: f'<rect x="{c - 20}" y="{c - 24}" width="14" height="48" rx="4" fill="#f2f2f2"/>'
                                             f'<rect x="{c + 6}" y="{c - 24}" width="14" height="48" rx="4" fill="#f2f2f2"/>\n')
    art["tilt_back"] = round_button("tilt_back.svg", 190, "#2a3139", "#f2f2f2",
                                    lambda c, s: f'<path d="M {c + 40} {c + 30} A 50 50 0 1 0 {c - 42} {c + 10}" fill="none" '
                                                 f'stroke="#f2f2f2" stroke-width="14" stroke-linecap="round"/>'
                                                 f'<path d="M {c - 68} {c + 2} L {c - 40} {c + 40} L {c - 14} {c + 2} Z" fill="#f2f2f2"/>\n')
    art["tilt_forward"] = round_button("tilt_forward.svg", 190, "#2a3139", "#f2f2f2",
                                       lambda c, s: f'<path d="M {c - 40} {c + 30} A 50 50 0 1 1 {c + 42} {c + 10}" fill="none" '
                                                    f'stroke="#f2f2f2" stroke-width="14" stroke-linecap="round"/>'
                                                    f'<path d="M {c + 68} {c + 2} L {c + 40} {c + 40} L {c + 14} {c + 2} Z" fill="#f2f2f2"/>\n')
    art["turbo_button"] = round_button("turbo_button.svg", 170, "#b8431a", "#ffd0a0",
                                       lambda c, s: f'<path d="M {c - 30} {c + 40} L {c - 5} {c - 45} L {c + 35} {c - 45} L {c + 8} {c + 5} '
                                                    f'L {c + 38} {c + 5} L {c - 22} {c + 60} L {c - 8} {c + 22} Z" fill="#ffe07a"/>\n')
    art["gas"] = svg("pedal_gas.svg", 190, 240,
                     '<rect x="8" y="8" width="174" height="224" rx="30" fill="#3e4650" stroke="#f2f2f2" stroke-width="7" opacity="0.92"/>\n'
                     + "".join(f'<rect x="36" y="{34 + 38 * i}" width="118" height="20" rx="8" fill="#8d939a"/>\n' for i in range(5)))
    art["bullet"] = svg("bullet.svg", 40, 80,
                        '<path d="M 20 2 Q 36 18 34 34 L 34 70 L 6 70 L 6 34 Q 4 18 20 2 Z" fill="#e8b43a" stroke="#6a4a00" stroke-width="3"/>\n'
                        '<rect x="4" y="66" width="32" height="12" rx="3" fill="#b8862a"/>\n')
    art["chip"] = svg("chip.svg", 240, 100,
                      '<rect x="3" y="3" width="234" height="94" rx="47" fill="#1d2228" fill-opacity="0.85" stroke="#f2f2f2" stroke-width="5"/>\n')
    art["panel_pause"] = panel("panel_pause.svg", 900, 760)
    art["panel_tutorial"] = panel("panel_tutorial.svg", 1200, 720)
    art["panel_result"] = panel("panel_result.svg", 1400, 940)
    art["button_green"] = wide_button("button_green.svg", 600, 110, "#3e9b22", "#c8f0a8")
    art["button_blue"] = wide_button("button_blue.svg", 600, 110, "#2b6cc4", "#b0d0ff")
    art["button_orange"] = wide_button("button_orange.svg", 600, 110, "#d0701a", "#ffd0a0")
    art["round_blue"] = round_button("round_blue.svg", 120, "#2b6cc4", "#b0d0ff", lambda c, s: "")
    art["toggle_on"] = round_button("toggle_on.svg", 140, "#3e9b22", "#c8f0a8", lambda c, s: "")
    art["toggle_off"] = round_button("toggle_off.svg", 140, "#6a6f75", "#c9ced3", lambda c, s: "")
    art["music"] = svg("music.svg", 80, 80,
                       '<path d="M 30 14 L 66 6 L 66 56" fill="none" stroke="#ffffff" stroke-width="7" stroke-linejoin="round"/>\n'
                       '<path d="M 30 14 L 30 64" stroke="#ffffff" stroke-width="7"/>\n'
                       '<ellipse cx="22" cy="64" rx="11" ry="8" fill="#ffffff"/><ellipse cx="58" cy="56" rx="11" ry="8" fill="#ffffff"/>\n')
    art["sound"] = svg("sound.svg", 80, 80,
                       '<path d="M 8 30 L 24 30 L 44 12 L 44 68 L 24 50 L 8 50 Z" fill="#ffffff"/>\n'
                       '<path d="M 54 26 Q 64 40 54 54 M 62 18 Q 78 40 62 62" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>\n')
    art["off"] = svg("off.svg", 100, 100,
                     '<path d="M 14 14 L 86 86" stroke="#e83a3a" stroke-width="14" stroke-linecap="round"/>\n')
    art["close"] = round_button("close.svg", 100, "#e83a3a", "#ffffff",
                                lambda c, s: f'<path d="M {c - 18} {c - 18} L {c + 18} {c + 18} M {c + 18} {c - 18} L {c - 18} {c + 18}" '
                                             f'stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>\n')
    art["coin"] = svg("coin.svg", 64, 64,
                      '<circle cx="32" cy="32" r="29" fill="#f6c22c" stroke="#a86f00" stroke-width="5"/>\n'
                      '<circle cx="32" cy="32" r="19" fill="none" stroke="#ffe88a" stroke-width="4"/>\n'
                      '<path d="M 32 20 L 32 44" stroke="#a86f00" stroke-width="6" stroke-linecap="round"/>\n')
    art["glare"] = svg("glare.svg", 80, 200,
                       '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
                       '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/><stop offset="0.5" stop-color="#ffffff" stop-opacity="0.7"/>'
                       '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient></defs>\n'
                       '<rect x="0" y="0" width="80" height="200" fill="url(#g)"/>\n')
    art["replay"] = svg("replay.svg", 80, 80,
                        '<path d="M66 40 A26 26 0 1 1 56 19" fill="none" stroke="#ffffff" stroke-width="8" '
                        'stroke-linecap="round"/>\n'
                        '<path d="M46 6 L68 14 L52 31 Z" fill="#ffffff"/>\n'
                        '<path d="M33 27 L53 40 L33 53 Z" fill="#ffd54a"/>\n')
    art["video"] = svg("video.svg", 80, 60,
                       '<rect x="3" y="3" width="74" height="54" rx="10" fill="#ffffff"/>\n'
                       '<path d="M 32 16 L 54 30 L 32 44 Z" fill="#2b6cc4"/>\n')
    art["tutorial_arrow"] = svg("tutorial_arrow.svg", 160, 80,
                                '<path d="M 4 30 L 110 30 L 110 8 L 156 40 L 110 72 L 110 50 L 4 50 Z" fill="#ffd54a" stroke="#7a5a00" stroke-width="3"/>\n')
    return art


# ---------------------------------------------------------------------------------------------
# The prefab

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot if pivot is not None else anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
           "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def node(name, rt, *components, children=(), active=True, rotation=None):
    o = {"name": name, "components": [rt] + list(components)}
    if not active:
        o["active"] = False
    if rotation is not None:
        o["rotation"] = rotation
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=None, raycast=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(extra)
    return c


def label(text="", size=48, color="#ffffff", align="Center", bold=False, shrink=True, min_size=18, wrap=True):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color, "alignment": align, "shrinkToFit": shrink,
         "minFontSize": min_size, "wrap": wrap}
    if bold:
        c["bold"] = True
    return c


def button(navigation=None, **extra):
    c = {"type": "Button"}
    if navigation:
        c["navigation"] = navigation
    c.update(extra)
    return c


def text_node(name, rt, **kw):
    return node(name, rt, label(**kw))


def path(*names):
    return "/".join((ROOT, "Canvas") + names)


def gauge(name, size, sprite, needle, x, y):
    needle_len = size * 0.42
    return node(name, rect((0.5, 0), (x, y), (size, size), pivot=(0.5, 0)), image(sprite, raycast=False),
                children=[node("Needle", rect((0.5, 0.5), (0, 0), (needle_len * 0.2, needle_len), pivot=(0.5, 0.13)),
                               image(needle, raycast=False))])


def pedal(name, sprite, anchor, pos, size):
    return node(name, rect(anchor, pos, size), image(sprite), button(navigation="None"))


def key_hint(control, pos=(0, 6), size=(190, 76), anchor=(0.5, 1), pivot=(0.5, 0), text_size=30):
    """Where the desktop's bound keys of a control show (filled in by the game): just above it, the
    keys on one line and the controller's button under them."""
    hint = text_node("Keys", rect(anchor, pos, size, pivot=pivot), text="", size=text_size, color="#ffffffcc",
                     bold=True, min_size=14)
    hint["components"][1]["raycastTarget"] = False
    control.setdefault("children", []).append(hint)
    return control


def hud(art):
    bar = node("StageBar", rect((0.5, 1), (0, -40), (920, 56)), image(art["bar_bg"], raycast=False), children=[
        node("Fill", rect((0.5, 0.5), (0, 0), (900, 36)),
             image(art["bar_fill"], raycast=False, imageType="Filled", fillMethod="Horizontal", fillAmount=0)),
        node("Track", rect((0.5, 0.5), (0, 0), (900, 36)), children=[
            node(f"Tent{i + 1}", rect((0, 0.5), (0, 0), (40, 70), pivot=(0.42, 0.25)), image(art["tent"], raycast=False))
            for i in range(3)] + [
            node("Best", rect((0, 0.5), (0, 0), (44, 64), pivot=(0.5, 0.2)), image(art["best"], raycast=False)),
            node("Position", rect((0, 0.5), (0, 0), (56, 70), pivot=(0.5, 0.05)), image(art["marker"], raycast=False)),
        ]),
    ])
    dashboard = node("Dashboard", rect((0.5, 0), (0, 16), (660, 260), pivot=(0.5, 0)), children=[
        gauge("Fuel", 190, art["fuel"], art["needle"], -225, 0),
        gauge("Speed", 250, art["speed"], art["needle"], 0, 8),
        gauge("Turbo", 190, art["turbo"], art["needle"], 225, 0),
    ])
    bullets = node("BulletBar", rect((1, 1), (-30, -30), (240, 100)), image(art["chip"], raycast=False), children=[
        node("Icon", rect((0, 0.5), (30, 0), (34, 68), pivot=(0, 0.5)), image(art["bullet"], raycast=False)),
        text_node("Count", rect((0, 0.5), (80, 0), (140, 80), pivot=(0, 0.5)), text="0", size=60, bold=True, align="Left"),
    ], active=False)
    warnings = [text_node(f"Warning{i + 1}", rect((0.5, 0.5), (0, 260 - 90 * i), (1200, 84)), text="", size=64,
                          color="#ffdd33", bold=True) for i in range(3)]
    for w in warnings:
        w["active"] = False
    return [bar, dashboard, bullets,
            key_hint(pedal("TiltBack", art["tilt_back"], (0, 0), (40, 40), (190, 190))),
            key_hint(pedal("TiltForward", art["tilt_forward"], (0, 0), (250, 40), (190, 190))),
            key_hint(pedal("Gas", art["gas"], (1, 0), (-40, 40), (190, 240))),
            key_hint(node("TurboButton", rect((1, 0), (-260, 50), (170, 170)), image(art["turbo_button"]),
                          button(navigation="None"), active=False)),
            key_hint(node("PauseButton", rect((0, 1), (30, -30), (110, 110)), image(art["pause"]),
                          button(navigation="None")), pos=(12, 0), size=(240, 76), anchor=(1, 0.5), pivot=(0, 0.5)),
            ] + warnings


def window(name, panel_sprite, size, children):
    """A window: a clear full-screen backing that takes presses, with its panel in the middle."""
    return node(name, dict(STRETCH, anchoredPosition=[0, -1550]), image(color="#00000000"), children=[
        node("Panel", rect((0.5, 0.5), (0, 0), size), image(panel_sprite), children=children)], active=False)


def caption_button(name, sprite, pos, size, text_name, text_size=52, extra=()):
    return node(name, rect((0.5, 0.5), pos, size), image(sprite), button(), *extra, children=[
        text_node(text_name, rect((0.5, 0.5), (0, 0), (size[0] - 60, size[1] - 24)), text="", size=text_size, bold=True)])


def toggle(name, icon, art, pos):
    return node(name, rect((0.5, 0.5), pos, (140, 140)), image(art["toggle_on"]), button(), children=[
        node("Icon", rect((0.5, 0.5), (0, 0), (80, 80)), image(icon, raycast=False)),
        node("Off", rect((0.5, 0.5), (0, 0), (100, 100)), image(art["off"], raycast=False), active=False)])


def pause_window(art):
    return window("PauseWindow", art["panel_pause"], (900, 760), [
        text_node("Title", rect((0.5, 1), (0, -40), (760, 110), pivot=(0.5, 1)), text="", size=84, bold=True,
                  color="#e8b43a"),
        caption_button("ResumeButton", art["button_green"], (0, 140), (600, 110), "Text"),
        caption_button("RestartButton", art["button_blue"], (0, 10), (600, 110), "Text"),
        caption_button("GarageButton", art["button_orange"], (0, -120), (600, 110), "Text"),
        toggle("MusicButton", art["music"], art, (-100, -270)),
        toggle("SoundButton", art["sound"], art, (100, -270)),
    ])


def tutorial_window(art):
    # The title keeps clear of the close button in the corner: as wide as the panel less the
    # button and its margin on both sides.
    return window("TurboTutorial", art["panel_tutorial"], (1200, 720), [
        text_node("Text1", rect((0.5, 1), (0, -40), (940, 120), pivot=(0.5, 1)), text="", size=64, bold=True,
                  color="#e8b43a"),
        key_hint(node("Picture", rect((0.5, 0.5), (-150, 40), (170, 170)), image(art["turbo_button"], raycast=False)),
                 size=(420, 60), text_size=28),
        node("Arrow", rect((0.5, 0.5), (60, 40), (160, 80)), image(art["tutorial_arrow"], raycast=False)),
        node("Gauge", rect((0.5, 0.5), (240, 40), (190, 190)), image(art["turbo"], raycast=False)),
        text_node("Text2", rect((0.5, 0.5), (0, -130), (1040, 100)), text="", size=46),
        text_node("Text3", rect((0.5, 0.5), (0, -230), (1040, 100)), text="", size=46),
        node("CloseButton", rect((1, 1), (-20, -20), (100, 100)), image(art["close"]), button()),
    ])


def result_row(name, y, caption_size=44):
    return node(name, rect((0.5, 1), (0, y), (1240, 90), pivot=(0.5, 1)), children=[
        text_node("Caption", rect((0, 0.5), (0, 0), (420, 80), pivot=(0, 0.5)), text="", size=caption_size, align="Left"),
        text_node("Value", rect((0, 0.5), (430, 0), (280, 80), pivot=(0, 0.5)), text="0", size=52, bold=True),
        text_node("Diff", rect((0, 0.5), (720, 0), (240, 80), pivot=(0, 0.5)), text="", size=44),
        text_node("Coins", rect((1, 0.5), (0, 0), (270, 80), pivot=(1, 0.5)), text="0", size=52, bold=True,
                  color="#ffd54a", align="Right"),
    ])


def result_window(art):
    ad = node("AdOffer", rect((0.5, 0), (-300, 60), (560, 150), pivot=(0.5, 0)), children=[
        node("AdButton", rect((0.5, 0.5), (0, 0), (560, 150)), image(art["button_blue"]),
             button(interactable=False), {"type": "CanvasGroup", "alpha": 0.5}, children=[
                 # The glare is clipped to the button's face between its round ends, so it neither
                 # shows outside the rim nor at the ends of its sweep.
                 node("GlareClip", rect((0.5, 0.5), (0, 0), (460, 134)), {"type": "RectMask"}, children=[
                     node("Glare", rect((0.5, 0.5), (-330, 0), (80, 200)), image(art["glare"], raycast=False),
                          active=False)]),
                 node("Icon", rect((0, 0.5), (40, 0), (80, 60), pivot=(0, 0.5)), image(art["video"], raycast=False)),
                 text_node("Text", rect((0.5, 1), (40, -12), (400, 60), pivot=(0.5, 1)), text="", size=40, bold=True),
                 text_node("Reward", rect((0.5, 0), (40, 12), (400, 62), pivot=(0.5, 0)), text="", size=52, bold=True,
                           color="#ffd54a"),
             ]),
    ])
    garage = node("GarageButton", rect((0.5, 0), (300, 60), (560, 150), pivot=(0.5, 0)), image(art["button_green"]),
                  button(interactable=False), children=[
                      text_node("Text", rect((0.5, 0.5), (0, 0), (500, 120)), text="", size=56, bold=True,
                                color="#ffffff80")])
    # The run watched again: a round button in the gap between the garage button and the rim.
    replay = node("ReplayButton", rect((1, 0), (-12, 85), (100, 100), pivot=(1, 0)), image(art["round_blue"]),
                  button(interactable=False), children=[
                      node("Icon", rect((0.5, 0.5), (0, 0), (68, 68)), image(art["replay"], raycast=False))])
    return node("ResultWindow", dict(STRETCH, anchoredPosition=[0, -1550]), image(color="#00000000"), children=[
        node("Panel", rect((0.5, 0.5), (0, 0), (1400, 940)), image(art["panel_result"]), children=[
            text_node("Header", rect((0.5, 1), (0, -36), (1200, 110), pivot=(0.5, 1)), text="", size=80, bold=True,
                      color="#e8b43a"),
            node("Bar", rect((0.5, 1), (0, -170), (920, 56), pivot=(0.5, 1)), image(art["bar_bg"], raycast=False), children=[
                node("Fill", rect((0.5, 0.5), (0, 0), (900, 36)),
                     image(art["bar_fill"], raycast=False, imageType="Filled", fillMethod="Horizontal", fillAmount=0)),
                node("Track", rect((0.5, 0.5), (0, 0), (900, 36)), children=[
                    node("Best", rect((0, 0.5), (0, 0), (44, 64), pivot=(0.5, 0.2)), image(art["best"], raycast=False))]),
            ]),
            result_row("DistanceRow", -250),
            result_row("ZombiesRow", -350),
            result_row("SpeedRow", -450),
            node("TotalRow", rect((0.5, 1), (0, -560), (1240, 100), pivot=(0.5, 1)), children=[
                text_node("Caption", rect((0, 0.5), (0, 0), (600, 90), pivot=(0, 0.5)), text="", size=56, bold=True,
                          align="Left"),
                text_node("Value", rect((1, 0.5), (0, 0), (420, 90), pivot=(1, 0.5)), text="0", size=72, bold=True,
                          color="#ffd54a", align="Right"),
                node("CoinTarget", rect((1, 0.5), (-60, 0), (10, 10))),
            ]),
            ad, garage, replay,
            node("CoinStart", rect((0.5, 0), (-300, 135), (10, 10))),
            node("FlyingCoins", rect((0.5, 0.5), (0, 0), (10, 10)), active=False, children=[
                node("Coin", rect((0.5, 0.5), (0, 0), (64, 64)), image(art["coin"], raycast=False), active=False)]),
        ]),
        # Over the whole window while the count-up runs: a press anywhere skips it.
        node("Skip", STRETCH, image(color="#00000000"), button(navigation="None"), active=False),
    ], active=False)


def prefab():
    art = make_art()
    canvas_children = hud(art) + [
        node("Fader", STRETCH, image(color="#000000ff", raycast=False)),
        tutorial_window(art),
        pause_window(art),
        result_window(art),
    ]
    canvas = node("Canvas", STRETCH, {"type": "Canvas", "referenceResolution": [1920, 1080], "expand": True,
                                      "sortingOrder": 0, "sprites": [{"file": art["coin"], "pixelsPerUnit": 100}]},
                  children=canvas_children)
    P = path
    row = lambda r, part: P("ResultWindow", "Panel", r, part)  # noqa: E731
    ui = {
        "type": "LevelUIController", "enabled": False,
        "distanceBar": P("StageBar", "Fill"), "distanceBarActualDistanceMarker": P("StageBar", "Track", "Position"),
        "bestDistanceMarker": P("StageBar", "Track", "Best"),
        "distanceBarTents": [P("StageBar", "Track", f"Tent{i + 1}") for i in range(3)],
        "fuelHand": P("Dashboard", "Fuel", "Needle"), "speedHand": P("Dashboard", "Speed", "Needle"),
        "turboHand": P("Dashboard", "Turbo", "Needle"),
        "fuelHandLeftRightAngle": [90, -90], "speedHandLeftRightAngle": [120, -120],
        "turboHandLeftRightAngle": [90, -90],
        "bulletBar": P("BulletBar"), "turboButton": P("TurboButton"), "bulletCounterText": P("BulletBar", "Count"),
        "fader": P("Fader"), "pauseWindow": P("PauseWindow"),
        "soundOffIcon": P("PauseWindow", "Panel", "SoundButton", "Off"),
        "musicOffIcon": P("PauseWindow", "Panel", "MusicButton", "Off"),
        "musicButtonBg": P("PauseWindow", "Panel", "MusicButton"), "soundButtonBg": P("PauseWindow", "Panel", "SoundButton"),
        "btnBgs": [art["toggle_on"], art["toggle_off"]],
        "turboTutorialWindow": P("TurboTutorial"),
        "warningTexts": [P(f"Warning{i + 1}") for i in range(3)],
        "gasButton": P("Gas"), "turboControl": P("TurboButton"), "tiltBackButton": P("TiltBack"),
        "tiltForwardButton": P("TiltForward"), "pauseButton": P("PauseButton"),
        "resumeButton": P("PauseWindow", "Panel", "ResumeButton"),
        "resultScreenWindow": P("ResultWindow"), "resultScreenSkipGO": P("ResultWindow", "Skip"),
        "resScrn_garageButton": P("ResultWindow", "Panel", "GarageButton"),
        "resScrn_garageButtonText": P("ResultWindow", "Panel", "GarageButton", "Text"),
        "resScrn_headerText": P("ResultWindow", "Panel", "Header"),
        "resScrn_distanceBar": P("ResultWindow", "Panel", "Bar", "Fill"),
        "resScrn_bestDistanceMarker": P("ResultWindow", "Panel", "Bar", "Track", "Best"),
        "resScrn_distanceText": row("DistanceRow", "Value"), "resScrn_distanceDiffText": row("DistanceRow", "Diff"),
        "resScrn_distanceCoinsText": row("DistanceRow", "Coins"),
        "resScrn_zombiesHitText": row("ZombiesRow", "Value"), "resScrn_zombiesHitDiffText": row("ZombiesRow", "Diff"),
        "resScrn_zombiesHitCoinsText": row("ZombiesRow", "Coins"),
        "resScrn_averageSpeedText": row("SpeedRow", "Value"), "resScrn_averageSpeedDiffText": row("SpeedRow", "Diff"),
        "resScrn_averageSpeedCoinsText": row("SpeedRow", "Coins"),
        "resScrn_totalCoinsText": row("TotalRow", "Value"),
        "resScrn_adGO": P("ResultWindow", "Panel", "AdOffer"),
        "neutralColor": "#ffffff", "negativeColor": "#ff6a5a", "positiveColor": "#7ee05a",
        "resScrn_adRewardText": P("ResultWindow", "Panel", "AdOffer", "AdButton", "Reward"),
        "resScrn_adButton": P("ResultWindow", "Panel", "AdOffer", "AdButton"),
        "resScrn_replayButton": P("ResultWindow", "Panel", "ReplayButton"),
        "resScrn_adButtonCG": P("ResultWindow", "Panel", "AdOffer", "AdButton"),
        "resScrn_adCoinAnimPos": P("ResultWindow", "Panel", "CoinStart"),
        "resScrn_totalCoinAnimPos": P("ResultWindow", "Panel", "TotalRow", "CoinTarget"),
        "resScrn_coinAnimParent": P("ResultWindow", "Panel", "FlyingCoins"),
        "animationCoinGO": P("ResultWindow", "Panel", "FlyingCoins", "Coin"),
        "nuvoAds": ROOT,
        "adButtonGlareRT": P("ResultWindow", "Panel", "AdOffer", "AdButton", "GlareClip", "Glare"),
        # A coin rises about 120 units over its flight and lands on the total.
        "coinAnimCurve": [[0, 0, 0, -48], [0.5, -12, 0, 0], [1, 0, 48, 0]],
    }
    texts = {
        "type": "LevelTextController",
        "turboWindow1Text": P("TurboTutorial", "Panel", "Text1"), "turboWindow2Text": P("TurboTutorial", "Panel", "Text2"),
        "turboWindow3Text": P("TurboTutorial", "Panel", "Text3"),
        "distanceText": row("DistanceRow", "Caption"), "zombieHitsText": row("ZombiesRow", "Caption"),
        "averageSpeedText": row("SpeedRow", "Caption"), "totalCoinsText": row("TotalRow", "Caption"),
        "resultGarageText": P("ResultWindow", "Panel", "GarageButton", "Text"),
        "adText": P("ResultWindow", "Panel", "AdOffer", "AdButton", "Text"),
        "pauseText": P("PauseWindow", "Panel", "Title"),
        "resumeText": P("PauseWindow", "Panel", "ResumeButton", "Text"),
        "restartText": P("PauseWindow", "Panel", "RestartButton", "Text"),
        "garageText": P("PauseWindow", "Panel", "GarageButton", "Text"),
    }
    clips = {
        "buttonClick": "click", "gpLoop1": "music_stage1", "gpLoop2": "music_stage2", "gpLoop3": "music_stage3",
        "gpLoop4": "music_stage4", "zombieRoar1": "zombie_roar1", "zombieRoar2": "zombie_roar2",
        "zombieDeath1": "zombie_death1", "zombieDeath2": "zombie_death2", "zombieSplat": "zombie_splat",
        "shot1": "shot1", "shot2": "shot2", "explosion": "explosion", "crateBreak1": "crate_break1",
        "crateBreak2": "crate_break2", "crateBreak3": "crate_break3", "coin1": "coin1", "coin2": "coin2",
    }
    music = {"type": "LevelMusicController", "musicSource": ROOT + "/Music", "soundSource": ROOT + "/Sounds"}
    music.update({k: f"audio/{v}.ogg" for k, v in clips.items()})
    hud_root = {
        "comment": "Made by tools/generate.py hud: edit the generator, not this file.",
        "name": ROOT,
        "components": [ui, music, {"type": "KeyboardCarControls"}, texts, {"type": "NuvoAds"}],
        "children": [
            {"name": "Music", "components": [{"type": "AudioSource", "loop": True, "volume": 0}]},
            {"name": "Sounds", "components": [{"type": "AudioSource"}]},
            canvas,
        ],
    }
    FILES["prefabs/level_hud.json"] = json.dumps(hud_root, indent=1, ensure_ascii=False) + "\n"


def make():
    FILES.clear()
    prefab()
    return dict(FILES)


GENERATOR = generated.Generator("the level's HUD: its sprites and its prefab", make, ["sprites/hud/*.svg"])
