// The line list against a model: the text up to the first NUL with every line
// break (CR LF, lone CR, lone LF) made CR LF, and one after a last line that
// has none.
#include "LineList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Model(const std::string& bytes) {
    std::string out;
    bool lineOpen = false;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            out += "\r\n";
            lineOpen = false;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += bytes[i];
            lineOpen = true;
        }
    }
    if (lineOpen) {
        out += "\r\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const sovrell::LineList lines = sovrell::SplitIntoLines(bytes);
    for (const auto& line : lines) {
        if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            std::abort();
        }
    }
    const std::string joined = sovrell::JoinLines(lines);
    if (joined != Model(bytes) || sovrell::SplitIntoLines(joined) != lines) {
        std::abort();
    }
    return 0;
}
