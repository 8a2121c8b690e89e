// The Reports tab with the session's graph data form over the demo store's graph data.
#include "GraphReportFixture.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"

namespace zelt::test {

GraphReportTest::GraphReportTest(bool WithGraphs)
    : FModal([this](ui::TCustomForm& Form) {
          // Records each dialog by name and answers Cancel, so a modal form never waits for a
          // user.
          FDialogs.push_back(Form.Name());
          return ui::mrCancel;
      }) {
    // The store is filled before the graph data form and the page are made, so their first
    // requests already find it. Without WithGraphs the graph data is left out.
    for (const char* fixture : {"demo_labs", "demo_encounter", "demo_cover", "demo_documents"})
        FHost.DataStore().LoadFixture(fixture);
    if (WithGraphs) FHost.DataStore().LoadFixture("demo_graphs");
    FData = std::make_unique<TfrmGraphData>(nullptr);
    FData->GraphDataOnUser();
    FData->ClearPtData();
    Reports()->DisplayPage();
}

// Takes things down in reverse: the floating window, then the pages, and last the graph data form
// that was made before them.
GraphReportTest::~GraphReportTest() {
    FFloating.reset();
    FreePages();
    FData.reset();
}

void GraphReportTest::ChangePatient(const std::string& DFN, bool WithFloatingWindow) {
    // The patient is switched first, then the old data is cleared, and only then is a new window
    // made.
    SelectPatient(DFN);
    FData->ClearPtData();
    Reports()->ClearPtData();
    if (WithFloatingWindow) {
        FFloating = std::make_unique<TfrmGraphs>(nullptr);
        // Set before Initialize, so the window is already floating when it initializes.
        FFloating->SetFloating(true);
        FFloating->Initialize();
    }
}

std::vector<std::string> GraphReportTest::ItemCaptions(const ui::TListView* List) {
    std::vector<std::string> rows;
    for (int i = 0; i < List->Items()->Count(); ++i) rows.push_back(List->Items()->Item(i)->Caption());
    return rows;
}

bool GraphReportTest::HasItem(const ui::TListView* List, const std::string& Caption) {
    for (const std::string& row : ItemCaptions(List))
        if (rtl::UpperCase(row) == rtl::UpperCase(Caption)) return true;
    return false;
}

// Gives piece 2 of the selected entry, or an empty string when nothing is selected.
std::string GraphReportTest::SelectedView(const TfrmGraphs::TSection& S) {
    const int index = S.lstViews->ItemIndex();
    return index < 0 ? "" : Piece(S.lstViews->Items()->Strings(index), '^', 2);
}

// The control must have a parent, whose child order gives the position.
int GraphReportTest::ZIndex(const ui::TControl* Control) {
    for (int i = 0; i < Control->Parent()->ControlCount(); ++i)
        if (Control->Parent()->Controls(i) == Control) return i;
    return -1;
}

int GraphReportTest::IndexOfEntry(const std::string& Entry) {
    for (int i = 0; i < Reports()->lstDateRange->Items()->Count(); ++i)
        if (Reports()->lstDateRange->Items()->Strings(i) == Entry) return i;
    return -1;
}

int GraphReportTest::EntriesOf(const std::string& Entry) {
    int count = 0;
    // Each exact match adds 1, so a result above 1 reveals a duplicate.
    for (int i = 0; i < Reports()->lstDateRange->Items()->Count(); ++i)
        count += Reports()->lstDateRange->Items()->Strings(i) == Entry;
    return count;
}

void GraphReportTest::LeftPanelHigh(int Height) {
    auto* holder = static_cast<ui::TForm*>(Reports()->Parent());
    // Changes the holder by the panel's shortfall: with a client height of 400, a panel of 300 and
    // a wanted 350, the holder becomes 450. This relies on the panel growing with it.
    holder->SetClientHeight(holder->ClientHeight() + Height - Reports()->pnlLeft->Height());
}

}  // namespace zelt::test
