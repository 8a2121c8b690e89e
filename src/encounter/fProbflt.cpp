/*
 * Lets the user narrow the problem list by clinic or service, provider, status and comments.
 * GetViewFilters is the way in: it points Filters at the caller's object, shows the form and
 * copies the results out. Inside, rgVuClick rebuilds both lists whenever the primary view changes,
 * and the add and remove buttons move entries into or out of lstDest. OK writes the choices to the
 * filter lists and to PLUser, then BuildStrings encodes them as the context and filter strings.
 */
#include "encounter/fProbflt.h"

#include "controls/QBCtrls.h"
#include "encounter/fProbs.h"
#include "encounter/rProbs.h"
#include "encounter/rServiceSearch.h"
#include "encounter/uProbs.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// Borrowed, not owned. While it is null the handlers fall back on PLFilters.
TPLFilters* Filters = nullptr;  // the filters of the dialog being shown

ui::TButton* NewButton(TfrmPlVuFilt* Form, const char* Name, int Left, int Top, int Width, const std::string& Caption) {
    auto* button = ui::Place<ui::TButton>(Form, Form, Name, Left, Top, Width, 25);
    button->SetCaption(Caption);
    return button;
}

}  // namespace

TfrmPlVuFilt::TfrmPlVuFilt(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPlVuFilt");
    SetCaption("Problem List View Filters");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 360);
    rgVu = ui::Place<ui::TRadioGroup>(this, this, "rgVu", 8, 4, 504, 40);
    rgVu->SetCaption("Primary View");
    rgVu->SetColumns(2);
    rgVu->Items()->Add("&Outpatient");
    rgVu->Items()->Add("&Inpatient");
    rgVu->OnClick = [this](rtl::TObject*) { rgVuClick(); };
    SrcLabel = ui::Place<ui::TLabel>(this, this, "SrcLabel", 8, 50, 210, 13);
    cboSource = ui::Place<TQBComboBox>(this, this, "cboSource", 8, 66, 210, 170);
    cboSource->SetStyle(qbcsSimple);
    cboSource->SetLongList(true);
    cboSource->SetPieces("2");
    SrcLabel->SetFocusControl(cboSource);
    DstLabel = ui::Place<ui::TLabel>(this, this, "DstLabel", 302, 50, 210, 13);
    lstDest = ui::Place<TQBListBox>(this, this, "lstDest", 302, 66, 210, 170);
    lstDest->SetPieces("2");
    DstLabel->SetFocusControl(lstDest);
    bbAdd = NewButton(this, "bbAdd", 226, 90, 68, ">");
    bbRemove = NewButton(this, "bbRemove", 226, 122, 68, "<");
    bbRemoveAll = NewButton(this, "bbRemoveAll", 226, 154, 68, "<<");
    lblProvider = ui::Place<ui::TLabel>(this, this, "lblProvider", 8, 244, 210, 13);
    lblProvider->SetCaption("Selected Provider");
    cboProvider = ui::Place<TQBComboBox>(this, this, "cboProvider", 8, 260, 210, 21);
    cboProvider->SetLongList(true);
    cboProvider->SetPieces("2,3");
    cboProvider->SetLookupPiece(2);
    cboProvider->SetCaption("Selected Provider");
    lblProvider->SetFocusControl(cboProvider);
    lblStatus = ui::Place<ui::TLabel>(this, this, "lblStatus", 302, 244, 210, 13);
    lblStatus->SetCaption("Status");
    cboStatus = ui::Place<TQBComboBox>(this, this, "cboStatus", 302, 260, 210, 21);
    cboStatus->SetPieces("2");
    cboStatus->SetListItemsOnly(true);
    cboStatus->SetCaption("Status");
    lblStatus->SetFocusControl(cboStatus);
    cmOptions = ui::Place<ui::TCheckBox>(this, this, "cmOptions", 8, 292, 210, 17);
    cmOptions->SetCaption("Show comments on list");
    bbOK = NewButton(this, "bbOK", 356, 328, 75, "OK");
    bbCancel = NewButton(this, "bbCancel", 437, 328, 75, "Cancel");
    bbCancel->SetCancel(true);
    // kept from the old layout; defaults are saved from the page's menu
    bbReturnDefault = NewButton(this, "bbReturnDefault", 8, 328, 140, "Return to Default View");
    bbReturnDefault->SetVisible(false);
    bbSaveDefault = NewButton(this, "bbSaveDefault", 156, 328, 100, "Save as Default");
    bbSaveDefault->SetVisible(false);

    // The radio group decides what the long list pages through: clinics for index 0, services for
    // index 1, nothing for -1. The index must therefore be set before InitLongList runs.
    cboSource->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        if (rgVu->ItemIndex() == 0)
            cboSource->ForDataUse(SubSetOfClinics(StartFrom, Direction));
        else if (rgVu->ItemIndex() == 1)
            cboSource->ForDataUse(ServiceSearch(StartFrom, Direction, false));
    };
    // The first row is checked before inserting, so a page that already starts with "0^All" does
    // not get a second one. FormShow relies on that row being at index 0.
    cboProvider->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboProvider->ForDataUse(SubSetOfActiveAndInactivePersons(StartFrom, Direction));
        // "All" heads every page's list
        if (cboProvider->Items()->Count() == 0 || cboProvider->Items()->Strings(0) != "0^All")
            cboProvider->Items()->Insert(0, "0^All");
    };
    cboSource->OnChange = [this](rtl::TObject*) { SetButtons(); };
    // While the source list has the focus, Enter adds the highlighted entry.
    cboSource->OnEnter = [this](rtl::TObject*) { bbAdd->SetDefault(true); };
    cboSource->OnExit = [this](rtl::TObject*) { bbAdd->SetDefault(false); };
    cboSource->ListBox()->OnDblClick = [this](rtl::TObject*) { bbAddClick(); };
    lstDest->OnClick = [this](rtl::TObject*) { SetButtons(); };
    bbAdd->OnClick = [this](rtl::TObject*) { bbAddClick(); };
    bbRemove->OnClick = [this](rtl::TObject*) { bbRemoveClick(); };
    bbRemoveAll->OnClick = [this](rtl::TObject*) { bbRemoveAllClick(); };
    bbOK->OnClick = [this](rtl::TObject*) { bbOKClick(); };
    bbCancel->OnClick = [this](rtl::TObject*) { bbCancelClick(); };
    OnShow = [this](rtl::TObject*) { FormShow(); };

    // the statuses are the page's view list
    if (frmProblems) cboStatus->Items()->Assign(frmProblems->lstView->Items());
    // Needs the statuses loaded just above; an ID can only be selected once its row exists.
    if (PLUser) cboStatus->SelectByID(PLUser->usViewAct);
}

// Turns the stored view into a radio index: "C" is 0, "S" is 1, and anything else, such as the "U"
// that bbOKClick stores, is -1. rgVuClick is called outright so that the lists are built whether
// or not setting the index fires the event.
void TfrmPlVuFilt::FormShow() {
    const std::string view = PLUser ? PLUser->usCurrentView : std::string();
    rgVu->SetItemIndex(view == "C" ? 0 : view == "S" ? 1 : -1);
    rgVuClick();
    cboSource->SetItemIndex(-1);
    const std::string provider = PLUser ? PLUser->usViewProv : std::string("0^All");
    // The stored provider is ID and name joined by a caret. The name brings the long list to the
    // right page, and only then can the ID be selected.
    if (provider != "0^All") {
        cboProvider->InitLongList(Piece(provider, '^', 2));
        cboProvider->SelectByID(Piece(provider, '^', 1));
    } else {
        cboProvider->InitLongList("");
        cboProvider->SetItemIndex(0);
    }
    cmOptions->SetChecked(PLUser && PLUser->usViewComments == "1");
}

// Rebuilds the form for the chosen view and empties the filter list of the view not in use. Each
// run starts from cleared lists and takes its choices from the filters, so running it twice in a
// row gives the same result.
void TfrmPlVuFilt::rgVuClick() {
    cboSource->Clear();
    lstDest->Clear();
    // The branch for no primary view disables and greys these two lists, so each rebuild first
    // undoes that.
    for (ui::TWinControl* list : {static_cast<ui::TWinControl*>(cboSource), static_cast<ui::TWinControl*>(lstDest)}) {
        list->SetEnabled(true);
        list->SetColor(ui::clWindow);
    }
    TPLFilters* filters = Filters ? Filters : PLFilters.get();
    // the problems on the page: their clinics or services head the source list
    rtl::TStringList rows, shown;
    if (frmProblems)
        for (int i = 0; i < frmProblems->lstProbList->Count(); ++i) rows.Add(frmProblems->MString(i));
    const rtl::TStringList* chosen = nullptr;
    bool noneRecorded = false;
    if (rgVu->ItemIndex() == 0) {
        SrcLabel->SetCaption("Source Clinic(s)");
        DstLabel->SetCaption("Selected Clinic(s)");
        cboSource->SetCaption("Source Clinics");
        lstDest->SetCaption("Selected Clinic or Clinics");
        if (filters) filters->ServiceList.Clear();
        rtl::TStringList clinics;
        GetListforOP(&clinics, &rows);
        // Noted from the list drawn from the page's rows, because the entry is added back by hand
        // after the named clinics.
        noneRecorded = clinics.IndexOf("-1^<None recorded>") >= 0;
        if (clinics.Count() > 0) ClinicFilterList(&shown, &clinics);
        chosen = filters ? &filters->ClinicList : nullptr;
    } else if (rgVu->ItemIndex() == 1) {
        SrcLabel->SetCaption("Source Service(s)");
        DstLabel->SetCaption("Selected Service(s)");
        cboSource->SetCaption("Source Services");
        lstDest->SetCaption("Selected Service or Services");
        if (filters) filters->ClinicList.Clear();
        rtl::TStringList services;
        GetListforIP(&services, &rows);
        noneRecorded = services.IndexOf("-1^<None recorded>") >= 0;
        if (services.Count() > 0) ServiceFilterList(&shown, &services);
        chosen = filters ? &filters->ServiceList : nullptr;
    } else {
        if (filters) {
            filters->ClinicList.Clear();
            filters->ServiceList.Clear();
        }
        SrcLabel->SetCaption("All Locations/Services");
        DstLabel->SetCaption("Selected Locations/Services");
        cboSource->SetCaption("All Locations/Services");
        lstDest->SetCaption("Selected Locations/Services");
        for (ui::TWinControl* list :
             {static_cast<ui::TWinControl*>(cboSource), static_cast<ui::TWinControl*>(lstDest)}) {
            list->SetEnabled(false);
            list->SetColor(ui::clBtnFace);
        }
        SetButtons();
        return;
    }
    for (int i = 0; i < shown.Count(); ++i) cboSource->Items()->Add(shown[i]);
    // the host names the clinics; the entry for problems without one is the page's own
    if (noneRecorded) cboSource->Items()->Add("-1^<None recorded>");
    // The page's own entries stand above the separator and the long list follows below it.
    cboSource->InsertSeparator();
    cboSource->InitLongList("");
    // what the filter holds is chosen already
    for (int i = 0; chosen && i < chosen->Count(); ++i) {
        const std::string id = (*chosen)[i];
        // Reuses the Add button's handler, which takes whatever SelectByID has just highlighted.
        // An ID the source list cannot find is skipped. The loop can safely walk the filter list
        // because bbAddClick changes only lstDest and the buttons.
        if (cboSource->SelectByID(id) >= 0) bbAddClick();
    }
    // The loop leaves its last match highlighted; clearing it makes Add start out disabled.
    cboSource->SetItemIndex(-1);
    SetButtons();
}

void TfrmPlVuFilt::SetButtons() {
    bbAdd->SetEnabled(cboSource->Items()->Count() > 0 && cboSource->ItemIndex() > -1);
    // Remove follows the row count, not the selection, so bbRemoveClick has to cope with no row
    // being selected.
    bbRemove->SetEnabled(lstDest->Count() > 0);
    bbRemoveAll->SetEnabled(lstDest->Count() > 0);
}

void TfrmPlVuFilt::bbAddClick() {
    const int index = cboSource->ItemIndex();
    if (index < 0) return;
    const std::string item = cboSource->Items()->Strings(index);
    const std::string id = Piece(item, '^', 1);
    if (id.empty()) return;  // the separator
    bool found = false;
    // Entries are compared by ID alone, so the same clinic or service under a different label is
    // not added twice.
    for (int i = 0; i < lstDest->Count() && !found; ++i) found = Piece(lstDest->Items()->Strings(i), '^', 1) == id;
    // Taken before Add, since the old count is the new row's index: with two rows present, the
    // third lands at index 2.
    const int count = lstDest->Count();
    if (!found) lstDest->Items()->Add(item);
    lstDest->SetItemIndex(found ? lstDest->Count() - 1 : count);
    SetButtons();
}

void TfrmPlVuFilt::bbRemoveClick() {
    const int index = lstDest->ItemIndex();
    if (index < 0) return;
    lstDest->Items()->Delete(index);
    // Keeps a row highlighted so that Remove can be clicked repeatedly. Deleting index 2 of three
    // rows selects index 1, the new last row; deleting index 0 selects the row that moved up into
    // its place.
    if (lstDest->Count() > 0) lstDest->SetItemIndex(index < lstDest->Count() ? index : lstDest->Count() - 1);
    SetButtons();
}

void TfrmPlVuFilt::bbRemoveAllClick() {
    lstDest->Clear();
    SetButtons();
}

// Encodes the form as two strings. Status A with comments shown and provider 123 gives the context
// ";;A;1;123"; the provider part stays empty for All. Clinics 12 and 34 give the filter
// "C/12/34/", services start with "S/", and no primary view gives an empty filter.
void TfrmPlVuFilt::BuildStrings() {
    const int status = cboStatus->ItemIndex();
    const std::string statusId = status >= 0 ? Piece(cboStatus->Items()->Strings(status), '^', 1) : "A";
    const std::int64_t provider = cboProvider->ItemIEN();
    FContextString = ";;" + (statusId.empty() ? std::string("A") : statusId) + ";" +
                     (cmOptions->Checked() ? "1" : "0") + ";" + (provider > 0 ? cboProvider->ItemID() : "");
    FFilterString.clear();
    if (rgVu->ItemIndex() < 0) return;
    FFilterString = rgVu->ItemIndex() == 0 ? "C/" : "S/";
    for (int i = 0; i < lstDest->Count(); ++i) {
        const std::string id = Piece(lstDest->Items()->Strings(i), '^', 1);
        // The entry for problems with none recorded is left out of the string, though bbOKClick
        // still passes it to LoadFilterList.
        if (id != "-1") FFilterString += id + "/";
    }
}

// Stores the choices in the filters and in PLUser. Without either of them there is nowhere to put
// the result, so OK then behaves as Cancel.
void TfrmPlVuFilt::bbOKClick() {
    TPLFilters* filters = Filters ? Filters : PLFilters.get();
    if (!filters || !PLUser) {
        bbCancelClick();
        return;
    }
    filters->ProviderList.Clear();
    rtl::TStringList providers;
    const std::string text = rtl::UpperCase(rtl::Trim(cboProvider->Text()));
    // A provider counts only if a list row is selected and the text is neither blank nor "All" in
    // any case. Otherwise the pair "0" and "-1" goes to the filter and "0^All" is remembered for
    // the next showing.
    if (text != "ALL" && !text.empty() && cboProvider->ItemIndex() >= 0) {
        providers.Add(std::to_string(cboProvider->ItemIEN()));
        PLUser->usViewProv = cboProvider->Items()->Strings(cboProvider->ItemIndex());
    } else {
        providers.Add("0");
        providers.Add("-1");
        PLUser->usViewProv = "0^All";
    }
    LoadFilterList(&providers, &filters->ProviderList);
    rtl::TStringList chosen;
    for (int i = 0; i < lstDest->Count(); ++i) chosen.Add(lstDest->Items()->Strings(i));
    // An empty selection is passed on as the single entry "0", so LoadFilterList is never called
    // with an empty list here.
    if (chosen.Count() == 0) chosen.Add("0");
    // A reference, so the clearing and loading below act on the filter itself. With no primary
    // view the clinic list is the one that receives the entry.
    rtl::TStringList& list = rgVu->ItemIndex() == 1 ? filters->ServiceList : filters->ClinicList;
    list.Clear();
    LoadFilterList(&chosen, &list);
    PLUser->usCurrentView = rgVu->ItemIndex() == 0 ? "C" : rgVu->ItemIndex() == 1 ? "S" : "U";
    // Runs only on OK; after Cancel, FContextString still holds what the caller passed in.
    BuildStrings();
    FFilterChanged = true;
    SetModalResult(ui::mrOk);
}

void TfrmPlVuFilt::bbCancelClick() {
    FFilterChanged = false;
    SetModalResult(ui::mrCancel);
}

void GetViewFilters(int FontSize, TPLFilters* AFilters, std::string& ContextString, bool& FilterChanged,
                    std::string& FilterString) {
    Filters = AFilters;
    // Declared before the form and so destroyed after it: Filters stays set for the form's whole
    // life and is reset even if an exception leaves this function.
    struct TReset {
        ~TReset() { Filters = nullptr; }
    } reset;
    auto form = rtl::CreateUnique<TfrmPlVuFilt>(nullptr);
    int w = form->ClientWidth(), h = form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    form->SetClientSize(w, h);
    form->Font()->SetSize(FontSize);
    // Seeds the form with the caller's context, which is what comes back unchanged if the user
    // cancels.
    form->FContextString = ContextString;
    form->ShowModal();
    // The three references are written after Cancel as well, so FilterChanged tells the caller
    // whether the strings reflect a new choice.
    FilterChanged = form->FFilterChanged;
    ContextString = form->FContextString;
    FilterString = form->FFilterString;
}

}  // namespace zelt
