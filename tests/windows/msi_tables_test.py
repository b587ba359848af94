#!/usr/bin/env python3
"""The installer's tables, read with msiinfo, for a small program folder:
an install of the user's own (no elevation) with the user's Start-menu
shortcut and working folder, one component per file, the file versions,
the major upgrade, the installed-programs properties, French throughout,
the dialogs; and the same bytes from the same files.

    msi_tables_test.py ROOT
"""
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1)
MAKE_MSI = os.path.join(ROOT, "tools/windows/make-msi.sh")
UPGRADE_CODE = "{6F1C8B2E-4D3A-4E57-9A0B-3C2D1E0F9A41}"
FILES = ["monformulaire.exe", "Qt6Core.dll", "platforms/qwindows.dll",
         "translations/qtbase_fr.qm", "LICENSES/README.txt"]
PUBLISHER = "Les développeurs de Mon Formulaire"


def version_resource(most, least, language):
    """The parts of a PE version resource that the installer reads."""
    return (b"MZ" + struct.pack("<IIII", 0xFEEF04BD, 0x10000, most, least) + b"\0" * 40
            + "Translation".encode("utf-16-le") + b"\0\0" + struct.pack("<HH", language, 1200))


# The two PE files' contents: version 1.0.186.0 in French, 6.4.2.0 in English.
CONTENTS = {"monformulaire.exe": version_resource(0x10000, 186 << 16, 0x040C),
            "Qt6Core.dll": version_resource(0x60004, 2 << 16, 0x0409),
            "LICENSES/README.txt": "Licences {MIT} \\ é\nfile: a = b".encode("utf-8")}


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
            with open(os.path.join(folder, name), "wb") as f:
                f.write(CONTENTS.get(name, name.encode()))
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

    def test_the_users_own_install_asks_no_elevation(self):
        properties = dict(row[:2] for row in table(self.msi, "Property"))
        self.assertNotIn("ALLUSERS", properties)
        summary = subprocess.run(["msiinfo", "suminfo", self.msi], check=True,
                                 capture_output=True, text=True).stdout
        # Word count bit 8: no elevated privileges; 2: compressed.
        self.assertIn("Source: 10 (a)", summary)
        directories = {row[0]: row[1:] for row in table(self.msi, "Directory")}
        self.assertEqual(directories["INSTALLFOLDER"], ["USERPROGRAMS", "Mon Formulaire"])
        self.assertEqual(directories["USERPROGRAMS"], ["LocalAppDataFolder", "Programs"])
        # Every component of the user's own folders keeps its key in HKCU.
        registry = {row[0]: row for row in table(self.msi, "Registry")}
        components = {row[0]: row for row in table(self.msi, "Component")}
        for name in ("StartMenuEntry", "WorkFolder", "UserPrograms"):
            self.assertEqual(registry[components[name][5]][1], "1", name)

    def test_shortcut_starts_the_program_in_a_folder_under_documents(self):
        [shortcut] = table(self.msi, "Shortcut")
        self.assertEqual(shortcut[1:5], ["ProgramMenuFolder", "Mon Formulaire", "StartMenuEntry",
                                         "[INSTALLFOLDER]monformulaire.exe"])
        self.assertEqual(shortcut[11], "WORKFOLDER")
        self.assertEqual(shortcut[8], "monformulaire.ico")
        directories = {row[0]: row[1:] for row in table(self.msi, "Directory")}
        self.assertEqual(directories["WORKFOLDER"], ["PersonalFolder", "Mon Formulaire"])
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
        for key, value in {"ProductName": "Mon Formulaire", "Manufacturer": PUBLISHER,
                           "ProductVersion": "1.0.0", "UpgradeCode": UPGRADE_CODE,
                           "ARPPRODUCTICON": "monformulaire.ico"}.items():
            self.assertEqual(properties.get(key), value, key)
        upgrade = table(self.msi, "Upgrade")
        # Older versions are found and removed; a newer one stops the install.
        self.assertIn([UPGRADE_CODE, "", "1.0.0", "", "1", "", "WIX_UPGRADE_DETECTED"], upgrade)
        self.assertIn([UPGRADE_CODE, "1.0.0", "", "", "2", "", "WIX_DOWNGRADE_DETECTED"], upgrade)
        actions = [row[0] for row in table(self.msi, "InstallExecuteSequence")]
        self.assertIn("RemoveExistingProducts", actions)

    def test_file_versions_and_languages_are_the_files_own(self):
        files = {row[2].split("|")[-1]: row[4:6] for row in table(self.msi, "File")}
        self.assertEqual(files["monformulaire.exe"], ["1.0.186.0", "1036"])
        self.assertEqual(files["Qt6Core.dll"], ["6.4.2.0", "1033"])
        self.assertEqual(files["qwindows.dll"], ["", ""])
        self.assertEqual(files["README.txt"], ["", ""])

    def test_french_throughout(self):
        summary = subprocess.run(["msiinfo", "suminfo", self.msi], check=True,
                                 capture_output=True, text=True).stdout
        self.assertIn("Template: x64;1036\n", summary)
        self.assertIn(f"Author: {PUBLISHER}\n", summary)
        properties = dict(row[:2] for row in table(self.msi, "Property"))
        self.assertEqual(properties["ProductLanguage"], "1036")
        texts = {(row[0], row[1]): row[9] for row in table(self.msi, "Control")}
        self.assertEqual(texts[("LicenceDlg", "Install")], "&Installer")
        self.assertEqual(texts[("ExitDlg", "Finish")], "&Terminer")
        steps = {row[0]: row[1:] for row in table(self.msi, "ActionText")}
        self.assertEqual(steps["InstallFiles"], ["Copie des fichiers", "Fichier : [1]"])

    def test_dialogs_licence_progress_and_end(self):
        sequence = {row[0]: (row[1], int(row[2])) for row in table(self.msi, "InstallUISequence")}
        # The licence page before a first install only, the progress through
        # the install, and an end dialog for each way it ends.
        self.assertEqual(sequence["LicenceDlg"][0], "NOT Installed")
        self.assertLess(sequence["CostFinalize"][1], sequence["LicenceDlg"][1])
        self.assertLess(sequence["LicenceDlg"][1], sequence["ProgressDlg"][1])
        self.assertLess(sequence["ProgressDlg"][1], sequence["ExecuteAction"][1])
        self.assertEqual({sequence[d][1] for d in ("ExitDlg", "UserExitDlg", "FatalErrorDlg")},
                         {-1, -2, -3})
        dialogs = {row[0]: row for row in table(self.msi, "Dialog")}
        controls = {(row[0], row[1]): row for row in table(self.msi, "Control")}
        for name, dialog in dialogs.items():
            for column in (7, 8, 9):
                self.assertIn((name, dialog[column]), controls, f"{name} column {column}")
        licence = controls[("LicenceDlg", "Licence")]
        self.assertEqual(licence[2], "ScrollableText")
        self.assertTrue(licence[9].startswith("{\\rtf1\\ansi\\ansicpg1252"))
        self.assertIn("Licences \\{MIT\\} \\\\ \\'e9\\par file: a = b", licence[9])
        self.assertEqual(controls[("ProgressDlg", "ProgressBar")][2], "ProgressBar")
        self.assertIn(["ProgressDlg", "ProgressBar", "SetProgress", "Progress"],
                      table(self.msi, "EventMapping"))
        events = table(self.msi, "ControlEvent")
        self.assertIn(["LicenceDlg", "Install", "EndDialog", "Return", "1", "1"], events)
        self.assertIn(["ExitDlg", "Finish", "EndDialog", "Return", "1", "1"], events)
        # The text of a removal's end replaces that of an install's.
        self.assertIn(["ExitDlg", "Message", "Hide", 'REMOVE="ALL"'],
                      table(self.msi, "ControlCondition"))
        self.assertTrue(re.search(r"\[ProductName\] est désinstallé",
                                  controls[("ExitDlg", "Removed")][9]))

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
