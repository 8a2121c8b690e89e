// The one-value item pages.
#include "encounter/fVOKLevelPage.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// Adds a single coded value, shown in one combo box, to the item page it derives from.
// SetValueControl builds the combo and stores an accessor, through which cboValueChange writes the
// chosen code to the selected items and UpdateControls reads their codes back. Until
// SetValueControl has run, both leave the value alone.
TfrmVOKLevelPage::TfrmVOKLevelPage(rtl::TComponent* AOwner) : TfrmVOKBaseMain(AOwner) {}

TfrmVOKLevelPage::~TfrmVOKLevelPage() = default;

void TfrmVOKLevelPage::SetValueControl(const char* LabelName, const char* ComboName, const std::string& Caption,
                                       int CodeSet, std::function<std::string&(TVOKItem&)> Value) {
    FValue = std::move(Value);
    FValueLabel = ui::Place<ui::TLabel>(this, pnlDetails, LabelName, 4, 4, 200, 16);
    FValueLabel->SetCaption(Caption);
    FValueLabel->SetEnabled(false);
    FValueCombo = NewCodeCombo(this, pnlDetails, ComboName, CodeSet, 4, 20, 200, Caption);
    FValueLabel->SetFocusControl(FValueCombo);
    FValueCombo->OnChange = [this](rtl::TObject* Sender) { cboValueChange(Sender); };
}

// A new item starts with NoVOKValue in its level piece.
void TfrmVOKLevelPage::UpdateNewItemStr(std::string& X) { SetPiece(X, '^', pnumPEDLevel, NoVOKValue); }

void TfrmVOKLevelPage::cboValueChange(rtl::TObject*) {
    // While UpdateControls refills the combo, Updating() holds and keeps the shown value from
    // being written back to the items. An empty text changes nothing.
    if (Updating() || !FValueCombo || FValueCombo->Text().empty()) return;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) FValue(*GridItem(i)) = FValueCombo->ItemID();
    GridChanged();
}

void TfrmVOKLevelPage::UpdateControls() {
    TfrmVOKBaseMain::UpdateControls();
    if (Updating() || !FValueCombo) return;
    BeginUpdate();
    const bool any = lstRenameMe->SelCount() > 0;
    FValueLabel->SetEnabled(any);
    FValueCombo->SetEnabled(any);
    std::vector<std::string> values;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) values.push_back(FValue(*GridItem(i)));
    ShowSharedCode(FValueCombo, values);
    EndUpdate();
}

}  // namespace zelt
