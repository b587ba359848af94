#!/usr/bin/env bash
# Runs the program under Xvfb with its AT-SPI bridge on and counts, step by
# step, the events a screen reader receives: a fill, a relabel by a click and
# by a key, a load, and the jumps Ctrl+End, Ctrl+Home and Page Down. Reports
# the lines the program wrote to standard error. With ORCA=1, Orca runs too
# and its debug log is kept (orca.log in the output folder); what it spoke
# is printed at the end.
#
#   tools/screen-reader/check-grid-events.sh [program] [output folder]
#
# By hand, not in CI: it needs the packages of `tools/install-deps.sh
# screen-reader` and takes about a minute.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-build/bin/monformulaire}")
out=$(realpath -m "${2:-build/screen-reader}")
"$here/../install-deps.sh" screen-reader
rm -rf "$out" && mkdir -p "$out/run"

if [ -z "${INSIDE_SESSION:-}" ]; then
  export INSIDE_SESSION=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$program" "$out"
fi

/usr/libexec/at-spi-bus-launcher --launch-immediately &
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
if [ "${ORCA:-0}" = 1 ]; then
  orca --debug-file="$out/orca.log" >"$out/orca.out" 2>&1 &
  sleep 5
fi
(cd "$out/run" && exec "$program") 2>"$out/stderr" &
program_pid=$!
# Asked again until found: a search fails when a window it lists goes away.
window=
for _ in $(seq 120); do
  window=$(xdotool search --name '^Mon Formulaire$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  sleep 0.5
done
sleep 2

# The window is at its stored place; these are its buttons and a data cell.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
remplissage() { click 400 212; }
sauvegarder_xml() { click 400 28; }
charger_csv() { click 400 124; }
data_cell() { click 150 80; }
key() { xdotool key --window "$window" "$@"; }

# Counts the events of one step, given as a command.
step() {
  local name=$1
  shift
  local fifo="$out/fifo"
  rm -f "$fifo" && mkfifo "$fifo"
  /usr/bin/python3 "$here/count_events.py" <"$fifo" >"$out/events.$name" &
  local listener=$!
  exec 3>"$fifo"
  sleep 1
  local before
  before=$(wc -l <"$out/stderr")
  "$@"
  sleep 2
  exec 3>&-
  wait "$listener"
  echo "== $name: $(($(wc -l <"$out/stderr") - before)) lines on standard error"
  cat "$out/events.$name"
}

step fill remplissage
step relabel-by-click data_cell
step relabel-by-key key Down
step save-xml sauvegarder_xml
cp "$out/run/Grille.XML" "$out/run/Classeur1.csv"
step load charger_csv
step click-grid data_cell
step ctrl-end key ctrl+End
step ctrl-home key ctrl+Home
step page-down key Next

kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
echo "== standard error, all of it:"
cat "$out/stderr"
if [ "${ORCA:-0}" = 1 ]; then
  echo "== what Orca spoke:"
  sed -n "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p" "$out/orca.log"
fi
