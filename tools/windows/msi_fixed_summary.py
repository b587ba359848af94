#!/usr/bin/env python3
"""Makes an installer built by wixl the same at every build of the same files.

    msi_fixed_summary.py MSI EPOCH

wixl writes the build's time into the summary information (created, last
saved) and a random package code (its revision number). Both are replaced
in place, bytes of the same length: the times by EPOCH (seconds since
1970), the package code by a GUID made from the rest of the file, so that
other files give another code, as Windows wants. wixl also writes English
(1033) as the package's language whatever the product's: it becomes French
(1036), the product's.
"""
import re
import time
import struct
import subprocess
import sys
import uuid

VT_FILETIME = 0x40
# 100 ns ticks from 1601 to 1970.
EPOCH_AS_FILETIME = 116444736000000000
NAMESPACE = uuid.UUID("6F1C8B2E-4D3A-4E57-9A0B-3C2D1E0F9A41")


def revision(msi):
    info = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True,
                          text=True).stdout
    found = re.search(r"Revision number \(UUID\): (\{[0-9A-F-]{36}\})", info)
    if not found:
        sys.exit(f"{msi}: no revision number in its summary information")
    return found.group(1).encode("ascii")


def replace_once(data, old, new):
    if data.count(old) != 1:
        sys.exit(f"expected one {old!r} in the installer, found {data.count(old)}")
    return data.replace(old, new)


def fix_times(data, epoch):
    """Every FILETIME value within two days of now is a build time."""
    now = int(time.time()) * 10**7 + EPOCH_AS_FILETIME
    fixed = struct.pack("<Q", epoch * 10**7 + EPOCH_AS_FILETIME)
    count = 0
    for match in re.finditer(re.escape(struct.pack("<I", VT_FILETIME)) + b"(.{8})", data,
                             re.DOTALL):
        (value,) = struct.unpack("<Q", match.group(1))
        if abs(value - now) < 2 * 86400 * 10**7:
            data = data[:match.start(1)] + fixed + data[match.end(1):]
            count += 1
    if count != 2:
        sys.exit(f"expected the two build times in the summary, found {count}")
    return data


def main():
    msi, epoch = sys.argv[1], int(sys.argv[2])
    code = revision(msi)
    with open(msi, "rb") as f:
        data = f.read()
    data = fix_times(data, epoch)
    data = replace_once(data, b"x64;1033", b"x64;1036")
    placeholder = b"{" + b"0" * 36 + b"}"
    data = replace_once(data, code, placeholder)
    package = "{%s}" % str(uuid.uuid5(NAMESPACE, data.hex())).upper()
    data = data.replace(placeholder, package.encode("ascii"))
    with open(msi, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
