// The stay-on-top form monitor: re-ordering after activation changes, stay-on-top windows lowered
// behind a modal dialog and raised again, menus that hold the re-ordering off, and bring-to-front
// entries with their seconds.
#include <gtest/gtest.h>

#include "frame/uFormMonitor.h"
#include "platform/rtl/DateTime.h"

namespace zelt::test {
namespace {

// The windows as the test lays them out, and what the monitor did to them.
class TTestWindows : public IFormMonitorWindows {
public:
    bool SystemRunning() override { return Running; }
    ui::TCustomForm* ActiveForm() override { return Active; }
    // An explicit handle wins over the active form, which lets a test make a window active that
    // has no form behind it.
    ui::HWND ActiveWindow() override { return ActiveHandle ? ActiveHandle : (Active ? Active->Handle() : 0); }
    std::vector<TMonitoredWindow> Windows() override { return List; }
    bool AnyModal() override { return Modal; }
    // The calls are only recorded; List keeps its order, so the tests judge a pass by the sequence
    // in Done.
    void SetTopMost(ui::HWND W, bool On) override { Done.push_back((On ? "top " : "untop ") + Name(W)); }
    void BringToFront(ui::HWND W) override { Done.push_back("front " + Name(W)); }
    void Focus(ui::HWND W) override { Done.push_back("focus " + Name(W)); }

    // The name is looked up in List at the moment of the call, so a window must be listed to be
    // recognised: one without a form gives "foreign", an unlisted one "?".
    std::string Name(ui::HWND W) const {
        for (const auto& w : List)
            if (w.Handle == W) return w.Form ? w.Form->Name() : "foreign";
        return "?";
    }

    bool Running = true;
    ui::TCustomForm* Active = nullptr;
    ui::HWND ActiveHandle = 0;
    std::vector<TMonitoredWindow> List;
    bool Modal = false;
    std::vector<std::string> Done;
};

class Monitor : public testing::Test {
protected:
    // The fake windows and the time source go in before monitoring starts, so that the monitor
    // never works with the real ones.
    Monitor() {
        SetFormMonitorWindows(&FWindows);
        rtl::SetNowProvider([this] { return FNow; });
        FMain = NewForm("frmFrame");
        FOnTop = NewForm("frmGraphs");
        FDialog = NewForm("frmOrderDialog");
        SetFormMonitoring(true);
    }
    // Monitoring stops first. Each form then loses its bring-to-front entry, by way of an empty
    // handler, and its marks while its handle still exists. The time source and the windows are
    // taken out last, but before the members they refer to are destroyed.
    ~Monitor() override {
        SetFormMonitoring(false);
        for (ui::TForm* f : {FMain, FOnTop, FDialog}) {
            FormMonitorBringToFrontEvent(f, 0, {});
            SetWindowMarks(f->Handle(), 0);
            ui::FreeComponent(f);
        }
        rtl::SetNowProvider({});
        SetFormMonitorWindows(nullptr);
    }
    ui::TForm* NewForm(const char* Name) {
        auto* form = rtl::Create<ui::TForm>(ui::Application);
        form->SetName(Name);
        form->Handle();
        return form;
    }
    TMonitoredWindow W(ui::TForm* Form, bool Enabled = true) { return {Form->Handle(), Form, true, Enabled, false}; }
    // An activation change, and the monitor's tick after it.
    void Activate(ui::TCustomForm* Form) {
        FWindows.Active = Form;
        ui::Screen->OnActiveFormChange(ui::Screen);
        FClock.Advance(FormMonitorDelay);
    }
    // A TDateTime counts days, hence the division by 86400. This moves only the time of day the
    // monitor reads; FClock stands still, so no tick runs.
    void Seconds(double S) { FNow += S / 86400.0; }

    // Being a member, the timer clock is in place before the constructor's body starts the
    // monitor, and outlives the destructor's body, which stops it.
    TTestTimerClock FClock;
    TTestWindows FWindows;
    rtl::TDateTime FNow = 46000.5;
    ui::TForm* FMain;
    ui::TForm* FOnTop;
    ui::TForm* FDialog;
};

TEST_F(Monitor, AStayOnTopFormBehindAModalDialogIsLoweredAndRaisedOnceTheDialogIsGone) {
    MarkFormAsStayOnTop(FOnTop, true);
    // Whatever marking the form recorded is dropped, so that Done holds the coming pass alone.
    FWindows.Done.clear();
    FWindows.Modal = true;
    FWindows.List = {W(FDialog), W(FOnTop, false), W(FMain, false)};
    Activate(FDialog);
    // The stay-on-top form is lowered before the dialog comes up. FM_NORMALIZED records that the
    // monitor lowered it, while FM_STAY_ON_TOP remains, which is why the form still counts as
    // stay-on-top.
    EXPECT_EQ(FWindows.Done, (std::vector<std::string>{"untop frmGraphs", "front frmOrderDialog"}));
    EXPECT_EQ(WindowMarks(FOnTop->Handle()), FM_STAY_ON_TOP | FM_NORMALIZED);
    EXPECT_TRUE(IsFormStayOnTop(FOnTop));

    // the dialog closes; the program is activated again
    FWindows.Done.clear();
    FWindows.Modal = false;
    FWindows.List = {W(FMain), W(FOnTop)};
    FWindows.Active = FMain;
    // This pass is set off by the application's activation instead of the screen's form change, so
    // the clock is advanced here and not through Activate.
    ui::Application->OnActivate(ui::Application);
    FClock.Advance(FormMonitorDelay);
    EXPECT_EQ(FWindows.Done, (std::vector<std::string>{"top frmGraphs", "front frmFrame"}));
    // Raising the form takes FM_NORMALIZED away again and leaves the marks as they were before the
    // dialog.
    EXPECT_EQ(WindowMarks(FOnTop->Handle()), FM_STAY_ON_TOP);
}

TEST_F(Monitor, WhileNoDialogIsModalAStayOnTopFormKeepsItsPlace) {
    FOnTop->SetFormStyle(ui::fsStayOnTop);
    FWindows.List = {W(FMain), W(FOnTop)};
    Activate(FMain);
    EXPECT_EQ(FWindows.Done, (std::vector<std::string>{"front frmFrame"}));
    // Stay-on-top by style alone sets no mark, and with no modal dialog the pass neither lowers
    // nor raises the form.
    EXPECT_EQ(WindowMarks(FOnTop->Handle()), 0u);
    FOnTop->SetFormStyle(ui::fsNormal);
}

TEST_F(Monitor, AMenuOpenedJustBeforeTheActivationChangeHoldsTheReorderingOff) {
    FWindows.List = {W(FMain), W(FDialog)};
    struct Case {
        std::vector<ui::UINT> menu;
        bool reorders;
    };
    const Case cases[] = {
        {{WM_INITMENUPOPUP}, false},
        {{WM_INITMENU}, false},
        {{WM_ENTERMENULOOP}, false},
        {{WM_INITMENUPOPUP, WM_MENUSELECT}, true},      // chosen before the tick
        {{WM_ENTERMENULOOP, WM_EXITMENULOOP}, true},
        {{}, true},
    };
    for (const auto& c : cases) {
        FWindows.Done.clear();
        FWindows.Active = FDialog;
        ui::Screen->OnActiveFormChange(ui::Screen);
        // The messages arrive after the activation change but before the delay has run out, while
        // the pass is still pending. An opening message holds it off; WM_MENUSELECT or
        // WM_EXITMENULOOP after it lets the pass go ahead.
        for (ui::UINT m : c.menu) FormMonitor->CallWndProc(m);
        FClock.Advance(FormMonitorDelay);
        EXPECT_EQ(!FWindows.Done.empty(), c.reorders) << c.menu.size();
        EXPECT_FALSE(FormMonitor->MenuPending);
        // Both flags are down after the tick even when the pass was held off: it is dropped, not
        // postponed. A flag left up would carry over into the next case, which uses the same
        // monitor.
        EXPECT_FALSE(FormMonitor->ModifyPending);
    }
}

TEST_F(Monitor, ABurstOfActivationChangesGivesOnePass) {
    FWindows.List = {W(FMain), W(FDialog)};
    FWindows.Active = FDialog;
    for (int i = 0; i < 5; ++i) ui::Screen->OnActiveFormChange(ui::Screen);
    // Ten delays instead of one would expose a pass queued per change or a timer that keeps
    // repeating.
    FClock.Advance(FormMonitorDelay * 10);
    EXPECT_EQ(FWindows.Done, (std::vector<std::string>{"front frmOrderDialog"}));
}

TEST_F(Monitor, ABringToFrontEntryFiresOnActivationAndThenOnlyAfterItsSecondsOrAnotherWindow) {
    FWindows.List = {W(FDialog), W(FMain)};
    int fired = 0;
    FormMonitorBringToFrontEvent(FDialog, 3, [&](rtl::TObject* Sender) {
        EXPECT_EQ(Sender, FDialog);
        ++fired;
    });
    struct Step {
        double secondsLater;
        ui::TForm* active;
        int firedAfter;
    };
    // Added up, the steps fall at 0, 2, 3.5, 4.5 and 5 seconds. The entry fires at 0 and 3.5; at 5
    // only 1.5 seconds have passed since, but FMain was active in between, so it fires again.
    const Step steps[] = {
        {0, FDialog, 1},    // first activation
        {2, FDialog, 1},    // again within 3 s
        {1.5, FDialog, 2},  // 3.5 s after it fired
        {1, FMain, 2},      // another window
        {0.5, FDialog, 3},  // back at once: the window changed
    };
    int n = 0;
    for (const auto& s : steps) {
        ++n;
        // Time moves on before the activation, so that the tick inside Activate already measures
        // the longer gap.
        Seconds(s.secondsLater);
        Activate(s.active);
        EXPECT_EQ(fired, s.firedAfter) << "step " << n;
    }
    // Afterwards ten seconds pass and another window takes its turn, either of which would let a
    // live entry fire; the count stays at 3 only because the entry is gone.
    FormMonitorBringToFrontEvent(FDialog, 3, {});  // removed
    Seconds(10);
    Activate(FMain);
    Activate(FDialog);
    EXPECT_EQ(fired, 3);
}

TEST_F(Monitor, AForeignActiveWindowIsFocusedAndBroughtUpTopMostWhenItAsks) {
    const ui::HWND box = 0x7001;
    // The last flag is the window's request to be topmost; it is what adds "top foreign" after
    // focusing and bringing to front. W leaves it false for the forms.
    FWindows.List = {{box, nullptr, true, true, true}, W(FMain, false)};
    FWindows.Active = nullptr;
    FWindows.ActiveHandle = box;
    Activate(nullptr);
    EXPECT_EQ(FWindows.Done, (std::vector<std::string>{"focus foreign", "front foreign", "top foreign"}));
    // The fake's Modal is still false here, so the answer comes from the foreign window alone.
    EXPECT_TRUE(FormMonitor->LastModal) << "a foreign window counts as modal";
}

TEST_F(Monitor, NothingIsReorderedBeforeTheMainWindowShows) {
    FWindows.Running = false;
    FWindows.List = {W(FMain)};
    Activate(FMain);
    EXPECT_TRUE(FWindows.Done.empty());
}

TEST_F(Monitor, StayOnTopByStyleOrByMarkAndStartingTwiceKeepsOneMonitor) {
    EXPECT_FALSE(IsFormStayOnTop(FMain));
    MarkFormAsStayOnTop(FMain, true);
    EXPECT_TRUE(IsFormStayOnTop(FMain));
    MarkFormAsStayOnTop(FMain, false);
    EXPECT_FALSE(IsFormStayOnTop(FMain));
    FMain->SetFormStyle(ui::fsStayOnTop);
    EXPECT_TRUE(IsFormStayOnTop(FMain));
    FMain->SetFormStyle(ui::fsNormal);

    TFormMonitor* first = FormMonitor.get();
    SetFormMonitoring(true);
    EXPECT_EQ(FormMonitor.get(), first);
}

TEST_F(Monitor, TheHandlersItReplacedAreCalledFirstAndPutBackWhenItStops) {
    // The fixture's monitor has to stop first: handlers assigned while it runs would overwrite its
    // own instead of being the ones it replaces.
    SetFormMonitoring(false);
    std::vector<std::string> calls;
    ui::Screen->OnActiveFormChange = [&](rtl::TObject*) { calls.push_back("screen"); };
    ui::Application->OnActivate = [&](rtl::TObject*) { calls.push_back("application"); };
    SetFormMonitoring(true);
    FWindows.List = {W(FMain)};
    Activate(FMain);
    // No clock advance follows, so the replaced handler is called within the event itself and not
    // at the tick.
    ui::Application->OnActivate(ui::Application);
    EXPECT_EQ(calls, (std::vector<std::string>{"screen", "application"}));
    SetFormMonitoring(false);
    calls.clear();
    ui::Screen->OnActiveFormChange(ui::Screen);
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
    // These handlers hold a reference to the local calls. They are cleared before monitoring
    // restarts; otherwise the monitor would keep them and the destructor would put them back after
    // calls is gone.
    ui::Screen->OnActiveFormChange = {};
    ui::Application->OnActivate = {};
    SetFormMonitoring(true);
}

}  // namespace
}  // namespace zelt::test
