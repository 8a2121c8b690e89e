// "Date Range Defaults on Cover Sheet".
#include "options/fOptionsDays.h"

#include <memory>

#include "foundation/QBFn.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

namespace {

// Edits the user's cover sheet ranges: days back for lab results, and a start and stop day
// relative to today for visits. The constructor builds the controls, fetches defaults and user
// values, and shows the latter. The number to save lives in the Tag of its edit box, while the Tag
// of the matching spin button keeps the default. Typed visit text waits in Hint, marked by
// EnteredFlag, until it is parsed. OK sends the four box Tags.
constexpr int VisitLimit = 999;
constexpr int LabMaximum = 999;

void Warn(const std::string& Text) {
    ui::SystemBeep();
    InfoBox(Text, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
}

ui::TLabel* AddLabel(TfrmOptionsDays* Form, const char* Name, int Left, int Top, const char* Text) {
    auto* label = Place<ui::TLabel>(Form, Form, Name, Left, Top, 100, 16);
    label->SetCaption(Text);
    return label;
}

// Read-only text that takes no focus.
ui::TLabel* Summary(TfrmOptionsDays* Form, const char* Name, int Top) {
    auto* label = Place<ui::TLabel>(Form, Form, Name, 8, Top, 344, 36);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    return label;
}

}  // namespace

TfrmOptionsDays::TfrmOptionsDays(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsDays");
    SetCaption("Date Range Defaults on Cover Sheet");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(360, 262);
    AddLabel(this, "lblLab", 8, 8, "Lab Results");
    AddLabel(this, "lblLabInpatient", 8, 30, "Inpatient days:");
    txtLabInpatient = Place<ui::TEdit>(this, this, "txtLabInpatient", 110, 28, 50, 21);
    spnLabInpatient = Place<ui::TUpDown>(this, this, "spnLabInpatient", 160, 28, 16, 21);
    AddLabel(this, "lblLabOutpatient", 190, 30, "Outpatient days:");
    txtLabOutpatient = Place<ui::TEdit>(this, this, "txtLabOutpatient", 286, 28, 50, 21);
    spnLabOutpatient = Place<ui::TUpDown>(this, this, "spnLabOutpatient", 336, 28, 16, 21);
    txtLabText = Summary(this, "txtLabText", 54);
    btnLabDefaults = Place<ui::TButton>(this, this, "btnLabDefaults", 262, 92, 90, 25);
    btnLabDefaults->SetCaption("Use Defaults");
    AddLabel(this, "lblVisit", 8, 128, "Appointments and Visits");
    AddLabel(this, "lblVisitStart", 8, 150, "Start:");
    txtVisitStart = Place<ui::TEdit>(this, this, "txtVisitStart", 50, 148, 100, 21);
    spnVisitStart = Place<ui::TUpDown>(this, this, "spnVisitStart", 150, 148, 16, 21);
    AddLabel(this, "lblVisitStop", 190, 150, "Stop:");
    txtVisitStop = Place<ui::TEdit>(this, this, "txtVisitStop", 230, 148, 100, 21);
    spnVisitStop = Place<ui::TUpDown>(this, this, "spnVisitStop", 330, 148, 16, 21);
    txtVisitText = Summary(this, "txtVisitText", 174);
    btnVisitDefaults = Place<ui::TButton>(this, this, "btnVisitDefaults", 262, 200, 90, 25);
    btnVisitDefaults->SetCaption("Use Defaults");
    btnOK = Place<ui::TButton>(this, this, "btnOK", 196, 232, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 277, 232, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    // plain variables: older compilers cannot capture a structured binding in a lambda
    for (const std::pair<ui::TEdit*, ui::TUpDown*>& field :
         {std::pair{txtLabInpatient, spnLabInpatient}, std::pair{txtLabOutpatient, spnLabOutpatient}}) {
        ui::TEdit* box = field.first;
        ui::TUpDown* spin = field.second;
        spin->SetMin(0);
        spin->SetMax(LabMaximum);
        spin->SetThousands(false);
        // Tied to its box, the spin button writes its number there. The visit spin buttons are
        // left untied, because their boxes show text that is set through VisitStep.
        spin->SetAssociate(box);
        // Set before OnChange is attached, so LabChange does not run while the form is half built.
        box->SetText("1");
        // Enter moves to the next control. Characters other than digits and backspace are
        // swallowed, so no minus sign can be typed.
        box->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
            if (Key == U'\r') {
                SelectNext(ActiveControl(), true, true);
                Key = 0;
            } else if ((Key < U'0' || Key > U'9') && Key != U'\b') {
                ui::SystemBeep();
                Key = 0;
            }
        };
        box->OnChange = [this, box](rtl::TObject*) { LabChange(box); };
        box->OnExit = [this, box](rtl::TObject*) { LabExit(box); };
        spin->OnClick = [this, box](rtl::TObject*, ui::TUDBtnType) { LabChange(box); };
    }
    for (const std::pair<ui::TEdit*, ui::TUpDown*>& field :
         {std::pair{txtVisitStart, spnVisitStart}, std::pair{txtVisitStop, spnVisitStop}}) {
        ui::TEdit* box = field.first;
        ui::TUpDown* spin = field.second;
        spin->SetMin(-VisitLimit);
        spin->SetMax(VisitLimit);
        box->SetMaxLength(12);
        box->OnKeyUp = [this, box](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            // Keeps the typed text in Hint, because the box's own text gets replaced for display,
            // and marks it as pending for VisitStep and VisitExit.
            box->SetHint(box->Text());
            EnteredFlag(box) = true;
            if (Key == ui::VK_RETURN) SelectNext(box, true, true);
        };
        box->OnExit = [this, box](rtl::TObject*) { VisitExit(box); };
        spin->OnClick = [this, box](rtl::TObject*, ui::TUDBtnType Button) { VisitStep(box, Button == ui::btNext ? 1 : -1); };
    }
    btnLabDefaults->OnClick = [this](rtl::TObject*) { LabDefaults(); };
    btnVisitDefaults->OnClick = [this](rtl::TObject*) { VisitDefaults(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };

    int labIn = 0, labOut = 0, userIn = 0, userOut = 0, start = 0, stop = 0, userStart = 0, userStop = 0;
    rpcGetLabDays(labIn, labOut);
    rpcGetLabUserDays(userIn, userOut);
    rpcGetApptDays(start, stop);
    rpcGetApptUserDays(userStart, userStop);
    // The user's lab days are negated for display, so -7 appears as 7. LabChange is attached by
    // now and puts the shown number into the Tag.
    txtLabInpatient->SetText(std::to_string(-userIn));
    txtLabOutpatient->SetText(std::to_string(-userOut));
    spnLabInpatient->SetTag(labIn);
    spnLabOutpatient->SetTag(labOut);
    spnVisitStart->SetTag(start);
    spnVisitStop->SetTag(stop);
    // Starts one below the wanted day and steps up by one, so that loading shares VisitStep's
    // limits, display and summary: for -30 the Tag goes to -31 and then back to -30.
    txtVisitStart->SetTag(userStart - 1);
    VisitStep(txtVisitStart, 1);
    txtVisitStop->SetTag(userStop - 1);
    VisitStep(txtVisitStop, 1);
    RefreshLabText();
    // VisitStep moves the focus to its box, so the opening focus is set after both steps.
    SetActiveControl(txtLabInpatient);
}

void TfrmOptionsDays::RefreshLabText() {
    txtLabText->SetCaption("Lab results will be displayed on the cover sheet back " + txtLabInpatient->Text() +
                        " days for inpatients and " + txtLabOutpatient->Text() + " days for outpatients.");
}

void TfrmOptionsDays::RefreshVisitText() {
    auto days = [](const std::string& text) { return text == "Today" ? text : text + " days"; };
    txtVisitText->SetCaption("Appointments and visits will be displayed on the cover sheet from " +
                          days(txtVisitStart->Text()) + " to " + days(txtVisitStop->Text()) + ".");
}

void TfrmOptionsDays::LabChange(ui::TEdit* Box) {
    int value = 0;
    // Text that is no number, such as an empty box, gets past this test and counts as 0 below.
    // With 1000 the text is set back to 999, and the repeated call stores 999 in the Tag.
    if (rtl::TryStrToInt(Box->Text(), value) && value > LabMaximum) {
        Warn("Number must be < " + std::to_string(LabMaximum));
        Box->SetText(std::to_string(LabMaximum));  // comes back through this handler
        return;
    }
    Box->SetTag(rtl::StrToIntDef(Box->Text(), 0));
    RefreshLabText();
}

void TfrmOptionsDays::LabExit(ui::TEdit* Box) {
    std::string text = Box->Text();
    // An empty box becomes 0, 007 becomes 7, and 000 keeps its last zero.
    if (text.empty()) text = "0";
    while (text.size() > 1 && text[0] == '0') text.erase(0, 1);
    if (text != Box->Text()) Box->SetText(text);
    Box->SetTag(rtl::StrToIntDef(Box->Text(), 0));
    RefreshLabText();
}

void TfrmOptionsDays::VisitStep(ui::TEdit* Box, int Delta) {
    bool& entered = EnteredFlag(Box);
    const bool isStart = Box == txtVisitStart;
    // A pending entry replaces the Tag first, and the step is made from there: typing T-10 and
    // clicking up gives -10, then -9.
    if (entered) {
        if (Box->Hint().empty()) Box->SetHint("T");
        int value = RelativeDate(Box->Hint());
        if (value == INVALID_DAYS) {
            Warn(isStart ? "Start Date entry was invalid" : "Stop Date entry was invalid");
            ShowDisplay(Box);
            entered = false;
            return;
        }
        // DateLimits may turn the value into INVALID_DAYS. A stop entry then ends here with its
        // old Tag, whereas a start entry goes on and steps from the old Tag.
        DateLimits(VisitLimit, value);
        if (value != INVALID_DAYS) {
            Box->SetTag(value);
        } else if (!isStart) {
            Box->SetText(Box->Hint());
            ShowDisplay(Box);
            entered = false;
            return;
        }
    }
    FocusOn(Box);
    int value = static_cast<int>(Box->Tag()) + Delta;
    Box->SetText(Box->Hint());
    DateLimits(VisitLimit, value);
    if (value != INVALID_DAYS) Box->SetTag(value);
    ShowDisplay(Box);
    RefreshVisitText();
    // This is a reference to the box's flag, so the next step starts from the Tag and not from the
    // old Hint.
    entered = false;
}

void TfrmOptionsDays::VisitExit(ui::TEdit* Box) {
    // A box emptied by typing counts as today: T-1 stepped up by one gives 0. VisitStep lowers the
    // flag on each way out, so TextExit gets no pending entry after it.
    if (Box->Text().empty()) {
        Box->SetText("T-1");
        Box->SetHint("T-1");
        VisitStep(Box, 1);
    }
    TextExit(Box, EnteredFlag(Box), VisitLimit);
    RefreshVisitText();
}

void TfrmOptionsDays::LabDefaults() {
    txtLabInpatient->SetText(std::to_string(spnLabInpatient->Tag()));
    txtLabOutpatient->SetText(std::to_string(spnLabOutpatient->Tag()));
    // Called directly too, so that Tags and summary are right even if the text already was the
    // default and raised no change event.
    LabChange(txtLabInpatient);
    LabChange(txtLabOutpatient);
}

void TfrmOptionsDays::VisitDefaults() {
    // Uses the constructor's step from one below. It needs the entered flag down, since VisitStep
    // would otherwise overwrite this Tag from Hint.
    txtVisitStart->SetTag(spnVisitStart->Tag() - 1);
    VisitStep(txtVisitStart, 1);
    txtVisitStop->SetTag(spnVisitStop->Tag() - 1);
    VisitStep(txtVisitStop, 1);
}

void TfrmOptionsDays::btnOKClick() {
    // Sends the Tags, not the texts: lab days as the counts shown, visit days signed, with 0 for
    // today. They go out whether or not the user changed them.
    rpcSetDays(static_cast<int>(txtLabInpatient->Tag()), static_cast<int>(txtLabOutpatient->Tag()),
               static_cast<int>(txtVisitStart->Tag()), static_cast<int>(txtVisitStop->Tag()));
    SetModalResult(ui::mrOk);
}

// The constructor has loaded the values already, so the form only needs placing before it shows.
// Saving is done in btnOKClick, and the modal result is not looked at.
void DialogOptionsDays(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    auto form = rtl::CreateUnique<TfrmOptionsDays>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
    actiontype = 0;
}

}  // namespace zelt
