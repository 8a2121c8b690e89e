// links: zelt_chart
// The causative agent lookup's tree built from a search reply of 5,000 or 10,000 matches under
// four file headings (each file's match names unique): the tree is made in one pass per level
// and the duplicate-caption check of each line looks the caption up, so doubling the matches
// should cost at most 2.2 times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBCtrlsTree.h"
#include "orderdialogs/fAllgyFind.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"

namespace {

void Reply(int Matches, rtl::TStringList& reply) {
    const int files = 4;
    for (int f = 1; f <= files; ++f) {
        const std::string root = "KJYU(120." + std::to_string(80 + f) + ",\"B\")";
        reply.Add(std::to_string(f) + "^File " + std::to_string(f) + "^" + root + "^^TOP^+");
        for (int i = f; i <= Matches; i += files)
            reply.Add(std::to_string(1000 + i) + "^PENBENCH AGENT " + std::to_string(i) + "^" + root + "^D^" +
                      std::to_string(f));
    }
}

void BM_AgentTree(benchmark::State& state) {
    static bool started = false;
    if (!started) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        started = true;
    }
    const int matches = static_cast<int>(state.range(0));
    rtl::TStringList reply;
    Reply(matches, reply);
    auto form = rtl::CreateUnique<zelt::TfrmAllgyFind>(nullptr);
    int nodes = 0;
    for (auto _ : state) {
        form->FillTree(reply, "PENBENCH");
        nodes = form->tvAgent->Items()->Count();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_AgentTree)->Arg(5000)->Arg(10000)->ArgName("matches")->Unit(benchmark::kMillisecond);

}  // namespace
