// links: zelt_chart zelt_testhost zelt_bench_uimain
// The template editor against the in-process host: (1) a change to one template that sits under
// n folders in each tree, the editor resyncing every node that shows it (a plain template, and an
// open folder whose children are rebuilt and reopened at each node); (2) Refresh with n
// templates loaded in open folders of ten. Both report the nodes rebuilt; the time should grow
// about linearly with them (twice the nodes in about twice the time). (3) A tree of n templates in
// folders of ten written as a template file and read back as new templates: both should grow
// linearly with the templates.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"
#include "templates/dShared.h"
#include "templates/editor/fTemplateEditor.h"
#include "platform/xml/XmlDom.h"
#include "templates/uTemplates.h"

namespace {

constexpr int SharedRoot = 5001;
constexpr int PersonalRoot = 5100;
constexpr int Physician = 1201;

// One signed-on physician (an editor of the shared templates) over the demo store for the run.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        auto made = std::make_unique<devserver::TestHost>();
        for (const char* f : {"demo", "demo_documents", "demo_reminders", "demo_templates", "demo_consults"})
            made->DataStore().LoadFixture(f);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Encounter->SetLocation(11);
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100001");
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

// Builds the templates of one benchmark's set-up in the store, each id range its own.
class TStoreBuilder {
public:
    explicit TStoreBuilder(int FirstIen) : FNext(FirstIen) {}
    // The benchmark library may run a benchmark more than once: its templates are made once.
    bool Made() const {
        return Host().DataStore().QueryValue("SELECT 1 FROM template WHERE ien = ?1", {FNext}).has_value();
    }
    int Add(const std::string& Name, const char* Type, int Owner) {
        const int ien = FNext++;
        Host().DataStore().Execute("INSERT INTO template (ien, name, type, owner) VALUES (?1, ?2, ?3, ?4)",
                                   {ien, Name, std::string(Type), Owner});
        return ien;
    }
    static void Item(int Parent, int Child) {
        Host().DataStore().Execute(
            "INSERT INTO template_item (parent_ien, position, child_ien) "
            "VALUES (?1, (SELECT COALESCE(MAX(position), 0) + 1 FROM template_item WHERE parent_ien = ?1), ?2)",
            {Parent, Child});
    }

private:
    int FNext;
};

// Opens the editor modally and runs Body while it shows; the close throws away what Body changed.
void InEditor(const std::function<void(zelt::TfrmTemplateEditor&)>& Body) {
    ui::TMessageBoxHandlerScope boxes([](const ui::TMessageBoxRequest& r) {
        for (ui::TModalResult b : r.Buttons)
            if (b == ui::mrNo) return b;
        return r.Buttons.front();
    });
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* editor = dynamic_cast<zelt::TfrmTemplateEditor*>(&Form);
        if (!editor) return ui::mrCancel;
        Body(*editor);
        if (editor->ModalResult() == ui::mrNone) editor->btnCancel->Click();
        return ui::mrCancel;
    });
    zelt::EditTemplates(nullptr);
}

ui::TTreeNode* ChildOf(ui::TTreeNode* Parent, const std::string& Text) {
    for (ui::TTreeNode* n = Parent->getFirstChild(); n; n = n->getNextSibling())
        if (n->Text() == Text) return n;
    return nullptr;
}

// Opens the tree's root, the named folder under it and every folder in that.
ui::TTreeNode* OpenAll(ui::TTreeView* Tree, const std::string& Folder) {
    ui::TTreeNode* root = Tree->Items()->GetFirstNode();
    root->Expand(false);
    ui::TTreeNode* folder = ChildOf(root, Folder);
    if (!folder) return nullptr;
    folder->Expand(false);
    for (ui::TTreeNode* n = folder->getFirstChild(); n; n = n->getNextSibling()) n->Expand(false);
    return folder;
}

void SetUp() {
    Host();
    zelt::EnsureShared();
}

void TearDown() {
    zelt::FreeShared();
    zelt::FinalizeTemplates();
}

// One shared template under n shared and n personal folders, every folder open: its name changes
// and the editor resyncs the 2n nodes that show it. With children (second argument), the template
// is an open folder of that many templates, so each resync also rebuilds and reopens its nodes.
void BM_ResyncTemplateUnderManyParents(benchmark::State& state) {
    SetUp();
    const int parents = static_cast<int>(state.range(0));
    const int children = static_cast<int>(state.range(1));
    const int first = (children ? 3000000 : 900000) + parents * 10;
    TStoreBuilder store(first);
    const std::string name = "Parents " + std::to_string(parents) + (children ? " Open" : "");
    const int shown = first;
    if (!store.Made()) {
        devserver::Store::Transaction tx(Host().DataStore());
        store.Add("Shown Under " + std::to_string(parents), children ? "C" : "T", 0);
        for (int i = 0; i < children; ++i)
            TStoreBuilder::Item(shown, store.Add("Shown Child " + std::to_string(i), "T", 0));
        const int shared = store.Add(name, "C", 0), personal = store.Add(name, "C", Physician);
        TStoreBuilder::Item(SharedRoot, shared);
        TStoreBuilder::Item(PersonalRoot, personal);
        for (int i = 0; i < parents; ++i) {
            const int s = store.Add("Shared Folder " + std::to_string(i), "C", 0);
            const int p = store.Add("Personal Folder " + std::to_string(i), "C", Physician);
            TStoreBuilder::Item(shared, s);
            TStoreBuilder::Item(personal, p);
            TStoreBuilder::Item(s, shown);
            TStoreBuilder::Item(p, shown);
        }
        tx.Commit();
    }
    int nodes = 0;
    bool ran = false;
    InEditor([&](zelt::TfrmTemplateEditor& F) {
        F.cbEditShared->SetChecked(true);
        ui::TTreeNode* folders[2] = {OpenAll(F.tvShared, name), OpenAll(F.tvPersonal, name)};
        if (!folders[0] || !folders[1]) return;
        if (children)
            for (ui::TTreeNode* folder : folders)
                for (ui::TTreeNode* n = folder->getFirstChild(); n; n = n->getNextSibling())
                    if (ui::TTreeNode* own = n->getFirstChild()) own->Expand(false);
        zelt::TTemplate* t = zelt::Templates->Find(std::to_string(shown));
        if (!t) return;
        nodes = t->Nodes().Count();
        ran = true;
        const std::string names[2] = {t->PrintName() + " A", t->PrintName() + " B"};
        int flip = 0;
        for (auto _ : state) {
            t->SetPrintName(names[flip ^= 1]);
            F.Resync({t});
        }
        // every node still shows the template's children, open as before
        if (children)
            for (int i = 0; i < t->Nodes().Count(); ++i) {
                auto* n = static_cast<ui::TTreeNode*>(t->Nodes().Objects(i));
                if (n->Count() != children || !n->Expanded()) {
                    state.SkipWithError("a resynced node lost its children or its expansion");
                    break;
                }
            }
    });
    if (!ran) state.SkipWithError("the template's folders did not show in both trees");
    state.counters["nodes"] = nodes;
    state.SetComplexityN(nodes);
    TearDown();
}
BENCHMARK(BM_ResyncTemplateUnderManyParents)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({100, 3})
    ->Args({1000, 3})
    ->Unit(benchmark::kMillisecond);

// n shared templates in open folders of ten under one open folder: Refresh releases them,
// reloads the trees and opens the same folders again.
void BM_RefreshLoadedTemplates(benchmark::State& state) {
    SetUp();
    const int count = static_cast<int>(state.range(0));
    TStoreBuilder store(2000000 + count * 10);
    const std::string name = "Loaded " + std::to_string(count);
    if (!store.Made()) {
        devserver::Store::Transaction tx(Host().DataStore());
        const int top = store.Add(name, "C", 0);
        TStoreBuilder::Item(SharedRoot, top);
        for (int made = 0; made < count;) {
            const int folder = store.Add("Folder " + std::to_string(made), "C", 0);
            TStoreBuilder::Item(top, folder);
            ++made;
            for (int i = 0; i < 9 && made < count; ++i, ++made)
                TStoreBuilder::Item(folder, store.Add("Template " + std::to_string(made), "T", 0));
        }
        tx.Commit();
    }
    int nodes = 0;
    bool ran = false;
    InEditor([&](zelt::TfrmTemplateEditor& F) {
        if (!OpenAll(F.tvShared, name)) return;
        ran = true;
        for (auto _ : state) F.mnuRefreshClick(nullptr);
        nodes = F.tvShared->Items()->Count() + F.tvPersonal->Items()->Count();
    });
    if (!ran) state.SkipWithError("the loaded folder did not show in the shared tree");
    state.counters["nodes"] = nodes;
    state.SetComplexityN(nodes);
    TearDown();
}
BENCHMARK(BM_RefreshLoadedTemplates)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A folder of n templates in folders of ten, made in memory (new templates: no text is asked of
// the host), written as template lines and read back from the parsed file.
zelt::TTemplate* MemoryTree(int Count) {
    zelt::TTemplate* top = zelt::AddTemplate("0^C^A^Exported " + std::to_string(Count));
    top->GetItems();
    zelt::TTemplate* folder = nullptr;
    for (int i = 0; i < Count; ++i) {
        if (i % 10 == 0) {
            folder = zelt::AddTemplate("0^C^A^Folder " + std::to_string(i), top);
            folder->GetItems();
        }
        zelt::TTemplate* t = zelt::AddTemplate("0^T^A^Template " + std::to_string(i), folder);
        t->SetBoilerplate("Seen for |PATIENT NAME| & family\r\nPlan: {FLD:SEVERITY} <" + std::to_string(i) + ">");
        t->SetDescription("Notes of " + std::to_string(i));
    }
    return top;
}

std::string FileText(zelt::TTemplate* Top) {
    rtl::TStringList lines, fields;
    lines.Add("<ZELT_TEMPLATE>");
    Top->CanExportXML(&lines, &fields, 2);
    lines.Add("</ZELT_TEMPLATE>");
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\n";
    return text;
}

void BM_ExportTemplateTree(benchmark::State& state) {
    SetUp();
    const int count = static_cast<int>(state.range(0));
    zelt::TTemplate* top = MemoryTree(count);
    size_t bytes = 0;
    for (auto _ : state) {
        rtl::TXMLDocument doc;
        const std::string text = FileText(top);
        if (!doc.LoadXML(text)) state.SkipWithError("the written lines did not parse");
        bytes = doc.XML().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["templates"] = count;
    state.SetComplexityN(count);
    TearDown();
}
BENCHMARK(BM_ExportTemplateTree)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ImportTemplateTree(benchmark::State& state) {
    SetUp();
    const int count = static_cast<int>(state.range(0));
    rtl::TXMLDocument doc;
    if (!doc.LoadXML(FileText(MemoryTree(count)))) state.SkipWithError("the written lines did not parse");
    for (auto _ : state) {
        rtl::TXMLDocument read;
        read.LoadXML(doc.XML());
        const rtl::TXMLNode* root = read.DocumentElement();
        const rtl::TXMLNode* made = nullptr;
        for (int i = 0; root && i < root->ChildCount() && !made; ++i)
            if (root->ChildNodes(i)->IsElement()) made = root->ChildNodes(i);
        if (!made) {
            state.SkipWithError("no template element");
            break;
        }
        benchmark::DoNotOptimize(zelt::TTemplate::CreateFromXML(made, "1201"));
    }
    state.counters["templates"] = count;
    state.SetComplexityN(count);
    TearDown();
}
// each round adds the imported templates to the store: a few rounds only
BENCHMARK(BM_ImportTemplateTree)->Arg(1000)->Arg(4000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
