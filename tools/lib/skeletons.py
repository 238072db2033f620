"""The zombies' skeleton files (resources/skeletons/zombie_*.json, docs/skeleton-format.md).

Every zombie has the same bones, from the feet up, facing the negative x axis it walks along;
their lengths come from the builds of sprites_zombies, which draws the part pictures
those bones carry, so the pictures fit the bones. Animations are offsets from the setup pose.
"""
import json

from . import generated
from . import sprites_zombies as art

# Bone: (parent, the part it carries or None, where on the parent it sits, as a share of the
# parent's length and an offset across it, and its rotation against the parent).
UPRIGHT = {
    "hip": ("root", "pelvis", None, 90),
    "torso": ("hip", "torso", (0.75, 0), 12),
    "head": ("torso", "head", (0.95, 0), -12),
    "arm_back_upper": ("torso", "upper_arm", (0.85, -0.02), 95),
    "arm_back_lower": ("arm_back_upper", "forearm", (1.0, 0), -10),
    "arm_front_upper": ("torso", "upper_arm", (0.85, 0.02), 100),
    "arm_front_lower": ("arm_front_upper", "forearm", (1.0, 0), -12),
    "leg_back_upper": ("hip", "thigh", (0.1, -0.03), 180),
    "leg_back_lower": ("leg_back_upper", "shin", (1.0, 0), 0),
    "foot_back": ("leg_back_lower", "foot", (1.0, 0), -90),
    "leg_front_upper": ("hip", "thigh", (0.1, 0.03), 180),
    "leg_front_lower": ("leg_front_upper", "shin", (1.0, 0), 0),
    "foot_front": ("leg_front_lower", "foot", (1.0, 0), -90),
}
# Hanging by its hands: arms up, legs dangling, toes down, looking at the road.
HANGING = dict(UPRIGHT, **{
    "torso": ("hip", "torso", (0.75, 0), 0),
    "head": ("torso", "head", (0.95, 0), 15),
    "arm_back_upper": ("torso", "upper_arm", (0.85, -0.02), -8),
    "arm_back_lower": ("arm_back_upper", "forearm", (1.0, 0), 0),
    "arm_front_upper": ("torso", "upper_arm", (0.85, 0.02), 8),
    "arm_front_lower": ("arm_front_upper", "forearm", (1.0, 0), 0),
    "leg_back_upper": ("hip", "thigh", (0.1, -0.03), 184),
    "leg_front_upper": ("hip", "thigh", (0.1, 0.03), 174),
    "foot_back": ("leg_back_lower", "foot", (1.0, 0), -55),
    "foot_front": ("leg_front_lower", "foot", (1.0, 0), -60),
})

# Back to front.
SLOTS = ["arm_back_upper", "arm_back_lower", "leg_back_upper", "leg_back_lower", "foot_back", "hip", "torso",
         "head", "leg_front_upper", "leg_front_lower", "foot_front", "arm_front_upper", "arm_front_lower"]

# Which bones get ragdoll bodies, and how far each may turn from its setup angle. Forearms and
# shins ride on their upper limbs: half the bodies and joints a thrown zombie costs the physics,
# and it still flails at the shoulders, hips and neck.
RAGDOLL = {"hip": None, "torso": (-40, 40), "head": (-45, 45), "arm_back_upper": None, "arm_front_upper": None,
           "leg_back_upper": (-90, 60), "leg_front_upper": (-90, 60)}

EASE = [0.4, 0, 0.6, 1]


def bones(build, pose):
    out = [{"name": "root"}]
    for name, (parent, part, at, rotation) in pose.items():
        length = build[part][0]
        bone = {"name": name, "parent": parent, "length": length, "rotation": rotation}
        if at is None:
            bone["position"] = [0, build["hip"]]
        else:
            parent_part = pose[parent][1]
            bone["position"] = [round(at[0] * build[parent_part][0], 4), at[1]]
        out.append(bone)
    return out


def attachment(skeleton, skin, part, build):
    length, width = build[part]
    m = art.margin(width)
    return {"sprite": "sprites/" + art.sprite_path(skeleton, skin, part), "position": [round(length / 2, 4), 0],
            "size": [round(length + 2 * m, 4), round(width + 2 * m, 4)]}


def swing(period, amplitude, phase=0.0, base=0.0):
    """A rotation timeline swinging from base + amplitude to base - amplitude and back."""
    a, b = base + amplitude, base - amplitude
    if phase:
        a, b = b, a
    return [[0, a, EASE], [period / 2, b, EASE], [period, a]]


def bob(period, height, beats=2):
    keys = []
    for k in range(beats):
        keys.append([period * k / beats, [0, 0], EASE])
        keys.append([period * (k + 0.5) / beats, [0, height], EASE])
    keys.append([period, [0, 0]])
    return keys


def gait(period, legs, knees, lean, arms, height, events=False):
    """A walk or a run: the legs swing in turn, each knee bends as its leg comes forward."""
    half = period / 2
    anim = {"duration": period, "bones": {
        "hip": {"position": bob(period, height)},
        "torso": {"rotation": [[0, lean, EASE], [half, lean + 4, EASE], [period, lean]]},
        "head": {"rotation": [[0, 0, EASE], [half / 2, -6, EASE], [half, 0, EASE], [half * 1.5, 6, EASE],
                              [period, 0]]},
        "leg_back_upper": {"rotation": swing(period, legs)},
        "leg_front_upper": {"rotation": swing(period, legs, phase=1)},
        "leg_back_lower": {"rotation": [[0, 5, EASE], [half / 2, knees, EASE], [half, 5], [period, 5]]},
        "leg_front_lower": {"rotation": [[0, 5], [half, 5, EASE], [half * 1.5, knees, EASE], [period, 5]]},
        "foot_back": {"rotation": [[0, 10, EASE], [half / 2, -15, EASE], [half, 0], [period, 10]]},
        "foot_front": {"rotation": [[0, 0], [half, 10, EASE], [half * 1.5, -15, EASE], [period, 0]]},
        "arm_back_upper": {"rotation": swing(period, arms, phase=1)},
        "arm_front_upper": {"rotation": swing(period, arms)},
        "arm_back_lower": {"rotation": swing(period, arms / 2)},
        "arm_front_lower": {"rotation": swing(period, arms / 2, phase=1)},
    }}
    if events:
        # A foot is down from just after it lands until it lifts: the zombie advances then.
        anim["events"] = [[round(period * 0.04, 3), "nohadole"], [round(period * 0.38, 3), "nohahore"],
                          [round(period * 0.54, 3), "nohadole"], [round(period * 0.88, 3), "nohahore"]]
    return anim


def idle(period=2.0):
    return {"duration": period, "bones": {
        "hip": {"position": bob(period, 0.012, beats=1)},
        "torso": {"rotation": swing(period, 2)},
        "head": {"rotation": swing(period, 5, phase=1)},
        "arm_back_upper": {"rotation": swing(period, 6)},
        "arm_front_upper": {"rotation": swing(period, 5, phase=1)},
    }}


def hang(period=2.4):
    return {"duration": period, "bones": {
        "torso": {"rotation": swing(period, 3)},
        "head": {"rotation": swing(period, 6, phase=1)},
        "leg_back_upper": {"rotation": swing(period, 7)},
        "leg_front_upper": {"rotation": swing(period, 5)},
        "leg_back_lower": {"rotation": swing(period, 6, base=8)},
        "leg_front_lower": {"rotation": swing(period, 6, phase=1, base=6)},
    }}


def roar(period=2.0):
    """The boss throws its arms up and its head back, and settles again."""
    up = period * 0.4
    return {"duration": period, "bones": {
        "torso": {"rotation": [[0, 0, EASE], [up, -10, "stepped"], [up + 0.5, -10, EASE], [period, 0]]},
        "head": {"rotation": [[0, 0, EASE], [up, 22, EASE], [up + 0.5, 18, EASE], [period, 0]]},
        "arm_back_upper": {"rotation": [[0, 0, EASE], [up, -55, EASE], [up + 0.5, -50, EASE], [period, 0]]},
        "arm_front_upper": {"rotation": [[0, 0, EASE], [up, -65, EASE], [up + 0.5, -60, EASE], [period, 0]]},
        "arm_back_lower": {"rotation": swing(period, 12)},
        "arm_front_lower": {"rotation": swing(period, 12, phase=1)},
    }}


# Each skeleton: its build, its pose and its animations.
SKELETONS = {
    "small": ("small", UPRIGHT, {"walk": gait(1.2, 20, 35, 0, 8, 0.03, events=True), "idle": idle()}),
    "skins": ("skins", UPRIGHT, {"walk": gait(1.2, 20, 35, 0, 8, 0.03, events=True),
                                 "Run": gait(0.6, 40, 75, 14, 30, 0.05), "idle": idle()}),
    "big": ("big", UPRIGHT, {"walk": gait(1.4, 18, 30, 0, 6, 0.03, events=True),
                             "run2": gait(0.8, 32, 60, 10, 25, 0.06), "idle": idle(2.4)}),
    "boss": ("boss", UPRIGHT, {"idle": idle(2.6), "roar": roar()}),
    "hanging": ("hanging", HANGING, {"hang": hang()}),
}


def skeleton(name):
    build_name, pose, animations = SKELETONS[name]
    build = art.BUILDS[build_name]
    doc = {"comment": f"Made by tools/generate.py skeletons from the {build_name} build; edit the generator, "
                      "not this file.",
           "bones": bones(build, pose)}
    slots = [{"name": "rope", "bone": "root", "attachment": "rope"}] if name == "hanging" else []
    slots += [{"name": b, "bone": b, "attachment": pose[b][1]} for b in SLOTS]
    doc["slots"] = slots
    skins = {}
    for skin in art.LOOKS[name]:
        skins[skin] = {b: {pose[b][1]: attachment(name, skin, pose[b][1], build)} for b in SLOTS}
    if name == "hanging":
        # The rope stays where it hangs from, above the hands, when the zombie drops.
        length, width = art.ROPE
        m = art.margin(width)
        hands = build["hip"] + sum(build[p][0] for p in ("upper_arm", "forearm")) + 0.85 * build["torso"][0] + \
            0.75 * build["pelvis"][0]
        skins["default"]["rope"] = {"rope": {"sprite": "sprites/zombies/hanging/rope.svg",
                                             "position": [0.02, round(hands + length / 2 - 0.05, 4)],
                                             "rotation": 90, "size": [round(length + 2 * m, 4),
                                                                      round(width + 2 * m, 4)]}}
    doc["skins"] = skins
    doc["animations"] = animations
    doc["ragdoll"] = {"root": "hip", "bones": {}}
    for b, limits in RAGDOLL.items():
        part = pose[b][1]
        settings = {"thickness": round(build[part][1], 4)}
        if part == "head":
            settings["shape"] = "circle"
        if limits:
            settings["limits"] = list(limits)
        doc["ragdoll"]["bones"][b] = settings
    return json.dumps(tidy(doc), indent=1) + "\n"


def tidy(value):
    """Numbers to four places, so sums of tenths read as they were meant."""
    if isinstance(value, float):
        return round(value, 4)
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def make():
    return {f"skeletons/zombie_{name}.json": skeleton(name) for name in SKELETONS}


GENERATOR = generated.Generator("the zombies' skeletons", make, ["skeletons/zombie_*.json"])
