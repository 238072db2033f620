#!/usr/bin/env bash
# Pictures of the menu's shop in a real window, for each language and window size given: the
# garage with its shop and advert buttons, the open shop with the daily bonus ready, and the shop
# counting down after the claim. The designers' check that nothing is cut off or overlapping.
# Needs a display (run it under xvfb-run).
#   scripts/menu-screenshots.sh OUT_DIR [LANGUAGE_INDEXES] [SIZES]
#   scripts/menu-screenshots.sh shots "0 1 2 3 4 5 6" "1280x720 2400x1080"
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?an output folder}
languages=${2:-"0 1 2 3 4 5 6"}
sizes=${3:-"1280x720 2400x1080"}
game=${HILLWRECK:-./build/hillwreck}
mkdir -p "$out"
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
echo '[[3.0, "quit"]]' > "$scripts/garage.json"
echo '[[2.0, "press", "Canvas/Garage/ShopButton"], [3.0, "quit"]]' > "$scripts/shop.json"
echo '[[2.0, "press", "Canvas/Garage/ShopButton"], [3.0, "press", "Canvas/ShopWindow/DailyBonus/ClaimButton"],
  [5.0, "quit"]]' > "$scripts/countdown.json"
for lang in $languages; do
  for size in $sizes; do
    for what in garage shop countdown; do
      data=$(mktemp -d)
      for set in "languageIdx int $lang" "isFirstStart int 0" "showTutorial int 0" "showIntro int 0" \
                 "coins int 12345" "menuAdReward int 454"; do
        "$game" save set $set --data-dir "$data" >/dev/null
      done
      "$game" --data-dir "$data" --scene menu --window "$size" --host finish --script "$scripts/$what.json" \
        --screenshot "$out/$what-lang$lang-$size.png" >/dev/null 2>&1
      rm -rf "$data"
    done
  done
done
ls "$out"
