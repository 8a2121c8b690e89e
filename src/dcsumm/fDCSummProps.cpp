// The discharge summary properties dialog.
#include "dcsumm/fDCSummProps.h"

#include <memory>
#include <vector>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "dcsumm/rDCSumm.h"
#include "documents/rDNX.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The text of the summary chosen to go on with, for one run of the dialog.
std::unique_ptr<rtl::TStringList> EditLines;
// The admission row chosen last, and whether it may stay chosen; kept between selections.
ui::TListItem* OldItem = nullptr;
// True once a row is newly chosen, false after ClearAdmissionSelection; a false value at the next
// event for the same row therefore means that the row was turned down.
bool CanSelect = false;

constexpr const char* TX_ONE_PER_ADMISSION = "\r\nOnly one discharge summary may be written for each admission.";
constexpr int PanelHeight = 160;

// The cast relies on the rows of a TCaptionListView being TCaptionListItem objects. A null row
// gives an empty line, and so empty pieces.
std::string RowLine(ui::TListItem* Item) { return Item ? static_cast<TCaptionListItem*>(Item)->ItemString : ""; }

std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }

// Returns 0 when no row is selected, so callers can test for a missing choice with a plain
// comparison.
int64_t SelectedIEN(TQBComboBox* Combo) { return Combo->ItemIndex() < 0 ? 0 : Combo->ItemIEN(); }

std::string SelectedName(TQBComboBox* Combo) {
    return Combo->ItemIndex() < 0 ? std::string() : Piece(Combo->Items()->Strings(Combo->ItemIndex()), '^', 2);
}

}  // namespace

// Builds and wires the controls but loads no data. ExecuteDCSummProperties sets the F fields and
// fills the lists afterwards; the handlers read those fields when they fire, not when they are
// wired here.
TfrmDCSummProperties::TfrmDCSummProperties(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmDCSummProperties");
    SetCaption("Discharge Summary Properties");
    SetBorderStyle(ui::bsDialog);
    SetBorderIcons(0);
    SetPosition(ui::poScreenCenter);
    SetClientSize(560, 300);

    lblNewTitle = ui::Place<ui::TLabel>(this, this, "lblNewTitle", 8, 8, 200, 13);
    lblNewTitle->SetCaption("Discharge Summary Title:");
    cboNewTitle = rtl::Create<TQBComboBox>(this);
    cboNewTitle->SetName("cboNewTitle");
    cboNewTitle->SetParent(this);
    cboNewTitle->SetStyle(qbcsSimple);
    cboNewTitle->SetBounds(8, 24, 430, 120);
    cboNewTitle->SetPieces("2");
    cboNewTitle->SetLongList(true);
    cboNewTitle->SetListItemsOnly(true);
    cboNewTitle->SetCaption("Discharge Summary Title:");
    lblNewTitle->SetFocusControl(cboNewTitle);

    lblDateTime = ui::Place<ui::TLabel>(this, this, "lblDateTime", 8, 152, 150, 13);
    lblDateTime->SetCaption("Dictation Date/Time:");
    calSumm = ui::Place<TQBDateBox>(this, this, "calSumm", 8, 168, 150, 21);
    calSumm->SetCaption("Dictation Date/Time:");
    lblDateTime->SetFocusControl(calSumm);

    auto personCombo = [this](const char* Name, const char* Caption, int Left, int Top) {
        auto* combo = rtl::Create<TQBComboBox>(this);
        combo->SetName(Name);
        combo->SetParent(this);
        combo->SetBounds(Left, Top, 270, 21);
        combo->SetPieces("2,3");
        combo->SetLookupPiece(2);
        combo->SetLongList(true);
        combo->SetListItemsOnly(true);
        combo->SetCaption(Caption);
        return combo;
    };
    lblAuthor = ui::Place<ui::TLabel>(this, this, "lblAuthor", 168, 152, 150, 13);
    lblAuthor->SetCaption("Author/Dictator:");
    cboAuthor = personCombo("cboAuthor", "Author/Dictator:", 168, 168);
    lblAuthor->SetFocusControl(cboAuthor);
    lblAttending = ui::Place<ui::TLabel>(this, this, "lblAttending", 168, 196, 150, 13);
    lblAttending->SetCaption("Attending Physician:");
    cboAttending = personCombo("cboAttending", "Attending Physician:", 168, 212);
    lblAttending->SetFocusControl(cboAttending);

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 470, 24, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    // The button has no modal result of its own: cmdOKClick sets mrOk once its checks pass, while
    // Cancel closes the dialog directly.
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 470, 56, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrCancel);

    // transcription and urgency: kept in the dialog, never shown
    pnlTranscription = ui::Place<ui::TPanel>(this, this, "pnlTranscription", 8, 240, 430, 50);
    pnlTranscription->SetCaption("");
    cboTranscriptionist = rtl::Create<TQBComboBox>(this);
    cboTranscriptionist->SetName("cboTranscriptionist");
    cboTranscriptionist->SetParent(pnlTranscription);
    cboTranscriptionist->SetPieces("2,3");
    cboTranscriptionist->SetLongList(true);
    cboTranscriptionist->SetCaption("Transcriptionist");
    cboUrgency = rtl::Create<TQBComboBox>(this);
    cboUrgency->SetName("cboUrgency");
    cboUrgency->SetParent(pnlTranscription);
    cboUrgency->SetPieces("2");
    cboUrgency->SetCaption("Urgency");
    pnlTranscription->SetVisible(false);

    // These bounds are provisional, since ShowAdmissionPanel sets new ones before the panel
    // appears. The list takes its height from the same constant, 160 - 44 = 116, and so ends 4
    // pixels above the panel's lower edge.
    pnlAdmissions = ui::Place<ui::TPanel>(this, this, "pnlAdmissions", 0, 244, 560, PanelHeight);
    pnlAdmissions->SetCaption("");
    pnlAdmissions->SetBevelOuter(ui::bvNone);
    lblAdmissions1 = ui::Place<ui::TStaticText>(this, pnlAdmissions, "lblAdmissions1", 8, 4, 540, 16);
    lblAdmissions1->SetCaption("This discharge summary must be associated with an admission.");
    lblAdmissions2 = ui::Place<ui::TStaticText>(this, pnlAdmissions, "lblAdmissions2", 8, 20, 540, 16);
    lblAdmissions2->SetCaption("Select one of the following or press cancel.");
    lstAdmissions = rtl::Create<TCaptionListView>(this);
    lstAdmissions->SetName("lstAdmissions");
    lstAdmissions->SetParent(pnlAdmissions);
    lstAdmissions->SetViewStyle(ui::vsReport);
    lstAdmissions->SetRowSelect(true);
    lstAdmissions->SetReadOnly(true);
    lstAdmissions->SetHideSelection(false);
    lstAdmissions->SetCaption("Associated Admission");
    lstAdmissions->SetBounds(8, 40, 537, PanelHeight - 44);
    for (const char* caption : {"Location", "Admission Date ", "Type ", "Discharge Summary Status "}) {
        ui::TListColumn* column = lstAdmissions->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(130);
    }
    lstAdmissions->OnSelectItem = [this](rtl::TObject*, ui::TListItem* Item, bool Selected) {
        lstAdmissionsSelectItem(Item, Selected);
    };
    pnlAdmissions->SetVisible(false);
    int order = 0;
    for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*>{cboNewTitle, calSumm, cboAuthor, cboAttending,
                                                                      cmdOK, cmdCancel, pnlAdmissions})
        c->SetTabOrder(order++);

    cboNewTitle->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboNewTitle->ForDataUse(SubSetOfDCSummTitles(StartFrom, Direction, FIDNoteTitlesOnly));
    };
    cboNewTitle->OnClick = [this](rtl::TObject*) { cboNewTitleClick(); };
    // Forgetting the last title on entry makes cboNewTitleExit run the title step on leaving,
    // unless a click during the same visit has already done so. With title 12 selected and no
    // click, exit compares 12 with 0 and calls cboNewTitleClick; after a click both are 12 and
    // nothing happens.
    cboNewTitle->OnEnter = [this](rtl::TObject*) { FLastTitle = 0; };
    cboNewTitle->OnExit = [this](rtl::TObject*) { cboNewTitleExit(); };
    cboNewTitle->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    cboAuthor->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboAuthor->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboTranscriptionist->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboTranscriptionist->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboAttending->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        // The list of cosigners depends on the title, so it is looked up at each request; FDocType
        // stands in while no title is selected.
        const int title = SelectedTitle();
        cboAttending->ForDataUse(
            SubSetOfCosigners(StartFrom, Direction, WQToday(), title > 0 ? title : FDocType, 0));
    };
    cboAttending->OnExit = [this](rtl::TObject*) {
        // The index is dropped when the text has been erased; otherwise SelectedIEN could still
        // return the person whose name is gone.
        if (cboAttending->Text().empty()) cboAttending->SetItemIndex(-1);
        FCosignIEN = SelectedIEN(cboAttending);
        FCosignName = SelectedName(cboAttending);
    };
    cboAttending->OnClick = [this](rtl::TObject*) {
        FCosignIEN = SelectedIEN(cboAttending);
        FCosignName = SelectedName(cboAttending);
    };
}

int TfrmDCSummProperties::SelectedTitle() const {
    return cboNewTitle->ItemIndex() < 0 ? 0 : static_cast<int>(cboNewTitle->ItemIEN());
}

void TfrmDCSummProperties::ShowAdmissionPanel() {
    // The top is derived from the Cancel button, so the panel moves with it if the form is scaled.
    // At the constructor's sizes it is 56 + 25 + 8 + 180 = 269, below the attending box that ends
    // at 233, and the form grows to 269 + 160 = 429.
    pnlAdmissions->SetBounds(0, cmdCancel->Top() + cmdCancel->Height() + 8 + 180, ClientWidth(), PanelHeight);
    pnlAdmissions->SetVisible(true);
    SetClientHeight(pnlAdmissions->Top() + PanelHeight);
}

void TfrmDCSummProperties::cboNewTitleClick() {
    const int title = SelectedTitle();
    if (title == 0) {
        // a separator row: back to the last title, or none
        if (FLastTitle > 0) cboNewTitle->SelectByIEN(FLastTitle);
        else cboNewTitle->SetItemIndex(-1);
        return;
    }
    lblAttending->SetVisible(true);
    cboAttending->SetVisible(true);
    // the attending's list follows the title's cosigners; the chosen one stays chosen
    const int64_t attending = SelectedIEN(cboAttending);
    // The refill can drop the selection, which is why the IEN is read before it and selected again
    // after it.
    cboAttending->InitLongList(cboAttending->Text());
    if (attending > 0) cboAttending->SelectByIEN(attending);
    if (FShowAdmissions) ShowAdmissionPanel();
    // With the title recorded here, cboNewTitleExit sees no difference and does not refill the
    // list a second time.
    FLastTitle = title;
}

void TfrmDCSummProperties::cboNewTitleExit() {
    // Catches a title reached without a click event; the test for 0 leaves an empty box or a
    // separator row alone.
    if (SelectedTitle() != FLastTitle && SelectedTitle() != 0) cboNewTitleClick();
}

void TfrmDCSummProperties::LoadAdmissions() {
    rtl::TStringList stays;
    // Pieces used here and later: 1 admission date/time, 2 location IEN, 3 location name, 4
    // admission type, 5 text of the date column, 6 IEN of the summary on file, 7 its state.
    ListAdmitAll(&stays, PatientDFN());
    for (int i = 0; i < stays.Count(); ++i) {
        std::string x = stays[i];
        SetPiece(x, '^', 8, FormatWQDateTime("mmm dd,yyyy  hh:nn", ListDateTime(Piece(x, '^', 1))));
        const std::string state = Piece(x, '^', 7);
        // Any state other than 1 or 2, an empty piece included, reads as none on file, and
        // lstAdmissionsSelectItem groups the states in the same way.
        SetPiece(x, '^', 9, state == "1" ? "Completed" : state == "2" ? "Unsigned" : "None on file");
        ui::TListItem* item = lstAdmissions->Items()->Add();
        item->SetCaption(Piece(x, '^', 3));
        item->SubItems()->Add(Piece(x, '^', 5));
        item->SubItems()->Add(Piece(x, '^', 4));
        item->SubItems()->Add(Piece(x, '^', 9));
        // The whole row travels with the item, because the location IEN, the summary IEN and the
        // raw state are not displayed but are needed when the row is chosen and when OK is
        // pressed.
        static_cast<TCaptionListItem*>(item)->ItemString = x;
    }
}

void TfrmDCSummProperties::ClearAdmissionSelection() {
    lstAdmissions->ClearSelection();
    CanSelect = false;
}

bool TfrmDCSummProperties::OnePerAdmissionAllows(const std::string& Line) {
    // The location comes first in the visit string: a row that begins 3250110.09^12 gives
    // 12;3250110.09;H.
    FVisitStr = Piece(Line, '^', 2) + ";" + Piece(Line, '^', 1) + ";H";
    if (!OneNotePerVisit(SelectedTitle(), PatientDFN(), FVisitStr)) return true;
    // A refusal also forgets a summary picked earlier, so that its IEN is not returned for a stay
    // that was turned down.
    FEditIEN = 0;
    InfoBox(TX_ONE_PER_ADMISSION, "Unable to Edit", ui::MB_OK);
    return false;
}

void TfrmDCSummProperties::ReloadFromSummary(const TEditDCSummRec& Rec) {
    cboNewTitle->Clear();
    cboNewTitle->InitLongList(Rec.TitleName);
    rtl::TStringList shortList;
    ListDCSummTitlesShort(&shortList);
    // Walking backwards while inserting at index 0 keeps the short list's own order: A, B, C go in
    // as C, B, A and end up as A, B, C above the long list.
    for (int i = shortList.Count() - 1; i >= 0; --i) cboNewTitle->Items()->Insert(0, shortList[i]);
    // A title that the loaded rows do not contain is set by IEN and name, so the summary's own
    // title is not lost.
    if (cboNewTitle->SelectByIEN(Rec.Title) < 0) cboNewTitle->SetExactByIEN(Rec.Title, Rec.TitleName);
    FLastTitle = Rec.Title;
    cboAuthor->InitLongList(Rec.DictatorName);
    cboAuthor->SelectByIEN(Rec.Dictator);
    cboUrgency->SelectByID("R");
    cboAttending->InitLongList(Rec.AttendingName);
    if (Rec.Attending > 0) cboAttending->SelectByIEN(Rec.Attending);
    FCosignIEN = Rec.Attending;
    FCosignName = Rec.AttendingName;
    calSumm->SetWQDateTime(Rec.DictDateTime);
}

// Decides what a newly chosen stay leads to: going on with its unsigned summary, starting a new
// one, or refusing the row. FEditIEN carries the decision to ExecuteDCSummProperties, where a
// value above 0 means an existing summary.
void TfrmDCSummProperties::lstAdmissionsSelectItem(ui::TListItem* Item, bool Selected) {
    if (!Selected || !Item) return;
    // A repeated event for the same row asks no question: a refused row is deselected again, an
    // accepted one stays. The row is then forgotten, so a third event for it goes through the full
    // check.
    if (Item == OldItem) {
        if (!CanSelect) lstAdmissions->ClearSelection();
        OldItem = nullptr;
        return;
    }
    CanSelect = true;
    const std::string x = RowLine(Item);
    const std::string state = Piece(x, '^', 7);
    if (state == "2") {
        const std::string question =
            "Would you like to continue editing the existing unsigned summary for the " + Piece(x, '^', 4) +
            " addminsion to " + Piece(x, '^', 3) + " on " + Piece(x, '^', 5) + "?";
        if (InfoBox(question, "Unsigned document in progress", ui::MB_YESNO) == ui::IDYES) {
            FEditIEN = rtl::StrToIntDef(Piece(x, '^', 6), 0);
            TActionRec sts;
            // Permission is asked before the summary is loaded, so a refusal leaves the title,
            // author and other boxes as they were.
            ActOnDCDocument(sts, FEditIEN, "EDIT RECORD");
            if (sts.Success) {
                TEditDCSummRec rec;
                GetDCSummForEdit(rec, FEditIEN);
                // EditLines exists just while ExecuteDCSummProperties runs, so this handler
                // depends on the dialog being opened through it. The text waits here until OK and
                // is then copied to ASumm.Lines.
                EditLines->Clear();
                if (rec.Lines)
                    for (const std::string& line : *rec.Lines) EditLines->Add(line);
                ReloadFromSummary(rec);
            } else {
                InfoBox(sts.Reason, "Insufficient Authorization", ui::MB_OK);
                FEditIEN = 0;
                ClearAdmissionSelection();
            }
        } else if (!OnePerAdmissionAllows(x)) {
            ClearAdmissionSelection();
        }
    } else if (state == "1") {
        if (!OnePerAdmissionAllows(x)) ClearAdmissionSelection();
    } else {
        // With nothing on file a new summary is started, so an IEN left from an earlier row is
        // cleared.
        FEditIEN = 0;
    }
    OldItem = Item;
}

void TfrmDCSummProperties::cmdOKClick() {
    // Enter can press the default button while the focus is still in a box. Moving the focus and
    // processing messages lets the exit handlers run first, so that the checks see a title or an
    // attending changed just before.
    if (cmdOK->CanFocus()) cmdOK->SetFocus();
    if (ui::Application) ui::Application->ProcessMessages();
    lblAttending->SetVisible(true);
    cboAttending->SetVisible(true);
    std::string errMsg;
    const int title = SelectedTitle();
    if (title == 0) {
        errMsg += "\r\nA title must be selected.";
    } else if (FIDNoteTitlesOnly) {
        std::string whyNot;
        if (!CanTitleBeIDChild(title, whyNot)) errMsg += "\r\n" + whyNot;
    }
    if (SelectedIEN(cboAuthor) == 0) errMsg += "\r\nThe author of the note must be identified.";
    if (!calSumm->IsValid())
        errMsg += "\r\nA valid date/time for the note must be entered.";
    else if (calSumm->WQDateTime() > WQNow())
        errMsg += "\r\nA reference date/time in the future is not allowed.";
    const int64_t attending = SelectedIEN(cboAttending);
    if (cboAttending->Visible() && attending == 0) errMsg += "\r\nAn attending must be identified.";
    // Two conditions with different dates: the attending must be a provider as of now, and must be
    // able to cosign this title as of the dictation date.
    if (attending > 0 && (!IsUserAUSRProvider(attending, WQNow()) ||
                          !CanCosign(title, FDocType, attending, calSumm->WQDateTime())))
        errMsg = cboAttending->Text() + "\r\n is not authorized to cosign this document.";
    if (pnlAdmissions->Visible()) {
        ui::TListItem* row = lstAdmissions->Selected();
        if (!row) {
            errMsg = "\r\nAn admission must be selected";
        } else {
            const std::string x = RowLine(row);
            // a stay with a completed summary passes the one-per-admission rule first; either way
            // the new summary is tied to the stay of the row
            bool allowed = true;
            if (Piece(x, '^', 7) == "1" && !OnePerAdmissionAllows(x)) {
                ClearAdmissionSelection();
                allowed = false;
            }
            if (allowed) {
                FAdmitDateTime = Piece(x, '^', 1);
                FLocation = rtl::StrToIntDef(Piece(x, '^', 2), 0);
                // Both the date and the location must be usable, since the visit string is built
                // from them. A location that is not a number became 0 in the conversion above and
                // is refused here.
                if (ListDateTime(FAdmitDateTime) > 0 && FLocation != 0)
                    FLocationName = ExternalName(FLocation, 44);
                else
                    errMsg = "\r\nAdmission information is missing or invalid.";
            } else {
                errMsg += TX_ONE_PER_ADMISSION;
            }
        }
    }
    if (!errMsg.empty()) {
        InfoBox(errMsg, "Required Information", ui::MB_OK);
        return;
    }
    SetModalResult(ui::mrOk);
}

bool ExecuteDCSummProperties(TEditDCSummRec& ASumm, std::string& ListBoxItem, bool ShowAdmissions,
                             bool IDNoteTitlesOnly) {
    auto frm = rtl::CreateUnique<TfrmDCSummProperties>(ui::Application);
    EditLines = std::make_unique<rtl::TStringList>();
    // The text is released on each way out, Cancel and exceptions included; on OK it has been
    // copied into ASumm by then.
    rtl::TScopeExit dropLines([] { EditLines.reset(); });
    // The pointer may refer to a row of an earlier run that no longer exists; without the reset, a
    // new row at the same address would pass for a repeated choice.
    OldItem = nullptr;
    CanSelect = false;
    TfrmDCSummProperties& f = *frm;
    ResizeAnchoredFormToFont(&f);
    f.FShowAdmissions = ShowAdmissions;
    // Set before the first InitLongList, because the title list's data handler reads it.
    f.FIDNoteTitlesOnly = IDNoteTitlesOnly;
    if (ASumm.DocType == TYP_ADDENDUM) {
        // An addendum has a fixed title, so a single row is enough and the box is disabled further
        // down.
        f.cboNewTitle->Items()->Add(std::to_string(ASumm.Title) + "^" + ASumm.TitleName);
    } else {
        f.cboNewTitle->InitLongList("");
        rtl::TStringList shortList;
        ListDCSummTitlesShort(&shortList);
        for (int i = shortList.Count() - 1; i >= 0; --i) f.cboNewTitle->Items()->Insert(0, shortList[i]);
    }
    if (ASumm.Title > 0 && f.cboNewTitle->SelectByIEN(ASumm.Title) < 0)
        f.cboNewTitle->SetExactByIEN(ASumm.Title, ASumm.TitleName);
    f.cboAuthor->InitLongList(ASumm.DictatorName);
    if (ASumm.Dictator > 0) f.cboAuthor->SelectByIEN(ASumm.Dictator);
    // The reference points into the broker's results, which the next server call overwrites, so
    // the rows are copied at once.
    const rtl::TStrings& urgencies = LoadDCUrgencies();
    for (int i = 0; i < urgencies.Count(); ++i) f.cboUrgency->Items()->Add(urgencies[i]);
    f.cboUrgency->SelectByID("R");
    f.calSumm->SetWQDateTime(ASumm.DictDateTime);
    if (ShowAdmissions) f.LoadAdmissions();
    f.FAddend = ASumm.Addend;
    // Set before the attending list is filled, because that list's data handler falls back on it
    // when no title is selected.
    f.FDocType = ASumm.DocType;
    f.FLastCosigner = ASumm.LastCosigner;
    f.FLastCosignerName = ASumm.LastCosignerName;
    f.FEditIEN = 0;
    f.cboAttending->InitLongList(ASumm.AttendingName);
    if (ASumm.Attending > 0) f.cboAttending->SelectByIEN(ASumm.Attending);
    f.FCosignIEN = ASumm.Attending;
    f.FCosignName = ASumm.AttendingName;
    if (ASumm.DocType == TYP_ADDENDUM) {
        f.lblNewTitle->SetCaption("Addendum to:");
        f.cboNewTitle->SetCaption("Addendum to:");
        f.cboNewTitle->SetEnabled(false);
        f.cboNewTitle->SetColor(ui::clBtnFace);
    }
    // a title already chosen shows the attending and the admissions at once
    if (f.cboNewTitle->ItemIndex() >= 0 && f.cboNewTitle->ItemIEN() > 0) f.cboNewTitleClick();
    // Cancel leaves ASumm and ListBoxItem as the caller passed them.
    if (f.ShowModal() != ui::mrOk) return false;

    if (ASumm.DocType != TYP_ADDENDUM) {
        // cmdOKClick has already refused a missing title or author, so both are read without
        // testing for an empty selection.
        ASumm.Title = static_cast<int>(f.cboNewTitle->ItemIEN());
        ASumm.TitleName = PrintNameForTitle(ASumm.Title);
    }
    ASumm.Urgency = f.cboUrgency->ItemIndex() >= 0 ? f.cboUrgency->ItemID() : std::string();
    ASumm.DictDateTime = f.calSumm->WQDateTime();
    ASumm.Dictator = f.cboAuthor->ItemIEN();
    ASumm.DictatorName = SelectedName(f.cboAuthor);
    ASumm.Attending = SelectedIEN(f.cboAttending);
    ASumm.AttendingName = SelectedName(f.cboAttending);
    // The attending cosigns unless also the author. Author 50 and attending 70 give cosigner 70,
    // remembered as the last cosigner too; 50 and 50 give cosigner 0 and leave the last cosigner
    // alone.
    if (ASumm.Attending == ASumm.Dictator) {
        ASumm.Cosigner = 0;
        ASumm.CosignerName.clear();
    } else {
        ASumm.Cosigner = ASumm.Attending;
        ASumm.CosignerName = ASumm.AttendingName;
        ASumm.LastCosigner = ASumm.Cosigner;
        ASumm.LastCosignerName = ASumm.CosignerName;
    }
    ASumm.Transcriptionist = SelectedIEN(f.cboTranscriptionist);
    if (ShowAdmissions) {
        ASumm.AdmitDateTime = StrToWQDateTime(f.FAdmitDateTime);
        const double discharge = StrToWQDateTime(GetDischargeDate(PatientDFN(), f.FAdmitDateTime));
        // A stay without a usable discharge date gets the current time instead.
        ASumm.DischargeDateTime = discharge > 0 ? discharge : WQNow();
        ASumm.Location = f.FLocation;
        ASumm.LocationName = f.FLocationName;
        // Same layout as in OnePerAdmissionAllows: location, admission date/time and H, joined by
        // semicolons.
        ASumm.VisitStr = std::to_string(ASumm.Location) + ";" + TRPCArg(ASumm.AdmitDateTime).Text() + ";H";
    }
    ASumm.EditIEN = f.FEditIEN;
    // Going on with an unsigned summary hands the caller its list line and text. For a new summary
    // ListBoxItem is emptied and ASumm.Lines stays as it came in.
    if (f.FEditIEN > 0) {
        ListBoxItem = GetDNXListItem(f.FEditIEN);
        std::vector<std::string> lines;
        for (int i = 0; i < EditLines->Count(); ++i) lines.push_back((*EditLines)[i]);
        ASumm.Lines = std::move(lines);
    } else {
        ListBoxItem.clear();
    }
    return true;
}

}  // namespace zelt
