// The print list of a document tree.
#include "documents/fPrintList.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "controls/QBCtrlsTree.h"
#include "documents/uDNX.h"
#include "documents/uDocTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

// Offers the documents of a tree in a modal list and hands the picked rows to the page that asked.
// Pages register a handler under their page ID; SelectParentFromList stores that ID in HLDPageID,
// fills the list and waits, and cmdOKClick uses the ID to find the handler. The handler runs while
// the form is still open, so it can read the selection from it.
int HLDPageID = 0;

namespace {

// Built on the first call, so a page can register whatever the order in which global objects are
// set up.
std::map<int, TRequestMultiplePrint>& Handlers() {
    static std::map<int, TRequestMultiplePrint> handlers;
    return handlers;
}

}  // namespace

void SetRequestMultiplePrint(int PageID, TRequestMultiplePrint Handler) {
    if (Handler)
        Handlers()[PageID] = std::move(Handler);
    else
        Handlers().erase(PageID);
}

TfrmPrintList::TfrmPrintList(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmPrintList");
    SetCaption("Print Selected Items");
    SetPosition(ui::poScreenCenter);
    SetClientSize(460, 300);
    lblListName = ui::Place<ui::TLabel>(this, this, "lblListName", 8, 8, 440, 13);
    lbIDParents = ui::Place<TQBListBox>(this, this, "lbIDParents", 8, 26, 444, 230);
    lbIDParents->SetPieces("2");
    lbIDParents->SetTabPositions("30");
    lbIDParents->SetMultiSelect(true);
    lbIDParents->SetCaption("Select a list of notes for printing");
    lblListName->SetFocusControl(lbIDParents);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 296, 266, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 377, 266, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

void TfrmPrintList::cmdOKClick(rtl::TObject*) {
    auto handler = Handlers().find(HLDPageID);
    if (handler != Handlers().end()) handler->second(this);
    // The focused row, which in a multi-select list need not be a selected one. With no focus the
    // answer is empty, the same as after Cancel.
    const int focused = lbIDParents->ItemIndex();
    FParentNode = focused >= 0 ? Piece(lbIDParents->Items()->Strings(focused), '^', 1) : "";
    Close();
}

void TfrmPrintList::cmdCancelClick(rtl::TObject*) {
    FParentNode.clear();
    Close();
}

std::string TfrmPrintList::SelectParentFromList(TQBTreeView* ATree, int PageID) {
    HLDPageID = PageID;
    auto form = rtl::CreateUnique<TfrmPrintList>(nullptr);
    ResizeFormToFont(form.get());
    std::vector<std::string> lines;
    std::set<std::string> listed;  // a note under two groups (unsigned and by date) is offered once
    for (int i = 0; i < ATree->Items()->Count(); ++i) {
        auto* node = static_cast<TQBTreeNode*>(ATree->Items()->Item(i));
        // Insertion comes last in the test, so a node outside the image range never puts its ID in
        // the set.
        if (node->ImageIndex() >= IMG_SINGLE && node->ImageIndex() <= IMG_IDPAR_ADDENDA_OPEN &&
            listed.insert(Piece(node->StringData(), '^', 1)).second)
            lines.push_back(node->StringData());
    }
    const int datePiece = PageID == CT_CONSULTS ? 11 : 3;
    std::stable_sort(lines.begin(), lines.end(), [datePiece](const std::string& a, const std::string& b) {
        return rtl::UpperCase(Piece(a, '^', datePiece)) < rtl::UpperCase(Piece(b, '^', datePiece));
    });
    // Reversing a stable sort gives descending keys but also turns equal ones round: A and B with
    // key 3 and C with key 5 come out as C, B, A.
    std::reverse(lines.begin(), lines.end());
    switch (PageID) {
    case CT_CONSULTS: form->lblListName->SetCaption("Select Consults to be printed."); break;
    case CT_DCSUMM: form->lblListName->SetCaption("Select Discharge Summaries to be printed."); break;
    default: form->lblListName->SetCaption("Select Notes to be printed."); break;
    }
    // Piece 1 must stay the ID, since cmdOKClick reads it back; the list shows piece 2.
    for (const std::string& x : lines)
        form->lbIDParents->Items()->Add(Piece(x, '^', 1) + "^" +
                                  (PageID == CT_CONSULTS ? MakeConsultDisplayText(x) : MakeNoteDisplayText(x)));
    form->ShowModal();
    return form->FParentNode;
}

}  // namespace zelt
