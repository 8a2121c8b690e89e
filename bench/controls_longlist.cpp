// links: zelt_base zelt_bench_uimain
// A long list paging a list of a million names from an in-process source: the rows held stay
// bounded by the trimmed window, and the time of a page does not grow with the list's length or
// with how deep in the list the page lies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/QBCtrls.h"
#include "platform/ui/Forms.h"

using namespace zelt;

namespace {

constexpr size_t PageSize = 44;

// Sorted names "NAME0000000" ..., paged by binary search as a host with an index would.
class TMillionNames {
public:
    explicit TMillionNames(size_t Count) {
        FNames.reserve(Count);
        char text[32];
        for (size_t i = 0; i < Count; ++i) {
            std::snprintf(text, sizeof text, "%c%c%c PATIENT%07zu", 'A' + static_cast<int>(i * 26 / Count),
                          'A' + static_cast<int>(i % 26), 'A' + static_cast<int>(i / 26 % 26), i);
            FNames.emplace_back(text);
        }
        std::sort(FNames.begin(), FNames.end());
    }
    size_t Size() const { return FNames.size(); }
    const std::string& Name(size_t Index) const { return FNames[Index]; }

    std::vector<std::string> Page(const std::string& Start, int Direction) const {
        std::vector<std::string> page;
        if (Direction > 0) {
            auto it = Start.empty() ? FNames.begin() : std::upper_bound(FNames.begin(), FNames.end(), Start);
            for (; it != FNames.end() && page.size() < PageSize; ++it) page.push_back(Row(*it, it));
        } else {
            auto it = Start.empty() ? FNames.end() : std::lower_bound(FNames.begin(), FNames.end(), Start);
            while (it != FNames.begin() && page.size() < PageSize) {
                --it;
                page.push_back(Row(*it, it));  // nearest first
            }
        }
        return page;
    }

private:
    std::string Row(const std::string& Name, std::vector<std::string>::const_iterator It) const {
        return std::to_string(It - FNames.begin() + 1) + "^" + Name;
    }
    std::vector<std::string> FNames;
};

const TMillionNames& Names(size_t Count) {
    static std::vector<std::unique_ptr<TMillionNames>> made;
    for (const auto& names : made)
        if (names->Size() == Count) return *names;
    made.push_back(std::make_unique<TMillionNames>(Count));
    return *made.back();
}

struct TBenchList {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBListBox* List = nullptr;
    const TMillionNames& Source;
    int Requests = 0;
    explicit TBenchList(const TMillionNames& ASource) : Source(ASource) {
        List = rtl::Create<TQBListBox>(Form.get());
        List->SetBounds(0, 0, 300, 20 * List->ItemHeight());
        List->SetParent(Form.get());
        List->SetPieces("2");
        List->SetLongList(true);
        List->OnNeedData = [this](rtl::TObject*, const std::string& Start, int Direction, int) {
            ++Requests;
            List->ForDataUse(Source.Page(Start, Direction));
        };
    }
    void Step(ui::TScrollCode Code) {
        int pos = 50;
        List->ScrollTo(List, Code, pos);
    }
};

// Pages down from a point of the list (0 the start, 50 the middle, 99 near the end) until the
// window has been trimmed many times; reports the time per row-page and the most rows held.
void BM_PageDown(benchmark::State& State) {
    const TMillionNames& names = Names(static_cast<size_t>(State.range(0)));
    int maxHeld = 0;
    long pages = 0;
    for (auto _ : State) {
        State.PauseTiming();
        TBenchList bench(names);
        bench.List->InitLongList(names.Name(names.Size() * static_cast<size_t>(State.range(1)) / 100));
        State.ResumeTiming();
        for (int i = 0; i < 2000; ++i) {
            bench.Step(ui::scPageDown);
            maxHeld = std::max(maxHeld, bench.List->Count());
        }
        pages += 2000;
        benchmark::DoNotOptimize(bench.List->TopIndex());
    }
    State.counters["rows_held_max"] = maxHeld;
    State.counters["page_time"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageDown)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 50, 99}})
    ->Unit(benchmark::kMillisecond);

void BM_PageUpFromTheEnd(benchmark::State& State) {
    const TMillionNames& names = Names(static_cast<size_t>(State.range(0)));
    int maxHeld = 0;
    long pages = 0;
    for (auto _ : State) {
        State.PauseTiming();
        TBenchList bench(names);
        bench.List->InitLongList("");
        bench.Step(ui::scPosition);  // position 50 asks the middle of the alphabet
        int end = 100;
        bench.List->ScrollTo(bench.List, ui::scPosition, end);
        State.ResumeTiming();
        for (int i = 0; i < 2000; ++i) {
            bench.Step(ui::scPageUp);
            maxHeld = std::max(maxHeld, bench.List->Count());
        }
        pages += 2000;
        benchmark::DoNotOptimize(bench.List->TopIndex());
    }
    State.counters["rows_held_max"] = maxHeld;
    State.counters["page_time"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageUpFromTheEnd)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Thumb jumps across the alphabet: each is a positioning request that empties the window first.
void BM_ThumbJumps(benchmark::State& State) {
    const TMillionNames& names = Names(static_cast<size_t>(State.range(0)));
    TBenchList bench(names);
    bench.List->InitLongList("");
    int position = 1;
    for (auto _ : State) {
        position = position % 99 + 1;
        int pos = position;
        bench.List->ScrollTo(bench.List, ui::scPosition, pos);
        benchmark::DoNotOptimize(bench.List->Count());
    }
    State.counters["rows_held"] = bench.List->Count();
}
BENCHMARK(BM_ThumbJumps)->Arg(10'000)->Arg(1'000'000);

}  // namespace
