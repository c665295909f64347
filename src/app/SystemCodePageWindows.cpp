// Windows: names that are not UTF-8 are in the ANSI code page.
#include "ShownName.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// Where the ANSI code page is UTF-8, names that are not UTF-8 cannot be in it.
UINT CodePageOfOtherNames() {
    const UINT ansi = ::GetACP();
    return ansi == CP_UTF8 ? 932 : ansi;
}

} // namespace

bool LeadsDoubleByteInSystemCodePage(unsigned char candidate) {
    return ::IsDBCSLeadByteEx(CodePageOfOtherNames(), candidate) != FALSE;
}

QString FromSystemCodePage(std::string_view bytes) {
    if (bytes.empty()) {
        return QString();
    }
    const UINT codePage = CodePageOfOtherNames();
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return QString::fromStdWString(wide);
}
