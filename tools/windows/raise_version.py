#!/usr/bin/env python3
"""Copies a program with the build number of its version raised by one, as
the next commit's build has it: the installer tests install it over the
build it comes from.

    raise_version.py PROGRAM COPY

Changes the fixed file and product versions and the version texts of the
version resource, and prints the new version (MAJOR.MINOR.BUILD.0).
"""
import struct
import sys

from msi_file_versions import SIGNATURE, version_of


def raised(data):
    old, _ = version_of(data)
    major, minor, build, private = (int(part) for part in old.split("."))
    new = f"{major}.{minor}.{build + 1}.{private}"
    if len(new) != len(old):
        sys.exit(f"{old} -> {new} changes the texts' length")
    at = data.find(SIGNATURE)
    least = struct.pack("<I", ((build + 1) << 16) | private)
    data = data[:at + 12] + least + data[at + 16:at + 20] + least + data[at + 24:]
    texts = old.encode("utf-16-le") + b"\0\0"
    if data.count(texts) != 2:
        sys.exit(f"expected the file and product version texts {old}, found {data.count(texts)}")
    return data.replace(texts, new.encode("utf-16-le") + b"\0\0"), new


def main():
    with open(sys.argv[1], "rb") as f:
        data, version = raised(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(data)
    print(version)


if __name__ == "__main__":
    main()
