// The medication dialog tests' session: the physician TALLIS,MAREN signed on to the in-process
// host with the pharmacy's demo data, a main window that records the visit panel and the provider
// dialog, message boxes answered in turn and recorded, and the dialog made as the launcher makes it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "chart/uChartFrame.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMeds.h"
#include "orders/rODMeds.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

constexpr const char* Ashford = "100001";   // inpatient on 3 NORTH MEDICINE
constexpr const char* Galloway = "100010";  // outpatient, seen at PRIMARY CARE BLUE
constexpr int NorthWard = 11;
constexpr int PrimaryCareBlue = 21;
constexpr std::int64_t Tallis = 1201;

// The main window as the dialog sees it: the visit panel's state and the provider dialog, which
// here chooses the next provider of a list.
class FakeFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    void UpdateProviderLocation() override {
        ++ProviderDialogs;
        ContextOnDialog = DEAContext;
        if (!NextProviders.empty()) {
            Encounter->SetProvider(NextProviders.front());
            NextProviders.pop_front();
        }
    }
    void SetVisitPanelEnabled(bool Value) override { VisitPanelEnabled = Value; }

    bool VisitPanelEnabled = true;
    int ProviderDialogs = 0;
    bool ContextOnDialog = false;
    std::deque<std::int64_t> NextProviders;
};

inline std::string Response(const TfrmODMeds& Dialog, const std::string& ID, int Instance = 1) {
    const TResponse* r = Dialog.Responses()->FindResponseByName(ID, Instance);
    return r ? r->IValue + "|" + r->EValue : "<none>";
}


// The physician TALLIS,MAREN signed on; the patient and the encounter's place chosen by each test.
class MedDialogTest : public testing::Test {
protected:
    MedDialogTest()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              if (FAnswers.empty()) return ui::mrOk;
              const ui::TModalResult answer = FAnswers.front();
              FAnswers.pop_front();
              return answer;
          }) {
        for (const char* fixture : {"demo", "demo_orders", "demo_orderdialogs", "demo_pharmacy"})
            FHost.DataStore().LoadFixture(fixture);
        SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
            FServerErrors.push_back(caption + ": " + text);
            return 1;
        }});
        SignOnToHost(FHost, "tallis12;maren.1201", "610");
        User = std::make_unique<TUser>();
        SetChartFrame(&FFrame);
        ResetMedicationChecks();
    }
    ~MedDialogTest() override {
        if (FDialog) {
            FDialog->SetAbortOrder(true);
            delete FDialog;
        }
        XfInToOutNow = XferOuttoInOnMeds = ImmdCopyAct = IsUDGroup = false;
        PassDrugTstCall = false;
        DEAContext = false;
        SetChartFrame(nullptr);
        Encounter.reset();
        Patient.reset();
        User.reset();
        ResetMedicationChecks();
        FinalizeCallLayer();
        SetCallLayerScreen({});
        for (const std::string& error : FServerErrors) ADD_FAILURE() << "call layer showed " << error;
    }

    void ForPatient(const char* DFN, int EncounterLocation) {
        Patient = std::make_unique<TPatient>();
        Patient->SetDFN(DFN);
        Encounter = std::make_unique<TEncounter>();
        Encounter->SetLocation(EncounterLocation);
        Encounter->SetProvider(Tallis);
    }
    // A dialog made as the launcher makes it for that form, before its set-up.
    TfrmODMeds* Create(int FormID, int EventID = 0) {
        SetOrderFormIDOnCreate(FormID);
        SetOrderEventIDOnCreate(EventID);
        SetOrderEventTypeOnCreate(EventID > 0 ? 'A' : '\0');
        FDialog = new TfrmODMeds(ui::Application);
        SetOrderFormIDOnCreate(0);
        SetOrderEventIDOnCreate(0);
        SetOrderEventTypeOnCreate('\0');
        return FDialog;
    }
    TfrmODMeds* Open(int FormID, int Action, const std::string& ID) {
        TfrmODMeds* dialog = Create(FormID);
        dialog->SetupDialog(Action, ID);
        return dialog;
    }
    std::string Value(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql).value_or(""); }
    size_t CountOf(const std::string& Name) const {
        size_t n = 0;
        for (const devserver::CallRecord& call : FHost.Calls())
            if (call.Name == Name) ++n;
        return n;
    }

    std::vector<Lines> Sent(const std::string& Name) const {
        std::vector<Lines> sent;
        for (const devserver::CallRecord& call : FHost.Calls())
            if (call.Name == Name) {
                Lines params;
                for (const auto& param : call.Params) params.push_back(param.Value);
                sent.push_back(params);
            }
        return sent;
    }
    // Types Text into the medication box, as far as the caret, and lets the key timer run out.
    void Type(TfrmODMeds* Dialog, const std::string& Text) {
        Dialog->txtMed->SetText(Text);
        Dialog->txtMed->SetSelStart(static_cast<int>(Text.size()));
        ui::Word key = 'A';
        Dialog->txtMed->OnKeyUp(Dialog->txtMed, key, 0);
        ASSERT_TRUE(Dialog->KeyTimerActive());
        Dialog->KeyTimerTick();
    }
    // Selects the medication of that caption in the list and chooses it.
    void ChooseMedication(TfrmODMeds* Dialog, const std::string& Caption) {
        int found = -1;
        for (int i = 0; i < Dialog->MedCount() && found < 0; ++i)
            if (Dialog->lstAllData(i) == Caption) found = i;
        ASSERT_GE(found, 0) << Caption;
        Dialog->ListViewEnter(Dialog->lstAll);
        Dialog->lstAll->SetItemIndex(found);
        Dialog->btnSelectClick();
    }

    devserver::TestHost FHost;
    FakeFrame FFrame;
    Lines FBoxes;
    std::deque<ui::TModalResult> FAnswers;
    Lines FServerErrors;
    TfrmODMeds* FDialog = nullptr;

private:
    ui::TMessageBoxHandlerScope FBoxScope;
};

}  // namespace zelt::test
