#!/usr/bin/env python3
"""Makes the program's icons from the pictures packaging/icons/sovrell-N.png;
run it after changing one of them.
- src/app/ProgramIconPixels.h: the window icon's sizes as 32-bit ARGB pixels,
  so that the program sets its icon on Linux without an image decoder or the
  image-format plug-ins (the window tests check that the two agree);
- packaging/icons/sovrell.ico, the icon kesp.exe carries: each size stored as
  its PNG file (Windows reads PNG icon entries since Vista; the program asks
  for Windows 7 or later), which keeps the program file small.

Usage: make-icons.py
"""
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64)  # what a title bar and a task bar use
WINDOWS_SIZES = SIZES + (256,)  # and Explorer's largest view
PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ICONS = os.path.join(PROJECT, "packaging", "icons")


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def read_rgba_png(path):
    """Rows of (r, g, b, a) from an 8-bit RGBA, non-interlaced PNG."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("%s: not a PNG file" % path)
    position, compressed, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit("%s: the pictures must be 8-bit RGBA without interlacing" % path)
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            up_left = previous[x - 4] if x >= 4 else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
            line[x] = (line[x] + predictor) & 0xFF
        rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
        previous = line
    return width, height, rows


def write_windows_icon():
    pictures = []
    for size in WINDOWS_SIZES:
        with open(os.path.join(ICONS, "sovrell-%d.png" % size), "rb") as picture:
            pictures.append(picture.read())
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for size, picture in zip(WINDOWS_SIZES, pictures):
        side = size if size < 256 else 0  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(picture), offset)
        offset += len(picture)
    with open(os.path.join(ICONS, "sovrell.ico"), "wb") as icon:
        icon.write(header + entries + b"".join(pictures))


def write_icon_pixels():
    out = ["// The window icon's pixels, 32-bit ARGB (0xAARRGGBB) row by row, made by",
           "// scripts/make-icons.py from packaging/icons/sovrell-N.png: run that",
           "// script rather than editing this file.",
           "#pragma once", "", "#include <cstdint>", "", "// clang-format off"]
    for size in SIZES:
        width, height, rows = read_rgba_png(os.path.join(ICONS, "sovrell-%d.png" % size))
        if (width, height) != (size, size):
            sys.exit("sovrell-%d.png is %d x %d pixels" % (size, width, height))
        out.append("inline constexpr std::uint32_t kProgramIcon%d[%d * %d] = {" % (size, size, size))
        for row in rows:
            out.append("    " + ", ".join("0x%02X%02X%02X%02Xu" % (a, r, g, b)
                                          for r, g, b, a in row) + ",")
        out.append("};")
    out.append("// clang-format on")
    out.append("")
    out.append("struct ProgramIconSize {")
    out.append("    int side;")
    out.append("    const std::uint32_t* pixels;")
    out.append("};")
    lead = "inline constexpr ProgramIconSize kProgramIconSizes[] = {"
    entries = ["{%d, kProgramIcon%d}" % (size, size) for size in SIZES]
    out.append(lead + (",\n" + " " * len(lead)).join(entries) + "};")
    with open(os.path.join(PROJECT, "src", "app", "ProgramIconPixels.h"), "w", newline="\n") as header:
        header.write("\n".join(out) + "\n")


if __name__ == "__main__":
    write_icon_pixels()
    write_windows_icon()
