"""The pieces the menu scene is built of (menu and the parts it adds: menu_windows, menu_shop,
menu_controls): canvas objects, their components, and finding one in a scene by its path."""
from .palette import PAPER


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "pivot": list(pivot or (0.5, 0.5)), "anchoredPosition": [r2(pos[0]), r2(pos[1])],
         "sizeDelta": [r2(size[0]), r2(size[1])]}
    return r


def stretch(inset=(0, 0)):
    return rect((0, 0), (0, 0), (-inset[0], -inset[1]), anchor_max=(1, 1))


def image(sprite=None, color=None, raycast=True, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = f"sprites/{sprite}.svg"
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def label(text, size, align="Center", color=PAPER, bold=True, shrink=True, wrap=True):
    c = {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color, "bold": bold,
         "wrap": wrap}
    if shrink:
        c["shrinkToFit"] = True
        c["minFontSize"] = max(12, size // 2)
    return c


def button(**extra):
    c = {"type": "Button"}
    c.update(extra)
    return c


def obj(name, components, children=None, active=True, **keys):
    o = {"name": name}
    o.update(keys)
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def r2(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


def close_button(name="CloseButton"):
    """A window's close button, in its top right corner."""
    return obj(name, [rect((1, 1), (-24, -24), (96, 96), pivot=(1, 1)), image("menu/button_close"), button()])


def find(objects, path):
    """The object at a slash-separated path among a list of objects and their children."""
    head, _, rest = path.partition("/")
    o = next(o for o in objects if o["name"] == head)
    return find(o.get("children", []), rest) if rest else o


def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)
