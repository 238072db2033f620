"""The colours that more than one generator draws with, so a shade changed here changes every
picture and scene that uses it: the menu's (its sprites and its scene) and the stages' own."""

INK = "#14161a"
GOLD = "#f2b705"
GOLD_DARK = "#b88700"
PAPER = "#f2e6c9"
STEEL = "#8d939a"
RED = "#d8412f"
RED_DARK = "#6e1c12"
# Captions that say less than their headings: column headings, the version.
MUTED = "#9aa3ad"
# Behind the map's lands: in its picture, and around the picture in the menu scene.
MAP_BACK = "#1c2a36"

# The dark of the logo's outlines and lettering, on the splash and on the desktop's house card.
OUTLINE = "#1b1b1b"

# A button's face and its shadow; a window's fill and its rim.
GREEN_BUTTON = ("#3fa34d", "#1f5a28")
BLUE_BUTTON = ("#2f6fd8", "#173a75")
RED_BUTTON = (RED, RED_DARK)
WINDOW = ("#27303b", "#0f1318")

# Each stage's sky, far hills and near hills: its background tile, its lands on the menu's map,
# and the colour a section's camera clears to, so above the tiles the sky goes on.
STAGES = [("#9fd3f0", "#7fae6b", "#5c8c4a"), ("#f0c89f", "#b38a5a", "#8c6a3f"),
          ("#b9b3d6", "#6f6a8c", "#4f4a6b"), ("#6b7d8c", "#3f4a52", "#2a3238")]
