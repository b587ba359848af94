#!/usr/bin/env python3
"""The installer's tables, read with msiinfo, for a small program folder:
an install of the user's own (no elevation) with the user's Start-menu
shortcut and working folder, one component per file, the file versions,
the major upgrade, the installed-programs properties, French throughout,
the dialogs; the rules of Windows Installer's validation that a package of
the user's own meets (key paths in HKCU, a removal for every folder of the
profile, the error and files-in-use dialogs); and the same bytes from the
same files.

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
         "translations/qtbase_fr.qm", "LICENSES/README.txt", "LISEZMOI.txt"]
PUBLISHER = "Les développeurs de Mon Formulaire"


def version_resource(most, least, language):
    """The parts of a PE version resource that the installer reads."""
    return (b"MZ" + struct.pack("<IIII", 0xFEEF04BD, 0x10000, most, least) + b"\0" * 40
            + "Translation".encode("utf-16-le") + b"\0\0" + struct.pack("<HH", language, 1200))


# The two PE files' contents: version 1.0.186.0 in French, 6.4.2.0 in English.
CONTENTS = {"monformulaire.exe": version_resource(0x10000, 186 << 16, 0x040C),
            "Qt6Core.dll": version_resource(0x60004, 2 << 16, 0x0409),
            "LISEZMOI.txt": "Licences {MIT} \\ é\r\nfile: a = b".encode("utf-8")}
# The standard folders of a user's profile.
PROFILE = {"LocalAppDataFolder", "AppDataFolder", "PersonalFolder", "ProgramMenuFolder",
           "StartMenuFolder", "DesktopFolder"}
# The buttons of the error dialog and the answers they give.
ERROR_BUTTONS = {"A": "ErrorAbort", "C": "ErrorCancel", "I": "ErrorIgnore", "N": "ErrorNo",
                 "O": "ErrorOk", "R": "ErrorRetry", "Y": "ErrorYes"}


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
        components = {row[0]: row for row in table(self.msi, "Component")}
        installed = table(self.msi, "File")
        self.assertEqual(sorted(f[2].split("|")[-1] for f in installed),
                         sorted(os.path.basename(n) for n in FILES))
        self.assertEqual(len({f[1] for f in installed}), len(FILES))
        directories = {row[0]: row[1:] for row in table(self.msi, "Directory")}
        by_name = {f[2].split("|")[-1]: components[f[1]] for f in installed}
        self.assertEqual(directories[by_name["qwindows.dll"][2]], ["INSTALLFOLDER", "platforms"])
        self.assertEqual(by_name["Qt6Core.dll"][2], "INSTALLFOLDER")

    def test_installed_programs_entry_and_major_upgrade(self):
        properties = dict(row[:2] for row in table(self.msi, "Property"))
        for key, value in {"ProductName": "Mon Formulaire", "Manufacturer": PUBLISHER,
                           "ProductVersion": "1.0.0", "UpgradeCode": UPGRADE_CODE,
                           "ARPPRODUCTICON": "monformulaire.ico"}.items():
            self.assertEqual(properties.get(key), value, key)
        # The help and about links name the installed French notice, set
        # once the folders are known and before the entry is written.
        actions = {row[0]: row for row in table(self.msi, "CustomAction")}
        sequence = {row[0]: int(row[2]) for row in table(self.msi, "InstallExecuteSequence")}
        notice = [f[0] for f in table(self.msi, "File") if f[2].endswith("LISEZMOI.txt")]
        self.assertEqual(len(notice), 1)
        for link in ("ARPHELPLINK", "ARPURLINFOABOUT"):
            [action] = [a for a in actions.values() if a[2] == link]
            self.assertEqual(int(action[1]) & 63, 51, link)
            self.assertEqual(action[3], "[INSTALLFOLDER]LISEZMOI.txt", link)
            self.assertLess(sequence["CostFinalize"], sequence[action[0]], link)
            self.assertLess(sequence[action[0]], sequence["RegisterProduct"], link)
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

    def in_profile(self, directory):
        parents = {row[0]: row[1] for row in table(self.msi, "Directory")}
        while directory in parents and directory not in PROFILE:
            directory = parents[directory]
        return directory in PROFILE

    def test_components_of_the_profile_are_keyed_on_user_registry_values(self):
        # ICE38: a component installed into the user's profile has a value
        # under HKCU as its key path.
        registry = {row[0]: row for row in table(self.msi, "Registry")}
        checked = 0
        for component in table(self.msi, "Component"):
            if not self.in_profile(component[2]):
                continue
            checked += 1
            self.assertTrue(int(component[3]) & 4, f"{component[0]}: registry key path")
            self.assertIn(component[5], registry, component[0])
            self.assertEqual(registry[component[5]][1], "1", f"{component[0]}: HKCU")
        self.assertEqual(checked, len(FILES) + 3)

    def test_every_folder_of_the_profile_is_removed(self):
        # ICE64: each folder the install makes in the profile has a RemoveFile
        # row that removes it on uninstall (install mode 2).
        removed = {row[3] for row in table(self.msi, "RemoveFile") if row[4] in ("2", "3")}
        folders = [row[0] for row in table(self.msi, "Directory")
                   if row[0] not in PROFILE and self.in_profile(row[0])]
        self.assertEqual(len(folders), 6)
        for folder in folders:
            self.assertIn(folder, removed)

    def test_error_and_files_in_use_dialogs(self):
        # ICE20: the error dialog, named by ErrorDialog, with its text, its icon
        # and a button for each answer; the files-in-use dialogs with the list
        # of programs and the answers the installer expects of them.
        properties = dict(row[:2] for row in table(self.msi, "Property"))
        dialogs = {row[0]: row for row in table(self.msi, "Dialog")}
        controls = {(row[0], row[1]): row for row in table(self.msi, "Control")}
        events = table(self.msi, "ControlEvent")
        error = properties.get("ErrorDialog")
        self.assertIn(error, dialogs)
        self.assertTrue(int(dialogs[error][5]) & 65536, "error dialog attribute")
        self.assertEqual(controls[(error, "ErrorText")][2], "Text")
        self.assertEqual(controls[(error, "ErrorIcon")][2], "Icon")
        for button, answer in ERROR_BUTTONS.items():
            self.assertEqual(controls[(error, button)][2], "PushButton", button)
            self.assertIn([error, button, "EndDialog", answer, "1", "1"], events)
        for dialog in ("FilesInUse", "MsiRMFilesInUse"):
            self.assertEqual(controls[(dialog, "List")][2:3] + controls[(dialog, "List")][8:9],
                             ["ListBox", "FileInUseProcess"], dialog)
        for button, answer in (("Retry", "Retry"), ("Ignore", "Ignore"), ("Exit", "Exit")):
            self.assertIn(["FilesInUse", button, "EndDialog", answer, "1", "1"], events)
        self.assertIn(["MsiRMFilesInUse", "OK", "RMShutdownAndRestart", "0",
                       'MfRmOption~="UseRM"', "1"], events)
        self.assertIn(["MsiRMFilesInUse", "Cancel", "EndDialog", "Exit", "1", "1"], events)
        self.assertEqual(properties.get("MfRmOption"), "UseRM")
        errors = dict(table(self.msi, "Error"))
        for number in ("0", "1", "9", "1306", "1903"):
            self.assertIn(number, errors)
        self.assertIn("Fermez", errors["1306"])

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
        # A removal's dialogs name their step "Désinstallation".
        properties = dict(row[:2] for row in table(self.msi, "Property"))
        self.assertEqual(properties["MfStep"], "Installation")
        actions = {row[0]: row for row in table(self.msi, "CustomAction")}
        self.assertEqual(actions["SetRemovalStep"][2:4], ["MfStep", "Désinstallation"])
        ui = {row[0]: row[1] for row in table(self.msi, "InstallUISequence")}
        self.assertEqual(ui["SetRemovalStep"], 'REMOVE="ALL"')
        dialogs = {row[0]: row for row in table(self.msi, "Dialog")}
        for name in ("ProgressDlg", "ExitDlg", "UserExitDlg", "FatalErrorDlg"):
            self.assertEqual(dialogs[name][6], "[MfStep] de [ProductName]", name)
            self.assertIn("[MfStep] de [ProductName]", texts[(name, "Title")], name)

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
        self.assertIn(["ExitDlg", "Message", "Hide", 'REMOVE="ALL" OR ReplacedInUseFiles'],
                      table(self.msi, "ControlCondition"))
        self.assertTrue(re.search(r"\[ProductName\] est désinstallé",
                                  controls[("ExitDlg", "Removed")][9]))
        # Files in use replaced at Windows' restart: the end dialog says that
        # in place of "installed" or "removed".
        conditions = table(self.msi, "ControlCondition")
        self.assertIn("redémarrer", controls[("ExitDlg", "Restart")][9])
        self.assertFalse(int(controls[("ExitDlg", "Restart")][7]) & 1)
        self.assertIn(["ExitDlg", "Restart", "Show", "ReplacedInUseFiles"], conditions)
        for control in ("Message", "Removed"):
            [hide] = [c for c in conditions if c[:3] == ["ExitDlg", control, "Hide"]]
            self.assertIn("OR ReplacedInUseFiles", hide[3], control)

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
