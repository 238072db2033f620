#!/usr/bin/env bash
# Keeps this folder Box2D's source as Debian ships it (the library's own files: LICENSE,
# include/, src/) with the patches in patches/ applied in order.
#   vendor.sh SOURCE   makes the folder again from SOURCE, an unpacked `apt-get source box2d`
#   vendor.sh --check  takes the patches back out of a copy of the folder and checks that what
#                      is left is the upstream source, file for file (upstream.sha256), and that
#                      the patches put back give this folder again; needs no network
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
patches=("$here"/patches/*.patch)
# git apply outside any repository works as a strict patch: no fuzz, whole context.
unset GIT_DIR GIT_WORK_TREE
apply() { (cd "$work/tree" && git apply --whitespace=nowarn "$@"); }

upstream_files() { awk '{print $2}' "$here/upstream.sha256" | LC_ALL=C sort; }

case "${1:-}" in
  --check)
    mkdir "$work/tree"
    cp -r "$here/LICENSE" "$here/include" "$here/src" "$work/tree/"
    for ((i = ${#patches[@]} - 1; i >= 0; i--)); do
      apply -R "${patches[i]}" || { echo "$(basename "${patches[i]}") does not come out of third_party/box2d cleanly" >&2; exit 1; }
    done
    if ! diff <(cd "$work/tree" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) <(upstream_files) >&2; then
      echo "third_party/box2d holds other files than upstream's (< extra, > missing)" >&2
      exit 1
    fi
    if ! (cd "$work/tree" && sha256sum --quiet -c "$here/upstream.sha256" >&2); then
      echo "third_party/box2d differs from upstream's source plus its patches" >&2
      exit 1
    fi
    for p in "${patches[@]}"; do apply "$p"; done
    for d in LICENSE include src; do diff -r "$work/tree/$d" "$here/$d" >&2; done
    ;;
  "" | -*)
    echo "usage: $0 SOURCE | --check" >&2
    exit 2
    ;;
  *)
    source=$1
    if ! (cd "$source" && sha256sum --quiet -c "$here/upstream.sha256"); then
      echo "$source is not the Box2D source this folder was made from (upstream.sha256)" >&2
      exit 1
    fi
    mkdir "$work/tree"
    (cd "$source" && upstream_files | while read -r f; do mkdir -p "$work/tree/$(dirname "$f")" && cp "$f" "$work/tree/$f"; done)
    for p in "${patches[@]}"; do apply "$p"; done
    rm -rf "$here/include" "$here/src"
    cp -r "$work/tree/LICENSE" "$work/tree/include" "$work/tree/src" "$here/"
    ;;
esac
