# Sourced by the window benchmarks (bench/idle-garage.sh, bench/round-trips.sh): a scratch folder
# $work, removed at exit with every process listed in $pids, and a virtual display of the
# window's size with software GL ($DISPLAY), on which a window sits at (0, 0), so a click lands at
# the same place in the window as on the screen.
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(cat "$work/display") LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

# A save of a player who has seen the intro and the tutorial, with coins and the advert
# button's offer: returning_player GAME DATA_DIR.
returning_player() {
  for set in "isFirstStart int 0" "showTutorial int 0" "showIntro int 0" "coins int 12345" "menuAdReward int 454"; do
    "$1" save set $set --data-dir "$2" >/dev/null
  done
}
