// The note alert processor: the alert's description, a new note of the required title or an
// addendum to one of the patient's notes of that title, and what OK may be pressed for.
#include <gtest/gtest.h>

#include "../frame/FrameFixture.h"
#include "chart/fNotificationProcessor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {
namespace {

class NotificationProcessor : public FrameTest {
protected:
    NotificationProcessor() {
        Answer("QBB3UTL GET DESCRIPTION", {"Sign the note for the visit of 01/02/2026.", "Clinic: 3 WEST"});
        FParams.SetValues("ALERT", "QB,7,80;42;1");
        FParams.SetValues("NOTIFICATION IEN", "80");
        FParams.SetValues("NOTIFICATION NAME", "NOTE REQUIRED");
        FParams.SetValues("NOTE TITLE", "PRIMARY CARE NOTE");
        FParams.SetValues("NOTE TITLE IEN", "1201");
        FParams.SetValues("DFN", "7");
        FForm = rtl::CreateUnique<TfrmNotificationProcessor>(nullptr);
    }
    // Checking a radio button clicks it.
    void Click(ui::TRadioButton* Button) { Button->SetChecked(true); }
    int CallCount(const std::string& Name, const std::string& FirstParam = "\x01") const {
        int count = 0;
        for (const auto& call : FHost.Calls())
            if (call.Name == Name && (FirstParam == "\x01" || (!call.Params.empty() && call.Params[0].Value == FirstParam)))
                ++count;
        return count;
    }
    void ChooseNote(int Index) {
        FForm->lbxCurrentNotesAvailable->SetItemIndex(Index);
        if (FForm->lbxCurrentNotesAvailable->OnClick) FForm->lbxCurrentNotesAvailable->OnClick(FForm->lbxCurrentNotesAvailable);
    }
    rtl::TStringList FParams;
    std::unique_ptr<TfrmNotificationProcessor> FForm;
};

TEST_F(NotificationProcessor, DescribesTheAlertAndOffersTheNewNoteFirst) {
    FParams.SetValues("ALLOW ADDENDUM", "0");
    FForm->Setup(&FParams);
    EXPECT_EQ(FForm->stxtNotificationName->Caption(), "Notification - NOTE REQUIRED");
    EXPECT_EQ(FForm->rbtnNewNote->Caption(), "Create New Note [Title: PRIMARY CARE NOTE]");
    EXPECT_TRUE(FForm->rbtnNewNote->Checked());
    EXPECT_EQ(FForm->memNotificationSpecifications->Lines()->Count(), 2);
    EXPECT_EQ(FForm->rbtnAddendOneOfTheFollowing->Caption(), "Addendums not allowed for this notification");
    EXPECT_FALSE(FForm->rbtnAddendOneOfTheFollowing->Enabled());
    EXPECT_FALSE(FForm->lbxCurrentNotesAvailable->Enabled());
    EXPECT_TRUE(FForm->btnOK->Enabled());
    EXPECT_EQ(FForm->NotificationIEN(), 80);
    EXPECT_EQ(CallCount("QBB3UTL GET DESCRIPTION", "QB,7,80;42;1"), 1);
    EXPECT_EQ(CallCount("QBB3UTL GET EXISTING NOTES"), 0);
}

TEST_F(NotificationProcessor, AddendaAllowedWithoutNotesOfferOnlyTheNewNote) {
    FParams.SetValues("ALLOW ADDENDUM", "1");
    Answer("QBB3UTL GET EXISTING NOTES", {"0"});
    FForm->Setup(&FParams);
    EXPECT_EQ(FForm->rbtnAddendOneOfTheFollowing->Caption(), "No notes available to addend");
    EXPECT_FALSE(FForm->rbtnAddendOneOfTheFollowing->Enabled());
    EXPECT_TRUE(FForm->btnOK->Enabled());
    const auto calls = FHost.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().Name, "QBB3UTL GET EXISTING NOTES");
    ASSERT_EQ(calls.back().Params.size(), 2u);
    EXPECT_EQ(calls.back().Params[0].Value, "1201");
    EXPECT_EQ(calls.back().Params[1].Value, "7");
}

TEST_F(NotificationProcessor, AnAddendumNeedsAChosenNoteWhichIsHandedBack) {
    FParams.SetValues("ALLOW ADDENDUM", "1");
    Answer("QBB3UTL GET EXISTING NOTES", {"2", "3001^PRIMARY CARE NOTE^01/02/2026", "x^PRIMARY CARE NOTE^12/30/2025"});
    FForm->Setup(&FParams);
    EXPECT_EQ(FForm->rbtnAddendOneOfTheFollowing->Caption(), "2 Notes available to addend");
    EXPECT_EQ(FForm->lbxCurrentNotesAvailable->Items()->Strings(0), "PRIMARY CARE NOTE 01/02/2026");
    EXPECT_EQ(FForm->NoteAt(1)->FIEN, -1);  // not a number
    EXPECT_FALSE(FForm->lbxCurrentNotesAvailable->Enabled());
    Click(FForm->rbtnAddendOneOfTheFollowing);
    EXPECT_TRUE(FForm->lbxCurrentNotesAvailable->Enabled());
    EXPECT_FALSE(FForm->btnOK->Enabled());  // no note chosen yet
    ChooseNote(0);
    EXPECT_TRUE(FForm->btnOK->Enabled());
    FForm->btnOK->OnClick(FForm->btnOK);
    EXPECT_EQ(FForm->NotificationAction(), naAddendum);
    EXPECT_EQ(FForm->NoteIndex(), 0);
    EXPECT_EQ(FParams.Values("ADDEND NOTE IEN"), "3001");
    EXPECT_EQ(FParams.Values("ADDEND NOTE TITLE"), "PRIMARY CARE NOTE");

    Click(FForm->rbtnNewNote);  // back to the new note: the choice of note goes
    EXPECT_EQ(FForm->lbxCurrentNotesAvailable->ItemIndex(), -1);
    EXPECT_FALSE(FForm->lbxCurrentNotesAvailable->Enabled());
    EXPECT_TRUE(FForm->btnOK->Enabled());
}

TEST_F(NotificationProcessor, ExecuteAnswersTheChoiceAndCancelAnswersCancel) {
    FParams.SetValues("ALLOW ADDENDUM", "0");
    {
        ui::TModalHandlerScope modal([](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmNotificationProcessor&>(Form);
            form.btnOK->OnClick(form.btnOK);
            return ui::mrOk;
        });
        EXPECT_EQ(TfrmNotificationProcessor::Execute(&FParams), naNewNote);
    }
    ui::TModalHandlerScope modal([](ui::TCustomForm&) { return ui::mrCancel; });
    EXPECT_EQ(TfrmNotificationProcessor::Execute(&FParams), naCancel);
}

}  // namespace
}  // namespace zelt::test
