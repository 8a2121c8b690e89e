// "Default Settings For Available ZELT Reports".
#include "options/fOptionsReportsDefault.h"

#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/fReportPage.h"
#include "reports/fReports.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

// Edits one start date, stop date and maximum that are then applied to the reports together. The
// constructor loads the current values as day offsets and keeps them as the baseline (sDate,
// eDate, maxOcurs, FMaxChanged), against which OK detects changes and to which a declined question
// returns. Leaving a box checks it and refreshes the summary text. Both OK and "Use Defaults" ask
// first, then store the values, activate them and reload the reports page, in that order. The
// helpers for relative days, date text and page reloading also serve the page for individual
// reports.
constexpr const char* Instruction =
    "Click dots in boxes to set start and end dates. You can also input values directly.";
constexpr const char* InvalidMax = "Invalid value of max occurences";

void Warn(const std::string& Text) { InfoBox(Text, "Warning", ui::MB_OK | ui::MB_ICONWARNING); }

bool PositiveNumber(const std::string& Text, int& Value) { return rtl::TryStrToInt(Text, Value) && Value > 0; }

}  // namespace

// Drops the leading letter and reads the rest as a signed number: "T-7" gives -7, and a bare "T"
// gives 0. Text that is not a number gives 0 as well. The test for empty text is needed because
// substr(1) on an empty string throws.
int RelativeDays(const std::string& Relative) {
    return Relative.empty() ? 0 : rtl::StrToIntDef(Relative.substr(1), 0);
}

// Turns an offset into a calendar date counted from today: -7 gives the date a week ago.
std::string ReportDateText(int Days) { return FormatWQDateTime(ReportDateFormat, WQDateTimeOffsetBy(WQToday(), Days)); }

void ReloadReportPage(TfrmReportPage* Page) {
    if (!Page) return;
    Page->LoadTreeView();
    // An empty tree has no first node, so nothing is selected then. The click handler is called in
    // either case, to make the page show what belongs to the selection.
    if (ui::TTreeNode* first = Page->tvReports->Items()->GetFirstNode()) Page->tvReports->SetSelected(first);
    Page->tvReportsClick(Page->tvReports);
}

TfrmOptionsReportsDefault::TfrmOptionsReportsDefault(rtl::TComponent* AOwner, bool AEditRight)
    : TfrmBase508Form(AOwner), FEditRight(AEditRight) {
    SetName("frmOptionsReportsDefault");
    SetCaption("Default Settings For Available ZELT Reports");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(440, 210);
    auto label = [this](const char* Name, int Left, int Top, const char* Text) {
        Place<ui::TLabel>(this, this, Name, Left, Top, 70, 16)->SetCaption(Text);
    };
    label("lblStart", 8, 12, "Start Date:");
    odbStart = Place<TQBDateBox>(this, this, "odbStart", 80, 10, 110, 21);
    odbStart->SetDateOnly(true);
    odbStart->SetCaption("Start Date");
    label("lblStop", 200, 12, "Stop Date:");
    odbStop = Place<TQBDateBox>(this, this, "odbStop", 272, 10, 110, 21);
    odbStop->SetDateOnly(true);
    odbStop->SetCaption("Stop Date");
    label("lblMax", 8, 44, "Max:");
    edtMax = Place<ui::TEdit>(this, this, "edtMax", 80, 42, 60, 21);
    memDefault = Place<ui::TMemo>(this, this, "memDefault", 8, 74, 424, 90);
    memDefault->SetReadOnly(true);
    memDefault->SetTabStop(false);
    btnOK = Place<ui::TButton>(this, this, "btnOK", 196, 176, 75, 25);
    btnOK->SetCaption("OK");
    btnDefault = Place<ui::TButton>(this, this, "btnDefault", 277, 176, 75, 25);
    btnDefault->SetCaption("Use Defaults");
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 358, 176, 75, 25);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    for (TQBDateBox* box : {odbStart, odbStop}) {
        box->OnKeyDown = [this, box](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key == ui::VK_RETURN) {
                Key = 0;
                SelectNext(box, true, true);
            } else if (Key == ui::VK_ESCAPE) {
                Key = 0;
                btnCancel->Click();
            }
        };
        box->OnClick = [box](rtl::TObject*) { box->SelectAll(); };
    }
    odbStart->OnExit = [this](rtl::TObject*) { odbStartExit(); };
    odbStop->OnExit = [this](rtl::TObject*) { odbStopExit(); };
    edtMax->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) {
            Key = 0;
            SelectNext(edtMax, true, true);
        }
    };
    edtMax->OnClick = [this](rtl::TObject*) { edtMax->SelectAll(); };
    // Also fires when code sets the text, so the places that load or restore the maximum must
    // clear the flag afterwards.
    edtMax->OnChange = [this](rtl::TObject*) { FMaxChanged = true; };
    edtMax->OnExit = [this](rtl::TObject*) { edtMaxExit(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnDefault->OnClick = [this](rtl::TObject*) { btnDefaultClick(); };

    rpcGetDefaultReportsSetting(startDate, endDate, maxOcurs);
    odbStart->SetText(ReportDateText(startDate));
    // Read back from the box rather than from the offset, because OK later compares the box's text
    // with this string.
    sDate = odbStart->Text();
    odbStop->SetText(ReportDateText(endDate));
    eDate = odbStop->Text();
    // A maximum of zero means there is none to show, and the box stays empty.
    if (maxOcurs != 0) edtMax->SetText(std::to_string(maxOcurs));
    FMaxChanged = false;
    memDefault->SetText(Instruction);
    btnCancel->SetCaption("Cancel");
    // The viewing mode removes the date checks and the box's own key handling, and leaves only the
    // Close button. It comes last, since it overrides handlers and texts set above.
    if (!FEditRight) {
        memDefault->SetText("Settings can only be viewed (no editing provided).");
        btnDefault->SetVisible(false);
        btnOK->SetVisible(false);
        btnCancel->SetCaption("Close");
        for (TQBDateBox* box : {odbStart, odbStop}) {
            box->SetReadOnly(true);
            box->SetEnabled(false);
            box->OnExit = nullptr;
            box->OnKeyDown = nullptr;
        }
        edtMax->SetReadOnly(true);
    }
}

// Common end of a failed date check: message, replacement text, then focus back in the box with
// everything selected, so that typing overwrites it.
void TfrmOptionsReportsDefault::Refused(TQBDateBox* Box, const std::string& Message, const std::string& Text) {
    Warn(Message);
    Box->SetText(Text);
    FocusOn(Box);
    Box->SelectAll();
}

void TfrmOptionsReportsDefault::odbStartExit() {
    std::string error;
    if (!odbStart->Text().empty()) odbStart->Validate(error);
    // Empty text skips Validate but is refused just the same, and the date from the last baseline
    // comes back.
    if (odbStart->Text().empty() || !error.empty()) {
        Refused(odbStart, "The start date is not valid.", sDate);
        return;
    }
    // Compares days from today; the same day for both is allowed. A start of -3 with a stop of -5
    // is refused since -5 < -3, and the start box takes the stop date.
    if (RelativeDays(odbStop->RelativeTime()) < RelativeDays(odbStart->RelativeTime())) {
        Refused(odbStart, "The start date must not be after the stop date.", odbStop->Text());
        return;
    }
    // Rewrites the input in the format used for the baseline. A relative entry that means the same
    // day as before then equals sDate, and OK sees no change.
    odbStart->SetText(FormatWQDateTime(ReportDateFormat, odbStart->WQDateTime()));
    UpdateText();
}

void TfrmOptionsReportsDefault::odbStopExit() {
    std::string error;
    if (!odbStop->Text().empty()) odbStop->Validate(error);
    if (odbStop->Text().empty() || !error.empty()) {
        Refused(odbStop, "The stop date is not valid.", eDate);
        return;
    }
    if (RelativeDays(odbStop->RelativeTime()) < RelativeDays(odbStart->RelativeTime())) {
        Refused(odbStop, "The stop date must not be earlier than start date.", odbStart->Text());
        return;
    }
    odbStop->SetText(FormatWQDateTime(ReportDateFormat, odbStop->WQDateTime()));
    UpdateText();
}

void TfrmOptionsReportsDefault::edtMaxExit() {
    // Passing through the box without typing causes neither a warning nor a refresh.
    if (!FMaxChanged) return;
    int value = 0;
    if (edtMax->Text().empty()) {
        Warn(InvalidMax);
        // An emptied box gets 100, whereas text that is not a positive number gets the last stored
        // maximum.
        edtMax->SetText("100");
    } else if (!PositiveNumber(edtMax->Text(), value)) {
        Warn(InvalidMax);
        edtMax->SetText(std::to_string(maxOcurs));
    }
    UpdateText();
}

void TfrmOptionsReportsDefault::UpdateText() {
    memDefault->SetText(
        "All of the ZELT reports except for Health Summary reports will be displayed on the ZELT Reports tab from "
        "start date: " +
        FormatWQDateTime(ReportDateFormat, odbStart->WQDateTime()) +
        " to end date: " + FormatWQDateTime(ReportDateFormat, odbStop->WQDateTime()) + ".");
}

// Builds the start;stop;max string for the host from the boxes, with the dates relative to today,
// so the boxes must hold the final values when it is called.
std::string TfrmOptionsReportsDefault::Value() const {
    return odbStart->RelativeTime() + ";" + odbStop->RelativeTime() + ";" + edtMax->Text();
}

std::string TfrmOptionsReportsDefault::Confirmation(const std::string& FirstLine) const {
    return FirstLine + "\r\r Start date: " + odbStart->Text() + "\r End date: " + odbStop->Text() +
           "\r Max occurences: " + edtMax->Text() +
           "\r\r Click Yes, all of the ZELT reports except for health summary reports will have these same settings.";
}

void TfrmOptionsReportsDefault::btnOKClick() {
    // Nothing differs from the baseline, so the page closes without a question or a call to the
    // host.
    if (odbStart->Text() == sDate && odbStop->Text() == eDate && !FMaxChanged) {
        SetModalResult(ui::mrOk);
        return;
    }
    if (odbStart->Text().empty() || odbStop->Text().empty() || edtMax->Text().empty()) {
        InfoBox("You have to fill out each box, don't leave blank!", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // Taken before the question is asked, from the same boxes that the question quotes.
    const std::string value = Value();
    if (InfoBox(Confirmation("Do you really want to change all of the reports settings to the specified values as "
                             "following?"),
                "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
        rpcSetDefaultReportsSetting(value);
        rpcActiveDefaultSetting();
        ReloadReportPage(frmReports);
        SetModalResult(ui::mrOk);
    } else {
        // On No the page stays open with the baseline values. The flag is cleared last, because
        // setting the maximum raises it.
        odbStart->SetText(sDate);
        odbStop->SetText(eDate);
        edtMax->SetText(maxOcurs != 0 ? std::to_string(maxOcurs) : std::string());
        FMaxChanged = false;
    }
}

void TfrmOptionsReportsDefault::btnDefaultClick() {
    int start = 0, stop = 0, max = 0;
    std::string message;
    rpcRetrieveDefaultSetting(start, stop, max, message);
    // The host's answer that there is nothing to fall back to; the boxes and the stored settings
    // stay as they are.
    if (message == "NODEFAULT") {
        InfoBox("No default report settings are available", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    const std::string startText = ReportDateText(start), stopText = ReportDateText(stop);
    const std::string question = "Do you really want to change all of the reports settings to the default values as "
                                 "following?\r\r Start date: " +
                                 startText + "\r End date: " + stopText + "\r Max occurences: " + std::to_string(max) +
                                 "\r\r Click Yes, all of the ZELT reports except for health summary reports will have "
                                 "these same settings.";
    if (InfoBox(question, "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    // Reached only after Yes. The user's own settings are deleted first, and the boxes must be
    // filled before Value() is called, because it reads them.
    rpcDeleteUserLevelReportsSetting();
    odbStart->SetText(startText);
    odbStop->SetText(stopText);
    edtMax->SetText(std::to_string(max));
    rpcSetDefaultReportsSetting(Value());
    rpcActiveDefaultSetting();
    // The defaults become the new baseline, so pressing OK straight afterwards closes the page
    // without asking again.
    sDate = startText;
    eDate = stopText;
    startDate = start;
    endDate = stop;
    maxOcurs = max;
    FMaxChanged = false;
    UpdateText();
    ReloadReportPage(frmReports);
}

void DialogOptionsHSDefault(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    // A missing user counts as having no edit right, which opens the page for viewing only.
    auto form = rtl::CreateUnique<TfrmOptionsReportsDefault>(nullptr, User && User->ToolsRptEdit());
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
}

}  // namespace zelt
