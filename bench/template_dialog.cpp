// links: zelt_chart zelt_bench_uimain
// The template dialog of a dialog template with 100 to 800 items, most with a field: building all
// its controls, rebuilding after a tick that shows or hides every child, and resolving a chosen
// text of 100 to 800 field markers. Each should grow about linearly with the items or markers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/ui/Forms.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uDlgComponents.h"
#include "templates/fields/uTemplateFields.h"

using namespace zelt;

namespace {

// Fields made in memory, so that no host is asked for them.
void MakeFields() {
    if (!TemplateFieldCache().empty()) return;
    auto* edit = std::make_unique<TTemplateField>(nullptr).release();
    edit->SetFldName("BENCH EDIT");
    edit->SetFldType(TTemplateFieldType::dftEditBox);
    edit->SetMaxLen(10);
    auto* number = std::make_unique<TTemplateField>(nullptr).release();
    number->SetFldName("BENCH NUMBER");
    number->SetFldType(TTemplateFieldType::dftNumber);
    number->SetMaxVal(100);
}

std::string Item(const std::string& Text, const std::string& Props) { return Text + "^@=" + Props + "^@@^"; }

// A parent that shows its children only when ticked, then Count children, three in four with a field.
std::string DialogText(int Count) {
    std::string text = Item("Assessment", "00010;0;1;;0");
    for (int i = 2; i <= Count; ++i) {
        const std::string field = i % 4 == 0 ? "" : (i % 2 ? " {FLD:BENCH EDIT}" : " {FLD:BENCH NUMBER}");
        text += Item("Finding " + std::to_string(i) + field, "00000;0;" + std::to_string(i) + ";1;1");
    }
    return text;
}

struct TDialog {
    rtl::TStringList Text;
    TfrmTemplateDialog* Form = nullptr;
    explicit TDialog(int Count) {
        MakeFields();
        Text.SetText(DialogText(Count));
        AssignFieldIDs(&Text);
        Form = rtl::Create<TfrmTemplateDialog>(ui::Application);
        Form->ReadItems(&Text);
    }
    ~TDialog() {
        ui::FreeComponent(Form);
        FinalizeDialogEntries();
    }
};

void BM_BuildDialog(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<TDialog>(count);
        state.ResumeTiming();
        dialog->Form->BuildAllControls();
        // the children come with the tick: the whole dialog is built
        static_cast<ui::TCheckBox*>(dialog->Form->ItemControl(1))->SetChecked(true);
        dialog->Form->RunPendingBuild();
        state.PauseTiming();
        dialog.reset();
        ui::Application->ProcessMessages();  // the freed windows go, as the event loop takes them
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildDialog)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_RebuildAfterTick(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TDialog dialog(count);
    dialog.Form->BuildAllControls();
    auto* parent = static_cast<ui::TCheckBox*>(dialog.Form->ItemControl(1));
    parent->SetChecked(true);
    dialog.Form->RunPendingBuild();
    for (auto _ : state) {
        // unticked the children go (their panels wait), ticked they come back
        parent->SetChecked(!parent->Checked());
        dialog.Form->RunPendingBuild();
        // the windows of the freed controls go as the event loop would take them after the tick:
        // part of what the tick costs, and left waiting they make every later one dearer
        ui::Application->ProcessMessages();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RebuildAfterTick)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_ResolveChosenText(benchmark::State& state) {
    const int markers = static_cast<int>(state.range(0));
    MakeFields();
    std::string text;
    for (int i = 0; i < markers; ++i) text += "Value " + std::to_string(i) + ": {FLD:BENCH EDIT}\r\n";
    AssignFieldIDs(text);
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    TTemplateDialogEntry* entry = GetDialogEntry(form.get(), "DLG1", text);
    for (int id = 1; id <= markers; ++id) entry->SetControlText(id, "entered " + std::to_string(id));
    size_t length = 0;
    for (auto _ : state) {
        std::string resolved = ResolveTemplateFields(text, false, false, false);
        length += resolved.size();
        benchmark::DoNotOptimize(resolved);
    }
    benchmark::DoNotOptimize(length);
    state.SetItemsProcessed(state.iterations() * markers);
    FinalizeDialogEntries();
}
BENCHMARK(BM_ResolveChosenText)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
