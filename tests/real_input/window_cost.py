#!/usr/bin/env python3
"""What the real window costs after hostile files, driven by real X input
(XTest, through xdotool) in a virtual X display of its own (Xvfb).

  window_cost.py PROGRAM OUT_FOLDER [--limit-ms 10] [--peak-mb 64] [--only cells|peaks]

cells: "Charger CSV" of a grid file whose one cell holds bytes 0x80-0xBF
(2 MB expanded from a 10 KB file through entities, and 30 MB written out),
the two saves (which write the whole cell: reported, not bounded), then
clicks, keys and a button; each action's processor time is read from
/proc/PID/schedstat (nanoseconds) and /proc/PID/stat (clock ticks) before it
and once the program is idle again, and must stay within --limit-ms.
peaks: the window loading 1 MiB files of each hostile family of the
reader's budget benchmark (tests/xml/hostile_xml_families.h, mirrored
below) and 1 MiB grid files; its peak resident size (VmHWM) must stay under
--peak-mb. Run it on the release program (make build): the sanitizers'
memory and time are not the user's. Prints a table; exit status 1 when a
figure passes its bound.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

from real_input import (BUTTONS, COL_WIDTH, GRID, Display, Linux, Program, StepFailed,
                        fixture_cells, fixture_grid_file, log)

TICK_NS = 1e9 / os.sysconf('SC_CLK_TCK')


# ---- the files --------------------------------------------------------------

def grid_file(text_attribute, head=b''):
    """A grid file of one data cell, (1, 1), whose text attribute is given."""
    return (b'<?xml version="1.0" encoding="UTF-8"?>\r\n' + head +
            b'<CONFIG>\r\n  <grid version="3">\r\n'
            b'    <saveoptions create="False" position="False" content="True"/>\r\n'
            b'    <content>\r\n      <cells cellcount="1">\r\n'
            b'        <cell1 column="1" row="1" text="' + text_attribute + b'"/>\r\n'
            b'      </cells>\r\n    </content>\r\n  </grid>\r\n</CONFIG>\r\n')


def continuation_bytes(count):
    return bytes(0x80 + i % 64 for i in range(count))


def entity_cell_file(expanded, size):
    """A file of about size bytes whose cell expands to expanded bytes 0x80-0xBF."""
    piece, fan = 1000, 40
    outer = expanded // (piece * fan)
    head = (b'<!DOCTYPE CONFIG [<!ENTITY a "' + continuation_bytes(piece) + b'">'
            b'<!ENTITY b "' + b'&a;' * fan + b'"><!ENTITY c "' + b'&b;' * outer + b'">]>\r\n')
    head += b'<!--' + b'p' * max(0, size - len(head) - 300) + b'-->\r\n'
    return grid_file(b'&c;', head)


def repeat(piece, times):
    return piece * max(0, times)


# The families of the reader's budget benchmark, generated as there.
def families(size):
    def defaults_times_elements():
        dtd = '<!DOCTYPE CONFIG [<!ATTLIST a' + ''.join(
            f" d{i} CDATA 'v'" for i in range(size // 32))
        return dtd + '>]><CONFIG>' + repeat('<a/>', size // 8) + '</CONFIG>'

    def entity_tree():
        dtd = "<!DOCTYPE CONFIG [<!ENTITY e0 '" + repeat('<a/>', size // 8) + "'>"
        for level in range(1, 5):
            dtd += f"<!ENTITY e{level} '" + repeat(f'&e{level - 1};', 10) + "'>"
        return dtd + ']><!--' + 'c' * (size // 2) + '--><CONFIG>&e4;</CONFIG>'

    def declarations_without_defaults():
        dtd, i = '<!DOCTYPE CONFIG [<!ATTLIST a', 0
        parts = [dtd]
        length = len(dtd)
        while length < size // 2:
            part = f' b{i} ID #IMPLIED'
            parts.append(part)
            length += len(part)
            i += 1
        return ''.join(parts) + '>]><CONFIG>' + repeat('<a/>', size // 8) + '</CONFIG>'

    def empty_entity_entries():
        body = repeat('&y;', size // 32)
        head = "<!DOCTYPE CONFIG [<!ENTITY z ''><!ENTITY y '" + repeat('&z;', 1000) + "'>]>"
        return head + ' ' * (size - min(size, len(head) + len(body) + 20)) + \
            '<CONFIG>' + body + '</CONFIG>'

    def entity_cell():
        cell = repeat('&t;', size // 43)
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE CONFIG [<!ENTITY t \''
                + 'x' * 4000 + "'>]>\n")
        grid = ('<CONFIG>\n  <grid version="3">\n    <saveoptions create="False" '
                'position="False" content="True"/>\n    <content>\n      <cells cellcount="1">'
                '\n        <cell1 column="1" row="1" text="' + cell +
                '"/>\n      </cells>\n    </content>\n  </grid>\n</CONFIG>\n')
        return head + ' ' * (size - min(size, len(head) + len(grid))) + grid

    return {
        'plain': lambda: '<CONFIG>' + repeat(
            '<cell1 column="1" row="2" text="1234"/>\r\n', size // 42) + '</CONFIG>',
        'defaults x elements': defaults_times_elements,
        'entity tree of elements': entity_tree,
        'whitespace run': lambda: '<CONFIG><a/>' + ' ' * size + '</CONFIG>',
        'mixed whitespace': lambda: '<CONFIG><a></a>' + repeat(' \t\r\n', size // 4) +
        '</CONFIG>',
        'deep nesting': lambda: repeat('<a>', size // 7) + repeat('</a>', size // 7),
        'many siblings': lambda: '<CONFIG>' + repeat('<a/>', size // 4) + '</CONFIG>',
        'long names': lambda: '<CONFIG><' + 'n' * (size // 2) + ' ' + 'v' * (size // 2) +
        "='1'/></CONFIG>",
        'declarations w/o default': declarations_without_defaults,
        'empty entity entries': empty_entity_entries,
        'entity cell': entity_cell,
        'alternating whitespace': lambda: '<CONFIG><a/>' + repeat(' \t', size // 2) +
        '</CONFIG>',
        'dense defaults': lambda: ('<!DOCTYPE CONFIG [<!ATTLIST a x CDATA "1" y CDATA "2">]>\n'
                                   '<CONFIG>\n' + repeat('<a/>\n', size // 5) + '</CONFIG>\n'),
    }


def grid_files(size):
    """Legitimate grid files of about size bytes: long cells, many cells."""
    cells = fixture_cells()
    long_text = 'x' * (size // len(cells))
    many = fixture_grid_file({cell: long_text for cell in cells})
    return {'grid, 204 long cells': many,
            'grid, one cell of 1 MiB': grid_file(b'y' * size),
            'a character between tags': b'<CONFIG>' + b'x<a/>' * (size // 5) + b'</CONFIG>',
            'open tags': b'<a>' * (size // 3)}


# ---- the process's figures --------------------------------------------------

def cpu(pid):
    """(nanoseconds on a processor, clock ticks of user and system time)."""
    with open(f'/proc/{pid}/schedstat') as schedstat:
        ns = int(schedstat.read().split()[0])
    with open(f'/proc/{pid}/stat') as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return ns, int(fields[11]) + int(fields[12])


def peak_kib(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    raise StepFailed('no VmHWM')


def wait_idle(pid, seconds=60):
    """The processor time once it has not grown for 0.3 s."""
    deadline = time.monotonic() + seconds
    last, still = cpu(pid), 0
    while still < 3:
        if time.monotonic() > deadline:
            raise StepFailed(f'the program is still busy {seconds} s later')
        time.sleep(0.1)
        now = cpu(pid)
        still = still + 1 if now[0] == last[0] else 0
        last = now
    return last


# ---- the runs ---------------------------------------------------------------

def dialog_title():
    """The error dialog's title: the program's file name."""
    return os.path.splitext(os.path.basename(program_path))[0]


def cell_centre(col, row, row_height):
    return GRID[0] + 2 + col * COL_WIDTH + COL_WIDTH // 2, GRID[1] + 2 + row * row_height + 8


def button_centre(name):
    left, top = BUTTONS[name]
    return left + 60, top + 12


def load(program, data):
    open(os.path.join(program.folder, 'Classeur1.csv'), 'wb').write(data)
    before = wait_idle(program.process.pid)
    program.click(*button_centre('Charger CSV'))
    after = wait_idle(program.process.pid)
    return (after[0] - before[0]) / 1e6


def saves(program, label, cell_bytes):
    """The two saves write the whole cell, so their time grows with it: they
    are reported, not bounded. The export proves the cell was loaded."""
    failures = []
    for button, name in (('Sauvegarder CSV', 'griddata.csv'), ('Sauvegarder XML', 'Grille.XML')):
        before = wait_idle(program.process.pid)
        program.click(*button_centre(button))
        after = wait_idle(program.process.pid)
        size = len(program.file(name) or b'')
        log(f'{label:34} {button + " (not bounded)":26} {(after[0] - before[0]) / 1e6:8.2f} ms'
            f'  {name}: {size} bytes')
        if size < cell_bytes:
            failures.append(f'{label}: {name} holds {size} bytes, not the cell')
    return failures


def cell_actions(program, label, limit_ms):
    """Each action's processor time in ms; the failures."""
    display, pid, failures = program.display, program.process.pid, []
    row_height = 24
    clicks = [('click on the cell', cell_centre(1, 1, row_height)),
              ('click on another cell', cell_centre(2, 3, row_height)),
              ('click on the cell again', cell_centre(1, 1, row_height)),
              ('click on a header', cell_centre(2, 0, row_height))]
    keys = ['Down', 'Up', 'Right', 'Left', 'shift+Down', 'ctrl+a', 'Next', 'Prior', 'Home',
            'Tab', 'shift+Tab']
    actions = [(name, lambda at=at: program.click(*at)) for name, at in clicks]
    actions += [(f'key {key}', lambda key=key: display.key(key)) for key in keys]
    actions.append(('button Remplissage',
                    lambda: program.click(*button_centre('Remplissage'))))
    for name, act in actions:
        before = wait_idle(pid)
        act()
        after = wait_idle(pid)
        ms = (after[0] - before[0]) / 1e6
        ticks = after[1] - before[1]
        bad = ms > limit_ms
        log(f'{label:34} {name:26} {ms:8.2f} ms  {ticks:3d} ticks{"  <-- FAILS" if bad else ""}')
        if bad:
            failures.append(f'{label}: {name} took {ms:.1f} ms')
    if display.windows(dialog_title()):
        failures.append(f'{label}: an error dialog is open')
    return failures


def run_program(display, out, body):
    folder = tempfile.mkdtemp(prefix='mf-window-cost-')
    program = Program(Linux(program_path), display, folder, out)
    try:
        program.start()
        return body(program)
    finally:
        program.kill()
        shutil.rmtree(folder, ignore_errors=True)


def cells(display, out, limit_ms):
    failures = []
    files = [('2 MB of 0x80-0xBF from 10 KB', 2_000_000, entity_cell_file(2_000_000, 10_000)),
             ('30 MB of 0x80-0xBF', 30_000_000, grid_file(continuation_bytes(30_000_000))),
             ('2 MB of ASCII, for comparison', 2_000_000, grid_file(b'x' * 2_000_000))]
    for label, cell_bytes, data in files:
        def body(program, label=label, cell_bytes=cell_bytes, data=data):
            ms = load(program, data)
            log(f'{label:34} {"Charger CSV (" + str(len(data)) + " bytes)":26} {ms:8.2f} ms')
            return saves(program, label, cell_bytes) + cell_actions(program, label, limit_ms)
        failures += run_program(display, out, body)
    return failures


def peaks(display, out, peak_mb):
    failures = []
    size = 1 << 20
    files = {name: make().encode() for name, make in families(size).items()}
    files.update(grid_files(size))
    files = {'no file loaded': None, **files}
    for name, data in files.items():
        def body(program, data=data):
            if data is not None:
                load(program, data)
            return peak_kib(program.process.pid), bool(program.display.windows(dialog_title()))
        kib, dialog = run_program(display, out, body)
        bad = kib / 1024 >= peak_mb
        log(f'{name:28} {len(data or b""):9d} bytes  peak {kib / 1024:6.1f} MB'
            f'{"  (error dialog)" if dialog else ""}{"  <-- FAILS" if bad else ""}')
        if bad:
            failures.append(f'{name}: peak {kib / 1024:.1f} MB')
    return failures


def main():
    global program_path
    parser = argparse.ArgumentParser()
    parser.add_argument('program')
    parser.add_argument('out')
    parser.add_argument('--limit-ms', type=float, default=10)
    parser.add_argument('--peak-mb', type=float, default=64)
    parser.add_argument('--only', choices=['cells', 'peaks'])
    options = parser.parse_args()
    program_path = os.path.abspath(options.program)
    out = os.path.abspath(options.out)
    os.makedirs(out, exist_ok=True)
    display = Display('none')
    failures = []
    try:
        if options.only != 'peaks':
            failures += cells(display, out, options.limit_ms)
        if options.only != 'cells':
            failures += peaks(display, out, options.peak_mb)
    finally:
        display.close()
    for failure in failures:
        log('FAILED ' + failure)
    log(f'window cost: {len(failures)} failures')
    return 1 if failures else 0


program_path = None

if __name__ == '__main__':
    sys.exit(main())
