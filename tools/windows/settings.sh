# The facts of the Windows tooling, in one place: sourced by the scripts of
# tools/windows/, tools/check-reproducible.sh and .ci/run. A Qt upgrade
# changes this file only.

# The cross compiler's target and its toolchain file: the repository's, or
# the one beside this file where build-qt.sh is shipped with the program.
mf_triplet=x86_64-w64-mingw32
mf_toolchain=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$mf_triplet.cmake
[ -f "$mf_toolchain" ] ||
  mf_toolchain=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/$mf_triplet.cmake

# Qt for Windows: Debian's source package of it, and where tools/windows/build-qt.sh
# installs it unless MF_QT_WIN64 names another prefix.
mf_qt_version=6.4.2
mf_qt_debian_version=$mf_qt_version+dfsg-10
mf_qt_tarball=qt6-base_$mf_qt_version+dfsg.orig.tar.xz
mf_qt_sha256=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e
mf_qt_prefix_name=qt-$mf_qt_version-win64
mf_cache=${XDG_CACHE_HOME:-$HOME/.cache}/monformulaire
mf_qt_default_prefix=$mf_cache/$mf_qt_prefix_name
# The Linux Qt whose tools (moc, rcc, uic) a cross build of Qt or against it runs.
mf_qt_host_options=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# GoogleTest for the target, built from Debian's sources once per build folder.
mf_gtest_source=/usr/src/googletest
mf_gtest_prefix() { echo "$1/googletest"; }

# Wine with a prefix of its own (the folder given), without Mono or Gecko
# prompts and without debug chatter.
mf_wine_settings() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=${2:+;$2}"
}

# Wine's search path for the Qt DLLs of prefix $1 and the C and C++ runtime
# DLLs that the window's programs share with Qt.
mf_wine_path() {
  local gcc_dir dir
  gcc_dir=$(dirname "$("$mf_triplet-g++-posix" -print-libgcc-file-name)")
  WINEPATH=
  for dir in "$1/bin" "$gcc_dir" "/usr/$mf_triplet/lib"; do WINEPATH+="Z:${dir//\//\\};"; done
  export WINEPATH
}

# The virtual X display the Windows programs run in.
mf_xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
