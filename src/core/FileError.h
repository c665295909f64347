// The error raised when a data file cannot be opened, created or written.
#pragma once

#include <stdexcept>
#include <string>

namespace sovrell {

// Carries a message ready to show to the user: it names the file's full path
// and the system's reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace sovrell
