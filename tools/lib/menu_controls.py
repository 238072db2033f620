"""The controls page of the menu scene, for menu: the settings window's controls button
and the controls window, with a row per driving control (its name, two key cells and a controller
cell), the column headings, the line that says what a chosen cell waits for or why a key was
refused, the defaults button and the close button; and the ControlsPage component on the menu's
object that points at all of it.

Canvas units as in menu (Y up, windows centred). The code shows the page at (0, 0) and hides
it at (0, 1000), above the screen, where it waits; it comes in as the settings window goes up.
"""
from . import menu_windows as w
from .menu_blocks import button, close_button, find, image, label, obj, rect
from .palette import GOLD, MUTED

WINDOW = f"{w.CANVAS}/ControlsWindow"
# In the controls' order (the game's DrivingControl).
ROWS = ["Gas", "TiltBack", "TiltForward", "Turbo", "Pause"]
CELLS = ["Key1", "Key2", "Pad"]
CELL_X = [-90, 170, 470]
ROW_Y = [200, 105, 10, -85, -180]


def cell(name, x):
    return obj(name, [rect(pos=(x, 0), size=(240, 84)), image("menu/key_cell"), button()], [
        obj("Text", [rect(size=(216, 70)), label("", 40, wrap=False)])])


def row(name, y):
    return obj(name, [rect(pos=(0, y), size=(1300, 84))], [
        obj("Name", [rect(pos=(-420, 0), size=(380, 80)), label("", 44, align="Left", wrap=False)])] +
        [cell(c, x) for c, x in zip(CELLS, CELL_X)])


def controls_window():
    return obj("ControlsWindow", [rect(pos=(0, 1000), size=(1300, 900)), image("menu/window_controls")], [
        w.header(),
        obj("KeysHeading", [rect(pos=(40, 290), size=(500, 56)), label("", 40, color=MUTED, wrap=False)]),
        obj("PadHeading", [rect(pos=(470, 290), size=(260, 56)), label("", 40, color=MUTED, wrap=False)]),
    ] + [row(n, y) for n, y in zip(ROWS, ROW_Y)] + [
        obj("Status", [rect(pos=(0, -270), size=(1160, 60)), label("", 40, color=GOLD, wrap=False)]),
        w.caption_button("DefaultsButton", "menu/button_defaults", (0, 40), (380, 100)),
        close_button(),
    ], active=False)


def controls_button():
    """The settings window's way to the page: a round button in its top left corner."""
    return obj("ControlsButton", [rect((0, 1), (24, -24), (96, 96), pivot=(0, 1)), image("menu/button_round"),
                                  button()], [
        obj("Icon", [rect(pos=(0, 2), size=(70, 70)), image("menu/icon_controls", raycast=False)])])


def add(scene):
    objects = scene["objects"]
    canvas = find(objects, w.CANVAS)["children"]
    find(objects, w.SETTINGS)["children"].append(controls_button())
    # Beside the settings window, under the menu's own faders.
    at = [o["name"] for o in canvas].index("SettingsWindow") + 1
    canvas[at:at] = [controls_window()]
    find(objects, "Menu")["components"].append({
        "type": "ControlsPage", "menuController": "Menu", "window": WINDOW,
        "openButton": f"{w.SETTINGS}/ControlsButton", "closeButton": f"{WINDOW}/CloseButton",
        "resetButton": f"{WINDOW}/DefaultsButton",
        "cells": [f"{WINDOW}/{r}/{c}" for r in ROWS for c in CELLS],
        "cellTexts": [f"{WINDOW}/{r}/{c}/Text" for r in ROWS for c in CELLS],
        "rowTexts": [f"{WINDOW}/{r}/Name" for r in ROWS],
        "headerText": f"{WINDOW}/Header", "keysText": f"{WINDOW}/KeysHeading", "padText": f"{WINDOW}/PadHeading",
        "statusText": f"{WINDOW}/Status", "resetText": f"{WINDOW}/DefaultsButton/Caption",
    })
    return scene
