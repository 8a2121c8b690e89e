// The notes tab's actions that end a note's life as unsigned work: Sign Note Now, Add to Signature
// List, the review dialog's signing of a note, Identify Additional Signers and Delete.
#include <string>

#include "broker/Trpcb.h"
#include "chart/uInit.h"
#include "consults/fConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fAddlSigners.h"
#include "documents/fNoteDR.h"
#include "documents/fNotes.h"
#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "documents/uDocTree.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fReview.h"
#include "orders/fSignItem.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "templates/drawers/mDrawers.h"

namespace zelt {

namespace {

constexpr int64_t NT_ADDENDUM = -20;  // the IEN of an addendum not saved yet
constexpr const char* TC_NO_AUTH = "Insufficient Authorization";
constexpr const char* TC_SIGN_FAIL = "Unable to Sign Note";

// The whole text is a number other than 0; anything else names no note.
int64_t NoteIENOf(const std::string& ID) {
    // A leading minus is let through because notes not saved yet carry negative numbers. "-20"
    // gives -20, while "-", "12A" and an empty text give 0, as does a number too large for 64
    // bits.
    if (ID.empty()) return 0;
    size_t start = ID[0] == '-' ? 1 : 0;
    if (start == ID.size()) return 0;
    for (size_t i = start; i < ID.size(); ++i)
        if (ID[i] < '0' || ID[i] > '9') return 0;
    return rtl::StrToInt64Def(ID, 0);
}

// The list index of a note, found by its IEN without changing the selection; -1 when absent.
int IndexOfNote(TQBListBox* List, int64_t IEN) {
    // The number is compared as text with the first piece of each row, so "12" does not match a
    // row that starts with "123^".
    const std::string id = std::to_string(IEN);
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (Piece((*List->Items())[i], '^', 1) == id) return i;
    return -1;
}

// Without a chart frame no context change can be under way, so the answer is false.
bool ContextChanging() { return ChartFrame() && ChartFrame()->ContextChanging(); }

}  // namespace

// Needs mnuAction, and popNoteMemo from BuildPageExtras. Each action gets one item in the menu bar
// and one in the popup, and both call the same method.
void TfrmNotes::BuildSigning() {
    auto item = [this](ui::TMenuItem* Parent, const char* Name, const std::string& Caption, std::function<void()> Run) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        Parent->Add(it);
        return it;
    };
    mnuActSign = item(mnuAction, "mnuActSign", "Si&gn Note Now...", [this] { acSignExecute(); });
    mnuActSignList = item(mnuAction, "mnuActSignList", "Add to Signature &List", [this] { acAddToSignListExecute(); });
    mnuActIdentifyAddlSigners =
        item(mnuAction, "mnuActIdentifyAddlSigners", "&Identify Additional Signers", [this] { acIdentifyAddlSignersExecute(); });
    mnuActDelete = item(mnuAction, "mnuActDelete", "&Delete Progress Note...", [this] { acDeleteExecute(); });
    ui::TMenuItem* popup = popNoteMemo->Items();
    auto* line = rtl::Create<ui::TMenuItem>(this);
    line->SetName("popNoteMemoSignSep");
    line->SetCaption("-");
    popup->Add(line);
    popNoteMemoSign = item(popup, "popNoteMemoSign", "Si&gn Note Now...", [this] { acSignExecute(); });
    popNoteMemoSignList =
        item(popup, "popNoteMemoSignList", "Add to Signature &List", [this] { acAddToSignListExecute(); });
    popNoteMemoAddlSign =
        item(popup, "popNoteMemoAddlSign", "&Identify Additional Signers", [this] { acIdentifyAddlSignersExecute(); });
    popNoteMemoDelete = item(popup, "popNoteMemoDelete", "&Delete Progress Note...", [this] { acDeleteExecute(); });
    // the review dialog signs the session's notes through the tab
    SetSaveSignItem(CH_DOC, [](const std::string& ID, const std::string& ESCode) {
        if (frmNotes) frmNotes->SaveSignItem(ID, ESCode);
    });
}

// The user has been told why when the empty-note test fails, so callers just stop on false. That
// test comes first, which spares the user a question about a note that could not be signed anyway.
bool TfrmNotes::SignChecksPass(int64_t IEN) {
    if (!NoteHasText(static_cast<int>(IEN))) {
        InfoBox("This note contains no text and can not be signed.", "Empty Note", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    return ConfirmSignDespiteUncleanSave(IEN);
}

// An empty visit string is looked up from the note. Deletion passes the string in because it read
// it while the note still existed; signing passes an empty one. An addendum not saved yet has no
// record to look a visit up from.
void TfrmNotes::RemoveVOKFromChanges(const std::string& AVisitStr, int64_t ien) {
    if (ien == NT_ADDENDUM || !Changes) return;
    const std::string visit = AVisitStr.empty() ? VisitStrForNote(static_cast<int>(ien)) : AVisitStr;
    RemoveVisitEncounterFromChanges(visit);
}

// LoadNotes rebuilds the list from the host, which would lose the row of a note still being
// written. Its line is copied first, put back as row 0 under a group of its own at the top of the
// tree, and FEditingIndex is set to match. With no such note this is a plain reload.
void TfrmNotes::ReloadKeepingEditedNote() {
    const std::string editedLine =
        FEditingIndex >= 0 && FEditingIndex < lstNotes->Items()->Count() ? (*lstNotes->Items())[FEditingIndex] : "";
    // the list is made anew: no row of it is the note being written until it is put back
    if (!editedLine.empty()) FEditingIndex = -1;
    LoadNotes();
    if (editedLine.empty()) return;
    lstNotes->Items()->Insert(0, editedLine);
    uChanging = true;
    // The flag falls on every way out of the method, also when building the nodes throws.
    rtl::TScopeExit done([] { uChanging = false; });
    // Shaped like a list line so that the group node carries data as other rows do. Its second
    // piece, "Note being edited", becomes the caption.
    const std::string top = "EDIT^Note being edited^^^^^^^^^^^%^0";
    auto* group =
        static_cast<TQBTreeNode*>(tvNotes->Items()->AddFirst(tvNotes->Items()->GetFirstNode(), Piece(top, '^', 2)));
    group->SetStringData(top);
    group->SetImageIndex(IMG_TOP_LEVEL);
    group->SetSelectedIndex(IMG_TOP_LEVEL);
    auto* node = static_cast<TQBTreeNode*>(tvNotes->Items()->AddChildFirst(group, MakeNoteDisplayText(editedLine)));
    node->SetOwnedData(MakeNoteTreeObject(editedLine));
    node->SetStringData(editedLine);
    // Only a title that begins with the word counts: "Addendum to Visit" gets the addendum
    // picture, "Late Addendum" the single one.
    const int image = Piece(editedLine, '^', 2).rfind("Addendum", 0) == 0 ? IMG_ADDENDUM : IMG_SINGLE;
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    FEditingIndex = 0;
}

// ---- Sign Note Now

void TfrmNotes::acSignExecute() { SignNoteNow(); }

// A note being written is saved first, then checked, locked, authorized, signed and unlocked, and
// the list is rebuilt at the end. The note is followed by its IEN, since rows can move at a save
// or a reload.
void TfrmNotes::SignNoteNow() {
    if (lstNotes->ItemIndex() < 0) return;
    FLastNoteID = lstNotes->ItemID();
    int64_t ien = NoteIENOf(FLastNoteID);
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
        // The save can end in the note's deletion. The flag is used up here so that it does not
        // stop a later action.
        if (FDeleted) {
            FDeleted = false;
            return;
        }
        // Read again because the save may have changed FLastNoteID; the number taken before it
        // could be out of date.
        ien = NoteIENOf(FLastNoteID);
    }
    // A note with no positive number is not on the host and cannot be signed.
    if (ien <= 0) return;
    const std::string id = std::to_string(ien);
    const int index = IndexOfNote(lstNotes, ien);
    if (index < 0 || !SignChecksPass(ien)) return;
    const bool cosign = CosignDocument(static_cast<int>(ien));
    const std::string actionName = cosign ? "COSIGNATURE" : "SIGNATURE";
    const std::string caption = cosign ? "Cosign Note" : "Sign Note";
    if (!LockConsultRequestAndNote(ien)) return;
    bool released = false;
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), actionName);
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
    } else {
        // The answer is kept in ok and not acted on yet, because encounter data changed during the
        // check has to be taken over even when the signing does not go on.
        bool ok = IsOK2Sign(uVOKShow.get(), static_cast<int>(ien));
        if (VOKFrameClosing()) return;
        if (uVOKShow->FUpdated) {
            uVOKShow->CopyVOKData(*uVOKEdit);
            uVOKShow->FUpdated = false;
            lstNotesClick(this);
        }
        // The author question is asked only if the encounter check passed, and any answer but Yes
        // ends the signing.
        if (ok && !AuthorSignedDocument(static_cast<int>(ien)) &&
            InfoBox("Author has not signed, are you SURE you want to sign.\r\n" + GetTitleText(index), "Sign Note",
                    ui::MB_YESNO) != ui::IDYES)
            ok = false;
        if (ok) {
            std::string code;
            SignatureForItem(Font()->Size(), MakeNoteDisplayText((*lstNotes->Items())[index]), caption, code);
            // An empty code means that no signature was given. Nothing is signed, and the method
            // still goes on to unlock and reload.
            if (!code.empty()) {
                TActionRec signed_;
                SignDocument(signed_, static_cast<int>(ien), code);
                // The code is wiped as soon as the call returns, whether or not the host accepted
                // it.
                WipeText(code);
                if (signed_.Success) {
                    // only a signed note and its visit's encounter items leave the unsigned work
                    RemoveVOKFromChanges("", ien);
                    if (Changes && Changes->Exist(CH_DOC, id)) {
                        Changes->Remove(CH_DOC, id);
                        released = true;
                    }
                    if (frmConsults) ui::SendMessage(frmConsults->Handle(), UM_NEWORDER, ORDER_SIGN, 0);
                    lstNotesClick(this);
                } else {
                    InfoBox(signed_.Reason, TC_SIGN_FAIL, ui::MB_OK);
                }
            }
        }
    }
    // A note on the signature list keeps its lock. Not listed, signed or not: it is unlocked here.
    // Listed but not signed: it is still in Changes and stays locked. Listed and signed: it was
    // removed above, released is true, and no unlock is made here.
    if (!released && !(Changes && Changes->Exist(CH_DOC, id))) UnlockDocument(ien);
    UnlockConsultRequest(0, ien);
    ReloadKeepingEditedNote();
    // The reload has replaced the tree's nodes, so the node is found again by ID. If the note is
    // no longer shown, the first node is taken.
    ui::TTreeNode* node = tvNotes->FindPieceNode(FLastNoteID, 1, '\0');
    if (!node) node = tvNotes->Items()->GetFirstNode();
    if (node) {
        tvNotes->SetSelected(node);
        tvNotesChange(tvNotes, node);
    }
}

// ---- The signature list

void TfrmNotes::acAddToSignListExecute() {
    const int index = lstNotes->ItemIndex();
    // The note being written is left out. When none is, FEditingIndex is negative and matches no
    // row.
    if (index < 0 || index == FEditingIndex) return;
    const int64_t ien = lstNotes->ItemIEN();
    if (ien <= 0 || !SignChecksPass(ien)) return;
    const std::string actionName = CosignDocument(static_cast<int>(ien)) ? "COSIGNATURE" : "SIGNATURE";
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), actionName);
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    // the lock step has said why it was refused; an unlocked note is not signed from the list
    if (!LockConsultRequestAndNote(ien)) return;
    // The lock is kept on purpose after this, and SignNoteNow and acIdentifyAddlSignersExecute
    // look in Changes before they release it. The IEN as text is the key they search by.
    if (Changes) Changes->Add(CH_DOC, std::to_string(ien), GetTitleText(index), "", CH_SIGN_YES);
}

// Called by the review dialog for one note. An empty ESCode signs nothing but still saves the note
// if it is being written, releases the consult request and refreshes the list.
void TfrmNotes::SaveSignItem(const std::string& ItemID, const std::string& ESCode) {
    const int64_t ien = NoteIENOf(ItemID);
    if (ien == 0) return;
    // After a timeout nobody is there to answer, so the save of an open note must not stop at a
    // question.
    if (TimedOut() && FEditingIndex >= 0) FSilent = true;
    const int index = IndexOfNote(lstNotes, ien);
    if (index >= 0 && index == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
        if (FDeleted) {
            // an empty note was deleted on its save: nothing is left to sign
            FDeleted = false;
            return;
        }
        // The save may have moved the selection, and the tests below compare the selected row with
        // index.
        lstNotes->SetItemIndex(index);
    }
    if (!ESCode.empty()) {
        const std::string actionName = CosignDocument(static_cast<int>(ien)) ? "COSIGNATURE" : "SIGNATURE";
        TActionRec sts;
        ActOnDocument(sts, static_cast<int>(ien), actionName);
        if (!sts.Success) {
            InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        } else if (SignChecksPass(ien)) {
            // uVOKShow belongs to the selected note. For another note null is passed, so that its
            // signing is not judged by the wrong encounter data.
            const bool shown = index >= 0 && lstNotes->ItemIndex() == index;
            const bool ok = IsOK2Sign(shown ? uVOKShow.get() : nullptr, static_cast<int>(ien));
            if (VOKFrameClosing()) return;
            if (shown && uVOKShow->FUpdated) {
                uVOKShow->CopyVOKData(*uVOKEdit);
                uVOKShow->FUpdated = false;
                lstNotesClick(this);
            } else if (FEditingIndex < 0) {
                // a note still being written keeps its encounter data
                uVOKEdit->Clear();
            }
            if (ok) {
                TActionRec signed_;
                SignDocument(signed_, static_cast<int>(ien), ESCode);
                if (!signed_.Success) InfoBox(signed_.Reason, TC_SIGN_FAIL, ui::MB_OK);
            }
        }
    }
    UnlockConsultRequest(0, ien);
    // The page is rebuilt only when the signed note is the selected one and the chart is not
    // moving to another context. Signing several notes in a row thus leaves the view alone for the
    // others.
    if (index >= 0 && lstNotes->ItemIndex() == index && !ContextChanging()) {
        FLastNoteID = std::to_string(ien);
        ReloadKeepingEditedNote();
        if (ui::TTreeNode* node = tvNotes->FindPieceNode(FLastNoteID, 1, '\0')) {
            tvNotes->SetSelected(node);
            tvNotesChange(tvNotes, node);
        }
    }
}

// ---- Additional signers

void TfrmNotes::acIdentifyAddlSignersExecute() {
    if (lstNotes->ItemIndex() < 0) return;
    const std::string id = lstNotes->ItemID();
    const int64_t ien = NoteIENOf(id);
    if (ien <= 0) return;
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        // Either a failed save or a note deleted by its save ends the action, and the flag is
        // cleared for both.
        if (!saved || FDeleted) {
            FDeleted = false;
            return;
        }
        FLastNoteID = id;
        LoadNotes();
        if (ui::TTreeNode* node = tvNotes->FindPieceNode(id, 1, '\0')) {
            tvNotes->SetSelected(node);
            tvNotesChange(tvNotes, node);
        }
    }
    const int index = IndexOfNote(lstNotes, ien);
    if (index < 0) return;
    // 0 means that this user may change neither the signers nor the cosigner, so the method stops
    // before a lock is taken.
    const int sigAction = SignersTheUserMayChange(static_cast<int>(ien));
    if (sigAction == 0) return;
    if (!LockConsultRequestAndNote(ien)) return;
    // Remembered before the dialog opens, as it decides at the end whether the lock belongs to the
    // signature list and has to stay.
    const bool listed = Changes && Changes->Exist(CH_DOC, id);
    TSignerList signers;
    const std::string line = (*lstNotes->Items())[index];
    SelectAdditionalSigners(Font()->Size(), static_cast<int>(ien), sigAction, GetCurrentSigners(static_cast<int>(ien)),
                            signers, CT_NOTES, ListDateTime(Piece(line, '^', 3)));
    if (signers.Changed) {
        std::string whyNot;
        // For SG_BOTH this step and the cosigner step both run, and a failure here does not hold
        // back the other. whyNot is cleared in between so that the second message cannot show the
        // first reason.
        if ((sigAction == SG_ADDITIONAL || sigAction == SG_BOTH) && signers.Signers && signers.Signers->Count() > 0 &&
            !UpdateAdditionalSigners(static_cast<int>(ien), *signers.Signers, whyNot))
            InfoBox(whyNot, "Unable to Identify Additional Signers", ui::MB_OK | ui::MB_ICONWARNING);
        whyNot.clear();
        if ((sigAction == SG_COSIGNER || sigAction == SG_BOTH) &&
            !ChangeCosigner(static_cast<int>(ien), signers.Cosigner, whyNot))
            InfoBox(whyNot, "Unable to Change Cosigner", ui::MB_OK | ui::MB_ICONWARNING);
    }
    lstNotesClick(this);
    if (!listed) UnlockDocument(ien);
    UnlockConsultRequest(0, ien);
}

// ---- Delete

bool TfrmNotes::acDeleteExecute(bool Silent) {
    // Returns true only when the note is gone and the page is back to reading. The questions and
    // checks come before the lock, and the editor's state is given up only just before the host is
    // called.
    const int index = lstNotes->ItemIndex();
    if (index < 0) return false;
    // the note chosen now is the one deleted, whatever is selected by then
    const int64_t ien = NoteIENOf(lstNotes->ItemID());
    const std::string id = std::to_string(ien);
    if (frmRemDlg) {
        frmRemDlg->btnCancelClick();
        // A dialog still there after its cancel means that the user chose to keep it, so the note
        // stays as well.
        if (frmRemDlg) return false;
    }
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), "DELETE RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return false;
    }
    const std::string reason = SelectDeleteReason(static_cast<int>(ien));
    if (reason == "CANCEL") return false;
    // Silent leaves out this question alone. No is the default button, so pressing Enter by habit
    // deletes nothing.
    if (!Silent && InfoBox(GetTitleText(index) + "\r\n\r\nDelete this progress note?", "Confirm Deletion",
                           ui::MB_YESNO | ui::MB_DEFBUTTON2) != ui::IDYES)
        return false;
    // Taken before the lock, because letGo must not release one that the signature list holds.
    // Numbers of 0 or below stand for notes the host does not have, which need no lock.
    const bool listed = ien > 0 && Changes && Changes->Exist(CH_DOC, id);
    if (ien > 0 && !LockConsultRequestAndNote(ien)) return false;
    auto letGo = [&] {
        if (ien > 0 && !listed) UnlockDocument(ien);
    };
    if (ien > 0 && JustifyDocumentDelete(static_cast<int>(ien)))
        InfoBox("This document will now be RETRACTED.  As Such, it has been removed\r\n"
                " from public view, and from typical Releases of Information,\r\n"
                " but will remain indefinitely discoverable to HIMS.\r\n\r\n",
                "Retraction Notice", ui::MB_OK);
    // Text in the editor is saved before the editor is emptied further down. If the save fails,
    // the deletion is given up and the lock is released through letGo.
    if (FEditingIndex >= 0 && !FConfirmed && HoldsText(memNewNote->Text())) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) {
            letGo();
            return false;
        }
    }
    // Kept so that a refusal by the host can put the editing state back.
    const int editing = FEditingIndex;
    FEditingIndex = -1;
    FConfirmed = false;
    // The request's number is the first piece before a semicolon: "57;X" gives 57. A reference
    // that does not start with a number gives 0, and no request is unlocked.
    const int consult = ien > 0 ? rtl::StrToIntDef(Piece(GetPackageRefForNote(static_cast<int>(ien)), ';', 1), 0) : 0;
    // Has to be read before the deletion, since the visit is looked up through the note.
    const std::string visit = ien > 0 ? VisitStrForNote(static_cast<int>(ien)) : std::string();
    TActionRec deleted;
    if (ien > 0)
        deleted = DeleteDocumentOfChanges(CH_DOC, ien, reason, GetTitleText(IndexOfNote(lstNotes, ien)));
    else
        deleted.Success = true;  // never created on the host
    if (consult > 0) UnlockConsultRequest(consult, 0);
    if (!deleted.Success) {
        FEditingIndex = editing;
        InfoBox(deleted.Reason, "Unable to Delete Note", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    if (!visit.empty()) {
        RemoveVOKFromChanges(visit, ien);
        DeleteVOK(visit);
    }
    // The editor is emptied and FLastNoteID cleared before the reload, so that LoadNotes does not
    // look for the deleted note.
    ClearEditControls();
    FLastNoteID.clear();
    LoadNotes();
    pnlWrite->SetVisible(false);
    pnlNote->SetVisible(true);
    ShowVOKControls(false);
    Drawers->DisplayDrawers(true, odTemplates, {odTemplates}, {odTemplates});
    cmdVOK->SetVisible(false);
    return true;
}

}  // namespace zelt
