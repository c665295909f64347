// One full pass of the swing-speed table, and one base-speed lookup over
// weapon files of growing length.
#include "SwingSpeed.h"
#include "WeaponFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_FullPass(benchmark::State& state) {
    sovrell::SwingSpeedInputs inputs{.baseSpeed = 60,
                                     .weaponAdd = 5,
                                     .equipAdd = 10,
                                     .accessoryAdd = 5,
                                     .divineFury = true,
                                     .stamina = 97,
                                     .potion = 25,
                                     .usePot = true};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        auto table = sovrell::ComputeSwingSpeedTable(inputs);
        benchmark::DoNotOptimize(table);
        ++inputs.stamina;
    }
}
BENCHMARK(BM_FullPass);

sovrell::LineList MakeWeaponFile(std::int64_t count) {
    sovrell::LineList lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        lines.push_back("\"Weapon number " + std::to_string(i) + "\"," +
                        std::to_string(i % 90 + 10));
    }
    return lines;
}

void BM_GetBaseSpeed(benchmark::State& state) {
    const sovrell::WeaponTable table(MakeWeaponFile(state.range(0)));
    // The last weapon of the file: a rescan would take longest for it.
    const std::string name = table.Names().back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.GetBaseSpeed(name));
    }
}
BENCHMARK(BM_GetBaseSpeed)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
