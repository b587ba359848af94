#!/usr/bin/env bash
# Makes the installer of a program folder with wixl:
#
#   tools/windows/make-msi.sh FOLDER VERSION ICON OUTPUT.msi
#
# VERSION has three parts (1.0.0). The same folder, version and
# SOURCE_DATE_EPOCH (default: the last commit's time) give the same bytes.
# wixl makes the tables of the source; the dialogs (of the folder's
# LISEZMOI.txt for the licence page) and the file versions are added
# to it after.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
folder=$(cd "$1" && pwd)
version=$2
icon=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
output=$(mkdir -p "$(dirname "$4")" && cd "$(dirname "$4")" && pwd)/$(basename "$4")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct)}

# wixl reads the files by names relative to where it runs, and stores
# their times in the cabinet.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$folder" "$work/files"
cp "$icon" "$work/monformulaire.ico"
find "$work" -exec touch -h -d "@$epoch" {} +
(cd "$work" && python3 "$here/msi_source.py" files "$version" monformulaire.ico >monformulaire.wxs)
(cd "$work" && wixl -a x64 -o installer.msi monformulaire.wxs)
mkdir "$work/ui"
python3 "$here/msi_ui.py" "$folder/LISEZMOI.txt" "$work/ui"
for table in "$work"/ui/*.idt; do msibuild "$work/installer.msi" -i "$table"; done
python3 "$here/msi_file_versions.py" "$work/installer.msi" "$work/files"
python3 "$here/msi_fixed_summary.py" "$work/installer.msi" "$epoch"
mv "$work/installer.msi" "$output"
