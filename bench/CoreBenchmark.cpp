// One full pass of the swing-speed table, and one base-speed lookup over
// weapon files of growing length.
#include "GeneratedWeaponFile.h"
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

void BM_GetBaseSpeed(benchmark::State& state) {
    const sovrell::WeaponTable table(GeneratedWeaponFile(state.range(0)));
    // The last weapon of the file: a rescan would take longest for it.
    const std::string name = table.Names().back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.GetBaseSpeed(name));
    }
}
BENCHMARK(BM_GetBaseSpeed)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
