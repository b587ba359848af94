#!/usr/bin/env bash
# Runs the test suites of a Windows build folder under Wine, with a prefix of
# its own beside it, and lists the tests skipped with their reasons.
#
#   tools/windows/wine-tests.sh BUILD_FOLDER
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
jobs=${JOBS:-2}
. "$root/tools/windows/settings.sh"

mf_wine_settings "$(dirname "$build")/wineprefix"
export LANG=C.UTF-8
# The registry is on the disk once the server has ended.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Wine prefix (about 15 s)"
  wineboot -i >/dev/null 2>&1 || echo "wineboot ended with status $?"
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix in $WINEPREFIX"; exit 1; }
fi
# One server for all the test processes, ended when the tests are done. The
# first program started also starts Wine's services and desktop, which would
# keep its output open: started here, with their output going nowhere.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1

status=0
ctest --test-dir "$build" --output-on-failure -j"$jobs" || status=$?
python3 "$root/tools/windows/skipped.py" "$build/Testing/Temporary/LastTest.log"
# Wine now and then fails to start a program at all (no output, in a few
# hundredths of a second): the failed tests run once more, named here, and
# fail the run if they fail again.
if [ $status -ne 0 ]; then
  echo "== the failed tests once more"
  status=0
  ctest --test-dir "$build" --output-on-failure --rerun-failed || status=$?
fi
exit $status
