// The chart's tab-page base: display counts and calling contexts through patient changes and the
// alert queue, how a page loads, its enter handler, focus after a time-out, font changes, and the
// split and proportional pages.
#include <gtest/gtest.h>

#include "chart/fPage.h"
#include "chart/uInit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

class TTestFrame : public IChartFrame {
public:
    int ChangeSource() const override { return Source; }
    void SelectTabOfPage(int PageID) override { Selected.push_back(PageID); }
    bool Enabled() const override { return IsEnabled; }
    bool Visible() const override { return IsVisible; }
    bool GetCCOWBusy() const override { return false; }
    void SetCCOWBusy(bool) override {}
    void EnablePatientSelection(bool) override {}
    void SetInsuranceIndicator(const std::string&, bool) override {}
    void SetPortalIndicator(const std::string&, bool) override {}

    int Source = 0;
    std::vector<int> Selected;
    bool IsEnabled = true;
    bool IsVisible = true;
};

class Pages : public testing::Test {
protected:
    Pages() { SetChartFrame(&FFrame); }
    ~Pages() override {
        SetChartFrame(nullptr);
        for (ui::TCustomForm* form : FForms) ui::FreeComponent(form);
    }
    template <typename T>
    T* NewPage() {
        T* page = rtl::Create<T>(ui::Application);
        FForms.push_back(page);
        return page;
    }
    TTestFrame FFrame;
    std::vector<ui::TCustomForm*> FForms;
};

TEST_F(Pages, DisplaysCountPerSessionAndPerPatientAndSayWhyThePageIsShown) {
    enum TStep { Display, NewPatient };
    struct Step {
        TStep step;
        int source;  // the frame's change source at the display
        int context;
        bool initPage, initPatient, viewed;
    };
    const Step steps[] = {
        {Display, 0, CC_INIT_PATIENT, true, true, true},    // first display of all
        {Display, 0, CC_CLICK, false, false, true},          // the user comes back to the tab
        {NewPatient, 0, 0, false, false, false},
        {Display, 0, CC_INIT_PATIENT, false, true, true},    // first display for the new patient
        {Display, 2, CC_NOTIFICATION, false, false, true},   // the alert queue shows it
        {NewPatient, 0, 0, false, false, false},
        {Display, 2, CC_NOTIFICATION, false, true, true},    // alert processing wins on the first display
        {Display, 0, CC_CLICK, false, false, true},
    };
    TfrmPage* page = NewPage<TfrmPage>();
    EXPECT_FALSE(page->PatientViewed());
    int n = 0;
    for (const auto& s : steps) {
        ++n;
        if (s.step == NewPatient) {
            page->ClearPtData();
        } else {
            FFrame.Source = s.source;
            page->DisplayPage();
            EXPECT_EQ(page->CallingContext(), s.context) << "step " << n;
        }
        EXPECT_EQ(page->InitPage(), s.initPage) << "step " << n;
        EXPECT_EQ(page->InitPatient(), s.initPatient) << "step " << n;
        EXPECT_EQ(page->PatientViewed(), s.viewed) << "step " << n;
    }
    EXPECT_EQ(page->DisplayCount, 6);
}

TEST_F(Pages, TheBaseProtocolAllowsChangeAndDoesNothingElse) {
    TfrmPage* page = NewPage<TfrmPage>();
    std::string whyNot = "untouched";
    EXPECT_TRUE(page->AllowContextChange(whyNot));
    EXPECT_EQ(whyNot, "untouched");
    page->NotifyOrder(1, nullptr);
    page->RequestPrint();
    EXPECT_EQ(page->DisplayCount, 0);
    EXPECT_EQ(page->PatientCount, 0);
}

TEST_F(Pages, APageLoadsHiddenBorderlessAtTheTopLeftWithItsWindow) {
    TfrmPage* page = NewPage<TfrmPage>();
    EXPECT_EQ(page->Caption(), "Basic Page");
    EXPECT_FALSE(page->Visible());
    EXPECT_EQ(page->BorderStyle(), ui::bsNone);
    EXPECT_EQ(page->BorderIcons(), 0u);
    EXPECT_EQ(page->Position(), ui::poDefault);
    EXPECT_TRUE(page->HandleAllocated());
    EXPECT_EQ(page->Left(), 0);
    EXPECT_EQ(page->Top(), 0);
    EXPECT_NE(page->shpPageBottom, nullptr);
}

TEST_F(Pages, ThePagesHelpFileFollowsTheProgramsAndItsEnterHandlerIsChained) {
    const std::string saved = ui::Application->HelpFile();
    ui::Application->SetHelpFile("Help/zelt.htm");
    TfrmPage* page = NewPage<TfrmPage>();
    ui::Application->SetHelpFile(saved);
    EXPECT_EQ(page->HelpFile(), "Help/zelt.htm>");

    page->SetPageID(6);
    int ownEnters = 0;
    page->OldEnter = [&](rtl::TObject*) { ++ownEnters; };
    page->OnEnter(page);
    EXPECT_EQ(FFrame.Selected, std::vector<int>{6});
    EXPECT_EQ(ownEnters, 1);
}

TEST_F(Pages, FocusingTheFirstControlWaitsForAShowingEnabledFrameAndNeverFollowsATimeOut) {
    auto* host = NewPage<ui::TForm>();
    host->SetBounds(0, 0, 400, 300);
    TfrmPage* page = NewPage<TfrmPage>();
    page->SetParent(host);
    auto* first = rtl::Create<ui::TEdit>(page);
    first->SetParent(page);
    first->SetBounds(10, 10, 100, 22);
    auto* other = rtl::Create<ui::TButton>(page);
    other->SetParent(page);
    other->SetBounds(10, 40, 100, 22);
    host->Show();
    page->Show();
    struct Case {
        const char* what;
        bool enabled, visible, timedOut, focuses;
    };
    const Case cases[] = {
        {"frame ready", true, true, false, true},
        {"frame disabled", false, true, false, false},
        {"frame hidden", true, false, false, false},
        {"after the time-out", true, true, true, false},
    };
    for (const auto& c : cases) {
        other->SetFocus();
        FFrame.IsEnabled = c.enabled;
        FFrame.IsVisible = c.visible;
        if (c.timedOut) {
            TTestTimerClock clock;
            InitTimeOut({}, [] { return true; });
            clock.Advance(DefaultTimeoutInterval);
            ASSERT_TRUE(TimedOut());
        }
        page->FocusFirstControl();
        EXPECT_EQ(ui::Screen->ActiveControl() == first, c.focuses) << c.what;
        ShutDownTimeOut();
        ResetTimeoutState();
    }
}

TEST_F(Pages, ANewFontSizeTakesTheParentsClientAreaAndRunsTheResizeHandler) {
    auto* host = NewPage<ui::TForm>();
    host->SetClientSize(500, 320);
    TfrmPage* page = NewPage<TfrmPage>();
    page->SetParent(host);
    int resized = 0;
    page->OnResize = [&](rtl::TObject*) { ++resized; };
    resized = 0;
    page->SetFontSize(10);
    EXPECT_EQ(page->Width(), host->ClientWidth());
    EXPECT_EQ(page->Height(), host->ClientHeight());
    EXPECT_GE(resized, 1);
}

TEST_F(Pages, TheSplitPageHasTwoPanesAndASplitter) {
    TfrmHSplit* page = NewPage<TfrmHSplit>();
    EXPECT_EQ(page->Caption(), "Basic Splitter Page");
    EXPECT_EQ(page->pnlLeft->Align(), ui::alLeft);
    EXPECT_EQ(page->sptHorz->Align(), ui::alLeft);
    EXPECT_EQ(page->pnlRight->Align(), ui::alClient);
    EXPECT_LE(page->pnlLeft->Left() + page->pnlLeft->Width(), page->sptHorz->Left());
    EXPECT_LE(page->sptHorz->Left() + page->sptHorz->Width(), page->pnlRight->Left());
}

// A proportional page with a label and a memo placed at design time.
class TProportionalPage : public TfrmAutoResize {
public:
    explicit TProportionalPage(rtl::TComponent* AOwner) : TfrmAutoResize(AOwner) {
        SetClientSize(400, 200);
        lblTitle = rtl::Create<ui::TLabel>(this);
        lblTitle->SetParent(this);
        lblTitle->SetAutoSize(false);
        lblTitle->SetBounds(40, 20, 80, 16);
        memText = rtl::Create<ui::TMemo>(this);
        memText->SetParent(this);
        memText->SetBounds(100, 50, 200, 100);
    }
    ui::TLabel* lblTitle;
    ui::TMemo* memText;
};

TEST_F(Pages, TheProportionalPageKeepsItsControlsInProportionButLabelsKeepTheirSize) {
    auto* page = NewPage<TProportionalPage>();
    EXPECT_EQ(page->Caption(), "Basic Auto-Resize Page");
    page->SetBounds(0, 0, 800, 400);
    EXPECT_EQ(page->memText->Left(), 200);
    EXPECT_EQ(page->memText->Top(), 100);
    EXPECT_EQ(page->memText->Width(), 400);
    EXPECT_EQ(page->memText->Height(), 200);
    EXPECT_EQ(page->lblTitle->Left(), 80);
    EXPECT_EQ(page->lblTitle->Top(), 40);
    EXPECT_EQ(page->lblTitle->Width(), 80);
    EXPECT_EQ(page->lblTitle->Height(), 16);
}

}  // namespace
}  // namespace zelt::test
