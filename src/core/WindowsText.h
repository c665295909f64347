// Windows: text between the program's UTF-8 (and the system's 8-bit code
// pages) and the UTF-16 of the system's wide calls.
#pragma once

#include <string>
#include <string_view>

namespace sovrell {

// The bytes decoded from the code page (a Windows code page number).
std::wstring WideFromCodePage(std::string_view bytes, unsigned int codePage);

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The system's description of an error code, in UTF-8, without the full stop
// and line break it ends with.
std::string SystemReason(unsigned long error);

} // namespace sovrell
