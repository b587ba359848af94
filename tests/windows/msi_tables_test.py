#!/usr/bin/env python3
"""The installer's tables, read with msiinfo, for a small program folder:
the Start-menu shortcut and its working folder, the folders, one component
per file, the major upgrade, the installed-programs properties; and the
same bytes from the same files.

    msi_tables_test.py ROOT
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1)
MAKE_MSI = os.path.join(ROOT, "tools/windows/make-msi.sh")
UPGRADE_CODE = "{6F1C8B2E-4D3A-4E57-9A0B-3C2D1E0F9A41}"
FILES = ["monformulaire.exe", "Qt6Core.dll", "platforms/qwindows.dll",
         "translations/qtbase_fr.qm", "LICENSES/README.txt"]


def table(msi, name):
    out = subprocess.run(["msiinfo", "export", msi, name], check=True, capture_output=True,
                         text=True).stdout
    return [line.split("\t") for line in out.splitlines()[3:]]


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp()
        folder = os.path.join(cls.work, "program")
        for name in FILES:
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
            with open(os.path.join(folder, name), "w") as f:
                f.write(name)
        cls.icon = os.path.join(cls.work, "icon.ico")
        pngs = sorted(glob.glob(os.path.join(ROOT, "data/icons/*x*/*.png")))
        subprocess.run([sys.executable, os.path.join(ROOT, "app/windows/make_icon.py"), cls.icon]
                       + pngs[:2], check=True)
        cls.folder = folder
        cls.msi = cls.make("1.0.0", "a.msi")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    @classmethod
    def make(cls, version, name, epoch="1700000000"):
        out = os.path.join(cls.work, name)
        subprocess.run([MAKE_MSI, cls.folder, version, cls.icon, out], check=True,
                       env=dict(os.environ, SOURCE_DATE_EPOCH=epoch))
        return out

    def test_shortcut_starts_the_program_in_a_folder_under_documents(self):
        [shortcut] = table(self.msi, "Shortcut")
        self.assertEqual(shortcut[1:5], ["ProgramMenuFolder", "Mon Formulaire", "StartMenuEntry",
                                         "[INSTALLFOLDER]monformulaire.exe"])
        self.assertEqual(shortcut[11], "WORKFOLDER")
        self.assertEqual(shortcut[8], "monformulaire.ico")
        directories = {row[0]: row[1:] for row in table(self.msi, "Directory")}
        self.assertEqual(directories["WORKFOLDER"], ["PersonalFolder", "Mon Formulaire"])
        self.assertEqual(directories["INSTALLFOLDER"], ["ProgramFiles64Folder", "Mon Formulaire"])
        created = table(self.msi, "CreateFolder")
        self.assertIn(["WORKFOLDER", "WorkFolder"], created)
        # Removed on uninstall, which leaves it when the user's files are in it.
        self.assertIn(["RemoveWorkFolder", "WorkFolder", "", "WORKFOLDER", "2"],
                      table(self.msi, "RemoveFile"))

    def test_every_file_is_a_component_of_its_own_in_its_folder(self):
        components = table(self.msi, "Component")
        files = {row[0]: row for row in table(self.msi, "File")}
        installed = [files[c[5]] for c in components if c[5] in files]
        self.assertEqual(sorted(f[2].split("|")[-1] for f in installed),
                         sorted(os.path.basename(n) for n in FILES))
        directories = {row[0]: row[1:] for row in table(self.msi, "Directory")}
        by_name = {f[2]: c for f in installed for c in components if c[5] == f[0]}
        self.assertEqual(directories[by_name["qwindows.dll"][2]], ["INSTALLFOLDER", "platforms"])
        self.assertEqual(by_name["Qt6Core.dll"][2], "INSTALLFOLDER")

    def test_installed_programs_entry_and_major_upgrade(self):
        properties = dict(row[:2] for row in table(self.msi, "Property"))
        for key, value in {"ProductName": "Mon Formulaire", "Manufacturer": "Mon Formulaire",
                           "ProductVersion": "1.0.0", "UpgradeCode": UPGRADE_CODE,
                           "ARPPRODUCTICON": "monformulaire.ico", "ALLUSERS": "1"}.items():
            self.assertEqual(properties.get(key), value, key)
        upgrade = table(self.msi, "Upgrade")
        # Older versions are found and removed; a newer one stops the install.
        self.assertIn([UPGRADE_CODE, "", "1.0.0", "", "1", "", "WIX_UPGRADE_DETECTED"], upgrade)
        self.assertIn([UPGRADE_CODE, "1.0.0", "", "", "2", "", "WIX_DOWNGRADE_DETECTED"], upgrade)
        actions = [row[0] for row in table(self.msi, "InstallExecuteSequence")]
        self.assertIn("RemoveExistingProducts", actions)

    def test_same_files_same_bytes_and_a_new_version_keeps_the_upgrade_code(self):
        with open(self.msi, "rb") as a, open(self.make("1.0.0", "b.msi"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        newer = self.make("1.0.1", "c.msi")
        old = dict(row[:2] for row in table(self.msi, "Property"))
        new = dict(row[:2] for row in table(newer, "Property"))
        self.assertEqual(new["UpgradeCode"], old["UpgradeCode"])
        self.assertNotEqual(new["ProductCode"], old["ProductCode"])
        self.assertEqual(sorted(r[1] for r in table(newer, "Component")),
                         sorted(r[1] for r in table(self.msi, "Component")))


if __name__ == "__main__":
    unittest.main()
