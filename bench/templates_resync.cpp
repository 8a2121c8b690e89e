// links: zelt_chart zelt_bench_uimain
// Rebuilding a fully expanded template subtree with Resync: 1,000 to 8,000 templates in folders
// of ten, every folder open and a node near the end selected. The time should grow about
// linearly with the templates (the saved IDs are looked up in maps, not by walking the tree).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/Forms.h"
#include "templates/dShared.h"

using namespace zelt;

namespace {

std::string Line(int Id, const char* Code, const std::string& Name) {
    return std::to_string(Id) + "^" + Code + "^A^" + Name + "^0^0^0^0";
}

void BM_ResyncExpandedSubtree(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    // built in memory: templates whose children the store already holds need no server
    TTemplate* root = AddTemplate(Line(1, "R", "Shared Templates"));
    ExpandTemplate(root);
    int id = 2;
    for (int made = 0; made < count;) {
        const int folderId = id++;
        TTemplate* folder = AddTemplate(Line(folderId, "C", "Folder " + std::to_string(folderId)), root);
        ExpandTemplate(folder);
        ++made;
        for (int i = 0; i < 9 && made < count; ++i, ++made) {
            const int docId = id++;
            TTemplate* doc = AddTemplate(Line(docId, "T", "Template " + std::to_string(docId)), folder);
            ExpandTemplate(doc);
        }
    }
    TdmodShared& shared = EnsureShared();
    int empty = 0;
    shared.AddTemplateNode(tree, empty, root);
    ui::TTreeNode* top = tree->Items()->GetFirstNode();
    shared.Resync(top, false, empty);
    top->Expand(true);
    tree->SetSelected(top->GetLastChild()->GetLastChild());
    for (auto _ : state) shared.Resync(top, false, empty);
    state.SetItemsProcessed(state.iterations() * count);
    tree->Items()->Clear();
    FreeShared();
    FinalizeTemplates();
}
BENCHMARK(BM_ResyncExpandedSubtree)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
