"""The controls page's sprites for menu_sprites: its window, the key cap of a binding, the
defaults button and the settings window's controls icon (a game controller). Drawn with the
menu's own writer and shapes, at canvas size."""

from .palette import BLUE_BUTTON, GOLD, INK, PAPER, WINDOW


def controls(write, panel, button):
    panel("window_controls", 1300, 900, *WINDOW, r=36, lip=12)
    button("button_defaults", 380, 100, *BLUE_BUTTON)
    # A key cap: a dark top on a deeper rim, lit a little along its upper edge.
    write("key_cell", 240, 84,
          '<rect x="3" y="9" width="234" height="72" rx="16" fill="#0b0e12"/>\n'
          f'<rect x="3" y="3" width="234" height="72" rx="16" fill="#3a4350" stroke="{INK}" stroke-width="4"/>\n'
          '<rect x="14" y="8" width="212" height="20" rx="9" fill="#fff" opacity="0.1"/>\n')
    write("icon_controls", 96, 96,
          f'<path d="M22 30 L74 30 Q90 30 92 50 L94 68 Q95 80 84 80 Q76 80 70 68 L64 60 L32 60 L26 68 Q20 80 12 80 '
          f'Q1 80 2 68 L4 50 Q6 30 22 30 Z" fill="{PAPER}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n'
          f'<path d="M24 38 L24 54 M16 46 L32 46" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>\n'
          f'<circle cx="68" cy="40" r="5" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n'
          f'<circle cx="78" cy="50" r="5" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>\n')
