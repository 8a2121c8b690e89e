// The Reports tab over the demo store with its graph data (labs, vitals, the graph settings and
// views), the session's graph data form made as the main window makes it, modal windows
// recorded by name and cancelled.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ReportPagesFixture.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "platform/ui/Dialogs.h"

namespace ui {
class TControl;
class TListView;
}  // namespace ui

namespace zelt::test {

class GraphReportTest : public ReportPagesTest {
protected:
    // WithGraphs false: a site where graphing is not configured.
    explicit GraphReportTest(bool WithGraphs = true);
    ~GraphReportTest() override;

    // A patient change as the main window makes it: the patient set, the graph cache and the
    // page cleared, and a floating graph window drawn for the new patient when one is open.
    void ChangePatient(const std::string& DFN, bool WithFloatingWindow);
    TfrmGraphs* Window() { return Reports()->GraphForm; }
    static std::vector<std::string> ItemCaptions(const ui::TListView* List);
    // Whether the list has a row of that caption, whatever its case.
    static bool HasItem(const ui::TListView* List, const std::string& Caption);
    // The shown name of the section's selected view; empty for none.
    static std::string SelectedView(const TfrmGraphs::TSection& S);
    // The control's place among its parent's, from the back.
    static int ZIndex(const ui::TControl* Control);
    // The position of the first line of the tab's date ranges equal to Entry; -1 for none.
    int IndexOfEntry(const std::string& Entry);
    int EntriesOf(const std::string& Entry);
    // The page laid out with its left panel Height pixels high.
    void LeftPanelHigh(int Height);

    std::unique_ptr<TfrmGraphData> FData;
    std::unique_ptr<TfrmGraphs> FFloating;
    std::vector<std::string> FDialogs;   // the names of the modal windows opened

private:
    ui::TModalHandlerScope FModal;
};

class UnconfiguredGraphReportTest : public GraphReportTest {
protected:
    UnconfiguredGraphReportTest() : GraphReportTest(false) {}
};

}  // namespace zelt::test
