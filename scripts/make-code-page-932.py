#!/usr/bin/env python3
"""Writes src/core/CodePage932Table.h, the table by which the program decodes
code page 932 (Shift-JIS as Windows writes Japanese) itself on Linux.

The source of the table is Python's "cp932" codec, which follows Microsoft's
table of code page 932 as Windows converts it: the single bytes (ASCII, the
half-width katakana 0xA1 to 0xDF, and 0x80, 0xA0, 0xFD to 0xFF as Windows
maps them) and every double byte that it defines, the NEC and IBM extension
rows among them. The user-defined area (lead bytes 0xF0 to 0xF9) is left out
of the table: Windows maps it in order onto the private use area from U+E000,
a rule that src/core/CodePage932.cpp computes and this script checks against
the codec.

Run it after changing the table's layout; the committed table must be what it
writes (the tests run it with --check).

Usage: make-code-page-932.py [--check]
"""
import codecs
import os
import sys

PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TABLE = os.path.join(PROJECT, "src", "core", "CodePage932Table.h")
SOURCE = "cp932"

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = [t for t in range(0x40, 0xFD) if t != 0x7F]
USER_DEFINED_LEADS = range(0xF0, 0xFA)
NOT_DEFINED = 0  # no double byte of the codec stands for U+0000


def decoded(data):
    """The one code point the codec makes of the bytes, or None."""
    try:
        text = codecs.decode(data, SOURCE)
    except UnicodeDecodeError:
        return None
    if len(text) != 1 or ord(text) > 0xFFFF:
        sys.exit("%s: %r decodes to %r, not one UTF-16 unit" % (SOURCE, data, text))
    return ord(text)


def check_layout():
    """The codec's bytes are laid out as the decoder takes them: a single
    byte for each byte that leads no double byte, the user-defined area in
    order from U+E000, no double byte outside the lead and trail bytes."""
    for byte in range(256):
        if (decoded(bytes([byte])) is None) != (byte in LEADS):
            sys.exit("%s: byte 0x%02X is not what the decoder takes it for" % (SOURCE, byte))
    for lead in LEADS:
        for trail in range(256):
            code = decoded(bytes([lead, trail]))
            if code is not None and trail not in TRAILS:
                sys.exit("%s: 0x%02X%02X outside the trail bytes" % (SOURCE, lead, trail))
            if lead in USER_DEFINED_LEADS and trail in TRAILS:
                expected = 0xE000 + (lead - 0xF0) * len(TRAILS) + TRAILS.index(trail)
                if code != expected:
                    sys.exit("%s: 0x%02X%02X is not U+%04X" % (SOURCE, lead, trail, expected))


def hex_lines(codes, indent="    ", per_line=12):
    return ["%s%s," % (indent, ", ".join("0x%04X" % c for c in codes[i:i + per_line]))
            for i in range(0, len(codes), per_line)]


def table_text():
    check_layout()
    singles = [NOT_DEFINED if byte in LEADS else decoded(bytes([byte])) for byte in range(256)]
    rows, doubles = [], []
    for lead in LEADS:
        codes = [NOT_DEFINED if lead in USER_DEFINED_LEADS or trail not in TRAILS else
                 (decoded(bytes([lead, trail])) or NOT_DEFINED) for trail in range(256)]
        defined = [trail for trail in TRAILS if codes[trail] != NOT_DEFINED]
        if not defined:
            rows.append("    {0x%02X, 0x00, 0x00, 0}," % lead)
            continue
        first, last = defined[0], defined[-1]
        rows.append("    {0x%02X, 0x%02X, 0x%02X, %d}," % (lead, first, last, len(doubles)))
        doubles += codes[first:last + 1]
    lines = [
        "// Code page 932 (Shift-JIS as Windows writes Japanese) in UTF-16, the table",
        "// of CodePage932.cpp. Written by scripts/make-code-page-932.py from Python's",
        "// cp932 codec; do not edit it by hand.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        "namespace sovrell::code_page_932 {",
        "",
        "// The double bytes of one lead byte: the trail bytes from `first` to",
        "// `last` stand for the codes from `offset` in kDoubleBytes on, 0 for a",
        "// trail byte that stands for nothing there; a row whose `last` is 0 has",
        "// none.",
        "struct LeadRow {",
        "    unsigned char lead;",
        "    unsigned char first;",
        "    unsigned char last;",
        "    std::uint16_t offset;",
        "};",
        "",
        "// clang-format off",
        "// Each byte that stands for a character of its own; 0 for a lead byte.",
        "inline constexpr std::array<char16_t, 256> kSingleBytes = {",
    ] + hex_lines(singles, per_line=8) + [
        "};",
        "",
        "// The lead bytes 0x81 to 0x9F, then 0xE0 to 0xFC; the user-defined area",
        "// (0xF0 to 0xF9) is not in the table.",
        "inline constexpr std::array<LeadRow, %d> kLeadRows = {{" % len(rows),
    ] + rows + [
        "}};",
        "",
        "inline constexpr std::array<char16_t, %d> kDoubleBytes = {" % len(doubles),
    ] + hex_lines(doubles) + [
        "};",
        "// clang-format on",
        "",
        "} // namespace sovrell::code_page_932",
    ]
    return "\n".join(lines) + "\n"


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit(__doc__.strip().splitlines()[-1])
    text = table_text()
    if check:
        try:
            with open(TABLE, encoding="ascii") as committed:
                same = committed.read() == text
        except FileNotFoundError:
            same = False
        if not same:
            sys.exit("%s is not what scripts/make-code-page-932.py writes: run it and commit"
                     " the table" % os.path.relpath(TABLE, PROJECT))
        print("%s: as the script writes it" % os.path.relpath(TABLE, PROJECT))
        return
    with open(TABLE, "w", encoding="ascii", newline="\n") as table:
        table.write(text)


if __name__ == "__main__":
    main()
