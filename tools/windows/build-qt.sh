#!/usr/bin/env bash
# Builds a minimal Qt for Windows (the version of settings.sh) with mingw-w64 from Debian's source
# package (Core, Gui, Widgets, Test and the windows platform plugin) and
# installs it into a cache folder outside the repository, once per machine.
#
#   tools/windows/build-qt.sh [PREFIX]
#
# PREFIX defaults to $MF_QT_WIN64 or else ${XDG_CACHE_HOME:-~/.cache}/monformulaire/qt-VERSION-win64.
# A second run finds the installed prefix and does nothing. The build takes
# about half an hour on two cores; set JOBS to change its parallelism.
#
# It runs in the repository's tools/windows/ and alone, in the folder
# LICENSES/qt-build/ shipped with the program, beside settings.sh and the
# toolchain file.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/settings.sh"
cache=$mf_cache
prefix=${1:-${MF_QT_WIN64:-$mf_qt_default_prefix}}
jobs=${JOBS:-2}

version=$mf_qt_debian_version
tarball=$mf_qt_tarball
sha256=$mf_qt_sha256

# The installed prefix is marked complete only after the install succeeded.
if [ -f "$prefix/.complete" ]; then
  echo "Qt for Windows found in $prefix"
  exit 0
fi

if [ -x "$here/../install-deps.sh" ]; then
  "$here/../install-deps.sh" windows
else
  # Alone: the Debian packages that fetching and building Qt need.
  missing=()
  for package in cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools \
    xz-utils; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] || apt-get install -y "${missing[@]}"
fi

work=$cache/qt-build
mkdir -p "$work"
cd "$work"

# The source comes through apt with a deb-src entry of our own, made from the
# machine's binary sources; the machine's own apt configuration is left alone.
if [ ! -f "$tarball" ] || ! echo "$sha256  $tarball" | sha256sum -c --quiet - 2>/dev/null; then
  echo "== Fetching the source package qt6-base $version"
  mkdir -p apt/sources.list.d apt/lists/partial
  rm -f apt/sources.list.d/*
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"apt/sources.list.d/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >apt/sources.list.d/sources.list
  fi
  apt_options=(-o Dir::Etc::SourceList=/dev/null
               -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
               -o Dir::State::Lists="$work/apt/lists"
               -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" -qq update
  apt-get "${apt_options[@]}" source --download-only "qt6-base=$version"
fi
echo "$sha256  $tarball" | sha256sum -c --quiet -

if [ ! -d src ]; then
  echo "== Unpacking $tarball"
  rm -rf src.partial
  mkdir src.partial
  tar -xf "$tarball" -C src.partial --strip-components=1
  mv src.partial src
fi

# The font database that Qt 6.4 uses with directwrite3 is built only with
# direct2d, so directwrite3 is off (the GDI font database serves). The
# source package lacks the wintab headers, hence no tablet events.
options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  "${mf_qt_host_options[@]}"
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no
  -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
)
toolchain=$mf_toolchain
# A build cut short (a session ended, a machine stopped) goes on where it
# stopped, as long as it was configured alike (same options and toolchain).
stamp="$(sha256sum <"$toolchain" | cut -d' ' -f1) ${options[*]}"
if [ ! -f build/build.ninja ] || [ "$(cat build/configured 2>/dev/null)" != "$stamp" ]; then
  echo "== Configuring (about a minute)"
  rm -rf build
  cmake -S src -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${options[@]}"
  echo "$stamp" >build/configured
fi

echo "== Building with $jobs jobs (about 30 minutes on two idle cores; longer when they are shared)"
start=$(date +%s)
cmake --build build -j"$jobs"
echo "== Built in $(( ($(date +%s) - start) / 60 )) minutes; installing into $prefix"
rm -rf "$prefix"
cmake --install build
touch "$prefix/.complete"
# The sources stay for a rebuild; the build tree is large and goes.
rm -rf build
echo "Qt for Windows installed in $prefix"
