// The main of the benchmarks that make windows: the toolkit on the offscreen platform first, then
// the benchmark library's own start. A benchmark takes it by naming zelt_bench_uimain among its links.
#include <benchmark/benchmark.h>

#include "UiBenchMain.h"

#include <cstdlib>
#include <vector>

#include "platform/ui/Forms.h"

namespace {

// made on first use: benchmarks register their steps while globals are still being made
std::vector<std::function<void()>>& AfterSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

}  // namespace

void zelt::bench::AfterBenchmarks(std::function<void()> Step) { AfterSteps().push_back(std::move(Step)); }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& step : AfterSteps()) step();
    return 0;
}
