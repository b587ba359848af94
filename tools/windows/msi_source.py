#!/usr/bin/env python3
"""Writes the WiX source of the installer for a program folder.

    msi_source.py FOLDER VERSION ICON > monformulaire.wxs

FOLDER and ICON are relative to the folder where wixl runs, as it wants.

The install is the user's own (no administrator): every file of FOLDER
goes under the user's AppData\\Local\\Programs\\Mon Formulaire, in the same
subfolders; the Start-menu shortcut is the user's, and starts the program
in the user's Documents\\Mon Formulaire, made by the install. Each user of a
machine installs for themselves, and each gets folders of their own.

Identifiers and GUIDs follow from the version and the files' paths alone,
so that the same folder gives the same source: the product code changes
with the version (which grows with every commit), the upgrade code never,
and a file's component code stays the same across versions.
"""
import os
import sys
import uuid
from xml.sax.saxutils import quoteattr

# Fixed for the product's whole life: a newer version finds and replaces
# an older one through it.
UPGRADE_CODE = "6F1C8B2E-4D3A-4E57-9A0B-3C2D1E0F9A41"
NAMESPACE = uuid.UUID(UPGRADE_CODE)
MANUFACTURER = "Les développeurs de Mon Formulaire"
NAME = "Mon Formulaire"
# The user's own settings key, which the components of the user's folders
# and shortcut have as key paths.
USER_KEY = "Software\\Mon Formulaire"
# The French notice beside the program: what it is and its licences.
NOTICE = "LISEZMOI.txt"


def guid(*parts):
    return str(uuid.uuid5(NAMESPACE, "/".join(parts))).upper()


def identifier(prefix, path):
    return prefix + "_" + guid(prefix, path).replace("-", "")[:24]


def tree(folder):
    """{relative folder: [relative file, ...]}, sorted."""
    files = {}
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        relative = os.path.relpath(root, folder).replace(os.sep, "/")
        relative = "" if relative == "." else relative
        files[relative] = sorted(
            (relative + "/" + n) if relative else n for n in names)
    return files


def directory_xml(files, relative, source, indent):
    """A component per file, its key path a value of the user's key (files
    of a user's profile are not key paths); the folder's first component
    removes the folder on uninstall."""
    pad = " " * indent
    out = []
    for index, path in enumerate(files[relative]):
        component = identifier("c", path)
        out.append(
            f'{pad}<Component Id="{component}" Guid="{guid("component", path)}">')
        out.append(
            f'{pad}  <File Id="{identifier("f", path)}" '
            f'Source={quoteattr(source + "/" + path)}/>')
        out.append(f'{pad}  <RegistryValue Root="HKCU" Key="{USER_KEY}\\files" '
                   f'Name={quoteattr(path)} Type="integer" Value="1" KeyPath="yes"/>')
        if index == 0:
            out.append(f'{pad}  <RemoveFolder Id="{identifier("r", relative)}" '
                       f'On="uninstall"/>')
        out.append(f'{pad}</Component>')
    for sub in sorted(k for k in files if k and os.path.dirname(k) == relative):
        out.append(f'{pad}<Directory Id="{identifier("d", sub)}" '
                   f'Name={quoteattr(os.path.basename(sub))}>')
        out.extend(directory_xml(files, sub, source, indent + 2))
        out.append(f'{pad}</Directory>')
    return out


def components(files):
    return [identifier("c", path) for k in sorted(files) for path in files[k]]


def main():
    folder, version, icon = sys.argv[1], sys.argv[2], sys.argv[3]
    files = tree(folder)
    refs = "\n".join(f'      <ComponentRef Id="{c}"/>' for c in components(files))
    program = "\n".join(directory_xml(files, "", folder, 12))
    print(f'''<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{guid("product", version)}" Name="{NAME}" Language="1036" Codepage="1252"
           Version="{version}" Manufacturer="{MANUFACTURER}" UpgradeCode="{UPGRADE_CODE}">
    <Package Id="{guid("package", version)}" InstallerVersion="500" Compressed="yes"
             InstallScope="perUser" SummaryCodepage="1252"
             Languages="1036" Description="{NAME} {version}" Manufacturer="{MANUFACTURER}"/>
    <Media Id="1" Cabinet="monformulaire.cab" EmbedCab="yes"/>
    <MajorUpgrade DowngradeErrorMessage="Une version plus récente de {NAME} est déjà installée."/>

    <Icon Id="monformulaire.ico" SourceFile={quoteattr(icon)}/>
    <Property Id="ARPPRODUCTICON" Value="monformulaire.ico"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <Property Id="ARPNOREPAIR" Value="1"/>
    <Property Id="DefaultUIFont" Value="MfText"/>
    <!-- Settings › Apps links to the French notice installed with the program,
         once CostFinalize (1000) has resolved the folders. -->
    <CustomAction Id="SetHelpLink" Property="ARPHELPLINK" Value="[INSTALLFOLDER]{NOTICE}"/>
    <CustomAction Id="SetAboutLink" Property="ARPURLINFOABOUT" Value="[INSTALLFOLDER]{NOTICE}"/>
    <InstallExecuteSequence>
      <Custom Action="SetHelpLink" Sequence="1001"/>
      <Custom Action="SetAboutLink" Sequence="1002"/>
    </InstallExecuteSequence>
    <!-- What msi_ui.py's dialogs read: the error dialog, the step they name
         (set for a removal in their sequence) and Restart Manager's choice. -->
    <Property Id="ErrorDialog" Value="ErrorDlg"/>
    <Property Id="MfStep" Value="Installation"/>
    <CustomAction Id="SetRemovalStep" Property="MfStep" Value="Désinstallation"/>
    <Property Id="MfRmOption" Value="UseRM"/>

    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="LocalAppDataFolder">
        <Directory Id="USERPROGRAMS" Name="Programs">
          <Directory Id="INSTALLFOLDER" Name="{NAME}">
{program}
          </Directory>
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder"/>
      <Directory Id="PersonalFolder">
        <Directory Id="WORKFOLDER" Name="{NAME}"/>
      </Directory>
    </Directory>

    <!-- The Start-menu entry, started in a folder under the user's Documents
         that the install makes and the uninstall removes when it is empty;
         the user's Programs folder goes too when nothing else is in it. -->
    <DirectoryRef Id="ProgramMenuFolder">
      <Component Id="StartMenuEntry" Guid="{guid("component", "start-menu")}">
        <Shortcut Id="ProgramShortcut" Name="{NAME}" Description="{NAME}"
                  Target="[INSTALLFOLDER]monformulaire.exe" WorkingDirectory="WORKFOLDER"
                  Icon="monformulaire.ico" IconIndex="0"/>
        <RegistryValue Root="HKCU" Key="{USER_KEY}" Name="shortcut"
                       Type="integer" Value="1" KeyPath="yes"/>
      </Component>
    </DirectoryRef>
    <DirectoryRef Id="USERPROGRAMS">
      <Component Id="UserPrograms" Guid="{guid("component", "user-programs")}">
        <RemoveFolder Id="RemoveUserPrograms" On="uninstall"/>
        <RegistryValue Root="HKCU" Key="{USER_KEY}" Name="programs"
                       Type="integer" Value="1" KeyPath="yes"/>
      </Component>
    </DirectoryRef>
    <DirectoryRef Id="WORKFOLDER">
      <Component Id="WorkFolder" Guid="{guid("component", "work-folder")}">
        <CreateFolder/>
        <RemoveFolder Id="RemoveWorkFolder" On="uninstall"/>
        <RegistryValue Root="HKCU" Key="{USER_KEY}" Name="workfolder"
                       Type="integer" Value="1" KeyPath="yes"/>
      </Component>
    </DirectoryRef>

    <Feature Id="Program" Level="1" Title="{NAME}">
{refs}
      <ComponentRef Id="StartMenuEntry"/>
      <ComponentRef Id="WorkFolder"/>
      <ComponentRef Id="UserPrograms"/>
    </Feature>
  </Product>
</Wix>''')


if __name__ == "__main__":
    main()
