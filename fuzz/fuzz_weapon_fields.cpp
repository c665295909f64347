// Field splitting and the weapon table against a model written from the
// rule's steps: blanks are the bytes 0x01 to 0x20, a field opened by a quote
// runs to the first quote not doubled (or the line's end), any other field to
// the next blank or comma, and a comma that is the line's last byte adds an
// empty field. The table's names and base speeds are checked against the same
// model, and fields written back in quotes split into the same fields.
#include "IntegerText.h"
#include "LineList.h"
#include "WeaponFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsBlankByte(char c) {
    return static_cast<unsigned char>(c) >= 0x01 && static_cast<unsigned char>(c) <= 0x20;
}

std::vector<std::string> ModelFields(const std::string& line) {
    std::vector<std::string> fields;
    const std::size_t end = line.size();
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < end && IsBlankByte(line[at])) {
            ++at;
        }
    };
    skipBlanks();
    while (at < end) {
        std::string field;
        if (line[at] == '"') {
            std::size_t from = at + 1;
            for (;;) {
                const std::size_t quote = line.find('"', from);
                if (quote == std::string::npos) {
                    field += line.substr(from);
                    at = end;
                    break;
                }
                field += line.substr(from, quote - from);
                if (quote + 1 < end && line[quote + 1] == '"') {
                    field += '"';
                    from = quote + 2;
                } else {
                    at = quote + 1;
                    break;
                }
            }
        } else {
            std::size_t stop = at;
            while (stop < end && !IsBlankByte(line[stop]) && line[stop] != ',') {
                ++stop;
            }
            field = line.substr(at, stop - at);
            at = stop;
        }
        fields.push_back(field);
        skipBlanks();
        if (at < end && line[at] == ',') {
            if (at == end - 1) {
                fields.emplace_back();
            }
            ++at;
            skipBlanks();
        }
    }
    return fields;
}

std::string Quoted(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += i == 0 ? "\"" : ",\"";
        for (char c : fields[i]) {
            line += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        line += '"';
    }
    return line;
}

// The base speed of the last weapon line of that name, by the model's fields.
std::int32_t ModelBaseSpeed(const sovrell::LineList& lines, const std::string& name) {
    std::int32_t speed = 0;
    for (const auto& line : lines) {
        const auto fields = ModelFields(line);
        if (fields.size() == 2 && fields[0] == name) {
            speed = sovrell::IntegerTextValue(fields[1]);
        }
    }
    return speed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const sovrell::LineList lines = sovrell::SplitIntoLines(bytes);
    std::vector<std::string> names;
    for (const auto& line : lines) {
        const auto fields = sovrell::SplitFields(line);
        if (fields != ModelFields(line)) {
            std::abort();
        }
        if (!fields.empty() && sovrell::SplitFields(Quoted(fields)) != fields) {
            std::abort();
        }
        if (fields.size() == 2) {
            names.push_back(fields[0]);
        }
    }
    const sovrell::WeaponTable table(lines);
    if (table.Names() != names) {
        std::abort();
    }
    for (const auto& name : names) {
        if (table.GetBaseSpeed(name) != ModelBaseSpeed(lines, name)) {
            std::abort();
        }
    }
    if (table.GetBaseSpeed(bytes) != ModelBaseSpeed(lines, bytes)) {
        std::abort();
    }
    return 0;
}
