// The graph export fixture.
#include "GraphExportFixture.h"

#include <array>
#include <cstdio>

#include "WorkbookReader.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Printers.h"

namespace zelt::test {

// Only the first argument is kept, after a space: Program "open" with {"a.pdf", "b.pdf"} is
// recorded as "open a.pdf". Nothing is started. A test that sets Answer to false makes the caller
// see a failed launch.
bool RecordingLauncher::StartDetached(const std::string& Program, const std::vector<std::string>& Arguments,
                                      const std::string&, int64_t*) {
    Started.push_back(Program + (Arguments.empty() ? "" : " " + Arguments[0]));
    return Answer;
}

// The command runs through the shell. Only its standard output is collected, and its exit status
// is dropped when the pipe closes, so a failing command shows just by what it did or didn't print.
std::string Output(const std::string& Command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(Command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
    return text;
}

// The search resumes one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa".
int Count(const std::string& Text, const std::string& Part) {
    int n = 0;
    for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
    return n;
}

GraphExport::GraphExport() : FData(std::make_unique<TfrmGraphData>(nullptr)) {
    FData->GraphDataOnUser();
    SelectPatient("100001");
    FData->ClearPtData();
    // The launcher is handed over by address and belongs to this fixture, so the destructor has to
    // take it back.
    rtl::SetProcessLauncher(&FLauncher);
    FForm = std::make_unique<TfrmGraphs>(nullptr);
    FForm->SetFloating(true);
    FForm->Initialize();
    FForm->Show();
    FForm->cboDateRange->SetItemIndex(8);  // all results
    FForm->cboDateRangeChange();
    // Last on purpose: the calls made while the window opened and loaded stay out of what
    // CallNames and CallsOf return.
    ForgetCalls();
}

// The window goes first, while the launcher and FData still exist. The hooks are then reset
// because they outlive the fixture otherwise, and the print handler holds its this pointer.
GraphExport::~GraphExport() {
    FForm.reset();
    rtl::SetProcessLauncher(nullptr);
    ui::SetPrintToFile("");
    ui::SetPrintDialogHandler({});
}

void GraphExport::Select(TfrmGraphs::TSection& S, const std::vector<std::string>& Captions) {
    S.lvwItems->ClearSelection();
    for (const std::string& caption : Captions)
        for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
            if (S.lvwItems->Items()->Item(i)->Caption() == caption) S.lvwItems->Items()->Item(i)->SetSelected(true);
    // Every row with a wanted caption gets selected, so a missing caption or one shared by two
    // rows makes the counts differ. A failure leaves only this method, before the click handler
    // runs; the calling test goes on.
    ASSERT_EQ(S.lvwItems->SelCount(), static_cast<int>(Captions.size()));
    FForm->lvwItemsClick(S);
}

std::string GraphExport::Export(const std::string& Name) {
    const std::string file = (FDir / Name).string();
    ui::TOpenDialogHandlerScope answer([&](ui::TOpenDialog& Dialog) {
        // The name the window proposed is saved before the answer overwrites it, so a test can
        // check both the offer and the file.
        FOffered = Dialog.FileName();
        Dialog.SetFileName(file);
        return true;
    });
    FForm->ExportData();
    return file;
}

std::string GraphExport::Print() {
    const std::string pdf = (FDir / "graph.pdf").string();
    ui::SetPrintToFile(pdf);
    ui::SetPrintDialogHandler([this](ui::TPrintDialog&) {
        // Read while the dialog is being answered, since the window's style may differ once
        // PrintGraphs has returned.
        FStyleInDialog = FForm->FormStyle();
        return true;
    });
    FForm->PrintGraphs();
    return pdf;
}

std::vector<std::string> GraphExport::ItemColumn(const std::string& File) const {
    const auto cells = SheetCells(File);
    std::vector<std::string> items;
    for (int row = 2;; ++row) {
        const auto b = cells.find("B" + std::to_string(row));
        if (b == cells.end()) {
            // One missing cell is a gap, two in a row are the end. With B2, B3 and B5 filled the
            // result has four entries, the third empty, and the loop stops at row 6 because B7 is
            // missing too.
            if (cells.count("B" + std::to_string(row + 1)) == 0) break;
            items.push_back("");
            continue;
        }
        items.push_back(b->second.Value);
    }
    return items;
}

int GraphExport::LinesOf(const std::string& Key) const {
    int n = 0;
    // Whole pieces are compared, without regard to case: key "63^1" matches a line starting
    // "63^1^" but not one starting "63^10^".
    for (int i = 0; i < GtslData->Count(); ++i)
        if (rtl::UpperCase(Pieces(GtslData->Strings(i), '^', 1, 2)) == rtl::UpperCase(Key)) ++n;
    return n;
}

// The first row with the caption decides, and an unknown caption gives "". Each row's Data must
// point to a TGraphItem, as the cast is unchecked.
std::string GraphExport::KeyOf(const TfrmGraphs::TSection& S, const std::string& Caption) const {
    for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
        if (S.lvwItems->Items()->Item(i)->Caption() == Caption)
            return Pieces(static_cast<TGraphItem*>(S.lvwItems->Items()->Item(i)->Data())->Values, '^', 1, 2);
    return "";
}

}  // namespace zelt::test
