#!/usr/bin/env python3
"""Checks a built monformulaire.exe as Windows sees it: a GUI-subsystem
program (no console window), the icon group MAINICON in the sizes Windows
uses, version information, and a manifest that asks for the common
controls 6 (the task dialog) and per-monitor DPI awareness.

  check_program.py OBJDUMP PROGRAM

Reads the resources with wrestool (icoutils).
"""
import re
import struct
import subprocess
import sys

WINDOWS_SIZES = {16, 24, 32, 48, 256}


def output(command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def main():
    objdump, program = sys.argv[1:3]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)
            print('FAILED: ' + what)

    headers = output([objdump, '-p', program]).decode()
    subsystem = re.search(r'^Subsystem\s+\S+\s+(.*)$', headers, re.M)
    check(subsystem and subsystem.group(1) == '(Windows GUI)',
          f'subsystem {subsystem.group(1) if subsystem else None}, not (Windows GUI)')

    listing = output(['wrestool', '-l', program]).decode()
    check("--type=14 --name='MAINICON'" in listing, f'no icon group MAINICON in:\n{listing}')
    icon = output(['wrestool', '-x', '--type=14', '--name=MAINICON', program])
    count = struct.unpack_from('<H', icon, 4)[0] if len(icon) >= 6 else 0
    sizes = {icon[6 + 16 * i] or 256 for i in range(count)}
    check(WINDOWS_SIZES <= sizes, f'icon sizes {sorted(sizes)} lack {sorted(WINDOWS_SIZES - sizes)}')

    version = output(['wrestool', '-x', '--raw', '--type=16', program]).decode('utf-16-le', 'replace')
    for key, value in (('FileVersion', '1.0.0.0'), ('ProductName', 'Mon Formulaire'),
                       ('OriginalFilename', 'monformulaire.exe')):
        check(re.search(key + r'\x00+' + re.escape(value), version) is not None,
              f'version information lacks {key} {value}')

    manifest = output(['wrestool', '-x', '--raw', '--type=24', program]).decode('utf-8', 'replace')
    check('Microsoft.Windows.Common-Controls' in manifest and 'version="6.0.0.0"' in manifest,
          'manifest lacks the common controls 6')
    check('PerMonitorV2' in manifest, 'manifest lacks per-monitor DPI awareness')

    print(f'{program}: GUI subsystem, icon sizes {sorted(sizes)}, version 1.0.0.0, manifest: '
          f'{len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
