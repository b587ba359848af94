#!/usr/bin/env bash
# Builds the checked-out commit twice, from two source folders of different
# names, one after the other, with different umasks and time zones, and
# checks that the packages are the same bytes: the .deb, and with Qt for
# Windows (MF_QT_WIN64, or the cache tools/windows/build-qt.sh fills) the
# Windows zip and, when tools/windows/package.sh makes one, the MSI.
# diffoscope prints the differences when there are any.
#
#   tools/check-reproducible.sh [WORK_FOLDER]      (default build/reproducible)
#
# Only committed files are built: the sources come from git archive.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mkdir -p "${1:-$root/build/reproducible}" && cd "${1:-$root/build/reproducible}" && pwd)
jobs=${JOBS:-2}
. "$root/tools/windows/settings.sh"
qt=${MF_QT_WIN64:-$mf_qt_default_prefix}
commit=$(git -C "$root" rev-parse HEAD)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct "$commit")}
# The archived source has no history: its Windows version and commit come from here.
export MF_BUILD_NUMBER=${MF_BUILD_NUMBER:-$("$root/tools/windows/version.sh" | cut -d. -f3)}
export MF_SOURCE_COMMIT=$commit
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  echo "Uncommitted changes are left out: building $commit"
windows=0
if [ -f "$qt/.complete" ]; then
  windows=1
else
  echo "No Qt for Windows in $qt: the .deb only"
fi

# build NAME UMASK TZ: the commit in WORK/NAME/, its packages in WORK/NAME/out/.
build() {
  local folder=$work/$1 start
  start=$(date +%s)
  rm -rf "$folder"
  mkdir -p "$folder/source" "$folder/out"
  git -C "$root" archive "$commit" | tar -x -C "$folder/source"
  (
    umask "$2"
    export TZ=$3
    cd "$folder/source"
    cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DMF_BUILD_TESTS=OFF >/dev/null
    cmake --build build/package -j"$jobs" >"$folder/build.log"
    # Packaged and checked as make package does.
    SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ctest --test-dir build/package --output-on-failure \
      >>"$folder/build.log"
    cp build/package/*.deb "$folder/out/"
    if [ $windows -eq 1 ]; then
      MF_QT_WIN64=$qt JOBS=$jobs tools/windows/package.sh build/windows/app dist >>"$folder/build.log"
      cp dist/*.zip "$folder/out/"
      cp dist/*.msi "$folder/out/" 2>/dev/null || true
    fi
  ) || { tail -20 "$folder/build.log"; echo "build in $folder failed"; exit 1; }
  echo "== $1: built in $(($(date +%s) - start)) s: $(cd "$folder/out" && echo *)"
}

start=$(date +%s)
echo "== Two builds of $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
build a 022 UTC
build second-build 002 Pacific/Auckland

differences=0
for package in "$work/a/out"/*; do
  name=$(basename "$package")
  other=$work/second-build/out/$name
  if [ ! -f "$other" ]; then
    echo "$name: only in the first build"
    differences=$((differences + 1))
  elif cmp -s "$package" "$other"; then
    echo "$name: identical ($(sha256sum <"$package" | cut -c1-16))"
  else
    echo "$name: DIFFERENT"
    diffoscope --text - "$package" "$other" || true
    differences=$((differences + 1))
  fi
done
echo "$differences packages differ; $(($(date +%s) - start)) s in all"
[ $differences -eq 0 ]
