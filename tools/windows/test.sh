#!/usr/bin/env bash
# Builds base/, grid/, csv/, xml/, tools/ and their test suites for Windows
# with mingw-w64 and runs every suite under Wine, headless. With Qt for
# Windows in the cache (tools/windows/build-qt.sh), the window too: its test
# suite and an end-to-end run of the program against the Linux build.
#
#   tools/windows/test.sh BUILD_FOLDER
#
# GoogleTest is built for the target from the sources Debian ships, once
# per build folder. Wine gets a prefix of its own inside the build folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${JOBS:-2}
. "$root/tools/windows/settings.sh"
. "$root/tools/windows/qt-prefix.sh"
toolchain=$mf_toolchain
qt_prefix_find

"$root/tools/install-deps.sh" windows

gtest=$(mf_gtest_prefix "$build")
if [ ! -f "$gtest/.complete" ]; then
  echo "== GoogleTest for $mf_triplet"
  rm -rf "$gtest" "$build/googletest-build"
  cmake -S "$mf_gtest_source" -B "$build/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest" -Dgtest_disable_pthreads=ON >/dev/null
  cmake --build "$build/googletest-build" -j"$jobs"
  cmake --install "$build/googletest-build" >/dev/null
  touch "$gtest/.complete"
fi

# The window is built when Qt for Windows is at hand; a prefix that lacks
# part of what the window needs is refused.
if qt_prefix_present; then
  qt_line=$(qt_prefix_check) || { echo "$qt_line"; exit 1; }
  echo "== $qt_line"
  app=ON
  echo "   the window's suite and the end-to-end runs are included"
else
  app=OFF
  echo "== No Qt for Windows in $qt (make windows builds it, about half an hour):" \
    "the window's suite and the end-to-end runs are skipped"
fi

# The Linux xmlcheck, whose messages the Windows one must repeat byte for
# byte, and the Linux builds of the program and of the scripted program,
# whose files the Windows ones must write byte for byte.
echo "== Linux references"
host_targets=(xmlcheck)
[ $app = ON ] && host_targets+=(monformulaire monformulaire_scripted)
cmake -S "$root" -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMF_BUILD_TESTS=OFF \
  -DMF_BUILD_APP=$app -DMF_BUILD_SCRIPTED_PROGRAM=$app >/dev/null
cmake --build "$build/host" -j"$jobs" --target "${host_targets[@]}"

# The program as it is shipped, packaged as make windows packages it but into
# the build folder (dist/ stays as make windows left it), which the suite that
# drives it through the X server runs; then packaged again, signed with a
# certificate made for the test.
dist=$build/dist
dist_options=()
if [ $app = ON ]; then
  "$root/tools/windows/package.sh" "$build/app" "$dist"
  "$root/tools/windows/sign-test.sh" "$build/app" "$dist" "$build/signed"
  dist_options=(-DMF_WINDOWS_DIST="$dist/monformulaire-win64"
                -DMF_HOST_PROGRAM="$build/host/bin/monformulaire")
fi

echo "== Windows build"
cmake -S "$root" -B "$build/target" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Debug -DMF_WERROR=ON -DMF_BUILD_APP=$app \
  -DCMAKE_FIND_ROOT_PATH="$gtest;$qt" "${mf_qt_host_options[@]}" \
  -DMF_HOST_XMLCHECK="$build/host/bin/xmlcheck" \
  -DMF_HOST_MONFORMULAIRE="$build/host/bin/scripted/monformulaire" "${dist_options[@]}" >/dev/null
cmake --build "$build/target" -j"$jobs"

# The Qt DLLs, with its plugins beside them, and the runtime DLLs that the
# window's programs share with Qt are found through Wine's search path.
mf_wine_path "$qt"

# The tests run inside a virtual X display, which the task dialog and the
# window need.
echo "== Tests under Wine"
"${mf_xvfb[@]}" "$root/tools/windows/wine-tests.sh" "$build/target"

# The installer packaged above, under Wine (about a minute).
if ls "$dist"/monformulaire-*-win64.msi >/dev/null 2>&1; then
  "${mf_xvfb[@]}" "$root/tools/windows/msi-wine-test.sh" "$dist" "$build/msi"
else
  echo "== No installer (the window is not built): the install test under Wine is skipped"
fi
