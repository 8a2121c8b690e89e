// The encounter vitals page.
#include "encounter/fEncVitals.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fVitalsDate.h"
#include "encounter/rVOK.h"
#include "encounter/rVitals.h"
#include "encounter/uVOK.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uComponentHost.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Shows the patient's latest vitals in a list, opens the vitals library's entry dialog and keeps a
// hidden entry panel whose values are still checked and collected. DisplayPage loads the library,
// fills the list through LoadVitalsList and then lets FormActivate prepare the panel once; the
// destructor unloads the library. On the panel, leaving a field runs ValueExit, while
// OK2SaveVitals settles a missing date and AssignVitals gathers the values into FVitalNew. Two
// flags hold back reactions to the page's own actions: UcboVitChanging for unit texts and
// FChangingFocus for focus moves.
const bool Registered = (SpecifyFormIsNotADialog("TfrmEncVitals"), true);
// The page sets unit texts itself: the completion stays out meanwhile.
bool UcboVitChanging = false;

// The library gets a null pointer for an empty text. Otherwise the pointer leads into the string
// itself, so the string has to outlive the call, which is why callers keep their texts in named
// variables.
const ZcChar* Z(const std::u16string& Text) {
    return Text.empty() ? nullptr : reinterpret_cast<const ZcChar*>(Text.c_str());
}

// Builds the patient line for the entry dialog: number, four blanks, birth date, then the age in
// parentheses. Empty without a patient.
std::string SSNAndAge() {
    if (!Patient) return {};
    return Patient->SSN() + "    " + FormatWQDateTime("mmm dd,yyyy", Patient->DOB()) + " (" +
           std::to_string(Patient->Age()) + ")";
}

}  // namespace

// Builds the list, the bottom panel and the entry panel, and connects the handlers last, when the
// controls they use exist.
TfrmEncVitals::TfrmEncVitals(rtl::TComponent* AOwner) : TfrmVOKBase(AOwner) {
    (void)Registered;
    SetName("frmEncVitals");
    FTabName = CT_VitNm;
    SetCaption("Vitals");
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 0, 400, 33);
    pnlBottom->SetCaption("");
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlBottom->SetAlign(ui::alBottom);
    btnEnterVitals = ui::Place<ui::TButton>(this, pnlBottom, "btnEnterVitals", 4, 4, 100, 25);
    btnEnterVitals->SetCaption("Enter Vitals");
    // the page's own OK and Cancel sit in the bottom panel, beside "Enter Vitals"
    btnOK->SetParent(pnlBottom);
    btnCancel->SetParent(pnlBottom);
    btnOK->SetAnchors(ui::akTop | ui::akRight);
    btnCancel->SetAnchors(ui::akTop | ui::akRight);
    lvVitals = ui::Place<TCaptionListView>(this, this, "lvVitals", 0, 0, 400, 300);
    lvVitals->SetAlign(ui::alClient);
    lvVitals->SetViewStyle(ui::vsReport);
    lvVitals->SetReadOnly(true);
    lvVitals->SetRowSelect(true);
    lvVitals->SetMultiSelect(true);
    lvVitals->SetHideSelection(false);
    lvVitals->SetShowHint(true);
    lvVitals->SetCaption("Vitals");
    lvVitals->Constraints()->SetMinHeight(62);

    // the entry panel: never shown, still asked at closing
    pnlmain = ui::Place<ui::TPanel>(this, this, "pnlmain", 0, 0, 400, 260);
    pnlmain->SetCaption("");
    pnlmain->SetVisible(false);
    lblVital = ui::Place<ui::TLabel>(this, pnlmain, "lblVital", 4, 0, 60, 16);
    lblVital->SetCaption("Vital");
    lblLastMeasure = ui::Place<ui::TLabel>(this, pnlmain, "lblLastMeasure", 200, 0, 100, 16);
    lblLastMeasure->SetCaption("Last Measure");
    lblDate = ui::Place<ui::TLabel>(this, pnlmain, "lblDate", 310, 0, 80, 16);
    lblDate->SetCaption("Date");
    // Running top of the panel's rows, moved on by 26 for each: blood pressure sits at 20,
    // temperature at 46, and so on to the pain scale at 176 and the date at 202.
    int top = 20;
    // Makes one row of label, entry field and the two labels for the last value and its date,
    // which are handed back through the reference parameters. It also advances top, so the order
    // of the calls is the order on the panel.
    auto row = [&](const char* Label, const char* Name, const char* Caption, int Tag, ui::TLabel*& Last, ui::TLabel*& Date,
                   const char* LastName, const char* DateName) {
        auto* label = ui::Place<ui::TLabel>(this, pnlmain, (std::string("lbl") + Name).c_str(), 4, top + 2, 60, 16);
        label->SetCaption(Label);
        auto* edit = ui::Place<TCaptionEdit>(this, pnlmain, Name, 70, top, 70, 21);
        edit->SetCaption(Caption);
        edit->SetTag(Tag);
        Last = ui::Place<ui::TLabel>(this, pnlmain, LastName, 200, top + 2, 100, 16);
        Last->SetCaption("N/A");
        Date = ui::Place<ui::TLabel>(this, pnlmain, DateName, 310, top + 2, 80, 16);
        Date->SetCaption("N/A");
        top += 26;
        return edit;
    };
    // Puts a unit box 2 to the right of its field and at the same height, so the field must have
    // been placed before. With the row's sizes that is 70 + 70 + 2 = 142.
    auto unitBox = [&](TCaptionEdit* Edit, const char* Name, const char* Caption, int Tag,
                       std::initializer_list<const char*> Units) {
        auto* box = ui::Place<TCaptionComboBox>(this, pnlmain, Name, Edit->Left() + Edit->Width() + 2, Edit->Top(), 50, 21);
        box->SetCaption(Caption);
        box->SetTag(Tag);
        for (const char* unit : Units) box->Items()->Add(unit);
        return box;
    };
    txtMeasBP = row("B/P", "txtMeasBP", "Blood Pressure", 1, lbllastBP, lblDateBP, "lbllastBP", "lblDateBP");
    txtMeasTemp = row("Temp", "txtMeasTemp", "Temperature", 2, lblLastTemp, lblDateTemp, "lblLastTemp", "lblDateTemp");
    // The order of the units matters: FormActivate takes the first entry of each box as the
    // default, here F, and IN and LB for the other two.
    cboTemp = unitBox(txtMeasTemp, "cboTemp", "Temperature", 7, {"F", "C"});
    cboTemp->SetDropDownCount(2);
    txtMeasResp = row("Resp", "txtMeasResp", "Resp", 3, lblLastResp, lblDateResp, "lblLastResp", "lblDateResp");
    txtMeasPulse = row("Pulse", "txtMeasPulse", "Pulse", 4, lblLastPulse, lblDatePulse, "lblLastPulse", "lblDatePulse");
    txtMeasHt = row("Height", "txtMeasHt", "Height", 5, lblLastHeight, lblDateHeight, "lblLastHeight", "lblDateHeight");
    cboHeight = unitBox(txtMeasHt, "cboHeight", "Height", 8, {"IN", "CM"});
    txtMeasWt = row("Weight", "txtMeasWt", "Weight", 6, lblLastWeight, lblDateWeight, "lblLastWeight", "lblDateWeight");
    cboWeight = unitBox(txtMeasWt, "cboWeight", "Weight", 9, {"LB", "KG"});
    auto* painLabel = ui::Place<ui::TLabel>(this, pnlmain, "lblPain", 4, top + 2, 60, 16);
    painLabel->SetCaption("Pain Scale");
    cboPain = rtl::Create<TQBComboBox>(this);
    cboPain->SetName("cboPain");
    cboPain->SetParent(pnlmain);
    cboPain->SetStyle(qbcsDropDown);
    cboPain->SetBounds(70, top, 120, 21);
    cboPain->SetCaption("Pain Scale");
    // Tags 1 to 10 mark the controls that MovePointer follows; the date box has 11 and is left
    // out.
    cboPain->SetTag(10);
    cboPain->SetListItemsOnly(true);
    cboPain->SetPieces("1,2");
    cboPain->SetDropDownCount(12);
    lblLastPain = ui::Place<ui::TLabel>(this, pnlmain, "lblLastPain", 200, top + 2, 100, 16);
    lblLastPain->SetCaption("N/A");
    lblDatePain = ui::Place<ui::TLabel>(this, pnlmain, "lblDatePain", 310, top + 2, 80, 16);
    lblDatePain->SetCaption("N/A");
    top += 26;
    txtMeasDate = ui::Place<TQBDateBox>(this, pnlmain, "txtMeasDate", 70, top, 140, 21);
    txtMeasDate->SetTag(11);
    txtMeasDate->SetRequireTime(false);
    txtMeasDate->SetCaption("Current Vital Date ");
    lblVitPointer = ui::Place<ui::TLabel>(this, pnlmain, "lblVitPointer", 0, 20, 20, 16);
    lblVitPointer->SetCaption("<--");

    btnEnterVitals->OnClick = [this](rtl::TObject* Sender) { btnEnterVitalsClick(Sender); };
    for (ui::TComboBox* box : std::initializer_list<ui::TComboBox*>{cboTemp, cboHeight, cboWeight})
        box->OnChange = [this, box](rtl::TObject*) {
            // While the temperature list is open the text is left alone, so completion doesn't
            // interfere with picking an entry.
            if (box == cboTemp && cboTemp->DroppedDown()) return;
            UnitChange(box);
        };
    for (ui::TWinControl* control : std::initializer_list<ui::TWinControl*>{
             txtMeasBP, txtMeasTemp, cboTemp, txtMeasResp, txtMeasPulse, txtMeasHt, cboHeight, txtMeasWt, cboWeight,
             cboPain}) {
        // The control is captured by value, since the loop variable is gone by the time the event
        // fires.
        control->OnEnter = [this, control](rtl::TObject*) { MovePointer(control); };
        // The control that has the focus now is passed along, so that ValueExit can tell a move
        // within a value and its unit from a real exit.
        control->OnExit = [this, control](rtl::TObject*) { ValueExit(control, ActiveCtrl()); };
    }
    // OK and Cancel live in the bottom panel: the base's placement, against the page's own
    // height, would put them below it, out of sight
    pnlBottom->OnResize = [this](rtl::TObject*) { PlaceBottomButtons(); };
    // Places the buttons at once, without waiting for a first resize.
    PlaceBottomButtons();
    OnResize = [this](rtl::TObject*) {
        PlaceBottomButtons();
        // The boxes take the height of an entry field again after each resize, which keeps the
        // rows even.
        for (ui::TControl* box : std::initializer_list<ui::TControl*>{cboTemp, cboHeight, cboWeight, cboPain})
            box->SetHeight(txtMeasTemp->Height());
    };
}

// Counterpart of the LoadVitalsDLL call in DisplayPage: the library stays loaded as long as the
// page exists.
TfrmEncVitals::~TfrmEncVitals() { UnloadVitalsDLL(); }

void TfrmEncVitals::PlaceBottomButtons() {
    // Cancel goes first, 4 from the right edge, because OK is placed from Cancel's left side. In a
    // panel 400 wide with buttons of 75, Cancel starts at 321 and OK at 242.
    btnCancel->SetBounds(pnlBottom->ClientWidth() - btnCancel->Width() - 4, 4, btnCancel->Width(), btnCancel->Height());
    btnOK->SetBounds(btnCancel->Left() - btnOK->Width() - 4, 4, btnOK->Width(), btnOK->Height());
}

// The library must be loaded before the list is asked for. If it can't be found, the user is told
// and the page still goes on to FormActivate, which doesn't need it.
void TfrmEncVitals::DisplayPage() {
    TfrmVOKBase::DisplayPage();
    LoadVitalsDLL();
    if (VitalsDLLHandle())
        LoadVitalsList();
    else
        InfoBox(std::string("Can't find library ") + VitalsDLLName + ".", "Error", ui::MB_OK | ui::MB_ICONERROR);
    FormActivate();
}

// Asks the library for the latest vitals and rebuilds the list view from the answer. The answer is
// an array of "^"-separated texts ended by a null pointer: the first holds the column names, the
// rest one row each.
void TfrmEncVitals::LoadVitalsList() {
    if (!VitalsDLLHandle()) return;
    auto latest = reinterpret_cast<ZvLatestVitalsListProc>(VitalsDLLProc("KJX_LatestVitalsList"));
    if (!latest) {
        InfoBox("Can't find function \"KJX_LatestVitalsList\".", "Error", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    const ZcChar* const* list = nullptr;
    {
        // The call guard, the host and the argument texts live until the end of this block. The
        // returned texts are read inside it too, so nothing of the answer is used after the host
        // is gone.
        TVitalsDLLCall running;
        rtl::TComponentHost host(ComponentHostCalls());
        const std::u16string dfn = rtl::ComponentText(Patient ? Patient->DFN() : std::string()),
                             delimiter = rtl::ComponentText("^");
        list = latest(host.Table(), host.Host(), Z(dfn), Z(delimiter), 0);
        // Leaves before anything is cleared, so the list keeps its former rows when the library
        // returns nothing.
        if (!list) return;
        // The headers are hidden while the columns are replaced and shown again once the list is
        // filled.
        lvVitals->SetShowColumnHeaders(false);
        lvVitals->Items()->Clear();
        lvVitals->Columns()->Clear();
        if (list[0]) {
            const std::string header = rtl::ComponentTextUtf8(list[0]);
            // One column more than there are separators: "Date^Temp^Pulse" has two and gives three
            // columns.
            const int columns = 1 + static_cast<int>(std::count(header.begin(), header.end(), '^'));
            for (int i = 1; i <= columns; ++i) {
                ui::TListColumn* column = lvVitals->Columns()->Add();
                column->SetCaption(Piece(header, '^', i));
                column->SetAutoSize(true);
            }
            for (int line = 1; list[line]; ++line) {
                const std::string text = rtl::ComponentTextUtf8(list[line]);
                ui::TListItem* item = lvVitals->Items()->Add();
                // The first piece is the item's own caption, so the sub-items start with piece 2.
                // A row is split by its own separators, not by the number of columns.
                item->SetCaption(Piece(text, '^', 1));
                const int pieces = 1 + static_cast<int>(std::count(text.begin(), text.end(), '^'));
                for (int p = 2; p <= pieces; ++p) item->SubItems()->Add(Piece(text, '^', p));
            }
        }
    }
    lvVitals->SetShowColumnHeaders(true);
}

// Opens the library's entry dialog for the current patient and location. Whatever the user does
// there, the list is loaded again afterwards.
void TfrmEncVitals::btnEnterVitalsClick(rtl::TObject*) {
    if (!VitalsDLLHandle()) return;
    if (auto enter = reinterpret_cast<ZvVitalsEnterDLGProc>(VitalsDLLProc("KJX_VitalsEnterDLG"))) {
        TVitalsDLLCall running;
        rtl::TComponentHost host(ComponentHostCalls());
        const std::u16string dfn = rtl::ComponentText(Patient ? Patient->DFN() : std::string()),
                             location = rtl::ComponentText(std::to_string(uEncVOKData ? uEncVOKData->FEncLocation : 0)),
                             app = rtl::ComponentText("ZELT"),
                             name = rtl::ComponentText(Patient ? Patient->Name() : std::string()),
                             ssnAge = rtl::ComponentText(SSNAndAge());
        // Without encounter data the time is 0 and the location "0"; the dialog is opened all the
        // same.
        const double when = uEncVOKData ? WQDateTimeToDateTime(uEncVOKData->VisitDateTime()) : 0;
        enter(host.Table(), host.Host(), Z(dfn), Z(location), nullptr, Z(app), when, Z(name), Z(ssnAge));
        // Runs after the dialog has returned, without looking at a result, so it doesn't prove
        // that something was stored.
        NotifyVitalsStored();
    } else {
        InfoBox("Unable to find function \"KJX_VitalsEnterDLG\".", "Error", ui::MB_OK | ui::MB_ICONERROR);
    }
    LoadVitalsList();
}

// Prepares the entry panel the first time it is called; FDataLoaded makes later calls return at
// once. A call that comes while ValueExit is moving the focus is ignored too.
void TfrmEncVitals::FormActivate() {
    if (FChangingFocus || FDataLoaded) return;
    FDataLoaded = true;
    for (ui::TLabel* label : {lblDate, lblLastMeasure, lblVital, lbllastBP, lblDateBP, lblLastTemp, lblDateTemp,
                              lblLastResp, lblDateResp, lblLastPulse, lblDatePulse, lblLastHeight, lblDateHeight,
                              lblLastWeight, lblDateWeight, lblLastPain, lblDatePain})
        label->Font()->SetStyle(ui::TFontStyles{ui::fsBold});
    {
        // The texts set here are defaults, not typing, so UnitChange must not complete them. The
        // scope exit clears the flag even if something in the block throws.
        UcboVitChanging = true;
        rtl::TScopeExit done([] { UcboVitChanging = false; });
        InitPainCombo(cboPain);
        cboTemp->SetText(cboTemp->Items()->Strings(0));
        cboHeight->SetText(cboHeight->Items()->Strings(0));
        cboWeight->SetText(cboWeight->Items()->Strings(0));
    }
    // A date that is already there is kept; an empty box gets the visit's date and time.
    if (txtMeasDate->Text().empty() && uEncVOKData)
        txtMeasDate->SetText(FormatWQDateTime("mmm dd,yy@hh:nn", uEncVOKData->VisitDateTime()));
    // Old values that are already loaded aren't asked for again.
    if (FVitalOld.Count() > 0) return;
    GetLastVital(&FVitalOld, Patient ? Patient->DFN() : std::string());
    struct TRow {
        const char* Code;
        ui::TLabel* Last;
        ui::TLabel* Date;
        TVitalType Type;
    };
    const TRow rows[] = {{"T", lblLastTemp, lblDateTemp, vtTemp},         {"P", lblLastPulse, lblDatePulse, vtPulse},
                         {"R", lblLastResp, lblDateResp, vtResp},         {"BP", lbllastBP, lblDateBP, vtBP},
                         {"HT", lblLastHeight, lblDateHeight, vtHeight},  {"WT", lblLastWeight, lblDateWeight, vtWeight},
                         {"PN", lblLastPain, lblDatePain, vtPain}};
    // In each line piece 2 names the vital, piece 3 is the value and piece 4 the date. A line such
    // as "1^P^72^..." fills the pulse labels, an unknown code is passed over, and for a repeated
    // code the last line wins.
    for (int i = 0; i < FVitalOld.Count(); ++i) {
        const std::string line = FVitalOld[i];
        for (const TRow& row : rows) {
            if (Piece(line, '^', 2) != row.Code) continue;
            const std::string value = Piece(line, '^', 3);
            // Temperature, height and weight have units and go through ConvertVitalData; the
            // others are shown as received.
            const bool converted = row.Type == vtTemp || row.Type == vtHeight || row.Type == vtWeight;
            row.Last->SetCaption(converted ? ConvertVitalData(value, row.Type, "") : value);
            row.Date->SetCaption(FormatWQDateTimeStr("mmm dd,yy", Piece(line, '^', 4)));
        }
    }
}

// Completes what is typed to a unit of the box, ignoring case. If the whole text starts no unit,
// characters are dropped from the front until the rest does: in the height box "INC" and "NC"
// fail, then "C" gives "CM". If nothing fits, the box is emptied.
void TfrmEncVitals::UnitChange(ui::TComboBox* Box) {
    // Setting the text below may raise the change event again, which the flag stops. Changes to a
    // box without the focus aren't typing and are left alone.
    if (UcboVitChanging || ActiveCtrl() != Box) return;
    UcboVitChanging = true;
    rtl::TScopeExit done([] { UcboVitChanging = false; });
    std::string text = Box->Text();
    while (!text.empty()) {
        for (int i = 0; i < Box->Items()->Count(); ++i) {
            const std::string item = Box->Items()->Strings(i);
            if (rtl::UpperCase(item.substr(0, text.size())) == rtl::UpperCase(text)) {
                Box->SetText("");
                Box->SetText(item);
                return;
            }
        }
        text.erase(0, 1);
    }
    Box->SetText("");
}

std::string TfrmEncVitals::HeightInInches() const { return ConvertHeight2Inches(txtMeasHt->Text()); }

void TfrmEncVitals::ValueExit(ui::TWinControl* Left, ui::TWinControl* Entered) {
    struct TPair {
        ui::TWinControl* Value;
        ui::TWinControl* Unit;
    };
    // The pain scale isn't listed, so leaving it runs no check, although it has the same exit
    // handler.
    const TPair pairs[] = {{txtMeasBP, nullptr}, {txtMeasResp, nullptr}, {txtMeasPulse, nullptr},
                           {txtMeasTemp, cboTemp}, {txtMeasWt, cboWeight}, {txtMeasHt, cboHeight}};
    for (const TPair& pair : pairs) {
        if (Left != pair.Value && Left != pair.Unit) continue;
        // Moving between a value and its unit isn't an exit yet; the pair is checked once, when
        // the focus leaves both.
        if (pair.Unit && (Entered == pair.Value || Entered == pair.Unit)) return;
        bool invalid;
        if (pair.Value == txtMeasHt) {
            // The height is rewritten in inches first, so the check and the field use the same
            // text.
            txtMeasHt->SetText(HeightInInches());
            invalid = VitalInvalid(txtMeasHt, cboHeight, txtMeasHt->Text());
        } else {
            invalid = VitalInvalid(pair.Value, pair.Unit);
        }
        if (invalid && pair.Value->CanFocus()) {
            // The flag covers the time of SetFocus, so that an activation caused by it doesn't run
            // FormActivate's loading.
            FChangingFocus = true;
            rtl::TScopeExit done([this] { FChangingFocus = false; });
            pair.Value->SetFocus();
        }
        return;
    }
}

void TfrmEncVitals::MovePointer(ui::TWinControl* Control) {
    if (!Control || Control->Tag() < 1 || Control->Tag() > 10) return;
    lblVitPointer->SetTop(Control->Top() + Control->Height() / std::max(1, lblVitPointer->Height()));
    // The pointer goes behind the unit box where a row has one. With the sizes given in the
    // constructor that is 142 + 50 = 192 for temperature and 70 + 70 = 140 for blood pressure.
    ui::TWinControl* right = Control;
    if (Control == txtMeasTemp) right = cboTemp;
    else if (Control == txtMeasHt) right = cboHeight;
    else if (Control == txtMeasWt) right = cboWeight;
    lblVitPointer->SetLeft(right->Left() + right->Width());
}

// Unit boxes and the date don't count as data, because FormActivate fills them in without the
// user.
bool TfrmEncVitals::HasData() const {
    for (ui::TEdit* edit : {static_cast<ui::TEdit*>(txtMeasBP), static_cast<ui::TEdit*>(txtMeasTemp),
                            static_cast<ui::TEdit*>(txtMeasResp), static_cast<ui::TEdit*>(txtMeasPulse),
                            static_cast<ui::TEdit*>(txtMeasHt), static_cast<ui::TEdit*>(txtMeasWt)})
        if (!edit->Text().empty()) return true;
    return !cboPain->Text().empty();
}

// A date that fails the check returns false before FVitalNew is touched. The height is passed in
// inches, and the pain scale as the first piece of the chosen entry, or empty when none is chosen.
bool TfrmEncVitals::AssignVitals() {
    double date = txtMeasDate->WQDateTime();
    if (!ValidVitalsDate(date, false, true)) return false;
    const int pain = cboPain->ItemIndex();
    AssignVitals2List(&FVitalNew, date, std::to_string(VOKRPCEncLocation()), txtMeasBP->Text(), txtMeasTemp->Text(),
                      cboTemp->Text(), txtMeasResp->Text(), txtMeasPulse->Text(), HeightInInches(), cboHeight->Text(),
                      txtMeasWt->Text(), cboWeight->Text(),
                      pain >= 0 ? Piece(cboPain->Items()->Strings(pain), '^', 1) : std::string());
    return true;
}

// True means that closing may go on: nothing was entered, a date is there, the encounter date was
// accepted, or the entries were discarded. Declining both questions returns false and leaves the
// entries as they are.
bool TfrmEncVitals::OK2SaveVitals() {
    if (!HasData() || txtMeasDate->WQDateTime() != 0) return true;
    const double when = uEncVOKData ? uEncVOKData->VisitDateTime() : 0;
    const std::string shown = FormatWQDateTime("mmm dd,yy@hh:nn", when);
    if (InfoBox(std::string("Entered vitals information can not be saved without a Date.") + "\r\n" +
                    "Do you wish to use the encounter date of " + shown + "?",
                "Missing Vitals Entry Date", ui::MB_YESNO | ui::MB_ICONWARNING) == ui::IDYES) {
        txtMeasDate->SetText(shown);
        return true;
    }
    if (InfoBox("Discard entered vitals information?", "Missing Vitals Entry Date", ui::MB_YESNO | ui::MB_ICONWARNING) ==
        ui::IDYES) {
        // Empties the same fields that HasData looks at, so after a discard the panel counts as
        // having no data.
        for (ui::TEdit* edit : {static_cast<ui::TEdit*>(txtMeasBP), static_cast<ui::TEdit*>(txtMeasTemp),
                                static_cast<ui::TEdit*>(txtMeasResp), static_cast<ui::TEdit*>(txtMeasPulse),
                                static_cast<ui::TEdit*>(txtMeasHt), static_cast<ui::TEdit*>(txtMeasWt)})
            edit->SetText("");
        cboPain->SetText("");
        return true;
    }
    return false;
}

}  // namespace zelt
