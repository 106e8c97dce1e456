#!/usr/bin/env python3
"""Turns the hand-drawn 16-colour window icons (XPM) into palette PNGs and one .ico.

    xpm2icon.py OUT.ico IN.xpm...      one icon file with every picture, 4 bits per pixel
    xpm2icon.py OUT.png IN.xpm         one 4-bit palette PNG

Only the standard library is used, so that the pictures come out the same on every
machine; ImageMagick picks its own bit depth and palette order. The colour "None" is
transparent: index 0 of the palette, black in the .ico (drawn through its mask).
"""
import re
import struct
import sys
import zlib


def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, ncolors, cpp = map(int, rows[0].split()[:4])
    if cpp != 1:
        sys.exit(f"{path}: one character per pixel expected")
    palette = [(0, 0, 0)]  # index 0: transparent
    index = {}
    for row in rows[1 : 1 + ncolors]:
        char, _, value = row[0], row[2], row[4:].strip()
        if value.lower() == "none":
            index[char] = 0
        else:
            index[char] = len(palette)
            palette.append(tuple(int(value[i : i + 2], 16) for i in (1, 3, 5)))
    if len(palette) > 16:
        sys.exit(f"{path}: more than 15 colours and transparency")
    pixels = [[index[ch] for ch in row] for row in rows[1 + ncolors : 1 + ncolors + height]]
    if len(pixels) != height or any(len(r) != width for r in pixels):
        sys.exit(f"{path}: picture is not {width} x {height}")
    return width, height, palette, pixels


def pack4(row):
    row = row + [0] * (len(row) % 2)
    return bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2))


def png(width, height, palette, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + pack4(r) for r in pixels)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
        + chunk(b"PLTE", b"".join(bytes(c) for c in palette))
        + chunk(b"tRNS", b"\0")
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def padded(data):
    return data + b"\0" * (-len(data) % 4)


def dib(width, height, palette, pixels):
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette + [(0, 0, 0)] * (16 - len(palette)))
    xor = b"".join(padded(pack4(r)) for r in reversed(pixels))
    mask_rows = []
    for r in reversed(pixels):
        bits = "".join("1" if p == 0 else "0" for p in r).ljust(-(-width // 8) * 8, "0")
        mask_rows.append(padded(int(bits, 2).to_bytes(len(bits) // 8, "big")))
    mask = b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    return header + colours + xor + mask


def ico(pictures):
    images = [dib(*p) for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (w, h, _, _), data in zip(pictures, images):
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main(out, *inputs):
    pictures = [read_xpm(p) for p in inputs]
    if out.endswith(".ico"):
        data = ico(pictures)
    elif len(pictures) == 1:
        data = png(*pictures[0])
    else:
        sys.exit("a PNG holds one picture")
    open(out, "wb").write(data)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
