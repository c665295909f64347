// Windows: names that are not UTF-8 are in the ANSI code page.
#include "SystemCodePage.h"

#include "WindowsText.h"

#include "NameEncoding.h"

#include <windows.h>

#include <array>

namespace {

// Where the ANSI code page is UTF-8, names that are not UTF-8 cannot be in it.
UINT CodePageOfOtherNames() {
    const UINT ansi = ::GetACP();
    return ansi == CP_UTF8 ? 932 : ansi;
}

// Every byte's upper case: by the system's rules for the ANSI code page when
// that has one byte for each character (1252, 1251, ...); only a to z in a
// double-byte one, and where names are taken for code page 932.
std::array<unsigned char, 256> UpperCaseTable() {
    std::array<unsigned char, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        table[code] = sovrell::UpperCaseAsciiByte(static_cast<unsigned char>(code));
    }
    CPINFO info{};
    if (CodePageOfOtherNames() != ::GetACP() || !::GetCPInfo(::GetACP(), &info) ||
        info.MaxCharSize != 1) {
        return table;
    }
    for (std::size_t code = 0x80; code < table.size(); ++code) {
        char character = static_cast<char>(code);
        ::CharUpperBuffA(&character, 1);
        table[code] = static_cast<unsigned char>(character);
    }
    return table;
}

} // namespace

unsigned char UpperCaseInSystemCodePage(unsigned char character) {
    static const std::array<unsigned char, 256> table = UpperCaseTable();
    return table[character];
}

bool LeadsDoubleByteInSystemCodePage(unsigned char candidate) {
    return ::IsDBCSLeadByteEx(CodePageOfOtherNames(), candidate) != FALSE;
}

QString FromSystemCodePage(std::string_view bytes) {
    return QString::fromStdWString(sovrell::WideFromCodePage(bytes, CodePageOfOtherNames()));
}
