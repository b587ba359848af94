#!/usr/bin/env python3
"""Makes the Windows icon file from the program's XPM icon, in the sizes
Windows uses (16 to 256 pixels), each entry a PNG image.

  make_icon.py MAINICON.xpm MAINICON.ico
"""
import re
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SAMPLES = 4  # per axis, for each target pixel


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path).read())
    width, height, colours, per_pixel = map(int, strings[0].split()[:4])
    palette = {}
    for line in strings[1:1 + colours]:
        key, value = line[:per_pixel], line[per_pixel:].split()
        colour = value[value.index('c') + 1]
        if colour.lower() == 'none':
            palette[key] = (0, 0, 0, 0)
        else:
            palette[key] = (int(colour[1:3], 16), int(colour[3:5], 16), int(colour[5:7], 16), 255)
    rows = strings[1 + colours:1 + colours + height]
    return width, height, [[palette[row[x * per_pixel:(x + 1) * per_pixel]] for x in range(width)]
                           for row in rows]


def scaled(width, height, pixels, size):
    """Each target pixel the average of SAMPLES x SAMPLES source samples,
    colours weighted by their opacity."""
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = pixels[(y * SAMPLES + sy) * height // (size * SAMPLES)][
                        (x * SAMPLES + sx) * width // (size * SAMPLES)]
                    r, g, b, a = r + px[0] * px[3], g + px[1] * px[3], b + px[2] * px[3], a + px[3]
            n = SAMPLES * SAMPLES
            row.append((r // a, g // a, b // a, a // n) if a else (0, 0, 0, 0))
        out.append(row)
    return out


def png(pixels):
    size = len(pixels)
    raw = b''.join(b'\0' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack(
            '>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    width, height, pixels = read_xpm(sys.argv[1])
    images = [png(scaled(width, height, pixels, size)) for size in SIZES]
    offset = 6 + 16 * len(images)
    data = struct.pack('<HHH', 0, 1, len(images))
    for size, image in zip(SIZES, images):
        data += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(sys.argv[2], 'wb') as f:
        f.write(data + b''.join(images))


if __name__ == '__main__':
    main()
