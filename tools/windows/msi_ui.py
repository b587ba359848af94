#!/usr/bin/env python3
"""Writes the installer's dialogs as tables to import into it (wixl has no
UI of its own): a licence page, a progress dialog, an end dialog for a
finished install or removal (which says when Windows must restart), for a
cancel and for a failure, the dialogs that ask to close the programs using
the files (with Restart Manager and without), the error dialog and the
error messages; all in French, the progress dialog's words for each step too.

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
SHOWN, HIDDEN, SUNKEN, PROGRESS = 3, 2, 7, 65537
# Dialog attributes: visible 1, modal 2; keep modeless 16; error dialog 65536.
MODAL, MODELESS, IN_USE, ERROR = 3, 1, 19, 65539

TITLE = "{\\MfTitle}"
INSTALLED = ("[ProductName] [ProductVersion] est installé pour vous. Il est dans le menu "
             "Démarrer et enregistre ses fichiers dans Documents\\Mon Formulaire.")
REMOVED = ("[ProductName] est désinstallé. Les fichiers de Documents\\Mon Formulaire "
           "sont conservés.")
RESTART = ("Des fichiers de [ProductName] étaient en cours d'utilisation : Windows doit "
           "redémarrer pour terminer. Redémarrez l'ordinateur avant de lancer le programme.")
IN_USE_TEXT = ("Les programmes suivants utilisent des fichiers que l'installation doit "
               "remplacer. Fermez-les (Mon Formulaire : bouton « Fermer »), puis cliquez "
               "sur « Réessayer ».")
# The property that the progress and end dialogs name the step by.
STEP = "[MfStep] de [ProductName]"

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
    "RadioButton": (["Property", "Order", "Value", "X", "Y", "Width", "Height", "Text", "Help"],
                    ["s72", "i2", "s64", "i2", "i2", "i2", "i2", "L0", "L50"],
                    ["Property", "Order"]),
    # Filled by the installer with the programs using the files.
    "ListBox": (["Property", "Order", "Value", "Text"], ["s72", "i2", "s64", "L64"],
                ["Property", "Order"]),
    "Error": (["Error", "Message"], ["i2", "L0"], ["Error"]),
}

# The messages Windows Installer shows most, in place of its English ones.
ERRORS = [
    [0, "{{Erreur fatale : }}"],
    [1, "{{Erreur [1]. }}"],
    [2, "Avertissement [1]. "],
    [4, "Info [1]. "],
    [5, "Erreur interne [1]. [2]{, [3]}{, [4]}"],
    [7, "{{Disque plein : }}"],
    [8, "Action [Time] : [1]. [2]"],
    [9, "[ProductName]"],
    [10, "{[2]}{, [3]}{, [4]}"],
    [11, "Type de message : [1], argument : [2]"],
    [12, "=== Début de la journalisation : [Date]  [Time] ==="],
    [13, "=== Fin de la journalisation : [Date]  [Time] ==="],
    [1301, "Impossible de créer le fichier « [2] » : un dossier de ce nom existe déjà."],
    [1303, "Accès refusé au dossier [2]."],
    [1304, "Erreur d'écriture dans le fichier [2]. Vérifiez que vous avez accès à ce dossier."],
    [1305, "Erreur de lecture du fichier [2]. Vérifiez que le fichier existe et que vous "
           "pouvez y accéder."],
    [1306, "Un autre programme utilise le fichier [2]. Fermez tous les programmes, puis "
           "cliquez sur Réessayer."],
    [1308, "Fichier source introuvable : [2]. Vérifiez que le fichier existe et que vous "
           "pouvez y accéder."],
    [1309, "Erreur de lecture du fichier [3]. {{ Erreur système [2].}}"],
    [1310, "Erreur d'écriture du fichier [3]. {{ Erreur système [2].}}"],
    [1311, "Fichier cabinet source introuvable : [2]."],
    [1401, "Impossible de créer la clé [2]. {{ Erreur système [3].}}"],
    [1406, "Impossible d'écrire la valeur [2] dans la clé [3]. {{ Erreur système [4].}}"],
    [1601, "Espace disque insuffisant : il faut [1] Ko libres sur [2]."],
    [1606, "Impossible d'accéder à l'emplacement réseau [2]."],
    [1704, "Une installation de [2] est en cours. Terminez-la avant de continuer."],
    [1707, "L'installation a réussi."],
    [1708, "L'installation a échoué."],
    [1709, "Produit : [2] -- [3]"],
    [1715, "[2] installé."],
    [1716, "[2] configuré."],
    [1717, "[2] supprimé."],
    [1903, "Le démarrage de Windows est nécessaire pour terminer l'installation de [2]."],
]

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
    for char in text.replace("\r", ""):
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
    return ([name, 50, 50, WIDTH, HEIGHT, MODAL, STEP, "Finish", "Finish", "Finish"],
            [text(name, "Title", 20, 20, TITLE + STEP),
             text(name, "Message", 50, 60, message),
             button(name, "Finish", CANCEL_X, "&Terminer", "")],
            [[name, "Finish", "EndDialog", result, "1", 1]])


def in_use_dialogs():
    """The dialogs that list the programs using files to replace: with
    Restart Manager, which closes them on OK; without, which asks to close
    them by hand. Each ends the way the installer expects of it."""
    plain, managed = "FilesInUse", "MsiRMFilesInUse"
    dialogs, controls, events = [], [], []
    for name, first in ((plain, "Retry"), (managed, "OK")):
        dialogs.append([name, 50, 50, WIDTH, HEIGHT, IN_USE, STEP, first, first,
                        "Exit" if name == plain else "Cancel"])
        controls += [text(name, "Title", 12, 20, TITLE + "Fichiers en cours d'utilisation"),
                     text(name, "Text", 36, 40, IN_USE_TEXT),
                     [name, "List", "ListBox", 20, 80, WIDTH - 40, 90, SUNKEN,
                      "FileInUseProcess", "", "", ""]]
    controls += [button(plain, "Retry", 146, "&Réessayer", "Ignore"),
                 button(plain, "Ignore", NEXT_X, "&Ignorer", "Exit"),
                 button(plain, "Exit", CANCEL_X, "&Quitter", "Retry"),
                 [managed, "Choice", "RadioButtonGroup", 20, 180, WIDTH - 40, 40, SHOWN,
                  "MfRmOption", "", "OK", ""],
                 button(managed, "OK", NEXT_X, "OK", "Cancel"),
                 button(managed, "Cancel", CANCEL_X, "Annuler", "Choice")]
    events += [[plain, "Retry", "EndDialog", "Retry", "1", 1],
               [plain, "Ignore", "EndDialog", "Ignore", "1", 1],
               [plain, "Exit", "EndDialog", "Exit", "1", 1],
               [managed, "OK", "EndDialog", "Return", "1", 2],
               [managed, "OK", "RMShutdownAndRestart", "0", 'MfRmOption~="UseRM"', 1],
               [managed, "Cancel", "EndDialog", "Exit", "1", 1]]
    radios = [["MfRmOption", 1, "UseRM", 0, 0, WIDTH - 40, 17,
               "&Fermer ces programmes maintenant", ""],
              ["MfRmOption", 2, "DontUseRM", 0, 20, WIDTH - 40, 17,
               "&Ne pas les fermer (Windows devra redémarrer)", ""]]
    return dialogs, controls, events, radios


def error_dialog():
    """The dialog of the installer's messages: its text, its icon, and a
    button for each answer, which the installer shows as the message needs."""
    name = "ErrorDlg"
    answers = [("A", "&Abandonner", "ErrorAbort"), ("C", "Annuler", "ErrorCancel"),
               ("I", "&Ignorer", "ErrorIgnore"), ("N", "&Non", "ErrorNo"),
               ("O", "OK", "ErrorOk"), ("R", "&Réessayer", "ErrorRetry"),
               ("Y", "&Oui", "ErrorYes")]
    dialog = [name, 50, 10, 270, 105, ERROR, "[ProductName]", "ErrorText", "O", "C"]
    controls = [[name, "ErrorText", "Text", 48, 15, 205, 60, SHOWN, "", "", "", ""],
                [name, "ErrorIcon", "Icon", 15, 15, 24, 24, 5242881, "", "", "", ""]]
    events = []
    for key, label, event in answers:
        controls.append([name, key, "PushButton", 100, 80, 56, 17, SHOWN, "", label, "", ""])
        events.append([name, key, "EndDialog", event, "1", 1])
    return dialog, controls, events


def tables(licence):
    welcome, progress = "LicenceDlg", "ProgressDlg"
    dialogs = [
        [welcome, 50, 50, WIDTH, HEIGHT, MODAL, "Installation de [ProductName]", "Install",
         "Install", "Cancel"],
        [progress, 50, 50, WIDTH, HEIGHT, MODELESS, STEP, "Cancel", "Cancel", "Cancel"],
    ]
    controls = [
        text(welcome, "Title", 12, 20, TITLE + "[ProductName] [ProductVersion]"),
        text(welcome, "Intro", 34, 30,
             "Le programme s'installe pour vous seul, dans votre dossier AppData\\Local\\"
             "Programs, sans droits d'administrateur. À lire avant d'installer :"),
        [welcome, "Licence", "ScrollableText", 20, 66, WIDTH - 40, 165, SUNKEN, "",
         rtf(licence), "Install", ""],
        button(welcome, "Install", NEXT_X, "&Installer", "Cancel"),
        button(welcome, "Cancel", CANCEL_X, "Annuler", "Licence"),
        text(progress, "Title", 20, 20, TITLE + STEP),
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
            ("UserExitDlg", "L'opération a été interrompue ; rien n'a été modifié.",
             "Exit", -2),
            ("FatalErrorDlg", "L'opération a échoué ; rien n'a été modifié.", "Exit", -3)]
    sequence = [["FindRelatedProducts", "", 25], ["LaunchConditions", "", 100],
                ["ValidateProductID", "", 700], ["CostInitialize", "", 800],
                ["FileCost", "", 900], ["CostFinalize", "", 1000],
                ["SetRemovalStep", 'REMOVE="ALL"', 1010],
                ["MigrateFeatureStates", "", 1200], [welcome, "NOT Installed", 1230],
                [progress, "", 1280], ["ExecuteAction", "", 1300]]
    for name, message, result, number in ends:
        dialog, rows, event = end_dialog(name, message, result)
        dialogs.append(dialog)
        controls += rows
        events += event
        sequence.append([name, "", number])
    # The end of a removal says so; one that left files in use for Windows
    # to replace at its restart says that instead.
    controls += [text("ExitDlg", "Removed", 50, 60, REMOVED),
                 [*text("ExitDlg", "Restart", 50, 60, RESTART)[:7], HIDDEN, "", RESTART, "",
                  ""]]
    conditions += [["ExitDlg", "Message", "Hide", 'REMOVE="ALL" OR ReplacedInUseFiles'],
                   ["ExitDlg", "Removed", "Hide", 'NOT REMOVE="ALL" OR ReplacedInUseFiles'],
                   ["ExitDlg", "Restart", "Show", "ReplacedInUseFiles"]]
    in_use, in_use_controls, in_use_events, radios = in_use_dialogs()
    error, error_controls, error_events = error_dialog()
    dialogs += in_use + [error]
    controls += in_use_controls + error_controls
    events += in_use_events + error_events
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
        "RadioButton": radios,
        "ListBox": [],
        "Error": ERRORS,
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
