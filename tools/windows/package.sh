#!/usr/bin/env bash
# Builds the program for Windows against the cross-compiled Qt and makes the
# folder and the zip to copy to a Windows desktop:
#
#   tools/windows/package.sh BUILD_FOLDER DIST_FOLDER
#
# DIST_FOLDER/monformulaire-win64/ holds monformulaire.exe, the Qt DLLs, the
# platform plugin (and the style plugin), the mingw runtime DLLs, Qt's
# French strings (translations/), the licences of all (LICENSES/) and a
# French notice of them (LISEZMOI.txt), and nothing else;
# DIST_FOLDER/monformulaire-VERSION-win64.zip holds that folder and
# DIST_FOLDER/monformulaire-VERSION-win64.msi installs it. VERSION is
# that of tools/windows/version.sh, which grows with every commit. With a
# certificate (MF_SIGN_PKCS12, tools/windows/sign.sh) the program and the
# installer are signed; without one they are not.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
dist=$(mkdir -p "$2" && cd "$2" && pwd)
jobs=${JOBS:-2}
. "$root/tools/windows/settings.sh"
. "$root/tools/windows/qt-prefix.sh"
qt_prefix_find
triplet=$mf_triplet
qt_prefix_present || { echo "no Qt for Windows in $qt: run tools/windows/build-qt.sh"; exit 1; }
qt_prefix_check
version=$("$root/tools/windows/version.sh")

echo "== monformulaire.exe $version"
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$mf_toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DMF_WERROR=ON -DMF_BUILD_TESTS=OFF -DMF_BUILD_NUMBER="${version##*.}" \
  -DCMAKE_FIND_ROOT_PATH="$qt" "${mf_qt_host_options[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target monformulaire
echo "built in $(($(date +%s) - start)) s"

folder=$dist/monformulaire-win64
zip=$dist/monformulaire-$version-win64.zip
msi=$dist/monformulaire-$version-win64.msi
# Only this build's packages in DIST_FOLDER, whatever the version of the last.
rm -rf "$folder" "$dist"/monformulaire-*win64.zip "$dist"/monformulaire-*-win64.msi
mkdir -p "$folder/platforms" "$folder/styles"
cp "$build/bin/monformulaire.exe" "$folder/"
cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
if [ -f "$qt/plugins/styles/qwindowsvistastyle.dll" ]; then
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
else
  rmdir "$folder/styles"
fi
gcc_dir=$(dirname "$("$triplet-g++-posix" -print-libgcc-file-name)")
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "/usr/$triplet/lib/libwinpthread-1.dll" \
  "$folder/"
# -p keeps each file's own PE time stamp: strip would write today's.
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0 | xargs -0 "$triplet-strip" --strip-unneeded -p
"$root/tools/windows/sign.sh" "$folder/monformulaire.exe"
# Qt's own strings in French, found beside the program.
mkdir -p "$folder/translations"
cp /usr/share/qt6/translations/qtbase_fr.qm "$folder/translations/"
"$root/tools/windows/licenses.sh" "$folder"
# What the program is and where its licences are, in French.
cp "$root/tools/windows/LISEZMOI.txt" "$folder/"
python3 "$root/tools/windows/check_licenses.py" "$folder"

# Every DLL that a file of the folder needs is in the folder or is Windows'
# own: one that Wine has too, or an API set (api-ms-win-*), which Windows'
# loader maps to its own DLLs.
system_dlls=" $(ls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/ | tr '[:upper:]\n' '[:lower:] ') "
missing=0
while IFS= read -r -d '' file; do
  for dll in $("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    name=${dll,,}
    if [ ! -f "$folder/$dll" ] && [[ $name != api-ms-win-* ]] && [[ $system_dlls != *" $name "* ]]
    then
      echo "$(basename "$file") needs $dll, which is not in the folder"
      missing=1
    fi
  done
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)
[ $missing -eq 0 ] || exit 1

# What Windows reads from the program: subsystem, icon, version, manifest.
python3 "$root/tests/windows/check_program.py" "$triplet-objdump" "$folder/monformulaire.exe" \
  "$version.0"

# The same zip from every build of a commit: members in name order, each
# with the commit's time (SOURCE_DATE_EPOCH if set), the same modes, and no
# owner or extra time fields.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
chmod -R u=rwX,go=rX "$folder"
find "$folder" -exec touch -h -d "@$epoch" {} +
(cd "$dist" && find monformulaire-win64 | LC_ALL=C sort |
  TZ=UTC zip -qX -@ "$zip")
echo "== $folder ($(du -sh "$folder" | cut -f1)), $zip ($(du -h "$zip" | cut -f1))"

SOURCE_DATE_EPOCH=$epoch "$root/tools/windows/make-msi.sh" "$folder" "$version" \
  "$build/app/windows/MAINICON.ico" "$msi"
"$root/tools/windows/sign.sh" "$msi"
echo "== $msi ($(du -h "$msi" | cut -f1))"
