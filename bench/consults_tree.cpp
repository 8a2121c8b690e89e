// links: zelt_chart zelt_bench_uimain
// The consults tab's list and tree for a patient's requests: the host's lines made list items and
// tree lines and the tree built, for 2,500, 5,000 and 10,000 requests to 40 services grouped by
// service and ungrouped; and selecting a consult in the built tree (its node and its list row),
// among 50 and among 5,000 requests. Doubling the requests should cost at most about 2.2 times
// (the build finds a line's children and already placed IDs by index, not by walking), and
// selecting among 5,000 should stay within twice selecting among 50 (the row is found by its ID).
// BM_SelectConsultRatio gives that ratio from one run, the tree's node and the list's row apart.
#include <benchmark/benchmark.h>

#include <chrono>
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

// A built tree of the page's requests, shown whole, with the list of consult lines beside it.
struct TSelection {
    TTree T;
    TConsultRows Rows;
    std::vector<ui::TTreeNode*> Consults;
    size_t Next = 0;
    explicit TSelection(int Requests) {
        TSelectContext context;
        context.GroupBy = "V";
        rtl::TStringList host, items, lines;
        HostLines(Requests, host);
        for (int i = 0; i < host.Count(); ++i) items.Add(MakeConsultListItem(host.LineRef(i)));
        CreateListItemsForConsultTree(&lines, &items, CC_ALL, false, context.GroupBy);
        BuildConsultsTree(T.Tree, &lines, "0", context, nullptr);
        T.Tree->FullExpand();  // as the page shows it
        T.List->Items()->Assign(&items);
        Rows.Assign(&items);
        for (ui::TTreeNode* n = T.Tree->Items()->GetFirstNode(); n; n = n->GetNext())
            if (n->ImageIndex() > 2) Consults.push_back(n);
    }
    ui::TTreeNode* NextNode() {
        ui::TTreeNode* node = Consults[Next];
        Next = (Next + 7) % Consults.size();
        return node;
    }
    void SelectRowOf(ui::TTreeNode* Node) {
        T.List->SetItemIndex(Rows.IndexOf(Piece(static_cast<TQBTreeNode*>(Node)->StringData(), '^', 1)));
        benchmark::DoNotOptimize(T.List->ItemIEN());
    }
};

// Selecting consults one after another as the page does: the node, then its row in the list of
// consult lines by the node's ID.
void BM_SelectConsult(benchmark::State& state) {
    TSelection s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ui::TTreeNode* node = s.NextNode();
        s.T.Tree->SetSelected(node);
        s.SelectRowOf(node);
    }
}
BENCHMARK(BM_SelectConsult)->Arg(50)->Arg(5000)->ArgName("requests")->Unit(benchmark::kMicrosecond);

// Among 5,000 requests beside among 50, in one run: the tree's selection (which once measured
// every row's width) and the list row's selection apart, each with its ratio against the goal.
void BM_SelectConsultRatio(benchmark::State& state) {
    constexpr int Few = 50, Many = 5000, Batch = 200;
    constexpr double Goal = 2;
    TSelection few(Few), many(Many);
    double nodeUs[2] = {0, 0}, rowUs[2] = {0, 0};
    int64_t batches = 0;
    for (auto _ : state) {
        TSelection* both[] = {&few, &many};
        for (int which = 0; which < 2; ++which) {
            TSelection& s = *both[which];
            std::vector<ui::TTreeNode*> nodes;
            for (int i = 0; i < Batch; ++i) nodes.push_back(s.NextNode());
            auto started = std::chrono::steady_clock::now();
            for (ui::TTreeNode* node : nodes) s.T.Tree->SetSelected(node);
            auto selected = std::chrono::steady_clock::now();
            for (ui::TTreeNode* node : nodes) s.SelectRowOf(node);
            auto rowed = std::chrono::steady_clock::now();
            nodeUs[which] += std::chrono::duration<double, std::micro>(selected - started).count() / Batch;
            rowUs[which] += std::chrono::duration<double, std::micro>(rowed - selected).count() / Batch;
        }
        ++batches;
    }
    const double n = static_cast<double>(batches);
    state.counters["node_us_50"] = nodeUs[0] / n;
    state.counters["node_us_5000"] = nodeUs[1] / n;
    state.counters["node_ratio"] = nodeUs[0] > 0 ? nodeUs[1] / nodeUs[0] : 0;
    state.counters["row_us_50"] = rowUs[0] / n;
    state.counters["row_us_5000"] = rowUs[1] / n;
    state.counters["row_ratio"] = rowUs[0] > 0 ? rowUs[1] / rowUs[0] : 0;
    const double whole = (nodeUs[0] + rowUs[0]) > 0 ? (nodeUs[1] + rowUs[1]) / (nodeUs[0] + rowUs[0]) : 0;
    state.counters["ratio"] = whole;
    state.counters["goal_ratio"] = Goal;
    state.counters["within_goal"] = whole <= Goal ? 1 : 0;
}
BENCHMARK(BM_SelectConsultRatio)->Unit(benchmark::kMillisecond);

}  // namespace
