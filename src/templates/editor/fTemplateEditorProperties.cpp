// The template editor's property box: what the selection shows, the type list, every property
// handler, and the link row.
#include <algorithm>

#include "consults/rConsultsServices.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "templates/dShared.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

// Moves properties between the selected tree node's template and the controls of the property box.
// A selection reaches tvTreeChange, where EnableControls opens what may be edited and ShowInfo
// then fills the controls and closes those that do not apply. In the other direction a handler
// gets a template it may modify, usually through StartChange, writes the change and ends in
// UpdateApply. FUpdating is the state they share: it is raised while code fills the controls, so
// that handlers testing it do not take the filling for an edit by the user.
constexpr TTemplateType TypeTag[6] = {TTemplateType::ttDoc, TTemplateType::ttClass, TTemplateType::ttGroup,
                                      TTemplateType::ttGroup /* with the dialog flag */, TTemplateType::ttDoc,
                                      TTemplateType::ttDoc};
// The three tables run in parallel and are indexed by the ti constants, so an entry must keep the
// same place in each. The type tag alone does not identify an entry: Group Template and Dialog
// both carry ttGroup and differ by the Dialog flag, while the three ttDoc entries differ by what
// is attached to the template.
constexpr const char* TypeNames[6] = {"Template", "Folder", "Group Template", "Dialog", "Reminder Dialog",
                                      "COM Object"};
constexpr int TypeIcons[6] = {4, 3, 5, 23, 27, 28};

// Roots take their own path: EnableControls leaves them name and notes, and ShowInfo gives them an
// empty type list. A root type left out here would be handled like an ordinary template.
bool IsRootType(TTemplateType t) {
    return t == TTemplateType::ttMyRoot || t == TTemplateType::ttRoot || t == TTemplateType::ttTitles ||
           t == TTemplateType::ttConsults || t == TTemplateType::ttProcedures;
}

}  // namespace

// Also called directly by cbActiveClick and cbxTypeChange to show a node again after a change. A
// node without a template ends in the blank, disabled state.
void TfrmTemplateEditor::tvTreeChange(rtl::TObject* Sender, ui::TTreeNode* Node) {
    if (FDestroying) return;
    auto* tree = dynamic_cast<TQBTreeView*>(Sender);
    if (tree) ChangeTree(tree);
    TTemplate* t = NodeTemplate(Node);
    if (t) {
        bool editable = tree == tvShared ? FCanEditShared : FCanEditPersonal;
        // A template without a personal owner can also appear in the personal tree; if it is
        // locked there, the right to edit personal templates is not enough.
        if (tree == tvPersonal && editable && t->PersonalOwner() == 0 && IsTemplateLocked(Node)) editable = false;
        // Must run before ShowInfo, which only ever disables controls and so relies on this call
        // to have enabled them for the new node.
        EnableControls(editable, IsRootType(t->RealType()));
        ShowInfo(Node);
    } else {
        gbProperties->SetCaption(" Template Properties ");
        EnableControls(false, false);
        ShowInfo(nullptr);
    }
}

void TfrmTemplateEditor::EnableControls(bool ok, bool Root) {
    // Set before the root branch below turns ok off, so a root of the shared tree keeps its lock
    // box enabled when it is editable.
    cbLock->SetEnabled(ok && FCurTree == tvShared);
    bool notesWritable;
    if (ok && Root) {
        lblName->SetEnabled(true);
        edtName->SetEnabled(true);
        notesWritable = true;
        // From here on ok stands for everything beyond name and notes, which a root does not
        // offer; notesWritable carries the notes' state separately.
        ok = false;
    } else {
        lblName->SetEnabled(ok);
        edtName->SetEnabled(ok);
        notesWritable = ok;
    }
    reNotes->SetReadOnly(!notesWritable);
    lblNotes->SetEnabled(notesWritable);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{
             cbxType, lblType, lblRemDlg, cbActive, cbExclude, cbDisplayOnly, cbFirstLine, cbIndent, cbOneItemOnly,
             cbHideDlgItems, cbHideItems, edtGap, udGap, lblLines, lblLink, cbxLink})
        c->SetEnabled(ok);
    cbxRemDlgs->SetEnabled(ok && FCanDoReminders);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{cbxCOMObj, edtCOMParam, lblCOMObj, lblCOMParam})
        c->SetEnabled(ok && FCanDoCOMObjects);
    // DisplayBoilerplate reads this state to decide whether a group gets two text boxes, so it has
    // to be right before the text is shown.
    reBoil->SetReadOnly(!ok);
    UpdateReadOnlyColorScheme(reBoil, !ok);
    UpdateReadOnlyColorScheme(reNotes, !notesWritable);
    UpdateInsertsDialogs();
    EnableNavControls();
}

void TfrmTemplateEditor::ShowTemplateType(TTemplate* Template) {
    gbProperties->SetCaption(std::string(Template && Template->PersonalOwner() > 0 ? "Personal" : "Shared") +
                             " Template Properties ");
}

// ShowInfo passes false for a root, whose name and notes are already filled in by then, and true
// when there is no template at all.
void TfrmTemplateEditor::ClearProperties(bool WithName) {
    if (WithName) {
        edtName->SetText("");
        reNotes->Clear();
    }
    cbxType->SetItemIndex(-1);
    for (ui::TCheckBox* c : {cbActive, cbExclude, cbDisplayOnly, cbFirstLine, cbIndent, cbOneItemOnly, cbHideDlgItems,
                             cbHideItems, cbLock})
        c->SetChecked(false);
    edtGap->SetText("0");
    reBoil->Clear();
    ShowGroupBoilerplate(false);
    pnlBoilerplateResize(this);
    pnlCOM->SetVisible(false);
    pnlLink->SetVisible(false);
}

void TfrmTemplateEditor::LoadConsultServices() {
    // A filled list is kept and not loaded again. An empty answer leaves the count at 0, so the
    // next call asks once more.
    if (!FConsultServices || FConsultServices->Count() > 0) return;
    FConsultServices->Assign(&LoadServiceListWithSynonyms(1));
    std::vector<std::string> lines;
    for (int i = 0; i < FConsultServices->Count(); ++i) lines.push_back((*FConsultServices)[i]);
    // Sorts by the second caret piece without regard to case: "12^cardiology" comes before
    // "7^Dermatology". The sort is stable, so lines with equal names stay in the order they were
    // loaded.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return rtl::LowerCase(Piece(a, '^', 2)) < rtl::LowerCase(Piece(b, '^', 2));
    });
    FConsultServices->Clear();
    for (const std::string& l : lines) FConsultServices->Add(l);
}

void TfrmTemplateEditor::ShowInfo(ui::TTreeNode* Node) {
    const bool updating = FUpdating;
    FUpdating = true;
    // Puts back the earlier value instead of false, on every return path. A caller that had
    // already raised the flag therefore still has it raised afterwards.
    rtl::TScopeExit restore([this, updating] { FUpdating = updating; });
    TTemplate* t = NodeTemplate(Node);
    if (!Node || !t) {
        gbProperties->SetCaption(" Template Properties ");
        ClearProperties(true);
        return;
    }
    ShowTemplateType(t);
    const TTemplateLinkType link = GetLinkType(Node);
    // A reminder dialog cannot stand for a consult or procedure link, a rule cbxTypeChange
    // enforces too. Under document titles it keeps the row.
    if (link == TTemplateLinkType::ltNone ||
        (t->IsReminderDialog() && (link == TTemplateLinkType::ltConsult || link == TTemplateLinkType::ltProcedure))) {
        pnlLink->SetVisible(false);
    } else {
        pnlLink->SetVisible(true);
        // cbxLinkNeedData and cbxLinkExit read the link type back from this tag, so it is set
        // before the list is filled.
        pnlLink->SetTag(static_cast<int>(link));
        cbxLink->Clear();
        // Consult services are put in the box as a whole, while titles and procedures use the long
        // list that cbxLinkNeedData supplies page by page.
        if (link == TTemplateLinkType::ltConsult) {
            LoadConsultServices();
            cbxLink->SetHideSynonyms(false);
            cbxLink->SetLongList(false);
            cbxLink->Items()->Assign(FConsultServices.get());
        } else {
            cbxLink->SetLongList(true);
            cbxLink->SetHideSynonyms(true);
            cbxLink->InitLongList(t->LinkName());
        }
        if (!t->LinkIEN().empty()) cbxLink->SelectByID(t->LinkIEN());
        const char* what = link == TTemplateLinkType::ltTitle     ? "Title"
                           : link == TTemplateLinkType::ltConsult ? "Consult Service"
                                                                  : "Procedure";
        lblLink->SetCaption(std::string(" Associated ") + what + ": ");
        cbxLink->SetCaption(lblLink->Caption());
    }
    edtName->SetText(t->PrintName());
    reNotes->SetText(t->GetDescription());
    if (t->PersonalOwner() == 0 && FCurTree == tvShared && cbEditShared->Checked()) {
        cbLock->SetChecked(t->IsLocked());
        if (t->AutoLock()) cbLock->SetEnabled(false);
    } else {
        // Outside shared editing the box only reports whether the node counts as locked and cannot
        // be clicked.
        cbLock->SetChecked(IsTemplateLocked(Node));
        cbLock->SetEnabled(false);
    }
    const bool comAllowed = FCanDoCOMObjects && t->PersonalOwner() == 0;
    if (IsRootType(t->RealType())) {
        cbxType->Items()->Clear();
        ClearProperties(false);
        return;
    }
    int index = tiNone;
    switch (t->RealType()) {
        case TTemplateType::ttDoc:
            index = t->IsReminderDialog() ? tiRemDlg : t->IsCOMObject() ? tiCOMObj : tiTemplate;
            break;
        case TTemplateType::ttGroup: index = t->Dialog() ? tiDialog : tiGroup; break;
        case TTemplateType::ttClass: index = tiFolder; break;
        default: break;
    }
    // A folder or group with children may only become another kind of container. The flag picks
    // the shorter type list here and the matching index tables in cbxTypeDrawItem and
    // cbxTypeChange.
    FForceContainer = (t->RealType() == TTemplateType::ttClass || t->RealType() == TTemplateType::ttGroup) &&
                      t->GetChildren() != TTemplateChildren::tcNone;
    const int forced = FForceContainer ? 1 : 0;
    cbxType->Items()->Clear();
    if (!FForceContainer) cbxType->Items()->Add(TypeNames[tiTemplate]);
    for (int i : {tiFolder, tiGroup, tiDialog}) cbxType->Items()->Add(TypeNames[i]);
    if (!FForceContainer) {
        // "Reminder Dialog" whenever "COM Object" follows, so that each type keeps its place
        if (FCanDoReminders || comAllowed) cbxType->Items()->Add(TypeNames[tiRemDlg]);
        if (comAllowed) cbxType->Items()->Add(TypeNames[tiCOMObj]);
    }
    // ForcedIdx turns a type into its list position, and IdxForced turns it back. Group Template,
    // for example, is at position 2 in the full list but at 1 in the forced one, which starts with
    // Folder.
    cbxType->SetItemIndex(index == tiNone ? -1 : ForcedIdx[forced][index]);
    if (index == tiRemDlg && FCanDoReminders) {
        cbxRemDlgs->SelectByID(t->ReminderDialogIEN());
    } else {
        lblRemDlg->SetEnabled(false);
        cbxRemDlgs->SetEnabled(false);
        cbxRemDlgs->SetItemIndex(-1);
    }
    if (index == tiCOMObj && comAllowed) {
        pnlCOM->SetVisible(true);
        cbxCOMObj->SelectByIEN(t->COMObject());
        edtCOMParam->SetText(t->COMParam());
    } else {
        pnlCOM->SetVisible(false);
        cbxCOMObj->SetItemIndex(-1);
        edtCOMParam->SetText("");
    }
    cbActive->SetChecked(t->Active());
    const bool container = t->RealType() == TTemplateType::ttClass || t->RealType() == TTemplateType::ttGroup;
    if (container) {
        cbHideItems->SetChecked(t->HideItems());
    } else {
        cbHideItems->SetChecked(false);
        cbHideItems->SetEnabled(false);
    }
    TTemplate* parent = NodeTemplate(Node->Parent());
    // Exclusion only has a meaning directly below a group, because it concerns the text the parent
    // puts together. Reminder dialogs and COM objects are left out.
    if ((t->RealType() == TTemplateType::ttDoc || t->RealType() == TTemplateType::ttGroup) && parent &&
        parent->RealType() == TTemplateType::ttGroup && !t->IsReminderDialog() && !t->IsCOMObject()) {
        cbExclude->SetChecked(t->Exclude());
    } else {
        cbExclude->SetChecked(false);
        cbExclude->SetEnabled(false);
    }
    const bool inDialog = dmodShared->InDialog(Node);
    if (inDialog && !t->IsReminderDialog() && !t->IsCOMObject()) {
        cbDisplayOnly->SetChecked(t->DisplayOnly());
        cbFirstLine->SetChecked(t->FirstLine());
    } else {
        for (ui::TCheckBox* c : {cbDisplayOnly, cbFirstLine}) {
            c->SetChecked(false);
            c->SetEnabled(false);
        }
    }
    // These three options act on child items, so they need a container that has child nodes and
    // lies in a dialog.
    const bool parentInDialog = container && Node->HasChildren() && inDialog;
    if (parentInDialog) {
        cbOneItemOnly->SetChecked(t->OneItemOnly());
        cbIndent->SetChecked(t->IndentItems());
        // Hiding the dialog items needs a text of the group's own to remain visible. For this
        // reason reBoilChange calls ShowInfo when that text becomes empty or stops being so.
        if (t->RealType() == TTemplateType::ttGroup && !t->GetBoilerplate().empty()) {
            cbHideDlgItems->SetChecked(t->HideDlgItems());
        } else {
            cbHideDlgItems->SetChecked(false);
            cbHideDlgItems->SetEnabled(false);
        }
    } else {
        for (ui::TCheckBox* c : {cbOneItemOnly, cbIndent, cbHideDlgItems}) {
            c->SetChecked(false);
            c->SetEnabled(false);
        }
    }
    if (t->RealType() == TTemplateType::ttGroup) {
        edtGap->SetText(std::to_string(t->Gap()));
    } else {
        edtGap->SetText("0");
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{edtGap, udGap, lblLines}) c->SetEnabled(false);
    }
    // This has the last word on pnlCOM: it shows the panel only when the text box is hidden for a
    // COM object, whatever was set above.
    DisplayBoilerplate(Node);
    // Reads the final enabled states, so it must follow the blocks above. The group's caption
    // looks inactive when none of its five options can be used.
    const bool anyDialog = cbDisplayOnly->Enabled() || cbFirstLine->Enabled() || cbIndent->Enabled() ||
                           cbOneItemOnly->Enabled() || cbHideDlgItems->Enabled();
    gbDialogProps->Font()->SetColor(anyDialog ? ui::clWindowText : ui::clInactiveCaption);
}

TTemplateLinkType TfrmTemplateEditor::GetLinkType(ui::TTreeNode* Node) {
    TTemplate* t = NodeTemplate(Node);
    // A folder never takes a link itself, but the climb below passes through it: a template in a
    // folder under the consults root gets ltConsult.
    if (!t || t->RealType() == TTemplateType::ttClass) return TTemplateLinkType::ltNone;
    for (ui::TTreeNode* up = Node->Parent(); up; up = up->Parent()) {
        TTemplate* ut = NodeTemplate(up);
        // An ancestor that is already linked ends the search, so templates nested below a linked
        // one get no link row.
        if (!ut || !ut->FileLink().empty()) return TTemplateLinkType::ltNone;
        switch (ut->RealType()) {
            case TTemplateType::ttTitles: return TTemplateLinkType::ltTitle;
            case TTemplateType::ttConsults: return TTemplateLinkType::ltConsult;
            case TTemplateType::ttProcedures: return TTemplateLinkType::ltProcedure;
            default: break;
        }
    }
    return TTemplateLinkType::ltNone;
}

// ---- Property handlers

void TfrmTemplateEditor::edtNameOldChange(rtl::TObject*) {
    bool cloned = false;
    TTemplate* t = StartChange(cloned);
    if (!t) return;
    t->SetPrintName(edtName->Text());
    const rtl::TStringList& nodes = t->Nodes();
    // One template can be shown by several nodes, so the new name goes into the data of each, in
    // the form "ID^name".
    for (int i = 0; i < nodes.Count(); ++i) {
        auto* n = static_cast<TQBTreeNode*>(nodes.Objects(i));
        n->SetStringData(t->ID() + "^" + t->PrintName());
    }
    if (cloned) RedrawTrees();
    UpdateApply(t);
}

void TfrmTemplateEditor::tvTreeNodeEdited(rtl::TObject* Sender, ui::TTreeNode* Node, std::string& S) {
    auto* tree = dynamic_cast<TQBTreeView*>(Sender);
    if (!tree || tree->Selected() != Node || !NodeTemplate(Node)) return;
    {
        const bool updating = FUpdating;
        // Keeps the name box's change event from acting on this text. The handler is then called
        // once, explicitly, after the flag is back to its earlier value.
        FUpdating = true;
        rtl::TScopeExit restore([this, updating] { FUpdating = updating; });
        edtName->SetText(S.substr(0, 60));
    }
    edtNameOldChange(edtName);
    // the node shows the template's name: a refused change keeps the old one
    if (TTemplate* t = NodeTemplate(tree->Selected())) S = t->PrintName();
}

void TfrmTemplateEditor::cbActiveClick(rtl::TObject*) {
    bool cloned = false;
    TTemplate* t = StartChange(cloned);
    if (!t) return;
    t->SetActive(cbActive->Checked());
    const rtl::TStringList& nodes = t->Nodes();
    for (int i = 0; i < nodes.Count(); ++i) static_cast<ui::TTreeNode*>(nodes.Objects(i))->SetCut(!t->Active());
    UpdateApply(t);
    // the other tree first, the current one last, so that its selection is shown again
    TQBTreeView* current = FCurTree;
    TQBTreeView* other = current == tvShared ? tvPersonal : tvShared;
    // Indexed by the tree's Tag: 0 is the shared tree's box, 1 the personal tree's.
    ui::TCheckBox* boxes[2] = {cbShHide, cbPerHide};
    const bool updating = FUpdating;
    FUpdating = true;
    {
        rtl::TScopeExit restore([this, updating] { FUpdating = updating; });
        cbHideClick(boxes[other->Tag()]);
        cbHideClick(boxes[current->Tag()]);
    }
    // Runs after the flag is restored. Hiding inactive nodes can move the selection, so the
    // current one is read again and shown.
    if (FCurTree) tvTreeChange(FCurTree, FCurTree->Selected());
    EnableNavControls();
    if (cbActive->CanFocus()) cbActive->SetFocus();
}

void TfrmTemplateEditor::cbExcludeClick(rtl::TObject*) {
    bool cloned = false;
    TTemplate* t = StartChange(cloned);
    if (!t) return;
    t->SetExclude(cbExclude->Checked());
    SetNodeImages(t);
    UpdateApply(t);
}

void TfrmTemplateEditor::edtGapKeyPress(char& Key) {
    if (Key < '0' || Key > '3') Key = '\0';
}

void TfrmTemplateEditor::edtGapChange(rtl::TObject*) {
    bool cloned = false;
    TTemplate* t = StartChange(cloned);
    if (!t) return;
    // An empty or unreadable box counts as a gap of 0.
    t->SetGap(rtl::StrToIntDef(edtGap->Text(), 0));
    if (cloned) RedrawTrees();
    UpdateApply(t);
}

void TfrmTemplateEditor::cbClick(rtl::TObject* Sender, int Index) {
    bool cloned = false;
    TTemplate* t = StartChange(cloned);
    if (!t) return;
    const bool on = static_cast<ui::TCheckBox*>(Sender)->Checked();
    // The numbers are an agreement with whoever calls cbClick, so a case must not be renumbered on
    // its own. An unknown index sets no property but still reaches UpdateApply.
    switch (Index) {
        case 0: t->SetDisplayOnly(on); break;
        case 1: t->SetFirstLine(on); break;
        case 2: t->SetOneItemOnly(on); break;
        case 3: t->SetHideDlgItems(on); break;
        case 4: t->SetHideItems(on); break;
        case 5: t->SetIndentItems(on); break;
        case 6: t->SetLock(on); break;
        default: break;
    }
    if (cloned) RedrawTrees();
    UpdateApply(t);
}

void TfrmTemplateEditor::cbxTypeDrawItem(int Index, ui::TRect Rect) {
    ui::TCanvas* canvas = cbxType->Canvas();
    canvas->FillRect(Rect);
    // The list position is translated first, since position 0 means Template in the full list but
    // Folder in the forced one. A position outside 0 to 5 draws no icon.
    const int type = Index >= 0 && Index < 6 ? IdxForced[FForceContainer ? 1 : 0][Index] : -1;
    if (type >= 0) {
        ui::TBitmap icon;
        if (EnsureShared().imgTemplates()->GetBitmap(TypeIcons[type], &icon))
            canvas->Draw(Rect.Left + 1, Rect.Top + 1, &icon);
    }
    if (Index >= 0 && Index < cbxType->Items()->Count())
        canvas->TextOut(Rect.Left + 21, Rect.Top + 2, cbxType->Items()->Strings(Index));
}

void TfrmTemplateEditor::cbxTypeChange(rtl::TObject*) {
    if (FUpdating || !FCurTree || !FCurTree->Selected() || cbxType->ItemIndex() < 0) return;
    ui::TTreeNode* node = FCurTree->Selected();
    if (!CanClone(node)) return;
    const int index = IdxForced[FForceContainer ? 1 : 0][cbxType->ItemIndex()];
    if (index < 0) return;
    const TTemplateLinkType link = GetLinkType(node);
    if (index == tiRemDlg && (link == TTemplateLinkType::ltConsult || link == TTemplateLinkType::ltProcedure)) {
        {
            const bool updating = FUpdating;
            FUpdating = true;
            rtl::TScopeExit restore([this, updating] { FUpdating = updating; });
            // Reminder Dialog is offered only in the full list, where position 0 is Template. The
            // flag keeps this correction from being handled as another choice.
            cbxType->SetItemIndex(0);
        }
        InfoBox("Can not assign a Reminder Dialog to a Reason for Request", "", ui::MB_OK);
        return;
    }
    // Cloning waits until the choice has been accepted, so a refusal makes no copy. The template
    // is read from the node afterwards because the node may now hold the copy.
    Clone(node);
    TTemplate* t = NodeTemplate(node);
    if (!t || !t->CanModify()) return;
    t->SetDialog(index == tiDialog);
    t->SetRealType(TypeTag[index]);
    const bool doc = TypeTag[index] == TTemplateType::ttDoc;
    // Drops what belonged to the old type: going from Reminder Dialog to Template clears the
    // dialog, and going to COM Object clears it as well. Without this the template would still be
    // recognized as its old kind.
    if (!(doc && index == tiRemDlg) && t->IsReminderDialog()) t->SetReminderDialog("");
    if (!(doc && index == tiCOMObj) && t->IsCOMObject()) t->SetCOMObject(0);
    UpdateApply(t);
    SetNodeImages(t);
    tvTreeChange(FCurTree, node);
    // a reminder-dialog or COM choice waits for its entry: the boxes that take it are enabled now
    if (doc && index == tiRemDlg) {
        lblRemDlg->SetEnabled(FCanDoReminders);
        cbxRemDlgs->SetEnabled(FCanDoReminders);
    }
    if (doc && index == tiCOMObj) pnlCOM->SetVisible(FCanDoCOMObjects && t->PersonalOwner() == 0);
}

void TfrmTemplateEditor::cbxRemDlgsChange(rtl::TObject*) {
    if (!FCanDoReminders) return;
    bool cloned = false;
    TTemplate* t = StartChange(cloned);
    if (!t) return;
    const int at = cbxRemDlgs->ItemIndex();
    t->SetReminderDialog(at < 0 ? std::string() : cbxRemDlgs->Items()->Strings(at));
    SetNodeImages(t);
    UpdateApply(t);
}

void TfrmTemplateEditor::cbxCOMObjChange(rtl::TObject*) {
    if (FUpdating || !FCurTree || FCurTree != tvShared || !FCurTree->Selected() || !FCanDoCOMObjects) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    if (!t || !t->CanModify()) return;
    // No selection is stored as 0. This handler and the one for the parameter work only in the
    // shared tree and modify the template without cloning it.
    t->SetCOMObject(cbxCOMObj->ItemIndex() < 0 ? 0 : static_cast<int>(cbxCOMObj->ItemIEN()));
    SetNodeImages(t);
    UpdateApply(t);
}

void TfrmTemplateEditor::edtCOMParamChange(rtl::TObject*) {
    if (FUpdating || !FCurTree || FCurTree != tvShared || !FCurTree->Selected() || !FCanDoCOMObjects) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    if (!t || !t->CanModify()) return;
    t->SetCOMParam(edtCOMParam->Text());
    UpdateApply(t);
}

void TfrmTemplateEditor::cbxLinkNeedData(const std::string& StartFrom, int Direction) {
    const auto link = static_cast<TTemplateLinkType>(pnlLink->Tag());
    rtl::TStringList page;
    if (link == TTemplateLinkType::ltTitle) {
        page.Assign(&SubSetOfAllTitles(StartFrom, Direction));
    } else if (link == TTemplateLinkType::ltProcedure) {
        page.Assign(&SubSetOfProcedures(StartFrom, Direction));
        for (int i = 0; i < page.Count(); ++i) {
            std::string line = page[i];
            // The box selects by the first piece, so the ID is brought there from piece 4:
            // "7^Echo^x^55;ABC" becomes "55^Echo^x^55;ABC".
            SetPiece(line, '^', 1, Piece(Piece(line, '^', 4), ';', 1));
            page.Put(i, line);
        }
    }
    cbxLink->ForDataUse(page);
}

void TfrmTemplateEditor::cbxLinkExit(rtl::TObject*) {
    // FFocusBack is above zero while the code below returns the focus to this box, so an exit
    // raised by that move does not repeat the message.
    if (FUpdating || FFocusBack || FCurTree != tvShared || !FCurTree->Selected() || !pnlLink->Visible()) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    if (!t || !t->CanModify()) return;
    const auto link = static_cast<TTemplateLinkType>(pnlLink->Tag());
    const int64_t ien = cbxLink->ItemIndex() < 0 ? 0 : cbxLink->ItemIEN();
    if (ien != 0) {
        const std::string id = std::to_string(ien);
        // A title, service or procedure may belong to one template only. Finding the same template
        // again is no conflict.
        TTemplate* other = GetLinkedTemplate(id, link);
        if (other && other != t) {
            InfoBox(GetLinkName(id, link) + " is already assigned to another template.", "", ui::MB_OK);
            ++FFocusBack;
            rtl::TScopeExit back([this] { --FFocusBack; });
            if (cbxLink->CanFocus()) cbxLink->SetFocus();
            const bool updating = FUpdating;
            FUpdating = true;
            rtl::TScopeExit restore([this, updating] { FUpdating = updating; });
            // Shows the link the template still has, or none, since the refused choice was never
            // stored.
            if (t->LinkIEN().empty()) cbxLink->SetItemIndex(-1);
            else cbxLink->SelectByID(t->LinkIEN());
            return;
        }
        t->SetFileLink(ConvertFileLink(id, link));
        const std::string name = t->LinkName();
        // The name box takes over the linked entry's name, cut to the same 60 characters as a name
        // typed in the tree.
        if (!name.empty()) edtName->SetText(name.substr(0, 60));
        UpdateApply(t);
    } else {
        // Leaving the box without a selected entry removes the link.
        t->SetFileLink("");
        UpdateApply(t);
    }
}

}  // namespace zelt
