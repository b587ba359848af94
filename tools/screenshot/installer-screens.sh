#!/usr/bin/env bash
# The installer's dialogs under Wine in French (fr_FR.UTF-8, made in a
# folder of its own), in an X display without a window manager: the licence
# page and the end of an install, then the next build installed while the
# program runs, then the uninstall. Screenshots of each dialog go to OUT.
#
#   tools/screenshot/installer-screens.sh OUT DIST_FOLDER
#
# DIST_FOLDER holds monformulaire-win64/ and the installer package.sh made.
set -euo pipefail

here=$(cd "$(dirname "$0")/../windows" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
dist=$(cd "$2" && pwd)
msi=$(ls "$dist"/monformulaire-*-win64.msi | head -n 1)
. "$here/settings.sh"

mkdir -p "$out/locale"
[ -d "$out/locale/fr_FR.UTF-8" ] || localedef -i fr_FR -f UTF-8 "$out/locale/fr_FR.UTF-8"
export LOCPATH=$out/locale LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8
mf_wine_settings "$out/wineprefix" "winemenubuilder.exe=d"
unset WINEPATH

Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$out/display" 2>/dev/null &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$out/display")

rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w

shot() {  # shot NAME TITLE: once a window of that title shows, its picture
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | tail -n 1) || true
    if [ -n "$id" ]; then
      sleep 1.5
      import -window root "$out/$1.png"
      echo "$1: \"$2\""
      return 0
    fi
    sleep 0.2
  done
  echo "$1: no window \"$2\""
  return 1
}
press() {  # press KEY TITLE: the key in the last window of that title
  local id
  id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | tail -n 1) || return 1
  xdotool windowfocus --sync "$id" key "$1"
}
# The installer's step, named in its dialogs' titles.
step="Installation de Mon Formulaire"
removal="Désinstallation de Mon Formulaire"

echo "== install"
wine msiexec /i "$(winepath -w "$msi")" >/dev/null 2>&1 &
installer=$!
shot licence "$step"
press Return "$step"
sleep 40
shot installed "$step"
press Return "$step"
wait $installer || true

echo "== the next build installed while the program runs"
program="$(winepath -u 'C:\users')/${USER:-$(id -un)}/AppData/Local/Programs/Mon Formulaire/monformulaire.exe"
(cd "$out" && wine "$program" >/dev/null 2>&1) &
shot program "Mon Formulaire"
rm -rf "$out/next"
cp -r "$dist/monformulaire-win64" "$out/next"
next=$(cd "$here" && python3 raise_version.py "$dist/monformulaire-win64/monformulaire.exe" \
  "$out/next/monformulaire.exe")
wrestool -x -t 14 -o "$out/monformulaire.ico" "$dist/monformulaire-win64/monformulaire.exe"
"$here/make-msi.sh" "$out/next" "${next%.0}" "$out/monformulaire.ico" "$out/next.msi"
wine msiexec /i "$(winepath -w "$out/next.msi")" >/dev/null 2>&1 &
installer=$!
shot upgrade-licence "$step"
press Return "$step"
sleep 40
shot upgrade-end "$step"
press Return "$step"
status=0
wait $installer || status=$?
echo "msiexec of the upgrade ended with status $status"

echo "== uninstall"
wine msiexec /x "$(winepath -w "$out/next.msi")" >/dev/null 2>&1 &
installer=$!
shot uninstall "$removal"
sleep 30
shot uninstalled "$removal"
press Return "$removal"
status=0
wait $installer || status=$?
echo "msiexec of the uninstall ended with status $status"
