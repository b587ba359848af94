#!/usr/bin/env python3
"""Checks that every binary of the program's folder has its licences.

    check_licenses.py FOLDER

Every .exe, .dll and .qm file of FOLDER (subfolders included) must have a
line "file: NAME = TEXT..." in FOLDER/LICENSES/README.txt, and each text
named there must be a file of FOLDER/LICENSES that is not empty. A line
for a file that is not in the folder is an error too. Prints each problem
and exits with 1 when there is one.
"""
import os
import re
import sys

BINARIES = (".exe", ".dll", ".qm")


def binaries(folder):
    found = set()
    for root, _, names in os.walk(folder):
        for name in names:
            if name.lower().endswith(BINARIES):
                found.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return found


def entries(index):
    listed = {}
    with open(index, encoding="utf-8") as f:
        for line in f:
            match = re.fullmatch(r"file: (\S+) = (.+)", line.strip())
            if match:
                listed[match.group(1)] = match.group(2).split()
    return listed


def problems(folder):
    licenses = os.path.join(folder, "LICENSES")
    index = os.path.join(licenses, "README.txt")
    if not os.path.isfile(index):
        return [f"no {index}"]
    listed = entries(index)
    found = binaries(folder)
    out = [f"{name} has no licence entry" for name in sorted(found - listed.keys())]
    out += [f"{name} is listed but not in the folder" for name in sorted(listed.keys() - found)]
    for name in sorted(listed.keys() & found):
        for text in listed[name]:
            path = os.path.join(licenses, text)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                out.append(f"{name}: licence text {text} is missing or empty")
    return out


def main():
    found = problems(sys.argv[1])
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
