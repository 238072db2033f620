#!/usr/bin/env bash
# Hillwreck beside X-Moto (Debian's xmoto) in one virtual display with software GL, runs
# interleaved so the machine's load falls on both alike. For each game, each round:
#   idle    CPU over 10 s of the idle garage (X-Moto: its main menu), per second and per frame
#           of the game's own loop (Hillwreck: its ticks, from --frame-stats; X-Moto: the
#           frames it shows), the frames shown per second, and the peak memory (VmHWM) then;
#   drive   peak memory 16 s into a section with the gas held (Hillwreck lvl_1_1, X-Moto
#           _iL01_);
#   input   seconds from exec to the first click the menu takes: the quit button and the
#           dialog's Yes clicked every 50 ms from exec, less the time the same two clicks take
#           to end the game once its menu is up.
# Each BINARY is a hillwreck with resources/ beside it; several are measured side by side
# (the build before a change and after it). Prints one line per run and the medians.
#   bench/idle-garage.sh [--rounds N] [BINARY...]    (default: 3 rounds of ./build/hillwreck)
# Needs Xvfb, xdotool, xmoto and a C compiler (for bench/frame-counter.c); SHOTS=DIR keeps
# screenshots of the runs (ImageMagick's import).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=3
if [[ ${1:-} == --rounds ]]; then rounds=$2; shift 2; fi
binaries=("$@")
[[ ${#binaries[@]} -gt 0 ]] || binaries=(./build/hillwreck)
for b in "${binaries[@]}"; do [[ -x $b ]] || { echo "idle-garage.sh: no program at $b" >&2; exit 2; }; done
for tool in Xvfb xdotool cc /usr/games/xmoto; do
  command -v "$tool" >/dev/null || { echo "idle-garage.sh: needs $tool" >&2; exit 2; }
done

. bench/virtual-display.sh
cc -O2 -shared -fPIC -o "$work/frame-counter.so" bench/frame-counter.c -ldl

now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
hwm_mb() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status" 2>/dev/null || echo 0; }
frames_shown() { [[ -s $1 ]] && od -An -t u8 -N 8 "$1" | tr -d ' ' || echo 0; }
ticks_per_second=$(getconf CLK_TCK)
# SHOTS=DIR keeps a picture of each idle menu and each drive, to see that the runs were what they say.
shot() { if [[ -n ${SHOTS:-} ]]; then mkdir -p "$SHOTS"; import -window root "$SHOTS/$1.png" 2>/dev/null || true; fi; }
click() { xdotool mousemove "$1" "$2" click 1 2>/dev/null || true; }
stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# X-Moto's first start asks for a profile and whether it may go online; answered once here.
xmoto_home=$work/xmoto
mkdir -p "$xmoto_home"
xmoto() { HOME=$xmoto_home exec /usr/games/xmoto -p bench -res 1280x720 -win --nosound --nowww "$@"; }
HOME=$xmoto_home /usr/games/xmoto -ll --nowww --nosound >/dev/null 2>&1
xmoto >/dev/null 2>&1 &
p=$!
sleep 5
click 640 479        # the first start's note: OK
sleep 1; click 865 245; sleep 1   # New Profile...
xdotool type bench; xdotool key Return; sleep 1
click 865 188; sleep 1            # Use Profile
click 697 429; sleep 1            # no going online
stop "$p"

# idle GAME-NAME: prints "cpu-per-s fps-loop ms-per-frame shown-per-s hwm-mb"
idle_run() {
  local name=$1 game=${2:-} counter=$work/frames data=$work/data out=$work/out
  rm -f "$counter"; rm -rf "$data"; mkdir -p "$data"
  local settle=4 window=10 p
  if [[ $name == xmoto ]]; then
    FRAME_COUNTER_FILE=$counter LD_PRELOAD=$work/frame-counter.so xmoto >/dev/null 2>&1 &
    p=$!
  else
    settle=12
    returning_player "$game" "$data"
    FRAME_COUNTER_FILE=$counter LD_PRELOAD=$work/frame-counter.so "$game" --data-dir "$data" --window 1280x720 \
      --seconds $((settle + window + 2)) --frame-stats >"$out" 2>/dev/null &
    p=$!
  fi
  sleep "$settle"
  local c0 f0 t0 c1 f1 t1 hwm
  c0=$(cpu_ticks "$p"); f0=$(frames_shown "$counter"); t0=$(now)
  sleep "$window"
  c1=$(cpu_ticks "$p"); f1=$(frames_shown "$counter"); t1=$(now)
  hwm=$(hwm_mb "$p")
  shot "idle-$name"
  local loop
  if [[ $name == xmoto ]]; then
    stop "$p"
    loop=$(awk -v f="$((f1 - f0))" -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", f / (b - a)}')
  else
    wait "$p" || true
    # The loop's own rate over the run: its frames over the seconds it ran.
    loop=$(sed -n 's/.*"frames":\([0-9]*\).*/\1/p' "$out" | awk -v s="$((settle + window + 2))" '{printf "%.1f", $1 / s}')
  fi
  awk -v c="$((c1 - c0))" -v hz="$ticks_per_second" -v f="$((f1 - f0))" -v a="$t0" -v b="$t1" -v loop="$loop" -v hwm="$hwm" \
    'BEGIN {s = b - a; cps = c / hz / s; printf "%.3f %s %.2f %.1f %s\n", cps, loop, (loop > 0 ? 1000 * cps / loop : 0), f / s, hwm}'
}

drive_run() {
  local name=$1 game=${2:-} data=$work/data p
  rm -rf "$data"; mkdir -p "$data"
  if [[ $name == xmoto ]]; then
    xmoto -l _iL01_ >/dev/null 2>&1 &
    p=$!
    sleep 3
    xdotool keydown Up 2>/dev/null || true
  else
    returning_player "$game" "$data"
    "$game" --data-dir "$data" --window 1280x720 --scene lvl_1_1 --script bench/hold-right.json --seconds 20 \
      >/dev/null 2>&1 &
    p=$!
  fi
  sleep 16
  hwm_mb "$p"
  shot "drive-$name"
  echo
  [[ $name == xmoto ]] && { xdotool keyup Up 2>/dev/null || true; }
  stop "$p"
}

# Clicks the quit button and then Yes, every 50 ms, until the game ends; prints the seconds
# from START to its end.
quit_clicks() {
  local p=$1 start=$2 qx=$3 qy=$4 yx=$5 yy=$6
  while kill -0 "$p" 2>/dev/null; do
    click "$qx" "$qy"; sleep 0.025
    click "$yx" "$yy"; sleep 0.025
  done
  wait "$p" 2>/dev/null || true
  awk -v a="$start" -v b="$(now)" 'BEGIN {printf "%.3f", b - a}'
}

input_run() {
  local name=$1 game=${2:-} data=$work/data p start spam ready quit
  local at=(108 475 582 410)   # X-Moto: Quit Game, Yes
  [[ $name == xmoto ]] || at=(150 135 520 457)   # Hillwreck: the garage's quit button, Yes
  launch() {
    rm -rf "$data"; mkdir -p "$data"
    if [[ $name == xmoto ]]; then
      xmoto >/dev/null 2>&1 &
    else
      returning_player "$game" "$data"
      "$game" --data-dir "$data" --window 1280x720 >/dev/null 2>&1 &
    fi
    p=$!
  }
  start=$(now); launch
  spam=$(quit_clicks "$p" "$start" "${at[@]}")
  launch
  sleep 14
  start=$(now)
  quit=$(quit_clicks "$p" "$start" "${at[@]}")
  awk -v s="$spam" -v q="$quit" 'BEGIN {printf "%.2f\n", s - q}'
}

results=$work/results
: >"$results"
names=(xmoto)
for i in "${!binaries[@]}"; do names+=("hillwreck$i"); done
for round in $(seq 1 "$rounds"); do
  for n in "${!names[@]}"; do
    name=${names[$n]}
    game=""
    [[ $name == xmoto ]] || game=${binaries[$((n - 1))]}
    read -r cps loop msf shown hwm <<<"$(idle_run "$name" "$game")"
    drive=$(drive_run "$name" "$game" | head -1)
    input=$(input_run "$name" "$game")
    echo "$round $name $cps $loop $msf $shown $hwm $drive $input" | tee -a "$results"
  done
done

echo
echo "medians over $rounds rounds (CPU-s/s and ms per frame of the idle menu, loop and shown frames per second,"
echo "peak MB idle and driving, seconds from exec to the first input taken):"
printf '%-12s %8s %8s %8s %8s %8s %8s %8s\n' game cpu/s loop/s ms/frame shown/s idleMB driveMB input_s
for name in "${names[@]}"; do
  label=$name
  [[ $name == xmoto ]] || label="$name (${binaries[${name#hillwreck}]})"
  printf '%-12s' "$label"
  for k in 3 4 5 6 7 8 9; do
    awk -v n="$name" -v k="$k" '$2 == n {print $k}' "$results" | sort -g |
      awk '{v[NR] = $1} END {printf " %8s", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'
  done
  echo
done
