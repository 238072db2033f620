"""The menu scene (resources/scenes/menu.json) and its car cards (resources/prefabs/menu/).

The menu is the garage (the current car on its turntable, the play and map buttons, the eight
upgrade cards and the upgrade window) and the map (twelve checkpoints on a road across the four
stages' lands, the stage cars behind their locks, the marker with the position label and the
finish cross). Its layout repeats a lot (eight cards of up to ten segments, twelve checkpoints,
eight car cards), so it is written from the tables below rather than by hand. The car cards copy
each car's parts from its level prefab (resources/prefabs/car_N.json: wheels, turbo, armour plates
and gun, where the car carries them), so a car looks the same in the menu as on the road.

Canvas units: the reference resolution is 1920 x 1080, Y up. The code expects the play and map
buttons shown at y = 117 and the upgrade window shown at (0, 100); both wait at y = 900 above the
screen, which this layout makes true: the buttons' row starts at the top of the cards, the window
is centred.
"""
import json
import math
import os
import re

from . import generated, menu_controls, menu_shop, menu_windows
from .menu_blocks import button, close_button, image, label, obj, r2, rect, stretch
from .palette import GOLD, INK, MAP_BACK, PAPER

RESOURCES = generated.RESOURCES
CAR_COUNT = 4
# The kinds' icons and their top levels (GameData::maxUpdateLevels), in kind order.
KINDS = ["turbo", "wheel", "armor", "gun", "fuel", "weight", "engine", "transmission"]
MAX_LEVELS = [8, 3, 3, 10, 8, 3, 6, 6]
FUEL = 4

# The garage car is drawn this many canvas units to a world unit; the map's cars smaller.
GARAGE_SCALE = 2.0
MAP_SCALE = 0.85
CARDS_Y, CARD_W, CARD_H, CARD_STEP = 20, 220, 280, 232
BUTTONS_ROW_Y = CARDS_Y + CARD_H + 10
ROAD_REPEAT = 60  # canvas units of one repeat of the road's picture


def svg_size(rel):
    with open(os.path.join(RESOURCES, rel), encoding="utf-8") as f:
        head = f.read(400)
    w = re.search(r'width="([\d.]+)"', head).group(1)
    h = re.search(r'height="([\d.]+)"', head).group(1)
    return float(w), float(h)


def sprite_file(value):
    return value["file"] if isinstance(value, dict) else value


# ---- car cards, from the cars' level prefabs ----------------------------------------------------

def car_card(i):
    """A car card in pixels of the car's sprites (100 to a world unit); copies scale it."""
    with open(os.path.join(RESOURCES, f"prefabs/car_{i}.json"), encoding="utf-8") as f:
        car = json.load(f)
    name = f"CarCard{i}"
    parts = {c["name"]: c for c in car["children"]}

    def sprite_of(part):
        return next(sprite_file(c["sprite"]) for c in part["components"] if c["type"] == "SpriteRenderer")

    def flipped(part):
        return any(c.get("flipX") for c in part["components"] if c["type"] == "SpriteRenderer")

    def piece(part_name, active=False):
        part = parts[part_name]
        file = sprite_of(part)
        w, h = svg_size(file)
        s = part.get("scale", [1, 1])
        x, y = part["position"]
        keys = {"scale": [-1, 1]} if flipped(part) else {}
        return obj(part_name, [rect(pos=(x * 100, y * 100), size=(w * s[0], h * s[1])),
                               image(file[len("sprites/"):-4], raycast=False)], active=active, **keys)

    body_file = sprite_of(car)
    bw, bh = svg_size(body_file)
    body = obj("Body", [rect(size=(bw, bh))], [
        piece("Turbo"), piece("Gun"),
        obj("Chassis", [rect(size=(bw, bh)), image(body_file[len("sprites/"):-4], raycast=False)]),
        piece("Armor1"), piece("Armor2"), piece("Armor3")])
    wy = parts["WheelBack"]["position"][1] * 100
    wheel_h = svg_size(sprite_of(parts["WheelBack"]))[1] * parts["WheelBack"].get("scale", [1, 1])[1]
    shadow = obj("Shadow", [rect(pos=(0, wy - wheel_h / 2 + 4), size=(bw * 1.15, 30)),
                            image("menu/shadow", raycast=False)])
    wheel_back, wheel_front = piece("WheelBack", True), piece("WheelFront", True)
    return obj(name, [
        rect(size=(bw + 80, bh + 120)),
        {"type": "CarUIObject", "carId": i, "carBody": f"{name}/Body", "moveAnimationDistance": [0, 14],
         "animationTime": 0.5,
         "armors": [f"{name}/Body/Armor{k}" for k in (1, 2, 3)],
         "wheelImgs": [f"{name}/WheelBack", f"{name}/WheelFront"],
         "turbo": f"{name}/Body/Turbo", "gun": f"{name}/Body/Gun",
         "wheelSprites": [f"sprites/cars/wheel_{k}.svg" for k in (1, 2, 3)]}],
        [shadow, body, wheel_back, wheel_front])


# ---- the garage ---------------------------------------------------------------------------------

def upgrade_card(kind):
    x = CARD_W / 2 + kind * CARD_STEP
    top = MAX_LEVELS[kind]
    bar_w, gap = 190, 4
    seg_w = (bar_w - gap * (top - 1)) / top
    segments = [obj(f"Segment{k}", [rect((0, 0.5), (k * (seg_w + gap), 0), (seg_w, 26), pivot=(0, 0.5)),
                                     image("menu/segment_off", raycast=False)]) for k in range(top)]
    name = f"Card{kind}"
    path = f"Canvas/Garage/Cards/{name}"
    return obj(name, [
        rect((0, 0.5), (x, 0), (CARD_W, CARD_H)),
        image("menu/card"),
        button(),
        {"type": "UpgradeUIObject", "upgradeIndex": kind,
         "upgradeBarImgs": [f"{path}/Bar/Segment{k}" for k in range(top)],
         "backgroundImg": path, "upgradePriceText": f"{path}/Price",
         "barSprites": ["sprites/menu/segment_on.svg", "sprites/menu/segment_off.svg"],
         "backgroundSprites": ["sprites/menu/card_selected.svg", "sprites/menu/card.svg"],
         "menuController": "Menu"}], [
        obj("Icon", [rect(pos=(0, 50), size=(128, 128)), image(f"menu/icon_{KINDS[kind]}", raycast=False)]),
        obj("Bar", [rect(pos=(0, -40), size=(bar_w, 26))], segments),
        obj("Price", [rect(pos=(0, -96), size=(196, 56)), label("", 40, color=PAPER, wrap=False)]),
    ])


def arrow(name, pos, rotation=0):
    keys = {"rotation": rotation} if rotation else {}
    return obj(name, [rect(pos=pos, size=(90, 120)), image("menu/arrow", raycast=False)], **keys)


def garage():
    cars = [{"prefab": f"prefabs/menu/car_card_{i}.json", "name": f"Car{i}", "scale": GARAGE_SCALE}
            for i in range(CAR_COUNT)]
    fuel_x = CARD_W / 2 + FUEL * CARD_STEP
    buttons, cards = "Canvas/Garage/Buttons", "Canvas/Garage/Cards"
    return obj("Garage", [stretch()], [
        obj("Wall", [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), image("menu/garage_wall", raycast=False)]),
        obj("Floor", [rect((0, 0), (0, 0), (0, 340), pivot=(0.5, 0), anchor_max=(1, 0)),
                      image("menu/garage_floor", raycast=False)]),
        obj("ToolWall", [rect((0, 0), (70, 620), (340, 340), pivot=(0, 0)), image("menu/tool_wall", raycast=False)]),
        obj("Tyres", [rect((1, 0), (-110, 640), (200, 236), pivot=(1, 0)), image("menu/tyres", raycast=False)]),
        obj("Spotlight", [rect(pos=(0, 180), size=(900, 700)), image("menu/spotlight", raycast=False)]),
        obj("Turntable", [rect(pos=(0, -115), size=(860, 150)), image("menu/turntable", raycast=False)]),
        obj("Cars", [rect(pos=(0, 10), size=(10, 10))], cars),
        obj("StagePanel", [rect((0, 1), (40, -30), (520, 96), pivot=(0, 1)), image("menu/pill", raycast=False)], [
            obj("Label", [stretch((60, 16)), label("", 52)])]),
        obj("CoinPanel", [rect((1, 1), (-40, -30), (520, 96), pivot=(1, 1)), image("menu/pill", raycast=False)], [
            obj("Label", [stretch((60, 16)), label("", 56, align="Right", color=GOLD, wrap=False)])]),
        obj("Buttons", [rect((0, 0), (0, BUTTONS_ROW_Y), (0, 0), pivot=(0.5, 0), anchor_max=(1, 0))], [
            # The arrows go between the two and down to the nearest end of the cards.
            obj("MapButton", [rect((0, 0), (60, 117), (400, 150), pivot=(0, 0)), image("menu/button_map"),
                              button(navigation="Explicit", selectOnRight=f"{buttons}/PlayButton",
                                     selectOnDown=f"{cards}/Card0")], [
                obj("Icon", [rect((0, 0.5), (30, 6), (96, 96), pivot=(0, 0.5)),
                             image("menu/icon_map", raycast=False)]),
                obj("Caption", [rect((0, 0), (70, 6), (-150, -40), anchor_max=(1, 1)), label("", 64)])]),
            obj("PlayButton", [rect((1, 0), (-60, 117), (400, 150), pivot=(1, 0)), image("menu/button_play"),
                               button(navigation="Explicit", selectOnLeft=f"{buttons}/MapButton",
                                      selectOnDown=f"{cards}/Card7")], [
                obj("Icon", [rect((1, 0.5), (-30, 6), (80, 80), pivot=(1, 0.5)),
                             image("menu/icon_play", raycast=False)]),
                obj("Caption", [rect((0, 0), (-50, 6), (-150, -40), anchor_max=(1, 1)), label("", 64)]),
                obj("Arrows", [rect(pos=(0, 150), size=(10, 10))], [arrow("Arrow", (0, 0))], active=False)]),
        ]),
        obj("Cards", [rect((0.5, 0), (0, CARDS_Y), (CARD_STEP * 7 + CARD_W, CARD_H), pivot=(0.5, 0))],
            [upgrade_card(k) for k in range(8)] + [
            obj("Arrows", [rect((0, 0.5), (fuel_x, CARD_H / 2 + 70), (10, 10))], [arrow("Arrow", (0, 0))],
                active=False)]),
        obj("UpgradeWindow", [rect(pos=(0, 900), size=(1160, 540)), image("menu/window")], [
            obj("Header", [rect((0, 1), (0, -40), (-200, 100), pivot=(0.5, 1), anchor_max=(1, 1)),
                           label("", 76, color=GOLD, wrap=False)]),
            obj("Info", [rect((0, 1), (0, -160), (-140, 170), pivot=(0.5, 1), anchor_max=(1, 1)),
                         label("", 46, bold=False)]),
            obj("BuyButton", [rect((0.5, 0), (0, 50), (440, 130), pivot=(0.5, 0)), image("menu/button_buy"),
                              button()], [
                obj("Caption", [rect((0, 0), (0, 6), (-60, -40), anchor_max=(1, 1)),
                                label("", 60, color="#ffffff", wrap=False)]),
                obj("Arrows", [rect(size=(10, 10))], [arrow("Left", (-320, 0), 90), arrow("Right", (320, 0), -90)],
                    active=False)]),
            close_button(),
        ], active=False),
    ])


# ---- the map ------------------------------------------------------------------------------------

# The marker's bubble is 220 wide: the first checkpoint and the finish keep it whole on the screen.
MAP_LEFT, MAP_RIGHT = 130, 1790


def checkpoint_positions():
    """Three checkpoints in each stage's land (480 units wide) on a winding road from left to right,
    and the finish cross after them, between MAP_LEFT and MAP_RIGHT."""
    def x(stage, k):
        return MAP_LEFT + (480 * stage + 120 * k) * (MAP_RIGHT - MAP_LEFT) / (480 * 3 + 315)
    pts = [(x(i // 3, i % 3), 380 + 100 * math.sin(i * 0.95)) for i in range(12)]
    finish = (MAP_RIGHT, 380 + 100 * math.sin(12 * 0.95))
    return [(r2(x), r2(y)) for x, y in pts], (r2(finish[0]), r2(finish[1]))


def world_map():
    cps, finish = checkpoint_positions()
    content = "Canvas/Map/Content"
    checkpoints = []
    for i, (x, y) in enumerate(cps):
        stage, section = i // 3 + 1, i % 3 + 1
        name = f"Checkpoint{i}"
        checkpoints.append(obj(name, [
            rect((0, 0), (x, y), (80, 80)),
            image("menu/checkpoint", color="#7d838c"),
            button(interactable=False, disabledColor=[1, 1, 1, 1]),
            {"type": "CheckpointUIObject", "stageId": stage, "sectionId": section,
             "checkpointImage": f"{content}/{name}", "checkpointColor": GOLD}]))
    cars = []
    for i in range(CAR_COUNT):
        x = 480 * i + 240
        name = f"MapCar{i}"
        cars.append({"prefab": f"prefabs/menu/car_card_{i}.json", "name": name, "scale": MAP_SCALE,
                     "components": [rect((0, 0), (x, 760), (360, 220)),
                                    {"type": "CarUIObject", "isOnMap": True, "lockImg": f"{content}/{name}/Lock",
                                     "sheetImg": f"{content}/{name}/Sheet"}],
                     "children": [
                         obj("Sheet", [rect(size=(380, 230)), image("menu/sheet", color="#0d1014d0",
                                                                    raycast=False)]),
                         obj("Lock", [rect(size=(110, 138)), image("menu/lock", raycast=False)])]})
    road = {"type": "UiLine", "width": 36, "sprite": "sprites/menu/road.svg", "textureScale": r2(1 / ROAD_REPEAT)}
    return obj("Map", [stretch()], [
        obj("Back", [stretch(), image(color=MAP_BACK)]),
        obj("Content", [rect(size=(1920, 1080))], [
            obj("Lands", [rect(size=(2400, 1440)), image("menu/map_back")]),
            obj("Road", [stretch(), road]),
            obj("AnimatedRoad", [stretch(), dict(road)], active=False),
            obj("FinishX", [rect((0, 0), finish, (110, 110)), image("menu/finish_x", raycast=False)]),
            *checkpoints,
            *cars,
            obj("Marker", [rect((0, 0), cps[0], (84, 114), pivot=(0.5, 0.1))], [
                obj("Pin", [stretch(), image("menu/marker", raycast=False)]),
                obj("Bubble", [rect((0.5, 1), (0, 10), (220, 96), pivot=(0.5, 0)),
                               image("menu/bubble", raycast=False)], [
                    obj("Label", [rect((0, 0), (0, 8), (-30, -24), anchor_max=(1, 1)),
                                  label("", 44, color=INK, wrap=False)])])]),
        ]),
    ], active=False)


def map_elements():
    return obj("MapElements", [stretch()], [
        obj("GarageButton", [rect((1, 0), (-60, 50), (400, 130), pivot=(1, 0)), image("menu/button_garage"),
                             button()], [
            obj("Caption", [rect((0, 0), (0, 6), (-60, -40), anchor_max=(1, 1)), label("", 60)])]),
        # Beside it, the best run of the section under the marker played again.
        obj("ReplayButton", [rect((1, 0), (-490, 60), (110, 110), pivot=(1, 0)), image("menu/button_round"),
                             button(interactable=False)], [
            obj("Icon", [rect(pos=(0, 4), size=(76, 76)), image("menu/icon_replay", raycast=False)])]),
    ], active=False)


# ---- the scene ----------------------------------------------------------------------------------

def scene():
    garage_path, map_path = "Canvas/Garage", "Canvas/Map/Content"
    menu = {
        "type": "MenuController",
        "upgradeUIObjects": [f"{garage_path}/Cards/Card{k}" for k in range(8)],
        "carUIObjects": [f"{garage_path}/Cars/Car{i}" for i in range(CAR_COUNT)],
        "mapCarUIObjects": [f"{map_path}/MapCar{i}" for i in range(CAR_COUNT)],
        "playButton": f"{garage_path}/Buttons/PlayButton",
        "mapButton": f"{garage_path}/Buttons/MapButton",
        "upgradeInfoWindow": f"{garage_path}/UpgradeWindow",
        "upgradeWindowHeaderText": f"{garage_path}/UpgradeWindow/Header",
        "upgradeWindowInfoText": f"{garage_path}/UpgradeWindow/Info",
        "upgradeWindowBtnText": f"{garage_path}/UpgradeWindow/BuyButton/Caption",
        "upgradeWindowBuyButton": f"{garage_path}/UpgradeWindow/BuyButton",
        "upgradeWindowCloseButton": f"{garage_path}/UpgradeWindow/CloseButton",
        "coinText": f"{garage_path}/CoinPanel/Label",
        "musicController": "Music",
        "upgradeTutorialArrowsParenth": f"{garage_path}/Cards/Arrows",
        "buyButtonTutorialArrowsParenth": f"{garage_path}/UpgradeWindow/BuyButton/Arrows",
        "playButtonTutorialArrowsParenth": f"{garage_path}/Buttons/PlayButton/Arrows",
        "map": "Canvas/Map",
        "mapElements": "Canvas/MapElements",
        "menuFader": "Canvas/MenuFader",
        "topFader": "Canvas/TopFader",
        "checkpointUIObjects": [f"{map_path}/Checkpoint{i}" for i in range(12)],
        "actualCheckpointMarker": f"{map_path}/Marker",
        "mapRoadLR": f"{map_path}/Road",
        "animatedRoadLR": f"{map_path}/AnimatedRoad",
        "finishX": f"{map_path}/FinishX",
        "mapGarageBtn": "Canvas/MapElements/GarageButton",
        "mapReplayBtn": "Canvas/MapElements/ReplayButton",
        "mapActualPositionText": f"{map_path}/Marker/Bubble/Label",
        "stageText": f"{garage_path}/StagePanel/Label",
    }
    texts = {
        "type": "MenuTextController",
        "playText": f"{garage_path}/Buttons/PlayButton/Caption",
        "mapText": f"{garage_path}/Buttons/MapButton/Caption",
        "stageText": f"{garage_path}/StagePanel/Label",
        "mapGarageText": "Canvas/MapElements/GarageButton/Caption",
    }
    music = {"type": "MenuMusicController", "musicSource": "Music/MusicSource", "soundSource": "Music/SoundSource",
             "buttonClick": "audio/click.ogg", "katching": "audio/katching.ogg", "drill": "audio/drill.ogg",
             "coin1": "audio/coin1.ogg", "coin2": "audio/coin2.ogg"}
    return {
        "comment": "The menu: the garage and the map. Made by tools/generate.py menu; change the generator and "
                   "run it.",
        "objects": [
            obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": INK}], tag="MainCamera",
                position=[0, 0, -10]),
            obj("GameController", [{"type": "GameController"}]),
            obj("Music", [music], [
                obj("MusicSource", [{"type": "AudioSource", "clip": "audio/music_menu.ogg", "loop": True,
                                     "volume": 0}]),
                obj("SoundSource", [{"type": "AudioSource"}])], tag="MusicController"),
            obj("Menu", [menu, texts], tag="MenuController"),
            # Expands: a window narrower than 16:9 scales the canvas to its width and shows more
            # height, so the card row, the map and the windows are whole at 4:3 too.
            obj("Canvas", [{"type": "Canvas", "expand": True, "sprites": ["sprites/menu/coin.svg"]}], [
                garage(),
                world_map(),
                map_elements(),
                obj("MenuFader", [stretch(), image("menu/fader", color="#000000")], active=False),
                obj("TopFader", [stretch(), image("menu/fader", color=INK)]),
            ]),
        ],
    }


def dump(o):
    return json.dumps(o, indent=1, ensure_ascii=False) + "\n"


def make():
    menu = menu_windows.add(scene())
    menu_shop.add(menu)
    menu_controls.add(menu)
    files = {"scenes/menu.json": dump(menu)}
    for i in range(CAR_COUNT):
        files[f"prefabs/menu/car_card_{i}.json"] = dump(car_card(i))
    return files


GENERATOR = generated.Generator("the menu scene and its car cards", make, ["prefabs/menu/*.json"])
