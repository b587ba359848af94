#!/usr/bin/env bash
# Puts the licences of the program and of the files it carries into
# FOLDER/LICENSES: our index and Qt notice, the project's licence, the
# texts that Debian ships with the packages the DLLs and Qt's translations
# come from, and in qt-build/ what builds that Qt, ready to run alone.
#
#   tools/windows/licenses.sh FOLDER
#
# The index names the program's source by its version and commit
# (MF_SOURCE_COMMIT where the source has no git history).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd -P)
root=$(cd "$here/../.." && pwd -P)
out=$1/LICENSES
version=$("$here/version.sh")
commit=${MF_SOURCE_COMMIT:-}
if [ -z "$commit" ] && [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  commit=$(git -C "$root" rev-parse HEAD)
fi
[ -n "$commit" ] || { echo "licenses.sh: no git history: set MF_SOURCE_COMMIT"; exit 1; }

rm -rf "$out"
mkdir -p "$out/qt-build"
copy() {
  [ -s "$1" ] || { echo "licence text missing: $1"; exit 1; }
  cp "$1" "$out/$2"
}
sed -e "s/@VERSION@/$version/" -e "s/@COMMIT@/$commit/" "$here/licenses/README.txt" \
  >"$out/README.txt"
copy "$here/licenses/Qt-NOTICE.txt" Qt-NOTICE.txt
copy "$root/LICENSE" MonFormulaire-MIT.txt
copy /usr/share/common-licenses/LGPL-3 LGPL-3.0.txt
copy /usr/share/common-licenses/GPL-3 GPL-3.0.txt
copy /usr/share/doc/libqt6core6/copyright Qt-copyright.txt
copy /usr/share/doc/qt6-translations-l10n/copyright QtTranslations-copyright.txt
copy /usr/share/doc/gcc-mingw-w64-base/copyright GCC-runtime-copyright.txt
copy /usr/share/doc/mingw-w64-common/copyright winpthreads-copyright.txt
copy "$here/build-qt.sh" qt-build/build-qt.sh
copy "$here/settings.sh" qt-build/settings.sh
copy "$root/cmake/x86_64-w64-mingw32.cmake" qt-build/x86_64-w64-mingw32.cmake
chmod +x "$out/qt-build/build-qt.sh"
