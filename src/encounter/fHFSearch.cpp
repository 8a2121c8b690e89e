// The health-factor lookup.
#include "encounter/fHFSearch.h"

#include "accessibility/QZ508ImageListLabeler.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "templates/dShared.h"

namespace zelt {

namespace {

// The cast is unchecked, so it holds only for nodes of tvSearch, whose StringData carries the ^
// pieces that the other methods read.
TQBTreeNode* AsNode(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node); }

// Climbs to the category above a factor, and a category is its own top. Null gives null, so a tree
// without a selection needs no separate test in the callers.
ui::TTreeNode* TopOf(ui::TTreeNode* Node) {
    while (Node && Node->Parent()) Node = Node->Parent();
    return Node;
}

}  // namespace

TfrmHFSearch::TfrmHFSearch(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmHFSearch");
    SetCaption("Other Health Factors");
    SetPosition(ui::poScreenCenter);
    SetClientSize(340, 400);
    lblCat = ui::Place<ui::TLabel>(this, this, "lblCat", 8, 6, 320, 16);
    lblCat->SetCaption("Category:");
    cbxSearch = rtl::Create<TQBComboBox>(this);
    cbxSearch->SetName("cbxSearch");
    cbxSearch->SetParent(this);
    cbxSearch->SetStyle(qbcsSimple);
    cbxSearch->SetBounds(8, 22, 324, 130);
    cbxSearch->SetCaption("Category");
    cbxSearch->SetPieces("2");
    cbxSearch->SetListItemsOnly(true);
    Splitter1 = ui::Place<ui::TSplitter>(this, this, "Splitter1", 8, 154, 324, 3);
    tvSearch = ui::Place<TQBTreeView>(this, this, "tvSearch", 8, 158, 324, 200);
    tvSearch->SetCaption("Health Factors Category");
    tvSearch->SetNodePiece(2);
    tvSearch->SetReadOnly(true);
    tvSearch->SetHideSelection(false);
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 176, 366, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    // OK opens up only once the list has an item chosen; both change handlers set it from
    // cbxSearch's ItemIndex.
    btnOK->SetEnabled(false);
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 257, 366, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    TdmodShared& shared = EnsureShared();
    tvSearch->SetImages(shared.imgTemplates());
    imgLblHF = rtl::Create<TQZ508ImageListLabeler>(this);
    imgLblHF->SetRemoteLabeler(shared.imgLblHealthFactorLabels());
    imgLblHF->Components()->Add()->SetComponent(tvSearch);

    cbxSearch->OnChange = [this](rtl::TObject* Sender) { cbxSearchChange(Sender); };
    cbxSearch->OnDblClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    tvSearch->OnChange = [this](rtl::TObject* Sender, ui::TTreeNode* Node) { tvSearchChange(Sender, Node); };
    tvSearch->OnDblClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    // A category's picture depends on Expanded, so it is worked out again each time the node opens
    // or closes.
    tvSearch->OnExpanded = [](rtl::TObject*, ui::TTreeNode* Node) { SetNodeImage(Node); };
    tvSearch->OnCollapsed = [](rtl::TObject*, ui::TTreeNode* Node) { SetNodeImage(Node); };
    btnOK->OnClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    btnCancel->OnClick = [this](rtl::TObject*) { FCode.clear(); };

    // Three passes over the same lines, so that every category node exists before a factor looks
    // for its parent, whatever order the lines come in. The pieces are id ^ name ^ type ^ category
    // id: "12^Smoker^F^3" goes into the list as "12^Smoker" and in the tree under "3^Tobacco^C".
    auto lines = std::make_unique<rtl::TStringList>();
    LoadcboOther(lines.get(), uEncVOKData ? uEncVOKData->FEncLocation : 0, VOK_HF);
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = lines->Strings(i);
        if (Piece(line, '^', 3) == "F") cbxSearch->Items()->Add(Piece(line, '^', 1) + "^" + Piece(line, '^', 2));
    }
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = lines->Strings(i);
        if (Piece(line, '^', 3) != "C") continue;
        auto* node = AsNode(tvSearch->Items()->Add(nullptr, ""));
        // The category keeps its whole line, so piece 3 stays "C". SetNodeImage and both change
        // handlers tell a category from a factor by that piece.
        node->SetStringData(line);
        SetNodeImage(node);
    }
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = lines->Strings(i);
        if (Piece(line, '^', 3) != "F") continue;
        // Stays null when no top node has the id in the factor's piece 4; the factor is then added
        // at the top level instead of being lost.
        ui::TTreeNode* category = nullptr;
        for (ui::TTreeNode* top = tvSearch->Items()->GetFirstNode(); top && !category; top = top->getNextSibling())
            if (Piece(AsNode(top)->StringData(), '^', 1) == Piece(line, '^', 4)) category = top;
        auto* node = AsNode(category ? tvSearch->Items()->AddChild(category, "") : tvSearch->Items()->Add(nullptr, ""));
        // Only id and name are kept, which leaves piece 3 empty and so marks the node as a factor.
        node->SetStringData(Piece(line, '^', 1) + "^" + Piece(line, '^', 2));
        SetNodeImage(node);
    }
}

TfrmHFSearch::~TfrmHFSearch() = default;

void TfrmHFSearch::SetNodeImage(ui::TTreeNode* Node) {
    if (!Node) return;
    // Factors keep -1, which means no picture. The same index goes in for the selected state, or
    // the picture would change when the node is selected.
    int image = -1;
    if (Piece(AsNode(Node)->StringData(), '^', 3) == "C") image = Node->Expanded() ? HF_OPEN_IMAGE : HF_CLOSED_IMAGE;
    Node->SetImageIndex(image);
    Node->SetSelectedIndex(image);
}

void TfrmHFSearch::UpdateCategory() {
    ui::TTreeNode* top = TopOf(tvSearch->Selected());
    lblCat->SetCaption(top ? "Category: " + top->Text() : "Category: ");
    // The list carries the category in its own caption too, so the two must be set together.
    cbxSearch->SetCaption(lblCat->Caption());
}

void TfrmHFSearch::cbxSearchChange(rtl::TObject*) {
    // Selecting in the tree can fire tvSearchChange and selecting in the list can fire this
    // method. FChanging lets only the handler that the user started do the work, and the scope
    // exit clears it on every way out.
    if (FChanging) return;
    FChanging = true;
    rtl::TScopeExit done([this] { FChanging = false; });
    btnOK->SetEnabled(cbxSearch->ItemIndex() >= 0);
    if (cbxSearch->ItemIndex() < 0) {
        tvSearch->SetSelected(nullptr);
    } else {
        const std::string id = cbxSearch->ItemID();
        ui::TTreeNode* found = nullptr;
        // GetNext walks the whole tree, children included. Categories are skipped because a
        // category and a factor may share an id in piece 1.
        for (ui::TTreeNode* node = tvSearch->Items()->GetFirstNode(); node && !found; node = node->GetNext())
            if (Piece(AsNode(node)->StringData(), '^', 1) == id && Piece(AsNode(node)->StringData(), '^', 3) != "C")
                found = node;
        if (found) {
            // another category than the one shown: start from a closed tree
            if (TopOf(found) != TopOf(tvSearch->Selected())) tvSearch->FullCollapse();
            tvSearch->Items()->BeginUpdate();
            tvSearch->SetSelected(found);
            found->MakeVisible();
            tvSearch->Items()->EndUpdate();
        }
    }
    UpdateCategory();
}

// The mirror of cbxSearchChange. A category or an empty selection clears the list's choice, which
// also disables OK, since only a factor can be returned.
void TfrmHFSearch::tvSearchChange(rtl::TObject*, ui::TTreeNode* Node) {
    if (FChanging) return;
    FChanging = true;
    rtl::TScopeExit done([this] { FChanging = false; });
    if (!Node || Piece(AsNode(Node)->StringData(), '^', 3) == "C")
        cbxSearch->SetItemIndex(-1);
    else
        cbxSearch->SelectByID(Piece(AsNode(Node)->StringData(), '^', 1));
    btnOK->SetEnabled(cbxSearch->ItemIndex() >= 0);
    UpdateCategory();
}

// The list alone decides the answer, as the tree keeps it in step. A double click on a category
// arrives here with index -1 and leaves the dialog open.
void TfrmHFSearch::btnOKClick(rtl::TObject*) {
    const int index = cbxSearch->ItemIndex();
    if (index < 0) return;
    FCode = cbxSearch->Items()->Strings(index);
    SetModalResult(ui::mrOk);
}

void HFLookup(std::string& Code) {
    auto form = rtl::CreateUnique<TfrmHFSearch>(nullptr);
    ResizeFormToFont(form.get());
    form->ShowModal();
    // The modal result decides, not FCode, so closing the window without a button also gives an
    // empty Code.
    Code = form->ModalResult() == ui::mrOk ? form->FCode : std::string();
}

}  // namespace zelt
