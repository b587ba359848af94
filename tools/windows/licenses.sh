#!/usr/bin/env bash
# Puts the licences of the program and of the files it carries into
# FOLDER/LICENSES: our index and Qt notice, the project's licence, and the
# texts that Debian ships with the packages the DLLs come from.
#
#   tools/windows/licenses.sh FOLDER
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1/LICENSES
rm -rf "$out"
mkdir -p "$out/qt-build"
copy() {
  [ -s "$1" ] || { echo "licence text missing: $1"; exit 1; }
  cp "$1" "$out/$2"
}
copy "$root/tools/windows/licenses/README.txt" README.txt
copy "$root/tools/windows/licenses/Qt-NOTICE.txt" Qt-NOTICE.txt
copy "$root/LICENSE" MonFormulaire-MIT.txt
copy /usr/share/common-licenses/LGPL-3 LGPL-3.0.txt
copy /usr/share/common-licenses/GPL-3 GPL-3.0.txt
copy /usr/share/doc/libqt6core6/copyright Qt-copyright.txt
copy /usr/share/doc/gcc-mingw-w64-base/copyright GCC-runtime-copyright.txt
copy /usr/share/doc/mingw-w64-common/copyright winpthreads-copyright.txt
copy "$root/tools/windows/build-qt.sh" qt-build/build-qt.sh
copy "$root/cmake/x86_64-w64-mingw32.cmake" qt-build/x86_64-w64-mingw32.cmake
