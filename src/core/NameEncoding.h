// Which encoding shows a weapon name. The data files keep names as bytes and
// never convert them; only the window decodes them for showing. Bytes that are
// valid UTF-8 show as UTF-8 on every system; any other name shows in the
// system's 8-bit code page.
#pragma once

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

} // namespace sovrell
