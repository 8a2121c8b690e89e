// links: zelt_chart zelt_testhost
// Searching the templates drawer for a text no template has, in a shared tree of 1,000 to 4,000
// templates in folders of ten whose items are not loaded yet: each folder the search passes loads
// its items from a host on loopback (one "DNX TEMPLATE GETITEMS" each). The time should grow
// linearly with the templates searched; a search that ends within a second must never show the
// progress window (counter progress_shown, an error when it did).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"
#include "templates/dShared.h"
#include "templates/drawers/mDrawers.h"
#include "templates/editor/fFindingTemplates.h"

namespace {

constexpr int MaxTemplates = 4000;
constexpr int PerFolder = 10;

// One signed-on session over a store holding the shared root, its folders and their templates.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        devserver::Store& store = made->DataStore();
        store.LoadFixture("demo");
        store.Execute("BEGIN");
        store.Execute("INSERT INTO template (ien, name, type, status, exclude, gap, owner, dialog, hide_items, locked, "
                      "link, boilerplate, description) VALUES (1, 'Shared Templates', 'R', 'A', 0, 0, 0, 0, 0, 0, '', '', '')");
        // the folders a smaller tree leaves out wait in a folder of their own, outside the tree
        store.Execute("INSERT INTO template (ien, name, type, status, exclude, gap, owner, dialog, hide_items, locked, "
                      "link, boilerplate, description) VALUES (2, 'Parked', 'C', 'A', 0, 0, 0, 0, 0, 0, '', '', '')");
        int id = 10;
        for (int f = 0; f < MaxTemplates / PerFolder; ++f) {
            const int folder = id++;
            store.Execute("INSERT INTO template (ien, name, type, status, exclude, gap, owner, dialog, hide_items, locked, "
                          "link, boilerplate, description) VALUES (?1, ?2, 'C', 'A', 0, 0, 0, 0, 0, 0, '', '', '')",
                          {folder, "Folder " + std::to_string(f)});
            store.Execute("INSERT INTO template_item (parent_ien, position, child_ien) VALUES (1, ?1, ?2)", {f + 1, folder});
            for (int t = 0; t < PerFolder; ++t) {
                const int doc = id++;
                store.Execute("INSERT INTO template (ien, name, type, status, exclude, gap, owner, dialog, hide_items, "
                              "locked, link, boilerplate, description) VALUES (?1, ?2, 'T', 'A', 0, 0, 0, 0, 0, 0, '', "
                              "'Text', '')",
                              {doc, "Template " + std::to_string(doc)});
                store.Execute("INSERT INTO template_item (parent_ien, position, child_ien) VALUES (?1, ?2, ?3)",
                              {folder, t + 1, doc});
            }
        }
        store.Execute("COMMIT");
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Encounter->SetLocation(11);
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

size_t GetItemsCalls(const devserver::TestHost& host) {
    size_t n = 0;
    for (const auto& call : host.Calls())
        if (call.Name == "DNX TEMPLATE GETITEMS") ++n;
    return n;
}

// The search from the top for a text no node has, with the folders unloaded at the start of each
// round; Range(0) templates (the first Range(0) / 10 folders of the root are kept).
void FindInDrawerTree(benchmark::State& state) {
    devserver::TestHost& host = Host();
    const int templates = static_cast<int>(state.range(0));
    host.DataStore().Execute("UPDATE template_item SET parent_ien = 1 WHERE parent_ien = 2");
    host.DataStore().Execute("UPDATE template_item SET parent_ien = 2 WHERE parent_ien = 1 AND position > ?1",
                             {std::int64_t{templates / PerFolder}});
    auto page = rtl::CreateUnique<ui::TForm>(nullptr);
    page->SetClientSize(300, 600);
    auto* frame = rtl::Create<zelt::TfraDrawers>(page.get());
    frame->SetParent(page.get());
    frame->SetAlign(ui::alClient);
    page->Show();
    frame->Init();
    frame->DisplayDrawers(true, zelt::odNone, {zelt::odTemplates}, {zelt::odTemplates});
    zelt::TTemplatesDrawer& drawer = frame->Templates();
    drawer.edtSearch->SetText("No Such Template");
    ui::TMessageBoxHandlerScope answer([](const ui::TMessageBoxRequest& r) { return r.Buttons.front(); });
    bool shown = false;
    const auto start = std::chrono::steady_clock::now();
    zelt::SetFindTemplateClock([&] {
        if (zelt::frmFindingTemplates && zelt::frmFindingTemplates->Visible()) shown = true;
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    });
    size_t calls = 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zelt::ReleaseTemplates();
        frame->btnTemplate->Click();  // opens the drawer: the roots, the folders not loaded
        drawer.SetFindNext(false);
        const size_t before = GetItemsCalls(host);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        frame->acFind->Execute();
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        calls = GetItemsCalls(host) - before;
        frame->btnTemplate->Click();
        state.ResumeTiming();
    }
    zelt::SetFindTemplateClock(nullptr);
    state.counters["getitems_per_search"] = static_cast<double>(calls);
    state.counters["progress_shown"] = shown ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * templates);
    if (longest < 1.0 && shown) state.SkipWithError("a search within a second showed the progress window");
    if (calls != static_cast<size_t>(templates / PerFolder + 1)) state.SkipWithError("not one GETITEMS per folder");
    page.reset();
    zelt::FreeShared();
    zelt::FinalizeTemplates();
}
BENCHMARK(FindInDrawerTree)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
