#!/usr/bin/env python3
"""Checks that every binary of the program's folder has its licences and
its source.

    check_licenses.py FOLDER

Every .exe, .dll and .qm file of FOLDER (subfolders included) must have a
line "file: NAME = TEXT... from SOURCE" in FOLDER/LICENSES/README.txt; each
text named there must be a file of FOLDER/LICENSES that is not empty, and
SOURCE must have a line "source: SOURCE = ..." that pins it: file names
(NAME.tar.EXT), each followed by "sha256" and its 64 hex digits, or "git
commit" and 40 hex digits. A line
for a file that is not in the folder is an error too. Prints each problem
and exits with 1 when there is one.
"""
import os
import re
import sys

BINARIES = (".exe", ".dll", ".qm")
TARBALL = re.compile(r"(\S+\.tar\.\w+)( sha256 [0-9a-f]{64}\b)?")
COMMIT = re.compile(r"git commit [0-9a-f]{40}\b")


def pinned(description):
    tarballs = TARBALL.findall(description)
    if tarballs:
        return all(checksum for _, checksum in tarballs)
    return COMMIT.search(description) is not None


def binaries(folder):
    found = set()
    for root, _, names in os.walk(folder):
        for name in names:
            if name.lower().endswith(BINARIES):
                found.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return found


def index_lines(index):
    """({file: (texts, source)}, {source: description})."""
    files, sources = {}, {}
    with open(index, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            entry = re.fullmatch(r"file: (\S+) = (.+?)(?: from (\S+))?", line)
            if entry:
                files[entry.group(1)] = (entry.group(2).split(), entry.group(3))
            source = re.fullmatch(r"source: (\S+) = (.*)", line)
            if source:
                sources[source.group(1)] = source.group(2)
    return files, sources


def entry_problems(name, texts, source, licenses, sources):
    out = []
    for text in texts:
        path = os.path.join(licenses, text)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            out.append(f"{name}: licence text {text} is missing or empty")
    if source is None:
        out.append(f"{name}: no source named")
    elif source not in sources:
        out.append(f"{name}: source {source} has no line")
    elif not pinned(sources[source]):
        out.append(f"{name}: source {source} names a file without its sha256, or nothing")
    return out


def problems(folder):
    licenses = os.path.join(folder, "LICENSES")
    index = os.path.join(licenses, "README.txt")
    if not os.path.isfile(index):
        return [f"no {index}"]
    listed, sources = index_lines(index)
    found = binaries(folder)
    out = [f"{name} has no licence entry" for name in sorted(found - listed.keys())]
    out += [f"{name} is listed but not in the folder" for name in sorted(listed.keys() - found)]
    for name in sorted(listed.keys() & found):
        out += entry_problems(name, *listed[name], licenses, sources)
    return out


def main():
    found = problems(sys.argv[1])
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
