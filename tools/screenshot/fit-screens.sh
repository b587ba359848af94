#!/usr/bin/env bash
# The window on real X servers without a window manager (which places no
# window, as Windows places none): Linux at 1366x768 and 1920x1080, and,
# with a Windows folder, Wine at 144 DPI (150 %) on 1440x900, at 144 DPI on
# 1920x1008 (1920x1080 less a 72-pixel taskbar) and at 96 DPI on 1920x1080.
# Along each side the window must lie in the screen, or start at its edge
# where it is larger; where it fits, at the stored place (250,165). Under
# Wine the window counts as its client area and title bar: Qt, as Windows 10
# and later, takes the side and bottom borders for invisible (Wine draws
# them, 5 pixels at 144 DPI). Leaves a screenshot of each in OUT.
#
#   tools/screenshot/fit-screens.sh OUT LINUX_PROGRAM [WINDOWS_FOLDER WINDOW_PROBE]
set -euo pipefail

out=$(mkdir -p "$1" && cd "$1" && pwd)
program=$(realpath "$2")
windows=${3:+$(realpath "$3")}
probe=${4:+$(realpath "$4")}
here=$(cd "$(dirname "$0")" && pwd)
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
side() {  # side START END AREA_START AREA_END: inside, or at the start when larger
  if [ $(($2 - $1)) -gt $(($4 - $3)) ]; then [ "$1" -eq "$3" ]
  else [ "$1" -ge "$3" ] && [ "$2" -le "$4" ]; fi
}
fits() {  # fits L T R B  AL AT AR AB
  side "$1" "$3" "$5" "$7" && side "$2" "$4" "$6" "$8"
}

start_x() {  # start_x WIDTHxHEIGHT: an Xvfb of that size, DISPLAY set
  Xvfb -displayfd 1 -screen 0 "$1x24" -nolisten tcp >"$out/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$out/display")
}
wait_window() {  # wait_window: the id of the program's window, once mapped
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name '^Mon Formulaire$' 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { sleep 2; echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
geometry() {  # geometry ID: "X Y W H" of the window on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

linux() {  # linux WIDTH HEIGHT NAME
  start_x "$1x$2"
  work=$(mktemp -d)
  (cd "$work" && QT_QPA_PLATFORM=xcb exec "$program") &
  local pid=$! id x y w h
  if id=$(wait_window); then
    read -r x y w h < <(geometry "$id")
    import -window root "$out/$3.png"
    echo "$3: window at $x,$y, $w x $h on $1 x $2"
    check "$3: the window on the screen" fits "$x" "$y" $((x + w)) $((y + h)) 0 0 "$1" "$2"
    if [ $((250 + 1138)) -le "$1" ] && [ $((165 + 584)) -le "$2" ]; then
      check "$3: the stored place" [ "$x,$y,$w,$h" = "250,165,1138,584" ]
    fi
  else
    check "$3: a window" false
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

wine_case() {  # wine_case WIDTH HEIGHT DPI NAME
  start_x "$1x$2"
  . "$here/../windows/settings.sh"
  mf_wine_settings "$out/wineprefix" "winemenubuilder.exe=d"
  unset WINEPATH
  [ -d "$WINEPREFIX" ] || { wineboot -i >/dev/null 2>&1 || true; wineserver -w; }
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$3" /f >/dev/null 2>&1
  wineserver -w
  work=$(mktemp -d)
  (cd "$work" && exec wine "$windows/monformulaire.exe") >/dev/null 2>&1 &
  local pid=$! id l t r b al at ar ab x y
  if id=$(wait_window); then
    sleep 2
    import -window root "$out/$4.png"
    wine "$probe" frame "Mon Formulaire" >"$out/$4.txt" 2>/dev/null
    wine "$probe" client "Mon Formulaire" >>"$out/$4.txt" 2>/dev/null
    read -r l t r b < <(sed -n 's/^frame: //p' "$out/$4.txt" | tr -d '\r')
    read -r al at ar ab < <(sed -n 's/^work: //p' "$out/$4.txt" | tr -d '\r')
    read -r x y < <(sed -n 's/^client: //p' "$out/$4.txt" | tr -d '\r')
    echo "$4: $(tr -d '\r' <"$out/$4.txt" | tr '\n' ' ')"
    # The client area's right and bottom edges are the frame's less its borders.
    check "$4: client area and title bar in the work area" \
      fits "$x" "$t" $((r - (x - l))) $((b - (x - l))) "$al" "$at" "$ar" "$ab"
    if [ "$3" -eq 96 ]; then
      check "$4: the client area at the stored place" [ "$x,$y" = "250,165" ]
    fi
  else
    check "$4: a window" false
  fi
  wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

linux 1366 768 linux-1366x768
linux 1920 1080 linux-1920x1080
if [ -n "$windows" ]; then
  wine_case 1440 900 144 wine-1440x900-144dpi
  wine_case 1920 1008 144 wine-1920x1008-144dpi
  wine_case 1920 1080 96 wine-1920x1080-96dpi
fi
[ $failures -eq 0 ]
