// The cost of one keystroke in a number field: from the change of its text to
// the last result box written, with weapon files of 10 and 100,000 lines.
#include "GeneratedWeaponFile.h"
#include "NumberField.h"
#include "TempFolder.h"
#include "Unit1.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_Keystroke(benchmark::State& state) {
    sovrell::testing::TempFolder folder;
    folder.Write("kesp.txt", sovrell::JoinLines(GeneratedWeaponFile(state.range(0))));
    // The last weapon is selected: a rescan of the file would take longest for it.
    folder.Write("kesp.ini", "LASTSELECT=Weapon number " + std::to_string(state.range(0) - 1) +
                                 "\r\nWEAPONADD=5\r\n");
    TForm1 form(folder.Folder());
    auto* stamina = form.SpinEdit1->findChild<QLineEdit*>();
    const QString texts[] = {QStringLiteral("97"), QStringLiteral("98")};
    int next = 0;
    for (auto _ : state) {
        stamina->setText(texts[next]);
        next ^= 1;
    }
    state.counters["passes"] = form.RecalculationCount();
}
BENCHMARK(BM_Keystroke)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session (as in CI) there is no runtime folder, and Qt
    // says so when it starts: the benchmark has a private one then.
    const sovrell::testing::TempFolder runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        std::filesystem::permissions(runtime.Folder(), std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Folder()));
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
