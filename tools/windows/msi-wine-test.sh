#!/usr/bin/env bash
# The installer under Wine, for two users of one machine (two prefixes made
# anew, one user each: Wine has one user a prefix). The first user installs
# it: the files under their AppData\Local\Programs, their Start-menu
# shortcut, the program started through it saving its CSV into their
# Documents\Mon Formulaire; the same installer again; the next build of the
# same version installed over it (the new exe's version read back from the
# installed file); an uninstall that leaves nothing of ours but their files.
# The second user installs the same installer and saves into their own
# Documents, and nothing of the first user's is in their prefix. Runs
# inside an X display (xvfb-run); prints the paths before and after.
#
#   tools/windows/msi-wine-test.sh DIST_FOLDER WORK_FOLDER
#
# DIST_FOLDER holds monformulaire-win64/ and the installer that
# tools/windows/package.sh made; the next build is made here from the same
# folder, its program's version raised by one.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1" && pwd)
work=$(mkdir -p "$2" && cd "$2" && pwd)
msi=$(ls "$dist"/monformulaire-*-win64.msi | head -n 1)
folder=$dist/monformulaire-win64
start=$(date +%s)
# Names found in no file of Wine's or ours (Qt's DLLs hold "aliceblue").
first=utilisatrice1
second=utilisateur2

. "$here/settings.sh"
# The settings of USER's prefix, in which Wine's user is USER.
use() {
  user=$1
  export USER=$user LOGNAME=$user
  # No menu entries of Wine's own in the home folder.
  mf_wine_settings "$work/wineprefix-$user" "winemenubuilder.exe=d"
  unset WINEPATH
  c=$WINEPREFIX/drive_c
  installed="$c/users/$user/AppData/Local/Programs/Mon Formulaire"
  documents="$c/users/$user/Documents/Mon Formulaire"
  shortcut="$c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Mon Formulaire.lnk"
}
boot() {
  use "$1"
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # Wine links Documents and the like to the home folder: made real folders
  # of the prefix, so that nothing is written outside it.
  for link in "$c/users/$user"/*; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
  done
}
stop_wine() {
  for user in "$first" "$second"; do
    WINEPREFIX=$work/wineprefix-$user wineserver -k 2>/dev/null || true
  done
}
trap stop_wine EXIT
echo "== two prefixes, users $first and $second"
boot "$first" &
boot "$second" &
wait

failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
# Every path of the prefix's drive and the registry's keys of ours.
snapshot() {
  (cd "$c" && find . | LC_ALL=C sort) >"$work/$1.paths"
  cat "$WINEPREFIX"/*.reg | grep -i -e 'mon formulaire' -e monformulaire | LC_ALL=C sort \
    >"$work/$1.registry" || true
}
msiexec() {
  wine msiexec "$@" /qn </dev/null >/dev/null 2>&1
  wineserver -w
}
# The installed-programs entries named Mon Formulaire, one a line.
entries() {
  awk '/^\[/{key=$0} /"DisplayName"="Mon Formulaire"/{print key}' "$WINEPREFIX/system.reg" |
    grep -c 'CurrentVersion\\\\Uninstall\\\\' || true
}
same_files() {  # same_files FOLDER
  diff <(cd "$1" && find . -type f | LC_ALL=C sort) \
    <(cd "$installed" && find . -type f | LC_ALL=C sort) >/dev/null &&
    while IFS= read -r -d '' f; do
      cmp -s "$1/$f" "$installed/$f" || return 1
    done < <(cd "$1" && find . -type f -print0)
}
# The files under FOLDER... that hold TEXT, in ANSI or in UTF-16 (a shortcut
# holds either).
holding() {  # holding TEXT FOLDER...
  python3 - "$@" <<'PYTHON'
import os, sys
text, folders = sys.argv[1], sys.argv[2:]
needles = [text.encode("cp1252"), text.encode("utf-16-le")]
for folder in folders:
    paths = [folder] if os.path.isfile(folder) else (
        os.path.join(root, name) for root, _, names in os.walk(folder) for name in names)
    for path in paths:
        if not os.path.islink(path) and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            if any(n.lower() in data.lower() for n in needles):
                print(path)
PYTHON
}
installed_version() {
  (cd "$here" && python3 -c 'import sys; from msi_file_versions import version_of
print(version_of(open(sys.argv[1], "rb").read())[0])' "$installed/monformulaire.exe")
}
# The first visible window named like PATTERN, waited for up to 60 s. A
# search fails when a window it lists is gone before it is read (X's
# BadWindow, common while Wine starts a program), so it is asked again.
visible_window() {  # visible_window PATTERN
  local found
  for _ in $(seq 120); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    sleep 0.5
  done
  echo "no visible window named $1" >&2
  return 1
}
# The shortcut started as a user would, "Sauvegarder CSV" pressed.
save_through_shortcut() {
  wine start /unix "$shortcut" </dev/null >/dev/null 2>&1
  # The grid has the focus; Tab reaches "Sauvegarder XML", then "Sauvegarder CSV".
  local window
  for _ in 1 2 3; do
    window=$(visible_window '^Mon Formulaire$') &&
      xdotool windowfocus --sync "$window" 2>/dev/null && break
    sleep 1
  done
  xdotool key --delay 200 Tab Tab space || true
  for _ in $(seq 50); do [ -s "$documents/griddata.csv" ] && break; sleep 0.2; done
  wineserver -k
  wineserver -w
}

use "$first"
snapshot before
echo "== $first installs $(basename "$msi")"
msiexec /i "$(winepath -w "$msi")"
snapshot installed
check "the zip's files are in $first's AppData\\Local\\Programs\\Mon Formulaire" \
  same_files "$folder"
check "nothing in Program Files" test ! -e "$c/Program Files/Mon Formulaire"
check "the shortcut is in $first's Start menu" test -f "$shortcut"
check "the shortcut starts in $first's Documents\\Mon Formulaire" \
  test -n "$(holding "C:\\users\\$first\\Documents\\Mon Formulaire\\" "$shortcut")"
check "the working folder is made" test -d "$documents"
check "an installed-programs entry" test "$(entries)" -eq 1
check "the licences travel" python3 "$here/check_licenses.py" "$installed"

echo "== $first starts it through the shortcut, Sauvegarder CSV"
save_through_shortcut
check "griddata.csv written in $first's Documents\\Mon Formulaire" \
  test -s "$documents/griddata.csv"
check "nothing written beside the program" test ! -e "$installed/griddata.csv"

echo "== the same installer again"
snapshot used
msiexec /i "$(winepath -w "$msi")"
snapshot again
check "a second install changes no path" diff -q "$work/used.paths" "$work/again.paths"
check "a second install changes no registry value of ours" \
  diff -q "$work/used.registry" "$work/again.registry"
check "one entry in the installed programs" test "$(entries)" -eq 1

echo "== the next build of the same version over it"
rm -rf "$work/next"
cp -r "$folder" "$work/next"
next=$(cd "$here" && python3 raise_version.py "$folder/monformulaire.exe" \
  "$work/next/monformulaire.exe")
wrestool -x -t 14 -o "$work/monformulaire.ico" "$folder/monformulaire.exe"
"$here/make-msi.sh" "$work/next" "${next%.0}" "$work/monformulaire.ico" "$work/next.msi"
msiexec /i "$(winepath -w "$work/next.msi")"
snapshot upgraded
echo "   installed monformulaire.exe: $(installed_version)"
check "the installed program is the next build's, $next" test "$(installed_version)" = "$next"
check "the next build's files are installed" same_files "$work/next"
check "one entry, of the next build" test \
  "$(grep -c "\"DisplayVersion\"=\"${next%.0}\"" "$WINEPREFIX/system.reg")" -ge 1 -a \
  "$(entries)" -eq 1
check "the user's file stays through the upgrade" test -s "$documents/griddata.csv"

echo "== uninstall"
msiexec /x "$(winepath -w "$work/next.msi")"
snapshot removed
leftover=$(comm -13 "$work/before.paths" "$work/removed.paths" | grep -i 'mon formulaire' || true)
check "only the user's files are left" test "$leftover" = "$(printf '%s\n' \
  "./users/$first/Documents/Mon Formulaire" "./users/$first/Documents/Mon Formulaire/griddata.csv")"
check "no registry value of ours is left" test ! -s "$work/removed.registry"

echo "== paths of ours: installed"
comm -13 "$work/before.paths" "$work/installed.paths" | grep -i 'mon formulaire' | sed 's/^/  /'
echo "== paths of ours: after the uninstall"
printf '%s\n' "$leftover" | sed 's/^/  /'

use "$second"
echo "== $second installs $(basename "$msi") and saves"
msiexec /i "$(winepath -w "$msi")"
check "the files are in $second's AppData\\Local\\Programs" same_files "$folder"
check "the shortcut starts in $second's Documents\\Mon Formulaire" \
  test -n "$(holding "C:\\users\\$second\\Documents\\Mon Formulaire\\" "$shortcut")"
save_through_shortcut
check "griddata.csv written in $second's Documents\\Mon Formulaire" \
  test -s "$documents/griddata.csv"
# In the drive's files and the registry.
of_first=$(holding "$first" "$c" "$WINEPREFIX"/*.reg)
check "nothing of $first's in $second's prefix" test -z "$of_first"
printf '%s\n' "$of_first" | sed '/^$/d; s/^/  names '"$first"': /'
echo "== $failures failed, in $(($(date +%s) - start)) s"
[ $failures -eq 0 ]
