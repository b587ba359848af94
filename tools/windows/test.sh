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

"$root/tools/install-deps.sh" windows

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

# The tests run inside a virtual X display, which the task dialog needs.
echo "== Tests under Wine"
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/tools/windows/wine-tests.sh" "$build/target"
