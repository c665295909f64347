// Writes the swing-speed results of the shared seeded sample as text, one line
// a case: the inputs, the adjusted speed, the effective stamina, the sixteen
// requirements and the attained speed. Every platform must write the same
// bytes (scripts/compare-platforms.sh compares them); on x86 the x87
// differential test checks the same sample against the hardware's own format.
//
//   sovrell_swing_table OUTPUT
#include "SwingSpeed.h"
#include "SwingSpeedSamples.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <random>
#include <string>

namespace sovrell {
namespace {

void AppendField(std::string& line, std::int64_t value) {
    line += std::to_string(value);
    line += ' ';
}

// "base weapon equip accessory fury stamina potion pot | adjusted effective |
// row 1 ... row 16 | attained", with "none" for the rows when the adjusted
// speed is 0 and "-" when no row is attained.
std::string CaseLine(const SwingSpeedInputs& in) {
    std::string line;
    for (const std::int64_t value :
         {std::int64_t{in.baseSpeed}, std::int64_t{in.weaponAdd}, std::int64_t{in.equipAdd},
          std::int64_t{in.accessoryAdd}, std::int64_t{in.divineFury}, std::int64_t{in.stamina},
          std::int64_t{in.potion}, std::int64_t{in.usePot}}) {
        AppendField(line, value);
    }
    line += "| ";
    const std::int64_t sum = std::int64_t{in.weaponAdd} + in.equipAdd + in.accessoryAdd;
    AppendField(line, AdjustedSpeed(in.baseSpeed, sum, in.divineFury));
    AppendField(line, EffectiveStamina(in.stamina, in.potion, in.usePot));
    line += "| ";
    const SwingSpeedTable table = ComputeSwingSpeedTable(in);
    if (table.requirements) {
        for (const std::int32_t requirement : *table.requirements) {
            AppendField(line, requirement);
        }
    } else {
        line += "none ";
    }
    line += "| ";
    line += table.attainedRow ? SpeedRowText(*table.attainedRow) : "-";
    line += '\n';
    return line;
}

int WriteTable(const char* outputPath) {
    // Binary, so that no platform turns the line ends into anything else.
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    std::mt19937_64 random(testing::kSwingSpeedSampleSeed);
    for (int i = 0; i < testing::kSwingSpeedSampleCount; ++i) {
        const std::string line = CaseLine(testing::DrawSwingSpeedInputs(random));
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "sovrell_swing_table: cannot write %s\n", outputPath);
        return 1;
    }
    std::printf("%d cases written to %s\n", testing::kSwingSpeedSampleCount, outputPath);
    return 0;
}

} // namespace
} // namespace sovrell

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sovrell_swing_table OUTPUT\n");
        return 2;
    }
    try {
        return sovrell::WriteTable(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sovrell_swing_table: %s\n", error.what());
        return 1;
    }
}
