#!/usr/bin/env bash
# The game's own time per frame in a level section at 1280x720 in a real window, with the gas
# held from half a second on (bench/hold-right.json): one frameStats line per run, window
# first, then headless for comparison. Uses $DISPLAY when set, else a virtual display of its
# own. Usage: bench/frame-stats.sh [BINARY] [SCENE] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-./build/hillwreck}
scene=${2:-lvl_4_3}
seconds=${3:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=(--scene "$scene" --seconds "$seconds" --frame-stats --window 1280x720 --script bench/hold-right.json)

echo "-- $scene, $seconds s, window 1280x720"
if [[ -n "${DISPLAY:-}" ]]; then
  "$binary" "${args[@]}" --data-dir "$data" 2>/dev/null | grep frameStats
else
  xvfb-run -a -s '-screen 0 1920x1080x24' "$binary" "${args[@]}" --data-dir "$data" 2>/dev/null | grep frameStats
fi
echo "-- $scene, $seconds s, headless 1280x720"
"$binary" --headless "${args[@]}" --data-dir "$data" 2>/dev/null | grep frameStats
