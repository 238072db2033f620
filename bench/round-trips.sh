#!/usr/bin/env bash
# Memory over ten trips from the garage into section 1-1 and back, in a window at 1280x720 with
# software GL: a scripted run (bench/round-trips.json is made here) presses play, drives for
# eight seconds, pauses and takes the garage button, ten times. The resident memory is read
# every quarter second; for each trip it prints the memory in the garage just before play, the
# most during the trip and the high-water mark so far, in MB. A flat first column is memory
# that goes with the scenes. Each BINARY (a hillwreck with resources/ beside it) runs in turn.
#   bench/round-trips.sh [BINARY...]    (default: ./build/hillwreck)
set -euo pipefail
cd "$(dirname "$0")/.."
binaries=("$@")
[[ ${#binaries[@]} -gt 0 ]] || binaries=(./build/hillwreck)
for b in "${binaries[@]}"; do [[ -x $b ]] || { echo "round-trips.sh: no program at $b" >&2; exit 2; }; done
command -v Xvfb >/dev/null || { echo "round-trips.sh: needs Xvfb" >&2; exit 2; }

. bench/virtual-display.sh

trips=10 period=20 first=2
script=$work/trips.json
{
  echo "["
  for ((k = 0; k < trips; ++k)); do
    t=$((first + k * period))
    echo "  [$t.0, \"press\", \"Canvas/Garage/Buttons/PlayButton\"],"
    echo "  [$((t + 3)).0, \"key\", \"Right\", \"down\"], [$((t + 11)).0, \"key\", \"Right\", \"up\"],"
    echo "  [$((t + 11)).1, \"key\", \"Escape\", \"tap\"], [$((t + 12)).0, \"press\", \"HUD/Canvas/PauseWindow/Panel/GarageButton\"],"
  done
  echo "  [$((first + trips * period)).0, \"quit\"]"
  echo "]"
} >"$script"

for game in "${binaries[@]}"; do
  data=$work/data
  rm -rf "$data"; mkdir -p "$data"
  returning_player "$game" "$data"
  samples=$work/samples
  : >"$samples"
  "$game" --data-dir "$data" --scene menu --window 1280x720 --host finish --script "$script" >/dev/null 2>&1 &
  p=$!
  start=$(date +%s.%N)
  while kill -0 "$p" 2>/dev/null; do
    awk -v t="$(date +%s.%N)" -v s="$start" '/VmRSS|VmHWM/ {v[$1] = $2} END {if (v["VmRSS:"]) printf "%.2f %d %d\n", t - s, v["VmRSS:"], v["VmHWM:"]}' \
      "/proc/$p/status" 2>/dev/null >>"$samples" || true
    sleep 0.25
  done
  wait "$p" || true
  echo "-- $game: MB in the garage before play, most during the trip, high-water so far"
  awk -v first="$first" -v period="$period" -v trips="$trips" '
    { t = $1; k = int((t - first) / period); if (t < first) k = -1
      # The garage: the last sample before play is pressed.
      if (t < first + (k + 1) * period) garage[k + 1] = $2
      if (k >= 0 && k < trips) { if ($2 > most[k]) most[k] = $2; hwm[k] = $3 } }
    END { for (k = 0; k < trips; ++k) printf "trip %2d  %6.1f  %6.1f  %6.1f\n", k + 1, garage[k] / 1024, most[k] / 1024, hwm[k] / 1024 }
  ' "$samples"
done
