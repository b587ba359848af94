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

# The checkout's path may hold characters that a regular expression reads
# as operators (a "+", a "."): escaped.
root_pattern=$(printf '%s' "$root" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
ours="^$root_pattern/($folders)/"
# cppcheck reads every entry of a database, so it gets one of ours only.
mkdir -p "$build/cppcheck"
python3 - "$build/compile_commands.json" "$ours" >"$build/cppcheck/compile_commands.json" <<'PY'
import json, re, sys
database, ours = sys.argv[1:]
print(json.dumps([entry for entry in json.load(open(database)) if re.match(ours, entry['file'])]))
PY
files=$(python3 -c 'import json, sys; print(len({e["file"] for e in json.load(open(sys.argv[1]))}))' \
  "$build/cppcheck/compile_commands.json")
[ "$files" -gt 0 ] || { echo "no source of ours in $build/compile_commands.json" >&2; exit 1; }

echo "== clang-tidy"
start=$(date +%s)
status=0
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet -header-filter="$ours" "$ours" \
  >"$build/clang-tidy.log" 2>&1 || status=$?
# Each of our sources must have been analysed.
analysed=$(grep -c '^clang-tidy-14 ' "$build/clang-tidy.log" || true)
if [ "$analysed" -ne "$files" ]; then
  echo "clang-tidy analysed $analysed of our $files sources" >&2
  status=1
fi
# The findings, each once. The path-sensitive analyser also reports inside
# Qt's headers, where a Qt call takes ownership of an object we allocate (it
# assumes that library functions free nothing); those cannot be silenced at a
# line of ours, so they are named in one line each and not counted.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | python3 -c '
import re, sys
ours = re.compile(sys.argv[1])
start = re.compile(r"^(.+?):\d+:\d+: (?:fatal )?(?:warning|error): .*\[([^]]*)\]$")
note = re.compile(r"^(.+?:\d+):\d+: note: ")
other = re.compile(r"^(clang-tidy-14 |[0-9]+ warnings? generated\.$|Suppressed [0-9]+ warnings|Use -header-filter=)")
blocks, block = [], None
for line in sys.stdin.read().splitlines():
    if other.match(line):
        block = None
    elif start.match(line):
        block = [line]
        blocks.append(block)
    elif block is not None:
        block.append(line)
    elif line.strip():
        blocks.append([line])  # a line outside any finding: an error of the tool
seen, count = set(), 0
for block in blocks:
    if block[0] in seen:
        continue
    seen.add(block[0])
    match = start.match(block[0])
    if match and not ours.match(match[1]) and match[2].startswith("clang-analyzer-"):
        via = next((m[1] for m in map(note.match, block) if m and ours.match(m[1])), None)
        if via:
            print("left out, inside a system header:", block[0], "from", via, file=sys.stderr)
            continue
    print("\n".join(block))
    count += 1
print(count, file=sys.stderr)
' "$ours" 2>"$build/clang-tidy.left-out")
count=$(tail -1 "$build/clang-tidy.left-out")
left_out=$(sed '$d' "$build/clang-tidy.left-out")
[ -z "$left_out" ] || echo "$left_out"
[ -z "$findings" ] || echo "$findings"
# A failed run with nothing to show failed for another reason: its log says why.
[ $status -eq 0 ] || [ "$count" -gt 0 ] || [ -n "$left_out" ] ||
  { cat "$build/clang-tidy.log"; count=1; }
echo "clang-tidy: $([ "$count" -eq 0 ] && echo 'no finding' || echo "$count findings above"), $(($(date +%s) - start)) s"
failed=$([ "$count" -eq 0 ] && echo 0 || echo 1)

echo "== cppcheck"
start=$(date +%s)
status=0
cppcheck --project="$build/cppcheck/compile_commands.json" -j "$jobs" --std=c++20 --quiet \
  --enable=warning,performance,portability --library=qt --library=googletest --inline-suppr \
  --suppress=missingIncludeSystem --error-exitcode=1 || status=$?
echo "cppcheck: $([ $status -eq 0 ] && echo 'no finding' || echo 'findings above'), $(($(date +%s) - start)) s"
[ $failed -eq 0 ] && [ $status -eq 0 ]
