// links: zelt_chart zelt_bench_uimain
// The consults tab's list and tree for a patient's requests: the host's lines made list items and
// tree lines and the tree built, for 2,500, 5,000 and 10,000 requests to 40 services grouped by
// service and ungrouped; and selecting a consult in the built tree (its node and its list row),
// among 50 and among 5,000 requests. Doubling the requests should cost at most about 2.2 times
// (the build finds a line's children and already placed IDs by index, not by walking), and
// selecting among 5,000 should stay within twice selecting among 50 (the row is found by its ID).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"

using namespace zelt;

namespace {

// Host consult lines: a request a few minutes apart, to one of 40 services, in one of seven
// statuses, of each type.
void HostLines(int Requests, rtl::TStringList& Lines) {
    const char* const statuses[] = {"a", "p", "s", "pr", "c", "x", "dc"};
    const char* const types[] = {"C", "I", "P", "R"};
    for (int i = 0; i < Requests; ++i) {
        const int day = 3200101 + (i / 28) % 12 * 100 + i % 28 + (i / 336) * 10000;
        const std::string service = "SERVICE " + std::to_string(i % 40);
        Lines.Add(std::to_string(100000 + i) + "^" + std::to_string(day) + "." + std::to_string(1000 + i % 1000) + "^" +
                  statuses[i % 7] + "^" + service + "^Consult^" + service + "^ Cons^" + std::to_string(500000 + i) +
                  ";1^" + types[i % 4]);
    }
}

struct TTree {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBTreeView* Tree = rtl::Create<TQBTreeView>(Form.get());
    TQBListBox* List = rtl::Create<TQBListBox>(Form.get());
    TTree() {
        Tree->SetParent(Form.get());
        List->SetParent(Form.get());
        List->SetVisible(false);
    }
};

void BM_ConsultTree(benchmark::State& state) {
    const int requests = static_cast<int>(state.range(0));
    TSelectContext context;
    context.GroupBy = state.range(1) ? "V" : "";
    rtl::TStringList host;
    HostLines(requests, host);
    TTree t;
    for (auto _ : state) {
        rtl::TStringList items, lines;
        for (int i = 0; i < host.Count(); ++i) items.Add(MakeConsultListItem(host.LineRef(i)));
        CreateListItemsForConsultTree(&lines, &items, CC_ALL, false, context.GroupBy);
        BuildConsultsTree(t.Tree, &lines, "0", context, nullptr);
        state.PauseTiming();
        t.Tree->Items()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * requests);
}
BENCHMARK(BM_ConsultTree)
    ->ArgsProduct({{2500, 5000, 10000}, {0, 1}})
    ->ArgNames({"requests", "byService"})
    ->Unit(benchmark::kMillisecond);

// Selecting consults one after another as the page does: the node, then its row in the list of
// consult lines by the node's ID.
void BM_SelectConsult(benchmark::State& state) {
    const int requests = static_cast<int>(state.range(0));
    TSelectContext context;
    context.GroupBy = "V";
    rtl::TStringList host, items, lines;
    HostLines(requests, host);
    for (int i = 0; i < host.Count(); ++i) items.Add(MakeConsultListItem(host.LineRef(i)));
    CreateListItemsForConsultTree(&lines, &items, CC_ALL, false, context.GroupBy);
    TTree t;
    BuildConsultsTree(t.Tree, &lines, "0", context, nullptr);
    t.Tree->FullExpand();  // as the page shows it
    t.List->Items()->Assign(&items);
    TConsultRows rows;
    rows.Assign(&items);
    std::vector<ui::TTreeNode*> consults;
    for (ui::TTreeNode* n = t.Tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (n->ImageIndex() > 2) consults.push_back(n);
    size_t next = 0;
    for (auto _ : state) {
        ui::TTreeNode* node = consults[next];
        next = (next + 7) % consults.size();
        t.Tree->SetSelected(node);
        const int row = rows.IndexOf(Piece(static_cast<TQBTreeNode*>(node)->StringData(), '^', 1));
        t.List->SetItemIndex(row);
        benchmark::DoNotOptimize(t.List->ItemIEN());
    }
}
BENCHMARK(BM_SelectConsult)->Arg(50)->Arg(5000)->ArgName("requests")->Unit(benchmark::kMicrosecond);

}  // namespace
