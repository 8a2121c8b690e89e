// The skin tests page.
#include "encounter/fSkinTest.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {
// Lets the user pick skin tests into a grid and set the result and reading of the selected rows
// together. UpdateControls shows what the selected rows have in common, and the change handlers
// write an entry into each selected TVOKSkin and then call GridChanged. The handlers ignore events
// raised while an update is open, which keeps showing a value apart from entering one.
const bool Registered = (SpecifyFormIsNotADialog("TfrmSkinTests"), true);
}

TfrmSkinTests::TfrmSkinTests(rtl::TComponent* AOwner) : TfrmVOKBaseMain(AOwner) {
    (void)Registered;
    SetName("frmSkinTests");
    FTabName = CT_SkinNm;
    // The factory must make TVOKSkin, because the handlers cast the grid items to it without a
    // check.
    SetKind("SK", [] { return std::make_unique<TVOKSkin>(); }, ListSkinCodes);
    lblSection->SetCaption("Skin Test Section");
    lbSection->SetCaption("Skin Test Section");
    btnOther->SetCaption("Other Skin Test...");
    btnOther->SetTag(VOK_SK);
    SetGridColumns("Selected Skin Tests", {{"Results", 90}, {"Reading", 60}, {"Selected Skin Tests", 0}});

    lblSkinResults = ui::Place<ui::TLabel>(this, pnlDetails, "lblSkinResults", 4, 4, 140, 16);
    lblSkinResults->SetCaption("Results");
    cboSkinResults = NewCodeCombo(this, pnlDetails, "cboSkinResults", TAG_SKRESULTS, 4, 20, 140, "Results");
    lblSkinResults->SetFocusControl(cboSkinResults);
    lblReading = ui::Place<ui::TLabel>(this, pnlDetails, "lblReading", 152, 4, 60, 16);
    lblReading->SetCaption("Reading");
    EdtReading = ui::Place<ui::TEdit>(this, pnlDetails, "EdtReading", 152, 20, 44, 21);
    EdtReading->SetText("0");
    UpDnReading = ui::Place<ui::TUpDown>(this, pnlDetails, "UpDnReading", 196, 20, 16, 21);
    UpDnReading->SetMin(0);
    UpDnReading->SetMax(40);
    UpDnReading->SetPosition(0);
    UpDnReading->SetAssociate(EdtReading);
    lblReading->SetFocusControl(EdtReading);
    lblDTRead = ui::Place<ui::TLabel>(this, pnlDetails, "lblDTRead", 220, 4, 60, 16);
    lblDTRead->SetCaption("Date Read");
    EdtDTRead = ui::Place<ui::TEdit>(this, pnlDetails, "EdtDTRead", 220, 20, 80, 21);
    lblDTGiven = ui::Place<ui::TLabel>(this, pnlDetails, "lblDTGiven", 306, 4, 60, 16);
    lblDTGiven->SetCaption("Date Given");
    EdtDTGiven = ui::Place<ui::TEdit>(this, pnlDetails, "EdtDTGiven", 306, 20, 80, 21);
    for (ui::TControl* hidden : std::initializer_list<ui::TControl*>{lblDTRead, EdtDTRead, lblDTGiven, EdtDTGiven})
        hidden->SetVisible(false);
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{lblSkinResults, lblReading, EdtReading, UpDnReading})
        control->SetEnabled(false);

    cboSkinResults->OnChange = [this](rtl::TObject* Sender) { cboSkinResultsChange(Sender); };
    EdtReading->OnChange = [this](rtl::TObject* Sender) { EdtReadingChange(Sender); };
    UpDnReading->OnChanging = [this](rtl::TObject* Sender, bool& AllowChange) { UpDnReadingChanging(Sender, AllowChange); };
}

TfrmSkinTests::~TfrmSkinTests() = default;

// A new test starts with no result chosen and a reading of 0, so both pieces are filled from the
// start.
void TfrmSkinTests::UpdateNewItemStr(std::string& X) {
    SetPiece(X, '^', pnumSkinResults, NoVOKValue);
    SetPiece(X, '^', pnumSkinReading, "0");
}

void TfrmSkinTests::cboSkinResultsChange(rtl::TObject*) {
    // An empty box, as a selection with differing results may leave it, is not taken as an answer,
    // and the rows keep their results.
    if (Updating() || cboSkinResults->Text().empty()) return;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) static_cast<TVOKSkin*>(GridItem(i))->Results = cboSkinResults->ItemID();
    GridChanged();
}

void TfrmSkinTests::ApplyReading() {
    // Blank or non-numeric text counts as 0, so clearing the box sets the selected rows to 0.
    const int reading = rtl::StrToIntDef(rtl::Trim(EdtReading->Text()), 0);
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) static_cast<TVOKSkin*>(GridItem(i))->Reading = reading;
    GridChanged();
}

void TfrmSkinTests::EdtReadingChange(rtl::TObject*) {
    if (Updating()) return;
    ApplyReading();
}

void TfrmSkinTests::UpDnReadingChanging(rtl::TObject*, bool&) {
    if (Updating()) return;
    if (UpDnReading->Position() == 0) ApplyReading();
}

void TfrmSkinTests::UpdateControls() {
    TfrmVOKBaseMain::UpdateControls();
    if (Updating()) return;
    // Without the open update, blanking the reading box for a mixed selection would run
    // ApplyReading, which reads blank as 0 and would overwrite the reading of every selected row.
    BeginUpdate();
    const bool any = lstRenameMe->SelCount() > 0;
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{lblSkinResults, cboSkinResults, lblReading, EdtReading, UpDnReading})
        control->SetEnabled(any);
    std::vector<std::string> results;
    // A separate flag marks the first selected row, since 0 is a real reading and cannot stand for
    // "none seen yet".
    bool sameReading = true, first = true;
    int reading = 0;
    for (int i = 0; i < GridCount(); ++i) {
        if (!RowSelected(i)) continue;
        const auto* item = static_cast<const TVOKSkin*>(GridItem(i));
        results.push_back(item->Results);
        if (first) reading = item->Reading;
        else if (reading != item->Reading) sameReading = false;
        first = false;
    }
    // Called for an empty selection too, with no results, so the box does not keep those of the
    // rows selected before.
    ShowSharedCode(cboSkinResults, results);
    // Readings 5 and 5 show 5; 5 and 7, or no selection, show an empty box with the spinner at 0.
    if (any && sameReading) {
        UpDnReading->SetPosition(reading);
        EdtReading->SetText(std::to_string(reading));
        // Puts the caret behind the last digit, as rewriting the text during typing could
        // otherwise move it.
        EdtReading->SetSelStart(static_cast<int>(EdtReading->Text().size()));
    } else {
        UpDnReading->SetPosition(0);
        EdtReading->SetText("");
    }
    EndUpdate();
}

}  // namespace zelt
