// On Linux: a bound Unix socket, which counts as a file but which nobody can
// open, root included. Lets tests make "the file exists but cannot be opened"
// real wherever they run.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sovrell::testing {

class UnopenableFile {
  public:
    explicit UnopenableFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || path.size() >= sizeof address.sun_path) {
            throw std::runtime_error("cannot make a socket at " + path);
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot bind a socket at " + path);
        }
    }
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;
    ~UnopenableFile() { ::close(fd_); }

  private:
    int fd_;
};

} // namespace sovrell::testing
