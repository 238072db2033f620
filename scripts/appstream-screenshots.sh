#!/usr/bin/env bash
# Takes the software centre's screenshots (packaging/screenshots/, named in the AppStream file)
# with scripts/screenshots.sh: English, 1280x720. Needs a display of at least that size:
#   xvfb-run -a -s "-screen 0 1280x720x24" scripts/appstream-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
scripts/screenshots.sh hud "$shots" 0 1280x720 >/dev/null
scripts/screenshots.sh menu "$shots" 0 1280x720 >/dev/null
mkdir -p packaging/screenshots
for pair in drive:hud garage:garage result:result shop:shop; do
  cp "$shots/${pair#*:}-lang0-1280x720.png" "packaging/screenshots/${pair%%:*}.png"
done
ls packaging/screenshots
