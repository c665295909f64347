// Which encoding shows a weapon name. The data files keep names as bytes and
// never convert them; only the window decodes them for showing. Bytes that are
// valid UTF-8 show as UTF-8 on every system; any other name shows in the
// system's 8-bit code page.
#pragma once

#include "TextCase.h"

#include <string>
#include <string_view>

namespace sovrell {

// True when the bytes are well-formed UTF-8: every sequence complete, in its
// shortest form, no UTF-16 surrogate and nothing beyond U+10FFFF. ASCII text
// and the empty text are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The encoding that shows names that are not valid UTF-8, on a system whose
// locale has the character set `localeCodeset` (as the C library names it):
// that character set, unless it is UTF-8 or ASCII, which such bytes cannot be;
// then code page 932 (Shift-JIS as Windows has it), the likeliest encoding of
// a weapon file written on Windows with Japanese names.
std::string EncodingForOtherNames(std::string_view localeCodeset);

// The name of code page 932 as the C library and Qt know it.
inline constexpr std::string_view kJapaneseCodePage = "CP932";

// True for the bytes that lead a double-byte character in code page 932.
constexpr bool LeadsDoubleByteIn932(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The upper-casing of a code page's byte that stands for a character of its
// own (not one of a double-byte character): the system's rules for the code
// page; a to z always become A to Z.
using UpperCaseByte = unsigned char (*)(unsigned char);

constexpr unsigned char UpperCaseAsciiByte(unsigned char byte) {
    return static_cast<unsigned char>(UpperCaseAscii(static_cast<char>(byte)));
}

// Weapon names compared without regard to letter case, as the system's
// upper-casing of its code page does. Names that are both valid UTF-8 show as
// UTF-8, where only a to z match A to Z. Any other name is text of the system's
// code page: a byte that stands for a character of its own matches the bytes
// that upper-case as it does (in a single-byte code page such as 1252 "\xE9",
// "é", matches "\xC9", "É"), but the byte after one that leads a double-byte
// character belongs to that character and is never taken for a letter (in code
// page 932 "\x83\x41" and "\x83\x61" are two different letters of the
// Japanese syllabary).
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b,
                            bool (*leadsDoubleByte)(unsigned char), UpperCaseByte upperCase);

} // namespace sovrell
