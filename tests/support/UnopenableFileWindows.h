// On Windows: a file that another program holds open with no sharing at all,
// so that nobody else can open it while this object lives.
#pragma once

#include <stdexcept>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace sovrell::testing {

class UnopenableFile {
  public:
    // The path is UTF-8, as the program's paths are on Windows.
    explicit UnopenableFile(const std::string& path)
        : handle_(::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot hold a file open at " + path);
        }
    }
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;
    ~UnopenableFile() { ::CloseHandle(handle_); }

  private:
    static std::wstring Wide(const std::string& utf8) {
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
        wide.resize(static_cast<std::size_t>(length - 1));
        return wide;
    }

    HANDLE handle_;
};

} // namespace sovrell::testing
