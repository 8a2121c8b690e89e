// The combat-veteran details dialog shown over the current patient's status.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/fCombatVet.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

class CombatVetDialogTest : public SessionTest {
protected:
    // The replies are set before SetDFN because it calls both procedures at once. The calls stay
    // in the record, so a test that lists the names sent finds these two ahead of the dialog's
    // own.
    CombatVetDialogTest() {
        Answer("QBWPT SELECT", {"WILLOW,WANDA^F^2500101^666123456"});
        Answer("QBWPT1 PRCARE", {});
        Patient = std::make_unique<TPatient>();
        Patient->SetDFN("5");
    }

    // Shows the dialog and reads what it shows.
    struct Shown {
        std::string caption;
        Lines labels, texts;
        std::vector<int> editHeights;
        // Starts true and is and-ed with each edit, so a single writable edit turns it false.
        bool readOnly = true;
        int okWidth = 0, okHeight = 0, designOkWidth = 0, designOkHeight = 0;
    };
    // The handler takes the user's place: it runs while the dialog is shown, copies what the
    // controls hold and returns the OK button's result, which ends ShowModal. The button's design
    // size is read beforehand, because showing the dialog enlarges it.
    Shown ShowDialog() {
        Shown shown;
        auto form = rtl::CreateUnique<TfrmCombatVet>(nullptr);
        shown.designOkWidth = form->btnOK->Width();
        shown.designOkHeight = form->btnOK->Height();
        ui::TModalHandlerScope scope([&shown](ui::TCustomForm& f) {
            // The cast relies on the form created above being the only one shown modally within
            // this scope.
            auto& dialog = static_cast<TfrmCombatVet&>(f);
            shown.caption = dialog.Caption();
            for (ui::TLabel* label : {dialog.lblServiceBranch, dialog.lblStatus, dialog.lblSeparationDate,
                                      dialog.lblExpireDate})
                shown.labels.push_back(label->Caption());
            for (ui::TEdit* edit : {dialog.edtServiceBranch, dialog.edtStatus, dialog.edtSeparationDate,
                                    dialog.edtExpireDate, dialog.edtOEF_OIF}) {
                shown.texts.push_back(edit->Text());
                shown.editHeights.push_back(edit->Height());
                shown.readOnly = shown.readOnly && edit->ReadOnly();
            }
            shown.okWidth = dialog.btnOK->Width();
            shown.okHeight = dialog.btnOK->Height();
            EXPECT_EQ(dialog.btnOK->Caption(), "OK");
            return dialog.btnOK->ModalResult();
        });
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        return shown;
    }
};

TEST_F(CombatVetDialogTest, ShowsThePatientsStatusReadOnly) {
    // Four lines give the text after their caret. The fifth has no caret and is shown whole.
    Answer("QB GET COMBAT VET", {"BRANCH^ARMY", "STATUS^ELIGIBLE", "SEPARATION^Jun 1, 2010",
                                 "EXPIRATION^Jun 1, 2015", "OEF/OIF: IRAQ 2004"});
    Shown shown = ShowDialog();
    EXPECT_EQ(shown.caption, "Combat Veteran Details");
    EXPECT_EQ(shown.labels, (Lines{"Service Branch:", "Status:", "Separation Date:", "Expiration Date:"}));
    EXPECT_EQ(shown.texts, (Lines{"ARMY", "ELIGIBLE", "Jun 1, 2010", "Jun 1, 2015", "OEF/OIF: IRAQ 2004"}));
    EXPECT_TRUE(shown.readOnly);
    // Sizes follow the main font: with a font width of 7 each edit would be 14 high and the OK
    // button 7 wider and 7 higher than designed.
    const int twice = 2 * MainFontWidth();
    EXPECT_EQ(shown.editHeights, (std::vector<int>{twice, twice, twice, twice, twice}));
    EXPECT_EQ(shown.okWidth, shown.designOkWidth + MainFontWidth());
    EXPECT_EQ(shown.okHeight, shown.designOkHeight + MainFontWidth());
    EXPECT_EQ(SentNames(), (Lines{"QBWPT SELECT", "QBWPT1 PRCARE", "QB GET COMBAT VET"}));
}

TEST_F(CombatVetDialogTest, AnEmptyOperationsLineKeepsItsHeight) {
    Answer("QB GET COMBAT VET", {"NOTCV"});
    // A second dialog that is not shown supplies the design height, since Shown holds edit heights
    // only from the displayed one.
    auto designed = rtl::CreateUnique<TfrmCombatVet>(nullptr);
    const int designHeight = designed->edtOEF_OIF->Height();
    Shown shown = ShowDialog();
    EXPECT_EQ(shown.texts, (Lines{"", "", "", "", ""}));
    // With no text for it, the last edit is left at its design height, while the first is still
    // scaled to twice the font width.
    EXPECT_EQ(shown.editHeights.back(), designHeight);
    EXPECT_EQ(shown.editHeights.front(), 2 * MainFontWidth());
}

}  // namespace
}  // namespace zelt::test
