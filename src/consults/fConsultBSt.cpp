// The by-status view dialog.
#include "consults/fConsultBSt.h"

#include <vector>

#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "documents/uDateRangeBoxes.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

// Shows the host's statuses in a multi-select list and turns the selection into two comma-joined
// texts, one of codes and one of names. LoadStatusList marks the rows named by such a code text
// and SelectedStatuses builds it again, so the result of one dialog can preset the next. OK
// refuses an empty selection, and SelectStatus copies the form's fields out after the modal loop,
// whether the user chose or cancelled.
void LoadStatusList(TQBListBox* List, const std::string& Status) {
    List->Items()->Assign(&SubSetOfStatus());
    for (int i = 1; !Piece(Status, ',', i).empty(); ++i) {
        const std::string code = Piece(Status, ',', i);
        for (int j = 0; j < List->Items()->Count(); ++j)
            if (Piece((*List->Items())[j], '^', 1) == code) List->SetSelected(j, true);
    }
}

// Selecting "5^A" and "999^B^6,8," gives Status "5,6,8" and StatusName "A,B": a 999 row adds the
// codes of its third piece, not its own. Both outputs stay untouched when the answer is false.
bool SelectedStatuses(TQBListBox* List, std::string& Status, std::string& StatusName) {
    std::vector<std::string> codes, names;
    for (int i = 0; i < List->Items()->Count(); ++i) {
        if (!List->Selected(i)) continue;
        const std::string line = (*List->Items())[i];
        if (Piece(line, '^', 1) == "999") {
            std::string group = Piece(line, '^', 3);
            // A comma left at the end would make an empty piece once another code follows, as in
            // "6,8,,5", and LoadStatusList stops at the first empty piece, so the 5 would not be
            // marked again.
            if (!group.empty() && group.back() == ',') group.pop_back();
            if (!group.empty()) codes.push_back(group);
        } else {
            codes.push_back(Piece(line, '^', 1));
        }
        names.push_back(Piece(line, '^', 2));
    }
    if (names.empty()) return false;
    auto joined = [](const std::vector<std::string>& Parts) {
        std::string text;
        for (const std::string& part : Parts) text += (text.empty() ? "" : ",") + part;
        return text;
    };
    Status = joined(codes);
    StatusName = joined(names);
    return true;
}

TfrmConsultsByStatus::TfrmConsultsByStatus(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    pnlBase = PlaceDialogBase(this, "frmConsultsByStatus", "List Consults by Status", 340, 220);
    lblStatus = ui::Place<ui::TLabel>(this, pnlBase, "lblStatus", 8, 8, 150, 13);
    lblStatus->SetCaption("Status");
    lstStatus = ui::Place<TQBListBox>(this, pnlBase, "lstStatus", 8, 24, 184, 188);
    lstStatus->SetPieces("2");
    lstStatus->SetMultiSelect(true);
    lstStatus->SetCaption("Status");
    lstStatus->SetShowHint(true);
    lblStatus->SetFocusControl(lstStatus);
    radSort = PlaceSortOrder(this, pnlBase, 200, 8, 132, "&Ascending (A-Z)", "&Descending (Z-A)");
    PlaceOKCancel(this, pnlBase, 257, 156, 257, 187, cmdOK, cmdCancel);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
}

void TfrmConsultsByStatus::cmdOKClick() {
    if (!SelectedStatuses(lstStatus, FStatus, FStatusName)) {
        InfoBox("Select a consult status or press Cancel.", "Missing Status", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FAscending = radSort->ItemIndex() == 0;
    FChanged = true;
    Close();
}

bool SelectStatus(int FontSize, const TSelectContext& CurrentContext, TStatusContext& StatusContext) {
    auto form = rtl::CreateUnique<TfrmConsultsByStatus>(nullptr);
    FitDialogToFont(form.get(), form->pnlBase, FontSize);
    form->radSort->SetItemIndex(1);
    LoadStatusList(form->lstStatus, CurrentContext.Status);
    form->ShowModal();
    // Copied after Cancel too, when the texts are empty and Changed is false; callers go by
    // Changed.
    StatusContext.Changed = form->FChanged;
    StatusContext.Status = form->FStatus;
    StatusContext.StatusName = form->FStatusName;
    StatusContext.Ascending = form->FAscending;
    return StatusContext.Changed;
}

}  // namespace zelt
