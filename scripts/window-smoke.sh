#!/usr/bin/env bash
# Plays the game's main path in a real window: the scripted menu → section → menu runs (the first
# visit's tutorial: the fuel card, its purchase, the play button), 1-1 with a virtual controller's
# buttons, then every section for 60 frames. Run it under a display (CI: xvfb-run). The first argument is the
# game binary (the sanitizer build in CI); any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-./build/hillwreck}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo "-- main path: the tutorial's purchase, then play, drive 1-1 until the run ends, Esc back, three times, then quit"
"$binary" --data-dir "$data" --script tests/scripts/main-path.json --dump-state > "$data/window-state.json"
echo "-- the same script headless ends in the same state"
headless=$(mktemp -d)
trap 'rm -rf "$data" "$headless"' EXIT
"$binary" --headless --data-dir "$headless" --script tests/scripts/main-path.json --dump-state > "$headless/state.json"
python3 - "$data" "$headless" <<'PY'
import json, sys
window, headless = sys.argv[1], sys.argv[2]
a = json.load(open(f"{window}/window-state.json"))
b = json.load(open(f"{headless}/state.json"))
if a != b:
    diff = [k for k in set(a) | set(b) if a.get(k) != b.get(k)]
    sys.exit(f"the window's run ended unlike the headless one in {sorted(diff)}")
# The tutorial's purchase sent one buy_event, its five parameters in order.
events = [json.loads(line) for line in open(f"{window}/analytics.jsonl")]
buys = [e for e in events if e["event"] == "buy_event"]
keys = ["buy_event_coins", "buy_event_upgradenumber", "buy_event_upgradelevel",
        "buy_event_levelnumber", "buy_event_sectionnumber"]
if len(buys) != 1 or list(buys[0]["params"]) != keys:
    sys.exit(f"expected one buy_event with {keys}, got {buys}")
if list(buys[0]["params"].values()) != [0, 5, 1, 1, 1]:
    sys.exit(f"the fuel purchase should leave 0 coins at fuel level 1 on 1-1: {buys[0]}")
print("same end state; one buy_event", buys[0]["params"])
PY
echo "-- a menu session over two days of the clock: three daily bonuses, then the garage's advert video"
shop=$(mktemp -d)
trap 'rm -rf "$data" "$headless" "$shop"' EXIT
for where in window headless; do
  mkdir -p "$shop/$where"
  for set in "isFirstStart int 0" "showTutorial int 0" "showIntro int 0" "coins int 1000" "menuAdReward int 300"; do
    "$binary" save set $set --data-dir "$shop/$where" >/dev/null
  done
done
"$binary" --data-dir "$shop/window" --scene menu --script tests/scripts/shop-days.json --dump-state > "$shop/window.json"
"$binary" --headless --data-dir "$shop/headless" --scene menu --script tests/scripts/shop-days.json --dump-state > "$shop/headless.json"
python3 - "$shop" <<'PY'
import json, sys
shop = sys.argv[1]
a, b = (json.load(open(f"{shop}/{w}.json")) for w in ("window", "headless"))
if a != b:
    sys.exit(f"the window's menu session ended unlike the headless one in {sorted(k for k in a if a[k] != b.get(k))}")
coins = a["CoinManager"]["coins"]
if coins != 1000 + 200 + 250 + 500 + 300:
    sys.exit(f"three daily bonuses and the advert video should leave 2250 coins, not {coins}")
print("same end state;", coins, "coins")
PY
echo "-- 1-1 with a controller's buttons only (SDL's virtual joystick), to the garage: as headless"
pad=$(mktemp -d)
trap 'rm -rf "$data" "$headless" "$shop" "$pad"' EXIT
"$binary" --data-dir "$pad/window" --scene lvl_1_1 --script tests/scripts/pad-1-1.json --dump-state > "$pad/window.json"
"$binary" --headless --data-dir "$pad/headless" --scene lvl_1_1 --script tests/scripts/pad-1-1.json --dump-state > "$pad/headless.json"
python3 - "$pad" <<'PY'
import json, sys
pad = sys.argv[1]
a, b = (json.load(open(f"{pad}/{w}.json")) for w in ("window", "headless"))
if a != b:
    sys.exit(f"the window's pad run ended unlike the headless one in {sorted(k for k in a if a[k] != b.get(k))}")
if a["Run"]["scene"] != "menu" or a["GameData"]["bestResults"][0] < 150:
    sys.exit(f"the pad's run should drive 1-1 past 150 m and reach the garage: {a['Run']}, {a['GameData']['bestResults'][0]}")
print("same end state;", round(a["GameData"]["bestResults"][0]), "m with the pad")
PY
for stage in 1 2 3 4; do
  for section in 1 2 3; do
    echo "-- lvl_${stage}_${section}: 60 frames"
    "$binary" --data-dir "$data" --scene "lvl_${stage}_${section}" --frames 60
  done
done
echo "-- the window's runs closed their store"
test ! -e "$data/prefs.sqlite-wal"
