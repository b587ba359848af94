#!/usr/bin/env python3
"""Checks a built monformulaire.exe as Windows sees it: a GUI-subsystem
program (no console window), the icon group MAINICON in the sizes Windows
uses, version information (VERSION if given, else any MAJOR.MINOR.BUILD.0;
the publisher, copyright and description), and a manifest that asks for the common
controls 6 (the task dialog) and per-monitor DPI awareness.

  check_program.py OBJDUMP PROGRAM [VERSION]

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
    expected = re.escape(sys.argv[3]) if len(sys.argv) > 3 else r'\d+\.\d+\.\d+\.0'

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
    for key, value in (('FileVersion', expected), ('ProductVersion', expected),
                       ('ProductName', 'Mon Formulaire'), ('FileDescription', 'Mon Formulaire'),
                       ('CompanyName', 'Les développeurs de Mon Formulaire'),
                       ('LegalCopyright', r'Copyright © \d{4} Les développeurs de Mon Formulaire, licence MIT'),
                       ('OriginalFilename', r'monformulaire\.exe')):
        check(re.search(key + r'\x00+' + value + r'\x00', version) is not None,
              f'version information lacks {key} {value}')
    found = re.search(r'FileVersion\x00+([^\x00]*)', version)

    manifest = output(['wrestool', '-x', '--raw', '--type=24', program]).decode('utf-8', 'replace')
    check('Microsoft.Windows.Common-Controls' in manifest and 'version="6.0.0.0"' in manifest,
          'manifest lacks the common controls 6')
    check('PerMonitorV2' in manifest, 'manifest lacks per-monitor DPI awareness')

    print(f'{program}: GUI subsystem, icon sizes {sorted(sizes)}, '
          f'version {found.group(1) if found else None}, manifest: {len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
