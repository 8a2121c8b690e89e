// The note properties dialog.
#include "documents/fNoteProps.h"

#include <algorithm>

#include "broker/QBNet.h"
#include "consults/rConsultNotes.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "surgery/rSurgeryNotes.h"

namespace zelt {

namespace {

constexpr int PIXEL_SPACE = 6;
constexpr int SPACE = 10;
constexpr int PanelHeight = 150;
constexpr const char* UnresolvedStatuses = "ACTIVE,PENDING,SCHEDULED";
constexpr const char* TX_NO_CONSULT =
    "You currently have unresolved consults awaiting completion.  If you want to keep this title "
    "without completing a consult, answer YES.  If you want to choose another title, answer NO.\r\n\r\n"
    "Do you want to use this title and continue?";
constexpr const char* TX_PRF_LABEL = "Which Patient Record Flag Action should this Note be linked to?";

// The patient's consult requests, fetched once per dialog, and the list's mode.
std::unique_ptr<rtl::TStringList> uConsultsList;
bool uShowUnresolvedOnly = true;

bool IsUnresolvedStatus(const std::string& Status) {
    // whole names only: a partial status such as "PEND" or an empty one is no open request
    if (Status.empty()) return false;
    std::string list = UnresolvedStatuses;
    for (int i = 1; i <= 3; ++i)
        if (Piece(list, ',', i) == Status) return true;
    return false;
}

void AddRow(TCaptionListView* List, const std::string& Line, const std::vector<int>& Pieces) {
    ui::TListItem* item = List->Items()->Add();
    item->SetCaption(Piece(Line, '^', Pieces.front()));
    for (size_t i = 1; i < Pieces.size(); ++i) item->SubItems()->Add(Piece(Line, '^', Pieces[i]));
    static_cast<TCaptionListItem*>(item)->ItemString = Line;
}

int RowIEN(TCaptionListView* List) {
    ui::TListItem* item = List->Selected();
    if (!item) return 0;
    return static_cast<int>(rtl::StrToIntDef(Piece(static_cast<TCaptionListItem*>(item)->ItemString, '^', 1), 0));
}

TCaptionListView* MakeList(rtl::TComponent* Owner, ui::TPanel* Parent, const char* Name,
                           std::initializer_list<const char*> Columns) {
    auto* list = rtl::Create<TCaptionListView>(Owner);
    list->SetName(Name);
    list->SetParent(Parent);
    list->SetViewStyle(ui::vsReport);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    list->SetHideSelection(false);
    for (const char* caption : Columns) {
        ui::TListColumn* column = list->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(110);
    }
    return list;
}

}  // namespace

// ---- Flag actions

void TPRFActions::Load(int64_t TitleIEN, const std::string& DFN) {
    tCallV(&FPRFActionList, "DNX GET PRF ACTIONS", {std::to_string(TitleIEN), DFN});
}

std::string TPRFActions::Line(int lstIndex) const {
    if (lstIndex < 0 || lstIndex >= FPRFActionList.Count()) return "";
    return FPRFActionList[lstIndex];
}

int TPRFActions::GetPRF_IEN(int lstIndex) const {
    return static_cast<int>(rtl::StrToIntDef(Piece(Line(lstIndex), '^', 2), 0));
}

std::string TPRFActions::GetActionIEN(int lstIndex) const { return Piece(Line(lstIndex), '^', 4); }

bool TPRFActions::SelActionHasNote(int lstIndex) const { return !Piece(Line(lstIndex), '^', 7).empty(); }

void TPRFActions::ShowActionsOnList(ui::TListView* DisplayList) const {
    DisplayList->Items()->Clear();
    for (int i = 0; i < FPRFActionList.Count(); ++i) {
        const std::string& x = FPRFActionList[i];
        ui::TListItem* item = DisplayList->Items()->Add();
        item->SetCaption(TX_PRF_LABEL);
        item->SubItems()->Add(Piece(x, '^', 1));
        item->SubItems()->Add(Piece(x, '^', 6));
        item->SubItems()->Add(Piece(x, '^', 3));
        item->SubItems()->Add(SelActionHasNote(i) ? "Yes" : "No");
    }
}

// ---- The form

TfrmNoteProperties::TfrmNoteProperties(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmNoteProperties");
    SetCaption("Progress Note Properties");
    SetBorderStyle(ui::bsDialog);
    SetBorderIcons(0);
    SetPosition(ui::poScreenCenter);
    Constraints()->SetMinWidth(551);
    SetClientSize(560, 460);

    lblNewTitle = ui::Place<ui::TLabel>(this, this, "lblNewTitle", 8, 8, 200, 13);
    lblNewTitle->SetCaption("Progress Note Title:");
    cboNewTitle = rtl::Create<TQBComboBox>(this);
    cboNewTitle->SetName("cboNewTitle");
    cboNewTitle->SetParent(this);
    cboNewTitle->SetStyle(qbcsSimple);
    cboNewTitle->SetBounds(8, 24, 430, 120);
    cboNewTitle->SetPieces("2");
    cboNewTitle->SetLongList(true);
    cboNewTitle->SetListItemsOnly(true);
    cboNewTitle->SetSynonymChars("<>");
    lblNewTitle->SetFocusControl(cboNewTitle);

    lblDateTime = ui::Place<ui::TLabel>(this, this, "lblDateTime", 8, 152, 150, 13);
    lblDateTime->SetCaption("Date/Time of Note:");
    calNote = ui::Place<TQBDateBox>(this, this, "calNote", 8, 168, 150, 21);
    calNote->SetRequireTime(true);
    calNote->SetCaption("Date/Time of Note:");
    lblDateTime->SetFocusControl(calNote);

    lblAuthor = ui::Place<ui::TLabel>(this, this, "lblAuthor", 168, 152, 150, 13);
    lblAuthor->SetCaption("Author:");
    cboAuthor = rtl::Create<TQBComboBox>(this);
    cboAuthor->SetName("cboAuthor");
    cboAuthor->SetParent(this);
    cboAuthor->SetBounds(168, 168, 270, 21);
    cboAuthor->SetPieces("2,3");
    cboAuthor->SetLookupPiece(2);
    cboAuthor->SetLongList(true);
    cboAuthor->SetListItemsOnly(true);
    cboAuthor->SetCaption("Author:");

    lblCosigner = ui::Place<ui::TLabel>(this, this, "lblCosigner", 168, 196, 150, 13);
    lblCosigner->SetCaption("Expected Cosigner:");
    cboCosigner = rtl::Create<TQBComboBox>(this);
    cboCosigner->SetName("cboCosigner");
    cboCosigner->SetParent(this);
    cboCosigner->SetBounds(168, 212, 270, 21);
    cboCosigner->SetPieces("2,3");
    cboCosigner->SetLookupPiece(2);
    cboCosigner->SetLongList(true);
    cboCosigner->SetListItemsOnly(true);
    cboCosigner->SetCaption("Expected Cosigner:");

    lblProcSummCode = ui::Place<ui::TLabel>(this, this, "lblProcSummCode", 8, 196, 150, 13);
    lblProcSummCode->SetCaption("Procedure Summary Code");
    cboProcSummCode = rtl::Create<TQBComboBox>(this);
    cboProcSummCode->SetName("cboProcSummCode");
    cboProcSummCode->SetParent(this);
    cboProcSummCode->SetBounds(8, 212, 150, 21);
    cboProcSummCode->SetPieces("2");
    cboProcSummCode->SetCaption("Procedure Summary Code");
    for (const char* item : {"1^Normal", "2^Abnormal", "3^Borderline", "4^Incomplete"})
        cboProcSummCode->Items()->Add(item);
    lblProcDateTime = ui::Place<ui::TLabel>(this, this, "lblProcDateTime", 8, 240, 150, 13);
    lblProcDateTime->SetCaption("Procedure Date/Time");
    calProcDateTime = ui::Place<TQBDateBox>(this, this, "calProcDateTime", 8, 256, 150, 21);
    calProcDateTime->SetRequireTime(true);
    calProcDateTime->SetCaption("Procedure Date/Time");

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 470, 24, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 470, 56, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrCancel);

    auto panel = [this](const char* Name) {
        auto* p = rtl::Create<ui::TPanel>(this);
        p->SetName(Name);
        p->SetParent(this);
        p->SetCaption("");
        p->SetBevelOuter(ui::bvNone);
        p->SetAlign(ui::alBottom);
        p->SetHeight(PanelHeight);
        p->SetVisible(false);
        return p;
    };
    pnlConsults = panel("pnlConsults");
    btnShowList = ui::Place<ui::TButton>(this, pnlConsults, "btnShowList", 440, 4, 105, 23);
    btnShowList->SetCaption("Show Unresolved");
    btnShowList->OnClick = [this](rtl::TObject*) { btnShowListClick(); };
    btnDetails = ui::Place<ui::TButton>(this, pnlConsults, "btnDetails", 440, 30, 105, 23);
    btnDetails->SetCaption("Show Details");
    btnDetails->SetEnabled(false);
    btnDetails->OnClick = [this](rtl::TObject*) { btnDetailsClick(); };
    lblConsult1 = AddText(pnlConsults, "lblConsult1", "This progress note title must be associated with a consult request.", 4);
    lblConsult2 = AddText(pnlConsults, "lblConsult2", "Select one of the following or choose a different title.", 20);
    lstRequests = MakeList(this, pnlConsults, "lstRequests",
                           {"Consult Request Date", "Service", "Procedure", "Status", "# Notes"});
    lstRequests->SetBounds(8, 56, 537, PanelHeight - 60);
    lstRequests->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) {
        btnDetails->SetEnabled(RowIEN(lstRequests) > 0);
    };

    pnlSurgery = panel("pnlSurgery");
    lblSurgery1 = AddText(pnlSurgery, "lblSurgery1", "This document title must be associated with a surgery case.", 4);
    lblSurgery2 = AddText(pnlSurgery, "lblSurgery2",
                          "Select one of the following or press cancel and choose a different title.", 20);
    lstSurgery = MakeList(this, pnlSurgery, "lstSurgery", {"Surgery Date", "Procedure", "Surgeon"});
    lstSurgery->SetBounds(8, 40, 537, PanelHeight - 44);

    pnlPRF = panel("pnlPRF");
    lblPRF = AddText(pnlPRF, "lblPRF", "", 4);
    lvPRF = MakeList(this, pnlPRF, "lvPRF", {"Used For Screen Readers", "Flag", "Date", "Action", "Note"});
    lvPRF->Columns()->Items(0)->SetWidth(1);
    lvPRF->SetBounds(8, 24, 537, PanelHeight - 28);

    cboNewTitle->OnMouseClick = [this](rtl::TObject*) { cboNewTitleClick(); };
    cboNewTitle->OnEnter = [this](rtl::TObject*) { cboNewTitleEnter(); };
    cboNewTitle->OnExit = [this](rtl::TObject*) { cboNewTitleExit(); };
    cboNewTitle->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    cboNewTitle->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        switch (FCallingTab) {
        case CT_CONSULTS:
            cboNewTitle->ForDataUse(FIsClinProcNote ? SubSetOfClinProcTitles(StartFrom, Direction, FIDNoteTitlesOnly)
                                                    : SubSetOfConsultTitles(StartFrom, Direction, FIDNoteTitlesOnly));
            break;
        case CT_SURGERY:
            cboNewTitle->ForDataUse(SubSetOfSurgeryTitles(StartFrom, Direction, FClassName));
            break;
        default:
            cboNewTitle->ForDataUse(SubSetOfNoteTitles(StartFrom, Direction, FIDNoteTitlesOnly));
        }
    };
    cboAuthor->OnEnter = [this](rtl::TObject*) { cboAuthorEnter(); };
    cboAuthor->OnExit = [this](rtl::TObject*) { cboAuthorExit(); };
    cboAuthor->OnMouseClick = [this](rtl::TObject*) {
        SetCosignerRequired(true);
        FLastAuthor = cboAuthor->ItemIEN();
    };
    cboAuthor->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboAuthor->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboCosigner->OnExit = [this](rtl::TObject*) { cboCosignerExit(); };
    cboCosigner->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboCosigner->ForDataUse(SubSetOfUsersWithClass(StartFrom, Direction, FToday));
    };
    calNote->OnEnter = [this](rtl::TObject*) { calNote->SelectAll(); };
    calProcDateTime->OnEnter = [this](rtl::TObject*) { calProcDateTime->SelectAll(); };
}

TfrmNoteProperties::~TfrmNoteProperties() = default;

ui::TStaticText* TfrmNoteProperties::AddText(ui::TPanel* Parent, const char* Name, const std::string& Caption, int Top) {
    auto* text = ui::Place<ui::TStaticText>(this, Parent, Name, 8, Top, 420, 15);
    text->SetCaption(Caption);
    return text;
}

int TfrmNoteProperties::SelectedTitle() const {
    return cboNewTitle->ItemIndex() < 0 ? 0 : static_cast<int>(cboNewTitle->ItemIEN());
}

void TfrmNoteProperties::Resize() {
    TfrmBase508Form::Resize();
    if (!cmdOK) return;
    cmdOK->SetLeft(ClientWidth() - cmdOK->Width() - SPACE);
    cmdCancel->SetLeft(ClientWidth() - cmdCancel->Width() - SPACE);
    cboNewTitle->SetWidth(std::max(100, ClientWidth() - cboNewTitle->Left() - cmdOK->Width() - 2 * SPACE));
    if (cboAuthor->Left() + cboAuthor->Width() > ClientWidth() - SPACE)
        cboAuthor->SetWidth(std::max(60, ClientWidth() - SPACE - cboAuthor->Left()));
}

void TfrmNoteProperties::ShrinkToFields() {
    SetClientHeight(cboCosigner->Top() + cboCosigner->Height() + PIXEL_SPACE +
                    (FIsClinProcNote ? calProcDateTime->Height() + 24 : 0));
    pnlConsults->SetVisible(false);
    pnlSurgery->SetVisible(false);
    pnlPRF->SetVisible(false);
}

void TfrmNoteProperties::SetCosignerRequired(bool DoSetup) {
    const double noteDate = calNote->WQDateTime();
    const int64_t author = cboAuthor->ItemIndex() < 0 ? 0 : cboAuthor->ItemIEN();
    bool required;
    if (author <= 0)
        required = false;  // no author chosen yet: the rule names one
    else if (FDocType == TYP_ADDENDUM)
        required = AskCosignerForDocument(FAddend, author, noteDate);
    else if (SelectedTitle() > 0)
        required = AskCosignerForTitle(SelectedTitle(), author, noteDate);
    else
        required = AskCosignerForTitle(FDocType, author, noteDate);
    lblCosigner->SetVisible(required);
    cboCosigner->SetVisible(required);
    if (!DoSetup) return;
    if (required) {
        if (FCosignIEN == 0) DefaultCosigner(FCosignIEN, FCosignName);
        cboCosigner->InitLongList(FCosignName);
        if (FCosignIEN > 0) cboCosigner->SelectByIEN(FCosignIEN);
    } else {
        FCosignIEN = 0;
        FCosignName.clear();
        cboCosigner->SetItemIndex(-1);
    }
}

void TfrmNoteProperties::cboNewTitleEnter() { FLastTitle = 0; }

void TfrmNoteProperties::cboNewTitleExit() {
    if (SelectedTitle() != FLastTitle) cboNewTitleClick();
}

void TfrmNoteProperties::cboNewTitleClick() {
    if (SelectedTitle() > 0 && SelectedTitle() == FLastTitle) return;
    if (SelectedTitle() == 0) {
        // a separator row of the short list puts back the title chosen before
        if (FLastTitle > 0)
            cboNewTitle->SelectByIEN(FLastTitle);
        else
            cboNewTitle->SetItemIndex(-1);
    }
    TitleChanged();
    SetCosignerRequired(true);
    FLastTitle = SelectedTitle();
}

void TfrmNoteProperties::TitleChanged() {
    if (FCallingTab != CT_NOTES || FDocType == TYP_ADDENDUM) return;
    const int title = SelectedTitle();
    const bool consultTitle = IsConsultTitle(title);
    bool answeredNo = false;
    if (pnlConsults->Visible() && lstRequests->Items()->Count() > 0 && !FStarting && !consultTitle && title > 0) {
        if (InfoBox(TX_NO_CONSULT, "Not a consult title", ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) !=
            ui::IDYES) {
            cboNewTitle->SetItemIndex(-1);
            answeredNo = true;
        }
    }
    ShrinkToFields();
    if (consultTitle || answeredNo) ShowConsultList();
    if (IsSurgeryTitle(SelectedTitle())) ShowSurgCases();
    if (IsPRFTitle(SelectedTitle())) ShowPRFList();
}

void TfrmNoteProperties::ShowConsultList() {
    if (FCallingTab != CT_NOTES || FDocType == TYP_ADDENDUM) return;
    const int remembered = RowIEN(lstRequests);
    SetClientHeight(cboCosigner->Top() + cboCosigner->Height() + PanelHeight + PIXEL_SPACE);
    pnlConsults->SetVisible(true);
    lstRequests->Items()->Clear();
    if (!uConsultsList) uConsultsList = std::make_unique<rtl::TStringList>();
    if (uConsultsList->Count() == 0) ListConsultRequests(uConsultsList.get());
    for (int i = 0; i < uConsultsList->Count(); ++i) {
        const std::string& x = (*uConsultsList)[i];
        if (uShowUnresolvedOnly && !IsUnresolvedStatus(Piece(x, '^', 5))) continue;
        AddRow(lstRequests, x, {2, 3, 4, 5, 6});
    }
    lblConsult2->SetCaption(uShowUnresolvedOnly ? "The following consults are currently awaiting resolution:"
                                                : "The following consults are currently available for selection:");
    lblConsult1->SetVisible(SelectedTitle() > 0);
    for (int i = 0; i < lstRequests->Items()->Count(); ++i) {
        auto* item = static_cast<TCaptionListItem*>(lstRequests->Items()->Item(i));
        if (remembered > 0 && rtl::StrToIntDef(Piece(item->ItemString, '^', 1), 0) == remembered) item->SetSelected(true);
    }
    btnDetails->SetEnabled(RowIEN(lstRequests) > 0);
    lstRequests->SetCaption(lblConsult1->Visible() ? lblConsult1->Caption() + " " + lblConsult2->Caption()
                                                   : lblConsult2->Caption());
}

void TfrmNoteProperties::btnShowListClick() {
    uShowUnresolvedOnly = !uShowUnresolvedOnly;
    btnShowList->SetCaption(uShowUnresolvedOnly ? "Show All" : "Show Unresolved");
    // the panel belongs to the notes tab's notes, never to an addendum or another tab's document
    if (uUnresolvedConsults.UnresolvedConsultsExist && uUnresolvedConsults.ShowNagScreen && FCallingTab == CT_NOTES &&
        FDocType != TYP_ADDENDUM)
        pnlConsults->SetVisible(true);
    if (pnlConsults->Visible()) ShowConsultList();
}

void TfrmNoteProperties::btnDetailsClick() {
    const int ien = RowIEN(lstRequests);
    if (ien <= 0) return;
    const std::string line = static_cast<TCaptionListItem*>(lstRequests->Selected())->ItemString;
    rtl::TStringList detail;
    LoadConsultDetail(&detail, ien);
    ReportBox(&detail, "Consult Details: #" + std::to_string(ien) + " - " + Piece(line, '^', 3), true);
}

void TfrmNoteProperties::ShowSurgCases() {
    if (FDocType == TYP_ADDENDUM) return;
    SetClientHeight(cboCosigner->Top() + cboCosigner->Height() + PanelHeight + PIXEL_SPACE);
    pnlSurgery->SetVisible(true);
    if (lstSurgery->Items()->Count() == 0) {
        rtl::TStringList cases;
        ListSurgeryCases(&cases);
        for (int i = 0; i < cases.Count(); ++i) AddRow(lstSurgery, cases[i], {3, 2, 4});
    }
    lstSurgery->SetCaption(lblSurgery1->Caption() + " " + lblSurgery2->Caption());
}

void TfrmNoteProperties::ShowPRFList() {
    if (FDocType == TYP_ADDENDUM) return;
    SetClientHeight(cboCosigner->Top() + cboCosigner->Height() + PanelHeight + PIXEL_SPACE);
    pnlPRF->SetVisible(true);
    if (!FPRFActions) FPRFActions = std::make_unique<TPRFActions>();
    FPRFActions->Load(SelectedTitle(), Patient ? Patient->DFN() : std::string());
    lblPRF->SetCaption(FPRFActions->Count() > 0 ? TX_PRF_LABEL : "No Linkable Actions for this Patient and/or Title.");
    FPRFActions->ShowActionsOnList(lvPRF);
    lvPRF->SetCaption(lblPRF->Caption());
}

void TfrmNoteProperties::cboAuthorEnter() { FLastAuthor = 0; }

void TfrmNoteProperties::cboAuthorExit() {
    if (cboAuthor->ItemIEN() != FLastAuthor) {
        SetCosignerRequired(true);
        FLastAuthor = cboAuthor->ItemIEN();
    }
}

void TfrmNoteProperties::cboCosignerExit() {
    if (!cboCosigner->Text().empty() && cboCosigner->ItemIndex() >= 0 && cboCosigner->ItemIEN() != 0) {
        FCosignIEN = cboCosigner->ItemIEN();
        FCosignName = Piece(cboCosigner->Items()->Strings(cboCosigner->ItemIndex()), '^', 2);
    } else {
        cboCosigner->SetItemIndex(-1);
        FCosignIEN = 0;
        FCosignName.clear();
    }
}

void TfrmNoteProperties::cmdOKClick() {
    if (cmdOK->CanFocus()) cmdOK->SetFocus();
    if (ui::Application) ui::Application->ProcessMessages();
    SetCosignerRequired(false);
    std::string errMsg;
    const int title = SelectedTitle();
    if (title == 0) errMsg += "\r\nA title must be selected.";
    if (errMsg.empty()) {
        const std::string dfn = Patient ? Patient->DFN() : std::string();
        const std::string visit = Encounter ? Encounter->VisitStr() : std::string();
        if (OneNotePerVisit(FDocType == TYP_ADDENDUM ? TYP_ADDENDUM : title, dfn, visit)) {
            errMsg += "\r\nThere is already a ";
            if (FDocType == TYP_ADDENDUM) errMsg += "Addendum to ";
            errMsg += Piece(cboNewTitle->Items()->Strings(cboNewTitle->ItemIndex()), '^', 2) +
                      "\r\nOnly ONE record of this type per Visit is allowed...\r\n\r\nYou can addend the existing record.";
        }
    }
    if (errMsg.empty()) {
        std::string whyNot;
        if (FIDNoteTitlesOnly) {
            if (!CanTitleBeIDChild(title, whyNot)) errMsg += "\r\n" + whyNot;
        } else if (pnlConsults->Visible() && RowIEN(lstRequests) == 0) {
            errMsg += "\r\nThis title requires the selection of an associated consult request.";
        } else if (pnlSurgery->Visible() && RowIEN(lstSurgery) == 0) {
            errMsg += "\r\nThis title requires the selection of an associated surgery case.";
        } else if (pnlPRF->Visible()) {
            const int index = lvPRF->ItemIndex();
            if (index < 0 && FIsNewNote)
                errMsg += "\r\nNotes of this title require the selection of a patient record flag action.";
            else if (index >= 0 && FPRFActions && FPRFActions->SelActionHasNote(index))
                errMsg += "\r\nThis action has already been assigned to another note.";
        }
    }
    if (cboAuthor->ItemIEN() == 0) errMsg += "\r\nThe author of the note must be identified.";
    if (!calNote->IsValid())
        errMsg += "\r\nA valid date/time for the note must be entered.";
    else if (calNote->WQDateTime() > WQNow())
        errMsg += "\r\nA reference date/time in the future is not allowed.";
    if (cboCosigner->Visible()) {
        if (cboCosigner->ItemIEN() == 0) {
            errMsg += "\r\nA cosigner must be identified.";
        } else {
            if (!CanCosign(title, FDocType, cboCosigner->ItemIEN(), calNote->WQDateTime()))
                errMsg = cboCosigner->Text() + "\r\n is not authorized to cosign this document.";
            if (UserInactive(std::to_string(cboCosigner->ItemIEN())) &&
                InfoBox("This entry can be selected, however their system account has been\r\n"
                        " temporarily inactivated and that person should be contacted to resolve the issue.",
                        "Inactive User Alert", ui::MB_OKCANCEL) == ui::IDCANCEL)
                return;
        }
    }
    if (FIsClinProcNote) {
        const int code = cboProcSummCode->ItemIndex() < 0 ? 0 : static_cast<int>(cboProcSummCode->ItemIEN());
        if (FCPStatusFlag == CP_INSTR_INCOMPLETE) {
            if (code > 0)
                FProcSummCode = code;
            else
                errMsg += "\r\nA procedure summary code for this procedure must be entered.";
            if (!calProcDateTime->IsValid())
                errMsg += "\r\nA valid date/time for the procedure must be entered.";
            else if (calProcDateTime->WQDateTime() > WQNow())
                errMsg += "\r\nA procedure date/time in the future is not allowed.";
            else
                FProcDateTime = calProcDateTime->WQDateTime();
        } else {
            FProcSummCode = code;
            if (!calProcDateTime->Text().empty()) {
                if (!calProcDateTime->IsValid())
                    errMsg += "\r\nIf entered, the date/time for the procedure must be in a valid format.";
                else if (calProcDateTime->WQDateTime() > WQNow())
                    errMsg += "\r\nA procedure date/time in the future is not allowed.";
                else
                    FProcDateTime = calProcDateTime->WQDateTime();
            }
        }
    }
    if (!errMsg.empty()) {
        InfoBox(errMsg, "Required Information", ui::MB_OK);
        return;
    }
    SetModalResult(ui::mrOk);
}

bool ExecuteNoteProperties(TEditNoteRec& ANote, int CallingTab, bool IDNoteTitlesOnly, bool IsNewIDEntry,
                           const std::string& AClassName, int CPStatusFlag) {
    auto frm = rtl::CreateUnique<TfrmNoteProperties>(ui::Application);
    uConsultsList = std::make_unique<rtl::TStringList>();
    rtl::TScopeExit dropList([] { uConsultsList.reset(); });
    TfrmNoteProperties& f = *frm;
    f.FIsNewNote = ANote.IsNewNote;
    ResizeAnchoredFormToFont(&f);
    f.FToday = rtl::FloatToStr(WQToday());
    f.FCallingTab = CallingTab;
    f.FIDNoteTitlesOnly = IDNoteTitlesOnly;
    f.FClassName = AClassName;
    f.FIsClinProcNote = AClassName == CLINPROC_CLASS;
    f.FCPStatusFlag = CPStatusFlag;
    uShowUnresolvedOnly = true;
    auto startAuthor = [&](int64_t IEN, const std::string& Name) {
        f.cboAuthor->InitLongList(Name);
        if (IEN > 0) f.cboAuthor->SelectByIEN(IEN);
    };
    // the user's short list above the long one
    auto putShortList = [&](const rtl::TStringList& Lines) {
        for (int i = Lines.Count() - 1; i >= 0; --i) f.cboNewTitle->Items()->Insert(0, Lines[i]);
    };
    bool titleLocked = false;
    if (ANote.DocType == TYP_ADDENDUM) {
        f.SetCaption("Addendum Properties");
        f.cboNewTitle->Items()->Insert(0, std::to_string(ANote.Title) + "^" + ANote.TitleName);
        startAuthor(ANote.Author, ANote.AuthorName);
    } else if (CallingTab == CT_CONSULTS) {
        if (f.FIsClinProcNote) {
            f.SetCaption("Clinical Procedure Document Properties");
            f.lblNewTitle->SetCaption("Document Title:");
            f.cboNewTitle->InitLongList("");
            startAuthor(User ? User->RUR() : 0, User ? User->Name() : std::string());
            if (ANote.ClinProcSummCode > 0) f.cboProcSummCode->SelectByIEN(ANote.ClinProcSummCode);
            if (ANote.ClinProcDateTime > 0) f.calProcDateTime->SetWQDateTime(ANote.ClinProcDateTime);
            rtl::TStringList shortList;
            ListClinProcTitlesShort(&shortList);
            putShortList(shortList);
        } else {
            f.SetCaption("Consult Note Properties");
            f.cboNewTitle->InitLongList("");
            startAuthor(ANote.Author, ANote.AuthorName);
            rtl::TStringList shortList;
            ListConsultTitlesShort(&shortList);
            putShortList(shortList);
        }
    } else if (CallingTab == CT_SURGERY) {
        f.SetCaption("Surgical Report Properties");
        f.lblNewTitle->SetCaption("Report Title:");
        f.cboNewTitle->InitLongList("");
        startAuthor(ANote.Author, ANote.AuthorName);
        rtl::TStringList shortList;
        ListSurgeryTitlesShort(&shortList, AClassName);
        putShortList(shortList);
    } else {
        f.SetCaption("Progress Note Properties");
        if (ANote.IsNewNote) GetUnresolvedConsultsInfo();
        f.cboNewTitle->InitLongList("");
        startAuthor(ANote.Author, ANote.AuthorName);
        rtl::TStringList shortList;
        ListNoteTitlesShort(&shortList);
        putShortList(shortList);
        if (!(ANote.IDParent <= 0 || ANote.Title <= 0 || IsNewIDEntry)) titleLocked = true;
    }
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{f.lblProcSummCode, f.cboProcSummCode,
                                                                 f.lblProcDateTime, f.calProcDateTime})
        c->SetVisible(f.FIsClinProcNote);
    f.FStarting = true;
    if (ANote.Title > 0 && f.cboNewTitle->SelectByIEN(ANote.Title) < 0)
        f.cboNewTitle->SetExactByIEN(ANote.Title, ANote.TitleName);
    f.calNote->SetWQDateTime(ANote.DateTime);
    f.FAddend = ANote.Addend;
    f.FCosignIEN = ANote.Cosigner;
    f.FCosignName = ANote.CosignerName;
    f.FDocType = ANote.DocType;
    f.SetCosignerRequired(true);
    f.ShrinkToFields();
    if (CallingTab == CT_NOTES && ANote.DocType != TYP_ADDENDUM) {
        const int title = f.SelectedTitle();
        if (IsConsultTitle(title) ||
            (uUnresolvedConsults.UnresolvedConsultsExist && uUnresolvedConsults.ShowNagScreen))
            f.ShowConsultList();
        if (IsSurgeryTitle(title)) f.ShowSurgCases();
        if (IsPRFTitle(title)) f.ShowPRFList();
    }
    if (ANote.DocType == TYP_ADDENDUM) {
        f.lblNewTitle->SetCaption("Addendum to:");
        f.cboNewTitle->SetEnabled(false);
    }
    f.cboNewTitle->SetCaption(f.lblNewTitle->Caption());
    f.FLastTitle = 0;
    f.cboNewTitleExit();
    f.FStarting = false;
    // the list starts in unresolved-only mode, its button offering all
    uShowUnresolvedOnly = false;
    f.btnShowListClick();
    if (titleLocked) {
        f.cboNewTitle->SetEnabled(false);
        InfoBox("Interdisciplinary entries may not have their titles changed.", "Title Change Not Allowed", ui::MB_OK);
    }
    if (f.ShowModal() != ui::mrOk) return false;

    if (ANote.DocType != TYP_ADDENDUM) {
        ANote.Title = f.SelectedTitle();
        ANote.TitleName = PrintNameForTitle(ANote.Title);
    }
    ANote.IsNewNote = false;
    ANote.DateTime = f.calNote->WQDateTime();
    ANote.Author = f.cboAuthor->ItemIEN();
    ANote.AuthorName = Piece(f.cboAuthor->Items()->Strings(f.cboAuthor->ItemIndex()), '^', 2);
    if (f.cboCosigner->Visible() && f.cboCosigner->ItemIndex() >= 0) {
        ANote.Cosigner = f.cboCosigner->ItemIEN();
        ANote.CosignerName = Piece(f.cboCosigner->Items()->Strings(f.cboCosigner->ItemIndex()), '^', 2);
    } else {
        ANote.Cosigner = 0;
        ANote.CosignerName.clear();
    }
    if (f.FIsClinProcNote) {
        ANote.ClinProcSummCode = f.FProcSummCode;
        ANote.ClinProcDateTime = f.FProcDateTime;
        if (ANote.Location <= 0 && Encounter) {
            ANote.Location = Encounter->Location();
            ANote.LocationName = Encounter->LocationName();
        }
        if (ANote.VisitDate <= 0 && Encounter) ANote.VisitDate = Encounter->DateTime();
    }
    if (CallingTab == CT_NOTES) {
        if (f.pnlConsults->Visible()) {
            ANote.PkgIEN = RowIEN(f.lstRequests);
            ANote.PkgPtr = "KJY(123,";
            ANote.PkgRef = std::to_string(ANote.PkgIEN) + ";" + ANote.PkgPtr;
        } else if (f.pnlSurgery->Visible()) {
            ANote.PkgIEN = RowIEN(f.lstSurgery);
            ANote.PkgPtr = "XVF(";
            ANote.PkgRef = std::to_string(ANote.PkgIEN) + ";" + ANote.PkgPtr;
        } else if (f.pnlPRF->Visible() && f.lvPRF->ItemIndex() >= 0 && f.FPRFActions) {
            ANote.PRF_IEN = f.FPRFActions->GetPRF_IEN(f.lvPRF->ItemIndex());
            ANote.ActionIEN = f.FPRFActions->GetActionIEN(f.lvPRF->ItemIndex());
        } else {
            ANote.PkgIEN = 0;
            ANote.PkgPtr.clear();
            ANote.PkgRef.clear();
        }
    }
    return true;
}

}  // namespace zelt
