// The main of the benchmarks that make windows: the toolkit on the offscreen platform first, then
// the benchmark library's own start. A benchmark takes it by naming zelt_bench_uimain among its links.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
