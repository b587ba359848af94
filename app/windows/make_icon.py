#!/usr/bin/env python3
"""Packs the program's PNG icons into one Windows icon file, each entry the
PNG image itself (Windows Vista and later read PNG entries).

  make_icon.py OUTPUT.ico INPUT.png...
"""
import struct
import sys


def png_size(data, path):
    if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
        sys.exit(f'{path}: not a PNG image')
    return struct.unpack('>II', data[16:24])


def main():
    output, inputs = sys.argv[1], sys.argv[2:]
    images = []
    for path in inputs:
        with open(path, 'rb') as f:
            data = f.read()
        width, height = png_size(data, path)
        if width > 256 or height > 256:
            sys.exit(f'{path}: {width}x{height} is larger than an icon entry can be')
        images.append((width, height, data))
    images.sort(key=lambda image: image[0])
    offset = 6 + 16 * len(images)
    header = struct.pack('<HHH', 0, 1, len(images))
    for width, height, data in images:
        # 256 is written as 0.
        header += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(output, 'wb') as f:
        f.write(header + b''.join(data for _, _, data in images))


if __name__ == '__main__':
    main()
