#!/usr/bin/env bash
# Installs the Debian 12 packages that Hillwreck needs to build, run and test.
# Runs as root, or through sudo when started by another user.
# libsndfile decodes the Ogg Vorbis clips; vorbis-tools' oggenc encodes them (tools/generate.py
# sounds) and its oggdec decodes them for the sounds' check.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config g++
  clang-14 libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev librsvg2-dev libcairo2-dev libopenal-dev libsndfile1-dev vorbis-tools
  libpugixml-dev nlohmann-json3-dev libsqlite3-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig libfontconfig-dev libharfbuzz-dev fonts-dejavu-core xvfb xauth python3
  # The labels' Chinese face: a small CJK font that fontconfig finds for zh-cn.
  fonts-wqy-microhei
  # The desktop host's notifications (libnotify over D-Bus; the test starts a private bus), and
  # the JDK that compiles the Android host's Java side and runs it in the bridge's test.
  libnotify-dev dbus-daemon openjdk-17-jdk-headless
  # The Debian package and its checks (scripts/package.sh, scripts/check-package.sh), and the
  # icons' renderer (tools/generate.py icons); x11-utils reads the window's class and icon there.
  dpkg-dev lintian desktop-file-utils appstream mandoc librsvg2-bin x11-utils
  # The style check of changed lines (git for the change, clang-format for the lines) and the
  # patches of the vendored Box2D (git apply).
  git clang-format
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
