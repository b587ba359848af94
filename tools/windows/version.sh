#!/usr/bin/env bash
# Prints the version of the Windows program, MAJOR.MINOR.BUILD: MAJOR.MINOR
# of the project (CMakeLists.txt) and BUILD the number of commits since the
# commit that set them. Every later commit gives a higher version, so that
# each build's installer replaces the one before; the same commit gives the
# same version.
#
#   tools/windows/version.sh
#
# MF_BUILD_NUMBER, when set, is BUILD. Without the history (a source tree
# without git, or a shallow clone) no number is sure to grow, and a lower one
# would make Windows refuse the installer as a downgrade: it says so and
# fails, unless MF_BUILD_NUMBER is set.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd -P)
pattern='^project\(MonFormulaire VERSION ([0-9]+)\.([0-9]+)[ )].*'
line=$(grep -E "$pattern" "$root/CMakeLists.txt" | head -n 1)
[ -n "$line" ] || { echo "version.sh: no project version in CMakeLists.txt" >&2; exit 1; }
major_minor=$(sed -E "s/$pattern/\1.\2/" <<<"$line")

if [ -n "${MF_BUILD_NUMBER:-}" ]; then
  build=$MF_BUILD_NUMBER
elif [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" != "$root" ] ||
  ! git -C "$root" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "version.sh: $root has no git history; set MF_BUILD_NUMBER to a number above" \
    "that of the last build you shipped" >&2
  exit 1
elif [ "$(git -C "$root" rev-parse --is-shallow-repository)" = true ]; then
  echo "version.sh: $root is a shallow clone, whose commit count is short; run" \
    "'git fetch --unshallow' or set MF_BUILD_NUMBER" >&2
  exit 1
else
  set_by=$(git -C "$root" log -1 --format=%H -E -G "^project\(MonFormulaire VERSION" \
    -- CMakeLists.txt)
  build=$(git -C "$root" rev-list --count "${set_by:+$set_by..}HEAD")
fi

# Windows Installer reads at most 65535 in the third part.
if ! [[ $build =~ ^[0-9]+$ ]] || [ "$build" -gt 65535 ]; then
  echo "version.sh: build number '$build' is not a number from 0 to 65535" >&2
  exit 1
fi
echo "$major_minor.$((10#$build))"
