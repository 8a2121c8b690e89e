// The document view dialog.
#include "documents/fDNXView.h"

#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Builds and runs the dialog that picks which documents a tab lists. SelectDNXView seeds the
// form's F fields and controls from the caller's context, then shows it modally or applies it
// unseen, and copies the F fields into the result. The controls are only a draft: ApplyOK checks
// them and then moves them into the F fields. The chosen status drives the rest, since
// lstStatusSelect decides from it whether dates, person or maximum count can be entered.
ui::TLabel* NewLabel(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, const char* Caption, int Left,
                     int Top) {
    auto* label = ui::Place<ui::TLabel>(Form, Parent, Name, Left, Top, 150, 13);
    label->SetCaption(Caption);
    return label;
}

TQBComboBox* NewChoice(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, const char* Caption, int Left,
                       int Top, std::initializer_list<const char*> Items) {
    // Items are "id^text" strings. Piece 2 is shown, while ItemID and SelectByID work on the first
    // piece, so "R^Date of Note" reads "Date of Note" and yields "R".
    auto* combo = ui::Place<TQBComboBox>(Form, Parent, Name, Left, Top, 150, 21);
    combo->SetStyle(qbcsDropDown);
    combo->SetPieces("2");
    combo->SetCaption(Caption);
    for (const char* item : Items) combo->Items()->Add(item);
    return combo;
}

}  // namespace

TfrmDNXView::TfrmDNXView(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmDNXView");
    SetCaption("List Selected Documents");
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 400);
    pnlBase = ui::Place<ui::TPanel>(this, this, "pnlBase", 0, 0, 520, 400);
    pnlBase->SetBevelOuter(ui::bvNone);
    ui::TPanel* p = pnlBase;

    lblStatus = NewLabel(this, p, "lblStatus", "Status", 8, 8);
    lstStatus = ui::Place<TQBListBox>(this, p, "lstStatus", 8, 24, 180, 84);
    lstStatus->SetPieces("2");
    lstStatus->SetCaption("Status");
    // The ids matter, not the row positions: lstStatusSelect and ApplyOK compare against "1", "3",
    // "4" and "5", so an id changed here must change there too.
    for (const char* item : {"1^Signed documents (all)", "2^Unsigned documents  ", "3^Uncosigned documents",
                             "4^Signed documents/author", "5^Signed documents/date range"})
        lstStatus->Items()->Add(item);
    lblStatus->SetFocusControl(lstStatus);
    lstStatus->OnClick = [this](rtl::TObject* Sender) { lstStatusSelect(Sender); };

    lblBeginDate = NewLabel(this, p, "lblBeginDate", "Beginning Date", 8, 116);
    calBeginDate = ui::Place<TQBDateBox>(this, p, "calBeginDate", 8, 132, 180, 21);
    calBeginDate->SetCaption("Beginning Date");
    lblEndDate = NewLabel(this, p, "lblEndDate", "Ending Date", 8, 160);
    calEndDate = ui::Place<TQBDateBox>(this, p, "calEndDate", 8, 176, 180, 21);
    calEndDate->SetCaption("Ending Date");

    lblAuthor = NewLabel(this, p, "lblAuthor", "Author:", 200, 8);
    cboAuthor = ui::Place<TQBComboBox>(this, p, "cboAuthor", 200, 24, 150, 150);
    cboAuthor->SetStyle(qbcsSimple);
    // A long list is not filled here. It asks for its rows through OnNeedData, a portion at a
    // time, from the text and direction it passes.
    cboAuthor->SetLongList(true);
    cboAuthor->SetPieces("2");
    cboAuthor->SetCaption("Author");
    lblAuthor->SetFocusControl(cboAuthor);
    cboAuthor->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        // Inactive persons are included, so documents by someone who no longer works here can
        // still be looked up.
        cboAuthor->ForDataUse(SubSetOfActiveAndInactivePersons(StartFrom, Direction));
    };

    lblMaxDocs = NewLabel(this, p, "lblMaxDocs", "Max Number to Return", 8, 208);
    edMaxDocs = ui::Place<ui::TEdit>(this, p, "edMaxDocs", 8, 224, 60, 21);
    lblMaxDocs->SetFocusControl(edMaxDocs);

    lblContains = NewLabel(this, p, "lblContains", "Contains:", 200, 182);
    txtKeyword = ui::Place<ui::TEdit>(this, p, "txtKeyword", 200, 198, 150, 21);
    lblContains->SetFocusControl(txtKeyword);
    grpWhere = ui::Place<ui::TGroupBox>(this, p, "grpWhere", 200, 224, 150, 44);
    grpWhere->SetCaption("Where either of:");
    ckTitle = ui::Place<ui::TCheckBox>(this, grpWhere, "ckTitle", 8, 18, 60, 17);
    ckTitle->SetCaption("Title");
    ckSubject = ui::Place<ui::TCheckBox>(this, grpWhere, "ckSubject", 76, 18, 66, 17);
    ckSubject->SetCaption("Subject");
    ckSubject->OnClick = [this](rtl::TObject* Sender) { ckSubjectClick(Sender); };

    lblSortBy = NewLabel(this, p, "lblSortBy", "Sort By", 362, 8);
    cboSortBy = NewChoice(this, p, "cboSortBy", "Sort By", 362, 24,
                          {"R^Date of Note", "D^Title", "S^Subject", "A^Author", "L^Location"});
    radListSort = ui::Place<ui::TRadioGroup>(this, p, "radListSort", 362, 50, 150, 56);
    radListSort->SetCaption("Note List Sort Order");
    // Order matters: index 0 is read as ascending in ApplyOK and set as such in SelectDNXView.
    radListSort->Items()->Add("&Ascending");
    radListSort->Items()->Add("&Descending");
    ckShowSubject = ui::Place<ui::TCheckBox>(this, p, "ckShowSubject", 362, 112, 150, 17);
    ckShowSubject->SetCaption("Show subject in list");
    lblGroupBy = NewLabel(this, p, "lblGroupBy", "Group By", 362, 138);
    cboGroupBy = NewChoice(this, p, "cboGroupBy", "Group By", 362, 154,
                           {"D^Visit Date", "L^Location", "T^Title", "A^Author"});
    radTreeSort = ui::Place<ui::TRadioGroup>(this, p, "radTreeSort", 362, 180, 150, 56);
    radTreeSort->SetCaption("Note Tree View Sort Order");
    // As with the list order, index 0 means ascending, here chronological.
    radTreeSort->Items()->Add("&Chronological");
    radTreeSort->Items()->Add("&Reverse chronological");

    cmdClear = ui::Place<ui::TButton>(this, p, "cmdClear", 8, 366, 160, 25);
    cmdClear->SetCaption("Clear Sort/Group/Search");
    cmdClear->OnClick = [this](rtl::TObject* Sender) { cmdClearClick(Sender); };
    cmdOK = ui::Place<ui::TButton>(this, p, "cmdOK", 356, 366, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, p, "cmdCancel", 437, 366, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

void TfrmDNXView::lstStatusSelect(rtl::TObject*) {
    // The entry fields follow the status. "1" takes a maximum count only, "5" takes dates and a
    // count, and "2", "3" and "4" take dates and a person.
    const std::string s = lstStatus->ItemID();
    const bool dates = s != "1";
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblBeginDate, calBeginDate, lblEndDate, calEndDate})
        c->SetEnabled(dates);
    if (dates) {
        // The dates come from the context the dialog was opened with, so each change of status
        // puts those back in place of what was typed.
        calBeginDate->SetText(FCurrentContext.BeginDate);
        calEndDate->SetText(FCurrentContext.EndDate);
        // A context without an ending date gets today, which keeps a typed beginning date from
        // being compared with an empty end.
        if (calEndDate->Text().empty()) calEndDate->SetWQDateTime(WQToday());
    } else {
        calBeginDate->SetText("");
        calEndDate->SetText("");
    }
    // For uncosigned documents the same person box stands for the expected cosigner; its own
    // caption is kept equal to the label's.
    lblAuthor->SetCaption(s == "3" ? "Expected Cosigner:" : "Author:");
    cboAuthor->SetCaption(lblAuthor->Caption());
    const bool byPerson = s != "1" && s != "5";
    lblAuthor->SetEnabled(byPerson);
    cboAuthor->SetEnabled(byPerson);
    lblMaxDocs->SetEnabled(!byPerson);
    edMaxDocs->SetEnabled(!byPerson);
    if (byPerson) {
        // FAuthor is the person from the opening of the dialog, as ApplyOK alone changes it later.
        // Going from "4" to "1" and back therefore selects that person again.
        cboAuthor->SelectByIEN(FAuthor);
        edMaxDocs->SetText("");
    } else {
        // With nothing selected, a person picked under an earlier status is not carried into a
        // view that does not ask for one.
        cboAuthor->SetItemIndex(-1);
        edMaxDocs->SetText(FMaxDocs > 0 ? std::to_string(FMaxDocs) : "");
    }
}

bool TfrmDNXView::ApplyOK() {
    const std::string status = lstStatus->ItemID();
    const std::string beginText = calBeginDate->Text(), endText = calEndDate->Text();
    // An empty date counts as 0. Two empty boxes, as status "1" leaves them, compare 0 with 0 and
    // pass; a real beginning date with an empty end is refused, being greater than 0.
    const double beginValue = beginText.empty() ? 0 : StrToWQDateTime(beginText);
    const double endValue = endText.empty() ? 0 : StrToWQDateTime(endText);
    if (beginValue > endValue) {
        InfoBox(TX_DATE_ERR, TX_DATE_ERR_CAP, ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    const int64_t author = cboAuthor->ItemIEN();
    // Only "4" insists on a person; "2" and "3" are accepted with none, and FAuthor is then 0.
    if (status == "4" && author == 0) {
        InfoBox(TX_AUTH_ERR, TX_AUTH_ERR_CAP, ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    // From here on nothing can refuse. Both checks come before the first assignment, so a refused
    // OK leaves the F fields and FChanged as they were.
    FStatus = status;
    FBeginDate = beginText;
    FEndDate = endText;
    FWQBeginDate = beginValue;
    FWQEndDate = endValue;
    FAuthor = author;
    // Without a chosen sort the view is sorted by "R", the date of the note, so FSortBy is not
    // empty after an accepted OK.
    FSortBy = cboSortBy->ItemID().empty() ? "R" : cboSortBy->ItemID();
    FListAscending = radListSort->ItemIndex() == 0;
    FTreeAscending = radTreeSort->ItemIndex() == 0;
    FKeyWord = txtKeyword->Text();
    // "B" stands for both title and subject, "T" for title and "S" for subject; SelectDNXView
    // turns the same letters back into ticks.
    if (ckTitle->Checked() && ckSubject->Checked())
        FSearchField = "B";
    else if (ckTitle->Checked())
        FSearchField = "T";
    else if (ckSubject->Checked())
        FSearchField = "S";
    else {
        // a keyword with nowhere to look is no search
        FSearchField.clear();
        FKeyWord.clear();
    }
    // The keyword alone decides this. Subject ticked with an empty keyword gives FSearchField "S"
    // but FFiltered false.
    FFiltered = !FKeyWord.empty();
    // Repeats the rule of ckSubjectClick, because the user can untick the subject column after
    // ticking the subject search.
    if (ckSubject->Checked()) ckShowSubject->SetChecked(true);
    FShowSubject = ckShowSubject->Checked();
    // Blank or non-numeric text becomes 0, which the dialog shows as an empty box.
    FMaxDocs = rtl::StrToIntDef(edMaxDocs->Text(), 0);
    FGroupBy = cboGroupBy->ItemIndex() >= 0 ? cboGroupBy->ItemID() : "";
    FChanged = true;
    return true;
}

void TfrmDNXView::cmdOKClick(rtl::TObject*) {
    if (ApplyOK()) Close();
}

void TfrmDNXView::cmdCancelClick(rtl::TObject*) {
    // The other F fields still hold what SelectDNXView put there, because a refused OK writes none
    // of them.
    FChanged = false;
    Close();
}

void TfrmDNXView::cmdClearClick(rtl::TObject*) {
    // Resets only the controls; the view itself changes when OK is accepted. Status, dates, person
    // and maximum count are left alone. An OK right after this gives sort "R", no grouping, no
    // search, and both orders descending.
    cboSortBy->SetItemIndex(-1);
    cboGroupBy->SetItemIndex(-1);
    ckTitle->SetChecked(false);
    ckSubject->SetChecked(false);
    txtKeyword->SetText("");
    radListSort->SetItemIndex(1);
    radTreeSort->SetItemIndex(1);
}

// A search by subject shows the subjects it found.
void TfrmDNXView::ckSubjectClick(rtl::TObject*) {
    if (ckSubject->Checked()) ckShowSubject->SetChecked(true);
}

bool SelectDNXView(int FontSize, bool ShowForm, const TDNXContext& CurrentContext, TDNXContext& DNXContext) {
    auto form = rtl::CreateUnique<TfrmDNXView>(nullptr);
    form->Font()->SetSize(FontSize);
    int w = form->ClientWidth(), h = form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    form->SetClientSize(w, h);
    // The panel is not aligned to the form, so it has to be given the scaled size by hand.
    form->pnlBase->SetBounds(0, 0, w, h);
    TfrmDNXView& f = *form;
    f.FChanged = false;
    f.FFiltered = false;
    // Kept whole because lstStatusSelect goes back to its dates whenever the status changes.
    f.FCurrentContext = CurrentContext;
    // what Cancel leaves: the view as it came, unchanged
    f.FBeginDate = CurrentContext.BeginDate;
    f.FEndDate = CurrentContext.EndDate;
    f.FWQBeginDate = CurrentContext.WQBeginDate;
    f.FWQEndDate = CurrentContext.WQEndDate;
    f.FStatus = CurrentContext.Status;
    f.FShowSubject = CurrentContext.ShowSubject;
    f.FSortBy = CurrentContext.SortBy;
    f.FListAscending = CurrentContext.ListAscending;
    f.FGroupBy = CurrentContext.GroupBy;
    f.FTreeAscending = CurrentContext.TreeAscending;
    f.FSearchField = CurrentContext.SearchField;
    f.FKeyWord = CurrentContext.KeyWord;

    f.calBeginDate->SetText(CurrentContext.BeginDate);
    f.calEndDate->SetText(CurrentContext.EndDate.empty() ? "TODAY" : CurrentContext.EndDate);
    // A context with no status opens on "1", all signed documents.
    f.lstStatus->SelectByID(CurrentContext.Status.empty() ? "1" : CurrentContext.Status);
    if (CurrentContext.Author > 0) {
        // The long list is started near the author's name first, so that the author's row is
        // loaded when SelectByIEN looks for it.
        f.cboAuthor->InitLongList(ExternalName(CurrentContext.Author, 200));
        if (f.cboAuthor->Enabled()) f.cboAuthor->SelectByIEN(CurrentContext.Author);
        f.FAuthor = CurrentContext.Author;
    } else {
        // With no author in the context the current user is proposed.
        f.cboAuthor->InitLongList(User->Name());
        f.cboAuthor->SelectByIEN(User->RUR());
        f.FAuthor = f.cboAuthor->ItemIEN();
    }
    f.edMaxDocs->SetText(CurrentContext.MaxDocs > 0 ? std::to_string(CurrentContext.MaxDocs) : "");
    // lstStatusSelect refills the count box from FMaxDocs, so the field must be set before that
    // call.
    f.FMaxDocs = rtl::StrToIntDef(f.edMaxDocs->Text(), 0);
    f.txtKeyword->SetText(CurrentContext.KeyWord);
    // A search needs both a field and a keyword; with either one missing both boxes stay unticked.
    // "B" ticks both, "T" only the title.
    if (!CurrentContext.SearchField.empty() && !CurrentContext.KeyWord.empty()) {
        const char field = CurrentContext.SearchField[0];
        f.ckTitle->SetChecked(field == 'B' || field == 'T');
        f.ckSubject->SetChecked(field == 'B' || field == 'S');
    }
    f.ckShowSubject->SetChecked(CurrentContext.ShowSubject);
    f.radTreeSort->SetItemIndex(CurrentContext.TreeAscending ? 0 : 1);
    f.radListSort->SetItemIndex(CurrentContext.ListAscending ? 0 : 1);
    f.cboSortBy->SelectByID(CurrentContext.SortBy);
    f.cboGroupBy->SelectByID(CurrentContext.GroupBy);
    // Called directly so the dependent fields match the status from the start. It reads
    // FCurrentContext, FAuthor and FMaxDocs, so it must come after they are set, and before
    // ApplyOK reads the controls.
    f.lstStatusSelect(f.lstStatus);
    if (ShowForm)
        form->ShowModal();
    else
        f.ApplyOK();

    // Copied on each path. After a cancel, or a refusal without the form, Changed is false and the
    // dates, status, sorting and search are those of CurrentContext.
    DNXContext.Changed = f.FChanged;
    DNXContext.BeginDate = f.FBeginDate;
    DNXContext.WQBeginDate = f.FWQBeginDate;
    DNXContext.EndDate = f.FEndDate;
    DNXContext.WQEndDate = f.FWQEndDate;
    DNXContext.Status = f.FStatus;
    DNXContext.Author = f.FAuthor;
    DNXContext.MaxDocs = f.FMaxDocs;
    DNXContext.ShowSubject = f.FShowSubject;
    DNXContext.SortBy = f.FSortBy;
    DNXContext.ListAscending = f.FListAscending;
    DNXContext.GroupBy = f.FGroupBy;
    DNXContext.TreeAscending = f.FTreeAscending;
    DNXContext.SearchField = f.FSearchField;
    DNXContext.KeyWord = f.FKeyWord;
    DNXContext.Filtered = f.FFiltered;
    return DNXContext.Changed;
}

}  // namespace zelt
