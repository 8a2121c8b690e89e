/*
 * Signs a client on to an in-process host and gives each cover sheet test a page to drive. The
 * constructor loads the demo data, routes message boxes, modal forms and server errors into lists,
 * and signs on before the session objects are made. A test then selects a patient, shows the page
 * and compares the host's call log or the recorded lists with what it expects. Canned answers
 * replace a call's reply from the moment they are set. Much of the session state is global, so it
 * is reset both before and after each test.
 */
#include "CoverFixture.h"

#include "broker/QBNet.h"
#include "foundation/uConst.h"
#include "platform/ui/Animate.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"

namespace zelt::test {

// Form owns every control made here, so Bar holds plain pointers that are valid as long as the
// form is. Tests compute button heights from the 44 pixels of the panels.
TCoverTestFrame::TCoverTestFrame() {
    Form = ui::Application->CreateForm<ui::TForm>();
    Form->SetBounds(0, 0, 800, 60);
    auto panel = [this](const char* Name, int Left, int Width) {
        auto* p = rtl::Create<ui::TPanel>(Form);
        p->SetName(Name);
        p->SetParent(Form);
        p->SetBounds(Left, 0, Width, 44);
        return p;
    };
    Bar.pnlPrimaryCare = panel("pnlPrimaryCare", 0, 300);
    Bar.pnlPostings = panel("pnlPostings", 300, 100);
    Bar.paQZA = panel("paQZA", 400, 56);
    for (ui::TButton** button : {&Bar.laQZA2, &Bar.laTKQ}) {
        *button = rtl::Create<ui::TButton>(Form);
        (*button)->SetParent(Bar.paQZA);
        (*button)->SetAlign(ui::alTop);
    }
    for (ui::TLabel** label : {&Bar.lblPtPostings, &Bar.lblPtCWAD}) {
        *label = rtl::Create<ui::TLabel>(Form);
        (*label)->SetParent(Bar.pnlPostings);
    }
    Bar.imgReminder = rtl::Create<ui::TImage>(Form);
    Bar.imgReminder->SetParent(Form);
    Bar.anmtRemSearch = rtl::Create<ui::TAnimate>(Form);
    Bar.anmtRemSearch->SetParent(Form);
    Bar.mnuFilePrintSetup = rtl::Create<ui::TMenuItem>(Form);
    // Starts disabled so that a test can see the page enable it.
    Bar.mnuFilePrintSetup->SetEnabled(false);
}

TCoverTestFrame::~TCoverTestFrame() { ui::FreeComponent(Form); }

// The two handler scopes are the last members declared. They are therefore set up after the lists
// they write to and taken down before them.
CoverTest::CoverTest()
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          // Answers at once with the box's default button, or OK where it has none, so no test
          // waits for a user.
          FBoxes.push_back(Request.Caption + ": " + Request.Text);
          return Request.DefaultButton != ui::mrNone ? Request.DefaultButton : ui::mrOk;
      }),
      FModalScope([this](ui::TCustomForm& Form) {
          // Every modal form adds its caption, but only report boxes add a text. The two lists can
          // therefore differ in length and should not be matched by index.
          FReports.push_back(Form.Caption());
          if (auto* box = dynamic_cast<TfrmReportBox*>(&Form))
              FReportTexts.push_back(box->memReport->Lines()->Count() ? (*box->memReport->Lines())[0] : "");
          return ui::mrCancel;
      }) {
    for (const char* fixture :
         {"demo", "demo_viewers", "demo_documents", "demo_labs", "demo_encounter", "demo_reminders", "demo_cover"})
        FHost.DataStore().LoadFixture(fixture);
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
        FServerErrors.push_back(caption + ": " + text);
        return 1;
    }});
    // Cached reminder answers outlive a test, so they are dropped before the sign-on.
    ResetReminderCallCaches();
    ClearReminderData();
    InteractiveRemindersActiveChecked = false;
    SignOnToHost(FHost, "tallis12;maren.1201", "610");
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
    SetChartFrame(&FFrame);
}

CoverTest::~CoverTest() {
    // Freeing a page that is still polling sends a stop call, so the page has to go while the host
    // and the call layer still work.
    if (FPage) ui::FreeComponent(FPage);
    SetChartFrame(nullptr);
    ClearReminderData();
    ResetReminderCallCaches();
    InteractiveRemindersActiveChecked = false;
    FinalizeCallLayer();
    SetCallLayerScreen({});
}

// Replaces the global patient but leaves a shown page alone. The test must call ClearPtData and
// DisplayPage, or ShowPage, to bring the new patient in.
void CoverTest::SelectPatient(const std::string& DFN, int Location) {
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(DFN);
    Encounter->SetLocation(Location);
}

TfrmCover* CoverTest::ShowPage() {
    // The earlier page is freed, so list pointers taken from it are dead. A test that frees the
    // page itself must set FPage to null.
    if (FPage) ui::FreeComponent(FPage);
    FPage = rtl::Create<TfrmCover>(ui::Application);
    FPage->SetBounds(0, 0, 1000, 640);
    FPage->Show();
    FPage->DisplayPage();
    return FPage;
}

std::vector<devserver::CallRecord> CoverTest::CallsOf(const std::string& Name) const {
    std::vector<devserver::CallRecord> calls;
    for (const devserver::CallRecord& call : FHost.Calls())
        if (call.Name == Name) calls.push_back(call);
    return calls;
}

// From is a position in the call log, usually its size noted before the step under test; a value
// past the end gives an empty result.
std::vector<std::string> CoverTest::Names(size_t From) const {
    std::vector<std::string> names;
    const auto calls = FHost.Calls();
    for (size_t i = From; i < calls.size(); ++i) names.push_back(calls[i].Name);
    return names;
}

std::vector<std::string> CoverTest::Literals(const devserver::CallRecord& Call) {
    std::vector<std::string> values;
    for (const devserver::Param& param : Call.Params) values.push_back(param.Value);
    return values;
}

std::vector<std::string> CoverTest::Lines(const rtl::TStrings* List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List->Count(); ++i) lines.push_back((*List)[i]);
    return lines;
}

void CoverTest::Answer(const std::string& Name, const std::vector<std::string>& Lines) {
    // Lines is captured by value because the handler runs long after this call has returned.
    FHost.On(Name, [Lines](const devserver::Request&) { return devserver::Reply::Lines(Lines); });
}

void CoverTest::AnswerError(const std::string& Name, const std::string& Text) {
    FHost.On(Name, [Text](const devserver::Request&) { return devserver::Reply::Error(Text); });
}

}  // namespace zelt::test
