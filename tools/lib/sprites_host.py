"""The desktop host's own pictures under sprites/host/: the house card it shows where a phone
would show an advert, the frame of its stand-in rewarded video, and the buttons of both.
sprites calls make().

The house card is the game's logo over a strip of its hills with a car on them, so the card
reads as ours and never as someone else's advert.
"""
import math

from .palette import GOLD, OUTLINE, PAPER, STAGES

LOGO_YELLOW, INK, CREAM = GOLD, OUTLINE, PAPER
SKY, FAR, NEAR = STAGES[0]


def hills(w, h, base, amp, waves, phase, colour, inset=0, radius=0):
    """A ridge of hills over the ground; with an inset and a radius its lower corners round off
    inside a card's rounded frame."""
    pts = []
    for x in list(range(inset, w - inset, 40)) + [w - inset]:
        y = base + amp * math.sin(2 * math.pi * waves * x / w + phase)
        pts.append(f"{x},{y:.1f}")
    left, right, bottom = inset, w - inset, h - inset
    return (f'<path d="M{left} {bottom - radius} L' + " L".join(pts)
            + f' L{right} {bottom - radius} Q{right} {bottom} {right - radius} {bottom} L{left + radius} {bottom} '
            f'Q{left} {bottom} {left} {bottom - radius} Z" fill="{colour}"/>\n')


def car(x, y, scale):
    """A small red car standing at (x, y), its wheels' lowest point there."""
    return (f'<g transform="translate({x} {y}) scale({scale})">\n'
            f'<path d="M-110 -40 Q-110 -62 -88 -64 L-50 -66 Q-34 -104 4 -102 L38 -100 Q58 -96 66 -66 '
            f'L102 -60 Q112 -52 110 -36 L104 -24 L-104 -24 Z" fill="#d8412f" stroke="{INK}" stroke-width="6"/>\n'
            f'<path d="M-40 -66 Q-28 -94 4 -93 L34 -91 Q48 -87 52 -66 Z" fill="{CREAM}" stroke="{INK}" '
            f'stroke-width="4"/>\n'
            f'<circle cx="-66" cy="-22" r="22" fill="#1e1e1e" stroke="#000" stroke-width="5"/>\n'
            f'<circle cx="66" cy="-22" r="22" fill="#1e1e1e" stroke="#000" stroke-width="5"/>\n'
            f'<circle cx="-66" cy="-22" r="9" fill="#9a9a9a"/><circle cx="66" cy="-22" r="9" fill="#9a9a9a"/>\n'
            f'</g>\n')


def logo(x, y, size):
    return (f'<text x="{x}" y="{y}" text-anchor="middle" font-family="DejaVu Sans, sans-serif" '
            f'font-weight="bold" font-size="{size}" fill="{LOGO_YELLOW}" stroke="{INK}" '
            f'stroke-width="{size / 20:.0f}">HILLWRECK</text>\n')


def make(write):
    w, h = 1200, 640
    write("host/house_card.svg", w, h,
          f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="36" fill="{SKY}"/>\n'
          + hills(w, h, 430, 40, 1.5, 0.3, FAR, 4, 36) + hills(w, h, 520, 30, 2.5, 1.1, NEAR, 4, 36)
          + car(w * 0.62, 505, 1.2) + logo(w / 2, 290, 150)
          + f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="36" fill="none" stroke="{INK}" '
          f'stroke-width="8"/>\n')
    vw, vh = 1280, 720
    write("host/video.svg", vw, vh,
          f'<rect width="{vw}" height="{vh}" fill="{SKY}"/>\n'
          + hills(vw, vh, 470, 60, 1.2, 0.8, FAR) + hills(vw, vh, 580, 45, 2.2, 2.0, NEAR)
          + car(vw * 0.74, 585, 1.5) + logo(vw / 2, 200, 130)
          + f'<circle cx="{vw / 2}" cy="360" r="70" fill="{INK}" opacity="0.55"/>\n'
          f'<path d="M{vw / 2 - 22} 322 L{vw / 2 + 38} 360 L{vw / 2 - 22} 398 Z" fill="{CREAM}"/>\n')
    write("host/close.svg", 120, 120,
          f'<circle cx="60" cy="60" r="54" fill="{CREAM}" stroke="{INK}" stroke-width="8"/>\n'
          f'<path d="M38 38 L82 82 M82 38 L38 82" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>\n')
    write("host/button.svg", 300, 100,
          f'<rect x="4" y="4" width="292" height="92" rx="46" fill="{LOGO_YELLOW}" stroke="{INK}" '
          f'stroke-width="8"/>\n')
