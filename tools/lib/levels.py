"""Generates the twelve level-section scenes (resources/scenes/lvl_S_N.json) and the car, crate and
plank prefabs (resources/prefabs/) from parameters.

A section holds what differs from one section to the next: its terrain, start and finish, and the
values its stage sets on the shared parts. Those shared parts are the hand-made
prefabs/level_rig.json and prefabs/left_wall.json, which this tool never writes. Terrain is a
chain of points one unit apart; the start point sits at x = 0 and the finish at exactly the
section's length, so finish X - start X is the length of the section in the game's table.
"""
import json
import math
import random

from . import generated, palette

SECTION_LENGTHS = [[448, 691, 984], [456, 793, 1161], [515, 940, 1262], [585, 942, 1250]]

# Terrain by stage: rolling hills, then longer climbs and jumps, then steep hills and gaps
# bridged by ramps, then the roughest.
# Ground colours by stage: earth and the strip on top.
GROUND_COLOURS = {1: ("#7a5a36", "#5f9a3c"), 2: ("#9a7448", "#c9a25f"), 3: ("#5d5670", "#8a86a0"),
                  4: ("#3e4347", "#6b7378")}

STAGES = {
    1: dict(waves=[(70, 2.2), (31, 0.9), (140, 3.0)], max_slope=0.34, jumps=0, gaps=0, bumps=0.0, trend=-0.6, smooth=4),
    2: dict(waves=[(150, 6.5), (45, 1.4), (90, 2.0)], max_slope=0.42, jumps=1 / 180, gaps=0, bumps=0.0, trend=-0.9,
            smooth=5),
    3: dict(waves=[(85, 3.0), (38, 0.4), (180, 6.0)], max_slope=0.55, jumps=1 / 220, gaps=1 / 230, bumps=0.0,
            trend=-3.0, smooth=8),
    4: dict(waves=[(75, 3.0), (29, 0.4), (150, 6.0)], max_slope=0.6, jumps=1 / 200, gaps=1 / 200, bumps=0.15,
            trend=-3.0, smooth=8),
}

START_FLAT = 25.0    # flat ground ahead of the start point
GRAVITY_SCALE = 1.6  # the cars hold the ground over crests better than plain gravity would let them
BEHIND = 45.0        # ground behind the start point
RUN_OUT = 90.0       # ground after the finish


def terrain(stage, section, length):
    """Returns a list of chains, each a list of (x, y) points, and the gap pits."""
    p = STAGES[stage]
    rng = random.Random(stage * 100 + section)
    phases = [rng.uniform(0, 2 * math.pi) for _ in p["waves"]]
    x0, x1 = -BEHIND, length + RUN_OUT

    # Features along the way, away from the start and the finish.
    features = []
    x = START_FLAT + 40
    while x < length - 30:
        r = rng.random()
        if p["gaps"] and r < p["gaps"] * 100 * 0.5:
            features.append(("gap", x, rng.uniform(4.5, 7.5)))
            x += rng.uniform(70, 110)
        elif p["jumps"] and r < (p["gaps"] * 50 + p["jumps"] * 100 * 0.5):
            features.append(("jump", x, rng.uniform(1.2, 2.2)))
            x += rng.uniform(60, 100)
        else:
            x += rng.uniform(30, 60)

    def base(x):
        if x < START_FLAT:
            return 0.0
        blend = min(1.0, (x - START_FLAT) / 40.0)
        y = sum(a * (math.sin(2 * math.pi * x / wl + ph) - math.sin(2 * math.pi * START_FLAT / wl + ph))
                for (wl, a), ph in zip(p["waves"], phases))
        y += p["trend"] * (x - START_FLAT) / 100.0
        if p["bumps"]:
            y += p["bumps"] * math.sin(x * 1.7) * math.sin(x * 0.37)
        if x > length:
            y = base_at_finish
        return y * blend

    base_at_finish = 0.0
    base_at_finish = base(length)

    xs = [x0 + i for i in range(int(x1 - x0) + 1)]
    ys = [base(x) for x in xs]
    # Jumps and gaps get a flat run-up and a flat landing, so the car meets them on its wheels.
    for kind, fx, size in features:
        before, after = (55, 50 + size) if kind == "gap" else (35, 45)
        level = base(fx - before)
        for i, x in enumerate(xs):
            if fx - before <= x <= fx + after:
                ys[i] = level
    # Keep every slope within the stage's limit, walking forward from the start.
    start_i = xs.index(0.0)
    lim = p["max_slope"]
    for i in range(start_i + 1, len(xs)):
        d = ys[i] - ys[i - 1]
        ys[i] = ys[i - 1] + max(-lim, min(lim, d))
    for i in range(start_i - 1, -1, -1):
        ys[i] = 0.0
    # Round off crests and hollows so the car follows the ground instead of taking off at
    # every peak and landing nose first into the next climb.
    r = p.get("smooth", 0)
    if r:
        weights = [math.exp(-(k / (r / 2.0)) ** 2) for k in range(-r, r + 1)]
        smoothed = ys[:]
        for i in range(start_i + 1, len(xs)):
            acc = wsum = 0.0
            for k, wgt in zip(range(-r, r + 1), weights):
                j = min(max(i + k, start_i), len(xs) - 1)
                acc += ys[j] * wgt
                wsum += wgt
            smoothed[i] = acc / wsum
        ys = smoothed
    ys[0] = 6.0  # a bank at the far left
    height = dict(zip(xs, ys))

    chains, pits = [], []
    current = []
    gaps = {f[1]: f[2] for f in features if f[0] == "gap"}
    jumps = {f[1]: f[2] for f in features if f[0] == "jump"}
    skip_until = None
    for x, y in zip(xs, ys):
        if skip_until is not None:
            if x < skip_until:
                continue
            skip_until = None
        g = next((gx for gx in gaps if gx <= x < gx + 1), None)
        j = next((jx for jx in jumps if jx <= x < jx + 1), None)
        if g is not None:
            width = gaps[g]
            # A ramp up to the gap's edge, a drop, and the landing a little lower.
            while current and current[-1][0] > x - 9:
                current.pop()
            for k in range(1, 9):
                current.append((x - 9 + k, height.get(x - 9 + k, y) + 1.6 * k / 8))
            edge_y = current[-1][1]
            chains.append(current)
            land_x = round(x + width)
            pits.append((x, land_x, min(edge_y, height.get(land_x, y)) - 9.0))
            current = [(land_x, height.get(land_x, y) - 0.3)]
            skip_until = land_x + 1
            continue
        if j is not None:
            h = jumps[j]
            while current and current[-1][0] > x - 7:
                current.pop()
            for k in range(1, 7):
                current.append((x - 7 + k, height.get(x - 7 + k, y) + h * k / 6))
            current.append((x, height.get(x, y) + h))
            current.append((x + 0.3, height.get(x, y)))
            continue
        if current and current[-1][0] >= x - 0.05:
            continue  # a ramp's drop already stands here
        current.append((x, y))
    chains.append(current)
    chains[-1].append((x1, chains[-1][-1][1] + 8))  # a bank at the far right
    return chains, pits, height, features


# What stands along a section, per 100 units of road, by stage: stage 1 teaches, stage 4 tests.
# Stacks pick their size from the stage's mix; barrels and windmills stand on their own.
CONTENT = {
    1: dict(stacks=0.8, stack_mix=["stack_small"] * 3 + ["stack_medium"], barrels=0.25, windmills=0.2),
    2: dict(stacks=0.95, stack_mix=["stack_small", "stack_medium", "stack_medium"], barrels=0.45, windmills=0.15),
    3: dict(stacks=1.1, stack_mix=["stack_medium", "stack_medium", "stack_tower"], barrels=0.6, windmills=0.15),
    4: dict(stacks=1.25, stack_mix=["stack_medium", "stack_tower", "stack_tower"], barrels=0.8, windmills=0.1),
}
# Zombies per 100 units by stage, the kinds they are drawn from (with weights), and the hanging
# zombies and bosses each section of the stage gets.
ZOMBIES = {
    1: dict(per100=2.0, kinds=[("zombie_small", 6), ("zombie_skins", 4)], hanging=[0, 0, 1], bosses=[0, 0, 0]),
    2: dict(per100=2.5, kinds=[("zombie_small", 4), ("zombie_skins", 3), ("zombie_running", 2), ("zombie_big", 2)],
            hanging=[0, 1, 1], bosses=[0, 0, 0]),
    3: dict(per100=3.0, kinds=[("zombie_small", 3), ("zombie_skins", 3), ("zombie_running", 3), ("zombie_big", 2),
                               ("zombie_big_skins", 2)], hanging=[1, 1, 2], bosses=[0, 0, 1]),
    4: dict(per100=3.5, kinds=[("zombie_small", 2), ("zombie_skins", 3), ("zombie_running", 3), ("zombie_big", 3),
                               ("zombie_big_skins", 3)], hanging=[1, 2, 2], bosses=[1, 1, 2]),
}
ZOMBIE_GAP = 6.0    # between two zombies, so they do not walk into each other at once
RUNNER_GAP = 15.0   # a runner catches up with what stands ahead of it
CONTENT_FROM = START_FLAT + 30.0  # a spawner's trigger stands 24 units before its stack
CONTENT_GAP = 12.0                # room between two things on the road
FEATURE_MARGIN = 30.0             # keep clear of jumps and gaps, their run-ups and landings


def flat_at(height, x, half_width=1.5, tolerance=0.2):
    ys = [height.get(float(round(x + dx)), None) for dx in (-half_width, 0, half_width)]
    return None not in ys and max(ys) - min(ys) <= tolerance


def content(stage, section, length, height, features):
    """The section's crate stacks, barrels and windmills, from a seeded description."""
    rng = random.Random(stage * 1000 + section * 10 + 7)
    c = CONTENT[stage]
    spots = []  # (x, prefab, y offset above the ground)
    count = lambda per100: int(round(per100 * length / 100.0))
    wanted = ([("stack", None)] * count(c["stacks"]) + [("barrel", None)] * count(c["barrels"]) +
              [("windmill", None)] * count(c["windmills"]))
    rng.shuffle(wanted)
    busy = [(fx - FEATURE_MARGIN, fx + FEATURE_MARGIN + size) for _, fx, size in features]
    stacks_at = []
    for kind, _ in wanted:
        for _attempt in range(40):
            x = round(rng.uniform(CONTENT_FROM, length - 25.0), 1)
            if any(a <= x <= b for a, b in busy):
                continue
            if any(abs(x - sx) < CONTENT_GAP for sx, _, _ in spots):
                continue
            # Stacks stand 30 units apart, so the pools always have crates to give.
            if kind == "stack" and any(abs(x - sx) < 30.0 for sx in stacks_at):
                continue
            if kind != "windmill" and not flat_at(height, x):
                continue
            if kind == "stack":
                spots.append((x, rng.choice(c["stack_mix"]), 0.0))
                stacks_at.append(x)
            elif kind == "barrel":
                spots.append((x, "barrel", 0.48))
            else:
                spots.append((x, "windmill", 0.0))
            break
    # Zombies, standing on the road with their feet at the origin; they walk towards the car.
    z = ZOMBIES[stage]
    standing = [x for x, _, _ in spots]
    zombies = []

    def free_x(gap_to_zombies, need_flat, low=CONTENT_FROM, high=length - 15.0):
        for _attempt in range(60):
            x = round(rng.uniform(low, high), 1)
            if any(a <= x <= b for a, b in busy):
                continue
            if any(abs(x - sx) < 4.0 for sx in standing):
                continue
            if any(abs(x - zx) < gap_to_zombies for zx, _, _ in zombies):
                continue
            if need_flat and not flat_at(height, x, half_width=1.0, tolerance=0.3):
                continue
            return x
        return None

    kinds = [k for k, weight in z["kinds"] for _ in range(weight)]
    for _ in range(count(z["per100"])):
        kind = rng.choice(kinds)
        gap = RUNNER_GAP if kind == "zombie_running" else ZOMBIE_GAP
        x = free_x(gap, need_flat=False)
        if x is not None:
            zombies.append((x, kind, 0.0))
    for _ in range(z["hanging"][section - 1]):
        # Its feet hang at the height of the car's roof; its trigger is in front of it.
        x = free_x(ZOMBIE_GAP, need_flat=True)
        if x is not None:
            zombies.append((x, "zombie_hanging", 0.6))
    for _ in range(z["bosses"][section - 1]):
        # A boss stands on level ground in the second half of the section.
        x = free_x(ZOMBIE_GAP, need_flat=True, low=length * 0.5)
        if x is not None:
            zombies.append((x, "zombie_boss", 0.0))

    def placed(items, name):
        return {"prefab": f"prefabs/{name}.json", "name": f"{name.capitalize().replace('_', '')}{items}"}

    objects = []
    for k, (x, prefab, dy) in enumerate(sorted(spots) + sorted(zombies)):
        y = height.get(float(round(x)), 0.0) + dy
        objects.append({**placed(k, prefab), "position": [x, r2(y)]})
    return objects


def r2(v):
    return round(v, 3)


def car_prefab(i):
    spec = [
        # width, height, body mass, wheel radius, back x, front x, wheel y, wheel mass
        (2.2, 0.9, 120, 0.38, -0.72, 0.74, -0.38, 8),
        (2.5, 0.95, 140, 0.40, -0.85, 0.86, -0.40, 9),
        (2.7, 0.85, 150, 0.40, -0.92, 0.95, -0.36, 9),
        (2.9, 1.0, 170, 0.44, -1.0, 1.02, -0.44, 10),
    ][i]
    w, h, mass, wr, bx, fx, wy, wmass = spec
    name = f"Car{i}"
    hw, hh = w / 2, h / 2
    # Convex, counter-clockwise: the nose, the roof line and the boot.
    body_points = [[-hw, -hh * 0.7], [hw, -hh * 0.7], [hw, hh * 0.1], [-hw * 0.25, hh * 0.95],
                   [-hw * 0.75, hh * 0.55], [-hw, hh * 0.1]]
    suspension = {"dampingRatio": 0.7, "frequency": 4.0, "angle": 90}
    motor = {"motorSpeed": 0, "maxMotorTorque": 10000}

    def wheel(label, x):
        return {"name": label, "layer": "Car", "position": [x, wy], "scale": [wr / 0.4, wr / 0.4],
                "components": [
                    {"type": "Rigidbody2D", "mass": wmass, "angularDrag": 0.05, "gravityScale": GRAVITY_SCALE},
                    {"type": "CircleCollider2D", "radius": 0.4, "friction": 1.0, "density": 1},
                    {"type": "SpriteRenderer", "sprite": {"file": "sprites/cars/wheel_0.svg", "pixelsPerUnit": 100},
                     "sortingOrder": 3}],
                # Dust kicked up by a driving wheel: soft tan puffs that swell and thin out.
                "children": [{"name": "Dust", "position": [0, -0.35],
                              "components": [{"type": "ParticleSystem", "emission": {"rateOverTime": 0},
                                              "startLifetime": 0.6, "startSpeed": 1.5, "startSize": 0.3,
                                              "sizeSpread": 0.4, "endSize": 2.2,
                                              "sprite": "sprites/effects/puff.svg", "color": "#b49a78b0",
                                              "playOnAwake": True, "maxParticles": 60}]}]}

    armors = [{"name": f"Armor{k + 1}", "active": False, "position": [-hw * 0.6 + k * hw * 0.6, -hh * 0.3],
               "components": [{"type": "SpriteRenderer", "sprite": "sprites/cars/armor.svg", "sortingOrder": 4}]}
              for k in range(3)]
    return {
        "name": name, "tag": "Player", "layer": "Car",
        "components": [
            {"type": "Rigidbody2D", "mass": mass, "angularDrag": 0.05, "gravityScale": GRAVITY_SCALE},
            {"type": "PolygonCollider2D", "points": [[r2(a), r2(b)] for a, b in body_points], "friction": 0.4},
            {"type": "WheelJoint2D", "connectedBody": f"{name}/WheelBack", "anchor": [bx, wy], "useMotor": True,
             "motor": motor, "suspension": suspension},
            {"type": "WheelJoint2D", "connectedBody": f"{name}/WheelFront", "anchor": [fx, wy], "useMotor": True,
             "motor": motor, "suspension": suspension},
            {"type": "SpriteRenderer", "sprite": f"sprites/cars/car_{i}.svg", "sortingOrder": 2},
            {"type": "CarController", "carID": i,
             "wheelColliders": [f"{name}/WheelBack", f"{name}/WheelFront"],
             "wheelJoints": [{"ref": name, "index": 0}, {"ref": name, "index": 1}],
             "wheelBodies": [f"{name}/WheelBack", f"{name}/WheelFront"],
             "thrusterParticles": f"{name}/Turbo/Flame",
             "carBody": name,
             "wheelSRs": [f"{name}/WheelBack", f"{name}/WheelFront"],
             "wheelSprites": ["sprites/cars/wheel_1.svg", "sprites/cars/wheel_2.svg", "sprites/cars/wheel_3.svg"],
             "turbo": f"{name}/Turbo",
             "armors": [f"{name}/Armor{k + 1}" for k in range(3)],
             "gun": f"{name}/Gun",
             "wheelParticles": [f"{name}/WheelBack/Dust", f"{name}/WheelFront/Dust"],
             "engineSound": f"{name}/EngineSound",
             "turboSound": f"{name}/TurboSound"},
        ],
        "children": [
            wheel("WheelBack", bx),
            wheel("WheelFront", fx),
            {"name": "Turbo", "active": False, "position": [-hw - 0.2, -hh * 0.2],
             "components": [{"type": "SpriteRenderer", "sprite": "sprites/cars/turbo.svg", "flipX": True,
                             "sortingOrder": 1}],
             "children": [{"name": "Flame", "position": [-0.45, 0], "rotation": 90,
                           "components": [{"type": "ParticleSystem", "emission": {"rateOverTime": 60},
                                           "startLifetime": 0.25, "startSpeed": 5, "startSize": 0.35,
                                           "sizeSpread": 0.3, "endSize": 0.4,
                                           "sprite": "sprites/effects/flame.svg", "additive": True,
                                           "playOnAwake": False, "maxParticles": 40}]}]},
            *armors,
            {"name": "Gun", "active": False, "layer": "GunSight", "position": [0.1, hh + 0.15],
             "components": [
                 {"type": "SpriteRenderer", "sprite": "sprites/cars/gun.svg", "sortingOrder": 1},
                 {"type": "BoxCollider2D", "isTrigger": True, "size": [7, 3], "offset": [4.5, 0]},
                 {"type": "Gun", "gunTrigger": f"{name}/Gun", "muzzleFlash": f"{name}/Gun/MuzzleFlash",
                  "muzzleFlashAdditive": f"{name}/Gun/MuzzleGlow"}],
             "children": [
                 {"name": "MuzzleFlash", "position": [0.85, 0.05],
                  "components": [{"type": "SpriteRenderer", "sprite": "sprites/effects/muzzle_flash.svg",
                                  "color": [1, 1, 1, 0], "sortingOrder": 5}]},
                 {"name": "MuzzleGlow", "position": [0.85, 0.05],
                  "components": [{"type": "SpriteRenderer", "sprite": "sprites/effects/muzzle_glow.svg",
                                  "color": [1, 1, 1, 0], "sortingOrder": 6}]}]},
            {"name": "EngineSound", "components": [{"type": "AudioSource", "clip": "audio/engine.ogg", "loop": True,
                                                     "volume": 0}]},
            {"name": "TurboSound", "components": [{"type": "AudioSource", "clip": "audio/turbo.ogg", "loop": True,
                                                    "volume": 0}]},
        ],
    }


def crate_prefab(i):
    size = [0.9, 0.9, 1.0, 1.0, 1.1, 1.1, 1.0, 1.1, 1.2, 1.2, 1.3, 1.4][i]
    return {"name": f"Crate{i}", "layer": "MovableObject", "scale": [size, size],
            "components": [
                {"type": "Rigidbody2D", "mass": 4},
                {"type": "BoxCollider2D", "size": [1, 1], "friction": 0.6},
                {"type": "SpriteRenderer", "sprite": f"sprites/crates/crate_{i}.svg", "sortingOrder": 1}]}


def plank_prefab(i):
    length = [2, 3, 4][i]
    return {"name": f"Plank{i}", "layer": "MovableObject",
            "components": [
                {"type": "Rigidbody2D", "mass": 2 + i},
                {"type": "BoxCollider2D", "size": [length, 0.24], "friction": 0.6},
                {"type": "SpriteRenderer", "sprite": f"sprites/crates/plank_{i}.svg", "sortingOrder": 1}]}


# How far the ground's edge may stray from the terrain's points (units). Dropping points along
# gentle curves leaves the physics far fewer edges to test, the road the same to the eye and wheel.
GROUND_TOLERANCE = 0.02


def simplified(points, tolerance=GROUND_TOLERANCE):
    """The fewest of the points (Douglas-Peucker) that keep every dropped one within tolerance."""
    if len(points) < 3:
        return list(points)
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        (ax, ay), (bx, by) = points[a], points[b]
        dx, dy = bx - ax, by - ay
        norm = math.hypot(dx, dy) or 1.0
        worst, at = -1.0, None
        for i in range(a + 1, b):
            px, py = points[i]
            d = abs(dy * (px - ax) - dx * (py - ay)) / norm
            if d > worst:
                worst, at = d, i
        if at is not None and worst > tolerance:
            keep[at] = True
            stack.append((a, at))
            stack.append((at, b))
    return [p for p, k in zip(points, keep) if k]


def section_scene(stage, section):
    length = SECTION_LENGTHS[stage - 1][section - 1]
    chains, pits, height, features = terrain(stage, section, length)
    chains = [simplified(c) for c in chains]
    # The ground's points run left to right, and the pits' walls and floor too, so one-sided edges
    # are solid from above and from inside the pits, the only sides anything meets them from;
    # Box2D then keeps one chain of each instead of two.
    ground = []
    for k, c in enumerate(chains):
        earth, top = GROUND_COLOURS[stage]
        ground.append({"name": f"Ground{k}", "layer": "Ground",
                       "components": [{"type": "EdgeCollider2D", "points": [[r2(x), r2(y)] for x, y in c],
                                       "oneSided": True, "friction": 0.8},
                                      {"type": "GroundRenderer", "fillColor": earth, "topColor": top,
                                       "sortingOrder": 0}]})
    for k, (a, b, y) in enumerate(pits):
        ground.append({"name": f"Pit{k}", "layer": "Ground",
                       "components": [{"type": "EdgeCollider2D", "oneSided": True,
                                       "points": [[a - 1, y + 9], [a, y], [b, y], [b + 1, y + 9]]},
                                      {"type": "GroundRenderer", "fillColor": GROUND_COLOURS[stage][0],
                                       "topColor": GROUND_COLOURS[stage][0], "sortingOrder": -1}]})
    finish_y = height.get(float(length), 0.0)
    sky = palette.STAGES[stage - 1][0]
    tile_art = {"components": [{"type": "SpriteRenderer", "sprite": f"sprites/background/stage_{stage}.svg"}]}
    return {
        # The tool's old name stays: a replay's fingerprint hashes this file's bytes, so any change
        # here would turn away every replay and ghost recorded on the section.
        "comment": f"Stage {stage}, section {section}: {length} units from start to finish. Made by tools/levelgen.py; "
                   "the camera, background, pools, HUD and run controller are the hand-made prefabs/level_rig.json.",
        "objects": [
            {"name": "Level", "children": [
                {"name": "Start", "position": [0, 1.2]},
                {"name": "Finish", "layer": "Finish", "position": [length, finish_y],
                 "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1, 60]},
                                {"type": "Finish"}],
                 "children": [{"name": "Flag", "position": [0, 1],
                               "components": [{"type": "SpriteRenderer", "sprite": "sprites/level/finish_flag.svg"}]}]},
                {"prefab": "prefabs/left_wall.json"},
                {"name": "Terrain", "children": ground},
                {"name": "Content", "children": content(stage, section, length, height, features)},
            ]},
            {"prefab": "prefabs/level_rig.json", "overrides": {
                "Main Camera": {"components": [{"type": "Camera", "backgroundColor": sky},
                                               {"type": "CameraFollow", "leftWall": "Level/LeftWall"}]},
                **{f"Background/Tile{k}": tile_art for k in range(3)},
                "Run": {"components": [{"type": "LevelController", "startPosition": "Level/Start",
                                        "finishPosition": "Level/Finish"}]},
                **unused_pools(stage)}},
        ],
    }


def unused_pools(stage):
    """The rig's crate pools of kinds this stage never uses, left empty (they may still grow)."""
    with open(f"{generated.RESOURCES}/prefabs/level_rig.json") as f:
        rig = json.load(f)
    kinds = None
    def find(o):
        nonlocal kinds
        for c in o.get("components", []):
            if c.get("type") == "LevelObjectPooler":
                kinds = set(c[f"level{stage}CrateNumbers"])
        for child in o.get("children", []):
            find(child)
    find(rig)
    return {f"Pools/CratePool{k}": {"components": [{"type": "ObjectPooler", "pooledAmount": 0}]}
            for k in range(12) if kinds is not None and k not in kinds}


def text(obj):
    return json.dumps(obj, indent=1) + "\n"


def files():
    """Every file this tool makes, by its path below resources/."""
    out = {}
    for i in range(4):
        out[f"prefabs/car_{i}.json"] = text(car_prefab(i))
    for i in range(12):
        out[f"prefabs/crate_{i}.json"] = text(crate_prefab(i))
    for i in range(3):
        out[f"prefabs/plank_{i}.json"] = text(plank_prefab(i))
    for stage in range(1, 5):
        for section in range(1, 4):
            out[f"scenes/lvl_{stage}_{section}.json"] = text(section_scene(stage, section))
    return out


# Files of these patterns are this tool's: one it no longer makes is reported by --check.
OWNED = ["scenes/lvl_*.json", "prefabs/car_*.json", "prefabs/crate_*.json", "prefabs/plank_*.json"]


GENERATOR = generated.Generator("the level sections and the car, crate and plank prefabs", files, OWNED)
