#!/usr/bin/env python3
"""Writes packaging/icons/sovrell.ico, the icon kesp.exe carries, from the PNG
pictures beside it: each size stored as its PNG file (Windows reads PNG icon
entries since Vista; the program asks for Windows 7 or later), which keeps
the program file small. Run it after changing one of those pictures.

Usage: make-windows-icon.py
"""
import os
import struct

SIZES = (16, 24, 32, 48, 64, 256)  # title bar, task bar, Explorer's views
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons")


def main():
    pictures = []
    for size in SIZES:
        with open(os.path.join(ICONS, "sovrell-%d.png" % size), "rb") as picture:
            pictures.append(picture.read())
    header = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = len(header) + 16 * len(SIZES)
    entries = b""
    for size, picture in zip(SIZES, pictures):
        side = size if size < 256 else 0  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(picture), offset)
        offset += len(picture)
    with open(os.path.join(ICONS, "sovrell.ico"), "wb") as icon:
        icon.write(header + entries + b"".join(pictures))


if __name__ == "__main__":
    main()
