#!/usr/bin/env bash
# Builds the checked-out commit as a user does, in two fresh clones, one
# after the other, with different umasks, time zones and file times, and
# checks that the packages are the same bytes: the .deb of `make package`,
# and with Qt for Windows (MF_QT_WIN64, or the cache tools/windows/build-qt.sh
# fills) the zip and the MSI of `make windows`. Nothing is added to the
# builds' environment. diffoscope prints the differences when there are any.
#
#   tools/check-reproducible.sh [WORK_FOLDER]      (default build/reproducible)
#
# Only committed files are built.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mkdir -p "${1:-$root/build/reproducible}" && cd "${1:-$root/build/reproducible}" && pwd)
jobs=${JOBS:-2}
. "$root/tools/windows/settings.sh"
qt=${MF_QT_WIN64:-$mf_qt_default_prefix}
commit=$(git -C "$root" rev-parse HEAD)
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  echo "Uncommitted changes are left out: building $commit"
windows=0
if [ -f "$qt/.complete" ]; then
  windows=1
else
  echo "No Qt for Windows in $qt: the .deb only"
fi

# run FOLDER UMASK TZ COMMAND...: the command in the clone, with its output
# in FOLDER/build.log; a failure stops the check.
run() {
  local folder=$1 mask=$2 zone=$3 status=0
  shift 3
  echo "   $*" >>"$folder/build.log"
  (cd "$folder/source" && umask "$mask" && TZ=$zone "$@") >>"$folder/build.log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    tail -20 "$folder/build.log"
    echo "'$*' failed in $folder (status $status); its log is $folder/build.log" >&2
    exit 1
  fi
}

# make as a user types it: without the calling make's variables (make passes
# those given on its command line in the environment) or a
# SOURCE_DATE_EPOCH.
as_user=(env -u SOURCE_DATE_EPOCH -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u BUILD -u CMAKE_FLAGS)

# build NAME UMASK TZ FILE_TIME: a clone of the commit in WORK/NAME/source,
# its files dated FILE_TIME, its packages copied to WORK/NAME/out/.
build() {
  local folder=$work/$1 start
  start=$(date +%s)
  rm -rf "$folder"
  mkdir -p "$folder/out"
  git clone -q --no-hardlinks "$root" "$folder/source"
  git -C "$folder/source" checkout -q --detach "$commit"
  find "$folder/source" -path "$folder/source/.git" -prune -o -exec touch -h -d "$4" {} +
  run "$folder" "$2" "$3" "${as_user[@]}" make package JOBS="$jobs"
  cp "$folder"/source/build/package/*.deb "$folder/out/"
  if [ $windows -eq 1 ]; then
    run "$folder" "$2" "$3" "${as_user[@]}" MF_QT_WIN64="$qt" make windows JOBS="$jobs"
    cp "$folder"/source/dist/*.zip "$folder"/source/dist/*.msi "$folder/out/"
  fi
  echo "== $1: built in $(($(date +%s) - start)) s: $(cd "$folder/out" && echo *)"
}

start=$(date +%s)
echo "== Two builds of $commit"
build a 022 UTC '2001-02-03 04:05:06'
build second-build 002 Pacific/Auckland now

differences=0
for package in "$work/a/out"/*; do
  name=$(basename "$package")
  other=$work/second-build/out/$name
  if [ ! -f "$other" ]; then
    echo "$name: only in the first build"
    differences=$((differences + 1))
  elif cmp -s "$package" "$other"; then
    echo "$name: identical (sha256 $(sha256sum <"$package" | cut -d' ' -f1))"
  else
    echo "$name: DIFFERENT"
    diffoscope --text - "$package" "$other" || true
    differences=$((differences + 1))
  fi
done
echo "$differences packages differ; $(($(date +%s) - start)) s in all"
[ $differences -eq 0 ]
