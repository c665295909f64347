/*
 * Converts between raw file bytes and a list of lines, and pairs that with whole-file reading and
 * replacing. Loading accepts mixed line breaks but saving writes just one kind, so a round trip
 * can change a file's bytes.
 */
#include "LineList.h"

#include "PlatformFile.h"

namespace sovrell {

LineList SplitIntoLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    LineList lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            // CR LF is skipped as a pair; otherwise its LF would add an empty line.
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Keeps a last line that has no break: "a\r\nb" gives "a" and "b".
    if (start < bytes.size()) {
        lines.emplace_back(bytes.substr(start));
    }
    return lines;
}

std::string JoinLines(const LineList& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

LineList LoadLineList(const std::string& path) {
    return SplitIntoLines(ReadWholeFile(path));
}

bool LoadDataFile(LineList& lines, const std::string& path) {
    // Cleared first, so old lines do not survive an absent file or a read that throws.
    lines.clear();
    if (!DataFileExists(path)) {
        return false;
    }
    lines = LoadLineList(path);
    return true;
}

void SaveLineList(const std::string& path, const LineList& lines) {
    ReplaceFileContents(path, JoinLines(lines));
}

} // namespace sovrell
