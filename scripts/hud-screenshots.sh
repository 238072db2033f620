#!/usr/bin/env bash
# Pictures of the level's HUD mid-run, the pause window, the turbo tutorial and the result window
# in a real window, for each language and window size given: the designers' check that nothing is
# cut off or overlapping. Needs a display (run it under xvfb-run).
#   scripts/hud-screenshots.sh OUT_DIR [LANGUAGE_INDEXES] [SIZES]
#   scripts/hud-screenshots.sh shots "0 1 6" "1280x720 800x480 2400x1080"
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?an output folder}
languages=${2:-"0 1 6"}
sizes=${3:-"1280x720 800x480 2400x1080"}
game=${HILLWRECK:-./build/hillwreck}
mkdir -p "$out"
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
echo '[[1.0, "key", "Right", "down"], [5.0, "quit"]]' > "$scripts/hud.json"
echo '[[1.0, "key", "Right", "down"], [3.0, "key", "Escape", "tap"], [4.5, "quit"]]' > "$scripts/pause.json"
echo '[[2.6, "quit"]]' > "$scripts/tutorial.json"
echo '[[1.0, "key", "Right", "down"], [30.0, "quit"]]' > "$scripts/result.json"
for lang in $languages; do
  for size in $sizes; do
    for what in hud pause tutorial result; do
      data=$(mktemp -d)
      "$game" save set languageIdx int "$lang" --data-dir "$data" >/dev/null
      if [ "$what" = tutorial ]; then "$game" save set showTurboTutorial int 1 --data-dir "$data" >/dev/null; fi
      "$game" --data-dir "$data" --scene lvl_1_1 --window "$size" --script "$scripts/$what.json" \
        --screenshot "$out/$what-lang$lang-$size.png" >/dev/null 2>&1
      rm -rf "$data"
    done
  done
done
ls "$out"
