#!/usr/bin/env bash
# Builds base/, grid/, csv/, xml/, tools/ and their test suites for Windows
# with mingw-w64 and runs every suite under Wine, headless.
#
#   tools/windows/test.sh BUILD_FOLDER
#
# GoogleTest is built for the target from the sources Debian ships, once
# per build folder. Wine gets a prefix of its own inside the build folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${JOBS:-2}
toolchain=$root/cmake/x86_64-w64-mingw32.cmake

"$root/tools/windows/install-deps.sh"

gtest=$build/googletest
if [ ! -f "$gtest/.complete" ]; then
  echo "== GoogleTest for x86_64-w64-mingw32"
  rm -rf "$gtest" "$build/googletest-build"
  cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest" -Dgtest_disable_pthreads=ON >/dev/null
  cmake --build "$build/googletest-build" -j"$jobs"
  cmake --install "$build/googletest-build" >/dev/null
  touch "$gtest/.complete"
fi

# The Linux xmlcheck, whose messages the Windows one must repeat byte for byte.
echo "== xmlcheck for Linux"
cmake -S "$root" -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMF_BUILD_TESTS=OFF \
  -DMF_BUILD_APP=OFF >/dev/null
cmake --build "$build/host" -j"$jobs" --target xmlcheck

echo "== Windows build"
cmake -S "$root" -B "$build/target" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Debug -DMF_WERROR=ON -DMF_BUILD_APP=OFF \
  -DCMAKE_FIND_ROOT_PATH="$gtest" \
  -DMF_HOST_XMLCHECK="$build/host/bin/xmlcheck" >/dev/null
cmake --build "$build/target" -j"$jobs"

# A prefix of our own; no Mono or Gecko prompts, no debug chatter.
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Wine prefix (about 15 s)"
  wineboot -i >/dev/null 2>&1
fi
# One server for all the test processes, ended when the tests are done. The
# first program started also starts Wine's services, which would keep its
# output open: started here, with their output going nowhere.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1

echo "== Tests under Wine"
status=0
ctest --test-dir "$build/target" --output-on-failure -j"$jobs" || status=$?
python3 "$root/tools/windows/skipped.py" "$build/target/Testing/Temporary/LastTest.log"
exit $status
