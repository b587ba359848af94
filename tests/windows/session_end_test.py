#!/usr/bin/env python3
"""The program under Wine when Windows ends the session, or Restart Manager
closes it for an upgrade: its window gets WM_QUERYENDSESSION, which it must
allow, then WM_ENDSESSION, after which it must end with status 0.

    session_end_test.py WINE PROGRAM.exe WINDOW_PROBE.exe

Runs inside an X display, in a Wine prefix of its own, so that no other
program's window has the title. A start that shows no window in time (now
and then under Wine) is tried once more.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

WINE = sys.argv[1]
PROGRAM, PROBE = (os.path.abspath(path) for path in sys.argv[2:4])
TITLE = "Mon Formulaire"
PREFIX = tempfile.mkdtemp(prefix="session-end-")
ENV = dict(os.environ, WINEPREFIX=PREFIX, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")


def probe(*args):
    return subprocess.run([WINE, PROBE, *args, TITLE], capture_output=True, text=True,
                          timeout=20, env=ENV)


def wait_window(program, seconds):
    # A probe started while Wine starts the program now and then hangs: it
    # is ended and started again.
    end = time.monotonic() + seconds
    while time.monotonic() < end and program.poll() is None:
        try:
            if probe("frame").returncode == 0:
                return True
        except subprocess.TimeoutExpired:
            print("a probe hung 20 s: started again")
        time.sleep(0.5)
    return False


def run_once():
    with tempfile.TemporaryDirectory() as work:
        program = subprocess.Popen([WINE, PROGRAM], cwd=work, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=ENV)
        answer = ""
        try:
            if not wait_window(program, 60):
                return None
            answer = probe("endsession").stdout
            print(answer.strip())
            return answer, program.wait(timeout=30)
        except subprocess.TimeoutExpired as timeout:
            return answer, f"none: {timeout}"
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()


def main():
    subprocess.run(["wineboot", "-i"], env=ENV, capture_output=True, check=False)
    subprocess.run(["wineserver", "-w"], env=ENV, check=False)
    try:
        return check()
    finally:
        subprocess.run(["wineserver", "-k"], env=ENV, capture_output=True, check=False)
        shutil.rmtree(PREFIX, ignore_errors=True)


def check():
    result = run_once()
    if result is None:
        print("no window in 60 s: started once more")
        result = run_once()
    if result is None:
        print("FAILED: the program showed no window")
        return 1
    answer, status = result
    failures = 0
    if "answer: 1" not in answer:
        print("FAILED: WM_QUERYENDSESSION was not allowed")
        failures += 1
    if status != 0:
        print(f"FAILED: exit status {status}")
        failures += 1
    if failures == 0:
        print("ok: the session end was allowed and the program ended with status 0")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
