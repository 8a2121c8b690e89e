// The encounter dialog's test fixture.
#include "VOKDialogFixture.h"

#include "controls/QBCtrls.h"
#include "encounter/fHFSearch.h"
#include "encounter/fVOKBaseMain.h"
#include "encounter/fVOKOther.h"
#include "encounter/fVOKProvider.h"
#include "foundation/QZUtils.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

VOKDialogTest::VOKDialogTest() { SelectPatient("100010"); }

VOKDialogTest::~VOKDialogTest() = default;

// Clear comes first, so a record can be used again. The date counts years from 1700 and drops
// trailing zeros of the time: 326 is 2026, 1215 is 15 December, and .103 is 10:30.
void VOKDialogTest::MakeRecord(TVOKData& Record, bool WithPrimary) const {
    Record.Clear();
    Record.FEncLocation = 21;
    Record.FEncDateTime = 3261215.103;
    Record.FEncSvcCat = 'A';
    if (WithPrimary) Record.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
}

bool VOKDialogTest::Run(TVOKData& Record, bool SaveOnExit,
                        const std::function<ui::TModalResult(TfrmEncounterFrame&, int)>& Act) {
    int rounds = 0;
    // One handler serves the dialog and the windows it opens. Only the frame advances rounds, so a
    // provider question or lookup in between leaves Act's numbering alone.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
        if (auto* frame = dynamic_cast<TfrmEncounterFrame*>(&Form)) return Act(*frame, rounds++);
        if (auto* provider = dynamic_cast<TfrmVOKProvider*>(&Form)) {
            ++FProviderAsked;
            FProviderQuestions.push_back(provider->lblMsg->Caption());
            return FOnProvider ? FOnProvider(*provider) : ui::mrNo;
        }
        // A lookup the test has no step for is cancelled, just as the provider question is
        // answered No by default.
        if (auto* other = dynamic_cast<TfrmVOKOther*>(&Form)) return FOnOther ? FOnOther(*other) : ui::mrCancel;
        if (auto* search = dynamic_cast<TfrmHFSearch*>(&Form)) return FOnHFSearch ? FOnHFSearch(*search) : ui::mrCancel;
        // An unforeseen window fails the test but is still cancelled, so the run can come to an
        // end.
        ADD_FAILURE() << "unexpected window " << Form.Caption();
        return ui::mrCancel;
    });
    const bool result = UpdateVOK(Record, SaveOnExit);
    // Expectations inside Act don't run if the dialog stays shut; without this check such a test
    // would pass.
    EXPECT_GE(rounds, 1) << "the dialog never opened";
    return result;
}

void VOKDialogTest::CheckLine(TfrmVOKBaseMain& Page, const std::string& Text, bool Checked) {
    // Matches the second caret piece exactly and acts on the first such line only.
    for (int i = 0; i < Page.lbxSection->Items()->Count(); ++i)
        if (Piece(Page.lbxSection->Items()->Strings(i), '^', 2) == Text) {
            Page.lbxSection->SetFocusIndex(i);
            Page.lbxSection->SetChecked(i, Checked);
            return;
        }
    ADD_FAILURE() << "no code line " << Text << " in " << Page.TabName();
}

int VOKDialogTest::GridRowOf(TfrmVOKBaseMain& Page, const std::string& Narrative) {
    for (int i = 0; i < Page.GridCount(); ++i)
        if (Page.GridItem(i)->Narrative == Narrative) return i;
    return -1;
}

}  // namespace zelt::test
