#!/usr/bin/env bash
# Runs lintian on the one package NAME_VERSION_*.deb of FOLDER and fails on
# any error, warning or information tag:
#
#   lintian_package.sh LINTIAN FOLDER NAME_VERSION
set -euo pipefail
lintian=$1
packages=("$2/$3"_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] ||
  { echo "expected one $3_*.deb in $2, found: ${packages[*]}"; exit 1; }
echo "lintian ${packages[0]}"
"$lintian" --display-info --fail-on error,warning,info "${packages[0]}"
echo "lintian: nothing reported"
