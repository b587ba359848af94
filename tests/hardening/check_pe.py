#!/usr/bin/env python3
"""Fails unless each Windows program given carries the protections of a
hardened build:

  check_pe.py OBJDUMP PROGRAM...

From `objdump -p`: address-space randomisation with 64-bit addresses
(DYNAMIC_BASE, HIGH_ENTROPY_VA), data execution prevention (NX_COMPAT) and
no link time in the header. From the section table: no section both
writable and executable. From the symbol table (programs as built, not
stripped): the stack protector.
"""
import re
import struct
import subprocess
import sys

REQUIRED = {0x0020: 'HIGH_ENTROPY_VA', 0x0040: 'DYNAMIC_BASE', 0x0100: 'NX_COMPAT'}
SCN_MEM_EXECUTE = 0x20000000
SCN_MEM_WRITE = 0x80000000


def pe_header(data):
    """The offset of a PE image's signature."""
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        raise ValueError('not a PE image')
    return pe


def link_time(data):
    return struct.unpack_from('<I', data, pe_header(data) + 8)[0]


def sections(data):
    """(name, characteristics) of each section of a PE image."""
    pe = pe_header(data)
    count, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
    table = pe + 24 + optional_size
    for i in range(count):
        entry = table + 40 * i
        name = data[entry:entry + 8].rstrip(b'\0').decode('ascii', 'replace')
        yield name, struct.unpack_from('<I', data, entry + 36)[0]


def check(objdump, program):
    missing = []
    headers = subprocess.run([objdump, '-p', program], check=True, capture_output=True,
                             text=True).stdout
    found = re.search(r'^DllCharacteristics\s+([0-9a-fA-F]+)', headers, re.M)
    flags = int(found.group(1), 16) if found else 0
    missing += [f'no {name}' for bit, name in REQUIRED.items() if not flags & bit]
    with open(program, 'rb') as file:
        data = file.read()
    if link_time(data):
        missing.append(f'a link time in the header ({link_time(data)})')
    missing += [f'section {name} writable and executable' for name, flags in sections(data)
                if flags & SCN_MEM_EXECUTE and flags & SCN_MEM_WRITE]
    symbols = subprocess.run([objdump, '-t', program], check=True, capture_output=True,
                             text=True).stdout
    if not re.search(r'\s__stack_chk_fail$', symbols, re.M):
        missing.append('no stack protector (__stack_chk_fail)')
    for what in missing:
        print(f'{program}: {what}')
    return len(missing)


def main():
    objdump, programs = sys.argv[1], sys.argv[2:]
    failures = sum(check(objdump, program) for program in programs)
    print(f'{len(programs)} programs checked, {failures} protections missing')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
