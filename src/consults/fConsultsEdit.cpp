// The consults page's result notes: a new note on Complete/Update Results (or the unfinished one
// chosen), editing, the header, saving and autosave, the empty note, and Sign Note Now.
#include <algorithm>

#include "chart/uChartFrame.h"
#include "chart/uInit.h"
#include "consults/fConsults.h"
#include "consults/fConsMedRslt.h"
#include "consults/fCsltNote.h"
#include "consults/fNoteCPFields.h"
#include "consults/rConsultNotes.h"
#include "consults/rConsults.h"
#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/uDocReading.h"
#include "documents/fAddlSigners.h"
#include "documents/fNoteDR.h"
#include "documents/fNoteProps.h"
#include "documents/fNotePrt.h"
#include "documents/fNotes.h"
#include "documents/fNotesBP.h"
#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "documents/uDocTree.h"
#include "encounter/rVOK.h"
#include "encounter/uEncnt.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "broker/Trpcb.h"
#include "orders/fSignItem.h"
#include "orders/rOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/drawers/fDrawers.h"
#include "templates/uTemplates.h"

namespace zelt {

namespace {

// Lets the user write, edit, save, delete and sign the documents attached to a consult request. A
// command first clears the way through StartNewEdit. Then the request and note are locked,
// FEditNote is filled and FEditingIndex is pointed at the note's line in lstNotes. FEditingIndex,
// -1 when nothing is open, is the state the rest hangs on: the header, autosave, saving and the
// menus read it. SaveEditedConsult sends the text and closes the edit, after which its callers
// hide the writing panel, enable the consult lists again and call RefreshConsult. Indexes do not
// outlive a refresh, so notes are found again by IEN or ID.
constexpr const char* ConsultRoot = "KJY(123,";
constexpr const char* TC_NO_AUTH = "Insufficient Authorization";
constexpr const char* TX_LOCKED_BY_NOTES = "This record is locked by an action underway on the Notes tab";
constexpr int EditorColumns = 79;

// The cast is unchecked, so it may be given only nodes of trees that create TQBTreeNode.
TQBTreeNode* AsNode(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node); }

bool OneOf(int Value, std::initializer_list<int> Values) {
    return std::find(Values.begin(), Values.end(), Value) != Values.end();
}

// A document line's IEN: its ID up to the ";" of the file reference.
int64_t LineIEN(const std::string& Line) { return rtl::StrToInt64Def(Piece(Piece(Line, '^', 1), ';', 1), 0); }

// Gives 0 when nothing is selected or the ID does not start with a number. The placeholder line
// "-1" reads as -1, which is why callers test for a value above 0 and not merely for non-zero. An
// ID such as "4512;3" gives 4512.
int64_t SelectedIEN(TQBListBox* List) {
    const int index = List->ItemIndex();
    return index < 0 ? 0 : LineIEN((*List->Items())[index]);
}

// Selects the first line with this IEN and returns its index. With no match it returns -1 and
// leaves the earlier selection standing, so a caller that goes on to use ItemIndex has to be sure
// that the note is listed, or test the result.
int SelectByIEN(TQBListBox* List, int64_t IEN) {
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (LineIEN((*List->Items())[i]) == IEN) {
            List->SetItemIndex(i);
            return i;
        }
    return -1;
}

// Walks the whole tree in display order, children included, and passes over nodes whose image
// index is 0. The data of a heading, such as "NEW^...", reads as IEN 0, so only a non-zero IEN can
// be relied on to mean a document.
ui::TTreeNode* NoteNode(ui::TTreeView* Tree, int64_t IEN) {
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (n->ImageIndex() != 0 && LineIEN(static_cast<TQBTreeNode*>(n)->StringData()) == IEN) return n;
    return nullptr;
}

// The line under a heading of its kind ("NEW", "ADDENDUM", "EDIT") added first in the tree, selected.
void InsertTopNode(TQBTreeView* Tree, const std::string& TopLine, const std::string& Line, int Image, int StateImage) {
    // The caption is the second piece of TopLine: "NEW^New Note in Progress^..." shows "New Note
    // in Progress". Heading and note both get the raw line as string data and an object made from
    // it, because later lookups such as NoteNode read the line back from the node.
    auto* group = static_cast<TQBTreeNode*>(Tree->Items()->AddFirst(Tree->Items()->GetFirstNode(), Piece(TopLine, '^', 2)));
    group->SetStringData(TopLine);
    group->SetOwnedData(MakeConsultsNoteTreeObject(TopLine));
    group->SetImageIndex(IMG_TOP_LEVEL);
    group->SetSelectedIndex(IMG_TOP_LEVEL);
    auto* node = static_cast<TQBTreeNode*>(Tree->Items()->AddChildFirst(group, MakeConsultNoteDisplayText(Line)));
    node->SetOwnedData(MakeConsultsNoteTreeObject(Line));
    node->SetStringData(Line);
    node->SetImageIndex(Image);
    node->SetSelectedIndex(Image);
    // A negative StateImage leaves the node's state index alone; the addendum path passes -1 for
    // this.
    if (StateImage >= 0) node->SetStateIndex(StateImage);
    group->Expand(false);
    // Selecting comes last, so a change handler that runs because of it finds a node with its data
    // and images already in place.
    Tree->SetSelected(node);
}

// Compares the first 8 characters without regard to case, the length of "ADDENDUM". "Addendum to
// X" passes and "+ Addendum to X" does not, so LoadForEdit strips the mark before it asks. A
// shorter text simply fails.
bool StartsAddendum(const std::string& Text) { return rtl::UpperCase(Text.substr(0, 8)) == "ADDENDUM"; }

// The line of a result note just created, in the layout of the consult's document lines.
std::string NewNoteLine(int IEN, const TEditNoteRec& R) {
    // Pieces 1 to 8 are the IEN, title, note time, patient name, author as "id;name", location,
    // "new", and the visit as "Adm: shown date;raw date". The loop adds 8 carets to the 7 already
    // there, which makes 16 pieces with the last 8 empty. cmdChangeClick later rewrites pieces 2
    // and 3, so their positions must not move.
    std::string x = std::to_string(IEN) + "^" + R.TitleName + "^" + rtl::FloatToStr(R.DateTime) + "^" +
                    (Patient ? Patient->Name() : std::string()) + "^" + std::to_string(R.Author) + ";" +
                    R.AuthorName + "^" + R.LocationName + "^new^Adm: " + FormatWQDateTime("mmm dd,yyyy", R.VisitDate) +
                    ";" + rtl::FloatToStr(R.VisitDate);
    for (int i = 0; i < 8; ++i) x += "^";
    return x;
}

}  // namespace

// ---- The writing side

void TfrmConsults::BuildWriteControls() {
    // Builds the writing panel hidden; ShowWriting decides when it appears. The controls are
    // created with the form as their owner, and the order here matters where a later step uses an
    // earlier control, as with the monitors below.
    pnlWrite = rtl::Create<ui::TPanel>(this);
    pnlWrite->SetName("pnlWrite");
    pnlWrite->SetParent(pnlRight);
    pnlWrite->SetCaption("");
    pnlWrite->SetBevelOuter(ui::bvNone);
    pnlWrite->SetAlign(ui::alClient);
    pnlWrite->SetVisible(false);
    pnlFields = rtl::Create<ui::TPanel>(this);
    pnlFields->SetName("pnlFields");
    pnlFields->SetParent(pnlWrite);
    pnlFields->SetCaption("");
    pnlFields->SetAlign(ui::alTop);
    pnlFields->SetHeight(42);
    auto label = [this](const char* Name, int X, int Y, int W) {
        auto* l = ui::Place<ui::TLabel>(this, pnlFields, Name, X, Y, W, 16);
        l->SetCaption("");
        return l;
    };
    lblNewTitle = label("lblNewTitle", 4, 4, 260);
    lblRefDate = label("lblRefDate", 270, 4, 140);
    lblAuthor = label("lblAuthor", 4, 22, 200);
    lblVisit = label("lblVisit", 210, 22, 200);
    lblCosigner = label("lblCosigner", 414, 22, 200);
    cmdChange = ui::Place<ui::TButton>(this, pnlFields, "cmdChange", 420, 2, 70, 20);
    cmdChange->SetCaption("Change...");
    // The button passes itself as Sender. cmdChangeClick takes any Sender other than the form as a
    // request to open the properties dialog, so this handler must not pass `this` instead.
    cmdChange->OnClick = [this](rtl::TObject* Sender) { Guarded([&] { cmdChangeClick(Sender); }); };
    pnlSubject = rtl::Create<ui::TPanel>(this);
    pnlSubject->SetName("pnlSubject");
    pnlSubject->SetParent(pnlWrite);
    pnlSubject->SetCaption("");
    pnlSubject->SetBevelOuter(ui::bvNone);
    pnlSubject->SetAlign(ui::alTop);
    pnlSubject->SetHeight(24);
    pnlSubject->SetVisible(false);
    lblSubject = ui::Place<ui::TLabel>(this, pnlSubject, "lblSubject", 4, 4, 50, 16);
    lblSubject->SetCaption("Subject:");
    txtSubject = ui::Place<ui::TEdit>(this, pnlSubject, "txtSubject", 56, 1, 400, 21);
    txtSubject->SetMaxLength(80);
    lblSubject->SetFocusControl(txtSubject);
    // Text set by code can raise this as well as typing does. For that reason the paths that fill
    // the controls put FChanged back to false afterwards; otherwise a freshly loaded note would
    // count as changed and be autosaved.
    txtSubject->OnChange = [this](rtl::TObject*) { FChanged = true; };
    memResults = rtl::Create<ui::TRichEdit>(this);
    memResults->SetName("memResults");
    memResults->SetParent(pnlWrite);
    // The editor takes the space left by the panels aligned to the top and bottom, so showing or
    // hiding pnlSubject or the paste monitor resizes it without further code.
    memResults->SetAlign(ui::alClient);
    memResults->SetPlainText(true);
    memResults->SetWordWrap(false);
    memResults->SetScrollBars(ui::ssBoth);
    memResults->Font()->SetName("Courier New");
    memResults->OnChange = [this](rtl::TObject*) { FChanged = true; };
    // a result note is written in lines the host keeps whole
    LimitEditWidth(memResults, EditorColumns);
    NewEditMonitor = rtl::Create<TCopyPasteDetails>(this);
    NewEditMonitor->SetName("NewEditMonitor");
    NewEditMonitor->SetParent(pnlWrite);
    NewEditMonitor->SetAlign(ui::alBottom);
    NewEditMonitor->SetVisible(false);
    spEditDetails = rtl::Create<TQBSplitter>(this);
    spEditDetails->SetName("spEditDetails");
    spEditDetails->SetParent(pnlWrite);
    spEditDetails->SetAlign(ui::alBottom);
    spEditDetails->SetVisible(false);
    AttachReadOnlyMonitor(NewEditMonitor, memResults);
    // Needs NewEditMonitor and spEditDetails, so it can run only after both have been created. It
    // also uses ReadOnlyMonitor and spReadDetails, which must exist by then too.
    BuildPasteTracking();
    timAutoSave = rtl::Create<ui::TTimer>(this);
    timAutoSave->SetName("timAutoSave");
    // Stays off until a note is open for editing. The paths that open one start it, and only when
    // its interval is not 0.
    timAutoSave->SetEnabled(false);
    timAutoSave->OnTimer = [this](rtl::TObject*) { Guarded([this] { DoAutoSave(true); }); };
}

// Adds the results submenu as the second entry of mnuAction and wires each command through
// Guarded. SetResultMenus decides later which of the commands are enabled.
void TfrmConsults::BuildResultMenu() {
    mnuActConsultResults = rtl::Create<ui::TMenuItem>(this);
    mnuActConsultResults->SetName("mnuActConsultResults");
    mnuActConsultResults->SetCaption("Consult Res&ults...");
    mnuAction->Insert(1, mnuActConsultResults);
    auto add = [this](const char* Name, const char* Caption, int Tag) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        it->SetTag(Tag);
        mnuActConsultResults->Add(it);
        return it;
    };
    // The tags 6 and 7, here and on the addendum command, are the same numbers that SetResultMenus
    // looks for in FActionType.
    mnuActComplete = add("mnuActComplete", "Complete/&Update Results...", 6);
    mnuActComplete->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActCompleteClick(); }); };
    mnuActEditNote = add("mnuActEditNote", "E&dit Note...", 0);
    mnuActEditNote->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActEditNoteClick(); }); };
    mnuActDeleteNote = add("mnuActDeleteNote", "Dele&te Note...", 0);
    // True makes the command ask for confirmation. SaveEditedConsult calls the same method with
    // false when it removes an empty note, so the user is not asked a second time.
    mnuActDeleteNote->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActDeleteNoteClick(true); }); };
    mnuActMakeAddendum = add("mnuActMakeAddendum", "&Make Addendum...", 7);
    mnuActMakeAddendum->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActMakeAddendumClick(); }); };
    mnuActPrintNote = add("mnuActPrintNote", "&Print Note...", 0);
    mnuActPrintNote->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActPrintNoteClick(); }); };
    mnuActSignatureList = add("mnuActSignatureList", "Add to Signature &List", 0);
    mnuActSignatureList->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActSignatureListClick(); }); };
    mnuActSignatureSave = add("mnuActSignatureSave", "Save &without Signature", 0);
    mnuActSignatureSave->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActSignatureSaveClick(); }); };
    mnuActSignatureSign = add("mnuActSignatureSign", "&Sign Note Now...", 0);
    mnuActSignatureSign->SetShortCut(ui::ShortCut('G', ui::ssCtrl | ui::ssShift));
    mnuActSignatureSign->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActSignatureSignClick(); }); };
    mnuActIdentifyAddlSigners = add("mnuActIdentifyAddlSigners", "Identify Additional Si&gners", 0);
    mnuActIdentifyAddlSigners->OnClick = [this](rtl::TObject*) {
        Guarded([this] { mnuActIdentifyAddlSignersClick(); });
    };
    mnuActAttachMed = add("mnuActAttachMed", "&Attach Medicine Results", 0);
    mnuActAttachMed->OnClick = [this](rtl::TObject*) { Guarded([this] { ProcessMedResults("ATTACH"); }); };
    mnuActRemoveMed = add("mnuActRemoveMed", "&Remove Medicine Results", 0);
    mnuActRemoveMed->OnClick = [this](rtl::TObject*) { Guarded([this] { ProcessMedResults("REMOVE"); }); };
    // The user's setting is in seconds and the timer runs in milliseconds: 180 becomes 180000. A
    // negative setting is raised to 0 before the cast to unsigned, where it would otherwise turn
    // into a huge interval. An interval of 0 means no autosave, since the places that start the
    // timer test for it.
    if (User) timAutoSave->SetInterval(static_cast<unsigned>(std::max(0, User->AutoSave())) * 1000u);
}

// One hook shared by all instances of the form, created on first use. It is returned by reference
// so that another unit can assign it, and it stays empty until then, which is why SetEditingIndex
// tests it before the call.
std::function<void(TfrmConsults*, int)>& TfrmConsults::EditingIndexChanged() {
    static std::function<void(TfrmConsults*, int)> changed;
    return changed;
}

// Changes of FEditingIndex go through here so that the timer, the hook and the left panel's layout
// follow. A negative value stops autosave, but a valid one does not start it: the caller does that
// once the text is loaded. The hook runs after the field has changed and so sees the new state.
void TfrmConsults::SetEditingIndex(int Value) {
    FEditingIndex = Value;
    if (Value < 0) timAutoSave->SetEnabled(false);
    if (EditingIndexChanged()) EditingIndexChanged()(this, Value);
    if (pnlLeft->OnResize) pnlLeft->OnResize(pnlLeft);
}

// True only while the note being written is also the one selected. With no edit open the first
// test fails, so -1 on both sides does not count as a match.
bool TfrmConsults::CanFinishReminder() const {
    return FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex;
}

// Empties the editing state and the header without saving, so open text has to be saved
// beforehand. Locks, entries in Changes and the enabled state of the consult lists are not
// touched; whoever took or changed them has to put them back.
void TfrmConsults::ClearEditControls() {
    FEditNote = TEditNoteRec{};
    txtSubject->SetText("");
    memResults->Clear();
    timAutoSave->SetEnabled(false);
    uVOKEdit->Clear();
    SetEditingIndex(-1);
    memVOKShow->SetVisible(false);
    sptVert->SetVisible(false);
    for (ui::TLabel* l : {lblNewTitle, lblRefDate, lblAuthor, lblVisit, lblCosigner}) l->SetCaption("");
    // Has to stay at the end: clearing the subject and the editor above can raise their OnChange
    // handlers, which set FChanged to true.
    FChanged = false;
}

// Swaps the writing and reading panels along with the drawers. Only the reading side puts back the
// new consult and new procedure buttons and hides the encounter button. Neither side changes
// FEditingIndex or enables the consult lists, so callers that finish an edit do that separately.
void TfrmConsults::ShowWriting(bool Writing) {
    pnlWrite->SetVisible(Writing);
    if (Writing) {
        pnlWrite->BringToFront();
        frmDrawers->SetVisible(true);
        frmDrawers->DisplayDrawers(true, {odTemplates, odEncounter, odReminders}, {odTemplates, odEncounter});
        frmDrawers->ResizeToVisible();
    } else {
        pnlRead->BringToFront();
        frmDrawers->SetVisible(false);
        cmdVOK->SetVisible(false);
        popNoteMemoVOK->SetEnabled(false);
        cmdNewConsult->SetVisible(true);
        cmdNewProc->SetVisible(true);
    }
}

// An index outside the list, -1 included, gives an empty text, so FEditingIndex can be passed
// without a test first.
std::string TfrmConsults::NoteChangeText(int Index) const {
    if (Index < 0 || Index >= lstNotes->Items()->Count()) return "";
    return MakeConsultNoteDisplayText((*lstNotes->Items())[Index]);
}

bool TfrmConsults::VerifyNoteTitle() {
    // FVerifyNoteTitle has three states: 0 not asked yet, 1 no, 2 yes. The host is asked once for
    // each form, so a change of the parameter is not noticed while the form lives.
    if (FVerifyNoteTitle == 0) FVerifyNoteTitle = GetUserParam("QBWQB VERIFY NOTE TITLE") == "1" ? 2 : 1;
    return FVerifyNoteTitle == 2;
}

// True means that the properties dialog must be shown before the note can be created. The values
// already at hand are tested first, and the host is asked about a cosigner only when none has been
// entered. For an addendum that question is put about the parent document in Addend, for other
// notes about the title.
bool TfrmConsults::LacksRequiredForCreate() const {
    const TEditNoteRec& n = FEditNote;
    if (n.Title < 1 || n.Author <= 0 || n.DateTime <= 0) return true;
    if ((IsConsultTitle(n.Title) || IsClinProcTitle(n.Title)) && n.PkgIEN <= 0) return true;
    if (n.Cosigner > 0) return false;
    return n.DocType == TYP_ADDENDUM ? AskCosignerForDocument(n.Addend, n.Author, n.DateTime)
                                     : AskCosignerForTitle(n.Title > 0 ? n.Title : n.DocType, n.Author, n.DateTime);
}

bool TfrmConsults::ActiveEditOf(int64_t AnIEN, int ARequest) const {
    if (FEditingIndex < 0) return false;
    const int selected = lstNotes->ItemIndex();
    // The direct match: the note asked about is both selected and being edited. AnIEN has to be
    // above 0, so a call that knows only the request passes 0 and goes on to the test below.
    if (selected >= 0 && selected == FEditingIndex && SelectedIEN(lstNotes) == AnIEN && AnIEN > 0) return true;
    // Without a request number the note's own request is looked up. With AnIEN 0 and ARequest 77,
    // the answer is true when 77 is the request of the note being edited or the consult selected
    // in the list. With neither value given, request is 0 and the answer is false.
    const int request = ARequest > 0 ? ARequest : (AnIEN > 0 ? GetConsultIENforNote(static_cast<int>(AnIEN)) : 0);
    return request > 0 && (request == FEditNote.PkgIEN || request == lstConsults->ItemIEN());
}

// Takes the request's lock first and the note's second, and returns true only when the caller may
// go on. After a true result the caller has to see to the release: the request through
// UnlockConsultRequest, the document unless its entry in Changes is to keep it.
bool TfrmConsults::LockConsultRequestAndNote(int64_t AnIEN) {
    const int consult = AnIEN > 0 ? GetConsultIENforNote(static_cast<int>(AnIEN)) : 0;
    // The Notes page can hold the same note or another note of the selected request. Both are
    // asked about, the second with IEN 0 and the request number, before any lock is taken, so
    // nothing has to be undone on this refusal.
    if (frmNotes && frmNotes->EditingIndex() >= 0 &&
        (frmNotes->ActiveEditOf(AnIEN, 0) ||
         (lstConsults->ItemIEN() > 0 && frmNotes->ActiveEditOf(0, static_cast<int>(lstConsults->ItemIEN()))))) {
        InfoBox(TX_LOCKED_BY_NOTES, "Unable to access record", ui::MB_OK);
        return false;
    }
    // A note listed in Changes is treated as already locked, and no new lock is requested.
    if (Changes && Changes->Exist(CH_CON, std::to_string(AnIEN))) return true;
    const int title = TitleForNote(AnIEN);
    const bool linked = consult > 0 && (IsConsultTitle(title) || IsClinProcTitle(title));
    if (linked && !LockConsultRequest(consult)) return false;
    std::string error;
    if (LockDocument(AnIEN, error)) return true;
    // The document's lock was refused, so the request's lock taken just above is given back;
    // otherwise the request would stay locked with no edit to show for it. An unlinked note took
    // no such lock.
    if (linked) UnlockConsultRequest(consult, 0);
    InfoBox(error, "Unable to Lock Note", ui::MB_OK);
    return false;
}

// ---- Starting

bool TfrmConsults::StartNewEdit(int NewNoteType) {
    // Returns true when the caller may start a new edit. With nothing open on this page or the
    // Notes page that is at once; otherwise the user has to agree to save and the save has to
    // succeed. NewNoteType only chooses the wording: 3 for an addendum, 4 for editing another
    // note, any other value for a new note.
    const bool notesEditing = frmNotes && frmNotes->EditingIndex() >= 0;
    if (!notesEditing && FEditingIndex < 0) return true;
    // IDs are kept, not indexes, because saving can rebuild the lists and move the lines.
    const std::string consultID = lstConsults->ItemID();
    const std::string noteID = lstNotes->ItemIndex() >= 0 ? lstNotes->ItemID() : std::string();
    std::string shown;
    if (FEditingIndex >= 0) {
        const std::string line = (*lstNotes->Items())[FEditingIndex];
        shown = NewNoteType == 3 || NewNoteType == 4 ? MakeConsultNoteDisplayText(line) : MakeNoteDisplayText(line);
    } else {
        shown = MakeNoteDisplayText((*frmNotes->lstNotes->Items())[frmNotes->EditingIndex()]);
    }
    const char* question = NewNoteType == 3   ? "Do you wish to save this note and begin a new addendum?"
                           : NewNoteType == 4 ? "Do you wish to save this note and edit the one selected?"
                                              : "Do you wish to save this note and begin a new one?";
    const char* caption = NewNoteType == 3   ? "Create New Addendum"
                          : NewNoteType == 4 ? "Edit Different Note"
                                             : "Create New Note";
    if (InfoBox("You are currently editing:\r\n\r\n" + shown + "\r\n\r\n" + question, caption, ui::MB_YESNO) ==
        ui::IDNO)
        return false;
    bool saved = false;
    if (FEditingIndex >= 0)
        SaveCurrentNote(saved);
    else
        frmNotes->SaveCurrentNote(saved);
    // A failed save stops the new edit. Going on would let ClearEditControls wipe text that the
    // host does not have.
    if (!saved) return false;
    const int consult = rtl::StrToIntDef(consultID, 0);
    // Puts back the consult and the note that were selected before the save, since the caller's
    // command was meant for them. If either can no longer be found the method still returns true,
    // so callers that need a certain note select it again themselves.
    if (consult > 0 && SelectConsultNode(consult) && !noteID.empty())
        if (ui::TTreeNode* node = tvCsltNotes->FindPieceNode(noteID, 1, '\0', nullptr)) tvCsltNotes->SetSelected(node);
    return true;
}

// Offers a new result note or one of the unfinished ones. A new one goes to CompleteConsult; an
// existing one is selected, checked for permission and passed to LoadForEdit.
void TfrmConsults::mnuActCompleteClick() {
    if (lstConsults->ItemIEN() <= 0) return;
    if (FMenuAccessRec.IsClinicalProcedure) {
        if (FMenuAccessRec.ClinProcFlag == 2) {
            InfoBox("This Clinical Procedure cannot be completed yet.\r\nNo results are available for interpretation.",
                    "No Results Available", ui::MB_OK | ui::MB_ICONERROR);
            return;
        }
        FActionType = 11;
    } else {
        FActionType = 6;
    }
    if (!StartNewEdit(2)) return;
    int64_t noteIEN = -1;
    SelectNoteForProcessing(Font()->Size(), FActionType, *lstNotes->Items(), FMenuAccessRec.ClinProcFlag, noteIEN);
    // The two markers for a new note are compared before the `<= 0` test further down, so they are
    // recognized whatever their sign.
    if (noteIEN == NewConsultNote || noteIEN == NewClinProcNote) {
        if (Encounter && Encounter->NeedVisit()) {
            UpdateVisit(Font()->Size(), DfltDNXLocation());
            if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
        }
        // The visit is tested a second time because the user can leave the visit dialog without
        // choosing one. A new note takes its location and visit date from the encounter, so it is
        // not begun without it.
        if (!Encounter || Encounter->NeedVisit()) {
            InfoBox("A visit is required before creating a new consult result.", "Insufficient Visit Information",
                    ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
        SetResultMenus();
        CompleteConsult(noteIEN == NewClinProcNote);
        return;
    }
    if (noteIEN <= 0) return;
    ui::TTreeNode* node = NoteNode(tvCsltNotes, noteIEN);
    if (!node) return;
    tvCsltNotes->SetSelected(node);
    // Selecting the tree node is not enough: LoadForEdit reads the note from the selected line of
    // lstNotes, so the list is pointed at the same IEN.
    SelectByIEN(lstNotes, noteIEN);
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(noteIEN), "EDIT RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    LoadForEdit();
}

// Creates the note on the host first and opens it for editing afterwards. The consult lists are
// disabled throughout, so the selected request cannot change underneath, and after success they
// stay disabled until the note is saved, deleted or signed.
void TfrmConsults::CompleteConsult(bool UseClinProcTitles) {
    const int consult = static_cast<int>(lstConsults->ItemIEN());
    ClearEditControls();
    tvConsults->SetEnabled(false);
    lstConsults->SetEnabled(false);
    bool created = false;
    // Covers the early returns below. Unless `created` was set, the half-filled edit is cleared
    // and the lists are enabled again; the menus are refreshed in either case.
    rtl::TScopeExit after([&] {
        if (!created) {
            ClearEditControls();
            tvConsults->SetEnabled(true);
            lstConsults->SetEnabled(true);
        }
        SetResultMenus();
    });
    FEditNote = TEditNoteRec{};
    FEditNote.IsNewNote = true;
    std::string className;
    if (UseClinProcTitles) {
        FEditNote.DocType = IdentifyClinProcClass();
        FEditNote.Title = DfltClinProcTitle();
        FEditNote.TitleName = DfltClinProcTitleName();
        className = "CLINICAL PROCEDURES";
    } else {
        FEditNote.DocType = 3;
        FEditNote.Title = DfltConsultTitle();
        FEditNote.TitleName = DfltConsultTitleName();
        className = "CONSULTS";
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
    FEditNote.PkgIEN = consult;
    FEditNote.PkgPtr = ConsultRoot;
    // The reference joins the request number and the root, so request 77 gives "77;KJY(123,". The
    // addendum path splits the same form at the ";" to get both parts back.
    FEditNote.PkgRef = std::to_string(consult) + ";" + ConsultRoot;
    // The dialog opens when something required is missing, or when the user's parameter asks for
    // the title to be verified each time. Cancelling it ends the creation before anything is
    // locked or stored.
    if (LacksRequiredForCreate() || VerifyNoteTitle())
        if (!ExecuteNoteProperties(FEditNote, CT_CONSULTS, false, false, className, FMenuAccessRec.ClinProcFlag))
            return;
    // Locked before PutNewNote, so a request held elsewhere does not end up with a new note.
    // FEditNote.PkgIEN is used and not `consult`, because the dialog can have moved the note to
    // another request.
    if (!LockConsultRequest(FEditNote.PkgIEN)) return;
    uVOKEdit->SetEncUseCurr(true);
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    uVOKEdit->FNoteTitle = FEditNote.Title;
    uVOKEdit->VOKForNote(-2, uVOKShow.get());
    // Time and title are set again after VOKForNote, so both fields hold the new note's values
    // whatever that call did to them.
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    uVOKEdit->FNoteTitle = FEditNote.Title;
    FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
    TCreatedDoc doc;
    PutNewNote(doc, FEditNote);
    std::string error = doc.ErrorText;
    // The IEN exists only from here on, so the recorded pastes, the encounter data and the
    // document lock are tied to the note now. A refused lock is put into `error` and treated like
    // a failed creation.
    if (doc.IEN > 0) {
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(doc.IEN);
        uVOKEdit->FNoteIEN = doc.IEN;
        std::string lockError;
        if (error.empty() && !LockDocument(doc.IEN, lockError)) error = lockError;
    }
    if (!error.empty() || doc.IEN <= 0) {
        UnlockConsultRequest(FEditNote.PkgIEN, 0);
        InfoBox(error.empty() ? "The note could not be created." : error, "Error Creating Note", ui::MB_OK);
        return;
    }
    created = true;
    const std::string line = NewNoteLine(doc.IEN, FEditNote);
    {
        // FChanging stays true while the list and tree are altered, and the guard lowers it at the
        // end of the block even if something throws.
        FChanging = true;
        rtl::TScopeExit done([this] { FChanging = false; });
        // the placeholder of a consult without documents goes
        if (lstNotes->Items()->Count() > 0 && Piece((*lstNotes->Items())[0], '^', 1) == "-1") {
            lstNotes->Items()->Clear();
            ClearNoteTree();
        }
        // The line goes in at index 0, which is why 0 is then used for both the selection and
        // FEditingIndex. FEditingIndex is a plain position: any later insertion above it or
        // rebuild of the list has to set it anew.
        lstNotes->Items()->Insert(0, line);
        InsertTopNode(tvCsltNotes, "NEW^New Note in Progress^^^^^^^^^^^%^0", line, IMG_SINGLE, IMG_NO_IMAGES);
    }
    if (Changes) Changes->Add(CH_CON, std::to_string(doc.IEN), MakeConsultNoteDisplayText(line), "", CH_SIGN_YES);
    lstNotes->SetItemIndex(0);
    SetEditingIndex(0);
    pnlSubject->SetVisible(AskSubjectForNotes());
    rtl::TStringList boilerplate;
    LoadBoilerPlate(&boilerplate, FEditNote.Title);
    FChanged = false;
    // Passing the form as Sender refreshes the header, the list line and the entry in Changes
    // without opening the dialog.
    cmdChangeClick(this);
    lstNotesClick();
    if (pnlSubject->Visible() && txtSubject->CanFocus())
        txtSubject->SetFocus();
    else if (memResults->CanFocus())
        memResults->SetFocus();
    if (boilerplate.Count() > 0 || GetLinkedTemplate(std::to_string(FEditNote.Title), TTemplateLinkType::ltTitle)) {
        std::string docInfo = MakeXMLParamDNX(std::to_string(doc.IEN), FEditNote);
        ExecuteTemplateOrBoilerPlate(&boilerplate, FEditNote.Title, TTemplateLinkType::ltTitle, this,
                                     "Title: " + FEditNote.TitleName, docInfo);
        // The boilerplate replaces the editor's content only after the note is open and shown.
        // FChanged is cleared after it, so a template the user has not touched is not sent by
        // autosave.
        memResults->Lines()->Assign(&boilerplate);
        FChanged = false;
    }
    if (timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
}

// Opens the selected note. Its line and IEN are copied before ClearEditControls, and nothing is
// marked as being edited until the lock is held. A refused lock therefore leaves the page with no
// open edit.
void TfrmConsults::LoadForEdit() {
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    const std::string line = (*lstNotes->Items())[index];
    const int64_t ien = LineIEN(line);
    ClearEditControls();
    if (!LockConsultRequestAndNote(ien)) return;
    // The index and the entry in Changes are set before the text is fetched, so the failure branch
    // below has to undo both as well as the locks.
    SetEditingIndex(index);
    if (Changes) Changes->Add(CH_CON, std::to_string(ien), MakeConsultNoteDisplayText(line), "", CH_SIGN_YES);
    if (!GetNoteForEdit(FEditNote, static_cast<int>(ien))) {
        // a note the host could not give stays closed and unlocked
        if (Changes) Changes->Remove(CH_CON, std::to_string(ien));
        UnlockDocument(ien);
        UnlockConsultRequest(0, ien);
        ClearEditControls();
        return;
    }
    memResults->Lines()->Clear();
    // Lines can be null, in which case the editor simply stays empty.
    if (FEditNote.Lines)
        for (const std::string& l : *FEditNote.Lines) memResults->Lines()->Add(l);
    FChanged = false;
    // A loaded addendum has TYP_ADDENDUM as its title, while UpdateHeader looks at DocType, so the
    // type is copied over.
    if (FEditNote.Title == TYP_ADDENDUM) {
        FEditNote.DocType = TYP_ADDENDUM;
        std::string name = Piece(line, '^', 2);
        // Drops a leading "+" and the character after it: "+ Addendum to X" becomes "Addendum to
        // X". A name of just "+" is cut at its length of 1 and gives an empty name. A name that
        // does not begin with "Addendum" then gets "Addendum to " in front.
        if (!name.empty() && name[0] == '+') name = name.substr(std::min<size_t>(2, name.size()));
        FEditNote.TitleName = StartsAddendum(name) ? name : "Addendum to " + name;
    }
    uVOKEdit->FNoteDateTime = ListDateTime(Piece(line, '^', 3));
    uVOKEdit->VOKForNote(static_cast<int>(ien), nullptr);
    FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
    txtSubject->SetText(FEditNote.Subject);
    rtl::TStringList boilerplate;
    bool readBoilerplate = false;
    if (FMenuAccessRec.IsClinicalProcedure) {
        std::string missing;
        if (LacksClinProcFields(FEditNote, FMenuAccessRec, missing))
            EnterClinProcFields(FMenuAccessRec.ClinProcFlag, missing, FEditNote.ClinProcSummCode, FEditNote.Author,
                                FEditNote.ClinProcDateTime);
        // Boilerplate is read only for a clinical procedure note that has no text yet, because it
        // replaces the whole content of the editor further down.
        if (!HoldsText(memResults->Text())) {
            LoadBoilerPlate(&boilerplate, FEditNote.Title);
            readBoilerplate = true;
        }
    }
    FChanged = false;
    // The chart can begin to close while a dialog above is open. The header, the timer and the
    // focus are then left alone.
    if (IChartFrame* frame = ChartFrame(); frame && frame->ChartClosing()) return;
    cmdChangeClick(this);
    lstNotesClick();
    if (timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
    if (memResults->CanFocus()) memResults->SetFocus();
    if (readBoilerplate &&
        (boilerplate.Count() > 0 || GetLinkedTemplate(std::to_string(FEditNote.Title), TTemplateLinkType::ltTitle))) {
        std::string docInfo = MakeXMLParamDNX(std::to_string(ien), FEditNote);
        ExecuteTemplateOrBoilerPlate(&boilerplate, FEditNote.Title, TTemplateLinkType::ltTitle, this,
                                     "Title: " + FEditNote.TitleName, docInfo);
        memResults->Lines()->Assign(&boilerplate);
        FChanged = false;
    }
}

// ---- Copy and paste

void TfrmConsults::BuildPasteTracking() {
    // Gives the reading and the writing monitor the same splitter handling, then registers both
    // with TrackDocumentPastes.
    for (auto [details, splitter] : {std::pair{ReadOnlyMonitor, spReadDetails}, std::pair{NewEditMonitor, spEditDetails}}) {
        // the splitter stands on the panel's top edge while the panel shows
        details->OnShow = [details, splitter](rtl::TObject*) {
            splitter->SetTop(details->Top() - splitter->Height());
            splitter->SetVisible(true);
        };
        details->OnHide = [splitter](rtl::TObject*) { splitter->SetVisible(false); };
    }
    // with no note selected, what is shown is the request's own text
    auto noteShown = [this] {
        // False when nothing is selected and also for the placeholder "-1", which takes up a line
        // but is no document.
        const int index = lstNotes->ItemIndex();
        return index >= 0 && Piece(lstNotes->ItemID(), ';', 1) != "-1";
    };
    TrackDocumentPastes(
        ReadOnlyMonitor, NewEditMonitor,
        [this, noteShown]() -> int64_t {
            // Names the document a copy or paste belongs to: the request when no note is shown, 0
            // for a medicine result, otherwise the note. The callback that returns "8925" or "123"
            // uses the same noteShown test, so the number and the file it belongs to change
            // together.
            if (!noteShown()) return lstConsults->ItemIEN();
            return IsMedResultID(lstNotes->ItemID()) ? 0 : SelectedIEN(lstNotes);
        },
        [this, noteShown] { return noteShown() && lstNotes->ItemIndex() == FEditingIndex; },
        [this](const std::function<void()>& Step) { Guarded(Step); },
        [noteShown] { return std::string(noteShown() ? "8925" : "123"); });
}

// ---- The header

void TfrmConsults::UpdateHeader() {
    // The title is padded with a space on each side, and substr(1) skips the first one before the
    // addendum test. For an addendum with the title "CARDIOLOGY" the caption becomes " Addendum
    // to: CARDIOLOGY "; a title already starting with "Addendum" is left as it is.
    std::string title = " " + FEditNote.TitleName + " ";
    if (FEditNote.DocType == TYP_ADDENDUM && !StartsAddendum(title.substr(1))) title = " Addendum to:" + title;
    lblNewTitle->SetCaption(title);
    lblRefDate->SetCaption(FormatWQDateTime("mmm dd,yyyy@hh:nn", FEditNote.DateTime));
    lblAuthor->SetCaption(FEditNote.AuthorName);
    lblVisit->SetCaption(std::string(uVOKEdit->FEncInpatient ? "Adm: " : "Vst: ") +
                         FormatWQDateTime("mm/dd/yy", FEditNote.VisitDate) + "  " + FEditNote.LocationName);
    lblCosigner->SetCaption(FEditNote.Cosigner > 0 ? "Expected Cosigner: " + FEditNote.CosignerName : std::string());
}

// Works in two ways. With the form as Sender it only carries FEditNote over to the header, the
// list, the tree and Changes; with any other Sender, null included, it first opens the properties
// dialog. Without an open edit it does nothing.
void TfrmConsults::cmdChangeClick(rtl::TObject* Sender) {
    if (FEditingIndex < 0) return;
    const int lastTitle = FEditNote.Title;
    if (Sender != this) {
        // The request's three fields are remembered because the dialog writes into FEditNote
        // directly and a refused lock has to put them back.
        const int lastConsult = FEditNote.PkgIEN;
        const std::string lastRef = FEditNote.PkgRef, lastPtr = FEditNote.PkgPtr;
        const bool cp = FMenuAccessRec.IsClinicalProcedure && OneOf(FMenuAccessRec.ClinProcFlag, {1, 3, 4});
        if (!ExecuteNoteProperties(FEditNote, CT_CONSULTS, false, false, cp ? "CLINICAL PROCEDURES" : "CONSULTS",
                                   FMenuAccessRec.ClinProcFlag))
            return;
        if (FEditNote.PkgIEN != lastConsult) {
            // The new request is locked before the old one is let go, so a refusal leaves the note
            // with a request that is still held. A PkgIEN of 0 needs no lock and goes straight to
            // releasing the old one.
            if (FEditNote.PkgIEN > 0 && !LockConsultRequest(FEditNote.PkgIEN)) {
                InfoBox("The note is still associated with the previously selected request.\r\n"
                        "Finish the pending action, then try again.",
                        "Locked Consult Request", ui::MB_OK);
                FEditNote.PkgIEN = lastConsult;
                FEditNote.PkgRef = lastRef;
                FEditNote.PkgPtr = lastPtr;
            } else if (lastConsult > 0) {
                // the lock of the request the note leaves, not of the one it now belongs to
                const std::string oldOrder = GetConsultOrderIEN(lastConsult);
                // The order in FOrderID is passed over here, so its lock stays as it is.
                if (!oldOrder.empty() && oldOrder != FOrderID) UnlockOrderIfAble(oldOrder);
            }
        }
    }
    // Has to run before the list line is rebuilt, because piece 2 of that line is taken from the
    // caption set here.
    UpdateHeader();
    uVOKEdit->FNoteTitle = FEditNote.Title;
    const std::string id = Piece((*lstNotes->Items())[FEditingIndex], '^', 1);
    const int64_t user = User ? User->RUR() : 0;
    // Only the author or the cosigner can sign the note, so the entry changes between signable and
    // not applicable when the dialog changes either of them.
    if (Changes)
        Changes->ReplaceSignState(CH_CON, id,
                                  user == FEditNote.Author || user == FEditNote.Cosigner ? CH_SIGN_YES : CH_SIGN_NA);
    std::string line = (*lstNotes->Items())[FEditingIndex];
    SetPiece(line, '^', 2, rtl::Trim(lblNewTitle->Caption()));
    SetPiece(line, '^', 3, rtl::FloatToStr(FEditNote.DateTime));
    lstNotes->Items()->SetStrings(FEditingIndex, line);
    // Node text, node data and list line are updated together; searches in the tree read the
    // node's data and others read the list, so the two must agree.
    if (ui::TTreeNode* node = tvCsltNotes->FindPieceNode(id, 1, '\0', nullptr)) {
        node->SetText(MakeConsultNoteDisplayText(line));
        AsNode(node)->SetStringData(line);
    }
    if (Changes) Changes->ReplaceText(CH_CON, id, MakeConsultNoteDisplayText(line));
    // Runs only after the dialog and only for a title that really differs, so a refresh or a
    // change of date never touches the text in the editor.
    if (Sender != this && FEditNote.Title != lastTitle) {
        std::string docInfo = MakeXMLParamDNX(id, FEditNote);
        if (ReloadTitleBoilerplate(memResults, FEditNote.Title, FEditNote.TitleName, docInfo, this, "note",
                                   TBoilerplateReload::FromTitleChange) == 2)
            FChanged = false;
    }
}

// ---- Saving

void TfrmConsults::SaveCurrentNote(bool& Saved) {
    // Without an open edit Saved is left as it came in, so callers set it to false before the
    // call.
    if (FEditingIndex < 0) return;
    SaveEditedConsult(Saved);
}

// Ends in one of three ways. Saved true closes the edit; Saved and FDeleted both true mean that
// the empty note was deleted; Saved false leaves the note open with its text. Hiding the panel and
// refreshing the consult are left to the caller, which has to test FDeleted before it uses the
// note again.
void TfrmConsults::SaveEditedConsult(bool& Saved) {
    Saved = false;
    if (FEditingIndex < 0) return;
    FDeleted = false;
    const std::string line = (*lstNotes->Items())[FEditingIndex];
    const int ien = static_cast<int>(LineIEN(line));
    std::string missing;
    if (LacksClinProcFields(FEditNote, FMenuAccessRec, missing)) {
        bool still = true;
        // FSilent suppresses the message and the dialog. After the dialog TimedOut is tested,
        // since the session can end while it is open, and the missing fields are worked out again
        // from what was entered.
        if (!FSilent) {
            InfoBox(missing, "Missing Information for Clinical Procedures Document", ui::MB_OK | ui::MB_ICONWARNING);
            cmdChangeClick(nullptr);
            if (TimedOut()) return;
            still = LacksClinProcFields(FEditNote, FMenuAccessRec, missing);
        }
        if (still) {
            // the text is kept whatever the fields lack; the signature waits for them
            if (!HoldsText(memResults->Text())) {
                const bool shown = lstNotes->ItemIndex() == FEditingIndex;
                SetEditingIndex(-1);
                FChanged = false;
                UnlockConsultRequest(FEditNote.PkgIEN, 0);
                if (shown) lstNotesClick();
                Saved = true;
                return;
            }
            // A note without an author takes the current user, so the text sent below goes out
            // with an author.
            if (FEditNote.Author <= 0 && User) {
                FEditNote.Author = User->RUR();
                FEditNote.AuthorName = User->Name();
            }
        }
    }
    if (!HoldsText(memResults->Text())) {
        // mnuActDeleteNoteClick works on the selected line, so the note being edited has to be
        // selected first, even if the user was looking at another.
        lstNotes->SetItemIndex(FEditingIndex);
        if (FSilent || InfoBox(MakeConsultNoteDisplayText(line) +
                                   "\r\n\r\nThis note contains no text and will not be saved.\r\n"
                                   "Do you wish to delete this note?",
                               "Empty Note", ui::MB_YESNO) == ui::IDYES) {
            mnuActDeleteNoteClick(false);
            // a refusal leaves the note being edited
            Saved = FEditingIndex < 0;
            FDeleted = Saved;
        }
        return;
    }
    FEditNote.Lines = EditorTextLines(memResults);
    FEditNote.Subject = txtSubject->Text();
    FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
    // Stops autosave so that a tick cannot send the same text while the save is running.
    timAutoSave->SetEnabled(false);
    TCreatedDoc updated;
    {
        // Starts the timer again when the block ends, also if the save throws. After a successful
        // save this happens for a moment too, and SetEditingIndex(-1) below turns it off again.
        rtl::TScopeExit again([this] {
            if (FEditingIndex >= 0 && timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
        });
        PutEditedNote(updated, FEditNote, ien);
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(ien);
    }
    if (updated.IEN > 0) {
        // Worked out before the index is reset; afterwards the comparison would be made with -1
        // and the saved note would not be shown again.
        const bool shown = lstNotes->ItemIndex() == FEditingIndex;
        SetEditingIndex(-1);
        FChanged = false;
        UnlockConsultRequest(FEditNote.PkgIEN, 0);
        if (shown) lstNotesClick();
        Saved = true;
    } else if (!FSilent) {
        // The edit stays open and FChanged keeps its value, so the text can be saved again.
        ShowTextSaveError(updated.ErrorText);
    }
}

// Deletes the selected note. Permission, reason and confirmation come before the lock, so a user
// who backs out there has locked nothing.
void TfrmConsults::mnuActDeleteNoteClick(bool FromMenu) {
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    const std::string line = (*lstNotes->Items())[index];
    const int64_t ien = LineIEN(line);
    if (ien == 0) return;
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), "DELETE RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    const std::string reason = SelectDeleteReason(static_cast<int>(ien));
    if (reason == "CANCEL") return;
    if (FromMenu && InfoBox(MakeConsultNoteDisplayText(line) + "\r\n\r\nDelete this note?", "Confirm Deletion",
                            ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    if (!LockConsultRequestAndNote(ien)) return;
    if (JustifyDocumentDelete(static_cast<int>(ien)))
        InfoBox("This document will now be RETRACTED.  As Such, it has been removed\r\n"
                " from public view, and from typical Releases of Information,\r\n"
                " but will remain indefinitely discoverable to HIMS.\r\n\r\n",
                "Retraction Notice", ui::MB_OK);
    // When a different note is open with text, it is saved first, because ClearEditControls at the
    // end empties the editor whichever note was deleted.
    if (FEditingIndex >= 0 && index != FEditingIndex && HoldsText(memResults->Text())) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
    }
    const bool wasEdited = index == FEditingIndex;
    // The request and the visit are asked for while the note still exists, as both are looked up
    // by its IEN and are needed after the deletion.
    const int consult = rtl::StrToIntDef(Piece(GetPackageRefForNote(static_cast<int>(ien)), ';', 1), 0);
    const std::string visit = VisitStrForNote(static_cast<int>(ien));
    // Ends the edit before the document goes, so autosave cannot send text to a deleted note. If
    // the host refuses, the index is put back, and SaveEditedConsult reads from it that the note
    // is still open.
    if (wasEdited) SetEditingIndex(-1);
    TActionRec deleted;
    // Preset to success because the host is called only for an IEN above 0; anything else goes
    // straight on to tidying the page.
    deleted.Success = true;
    if (ien > 0) deleted = DeleteDocumentOfChanges(CH_CON, ien, reason, MakeConsultNoteDisplayText(line));
    UnlockConsultRequest(consult, 0);
    if (!deleted.Success) {
        if (wasEdited) SetEditingIndex(index);
        InfoBox(deleted.Reason, "Unable to Delete note", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // the visit's encounter items leave the unsigned work only once the note is gone
    RemoveVisitEncounterFromChanges(visit);
    DeleteVOK(visit);
    ClearEditControls();
    ShowWriting(false);
    tvConsults->SetEnabled(true);
    lstConsults->SetEnabled(true);
    // A note without a package reference gives consult 0, and the selected consult is shown again
    // instead.
    RefreshConsult(consult > 0 ? consult : static_cast<int>(lstConsults->ItemIEN()), "");
}

// Does nothing when the selected note is already the one being edited. The IEN is kept across
// StartNewEdit, which can save and rebuild the list, and the line is then selected again by it.
void TfrmConsults::mnuActEditNoteClick() {
    const int index = lstNotes->ItemIndex();
    if (index < 0 || index == FEditingIndex) return;
    const int64_t ien = LineIEN((*lstNotes->Items())[index]);
    if (ien <= 0) return;
    if (!StartNewEdit(4)) return;
    SelectByIEN(lstNotes, ien);
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), "EDIT RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    LoadForEdit();
}

// Creates an addendum to the selected note and opens it. The steps follow CompleteConsult, but the
// request, location and visit come from the parent note instead of from the current selection and
// encounter.
void TfrmConsults::mnuActMakeAddendumClick() {
    const int index = lstNotes->ItemIndex();
    if (lstConsults->ItemIEN() <= 0 || index < 0) return;
    const int64_t target = LineIEN((*lstNotes->Items())[index]);
    if (target <= 0) return;
    if (index == FEditingIndex) {
        InfoBox("Cannot make an addendum to a note that is being edited", "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    if (!StartNewEdit(3)) return;
    // StartNewEdit can have rebuilt the list, so the parent is looked up again. If it is no longer
    // listed nothing is begun, since the code below reads its line through ItemIndex.
    if (SelectByIEN(lstNotes, target) < 0) return;
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(target), "MAKE ADDENDUM");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    if (TitleForNote(target) == TYP_ADDENDUM) {
        InfoBox("Cannot make an addendum to an addendum\r\nPlease select the parent note or document, and try again.",
                "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    const std::string targetLine = (*lstNotes->Items())[lstNotes->ItemIndex()];
    ClearEditControls();
    FEditNote = TEditNoteRec{};
    // DocType marks the note as an addendum while Title keeps the parent's title;
    // LacksRequiredForCreate and UpdateHeader tell an addendum by DocType.
    FEditNote.DocType = TYP_ADDENDUM;
    FEditNote.Title = TitleForNote(target);
    FEditNote.TitleName = Piece(targetLine, '^', 2);
    FEditNote.DateTime = WQNow();
    if (User) {
        FEditNote.Author = User->RUR();
        FEditNote.AuthorName = User->Name();
    }
    FEditNote.Addend = static_cast<int>(target);
    const std::string pkgRef = GetPackageRefForNote(static_cast<int>(target));
    // A first piece of "-1" means that the parent has no package reference, and the three fields
    // stay empty. "77;KJY(123," gives PkgIEN 77 and PkgPtr "KJY(123,".
    if (Piece(pkgRef, ';', 1) != "-1") {
        FEditNote.PkgRef = pkgRef;
        FEditNote.PkgIEN = rtl::StrToIntDef(Piece(pkgRef, ';', 1), 0);
        FEditNote.PkgPtr = Piece(pkgRef, ';', 2);
    }
    if (LacksRequiredForCreate() && !ExecuteNoteProperties(FEditNote, CT_CONSULTS, false, false, "", 0)) {
        ClearEditControls();
        return;
    }
    if (FEditNote.PkgIEN > 0 && !LockConsultRequest(FEditNote.PkgIEN)) {
        ClearEditControls();
        return;
    }
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    // Reads the encounter of the parent note. Location and visit date below are taken from the
    // result, so they can be set only after this call.
    uVOKEdit->VOKForNote(static_cast<int>(target), uVOKShow.get());
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    uVOKEdit->FNoteTitle = FEditNote.Title;
    FEditNote.Location = uVOKEdit->FEncLocation;
    FEditNote.LocationName = FEditNote.Location > 0 ? ExternalName(FEditNote.Location, 44) : std::string();
    FEditNote.VisitDate = uVOKEdit->FEncDateTime;
    TCreatedDoc created;
    PutAddendum(created, FEditNote, static_cast<int>(target));
    std::string error = created.ErrorText;
    if (created.IEN > 0) {
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(created.IEN);
        uVOKEdit->FNoteIEN = created.IEN;
        std::string lockError;
        if (error.empty() && !LockDocument(created.IEN, lockError)) error = lockError;
    }
    if (!error.empty() || created.IEN <= 0) {
        UnlockConsultRequest(FEditNote.PkgIEN, 0);
        InfoBox(error.empty() ? "The addendum could not be created." : error, "Error Creating Note", ui::MB_OK);
        ClearEditControls();
        return;
    }
    std::string line = std::to_string(created.IEN) + "^Addendum to " + FEditNote.TitleName + "^" +
                       rtl::FloatToStr(FEditNote.DateTime) + "^" + (Patient ? Patient->Name() : std::string()) + "^" +
                       std::to_string(FEditNote.Author) + ";" + FEditNote.AuthorName + "^" + FEditNote.LocationName +
                       "^new";
    // The line already has 6 carets, so 9 more give 15 in all and the same 16 pieces that
    // NewNoteLine makes.
    for (int i = 0; i < 9; ++i) line += "^";
    {
        FChanging = true;
        rtl::TScopeExit done([this] { FChanging = false; });
        lstNotes->Items()->Insert(0, line);
        InsertTopNode(tvCsltNotes, "ADDENDUM^New Addendum in Progress^^^^^^^^^^^%^0", line, IMG_ADDENDUM, -1);
    }
    if (Changes) Changes->Add(CH_CON, std::to_string(created.IEN), MakeConsultNoteDisplayText(line), "", CH_SIGN_YES);
    lstNotes->SetItemIndex(0);
    SetEditingIndex(0);
    tvConsults->SetEnabled(false);
    lstConsults->SetEnabled(false);
    FChanged = false;
    // Also rewrites the title piece of the new line from the header: "Addendum to X" becomes
    // "Addendum to: X".
    cmdChangeClick(this);
    lstNotesClick();
    if (timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
    if (memResults->CanFocus()) memResults->SetFocus();
}

// A note being edited is saved and its consult refreshed first, so the host prints the current
// text. If the save fails, or the empty note was deleted by it, nothing is printed.
void TfrmConsults::mnuActPrintNoteClick() {
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    int64_t ien = LineIEN((*lstNotes->Items())[index]);
    if (index == FEditingIndex) {
        const int consult = FEditNote.PkgIEN;
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved || FDeleted) return;
        ShowWriting(false);
        tvConsults->SetEnabled(true);
        lstConsults->SetEnabled(true);
        RefreshConsult(consult, std::to_string(ien));
    }
    if (ien == 0) {
        InfoBox("No note is currently selected.", "No Note Selected", ui::MB_OK);
        return;
    }
    if (ien < 0) {
        InfoBox("This consult may not be printed until the current note is saved", "Save Consult Result", ui::MB_OK);
        return;
    }
    // The refresh can have moved the line, so it is searched for by IEN. A note no longer listed
    // is still printed, with an empty description.
    const int shown = SelectByIEN(lstNotes, ien);
    PrintNote(static_cast<int>(ien), shown >= 0 ? MakeConsultNoteDisplayText((*lstNotes->Items())[shown]) : "", false);
}

// Puts the selected note among the items to be signed later, after the same checks as signing at
// once. The note being edited is left out, since its text may not have reached the host.
void TfrmConsults::mnuActSignatureListClick() {
    const int index = lstNotes->ItemIndex();
    if (index < 0 || index == FEditingIndex) return;
    const std::string line = (*lstNotes->Items())[index];
    const int64_t ien = LineIEN(line);
    if (ien <= 0 || !SignChecksPass(ien)) return;
    TActionRec sts;
    // The permission asked for depends on whether the user would sign or cosign, as in
    // mnuActSignatureSignClick.
    ActOnDocument(sts, static_cast<int>(ien), CosignDocument(static_cast<int>(ien)) ? "COSIGNATURE" : "SIGNATURE");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    // a refused lock is told, and the entry is still made
    LockConsultRequestAndNote(ien);
    if (Changes) Changes->Add(CH_CON, std::to_string(ien), MakeConsultNoteDisplayText(line), "", CH_SIGN_YES);
    // the request's order is held only for the span of one operation
    UnlockConsultRequest(0, ien);
}

void TfrmConsults::mnuActIdentifyAddlSignersClick() {
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    const std::string id = Piece((*lstNotes->Items())[index], '^', 1);
    const int64_t ien = LineIEN(id);
    if (ien <= 0) return;
    // An open edit is saved and closed first, and the note is then found again by IEN in the
    // refreshed list. The request number is copied before the save for use in the refresh.
    if (index == FEditingIndex) {
        const int consult = FEditNote.PkgIEN;
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved || FDeleted) return;
        ShowWriting(false);
        tvConsults->SetEnabled(true);
        lstConsults->SetEnabled(true);
        RefreshConsult(consult, id);
    }
    if (SelectByIEN(lstNotes, ien) < 0) return;
    const int sigAction = SignersTheUserMayChange(static_cast<int>(ien), false);
    if (sigAction == 0) return;
    if (!LockConsultRequestAndNote(ien)) return;
    // Read before the guard is set up: a note listed in Changes needs its document lock for that
    // entry, so the guard releases the lock only for a note not listed there. The request is
    // released either way.
    const bool listed = Changes && Changes->Exist(CH_CON, std::to_string(ien));
    rtl::TScopeExit unlock([&] {
        if (!listed) UnlockDocument(ien);
        UnlockConsultRequest(0, ien);
    });
    const std::string line = (*lstNotes->Items())[lstNotes->ItemIndex()];
    TSignerList signers;
    SelectAdditionalSigners(Font()->Size(), static_cast<int>(ien), sigAction, GetCurrentSigners(static_cast<int>(ien)),
                            signers, CT_CONSULTS, ListDateTime(Piece(line, '^', 3)));
    if (signers.Changed) {
        std::string whyNot;
        // Additional signers and cosigner are sent separately. For SG_BOTH the two updates are
        // both tried, and a refusal of the first is reported without stopping the second.
        if ((sigAction == SG_ADDITIONAL || sigAction == SG_BOTH) && signers.Signers && signers.Signers->Count() > 0 &&
            !UpdateAdditionalSigners(static_cast<int>(ien), *signers.Signers, whyNot))
            InfoBox(whyNot, "Unable to Identify Additional Signers", ui::MB_OK | ui::MB_ICONWARNING);
        if ((sigAction == SG_COSIGNER || sigAction == SG_BOTH) && signers.Cosigner > 0 &&
            !ChangeCosigner(static_cast<int>(ien), signers.Cosigner, whyNot))
            InfoBox(whyNot, "Unable to Change Cosigner", ui::MB_OK | ui::MB_ICONWARNING);
    }
    lstNotesClick();
}

// Shows a consult again after its data changed on the host, then selects the note if one is named.
// This rebuilds the notes shown, so indexes taken earlier must not be used after it.
void TfrmConsults::RefreshConsult(int ConsultIEN, const std::string& NoteID) {
    if (FNotifPending) {
        // the alerted consult stays alone in the tree: its node again, from the host
        if (ui::TTreeNode* node = tvConsults->FindPieceNode(std::to_string(ConsultIEN), 1, '\0', nullptr))
            tvConsultsChange(node);
    } else {
        UpdateList();
        // the rebuilt tree may keep its selection without telling: the consult is shown again
        if (SelectConsultNode(ConsultIEN)) tvConsultsChange(tvConsults->Selected());
    }
    // NoteID can be a bare IEN or a full ID, since LineIEN reads only up to the first "^" or ";".
    // An empty one leaves the selection as the refresh made it.
    if (NoteID.empty()) return;
    if (ui::TTreeNode* node = NoteNode(tvCsltNotes, LineIEN(NoteID))) {
        tvCsltNotes->SetSelected(node);
        node->MakeVisible();
    }
}

void TfrmConsults::mnuActSignatureSaveClick() {
    if (FEditingIndex < 0) {
        InfoBox("No note is currently being edited", "Save Note", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FLastNoteID = Piece((*lstNotes->Items())[FEditingIndex], '^', 1);
    // Read before the save, with the selected consult as a fallback when the note is tied to no
    // request.
    const int consult = FEditNote.PkgIEN > 0 ? FEditNote.PkgIEN : static_cast<int>(lstConsults->ItemIEN());
    bool saved = false;
    SaveCurrentNote(saved);
    // A deleted note also reports Saved, and the deletion has already refreshed the page, so
    // nothing is left to do here.
    if (!saved || FDeleted) return;
    ShowWriting(false);
    tvConsults->SetEnabled(true);
    lstConsults->SetEnabled(true);
    RefreshConsult(consult, FLastNoteID);
}

// Sends only the text lines and keeps the edit open; subject and header fields wait for a real
// save. Nothing is sent when the text is unchanged or while the frame reports an active DLL.
void TfrmConsults::DoAutoSave(bool Suppress) {
    if (IChartFrame* frame = ChartFrame(); frame && frame->DLLActive()) return;
    if (FEditingIndex < 0 || !FChanged) return;
    StatusText("Autosaving note...");
    // Off during the call, so a slow host cannot lead to a second autosave inside the first. The
    // guard starts it again if the note is still open.
    timAutoSave->SetEnabled(false);
    std::string error;
    {
        rtl::TScopeExit again([this] {
            if (FEditingIndex >= 0 && timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
        });
        const int64_t ien = LineIEN((*lstNotes->Items())[FEditingIndex]);
        // The qualified name selects the function of the namespace that stores a document's text;
        // an unqualified call would find a member of that name first.
        zelt::SetText(error, EditorTextLines(memResults), ien, Suppress ? 1 : 0);
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(ien);
    }
    // a failed autosave leaves the text changed, so the next tick tries again
    if (error.empty()) FChanged = false;
    StatusText("");
    if (!error.empty()) ShowTextSaveError(error);
}

// ---- Medicine results

void TfrmConsults::ProcessMedResults(const std::string& ActionType) {
    const int index = lstConsults->ItemIndex();
    const int consult = static_cast<int>(lstConsults->ItemIEN());
    if (index < 0 || consult <= 0) return;
    // without the lock nothing is attached, and no lock held by another is given back
    if (!LockConsultRequest(consult)) return;
    tvConsults->SetEnabled(false);
    lstConsults->SetEnabled(false);
    tvCsltNotes->SetEnabled(false);
    // Set up only after the lock was obtained. It enables the lists and unlocks the request on
    // each way out, including a cancelled dialog and an exception.
    rtl::TScopeExit after([this, consult] {
        tvConsults->SetEnabled(true);
        lstConsults->SetEnabled(true);
        tvCsltNotes->SetEnabled(true);
        UnlockConsultRequest(consult, 0);
    });
    const bool attach = ActionType == "ATTACH";
    const std::string name = Piece((*lstConsults->Items())[index], '^', 4);
    TMedResultRec result;
    result.Action = ActionType;
    const std::string title = (attach ? "Attach Medicine Result to:  " : "Remove Medicine Result from:  ") + name;
    if (!SelectMedicineResult(consult, title, result)) return;
    // The dialog was not cancelled but brought back no result, which means there was none to
    // choose, so the user is told instead of the host being called.
    if (result.ResultPtr.empty()) {
        InfoBox(attach ? "There are no results available to associate with this procedure."
                       : "There are no medicine results currently associated with this procedure.",
                "No Results", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    if (attach)
        AttachMedicineResult(consult, result.ResultPtr, result.DateTimeofAction, result.ResponsiblePerson,
                             result.AlertsTo.Recipients);
    else
        RemoveMedicineResult(consult, result.ResultPtr, result.DateTimeofAction, result.ResponsiblePerson);
    UpdateList();
    if (SelectConsultNode(consult)) tvConsultsChange(tvConsults->Selected());
}

// ---- Signing

bool TfrmConsults::SignChecksPass(int64_t IEN) {
    std::string missing;
    if (LacksClinProcFieldsForSignature(IEN, missing)) {
        InfoBox(missing, "Missing Information for Clinical Procedures Document", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    if (!NoteHasText(static_cast<int>(IEN))) {
        InfoBox("This note contains no text and can not be signed.", "Empty Note", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    return ConfirmSignDespiteUncleanSave(IEN, "note");
}

// Signs the selected note. If that note is open it is saved first; if another one is open, its
// line is kept and put back into the list and tree after the refresh.
void TfrmConsults::mnuActSignatureSignClick() {
    if (lstNotes->ItemIndex() < 0) return;
    const int consult = static_cast<int>(lstConsults->ItemIEN());
    FLastNoteID = lstNotes->ItemID();
    std::string otherLine;
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved || FDeleted) return;
        ShowWriting(false);
        tvConsults->SetEnabled(true);
        lstConsults->SetEnabled(true);
        lstNotes->SelectByID(FLastNoteID);
    } else if (FEditingIndex >= 0) {
        // RefreshConsult rebuilds the list from the host, so the line of the other open note is
        // copied here and not just its index.
        otherLine = (*lstNotes->Items())[FEditingIndex];
    }
    const int64_t ien = LineIEN(FLastNoteID);
    if (ien <= 0 || lstNotes->ItemIndex() < 0) return;
    const std::string id = std::to_string(ien);
    const std::string line = (*lstNotes->Items())[lstNotes->ItemIndex()];
    if (!SignChecksPass(ien)) return;
    const bool cosign = CosignDocument(static_cast<int>(ien));
    const std::string caption = cosign ? "Cosign Note" : "Sign Note";
    if (!LockConsultRequestAndNote(ien)) return;
    bool released = false;
    auto unlockAll = [&] {
        // An entry left in Changes keeps the document's lock. `released` is set once signing has
        // taken the note out of Changes, and the document is then not unlocked from here. The
        // request is released in each case.
        if (!released && !(Changes && Changes->Exist(CH_CON, id))) UnlockDocument(ien);
        UnlockConsultRequest(0, ien);
    };
    rtl::TScopeExit unlock(unlockAll);
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), cosign ? "COSIGNATURE" : "SIGNATURE");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    // A false result skips the signature but not the unlocking and refreshing at the end.
    const bool ok = IsOK2Sign(uVOKShow.get(), static_cast<int>(ien));
    if (VOKFrameClosing()) return;
    if (uVOKShow->FUpdated) {
        // Encounter data changed during the check is carried over to uVOKEdit and the flag
        // lowered, before the note is shown again.
        uVOKShow->CopyVOKData(*uVOKEdit);
        uVOKShow->FUpdated = false;
        lstNotesClick();
    }
    if (!AuthorSignedDocument(static_cast<int>(ien)) &&
        InfoBox("Author has not signed, are you SURE you want to sign.\r\n" + MakeConsultNoteDisplayText(line),
                "Sign Note", ui::MB_YESNO) == ui::IDNO)
        return;
    if (ok) {
        std::string code;
        SignatureForItem(Font()->Size(), MakeConsultNoteDisplayText(line), caption, code);
        // An empty code means that the user gave none, and the note stays unsigned without a
        // message.
        if (!code.empty()) {
            TActionRec signedSts;
            SignDocument(signedSts, static_cast<int>(ien), code);
            // Overwritten as soon as it has been used, so the code does not stay in memory while
            // the refresh and any messages run.
            WipeText(code);
            if (signedSts.Success) {
                RemoveVisitEncounterFromChanges(VisitStrForNote(static_cast<int>(ien)));
                if (Changes && Changes->Exist(CH_CON, id)) {
                    Changes->Remove(CH_CON, id);
                    released = true;
                }
                ShowWriting(false);
                tvConsults->SetEnabled(true);
                lstConsults->SetEnabled(true);
            } else {
                InfoBox(signedSts.Reason, "Unable to Sign Note", ui::MB_OK);
            }
        }
    }
    // The guard is there for the early returns. Here it is dropped and the unlocking done by hand,
    // so the locks are gone before RefreshConsult and are not released twice.
    unlock.Release();
    unlockAll();
    RefreshConsult(consult, FLastNoteID);
    if (!otherLine.empty()) {
        FChanging = true;
        rtl::TScopeExit done([this] { FChanging = false; });
        // The open note goes back on top under its own heading, with FChanging raised while the
        // list and tree change. Its old index no longer holds, so the editing index is taken again
        // from the line's ID.
        lstNotes->Items()->Insert(0, otherLine);
        const std::string top = "EDIT^Note being edited^^^^^^^^^^^%^0";
        auto* group = AsNode(tvCsltNotes->Items()->AddFirst(tvCsltNotes->Items()->GetFirstNode(), Piece(top, '^', 2)));
        group->SetStringData(top);
        group->SetOwnedData(MakeConsultsNoteTreeObject(top));
        auto* node = AsNode(tvCsltNotes->Items()->AddChildFirst(group, MakeConsultNoteDisplayText(otherLine)));
        node->SetOwnedData(MakeConsultsNoteTreeObject(otherLine));
        node->SetStringData(otherLine);
        SetTreeNodeImagesAndFormatting(node, FCurrentNoteContext, CT_CONSULTS);
        SetEditingIndex(lstNotes->SelectByID(Piece(otherLine, '^', 1)));
    }
}

void TfrmConsults::SaveSignItem(const std::string& ItemID, const std::string& ESCode) {
    const int64_t ien = rtl::StrToInt64Def(ItemID, 0);
    // Accepts only a plain number. "812;1" does not convert and gives 0, and "0812" converts to
    // 812 but differs from its own text; both are ignored.
    if (ien == 0 || ItemID != std::to_string(ien)) return;
    const int consult = rtl::StrToIntDef(Piece(GetPackageRefForNote(static_cast<int>(ien)), ';', 1), 0);
    // After a timeout nobody is there to answer, so the save below runs without its questions.
    if (TimedOut() && FEditingIndex >= 0) FSilent = true;
    const int index = [&] {
        for (int i = 0; i < lstNotes->Items()->Count(); ++i)
            if (LineIEN((*lstNotes->Items())[i]) == ien) return i;
        return -1;
    }();
    // Unsaved text has to reach the host before the signature. If the save fails the note is not
    // signed, and if it removed the empty note, FDeleted is lowered and there is nothing left to
    // sign.
    if (index >= 0 && index == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
        if (FDeleted) {
            FDeleted = false;
            return;
        }
        ShowWriting(false);
        tvConsults->SetEnabled(true);
        lstConsults->SetEnabled(true);
    }
    // The note may belong to a consult that is not shown. Then no line is selected, and the
    // signing below goes on by IEN alone.
    if (index >= 0) SelectByIEN(lstNotes, ien);
    const auto checkEncounter = [this, ien](bool Shown, bool& Ok) {
        return CheckEncounterToSign(static_cast<int>(ien), Shown, uVOKShow.get(), uVOKEdit.get(),
                                    [this] { lstNotesClick(); }, Ok);
    };
    SignReviewedDocument(lstNotes, static_cast<int>(ien), ESCode, [this, ien] { return SignChecksPass(ien); },
                         checkEncounter, "Unable to Sign Note");
    // in every case the note and its request go free
    UnlockDocument(ien);
    UnlockConsultRequest(consult, ien);
    // When the chart is moving to another patient the refresh is skipped, as the page is about to
    // be replaced.
    if (IChartFrame* frame = ChartFrame(); frame && frame->ContextChanging()) return;
    if (consult > 0) RefreshConsult(consult, ItemID);
}

// ---- The menus

void TfrmConsults::SetResultMenus() {
    const int L = FMenuAccessRec.UserLevel;
    const int S = ConsultRec.QBStatus;
    // Read once at the top, because the signer rule further down can enable this same menu and
    // must not influence the other commands.
    const bool R = mnuActConsultResults->Enabled();
    const bool note = lstNotes->ItemIndex() >= 0 && Piece(lstNotes->ItemID(), ';', 1) != "-1";
    const bool narr = ConsultRec.DNXResultNarrative > 0;
    // a medicine result is no document: nothing of a note is done to it
    const bool saved = note && !IsMedResultID(lstNotes->ItemID()) && SelectedIEN(lstNotes) > 0;
    const bool acting = FActionType == 6 || FActionType == 7;
    // Lets the note be signed when the active notification has follow-up 902 and belongs to the
    // consult shown. It does not depend on R, unlike the conditions around it.
    const bool alerted902 = note && Notifications && Notifications->Active() && ConsultRec.IEN == FCurrNotifIEN &&
                            Notifications->FollowUp() == 902;
    mnuActComplete->SetEnabled(R && OneOf(L, {2, 4, 5}) && OneOf(S, {5, 6, 8, 9, 2}));
    // Uses the state just given to mnuActComplete, so the order of the two lines matters. User
    // level 3 with status 5 cannot complete but can attach, provided AllowMedResulting is set;
    // level 2 gets attach only where completing is enabled.
    mnuActAttachMed->SetEnabled(R && (mnuActComplete->Enabled() || OneOf(L, {3, 4})) &&
                                FMenuAccessRec.AllowMedResulting);
    mnuActRemoveMed->SetEnabled(R && S == 2 && FMenuAccessRec.AllowMedDissociate);
    // A note counts as writable when the request has a result narrative, when the selected note
    // has a real IEN, or while a completion or addendum is under way.
    const bool written = R && note && (narr || saved || acting);
    for (ui::TMenuItem* item : {mnuActEditNote, mnuActDeleteNote, mnuActSignatureSave}) item->SetEnabled(written);
    for (ui::TMenuItem* item : {mnuActSignatureSign, mnuActSignatureList}) item->SetEnabled(written || alerted902);
    mnuActIdentifyAddlSigners->SetEnabled(R && note && (narr || saved));
    // an additional signer of the note may sign it whatever the request's rules say
    if (saved && User) {
        const rtl::TStrings& signers = GetCurrentSigners(static_cast<int>(SelectedIEN(lstNotes)));
        bool signer = false;
        // The search stops at the first line whose first piece is the user's number. The
        // comparison is made on text, so the piece has to match exactly.
        for (int i = 0; i < signers.Count() && !signer; ++i)
            signer = Piece(signers[i], '^', 1) == std::to_string(User->RUR());
        if (signer)
            for (ui::TMenuItem* item : {mnuActSignatureSign, mnuActSignatureList, mnuActConsultResults})
                item->SetEnabled(true);
    }
    mnuActPrintNote->SetEnabled(R && note && (narr || saved));
    mnuActMakeAddendum->SetEnabled(R && OneOf(L, {2, 4, 5}) && note && (narr || saved));
    // Follows the open edit alone, because cmdChangeClick does nothing without one.
    cmdChange->SetEnabled(FEditingIndex >= 0);
}

}  // namespace zelt
