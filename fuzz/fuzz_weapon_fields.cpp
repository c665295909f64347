// Field splitting and the weapon table. Fields written back in quotes split
// into the same fields, and the table answers every name as the rule's plain
// rescan of the lines does (the last weapon line with the name counts).
#include "LineList.h"
#include "ReferenceWeaponFile.h"
#include "WeaponFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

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

} // namespace

using sovrell::testing::RescanBaseSpeed;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const sovrell::LineList lines = sovrell::SplitIntoLines(bytes);
    for (const auto& line : lines) {
        const auto fields = sovrell::SplitFields(line);
        if (!fields.empty() && sovrell::SplitFields(Quoted(fields)) != fields) {
            std::abort();
        }
    }
    const sovrell::WeaponTable table(lines);
    for (const auto& name : table.Names()) {
        if (table.GetBaseSpeed(name) != RescanBaseSpeed(lines, name)) {
            std::abort();
        }
    }
    if (table.GetBaseSpeed(bytes) != RescanBaseSpeed(lines, bytes)) {
        std::abort();
    }
    return 0;
}
