// File > Update Provider / Location and the visit panel: both open the provider and location
// dialog, and the header shows the choice.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncnt.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Chooses the appointment in the primary-care clinic and the provider, then OK.
void ChooseClinicAndProvider(TfrmEncounter& D, int64_t Provider) {
    // The list is filled before the lookup, and the assertion wants an index of 0 or more. A
    // failed assertion leaves only this helper, so the dialog then stays unconfirmed while the
    // calling test goes on.
    D.cboPtProvider->InitLongList("");
    ASSERT_GE(D.cboPtProvider->SelectByIEN(Provider), 0);
    for (int i = 0; i < D.lstClinic->Items()->Count(); ++i) {
        const std::string id = Piece(D.lstClinic->Items()->Strings(i), '^', 1);
        // An empty id is no problem here: index 0 of an empty string reads as the null character,
        // which is not 'A'.
        if (id[0] == 'A') {
            D.lstClinic->SetItemIndex(i);
            // The click handler is called by hand with the list as sender, after the index it has
            // to read is set.
            D.lstClinicClick(D.lstClinic);
            break;
        }
    }
    D.cmdOK->Click();
}

}  // namespace

TEST_F(MainWindow, TheEncounterMenuAndTheVisitPanelChooseTheVisitShownInTheHeader) {
    Start("tallis12;maren.1201", "100002", "610");
    ASSERT_TRUE(FFrame);
    std::vector<std::string> captions;
    // The handler notes each modal form before it looks at its type, so an unexpected dialog also
    // shows up in the count and the caption comparison.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        captions.push_back(Form.Caption());
        if (auto* dialog = dynamic_cast<TfrmEncounter*>(&Form))
            ChooseClinicAndProvider(*dialog, 1212);
        return ui::mrNone;
    });
    ASSERT_TRUE(ui::test::ChooseInMenuBar(FFrame.get(), "&File", "&Update Provider / Location..."));
    ASSERT_TRUE(ui::test::WaitFor([&] { return !captions.empty(); }));
    EXPECT_EQ(captions, std::vector<std::string>{"Provider & Location for Current Activities"});
    EXPECT_NE(Encounter->Location(), 0);
    EXPECT_EQ(Encounter->Provider(), 1212);
    EXPECT_EQ(FFrame->lblPtLocation->Caption(), Encounter->LocationText());
    EXPECT_NE(rtl::UpperCase(FFrame->lblPtProvider->Caption()).find("FAIRWEATHER"), std::string::npos)
        << FFrame->lblPtProvider->Caption();

    // One dialog has been noted so far, so each of the two clicks must add exactly one: 2, then 3.
    FFrame->pnlVisit->Click();
    EXPECT_EQ(captions.size(), 2u);
    FFrame->lblPtProvider->Click();
    EXPECT_EQ(captions.size(), 3u);
}

}  // namespace zelt::test
