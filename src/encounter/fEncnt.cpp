// The provider and location dialog.
#include "encounter/fEncnt.h"

#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "controls/QBDtTmRng.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// ShowEncounterForm sets this pair before it creates the form, because the form's constructor may
// already open the New Visit page, which reads them. Zero means that no document location was
// given.
int uDNXLocation = 0;
std::string uDNXLocationName;

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* NoLocationText = "< Select a location from the tabs below.... >";
constexpr const char* DateTimeFormat = "mmm dd,yy hh:nn";
constexpr int ProviderPartHeight = 85;  // what the dialog loses without the provider part
constexpr double FileLocation = 44;

// "T", "T-n" or "T+n".
std::string RelativeDays(int Days, char Sign) {
    // Zero and negative counts give a plain "T": 30 with '-' gives "T-30", 1 with '+' gives "T+1",
    // and 0 gives "T" with either sign.
    if (Days <= 0) return "T";
    return std::string("T") + Sign + std::to_string(Days);
}

// The time of day is the decimal part of the number, so 3240115.093 has a time and 3240115 has
// none. A zero fraction leaves no point in the text and reads as a missing time.
bool HasTimePart(double WQDateTime) { return rtl::FloatToStr(WQDateTime).find('.') != std::string::npos; }

// Whole days from today to the day of a visit.
int DaysFromToday(double WQDateTime) {
    try {
        // Truncating drops the time, so that a visit late today still counts as 0 days away. Later
        // days are positive and earlier ones negative: tomorrow gives 1, yesterday -1.
        const double day = rtl::DateOf(WQDateTimeToDateTime(std::trunc(WQDateTime)));
        const double today = rtl::DateOf(WQDateTimeToDateTime(WQToday()));
        return static_cast<int>(std::lround(day - today));
    } catch (const rtl::Exception&) {
        // A date that will not convert counts as today, so the question about future visits in
        // cmdOKClick is not raised by the conversion failing.
        return 0;
    }
}

// The button starts at 0,0 with a size of 90 by 25; PlaceButtons or a later SetBounds puts it in
// its place.
ui::TButton* NewButton(ui::TForm* Form, const char* Name, const char* Caption) {
    auto* button = ui::Place<ui::TButton>(Form, Form, Name, 0, 0, 90, 25);
    button->SetCaption(Caption);
    return button;
}

ui::TTabSheet* NewSheet(ui::TForm* Form, ui::TPageControl* Pages, const char* Name, const char* Caption) {
    auto* sheet = rtl::Create<ui::TTabSheet>(Form);
    sheet->SetName(Name);
    sheet->SetPageControl(Pages);
    sheet->SetCaption(Caption);
    return sheet;
}

}  // namespace

// The order matters: the controls are created, then their handlers are wired, and FormCreate comes
// last because it loads lists and may switch pages, which needs both. The form owns the controls,
// so the destructor does not free them.
TfrmEncounter::TfrmEncounter(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    FFromCreate = true;
    SetName("frmEncounter");
    SetCaption("Provider & Location for Current Activities");
    SetPosition(ui::poScreenCenter);
    SetClientSize(464, 440);

    lblInstruct = ui::Place<ui::TLabel>(this, this, "lblInstruct", 8, 8, 340, 34);
    lblInstruct->SetWordWrap(true);
    lblInstruct->SetCaption("Select the appointment or visit that should be associated with the note or orders .");
    lblInstruct->SetVisible(false);
    lblProvider = ui::Place<ui::TLabel>(this, this, "lblProvider", 8, 6, 200, 16);
    lblProvider->SetCaption("Encounter Provider");
    cboPtProvider = rtl::Create<TQBComboBox>(this);
    cboPtProvider->SetName("cboPtProvider");
    cboPtProvider->SetParent(this);
    cboPtProvider->SetStyle(qbcsSimple);
    cboPtProvider->SetBounds(8, 22, 340, 150);
    cboPtProvider->SetCaption("Encounter Provider");
    cboPtProvider->SetPieces("2,3");
    cboPtProvider->SetLookupPiece(2);
    cboPtProvider->SetLongList(true);
    cboPtProvider->SetListItemsOnly(true);
    lblProvider->SetFocusControl(cboPtProvider);

    lblLocation = ui::Place<ui::TLabel>(this, this, "lblLocation", 8, 178, 200, 16);
    lblLocation->SetCaption("Encounter Location");
    txtLocation = ui::Place<ui::TEdit>(this, this, "txtLocation", 8, 194, 340, 22);
    txtLocation->SetReadOnly(true);
    txtLocation->SetText(NoLocationText);
    lblLocation->SetFocusControl(txtLocation);

    cmdOK = NewButton(this, "cmdOK", "OK");
    cmdOK->SetDefault(true);
    cmdCancel = NewButton(this, "cmdCancel", "Cancel");
    cmdCancel->SetCancel(true);
    cmdDateRange = NewButton(this, "cmdDateRange", "Date Range...");
    cmdDateRange->SetBounds(358, 194, 98, 25);

    pgeVisit = ui::Place<ui::TPageControl>(this, this, "pgeVisit", 8, 224, 448, 208);
    tabClinic = NewSheet(this, pgeVisit, "tabClinic", "Clinic Appointments");
    tabAdmit = NewSheet(this, pgeVisit, "tabAdmit", "Hospital Admissions");
    tabNewVisit = NewSheet(this, pgeVisit, "tabNewVisit", "New Visit");

    lblClinic = ui::Place<ui::TLabel>(this, tabClinic, "lblClinic", 4, 4, 420, 16);
    lblClinic->SetCaption("Clinic Appointments / Visits");
    lblDateRange = ui::Place<ui::TLabel>(this, tabClinic, "lblDateRange", 200, 4, 200, 16);
    lstClinic = ui::Place<TQBListBox>(this, tabClinic, "lstClinic", 4, 22, 432, 150);
    lstClinic->SetPieces("3,2,4");
    lstClinic->SetTabPositions("30,50");
    lstClinic->SetCaption("Clinic Appointments / Visits (T-30 thru T+1)");
    lblClinic->SetFocusControl(lstClinic);

    lstAdmit = ui::Place<TQBListBox>(this, tabAdmit, "lstAdmit", 4, 4, 432, 168);
    lstAdmit->SetPieces("3,5,4");
    lstAdmit->SetTabPositions("20");
    lstAdmit->SetCaption("Hospital Admissions");

    lblNewVisit = ui::Place<ui::TLabel>(this, tabNewVisit, "lblNewVisit", 4, 4, 200, 16);
    lblNewVisit->SetCaption("Visit Location");
    cboNewVisit = rtl::Create<TQBComboBox>(this);
    cboNewVisit->SetName("cboNewVisit");
    cboNewVisit->SetParent(tabNewVisit);
    cboNewVisit->SetStyle(qbcsSimple);
    cboNewVisit->SetBounds(4, 20, 220, 150);
    cboNewVisit->SetCaption("Visit Location");
    cboNewVisit->SetPieces("2");
    cboNewVisit->SetLongList(true);
    lblNewVisit->SetFocusControl(cboNewVisit);
    lblDateTime = ui::Place<ui::TLabel>(this, tabNewVisit, "lblDateTime", 232, 4, 200, 16);
    lblDateTime->SetCaption("Date/Time of Visit");
    calVisitDate = ui::Place<TQBDateBox>(this, tabNewVisit, "calVisitDate", 232, 20, 200, 22);
    calVisitDate->SetRequireTime(true);
    calVisitDate->SetCaption("Date/Time of Visit");
    // OnChange is not wired yet, so this starting text does not pass through calVisitDateChange.
    calVisitDate->SetText("NOW");
    lblDateTime->SetFocusControl(calVisitDate);
    ckbHistorical = ui::Place<ui::TCheckBox>(this, tabNewVisit, "ckbHistorical", 232, 50, 204, 120);
    ckbHistorical->SetCaption(
        "Historical Visit: a visit that occurred at some time in the past or at some other location "
        "(possibly non-QZ) but is not used for workload credit.");

    dlgDateRange = rtl::Create<TQBDateRangeDlg>(this);
    dlgDateRange->SetDateOnly(true);
    dlgDateRange->SetInstruction("Show appointments / visits in the date range:");
    dlgDateRange->SetLabelStart("From");
    dlgDateRange->SetLabelStop("Through");
    dlgDateRange->SetFormat("mmm d,yyyy");

    cboPtProvider->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        // The filter is read at each request, not when the handler is wired. SetFilter therefore
        // stores FFilter before it starts the long list.
        if (FFilter == NPF_PROVIDER)
            cboPtProvider->ForDataUse(SubSetOfProviders(StartFrom, Direction));
        else
            cboPtProvider->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboNewVisit->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboNewVisit->ForDataUse(SubSetOfNewLocs(StartFrom, Direction));
    };
    // Double-clicking a row in any of the four lists does the same as OK, including the checks in
    // cmdOKClick.
    auto ok = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cboPtProvider->OnDblClick = ok;
    lstClinic->OnDblClick = ok;
    lstAdmit->OnDblClick = ok;
    cboNewVisit->OnDblClick = ok;
    cmdOK->OnClick = ok;
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    cmdDateRange->OnClick = [this](rtl::TObject* Sender) { cmdDateRangeClick(Sender); };
    pgeVisit->OnChange = [this](rtl::TObject* Sender) { pgeVisitChange(Sender); };
    pgeVisit->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        if (pgeVisit->ActivePage() == tabNewVisit) Focus(cboNewVisit);
    };
    lstClinic->OnClick = [this](rtl::TObject* Sender) { lstClinicClick(Sender); };
    lstAdmit->OnClick = [this](rtl::TObject* Sender) { lstAdmitClick(Sender); };
    cboNewVisit->OnChange = [this](rtl::TObject* Sender) { cboNewVisitChange(Sender); };
    calVisitDate->OnChange = [this](rtl::TObject* Sender) { calVisitDateChange(Sender); };
    calVisitDate->OnExit = [this](rtl::TObject* Sender) { calVisitDateExit(Sender); };
    ckbHistorical->OnClick = [this](rtl::TObject* Sender) { ckbHistoricalClick(Sender); };

    PlaceButtons();
    FormCreate();
    FFromCreate = false;
}

TfrmEncounter::~TfrmEncounter() {
    // The installed hint handler holds a pointer to this form, so the former handler must be back
    // before the form is gone. The application object may already have been destroyed at shutdown.
    if (ui::Application) ui::Application->OnShowHint = FOldShowHint;
}

// The historical box's hint is long reading.
constexpr int HistoricalHintTime = 30000;

void TfrmEncounter::AppShowHint(std::string& HintStr, bool& CanShow, ui::THintInfo& HintInfo) {
    // The time is set before the former handler runs, so that handler, if there is one, has the
    // last word on it.
    if (HintInfo.HintControl == ckbHistorical) HintInfo.HideTimeout = HistoricalHintTime;
    if (FOldShowHint) FOldShowHint(HintStr, CanShow, HintInfo);
}

// The dialog works on copies of the encounter's values, so nothing the user picks touches
// Encounter until ShowEncounterForm writes it back after OK. The dates must be set here before
// pgeVisitChange runs, since it loads the clinic list with them.
void TfrmEncounter::FormCreate() {
    if (Encounter) {
        FProvider = Encounter->Provider();
        FLocation = Encounter->Location();
        FLocationName = Encounter->LocationName();
        FDateTime = Encounter->DateTime();
        FVisitCategory = Encounter->VisitCategory();
        FStandAlone = Encounter->StandAlone();
    }
    rpcGetEncFutureDays(FEncFutureLimit);
    int before = 0, after = 0;
    rpcGetRangeForEncs(before, after, false);
    const std::string range = "(" + RelativeDays(before, '-') + " thru " + RelativeDays(after, '+') + ")";
    lblDateRange->SetCaption(range);
    const double today = WQToday();
    FFromDate = WQDateTimeOffsetBy(today, -before);
    // The fraction is the time of day, so adding 0.2359 stretches the range to 23:59 of its last
    // day: 3240116 becomes 3240116.2359. Without it, visits later on that day would fall after the
    // end.
    FThruDate = WQDateTimeOffsetBy(today, after) + 0.2359;
    // An admission ('H') is shown by its location name alone, as lstAdmitClick does.
    ShowLocation(FVisitCategory != 'H');

    pgeVisit->SetActivePage(tabClinic);
    // The handler is called directly because the page was chosen from code and its list must be
    // loaded before the count below is read.
    pgeVisitChange(pgeVisit);
    // With no appointments in the range, the dialog opens on New Visit instead of an empty list.
    if (lstClinic->Items()->Count() == 0) {
        pgeVisit->SetActivePage(tabNewVisit);
        pgeVisitChange(pgeVisit);
    }

    ckbHistorical->SetHint(std::string("A historical visit or encounter is a visit that occurred at some time") + CRLF +
                           "in the past or at some other location (possibly non-QZ).  Although these" + CRLF +
                           "are not used for workload credit, they can be used for setting up the" + CRLF +
                           "VOK reminder maintenance system, or other non-workload-related reasons.");
    ckbHistorical->SetShowHint(true);
    if (ui::Application) {
        FOldShowHint = ui::Application->OnShowHint;
        ui::Application->OnShowHint = [this](std::string& HintStr, bool& CanShow, ui::THintInfo& HintInfo) {
            AppShowHint(HintStr, CanShow, HintInfo);
        };
    }

    // The caption is kept without a range, so that cmdDateRangeClick can put a new range after it
    // instead of adding one to the last. It has to be read before the next line changes the
    // caption.
    CLINIC_TXT = lblClinic->Caption() + "  ";
    lblClinic->SetCaption(CLINIC_TXT + range);
    lblDateRange->SetVisible(false);
}

// Call this once, after construction and before the form shows: the location-only branch moves the
// controls up and shrinks the form on every call.
void TfrmEncounter::SetFilter(int64_t Filter) {
    FFilter = Filter;
    if (Filter != NPF_SUPPRESS) {
        // The list is started at the provider's name first, so that the entry is there for
        // SelectByIEN to find.
        cboPtProvider->InitLongList(Encounter ? Encounter->ProviderName() : std::string());
        if (FProvider != 0) cboPtProvider->SelectByIEN(FProvider);
        return;
    }
    lblProvider->SetVisible(false);
    cboPtProvider->SetVisible(false);
    lblInstruct->SetVisible(true);
    SetCaption("Location for Current Activities");
    // Everything below the provider part moves up by its height: at the design size lblLocation
    // goes from 178 to 93, and the client height below from 440 to 355.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblLocation, txtLocation, cmdDateRange, pgeVisit})
        control->SetTop(control->Top() - ProviderPartHeight);
    SetClientHeight(ClientHeight() - ProviderPartHeight);
    // This must follow the hiding and the moving, since PlaceButtons works from whether the
    // provider list is visible and where the date range button now stands.
    PlaceButtons();
}

// OK just above Cancel, the pair ending 10 pixels above the date range button, right of the
// provider list (or at the date range button's left when the list is hidden).
void TfrmEncounter::PlaceButtons() {
    // At the design size the left edge is 8 + 340 + 10 = 358. Cancel's top is 194 - 10 - 25 = 159
    // and OK's is 159 - 2 - 25 = 132.
    const int left = cboPtProvider->Visible() ? cboPtProvider->Left() + cboPtProvider->Width() + 10 : cmdDateRange->Left();
    cmdCancel->SetLeft(left);
    cmdCancel->SetTop(cmdDateRange->Top() - 10 - cmdCancel->Height());
    cmdOK->SetLeft(left);
    cmdOK->SetTop(cmdCancel->Top() - 2 - cmdOK->Height());
}

void TfrmEncounter::FocusIfAllowed(ui::TWinControl* Control) {
    // With a screen reader running, focus stays on the tabs and does not jump into the page just
    // opened.
    if (ScreenReaderSystemActive()) {
        Focus(pgeVisit);
        return;
    }
    // A negative key state means the key is down. Someone moving through the tabs with Tab or the
    // arrow keys would lose their place if focus jumped into the list.
    if (TabIsPressed() || ui::GetKeyState(ui::VK_TAB) < 0 || ui::GetKeyState(ui::VK_LEFT) < 0 ||
        ui::GetKeyState(ui::VK_RIGHT) < 0)
        return;
    Focus(Control);
}

// Before the dialog shows, the control is where its focus starts.
void TfrmEncounter::Focus(ui::TWinControl* Control) {
    if (!Visible())
        SetActiveControl(Control);
    else if (Control->CanFocus())
        Control->SetFocus();
}

// Each page loads its list when first opened and again only while the list is empty, so going back
// to a filled page keeps its rows and selection. A list that came back empty is asked for again at
// the next change to its page.
void TfrmEncounter::pgeVisitChange(rtl::TObject*) {
    ui::TTabSheet* page = pgeVisit->ActivePage();
    cmdDateRange->SetVisible(page == tabClinic);
    if (page == tabClinic && lstClinic->Items()->Count() == 0) {
        ListApptAll(lstClinic->Items(), FFromDate, FThruDate);
        FocusIfAllowed(lstClinic);
    } else if (page == tabAdmit && lstAdmit->Items()->Count() == 0) {
        ListAdmitAll(lstAdmit->Items(), Patient ? Patient->DFN() : std::string());
        FocusIfAllowed(lstAdmit);
    } else if (page == tabNewVisit && cboNewVisit->Items()->Count() == 0) {
        // The fields may come from a row just clicked on another page, not only from the
        // encounter. After an admission the list starts at the top with nothing selected;
        // otherwise the document's location goes before the one in the fields.
        if (FVisitCategory == 'H') {
            cboNewVisit->InitLongList("");
        } else if (uDNXLocation != 0) {
            cboNewVisit->InitLongList(uDNXLocationName);
            cboNewVisit->SelectByIEN(uDNXLocation);
            // Selecting from code does not by itself fill the fields, so the change handler is
            // run. It also takes FDateTime from the date box, and the code below then puts that
            // value back in the box. The other branch needs no such call, as FLocation already
            // holds the location it selects.
            cboNewVisitChange(cboNewVisit);
        } else {
            cboNewVisit->InitLongList(FLocationName);
            if (FLocation != 0) cboNewVisit->SelectByIEN(FLocation);
        }
        // the dialog's own setting of the date box is no choice of the user's
        FFromSelf = true;
        if (FDateTime > 0)
            calVisitDate->SetWQDateTime(FDateTime);
        else
            calVisitDate->SetText("NOW");
        FFromSelf = false;
        FocusIfAllowed(cboNewVisit);
    } else if (ScreenReaderSystemActive()) {
        Focus(pgeVisit);
    }
}

// An empty name shows the prompt to choose a location. The date is added only when asked for and
// when there is one, so a zero date leaves just the name.
void TfrmEncounter::ShowLocation(bool WithDateTime) {
    if (FLocationName.empty()) {
        txtLocation->SetText(NoLocationText);
        return;
    }
    std::string text = FLocationName + "  ";
    if (WithDateTime && FDateTime > 0) text += FormatWQDateTime(DateTimeFormat, FDateTime);
    txtLocation->SetText(text);
}

// The first '^' piece is an id with ';' parts. An id of "V;3240115.093;12" gives date/time
// 3240115.093 and location 12, and its leading 'V' marks the visit as stand-alone. The location
// name is the third '^' piece. Parts that are not numbers become 0, which cmdOKClick then treats
// as missing.
void TfrmEncounter::lstClinicClick(rtl::TObject*) {
    const int index = lstClinic->ItemIndex();
    if (index < 0) return;
    const std::string line = lstClinic->Items()->Strings(index);
    const std::string id = Piece(line, '^', 1);
    FLocation = rtl::StrToIntDef(Piece(id, ';', 3), 0);
    FLocationName = Piece(line, '^', 3);
    FDateTime = rtl::StrToFloatDef(Piece(id, ';', 2), 0);
    FVisitCategory = 'A';
    FStandAlone = !id.empty() && id[0] == 'V';
    ShowLocation(true);
}

// These lines are laid out differently from the clinic ones: date/time, location and name are '^'
// pieces 1, 2 and 3, with no ';' parts. In "3240110.14^7^WARD A", the location is 7 and the
// date/time 3240110.14.
void TfrmEncounter::lstAdmitClick(rtl::TObject*) {
    const int index = lstAdmit->ItemIndex();
    if (index < 0) return;
    const std::string line = lstAdmit->Items()->Strings(index);
    FLocation = rtl::StrToIntDef(Piece(line, '^', 2), 0);
    FLocationName = Piece(line, '^', 3);
    FDateTime = rtl::StrToFloatDef(Piece(line, '^', 1), 0);
    FVisitCategory = 'H';
    FStandAlone = false;
    txtLocation->SetText(FLocationName);
}

// FLocation must be set before the call, because GetVisitCat is given it. A historical visit is
// 'E' whatever the location, and with no patient the visit counts as not inpatient. Only category
// 'A' makes the new visit stand-alone.
void TfrmEncounter::SetVisitCat() {
    if (ckbHistorical->Checked())
        FVisitCategory = 'E';
    else
        FVisitCategory = GetVisitCat('A', FLocation, Patient && Patient->Inpatient());
    FStandAlone = FVisitCategory == 'A';
}

// Nothing is stored until a location is selected, so a date entered first stays in the box and is
// picked up once a location is chosen. With ShowTypedText the location line repeats the text as
// typed, such as "NOW"; otherwise it shows the formatted date.
void TfrmEncounter::NewVisitChosen(bool ShowTypedText) {
    const int index = cboNewVisit->ItemIndex();
    if (index < 0) return;
    FLocation = static_cast<int>(cboNewVisit->ItemIEN());
    FLocationName = Piece(cboNewVisit->Items()->Strings(index), '^', 2);
    FDateTime = calVisitDate->WQDateTime();
    SetVisitCat();
    if (ShowTypedText)
        txtLocation->SetText(FLocationName + "  " + calVisitDate->Text());
    else
        ShowLocation(true);
}

void TfrmEncounter::cboNewVisitChange(rtl::TObject*) { NewVisitChosen(false); }

void TfrmEncounter::calVisitDateChange(rtl::TObject*) {
    // pgeVisitChange raises this flag while it fills the date box itself. Without the check, that
    // would store a new visit as though the user had typed the date.
    if (FFromSelf) return;
    NewVisitChosen(true);
}

void TfrmEncounter::calVisitDateExit(rtl::TObject*) { NewVisitChosen(false); }

void TfrmEncounter::ckbHistoricalClick(rtl::TObject*) {
    // Ticking the box sets 'E' even before a location is chosen. Unticking works out the category
    // again only when there is a location to judge by; otherwise it waits until one is selected.
    if (FLocation != 0 || ckbHistorical->Checked()) SetVisitCat();
}

void TfrmEncounter::cmdDateRangeClick(rtl::TObject*) {
    dlgDateRange->SetWQDateStart(FFromDate);
    dlgDateRange->SetWQDateStop(FThruDate);
    if (!dlgDateRange->Execute()) return;
    FFromDate = dlgDateRange->WQDateStart();
    // The range dialog handles dates only, so the end of the last day is added again, as in
    // FormCreate.
    FThruDate = dlgDateRange->WQDateStop() + 0.2359;
    const std::string range = "(" + dlgDateRange->RelativeStart() + " thru " + dlgDateRange->RelativeStop() + ")";
    lblDateRange->SetCaption(range);
    lblClinic->SetCaption(CLINIC_TXT + range);
    lstClinic->SetCaption(lblClinic->Caption());
    // The old rows go before the new range is loaded. A visit already chosen stays in the fields
    // and in the location box, even if its row is not in the new list.
    lstClinic->Clear();
    ListApptAll(lstClinic->Items(), FFromDate, FThruDate);
}

void TfrmEncounter::cmdOKClick(rtl::TObject*) {
    // A delayed order may be accepted with no location, and the date is then not checked for
    // presence either. Once a location is chosen, all three checks apply to it as well.
    if (!(DoNotNeedLocation && FLocation == 0)) {
        std::string msg;
        if (FLocation == 0) msg = "A visit location has not been selected.";
        if (FDateTime <= 0) msg += std::string(CRLF) + "A valid date/time has not been entered.";
        // A date/time of 0 has no decimal part, so it brings up this message together with the one
        // above.
        if (!HasTimePart(FDateTime)) msg += std::string(CRLF) + "A valid time has not been entered.";
        if (!msg.empty()) {
            InfoBox(msg, "Incomplete Encounter Information", ui::MB_OK);
            return;
        }
    }
    // The limit arrives as text, and blank or non-numeric text counts as 0. With a limit of "7", a
    // visit 7 days ahead passes and one 8 days ahead asks. The user may still go on with it, so
    // this is a question and not a refusal.
    if (FDateTime > 0 && DaysFromToday(FDateTime) > rtl::StrToIntDef(rtl::Trim(FEncFutureLimit), 0)) {
        if (InfoBox("You have selected a visit with a date in the future.  Are you sure?", "Visit Is In Future",
                    ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
            return;
    }
    // The provider is read from the list only here. With the provider part hidden, FProvider keeps
    // the value copied from the encounter.
    if (FFilter != NPF_SUPPRESS) FProvider = cboPtProvider->ItemIEN();
    // ShowEncounterForm tells OK from Cancel by this flag, since both end in Close.
    OKPressed = true;
    Close();
}

void TfrmEncounter::cmdCancelClick(rtl::TObject*) { Close(); }

namespace {

void ShowEncounterForm(int64_t PersonFilter, double, int DNXLocation, bool DelayedOrder) {
    uDNXLocation = DNXLocation;
    uDNXLocationName = DNXLocation != 0 ? ExternalName(DNXLocation, FileLocation) : std::string();
    // The two flags are cleared on every way out, including the early returns and exceptions, so
    // they do not carry over to the next time the dialog is shown. They stay readable until then,
    // which the checks below depend on.
    rtl::TScopeExit clearFlags([] {
        DelayReviewChanges = false;
        DEAContext = false;
    });
    auto form = rtl::CreateUnique<TfrmEncounter>(nullptr);
    form->DoNotNeedLocation = DelayedOrder;
    ResizeAnchoredFormToFont(form.get());
    form->SetFilter(PersonFilter);
    // A user who is not a provider starts in the provider list. This comes after construction
    // because FormCreate may have already picked a control on the visit pages.
    if (PersonFilter != NPF_SUPPRESS && User && !User->IsProvider()) form->SetActiveControl(form->cboPtProvider);
    form->ShowModal();
    if (!Encounter) return;
    // FProvider changes only when OK is accepted, so after Cancel it normally still matches the
    // encounter. Setting DelayReviewChanges here makes the review below be skipped.
    if (DEAContext && Changes && !Changes->Orders().empty() && form->FProvider != Encounter->Provider())
        DelayReviewChanges = true;
    if (!form->OKPressed) return;
    if (PersonFilter != NPF_SUPPRESS && !DelayReviewChanges && User) {
        const bool wasUser = Encounter->Provider() == User->RUR();
        const bool isUser = form->FProvider == User->RUR();
        // The review is needed only when the user becomes or stops being the encounter provider.
        // For user 5, a change from 5 to 9 or from 9 to 5 calls it, while 8 to 9 does not. If
        // ReviewChanges returns false, the whole choice is dropped, the location and date
        // included.
        if (wasUser != isUser && !ReviewChanges(false, false)) return;
    }
    // From here on the choice takes effect. In location-only use the encounter keeps its provider.
    if (PersonFilter != NPF_SUPPRESS) Encounter->SetProvider(form->FProvider);
    Encounter->SetLocation(form->FLocation);
    Encounter->SetDateTime(form->FDateTime);
    Encounter->SetVisitCategory(form->FVisitCategory);
    Encounter->SetStandAlone(form->FStandAlone);
}

}  // namespace

void RegisterEncounterForm() { SetEncounterForm(&ShowEncounterForm); }

}  // namespace zelt
