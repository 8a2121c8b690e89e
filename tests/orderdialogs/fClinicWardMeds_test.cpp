// The clinic-or-ward question against the in-process host: asked only for a patient on a ward
// other than the clinic, the answer sent with the released orders, and the print wording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "broker/QBNet.h"
#include "orderdialogs/fClinicWardMeds.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"

namespace zelt::test {
namespace {

constexpr int Clinic = 21;  // PRIMARY CARE BLUE

// Answers the question with a real button click, chosen by FChooseWard, and records the wording
// and width of each form shown. An empty FAsked therefore proves that nothing was asked.
class ClinicWard : public testing::Test {
protected:
    ClinicWard()
        : FModal([this](ui::TCustomForm& Form) {
              // Any other modal form fails the test and is cancelled, so it cannot hang the run.
              auto* form = dynamic_cast<TfrmClinicWardMeds*>(&Form);
              EXPECT_NE(form, nullptr);
              if (!form) return ui::mrCancel;
              FAsked.push_back(form->stxtLine1->Caption() + "|" + form->stxtLine2->Caption() + "|" +
                               form->stxtLine3->Caption());
              FWidths.push_back(form->ClientWidth());
              (FChooseWard ? form->btnWard : form->btnClinic)->Click();
              // The same result is returned for both buttons, so the tests can tell clinic from
              // ward only by what the button's click handler stored.
              return ui::mrOk;
          }) {
        FHost.DataStore().LoadDemo();
        SignOnToHost(FHost, "tallis12;maren.1201", "610");
        User = std::make_unique<TUser>();
        Encounter = std::make_unique<TEncounter>();
    }
    ~ClinicWard() override {
        Patient.reset();
        FinalizeCallLayer();
    }
    void SelectPatient(const std::string& DFN) {
        Patient = std::make_unique<TPatient>();
        Patient->SetDFN(DFN);
        Encounter->SetLocation(Clinic);
    }
    // Asks the host for the patient's ward, so the tests need no fixed ward number.
    int Ward() {
        int ward = 0;
        std::string name, service;
        CurrentLocationForPatient(Patient->DFN(), ward, name, service);
        return ward;
    }
    // Reads the order's stored row directly, so a test sees what the host kept and not just what
    // was sent; a missing order gives an empty string.
    std::string OrderLocation(int Ien) {
        return FHost.DataStore().QueryValue("SELECT location_ien FROM order_entry WHERE ien = ?1", {Ien}).value_or("");
    }

    devserver::TestHost FHost;
    ui::TModalHandlerScope FModal;
    std::vector<std::string> FAsked;
    std::vector<int> FWidths;
    bool FChooseWard = false;
};

TEST_F(ClinicWard, APatientNotOnAWardIsNotAskedAndTheOrdersStayAtTheClinic) {
    SelectPatient("100010");
    EXPECT_FALSE(TfrmClinicWardMeds::rpcIsPatientOnWard("100010"));
    EXPECT_EQ(TfrmClinicWardMeds::ClinicOrWardLocation(Clinic), Clinic);
    rtl::TStringList orders;
    orders.Add("8504;1^CYANOCOBALAMIN");
    int out = 0;
    // The order is first moved to 13, so finding 21 afterwards proves that the call wrote the
    // clinic even though no question was asked.
    FHost.DataStore().Execute("UPDATE order_entry SET location_ien = 13 WHERE ien = 8504");
    TfrmClinicWardMeds::ClinicOrWardLocation(&orders, Clinic, out, "PRIMARY CARE BLUE");
    EXPECT_TRUE(FAsked.empty());
    EXPECT_EQ(out, Clinic);
    EXPECT_EQ(OrderLocation(8504), std::to_string(Clinic));
}

TEST_F(ClinicWard, WardSendsTheWardAndEachQuestionStartsFromItsClinic) {
    SelectPatient("100001");
    ASSERT_TRUE(TfrmClinicWardMeds::rpcIsPatientOnWard("100001"));
    const int ward = Ward();
    // A ward of 0 would make the comparisons below meaningless, so the test stops here.
    ASSERT_GT(ward, 0);
    rtl::TStringList orders;
    orders.Add("6004;1^FUROSEMIDE");
    // No text follows the order ID here, and the order must still move like the one above.
    orders.Add("6005;1");
    int out = 0;
    FChooseWard = true;
    TfrmClinicWardMeds::ClinicOrWardLocation(&orders, Clinic, out, "PRIMARY CARE BLUE");
    EXPECT_EQ(out, ward);
    EXPECT_EQ(OrderLocation(6004), std::to_string(ward));
    EXPECT_EQ(OrderLocation(6005), std::to_string(ward));
    // Two orders, but one question for the whole list.
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].rfind("This patient is currently admitted to ward :", 0), 0u) << FAsked[0];
    EXPECT_NE(FAsked[0].find("|These orders are written at clinic :PRIMARY CARE BLUE|Where do you want the orders administered?"),
              std::string::npos)
        << FAsked[0];
    // the next question answers the clinic, whatever the last one chose
    FChooseWard = false;
    EXPECT_EQ(TfrmClinicWardMeds::ClinicOrWardLocation(Clinic), Clinic);
    // a clinic that is the ward itself is not asked about
    EXPECT_EQ(TfrmClinicWardMeds::ClinicOrWardLocation(ward), ward);
    // Three calls have been made by now but only two questions asked; the one given the ward as
    // its clinic added none.
    EXPECT_EQ(FAsked.size(), 2u);
    // an empty list moves nothing and leaves the out location
    rtl::TStringList none;
    // An unlikely value that shows whether the call wrote to out at all.
    out = -7;
    TfrmClinicWardMeds::ClinicOrWardLocation(&none, Clinic, out, "PRIMARY CARE BLUE");
    EXPECT_EQ(out, -7);
}

TEST_F(ClinicWard, ThePrintQuestionIsAlwaysAskedAndALongWardNameWidensIt) {
    SelectPatient("100010");
    // This patient is on no ward, and the question still comes; the clinic button hands back the
    // location passed in.
    EXPECT_EQ(TfrmClinicWardMeds::SelectPrintLocation(Clinic), Clinic);
    ASSERT_EQ(FAsked.size(), 1u);
    // With no ward the name after the colon is empty, and this question leaves the third line
    // blank.
    EXPECT_EQ(FAsked[0], "The patient has been admitted to Ward :|Should the orders be printed using the new location?|");
    SelectPatient("100001");
    const int ward = Ward();
    // Renamed before the question is put, so the form has to fit the long name it gets from the
    // host.
    FHost.DataStore().Execute("UPDATE location SET name = ?2 WHERE ien = ?1",
                              {ward, std::string("WARD OF A VERY LONG NAME THAT GOES ON AND ON AND ON AND ON AND ON")});
    FChooseWard = true;
    EXPECT_EQ(TfrmClinicWardMeds::SelectPrintLocation(Clinic), ward);
    ASSERT_EQ(FWidths.size(), 2u);
    // The first width belongs to the question with the empty ward name, which makes it the
    // baseline.
    EXPECT_GT(FWidths[1], FWidths[0]);
}

}  // namespace
}  // namespace zelt::test
