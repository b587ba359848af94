#!/usr/bin/env python3
"""The release program driven as a user drives it: real X input (XTest,
through xdotool) in a virtual X display of its own, with and without a
window manager. The same user steps run the Linux program on Qt's xcb
platform and the Windows program under Wine.

  real_input.py OUT_FOLDER [--linux PROGRAM] [--wine WINE EXE --probe PROBE_EXE]
                [--prefix WINEPREFIX] [--managers none,openbox] [--linux-managers none]

Each run works in an empty scratch folder. Screenshots of the window and of
the error dialog, and the files each run wrote, are left in OUT_FOLDER; a
failing step is named with what it saw. Every wait is bounded and the whole
suite runs under a watchdog, so a hung window fails a step, not the caller.
With both programs given, the files of the Wine runs must be those of the
Linux runs byte for byte.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

TITLE = 'Mon Formulaire'
DIALOG_TITLE = 'monformulaire'
MISSING = ("Grid file doesn't exist.\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
           'Press Cancel to kill the program.')
STEP_SECONDS = 90
SCREEN = (1440, 900)


class StepFailed(Exception):
    pass


class Watchdog(Exception):
    pass


def log(text):
    print(text, flush=True)


def wait_for(what, condition, seconds=10.0, interval=0.1):
    """The condition's first true value, or a failure naming what was awaited."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise StepFailed(f'{what}: not seen within {seconds:g} s')
        time.sleep(interval)


def expect(condition, what):
    if not condition:
        raise StepFailed(what)


# The fixed grid that "Charger CSV" loads: the shape of a fill with values
# chosen here, so that every platform saves the same bytes from it.
def fixture_cells():
    cells = {}
    for col in range(1, 4):
        cells[(col, 0)] = str(col)
    for row in range(1, 51):
        cells[(0, row)] = str(row)
        for col in range(1, 4):
            cells[(col, row)] = str((row * 7919 + col * 104729) % 10000 + 1)
    return cells


def fixture_grid_file(cells):
    ordered = sorted(cells, key=lambda cell: (cell[0], cell[1]))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<CONFIG>', '  <grid version="3">',
             '    <saveoptions create="False" position="False" content="True"/>',
             '    <content>', f'      <cells cellcount="{len(ordered)}">']
    for number, (col, row) in enumerate(ordered, 1):
        lines.append(f'        <cell{number} column="{col}" row="{row}" '
                     f'text="{cells[(col, row)]}"/>')
    lines += ['      </cells>', '    </content>', '  </grid>', '</CONFIG>', '']
    return '\r\n'.join(lines).encode()


def fixture_csv(cells):
    rows = [','.join(cells.get((col, row), '') for col in range(4)) for row in range(1, 51)]
    return ''.join(row + '\r\n' for row in rows).encode()


def grid_file_cells(path):
    """The cells of a saved grid file, as {(col, row): text}."""
    root = ElementTree.parse(path).getroot()
    found = {}
    for cell in root.iter():
        if re.fullmatch(r'cell\d+', cell.tag):
            found[(int(cell.get('column')), int(cell.get('row')))] = cell.get('text')
    return found


class Display:
    """A virtual X display of its own, with openbox or no window manager."""

    def __init__(self, manager):
        self.manager = manager
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', f'{SCREEN[0]}x{SCREEN[1]}x24',
             '-nolisten', 'tcp'], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise StepFailed('Xvfb gave no display')
        self.env = dict(os.environ, DISPLAY=':' + number)
        self.env.pop('WAYLAND_DISPLAY', None)
        self.wm = None
        if manager == 'openbox':
            self.wm = subprocess.Popen(['openbox', '--sm-disable'], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Its check window comes early; the desktop names come once it
            # manages windows.
            wait_for('openbox on the display',
                     lambda: 'not found' not in self.x(['xprop', '-root', '_NET_DESKTOP_NAMES']),
                     20)
            time.sleep(1)

    def close(self):
        for process in (self.wm, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()

    def x(self, command, check=False):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=20)
        if check and result.returncode != 0:
            raise StepFailed(f'{" ".join(command)}: {result.stderr.decode(errors="replace")}')
        return result.stdout.decode('utf-8', 'replace')

    def key(self, *keys):
        # XTest events to whatever holds the X focus, as a keyboard gives them.
        for key in keys:
            self.x(['xdotool', 'key', '--delay', '60', key], check=True)
            time.sleep(0.25)

    def click(self, x, y):
        self.x(['xdotool', 'mousemove', str(x), str(y)], check=True)
        time.sleep(0.1)
        self.x(['xdotool', 'click', '1'], check=True)
        time.sleep(0.4)

    def windows(self, title):
        found = self.x(['xdotool', 'search', '--onlyvisible', '--name', f'^{re.escape(title)}$'])
        return [int(w) for w in found.split()]

    def geometry(self, window):
        """The window's (x, y, width, height) on the screen, its frame left out."""
        info = self.x(['xwininfo', '-id', str(window)])
        field = lambda name: int(re.search(name + r':\s+(-?\d+)', info).group(1))
        return (field('Absolute upper-left X'), field('Absolute upper-left Y'), field('Width'),
                field('Height'))

    def frame_extents(self, window):
        text = self.x(['xprop', '-id', str(window), '_NET_FRAME_EXTENTS'])
        numbers = [int(n) for n in re.findall(r'\d+', text.split('=', 1)[-1])] if '=' in text else []
        return numbers if len(numbers) == 4 else [0, 0, 0, 0]

    def screenshot(self, path, box=None):
        self.x(['import', '-window', 'root', path], check=True)
        if box:
            x, y, width, height = box
            subprocess.run(['convert', path, '-crop', f'{width}x{height}+{x}+{y}', '+repage', path],
                           check=True, timeout=30)

    def clipboard(self):
        result = subprocess.run(['xclip', '-o', '-selection', 'clipboard', '-target', 'UTF8_STRING'],
                                env=self.env, capture_output=True, timeout=10)
        return result.stdout.decode('utf-8', 'replace') if result.returncode == 0 else None

    def clear_clipboard(self):
        subprocess.run(['xclip', '-selection', 'clipboard', '-i'], input=b'', env=self.env,
                       timeout=10, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pixel_column(path, x, top, bottom):
    """The colours of one column of a screenshot, top to bottom."""
    out = subprocess.run(['convert', path, '-crop', f'1x{bottom - top}+{x}+{top}', '+repage',
                          '-depth', '8', 'txt:-'], capture_output=True, check=True, timeout=30)
    return re.findall(r'#([0-9A-Fa-f]{6})', out.stdout.decode())


class Program:
    """One run of the program, Linux or Windows, in its own folder."""

    def __init__(self, platform, display, folder, out):
        self.platform = platform
        self.display = display
        self.folder = folder
        self.out = out
        self.process = None

    def start(self):
        for attempt in (1, 2):
            with open(os.path.join(self.out, 'program-output.txt'), 'ab') as output:
                self.process = subprocess.Popen(self.platform.command(), cwd=self.folder,
                                                env=self.platform.env(self.display),
                                                stdout=output, stderr=output,
                                                start_new_session=True)
            try:
                self.window = wait_for('the window "Mon Formulaire"',
                                       lambda: self.process.poll() is None and
                                       (self.display.windows(TITLE) or [None])[0],
                                       self.platform.start_seconds, 0.25)
                break
            except StepFailed as failure:
                # Under Wine a start now and then brings no window (the
                # program still runs, or has ended with status 1).
                status = self.process.poll()
                self.kill()
                if attempt == 2:
                    raise StepFailed(f'{failure} (exit status {status})')
                log(f'   no window after {self.platform.start_seconds} s (exit status {status}); '
                    'the program is started once more')
        # Painted and ready for input once the X focus is in the window.
        time.sleep(self.platform.settle_seconds)
        self.origin = self.platform.client_origin(self.display, self.window)
        try:
            wait_for('the X focus in the window', self.focused, 3)
        except StepFailed:
            # Without a window manager nothing may give it the focus: a user
            # moves the pointer into the window, or clicks on its empty part.
            log('   the window lacks the X focus: the pointer goes to its empty part')
            self.display.x(['xdotool', 'mousemove', *map(str, self.at(900, 500))], check=True)
            time.sleep(0.3)
            if not self.focused():
                log('   still no focus: a click there')
                self.display.click(*self.at(900, 500))
            wait_for('the X focus in the window after a click', self.focused, 5)

    def focused(self):
        windows = self.platform.focus_windows(self.display, self.window)
        focus = self.display.x(['xdotool', 'getwindowfocus', '-f']).strip()
        if focus == '1':
            # PointerRoot, what an X server without a window manager keeps:
            # keys go to the window under the pointer.
            pointer = self.display.x(['xdotool', 'getmouselocation', '--shell'])
            found = re.search(r'WINDOW=(\d+)', pointer)
            return bool(found) and int(found.group(1)) in windows
        return focus.isdigit() and int(focus) in windows

    def alive(self):
        return self.process.poll() is None

    def wait_exit(self, seconds=15):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise StepFailed(f'the program still runs {seconds} s later')

    def kill(self):
        if self.process and self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait(10)

    def at(self, x, y):
        """Screen point of a client-area point of the main window."""
        return self.origin[0] + x, self.origin[1] + y

    def click(self, x, y):
        self.display.click(*self.at(x, y))

    def click_button(self, name):
        left, top = BUTTONS[name]
        self.click(left + 60, top + 12)

    def file(self, name):
        path = os.path.join(self.folder, name)
        return open(path, 'rb').read() if os.path.exists(path) else None

    def wait_file(self, name, previous=None):
        """The file's bytes once it exists and differs from previous."""
        def written():
            data = self.file(name)
            return data if data is not None and data != previous else None
        data = wait_for(f'{name} written', written)
        time.sleep(0.3)
        return self.file(name)

    def dialog(self):
        return wait_for(f'the error dialog "{DIALOG_TITLE}"',
                        lambda: (self.display.windows(DIALOG_TITLE) or [None])[0], 15)

    def window_box(self):
        x, y, width, height = self.display.geometry(self.window)
        left, right, top, bottom = self.display.frame_extents(self.window)
        return x - left, y - top, width + left + right, height + top + bottom


# The buttons' places in the window's client area (the stored layout).
BUTTONS = {'Sauvegarder XML': (344, 16), 'Sauvegarder CSV': (344, 64),
           'Charger CSV': (344, 112), 'Fermer': (344, 160), 'Remplissage': (344, 200)}
GRID = (40, 8)
COL_WIDTH = 64


class Linux:
    name = 'linux'
    x_line_end = '\r\n'
    start_seconds = 20
    settle_seconds = 0.5

    def __init__(self, program):
        self.program = program

    def command(self):
        return [self.program]

    def env(self, display):
        env = dict(display.env, QT_QPA_PLATFORM='xcb')
        env.pop('QT_QPA_PLATFORMTHEME', None)
        return env

    def client_origin(self, display, window):
        return display.geometry(window)[:2]

    def focus_windows(self, display, window):
        return {window}

    def dialog_text(self, program, dialog):
        # Ctrl+C in the dialog copies its text; read back from the X side.
        program.display.clear_clipboard()
        program.display.key('ctrl+c')
        text = wait_for('the dialog text on the clipboard', program.display.clipboard, 5)
        return text.replace('\n', '\r\n')

    def prepare(self, display):
        pass

    def finish(self, display):
        pass


class Wine:
    name = 'wine'
    # Wine hands text to the X clipboard with LF line ends.
    x_line_end = '\n'
    start_seconds = 40
    settle_seconds = 2.0

    def __init__(self, wine, exe, probe, prefix):
        self.wine, self.exe, self.probe, self.prefix = wine, exe, probe, prefix

    def command(self):
        return [self.wine, self.exe]

    def env(self, display):
        return dict(display.env, WINEPREFIX=self.prefix, WINEDEBUG='-all',
                    WINEDLLOVERRIDES='mscoree,mshtml=', LANG='C.UTF-8')

    def prepare(self, display):
        # A prefix of its own; its server and services are started again on
        # each display, so that the clipboard and the desktop follow it.
        env = self.env(display)
        subprocess.run(['wineserver', '-k'], env=env, capture_output=True, timeout=60)
        subprocess.run(['wineserver', '-w'], env=env, capture_output=True, timeout=60)
        if not os.path.exists(os.path.join(self.prefix, 'system.reg')):
            log('   Wine prefix (about 15 s)')
            subprocess.run(['wineboot', '-i'], env=env, capture_output=True, timeout=300)
            subprocess.run(['wineserver', '-w'], env=env, capture_output=True, timeout=120)
        subprocess.run([self.wine, 'cmd', '/c', 'exit'], env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=120)

    def finish(self, display):
        subprocess.run(['wineserver', '-k'], env=self.env(display), capture_output=True, timeout=60)

    def probe_lines(self, display, *arguments):
        result = subprocess.run([self.wine, self.probe, *arguments], env=self.env(display),
                                capture_output=True, timeout=60)
        return result.stdout.decode('utf-8', 'replace').splitlines()

    def client_origin(self, display, window):
        # The window's client area on the screen, from Windows' side.
        for line in self.probe_lines(display, 'client', TITLE):
            if line.startswith('client: '):
                x, y = line[8:].split()
                return int(x), int(y)
        raise StepFailed('the probe found no client area of "Mon Formulaire"')

    def focus_windows(self, display, window):
        # Wine gives the focus to the window's X window or to a child of it.
        tree = display.x(['xwininfo', '-children', '-id', str(window)])
        return {window} | {int(w, 16) for w in re.findall(r'^\s+(0x[0-9a-f]+)', tree, re.M)}

    def dialog_text(self, program, dialog):
        # The task dialog's texts, read from its controls.
        lines = self.probe_lines(program.display, 'texts', DIALOG_TITLE)
        texts = [line[6:] for line in lines if line.startswith('text: ')]
        return '\n'.join(texts) if texts else ''


# Steps that only look: the steps after them still run when they fail.
LOOKS_ONLY = {'the grid keeps its row colours while the dialog is open'}


class Suite:
    def __init__(self):
        self.failures = []
        self.step = None

    def run(self, label, steps, *arguments):
        log(f'== {label}')
        for name, action in steps:
            self.step = f'{label}: {name}'
            started = time.monotonic()
            signal.alarm(STEP_SECONDS)
            try:
                action(*arguments)
            except (StepFailed, Watchdog, subprocess.TimeoutExpired) as failure:
                signal.alarm(0)
                self.failures.append(f'{self.step}: {failure}')
                log(f'FAILED {self.step}: {failure}')
                if isinstance(failure, StepFailed) and name in LOOKS_ONLY:
                    continue
                return False
            signal.alarm(0)
            log(f'   ok   {name} ({time.monotonic() - started:.1f} s)')
        return True


def on_alarm(_signal, _frame):
    raise Watchdog(f'watchdog: no progress for {STEP_SECONDS} s')


# ---- the user's steps ----------------------------------------------------

def session_steps(program, results, label):
    state = {}
    display = program.display
    shots = os.path.join(results, label)

    def start():
        expect(os.listdir(program.folder) == [], 'the folder is not empty')
        program.start()
        display.screenshot(os.path.join(shots, 'window-start.png'), program.window_box())
        # The grid's rows as drawn while the window is active: column 3's right edge.
        x, y = program.at(GRID[0] + 2 + 4 * COL_WIDTH - 8, GRID[1] + 30)
        display.screenshot(os.path.join(shots, 'screen-active.png'))
        state['strip'] = (x, y, y + 400)
        state['active_rows'] = pixel_column(os.path.join(shots, 'screen-active.png'), x, y, y + 400)

    def tab_space_saves_xml():
        display.key('Tab', 'space')
        data = program.wait_file('Grille.XML')
        expect(data.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\r\n<CONFIG>'),
               f'Grille.XML starts {data[:50]!r}')
        expect(sorted(os.listdir(program.folder)) == ['Grille.XML'],
               f'files after the first Tab and Space: {sorted(os.listdir(program.folder))}')

    def tab_return_saves_csv():
        display.key('Tab', 'Return')
        data = program.wait_file('griddata.csv')
        expect(data == b',,,\r\n' * 50, f'griddata.csv of the empty grid starts {data[:40]!r}')

    def tab_space_opens_dialog():
        display.key('Tab', 'space')
        state['dialog'] = dialog = program.dialog()
        title = display.x(['xdotool', 'getwindowname', str(dialog)]).strip()
        expect(title == DIALOG_TITLE, f'dialog title {title!r}')
        box = display.geometry(dialog)
        left, right, top, bottom = display.frame_extents(dialog)
        display.screenshot(os.path.join(shots, 'dialog.png'),
                           (box[0] - left, box[1] - top, box[2] + left + right,
                            box[3] + top + bottom))

    def rows_keep_their_colours():
        display.screenshot(os.path.join(shots, 'screen-inactive.png'))
        x, top_y, bottom_y = state['strip']
        inactive = pixel_column(os.path.join(shots, 'screen-inactive.png'), x, top_y, bottom_y)
        expect(inactive == state['active_rows'],
               'the grid rows change colour while the dialog is open: '
               f'{sorted(set(state["active_rows"]))} before, {sorted(set(inactive))} with it')
        expect(len(set(inactive)) >= 3, f'no alternate rows in {sorted(set(inactive))}')

    def dialog_reads_its_text():
        text = program.platform.dialog_text(program, state['dialog'])
        wanted = [line for line in MISSING.split('\r\n') if line]
        seen = [line for line in re.split(r'\r?\n', text) if line]
        expect(all(line in seen for line in wanted), f'dialog text {text!r}')

    def alt_o_answers_ok():
        display.key('alt+o')
        wait_for('the dialog closed after Alt+O', lambda: not display.windows(DIALOG_TITLE), 5)
        time.sleep(0.5)
        expect(program.alive(), 'the program ended after Alt+O')
        expect(display.windows(TITLE), 'the window is gone after Alt+O')

    def tab_tab_space_fills():
        before = program.file('Grille.XML')
        # Charger CSV keeps the focus after the dialog: Fermer, then Remplissage.
        display.key('Tab', 'Tab', 'space', 'Tab', 'Tab', 'Return')
        # Remplissage, then the grid and Sauvegarder XML.
        cells = grid_file_cells_from(program.wait_file('Grille.XML', before), program)
        expect([cells.get((col, 0)) for col in range(1, 4)] == ['1', '2', '3'],
               f'header row after Remplissage: {[cells.get((c, 0)) for c in range(4)]}')
        expect([cells.get((0, row)) for row in range(1, 51)] == [str(r) for r in range(1, 51)],
               'row numbers after Remplissage: '
               f'{[cells.get((0, r)) for r in range(1, 51)][:5]}...')
        values = [cells.get((col, row)) for row in range(1, 51) for col in range(1, 4)]
        expect(all(v is not None and v.isdigit() and 1 <= int(v) <= 10000 for v in values),
               f'data cells after Remplissage: {values[:6]}...')
        state['filled'] = cells

    def ctrl_a_ctrl_c_copies_cells():
        display.clear_clipboard()
        display.key('shift+Tab', 'ctrl+a', 'ctrl+c')
        text = wait_for('the cells on the clipboard', display.clipboard, 5)
        cells = state['filled']
        rows = ['\t'.join(cells[(col, row)] for col in range(1, 4)) for row in range(1, 51)]
        wanted = ''.join(row + '\r\n' for row in rows)
        expect(text in (wanted, wanted.replace('\r\n', program.platform.x_line_end)),
               f'clipboard {text[:60]!r}..., expected {wanted[:60]!r}...')
        log('   the X clipboard ends rows with ' + ('CR LF' if '\r\n' in text else 'LF'))

    def arrow_labels_columns():
        before = program.file('Grille.XML')
        display.key('Down', 'Tab', 'space')
        cells = grid_file_cells_from(program.wait_file('Grille.XML', before), program)
        labels = [cells.get((col, 0)) for col in range(1, 4)]
        expect(labels == ['Col 1', 'Col 2', 'Col 3'], f'header after Down: {labels}')

    def click_labels_columns():
        before = program.file('Grille.XML')
        program.click_button('Remplissage')
        program.click_button('Sauvegarder XML')
        cells = grid_file_cells_from(program.wait_file('Grille.XML', before), program)
        labels = [cells.get((col, 0)) for col in range(1, 4)]
        expect(labels == ['1', '2', '3'], f'header after a click on Remplissage: {labels}')
        before = program.file('Grille.XML')
        program.click(GRID[0] + 2 + 2 * COL_WIDTH + 30, GRID[1] + 80)
        program.click_button('Sauvegarder XML')
        cells = grid_file_cells_from(program.wait_file('Grille.XML', before), program)
        labels = [cells.get((col, 0)) for col in range(1, 4)]
        expect(labels == ['Col 1', 'Col 2', 'Col 3'], f'header after a click in the data: {labels}')
        state['clicked'] = cells

    def click_on_the_current_cell_selects_it_alone():
        # After Ctrl+A the current cell is the first data cell; a click on it
        # leaves it alone selected, as on any other cell.
        first_cell = (GRID[0] + 2 + COL_WIDTH + 30, GRID[1] + 2 + 36)
        program.click(*first_cell)
        display.key('ctrl+a')
        program.click(*first_cell)
        display.clear_clipboard()
        display.key('ctrl+c')
        text = wait_for('the cell on the clipboard', display.clipboard, 5)
        wanted = state['clicked'][(1, 1)] + '\r\n'
        expect(text in (wanted, wanted.replace('\r\n', program.platform.x_line_end)),
               f'clipboard {text[:60]!r}..., expected {wanted!r}')

    def load_fixed_grid_and_save():
        cells = fixture_cells()
        open(os.path.join(program.folder, 'Classeur1.csv'), 'wb').write(fixture_grid_file(cells))
        before_csv = program.file('griddata.csv')
        before_xml = program.file('Grille.XML')
        program.click_button('Charger CSV')
        program.click_button('Sauvegarder CSV')
        csv = program.wait_file('griddata.csv', before_csv)
        program.click_button('Sauvegarder XML')
        xml = program.wait_file('Grille.XML', before_xml)
        expect(not display.windows(DIALOG_TITLE), 'an error dialog after loading the fixed grid')
        expect(csv == fixture_csv(cells), f'griddata.csv of the fixed grid starts {csv[:60]!r}')
        expect(xml == fixture_grid_file(cells), f'Grille.XML of the fixed grid starts {xml[:200]!r}')
        for name, data in (('griddata.csv', csv), ('Grille.XML', xml)):
            open(os.path.join(shots, name), 'wb').write(data)
        display.screenshot(os.path.join(shots, 'window.png'), program.window_box())

    def escape_ends_the_program():
        os.remove(os.path.join(program.folder, 'Classeur1.csv'))
        program.click_button('Charger CSV')
        program.dialog()
        display.key('Escape')
        status = program.wait_exit()
        expect(status == 0, f'exit status {status} after Escape')

    return [('start in an empty folder', start),
            ('Tab, Space: Sauvegarder XML', tab_space_saves_xml),
            ('Tab, Return: Sauvegarder CSV', tab_return_saves_csv),
            ('Tab, Space: Charger CSV of a missing file opens the dialog', tab_space_opens_dialog),
            ('the grid keeps its row colours while the dialog is open', rows_keep_their_colours),
            ('the dialog text read from the window', dialog_reads_its_text),
            ('Alt+O answers OK, the window stays', alt_o_answers_ok),
            ('Tab to Remplissage, Space, Tab to Sauvegarder XML: the fill', tab_tab_space_fills),
            ('Ctrl+A, Ctrl+C in the grid', ctrl_a_ctrl_c_copies_cells),
            ('Down labels the columns', arrow_labels_columns),
            ('a click in the data area labels the columns', click_labels_columns),
            ('Ctrl+A, a click on the current cell, Ctrl+C: that cell alone',
             click_on_the_current_cell_selects_it_alone),
            ('Charger CSV of a fixed grid, Sauvegarder CSV and XML', load_fixed_grid_and_save),
            ('Escape in the dialog ends the program with status 0', escape_ends_the_program)]


def grid_file_cells_from(data, program):
    path = os.path.join(program.folder, '.read.xml')
    open(path, 'wb').write(data)
    try:
        return grid_file_cells(path)
    finally:
        os.remove(path)


def fermer_steps(program):
    def start():
        program.start()

    def tab_to_fermer_return():
        # The grid has the focus at start; Fermer is the fourth button on.
        display = program.display
        display.key('Tab', 'Tab', 'Tab', 'Tab', 'Return')
        status = program.wait_exit()
        expect(status == 0, f'exit status {status} after Fermer')

    return [('start', start), ('Tab to Fermer, Return: status 0', tab_to_fermer_return)]


def close_box_steps(program):
    def start():
        program.start()

    def close_box_of_the_dialog():
        display = program.display
        program.click_button('Charger CSV')
        dialog = program.dialog()
        x, y, width, _ = display.geometry(dialog)
        _, right, top, _ = display.frame_extents(dialog)
        expect(top > 0, 'the dialog has no title bar')
        # openbox puts the close box last in the title bar.
        display.click(x + width + right - top // 2 - 2, y - top // 2)
        clicked = time.monotonic()
        status = program.wait_exit()
        log(f'   exit {time.monotonic() - clicked:.1f} s after the click')
        expect(status == 0, f'exit status {status} after the close box')

    return [('start', start), ('the dialog\'s close box ends with status 0', close_box_of_the_dialog)]


def click_after_dialog_steps(program):
    def start():
        program.start()

    def ok_in_the_dialog():
        program.click_button('Charger CSV')
        program.dialog()
        program.display.key('alt+o')
        wait_for('the dialog closed after Alt+O',
                 lambda: not program.display.windows(DIALOG_TITLE), 5)
        time.sleep(0.5)

    def first_click_labels_columns():
        # The first click in the data once the dialog is gone, as under a
        # window manager: it moves the current cell and labels the columns.
        program.click(GRID[0] + 2 + 2 * COL_WIDTH + 30, GRID[1] + 80)
        program.click_button('Sauvegarder XML')
        cells = grid_file_cells_from(program.wait_file('Grille.XML'), program)
        labels = [cells.get((col, 0)) for col in range(1, 4)]
        expect(labels == ['Col 1', 'Col 2', 'Col 3'],
               f'header after the first click in the data: {labels}')

    return [('start', start), ('OK in the error dialog', ok_in_the_dialog),
            ('the first click in the data labels the columns', first_click_labels_columns)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('out')
    parser.add_argument('--linux')
    parser.add_argument('--wine', nargs=2, metavar=('WINE', 'EXE'))
    parser.add_argument('--probe')
    parser.add_argument('--prefix')
    parser.add_argument('--managers', default='none,openbox')
    parser.add_argument('--linux-managers', help='the Linux runs\' managers, if others')
    options = parser.parse_args()
    out = os.path.abspath(options.out)
    os.makedirs(out, exist_ok=True)
    signal.signal(signal.SIGALRM, on_alarm)

    platforms = []
    if options.linux:
        platforms.append(Linux(os.path.abspath(options.linux)))
    if options.wine:
        prefix = os.path.abspath(options.prefix or os.path.join(out, 'wineprefix'))
        platforms.append(Wine(options.wine[0], os.path.abspath(options.wine[1]),
                              os.path.abspath(options.probe), prefix))
    suite = Suite()
    saved = {}
    started = time.monotonic()
    for platform in platforms:
        managers = options.managers
        if platform.name == 'linux' and options.linux_managers:
            managers = options.linux_managers
        for manager in managers.split(','):
            label = f'{platform.name}-{manager}'
            display = Display(manager)
            try:
                platform.prepare(display)
                results = os.path.join(out, label)
                shutil.rmtree(results, ignore_errors=True)
                os.makedirs(results)
                runs = [('session', lambda program: session_steps(program, out, label)),
                        ('Fermer', fermer_steps),
                        ('click after the dialog', click_after_dialog_steps)]
                if manager != 'none':
                    runs.append(('close box', close_box_steps))
                for run_name, steps in runs:
                    folder = tempfile.mkdtemp(prefix='mf-real-input-')
                    program = Program(platform, display, folder, results)
                    try:
                        ok = suite.run(f'{label}, {run_name}', steps(program))
                    finally:
                        program.kill()
                    if ok:
                        shutil.rmtree(folder)
                    else:
                        log(f'   the run\'s folder is kept: {folder}')
                for name in ('griddata.csv', 'Grille.XML'):
                    path = os.path.join(results, name)
                    if os.path.exists(path):
                        saved.setdefault(name, []).append((label, open(path, 'rb').read()))
            finally:
                platform.finish(display)
                display.close()
    for name, copies in saved.items():
        first_label, first = copies[0]
        for label, data in copies[1:]:
            if data != first:
                suite.failures.append(f'{name} of {label} differs from that of {first_label}')
                log(f'FAILED {name} of {label} differs from that of {first_label}')
    log(f'real input: {len(suite.failures)} failures, {time.monotonic() - started:.0f} s; '
        f'screenshots in {out}')
    return 1 if suite.failures else 0


if __name__ == '__main__':
    sys.exit(main())
