// Windows: names that are not UTF-8 are in the ANSI code page.
#include "SystemCodePage.h"

#include "WindowsText.h"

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
    return QString::fromStdWString(sovrell::WideFromCodePage(bytes, CodePageOfOtherNames()));
}
