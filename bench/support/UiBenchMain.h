// What the benchmarks that make windows may ask of their shared main.
#pragma once

#include <functional>

namespace zelt::bench {

// Runs Step once the benchmarks are done, before the program ends: a session whose call layer
// must close while the main thread still holds its buffers.
void AfterBenchmarks(std::function<void()> Step);

}  // namespace zelt::bench
