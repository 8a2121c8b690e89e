// links: zelt_chart zelt_bench_uimain
// The consults tab's refresh after a tracking action or a signed result note: the host's consult
// lines made list items again, the tree rebuilt and the acted-on consult found by its ID and
// selected with its list row, beside the plain load of the list (items and tree alone), for 2,500,
// 5,000 and 10,000 requests grouped by service. For 5,000 requests the refresh should stay within
// 1.5 times the plain load, and doubling the requests should cost at most about 2.2 times.
// BM_RefreshRatio gives both ratios from one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"

using namespace zelt;

namespace {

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

struct TPage {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBTreeView* Tree = rtl::Create<TQBTreeView>(Form.get());
    TQBListBox* List = rtl::Create<TQBListBox>(Form.get());
    TConsultRows Rows;
    rtl::TStringList Host;
    explicit TPage(int Requests) {
        Tree->SetParent(Form.get());
        List->SetParent(Form.get());
        List->SetVisible(false);
        HostLines(Requests, Host);
    }
    // The list read and the tree built, as a view's load does.
    void Load() {
        TSelectContext context;
        context.GroupBy = "V";
        rtl::TStringList items, lines;
        for (int i = 0; i < Host.Count(); ++i) items.Add(MakeConsultListItem(Host.LineRef(i)));
        List->Items()->Assign(&items);
        Rows.Assign(&items);
        Tree->Items()->Clear();
        CreateListItemsForConsultTree(&lines, &items, CC_ALL, false, context.GroupBy);
        BuildConsultsTree(Tree, &lines, "0", context, nullptr);
    }
    // After an action: the load, then the consult's node found by its ID and selected with its row.
    void Refresh(const std::string& ID) {
        Load();
        for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
            if (n->ImageIndex() > IMG_KJYQ_GROUP_OPEN && Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1) == ID) {
                Tree->SetSelected(n);
                n->MakeVisible();
                break;
            }
        List->SetItemIndex(Rows.IndexOf(ID));
        benchmark::DoNotOptimize(List->ItemIEN());
    }
    // A consult about two thirds down, so the search walks most of the tree.
    std::string Acted() const { return std::to_string(100000 + Host.Count() * 2 / 3); }
};

void BM_PlainLoad(benchmark::State& state) {
    TPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) page.Load();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoad)->Arg(2500)->Arg(5000)->Arg(10000)->ArgName("requests")->Unit(benchmark::kMillisecond);

void BM_RefreshAfterAction(benchmark::State& state) {
    TPage page(static_cast<int>(state.range(0)));
    const std::string id = page.Acted();
    for (auto _ : state) page.Refresh(id);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshAfterAction)->Arg(2500)->Arg(5000)->Arg(10000)->ArgName("requests")->Unit(benchmark::kMillisecond);

// In one run: the refresh of 5,000 against their plain load, and the refresh of 10,000 against
// that of 5,000, each with its goal.
void BM_RefreshRatio(benchmark::State& state) {
    constexpr double LoadGoal = 1.5, DoublingGoal = 2.2;
    TPage five(5000), ten(10000);
    const std::string fiveID = five.Acted(), tenID = ten.Acted();
    double loadMs = 0, refreshMs = 0, refreshTenMs = 0;
    auto time = [](auto&& Step) {
        const auto started = std::chrono::steady_clock::now();
        Step();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    };
    for (auto _ : state) {
        loadMs += time([&] { five.Load(); });
        refreshMs += time([&] { five.Refresh(fiveID); });
        refreshTenMs += time([&] { ten.Refresh(tenID); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms_5000"] = loadMs / n;
    state.counters["refresh_ms_5000"] = refreshMs / n;
    state.counters["refresh_ms_10000"] = refreshTenMs / n;
    const double toLoad = loadMs > 0 ? refreshMs / loadMs : 0;
    const double doubling = refreshMs > 0 ? refreshTenMs / refreshMs : 0;
    state.counters["refresh_vs_load"] = toLoad;
    state.counters["doubling_ratio"] = doubling;
    state.counters["within_goal"] = toLoad <= LoadGoal && doubling <= DoublingGoal ? 1 : 0;
}
BENCHMARK(BM_RefreshRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
