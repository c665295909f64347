// On Windows: a file that another program holds open with no sharing at all,
// so that nobody else can open it while this object lives.
#pragma once

#include "WindowsText.h"

#include <stdexcept>
#include <string>

#include <windows.h>

namespace sovrell::testing {

class UnopenableFile {
  public:
    // The path is UTF-8, as the program's paths are on Windows.
    explicit UnopenableFile(const std::string& path)
        : handle_(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot hold a file open at " + path);
        }
    }
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;
    ~UnopenableFile() { ::CloseHandle(handle_); }

  private:
    HANDLE handle_;
};

} // namespace sovrell::testing
