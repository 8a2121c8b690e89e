// The notes tab's interdisciplinary links (attach, move, detach and dragging notes onto parents in
// the tree) and its printing: the selected note, several chosen notes, and choosing them.
#include <cctype>
#include <string>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNoteIDParents.h"
#include "documents/fNotePrt.h"
#include "documents/fNotes.h"
#include "documents/fPrintList.h"
#include "documents/rDNX.h"
#include "documents/uDNX.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"

namespace zelt {

namespace {

// The cast holds only while each node passed in is a TQBTreeNode. A null node gives an empty
// string, which lets NodeID be called on a missing parent, as acDetachIDNExecute does for a node
// at the top level.
std::string NodeString(ui::TTreeNode* Node) { return Node ? static_cast<TQBTreeNode*>(Node)->StringData() : ""; }
std::string NodeID(ui::TTreeNode* Node) { return Piece(NodeString(Node), '^', 1); }

// The kind of a node or row is read from its image index alone. An entry has one of two
// neighbouring images, IMG_ID_CHILD or the one after it, so the order of these constants matters
// here and in the range test of TakesEntries.
bool IsEntry(int Image) { return Image == IMG_ID_CHILD || Image == IMG_ID_CHILD + 1; }
bool IsMovable(int Image) { return Image == IMG_SINGLE || Image == IMG_SINGLE + 1 || IsEntry(Image); }
bool TakesEntries(int Image) { return Image >= IMG_SINGLE && Image <= IMG_IDPAR_ADDENDA_OPEN; }

// Replaces the first Word, in any case, by Replacement.
void ReplaceFirstNoCase(std::string& Text, const std::string& Word, const std::string& Replacement) {
    // The search runs on upper-case copies while the change is made in Text. Converting char by
    // char keeps the length, so a position found in the copy is also right in Text. The
    // replacement goes in exactly as given, and a text without the word stays unchanged.
    std::string upper = Text, word = Word;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t at = upper.find(word);
    if (at != std::string::npos) Text.replace(at, Word.size(), Replacement);
}

ui::TMenuItem* ActionItem(rtl::TComponent* Owner, ui::TMenuItem* Parent, const char* Name, ui::TAction* Action) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    item->SetName(Name);
    Parent->Add(item);
    // One action serves an item in the Action menu and another in the list's popup, so
    // UpdateActMenu sets the enabled state on the action and not on each item.
    Action->AddClient(item);
    return item;
}

// The host's reason for refusing an attach, read for a detach.
std::string DetachReason(std::string Reason) {
    // For example, "may not be attached to an ID note" becomes "may not be DETACHed from an ID
    // note": only the six matched letters are replaced, and the ending stays. A reason with
    // neither phrase is shown as it came.
    ReplaceFirstNoCase(Reason, "ATTACH", "DETACH");
    ReplaceFirstNoCase(Reason, "to an ID", "from an ID");
    return Reason;
}

}  // namespace

void TfrmNotes::BuildIDLinks() {
    acAttachIDN->OnExecute = [this](rtl::TObject*) { Guarded([this] { acAttachIDNExecute(); }); };
    acDetachIDN->OnExecute = [this](rtl::TObject*) { Guarded([this] { acDetachIDNExecute(); }); };
    mnuActAttachtoIDParent = ActionItem(this, mnuAction, "mnuActAttachtoIDParent", acAttachIDN);
    mnuActDetachFromIDParent = ActionItem(this, mnuAction, "mnuActDetachFromIDParent", acDetachIDN);
    popNoteListAttachIDN = ActionItem(this, popNoteList->Items(), "popNoteListAttachIDN", acAttachIDN);
    popNoteListDetachIDN = ActionItem(this, popNoteList->Items(), "popNoteListDetachIDN", acDetachIDN);

    // the menu items follow the selected node (tvNotesChange) or row
    auto listSelect = lvNotes->OnSelectItem;
    // The handler that was set before is kept in the capture and called first, so adding the menu
    // update doesn't replace it. Rows that lose the selection and changes made while uChanging is
    // set are skipped. Sub-item 5 is passed as the document ID, so each row needs at least six
    // sub-items.
    lvNotes->OnSelectItem = [this, listSelect](rtl::TObject* Sender, ui::TListItem* Item, bool Selected) {
        if (listSelect) listSelect(Sender, Item, Selected);
        if (!uChanging && Selected && Item) Guarded([&] { UpdateActMenu((*Item->SubItems())[5], lvNotes); });
    };

    ui::TDragEvents& drag = ui::DragEventsOf(tvNotes);
    drag.OnStartDrag = [this](rtl::TObject*) {
        Guarded([this] {
            ui::TTreeNode* node = tvNotes->Selected();
            if (FEditingIndex >= 0) {
                InfoBox("Items can not be dragged while a note is being edited.", "Item cannot be moved",
                        ui::MB_OK | ui::MB_ICONERROR);
                ui::CancelDrag();
                return;
            }
            // Group nodes, addenda and nodes whose first piece is not a number, or is 0, are never
            // dragged. This comes before CanBeAttached, which needs a real document ID.
            if (!node || node->ImageIndex() <= IMG_GROUP_OPEN || node->ImageIndex() == IMG_ADDENDUM ||
                rtl::StrToInt64Def(NodeID(node), 0) == 0) {
                ui::CancelDrag();
                return;
            }
            std::string whyNot;
            if (!CanBeAttached(NodeID(node), whyNot)) {
                InfoBox(whyNot, "Item cannot be moved", ui::MB_OK);
                ui::CancelDrag();
            }
        });
    };
    drag.OnDragOver = [this](rtl::TObject*, rtl::TObject*, int X, int Y, ui::TDragState, bool& Accept) {
        ui::TTreeNode* target = tvNotes->GetNodeAt(X, Y);
        ui::TTreeNode* dragged = tvNotes->Selected();
        // While the mouse moves, a target is judged by its image only. Whether this child and this
        // parent may really be joined is checked at the drop, in DoAttachIDChild.
        Accept = target && dragged && target != dragged && target->ImageIndex() > IMG_GROUP_OPEN &&
                 IsMovable(dragged->ImageIndex()) && TakesEntries(target->ImageIndex());
    };
    drag.OnDragDrop = [this](rtl::TObject*, rtl::TObject*, int X, int Y) {
        Guarded([&] {
            if (!uIDNotesActive) {
                ui::CancelDrag();
                return;
            }
            ui::TTreeNode* dragged = tvNotes->Selected();
            ui::TTreeNode* target = tvNotes->GetNodeAt(X, Y);
            if (!dragged || !target) return;
            // A note in editing is saved before the attach, because DoAttachIDChild reloads the
            // list. If the save fails, the drop ends with nothing attached.
            if (FEditingIndex >= 0) {
                bool saved = false;
                SaveCurrentNote(saved);
                if (!saved) return;
            }
            DoAttachIDChild(dragged, target);
        });
    };

    // The callback captures no page pointer and looks up frmNotes at each call, so a request that
    // comes while there is no notes page does nothing.
    SetRequestMultiplePrint(CT_NOTES, [](TfrmPrintList* AForm) {
        if (frmNotes) frmNotes->RequestMultiplePrint(AForm);
    });
}

void TfrmNotes::UpdateActMenu(const std::string& DocID, rtl::TObject* ListComponent) {
    int image = -1;
    if (ListComponent == tvNotes) {
        if (!tvNotes->Selected()) return;
        image = tvNotes->Selected()->ImageIndex();
    } else if (ListComponent == lvNotes) {
        if (!lvNotes->Selected()) return;
        image = lvNotes->Selected()->ImageIndex();
    }
    // A sender that is neither the tree nor the list leaves image at -1 and ends here. Every early
    // return leaves the actions in their former state.
    if (image < 0 || !uIDNotesActive) return;
    std::string whyNot;
    acDetachIDN->SetEnabled(IsEntry(image));
    // The image is tested first, so CanBeAttached is called only for a movable kind. The reason it
    // gives is dropped here; DoAttachIDChild asks again and shows it.
    acAttachIDN->SetEnabled(IsMovable(image) && CanBeAttached(DocID, whyNot));
    whyNot.clear();
    const bool receives = TakesEntries(image) && CanReceiveAttachment(DocID, whyNot);
    acAddNewEntryIDN->SetEnabled(receives);
    if (mnuActAddIDEntry) mnuActAddIDEntry->SetEnabled(receives);
}

// Saves a note being edited and selects the chosen one again in the reloaded list; false when
// the note could not be saved.
static bool SaveAndReselect(TfrmNotes& Page, bool& Deleted) {
    Deleted = false;
    if (Page.EditingIndex() < 0) return true;
    // The ID is taken before the save and the reload, since the node has to be found again by ID
    // in the tree that LoadNotes fills.
    const std::string id = Page.lstNotes->ItemID();
    bool saved = false;
    Page.SaveCurrentNote(saved);
    if (!saved) return false;
    Page.LoadNotes();
    if (ui::TTreeNode* node = Page.tvNotes->FindPieceNode(id, 1, '\0')) {
        Page.tvNotes->SetSelected(node);
        Page.tvNotesChange(Page.tvNotes, node);
    } else {
        // The save worked but the note is no longer in the tree. The result is still true, so
        // callers must test Deleted as well before they use the selected node.
        Deleted = true;
    }
    return true;
}

void TfrmNotes::acAttachIDNExecute() {
    if (!uIDNotesActive || lstNotes->ItemIndex() < 0) return;
    bool deleted = false;
    if (!SaveAndReselect(*this, deleted) || deleted) return;
    ui::TTreeNode* child = tvNotes->Selected();
    if (!child) return;
    const std::string childID = NodeID(child);
    // Only the ID strings are carried across the chooser. Parent and child are then both looked up
    // in the tree, and if either is gone nothing is attached.
    const std::string parentID = SelectParentNodeFromList(tvNotes);
    if (parentID.empty()) return;
    ui::TTreeNode* parent = tvNotes->FindPieceNode(parentID, 1, '\0');
    child = tvNotes->FindPieceNode(childID, 1, '\0');
    if (!parent || !child) return;
    tvNotes->SetSelected(parent);
    DoAttachIDChild(child, parent);
}

void TfrmNotes::DoAttachIDChild(ui::TTreeNode* AChild, ui::TTreeNode* AParent) {
    if (!AChild || !AParent) return;
    // The IDs are copied out first because the nodes can't be relied on after reloadAt has loaded
    // the notes again.
    const std::string childID = NodeID(AChild), parentID = NodeID(AParent);
    std::string refusals, whyNot;
    // Both checks run even when the first one fails, so that a single box tells the user all the
    // reasons.
    if (!CanBeAttached(childID, whyNot)) refusals += whyNot + "\r\n\r\n";
    whyNot.clear();
    if (!CanReceiveAttachment(parentID, whyNot)) refusals += whyNot;
    if (!refusals.empty()) {
        InfoBox(refusals, "Attachment failed", ui::MB_OK);
        return;
    }
    if (InfoBox("ATTACH:   " + AChild->Text() + "\r\n\r\n    TO:   " + AParent->Text() + "\r\n\r\nAre you sure?",
                "Confirm Attachment", ui::MB_YESNO | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    // An entry that already has a parent is moved, which takes a detach followed by an attach. Its
    // old parent's ID is noted now, while the node still stands under it, for use if the second
    // step fails.
    const bool move = IsEntry(AChild->ImageIndex());
    const std::string oldParentID = move ? NodeID(AChild->Parent()) : std::string();
    auto reloadAt = [this](const std::string& ID) {
        FLastNoteID = ID;
        LoadNotes();
        if (ui::TTreeNode* node = tvNotes->FindPieceNode(ID, 1, '\0')) {
            tvNotes->SetSelected(node);
            node->Expand(false);
            tvNotesChange(tvNotes, node);
        }
    };
    whyNot.clear();
    // With entry 20 under note 10 and target 30, this detaches 20 from 10, and the call below
    // attaches it to 30. If the detach fails, the attach is not tried and 20 stays where it was.
    if (move && !DetachEntryFromParent(childID, whyNot)) {
        InfoBox(DetachReason(whyNot), "Detach failed", ui::MB_OK);
        return;
    }
    whyNot.clear();
    if (AttachEntryToParent(childID, parentID, whyNot)) {
        reloadAt(parentID);
        return;
    }
    InfoBox(whyNot, "Attachment failed", ui::MB_OK);
    // A note that stood alone was never detached, so after a failed attach there is nothing to put
    // back and no reload.
    if (move) {
        // a move that could not attach puts the entry back under the parent it came from
        std::string again;
        if (AttachEntryToParent(childID, oldParentID, again))
            InfoBox("The entry was attached to its former parent note again.", "Attachment failed", ui::MB_OK);
        else
            InfoBox("The entry could not be attached to its former parent note again and now stands alone.\r\n\r\n" +
                        again,
                    "Attachment failed", ui::MB_OK | ui::MB_ICONWARNING);
        // The reload comes whether or not the entry got its old parent back, as the detach had
        // already gone through and the tree may no longer match. The entry itself is selected, not
        // the target.
        reloadAt(childID);
    }
}

void TfrmNotes::acDetachIDNExecute() {
    if (lstNotes->ItemIndex() < 0) return;
    bool deleted = false;
    if (!SaveAndReselect(*this, deleted) || deleted) return;
    ui::TTreeNode* node = tvNotes->Selected();
    if (!node) return;
    const std::string id = NodeID(node);
    std::string whyNot;
    // The check for attaching also decides about detaching, and its refusal is reworded by
    // DetachReason.
    if (!CanBeAttached(id, whyNot)) {
        InfoBox(DetachReason(whyNot), "Detach failed", ui::MB_OK);
        return;
    }
    ui::TTreeNode* parent = node->Parent();
    if (InfoBox("DETACH:   " + node->Text() + "\r\n\r\n  FROM:   " + (parent ? parent->Text() : std::string()) +
                    "\r\n\r\nAre you sure?",
                "Confirm Detachment", ui::MB_YESNO | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    // The former parent's ID must be read before LoadNotes, for it is used afterwards to select
    // and expand that note.
    const std::string parentID = NodeID(parent);
    whyNot.clear();
    if (!DetachEntryFromParent(id, whyNot)) {
        InfoBox(DetachReason(whyNot), "Detach failed", ui::MB_OK);
        return;
    }
    FLastNoteID = parentID;
    LoadNotes();
    if (ui::TTreeNode* former = tvNotes->FindPieceNode(parentID, 1, '\0')) {
        tvNotes->SetSelected(former);
        former->Expand(false);
        tvNotesChange(tvNotes, former);
    }
}

// ---- Printing

namespace {

// The note's display text as the print dialog reads it: the date, a tab, then the title.
std::string PrintTitle(const std::string& Line) {
    std::string text = MakeNoteDisplayText(Line);
    // Only the first double space becomes a tab, so "Jan 05,24  Clinic  Visit" keeps the second
    // one inside the title. A text without a double space is returned as it is.
    const size_t gap = text.find("  ");
    if (gap != std::string::npos) text.replace(gap, 2, "\t");
    return text;
}

void PrintListed(const std::string& Line, bool Batch) {
    // The sign of the ID picks the case: above 0 the note is printed, below 0 it is one not yet
    // saved, and 0 covers an empty line or a piece that is not a number.
    const int64_t ien = rtl::StrToInt64Def(Piece(Line, '^', 1), 0);
    if (ien > 0)
        PrintNote(static_cast<int>(ien), PrintTitle(Line), Batch);
    else if (ien == 0)
        InfoBox("No progress note is currently selected.", "No Note Selected", ui::MB_OK);
    else
        InfoBox("This progress note may not be printed until it is saved", "Save Progress Note", ui::MB_OK);
}

}  // namespace

void TfrmNotes::RequestPrint() {
    TfrmHSplit::RequestPrint();
    const int index = lstNotes->ItemIndex();
    // A save is needed only when the selected note is the one being edited; an edit open on
    // another note is left alone.
    if (index >= 0 && index == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
    }
    // The index is read again because saving may have changed the list. With nothing selected, an
    // empty line goes to PrintListed, which then reports that no note is selected.
    const int now = lstNotes->ItemIndex();
    PrintListed(now >= 0 ? (*lstNotes->Items())[now] : std::string(), false);
}

void TfrmNotes::RequestMultiplePrint(TfrmPrintList* AForm) {
    if (!AForm) return;
    TQBListBox* list = AForm->lbIDParents;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (!list->Selected(i)) continue;
        // the chooser's rows hold only the id and the shown text: the note's own line names its
        // date and title for the print dialog, as for a single note
        std::string line = list->Items()->Strings(i);
        const std::string id = Piece(line, '^', 1);
        if (ui::TTreeNode* node = tvNotes->FindPieceNode(id, 1, '\0')) {
            // The flag keeps selection handlers that test it, such as the one set on lvNotes,
            // quiet while the loop steps through the notes. It is cleared at once, and lstNotes is
            // then moved to the same note.
            uChanging = true;
            tvNotes->SetSelected(node);
            uChanging = false;
            lstNotes->SelectByID(id);
            const std::string& noteLine = static_cast<TQBTreeNode*>(node)->StringData();
            // The node's line is used only if its ID matches the row's. Otherwise, or when no node
            // is found, the chooser's own row is printed.
            if (Piece(noteLine, '^', 1) == id) line = noteLine;
        }
        PrintListed(line, true);
    }
}

void TfrmNotes::LstNotesToPrint() {
    if (!uIDNotesActive || lstNotes->ItemIndex() < 0) return;
    bool deleted = false;
    // An open edit is saved before the chooser appears, and a failed save or a vanished note ends
    // the request before anything is printed.
    if (!SaveAndReselect(*this, deleted) || deleted) return;
    if (!tvNotes->Selected()) return;
    const std::string parent = TfrmPrintList::SelectParentFromList(tvNotes, CT_NOTES);
    if (parent.empty()) return;
    // the printing selected each note quietly: the note the chooser ended on is shown, even when
    // its node is selected already, so that the text shown is the selected note's
    if (ui::TTreeNode* node = tvNotes->FindPieceNode(parent, 1, '\0')) {
        if (tvNotes->Selected() == node)
            tvNotesChange(tvNotes, node);
        else
            tvNotes->SetSelected(node);
    }
}

}  // namespace zelt
