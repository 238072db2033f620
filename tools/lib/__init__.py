"""The generators of the game's content, run by tools/generate.py (the one command; these modules
have no command line of their own).

Each generator module declares a GENERATOR (generated.Generator): what it makes, in memory, and
which committed files are its own. Its helpers are named after it (sprites_zombies draws parts for
sprites, menu_shop adds the shop to menu's scene). The colours that more than one module draws
with are in palette. No module imports generate.py, and none imports a module that imports it
back, so each can be read and tested alone.
"""
