// The by-service view dialog and the service picker it shares with the custom view.
#include "consults/fConsultBS.h"

#include "consults/rConsults.h"
#include "consults/rConsultsServices.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"

namespace zelt {

// Lets the user pick one consult service, from a tree or from a combo box of names. Either control
// can be used; the choice is kept as one "^"-separated line, FSvcInfo, taken from the chosen tree
// node. The flag uChanging keeps a selection made by code from being handled as the user's own.
// Load has to run before the dialog is shown; OK then splits the line into the form's fields and
// closes, and SelectService copies those fields out once ShowModal has returned.
TServicePicker::TServicePicker(TQBTreeView* Tree, TQBComboBox* Combo) : FTree(Tree), FCombo(Combo) {
    FTree->OnChange = [this](rtl::TObject*, ui::TTreeNode* Node) { TreeChange(Node); };
    FCombo->OnKeyPause = [this](rtl::TObject*) { ComboChoose(); };
    FCombo->OnClick = [this](rtl::TObject*) { ComboChoose(); };
}

void TServicePicker::Load(const std::string& CurrentService) {
    SvcList.Assign(&LoadServiceListWithSynonyms(0));
    SortByPiece(&SvcList, '^', 2);
    // Clears the flag on every way out, also when a host call below throws; left true, it would
    // make TreeChange ignore the user's clicks.
    rtl::TScopeExit done([this] { uChanging = false; });
    uChanging = true;
    for (int i = 0; i < SvcList.Count(); ++i) {
        const std::string& line = SvcList.LineRef(i);
        const std::string name = rtl::Trim(Piece(line, '^', 2));
        bool there = false;
        for (int j = 0; j < FCombo->Items()->Count() && !there; ++j)
            there = Piece((*FCombo->Items())[j], '^', 2) == name;
        // Keeps one row for a name: of "12^CARDIOLOGY" and "40^CARDIOLOGY" the one that sorts
        // first stays and the other is dropped.
        if (!there) FCombo->Items()->Add(Piece(line, '^', 1) + "^" + name);
    }
    // the tree from the host's service tree, whose parents come before their children
    rtl::TStringList tree;
    tree.Assign(&LoadServiceList(0));
    BuildServiceTree(FTree, &tree);
    for (ui::TTreeNode* n = FTree->Items()->GetFirstNode(); n; n = n->GetNext()) {
        if (n->Level() == 0) n->Expand(false);
        else n->Collapse(false);
    }
    if (ui::TTreeNode* first = FTree->Items()->GetFirstNode()) {
        FTree->SetTopItem(first);
        FTree->SetSelected(first);
    }
    uChanging = false;
    if (rtl::StrToIntDef(CurrentService, 0) > 0) {
        FCombo->SelectByIEN(rtl::StrToIntDef(CurrentService, 0));
        ComboChoose();
    } else if (ui::TTreeNode* first = FTree->Items()->GetFirstNode()) {
        // The first node was selected while uChanging was true, so TreeChange did not record it;
        // without this line OK would find no selection.
        FSvcInfo = static_cast<TQBTreeNode*>(first)->StringData();
    }
}

bool TServicePicker::HasSelection() const { return FTree->Selected() != nullptr && !FSvcInfo.empty(); }

// Looks for the combo row by name, not by number, because Load keeps one row for a name and its
// number may be that of another service. FSvcInfo comes from the node, so a name the combo lacks
// is still a full choice.
void TServicePicker::TreeChange(ui::TTreeNode* Node) {
    if (uChanging || !Node) return;
    FSvcInfo = static_cast<TQBTreeNode*>(Node)->StringData();
    const std::string name = rtl::Trim(Node->Text());
    for (int j = 0; j < FCombo->Items()->Count(); ++j)
        if (Piece((*FCombo->Items())[j], '^', 2) == name) {
            FCombo->SetItemIndex(j);
            break;
        }
}

void TServicePicker::ComboChoose() {
    if (FCombo->ItemIndex() < 0) return;
    const std::string id = FCombo->ItemID();
    rtl::TScopeExit done([this] { uChanging = false; });
    // SetSelected below raises the tree's change event; TreeChange has to ignore it, or it would
    // set the combo again by name.
    uChanging = true;
    if (ui::TTreeNode* node = FTree->FindPieceNode(id, 1, '\0', nullptr)) {
        FTree->SetSelected(node);
        FSvcInfo = static_cast<TQBTreeNode*>(node)->StringData();
    }
}

TfrmConsultsByService::TfrmConsultsByService(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmConsultsByService");
    SetCaption("List Consults by Service");
    SetBorderIcons({});
    SetPosition(ui::poScreenCenter);
    SetClientSize(360, 320);
    pnlBase = ui::Place<ui::TPanel>(this, this, "pnlBase", 0, 0, 360, 320);
    pnlBase->SetBevelOuter(ui::bvNone);
    grpService = ui::Place<ui::TGroupBox>(this, pnlBase, "grpService", 8, 4, 220, 308);
    grpService->SetCaption("Service");
    cboService = ui::Place<TQBComboBox>(this, grpService, "cboService", 8, 18, 204, 21);
    cboService->SetPieces("2");
    cboService->SetCaption("Service");
    treService = ui::Place<TQBTreeView>(this, grpService, "treService", 8, 46, 204, 254);
    treService->SetCaption("Service");
    treService->SetReadOnly(true);
    treService->SetHideSelection(false);
    radSort = ui::Place<ui::TRadioGroup>(this, pnlBase, "radSort", 236, 4, 116, 70);
    radSort->SetCaption("Sort Order");
    radSort->Items()->Add("&Ascending (A-Z)");
    radSort->Items()->Add("&Descending (Z-A)");
    cmdOK = ui::Place<ui::TButton>(this, pnlBase, "cmdOK", 277, 254, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 277, 285, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
    // The picker puts its handlers on both controls, so they have to exist first. It is not a
    // component with an owner, so the destructor deletes it.
    Picker = new TServicePicker(treService, cboService);
}

TfrmConsultsByService::~TfrmConsultsByService() { delete Picker; }

void TfrmConsultsByService::cmdOKClick() {
    if (!Picker->HasSelection()) {
        InfoBox("Select a consult service or press Cancel.", "Missing Service", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // A line "12^CARDIOLOGY" gives the service "12" and the name "CARDIOLOGY".
    FService = Piece(Picker->SvcInfo(), '^', 1);
    FServiceName = Piece(Picker->SvcInfo(), '^', 2);
    FAscending = radSort->ItemIndex() == 0;
    FConsultUser = ConsultServiceUser(rtl::StrToIntDef(FService, 0), User ? User->RUR() : 0);
    FChanged = true;
    Close();
}

bool SelectService(int FontSize, const TSelectContext& CurrentContext, TServiceContext& ServiceContext) {
    auto form = rtl::CreateUnique<TfrmConsultsByService>(nullptr);
    form->Font()->SetSize(FontSize);
    int w = form->ClientWidth(), h = form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    form->SetClientSize(w, h);
    form->pnlBase->SetAlign(ui::alClient);
    form->Picker->Load(CurrentContext.Service);
    form->radSort->SetItemIndex(CurrentContext.Ascending ? 0 : 1);
    form->ShowModal();
    // After Cancel the form's fields still hold their defaults, so the caller's earlier service is
    // overwritten with empty text; Changed tells the caller to keep its list.
    ServiceContext.Changed = form->FChanged;
    ServiceContext.Service = form->FService;
    ServiceContext.ServiceName = form->FServiceName;
    ServiceContext.Ascending = form->FAscending;
    ServiceContext.ConsultUser = form->FConsultUser;
    return ServiceContext.Changed;
}

}  // namespace zelt
