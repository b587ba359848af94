#!/usr/bin/env python3
"""The program for Windows under Wine, driven through its script hook
(tests/app/scripted), against the Linux build driven by the same script:
the same steps are done, the files written are the same bytes, the error
dialog is the system's task dialog with the program's title, text and
buttons, and the exit statuses are 0 and 217.

  end_to_end.py LINUX_PROGRAM WINE WINDOWS_PROGRAM WINDOWS_PROGRAM_WITHOUT_LAYOUT

Each run has a scratch folder of its own as working directory.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SENTENCES = r'\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Cancel to kill the program.'
MISSING = "Grid file doesn't exist." + SENTENCES
COMMA_TEXT = "In 'file:Classeur1.csv' (line 1 pos 1): Illegal at document level." + SENTENCES
NO_LAYOUT = ('Form resource TFormMonFormulaire not found. For resourceless forms CreateNew '
             'constructor must be used. See the global variable RequireDerivedFormResource.'
             + SENTENCES)

# Fill, save both files, load a copy of the grid file over a second fill (the
# CSV saved then must be the first one again), two failing loads answered OK,
# then Fermer.
SESSION = """click Remplissage
click Sauvegarder CSV
click Sauvegarder XML
copy griddata.csv first.csv
copy Grille.XML Classeur1.csv
click Remplissage
click Sauvegarder CSV
copy griddata.csv second.csv
click Charger CSV
click Sauvegarder CSV
delete Classeur1.csv
answer OK
click Charger CSV
copy first.csv Classeur1.csv
answer OK
click Charger CSV
click Fermer
"""
SESSION_FILES = ('griddata.csv', 'first.csv', 'second.csv', 'Grille.XML', 'Classeur1.csv')

failures = []
scratch = []  # the runs' folders, removed when every check passed


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAILED: ' + what)


def run(label, command, script, env=None):
    # Under Wine a start now and then brings no window, and the run then
    # hangs: it is started once more, in a fresh folder, and the log says so.
    for attempt in (1, 2):
        folder = tempfile.mkdtemp(prefix='mf-e2e-')
        scratch.append(folder)
        try:
            result = subprocess.run(command, cwd=folder, input=script.encode(),
                                    capture_output=True, timeout=90, env=env)
            break
        except subprocess.TimeoutExpired:
            if attempt == 2:
                raise
            print(f'== {label}: no end after 90 s (no window?); started once more')
    lines = result.stdout.decode('utf-8', 'replace').splitlines()
    print(f'== {label}, in {folder}: exit status {result.returncode}')
    for line in lines:
        print('   ' + line)
    return result.returncode, lines, folder


def files(folder, names):
    contents = {}
    for name in names:
        path = os.path.join(folder, name)
        contents[name] = open(path, 'rb').read() if os.path.exists(path) else None
    return contents


def dialogs(lines):
    """Each dialog as (title, texts, answer)."""
    found = []
    for line in lines:
        if line.startswith('dialog: '):
            found.append([line[8:], [], None])
        elif found and line.startswith(('text: ', 'control: ')):
            found[-1][1].append(line.split(': ', 1)[1])
        elif found and line.startswith('answer: '):
            found[-1][2] = line[8:]
    return [tuple(d) for d in found]


def check_dialogs(name, lines, expected, windows):
    seen = dialogs(lines)
    check(len(seen) == len(expected), f'{name}: {len(seen)} dialogs, expected {len(expected)}')
    for (title, texts, answer), (text, expected_answer) in zip(seen, expected):
        check(title == 'monformulaire', f'{name}: dialog title {title!r}')
        check(text in texts, f'{name}: dialog text {text!r} not among {texts}')
        check(answer == expected_answer, f'{name}: answer {answer!r}')
        if windows:
            check('&OK' in texts and 'Cancel' in texts, f'{name}: buttons not among {texts}')


def main():
    linux, wine, windows, windows_without_layout = sys.argv[1:5]
    linux_env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    steps = [line for line in SESSION.splitlines() if not line.startswith('answer ')]
    session_dialogs = [(MISSING, 'OK'), (COMMA_TEXT, 'OK')]

    # The whole session on both systems.
    linux_status, linux_lines, linux_folder = run('Linux', [linux], SESSION, linux_env)
    wine_status, wine_lines, wine_folder = run('Wine', [wine, windows], SESSION)
    for name, status, lines in (('Linux', linux_status, linux_lines),
                                ('Wine', wine_status, wine_lines)):
        check(status == 0, f'{name}: exit status {status} after Fermer')
        done = [line[6:] for line in lines if line.startswith('done: ')]
        check(done == steps, f'{name}: steps done {done}')
    check_dialogs('Linux', linux_lines, session_dialogs, False)
    check_dialogs('Wine', wine_lines, session_dialogs, True)
    linux_files = files(linux_folder, SESSION_FILES)
    wine_files = files(wine_folder, SESSION_FILES)
    for name in SESSION_FILES:
        check(wine_files[name] is not None, f'Wine wrote no {name}')
        check(wine_files[name] == linux_files[name], f'{name} differs between Linux and Wine')
    csv = wine_files['first.csv'] or b''
    check(csv.count(b'\r\n') == 50 and csv.endswith(b'\r\n'), 'griddata.csv: not 50 CR LF lines')
    check(wine_files['first.csv'] != wine_files['second.csv'], 'the second fill changed nothing')
    check(wine_files['griddata.csv'] == wine_files['first.csv'],
          'Charger CSV did not bring the saved grid back')
    xml = wine_files['Grille.XML'] or b''
    check(xml.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\r\n<CONFIG>\r\n'),
          f'Grille.XML starts {xml[:60]!r}')

    # Cancel ends the program at once: Fermer is never reached.
    status, lines, _ = run('Wine, Cancel', [wine, windows], 'answer Cancel\nclick Charger CSV\nclick Fermer\n')
    check(status == 0, f'Cancel: exit status {status}')
    check_dialogs('Cancel', lines, [(MISSING, 'Cancel')], True)
    check('done: click Fermer' not in lines, 'Cancel: the program went on')

    # A failure while the window is built: 217 after OK, 0 after Cancel.
    for answer, expected_status in (('OK', 217), ('Cancel', 0)):
        status, lines, _ = run(f'Wine, no layout, {answer}', [wine, windows_without_layout],
                               f'answer {answer}\n')
        check(status == expected_status,
              f'no layout, {answer}: exit status {status}, expected {expected_status}')
        check_dialogs(f'no layout, {answer}', lines, [(NO_LAYOUT, answer)], True)

    print(f'end to end: {len(failures)} failures')
    if not failures:
        for folder in scratch:
            shutil.rmtree(folder)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
