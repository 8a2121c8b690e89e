// The template editor's changes: rights and copy-on-write, new and delete, moving, copying and
// sorting, dragging with its timer.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DragDrop.h"
#include "session/uCore.h"
#include "templates/dShared.h"
#include "templates/editor/fTemplateAutoGen.h"
#include "templates/editor/fTemplateEditor.h"

namespace zelt {

namespace {

// Turns clicks, keys, menu commands and drags into changes of the template objects, then rebuilds
// the tree nodes to match. A change to a folder's list of children runs in a fixed order:
// CanClone, Clone, read the template from its node again, test CanModify, change the list, Resync,
// enable Apply. Dragging, the copy buttons and paste share one path: they set FDragNode, FDropNode
// and FDropInto, and DropDragNode does the work, with FCopying marking a paste. Button states are
// computed in EnableNavControls, and the menus and the Delete key read them from the buttons
// instead of working out the rights again.
int64_t UserRUR() { return User ? User->RUR() : 0; }

// The five kinds that head a tree or a fixed branch. They count as containers but not as movable,
// so they take children yet can't be dragged, copied or deleted here.
bool IsRootType(TTemplateType t) {
    return t == TTemplateType::ttMyRoot || t == TTemplateType::ttRoot || t == TTemplateType::ttTitles ||
           t == TTemplateType::ttConsults || t == TTemplateType::ttProcedures;
}

}  // namespace

// Accepts a null template, so callers can pass the result of NodeTemplate straight in. The drag
// start, the copy commands and the delete, up and down buttons all depend on this answer.
bool TfrmTemplateEditor::Movable(const TTemplate* Template) {
    if (!Template) return false;
    const TTemplateType t = Template->RealType();
    return t == TTemplateType::ttClass || t == TTemplateType::ttDoc || t == TTemplateType::ttGroup;
}

// Decides what a drop on this node means: a container takes the template inside, while a ttDoc
// node stands for a place in its parent's list.
bool TfrmTemplateEditor::IsContainer(ui::TTreeNode* Node) const {
    TTemplate* t = NodeTemplate(Node);
    if (!t) return false;
    const TTemplateType type = t->RealType();
    return IsRootType(type) || type == TTemplateType::ttClass || type == TTemplateType::ttGroup;
}

// ---- Rights

bool TfrmTemplateEditor::IsTemplateLocked(ui::TTreeNode* Node) {
    // The order of the tests matters. AutoLock comes before the owner test, so it locks a personal
    // template too; otherwise a personal template is never locked. For a shared one, a lock on the
    // shared root, on itself or on a shared ancestor is enough, and the climb ends at the first
    // parent that is personal or has no template.
    if (!Node) return false;
    TTemplate* t = NodeTemplate(Node);
    if (!t) return false;
    if (t->AutoLock()) return true;
    if (t->PersonalOwner() != 0) return false;
    if (RootTemplate && RootTemplate->IsLocked()) return true;
    if (t->IsLocked()) return true;
    ui::TTreeNode* parent = Node->Parent();
    TTemplate* pt = NodeTemplate(parent);
    return pt && pt->PersonalOwner() == 0 ? IsTemplateLocked(parent) : false;
}

// Tells whether a change at this node may go ahead, making a copy first if needed. It makes no
// copy itself and is asked before Clone.
bool TfrmTemplateEditor::CanClone(ui::TTreeNode* Node) {
    TTemplate* t = NodeTemplate(Node);
    if (!t) return false;
    // In the shared tree templates are changed in place, so the answer is yes here, and the real
    // test of rights is the CanModify call that follows Clone in the callers.
    if (Node->TreeView() == tvShared) return true;
    if (t->IsCOMObject() || !t->FileLink().empty()) return false;
    ui::TTreeNode* n = Node;
    // Climbs to the nearest node the user owns, or to the top node if there is none, and lets that
    // template decide. For a shared template two levels below the user's own folder, the folder's
    // CanModify is the answer.
    while (n->Parent()) {
        TTemplate* nt = NodeTemplate(n);
        if (nt && nt->PersonalOwner() == UserRUR()) break;
        n = n->Parent();
    }
    TTemplate* owner = NodeTemplate(n);
    return owner && owner->CanModify();
}

// Gives the user her own copy of the template at a personal node. The result is true only when a
// copy was made at this node; false also covers a template she already owns, so callers go on to
// test CanModify instead of stopping on false.
bool TfrmTemplateEditor::Clone(ui::TTreeNode* Node) {
    if (!Node || Node->TreeView() != tvPersonal) return false;
    TTemplate* old = NodeTemplate(Node);
    if (!old || old->PersonalOwner() == UserRUR()) return false;
    TTemplate* parentTmpl = nullptr;
    if (ui::TTreeNode* parent = Node->Parent()) {
        if (!CanClone(parent)) return false;
        // The parent is copied first, up to the first folder the user owns, because the copy must
        // be put in a list she may change. The parent's template is read again afterwards, as its
        // node may now hold a copy.
        Clone(parent);
        parentTmpl = NodeTemplate(parent);
        if (!parentTmpl || !parentTmpl->CanModify()) return false;
    }
    btnApply->SetEnabled(true);
    TTemplate* copy = old->Clone(UserRUR());
    // The same object coming back means no copy was made, so the node keeps its data and its
    // registration.
    if (copy == old) return false;
    old->RemoveNode(Node);
    // the original is not the user's: it stays where others use it, nothing to delete on the host
    Node->SetData(copy);
    // The node's data and the templates' node lists must agree, since Resync finds the nodes to
    // rebuild through those lists. That is why the node leaves the old template's list and joins
    // the copy's in the same step.
    copy->AddNode(Node);
    auto* qn = static_cast<TQBTreeNode*>(Node);
    qn->SetStringData(copy->ID() + "^" + copy->PrintName());
    // Swaps the copy in for the original in the parent's list, so the folder and the node below it
    // name the same object.
    if (parentTmpl) parentTmpl->ReplaceChild(old, copy);
    tvPersonal->Invalidate();
    ShowTemplateType(copy);
    return true;
}

// The single rule for drags, button copies, pastes and moves out of a folder. It changes nothing,
// so it can be asked on each mouse move and whenever buttons are updated.
bool TfrmTemplateEditor::AllowMove(ui::TTreeNode* ADropNode, ui::TTreeNode* ADragNode) {
    if (!ADropNode || !ADragNode) return false;
    TTemplate* target = NodeTemplate(ADropNode);
    TTemplate* dragged = NodeTemplate(ADragNode);
    if (!target || !dragged) return false;
    if (IsTemplateLocked(ADropNode) || !Movable(dragged)) return false;
    // A template may appear only once in a folder. Moving it within its present folder skips this
    // test, because it is naturally there already; a paste does not skip it, so pasting into the
    // folder it was copied from is refused.
    if (FCopying || (ADragNode->Parent() && ADragNode->Parent() != ADropNode)) {
        const std::vector<TTemplate*>& items = target->GetItems();
        if (std::find(items.begin(), items.end(), dragged) != items.end()) return false;
    }
    // Dropping a folder on another node of the same template would put it inside itself, so
    // templates are compared here, not nodes.
    if (target == dragged) return false;
    // no cycle: wherever the target shows, none of its ancestors may be the dragged template
    const rtl::TStringList& nodes = target->Nodes();
    std::vector<ui::TTreeNode*> shown;
    for (int i = 0; i < nodes.Count(); ++i) shown.push_back(static_cast<ui::TTreeNode*>(nodes.Objects(i)));
    // With no registered nodes, the drop node itself is the one place to check.
    if (shown.empty()) shown.push_back(ADropNode);
    // Each climb stops below the top node, which is left uncompared. Example: with A holding B,
    // dragging A onto B is refused, because the climb from B meets A.
    for (ui::TTreeNode* n : shown)
        for (ui::TTreeNode* up = n; up && up->Parent(); up = up->Parent())
            if (NodeTemplate(up) == dragged) return false;
    return true;
}

// Rebuilds the nodes of the given templates in both trees after their lists changed. Node pointers
// held by a caller may be stale afterwards, which is why callers find the moved or new node again
// by its template. Null entries are skipped.
void TfrmTemplateEditor::Resync(const std::vector<TTemplate*>& List) {
    std::map<std::string, std::pair<ui::TTreeNode*, TTemplate*>> byKey;
    std::unordered_set<const ui::TTreeNode*> taken;
    for (TTemplate* t : List) {
        if (!t) continue;
        const rtl::TStringList& nodes = t->Nodes();
        for (int i = 0; i < nodes.Count(); ++i) {
            auto* n = static_cast<ui::TTreeNode*>(nodes.Objects(i));
            // A node is taken once, even when a template is listed twice.
            if (!taken.insert(n).second) continue;
            char level[8];
            // The level is padded with zeros so that the map's text order is also the numeric
            // order: "0002" sorts before "0010", whereas plain "10" would sort before "2".
            std::snprintf(level, sizeof level, "%04d", n->Level());
            byKey[std::string(level) + "^" + nodes[i]] = {n, t};
        }
    }
    {
        // one batch per tree: its rows are settled once, after every node is rebuilt
        std::unique_ptr<TdmodShared::TResyncBatch> batch[2];
        // upper levels first: a rebuilt parent replaces the nodes below it
        for (auto& [key, entry] : byKey) {
            auto [node, t] = entry;
            // Rebuilding a parent may already have replaced this node. The template's own list is
            // asked before the pointer is used, so a node that has gone is skipped.
            if (!t->HasNode(node)) continue;
            auto* tree = static_cast<TQBTreeView*>(node->TreeView());
            const int side = tree->Tag();
            ui::TCheckBox* hide = side == ttShared ? cbShHide : cbPerHide;
            // the node's own text and picture follow the template too
            node->SetText(t->PrintName());
            node->SetCut(!t->Active());
            // A batch is made only for a tree that has a node to rebuild. Both batches end with
            // this block, before the selection is read below.
            if (!batch[side]) batch[side] = std::make_unique<TdmodShared::TResyncBatch>(*dmodShared, tree);
            batch[side]->Resync(node, !hide->Checked(), FEmptyCount[side]);
            const int icon = dmodShared->ImgIdx(node);
            node->SetImageIndex(icon);
            node->SetSelectedIndex(icon);
        }
    }
    EnableNavControls();
    // The properties shown must follow the rebuilt selection, so the change handler is run
    // directly. If nothing is selected in the current tree, the first personal node is selected.
    if (FCurTree && FCurTree->Selected()) tvTreeChange(FCurTree, FCurTree->Selected());
    else if (ui::TTreeNode* first = tvPersonal->Items()->GetFirstNode()) tvPersonal->SetSelected(first);
    // The rebuild may have released the node marked for copying, so the mark is dropped; after any
    // change the user has to copy again.
    FCopyNode = nullptr;
}

// Only turns Apply on. An unchanged template never turns it off, since another one may still have
// changes.
void TfrmTemplateEditor::UpdateApply(TTemplate* Template) {
    if (!btnApply->Enabled() && Template && Template->Changed()) btnApply->SetEnabled(true);
}

// Sets the buttons of the current tree's side from its selection, plus the New button. It reads
// both trees, because the copy button also depends on what is selected on the other side.
void TfrmTemplateEditor::EnableNavControls() {
    if (!FCurTree) {
        btnNew->SetEnabled(false);
        return;
    }
    const int side = FCurTree->Tag();
    const int other = 1 - side;
    ui::TTreeNode* node = FCurTree->Selected();
    TTemplate* t = NodeTemplate(node);
    ui::TControl** controls = FTreeControl[side];
    if (node && Movable(t)) {
        controls[tcDel]->SetEnabled(true);
        ui::TTreeNode* parent = node->Parent();
        ui::TTreeNode* grand = parent ? parent->Parent() : nullptr;
        // The first child can still go up and the last one down when the grandparent would take
        // it: MoveNode then moves it out of its folder.
        const bool intoGrand = grand && AllowMove(grand, node);
        // Focus is read before the buttons change, because a disabled button can't keep it. It
        // then passes to the opposite arrow, so a keyboard user who reaches the end of the list
        // stays on the pair.
        const bool wasUpFocused = static_cast<ui::TWinControl*>(controls[tcUp])->Focused();
        const bool wasDownFocused = static_cast<ui::TWinControl*>(controls[tcDown])->Focused();
        controls[tcUp]->SetEnabled(node->getPrevSibling() != nullptr || intoGrand);
        controls[tcDown]->SetEnabled(node->getNextSibling() != nullptr || intoGrand);
        if (wasUpFocused && !controls[tcUp]->Enabled() && controls[tcDown]->Enabled())
            static_cast<ui::TWinControl*>(controls[tcDown])->SetFocus();
        if (wasDownFocused && !controls[tcDown]->Enabled() && controls[tcUp]->Enabled())
            static_cast<ui::TWinControl*>(controls[tcUp])->SetFocus();
        bool copy = false;
        if (FTreeControl[other][tcDel]->Visible()) {
            ui::TTreeNode* target = Tree(other)->Selected();
            if (target) {
                TTemplate* tt = NodeTemplate(target);
                // A ttDoc template can't hold children, so the copy would go into its folder, and
                // that is the target to test.
                if (tt && tt->RealType() == TTemplateType::ttDoc) target = target->Parent();
                copy = target && AllowMove(target, node);
            }
        }
        controls[tcCopy]->SetEnabled(copy);
        controls[tcLbl]->SetEnabled(copy);
    } else {
        // The five entries run from tcDel to tcCopy. With nothing movable selected, such as a
        // root, all of them go off.
        for (int c = 0; c < 5; ++c) controls[c]->SetEnabled(false);
    }
    // Depends on the tree, not on the node, so New stays available when a root is selected.
    btnNew->SetEnabled(EditableTree(FCurTree));
}

void TfrmTemplateEditor::TemplateLocked(TTemplate* Template) {
    Resync({Template});
    InfoBox("Template " + Template->PrintName() + " is currently being edited by another user.", "", ui::MB_OK);
}

// ---- The change protocol

TTemplate* TfrmTemplateEditor::StartChange(bool& Cloned) {
    // Common start of an edit to the selected template. It gives nullptr while FUpdating is set,
    // without a selection, or without the right to change. Cloned tells the caller that the node
    // now holds a new copy.
    Cloned = false;
    if (FUpdating || !FCurTree || !FCurTree->Selected()) return nullptr;
    ui::TTreeNode* node = FCurTree->Selected();
    if (!CanClone(node)) return nullptr;
    Cloned = Clone(node);
    // Read after Clone, since the node may now hold the copy; a pointer taken earlier would still
    // name the original.
    TTemplate* t = NodeTemplate(node);
    if (!t || !t->CanModify()) return nullptr;
    return t;
}

// Both trees are redrawn because the same template object can show in each of them.
void TfrmTemplateEditor::RedrawTrees() {
    tvShared->Invalidate();
    tvPersonal->Invalidate();
}

void TfrmTemplateEditor::SetNodeImages(TTemplate* Template) {
    const rtl::TStringList& nodes = Template->Nodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        auto* n = static_cast<ui::TTreeNode*>(nodes.Objects(i));
        const int icon = dmodShared->ImgIdx(n);
        n->SetImageIndex(icon);
        n->SetSelectedIndex(icon);
    }
    RedrawTrees();
}

// ---- New, generate and delete

void TfrmTemplateEditor::btnNewClick(rtl::TObject*) {
    if (!FCurTree || !FCurTree->Selected() || !EditableTree(FCurTree)) return;
    ui::TTreeNode* selected = FCurTree->Selected();
    TTemplate* selT = NodeTemplate(selected);
    if (!selT) return;
    // A ttDoc template gets the new one beside it, in its folder; any other selected node gets it
    // inside.
    ui::TTreeNode* container = selT->RealType() == TTemplateType::ttDoc ? selected->Parent() : selected;
    if (!container || !CanClone(container)) return;
    Clone(container);
    TTemplate* ct = NodeTemplate(container);
    if (!ct || !ct->CanModify()) return;
    // When the container is the selected node itself, Clone may have changed its template, so the
    // earlier pointer is read again.
    selT = NodeTemplate(selected);
    // Inside a folder the new template goes to the top. Beside a ttDoc template it goes just after
    // it: with the selected one at index 2, the position is 3.
    const int position = container == selected ? 0 : ct->IndexOfChild(selT) + 1;
    // An empty owner makes the template shared; otherwise it carries the user's number.
    const std::string owner = FCurTree == tvShared ? "" : std::to_string(UserRUR());
    TTemplate* made = FImportingFromXML && FXMLTemplateElement ? TTemplate::CreateFromXML(FXMLTemplateElement, owner)
                                                               : AddTemplate("0^T^A^New Template^^^" + owner);
    // an imported inactive template stays in sight
    if (FImportingFromXML && !made->Active()) {
        ui::TCheckBox* hide = FCurTree == tvShared ? cbShHide : cbPerHide;
        if (hide->Checked()) hide->SetChecked(false);
    }
    made->BackupItems();
    btnApply->SetEnabled(true);
    ct->InsertChild(position, made);
    Resync({ct});
    ui::TTreeNode* now = FCurTree->Selected();
    // The selection may still be on the old node after the rebuild, so the expected spot is tried
    // first: the next sibling of a ttDoc node, or the first child of an expanded folder.
    if (NodeTemplate(now) != made) {
        ui::TTreeNode* pick = nullptr;
        TTemplate* nowT = NodeTemplate(now);
        if (now && nowT && nowT->RealType() == TTemplateType::ttDoc) {
            pick = now->getNextSibling();
        } else if (now) {
            now->Expand(false);
            pick = now->getFirstChild();
        }
        // the new node by its template, wherever the rebuild put it
        if (!pick || NodeTemplate(pick) != made)
            for (ui::TTreeNode* n = container->getFirstChild(); n; n = n->getNextSibling())
                if (NodeTemplate(n) == made) pick = n;
        if (pick) FCurTree->SetSelected(pick);
    }
    // Also the sign of success for mnuAutoGenClick, since this method returns nothing and leaves
    // early in several cases.
    FBtnNewNode = FCurTree->Selected();
    // During the first show the request to focus the name box is only noted in FFocusName, not
    // carried out here.
    if (FFirstShow) {
        FFocusName = true;
    } else if (edtName->CanFocus()) {
        edtName->SetFocus();
        edtName->SelectAll();
    }
}

void TfrmTemplateEditor::mnuAutoGenClick(rtl::TObject*) {
    dmodShared->LoadDNXObjects();
    UpdatePersonalObjects();
    std::string name, text;
    GetAutoGenText(name, text, PersonalObjects());
    if (name.empty() || text.empty()) return;
    ui::TTreeNode* before = FBtnNewNode;
    // Cleared so that a value after btnNewClick can only come from that call. If no template was
    // made, the earlier node is put back.
    FBtnNewNode = nullptr;
    btnNewClick(btnNew);
    if (!FBtnNewNode) {
        FBtnNewNode = before;
        return;
    }
    if (TTemplate* t = NodeTemplate(FBtnNewNode)) {
        t->SetPrintName(name);
        t->SetBoilerplate(text);
        ShowInfo(FBtnNewNode);
        edtNameOldChange(edtName);
    }
}

// Recognises a template that was added and never filled in, which can be deleted without a
// question. The name must match the one btnNewClick gives, and an empty ID counts like "0".
bool TfrmTemplateEditor::AutoDel(TTemplate* Template) {
    if (!Template) return false;
    return (Template->ID() == "0" || Template->ID().empty()) && Template->PrintName() == "New Template" &&
           Template->GetBoilerplate().empty();
}

void TfrmTemplateEditor::sbDeleteClick(rtl::TObject*) {
    // A node without a parent has no list to be taken from, so top nodes are never deleted.
    if (!FCurTree || !FCurTree->Selected() || !FCurTree->Selected()->Parent()) return;
    ui::TTreeNode* node = FCurTree->Selected();
    ui::TTreeNode* parent = node->Parent();
    TTemplate* t = NodeTemplate(node);
    if (!t) return;
    if (!AutoDel(t)) {
        const std::string question = "Are you sure you want to delete the \"" + node->Text() + "\" Template?";
        // An active template gets the longer question, with Ignore as the way to inactivate it and
        // leave it in place. An inactive one gets a plain yes or no.
        if (t->Active() && cbActive->Checked()) {
            const ui::TModalResult answer = ui::MessageDlg(
                "Once you delete a template you may not be able to retrieve it.\r\n"
                "Rather than deleting, you may want to inactivate a template instead.\r\n"
                "You may inactivate this template by pressing the Ignore button now.\r\n" +
                    question,
                ui::mtConfirmation, ui::mbYes | ui::mbNo | ui::mbIgnore, 0);
            if (answer == ui::mrIgnore) {
                cbActive->SetChecked(false);
                return;
            }
            if (answer != ui::mrYes) return;
        } else if (InfoBox(question, "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
            return;
        }
    }
    // Deleting changes the parent's list, so it is the parent that is copied and must be
    // modifiable, not the template being deleted.
    if (!CanClone(parent)) return;
    Clone(parent);
    TTemplate* pt = NodeTemplate(parent);
    if (!pt || !pt->CanModify()) return;
    btnApply->SetEnabled(true);
    pt->RemoveChild(t);
    MarkDeleted(t);
    Resync({pt});
    if (FCurTree) tvTreeChange(FCurTree, FCurTree->Selected());
}

// The button's state holds the rule, so the menu command does nothing when the button is hidden or
// disabled.
void TfrmTemplateEditor::mnuNodeDeleteClick(rtl::TObject*) {
    if (!FCurTree) return;
    ui::TControl* del = FTreeControl[FCurTree->Tag()][tcDel];
    if (del->Visible() && del->Enabled()) sbDeleteClick(del);
}

void TfrmTemplateEditor::tvTreeKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
    // Ctrl alone is taken here; combinations with Alt or Shift fall through. Key is set to 0 only
    // when it was used, so other keys keep their usual effect.
    if ((Shift & ui::ssCtrl) && !(Shift & (ui::ssAlt | ui::ssShift))) {
        if (TreeCtrlKey(Key)) Key = 0;
        return;
    }
    if (Key != ui::VK_DELETE) return;
    ui::TControl* del = FTreeControl[SideOf(Sender)][tcDel];
    if (del->Visible() && del->Enabled()) {
        sbDeleteClick(del);
        Key = 0;
    }
}

// ---- Dragging

void TfrmTemplateEditor::tvTreeDragging(rtl::TObject*, ui::TTreeNode* Node, bool& CanDrag) {
    // For a node that can't be moved FDragNode becomes null, and tvTreeDragOver and DropDragNode
    // then refuse.
    CanDrag = Movable(NodeTemplate(Node));
    FDragNode = CanDrag ? Node : nullptr;
}

// Clears what the last drag left, so the hover count starts from zero, and runs the scroll timer
// until tvTreeEndDrag stops it.
void TfrmTemplateEditor::tvTreeStartDrag(rtl::TObject*) {
    FDropNode = nullptr;
    FLastDropNode = nullptr;
    FDragOverCount = 0;
    tmrAutoScroll->SetEnabled(true);
}

void TfrmTemplateEditor::tvTreeEndDrag(rtl::TObject*) { tmrAutoScroll->SetEnabled(false); }

bool TfrmTemplateEditor::tvTreeDragOver(TQBTreeView* Sender, rtl::TObject* Source, int X, int Y) {
    // Cleared first, so that away from any node the timer finds nothing to scroll. A node that
    // refuses the drop stays in FDropNode, which keeps scrolling and hover expansion working over
    // it.
    FDropNode = nullptr;
    if (!dynamic_cast<ui::TTreeView*>(Source) || !FDragNode) return false;
    FDropNode = Sender->GetNodeAt(X, Y);
    if (!EditableTree(Sender) || !FDropNode) return false;
    FDropInto = IsContainer(FDropNode);
    ui::TTreeNode* target = FDropInto ? FDropNode : FDropNode->Parent();
    return AllowMove(target, FDragNode);
}

// Carries out a drop, button copy or paste from FDragNode, FDropNode and FDropInto, which the
// caller must set first. All checks of the target come before the first change to a list.
void TfrmTemplateEditor::DropDragNode() {
    if (!FDragNode || !FDropNode || FDragNode == FDropNode) return;
    TTemplate* item = NodeTemplate(FDragNode);
    if (!item) return;
    ui::TTreeNode* targetNode = FDropInto ? FDropNode : FDropNode->Parent();
    TTemplate* target = NodeTemplate(targetNode);
    if (!target) return;
    // Position 0 is the top of the folder. Dropping on a ttDoc node takes that node's index, so
    // the template lands just before it; -1 means the node is not in the list, and the drop is
    // refused.
    int position = FDropInto ? 0 : target->IndexOfChild(NodeTemplate(FDropNode));
    if (!AllowMove(targetNode, FDragNode) || position < 0) return;
    ui::TTreeNode* oldParentNode = FDragNode->Parent();
    TTemplate* oldParent = NodeTemplate(oldParentNode);
    if (target != oldParent && target->IndexOfChild(item) >= 0) {
        InfoBox(target->PrintName() + " already contains the " + item->PrintName() + " template.", "Error",
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (!CanClone(targetNode)) return;
    Clone(targetNode);
    target = NodeTemplate(targetNode);
    if (!target || !target->CanModify()) return;
    // a move within one tree; between the trees or by paste the template is also kept where it was
    bool moved = false;
    // Copying the target may also have copied the old parent, if that lies above it, so the old
    // parent is read again from its node.
    oldParent = NodeTemplate(oldParentNode);
    // The template leaves its old folder only when both nodes are in the same tree, this is no
    // paste, and the old folder may be changed. Otherwise both folders end up holding the same
    // template object.
    if (oldParent && oldParent->IndexOfChild(item) >= 0 && FDragNode->TreeView() == FDropNode->TreeView() &&
        !FCopying && CanClone(oldParentNode)) {
        Clone(oldParentNode);
        oldParent = NodeTemplate(oldParentNode);
        if (oldParent && oldParent->CanModify()) {
            oldParent->RemoveChild(item);
            moved = true;
        }
    }
    // Removing the item can shift the drop node. In A, B, C, D with A dropped on C, the position
    // was 2; without A, C is at 1, and inserting there gives B, A, C, D.
    if (moved && oldParent == target && position > 0) position = target->IndexOfChild(NodeTemplate(FDropNode));
    if (position < 0) position = 0;
    target->InsertChild(position, item);
    if (FDropNode->TreeView() == tvShared) {
        // A template placed in the shared tree stops being personal: owner 0 marks it as shared
        // wherever it shows, so the personal tree is redrawn as well.
        item->SetPersonalOwner(0);
        tvPersonal->Invalidate();
    }
    auto* dragTree = static_cast<TQBTreeView*>(FDragNode->TreeView());
    ui::TTreeNode* dragNode = FDragNode;
    dragTree->SetSelected(dragNode);
    if (dragTree->CanFocus()) dragTree->SetFocus();
    std::vector<TTemplate*> sync;
    // The old folder needs rebuilding only if the template really left it for another one. Both go
    // into one Resync call, which orders their nodes by level.
    if (moved && oldParent != target) sync.push_back(oldParent);
    sync.push_back(target);
    Resync(sync);
    btnApply->SetEnabled(true);
}

void TfrmTemplateEditor::tvTreeDragDrop(TQBTreeView*) { DropDragNode(); }

// Runs on each timer tick during a drag, so the tree can scroll and open while the mouse is held
// still. It does at most one vertical step per tick, and sideways steps only when nothing else
// moved.
void TfrmTemplateEditor::tmrAutoScrollTimer(rtl::TObject*) {
    if (!FDropNode) return;
    auto* tree = static_cast<TQBTreeView*>(FDropNode->TreeView());
    const int x = FDragX, y = FDragY;
    bool scrolled = false, expanded = false, repaint = false;
    ui::TTreeNode* first = tree->Items()->GetFirstNode();
    // Holding over the top row brings in the row above, unless it is already the first node.
    if (FDropNode == tree->TopItem() && FDropNode != first) {
        if (ui::TTreeNode* prev = FDropNode->GetPrevVisible()) {
            tree->SetTopItem(prev);
            scrolled = true;
        }
    } else if (y < tree->ClientHeight() && tree->ClientHeight() - y < 16 && FDropNode->GetNextVisible()) {
        // Within 16 pixels of the lower edge the view moves down one row: with a height of 200, y
        // = 190 leaves 10 and scrolls.
        const std::vector<ui::TTreeNode*> rows = tree->VisibleNodes();
        ui::TTreeNode* top = tree->TopItem();
        auto at = std::find(rows.begin(), rows.end(), top);
        if (at != rows.end() && at + 1 != rows.end()) {
            tree->SetTopItem(*(at + 1));
            scrolled = true;
        }
    }
    if (FDropNode == FLastDropNode) {
        const bool onButton = (tree->GetHitTestInfoAt(x, y) & ui::TTreeView::htOnButton) != 0;
        if (FDropNode->HasChildren() && !FDropNode->Expanded() && onButton) {
            // A closed folder opens on the fifth tick in a row over its expand button; ticks one
            // to four only count. Leaving the button or the node starts the count again.
            if (++FDragOverCount > 4) {
                // The top row is remembered and put back, so that expanding doesn't shift the rows
                // under the pointer.
                ui::TTreeNode* top = tree->TopItem();
                FDropNode->Expand(false);
                if (top) tree->SetTopItem(top);
                FDragOverCount = 0;
                expanded = true;
            }
        } else {
            FDragOverCount = 0;
        }
        if (!scrolled && !expanded) {
            if (tree->HorzScrollPos() > 0 && x < 16) {
                tree->SetHorzScrollPos(std::max(0, tree->HorzScrollPos() - 16));
                scrolled = true;
            } else if (tree->ClientWidth() - x < 16) {
                tree->SetHorzScrollPos(tree->HorzScrollPos() + 16);
                scrolled = true;
            }
        }
    } else {
        ui::TTreeNode* last = tree->Items()->Count() ? tree->Items()->Item(tree->Items()->Count() - 1) : nullptr;
        repaint = FDropNode == last || FLastDropNode == last;
        FLastDropNode = FDropNode;
        FDragOverCount = 0;
    }
    if (scrolled || expanded || repaint) {
        // the rows moved under a pointer that did not: the target answers again for where it is
        ui::RefreshDragTarget();
        tree->Invalidate();
    }
}

// ---- Copy buttons, copy and paste

void TfrmTemplateEditor::sbCopyRightClick(rtl::TObject*) {
    // Copies by imitating a drag from the shared to the personal tree. As the trees differ,
    // DropDragNode leaves the template in its old folder too. With no personal selection, the
    // first node is the target.
    ui::TTreeNode* from = tvShared->Selected();
    if (!from) return;
    if (!tvPersonal->Selected())
        if (ui::TTreeNode* first = tvPersonal->Items()->GetFirstNode()) tvPersonal->SetSelected(first);
    FDragNode = from;
    FDropNode = tvPersonal->Selected();
    if (!FDropNode) return;
    FDropInto = IsContainer(FDropNode);
    DropDragNode();
}

void TfrmTemplateEditor::sbCopyLeftClick(rtl::TObject*) {
    // The mirror of sbCopyRightClick; here DropDragNode also turns the template into a shared one.
    ui::TTreeNode* from = tvPersonal->Selected();
    if (!from) return;
    if (!tvShared->Selected())
        if (ui::TTreeNode* first = tvShared->Items()->GetFirstNode()) tvShared->SetSelected(first);
    FDragNode = from;
    FDropNode = tvShared->Selected();
    if (!FDropNode) return;
    FDropInto = IsContainer(FDropNode);
    DropDragNode();
}

void TfrmTemplateEditor::mnuNodeCopyClick(rtl::TObject*) {
    // Only the node is remembered; its template is read when pasting. A Resync in between clears
    // the mark.
    if (FCurTree) FCopyNode = FCurTree->Selected();
}

bool TfrmTemplateEditor::PasteOK() {
    if (!FCopyNode || !FPasteNode) return false;
    auto* tree = static_cast<TQBTreeView*>(FPasteNode->TreeView());
    if (!FTreeControl[tree->Tag()][tcDel]->Visible()) return false;
    const bool copying = FCopying;
    // AllowMove must judge this as a copy, which refuses a folder that already holds the template.
    // The old value returns on every way out, so asking from a menu leaves no trace.
    FCopying = true;
    rtl::TScopeExit restore([this, copying] { FCopying = copying; });
    ui::TTreeNode* target = FPasteNode;
    TTemplate* t = NodeTemplate(target);
    if (t && t->RealType() == TTemplateType::ttDoc) target = target->Parent();
    return AllowMove(target, FCopyNode);
}

void TfrmTemplateEditor::mnuNodePasteClick(rtl::TObject*) {
    if (PasteOK()) {
        FDragNode = FCopyNode;
        FDropNode = FPasteNode;
        FDropInto = IsContainer(FDropNode);
        // Keeps the original in place: without it, a paste within one tree would move the
        // template.
        FCopying = true;
        rtl::TScopeExit restore([this] { FCopying = false; });
        DropDragNode();
    }
    // Cleared whether or not the paste went through, so one copy serves one paste.
    FCopyNode = nullptr;
}

// ---- Up, down and sort

bool TfrmTemplateEditor::MoveOut(ui::TTreeNode* Node, bool Up) {
    // Moves a template from its folder into the grandparent's list, next to that folder. It
    // returns false with nothing moved when there is no grandparent, the template is already
    // there, or either folder can't be changed.
    ui::TTreeNode* parent = Node->Parent();
    ui::TTreeNode* grand = parent ? parent->Parent() : nullptr;
    if (!grand) return false;
    TTemplate* item = NodeTemplate(Node);
    TTemplate* gt = NodeTemplate(grand);
    if (!item || !gt) return false;
    if (gt->IndexOfChild(item) >= 0) {
        InfoBox(grand->Text() + " already contains the " + item->PrintName() + " template.", "Error",
                ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    if (!CanClone(parent)) return false;
    Clone(parent);
    TTemplate* pt = NodeTemplate(parent);
    if (!pt || !pt->CanModify()) return false;
    if (!CanClone(grand)) return false;
    Clone(grand);
    gt = NodeTemplate(grand);
    if (!gt || !gt->CanModify()) return false;
    const int at = gt->IndexOfChild(pt);
    pt->RemoveChild(item);
    // With the folder at index 3, moving up inserts at 3, just before it, and moving down inserts
    // at 4, just after it. The folder's index stays valid because the item is removed from a
    // different list.
    gt->InsertChild(Up ? at : (at < 0 ? -1 : at + 1), item);
    Resync({gt, pt});
    btnApply->SetEnabled(true);
    return true;
}

void TfrmTemplateEditor::MoveNode(rtl::TObject* Sender, bool Up) {
    if (!FCurTree || !FCurTree->Selected() || !FCurTree->Selected()->Parent()) return;
    ui::TTreeNode* node = FCurTree->Selected();
    ui::TTreeNode* parent = node->Parent();
    TTemplate* item = NodeTemplate(node);
    TTemplate* pt = NodeTemplate(parent);
    if (!item || !pt) return;
    const int side = SideOf(Sender);
    // With inactive templates hidden, one click should move the item past one visible neighbour,
    // so hidden ones are stepped over.
    const bool hiding = (side == ttShared ? cbShHide : cbPerHide)->Checked();
    int i = pt->IndexOfChild(item);
    if (i < 0) return;
    const int last = static_cast<int>(pt->GetItems().size()) - 1;
    const int end = Up ? 0 : last;
    bool moved = false;
    if (i != end) {
        if (!CanClone(parent)) return;
        Clone(parent);
        pt = NodeTemplate(parent);
        if (!pt || !pt->CanModify()) return;
        while (i != end) {
            const int j = Up ? i - 1 : i + 1;
            pt->ExchangeChildren(j, i);
            moved = true;
            // After the exchange the passed template sits at the item's old index. With A, hidden
            // B, C and C moving up, B is passed first and the loop goes on, then A is passed and
            // it stops: C, A, B.
            TTemplate* passed = pt->GetItems()[static_cast<size_t>(i)];
            i = j;
            if (!(hiding && !passed->Active())) break;
            // the passed template was hidden: keep going; at the end the item leaves the folder
            if (i == end) {
                // Only hidden templates lay between the item and the end, so on screen it was
                // already at the edge and leaves the folder. The nodes were rebuilt, so the item
                // is selected again by its template before MoveOut uses the selection.
                Resync({pt});
                btnApply->SetEnabled(true);
                for (ui::TTreeNode* n = parent->getFirstChild(); n; n = n->getNextSibling())
                    if (NodeTemplate(n) == item) FCurTree->SetSelected(n);
                if (FCurTree->Selected() && FCurTree->Selected()->Parent()) MoveOut(FCurTree->Selected(), Up);
                return;
            }
        }
    } else {
        // Already first or last in the list, so the only step left is out of the folder.
        MoveOut(node, Up);
        return;
    }
    if (moved) {
        Resync({pt});
        btnApply->SetEnabled(true);
    }
}

void TfrmTemplateEditor::sbMoveUpClick(rtl::TObject* Sender) { MoveNode(Sender, true); }

void TfrmTemplateEditor::sbMoveDownClick(rtl::TObject* Sender) { MoveNode(Sender, false); }

// Sorting rewrites the folder's own list, so it follows the same copy-first order as a move, and a
// shared folder in the personal tree becomes the user's copy before it is sorted.
void TfrmTemplateEditor::mnuSortClick(rtl::TObject*) {
    if (!FCurTree || !FCurTree->Selected() || !EditableTree(FCurTree)) return;
    ui::TTreeNode* node = FCurTree->Selected();
    TTemplate* t = NodeTemplate(node);
    if (!t || !node->HasChildren()) return;
    if (!CanClone(node)) return;
    Clone(node);
    t = NodeTemplate(node);
    if (!t || !t->CanModify()) return;
    t->SortChildren();
    Resync({t});
    btnApply->SetEnabled(true);
}

// ---- Menus

void TfrmTemplateEditor::popTemplatesPopup(rtl::TObject*) {
    FFromMainMenu = false;
    TQBTreeView* tree = GetTree();
    const int side = tree->Tag();
    const std::string word = side == ttShared ? "Shared" : "Personal";
    mnuCollapseTree->SetEnabled(dmodShared->NeedsCollapsing(tree));
    mnuCollapseTree->SetCaption("Collapse " + word + " &Tree");
    mnuFindTemplates->SetCaption("&Find " + word + " Templates");
    mnuFindTemplates->SetChecked(FFindOn[side]);
    ui::TControl* del = FTreeControl[side][tcDel];
    mnuNodeDelete->SetEnabled(del->Visible() && del->Enabled());
    ui::TTreeNode* node = tree->Selected();
    TTemplate* t = NodeTemplate(node);
    mnuNodeCopy->SetEnabled(Movable(t));
    mnuNodeSort->SetEnabled(IsContainer(node) && node->Count() > 1 && EditableTree(tree));
    // Must be set before PasteOK, which reads it, and it stays set for the paste command itself.
    FPasteNode = node;
    mnuNodePaste->SetEnabled(PasteOK());
    // The New button already holds the answer from EnableNavControls, so the menu items copy its
    // state.
    mnuNodeNew->SetEnabled(btnNew->Enabled());
    mnuNodeAutoGen->SetEnabled(btnNew->Enabled());
}

void TfrmTemplateEditor::mnuTemplateClick(rtl::TObject*) {
    FFromMainMenu = true;
    ui::TTreeNode* node = FCurTree ? FCurTree->Selected() : nullptr;
    if (node) {
        const int side = FCurTree->Tag();
        ui::TControl* del = FTreeControl[side][tcDel];
        mnuTDelete->SetEnabled(del->Visible() && del->Enabled());
        mnuTCopy->SetEnabled(Movable(NodeTemplate(node)));
        mnuSort->SetEnabled(IsContainer(node) && node->Count() > 1 && EditableTree(FCurTree));
        FPasteNode = node;
        mnuTPaste->SetEnabled(PasteOK());
    } else {
        // With nothing selected, the commands that need a node go off; the ones below don't depend
        // on this branch.
        for (ui::TMenuItem* mi : {mnuTDelete, mnuTCopy, mnuSort, mnuTPaste}) mi->SetEnabled(false);
    }
    mnuNewTemplate->SetEnabled(btnNew->Enabled());
    mnuAutoGen->SetEnabled(btnNew->Enabled());
    mnuFindShared->SetChecked(FFindOn[ttShared]);
    mnuFindPersonal->SetChecked(FFindOn[ttPersonal]);
    mnuShCollapse->SetEnabled(dmodShared->NeedsCollapsing(tvShared));
    mnuPerCollapse->SetEnabled(dmodShared->NeedsCollapsing(tvPersonal));
}

}  // namespace zelt
