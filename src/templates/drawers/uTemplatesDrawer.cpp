/*
 * Runs a drawer holding a template tree, its search row and its pop-up menu, and puts the selected
 * template's text into the host's editor. The constructor wires control events to the methods
 * below and then registers with the shared template module, which calls back when templates are
 * released or reloaded. Toggling a group passes through a deferred request: Expanding refuses and
 * records it, and CheckAsk carries it out on the next click or key event. FInternalExpand lifts
 * that refusal for the drawer's own expansions, so code that opens or closes nodes sets it first
 * and restores it afterwards. The place to return to is kept as a path string, because nodes are
 * destroyed at each reload.
 */
#include "templates/drawers/uTemplatesDrawer.h"

#include <memory>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZProcesses.h"
#include "documents/uIconLegend.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "reports/uRptBox.h"
#include "templates/editor/fFindingTemplates.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateView.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uQZ508ZELTCompatibility.h"
#include "templates/rTemplates.h"

namespace zelt {

// The editor counts as usable when both it and its parent are visible. Without Ask nothing is
// pressed, and the mere presence of a button gives true, even if it is hidden or disabled. With
// Ask the button must be visible and enabled, and after the click the same Editor pointer is
// tested again.
bool DrawerInsertOK(ui::TCustomRichEdit* Editor, ui::TButton* NewNoteButton, bool Ask) {
    auto usable = [&Editor] { return Editor && Editor->Visible() && Editor->Parent() && Editor->Parent()->Visible(); };
    if (usable()) return true;
    if (!Ask) return NewNoteButton != nullptr;
    if (NewNoteButton && NewNoteButton->Visible() && NewNoteButton->Enabled()) {
        NewNoteButton->Click();
        return usable();
    }
    return false;
}

namespace {

// A null or empty Name leaves the item unnamed, as the separator lines need. An empty Run leaves
// OnClick unset, which BindAction tests for.
ui::TMenuItem* AddItem(rtl::TComponent* Owner, ui::TPopupMenu* Menu, const char* Name, const std::string& Caption,
                       ui::TShortCut Key, std::function<void()> Run) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    if (Name && *Name) item->SetName(Name);
    item->SetCaption(Caption);
    item->SetShortCut(Key);
    if (Run) item->OnClick = [Run](rtl::TObject*) { Run(); };
    Menu->Items()->Add(item);
    return item;
}

void AddLine(rtl::TComponent* Owner, ui::TPopupMenu* Menu) { AddItem(Owner, Menu, nullptr, "-", 0, nullptr); }

// The parent test matters because the same template could also be found on a node deeper in the
// tree; UpdatePersonalTemplates must delete or move just the root branch.
bool TopLevelWithTemplate(ui::TTreeNode* Node, const TTemplate* tmpl) {
    return Node && !Node->Parent() && NodeTemplate(Node) == tmpl;
}

}  // namespace

// Builds the controls, then the menu, then lays out the search row, which measures controls that
// must already exist. Registration comes last because the shared module's callbacks use
// tvTemplates and the host.
TTemplatesDrawer::TTemplatesDrawer(ITemplatesDrawerHost* Host, rtl::TComponent* Owner, ui::TWinControl* Parent)
    : FHost(Host) {
    TdmodShared& shared = EnsureShared();
    pnlTemplateSearch = rtl::Create<ui::TPanel>(Owner);
    pnlTemplateSearch->SetName("pnlTemplateSearch");
    pnlTemplateSearch->SetParent(Parent);
    pnlTemplateSearch->SetBevelOuter(ui::bvNone);
    pnlTemplateSearch->SetCaption("");
    pnlTemplateSearch->SetAlign(ui::alTop);
    pnlTemplateSearch->SetHeight(38);
    pnlTemplateSearch->SetVisible(false);
    pnlTemplateSearch->OnResize = [this](rtl::TObject*) { SearchRowResize(); };
    edtSearch = rtl::Create<TCaptionEdit>(Owner);
    edtSearch->SetName("edtSearch");
    edtSearch->SetParent(pnlTemplateSearch);
    edtSearch->SetBounds(0, 0, 100, 21);
    edtSearch->SetCaption("Text to find");
    edtSearch->OnChange = [this](rtl::TObject*) {
        // A changed search text makes the next search start again at the first node.
        SetFindNext(false);
        // the form enables its button here; the frame's action does it when idle
        if (FHost->DrawerIsForm()) btnFind->SetEnabled(!edtSearch->Text().empty());
    };
    edtSearch->OnEnter = [this](rtl::TObject*) { btnFind->SetDefault(true); };
    edtSearch->OnExit = [this](rtl::TObject*) { btnFind->SetDefault(false); };
    btnFind = rtl::Create<TQBAlignButton>(Owner);
    btnFind->SetName("btnFind");
    btnFind->SetParent(pnlTemplateSearch);
    btnFind->SetCaption("Find");
    btnFind->SetHint("Find Template");
    btnFind->SetEnabled(false);
    btnFind->OnClick = [this](rtl::TObject*) { FindClick(); };
    cbMatchCase = rtl::Create<ui::TCheckBox>(Owner);
    cbMatchCase->SetName("cbMatchCase");
    cbMatchCase->SetParent(pnlTemplateSearch);
    cbMatchCase->SetCaption("Match Case");
    cbWholeWords = rtl::Create<ui::TCheckBox>(Owner);
    cbWholeWords->SetName("cbWholeWords");
    cbWholeWords->SetParent(pnlTemplateSearch);
    cbWholeWords->SetCaption("Whole Words Only");
    for (ui::TCheckBox* box : {cbMatchCase, cbWholeWords})
        box->OnClick = [this](rtl::TObject*) {
            // The match options change what counts as a hit, so the search starts afresh, and the
            // focus goes back to the text so that typing can go on.
            SetFindNext(false);
            if (pnlTemplateSearch->Visible() && edtSearch->CanFocus()) edtSearch->SetFocus();
        };
    tvTemplates = rtl::Create<TQBTreeView>(Owner);
    tvTemplates->SetName("tvTemplates");
    tvTemplates->SetParent(Parent);
    tvTemplates->SetAlign(ui::alClient);
    tvTemplates->SetNodePiece(2);
    tvTemplates->SetReadOnly(true);
    tvTemplates->SetHideSelection(false);
    tvTemplates->SetImages(shared.imgTemplates());
    tvTemplates->SetCaption("Templates");
    ui::DragEventsOf(tvTemplates).DragMode = ui::dmAutomatic;
    // A refused drag clears FDragNode, so EditorDragOver never judges a node left over from an
    // earlier drag.
    tvTemplates->OnDragging = [this](rtl::TObject*, ui::TTreeNode* Node, bool& CanDrag) {
        CanDrag = IsTemplateOrGroup(Node);
        FDragNode = CanDrag ? Node : nullptr;
    };
    tvTemplates->OnExpanding = [this](rtl::TObject*, ui::TTreeNode* Node, bool& Allow) { Expanding(Node, true, Allow); };
    tvTemplates->OnCollapsing = [this](rtl::TObject*, ui::TTreeNode* Node, bool& Allow) {
        Expanding(Node, false, Allow);
    };
    tvTemplates->OnExpanded = [this](rtl::TObject*, ui::TTreeNode* Node) { UpdateIcon(Node); };
    tvTemplates->OnCollapsed = [this](rtl::TObject*, ui::TTreeNode* Node) { UpdateIcon(Node); };
    // Runs while the node still exists. Node pointers kept by the drawer are dropped here,
    // together with the flags that depend on them, and the template forgets the node too. Another
    // member that stores a node pointer needs the same treatment, or it would dangle after a
    // reload.
    tvTemplates->OnDeletion = [this](rtl::TObject*, ui::TTreeNode* Node) {
        if (Node == FAskNode) FAskNode = nullptr, FAsk = false;
        if (Node == FDragNode) FDragNode = nullptr;
        if (Node == FLastFoundNode) FLastFoundNode = nullptr, FFindNext = false;
        if (TTemplate* t = NodeTemplate(Node)) t->RemoveNode(Node);
    };
    tvTemplates->OnClick = [this](rtl::TObject*) { TreeClick(); };
    tvTemplates->OnDblClick = [this](rtl::TObject*) { TreeDblClick(); };
    tvTemplates->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { TreeKeyDown(Key); };
    tvTemplates->OnKeyUp = [this](rtl::TObject*, ui::Word&, ui::TShiftState) { CheckAsk(); };
    // The second press of a double-click carries ssDouble and must leave FSwallowToggle alone. A
    // plain press clears a flag whose expected toggle never came, which would otherwise block the
    // next real one.
    tvTemplates->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState Shift, int, int) {
        if (!(Shift & ui::ssDouble)) FSwallowToggle = false;
    };

    popTemplates = rtl::Create<ui::TPopupMenu>(Owner);
    popTemplates->SetName("popTemplates");
    popTemplates->OnPopup = [this](rtl::TObject*) { PopupEnable(); };
    const bool form = FHost->DrawerIsForm();
    mnuCopyTemplate = AddItem(Owner, popTemplates, "mnuCopyTemplate", "Copy Template Text", ui::ShortCut('C', ui::ssCtrl),
                              [this] { CopyTemplateText(); });
    mnuInsertTemplate = AddItem(Owner, popTemplates, "mnuInsertTemplate", "&Insert Template",
                                ui::ShortCut(ui::VK_INSERT, ui::ssCtrl), [this] { InsertTemplate(); });
    mnuPreviewTemplate = AddItem(Owner, popTemplates, "mnuPreviewTemplate",
                                 form ? "&Preview/Print Template" : "Previe&w/Print Template",
                                 ui::ShortCut('W', ui::ssCtrl), [this] { PreviewTemplate(); });
    AddLine(Owner, popTemplates);
    mnuGotoDefault = AddItem(Owner, popTemplates, "mnuGotoDefault", "&Goto Default", ui::ShortCut('G', ui::ssCtrl),
                             [this] { GotoDefault(); });
    mnuDefault = AddItem(Owner, popTemplates, "mnuDefault", "&Mark as Default", ui::ShortCut(ui::VK_SPACE, ui::ssCtrl),
                         [this] { MarkDefault(); });
    AddLine(Owner, popTemplates);
    mnuViewNotes = AddItem(Owner, popTemplates, "mnuViewNotes", "&View Template Notes", ui::ShortCut('V', ui::ssCtrl),
                           [this] { ViewTemplateNotes(); });
    AddLine(Owner, popTemplates);
    mnuFindTemplates = AddItem(Owner, popTemplates, "mnuFindTemplates", "&Find Templates", ui::ShortCut('F', ui::ssCtrl),
                               [this] { ToggleFindTemplates(); });
    mnuCollapseTree = AddItem(Owner, popTemplates, "mnuCollapseTree", "&Collapse Tree", 0, [this] { CollapseTree(); });
    AddLine(Owner, popTemplates);
    mnuEditTemplates = AddItem(Owner, popTemplates, "mnuEditTemplates", "&Edit Templates", 0,
                               [this] { EditTemplatesFrom(FHost->DrawerOwnerForm(), tvTemplates); });
    mnuNewTemplate = AddItem(Owner, popTemplates, "mnuNewTemplate", "Create &New Template", 0,
                             [this] { EditTemplates(FHost->DrawerOwnerForm(), true); });
    AddLine(Owner, popTemplates);
    mnuViewTemplateIconLegend = AddItem(Owner, popTemplates, "mnuViewTemplateIconLegend", "Template Icon Legend", 0,
                                        [this] { IconLegend(); });
    tvTemplates->SetPopupMenu(popTemplates);
    btnFind->SetPopupMenu(popTemplates);
    LayoutSearchRow();
    shared.AddDrawerTree(this);
}

// Unregisters first, so that no further template callbacks reach this object. The shared module
// may already be gone at shutdown, hence the other way of removing the holder. A drag still
// running from the tree is cancelled because the editor's drag handlers call into this object.
TTemplatesDrawer::~TTemplatesDrawer() {
    if (dmodShared) dmodShared->RemoveDrawerTree(this);
    else RemoveTemplateTreeHolder(this);
    if (ui::DragSource() == tvTemplates) ui::CancelDrag();
    // the nodes go with the tree later: the templates must not keep them
    tvTemplates->OnDeletion = [](rtl::TObject*, ui::TTreeNode* Node) {
        if (TTemplate* t = NodeTemplate(Node)) t->RemoveNode(Node);
    };
}

// Moves a menu item's behaviour to an action. An item without a handler leaves the action's own
// OnExecute in place. Caption, shortcut and visibility are copied to the action before the item
// becomes its client, so the two agree when linked. The entry in FActions then sends later
// enabling and checking to the action.
void TTemplatesDrawer::BindAction(ui::TMenuItem* Item, ui::TAction* Action) {
    if (Item->OnClick) {
        ui::TNotifyEvent click = Item->OnClick;
        Action->OnExecute = [click](rtl::TObject* Sender) { click(Sender); };
    }
    Action->SetCaption(Item->Caption());
    Action->SetShortCut(Item->ShortCut());
    Action->SetVisible(Item->Visible());
    Action->AddClient(Item);
    FActions[Item] = Action;
}

// The state of a bound item is set on its action, so other clients of that action follow it; an
// unbound item is set directly.
void TTemplatesDrawer::SetEnabledOf(ui::TMenuItem* Item, bool Value) {
    auto at = FActions.find(Item);
    if (at != FActions.end()) at->second->SetEnabled(Value);
    else Item->SetEnabled(Value);
}

void TTemplatesDrawer::SetCheckedOf(ui::TMenuItem* Item, bool Value) {
    auto at = FActions.find(Item);
    if (at != FActions.end()) at->second->SetChecked(Value);
    else Item->SetChecked(Value);
}

bool TTemplatesDrawer::CanEditTemplates() const {
    const TTemplateAccess level = UserTemplateAccessLevel();
    return level == TTemplateAccess::taAll || level == TTemplateAccess::taEditor;
}

// Narrower than CanEditTemplates: a user at taAll passes that test but not this one.
bool TTemplatesDrawer::CanEditShared() const { return UserTemplateAccessLevel() == TTemplateAccess::taEditor; }

// The user's defaults are one string divided by "/", and FDefTempPiece picks this drawer's part.
// MarkDefault writes back to the same piece, so the number must be set before either is used.
std::string TTemplatesDrawer::DefaultPath() const { return Piece(GetUserTemplateDefaults(), '/', FDefTempPiece); }

// Just records the path; the tree moves at the next OpenToNode, for example at the end of
// ReloadTemplates.
void TTemplatesDrawer::ResetTemplates() { FOpenToNode = DefaultPath(); }

bool TTemplatesDrawer::IsTemplateOrGroup(ui::TTreeNode* Node) {
    TTemplate* t = NodeTemplate(Node);
    return t && (t->RealType() == TTemplateType::ttDoc || t->RealType() == TTemplateType::ttGroup);
}

std::string TTemplatesDrawer::NodePath(ui::TTreeNode* Node) const {
    return Node ? tvTemplates->GetNodeID(Node, 1, ';') : std::string();
}

// Adds the roots without clearing the tree, so callers empty it first or the roots would appear
// twice. The personal root goes in before the shared one to stand on top, and only when it has
// active children. OpenToNode comes last because it needs the roots in place.
void TTemplatesDrawer::ReloadTemplates() {
    SetFindNext(false);
    LoadTemplateData();
    if (UserTemplateAccessLevel() != TTemplateAccess::taNone && MyTemplate) {
        const TTemplateChildren children = MyTemplate->GetChildren();
        if (children == TTemplateChildren::tcActive || children == TTemplateChildren::tcBoth) {
            EnsureShared().AddTemplateNode(tvTemplates, FEmptyNodeCount, MyTemplate);
            FHasPersonalTemplates = true;
        }
    }
    EnsureShared().AddTemplateNode(tvTemplates, FEmptyNodeCount, RootTemplate);
    OpenToNode();
}

void TTemplatesDrawer::ExternalReloadTemplates() {
    // The path must be read before Clear destroys the selected node. A path already waiting wins
    // over the current selection.
    if (FOpenToNode.empty() && tvTemplates->Selected()) FOpenToNode = NodePath(tvTemplates->Selected());
    tvTemplates->Items()->Clear();
    FHasPersonalTemplates = false;
    FEmptyNodeCount = 0;
    ReloadTemplates();
}

// There is room for one saved pair of handlers, so the old editor gets its pair back before the
// new editor's pair is stored. Passing the same editor twice therefore works: it is restored and
// hooked again. An editor that is already hooked must be given as Old, otherwise the drawer's own
// handler would be saved as the editor's and would call itself without end.
void TTemplatesDrawer::HookEditor(ui::TCustomRichEdit* Old, ui::TCustomRichEdit* New) {
    if (Old) {
        if (ui::TDragEvents* events = ui::FindDragEvents(Old)) {
            events->OnDragDrop = FOldDragDrop;
            events->OnDragOver = FOldDragOver;
        }
    }
    FOldDragDrop = nullptr;
    FOldDragOver = nullptr;
    if (!New) return;
    ui::TDragEvents& events = ui::DragEventsOf(New);
    FOldDragDrop = events.OnDragDrop;
    FOldDragOver = events.OnDragOver;
    events.OnDragOver = [this](rtl::TObject* Sender, rtl::TObject* Source, int X, int Y, ui::TDragState State,
                               bool& Accept) { EditorDragOver(Sender, Source, X, Y, State, Accept); };
    events.OnDragDrop = [this](rtl::TObject* Sender, rtl::TObject* Source, int X, int Y) {
        EditorDragDrop(Sender, Source, X, Y);
    };
}

void TTemplatesDrawer::CaretTo(int X, int Y) {
    ui::TCustomRichEdit* editor = FHost->DrawerEditor();
    if (!editor) return;
    const int at = editor->CharFromPos(ui::TPoint{X, Y});
    // A negative position means no character was found there, and the caret stays put. Clearing
    // the selection length makes a later insertion add text instead of replacing a selection.
    if (at >= 0) {
        editor->SetSelStart(at);
        editor->SetSelLength(0);
    }
}

void TTemplatesDrawer::EditorDragOver(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y, ui::TDragState State,
                                      bool& Accept) {
    // Drags from the tree are decided by the node recorded in OnDragging. The editor takes the
    // focus during the drag and the caret follows the pointer, showing where the text will land.
    if (Source == tvTemplates) {
        Accept = IsTemplateOrGroup(FDragNode);
        ui::TCustomRichEdit* editor = FHost->DrawerEditor();
        if (Accept && editor) {
            if (editor->CanFocus() && !editor->Focused()) editor->SetFocus();
            CaretTo(X, Y);
        }
        return;
    }
    if (FOldDragOver) FOldDragOver(Sender, Source, X, Y, State, Accept);
    else Accept = false;
}

void TTemplatesDrawer::EditorDragDrop(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y) {
    if (Source == tvTemplates) {
        // The caret has to be placed first, because InsertText writes at the editor's current
        // selection.
        CaretTo(X, Y);
        InsertText();
        return;
    }
    if (FOldDragDrop) FOldDragDrop(Sender, Source, X, Y);
}

void TTemplatesDrawer::TemplatesReleasing() {
    // nothing may point at a template once it is freed: keep the place, drop every node
    if (FOpenToNode.empty() && tvTemplates->Selected()) FOpenToNode = NodePath(tvTemplates->Selected());
    tvTemplates->Items()->Clear();
    FHasPersonalTemplates = false;
    FEmptyNodeCount = 0;
}

// Second half of the pair begun by TemplatesReleasing, which emptied the tree and saved the place;
// ReloadTemplates therefore adds roots to an empty tree and returns to that place.
void TTemplatesDrawer::TemplatesReleased() {
    // an open drawer shows the new roots at once; a closed one loads them when opened
    if (FHost->TemplatesDrawerOpen()) ReloadTemplates();
}

void TTemplatesDrawer::UpdatePersonalTemplates() {
    const bool none = UserTemplateAccessLevel() == TTemplateAccess::taNone;
    // Leaves when the tree already matches the access level: access none with no branch shown, or
    // some access with the branch shown. Past this point the branch has to be either removed or
    // added.
    if (FHasPersonalTemplates == !none) return;
    if (none) {
        for (ui::TTreeNode* n = tvTemplates->Items()->GetFirstNode(); n; n = n->getNextSibling())
            if (TopLevelWithTemplate(n, MyTemplate)) {
                n->Delete();
                // The loop must end here, since n was just deleted and cannot give its next
                // sibling.
                break;
            }
        FHasPersonalTemplates = false;
        return;
    }
    if (!MyTemplate) return;
    const TTemplateChildren children = MyTemplate->GetChildren();
    if (children != TTemplateChildren::tcActive && children != TTemplateChildren::tcBoth) return;
    EnsureShared().AddTemplateNode(tvTemplates, FEmptyNodeCount, MyTemplate);
    FHasPersonalTemplates = true;
    // The branch was added to a tree that may already hold the shared root, so it is looked up and
    // moved to the front. A branch that is already first is left alone, as it cannot be inserted
    // before itself.
    for (ui::TTreeNode* n = tvTemplates->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (TopLevelWithTemplate(n, MyTemplate)) {
            if (n != tvTemplates->Items()->GetFirstNode()) n->MoveTo(tvTemplates->Items()->GetFirstNode(), ui::naInsert);
            break;
        }
}

// A given Path replaces the waiting one; an empty Path uses whatever is waiting, and with neither
// nothing happens. The path is cleared after use, so a later reload does not jump back to it.
void TTemplatesDrawer::OpenToNode(const std::string& Path) {
    if (!Path.empty()) FOpenToNode = Path;
    if (FOpenToNode.empty()) return;
    const bool oldInternal = FInternalExpand, oldHidden = FInternalHiddenExpand;
    rtl::TScopeExit restore([&] {
        FInternalExpand = oldInternal;
        FInternalHiddenExpand = oldHidden;
    });
    // Lets Expanding open groups at once, and visibly, even if the caller had hidden expansion
    // turned on. The scope exit puts both flags back, also when an exception is thrown.
    FInternalExpand = true;
    FInternalHiddenExpand = false;
    EnsureShared().SelectNode(tvTemplates, FOpenToNode, FEmptyNodeCount);
    FOpenToNode.clear();
}

void TTemplatesDrawer::UpdateIcon(ui::TTreeNode* Node) {
    if (!NodeTemplate(Node)) return;
    const int icon = EnsureShared().ImgIdx(Node);
    // Both indexes get the same icon, so selecting a node does not change its picture.
    Node->SetImageIndex(icon);
    Node->SetSelectedIndex(icon);
}

// Decides each toggle of the tree. A user's toggle of a group is refused and remembered, so that a
// double-click can still turn into an insertion; CheckAsk repeats it later with FInternalExpand
// set. Other toggles go through at once, and expanding first has ExpandNode fill in the children.
void TTemplatesDrawer::Expanding(ui::TTreeNode* Node, bool Expand, bool& Allow) {
    if (ui::DragSource() == tvTemplates) ui::CancelDrag();
    if (FSwallowToggle) {
        // the double-click inserted the group: it stays as it was
        FSwallowToggle = false;
        Allow = false;
        return;
    }
    TTemplate* t = NodeTemplate(Node);
    if (!FInternalExpand && t && t->RealType() == TTemplateType::ttGroup) {
        Allow = false;
        FAsk = true;
        FAskExp = Expand;
        FAskNode = Node;
        return;
    }
    // Marks that a toggle really went through, so TreeDblClick does not take the clicks that
    // caused it for a request to insert.
    FClickOccurred = false;
    if (!Expand) return;
    Allow = EnsureShared().ExpandNode(tvTemplates, Node, FEmptyNodeCount);
    // ExpandNode has already run, so a search can reach the children while the node stays closed
    // on screen.
    if (FInternalHiddenExpand) Allow = false;
}

// Carries out the toggle that Expanding put off. FAsk and FAskNode are cleared before the node is
// touched, because Expand and Collapse re-enter Expanding. FAskNode is null if the node was
// deleted in the meantime.
void TTemplatesDrawer::CheckAsk() {
    if (!FAsk) return;
    FAsk = false;
    ui::TTreeNode* node = FAskNode;
    FAskNode = nullptr;
    if (!node) return;
    const bool old = FInternalExpand;
    rtl::TScopeExit restore([&] { FInternalExpand = old; });
    FInternalExpand = true;
    if (FAskExp) node->Expand(false);
    else node->Collapse(false);
}

void TTemplatesDrawer::TreeClick() {
    // Must precede CheckAsk: a toggle carried out there sets the flag back to false through
    // Expanding. It thus stays true only for a click that toggled nothing.
    FClickOccurred = true;
    CheckAsk();
}

// When the preceding click toggled a node, the double-click merely finishes a waiting toggle.
// Otherwise it means insertion, and the waiting toggle is dropped so that the group does not open
// or close as well.
void TTemplatesDrawer::TreeDblClick() {
    if (!FClickOccurred) {
        CheckAsk();
        return;
    }
    FAsk = false;
    FAskNode = nullptr;
    ui::TTreeNode* node = tvTemplates->Selected();
    if (IsTemplateOrGroup(node)) {
        // the tree toggles a node with children after this: a group inserted stays as it was
        FSwallowToggle = node->HasChildren();
        InsertText();
    }
}

void TTemplatesDrawer::TreeKeyDown(ui::Word& Key) {
    CheckAsk();
    if (Key == ui::VK_RETURN || Key == ui::VK_SPACE) {
        // Zeroing the key marks it as handled, so the tree does not act on it too.
        Key = 0;
        InsertText();
    }
}

// Works on the selected node and gives up quietly at the first test that fails. The host is asked
// with Ask set, so a new document may be started before the template is read. Reminder dialogs
// leave early, since they run their own form instead of giving text to insert.
void TTemplatesDrawer::InsertText() {
    ui::TTreeNode* node = tvTemplates->Selected();
    // only templates and groups have text to insert
    if (!IsTemplateOrGroup(node)) return;
    if (!FHost->InsertOK(true)) return;
    TTemplate* tmpl = NodeTemplate(node);
    if (!tmpl || !EnsureShared().TemplateOK(tmpl)) return;
    // PreviewTemplate leaves this flag set, so it is cleared before a dialog runs or text is
    // built.
    TemplatePreviewMode = false;
    if (tmpl->IsReminderDialog()) {
        tmpl->ExecuteReminderDialog(dynamic_cast<ui::TForm*>(FHost->DrawerOwnerForm()));
        return;
    }
    std::string text;
    if (tmpl->IsCOMObject()) {
        std::string docInfo;
        text = tmpl->COMObjectText("", docInfo);
    } else {
        text = tmpl->GetText();
    }
    if (text.empty()) return;
    CheckBoilerplate4Fields(text, "Template: " + tmpl->PrintName(), false);
    // Filling in the template fields can change the text, so it is tested for emptiness a second
    // time.
    if (text.empty()) return;
    ui::TCustomRichEdit* editor = FHost->DrawerEditor();
    if (!editor) return;
    if (!FHost->DrawerIsForm() && !editor->CanFocus()) return;
    // Taken before the insertion, which moves the caret to the end of the new text.
    const int line = editor->LineFromChar(editor->SelStart());
    editor->SetSelText(text);
    if (editor->CanFocus()) editor->SetFocus();
    // the line where the text went in becomes the top line
    editor->LineScroll(line - editor->FirstVisibleLine());
    SpeakTextInserted("");
}

void TTemplatesDrawer::InsertTemplate() {
    if (IsTemplateOrGroup(tvTemplates->Selected())) InsertText();
}

void TTemplatesDrawer::CopyTemplateText() {
    ui::TTreeNode* node = tvTemplates->Selected();
    if (!IsTemplateOrGroup(node)) return;
    TTemplate* tmpl = NodeTemplate(node);
    if (!EnsureShared().TemplateOK(tmpl)) return;
    std::string text = tmpl->GetText();
    CheckBoilerplate4Fields(text, "Template: " + tmpl->PrintName(), false);
    // Leaves the clipboard as it was when there is nothing to copy.
    if (text.empty()) return;
    ui::Clipboard()->SetAsText(text);
    GetScreenReader()->Speak(FHost->DrawerIsForm() ? "Text Copied to Clip board" : "Text copied to clip board");
    StatusText("Templated Text copied to clipboard.");
}

void TTemplatesDrawer::PreviewTemplate() {
    ui::TTreeNode* node = tvTemplates->Selected();
    TTemplate* tmpl = NodeTemplate(node);
    if (!tmpl || !EnsureShared().TemplateOK(tmpl, "template preview")) return;
    // Set before GetText, so the text is built in preview mode. Whether the dialog was aborted is
    // known only after that call.
    TemplatePreviewMode = true;
    const std::string text = tmpl->GetText();
    if (!tmpl->GetDialogAborted()) ShowTemplateData(FHost->DrawerOwnerForm(), tmpl->PrintName(), text);
}

void TTemplatesDrawer::GotoDefault() { OpenToNode(DefaultPath()); }

void TTemplatesDrawer::MarkDefault() {
    ui::TTreeNode* node = tvTemplates->Selected();
    if (!node) return;
    const std::string path = NodePath(node);
    // Works as a switch: marking the node that is already the default stores an empty path and so
    // removes the default.
    SetUserTemplateDefaults(path == DefaultPath() ? std::string() : path, FDefTempPiece);
}

void TTemplatesDrawer::ViewTemplateNotes() {
    ui::TTreeNode* node = tvTemplates->Selected();
    TTemplate* tmpl = NodeTemplate(node);
    if (!tmpl) return;
    const std::string notes = tmpl->GetDescription();
    if (notes.empty()) {
        ShowMsg("No notes found for " + tmpl->PrintName(), smiNone, smbOK);
        return;
    }
    rtl::TStringList lines;
    lines.SetText(notes);
    ReportBox(&lines, tmpl->PrintName() + " Notes:", true);
}

// Reads the checked state from the action when the item is bound to one, as SetCheckedOf writes it
// there.
bool TTemplatesDrawer::SearchWanted() const {
    auto at = FActions.find(mnuFindTemplates);
    const bool checked = at != FActions.end() ? at->second->Checked() : mnuFindTemplates->Checked();
    return FHost->TemplatesDrawerOpen() && checked;
}

void TTemplatesDrawer::ToggleFindTemplates() {
    auto at = FActions.find(mnuFindTemplates);
    // an action that checks itself has toggled already
    if (at == FActions.end() || !at->second->AutoCheck()) SetCheckedOf(mnuFindTemplates, !(at != FActions.end()
                                                                                           ? at->second->Checked()
                                                                                           : mnuFindTemplates->Checked()));
    pnlTemplateSearch->SetVisible(SearchWanted());
    if (SearchWanted()) {
        if (edtSearch->CanFocus()) edtSearch->SetFocus();
    }
}

void TTemplatesDrawer::CollapseTree() {
    tvTemplates->SetSelected(nullptr);
    const bool old = FInternalExpand;
    rtl::TScopeExit restore([&] { FInternalExpand = old; });
    // Without this, Expanding would refuse to close the groups and would remember just the last
    // one refused.
    FInternalExpand = true;
    tvTemplates->FullCollapse();
}

void TTemplatesDrawer::IconLegend() { ShowIconLegend(ilTemplates, false); }

// Leaves FLastFoundNode alone; FindClick needs both the flag and the node to continue, so clearing
// the flag is enough to start over.
void TTemplatesDrawer::SetFindNext(bool Value) {
    if (FFindNext == Value) return;
    FFindNext = Value;
    btnFind->SetCaption(Value ? "Find Next" : "Find");
}

// Searches from the first node, or onward from the last hit while Find Next is in force. A failed
// search changes neither the selection nor the last hit, so another click tries from the same
// place.
void TTemplatesDrawer::FindClick() {
    if (edtSearch->Text().empty()) return;
    ui::TTreeNode* start = nullptr;
    bool next = false;
    if (FFindNext && FLastFoundNode) {
        start = FLastFoundNode;
        next = true;
    } else {
        start = tvTemplates->Items()->GetFirstNode();
    }
    ui::TTreeNode* found = nullptr;
    {
        const bool oldInternal = FInternalExpand, oldHidden = FInternalHiddenExpand;
        rtl::TScopeExit restore([&] {
            FInternalExpand = oldInternal;
            FInternalHiddenExpand = oldHidden;
        });
        FInternalExpand = true;
        // Nodes are loaded for the search but stay closed, so the tree does not open up along the
        // way.
        FInternalHiddenExpand = true;
        found = FindTemplate(edtSearch->Text(), tvTemplates, ui::Application->MainForm(), start, next,
                             !cbMatchCase->Checked(), cbWholeWords->Checked());
    }
    if (found) {
        FLastFoundNode = found;
        SetFindNext(true);
        const bool old = FInternalExpand;
        rtl::TScopeExit restore([&] { FInternalExpand = old; });
        // The hidden flag has been restored by now, so the groups above the hit can open visibly
        // when it is selected.
        FInternalExpand = true;
        tvTemplates->SetSelected(found);
    }
    if (edtSearch->CanFocus()) edtSearch->SetFocus();
}

void TTemplatesDrawer::PopupEnable() {
    ui::TTreeNode* node = tvTemplates->Selected();
    bool g = false, p = false;
    if (FHost->TemplatesDrawerOpen()) {
        g = IsTemplateOrGroup(node);
        TTemplate* t = NodeTemplate(node);
        // The calls through t rely on g, which is true only when the node has a template.
        p = g && !t->IsReminderDialog() && !t->IsCOMObject();
        SetEnabledOf(mnuGotoDefault, !DefaultPath().empty());
        SetEnabledOf(mnuViewNotes, t && !t->GetDescription().empty());
        SetEnabledOf(mnuDefault, t != nullptr);
        // The node test is needed because, with no selection and no default, both paths are empty
        // and would compare equal.
        SetCheckedOf(mnuDefault, node && NodePath(node) == DefaultPath());
    } else {
        SetEnabledOf(mnuDefault, false);
        SetEnabledOf(mnuGotoDefault, false);
        SetEnabledOf(mnuViewNotes, false);
    }
    SetEnabledOf(mnuPreviewTemplate, p);
    SetEnabledOf(mnuCopyTemplate, p);
    // Asked without Ask, so opening the menu does not start a new document.
    SetEnabledOf(mnuInsertTemplate, g && FHost->InsertOK(false));
    SetEnabledOf(mnuFindTemplates, FHost->TemplatesDrawerOpen());
    SetEnabledOf(mnuCollapseTree, FHost->TemplatesDrawerOpen() && EnsureShared().NeedsCollapsing(tvTemplates));
    SetEnabledOf(mnuEditTemplates, CanEditTemplates());
    SetEnabledOf(mnuNewTemplate, CanEditTemplates());
}

void TTemplatesDrawer::LayoutSearchRow() {
    const ui::TFont* font = pnlTemplateSearch->Font();
    // Sized for the longer of the two captions, so switching between Find and Find Next does not
    // change the layout.
    btnFind->SetWidth(TextWidthByFont(font, "Find Next") + 10);
    btnFind->SetHeight(edtSearch->Height());
    btnFind->SetTop(0);
    btnFind->SetLeft(pnlTemplateSearch->ClientWidth() - btnFind->Width());
    edtSearch->SetBounds(0, 0, std::max(0, btnFind->Left()), edtSearch->Height());
    cbMatchCase->SetWidth(TextWidthByFont(font, cbMatchCase->Caption()) + 23);
    cbWholeWords->SetWidth(TextWidthByFont(font, cbWholeWords->Caption()) + 23);
    int h = TextHeightByFont(font, cbMatchCase->Caption());
    // Sets a minimum row height: text 13 high gives 17, while text 20 high stays 20. With an edit
    // 21 high, the first case makes the panel 38 high.
    if (h <= 16) h = 17;
    pnlTemplateSearch->SetHeight(h + edtSearch->Height());
    cbMatchCase->SetBounds(0, edtSearch->Height(), cbMatchCase->Width(), h);
    cbWholeWords->SetBounds(cbWholeWords->Left(), edtSearch->Height(), cbWholeWords->Width(), h);
    SearchRowResize();
}

// Uses the widths set by LayoutSearchRow. With check boxes 90 and 100 wide, a panel of 200 puts
// the second at 100, against the right edge; a panel of 150 is too narrow, so it goes to 90, right
// after the first, and runs past the edge instead of overlapping.
void TTemplatesDrawer::SearchRowResize() {
    btnFind->SetLeft(std::max(0, pnlTemplateSearch->ClientWidth() - btnFind->Width()));
    edtSearch->SetWidth(std::max(0, btnFind->Left()));
    const int right = pnlTemplateSearch->ClientWidth() - cbWholeWords->Width();
    if (cbMatchCase->Width() + cbWholeWords->Width() <= pnlTemplateSearch->ClientWidth())
        cbWholeWords->SetLeft(right);
    else
        cbWholeWords->SetLeft(cbMatchCase->Left() + cbMatchCase->Width());
}

// The walk starts at the parent, so Drawers is not returned even if it is a form itself. The cast
// removes the const that came in with the Drawers parameter.
ui::TCustomForm* DrawersOwningForm(const ui::TControl* Drawers, ui::TCustomForm* Self) {
    for (const ui::TControl* c = Drawers->Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<const ui::TCustomForm*>(c)) return const_cast<ui::TCustomForm*>(form);
    return Self;
}

}  // namespace zelt
