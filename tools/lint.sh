#!/usr/bin/env bash
# Static analysis of our sources: clang-tidy with the checks of .clang-tidy,
# then cppcheck, over the compile database of a build folder configured for
# it (the libraries, the window, tests, benchmarks, fuzz targets and tools).
# Any finding fails the run.
#
#   tools/lint.sh [BUILD_FOLDER]      (default build/lint)
#
# Generated sources (Qt's moc and resources) are left out: only files under
# the source folders below are analysed, and only their headers reported.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build/lint}" && cd "${1:-$root/build/lint}" && pwd)
jobs=${JOBS:-2}
folders='base|grid|csv|xml|app|tests|bench|fuzz|tools'

# Only the compile database is needed; nothing is built. Unhardened, so that
# the analysers see the C library's plain declarations.
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMF_HARDEN=OFF \
  -DMF_BUILD_TESTS=ON -DMF_BUILD_BENCH=ON -DMF_BUILD_FUZZ=ON >/dev/null

ours="^$root/($folders)/"
# cppcheck reads every entry of a database, so it gets one of ours only.
mkdir -p "$build/cppcheck"
python3 - "$build/compile_commands.json" "$ours" >"$build/cppcheck/compile_commands.json" <<'PY'
import json, re, sys
database, ours = sys.argv[1:]
print(json.dumps([entry for entry in json.load(open(database)) if re.match(ours, entry['file'])]))
PY

echo "== clang-tidy"
start=$(date +%s)
status=0
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet -header-filter="$ours" "$ours" \
  >"$build/clang-tidy.log" 2>&1 || status=$?
# The findings, without the per-file counts of warnings in system headers.
grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
  -e '^Use -header-filter=' -e '^clang-tidy-14 ' "$build/clang-tidy.log" || true
echo "clang-tidy: $([ $status -eq 0 ] && echo 'no finding' || echo 'findings above'), $(($(date +%s) - start)) s"
failed=$status

echo "== cppcheck"
start=$(date +%s)
status=0
cppcheck --project="$build/cppcheck/compile_commands.json" -j "$jobs" --std=c++20 --quiet \
  --enable=warning,performance,portability --library=qt --library=googletest --inline-suppr \
  --suppress=missingIncludeSystem --error-exitcode=1 || status=$?
echo "cppcheck: $([ $status -eq 0 ] && echo 'no finding' || echo 'findings above'), $(($(date +%s) - start)) s"
[ $failed -eq 0 ] && [ $status -eq 0 ]
