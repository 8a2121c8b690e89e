// links: zelt_chart
// Matching a 19,997-character paste against a session buffer of 100 copies: the time of one match
// (it should grow with the text length times the band, not with the square of the length), and
// the time the paste takes to return to the caller while the match runs behind it (it should stay
// flat as the buffer grows).
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>

#include "documents/copypaste/CopyMonitor.h"
#include "platform/rtl/Strings.h"

namespace {

std::string TextOf(int Length, unsigned Seed) {
    std::string text;
    text.reserve(static_cast<size_t>(Length));
    unsigned v = Seed;
    while (static_cast<int>(text.size()) < Length) {
        v = v * 1103515245u + 12345u;
        const unsigned r = (v >> 16) % 27;
        text.push_back(r == 26 ? ' ' : static_cast<char>('a' + r));
    }
    return text;
}

std::unique_ptr<zelt::TCopyApplicationMonitor> MonitorWith(int Entries, int Length) {
    auto monitor = std::make_unique<zelt::TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    monitor->PercentToVerify = 20;
    // The copies come as the host's buffer of an earlier session.
    monitor->LoadBuffer = [Entries, Length](rtl::TObject*, rtl::TStrings* List, bool) {
        List->Add("(0,0)=" + std::to_string(Entries));
        for (int i = 1; i <= Entries; ++i) {
            List->Add("(" + std::to_string(i) + ",0)=3240115.1430^^QB^" + std::to_string(i) + ";8925^1^ZELT");
            List->Add("(" + std::to_string(i) + ",1)=" + TextOf(Length, 100u + static_cast<unsigned>(i)));
        }
    };
    monitor->LoadTheProperties();
    monitor->LoadTheBuffer();
    return monitor;
}

// One match of a paste of state.range(0) characters against 100 entries of the same length. Each
// match gets a fresh buffer: a matched paste joins the buffer, and the next one would find it.
void MatchAPaste(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::string paste = TextOf(length, 7u);
    double percent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto monitor = MonitorWith(100, length);
        state.ResumeTiming();
        {
            std::lock_guard guard(monitor->CriticalSection());
            monitor->PasteToCopyPasteClipboard(paste, "", 9999);
        }
        state.PauseTiming();
        const auto buffer = monitor->Buffer();
        // A partial match names its entry; a paste from outside the buffer names none.
        percent = buffer.size() > 100 && !buffer.back().PercentData.empty() ? buffer.back().PercentMatch : 0;
        monitor.reset();
        state.ResumeTiming();
    }
    // The similarity of the entry matched (0: none above the threshold), which a faster match must
    // not change.
    state.counters["matched_percent"] = percent;
    if (length == 19997) state.counters["goal_ms"] = 500;
    state.SetComplexityN(length);
}
BENCHMARK(MatchAPaste)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(19997)->Unit(benchmark::kMillisecond)->Complexity();

// The similarity alone with the band the match uses (20 % of the length).
void SimilarityWithinTheBand(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::string a = TextOf(length, 1u), b = TextOf(length, 2u);
    for (auto _ : state)
        benchmark::DoNotOptimize(zelt::TCopyApplicationMonitor::LevenshteinDistance(a, b, length / 5));
    state.SetComplexityN(length);
}
BENCHMARK(SimilarityWithinTheBand)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(19997)->Unit(benchmark::kMillisecond)->Complexity();

// What a paste waits for besides inserting the text: starting its matching thread, for buffers
// of 10 to 400 entries of 19,997 characters. The match itself runs behind, outside the timing.
void PasteReturnsWhileTheMatchRuns(benchmark::State& state) {
    auto monitor = MonitorWith(static_cast<int>(state.range(0)), 19997);
    zelt::TCopyEditMonitor edit(nullptr);
    edit.SetCopyMonitor(monitor.get());
    const std::string paste = TextOf(19997, 7u);
    for (auto _ : state) {
        auto thread = std::make_unique<zelt::TCopyPasteThread>(paste, "", 9999, &edit, monitor.get());
        {
            std::lock_guard guard(monitor->CriticalSection());
            monitor->MatchStarted();
        }
        thread->Start();
        state.PauseTiming();
        thread->WaitFor();
        state.ResumeTiming();
    }
}
BENCHMARK(PasteReturnsWhileTheMatchRuns)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
