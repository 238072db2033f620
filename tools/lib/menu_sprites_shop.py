"""The shop's sprites for menu_sprites: the shop window and its two panels, the gift of
the daily bonus, the coin bag of the video reward, the garage's shop and advert buttons with the
glare that sweeps across the advert button, the badge that tells that the bonus is ready, and the
light behind the open shop. Drawn with the menu's own writer and shapes, at canvas size."""

from .palette import BLUE_BUTTON, GOLD, GOLD_DARK, GREEN_BUTTON, INK, RED, RED_DARK, WINDOW


def shop(write, panel, button):
    panel("shop_window", 1500, 860, *WINDOW, r=40, lip=12)
    panel("shop_panel", 660, 620, "#1f262f", "#0d1014", r=30, lip=8)
    button("button_shop", 340, 96, GOLD, GOLD_DARK)
    button("button_claim", 440, 130, *GREEN_BUTTON)
    button("button_video", 440, 130, *BLUE_BUTTON)
    button("button_ad", 340, 210, "#7a3fd8", "#3a1d6e")
    # The glare: a slanted band of light, brightest in its middle.
    write("glare", 90, 260,
          '<defs><linearGradient id="g" x1="0" x2="1" y1="0" y2="0"><stop offset="0" stop-color="#fff" '
          'stop-opacity="0"/><stop offset="0.5" stop-color="#fff" stop-opacity="0.55"/><stop offset="1" '
          'stop-color="#fff" stop-opacity="0"/></linearGradient></defs>\n'
          '<polygon points="40,0 90,0 50,260 0,260" fill="url(#g)"/>\n')
    write("badge", 90, 90,
          f'<circle cx="45" cy="48" r="38" fill="{RED_DARK}"/>\n'
          f'<circle cx="45" cy="44" r="38" fill="{RED}" stroke="#fff" stroke-width="6"/>\n'
          '<rect x="39" y="18" width="12" height="34" rx="6" fill="#fff"/>\n'
          '<circle cx="45" cy="64" r="7" fill="#fff"/>\n')
    # The light behind the open shop, so the window stands out of the dimmed garage.
    write("shop_light", 1800, 1080,
          '<defs><radialGradient id="l" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff4c8" '
          'stop-opacity="0.28"/><stop offset="1" stop-color="#fff4c8" stop-opacity="0"/></radialGradient></defs>\n'
          '<ellipse cx="900" cy="540" rx="900" ry="540" fill="url(#l)"/>\n', stretch=True)
    write("icon_cart", 80, 80,
          f'<path d="M6 14 L18 14 L28 52 L64 52 L72 24 L22 24" fill="none" stroke="{INK}" stroke-width="8" '
          'stroke-linecap="round" stroke-linejoin="round"/>\n'
          f'<circle cx="32" cy="66" r="7" fill="{INK}"/><circle cx="60" cy="66" r="7" fill="{INK}"/>\n')
    write("icon_video", 80, 80,
          f'<rect x="6" y="18" width="50" height="44" rx="8" fill="#fff" stroke="{INK}" stroke-width="5"/>\n'
          f'<path d="M56 32 L76 20 L76 60 L56 48 Z" fill="#fff" stroke="{INK}" stroke-width="5" '
          'stroke-linejoin="round"/>\n'
          f'<path d="M24 28 L42 40 L24 52 Z" fill="{RED}"/>\n')
    write("gift", 220, 220,
          f'<rect x="24" y="86" width="172" height="120" rx="10" fill="{RED}" stroke="{INK}" stroke-width="7"/>\n'
          f'<rect x="12" y="60" width="196" height="40" rx="8" fill="#e8604e" stroke="{INK}" stroke-width="7"/>\n'
          f'<rect x="94" y="60" width="32" height="146" fill="{GOLD}" stroke="{INK}" stroke-width="6"/>\n'
          f'<path d="M110 60 Q70 10 52 34 Q40 56 110 60 Q150 10 168 34 Q180 56 110 60 Z" fill="{GOLD}" '
          f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n')
    coins = "".join(f'<ellipse cx="{x}" cy="{y}" rx="26" ry="12" fill="{GOLD}" stroke="{GOLD_DARK}" '
                    'stroke-width="4"/>' for x, y in ((46, 196), (46, 184), (46, 172), (176, 196), (176, 184)))
    write("coin_bag", 220, 220,
          f'<path d="M70 60 Q40 100 42 150 Q46 200 110 200 Q174 200 178 150 Q180 100 150 60 Z" fill="#a8753a" '
          f'stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>\n'
          f'<path d="M72 62 Q110 40 148 62 L140 40 Q110 24 80 40 Z" fill="#8a5c2a" stroke="{INK}" '
          'stroke-width="6" stroke-linejoin="round"/>\n'
          f'<circle cx="110" cy="132" r="36" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="6"/>\n'
          f'<path d="M100 114 L126 132 L100 150 Z" fill="{GOLD_DARK}"/>\n' + coins + "\n")
