#!/usr/bin/env bash
# Builds the Debian package dist/hillwreck_VERSION_ARCH.deb from the Release build in build/
# (or $HILLWRECK_BUILD): the build's own install rule under /usr, the binary stripped, its
# library dependencies computed by dpkg-shlibdeps from the binary and the libraries it loads on
# demand, then dpkg-deb. The build is brought up to date, which after scripts/run-tests.sh's
# Release build does nothing.
#   scripts/package.sh            prints the package's path
# Check it with scripts/check-package.sh; install it with: sudo apt install ./dist/hillwreck_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${HILLWRECK_BUILD:-build}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
# The folders the install rule makes take the umask; a package's are 755.
umask 022

if [ ! -f "$build/packaging/package.env" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
# shellcheck source=/dev/null
. "$build/packaging/package.env"
if [ "$HILLWRECK_BUILD_TYPE" != Release ]; then
  echo "package.sh: $build is a '$HILLWRECK_BUILD_TYPE' build; the package is made from a Release one" >&2
  exit 1
fi
cmake --build "$build" --target hillwreck -j "$jobs" >/dev/null
# Read again: the build configures itself again when its CMake files changed.
# shellcheck source=/dev/null
. "$build/packaging/package.env"

arch=$(dpkg --print-architecture)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Laid out as a source package's debian/PACKAGE, where dpkg-shlibdeps expects the binaries.
root=$stage/debian/hillwreck
mkdir -p -m 755 "$root"
DESTDIR=$root cmake --install "$build" --prefix /usr --strip --component hillwreck >/dev/null
program=$root/usr/$HILLWRECK_INSTALL_PROGRAMDIR/hillwreck
# The install rule's strip keeps the compiler's notes; dh_strip would not.
strip --remove-section=.comment --remove-section=.note "$program"

# What Debian's helpers would do: the licence is the copyright file, the manual pages and the
# changelog are compressed without a time stamp.
doc=$root/usr/share/doc/hillwreck
rm -f "$doc/LICENSE"
# The files' times, and the changelog's date, are the release's, so that one build makes one package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -u -d "$HILLWRECK_RELEASE_DATE" +%s)}
printf 'hillwreck (%s) unstable; urgency=medium\n\n  * Hillwreck %s.\n\n -- %s  %s\n' \
  "$HILLWRECK_VERSION" "$HILLWRECK_VERSION" "$HILLWRECK_MAINTAINER" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")" \
  | gzip -9n > "$doc/changelog.gz"
find "$root/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +

# dpkg-shlibdeps reads the package's name from a debian/control, which needs no more, and
# finds the package's root by its DEBIAN folder.
mkdir -m 755 "$root/DEBIAN"
printf 'Source: hillwreck\n\nPackage: hillwreck\nArchitecture: any\n' > "$stage/debian/control"
# The libraries the game loads on demand are not among the program's NEEDED entries. A stand-in
# linked against each, calling the functions the game calls, tells dpkg-shlibdeps what the game
# needs of them (the packages and their least versions); it sits in the package's folder, where
# dpkg-shlibdeps wants what it reads, only until then.
binaries=(-e"${program#"$stage"/}")
if [ "$HILLWRECK_LAZY_LIBRARIES" = ON ]; then
  lazy=$build/lazy/hillwreck.libraries
  [ -s "$lazy" ] || { echo "package.sh: $lazy is missing: the program's stubs were not made" >&2; exit 1; }
  {
    cut -f3 "$lazy" | tr ' ' '\n' | sed 's/.*/extern void &(void);/'
    echo 'void (*const hillwreck_on_demand[])(void) = {'
    cut -f3 "$lazy" | tr ' ' '\n' | sed 's/.*/    &,/'
    echo '};'
  } > "$stage/on-demand.c"
  mapfile -t libraries < <(cut -f2 "$lazy")
  standin=$root/hillwreck-on-demand.so
  cc -shared -fPIC -o "$standin" "$stage/on-demand.c" -Wl,--no-as-needed "${libraries[@]}"
  binaries+=(-e"${standin#"$stage"/}")
fi
shlibs=$(cd "$stage" && dpkg-shlibdeps -O "${binaries[@]}" 2>"$stage/shlibdeps.log") || {
  cat "$stage/shlibdeps.log" >&2
  exit 1
}
shlibs=${shlibs#shlibs:Depends=}
# Its warnings (a library linked but not used) are worth seeing, not fatal.
sed 's/^/package.sh: /' "$stage/shlibdeps.log" >&2
rm -f "${standin:-}"

size=$(du -sk --apparent-size "$root/usr" | cut -f1)
sed -e "s|@VERSION@|$HILLWRECK_VERSION|" -e "s|@ARCH@|$arch|" -e "s|@MAINTAINER@|$HILLWRECK_MAINTAINER|" \
  -e "s|@INSTALLED_SIZE@|$size|" -e "s|@SHLIBS@|$shlibs|" -e "s|@HOMEPAGE@|$HILLWRECK_HOMEPAGE|" \
  packaging/debian/control.in > "$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p dist
deb=dist/hillwreck_${HILLWRECK_VERSION}_${arch}.deb
dpkg-deb --root-owner-group --build "$root" "$deb" >/dev/null
echo "$deb"
