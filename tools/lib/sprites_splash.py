"""The splash and loading screens' sprites: the studio logo the splash shows, the emblem and the
progress bar of the loading screens. sprites calls make().

The logo is a round badge with a wheel rolling over a hill crest and the name below it; the
loading screens show the badge alone over their bar. The bar's fill is drawn full length: the
loading screen shows as much of it as the load has done.
"""
import math

from .palette import GOLD, OUTLINE, PAPER

AMBER, DARK, CREAM = GOLD, OUTLINE, PAPER
SKY_TOP, SKY_LOW = "#27415a", "#5d86a6"
HILL_FAR, HILL_NEAR = "#4f7a45", "#35592f"


def wheel(cx, cy, r, spokes=6):
    """A tyre with its rim and spokes, centred on (cx, cy)."""
    parts = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#1e1e1e" stroke="{DARK}" stroke-width="{r * 0.12:.1f}"/>',
             f'<circle cx="{cx}" cy="{cy}" r="{r * 0.58:.1f}" fill="#c9ced3" stroke="#2a2a2a" '
             f'stroke-width="{r * 0.08:.1f}"/>']
    for i in range(spokes):
        a = 2 * math.pi * i / spokes + 0.3
        parts.append(f'<line x1="{cx}" y1="{cy}" x2="{cx + r * 0.55 * math.cos(a):.1f}" '
                     f'y2="{cy + r * 0.55 * math.sin(a):.1f}" stroke="#2a2a2a" stroke-width="{r * 0.1:.1f}" '
                     f'stroke-linecap="round"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.14:.1f}" fill="#555"/>')
    return "".join(parts)


def badge(cx, cy, r, clip_id):
    """The round badge: an evening sky, two hills and a wheel cresting the near one."""
    def hill(base, amp, phase):
        pts = []
        for k in range(0, 41):
            x = cx - r + 2 * r * k / 40
            y = base - amp * math.cos(math.pi * (x - cx) / r + phase)
            pts.append(f"{x:.1f},{y:.1f}")
        return f'M{cx - r} {cy + r} L' + " L".join(pts) + f' L{cx + r} {cy + r} Z'

    crest_y = cy + r * 0.38 - r * 0.28  # the near hill's top, under the wheel
    wheel_r = r * 0.3
    dust = "".join(f'<circle cx="{cx - wheel_r * (1.4 + 0.55 * k):.1f}" cy="{crest_y - wheel_r * (0.25 + 0.2 * k):.1f}" '
                   f'r="{wheel_r * (0.32 - 0.06 * k):.1f}" fill="#c8b08a" opacity="{0.75 - 0.2 * k:.2f}"/>'
                   for k in range(3))
    return (
        f'<defs><clipPath id="{clip_id}"><circle cx="{cx}" cy="{cy}" r="{r}"/></clipPath>'
        f'<linearGradient id="{clip_id}-sky" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{SKY_TOP}"/><stop offset="1" stop-color="{SKY_LOW}"/></linearGradient></defs>\n'
        f'<g clip-path="url(#{clip_id})">'
        f'<rect x="{cx - r}" y="{cy - r}" width="{2 * r}" height="{2 * r}" fill="url(#{clip_id}-sky)"/>'
        f'<circle cx="{cx + r * 0.45:.1f}" cy="{cy - r * 0.42:.1f}" r="{r * 0.16:.1f}" fill="{CREAM}" opacity="0.9"/>'
        f'<path d="{hill(cy + r * 0.15, r * 0.18, 1.9)}" fill="{HILL_FAR}"/>'
        f'<path d="{hill(cy + r * 0.38, r * 0.28, 0)}" fill="{HILL_NEAR}"/>'
        f'{dust}{wheel(cx, round(crest_y - wheel_r * 0.92, 1), round(wheel_r, 1))}</g>\n'
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{AMBER}" stroke-width="{r * 0.08:.1f}"/>\n'
        f'<circle cx="{cx}" cy="{cy}" r="{r * 1.04:.1f}" fill="none" stroke="{DARK}" stroke-width="{r * 0.03:.1f}"/>\n')


def make(write):
    write("splash/logo.svg", 900, 560,
          badge(450, 200, 170, "logo")
          + '<text x="450" y="468" text-anchor="middle" font-family="DejaVu Sans, sans-serif" font-weight="bold" '
          f'font-size="104" fill="{AMBER}" stroke="{DARK}" stroke-width="5" letter-spacing="4">HILLWRECK</text>\n'
          '<text x="450" y="536" text-anchor="middle" font-family="DejaVu Sans, sans-serif" font-size="40" '
          f'fill="{CREAM}" letter-spacing="22">GAMES</text>\n')
    write("loading/emblem.svg", 240, 240, badge(120, 120, 110, "emblem"))
    write("loading/bar_track.svg", 1000, 56,
          f'<rect x="3" y="3" width="994" height="50" rx="25" fill="#0f1419" stroke="{CREAM}" stroke-width="4" '
          'opacity="0.9"/>\n')
    write("loading/bar_fill.svg", 1000, 56,
          '<defs><linearGradient id="fill" x1="0" y1="0" x2="0" y2="1">'
          f'<stop offset="0" stop-color="#ffd75a"/><stop offset="1" stop-color="{AMBER}"/></linearGradient></defs>\n'
          '<rect x="10" y="10" width="980" height="36" rx="18" fill="url(#fill)"/>\n'
          '<rect x="22" y="14" width="956" height="8" rx="4" fill="#ffffff" opacity="0.35"/>\n')
