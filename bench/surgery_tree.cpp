// links: zelt_chart zelt_bench_uimain
// The surgery tab's case tree: the host's case lines, each case with three reports (one of them
// with an addendum), made tree lines and built into the tree with its pictures and image counts,
// for 2,000 and 4,000 cases, ungrouped and grouped by surgeon. Doubling the cases should cost at
// most 2.2 times: the build finds a line's children by an index of the lines by parent and counts
// a case's images over its own reports, not over the whole tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/QBCtrlsTree.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"
#include "surgery/uCaseTree.h"

using namespace zelt;

namespace {

void HostLines(int Cases, rtl::TStringList& Lines) {
    for (int i = 0; i < Cases; ++i) {
        const std::string caseIEN = std::to_string(10000 + i);
        const std::string day = std::to_string(3200101 + (i / 28) % 12 * 100 + i % 28 + (i / 336) * 10000);
        const std::string surgeon = std::to_string(1 + i % 12) + ";SURGEON,NUMBER " + std::to_string(i % 12);
        Lines.Add(caseIEN + "^PROCEDURE " + std::to_string(i % 60) + "^" + day + ".08^" + surgeon + "^^" +
                  (i % 5 == 0 ? "1" : "") + "^^^^^0^^+^1");
        for (int r = 0; r < 3; ++r) {
            const std::string doc = std::to_string(500000 + i * 4 + r);
            Lines.Add(doc + "^OPERATION REPORT^" + day + "." + std::to_string(10 + r) +
                      "^PATIENT,ONE^1201;TALLIS,MAREN;TALLIS,MAREN^4 SOUTH^completed^^^" + caseIEN + ";XVF(^" +
                      std::to_string(r) + "^^" + (r == 0 ? "+" : "") + "^" + caseIEN);
        }
        Lines.Add(std::to_string(500000 + i * 4 + 3) + "^Addendum to OPERATION REPORT^" + day +
                  ".16^PATIENT,ONE^1201;TALLIS,MAREN;TALLIS,MAREN^4 SOUTH^completed^^^" + caseIEN + ";XVF(^1^^^" +
                  std::to_string(500000 + i * 4));
    }
}

void BM_SurgeryTree(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0));
    TSurgCaseContext context;
    context.GroupBy = state.range(1) ? "S" : "";
    rtl::TStringList host;
    HostLines(cases, host);
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    for (auto _ : state) {
        rtl::TStringList lines;
        CreateListItemsForCaseTree(&lines, &host, 1, false, context.GroupBy);
        BuildCaseTree(&lines, "0", tree, context, nullptr);
        RemoveParentsWithNoChildren(tree, context);
        state.PauseTiming();
        KillCaseTreeObjects(tree);
        tree->Items()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cases);
}
BENCHMARK(BM_SurgeryTree)
    ->ArgsProduct({{2000, 4000}, {0, 1}})
    ->ArgNames({"cases", "bySurgeon"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
