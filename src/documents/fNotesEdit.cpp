// Writing notes on the notes tab: new notes, addenda and interdisciplinary entries, editing an
// existing note, the header above the editor, autosave and saving.
#include <algorithm>
#include <cctype>

#include "accessibility/QZ508StaticText.h"
#include "broker/QBNet.h"
#include "chart/fNotificationProcessor.h"
#include "chart/uInit.h"
#include "consults/fConsults.h"
#include "consults/rConsultNotes.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fNoteDR.h"
#include "documents/fNoteProps.h"
#include "documents/fNotes.h"
#include "documents/fNotesBP.h"
#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "documents/uDocCodePage.h"
#include "documents/uDocTree.h"
#include "encounter/fEncnt.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "surgery/rSurgeryNotes.h"
#include "templates/drawers/mDrawers.h"
#include "templates/fields/uQZ508ZELTCompatibility.h"
#include "templates/uTemplates.h"

namespace zelt {

namespace {

// Carries a note on the notes tab from its start through autosave to saving or discarding. The
// menu actions pass StartNewEdit, which settles a note already open; then InsertNewNote,
// InsertAddendum or LoadForEdit takes the locks, fills FEditNote and shows the note in list and
// tree. FEditingIndex ties it together: -1 when nothing is edited, else the row in lstNotes whose
// first piece is the note number. FChanged tells autosave there is text to send, and FOrderID
// remembers a consult's locked order. SaveEditedNote and ClearEditControls set the index back to
// -1.
constexpr const char* ConsultPtr = "KJY(123,";
constexpr const char* TX_NEED_VISIT = "A visit is required before creating a new progress note.";
constexpr const char* TX_NO_ALERT =
    "There is insufficient information to process this alert.\r\n"
    "Either the alert has already been deleted, or it contained invalid data.\r\n\r\n"
    "Click the NEXT button if you wish to continue processing more alerts.";
constexpr const char* TX_LOCKED = "This record is locked by an action underway on the Consults tab";
constexpr const char* TX_CREATED_UNLOCKED =
    "The note was created but could not be opened for editing. It is kept unsigned and is listed with the "
    "unsigned notes.";

std::string Upper(std::string Text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text;
}

bool StartsWithNoCase(const std::string& Text, const std::string& Prefix) {
    // A Text shorter than Prefix gives a shorter substring and so compares unequal; substr from 0
    // cannot throw, even on empty text.
    return Upper(Text.substr(0, Prefix.size())) == Upper(Prefix);
}

// Accepts a value only when the whole text was used: "12" gives 12, while "12a" stops after two
// characters and gives Default. Empty text and numbers too large for int make stoi throw, which
// also ends in Default.
int ToInt(const std::string& Text, int Default) {
    try {
        size_t used = 0;
        const int value = std::stoi(Text, &used);
        return used == Text.size() ? value : Default;
    } catch (...) {
        return Default;
    }
}

// Builds a list row for a note the host has just created, without fetching it: number, title,
// date, patient, author as "number;name", location and "new". With number 12 the row starts "12^".
// Other methods read and rewrite these pieces by position, above all 1 (number), 2 (title), 3
// (date) and 5 (author), so their order must hold.
std::string ListLineFor(int IEN, const std::string& TitleName, double DateTime, const std::string& LocationName) {
    std::string x = std::to_string(IEN) + "^" + TitleName + "^" + rtl::FloatToStr(DateTime) + "^" +
                    (Patient ? Patient->Name() : std::string()) + "^" +
                    (User ? std::to_string(User->RUR()) + ";" + User->Name() : std::string(";")) + "^" + LocationName +
                    "^new";
    // Adds eight separators after piece 7, so that the row has 15 pieces, the last eight of them
    // empty.
    for (int i = 8; i <= 15; ++i) x += "^";
    return x;
}

// Locks a document just created; when the creation or the lock failed, the consult request the
// note was for is let go and the error shown. True when the document is created and locked.
bool LockCreatedDocument(TfrmNotes& Page, TCreatedDoc& Created, const TEditNoteRec& Note) {
    // Separates a note that exists but could not be locked from one that was not created, because
    // the user needs a different message for each.
    bool createdUnlocked = false;
    if (Created.IEN > 0 && Created.ErrorText.empty()) {
        std::string lockError;
        createdUnlocked = !LockDocument(Created.IEN, lockError);
        if (createdUnlocked) Created.ErrorText = lockError;
    }
    if (Created.ErrorText.empty()) return true;
    // The callers lock the consult request before they create the note, so a failure here has to
    // give it back. ConsultPtr in PkgPtr is what marks PkgIEN as a consult request.
    if (Note.PkgIEN > 0 && Note.PkgPtr == ConsultPtr) Page.UnlockConsultRequest(Note.PkgIEN, 0);
    if (!createdUnlocked) {
        InfoBox(Created.ErrorText, "Error Creating Note", ui::MB_OK);
        return false;
    }
    // the host keeps the note: the user must know it is there, unsigned, and find it again
    InfoBox(Created.ErrorText + "\r\n\r\n" + TX_CREATED_UNLOCKED, "Note Created Unsigned",
            ui::MB_OK | ui::MB_ICONWARNING);
    Page.LoadNotes();
    return false;
}

}  // namespace

// ---- The writing parts of the page

void TfrmNotes::BuildWriting() {
    // Made before the controls and handlers, since the methods they lead to work on uVOKEdit.
    uVOKEdit = std::make_unique<TVOKData>();
    uVOKShow = std::make_unique<TVOKData>();
    bvlNewTitle = ui::Place<ui::TPanel>(this, pnlFields, "bvlNewTitle", 4, 4, 300, 17);
    bvlNewTitle->SetCaption("");
    bvlNewTitle->SetBevelOuter(ui::bvLowered);
    lblNewTitle = ui::Place<ui::TLabel>(this, bvlNewTitle, "lblNewTitle", 1, 1, 298, 15);
    lblNewTitle->SetHint("Press \"Change...\" to change the title.");
    lblRefDate = ui::Place<ui::TLabel>(this, pnlFields, "lblRefDate", 320, 6, 140, 15);
    lblRefDate->SetHint("Press \"Change...\" to change the date/time of the note.");
    stAuthor = ui::Place<ui::TLabel>(this, pnlFields, "stAuthor", 470, 6, 150, 15);
    stAuthor->SetHint("Press \"Change...\" to change the author.");
    stCosigner = ui::Place<ui::TLabel>(this, pnlFields, "stCosigner", 470, 22, 150, 15);
    stCosigner->SetHint("Press \"Change...\" to change the cosigner.");
    lblVisit = ui::Place<ui::TLabel>(this, pnlFields, "lblVisit", 4, 24, 300, 15);
    lblSubject = ui::Place<ui::TLabel>(this, pnlFields, "lblSubject", 4, 40, 45, 15);
    lblSubject->SetCaption("Subject:");
    lblSubject->SetVisible(false);
    txtSubject = ui::Place<ui::TEdit>(this, pnlFields, "txtSubject", 52, 38, 400, 19);
    txtSubject->SetMaxLength(80);
    txtSubject->SetVisible(false);
    // Runs for changes made by code as well as by typing. Methods that fill the field themselves
    // therefore set FChanged back to false afterwards.
    txtSubject->OnChange = [this](rtl::TObject*) {
        KeepToHostCodePage(txtSubject);
        FChanged = true;
    };
    cmdChange = ui::Place<ui::TButton>(this, pnlFields, "cmdChange", 630, 4, 75, 21);
    cmdChange->SetCaption("Change...");
    cmdChange->OnClick = [this](rtl::TObject* Sender) { Guarded([&] { cmdChangeClick(Sender); }); };
    // Tab from the subject goes on into the editor
    cmdChange->SetTabOrder(0);
    pnlFields->OnResize = [this](rtl::TObject*) { LayoutHeader(); };
    // Pasted text is converted by the copy monitor's filter, in addition to the conversion in the
    // editor's OnChange.
    if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor())
        monitor->PasteTextFilter = [](const std::string& Text) { return ToHostCodePage(Text); };
    memNewNote->OnChange = [this](rtl::TObject*) {
        KeepToHostCodePage(memNewNote);
        FChanged = true;
    };
    memNewNote->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        // Shift+Tab and Ctrl+Tab walk the page; Escape steps back out of the editor
        if (Key == ui::VK_TAB && ((Shift & ui::ssShift) || (Shift & ui::ssCtrl))) {
            // Shift+Tab moves backward and Ctrl+Tab forward. Key is zeroed afterwards so that the
            // editor does not also act on the Tab.
            SelectNext(memNewNote, !(Shift & ui::ssShift), true);
            Key = 0;
        } else if (Key == ui::VK_ESCAPE) {
            SelectNext(memNewNote, false, true);
            Key = 0;
        }
    };
    timAutoSave->OnTimer = [this](rtl::TObject*) { Guarded([this] { DoAutoSave(1); }); };
    cmdNewNote->OnClick = [this](rtl::TObject*) { Guarded([this] { acNewNoteExecute(); }); };
    // after the page's own close: a session that timed out keeps or discards the note silently
    auto baseClose = OnClose;
    // The earlier handler was copied into baseClose first; assigning OnClose without that copy
    // would lose the page's own close handling.
    OnClose = [this, baseClose](rtl::TObject* Sender, ui::TCloseAction& Action) {
        if (baseClose) baseClose(Sender, Action);
        if (TimedOut()) Guarded([this] { CloseOnTimeout(); });
    };

    mnuAction = rtl::Create<ui::TMenuItem>(this);
    mnuAction->SetName("mnuAction");
    mnuAction->SetCaption("&Action");
    mnuAction->SetGroupIndex(4);
    mnuNotes->Items()->Add(mnuAction);
    // Run is captured by value because the parameter is gone by the time the item is clicked.
    auto item = [this](const char* Name, const std::string& Caption, std::function<void()> Run) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        mnuAction->Add(it);
        return it;
    };
    mnuActNew = item("mnuActNew", "&New Progress Note...", [this] { acNewNoteExecute(); });
    mnuActAddend = item("mnuActAddend", "&Make Addendum...", [this] { acAddendumExecute(); });
    mnuActAddIDEntry =
        item("mnuActAddIDEntry", "Add Ne&w Entry to Interdisciplinary Note", [this] { acAddNewEntryIDNExecute(); });
    mnuActEdit = item("mnuActEdit", "&Edit Progress Note...", [this] { acEditNoteExecute(); });
    mnuActSave = item("mnuActSave", "S&ave without Signature", [this] { acSaveNoSigExecute(); });
    mnuActSave->SetShortCut(ui::ShortCut('S', ui::ssCtrl | ui::ssShift));
    // Works only while the selected row is the note being edited, so the title of another note on
    // view cannot be changed by mistake. Passing cmdChange as the sender makes cmdChangeClick open
    // its dialog.
    mnuActChange = item("mnuActChange", "&Change Title...", [this] {
        if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) cmdChangeClick(cmdChange);
    });
    mnuActLoadBoiler =
        item("mnuActLoadBoiler", "Reload &Boilerplate Text", [this] { acReloadBoilerExecute(mnuActLoadBoiler); });
    auto* saveContinue = item("mnuActSaveContinue", "Save && Continue Editing", [this] {
        // DoAutoSave returns at once when nothing has changed, so the flag is raised to force the
        // save the user asked for.
        FChanged = true;
        DoAutoSave(1);
    });
    (void)saveContinue;
    BuildWritingPopup();
}

// Change... at the right; the author and cosigner sized to their text and right-aligned 4 pixels
// to its left; the title framed by 1 pixel, the date after it.
void TfrmNotes::LayoutHeader() {
    if (!cmdChange) return;
    const int width = pnlFields->ClientWidth();
    // The button is placed first because the rest is measured from its left edge. With a panel 720
    // wide and a button 75 wide it sits at 641, so the labels end at 637; an author text of 100
    // gives a label 102 wide starting at 535. The limit of 0 keeps positions from going negative
    // in a narrow panel.
    cmdChange->SetLeft(std::max(0, width - cmdChange->Width() - 4));
    const int right = cmdChange->Left() - 4;
    for (ui::TLabel* label : {stAuthor, stCosigner}) {
        const int w = TextWidthByFont(label->Font(), label->Caption()) + 2;
        label->SetBounds(std::max(0, right - w), label->Top(), w, label->Height());
    }
    // Text of 200 makes the title 202 wide and its frame 204, and the date then starts at 4 + 204
    // + 12 = 220. A short or empty title still gets 40.
    const int titleW = std::max(40, TextWidthByFont(lblNewTitle->Font(), lblNewTitle->Caption()) + 2);
    bvlNewTitle->SetBounds(4, 4, titleW + 2, lblNewTitle->Height() + 2);
    lblNewTitle->SetBounds(1, 1, titleW, lblNewTitle->Height());
    lblRefDate->SetLeft(bvlNewTitle->Left() + bvlNewTitle->Width() + 12);
    lblRefDate->SetWidth(std::max(20, TextWidthByFont(lblRefDate->Font(), lblRefDate->Caption()) + 2));
    txtSubject->SetWidth(std::max(60, right - txtSubject->Left()));
}

// Arms the timer from the user's setting times 1000, so 180 becomes 180000. With no user or a
// setting of 0 the timer is left as it is, and since the save paths switch it off beforehand, it
// then stays off.
void TfrmNotes::StartAutoSave() {
    if (User && User->AutoSave() > 0) {
        timAutoSave->SetInterval(static_cast<unsigned>(User->AutoSave()) * 1000u);
        timAutoSave->SetEnabled(true);
    }
}

// ---- Starting

bool TfrmNotes::StartNewEdit(int NewNoteType) {
    // Returns true when the caller may go on: nothing was being edited, or the open note was
    // saved. Answering No or a save that does not succeed gives false, and the caller has to stop.
    // A successful save reloads the list, so callers must note the selected ID before this call
    // and select it again after it.
    FStarting = false;
    bool result = true;
    // this tab's note first; else the one the consults tab is writing
    const bool consultsEditing = FEditingIndex < 0 && frmConsults && frmConsults->EditingIndex() >= 0 &&
                                 frmConsults->EditingIndex() < frmConsults->lstNotes->Items()->Count();
    if (FEditingIndex >= 0 || consultsEditing) {
        FStarting = true;
        // FStarting is up while the question is shown and the open note is saved, and comes down
        // on leaving the block by whatever route.
        rtl::TScopeExit done([this] { FStarting = false; });
        std::string question, caption;
        switch (NewNoteType) {
        case NT_ACT_ADDENDUM:
            question = "\r\n\r\nDo you wish to save this note and begin a new addendum?";
            caption = "Create New Addendum";
            break;
        case NT_ACT_EDIT_NOTE:
            question = "\r\n\r\nDo you wish to save this note and edit the one selected?";
            caption = "Edit Different Note";
            break;
        case NT_ACT_ID_ENTRY:
            question = "\r\n\r\nDo you wish to save this note and begin a new Interdisciplinary entry?";
            caption = "Create New Interdisciplinary Entry";
            break;
        default:
            question = "\r\n\r\nDo you wish to save this note and begin a new one?";
            caption = "Create New Note";
        }
        // The row has to come from the tab that is writing, as each tab's index counts in its own
        // list. The index was checked against the consults list above.
        const std::string line = consultsEditing ? (*frmConsults->lstNotes->Items())[frmConsults->EditingIndex()]
                                                 : (*lstNotes->Items())[FEditingIndex];
        const std::string text = "You are currently editing:\r\n\r\n" + MakeNoteDisplayText(line) + question;
        if (InfoBox(text, caption, ui::MB_YESNO) != ui::IDYES) {
            result = false;
        } else {
            bool saved = false;
            if (consultsEditing)
                frmConsults->SaveCurrentNote(saved);
            else
                SaveCurrentNote(saved);
            if (saved)
                LoadNotes();
            else
                result = false;
        }
    }
    // A new note can be started when the consults tab is not editing and, on this tab, the write
    // panel is hidden or no note is being edited. The button follows the menu item.
    mnuActNew->SetEnabled((!pnlWrite->Visible() || FEditingIndex < 0) &&
                          !(frmConsults && frmConsults->EditingIndex() >= 0));
    cmdNewNote->SetEnabled(mnuActNew->Enabled());
    return result;
}

bool TfrmNotes::VerifyNoteTitle() {
    // Caches the user parameter in three states: 0 not asked yet, 1 yes, 2 no. Storing No as 2
    // rather than 0 keeps the host from being asked again on each call.
    if (FVerifyNoteTitle == 0) FVerifyNoteTitle = GetUserParam("QBWOR VERIFY NOTE TITLE") == "1" ? 1 : 2;
    return FVerifyNoteTitle == 1;
}

// Tells whether the properties dialog is needed before a note can be created. The cheap field
// checks come first, so the cosigner question is put only for a note that has title, author and
// date. Consult and surgery titles also need a PkgIEN, and flag titles a PRF_IEN unless the note
// is an addendum.
bool TfrmNotes::LacksRequiredForCreate() {
    const TEditNoteRec& n = FEditNote;
    if (n.Title < 1 || n.Author <= 0 || n.DateTime <= 0) return true;
    if (IsConsultTitle(n.Title) && n.PkgIEN == 0) return true;
    if (IsSurgeryTitle(n.Title) && n.PkgIEN == 0) return true;
    if (IsPRFTitle(n.Title) && n.PRF_IEN == 0 && n.DocType != TYP_ADDENDUM) return true;
    if (n.Cosigner <= 0) {
        // For an addendum the question is asked about the parent document, so Addend must be
        // filled before this method is called.
        const bool needed = n.DocType == TYP_ADDENDUM ? AskCosignerForDocument(n.Addend, n.Author, n.DateTime)
                                                      : AskCosignerForTitle(n.Title < 1 ? n.DocType : n.Title,
                                                                            n.Author, n.DateTime);
        if (needed) return true;
    }
    return false;
}

// Gives the user one chance to supply a visit, then tests again, because UpdateVisit may be left
// without one. Without an Encounter object the answer is true.
bool TfrmNotes::HaveVisit(bool HideEncounterButton) {
    if (Encounter && Encounter->NeedVisit()) {
        UpdateVisit(Font()->Size(), DfltDNXLocation());
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
    }
    if (!Encounter || !Encounter->NeedVisit()) return true;
    InfoBox(TX_NEED_VISIT, "Insufficient Visit Information", ui::MB_OK | ui::MB_ICONWARNING);
    if (HideEncounterButton) cmdVOK->SetVisible(false);
    return false;
}

void TfrmNotes::acNewNoteExecute() {
    if (!StartNewEdit(NT_ACT_NEW_NOTE)) return;
    if (!HaveVisit(true)) return;
    InsertNewNote(false, 0, "", -1);
}

void TfrmNotes::acAddNewEntryIDNExecute() {
    // Taken before StartNewEdit, which may reload the list and move the selection. The number is
    // used as the parent of the new entry, and 0 or less means there is nothing to attach it to.
    const std::string parentID = lstNotes->ItemIndex() >= 0 ? lstNotes->ItemID() : std::string();
    const int parent = ToInt(parentID, 0);
    if (parent <= 0) return;
    if (!StartNewEdit(NT_ACT_ID_ENTRY)) return;
    if (ui::TTreeNode* node = tvNotes->FindPieceNode(parentID, 1, '\0')) tvNotes->SetSelected(node);
    if (!HaveVisit(false)) return;
    InsertNewNote(true, parent, "", -1);
}

void TfrmNotes::acAddendumExecute() {
    if (lstNotes->ItemIndex() < 0 || ToInt(lstNotes->ItemID(), 0) <= 0) return;
    // The ID is remembered because saving the open note in StartNewEdit reloads the list; row
    // numbers from before are then no longer valid.
    const std::string id = lstNotes->ItemID();
    if (!StartNewEdit(NT_ACT_ADDENDUM)) return;
    // Selects the note again through the tree and calls the change handler directly. When the tree
    // has no such node, the list alone is moved to the ID.
    if (ui::TTreeNode* node = tvNotes->FindPieceNode(id, 1, '\0')) {
        tvNotes->SetSelected(node);
        tvNotesChange(tvNotes, node);
    } else {
        lstNotes->SelectByID(id);
    }
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) {
        InfoBox("Cannot make an addendum to a note that is being edited", "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    TActionRec sts;
    ActOnDocument(sts, ToInt(lstNotes->ItemID(), 0), "MAKE ADDENDUM");
    if (!sts.Success) {
        InfoBox(sts.Reason, "Insufficient Authorization", ui::MB_OK);
        return;
    }
    // An addendum's own title number is TYP_ADDENDUM, which is how it is told from a note that may
    // be addended.
    if (TitleForNote(ToInt(lstNotes->ItemID(), 0)) == TYP_ADDENDUM) {
        InfoBox("Cannot make an addendum to an addendum\r\nPlease select the parent note or document, and try again.",
                "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    // -1 stands for the selected note; its title is then read from the list, so the empty title is
    // not used.
    InsertAddendum(-1, "");
}

// ---- Creating

void TfrmNotes::InsertBoilerplate(rtl::TStringList* Boilerplate) {
    const std::string ien = FEditingIndex >= 0 ? Piece((*lstNotes->Items())[FEditingIndex], '^', 1) : "0";
    // Goes in as the note's description and comes back with what the template reported, which
    // UpdateNoteAuthor then reads for a new author.
    std::string docInfo = MakeXMLParamDNX(ien, FEditNote);
    ExecuteTemplateOrBoilerPlate(Boilerplate, FEditNote.Title, TTemplateLinkType::ltTitle, this,
                                 "Title: " + FEditNote.TitleName, docInfo);
    // Tested after the call, because a linked template can fill a list that was empty before. An
    // empty result leaves the editor as it is.
    if (Boilerplate->Count() > 0) {
        memNewNote->Lines()->Assign(Boilerplate);
        SpeakStrings(Boilerplate, "progress note");
    }
    UpdateNoteAuthor(docInfo);
}

// aNoteIEN below 0 asks for the user's default title; otherwise it is the title number to use,
// with aNoteTitle as its name. AnIDParent matters only when IsIDChild is set. The order is fixed:
// properties, consult lock, creation on the host, note lock, list and tree, and boilerplate last.
void TfrmNotes::InsertNewNote(bool IsIDChild, int AnIDParent, const std::string& aNoteTitle, int aNoteIEN) {
    if (TimedOut()) return;
    FNewIDChild = IsIDChild;
    ClearEditControls();
    FEditNote = TEditNoteRec{};
    FEditNote.DocType = TYP_PROGRESS_NOTE;
    FEditNote.IsNewNote = true;
    if (aNoteIEN < 0) {
        FEditNote.Title = DfltNoteTitle();
        FEditNote.TitleName = DfltNoteTitleName();
    } else {
        FEditNote.Title = aNoteIEN;
        FEditNote.TitleName = aNoteTitle;
    }
    std::string whyNot;
    // A title that may not be an interdisciplinary child, or a surgery title, is dropped to 0.
    // LacksRequiredForCreate then reports the missing title, so the properties dialog opens and
    // the user picks another.
    if ((IsIDChild && FEditNote.Title > 0 && !CanTitleBeIDChild(FEditNote.Title, whyNot)) ||
        IsSurgeryTitle(FEditNote.Title)) {
        FEditNote.Title = 0;
        FEditNote.TitleName.clear();
    }
    FEditNote.DateTime = WQNow();
    if (User) {
        FEditNote.Author = User->RUR();
        FEditNote.AuthorName = User->Name();
    }
    if (Encounter) {
        FEditNote.Location = Encounter->Location();
        FEditNote.LocationName = Encounter->LocationName();
        FEditNote.VisitDate = Encounter->DateTime();
    }
    FEditNote.IDParent = IsIDChild ? AnIDParent : 0;
    GetUnresolvedConsultsInfo();
    bool haveRequired;
    // The dialog opens when something required is missing, when the user wants default titles
    // confirmed, or when there are unresolved consults to choose from. A title given by the caller
    // (aNoteIEN of 0 or more) skips the confirmation but not the other two.
    if (LacksRequiredForCreate() || (VerifyNoteTitle() && aNoteIEN < 0) ||
        uUnresolvedConsults.UnresolvedConsultsExist)
        haveRequired = ExecuteNoteProperties(FEditNote, CT_NOTES, IsIDChild, FNewIDChild, "", 0);
    else
        haveRequired = true;
    // Locked before PutNewNote, so a consult request in use elsewhere stops the work before a note
    // exists on the host.
    if (haveRequired && FEditNote.PkgIEN > 0 && FEditNote.PkgPtr == ConsultPtr)
        haveRequired = LockConsultRequest(FEditNote.PkgIEN);

    rtl::TStringList boilerplate;
    bool boilerplateReady = false;
    if (haveRequired) {
        uVOKEdit->SetEncUseCurr(true);
        // GetCPTRequired is asked after date and title are set here, and its answer goes into
        // FEditNote before the note is sent.
        uVOKEdit->FNoteDateTime = FEditNote.DateTime;
        uVOKEdit->FNoteTitle = FEditNote.Title;
        FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
        TCreatedDoc created;
        PutNewNote(created, FEditNote);
        // Tells the copy monitor the number of the new note, so that SaveTheMonitor later works
        // under the same number.
        if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SetItemIEN(created.IEN);
        uVOKEdit->FNoteIEN = created.IEN;
        if (!LockCreatedDocument(*this, created, FEditNote)) {
            haveRequired = false;
        } else {
            const std::string x = ListLineFor(created.IEN, FEditNote.TitleName, FEditNote.DateTime, FEditNote.LocationName);
            // The link to the patient record flag needs the new note's number, so it follows
            // creation. A reply other than "1" is reported, but the note is kept and editing goes
            // on.
            if (FEditNote.PRF_IEN != 0) {
                const std::string reply = sCallV("DNX LINK TO FLAG", {std::to_string(created.IEN),
                                                                     std::to_string(FEditNote.PRF_IEN),
                                                                     FEditNote.ActionIEN, Patient->DFN()});
                if (reply != "1") InfoBox("DNX LINK TO FLAG: FAILED", "", ui::MB_OK);
            }
            // The new row goes to the top, which is why the title text, the selection and the
            // editing index below all use 0.
            lstNotes->Items()->Insert(0, x);
            {
                // uChanging is up while nodes are added and selected, so that the tree's own
                // building can be told from a selection by the user. The scope exit lowers it even
                // when a call throws.
                uChanging = true;
                rtl::TScopeExit done([] { uChanging = false; });
                TQBTreeNode* node = nullptr;
                if (IsIDChild) {
                    if (auto* parent = static_cast<TQBTreeNode*>(tvNotes->FindPieceNode(std::to_string(AnIDParent), 1, '\0'))) {
                        parent->SetImageIndex(IMG_IDNOTE_OPEN);
                        parent->SetSelectedIndex(IMG_IDNOTE_OPEN);
                        node = static_cast<TQBTreeNode*>(tvNotes->Items()->AddChildFirst(parent, MakeNoteDisplayText(x)));
                        node->SetImageIndex(IMG_ID_CHILD);
                        node->SetSelectedIndex(IMG_ID_CHILD);
                    }
                }
                // Also taken when an interdisciplinary entry's parent is not in the tree: the
                // entry then appears under the "in progress" group like an ordinary new note.
                if (!node) {
                    const std::string top = "NEW^New Note in Progress^^^^^^^^^^^%^0";
                    auto* group = static_cast<TQBTreeNode*>(tvNotes->Items()->AddFirst(
                        tvNotes->Items()->GetFirstNode(), Piece(top, '^', 2)));
                    group->SetStringData(top);
                    group->SetImageIndex(IMG_TOP_LEVEL);
                    group->SetSelectedIndex(IMG_TOP_LEVEL);
                    node = static_cast<TQBTreeNode*>(tvNotes->Items()->AddChildFirst(group, MakeNoteDisplayText(x)));
                    node->SetImageIndex(IMG_SINGLE);
                    node->SetSelectedIndex(IMG_SINGLE);
                }
                // The node carries the note twice: as an object made from the row, and as the row
                // text itself, whose first piece cmdChangeClick compares with the edited note's
                // number.
                node->SetOwnedData(MakeNoteTreeObject(x));
                node->SetStringData(x);
                node->SetStateIndex(6);
                tvNotes->SetSelected(node);
            }
            if (Changes) Changes->Add(CH_DOC, std::to_string(created.IEN), GetTitleText(0), "", CH_SIGN_YES);
            lstNotes->SetItemIndex(0);
            SetEditingIndex(0);
            const bool subject = AskSubjectForNotes();
            lblSubject->SetVisible(subject);
            txtSubject->SetVisible(subject);
            // Loaded now but inserted at the very end, once the editor is set up and the editing
            // index is in place; InsertBoilerplate needs that index for the note number and a
            // possible change of author.
            LoadBoilerPlate(&boilerplate, FEditNote.Title);
            boilerplateReady = true;
            FChanged = false;
            // Sender being this means no dialog: the call just brings header, list row, tree node
            // and change list into line with FEditNote. It needs the editing index set above, or
            // it returns at once.
            cmdChangeClick(this);
            lstNotesClick(this);
            ResizeAll();
            if (subject && txtSubject->CanFocus())
                txtSubject->SetFocus();
            else if (memNewNote->CanFocus())
                memNewNote->SetFocus();
        }
    }
    // Covers a cancelled dialog, a refused consult lock and a failed creation or note lock. What
    // was gathered in FEditNote is dropped and the editor emptied.
    if (!haveRequired) {
        ClearEditControls();
        cmdVOK->SetVisible(false);
    }
    if (boilerplateReady) {
        InsertBoilerplate(&boilerplate);
        // Boilerplate alone does not count as a change, so autosave sends nothing until the text
        // is altered. The timer starts after the template has run and cannot tick during its
        // dialogs.
        FChanged = false;
        StartAutoSave();
    }
    ResizeAll();
}

// Works like InsertNewNote, with the parent supplying title, package reference, location and
// visit. aParentIEN of -1 means the selected note; otherwise the title text comes from the caller.
void TfrmNotes::InsertAddendum(int aParentIEN, const std::string& aParentTitle) {
    ClearEditControls();
    FEditNote = TEditNoteRec{};
    FEditNote.DocType = TYP_ADDENDUM;
    FEditNote.IsNewNote = false;
    FEditNote.DateTime = WQNow();
    if (User) {
        FEditNote.Author = User->RUR();
        FEditNote.AuthorName = User->Name();
    }
    int parent = aParentIEN;
    if (aParentIEN == -1) {
        parent = ToInt(lstNotes->ItemID(), 0);
        FEditNote.Title = TitleForNote(parent);
        FEditNote.TitleName = Piece(lstNotes->Items()->Strings(lstNotes->ItemIndex()), '^', 2);
    } else {
        FEditNote.Title = TitleForNote(parent);
        FEditNote.TitleName = aParentTitle;
    }
    // Drops a leading "+" and the character after it, so "+ CLINIC NOTE" becomes "CLINIC NOTE".
    if (!FEditNote.TitleName.empty() && FEditNote.TitleName[0] == '+') FEditNote.TitleName.erase(0, 2);
    const std::string pkg = GetPackageRefForNote(parent);
    // A reference starting with "-1" means the parent has none. Otherwise "45;KJY(123," splits
    // into PkgIEN 45 and the PkgPtr that equals ConsultPtr, so the addendum is tied to the same
    // request and locks it below.
    if (pkg.rfind("-1", 0) != 0) {
        FEditNote.PkgRef = pkg;
        FEditNote.PkgIEN = ToInt(Piece(pkg, ';', 1), 0);
        FEditNote.PkgPtr = Piece(pkg, ';', 2);
    }
    // Must be set before LacksRequiredForCreate, which asks the cosigner question for this parent.
    FEditNote.Addend = parent;
    bool haveRequired = true;
    if (LacksRequiredForCreate()) haveRequired = ExecuteNoteProperties(FEditNote, CT_NOTES, false, false, "", 0);
    if (haveRequired && FEditNote.PkgIEN > 0 && FEditNote.PkgPtr == ConsultPtr)
        haveRequired = LockConsultRequest(FEditNote.PkgIEN);
    if (haveRequired) {
        // Loads the parent's encounter data, from which location and visit date are taken below
        // rather than from the current encounter. FNoteIEN is pointed at the addendum itself once
        // that has a number.
        uVOKEdit->VOKForNote(parent, nullptr);
        uVOKEdit->FNoteDateTime = FEditNote.DateTime;
        uVOKEdit->FNoteTitle = FEditNote.Title;
        FEditNote.Location = uVOKEdit->FEncLocation;
        FEditNote.LocationName = ExternalName(FEditNote.Location, 44);
        FEditNote.VisitDate = uVOKEdit->FEncDateTime;
        TCreatedDoc created;
        PutAddendum(created, FEditNote, parent);
        if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SetItemIEN(created.IEN);
        uVOKEdit->FNoteIEN = created.IEN;
        if (!LockCreatedDocument(*this, created, FEditNote)) {
            haveRequired = false;
        } else {
            const std::string x = ListLineFor(created.IEN, "Addendum to " + FEditNote.TitleName, FEditNote.DateTime,
                                              FEditNote.LocationName);
            lstNotes->Items()->Insert(0, x);
            {
                uChanging = true;
                rtl::TScopeExit done([] { uChanging = false; });
                const std::string top = "ADDENDUM^New Addendum in Progress^^^^^^^^^^^%^0";
                auto* group = static_cast<TQBTreeNode*>(
                    tvNotes->Items()->AddFirst(tvNotes->Items()->GetFirstNode(), Piece(top, '^', 2)));
                group->SetStringData(top);
                group->SetImageIndex(IMG_TOP_LEVEL);
                group->SetSelectedIndex(IMG_TOP_LEVEL);
                auto* node = static_cast<TQBTreeNode*>(tvNotes->Items()->AddChildFirst(group, MakeNoteDisplayText(x)));
                node->SetOwnedData(MakeNoteTreeObject(x));
                node->SetStringData(x);
                node->SetImageIndex(IMG_ADDENDUM);
                node->SetSelectedIndex(IMG_ADDENDUM);
                tvNotes->SetSelected(node);
            }
            if (Changes) Changes->Add(CH_DOC, std::to_string(created.IEN), GetTitleText(0), "", CH_SIGN_YES);
            lstNotes->SetItemIndex(0);
            SetEditingIndex(0);
            const bool subject = AskSubjectForNotes();
            lblSubject->SetVisible(subject);
            txtSubject->SetVisible(subject);
            // Cleared once the addendum is set up, so autosave waits for the user's first change.
            FChanged = false;
            cmdChangeClick(this);
            lstNotesClick(this);
            StartAutoSave();
            ResizeAll();
            if (memNewNote->CanFocus()) memNewNote->SetFocus();
        }
    }
    // Same cleanup as for a new note, whether the properties were cancelled, a lock was refused or
    // the creation failed.
    if (!haveRequired) ClearEditControls();
    ResizeAll();
}

// ---- Editing an existing note

void TfrmNotes::acEditNoteExecute() {
    // Does nothing when no row is selected or the selected note is already the one being edited;
    // going on would ask the user to save it just to reopen it.
    if (lstNotes->ItemIndex() < 0 || lstNotes->ItemIndex() == FEditingIndex) return;
    const std::string id = lstNotes->ItemID();
    if (!StartNewEdit(NT_ACT_EDIT_NOTE)) return;
    if (ui::TTreeNode* node = tvNotes->FindPieceNode(id, 1, '\0')) {
        tvNotes->SetSelected(node);
        tvNotesChange(tvNotes, node);
    } else {
        lstNotes->SelectByID(id);
    }
    TActionRec sts;
    // Permission is checked after the note is selected again, since the reload may have moved the
    // selection. LoadForEdit also works from that selection.
    ActOnDocument(sts, ToInt(lstNotes->ItemID(), 0), "EDIT RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, "Insufficient Authorization", ui::MB_OK);
        return;
    }
    LoadForEdit();
}

void TfrmNotes::LoadForEdit() {
    // Empties the editor and FEditNote before the new note is read, and leaves the editing index
    // at -1. The returns further down therefore end with no note open.
    ClearEditControls();
    Drawers->SetRichEditControl(memNewNote);
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    const int64_t ien = ToInt(lstNotes->ItemID(), 0);
    // A note already in the change list is held from earlier work, and LockConsultRequestAndNote
    // then takes no new note lock. The failure paths look at this flag so as not to release a lock
    // this call did not take.
    const bool listed = Changes && Changes->Exist(CH_DOC, std::to_string(ien));
    if (!LockConsultRequestAndNote(ien)) return;
    // Read into a local record first, so FEditNote and the editing index change only after a good
    // load.
    TEditNoteRec loaded;
    bool loadedOK = false;
    try {
        loadedOK = GetNoteForEdit(loaded, static_cast<int>(ien));
    } catch (...) {
        // a refused load leaves nothing held either
        if (!listed) UnlockDocument(ien);
        throw;
    }
    if (!loadedOK) {
        // a failed load leaves the note closed, unlocked and out of the change list
        if (!listed) {
            UnlockDocument(ien);
            UnlockConsultRequest(0, ien);
        }
        InfoBox("The note could not be loaded for editing.", "Unable to Edit Note", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FEditNote = loaded;
    SetEditingIndex(index);
    if (Changes) Changes->Add(CH_DOC, std::to_string(ien), GetTitleText(index), "", CH_SIGN_YES);
    {
        // Filling the editor fires OnChange, which raises FChanged. The scope exit lowers it
        // again, as loading a note is not an edit.
        rtl::TScopeExit quiet([this] { FChanged = false; });
        rtl::TStringList lines;
        if (FEditNote.Lines)
            for (const std::string& line : *FEditNote.Lines) lines.Add(line);
        memNewNote->Lines()->Assign(&lines);
    }
    const std::string x = (*lstNotes->Items())[index];
    // A loaded addendum takes its name from the list row. "+ Addendum to X" loses its first two
    // characters, and a name not starting with "Addendum" gets "Addendum to " in front.
    if (FEditNote.Title == TYP_ADDENDUM) {
        FEditNote.DocType = TYP_ADDENDUM;
        std::string name = Piece(x, '^', 2);
        if (!name.empty() && name[0] == '+') name.erase(0, 2);
        if (!StartsWithNoCase(name, "Addendum")) name = "Addendum to " + name;
        FEditNote.TitleName = name;
    }
    {
        uChanging = true;
        rtl::TScopeExit done([] { uChanging = false; });
        ui::TTreeNode* top = nullptr;
        // Looks for an "EDIT" group among the top-level nodes, to reuse it rather than add a
        // second one.
        for (ui::TTreeNode* n = tvNotes->Items()->GetFirstNode(); n; n = n->getNextSibling())
            if (Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1) == "EDIT") top = n;
        if (top) {
            // The old children are removed so that the group shows just the note now opened.
            // KillDocTreeNode comes before Delete because it needs the node to still exist.
            while (top->getFirstChild()) {
                KillDocTreeNode(top->getFirstChild());
                top->getFirstChild()->Delete();
            }
        } else {
            const std::string line = "EDIT^Note being edited^^^^^^^^^^^%^0";
            auto* group = static_cast<TQBTreeNode*>(
                tvNotes->Items()->AddFirst(tvNotes->Items()->GetFirstNode(), Piece(line, '^', 2)));
            group->SetStringData(line);
            top = group;
        }
        top->SetImageIndex(IMG_TOP_LEVEL);
        top->SetSelectedIndex(IMG_TOP_LEVEL);
        auto* node = static_cast<TQBTreeNode*>(tvNotes->Items()->AddChildFirst(top, MakeNoteDisplayText(x)));
        node->SetOwnedData(MakeNoteTreeObject(x));
        node->SetStringData(x);
        const int image = StartsWithNoCase(FEditNote.TitleName, "Addendum") ? IMG_ADDENDUM : IMG_SINGLE;
        node->SetImageIndex(image);
        node->SetSelectedIndex(image);
        tvNotes->SetSelected(node);
    }
    // Loads the encounter data first; the fields set after it describe this note, and
    // GetCPTRequired is asked once they are in place.
    uVOKEdit->VOKForNote(static_cast<int>(ien), nullptr);
    uVOKEdit->FNoteDateTime = ListDateTime(Piece(x, '^', 3));
    uVOKEdit->FNoteIEN = static_cast<int>(ien);
    uVOKEdit->FNoteTitle = FEditNote.Title;
    FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
    {
        // Setting the subject fires OnChange just like the editor, so FChanged is lowered again
        // here too.
        rtl::TScopeExit quiet([this] { FChanged = false; });
        txtSubject->SetText(FEditNote.Subject);
    }
    const bool subject = AskSubjectForNotes();
    lblSubject->SetVisible(subject);
    txtSubject->SetVisible(subject);
    if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SetItemIEN(ien);
    // Refreshes header, list row, tree node and sign state without the dialog. It relies on
    // FEditNote being complete and the row already being in the change list.
    cmdChangeClick(this);
    lstNotesClick(this);
    StartAutoSave();
    ResizeAll();
    if (memNewNote->CanFocus()) memNewNote->SetFocus();
}

// ---- The header and Change...

void TfrmNotes::UpdateHeader() {
    std::string title = " " + FEditNote.TitleName + " ";
    // The name " CLINIC NOTE " of an addendum becomes " Addendum to: CLINIC NOTE ", while one
    // already starting with "Addendum" is kept. substr(1) skips the leading space, which is there
    // even when the name is empty. cmdChangeClick trims this caption and stores it as the title in
    // the list row, so its wording ends up there too.
    if (FEditNote.Addend > 0 && !StartsWithNoCase(title.substr(1), "Addendum")) title = " Addendum to:" + title;
    lblNewTitle->SetCaption(title);
    lblRefDate->SetCaption(FormatWQDateTime("mmm dd,yyyy@hh:nn", FEditNote.DateTime));
    stAuthor->SetCaption(FEditNote.AuthorName);
    lblVisit->SetCaption(std::string(uVOKEdit && uVOKEdit->FEncInpatient ? "Adm: " : "Vst: ") +
                         FormatWQDateTime("mm/dd/yy", FEditNote.VisitDate) + "  " + FEditNote.LocationName);
    stCosigner->SetCaption(FEditNote.Cosigner > 0 ? "Expected Cosigner: " + FEditNote.CosignerName : std::string());
    // The captions decide the widths, so the layout has to be redone after they are set.
    LayoutHeader();
}

void TfrmNotes::cmdChangeClick(rtl::TObject* Sender) {
    if (FEditingIndex < 0) return;
    // The sender decides what happens: the page itself only refreshes what is shown from
    // FEditNote, while another sender, such as the button, opens the properties dialog first.
    const bool withDialog = Sender != this;
    const bool idOnly = IDNotesInstalled() && FEditNote.IDParent > 0;
    // Kept so that the boilerplate is reloaded at the end only when the dialog really changed the
    // title.
    const int oldTitle = FEditNote.Title;
    FEditNote.IsNewNote = false;
    // Asked before the dialog opens, so that Cancel leaves the title and its link to the consult
    // or flag as they were.
    if (withDialog && (FEditNote.PkgPtr == ConsultPtr || FEditNote.PkgPtr == "PRF")) {
        const std::string what = FEditNote.PkgPtr == ConsultPtr ? "Consults" : "Patient Record Flags";
        if (InfoBox("If this title is changed, Any " + what + " will be disassociated with this note",
                    "Disassociate " + what + "?", ui::MB_OKCANCEL) == ui::IDCANCEL)
            return;
    }
    const int oldRequest = FEditNote.PkgPtr == ConsultPtr ? FEditNote.PkgIEN : 0;
    if (withDialog && !ExecuteNoteProperties(FEditNote, CT_NOTES, idOnly, FNewIDChild, "", 0)) return;
    UpdateHeader();
    if (uVOKEdit) uVOKEdit->FNoteTitle = FEditNote.Title;
    const std::string id = Piece((*lstNotes->Items())[FEditingIndex], '^', 1);
    // The note is up for signature by this user only as its author or cosigner. This has to be
    // worked out again here, because the dialog or a template may have changed either of them.
    if (Changes && User)
        Changes->ReplaceSignState(CH_DOC, id,
                                  User->RUR() == FEditNote.Author || User->RUR() == FEditNote.Cosigner ? CH_SIGN_YES
                                                                                                       : CH_SIGN_NA);
    std::string x = (*lstNotes->Items())[FEditingIndex];
    // UpdateHeader must have run before this, because the title is taken from the caption. For an
    // addendum that turns "Addendum to X" in the row into "Addendum to: X".
    SetPiece(x, '^', 2, rtl::Trim(lblNewTitle->Caption()));
    SetPiece(x, '^', 3, rtl::FloatToStr(FEditNote.DateTime));
    // The node is updated only when it belongs to the edited note; the selection may be on another
    // one.
    if (auto* node = static_cast<TQBTreeNode*>(tvNotes->Selected());
        node && Piece(node->StringData(), '^', 1) == id) {
        node->SetText(MakeNoteDisplayText(x));
        node->SetStringData(x);
    }
    lstNotes->Items()->SetStrings(FEditingIndex, x);
    if (Changes) Changes->ReplaceText(CH_DOC, id, GetTitleText(FEditingIndex));
    const int newRequest = FEditNote.PkgPtr == ConsultPtr ? FEditNote.PkgIEN : 0;
    if (newRequest != oldRequest) {
        if (newRequest <= 0 || LockConsultRequest(newRequest)) {
            if (oldRequest > 0) UnlockConsultRequest(oldRequest, 0);
            if (newRequest <= 0) FOrderID.clear();
        } else {
            InfoBox("The note is still associated with the previously selected request.\r\n"
                    "Finish the pending action on the consults tab, then try again.",
                    "Locked Consult Request", ui::MB_OK);
            FEditNote.PkgIEN = oldRequest;
            FEditNote.PkgRef = oldRequest > 0 ? std::to_string(oldRequest) + ";" + ConsultPtr : std::string();
        }
    }
    // Links the note to the chosen flag after the dialog. On a plain refresh this is skipped,
    // since InsertNewNote has already made the link.
    if (withDialog && FEditNote.PRF_IEN != 0 && !FEditNote.ActionIEN.empty()) {
        const std::string reply = sCallV("DNX LINK TO FLAG", {id, std::to_string(FEditNote.PRF_IEN),
                                                             FEditNote.ActionIEN, Patient->DFN()});
        if (reply != "1") InfoBox("DNX LINK TO FLAG: FAILED", "", ui::MB_OK);
    }
    // Passing this as the sender makes the reload count as a title change, which offers to clear
    // old text when the new title has no boilerplate.
    if (withDialog && FEditNote.Title != oldTitle) acReloadBoilerExecute(this);
}

void TfrmNotes::acReloadBoilerExecute(rtl::TObject* Sender) {
    // The reload writes into the editor, so the note being edited must also be the selected one.
    if (FEditingIndex < 0 || lstNotes->ItemIndex() != FEditingIndex) return;
    std::string docInfo = MakeXMLParamDNX(lstNotes->ItemID(), FEditNote);
    const TBoilerplateReload from = Sender == mnuActLoadBoiler ? TBoilerplateReload::FromMenu
                                    : Sender == this           ? TBoilerplateReload::FromTitleChange
                                                               : TBoilerplateReload::Other;
    const int choice =
        ReloadTitleBoilerplate(memNewNote, FEditNote.Title, FEditNote.TitleName, docInfo, this, "progress note", from);
    // Nothing was put in, so there is no template answer to read for an author.
    if (choice == 0) return;
    UpdateNoteAuthor(docInfo);
    // After a replace the text is as loaded and is not treated as an edit. After an append
    // FChanged stays up, because the user's own text is part of it.
    if (choice == 2) FChanged = false;
}

// Takes over an author a template has returned. Without document information, without an
// AUTHOR_IEN value or with no note being edited it does nothing.
void TfrmNotes::UpdateNoteAuthor(const std::string& DocInfo) {
    if (DocInfo.empty() || FEditingIndex < 0) return;
    const std::string authorIEN = GetXMLParamReturnValueDNX(DocInfo, "AUTHOR_IEN");
    if (authorIEN.empty()) return;
    // Text that is not a number becomes 0 and so gets no name. An empty name is the sign of an
    // invalid author, and the present author is then kept.
    const int64_t ien = rtl::StrToInt64Def(authorIEN, 0);
    const std::string name = ien > 0 ? ExternalName(ien, 200) : std::string();
    if (name.empty()) {
        InfoBox("The author returned by the template (" + Upper(GetXMLParamReturnValueDNX(DocInfo, "AUTHOR_NAME")) +
                    ") is not valid.\r\nThe note's author will remain as " + Upper(FEditNote.AuthorName),
                "Invalid Author", ui::MB_OK);
        return;
    }
    if (ien == FEditNote.Author) return;
    FEditNote.Author = ien;
    FEditNote.AuthorName = name;
    std::string x = (*lstNotes->Items())[FEditingIndex];
    // Keeps the "number;name" form that ListLineFor gives piece 5.
    SetPiece(x, '^', 5, std::to_string(ien) + ";" + name);
    lstNotes->Items()->SetStrings(FEditingIndex, x);
    if (AskCosignerForTitle(FEditNote.Title, ien, FEditNote.DateTime)) {
        InfoBox(Upper(name) + " requires a cosigner for this note.", "Cosigner Required", ui::MB_OK);
        // Opens the dialog so that the user can name a cosigner. Should the title be changed
        // there, the boilerplate is reloaded and this method can be entered again; it then stops
        // at the comparison above if the template returns the same author.
        cmdChangeClick(cmdChange);
    } else {
        cmdChangeClick(this);
    }
}

// ---- Consult request locks

bool TfrmNotes::LockConsultRequest(int AConsult) {
    // FOrderID is set on the way in and emptied again on both failures, so a value left after this
    // call stands for an order this tab holds.
    FOrderID = GetConsultOrderIEN(AConsult);
    // A consult without an order has nothing to lock and counts as success.
    if (FOrderID.empty()) return true;
    if (frmConsults && FOrderID == frmConsults->OrderID()) {
        // the consults tab holds that order: it is not this tab's to unlock later
        FOrderID.clear();
        InfoBox(TX_LOCKED, "Unable to access record", ui::MB_OK);
        return false;
    }
    if (!OrderCanBeLocked(FOrderID)) {
        FOrderID.clear();
        return false;
    }
    return true;
}

bool TfrmNotes::LockConsultRequestAndNote(int64_t AnIEN) {
    // Refuses when the consults tab is writing this note or another one for the same request,
    // since two editors would then work on one record. This comes first, before a lock is taken.
    if (frmConsults && frmConsults->EditingIndex() >= 0 &&
        frmConsults->ActiveEditOf(AnIEN, GetConsultIENforNote(static_cast<int>(AnIEN)))) {
        InfoBox(TX_LOCKED, "Unable to access record", ui::MB_OK);
        return false;
    }
    // A note in the change list is already held, so success is reported without locking again.
    if (Changes && Changes->Exist(CH_DOC, std::to_string(AnIEN))) return true;
    if (IsConsultTitle(TitleForNote(AnIEN))) {
        // The first piece of "45;KJY(123," is the request, 45. A missing or negative number is not
        // above 0, and the consult lock is then skipped.
        const int consult = ToInt(Piece(GetPackageRefForNote(static_cast<int>(AnIEN)), ';', 1), 0);
        if (consult > 0 && !LockConsultRequest(consult)) return false;
    }
    std::string error;
    if (!LockDocument(AnIEN, error)) {
        // The order was locked before the note, so it is released when the note cannot be locked;
        // otherwise the request would stay held with no note open.
        if (!FOrderID.empty()) UnlockOrderIfAble(FOrderID);
        FOrderID.clear();
        InfoBox(error, "Unable to Lock Note", ui::MB_OK);
        return false;
    }
    return true;
}

// Takes either the request number or, with AConsult 0, a note whose request is looked up. A note
// that belongs to no request ends the call without touching FOrderID.
void TfrmNotes::UnlockConsultRequest(int AConsult, int64_t ANote) {
    int consult = AConsult;
    if (consult == 0 && ANote > 0) consult = GetConsultIENforNote(static_cast<int>(ANote));
    if (consult <= 0) return;
    const std::string order = FOrderID.empty() ? GetConsultOrderIEN(consult) : FOrderID;
    if (!order.empty()) UnlockOrderIfAble(order);
    FOrderID.clear();
}

bool TfrmNotes::ActiveEditOf(int64_t AnIEN, int ARequest) const {
    if (FEditingIndex < 0 || FEditingIndex >= lstNotes->Items()->Count()) return false;
    // True for the note in the editor itself. Otherwise true when that note is written for the
    // same consult request, which is locked along with it; ARequest must be above 0, so that two
    // notes without a request do not match.
    if (ToInt(Piece((*lstNotes->Items())[FEditingIndex], '^', 1), 0) == AnIEN) return true;
    return ARequest > 0 && FEditNote.PkgPtr == ConsultPtr && FEditNote.PkgIEN == ARequest;
}

// Hands this page's controls, encounter data and callbacks to the shared reminder form record.
// VOKObj is a plain pointer into uVOKEdit, so this has to be called again if that object is ever
// replaced.
void TfrmNotes::AssignRemForm() {
    RemForm.Form = this;
    RemForm.VOKObj = uVOKEdit.get();
    RemForm.RightPanel = pnlReminder;
    RemForm.CanFinishProc = [this] { return CanFinishReminder(); };
    RemForm.DisplayVOKProc = [this] { DisplayVOK(); };
    RemForm.DrawerReminderTV = Drawers->tvReminders;
    RemForm.DrawerReminderTreeChange = [this](const TNotifyMethod& Proc) { Drawers->NotifyWhenRemTreeChanges(Proc); };
    RemForm.DrawerRemoveReminderTreeChange = [this](const TNotifyMethod& Proc) {
        Drawers->RemoveNotifyWhenRemTreeChanges(Proc);
    };
    RemForm.NewNoteRE = memNewNote;
    RemForm.NoteList = lstNotes;
}

bool TfrmNotes::CanFinishReminder() const {
    // A reminder writes its text into the note editor, so it may finish only while the edited note
    // is also the one selected.
    return FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex;
}

// ---- Autosave and saving

void TfrmNotes::DoAutoSave(int Suppress) {
    // an external component works on the chart meanwhile: the next tick saves
    if (IChartFrame* frame = ChartFrame(); frame && frame->DLLActive()) return;
    // FSaving stops a second save from starting while one is under way, for example when a tick
    // arrives during SaveEditedNote.
    if (FEditingIndex < 0 || !FChanged || FSaving) return;
    FSaving = true;
    rtl::TScopeExit saving([this] { FSaving = false; });
    StatusText("Autosaving note...");
    // Off during the call and started again on both ways out, so the next interval counts from the
    // end of this save.
    timAutoSave->SetEnabled(false);
    const int64_t ien = ToInt(Piece((*lstNotes->Items())[FEditingIndex], '^', 1), 0);
    std::string error;
    try {
        // The qualified name selects the function in namespace zelt, not a member of the page with
        // the same name.
        zelt::SetText(error, EditorTextLines(memNewNote), ien, Suppress);
    } catch (...) {
        StartAutoSave();
        StatusText("");
        throw;
    }
    if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SaveTheMonitor(ien);
    StartAutoSave();
    StatusText("");
    // a save the host refused is tried again at the next tick
    if (error.empty()) {
        FChanged = false;
    } else {
        ShowTextSaveError(error);
    }
}

// Saved becomes true when the host took the text or an empty note was deleted; in other cases the
// note stays in the editor. On success the edit ends here, and the caller decides whether to
// reload the list.
void TfrmNotes::SaveEditedNote(bool& Saved) {
    Saved = false;
    if (FEditingIndex < 0) return;
    const int64_t ien = ToInt(Piece((*lstNotes->Items())[FEditingIndex], '^', 1), 0);
    if (HoldsText(memNewNote->Text())) {
        // Text and subject are copied from the controls into FEditNote just before sending, as
        // typing changes the controls and not the record.
        FEditNote.Lines = EditorTextLines(memNewNote);
        FEditNote.Subject = txtSubject->Text();
        FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
        timAutoSave->SetEnabled(false);
        TCreatedDoc updated;
        {
            FSaving = true;
            rtl::TScopeExit saving([this] { FSaving = false; });
            PutEditedNote(updated, FEditNote, static_cast<int>(ien));
        }
        if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SaveTheMonitor(ien);
        // A note number in the reply is the sign of success. Without one the editor is kept as it
        // is, autosave resumes, and the error is shown unless FSilent is set.
        if (updated.IEN > 0) {
            // Must be read before the editing index becomes -1, because the comparison would then
            // no longer find the edited row.
            const bool selected = lstNotes->ItemIndex() == FEditingIndex;
            SetEditingIndex(-1);
            timAutoSave->SetEnabled(false);
            if (selected) lstNotesClick(this);
            Saved = true;
            FNewIDChild = false;
            FChanged = false;
        } else {
            StartAutoSave();
            if (!FSilent) ShowTextSaveError(updated.ErrorText);
        }
        return;
    }
    // The note to be deleted is first made the selected one in both list and tree. uChanging is
    // raised around the tree selection, as it is when nodes are built.
    lstNotes->SetItemIndex(FEditingIndex);
    if (ui::TTreeNode* node = tvNotes->FindPieceNode(std::to_string(ien), 1, '\0')) {
        uChanging = true;
        tvNotes->SetSelected(node);
        uChanging = false;
    }
    auto deleteEmpty = [&] {
        FConfirmed = true;
        if (!acDeleteExecute(true)) {
            FConfirmed = false;
            return;
        }
        Saved = true;
        // Tells acSaveNoSigExecute that the note is gone, so that it does not reload the list to
        // look for it.
        FDeleted = true;
    };
    if (FSilent) {
        // only blanks and controls: nothing written to keep
        deleteEmpty();
        return;
    }
    if (InfoBox(GetTitleText(FEditingIndex) +
                    "\r\n\r\nThis note contains no text and will not be saved.\r\nDo you wish to delete this note?",
                "Empty Note", ui::MB_YESNO) == ui::IDYES)
        deleteEmpty();
    else
        FConfirmed = false;
}

void TfrmNotes::SaveCurrentNote(bool& Saved) {
    // With nothing being edited Saved keeps the value the caller gave it, so that starting value
    // decides: ProcessNotifications passes true to go on, acSaveNoSigExecute false.
    if (FEditingIndex < 0) return;
    SaveEditedNote(Saved);
}

void TfrmNotes::acSaveNoSigExecute() {
    if (FEditingIndex < 0) {
        InfoBox("No progress note is currently being edited", "Save Progress Note", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // Taken before the save, because a successful one sets FEditingIndex to -1 and the row can
    // then no longer be found through it.
    FLastNoteID = Piece((*lstNotes->Items())[FEditingIndex], '^', 1);
    bool saved = false;
    SaveCurrentNote(saved);
    // The list is reloaded only after a real save, not after an empty note was deleted. The saved
    // note is then found by its ID, since its row may have moved.
    if (saved && FEditingIndex < 0 && !FDeleted) {
        LoadNotes();
        if (ui::TTreeNode* node = tvNotes->FindPieceNode(FLastNoteID, 1, '\0')) {
            tvNotes->SetSelected(node);
            tvNotesChange(tvNotes, node);
        }
    }
    FDeleted = false;
}

// Returns the page to the state of no note being edited: record, controls, timer, encounter data
// and editing index. It does not save or unlock, so callers must have dealt with both beforehand.
void TfrmNotes::ClearEditControls() {
    // Remembered because SetEditingIndex(-1) comes before the panel is hidden; a page that was not
    // editing keeps its panel as it is.
    const bool wasEditing = FEditingIndex >= 0;
    FEditNote.DocType = 0;
    FEditNote.Title = 0;
    FEditNote.TitleName.clear();
    FEditNote.DateTime = 0;
    FEditNote.Author = 0;
    FEditNote.AuthorName.clear();
    FEditNote.Cosigner = 0;
    FEditNote.CosignerName.clear();
    FEditNote.Subject.clear();
    FEditNote.Location = 0;
    FEditNote.LocationName.clear();
    FEditNote.PkgRef.clear();
    FEditNote.PkgIEN = 0;
    FEditNote.PkgPtr.clear();
    FEditNote.NeedCPT = false;
    FEditNote.Addend = 0;
    FEditNote.Lines.reset();
    FEditNote.PRF_IEN = 0;
    FEditNote.ActionIEN.clear();
    {
        // Emptying the controls fires their OnChange handlers, so FChanged is lowered once both
        // are empty.
        rtl::TScopeExit quiet([this] { FChanged = false; });
        txtSubject->SetText("");
        memNewNote->Clear();
    }
    SearchTextStopFlag = false;
    // Starting an edit goes through here, so each of those methods calls StartAutoSave itself once
    // the editor is filled.
    timAutoSave->SetEnabled(false);
    if (uVOKEdit) uVOKEdit->Clear();
    SetEditingIndex(-1);
    FChanged = false;
    if (wasEditing) pnlWrite->SetVisible(false);
}

void TfrmNotes::CloseOnTimeout() {
    if (FEditingIndex < 0) return;
    // Set before saving, since nobody is there to answer: SaveEditedNote then shows neither the
    // save error nor the question about an empty note.
    FSilent = true;
    const int64_t ien = ToInt(Piece((*lstNotes->Items())[FEditingIndex], '^', 1), 0);
    if (!HoldsText(memNewNote->Text())) {
        if (!LastSaveClean(ien)) {
            // out of the change list first, as for any empty note: nothing is left to unlock
            if (Changes && Changes->Exist(CH_DOC, std::to_string(ien))) Changes->Remove(CH_DOC, std::to_string(ien));
            std::string error;
            // Without the lock the empty note is left on the host. With it the note is deleted and
            // the editor cleared, or unlocked again when the deletion is refused.
            if (LockDocument(ien, error)) {
                TActionRec sts;
                DeleteDocument(sts, static_cast<int>(ien), "");
                if (sts.Success)
                    ClearEditControls();
                else
                    UnlockDocument(ien);
            }
        }
        return;
    }
    bool saved = false;
    SaveEditedNote(saved);
}

// ---- Alerts

void TfrmNotes::ProcessNotifications() {
    if (!Notifications) return;
    // Starts as true because SaveCurrentNote leaves it alone when nothing is being edited. A
    // failed save of an open note turns it false, and the alert is then not processed.
    bool saved = true;
    SaveCurrentNote(saved);
    if (!saved) return;
    stNotes->SetCaption(Notifications->Text());
    SetEditingIndex(-1);
    lstNotes->SetEnabled(true);
    const std::string recordID = Piece(Notifications->RecordID(), '^', 2);
    rtl::TStringList reply;
    tCallV(&reply, "QBB3UTL GET NOTIFICATION", {recordID});
    // Looks up a "NAME=value" line: for "NOTE TITLE IEN=45" it returns "45", including further "="
    // signs in the value. A name that is not there gives empty text, which ToInt below turns into
    // -1.
    auto value = [&reply](const std::string& Name) {
        for (int i = 0; i < reply.Count(); ++i)
            if (Piece(reply[i], '=', 1) == Name) return reply[i].substr(Name.size() + 1);
        return std::string();
    };
    // An ordinary alert just shows the note it names; a smart one goes on below to start a new
    // note or an addendum.
    if (value("PROCESS AS SMART NOTIFICATION") != "1") {
        const std::string data = Notifications->AlertData();
        const int ien = ToInt(Piece(data, '^', 1), 0);
        if (ien == 0) {
            InfoBox(TX_NO_ALERT, "Unable to Process Alert", ui::MB_OK);
            return;
        }
        {
            uChanging = true;
            rtl::TScopeExit done([] { uChanging = false; });
            // The objects kept by the nodes are dealt with before Clear, while the nodes can still
            // be walked. List and tree are then rebuilt to hold the alerted note alone, so both
            // have exactly one note.
            KillDocTreeObjects(tvNotes);
            tvNotes->Items()->Clear();
            lstNotes->Clear();
            const std::string x = GetDNXListItem(ien);
            lstNotes->Items()->Add(x);
            const std::string top = "ALERT^Alerted Note^^^^^^^^^^^%^0";
            auto* group = static_cast<TQBTreeNode*>(tvNotes->Items()->AddFirst(nullptr, Piece(top, '^', 2)));
            group->SetStringData(top);
            group->SetImageIndex(IMG_TOP_LEVEL);
            group->SetSelectedIndex(IMG_TOP_LEVEL);
            auto* node = static_cast<TQBTreeNode*>(tvNotes->Items()->AddChild(group, MakeNoteDisplayText(x)));
            node->SetOwnedData(MakeNoteTreeObject(x));
            node->SetStringData(x);
            SetTreeNodeImagesAndFormatting(node, FCurrentContext, CT_NOTES);
            tvNotes->SetSelected(node);
        }
        lstNotes->SetItemIndex(0);
        tvNotesChange(tvNotes, tvNotes->Selected());
        // Alerts whose record ID starts with DNXADD or DNXID are deleted here once the note is
        // shown; others are left in place.
        if (recordID.rfind("DNXADD", 0) == 0 || recordID.rfind("DNXID", 0) == 0) Notifications->Delete();
        return;
    }
    // Checked before the processing dialog opens, because both of its actions create a document.
    if (!HaveVisit(true)) return;
    switch (TfrmNotificationProcessor::Execute(&reply)) {
    case naNewNote: {
        const int title = ToInt(value("NOTE TITLE IEN"), -1);
        if (title <= 0) {
            InfoBox(TX_NO_ALERT, "Unable to Process Alert", ui::MB_OK);
            return;
        }
        // A positive title number means the alert's title is used instead of the user's default,
        // and the confirmation for default titles is skipped.
        InsertNewNote(false, 0, value("NOTE TITLE"), title);
        break;
    }
    case naAddendum: {
        // only a positive note number names the note to addend: anything else (-1 included)
        // would addend whatever note is selected
        const int parent = ToInt(value("ADDEND NOTE IEN"), -1);
        if (parent <= 0) {
            InfoBox(TX_NO_ALERT, "Unable to Process Alert", ui::MB_OK);
            return;
        }
        InsertAddendum(parent, value("ADDEND NOTE TITLE"));
        break;
    }
    default:
        InfoBox("Notification Processing Cancelled", "Notifications", ui::MB_OK);
    }
}

}  // namespace zelt
