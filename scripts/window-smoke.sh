#!/usr/bin/env bash
# Plays the game's main path in a real window: the scripted menu → section → menu runs (the first
# visit's tutorial: the fuel card, its purchase, the play button), then
# every section for 60 frames. Run it under a display (CI: xvfb-run). The first argument is the
# game binary (the sanitizer build in CI); any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-./build/hillwreck}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo "-- main path: the tutorial's purchase, then play, drive 1-1 until the run ends, Enter back, three times, then Esc"
"$binary" --data-dir "$data" --script tests/scripts/main-path.json
for stage in 1 2 3 4; do
  for section in 1 2 3; do
    echo "-- lvl_${stage}_${section}: 60 frames"
    "$binary" --data-dir "$data" --scene "lvl_${stage}_${section}" --frames 60
  done
done
echo "-- the window's runs closed their store"
test ! -e "$data/prefs.sqlite-wal"
