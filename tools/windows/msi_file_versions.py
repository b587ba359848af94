#!/usr/bin/env python3
"""Writes the version and language of each program file that carries them
into the installer's File table (wixl leaves both empty), so that Windows
Installer compares versions as it should when it replaces files.

    msi_file_versions.py MSI FOLDER

FOLDER is the folder given to msi_source.py, whose file identifiers it
uses. Reads each .exe and .dll's version resource: the fixed file version
and the first language of its translations.
"""
import os
import re
import struct
import subprocess
import sys

from msi_source import identifier, tree

SIGNATURE = struct.pack("<I", 0xFEEF04BD)
TRANSLATION = "Translation".encode("utf-16-le")


def version_of(data):
    """(version text, language) of a PE file's version resource, or None."""
    at = data.find(SIGNATURE)
    if at < 0:
        return None
    most, least = struct.unpack_from("<II", data, at + 8)
    version = f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"
    language = ""
    found = re.search(re.escape(TRANSLATION) + b"(?:\0\0)+", data[at:])
    if found:
        (language_id,) = struct.unpack_from("<H", data, at + found.end())
        language = str(language_id)
    return version, language


def updates(folder):
    out = []
    for files in tree(folder).values():
        for path in files:
            if not path.lower().endswith((".exe", ".dll")):
                continue
            with open(os.path.join(folder, path), "rb") as f:
                found = version_of(f.read())
            if found:
                out.append("UPDATE `File` SET `Version` = '%s', `Language` = '%s' "
                           "WHERE `File` = '%s'" % (*found, identifier("f", path)))
    return out


def main():
    msi, folder = sys.argv[1], sys.argv[2]
    for query in updates(folder):
        subprocess.run(["msibuild", msi, "-q", query], check=True)


if __name__ == "__main__":
    main()
