#!/usr/bin/env bash
# Checks the Debian package as a distribution would (lintian, desktop-file-validate,
# appstreamcli, mandoc), then unpacks it into a scratch folder and plays the unpacked game
# headless for a few seconds with this checkout's resources hidden from it, so that it can only
# have found its own, and once in a virtual display, whose window must carry the desktop entry's
# class and an icon.
#   scripts/check-package.sh [dist/hillwreck_VERSION_ARCH.deb]   (default: the one in dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-}
if [ -z "$deb" ]; then
  debs=(dist/hillwreck_*.deb)
  deb=${debs[-1]}
fi
[ -f "$deb" ] || { echo "check-package.sh: no package at '$deb'; make one with scripts/package.sh" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package.sh: $*" >&2; exit 1; }

echo "lintian:"
# Errors fail; warnings and notes are shown (the ones kept are listed in the README's Install).
lintian --fail-on error --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) || fail "lintian found errors"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
desktops=("$root"/usr/share/applications/*.desktop)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || fail "the package needs one desktop entry"
desktop=${desktops[0]}
id=$(basename "$desktop" .desktop)
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "$(basename "$desktop") is not a valid desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "$(basename "$metainfo") is not valid AppStream"
for page in "$root"/usr/share/man/man*/*; do
  mandoc -T lint "$page" || fail "$page has faults"
done

# The files point at one another: what the menu starts, shows and names must be in the package.
entry() { sed -n "s/^$1=//p" "$desktop"; }
program=$root/usr/games/$(entry Exec)
[ -x "$program" ] || program=$root/usr/bin/$(entry Exec)
[ -x "$program" ] || fail "the desktop entry starts '$(entry Exec)', which the package does not have"
for size in 16 24 32 48 64 128 256 512; do
  [ -f "$root/usr/share/icons/hicolor/${size}x$size/apps/$(entry Icon).png" ] || fail "no ${size}px icon '$(entry Icon)'"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg" ] || fail "no scalable icon '$(entry Icon)'"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the AppStream file launches another entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream file has no release $version"
[ "$("$program" --version)" = "hillwreck $version" ] || fail "the game says it is $("$program" --version), the package $version"
# The libraries the game loads on demand are not linked into it, so only the package's
# dependencies make sure they are installed.
lazy=${HILLWRECK_BUILD:-build}/lazy/hillwreck.libraries
if [ -s "$lazy" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  while IFS=$'\t' read -r soname path _; do
    owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || true
    [ -n "$owner" ] || fail "no installed package has $path ($soname)"
    grep -qE "(^|, )$owner( |,|$)" <<<"$depends" || fail "the package does not depend on $owner, which has $soname"
  done < "$lazy"
fi

# Hidden in a mount namespace of the run's own, so nothing else that uses the checkout notices.
resources=$PWD/resources
mkdir "$scratch/nothing"
as_root=(--map-root-user)
[ "$(id -u)" -eq 0 ] && as_root=()
hidden() {
  unshare --mount "${as_root[@]}" sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' \
    "$scratch/nothing" "$resources" "$@"
}
if ! hidden true 2>/dev/null; then
  echo "check-package.sh: this machine cannot hide the checkout (no mount namespace); the game's log must say where it read from" >&2
  hidden() { "$@"; }
fi
installed=$root/usr/share/games/hillwreck
for run in "--seconds 8" "--scene lvl_1_1 --seconds 5"; do
  data=$scratch/data-${run// /}
  # shellcheck disable=SC2086
  hidden "$program" --headless --data-dir "$data" $run >/dev/null 2>"$scratch/err" || {
    cat "$scratch/err" >&2
    fail "the unpacked game failed: hillwreck --headless $run"
  }
  grep -q "resources from $installed\$" "$data/log.txt" || fail "the unpacked game did not read $installed"
  ! grep -q '\[error\]' "$data/log.txt" || { cat "$data/log.txt" >&2; fail "the unpacked game logged errors"; }
  echo "unpacked: hillwreck --headless $run: played from $installed"
done

# The desktop shows the menu entry's icon on the window whose class the entry names: the
# window must carry that class and an icon of its own.
window_identity() {
  local line=""
  "$1" --data-dir "$2" --seconds 4 >/dev/null 2>&1 &
  for _ in $(seq 1 100); do
    line=$(xwininfo -root -tree 2>/dev/null | grep -m1 '"Hillwreck": (' || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  # `0x400007 "Hillwreck": ("hillwreck" "hillwreck")  1280x720+0+0 ...`
  echo "class $(sed -n 's/.*"Hillwreck": (\([^)]*\)).*/\1/p' <<<"$line")"
  [ -n "$line" ] && xprop -id "$(awk '{print $1}' <<<"$line")" _NET_WM_ICON | grep -o -m1 'Icon ([0-9]* x [0-9]*)'
  wait
}
# A class set in the environment would stand in for the game's own.
unset SDL_VIDEO_X11_WMCLASS
identity=$(xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$(declare -f window_identity); window_identity \"\$@\"" \
  _ "$program" "$scratch/data-window" || true)
class=$(entry StartupWMClass)
echo "window:" $identity
grep -qx "class \"$class\" \"$class\"" <<<"$identity" || fail "the window's class is not the desktop entry's '$class'"
grep -q "^Icon (" <<<"$identity" || fail "the window has no icon"
echo "The package checks out: $deb"
