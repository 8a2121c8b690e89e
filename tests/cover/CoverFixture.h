// The cover sheet's tests: the program's broker signed on to an in-process host over the demo
// store with its cover-sheet panels, as the physician TALLIS,MAREN; a chart frame of the test
// with the patient bar's controls the page writes; report boxes, message boxes and broadcasts
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/fPage.h"
#include "cover/fCover.h"
#include "devserver/server/CallLog.h"
#include "platform/ui/Dialogs.h"
#include "support/host/TestHost.h"

namespace ui {
class TForm;
}  // namespace ui

namespace zelt::test {

inline constexpr const char* Ashford = "100001";    // every panel, both indicators
inline constexpr const char* Myra = "100002";       // "No Allergy Assessment"
inline constexpr const char* Galloway = "100010";   // an outpatient's medications; insurance only
inline constexpr const char* Tremayne = "100061";   // an inpatient of ward service "D"; portal only
inline constexpr const char* Underhill = "100062";  // every panel empty

class TCoverTestFrame : public IChartFrame {
public:
    TCoverTestFrame();
    ~TCoverTestFrame() override;
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    TCoverBarControls CoverBarControls() override { return Bar; }

    ui::TForm* Form = nullptr;
    TCoverBarControls Bar;
};

class CoverTest : public testing::Test {
protected:
    CoverTest();
    ~CoverTest() override;

    // Makes Patient the demo patient DFN at the encounter's location.
    void SelectPatient(const std::string& DFN, int Location = 11);
    // A new page, shown for the selected patient.
    TfrmCover* ShowPage();
    std::vector<devserver::CallRecord> CallsOf(const std::string& Name) const;
    std::vector<std::string> Names(size_t From = 0) const;
    static std::vector<std::string> Literals(const devserver::CallRecord& Call);
    static std::vector<std::string> Lines(const rtl::TStrings* List);
    void Answer(const std::string& Name, const std::vector<std::string>& Lines);
    void AnswerError(const std::string& Name, const std::string& Text);

    devserver::TestHost FHost;
    TCoverTestFrame FFrame;
    TfrmCover* FPage = nullptr;
    std::vector<std::string> FBoxes;        // "caption: text" of every message box
    std::vector<std::string> FReports;      // captions of the report boxes shown
    std::vector<std::string> FReportTexts;  // their first line
    std::vector<std::string> FServerErrors;

private:
    ui::TMessageBoxHandlerScope FBoxScope;
    ui::TModalHandlerScope FModalScope;
};

}  // namespace zelt::test
