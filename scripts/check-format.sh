#!/usr/bin/env bash
# Checks the house style (.clang-format) on the C++ lines a change touches, not the whole tree.
# The change: from the merge base with the branch it comes from (HILLWRECK_FORMAT_BASE, else the
# branch's upstream, origin/main or main) to the working tree, new untracked files whole. On
# that branch itself, or in a checkout that has no such branch or too little history for a merge
# base, it is the uncommitted changes, or else the last commit; with no parent commit it skips.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "$clang_format not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if ! git rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "Not a git checkout with a commit: style of the changed lines not checked."
  exit 0
fi

base=
for ref in "${HILLWRECK_FORMAT_BASE:-}" '@{upstream}' origin/main main; do
  [ -n "$ref" ] || continue
  if git rev-parse --verify -q "$ref^{commit}" >/dev/null 2>&1 && base=$(git merge-base HEAD "$ref" 2>/dev/null); then
    break
  fi
  base=
done
if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
  if [ -n "$(git status --porcelain --untracked-files=normal -- '*.cpp' '*.h')" ]; then
    base=HEAD
  elif git rev-parse --verify -q HEAD~1 >/dev/null; then
    base=HEAD~1
  else
    echo "No parent commit to compare with (a shallow checkout?): style of the changed lines not checked."
    exit 0
  fi
fi
echo "Lines changed since $(git rev-parse --short "$base")"

# file -> --lines=FIRST:LAST for each added or changed run of lines.
declare -A ranges=()
file=
while IFS= read -r line; do
  case "$line" in
    '+++ b/'*) file=${line#+++ b/} ;;
    '+++ '*) file= ;;
    '@@ '*)
      [ -n "$file" ] || continue
      hunk=${line#*+}
      hunk=${hunk%% *}
      first=${hunk%,*}
      count=1
      [ "$hunk" != "$first" ] && count=${hunk#*,}
      [ "$count" -gt 0 ] && ranges[$file]+=" --lines=$first:$((first + count - 1))"
      ;;
  esac
done < <(git diff -U0 --no-color --no-ext-diff --src-prefix=a/ --dst-prefix=b/ --diff-filter=ACMR "$base" -- '*.cpp' '*.h' ':!third_party')
while IFS= read -r new; do
  ranges[$new]=" "
done < <(git ls-files --others --exclude-standard -- '*.cpp' '*.h' ':!third_party')

failed=0
for f in "${!ranges[@]}"; do
  # A whole new file has no --lines: all of it is checked.
  # shellcheck disable=SC2086
  "$clang_format" --dry-run -Werror ${ranges[$f]} "$f" || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "Changed lines differ from the house style; \`git clang-format $base\` formats just them." >&2
  exit 1
fi
echo "${#ranges[@]} changed C++ files in the house style."
