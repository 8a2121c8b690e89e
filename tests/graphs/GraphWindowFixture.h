// The graph window opened floating on ASHFORD,MIRA J against the in-process host, with the report
// box's reports captured; helpers to select rows and read them back.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GraphsFixture.h"
#include "controls/QBCtrls.h"
#include "session/rCore.h"
#include "foundation/QBFn.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "platform/ui/ListView.h"
#include "reports/uRptBox.h"
#include "session/uCore.h"

namespace zelt::test {

// Holds copies of the title and lines, so a report can still be checked after the list it was
// shown from is gone.
struct CapturedReport {
    std::string Title;
    std::vector<std::string> Lines;
};

class GraphWindowTest : public GraphsTest {
protected:
    GraphWindowTest() : FData(std::make_unique<TfrmGraphData>(nullptr)) {
        // The report callback below captures nothing and finds the running test's list through
        // this shared pointer, so it has to be set for each test.
        Reports() = &FReports;
        SetReportBoxForm([](const rtl::TStrings* Text, const std::string& Title, bool) {
            CapturedReport report{Title, {}};
            for (int i = 0; i < Text->Count(); ++i) report.Lines.push_back(Text->Strings(i));
            if (Reports()) Reports()->push_back(report);
        });
        FData->GraphDataOnUser();
        SelectPatient("100001");
        FData->ClearPtData();
        ForgetCalls();
    }
    ~GraphWindowTest() override {
        // The window closes while the report callback and its list are still in place. The shared
        // pointer is cleared last, before FReports itself is destroyed.
        FForm.reset();
        SetReportBoxForm(nullptr);
        Reports() = nullptr;
    }
    // May be called more than once in a test; each call replaces the window, so references and
    // rows taken from the earlier one become invalid.
    TfrmGraphs& Open(bool Floating = true) {
        // her visits, problems and notes are graphed beside the labs and vitals
        std::string setting = GetCurrentSetting();
        // The types are appended to the first piece only: "63;120.5|A" becomes
        // "63;120.5;9000010;9000011;8925|A". The test for 9000011 keeps a second Open from adding
        // them again, and the setting is stored before the new window initializes.
        if (Piece(setting, '|', 1).find("9000011") == std::string::npos) {
            SetPiece(setting, '|', 1, Piece(setting, '|', 1) + ";9000010;9000011;8925");
            SetCurrentSetting(setting);
        }
        // Without this the assignment below would build the new window while the old one is still
        // alive.
        FForm.reset();
        FForm = std::make_unique<TfrmGraphs>(nullptr);
        FForm->SetFloating(Floating);
        FForm->Initialize();
        FForm->Show();
        // every item of her chart, whatever its date
        FForm->cboDateRange->SetItemIndex(8);
        // The handler is called directly after the index is set, so that the new range is applied
        // to the window.
        FForm->cboDateRangeChange();
        return *FForm;
    }
    // Returns the first row with exactly this caption, or null, which callers must check before
    // using the row.
    static ui::TListItem* RowNamed(const ui::TListView* List, const std::string& Caption) {
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (List->Items()->Item(i)->Caption() == Caption) return List->Items()->Item(i);
        return nullptr;
    }
    // The row must not be null and its Data must be a TGraphItem; values of "63^1^Sodium" give
    // "63".
    static std::string TypeOf(const ui::TListItem* Row) {
        return Piece(static_cast<TGraphItem*>(Row->Data())->Values, '^', 1);
    }
    // The first row of an event: neither a lab test nor a vital.
    static ui::TListItem* EventRow(const ui::TListView* List) {
        for (int i = 0; i < List->Items()->Count(); ++i) {
            const std::string type = TypeOf(List->Items()->Item(i));
            // Just these two types are passed over, so a row of type 55 or 50.605 counts as an
            // event as well. A list without other types gives null.
            if (type != "63" && type != "120.5") return List->Items()->Item(i);
        }
        return nullptr;
    }
    static std::vector<std::string> SelectedCaptions(const ui::TListView* List) {
        std::vector<std::string> rows;
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (List->Items()->Item(i)->Selected()) rows.push_back(List->Items()->Item(i)->Caption());
        // Sorted so that a comparison doesn't depend on the order of the rows in the list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void Select(TfrmGraphs::TSection& S, const std::vector<std::string>& Captions) {
        S.lvwItems->ClearSelection();
        for (const std::string& caption : Captions) {
            ui::TListItem* row = RowNamed(S.lvwItems, caption);
            // A missing caption ends this method before the click handler is called, leaving the
            // rows already found selected.
            ASSERT_NE(row, nullptr) << caption;
            row->SetSelected(true);
        }
        FForm->lvwItemsClick(S);
    }
    // Returns a reference to the pointer so that the constructor and destructor can assign through
    // it; it is null while no test is running.
    static std::vector<CapturedReport>*& Reports() {
        static std::vector<CapturedReport>* reports = nullptr;
        return reports;
    }

    std::unique_ptr<TfrmGraphData> FData;
    std::unique_ptr<TfrmGraphs> FForm;
    std::vector<CapturedReport> FReports;
};

}  // namespace zelt::test
