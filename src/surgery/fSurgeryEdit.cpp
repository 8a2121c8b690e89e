// The surgery page's writing: a report for the selected case, addenda, editing, the header,
// boilerplate, saving and autosave, deleting, and the three ways of signing.
#include <algorithm>
#include <cctype>

#include "broker/Trpcb.h"
#include "chart/uChartFrame.h"
#include "chart/uInit.h"
#include "consults/fConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fAddlSigners.h"
#include "documents/fNoteDR.h"
#include "documents/fNoteProps.h"
#include "documents/fNotesBP.h"
#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "encounter/rVOK.h"
#include "encounter/uEncnt.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fSignItem.h"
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
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "surgery/fSurgery.h"
#include "surgery/rSurgery.h"
#include "surgery/uCaseTree.h"
#include "surgery/uSurgery.h"
#include "templates/drawers/fDrawers.h"
#include "templates/drawers/mDrawers.h"
#include "templates/uTemplates.h"

namespace zelt {

namespace {

// Caption of the box that gives the refusal reason from ActOnDocument; every action here that asks
// it for permission uses the same one.
constexpr const char* TC_NO_AUTH = "Insufficient Authorization";
constexpr const char* TX_NO_TEXT = "This report contains no text and can not be signed.";
constexpr const char* TX_NONE_EDITED = "No surgery report is currently being edited";
// SurgeryClassOf picks one of these two class names by the kind of case, and the title list and
// the properties dialog are then asked for by that text.
constexpr const char* SurgicalReports = "SURGICAL REPORTS";
constexpr const char* NonORReports = "PROCEDURE REPORT (NON-O.R.)";
// Second half of a report's package reference: case 123 becomes "123;XVF(" in PkgRef, and
// InsertAddendum splits the same form back into number and root.
constexpr const char* SurgeryCaseRoot = "XVF(";
// the signer dialog looks for signers of a surgery report as it does for a progress note
constexpr int SignersContext = CT_NOTES;

// Reads a row's caret-delimited text. The cast is unchecked and null is not tested, so callers
// check the node first and the tree must hold nothing but TQBTreeNode rows.
std::string NodeString(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node)->StringData(); }

// Ignores case and looks at the first eight characters alone, so "Addendum to Operation Report"
// passes, while "Addend" is too short and fails.
bool StartsAddendum(const std::string& Text) {
    if (Text.size() < 8) return false;
    std::string head = Text.substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "ADDENDUM";
}

// Drops the plus together with the character after it: "+ Operation Report" becomes "Operation
// Report". A lone "+" becomes empty, because the count is capped at the length of the title.
std::string StripLeadingPlus(std::string Title) {
    if (!Title.empty() && Title[0] == '+') Title.erase(0, std::min<size_t>(2, Title.size()));
    return Title;
}

// The line of a report just created, in the list's layout; PkgRef ties it to its case.
std::string NewReportLine(int IEN, const TEditNoteRec& R, bool Addendum, const std::string& PkgRef) {
    // Pieces 1 to 7 are the record number, title, date, patient, "author number;author name",
    // location and "new". The loop below adds eight empty pieces, so the row has 15 and the later
    // ones can be read or set by position.
    std::string x = std::to_string(IEN) + "^" + (Addendum ? "Addendum to " + R.TitleName : R.TitleName) + "^" +
                    rtl::FloatToStr(R.DateTime) + "^" + (Patient ? Patient->Name() : std::string()) + "^" +
                    std::to_string(R.Author) + ";" + R.AuthorName + "^" + R.LocationName + "^new";
    for (int i = 8; i <= 15; ++i) x += "^";
    // Piece 10 is where InsertAddendum looks for the case of the parent row, so an addendum to a
    // report just created finds its case too.
    SetPiece(x, '^', 10, PkgRef);
    return x;
}

}  // namespace

// ---- State of the writing side

void TfrmSurgery::SetEditingIndex(int Value) {
    // A negative index means nothing is being edited and stops autosave. A valid index does not
    // start it: the callers run StartAutoSave themselves once the text has been loaded.
    FEditingIndex = Value;
    if (Value < 0) timAutoSave->SetEnabled(false);
}

// Puts the writing side back to "nothing being edited". It touches neither the host's lock nor the
// list of pending work; a caller that took those has to give them back itself, as LoadForEdit does
// when its fetch fails.
void TfrmSurgery::ClearEditControls() {
    FEditNote = TEditNoteRec{};
    txtSubject->SetText("");
    memNewNote->Clear();
    timAutoSave->SetEnabled(false);
    uVOKEdit->Clear();
    SetEditingIndex(-1);
    // Comes after both boxes are emptied, so that emptying them cannot leave the page marked as
    // changed.
    FChanged = false;
    for (ui::TLabel* l : {lblNewTitle, lblRefDate, lblAuthor, lblVisit, lblCosigner}) l->SetCaption("");
}

// An interval of zero means autosave is switched off, and the timer then stays stopped whoever
// calls this.
void TfrmSurgery::StartAutoSave() {
    if (timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
}

// Needs both conditions: while another report is being read, an edit can still be open with its
// panel hidden, and then FEditingIndex is set but this is false.
bool TfrmSurgery::Writing() const { return FEditingIndex >= 0 && pnlWrite->Visible(); }

// Swaps the reading and writing panels. The focus is looked at before anything is hidden, because
// a hidden box no longer has it. The parameter hides the method of the same name inside this body.
void TfrmSurgery::ShowWriting(bool Writing) {
    // the editor going away leaves the keys with the tree, not with whatever Qt picks next
    const bool hadFocus = !Writing && pnlWrite->Visible() && (memNewNote->Focused() || txtSubject->Focused());
    pnlWrite->SetVisible(Writing);
    pnlRead->SetVisible(!Writing);
    if (Writing)
        pnlWrite->BringToFront();
    else
        pnlRead->BringToFront();
    if (hadFocus && tvSurgery->CanFocus()) tvSurgery->SetFocus();
    // Last, because KeepEditorWidth asks Writing(), which is false until the writing panel is
    // visible.
    KeepEditorWidth();
}

int TfrmSurgery::EditorMinWidth() const {
    return TextWidthByFont(memNewNote->Font(), std::string(80, 'X')) + ScrollBarWidth() + 8;
}

void TfrmSurgery::KeepEditorWidth() {
    if (!Writing()) return;
    // With a page 1000 wide, a splitter of 4 and an editor minimum of 700, room is 296, so a tree
    // 350 wide shrinks to 296. If room falls below the splitter's MinSize, the tree keeps MinSize
    // and the editor gets less than its minimum. A tree already narrow enough is left as the user
    // set it.
    const int room = ClientWidth() - sptHorz->Width() - EditorMinWidth();
    if (pnlLeft->Width() > room) pnlLeft->SetWidth(std::max(sptHorz->MinSize(), room));
}

// Builds "date  title, location, author" from pieces 3, 2, 6 and the name half of piece 5. It is
// the text of the pending item and of the messages about it, so the row must be current when this
// is called. An index outside the list gives an empty string.
std::string TfrmSurgery::GetTitleText(int Index) const {
    if (Index < 0 || Index >= lstNotes->Items()->Count()) return "";
    const std::string x = (*lstNotes->Items())[Index];
    return FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(x, '^', 3))) + "  " + Piece(x, '^', 2) + ", " +
           Piece(x, '^', 6) + ", " + Piece(Piece(x, '^', 5), ';', 2);
}

std::string TfrmSurgery::SurgeryClassOf(int64_t CaseIEN) const {
    return IsNonORProcedure(CaseIEN) ? NonORReports : SurgicalReports;
}

bool TfrmSurgery::VerifyNoteTitle() {
    // Asks for the parameter on the first call and keeps the answer as 1 or 2, so later calls cost
    // no trip to the host and do not notice a change of the parameter.
    if (FVerifyNoteTitle == 0) FVerifyNoteTitle = GetUserParam("QBWOR VERIFY NOTE TITLE") == "1" ? 2 : 1;
    return FVerifyNoteTitle == 2;
}

// True means the properties dialog has to run before the report can be created. Title, author and
// date are required outright. A cosigner already named settles the rest; without one the host is
// asked whether this author needs one, by the parent document for an addendum and by the title
// otherwise.
bool TfrmSurgery::LacksRequiredForCreate() const {
    const TEditNoteRec& n = FEditNote;
    if (n.Title <= 0 || n.Author <= 0 || n.DateTime <= 0) return true;
    if (n.Cosigner > 0) return false;
    return n.DocType == TYP_ADDENDUM
               ? AskCosignerForDocument(n.Addend, n.Author, n.DateTime)
               : AskCosignerForTitle(n.Title > 0 ? n.Title : n.DocType, n.Author, n.DateTime);
}

// True means the report is locked for this user, not that this call took the lock. A caller that
// unlocks afterwards must therefore look in Changes first, or it would drop the lock a pending
// report still depends on.
bool TfrmSurgery::LockReport(int64_t IEN, const char* Caption) {
    // a report among the unsigned work is locked already
    if (Changes && Changes->Exist(CH_SUR, std::to_string(IEN))) return true;
    std::string error;
    if (LockDocument(IEN, error)) return true;
    InfoBox(error, Caption, ui::MB_OK);
    return false;
}

// Reloading rebuilds the tree, so the report is found again by its ID and not by a node kept from
// before. If the reload already selected it, the change handler is not run a second time; if it is
// gone, the selection stays as the reload left it.
void TfrmSurgery::ReloadAndSelect(const std::string& ID) {
    FLastNoteID = ID;
    LoadSurgeryCases();
    if (ui::TTreeNode* node = tvSurgery->FindPieceNode(ID, 1, '\0', nullptr); node && node != tvSurgery->Selected()) {
        tvSurgery->SetSelected(node);
        tvSurgeryChange(node);
    }
}

// In HolderLine, piece 1 is the kind (NEW, ADDENDUM or EDIT) by which an existing holder is
// recognised and piece 2 is its caption. The "%" marks it as a row that is no case, which is what
// InsertNewNote tests before it accepts a selection.
void TfrmSurgery::InsertHolderNode(const std::string& HolderLine, const std::string& Line, int Image,
                                   int StateImage) {
    uChanging = true;
    rtl::TScopeExit done([this] { uChanging = false; });
    // The two guards run in reverse order: EndUpdate comes first, while uChanging is still set, so
    // a selection change raised by the repaint is ignored as well.
    tvSurgery->Items()->BeginUpdate();
    rtl::TScopeExit update([this] { tvSurgery->Items()->EndUpdate(); });
    // one holder of its kind: the report being edited replaces the one there before
    TQBTreeNode* holder = nullptr;
    for (ui::TTreeNode* n = tvSurgery->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (Piece(NodeString(n), '^', 1) == Piece(HolderLine, '^', 1)) holder = static_cast<TQBTreeNode*>(n);
    // Empties the reused holder from its first child on; the loop ends because each call removes
    // the node it is given.
    if (holder) {
        while (ui::TTreeNode* child = holder->getFirstChild()) KillCaseTreeNode(child);
    } else {
        holder = static_cast<TQBTreeNode*>(
            tvSurgery->Items()->AddFirst(tvSurgery->Items()->GetFirstNode(), Piece(HolderLine, '^', 2)));
        // Both are needed: NodeString reads the text and CaseTreeObject reads the object, and the
        // page uses each of them to find out what a row is.
        holder->SetStringData(HolderLine);
        holder->SetOwnedData(MakeCaseTreeObject(HolderLine));
    }
    holder->SetImageIndex(IMG_SURG_TOP_LEVEL);
    holder->SetSelectedIndex(IMG_SURG_TOP_LEVEL);
    auto* node = static_cast<TQBTreeNode*>(tvSurgery->Items()->AddChildFirst(holder, MakeNoteDisplayText(Line)));
    node->SetOwnedData(MakeCaseTreeObject(Line));
    node->SetStringData(Line);
    // The same picture for both states, so the icon does not change when the row is selected.
    node->SetImageIndex(Image);
    node->SetSelectedIndex(Image);
    // -1 leaves the state picture unset; the addendum and edit holders are inserted that way.
    if (StateImage >= 0) node->SetStateIndex(StateImage);
    holder->Expand(false);
    // uChanging is still set, so this does not load the report; the callers that start an edit run
    // lstNotesClick themselves. mnuActSignClick relies on the new node being the selected one
    // right after this call.
    tvSurgery->SetSelected(node);
}

// ---- Starting

bool TfrmSurgery::StartNewEdit(int NewNoteType) {
    // True tells the caller to go on. With an edit open the user must agree to save it: answering
    // No, or a failed save, returns false and leaves that edit as it is. After a save the list and
    // tree are reloaded, so callers must look up their report or case again by ID; old indexes and
    // nodes no longer count.
    if (FEditingIndex < 0) return true;
    struct Ending {
        const char* Text;
        const char* Caption;
    };
    static const Ending endings[] = {
        {"\r\n\r\nDo you wish to save this report and begin a new one?", "Create New Report"},
        {"\r\n\r\nDo you wish to save this report and begin a new addendum?", "Create New Addendum"},
        {"\r\n\r\nDo you wish to save this report and edit the one selected?", "Edit Different Report"}};
    // Kinds other than addendum and edit get the wording for a new report.
    const Ending& e = NewNoteType == SR_ACT_ADDENDUM    ? endings[1]
                      : NewNoteType == SR_ACT_EDIT_NOTE ? endings[2]
                                                        : endings[0];
    if (InfoBox("You are currently editing:\r\n\r\n" + MakeNoteDisplayText((*lstNotes->Items())[FEditingIndex]) +
                    e.Text,
                e.Caption, ui::MB_YESNO) == ui::IDNO)
        return false;
    bool saved = false;
    // Saved also comes back true when the open report was empty and went to deletion instead, so
    // the new start goes ahead then too.
    SaveCurrentNote(saved);
    if (!saved) return false;
    LoadSurgeryCases();
    return true;
}

void TfrmSurgery::mnuActNewClick() {
    // the case chosen before the question: the reload after saving another report selects anew
    ui::TTreeNode* selected = tvSurgery->Selected();
    const std::string caseID = selected ? Piece(NodeString(selected), '^', 1) : std::string();
    if (!StartNewEdit(SR_ACT_NEW_NOTE)) return;
    // Selects the chosen case again only if the reload moved the selection; if the case is no
    // longer in the tree, InsertNewNote judges whatever is selected now.
    if (!caseID.empty() && (!tvSurgery->Selected() || Piece(NodeString(tvSurgery->Selected()), '^', 1) != caseID))
        if (ui::TTreeNode* node = tvSurgery->FindPieceNode(caseID, 1, '\0', nullptr)) tvSurgery->SetSelected(node);
    // UpdateVisit lets the user choose a visit, but may end without one, so NeedVisit is asked
    // again below before anything is created.
    if (Encounter && Encounter->NeedVisit()) {
        UpdateVisit(Font()->Size(), DfltDNXLocation());
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
    }
    if (!Encounter || Encounter->NeedVisit()) {
        InfoBox("A visit is required before creating a new surgery report.", "Insufficient Visit Information",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    InsertNewNote(false, 0);
}

// Takes a new report from the selected case to an open editor: fill the record with defaults, run
// the properties dialog where needed, create and lock the report on the host, then add its list
// row, tree node and pending item, and last load the header and the boilerplate. Nothing exists on
// the host before PutNewNote, so leaving earlier needs no undoing there.
void TfrmSurgery::InsertNewNote(bool IsIDChild, int AnIDParent) {
    ui::TTreeNode* selected = tvSurgery->Selected();
    if (!selected) return;
    const TCaseTreeObject* caseObj = CaseTreeObject(selected);
    // the top and group rows carry their captions where a case has its procedure
    if (!caseObj || caseObj->OperativeProc.empty() || Piece(NodeString(selected), '^', 13) == "%") {
        InfoBox("You must first select the case to which this document will apply", "Select a case", ui::MB_OK);
        return;
    }
    const int64_t caseIEN = rtl::StrToInt64Def(caseObj->CaseID, 0);
    // Only once a valid case is known, so a wrong selection is refused without wiping the writing
    // side.
    ClearEditControls();
    FEditNote = TEditNoteRec{};
    FEditNote.DocType = TYP_PROGRESS_NOTE;
    FEditNote.IsNewNote = true;
    FEditNote.Title = DfltNoteTitle();
    FEditNote.TitleName = DfltNoteTitleName();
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
    // the report belongs to the case chosen in the tree from the start, whether the dialog runs or not
    FEditNote.PkgIEN = static_cast<int>(caseIEN);
    FEditNote.PkgPtr = SurgeryCaseRoot;
    FEditNote.PkgRef = std::to_string(caseIEN) + ";" + SurgeryCaseRoot;
    const std::string className = SurgeryClassOf(caseIEN);
    // a title of another class (the user's progress-note default) is no report title of this case
    LoadSurgeryTitles(className);
    // The user's default title counts if it is the class default or stands in the class's short
    // list. With default title 40, class default 55 and short list 55 and 61, it stays false and
    // the dialog opens. It also stays false when the title lists could not be had or there is no
    // default title.
    bool ofClass = false;
    if (const TSurgeryTitles* titles = SurgeryTitles(); titles && FEditNote.Title > 0) {
        ofClass = titles->DfltTitle == FEditNote.Title;
        for (int i = 0; !ofClass && i < titles->ShortList->Count(); ++i)
            ofClass = rtl::StrToIntDef(Piece((*titles->ShortList)[i], '^', 1), 0) == FEditNote.Title;
    }
    // The dialog opens for a title of the wrong class, for missing data, or because the user wants
    // to confirm titles. Cancelling it abandons the report before it reaches the host.
    if (!ofClass || LacksRequiredForCreate() || VerifyNoteTitle()) {
        if (!ExecuteNoteProperties(FEditNote, CT_SURGERY, false, false, className, 0)) {
            ClearEditControls();
            return;
        }
    }
    uVOKEdit->SetEncUseCurr(true);
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    uVOKEdit->FNoteTitle = FEditNote.Title;
    uVOKEdit->VOKForNote(-2, uVOKShow.get());
    // the load starts the encounter afresh: the report's title and date again
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    uVOKEdit->FNoteTitle = FEditNote.Title;
    // Worked out after the encounter has been loaded and has its title, and before PutNewNote,
    // which sends it with the record.
    FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
    TCreatedDoc created;
    PutNewNote(created, FEditNote);
    std::string error = created.ErrorText;
    // The record number exists only from here on, so the paste tracking and the encounter are tied
    // to it now. The lock is tried only if creation reported no error, and a failed lock ends the
    // start just as a failed creation does.
    if (created.IEN > 0) {
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(created.IEN);
        uVOKEdit->FNoteIEN = created.IEN;
        std::string lockError;
        if (error.empty() && !LockDocument(created.IEN, lockError)) error = lockError;
    }
    if (!error.empty() || created.IEN <= 0) {
        InfoBox(error.empty() ? "The report could not be created." : error, "Error Creating Report", ui::MB_OK);
        ClearEditControls();
        return;
    }
    const std::string line = NewReportLine(created.IEN, FEditNote, false, FEditNote.PkgRef);
    // The row goes in at the top, which is why the title text, the selected row and the editing
    // index below all use 0.
    lstNotes->Items()->Insert(0, line);
    InsertHolderNode("NEW^New Note in Progress^^^^^^^^^^^%^0", line, IMG_SURG_RPT_SINGLE,
                     IMG_SURG_STATE_NO_IMAGES);
    // From now on the report is pending work. LockReport takes a pending report as locked already
    // and asks the host for no second lock.
    if (Changes) Changes->Add(CH_SUR, std::to_string(created.IEN), GetTitleText(0), "", CH_SIGN_YES);
    lstNotes->SetItemIndex(0);
    SetEditingIndex(0);
    ShowSubjectRow();
    rtl::TStringList boilerplate;
    LoadBoilerPlate(&boilerplate, FEditNote.Title);
    FChanged = false;
    // Passing the page itself refreshes the header, list row and tree node without opening the
    // dialog. It must follow SetEditingIndex, since it returns at once when nothing is being
    // edited, and InsertHolderNode, since it rewrites the selected node.
    cmdChangeClick(this);
    lstNotesClick();
    if (txtSubject->Visible() && txtSubject->CanFocus())
        txtSubject->SetFocus();
    else if (memNewNote->CanFocus())
        memNewNote->SetFocus();
    // A title may have plain boilerplate, a linked template or both; the call below resolves them
    // into the one list that is then copied to the editor.
    if (boilerplate.Count() > 0 || GetLinkedTemplate(std::to_string(FEditNote.Title), TTemplateLinkType::ltTitle)) {
        std::string docInfo = MakeXMLParamDNX(std::to_string(created.IEN), FEditNote);
        ExecuteTemplateOrBoilerPlate(&boilerplate, FEditNote.Title, TTemplateLinkType::ltTitle, this,
                                     "Title: " + FEditNote.TitleName, docInfo);
        memNewNote->Lines()->Assign(&boilerplate);
        // Boilerplate alone is no change by the user, so autosave has nothing to write until
        // something is typed.
        FChanged = false;
    }
    StartAutoSave();
}

// The ID is taken before StartNewEdit because saving another report reloads the list and moves its
// rows; list and tree are then set back to that report.
void TfrmSurgery::mnuActAddendClick() {
    if (lstNotes->ItemIndex() < 0 || lstNotes->ItemIEN() <= 0) return;
    const std::string id = lstNotes->ItemID();
    if (!StartNewEdit(SR_ACT_ADDENDUM)) return;
    lstNotes->SelectByID(id);
    if (ui::TTreeNode* node = tvSurgery->FindPieceNode(id, 1, '\0', nullptr)) tvSurgery->SetSelected(node);
    // The report may have gone from the list in the reload, in which case there is nothing to
    // attach an addendum to.
    if (lstNotes->ItemIndex() < 0) return;
    if (lstNotes->ItemIndex() == FEditingIndex) {
        InfoBox("Cannot make an addendum to a report that is being edited", "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(lstNotes->ItemIEN()), "MAKE ADDENDUM");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    // Addenda hang on a report, not on each other, so the user is sent back to the parent.
    if (TitleForNote(lstNotes->ItemIEN()) == TYP_ADDENDUM) {
        InfoBox("Cannot make an addendum to an addendum\r\nPlease select the parent note or document, and try again.",
                "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    InsertAddendum();
}

// The header panel ends 6 pixels below its last visible row. With the subject box at 60 and 21
// high it is 87 high; without it, a visit label at 40 and 15 high gives 61.
void TfrmSurgery::ShowSubjectRow() {
    const bool subject = AskSubjectForNotes();
    lblSubject->SetVisible(subject);
    txtSubject->SetVisible(subject);
    pnlFields->SetHeight(subject ? txtSubject->Top() + txtSubject->Height() + 6 : lblVisit->Top() + lblVisit->Height() + 6);
}

// Follows the steps of InsertNewNote, with these differences: visit and location come from the
// parent's encounter and not the current one, the case comes from the parent's package reference,
// and no boilerplate is loaded.
void TfrmSurgery::InsertAddendum() {
    // The parent's number and row are copied now, because the addendum's own row is later inserted
    // at the top and becomes the selected one.
    const int target = static_cast<int>(lstNotes->ItemIEN());
    const std::string targetLine = (*lstNotes->Items())[lstNotes->ItemIndex()];
    ClearEditControls();
    FEditNote = TEditNoteRec{};
    FEditNote.DocType = TYP_ADDENDUM;
    FEditNote.Title = TitleForNote(target);
    FEditNote.TitleName = Piece(targetLine, '^', 2);
    if (!FEditNote.TitleName.empty() && FEditNote.TitleName[0] == '+')
        FEditNote.TitleName = rtl::Utf8Left(StripLeadingPlus(FEditNote.TitleName), 199);
    FEditNote.DateTime = WQNow();
    if (User) {
        FEditNote.Author = User->RUR();
        FEditNote.AuthorName = User->Name();
    }
    FEditNote.Addend = target;
    // "123;XVF(" gives PkgIEN 123 and PkgPtr "XVF(". A first piece of "-1" means the parent has no
    // package reference, and the fields then keep their empty defaults.
    const std::string pkgRef = GetPackageRefForNote(target);
    if (Piece(pkgRef, ';', 1) != "-1") {
        FEditNote.PkgRef = pkgRef;
        FEditNote.PkgIEN = rtl::StrToIntDef(Piece(pkgRef, ';', 1), 0);
        FEditNote.PkgPtr = Piece(pkgRef, ';', 2);
    }
    // Unlike for a new report, the dialog opens only when something required is missing; the title
    // is fixed by the parent.
    if (LacksRequiredForCreate() && !ExecuteNoteProperties(FEditNote, CT_SURGERY, false, false, "", 0)) {
        ClearEditControls();
        return;
    }
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    uVOKEdit->VOKForNote(target, uVOKShow.get());
    // Set again because loading the parent's encounter starts it afresh; the addendum keeps its
    // own date and title on the parent's visit.
    uVOKEdit->FNoteDateTime = FEditNote.DateTime;
    uVOKEdit->FNoteTitle = FEditNote.Title;
    // Must follow VOKForNote, which fills in the parent's location and visit date. No location
    // gives an empty name instead of a lookup.
    FEditNote.Location = uVOKEdit->FEncLocation;
    FEditNote.LocationName = FEditNote.Location > 0 ? ExternalName(FEditNote.Location, 44) : std::string();
    FEditNote.VisitDate = uVOKEdit->FEncDateTime;
    TCreatedDoc created;
    PutAddendum(created, FEditNote, target);
    std::string error = created.ErrorText;
    if (created.IEN > 0) {
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(created.IEN);
        uVOKEdit->FNoteIEN = created.IEN;
        std::string lockError;
        if (error.empty() && !LockDocument(created.IEN, lockError)) error = lockError;
    }
    if (!error.empty() || created.IEN <= 0) {
        InfoBox(error.empty() ? "The addendum could not be created." : error, "Error Creating Report", ui::MB_OK);
        ClearEditControls();
        return;
    }
    // The parent's piece 10 goes along, so the new row is tied to the same case.
    const std::string line = NewReportLine(created.IEN, FEditNote, true, Piece(targetLine, '^', 10));
    lstNotes->Items()->Insert(0, line);
    InsertHolderNode("ADDENDUM^New Addendum in Progress^^^^^^^^^^^%^0", line, IMG_SURG_ADDENDUM, -1);
    if (Changes) Changes->Add(CH_SUR, std::to_string(created.IEN), GetTitleText(0), "", CH_SIGN_YES);
    lstNotes->SetItemIndex(0);
    SetEditingIndex(0);
    ShowSubjectRow();
    cmdChangeClick(this);
    lstNotesClick();
    StartAutoSave();
    if (memNewNote->CanFocus()) memNewNote->SetFocus();
}

// Choosing the report already in the editor does nothing. Otherwise the ID carries the choice
// across a possible save and reload, and the right to edit is asked for after that, on the row
// found again.
void TfrmSurgery::mnuActEditClick() {
    if (lstNotes->ItemIndex() < 0 || lstNotes->ItemIndex() == FEditingIndex) return;
    const std::string id = lstNotes->ItemID();
    if (!StartNewEdit(SR_ACT_EDIT_NOTE)) return;
    lstNotes->SelectByID(id);
    if (ui::TTreeNode* node = tvSurgery->FindPieceNode(id, 1, '\0', nullptr)) tvSurgery->SetSelected(node);
    if (lstNotes->ItemIndex() < 0) return;
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(lstNotes->ItemIEN()), "EDIT RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    LoadForEdit();
}

// The lock comes before the fetch, so the text loaded cannot be changed by someone else while it
// is being edited here. Without the lock nothing has been marked as edited yet, and the method
// just leaves.
void TfrmSurgery::LoadForEdit() {
    ClearEditControls();
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    const int64_t ien = lstNotes->ItemIEN();
    if (!LockReport(ien, "Unable to Lock Report")) return;
    // what was copied before the edit is no paste into it
    if (IChartFrame* frame = ChartFrame(); frame && frame->CopyMonitor()) frame->CopyMonitor()->ClearCopyPasteClipboard();
    SetEditingIndex(index);
    const std::string line = (*lstNotes->Items())[index];
    // Pending before the text is fetched; the failure branch below therefore takes it off again.
    if (Changes) Changes->Add(CH_SUR, std::to_string(ien), GetTitleText(index), "", CH_SIGN_YES);
    if (!GetNoteForEdit(FEditNote, static_cast<int>(ien))) {
        // the record did not come: nothing is edited, and the lock goes with the pending item
        if (Changes) Changes->Remove(CH_SUR, std::to_string(ien));
        ClearEditControls();
        return;
    }
    memNewNote->Clear();
    if (FEditNote.Lines)
        for (const std::string& l : *FEditNote.Lines) memNewNote->Lines()->Add(l);
    FChanged = false;
    // For an addendum the title is rebuilt from the list row: "+ Operation Report" becomes
    // "Addendum to Operation Report", and a title that already starts with "Addendum" is not given
    // the words twice.
    if (FEditNote.Title == TYP_ADDENDUM) {
        FEditNote.DocType = TYP_ADDENDUM;
        FEditNote.TitleName = StripLeadingPlus(Piece(line, '^', 2));
        if (!StartsAddendum(FEditNote.TitleName)) FEditNote.TitleName = "Addendum to " + FEditNote.TitleName;
    }
    InsertHolderNode("EDIT^Note being edited^^^^^^^^^^^%^0", line,
                     StartsAddendum(FEditNote.TitleName) ? IMG_SURG_ADDENDUM : IMG_SURG_RPT_SINGLE, -1);
    uVOKEdit->FNoteDateTime = ListDateTime(Piece(line, '^', 3));
    uVOKEdit->VOKForNote(static_cast<int>(ien), uVOKShow.get());
    uVOKEdit->FNoteDateTime = ListDateTime(Piece(line, '^', 3));
    uVOKEdit->FNoteTitle = FEditNote.Title;
    FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
    txtSubject->SetText(FEditNote.Subject);
    // Filling the boxes may have marked the page as changed; loading is no edit, so autosave
    // starts with nothing to write.
    FChanged = false;
    ShowSubjectRow();
    cmdChangeClick(this);
    lstNotesClick();
    StartAutoSave();
    if (memNewNote->CanFocus()) memNewNote->SetFocus();
}

// ---- The header, the title and the boilerplate

void TfrmSurgery::UpdateHeader() {
    // The blank in front is skipped when looking for "Addendum"; with one at each end the text has
    // at least two characters, so substr(1) is valid even for an empty title. With a parent set, "
    // Operation Report " becomes " Addendum to: Operation Report ". cmdChangeClick trims this
    // caption and stores it as the row's title.
    std::string title = " " + FEditNote.TitleName + " ";
    if (FEditNote.Addend > 0 && !StartsAddendum(title.substr(1))) title = " Addendum to:" + title;
    lblNewTitle->SetCaption(title);
    // At least 40 wide, so an empty or very short title still shows as a box; the frame is 2 wider
    // than the label inside it.
    const int titleWidth = std::max(40, TextWidthByFont(lblNewTitle->Font(), title) + 2);
    bvlNewTitle->SetWidth(titleWidth + 2);
    lblNewTitle->SetWidth(titleWidth);
    lblRefDate->SetCaption(FormatWQDateTime("mmm dd,yyyy@hh:nn", FEditNote.DateTime));
    lblAuthor->SetCaption(FEditNote.AuthorName);
    lblVisit->SetCaption(std::string(uVOKEdit->FEncInpatient ? "Adm: " : "Vst: ") +
                         FormatWQDateTime("mm/dd/yy", FEditNote.VisitDate) + "  " + FEditNote.LocationName);
    lblCosigner->SetCaption(FEditNote.Cosigner > 0 ? "Expected Cosigner: " + FEditNote.CosignerName : std::string());
    // Run by hand because new captions change the room the labels need without resizing the panel.
    if (pnlFields->OnResize) pnlFields->OnResize(pnlFields);
}

// Works only on the row being edited. Passing the menu item instead of the page is what makes
// cmdChangeClick open the dialog.
void TfrmSurgery::mnuActChangeClick() {
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) cmdChangeClick(mnuActChange);
}

// Two uses by Sender: the page itself only spreads the values of FEditNote, while another sender
// first lets the user change them in the dialog. Either way the header, encounter title, pending
// item, list row and tree node are brought in line. Cancelling the dialog leaves all of them as
// they were.
void TfrmSurgery::cmdChangeClick(rtl::TObject* Sender) {
    if (FEditingIndex < 0) return;
    const int lastTitle = FEditNote.Title;
    if (Sender != this) {
        const std::string className = SurgeryClassOf(FEditNote.PkgIEN);
        if (!ExecuteNoteProperties(FEditNote, CT_SURGERY, false, false, className, 0)) return;
    }
    UpdateHeader();
    uVOKEdit->FNoteTitle = FEditNote.Title;
    const std::string id = Piece((*lstNotes->Items())[FEditingIndex], '^', 1);
    const int64_t user = User ? User->RUR() : 0;
    // The dialog may have changed author or cosigner. A user who is neither may still edit the
    // report, but its pending item is then marked as not theirs to sign.
    if (Changes)
        Changes->ReplaceSignState(CH_SUR, id,
                                  user == FEditNote.Author || user == FEditNote.Cosigner ? CH_SIGN_YES : CH_SIGN_NA);
    std::string line = (*lstNotes->Items())[FEditingIndex];
    SetPiece(line, '^', 2, rtl::Trim(lblNewTitle->Caption()));
    SetPiece(line, '^', 3, rtl::FloatToStr(FEditNote.DateTime));
    lstNotes->Items()->SetStrings(FEditingIndex, line);
    // The tree row is rewritten only if it is the report's own; the user may have another one
    // selected while the edit is open.
    if (auto* node = static_cast<TQBTreeNode*>(tvSurgery->Selected()); node && Piece(node->StringData(), '^', 1) == id) {
        node->SetText(MakeNoteDisplayText(line));
        node->SetStringData(line);
    }
    // After the row has been stored, because GetTitleText reads title and date from the list.
    if (Changes) Changes->ReplaceText(CH_SUR, id, GetTitleText(FEditingIndex));
    // New boilerplate is offered only when the dialog really changed the title, not for a new date
    // or author.
    if (Sender != this && FEditNote.Title != lastTitle) mnuActLoadBoilerClick(this);
}

// Needs the edited report to be the selected row, since the text goes into its editor and the ID
// handed to the template comes from the selection.
void TfrmSurgery::mnuActLoadBoilerClick(rtl::TObject* Sender) {
    if (FEditingIndex < 0 || lstNotes->ItemIndex() != FEditingIndex) return;
    std::string docInfo = MakeXMLParamDNX(lstNotes->ItemID(), FEditNote);
    // The sender tells why the boilerplate is loaded: the menu item by request, the page itself
    // from cmdChangeClick after a new title.
    const TBoilerplateReload from = Sender == mnuActLoadBoiler ? TBoilerplateReload::FromMenu
                                    : Sender == this           ? TBoilerplateReload::FromTitleChange
                                                               : TBoilerplateReload::Other;
    if (ReloadTitleBoilerplate(memNewNote, FEditNote.Title, FEditNote.TitleName, docInfo, this, "surgery report",
                               from) == 2)
        FChanged = false;
}

// ---- Saving

void TfrmSurgery::SaveCurrentNote(bool& Saved) {
    // With nothing being edited Saved is left untouched, so callers set it to false beforehand.
    if (FEditingIndex < 0) return;
    SaveEditedNote(Saved);
}

// Ends in one of three ways. A report with text that is stored sets Saved and closes the edit. An
// empty one the user agrees to drop goes to deletion, with both Saved and FDeleted set. Otherwise
// Saved stays false and the text remains in the editor. Callers that go on working with the report
// must test FDeleted as well as Saved.
void TfrmSurgery::SaveEditedNote(bool& Saved) {
    Saved = false;
    if (FEditingIndex < 0) return;
    // what the last save did: a report deleted long ago stops no later save or signature
    FDeleted = false;
    const std::string line = (*lstNotes->Items())[FEditingIndex];
    const int ien = rtl::StrToIntDef(Piece(line, '^', 1), 0);
    if (!HoldsText(memNewNote->Text())) {
        // Deletion works on the selected row, so the empty report is selected in the list and in
        // the tree before the question is put.
        lstNotes->SetItemIndex(FEditingIndex);
        {
            uChanging = true;
            rtl::TScopeExit done([this] { uChanging = false; });
            if (ui::TTreeNode* node = tvSurgery->FindPieceNode(Piece(line, '^', 1), 1, '\0', nullptr))
                tvSurgery->SetSelected(node);
        }
        // Run once by hand, because uChanging held the handler back during the selection above.
        tvSurgeryChange(tvSurgery->Selected());
        if (FSilent ||
            InfoBox(GetTitleText(FEditingIndex) +
                        "\r\n\r\nThis report contains no text and will not be saved.\r\n"
                        "Do you wish to delete this report?",
                    "Empty Report", ui::MB_YESNO) == ui::IDYES) {
            // With FConfirmed set, mnuActDeleteClick does not try to save an open edit first, and
            // being called with the page as sender it does not ask for confirmation a second time.
            FConfirmed = true;
            mnuActDeleteClick(this);
            Saved = true;
            FDeleted = true;
        } else {
            FConfirmed = false;
        }
        return;
    }
    FEditNote.Lines = EditorTextLines(memNewNote);
    FEditNote.Subject = txtSubject->Text();
    FEditNote.NeedCPT = uVOKEdit->GetCPTRequired();
    // The timer is stopped so that no autosave starts in the middle of the save. The guard turns
    // it on again even if the call throws; after a successful save SetEditingIndex(-1) stops it
    // for good.
    timAutoSave->SetEnabled(false);
    TCreatedDoc updated;
    {
        rtl::TScopeExit again([this] { StartAutoSave(); });
        PutEditedNote(updated, FEditNote, ien);
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(ien);
    }
    if (updated.IEN > 0) {
        // Compared before the index is reset to -1, after which the edited row could no longer be
        // recognised.
        const bool shown = lstNotes->ItemIndex() == FEditingIndex;
        SetEditingIndex(-1);
        if (shown) lstNotesClick();
        Saved = true;
        FChanged = false;
    } else if (!FSilent) {
        ShowTextSaveError(updated.ErrorText);
    }
}

void TfrmSurgery::mnuActSaveClick() {
    if (FEditingIndex < 0) {
        InfoBox(TX_NONE_EDITED, "Save Surgery Report", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // Kept now, because a successful save resets the editing index and the row could not be looked
    // up through it.
    FLastNoteID = Piece((*lstNotes->Items())[FEditingIndex], '^', 1);
    bool saved = false;
    SaveCurrentNote(saved);
    // After a deletion there is no report to select, and the deletion does its own reload.
    if (saved && FEditingIndex < 0 && !FDeleted) ReloadAndSelect(FLastNoteID);
}

// Stores the text alone, not the subject or the other header fields, and leaves the edit open;
// SaveEditedNote does the full save. Nothing is sent if the text has not changed since the last
// store, or while DLLActive reports true.
void TfrmSurgery::DoAutoSave(int Suppress) {
    if (IChartFrame* frame = ChartFrame(); frame && frame->DLLActive()) return;
    if (FEditingIndex < 0 || !FChanged) return;
    StatusText("Autosaving note...");
    timAutoSave->SetEnabled(false);
    std::string error;
    {
        rtl::TScopeExit again([this] { StartAutoSave(); });
        const int ien = rtl::StrToIntDef(Piece((*lstNotes->Items())[FEditingIndex], '^', 1), 0);
        zelt::SetText(error, EditorTextLines(memNewNote), ien, Suppress);
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(ien);
    }
    // a failed autosave leaves the text changed, so the next tick tries again
    if (error.empty()) FChanged = false;
    StatusText("");
    if (!error.empty()) ShowTextSaveError(error);
}

// ---- Deleting

void TfrmSurgery::RemoveVOKFromChanges(int64_t IEN, const std::string& AVisitStr) {
    // An empty visit string is looked up from the report itself. Deletion passes one it read
    // earlier, since the report can no longer be asked once it is gone.
    if (IEN == -20) return;
    RemoveVisitEncounterFromChanges(AVisitStr.empty() ? VisitStrForNote(static_cast<int>(IEN)) : AVisitStr);
}

// Also called by SaveEditedNote for an empty report, with the page as Sender. Permission, reason,
// confirmation and lock come in that order, and leaving at one of the first three needs no
// unlocking.
void TfrmSurgery::mnuActDeleteClick(rtl::TObject* Sender) {
    if (lstNotes->ItemIndex() < 0) return;
    const int64_t ien = lstNotes->ItemIEN();
    if (ien == 0) return;
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), "DELETE RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    // "CANCEL" is the answer for a user who backs out; other answers are passed on as the reason
    // for the deletion.
    const std::string reason = SelectDeleteReason(static_cast<int>(ien));
    if (reason == "CANCEL") return;
    if (Sender != this &&
        InfoBox(MakeNoteDisplayText((*lstNotes->Items())[lstNotes->ItemIndex()]) +
                    "\r\n\r\nDelete this surgery report?",
                "Confirm Deletion", ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    if (!LockReport(ien, "Unable to Lock Report")) return;
    if (JustifyDocumentDelete(static_cast<int>(ien)))
        InfoBox("This document will now be RETRACTED.  As Such, it has been removed\r\n"
                " from public view, and from typical Releases of Information,\r\n"
                " but will remain indefinitely discoverable to HIMS.\r\n\r\n",
                "Retraction Notice", ui::MB_OK);
    // Another report is open in the editor. The clean-up after the deletion wipes the editor and
    // reloads the list, so its text is saved first, and if that fails nothing is deleted. An empty
    // editor has nothing to lose and is not saved.
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() != FEditingIndex && !FConfirmed &&
        HoldsText(memNewNote->Text())) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
    }
    // Read while the report still exists; the encounter clean-up below needs it afterwards.
    const std::string visit = VisitStrForNote(static_cast<int>(ien));
    const bool wasEdited = lstNotes->ItemIndex() == FEditingIndex;
    // Stops autosave, so it cannot write to the report while it is being deleted. If the deletion
    // fails, the index is put back below.
    if (wasEdited) SetEditingIndex(-1);
    FConfirmed = false;
    TActionRec deleted;
    // Preset to success so that a row with a negative number, for which the host is not called,
    // still goes through the clean-up.
    deleted.Success = true;
    if (ien > 0) deleted = DeleteDocumentOfChanges(CH_SUR, ien, reason, GetTitleText(lstNotes->ItemIndex()));
    if (deleted.Success) {
        // its visit's encounter items leave the unsigned work only once the report is gone
        RemoveVOKFromChanges(ien, visit);
        DeleteVOK(visit);
        ClearEditControls();
        LoadSurgeryCases();
        ShowWriting(false);
        memVOKShow->SetVisible(false);
        sptVert->SetVisible(false);
        cmdVOK->SetVisible(false);
        ShowDrawers({odTemplates}, {odTemplates});
    } else {
        if (wasEdited) SetEditingIndex(lstNotes->ItemIndex());
        InfoBox(deleted.Reason, "Unable to Delete Report", ui::MB_OK | ui::MB_ICONWARNING);
    }
}

// ---- Signing

bool TfrmSurgery::SignChecksPass(int64_t IEN) {
    // Looks at the text stored on the host, not at the editor, so an open edit of the report must
    // be saved before this is called.
    if (!NoteHasText(static_cast<int>(IEN))) {
        InfoBox(TX_NO_TEXT, "Empty Report", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    return ConfirmSignDespiteUncleanSave(IEN, "report");
}

// Puts the selected report among the pending work without asking for a signature code. The report
// being edited is passed over: starting the edit already made it pending.
void TfrmSurgery::mnuActSignListClick() {
    const int index = lstNotes->ItemIndex();
    if (index < 0 || index == FEditingIndex) return;
    const int64_t ien = lstNotes->ItemIEN();
    if (ien == 0 || !SignChecksPass(ien)) return;
    TActionRec sts;
    // The right asked for depends on the user's part: "COSIGNATURE" if CosignDocument says so,
    // otherwise "SIGNATURE".
    ActOnDocument(sts, static_cast<int>(ien), CosignDocument(static_cast<int>(ien)) ? "COSIGNATURE" : "SIGNATURE");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    // the review dialog signs it later: it waits locked among the unsigned work
    if (!LockReport(ien, "Unable to Lock Report")) return;
    if (Changes) Changes->Add(CH_SUR, std::to_string(ien), GetTitleText(index), "", CH_SIGN_YES);
}

// Saves the report first if it is the one being edited, then runs the checks, takes the lock, asks
// permission, lets the encounter be completed, asks for the code and signs. From the permission
// check on, a refusal or a cancelled code does not return early, because the unlocking, the reload
// and the return to the report at the end are needed in those cases too.
void TfrmSurgery::mnuActSignClick() {
    if (lstNotes->ItemIndex() < 0) return;
    FLastNoteID = lstNotes->ItemID();
    std::string otherLine;
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved || FDeleted) return;
        lstNotes->SelectByID(FLastNoteID);
    } else if (FEditingIndex >= 0) {
        // A different report is being edited. Its row is kept because LoadSurgeryCases below
        // rebuilds the list; it is put back afterwards so the edit can go on.
        otherLine = (*lstNotes->Items())[FEditingIndex];
    }
    const int64_t ien = rtl::StrToInt64Def(FLastNoteID, 0);
    if (ien <= 0 || lstNotes->ItemIndex() < 0) return;
    const std::string id = std::to_string(ien);
    const int index = lstNotes->ItemIndex();
    if (!SignChecksPass(ien)) return;
    const bool cosign = CosignDocument(static_cast<int>(ien));
    const std::string prompt = cosign ? "Cosign Report" : "Sign Report";
    if (!LockReport(ien, "Unable to Lock Report")) return;
    // True once the report has been taken off the pending work, which gives up its lock along with
    // it.
    bool released = false;
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), cosign ? "COSIGNATURE" : "SIGNATURE");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
    } else {
        const bool ok = IsOK2Sign(uVOKShow.get(), static_cast<int>(ien));
        if (VOKFrameClosing()) return;
        // The encounter was changed while it was being checked: the changes are copied to the
        // editing side too, and the display is refreshed before the code is asked for.
        if (uVOKShow->FUpdated) {
            uVOKShow->CopyVOKData(*uVOKEdit);
            uVOKShow->FUpdated = false;
            lstNotesClick();
        }
        if (ok) {
            std::string code;
            SignatureForItem(Font()->Size(), MakeNoteDisplayText((*lstNotes->Items())[index]), prompt, code);
            // An empty code means the user backed out, and the report stays unsigned.
            if (!code.empty()) {
                TActionRec signedSts;
                SignDocument(signedSts, static_cast<int>(ien), code);
                // The code is cleared from memory as soon as it has been used, whether the host
                // accepted it or not.
                WipeText(code);
                if (signedSts.Success) {
                    RemoveVOKFromChanges(ien, "");
                    if (Changes && Changes->Exist(CH_SUR, id)) {
                        Changes->Remove(CH_SUR, id);
                        released = true;
                    }
                    // the consults tab lists the case's reports beside its requests
                    if (frmConsults) ui::SendMessage(frmConsults->Handle(), UM_NEWORDER, ORDER_SIGN, 0);
                    lstNotesClick();
                } else {
                    InfoBox(signedSts.Reason, "Unable to Sign Report", ui::MB_OK);
                }
            }
        }
    }
    // A report that was never pending is unlocked here, signed or not. One that was pending and is
    // now signed lost its lock when it was removed, so released is true. One that is still pending
    // keeps its lock for later signing.
    if (!released && !(Changes && Changes->Exist(CH_SUR, id))) UnlockDocument(ien);
    LoadSurgeryCases();
    if (!otherLine.empty()) {
        // Restores the edit after the reload: the kept row goes on top, its node goes back under
        // the edit holder, and the editing index is taken from the new position, since the old one
        // belonged to the list before the reload.
        lstNotes->Items()->Insert(0, otherLine);
        InsertHolderNode("EDIT^Note being edited^^^^^^^^^^^%^0", otherLine,
                         StartsAddendum(Piece(otherLine, '^', 2)) ? IMG_SURG_ADDENDUM : IMG_SURG_RPT_SINGLE, -1);
        SetCaseTreeNodeImagesAndFormatting(tvSurgery->Selected(), uSurgeryContext);
        SetEditingIndex(lstNotes->SelectByID(Piece(otherLine, '^', 1)));
    }
    if (ui::TTreeNode* node = tvSurgery->FindPieceNode(FLastNoteID, 1, '\0', nullptr)) {
        {
            // Holds the handler back while the selection moves, so that it runs exactly once, by
            // the direct call after this block.
            uChanging = true;
            rtl::TScopeExit done([this] { uChanging = false; });
            tvSurgery->SetSelected(node);
        }
        tvSurgeryChange(node);
    }
}

// An open edit of the report is saved first, and the tree reloaded on it. The lock taken for the
// change is given back on every way out, unless the report was pending before and needs it still.
void TfrmSurgery::mnuActIdentifyAddlSignersClick() {
    if (lstNotes->ItemIndex() < 0) return;
    const std::string id = lstNotes->ItemID();
    const int64_t ien = rtl::StrToInt64Def(id, 0);
    if (ien == 0) return;
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved || FDeleted) return;
        ReloadAndSelect(id);
    }
    // The save and reload may have moved the selection; the dialog must not open for a different
    // report.
    if (lstNotes->ItemIndex() < 0 || lstNotes->ItemID() != id) return;
    const int sigAction = SignersTheUserMayChange(static_cast<int>(ien), true);
    if (sigAction == 0) return;
    // the host changes a report's signers only under its edit lock; a pending report keeps its own
    if (!LockReport(ien, "Unable to Lock Report")) return;
    const bool listed = Changes && Changes->Exist(CH_SUR, id);
    rtl::TScopeExit unlock([&] {
        if (!listed) UnlockDocument(ien);
    });
    const std::string line = (*lstNotes->Items())[lstNotes->ItemIndex()];
    TSignerList signers;
    SelectAdditionalSigners(Font()->Size(), static_cast<int>(ien), sigAction, GetCurrentSigners(static_cast<int>(ien)),
                            signers, SignersContext, ListDateTime(Piece(line, '^', 3)));
    // With SG_BOTH both branches run, and a failure in one is reported without stopping the other.
    // whyNot is shown only by the branch whose own call failed.
    if (signers.Changed) {
        std::string whyNot;
        if ((sigAction == SG_ADDITIONAL || sigAction == SG_BOTH) && signers.Signers && signers.Signers->Count() > 0 &&
            !UpdateAdditionalSigners(static_cast<int>(ien), *signers.Signers, whyNot))
            InfoBox(whyNot, "Unable to Identify Additional Signers", ui::MB_OK | ui::MB_ICONWARNING);
        if ((sigAction == SG_COSIGNER || sigAction == SG_BOTH) && signers.Cosigner > 0 &&
            !ChangeCosigner(static_cast<int>(ien), signers.Cosigner, whyNot))
            InfoBox(whyNot, "Unable to Change Cosigner", ui::MB_OK | ui::MB_ICONWARNING);
    }
    lstNotesClick();
}

void TfrmSurgery::SaveSignItem(const std::string& ItemID, const std::string& ESCode) {
    const int ien = rtl::StrToIntDef(ItemID, 0);
    // The ID must be a plain number that reads back as the same text: "12" passes, while "012" or
    // "12;5" is turned away before it can match some other report.
    if (ien == 0 || ItemID != std::to_string(ien)) return;
    // After a timeout nobody is there to answer, so the save below shows no boxes and an empty
    // report goes to deletion without a question.
    if (TimedOut() && FEditingIndex >= 0) FSilent = true;
    int index = -1;
    for (int i = 0; i < lstNotes->Items()->Count() && index < 0; ++i)
        if (Piece((*lstNotes->Items())[i], '^', 1) == ItemID) index = i;
    // The report is still in the editor, so its latest text has to reach the host before it is
    // signed; if that fails, it stays unsigned.
    if (index >= 0 && index == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
        // The report was empty and went to deletion, so there is nothing left to sign.
        if (FDeleted) {
            FDeleted = false;
            return;
        }
        lstNotes->SelectByIEN(ien);
    }
    // Hands over both encounters, of the report read and of the one being edited, together with
    // the refresh to run.
    const auto checkEncounter = [this, ien](bool shown, bool& ok) {
        return CheckEncounterToSign(ien, shown, uVOKShow.get(), uVOKEdit.get(), [this] { lstNotesClick(); }, ok);
    };
    if (!SignReviewedDocument(lstNotes, ien, ESCode, [this, ien] { return SignChecksPass(ien); }, checkEncounter,
                              "Unable to Sign Report"))
        return;
    // Reloads only if the signed report is still the selected one, and not while the chart is
    // changing context.
    if (lstNotes->ItemIndex() >= 0 && lstNotes->ItemIEN() == ien && !(ChartFrame() && ChartFrame()->ContextChanging()))
        ReloadAndSelect(ItemID);
}

// ---- The encounter

void TfrmSurgery::ShowVOKButtons(bool Editing) {
    // Remembered for cmdVOKClick, which then works on the edited report's encounter directly or on
    // a copy of the shown one.
    FEditingNoteVOKObj = Editing;
    if (Editing || AnytimeEncounters()) {
        cmdVOK->SetVisible(true);
        cmdVOK->SetEnabled(Editing ? CanEditVOK(uVOKEdit.get()) : GetAskVOK(0) != apDisable);
        // just above New Report while that shows
        if (cmdNewNote->Visible()) cmdVOK->SetTop(cmdNewNote->Top() - cmdVOK->Height());
    } else {
        cmdVOK->SetEnabled(false);
        cmdVOK->SetVisible(false);
    }
    // The popup item copies the button's state, so it must come after both branches.
    popNoteMemoEncounter->SetEnabled(cmdVOK->Enabled());
    popNoteMemoEncounter->SetVisible(cmdVOK->Visible());
}

// The button stays disabled while UpdateVOK runs, so a second click cannot open it again; the
// guard enables it on the way out even after an exception.
void TfrmSurgery::cmdVOKClick() {
    if (!cmdVOK->Visible() || !cmdVOK->Enabled()) return;
    cmdVOK->SetEnabled(false);
    bool changed = false;
    {
        rtl::TScopeExit enable([this] { cmdVOK->SetEnabled(true); });
        if (FEditingNoteVOKObj) {
            changed = UpdateVOK(*uVOKEdit, true);
        } else {
            // When reading, the encounter is taken from the report only if its text is really on
            // show and the user has the right to view it. The host is not asked when one of the
            // other conditions already fails.
            const int64_t ien = lstNotes->ItemIEN();
            bool useShown = false;
            if (ien > 0 && memSurgery->Lines()->Count() > 0 && pnlRead->Visible()) {
                TActionRec view;
                ActOnDocument(view, static_cast<int>(ien), "VIEW");
                useShown = view.Success;
            }
            // uVOKEdit serves as the working copy here, so the encounter of the report shown is
            // not edited in place. Without a usable report it starts empty.
            if (useShown)
                uVOKShow->CopyVOKData(*uVOKEdit);
            else
                uVOKEdit->Clear();
            changed = UpdateVOK(*uVOKEdit, true);
        }
    }
    if (changed && !VOKFrameClosing()) DisplayVOK();
}

}  // namespace zelt
