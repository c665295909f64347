/*
 * Converts text in two system calls: the first, given no buffer, returns the length, and the
 * second fills a string of that size.
 */
#include "WindowsText.h"

#include <windows.h>

namespace sovrell {

std::wstring WideFromCodePage(std::string_view bytes, unsigned int codePage) {
    // The system call treats a length of zero as an error, so empty text returns before it.
    if (bytes.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    return WideFromCodePage(utf8, CP_UTF8);
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::string SystemReason(unsigned long error) {
    wchar_t* message = nullptr;
    // The system allocates the text and stores its address through the cast pointer, so LocalFree
    // must release it, after the copy.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // A code without a description gives length 0 and so an empty reason; LocalFree accepts the
    // null pointer.
    std::wstring text = length != 0 ? std::wstring(message, length) : std::wstring();
    ::LocalFree(message);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.')) {
        text.pop_back();
    }
    return Utf8FromWide(text);
}

} // namespace sovrell
