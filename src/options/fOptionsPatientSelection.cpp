// "Patient Selection Defaults".
#include "options/fOptionsPatientSelection.h"

#include <memory>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

using ui::Place;

namespace {

// Lets the user choose which list patient selection starts from, how it is sorted, a default entry
// for each source, a clinic for each weekday and a range of days for appointments. The constructor
// builds and wires the controls and fills the lists, then ShowDefaults selects the stored values
// in them. The chosen source decides which sort orders are enabled, so it has to be set before the
// sort. Each date box keeps its day offset in Tag and the typed entry in Hint, while Text is for
// display. Nothing is written until btnOKClick sends everything in two calls.
constexpr int VisitLimit = 999;
// The letter at an index belongs to the radio item at the same index: 'W' is at 3, as is "&Ward".
// A change to the order of the items must be made here too, and in ClinicItem and CombinationItem
// below.
constexpr const char SourceLetters[] = "PSTWCEM";
constexpr int ClinicItem = 4, CombinationItem = 6;
constexpr double HospitalLocationFile = 44;

void Warn(const std::string& Text) {
    ui::SystemBeep();
    InfoBox(Text, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
}

void AddLabel(ui::TWinControl* Parent, rtl::TComponent* Owner, const char* Name, int Left, int Top, int Width,
              const char* Text) {
    auto* label = Place<ui::TLabel>(Owner, Parent, Name, Left, Top, Width, 16);
    label->SetCaption(Text);
}

// The label takes its name from the box: Name + 3 skips the "cbo", so "cboWard" gets "lblWard".
// Name must therefore begin with a three-letter prefix.
TQBComboBox* ListBox(TfrmOptionsPatientSelection* Form, const char* Name, const char* Caption, int Left, int Top) {
    AddLabel(Form, Form, (std::string("lbl") + (Name + 3)).c_str(), Left, Top, 150, Caption);
    auto* box = Place<TQBComboBox>(Form, Form, Name, Left, Top + 16, 150, 21);
    box->SetStyle(qbcsDropDown);
    box->SetSorted(true);
    box->SetSynonymChars("<>");
    box->SetPieces("2");
    box->SetCaption(Caption);
    return box;
}

}  // namespace

TfrmOptionsPatientSelection::TfrmOptionsPatientSelection(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsPatientSelection");
    SetCaption("Patient Selection Defaults");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(520, 470);

    radListSource = Place<ui::TRadioGroup>(this, this, "radListSource", 8, 8, 160, 170);
    radListSource->SetCaption("List Source ");
    // W belongs to the wards, so the primary-care teams take Q; they read as before.
    for (const char* item : {"Primary &Provider", "Treating &Specialty", "Team/&List", "&Ward", "&Clinic",
                             "T&QWZ Team", "C&ombination"})
        radListSource->Items()->Add(item);
    radListSource->SetItemIndex(0);
    auto* grpSort = Place<ui::TGroupBox>(this, this, "grpSortOrder", 8, 186, 160, 130);
    grpSort->SetCaption("Sort Order ");
    // The buttons are owned by the form but have the group box as parent, which makes them one
    // exclusive set. SortLetter relies on that.
    auto sortButton = [&](const char* Name, int Top, const char* Caption) {
        auto* button = Place<ui::TRadioButton>(this, grpSort, Name, 8, Top, 140, 18);
        button->SetCaption(Caption);
        return button;
    };
    radAlphabetical = sortButton("radAlphabetical", 18, "&Alphabetical");
    radRoomBed = sortButton("radRoomBed", 40, "&Room/Bed");
    radAppointmentDate = sortButton("radAppointmentDate", 62, "Appointment &Date");
    radTerminalDigit = sortButton("radTerminalDigit", 84, "&Terminal Digit");
    radSource = sortButton("radSource", 106, "So&urce");
    radAlphabetical->SetChecked(true);

    cboProvider = ListBox(this, "cboProvider", "Primary Provider", 180, 8);
    cboProvider->SetLongList(true);
    cboProvider->SetPieces("2,3");
    cboProvider->SetListItemsOnly(true);
    // A long list is loaded in portions: the box asks for entries from a given text in a given
    // direction, and the handler passes on what the host returns.
    cboProvider->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboProvider->ForDataUse(SubSetOfProviders(StartFrom, Direction));
    };
    cboSpecialty = ListBox(this, "cboSpecialty", "Treating Specialty", 180, 50);
    cboTeam = ListBox(this, "cboTeam", "Team/List", 180, 92);
    cboWard = ListBox(this, "cboWard", "Ward", 180, 134);
    cboTqwz = ListBox(this, "cboTqwz", "TQWZ Team", 180, 176);
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // The boxes are stacked 42 apart, so Monday starts at 8 and Sunday at 8 + 42 * 6 = 260. The
    // index in cboDays is also the order in which clinics are read and saved.
    for (int day = 0; day < 7; ++day) {
        std::string name = std::string("cbo") + days[day];
        TQBComboBox* box = ListBox(this, name.c_str(), days[day], 350, 8 + 42 * day);
        box->SetLongList(true);
        box->SetListItemsOnly(true);
        box->OnNeedData = [box](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
            box->ForDataUse(SubSetOfClinics(StartFrom, Direction));
        };
        cboDays[day] = box;
    }
    auto* note = Place<ui::TLabel>(this, this, "lblVisitDateRange", 8, 326, 330, 32);
    note->SetAutoSize(false);
    note->SetWordWrap(true);
    note->SetCaption("Display patients that have clinic appointments within this date range.");
    AddLabel(this, this, "lblVisitStart", 8, 364, 40, "Start");
    txtVisitStart = Place<ui::TEdit>(this, this, "txtVisitStart", 50, 362, 100, 21);
    spnVisitStart = Place<ui::TUpDown>(this, this, "spnVisitStart", 150, 362, 16, 21);
    AddLabel(this, this, "lblVisitStop", 180, 364, 40, "Stop");
    txtVisitStop = Place<ui::TEdit>(this, this, "txtVisitStop", 220, 362, 100, 21);
    spnVisitStop = Place<ui::TUpDown>(this, this, "spnVisitStop", 320, 362, 16, 21);
    btnOK = Place<ui::TButton>(this, this, "btnOK", 356, 436, 75, 25);
    btnOK->SetCaption("OK");
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 437, 436, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    // Set only now because radListSourceClick uses the sort buttons, which did not exist when the
    // first item was selected above.
    radListSource->OnClick = [this](rtl::TObject*) { radListSourceClick(); };
    // plain variables: older compilers cannot capture a structured binding in a lambda
    for (const std::pair<ui::TEdit*, ui::TUpDown*>& field :
         {std::pair{txtVisitStart, spnVisitStart}, std::pair{txtVisitStop, spnVisitStop}}) {
        ui::TEdit* box = field.first;
        ui::TUpDown* spin = field.second;
        spin->SetMin(-VisitLimit);
        spin->SetMax(VisitLimit);
        box->SetMaxLength(12);
        // The typed text is copied to Hint because VisitStep reads the entry from there. The flag
        // tells it that Hint is newer than Tag.
        box->OnKeyUp = [this, box](rtl::TObject*, ui::Word&, ui::TShiftState) {
            box->SetHint(box->Text());
            EnteredFlag(box) = true;
        };
        // Enter works like Tab here. The flag must be set before SelectNext, since leaving the box
        // runs VisitExit, which passes it on. Key is cleared so that the character is not
        // processed further.
        box->OnKeyPress = [this, box](rtl::TObject*, char32_t& Key) {
            if (Key != U'\r') return;
            EnteredFlag(box) = true;
            if (box == txtVisitStop) FProviderSpecial = true;
            SelectNext(box, true, true);
            Key = 0;
        };
        box->OnExit = [this, box](rtl::TObject*) { VisitExit(box); };
        spin->OnClick = [this, box](rtl::TObject*, ui::TUDBtnType Button) { VisitStep(box, Button == ui::btNext ? 1 : -1); };
    }
    std::vector<TQBComboBox*> lists = {cboProvider, cboSpecialty, cboTeam, cboWard, cboTqwz};
    lists.insert(lists.end(), cboDays.begin(), cboDays.end());
    for (TQBComboBox* box : lists) {
        box->OnExit = [this, box](rtl::TObject*) { ListExit(box); };
        box->OnKeyUp = [this, box](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            // Focus can move on the key press, so the release of that same Enter may arrive in one
            // of these lists. FProviderSpecial, set by the stop box, makes the list ignore it
            // instead of moving on a second time. Any key release here clears the flag.
            if (Key == ui::VK_RETURN && !FProviderSpecial) SelectNext(box, true, true);
            FProviderSpecial = false;
        };
    }
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };

    // The lists are filled after their OnNeedData handlers are set and before ShowDefaults, which
    // looks up the stored entries in them.
    for (TQBComboBox* box : cboDays) box->InitLongList("");
    cboProvider->InitLongList("");
    ListSpecialtyAll(cboSpecialty->Items());
    ListTeamAll(cboTeam->Items());
    ListTqwzAll(cboTqwz->Items());
    ListWardAll(cboWard->Items());
    ShowDefaults();
}

void TfrmOptionsPatientSelection::ShowDefaults() {
    int start = 0, stop = 0;
    rpcGetClinicUserDays(start, stop);
    // Storing one day less and stepping up by one sends the loaded value through the same limit
    // and display code as a click. For -30, Tag is first -31 and then -30. The entered flags are
    // still false, so Hint is not read.
    txtVisitStart->SetTag(start - 1);
    VisitStep(txtVisitStart, 1);
    txtVisitStop->SetTag(stop - 1);
    VisitStep(txtVisitStop, 1);

    std::array<int, 7> clinics{};
    rpcGetClinicDefaults(clinics[0], clinics[1], clinics[2], clinics[3], clinics[4], clinics[5], clinics[6]);
    for (int day = 0; day < 7; ++day) {
        TQBComboBox* box = cboDays[day];
        box->SelectByIEN(clinics[day]);
        // A long list holds only part of the clinics, so the stored one may not be among them. Its
        // name is then looked up and put in the box together with its number.
        if (clinics[day] > 0 && box->Text().empty())
            box->SetExactByIEN(clinics[day], ExternalName(clinics[day], HospitalLocationFile));
    }

    const char source = DfltPtListSrc();
    // The length of 7 keeps the terminating zero of SourceLetters out of the search. A missing or
    // unknown letter selects the first item; 'C' is found at 4 and selects the clinics.
    const char* found = source ? std::char_traits<char>::find(SourceLetters, 7, source) : nullptr;
    radListSource->SetItemIndex(found ? static_cast<int>(found - SourceLetters) : 0);
    // Called directly so that the sort buttons are enabled to suit the source before SelectSort
    // tests them.
    radListSourceClick();
    SelectSort(rpcGetListOrder());

    int provider = 0, specialty = 0, team = 0, ward = 0, tqwz = 0;
    rpcGetListSourceDefaults(provider, specialty, team, ward, tqwz);
    cboProvider->SelectByIEN(provider);
    cboSpecialty->SelectByIEN(specialty);
    cboTeam->SelectByIEN(team);
    cboWard->SelectByIEN(ward);
    cboTqwz->SelectByIEN(tqwz);
    // VisitStep moved the focus to the date boxes, so it is brought back to the first control
    // here.
    FocusOn(radListSource);
}

// A stored sort that the current source does not offer falls back to alphabetical: 'R' with Clinic
// as source finds the room button disabled. Terminal digit is never disabled and needs no test.
// The letters must match those of SortLetter.
void TfrmOptionsPatientSelection::SelectSort(char Letter) {
    ui::TRadioButton* chosen = radAlphabetical;
    switch (Letter) {
        case 'P': chosen = radAppointmentDate->Enabled() ? radAppointmentDate : radAlphabetical; break;
        case 'R': chosen = radRoomBed->Enabled() ? radRoomBed : radAlphabetical; break;
        case 'S': chosen = radSource->Enabled() ? radSource : radAlphabetical; break;
        case 'T': chosen = radTerminalDigit; break;
        default: break;
    }
    chosen->SetChecked(true);
}

void TfrmOptionsPatientSelection::radListSourceClick() {
    const int item = radListSource->ItemIndex();
    // A checked button hands the choice to alphabetical before it is disabled; otherwise
    // SortLetter would still report a sort that the source does not offer.
    auto disable = [this](ui::TRadioButton* Button) {
        if (Button->Checked()) radAlphabetical->SetChecked(true);
        Button->SetEnabled(false);
    };
    if (item == ClinicItem) {
        disable(radRoomBed);
        radAppointmentDate->SetEnabled(true);
    } else {
        disable(radAppointmentDate);
        radRoomBed->SetEnabled(true);
    }
    // Runs last because it overrides the branch above: a combination ends with appointment date
    // and source enabled and room/bed disabled.
    if (item == CombinationItem) {
        radSource->SetEnabled(true);
        radAppointmentDate->SetEnabled(true);
        disable(radRoomBed);
    } else {
        disable(radSource);
    }
}

// Takes over a typed entry first, then moves Delta days from it. If RelativeDate reads the entry
// as 5, Tag becomes 5 and a step up makes it 6. An entry it cannot read gives a warning, shows the
// last accepted date again and takes no step. The flag is cleared on both paths, so an entry is
// read once.
void TfrmOptionsPatientSelection::VisitStep(ui::TEdit* Box, int Delta) {
    bool& entered = EnteredFlag(Box);
    if (entered) {
        if (Box->Hint().empty()) Box->SetHint("T");
        int value = RelativeDate(Box->Hint());
        if (value == INVALID_DAYS) {
            Box->SetText(Box->Hint());
            Warn(Box == txtVisitStart ? "Start Date entry was invalid" : "Stop Date entry was invalid");
            ShowDisplay(Box);
            entered = false;
            return;
        }
        // DateLimits can turn the value into INVALID_DAYS. Tag is then left alone and keeps the
        // last accepted offset.
        DateLimits(VisitLimit, value);
        if (value != INVALID_DAYS) Box->SetTag(value);
    }
    FocusOn(Box);
    int value = static_cast<int>(Box->Tag()) + Delta;
    DateLimits(VisitLimit, value);
    if (value != INVALID_DAYS) Box->SetTag(value);
    ShowDisplay(Box);
    entered = false;
}

// An emptied box gets "T-1" as its entry and a step of one day up. VisitStep has cleared the
// entered flag by the time TextExit receives it.
void TfrmOptionsPatientSelection::VisitExit(ui::TEdit* Box) {
    if (Box->Text().empty()) {
        Box->SetText("T-1");
        Box->SetHint("T-1");
        VisitStep(Box, 1);
    }
    TextExit(Box, EnteredFlag(Box), VisitLimit);
}

// Keeps text and selection in agreement: clearing the text drops the selection, and text without a
// selected entry is removed. What the user sees is then what btnOKClick sends.
void TfrmOptionsPatientSelection::ListExit(TQBComboBox* Box) {
    if (Box->Text().empty()) Box->SetItemIndex(-1);
    if (Box->ItemIndex() < 0) Box->SetText("");
}

char TfrmOptionsPatientSelection::SourceLetter() const {
    const int item = radListSource->ItemIndex();
    return item >= 0 && item < 7 ? SourceLetters[item] : 'P';
}

// Terminal digit is the remaining case, so a new sort button needs a test of its own above that
// line.
char TfrmOptionsPatientSelection::SortLetter() const {
    if (radAlphabetical->Checked()) return 'A';
    if (radRoomBed->Checked()) return 'R';
    if (radAppointmentDate->Checked()) return 'P';
    if (radSource->Checked()) return 'S';
    return 'T';
}

void TfrmOptionsPatientSelection::btnOKClick() {
    // A list without a selection is sent as 0, whatever its number would be.
    auto ien = [](TQBComboBox* Box) { return Box->ItemIndex() < 0 ? 0 : static_cast<int>(Box->ItemIEN()); };
    // The range is sent from the tags, as day offsets, and not from the displayed text.
    rpcSetClinicDefaults(static_cast<int>(txtVisitStart->Tag()), static_cast<int>(txtVisitStop->Tag()),
                         ien(cboDays[0]), ien(cboDays[1]), ien(cboDays[2]), ien(cboDays[3]), ien(cboDays[4]),
                         ien(cboDays[5]), ien(cboDays[6]));
    rpcSetPtListDefaults(std::string(1, SourceLetter()), SortLetter(), ien(cboProvider), ien(cboSpecialty),
                         ien(cboTeam), ien(cboWard), ien(cboTqwz));
    ResetDfltSort();
    SetModalResult(ui::mrOk);
}

// The form has no owner; the unique_ptr destroys it on return. It saves its own values, so the
// modal result is ignored.
void DialogOptionsPatientSelection(int topvalue, int leftvalue, int, int& actiontype) {
    auto form = std::make_unique<TfrmOptionsPatientSelection>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
    actiontype = 0;
}

}  // namespace zelt
