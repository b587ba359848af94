#!/usr/bin/env bash
# Kills the Windows program under Wine while it saves the grid, again and
# again, and counts what each kill left: temporary files beside Grille.XML,
# and whether Grille.XML is still the whole file; then one more save, after
# which nothing but Grille.XML may be left. A by-hand check; run it
# after tools/windows/test.sh, with Qt for Windows, inside an X display:
#
#   xvfb-run -a tools/windows/kill-during-save.sh build/windows [KILLS]
#
# The program is the script-driven build of the Windows suite
# (build/windows/target/bin/scripted/monformulaire.exe): "Remplissage"
# once, then "Sauvegarder XML" a few thousand times, each save writing the
# same bytes; a SIGKILL ends the Wine process at a random moment among them.
set -euo pipefail

build=$(cd "$1" && pwd)
kills=${2:-20}
exe=$build/target/bin/scripted/monformulaire.exe
[ -f "$exe" ] || { echo "no $exe: run tools/windows/test.sh with Qt for Windows first"; exit 1; }
. "$(dirname "$0")/settings.sh"
mf_wine_settings "$build/wineprefix"
mf_wine_path "${MF_QT_WIN64:-$mf_qt_default_prefix}"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT

work=$(mktemp -d)
script() {
  echo "click Remplissage"
  for _ in $(seq "$1"); do echo "click Sauvegarder XML"; done
  echo "click Fermer"
}
# The reference: one whole save.
(cd "$work" && script 1 | wine "$exe" >/dev/null 2>&1)
reference=$work/reference.xml
mv "$work/Grille.XML" "$reference"
echo "reference Grille.XML: $(stat -c %s "$reference") bytes"

leftovers=0
stayed=0
damaged=0
during=0
for kill in $(seq "$kills"); do
  folder=$work/run-$kill
  mkdir "$folder"
  cp "$reference" "$folder/Grille.XML"
  out=$folder.out
  (cd "$folder" && exec wine "$exe" < <(script 5000) >"$out" 2>/dev/null) &
  pid=$!
  # Until the saves run, then a random moment among them.
  for _ in $(seq 300); do grep -q "Sauvegarder XML" "$out" 2>/dev/null && break; sleep 0.1; done
  sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 1  # the server closes the dead process's handles
  saves=$(grep -c "done: click Sauvegarder XML" "$out" || true)
  [ "$saves" -lt 5000 ] && during=$((during + 1))
  left=$(find "$folder" -type f ! -name Grille.XML | wc -l)
  whole=yes
  cmp -s "$reference" "$folder/Grille.XML" || whole=no
  leftovers=$((leftovers + left))
  [ $whole = yes ] || damaged=$((damaged + 1))
  echo "kill $kill: after $saves saves; files beside Grille.XML: $left; Grille.XML whole: $whole" \
    "$(find "$folder" -type f ! -name Grille.XML -printf '%f (%s bytes) ')"
  # The next save removes what the killed one left.
  (cd "$folder" && script 1 | wine "$exe" >/dev/null 2>&1)
  after=$(find "$folder" -mindepth 1 ! -name Grille.XML | wc -l)
  stayed=$((stayed + after))
  cmp -s "$reference" "$folder/Grille.XML" || damaged=$((damaged + 1))
done
echo "== $kills kills ($during during the saves): $leftovers files left beside Grille.XML," \
  "$stayed still there after the next save, $damaged Grille.XML not whole"
rm -rf "$work"
[ $stayed -eq 0 ] && [ $damaged -eq 0 ]
