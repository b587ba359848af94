#!/usr/bin/env python3
"""The licence check of the program's folder, on a folder laid out as the
package lays it: every binary listed, and each kind of fault caught.

    licenses_test.py ROOT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1)
CHECK = os.path.join(ROOT, "tools/windows/check_licenses.py")
INDEX = os.path.join(ROOT, "tools/windows/licenses/README.txt")


def listed_files():
    with open(INDEX, encoding="utf-8") as f:
        return re.findall(r"^file: (\S+) = ", f.read(), re.MULTILINE)


class LicenceCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        for name in listed_files():
            path = os.path.join(self.folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(b"MZ")
        subprocess.run([os.path.join(ROOT, "tools/windows/licenses.sh"), self.folder], check=True)
        self.index = os.path.join(self.folder, "LICENSES", "README.txt")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def check(self):
        return subprocess.run([sys.executable, CHECK, self.folder], capture_output=True, text=True)

    def test_the_packaged_layout_passes(self):
        self.assertIn("Qt6Core.dll", listed_files())
        self.assertIn("libwinpthread-1.dll", listed_files())
        result = self.check()
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_each_fault_is_named(self):
        def drop_entry():
            with open(self.index, encoding="utf-8") as f:
                text = f.read()
            with open(self.index, "w", encoding="utf-8") as f:
                f.write(re.sub(r"^file: Qt6Gui\.dll = .*\n", "", text, flags=re.MULTILINE))

        def add_plugin():
            os.makedirs(os.path.join(self.folder, "imageformats"))
            open(os.path.join(self.folder, "imageformats", "qico.dll"), "wb").close()

        def empty_text():
            open(os.path.join(self.folder, "LICENSES", "winpthreads-copyright.txt"), "w").close()

        def remove_binary():
            os.remove(os.path.join(self.folder, "libgcc_s_seh-1.dll"))

        cases = [
            (drop_entry, "Qt6Gui.dll has no licence entry"),
            (add_plugin, "imageformats/qico.dll has no licence entry"),
            (empty_text, "libwinpthread-1.dll: licence text winpthreads-copyright.txt is missing"),
            (remove_binary, "libgcc_s_seh-1.dll is listed but not in the folder"),
        ]
        for fault, message in cases:
            with self.subTest(fault.__name__):
                self.tearDown()
                self.setUp()
                fault()
                result = self.check()
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stdout)


if __name__ == "__main__":
    unittest.main()
