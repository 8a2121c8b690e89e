// links: zelt_rtl
// String list costs on 100,000 lines: adding (plain and sorted), sorting, binary search, and
// name=value lookups.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

namespace {

constexpr int LineCount = 100000;

// Item-string-like lines in a fixed pseudo-random order, the same on every run.
const std::vector<std::string>& Lines() {
    // Built once on first use and then shared, so every benchmark reads the same lines in the same
    // order.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> result;
        result.reserve(LineCount);
        uint32_t seed = 12345;
        for (int i = 0; i < LineCount; ++i) {
            // Unsigned arithmetic wraps at 2^32, which keeps the sequence the same on every
            // platform. The first step gives 87628868, so the first line is "7628868^PATIENT,NAME
            // 0^38". The leading number may repeat, but the index in the name keeps each line
            // distinct.
            seed = seed * 1664525u + 1013904223u;
            result.push_back(std::to_string(seed % 10000000) + "^PATIENT,NAME " + std::to_string(i) +
                             "^" + std::to_string(seed % 97));
        }
        return result;
    }();
    return lines;
}

void BM_AddUnsorted(benchmark::State& state) {
    for (auto _ : state) {
        rtl::TStringList list;
        for (const auto& line : Lines()) list.Add(line);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_AddUnsorted)->Unit(benchmark::kMillisecond);

// Beside its time, the ratio to adding the same lines to a plain list and sorting it once (goal:
// at most 3), both measured in each iteration.
void BM_AddSorted(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double sorted = 0, once = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            rtl::TStringList list;
            // Set before the adds, so each one has to find its place in the order; set afterwards,
            // it would measure a single sort instead.
            list.SetSorted(true);
            list.SetDuplicates(rtl::dupAccept);
            for (const auto& line : Lines()) list.Add(line);
            benchmark::DoNotOptimize(list.Count());
        }
        // Read after the inner block has closed, so freeing the list counts here as it does for
        // the plain list below.
        sorted += std::chrono::duration<double>(Clock::now() - start).count();
        // Keeps the plain list out of the benchmark's reported time; only the separate clock sees
        // it.
        state.PauseTiming();
        const auto plain = Clock::now();
        {
            rtl::TStringList list;
            for (const auto& line : Lines()) list.Add(line);
            list.Sort();
            benchmark::DoNotOptimize(list.Count());
        }
        once += std::chrono::duration<double>(Clock::now() - plain).count();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
    // A ratio of sums over all iterations: 0.9 s against 0.3 s gives 3.
    if (once > 0) state.counters["vs_add_then_sort"] = sorted / once;
    state.counters["goal_vs_add_then_sort"] = 3;
}
BENCHMARK(BM_AddSorted)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    for (auto _ : state) {
        // Sorting works in place, so each iteration needs a fresh unsorted list, filled off the
        // clock.
        state.PauseTiming();
        rtl::TStringList list;
        for (const auto& line : Lines()) list.Add(line);
        state.ResumeTiming();
        list.Sort();
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_Find(benchmark::State& state) {
    rtl::TStringList list;
    for (const auto& line : Lines()) list.Add(line);
    // Binary search needs the order; turning it on after the adds sorts once, before timing
    // starts.
    list.SetSorted(true);
    int found = 0;
    for (auto _ : state) {
        for (const auto& line : Lines()) {
            int index = 0;
            // Every line searched for is in the list, so each pass should add 100,000.
            found += list.Find(line, index);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond);

// A name=value list as the program keeps settings and subscripts; lookups by name are linear.
rtl::TStringList& NameValueList() {
    // Shared by both lookup benchmarks, which fetch it before their loops so that filling it is
    // not timed.
    static rtl::TStringList list;
    if (list.Count() == 0)
        for (int i = 0; i < LineCount; ++i)
            list.Add("SETTING" + std::to_string(i) + "=value of setting " + std::to_string(i));
    return list;
}

void BM_IndexOfName(benchmark::State& state) {
    rtl::TStringList& list = NameValueList();
    int64_t total = 0;
    int i = 0;
    for (auto _ : state) {
        // The stored names are in capitals, so this lookup hits only when names compare without
        // regard to case.
        total += list.IndexOfName("setting" + std::to_string(i));  // found half-way on average
        // 7919 shares no factor with 100,000, so the index visits every entry before repeating: 0,
        // 7919, and after 95028 it wraps to 2947.
        i = (i + 7919) % LineCount;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_IndexOfName)->Unit(benchmark::kMicrosecond);

void BM_Values(benchmark::State& state) {
    rtl::TStringList& list = NameValueList();
    size_t total = 0;
    int i = 0;
    for (auto _ : state) {
        total += list.Values("SETTING" + std::to_string(i)).size();
        i = (i + 7919) % LineCount;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_Values)->Unit(benchmark::kMicrosecond);

}  // namespace
