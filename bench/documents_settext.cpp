// links: zelt_chart zelt_testhost
// Saving a long note's text with SetText over loopback to the development host with the demo
// hospital's notes: the time per save for 300 to 30000 lines (it should grow linearly with the
// lines) and the calls per save (one per 300-line page).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "broker/QBNet.h"
#include "documents/rDNX.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int64_t UnsignedNote = 4708;  // the demo physician's unsigned note

size_t TextCalls(const devserver::TestHost& Host) {
    size_t count = 0;
    for (const devserver::CallRecord& call : Host.Calls())
        count += call.Name == "DNX SET DOCUMENT TEXT";
    return count;
}

void SetTextOfLongNote(benchmark::State& state) {
    devserver::TestHost host;
    host.DataStore().LoadFixture("demo");
    host.DataStore().LoadFixture("demo_documents");
    zelt::SetCallLayerScreen(
        {.InfoBox = [](const std::string& text, const std::string& caption, unsigned) {
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
            return 1;
        }});
    std::string why;
    if (!zelt::test::SignedOnToHost(host, "tallis12;maren.1201", "610") ||
        !zelt::LockDocument(UnsignedNote, why)) {
        state.SkipWithError(("no session with the note locked: " + why).c_str());
        zelt::FinalizeCallLayer();
        return;
    }
    std::vector<std::string> lines;
    for (int64_t i = 1; i <= state.range(0); ++i)
        lines.push_back("Line " + std::to_string(i) +
                        " of the assessment and plan, written out at some length.");
    const size_t before = TextCalls(host);
    for (auto _ : state) {
        std::string error;
        zelt::SetText(error, lines, UnsignedNote, 0);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["calls_per_save"] =
        static_cast<double>(TextCalls(host) - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    zelt::FinalizeCallLayer();
    zelt::SetCallLayerScreen({});
}

BENCHMARK(SetTextOfLongNote)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
