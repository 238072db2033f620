#!/usr/bin/env bash
# Pictures of the game's screens in a real window, for each language and window size given: the
# designers' check that every text sits inside its box and nothing is cut off or overlapping.
# Needs a display (run it under xvfb-run).
#   scripts/screenshots.sh hud|menu OUT_DIR [LANGUAGE_INDEXES] [SIZES]
#   scripts/screenshots.sh hud shots "0 1 6" "1280x720 800x480 2400x1080"
#   scripts/screenshots.sh menu shots "0 1 2 3 4 5 6" "1280x720 2400x1080"
# By default every language at 4:3, 16:10, 16:9 and 21:9 (the display needs room for 2560x1080).
# hud: the level's HUD mid-run, the pause window, the turbo tutorial and the result window.
# menu: the intro, the first visit's tutorial, the settings window and its controls page, the quit
# window, the garage with its shop and advert buttons, the open shop with the daily bonus ready,
# the shop counting down after the claim, and the map.
set -euo pipefail
cd "$(dirname "$0")/.."
set_name=${1:?hud or menu}
out=${2:?an output folder}
languages=${3:-"0 1 2 3 4 5 6"}
sizes=${4:-"1024x768 1280x800 1280x720 2560x1080"}
game=${HILLWRECK:-./build/hillwreck}
mkdir -p "$out"
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
case $set_name in
  hud)
    scene=lvl_1_1
    shots="hud pause tutorial result"
    echo '[[1.0, "key", "Right", "down"], [5.0, "quit"]]' > "$scripts/hud.json"
    echo '[[1.0, "key", "Right", "down"], [3.0, "key", "Escape", "tap"], [4.5, "quit"]]' > "$scripts/pause.json"
    echo '[[2.6, "quit"]]' > "$scripts/tutorial.json"
    echo '[[1.0, "key", "Right", "down"], [30.0, "quit"]]' > "$scripts/result.json"
    ;;
  menu)
    scene=menu
    shots="intro tutorial settings controls quit garage shop countdown map"
    # A fresh install: the intro's cover lifts after 3.4 s and the story types; skipped, it
    # leaves the garage with the tutorial's arrows about 3 s later.
    echo '[[4.5, "press", "Canvas/Intro/SkipButton"], [5.0, "quit"]]' > "$scripts/intro.json"
    echo '[[4.5, "press", "Canvas/Intro/SkipButton"], [9.0, "quit"]]' > "$scripts/tutorial.json"
    # A player who has seen the intro: the garage shows after 1.4 s.
    echo '[[2.0, "press", "Canvas/Garage/SettingsButton"], [3.0, "quit"]]' > "$scripts/settings.json"
    echo '[[2.0, "press", "Canvas/Garage/SettingsButton"], [2.8, "press", "Canvas/SettingsWindow/ControlsButton"],
      [3.8, "quit"]]' > "$scripts/controls.json"
    echo '[[2.0, "key", "Escape", "tap"], [3.0, "quit"]]' > "$scripts/quit.json"
    echo '[[3.0, "quit"]]' > "$scripts/garage.json"
    echo '[[2.0, "press", "Canvas/Garage/ShopButton"], [3.0, "quit"]]' > "$scripts/shop.json"
    echo '[[2.0, "press", "Canvas/Garage/ShopButton"], [3.0, "press", "Canvas/ShopWindow/DailyBonus/ClaimButton"],
      [5.0, "quit"]]' > "$scripts/countdown.json"
    echo '[[2.0, "press", "Canvas/Garage/Buttons/MapButton"], [3.5, "quit"]]' > "$scripts/map.json"
    ;;
  *) echo "screenshots.sh: hud or menu, not '$set_name'" >&2; exit 2 ;;
esac
for lang in $languages; do
  for size in $sizes; do
    for what in $shots; do
      data=$(mktemp -d)
      "$game" save set languageIdx int "$lang" --data-dir "$data" >/dev/null
      case $set_name/$what in
        hud/tutorial) "$game" save set showTurboTutorial int 1 --data-dir "$data" >/dev/null ;;
        menu/intro|menu/tutorial) ;;
        menu/*)
          for set in "isFirstStart int 0" "showTutorial int 0" "showIntro int 0" "coins int 12345" "menuAdReward int 454"; do
            "$game" save set $set --data-dir "$data" >/dev/null
          done ;;
      esac
      "$game" --data-dir "$data" --scene "$scene" --window "$size" --host finish --script "$scripts/$what.json" \
        --screenshot "$out/$what-lang$lang-$size.png" >/dev/null 2>&1
      rm -rf "$data"
    done
  done
done
ls "$out"
