#!/usr/bin/env python3
"""Writes the seed corpus of the BMP reader fuzz target: one small file per header and pixel variant."""
import os
import struct
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "bmp_reader")
os.makedirs(out, exist_ok=True)


def bmp(width, height, bpp, rows, info_size=40, compression=0, masks=(), palette=(), core=False):
    if core:
        info = struct.pack("<IHHHH", 12, width, height & 0xFFFF, 1, bpp)
        extra = b"".join(struct.pack("<BBB", p & 255, (p >> 8) & 255, (p >> 16) & 255) for p in palette)
    else:
        info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, bpp, compression, 0, 0, 0, len(palette), 0)
        extra = b""
        packed = b"".join(struct.pack("<I", m) for m in masks)
        if info_size > 40:
            info += packed
        else:
            extra += packed
        info = info.ljust(info_size, b"\0")
        extra += b"".join(struct.pack("<I", p) for p in palette)
    pixels = b"".join(rows)
    offset = 14 + len(info) + len(extra)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + extra + pixels


seeds = {
    "stream32_topdown.bmp": bmp(2, -2, 32, [bytes([1, 2, 3, 4, 5, 6, 7, 0]), bytes([9, 9, 9, 255, 0, 0, 0, 128])]),
    "rgb32_zero_alpha.bmp": bmp(2, 1, 32, [bytes([1, 2, 3, 0, 4, 5, 6, 0])]),
    "rgb24_padded.bmp": bmp(3, 2, 24, [bytes(range(9)) + b"\0\0\0", bytes(range(9, 18)) + b"\0\0\0"]),
    "v5_alpha.bmp": bmp(1, 2, 32, [bytes([1, 2, 3, 4]), bytes([5, 6, 7, 8])], 124, 3,
                        (0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
    "v4_bitfields.bmp": bmp(1, 1, 32, [bytes([1, 2, 3, 4])], 108, 3, (0xFF, 0xFF00, 0xFF0000, 0xFF000000)),
    "masks_after_header.bmp": bmp(1, 1, 32, [bytes([1, 2, 3, 4])], 40, 3, (0xFF0000, 0xFF00, 0xFF)),
    "alphabitfields.bmp": bmp(1, 1, 32, [bytes([1, 2, 3, 4])], 40, 6, (0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
    "rgb565.bmp": bmp(2, 1, 16, [bytes([0x00, 0xF8, 0x1F, 0x00])], 40, 3, (0xF800, 0x7E0, 0x1F)),
    "rgb555.bmp": bmp(2, 1, 16, [bytes([0xE0, 0x03, 0xFF, 0x7F])]),
    "pal8.bmp": bmp(3, 1, 8, [bytes([1, 0, 7, 0])], palette=(0xFF0000, 0xFF00)),
    "pal4.bmp": bmp(3, 1, 4, [bytes([0x10, 0x10, 0, 0])], palette=(0xFF, 0xFFFFFF)),
    "pal1.bmp": bmp(10, 1, 1, [bytes([0xA0, 0x40, 0, 0])], palette=(0, 0xFFFFFF)),
    "core8.bmp": bmp(2, 1, 8, [bytes([1, 0, 0, 0])], core=True, palette=(0xFF0000, 0xFF)),
    "rle8.bmp": bmp(1, 1, 8, [bytes([1, 0, 0, 1])], compression=1, palette=(0,)),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
