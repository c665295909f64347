// Windows: names that are not UTF-8 are in the ANSI code page.
#include "ShownName.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

QString FromSystemCodePage(std::string_view bytes) {
    if (bytes.empty()) {
        return QString();
    }
    // Where the ANSI code page is UTF-8 these bytes cannot be in it.
    const UINT codePage = ::GetACP() == CP_UTF8 ? 932 : CP_ACP;
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return QString::fromStdWString(wide);
}
