#!/usr/bin/env bash
# Pictures of the menu's intro, the first visit's tutorial, the settings window and the quit
# window in a real window, for each language and window size given: the designers' check that
# every text sits inside its box. Needs a display (run it under xvfb-run).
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
# A fresh install: the intro's cover lifts after 3.4 s and the story types; skipped, it leaves
# the garage with the tutorial's arrows about 3 s later.
echo '[[4.5, "press", "Canvas/Intro/SkipButton"], [5.0, "quit"]]' > "$scripts/intro.json"
echo '[[4.5, "press", "Canvas/Intro/SkipButton"], [9.0, "quit"]]' > "$scripts/tutorial.json"
# A player who has seen the intro: the garage shows after 1.4 s.
echo '[[2.0, "press", "Canvas/Garage/SettingsButton"], [3.0, "quit"]]' > "$scripts/settings.json"
echo '[[2.0, "key", "Escape", "tap"], [3.0, "quit"]]' > "$scripts/quit.json"
for lang in $languages; do
  for size in $sizes; do
    for what in intro tutorial settings quit; do
      data=$(mktemp -d)
      "$game" save set languageIdx int "$lang" --data-dir "$data" >/dev/null
      case $what in settings|quit) "$game" save set showIntro int 0 --data-dir "$data" >/dev/null ;; esac
      "$game" --data-dir "$data" --scene menu --window "$size" --script "$scripts/$what.json" \
        --screenshot "$out/$what-lang$lang-$size.png" >/dev/null 2>&1
      rm -rf "$data"
    done
  done
done
ls "$out"
