// The interdisciplinary parent dialog.
#include "documents/fNoteIDParents.h"

#include <algorithm>
#include <vector>

#include "controls/QBCtrlsTree.h"
#include "documents/rDNX.h"
#include "documents/uDNX.h"
#include "documents/uDocTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

TfrmNoteIDParents::TfrmNoteIDParents(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmNoteIDParents");
    SetCaption("Attach to Interdisciplinary Note");
    SetPosition(ui::poScreenCenter);
    SetClientSize(460, 260);
    lblSelect = ui::Place<ui::TLabel>(this, this, "lblSelect", 8, 8, 300, 13);
    lblSelect->SetCaption("Select a note to attach to:");
    lstIDParents = ui::Place<TQBListBox>(this, this, "lstIDParents", 8, 26, 444, 190);
    lstIDParents->SetPieces("2");
    lstIDParents->SetTabPositions("30");
    lstIDParents->SetCaption("Select a note to attach to:");
    lblSelect->SetFocusControl(lstIDParents);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 296, 226, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 377, 226, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

void TfrmNoteIDParents::cmdOKClick(rtl::TObject*) {
    if (lstIDParents->ItemIndex() < 0) return;
    const std::string id = lstIDParents->ItemID();
    std::string whyNot;
    if (!CanReceiveAttachment(id, whyNot)) {
        InfoBox(whyNot, "Attachment failed", ui::MB_OK);
        return;
    }
    FParentNode = id;
    Close();
}

void TfrmNoteIDParents::cmdCancelClick(rtl::TObject*) {
    FParentNode.clear();
    Close();
}

std::string SelectParentNodeFromList(TQBTreeView* ATree) {
    auto form = rtl::CreateUnique<TfrmNoteIDParents>(nullptr);
    ResizeFormToFont(form.get());
    std::vector<std::string> lines;
    for (int i = 0; i < ATree->Items()->Count(); ++i) {
        auto* node = static_cast<TQBTreeNode*>(ATree->Items()->Item(i));
        if (node->ImageIndex() < IMG_SINGLE || node->ImageIndex() > IMG_IDPAR_ADDENDA_OPEN) continue;
        const std::string& x = node->StringData();
        lines.push_back(Piece(x, '^', 1) + "^" + MakeNoteDisplayText(x) + "^" + Piece(x, '^', 3));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return rtl::UpperCase(Piece(a, '^', 3)) < rtl::UpperCase(Piece(b, '^', 3));
    });
    std::reverse(lines.begin(), lines.end());
    for (const std::string& line : lines) form->lstIDParents->Items()->Add(line);
    form->ShowModal();
    return form->FParentNode;
}

}  // namespace zelt
