// "Other Parameters".
#include "options/fOptionsOther.h"

#include <algorithm>
#include <memory>

#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "surgery/rSurgery.h"

namespace zelt {

using ui::Place;

namespace {

// Builds a dialog that reads chart settings from the host, lets the user edit them and sends them
// back only on OK. The constructor does all the loading and keeps the loaded values in fields, so
// btnOKClick can tell whether the tab settings changed. Exit and change handlers correct single
// boxes while the user works, and RangesValid checks the meds range as a whole before the first
// write. OK2Closed ties the buttons to the close query: a refused OK leaves it false, and both
// buttons set it to true first.
constexpr int EncLimit = 999;

void Message(const std::string& Text) { ShowMsg(Text, smiNone, smbOK); }

ui::TLabel* AddLabel(TfrmOptionsOther* Form, const char* Name, int Left, int Top, const char* Text, int Width = 120) {
    auto* label = Place<ui::TLabel>(Form, Form, Name, Left, Top, Width, 16);
    label->SetCaption(Text);
    return label;
}

// The empty test must come first, because back() on an empty string is undefined. "T-1Y" and
// "t-1y" match, "T-1" does not.
bool EndsWithY(const std::string& Text) { return !Text.empty() && (Text.back() == 'Y' || Text.back() == 'y'); }

}  // namespace

TfrmOptionsOther::TfrmOptionsOther(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsOther");
    SetCaption("Other Parameters");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(400, 300);
    SetHint("Use system default settings");
    AddLabel(this, "lblTabs", 8, 8, "Chart tabs");
    AddLabel(this, "lblTab", 8, 30, "Initial tab when ZELT starts:", 170);
    cboTab = Place<ui::TComboBox>(this, this, "cboTab", 180, 28, 200, 21);
    cboTab->SetStyle(ui::csDropDownList);
    chkLastTab = Place<ui::TCheckBox>(this, this, "chkLastTab", 8, 56, 300, 20);
    chkLastTab->SetCaption("Use last selected tab on patient change");
    auto* meds = AddLabel(this, "lblMeds", 8, 88, "Set date range for Meds tab display:", 300);
    meds->SetHint("Set date ranges for displaying medication orders on Meds tab.");
    AddLabel(this, "lblMedsStart", 8, 110, "Start Date:", 70);
    dtStart = Place<TQBDateBox>(this, this, "dtStart", 80, 108, 110, 21);
    dtStart->SetDateOnly(true);
    AddLabel(this, "lblMedsStop", 200, 110, "Stop Date:", 70);
    dtStop = Place<TQBDateBox>(this, this, "dtStop", 270, 108, 110, 21);
    dtStop->SetDateOnly(true);
    auto* enc = AddLabel(this, "lblEnc", 8, 144, "Set date range for Encounter Appointments:", 300);
    enc->SetHint("Set date range for Encounter Appointments.");
    AddLabel(this, "lblEncStart", 8, 168, "Start Date:", 70);
    AddLabel(this, "lblEncMinus", 80, 168, "Today minus", 76);
    txtEncStart = Place<ui::TEdit>(this, this, "txtEncStart", 160, 166, 50, 21);
    spnEncStart = Place<ui::TUpDown>(this, this, "spnEncStart", 210, 166, 16, 21);
    AddLabel(this, "lblEncStartDays", 232, 168, "days", 40);
    AddLabel(this, "lblEncStop", 8, 196, "Stop Date:", 70);
    AddLabel(this, "lblEncPlus", 80, 196, "Today plus", 76);
    txtEncStop = Place<ui::TEdit>(this, this, "txtEncStop", 160, 194, 50, 21);
    spnEncStop = Place<ui::TUpDown>(this, this, "spnEncStop", 210, 194, 16, 21);
    AddLabel(this, "lblEncStopDays", 232, 196, "days", 40);
    btnEncDefaults = Place<ui::TButton>(this, this, "btnEncDefaults", 290, 180, 90, 25);
    btnEncDefaults->SetCaption("Use Defaults");
    btnOK = Place<ui::TButton>(this, this, "btnOK", 224, 268, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 305, 268, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    // plain variables: older compilers cannot capture a structured binding in a lambda
    for (const std::pair<ui::TEdit*, ui::TUpDown*>& field :
         {std::pair{txtEncStart, spnEncStart}, std::pair{txtEncStop, spnEncStop}}) {
        // The handlers below capture this pointer by value, so EncChange and EncExit can serve
        // both boxes and still know which one called.
        ui::TEdit* box = field.first;
        ui::TUpDown* spin = field.second;
        spin->SetMin(-EncLimit);
        spin->SetMax(EncLimit);
        spin->SetThousands(false);
        spin->SetAssociate(box);
        box->SetMaxLength(12);
        box->OnChange = [this, box](rtl::TObject*) { EncChange(box); };
        box->OnExit = [this, box](rtl::TObject*) { EncExit(box); };
    }
    dtStart->OnExit = [this](rtl::TObject*) { dtStartExit(); };
    dtStop->OnExit = [this](rtl::TObject*) { dtStopExit(); };
    btnEncDefaults->OnClick = [this](rtl::TObject*) { btnEncDefaultsClick(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](rtl::TObject*) { btnCancelClick(); };
    // The flag is read when the form tries to close, not when this handler is set, so the last
    // button pressed decides.
    OnCloseQuery = [this](rtl::TObject*, bool& CanClose) { CanClose = OK2Closed; };

    // opening
    OK2Closed = true;
    std::vector<std::pair<std::string, int>> tabs;
    // A line holds the tab ID in piece 1 and its name in piece 2: "5^Notes" becomes the pair
    // ("Notes", 5). An ID that is not a number becomes -1, the same value that stands for no
    // choice.
    const rtl::TStrings& tabLines = rpcGetOtherTabs();
    for (int i = 0; i < tabLines.Count(); ++i)
        tabs.emplace_back(Piece(tabLines[i], '^', 2), rtl::StrToIntDef(Piece(tabLines[i], '^', 1), -1));
    if (!ShowSurgeryTab())
        tabs.erase(std::remove_if(tabs.begin(), tabs.end(), [](const auto& tab) { return tab.first == "Surgery"; }),
                   tabs.end());
    // Name and ID are sorted as one pair, without regard to case, so they cannot drift apart.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return rtl::UpperCase(a.first) < rtl::UpperCase(b.first); });
    // FTabIDs has to stay parallel to the combo box: SelectedTab uses the box's item index
    // directly as an index into it. Anything that adds, removes or sorts items in one must do the
    // same in the other.
    for (const auto& [name, id] : tabs) {
        cboTab->Items()->Add(name);
        FTabIDs.push_back(id);
    }
    // Piece 1 is the initial tab, piece 2 the last-tab flag. Both are kept as loaded for the
    // comparison in btnOKClick. A tab that is not in the list leaves the box without a selection.
    const std::string other = rpcGetOther();
    FLastTab = rtl::StrToIntDef(Piece(other, '^', 1), -1);
    FLastTabFlag = rtl::StrToIntDef(Piece(other, '^', 2), 0);
    const auto at = std::find(FTabIDs.begin(), FTabIDs.end(), FLastTab);
    cboTab->SetItemIndex(at == FTabIDs.end() ? -1 : static_cast<int>(at - FTabIDs.begin()));
    chkLastTab->SetChecked(FLastTabFlag == 1);
    SetActiveControl(cboTab);

    rpcGetRangeForMeds(FstartDt, FstopDt);
    // A value of 1 or less counts as no date and leaves the box blank, which RangesValid later
    // sees as an empty text.
    if (FstartDt > 1) dtStart->SetWQDateTime(FstartDt);
    if (FstopDt > 1) dtStop->SetWQDateTime(FstopDt);

    // The defaults come first and are raised to at least 0, because they replace a negative user
    // value below. With defaults of -1 and 30 and user values of -1 and 10, the boxes show 0 and
    // 10.
    rpcGetRangeForEncs(FEncDefStartDays, FEncDefStopDays, true);
    FEncDefStartDays = std::max(0, FEncDefStartDays);
    FEncDefStopDays = std::max(0, FEncDefStopDays);
    rpcGetRangeForEncs(FEncStartDays, FEncStopDays, false);
    if (FEncStartDays < 0) FEncStartDays = FEncDefStartDays;
    if (FEncStopDays < 0) FEncStopDays = FEncDefStopDays;
    txtEncStart->SetText(std::to_string(FEncStartDays));
    txtEncStop->SetText(std::to_string(FEncStopDays));
}

// The range check covers both an empty selection, where the index is -1, and an index beyond the
// IDs.
int TfrmOptionsOther::SelectedTab() const {
    const int index = cboTab->ItemIndex();
    return index >= 0 && index < static_cast<int>(FTabIDs.size()) ? FTabIDs[static_cast<size_t>(index)] : -1;
}

// Today itself is accepted; a later date is replaced by today and the focus goes back to the box.
void TfrmOptionsOther::dtStartExit() {
    const double today = WQToday();
    if (dtStart->WQDateTime() > today) {
        Message("Start time can not greater than today.");
        dtStart->SetWQDateTime(today);
        FocusOn(dtStart);
    }
}

// The order is compared only when both times are above 0, so a blank box raises no message here.
// The stop date falls back to today, which fits a start date that dtStartExit has held to today or
// earlier.
void TfrmOptionsOther::dtStopExit() {
    const double start = dtStart->WQDateTime(), stop = dtStop->WQDateTime();
    if (start > 0 && stop > 0 && start > stop) {
        Message("Stop time can not prior to start time");
        dtStop->SetWQDateTime(WQToday());
        FocusOn(dtStop);
    }
}

// Corrects the text on each change: "-5" becomes "0", and "1000" gives a beep, a warning and
// "999". An empty text is let through so the user can clear the box before typing; EncExit fills
// it in later. The replacement texts match none of the branches, so a change event raised by
// SetText itself ends at once.
void TfrmOptionsOther::EncChange(ui::TEdit* Box) {
    const std::string text = Box->Text();
    if (text.empty()) return;
    int value = 0;
    if (text == " ") {
        Box->SetText("0");
    } else if (rtl::TryStrToInt(text, value) && value < 0) {
        Box->SetText("0");
    } else if (rtl::TryStrToInt(text, value) && value >= 1000) {
        ui::SystemBeep();
        InfoBox("Number must be < " + std::to_string(EncLimit), "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        Box->SetText(std::to_string(EncLimit));
    }
}

void TfrmOptionsOther::EncExit(ui::TEdit* Box) {
    if (Box->Text().empty()) Box->SetText("0");
}

// Only the boxes change here; the defaults reach the host when OK is pressed.
void TfrmOptionsOther::btnEncDefaultsClick() {
    txtEncStart->SetText(std::to_string(FEncDefStartDays));
    txtEncStop->SetText(std::to_string(FEncDefStopDays));
}

// Checks from the coarse to the fine: both dates missing, one missing, a relative date ending in
// Y, then the order of the two. Each refusal puts the focus on the box to correct. Two blank dates
// pass if the user confirms, and btnOKClick then sends an empty range.
bool TfrmOptionsOther::RangesValid() {
    const bool startEmpty = dtStart->Text().empty(), stopEmpty = dtStop->Text().empty();
    if (startEmpty && stopEmpty) {
        if (InfoBox("A date range is not set for the meds tab. Continue?", "No Date Range Defined", ui::MB_YESNO) !=
            ui::IDYES) {
            FocusOn(dtStart);
            return false;
        }
        return true;
    }
    if (startEmpty || stopEmpty) {
        Message("A complete date range needs to be set. ");
        FocusOn(startEmpty ? dtStart : dtStop);
        return false;
    }
    if (EndsWithY(dtStart->Text())) {
        Message("Start Date relative date cannot have a Y");
        FocusOn(dtStart);
        return false;
    }
    if (EndsWithY(dtStop->Text())) {
        Message("Stop Date relative date cannot have a Y");
        FocusOn(dtStop);
        return false;
    }
    // Repeats the comparison of dtStopExit, so that OK does not depend on the exit handler having
    // run.
    const double start = dtStart->WQDateTime(), stop = dtStop->WQDateTime();
    if (start > 0 && stop > 0 && start > stop) {
        Message("The stop time can not prior to the start time.");
        dtStop->SetWQDateTime(WQToday());
        FocusOn(dtStop);
        return false;
    }
    return true;
}

void TfrmOptionsOther::btnOKClick() {
    OK2Closed = true;
    // every check first: a refused range must leave nothing sent, since Cancel writes nothing
    if (!RangesValid()) {
        OK2Closed = false;
        return;
    }
    // Only changed values are filled in; an empty piece means no change. With tab 3 and flag 0
    // loaded, choosing tab 5 and checking the box sends "5^1^^", while an untouched dialog sends
    // "^^^".
    std::string info;
    if (SelectedTab() != FLastTab) info += std::to_string(SelectedTab());
    info += "^";
    if (chkLastTab->Checked() && FLastTabFlag != 1) info += "1";
    else if (!chkLastTab->Checked() && FLastTabFlag != 0) info += "0";
    info += "^^";
    rpcSetOther(info);
    // The times only decide whether a range is sent. What goes out is the relative form of each
    // date, joined by a semicolon, so a range can move along with the current day.
    const double start = dtStart->WQDateTime(), stop = dtStop->WQDateTime();
    if (start > 0 && stop > 0) rpcPutRangeForMeds(dtStart->RelativeTime() + ";" + dtStop->RelativeTime());
    else if (dtStart->Text().empty() && dtStop->Text().empty()) rpcPutRangeForMeds("");
    rpcPutRangeForEncs(txtEncStart->Text(), txtEncStop->Text());
    SetModalResult(ui::mrOk);
}

// A refused OK may have left the flag false, and the close query would then keep the dialog open,
// so it is set again before the modal result.
void TfrmOptionsOther::btnCancelClick() {
    OK2Closed = true;
    SetModalResult(ui::mrCancel);
}

// The modal result is not used, since the form writes its own settings; actiontype is 0 whether
// the user chose OK or Cancel.
void DialogOptionsOther(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    auto form = rtl::CreateUnique<TfrmOptionsOther>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
}

}  // namespace zelt
