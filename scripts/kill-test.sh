#!/usr/bin/env bash
# Kills scripted sessions of the game with SIGKILL at random moments and checks, after each kill,
# that the store still opens and holds a state an uncut session passes through: every player
# action is there whole or not at all.
#
#   scripts/kill-test.sh [--count N] [--jobs J] [--seed S] [--binary PATH] [SCENARIO ...]
#
# Scenarios: purchases (a garage session buying every level of car 0), finish (stage 1's last
# section driven to its finish, then its payout), bonus (fifteen daily bonuses a day apart) and
# migration (the first start over an old save). N kills each (100 unless told), J at a time (the
# machine's cores unless told). Prints the figures of each scenario; exits 1 if any store was
# unreadable or any action half done.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PYTHON'
import argparse, concurrent.futures, json, os, random, shutil, signal, subprocess, sys, tempfile, time

parser = argparse.ArgumentParser(prog="kill-test.sh")
parser.add_argument("--count", type=int, default=100)
parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
parser.add_argument("--seed", type=int, default=None)
parser.add_argument("--binary", default="build/hillwreck")
parser.add_argument("scenarios", nargs="*")
args = parser.parse_args()
binary = os.path.abspath(args.binary)
seed = args.seed if args.seed is not None else random.randrange(1 << 30)
rng = random.Random(seed)

# Car 0's price of each level, by kind (Turbo, Wheel, Armor, Gun, Fuel, Weight, Engine, Transmission).
PRICES = [[112, 75, 93, 121, 149, 177, 205, 233], [137, 221, 305], [142, 233, 324],
          [163, 95, 110, 125, 140, 155, 170, 195, 210, 225], [50, 103, 141, 179, 217, 255, 293, 331],
          [140, 226, 312], [81, 144, 207, 270, 333, 396], [92, 143, 194, 245, 296, 347]]
START_COINS = 10000

def game(data, *words, timeout=60):
    return subprocess.run([binary, *words, "--data-dir", data], capture_output=True, text=True, timeout=timeout)

def save_set(data, key, kind, value):
    r = game(data, "save", "set", key, kind, str(value))
    if r.returncode != 0:
        sys.exit(f"kill-test: cannot set up {key}: {r.stderr}")

def show(data):
    """The store as the game's own reader sees it, or None when it cannot read it."""
    r = game(data, "save", "show")
    if r.returncode != 0:
        return None
    try:
        return {k: v.get("decoded", v["value"]) for k, v in json.loads(r.stdout).items()}
    except (ValueError, KeyError, AttributeError):
        return None

def returning(data):
    for key, value in [("isFirstStart", 0), ("showIntro", 0), ("showTutorial", 0)]:
        save_set(data, key, "int", value)

# Each scenario: set-up of the data folder, the session's command line, and the check of what a
# killed session left: None when it is a state an uncut session passes through, else what is wrong.
class Purchases:
    name = "purchases"
    def set_up(self, data, work):
        returning(data)
        save_set(data, "coins", "int", START_COINS)
        steps, t = [], 2.0
        for kind, prices in enumerate(PRICES):
            card = f"Canvas/Garage/Cards/Card{kind}"
            steps.append([t, "press", card]); t += 1.2
            for _ in prices:
                steps.append([round(t, 2), "press", "Canvas/Garage/UpgradeWindow/BuyButton"]); t += 0.1
            steps.append([round(t, 2), "press", card]); t += 1.2
        steps.append([round(t, 2), "quit"])
        script = os.path.join(work, "purchases.json")
        with open(script, "w") as f:
            json.dump(steps, f)
        return ["--headless", "--scene", "menu", "--script", script]
    def check(self, s, data):
        levels = s.get("car0", [0] * 8)
        spent = sum(sum(PRICES[k][:n]) for k, n in enumerate(levels))
        if s.get("coins", START_COINS) + spent != START_COINS:
            return f"coins {s.get('coins')} and levels {levels} (costing {spent}) do not make {START_COINS}"
        if (levels[0] > 0) != ("showTurboTutorial" in s):
            return f"turbo level {levels[0]} and showTurboTutorial {s.get('showTurboTutorial')} disagree"
        return None

class Finish:
    name = "finish"
    def set_up(self, data, work):
        returning(data)
        save_set(data, "coins", "int", 1000)
        save_set(data, "actualStageId", "int", 1)
        save_set(data, "actualSectionId", "int", 3)
        save_set(data, "car0", "string", "AQgAAAADAAAAAwAAAAoAAAAIAAAAAwAAAAYAAAAGAAAA")  # every level
        return ["simulate", "lvl_1_3", "--autopilot"]
    def check(self, s, data):
        place = (s.get("actualStageId"), s.get("actualSectionId"), s.get("actualCarIndex", 0))
        if place not in [(1, 3, 0), (2, 1, 1)]:
            return f"stage, section and car {place} are neither before nor after the finish"
        best = s.get("bestResults", [0] * 36)[6]
        if (place == (2, 1, 1)) != (best > 0):
            return f"stage, section and car {place} with the section's best distance {best}"
        paid = s.get("coins", 1000) - 1000
        if paid != s.get("menuAdReward", 0) or (paid > 0 and place != (2, 1, 1)):
            return f"coins paid {paid}, menuAdReward {s.get('menuAdReward')}, at {place}"
        return None

class Bonus:
    name = "bonus"
    claims = 15
    def set_up(self, data, work):
        returning(data)
        save_set(data, "coins", "int", 100)
        steps, t = [[2.0, "press", "Canvas/Garage/ShopButton"]], 3.0
        for _ in range(self.claims):
            steps += [[t, "press", "Canvas/ShopWindow/DailyBonus/ClaimButton"], [t + 1, "clock", "+24h"]]
            t += 4
        steps.append([t, "quit"])
        script = os.path.join(work, "bonus.json")
        with open(script, "w") as f:
            json.dump(steps, f)
        return ["--headless", "--scene", "menu", "--script", script]
    def check(self, s, data):
        n = s.get("bonusDays", 0)
        paid = 200 + 250 * n * (n - 1) // 2 if n else 0
        if s.get("coins", 100) - 100 != paid:
            return f"coins {s.get('coins')} after {n} claims, which pay {paid}"
        if (n > 0) != ("playDate" in s) or (n > 0) != ("firstDailyBonusClaimed" in s):
            return f"{n} claims with playDate {s.get('playDate')} and the first claim's flag {s.get('firstDailyBonusClaimed')}"
        return None

class Migration:
    name = "migration"
    # The first start's own store writes; the language choice is an action of its own.
    def set_up(self, data, work):
        for key, value in [("actualLevel", 3), ("actualSection", 2), ("actualCarIndex", 2), ("playerMoney", 1200),
                           ("turboTutorial", 1), ("gameFinished", 1), ("tutorialStep3", 1), ("showIntro", 0)]:
            save_set(data, key, "int", value)
        shutil.copy("tests/fixtures/old-save/unlockedUpdates.data", data)
        return ["--headless", "--scene", "menu", "--frames", "3"]
    def settled(self, s):
        return {k: v for k, v in s.items() if k != "languageIdx"}
    def check(self, s, data):
        s = self.settled(s)
        if s != self.old and s != self.done:
            return f"neither the old save nor the migrated one: {s}"
        # Cut short, it runs again whole at the next start.
        r = game(data, *self.command)
        resumed = show(data)
        if r.returncode != 0 or resumed is None or self.settled(resumed) != self.done:
            return f"the next start did not finish the migration: {resumed} {r.stderr[-300:]}"
        return None

SCENARIOS = {c.name: c for c in (Purchases(), Finish(), Bonus(), Migration())}
chosen = args.scenarios or list(SCENARIOS)
for name in chosen:
    if name not in SCENARIOS:
        sys.exit(f"kill-test: unknown scenario '{name}' (purchases, finish, bonus, migration)")
if not os.access(binary, os.X_OK):
    sys.exit(f"kill-test: no game binary at {binary}; build it first or give --binary")

root = tempfile.mkdtemp(prefix="hillwreck-kill-")

def one_kill(scenario, index, delay):
    data = os.path.join(root, f"{scenario.name}-{index}")
    shutil.copytree(scenario.template, data)
    p = subprocess.Popen([binary, *scenario.command, "--data-dir", data], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    time.sleep(delay)
    p.send_signal(signal.SIGKILL)
    p.wait()
    killed = p.returncode == -signal.SIGKILL
    state = show(data)
    if state is None:
        problem, kind = "the store cannot be read", "unreadable"
    else:
        problem = scenario.check(state, data)
        kind = "half" if problem else "ok"
    if kind == "ok":
        shutil.rmtree(data, ignore_errors=True)
    return killed, kind, problem, data

failed = False
print(f"kill test: seed {seed}, {args.count} per scenario, {args.jobs} at a time")
for name in chosen:
    scenario = SCENARIOS[name]
    scenario.template = os.path.join(root, f"{name}-template")
    os.makedirs(scenario.template)
    scenario.command = scenario.set_up(scenario.template, root)
    # Uncut sessions, to know how long one lasts (the quickest of three, so that nearly every
    # kill lands before the end) and where it ends.
    seconds = None
    for attempt in range(3):
        uncut = os.path.join(root, f"{name}-uncut{attempt}")
        shutil.copytree(scenario.template, uncut)
        start = time.monotonic()
        r = game(uncut, *scenario.command)
        took = time.monotonic() - start
        seconds = took if seconds is None else min(seconds, took)
        if r.returncode != 0:
            sys.exit(f"kill-test: the uncut {name} session failed: {r.stderr}")
    final = show(uncut)
    if isinstance(scenario, Migration):
        scenario.old, scenario.done = scenario.settled(show(scenario.template)), scenario.settled(final or {})
    if final is None or scenario.check(final, uncut):
        sys.exit(f"kill-test: the uncut {name} session does not pass its own check: {final}")
    delays = [rng.uniform(0, seconds) for _ in range(args.count)]
    kills = unreadable = half = 0
    examples = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for killed, kind, problem, data in pool.map(lambda a: one_kill(scenario, *a), enumerate(delays)):
            kills += killed
            unreadable += kind == "unreadable"
            half += kind == "half"
            if problem and len(examples) < 3:
                examples.append(f"  {data}: {problem}")
    print(f"{name}: {args.count} sessions of {seconds * 1000:.0f} ms, {kills} killed, "
          f"{unreadable} stores unreadable, {half} actions half done")
    for e in examples:
        print(e)
    failed = failed or unreadable or half
if not failed:
    shutil.rmtree(root, ignore_errors=True)
else:
    print(f"kill test failed; the folders of the failing kills are under {root}")
sys.exit(1 if failed else 0)
PYTHON
