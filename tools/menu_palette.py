"""The colours the menu's sprites share: tools/sprites_menu.py and tools/sprites_menu_shop.py draw
with them, so a shade changed here changes every picture that uses it."""

INK = "#14161a"
GOLD = "#f2b705"
GOLD_DARK = "#b88700"
PAPER = "#f2e6c9"
STEEL = "#8d939a"
RED = "#d8412f"
RED_DARK = "#6e1c12"

# A button's face and its shadow; a window's fill and its rim.
GREEN_BUTTON = ("#3fa34d", "#1f5a28")
BLUE_BUTTON = ("#2f6fd8", "#173a75")
RED_BUTTON = (RED, RED_DARK)
WINDOW = ("#27303b", "#0f1318")
