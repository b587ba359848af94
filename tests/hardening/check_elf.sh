#!/usr/bin/env bash
# Fails unless each ELF program given carries the protections of a hardened
# build, read from its headers and dynamic symbols with readelf:
#
#   check_elf.sh [--no-fortify] PROGRAM...
#
# --no-fortify skips fortification, which unoptimized builds cannot have.
set -uo pipefail

fortify=1
if [ "${1:-}" = --no-fortify ]; then
  fortify=0
  shift
fi

failures=0
fail() {
  echo "$1: $2"
  failures=$((failures + 1))
}

check() {
  local program=$1 header dynamic segments symbols
  header=$(readelf -hW "$program") || { fail "$program" "not an ELF file"; return; }
  dynamic=$(readelf -dW "$program")
  segments=$(readelf -lW "$program")
  symbols=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { print $8 }')

  grep -q 'Type:.*DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" ||
    fail "$program" "not position-independent (PIE)"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$program" "no read-only relocations (RELRO)"
  grep -Eq '\(FLAGS\).*BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" ||
    fail "$program" "no immediate binding (BIND_NOW)"
  grep -Eq 'GNU_STACK.* RW +0x' <<<"$segments" || fail "$program" "executable stack"
  awk '$1 == "LOAD" && $7 ~ /W/ && $7 ~ /E/ { found = 1 } END { exit !found }' <<<"$segments" &&
    fail "$program" "a writable and executable segment"
  grep -q '^__stack_chk_fail@' <<<"$symbols" || fail "$program" "no stack protector"
  if [ $fortify -eq 1 ]; then
    grep -Eq '^__[a-z_0-9]+_chk@' <<<"$(grep -v '^__stack_chk_fail@' <<<"$symbols")" ||
      fail "$program" "no fortified C library calls"
  fi
}

[ $# -gt 0 ] || { echo "usage: $0 [--no-fortify] PROGRAM..." >&2; exit 2; }
for program in "$@"; do check "$program"; done
echo "$# programs checked, $failures protections missing"
[ $failures -eq 0 ]
