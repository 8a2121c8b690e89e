// links: zelt_chart zelt_bench_uimain
// Building a patient's document tree from the host's lines: 500 and 5,000 notes, every fifth with
// an addendum and every tenth an interdisciplinary note with an entry, grouped by author and
// ungrouped. The time should grow linearly with the notes: ten times the notes in at most about
// eleven times the time (the build finds parents and children by their IDs, not by walking).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/QBCtrlsTree.h"
#include "documents/uDocTree.h"
#include "platform/ui/Forms.h"

using namespace zelt;

namespace {

void DocumentLines(int Notes, rtl::TStringList& Lines) {
    const char* const authors[] = {"1201;Tallis,Maren;TALLIS,MAREN", "1202;Quiller,Jonas;QUILLER,JONAS",
                                   "1203;Brent,Ottilie;BRENT,OTTILIE", "1216;Okafor,Ada;OKAFOR,ADA"};
    int ien = 100000;
    for (int i = 0; i < Notes; ++i) {
        const std::string id = std::to_string(ien++);
        // a reference date per note, one a day and a minute apart, as seven digits and a time
        const int day = 3200101 + (i / 28) % 12 * 100 + i % 28 + (i / 336) * 10000;
        const std::string date = std::to_string(day) + "." + std::to_string(1000 + i % 1000);
        const std::string author = authors[i % 4];
        const std::string kids = i % 10 == 0 ? "<" : i % 5 == 0 ? "+" : "";
        Lines.Add(id + "^PROGRESS NOTE " + std::to_string(i % 40) + "^" + date + "^^" + author +
                  "^3 NORTH^completed^Adm: 01/01/20  3 NORTH;" + std::to_string(day) + ".08^^^" +
                  std::to_string(i % 3) + "^Subject " + std::to_string(i) + "^" + kids + "^1^");
        if (kids == "+")
            Lines.Add(std::to_string(ien++) + "^Addendum to PROGRESS NOTE^" + date + "1^^" + author +
                      "^3 NORTH^completed^^^^0^^^" + id + "^");
        if (kids == "<")
            Lines.Add(std::to_string(ien++) + "^PHARMACY ENTRY^" + date + "2^^" + authors[(i + 1) % 4] +
                      "^3 NORTH^completed^^^^0^^>^" + id + "^");
    }
}

void BM_BuildDocumentTree(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    const std::string groupBy = state.range(1) ? "A" : "";
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    rtl::TStringList source;
    DocumentLines(notes, source);
    TDNXContext context;
    context.Status = "1";
    context.GroupBy = groupBy;
    for (auto _ : state) {
        rtl::TStringList lines;
        tree->Items()->BeginUpdate();
        CreateListItemsForDocumentTree(&lines, &source, 1, groupBy, false, CT_NOTES);
        BuildDocumentTree2(&lines, tree, context, CT_NOTES);
        tree->Items()->EndUpdate();
        state.PauseTiming();
        KillDocTreeObjects(tree);
        tree->Items()->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * notes);
}
BENCHMARK(BM_BuildDocumentTree)
    ->ArgsProduct({{500, 5000}, {0, 1}})
    ->ArgNames({"notes", "grouped"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
