#!/usr/bin/env python3
"""Writes the installer's dialogs as tables to import into it (wixl has no
UI of its own): a licence page, a progress dialog, and an end dialog for a
finished install or removal, for a cancel and for a failure; all in French,
the progress dialog's words for each step too.

    msi_ui.py LICENCE_TEXT FOLDER

LICENCE_TEXT is the plain text the licence page shows. Writes one .idt file
per table into FOLDER, in UTF-8 as msibuild reads them, for
"msibuild MSI -i FILE".
"""
import os
import sys

# Installer units: a dialog of 370 x 270, buttons along its foot.
WIDTH, HEIGHT = 370, 270
BUTTON_Y, BUTTON_W, BUTTON_H = 243, 66, 17
NEXT_X, CANCEL_X = 220, 294
# Control attributes: visible 1, enabled 2, sunken 4; progress bar 65536.
SHOWN, SUNKEN, PROGRESS = 3, 7, 65537
MODAL, MODELESS = 3, 1

TITLE = "{\\MfTitle}"
INSTALLED = ("[ProductName] [ProductVersion] est installé pour vous. Il est dans le menu "
             "Démarrer et enregistre ses fichiers dans Documents\\Mon Formulaire.")
REMOVED = ("[ProductName] est désinstallé. Les fichiers de Documents\\Mon Formulaire "
           "sont conservés.")

TABLES = {
    "TextStyle": (["TextStyle", "FaceName", "Size", "Color", "StyleBits"],
                  ["s72", "s32", "i2", "I4", "I2"], ["TextStyle"]),
    "Dialog": (["Dialog", "HCentering", "VCentering", "Width", "Height", "Attributes", "Title",
                "Control_First", "Control_Default", "Control_Cancel"],
               ["s72", "i2", "i2", "i2", "i2", "I4", "L128", "s50", "S50", "S50"], ["Dialog"]),
    "Control": (["Dialog_", "Control", "Type", "X", "Y", "Width", "Height", "Attributes",
                 "Property", "Text", "Control_Next", "Help"],
                ["s72", "s50", "s20", "i2", "i2", "i2", "i2", "I4", "S72", "L0", "S50", "L50"],
                ["Dialog_", "Control"]),
    "ControlEvent": (["Dialog_", "Control_", "Event", "Argument", "Condition", "Ordering"],
                     ["s72", "s50", "s50", "s255", "S255", "I2"],
                     ["Dialog_", "Control_", "Event", "Argument", "Condition"]),
    "ControlCondition": (["Dialog_", "Control_", "Action", "Condition"],
                         ["s72", "s50", "s50", "s255"],
                         ["Dialog_", "Control_", "Action", "Condition"]),
    "EventMapping": (["Dialog_", "Control_", "Event", "Attribute"],
                     ["s72", "s50", "s50", "s50"], ["Dialog_", "Control_", "Event"]),
    "InstallUISequence": (["Action", "Condition", "Sequence"], ["s72", "S255", "I2"],
                          ["Action"]),
    "ActionText": (["Action", "Description", "Template"], ["s72", "L0", "L0"], ["Action"]),
}

# What the progress dialog says of each step, in place of the system's words.
ACTION_TEXTS = [
    ["CostInitialize", "Calcul de l'espace nécessaire", ""],
    ["FileCost", "Calcul de l'espace nécessaire", ""],
    ["CostFinalize", "Calcul de l'espace nécessaire", ""],
    ["InstallValidate", "Vérification de l'installation", ""],
    ["RemoveExistingProducts", "Suppression de la version précédente", ""],
    ["RemoveShortcuts", "Suppression du raccourci", ""],
    ["RemoveRegistryValues", "Suppression des valeurs du registre", ""],
    ["RemoveFiles", "Suppression des fichiers", "Fichier : [1]"],
    ["RemoveFolders", "Suppression des dossiers", ""],
    ["CreateFolders", "Création des dossiers", "Dossier : [1]"],
    ["InstallFiles", "Copie des fichiers", "Fichier : [1]"],
    ["CreateShortcuts", "Création du raccourci", ""],
    ["WriteRegistryValues", "Écriture des valeurs du registre", ""],
    ["RegisterProduct", "Enregistrement du programme", ""],
    ["PublishFeatures", "Enregistrement du programme", ""],
    ["PublishProduct", "Enregistrement du programme", ""],
    ["InstallFinalize", "Fin de l'installation", ""],
]


def rtf(text):
    """The text as RTF for a scrollable text control, one paragraph a line."""
    out = []
    for char in text:
        if char in "\\{}":
            out.append("\\" + char)
        elif char == "\n":
            out.append("\\par ")
        elif ord(char) > 127:
            out.append("\\'%02x" % char.encode("cp1252")[0])
        else:
            out.append(char)
    return ("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Segoe UI;}}"
            "\\f0\\fs16 " + "".join(out) + "}")


def button(dialog, name, x, text, following):
    return [dialog, name, "PushButton", x, BUTTON_Y, BUTTON_W, BUTTON_H, SHOWN, "", text,
            following, ""]


def text(dialog, name, y, height, content):
    return [dialog, name, "Text", 20, y, WIDTH - 40, height, SHOWN, "", content, "", ""]


def end_dialog(name, message, result):
    """A dialog with a title, a message and one button that closes it."""
    return ([name, 50, 50, WIDTH, HEIGHT, MODAL, "[ProductName]", "Finish", "Finish", "Finish"],
            [text(name, "Title", 20, 20, TITLE + "[ProductName]"),
             text(name, "Message", 50, 60, message),
             button(name, "Finish", CANCEL_X, "&Terminer", "")],
            [[name, "Finish", "EndDialog", result, "1", 1]])


def tables(licence):
    welcome, progress = "LicenceDlg", "ProgressDlg"
    dialogs = [
        [welcome, 50, 50, WIDTH, HEIGHT, MODAL, "Installation de [ProductName]", "Install",
         "Install", "Cancel"],
        [progress, 50, 50, WIDTH, HEIGHT, MODELESS, "Installation de [ProductName]", "Cancel",
         "Cancel", "Cancel"],
    ]
    controls = [
        text(welcome, "Title", 12, 20, TITLE + "[ProductName] [ProductVersion]"),
        text(welcome, "Intro", 34, 30,
             "Le programme s'installe pour vous seul, dans votre dossier AppData\\Local\\"
             "Programs, sans droits d'administrateur. Lisez les licences :"),
        [welcome, "Licence", "ScrollableText", 20, 66, WIDTH - 40, 165, SUNKEN, "",
         rtf(licence), "Install", ""],
        button(welcome, "Install", NEXT_X, "&Installer", "Cancel"),
        button(welcome, "Cancel", CANCEL_X, "Annuler", "Licence"),
        text(progress, "Title", 20, 20, TITLE + "Installation de [ProductName]"),
        text(progress, "ActionText", 60, 30, ""),
        [progress, "ProgressBar", "ProgressBar", 20, 100, WIDTH - 40, 12, PROGRESS, "",
         "Progression", "", ""],
        button(progress, "Cancel", CANCEL_X, "Annuler", ""),
    ]
    events = [
        [welcome, "Install", "EndDialog", "Return", "1", 1],
        [welcome, "Cancel", "EndDialog", "Exit", "1", 1],
        [progress, "Cancel", "EndDialog", "Exit", "1", 1],
    ]
    conditions = []
    ends = [("ExitDlg", INSTALLED, "Return", -1),
            ("UserExitDlg", "L'installation a été interrompue. [ProductName] n'est pas "
             "installé.", "Exit", -2),
            ("FatalErrorDlg", "L'installation a échoué ; rien n'a été modifié.", "Exit", -3)]
    sequence = [["FindRelatedProducts", "", 25], ["LaunchConditions", "", 100],
                ["ValidateProductID", "", 700], ["CostInitialize", "", 800],
                ["FileCost", "", 900], ["CostFinalize", "", 1000],
                ["MigrateFeatureStates", "", 1200], [welcome, "NOT Installed", 1230],
                [progress, "", 1280], ["ExecuteAction", "", 1300]]
    for name, message, result, number in ends:
        dialog, rows, event = end_dialog(name, message, result)
        dialogs.append(dialog)
        controls += rows
        events += event
        sequence.append([name, "", number])
    # The end of a removal says so.
    controls.append(text("ExitDlg", "Removed", 50, 60, REMOVED))
    conditions += [["ExitDlg", "Message", "Hide", 'REMOVE="ALL"'],
                   ["ExitDlg", "Removed", "Hide", 'NOT REMOVE="ALL"']]
    return {
        "TextStyle": [["MfText", "Segoe UI", 9, "", ""], ["MfTitle", "Segoe UI", 12, "", 1]],
        "Dialog": dialogs,
        "Control": controls,
        "ControlEvent": events,
        "ControlCondition": conditions,
        "EventMapping": [[progress, "ProgressBar", "SetProgress", "Progress"],
                         [progress, "ActionText", "ActionText", "Text"]],
        "InstallUISequence": sequence,
        "ActionText": ACTION_TEXTS,
    }


def idt(name, rows):
    columns, types, keys = TABLES[name]
    lines = ["\t".join(columns), "\t".join(types), "\t".join([name] + keys)]
    lines += ["\t".join(str(value) for value in row) for row in rows]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        licence = f.read()
    for name, rows in tables(licence).items():
        with open(os.path.join(sys.argv[2], name + ".idt"), "wb") as f:
            f.write(idt(name, rows))


if __name__ == "__main__":
    main()
