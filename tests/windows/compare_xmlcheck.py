#!/usr/bin/env python3
"""Runs the Linux xmlcheck and xmlcheck.exe under Wine on the same files and
fails on any difference in their output bytes or exit status.

  compare_xmlcheck.py LINUX_XMLCHECK WINE WINDOWS_XMLCHECK [SUITE_FOLDER]

The files: a handful made here (names outside ASCII, a missing file, a
folder, rejected encodings), and every 20th file of the XML conformance
suite when SUITE_FOLDER holds it. No name may be a Windows device name:
nul.xml, for one, is the NUL device there.
"""
import os
import subprocess
import sys
import tempfile

GRID = ('<?xml version="1.0" encoding="UTF-8"?>\r\n<CONFIG>\r\n  <grid version="3">\r\n'
        '  </grid>\r\n</CONFIG>\r\n').encode()

HANDFUL = {
    '\u00e9-name.xml': GRID,
    '\u540d\u524d.xml': b'<CONFIG><grid></CONFIG>',
    'bad.xml': b'<a>',
    'utf16.xml': '\ufeff<a/>'.encode('utf-16-le'),
    'cp1252.xml': b'<?xml version="1.0" encoding="windows-1252"?><a/>',
    'lt-in-value.xml': b'<a b="<"/>',
    'nul-byte.xml': b'<a>\0</a>',
    'empty.xml': b'',
}


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, capture_output=True, timeout=60)
    return result.returncode, result.stdout


def main():
    linux, wine, windows = sys.argv[1:4]
    suite = sys.argv[4] if len(sys.argv) > 4 else ''
    cases = []  # (folder, arguments)
    with tempfile.TemporaryDirectory() as folder:
        for name, data in HANDFUL.items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)
        os.mkdir(os.path.join(folder, 'folder.xml'))
        for name in [*HANDFUL, 'folder.xml', 'missing.xml']:
            cases += [(folder, [name]), (folder, ['--strict', name])]
        cases.append((folder, []))

        sample = []
        if suite and os.path.isdir(suite):
            for root, dirs, files in os.walk(suite):
                dirs.sort()
                sample += [os.path.relpath(os.path.join(root, f), suite)
                           for f in sorted(files) if f.endswith('.xml')]
        cases += [(suite, [name]) for name in sample[::20]]

        differ = 0
        for cwd, arguments in cases:
            expected = run([linux, *arguments], cwd)
            got = run([wine, windows, *arguments], cwd)
            if got != expected:
                differ += 1
                print(f'differs: {arguments}\n  Linux: {expected}\n  Wine:  {got}')
        print(f'xmlcheck: {len(cases)} runs compared ({len(sample[::20])} from the suite), '
              f'{differ} differ')
        return 1 if differ else 0


if __name__ == '__main__':
    sys.exit(main())
