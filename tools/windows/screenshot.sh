#!/usr/bin/env bash
# Takes tools/screenshot/windows-wine.png: the Windows program of
# dist/monformulaire-win64 (make windows) under Wine, in a virtual X display,
# after a click on "Remplissage". Wine's virtual desktop draws the window's
# frame and title bar as Windows does.
#
#   tools/windows/screenshot.sh [PROGRAM_FOLDER]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(cd "${1:-$root/dist/monformulaire-win64}" && pwd)
output=$root/tools/screenshot/windows-wine.png
"$root/tools/install-deps.sh" windows

export WINEPREFIX=$root/build/windows/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT

# Inside the virtual display: start the program in a scratch folder, click
# "Remplissage" (its place in the stored layout, plus the desktop's offset
# of the window's client area), take the screen, cut out the window.
cat >"$run/inside.sh" <<'INSIDE'
set -euo pipefail
cd "$1"
wine explorer /desktop=MonFormulaire,1440x800 "$2" >/dev/null 2>&1 &
for _ in $(seq 60); do
  sleep 1
  xdotool search --name "MonFormulaire" >/dev/null 2>&1 && break
done
sleep 8
xdotool mousemove $((250 + 344 + 60)) $((165 + 200 + 12)) click 1
sleep 2
import -window root "$1/screen.png"
wineserver -k || true
INSIDE
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
xvfb-run -a -s "-screen 0 1440x800x24" bash "$run/inside.sh" "$run" "$folder/monformulaire.exe"
# The window: the client area at (250, 165), 1138 x 584, with its frame.
convert "$run/screen.png" -crop 1160x630+238+130 +repage "$output"
echo "wrote $output"
