#!/usr/bin/env bash
# The installer under Wine, in a prefix of its own made anew: install,
# the files and the Start-menu shortcut, the program started through the
# shortcut saving its CSV into the shortcut's working folder, a second
# install of the same version, an upgrade to a higher version, and an
# uninstall that leaves nothing of ours but the user's files. Runs inside
# an X display (xvfb-run); prints the paths before and after.
#
#   tools/windows/msi-wine-test.sh DIST_FOLDER WORK_FOLDER
#
# DIST_FOLDER holds monformulaire-win64/ and the installer that
# tools/windows/package.sh made; the higher version is made here from the
# same folder.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1" && pwd)
work=$(mkdir -p "$2" && cd "$2" && pwd)
msi=$(ls "$dist"/monformulaire-*-win64.msi | head -n 1)
folder=$dist/monformulaire-win64
start=$(date +%s)

. "$here/settings.sh"
# No menu entries of Wine's own in the home folder.
mf_wine_settings "$work/wineprefix-msi" "winemenubuilder.exe=d"
unset WINEPATH
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w
trap 'wineserver -k 2>/dev/null || true' EXIT

c=$WINEPREFIX/drive_c
user=$(ls "$c/users" | grep -v -x -e Public -e public | head -n 1)
# Wine links Documents and the like to the home folder: made real folders
# of the prefix, so that nothing is written outside it.
for link in "$c/users/$user"/*; do
  if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
installed="$c/Program Files/Mon Formulaire"
documents="$c/users/$user/Documents/Mon Formulaire"
# The Start menu of all users, or of the user when Wine puts it there.
shortcuts=("$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Mon Formulaire.lnk"
  "$c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Mon Formulaire.lnk")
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
same_files() {
  diff <(cd "$folder" && find . -type f | LC_ALL=C sort) \
    <(cd "$installed" && find . -type f | LC_ALL=C sort) >/dev/null &&
    while IFS= read -r -d '' f; do
      cmp -s "$folder/$f" "$installed/$f" || return 1
    done < <(cd "$folder" && find . -type f -print0)
}

snapshot before
echo "== install $(basename "$msi")"
msiexec /i "$(winepath -w "$msi")"
snapshot installed
check "the zip's files are in Program Files\\Mon Formulaire" same_files
shortcut=$(for s in "${shortcuts[@]}"; do [ -f "$s" ] && echo "$s"; done | head -n 1)
check "the shortcut is in the Start menu" test -n "$shortcut"
check "the working folder is under Documents" test -d "$documents"
check "an installed-programs entry" test "$(entries)" -eq 1
check "the licences travel" python3 "$here/check_licenses.py" "$installed"

echo "== start through the shortcut, Sauvegarder CSV"
wine start /unix "$shortcut" </dev/null >/dev/null 2>&1
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Mon Formulaire$' | head -n 1)
# The grid has the focus; Tab reaches "Sauvegarder XML", then "Sauvegarder CSV".
xdotool windowfocus --sync "$window" key --delay 200 Tab Tab space || true
for _ in $(seq 50); do [ -s "$documents/griddata.csv" ] && break; sleep 0.2; done
check "griddata.csv written in Documents\\Mon Formulaire" test -s "$documents/griddata.csv"
check "nothing written in Program Files" test ! -e "$installed/griddata.csv"
wineserver -k
wineserver -w

echo "== the same version again"
snapshot used
msiexec /i "$(winepath -w "$msi")"
snapshot again
check "a second install changes no path" diff -q "$work/used.paths" "$work/again.paths"
check "a second install changes no registry value of ours" \
  diff -q "$work/used.registry" "$work/again.registry"
check "one entry in the installed programs" test "$(entries)" -eq 1

echo "== upgrade to a higher version"
wrestool -x -t 14 -o "$work/monformulaire.ico" "$folder/monformulaire.exe"
"$here/make-msi.sh" "$folder" 1.0.99 "$work/monformulaire.ico" "$work/higher.msi"
msiexec /i "$(winepath -w "$work/higher.msi")"
snapshot upgraded
check "the upgrade replaced the older version" test \
  "$(grep -c '"DisplayVersion"="1.0.99"' "$WINEPREFIX/system.reg")" -ge 1 -a "$(entries)" -eq 1
check "the files are there after the upgrade" same_files
check "the user's file stays through the upgrade" test -s "$documents/griddata.csv"

echo "== uninstall"
msiexec /x "$(winepath -w "$work/higher.msi")"
snapshot removed
leftover=$(comm -13 "$work/before.paths" "$work/removed.paths" | grep -i 'mon formulaire' || true)
check "only the user's files are left" test "$leftover" = "$(printf '%s\n' \
  "./users/$user/Documents/Mon Formulaire" "./users/$user/Documents/Mon Formulaire/griddata.csv")"
check "no registry value of ours is left" test ! -s "$work/removed.registry"

echo "== paths of ours: installed"
comm -13 "$work/before.paths" "$work/installed.paths" | grep -i 'mon formulaire' | sed 's/^/  /'
echo "== paths of ours: after the uninstall"
printf '%s\n' "$leftover" | sed 's/^/  /'
echo "== every path the install and uninstall left (Wine's own included)"
comm -13 "$work/before.paths" "$work/removed.paths" | sed 's/^/  /'
echo "== $failures failed, in $(($(date +%s) - start)) s"
[ $failures -eq 0 ]
