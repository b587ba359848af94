#!/usr/bin/env python3
"""The licence check of the program's folder, on a folder laid out as the
package lays it: every binary listed with its texts and its pinned source,
each kind of fault caught, and the Qt build script running alone.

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

    def edit_index(self, pattern, replacement=""):
        with open(self.index, encoding="utf-8") as f:
            text = f.read()
        edited = re.sub(pattern, replacement, text, flags=re.MULTILINE)
        self.assertTrue(edited != text, f"{pattern} matches nothing")
        with open(self.index, "w", encoding="utf-8") as f:
            f.write(edited)

    def test_the_packaged_layout_passes(self):
        for name in ("Qt6Core.dll", "libwinpthread-1.dll", "translations/qtbase_fr.qm"):
            self.assertIn(name, listed_files())
        result = self.check()
        self.assertEqual((result.returncode, result.stdout), (0, ""))
        # The program's own source: this version at this commit.
        head = subprocess.run(["git", "-C", ROOT, "rev-parse", "HEAD"], check=True,
                              capture_output=True, text=True).stdout.strip()
        version = subprocess.run([os.path.join(ROOT, "tools/windows/version.sh")], check=True,
                                 capture_output=True, text=True).stdout.strip()
        with open(self.index, encoding="utf-8") as f:
            self.assertIn(f"Mon Formulaire {version}, git commit {head} ", f.read())

    def test_the_qt_build_script_runs_alone(self):
        alone = os.path.join(self.folder, "elsewhere")
        shutil.copytree(os.path.join(self.folder, "LICENSES", "qt-build"), alone)
        prefix = os.path.join(self.folder, "qt")
        os.makedirs(prefix)
        open(os.path.join(prefix, ".complete"), "w").close()
        toolchain = subprocess.run(["bash", "-c", '. "$0"; echo "$mf_toolchain"',
                                    os.path.join(alone, "settings.sh")], check=True,
                                   capture_output=True, text=True).stdout.strip()
        self.assertEqual(toolchain, os.path.join(alone, "x86_64-w64-mingw32.cmake"))
        result = subprocess.run([os.path.join(alone, "build-qt.sh"), prefix],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f"Qt for Windows found in {prefix}", result.stdout)

    def test_each_fault_is_named(self):
        def drop_entry():
            self.edit_index(r"^file: Qt6Gui\.dll = .*\n")

        def drop_translations_entry():
            self.edit_index(r"^file: translations/qtbase_fr\.qm = .*\n")

        def drop_source_line():
            self.edit_index(r"^source: qt6-translations = .*\n")

        def drop_checksum():
            self.edit_index(r"(^source: gcc = \S+) sha256 [0-9a-f]{64}", r"\1")

        def no_commit():
            self.edit_index(r"git commit [0-9a-f]{40}", "git commit unknown")

        def drop_from():
            self.edit_index(r"^(file: libstdc\+\+-6\.dll = .*) from gcc$", r"\1")

        def no_translations_text():
            os.remove(os.path.join(self.folder, "LICENSES", "QtTranslations-copyright.txt"))

        def add_plugin():
            os.makedirs(os.path.join(self.folder, "imageformats"))
            open(os.path.join(self.folder, "imageformats", "qico.dll"), "wb").close()

        def empty_text():
            open(os.path.join(self.folder, "LICENSES", "winpthreads-copyright.txt"), "w").close()

        def remove_binary():
            os.remove(os.path.join(self.folder, "libgcc_s_seh-1.dll"))

        cases = [
            (drop_entry, "Qt6Gui.dll has no licence entry"),
            (drop_translations_entry, "translations/qtbase_fr.qm has no licence entry"),
            (drop_source_line, "translations/qtbase_fr.qm: source qt6-translations has no line"),
            (drop_checksum, "libgcc_s_seh-1.dll: source gcc names a file without its sha256"),
            (no_commit, "monformulaire.exe: source monformulaire names a file without its "
             "sha256, or nothing"),
            (drop_from, "libstdc++-6.dll: no source named"),
            (no_translations_text,
             "qtbase_fr.qm: licence text QtTranslations-copyright.txt is missing"),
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
