// The infusion dialog's rules that follow the type: the schedule and its day-of-week form, admin
// time and first dose, the additional dose now, infuse-over time, duration or total volume, the
// priority, and the validation when the order is accepted.
#include <algorithm>
#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedIV.h"
#include "orderdialogs/fOtherSchedule.h"
#include "orders/rODMeds.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The exact texts Validate accepts as the frequency of an additive in a continuous order. The
// comparison is case-sensitive, and "See Comments" also requires a comment on the order.
constexpr const char* FreqItems[] = {"1 Bag/Day", "All Bags", "See Comments"};

std::string Upper(const std::string& S) { return rtl::UpperCase(S); }

bool Contains(const std::string& S, const std::string& Part) { return S.find(Part) != std::string::npos; }

// An empty string passes, so a caller that needs at least one digit must test for that itself.
bool AllDigits(const std::string& S) { return S.find_first_not_of("0123456789") == std::string::npos; }

// Returns the whole '^'-separated line, from which callers take the schedule type (piece 3) and
// admin time (piece 4). An index out of range, including -1 for no choice, gives an empty string.
std::string LineAt(const TQBComboBox* Box, int Index) {
    return Index >= 0 && Index < Box->Items()->Count() ? (*Box->Items())[Index] : std::string();
}

// Compares the displayed text without regard to case, and the first match wins. The -1 for no
// match can go straight into SetItemIndex to leave nothing chosen.
int IndexOfName(const TQBComboBox* Box, const std::string& Name) {
    for (int i = 0; i < Box->Items()->Count(); ++i)
        if (rtl::CompareText(Box->DisplayText(i), Name) == 0) return i;
    return -1;
}

// N counts from 1 and a run of spaces separates like a single one: in "for 3 days" word 2 is "3".
// Asking for more words than there are gives an empty string.
std::string Word(const std::string& Text, int N) {
    int n = 0;
    size_t i = 0;
    while (i < Text.size()) {
        while (i < Text.size() && Text[i] == ' ') ++i;
        size_t end = i;
        while (end < Text.size() && Text[end] != ' ') ++end;
        if (end > i && ++n == N) return Text.substr(i, end - i);
        i = end;
    }
    return "";
}

// The number at the start of Text and what follows it.
void SplitNumber(const std::string& Text, std::string& Number, std::string& Rest) {
    // Digits and points are taken up to the first other character, so "500ml" splits into "500"
    // and "ml". Text that starts with anything else gives an empty Number and comes back whole in
    // Rest.
    size_t i = 0;
    while (i < Text.size() && ((Text[i] >= '0' && Text[i] <= '9') || Text[i] == '.')) ++i;
    Number = Text.substr(0, i);
    Rest = Text.substr(i);
}

std::string PlainNumber(const std::string& Text) {
    const double value = ExtractFloat(Text);
    return rtl::FloatToStr(value);
}

}  // namespace

// ---- Type

std::string TfrmODMedIV::IVTypeHelpText() {
    return "Continuous Type:\r\n     IV\u2019s that run at a specified \u201cRate\u201d ( __ml/hr, __mcg/kg/min, etc)\r\n\r\n"
           "Intermittent Type:\r\n     IV\u2019s administered at scheduled intervals (Q4H, QDay) or One-Time only, \r\n"
           "     \u201cover a specified time period\u201d (e.g. \u201cInfuse over 30 min.\u201d).\r\n\r\n"
           "Examples:\r\nContinuous = Infusion/drip\r\nIntermittent = IVP/IVPB";
}

void TfrmODMedIV::lblTypeHelpClick() { InfoBox(IVTypeHelpText(), "Informational Help Text", ui::MB_OK); }

void TfrmODMedIV::cboTypeChange() {
    // Index 1 lays the dialog out for an intermittent order; any other index, including -1, gives
    // the continuous layout.
    FTypeIndexShown = cboType->ItemIndex();
    // The old value of FChanging is kept and put back rather than set to false, so a caller that
    // already suppresses changes stays suppressed. While it is true, handlers that test it return
    // at once, and the whole switch ends in one ControlChange.
    const bool changing = FChanging;
    FChanging = true;
    if (cboType->ItemIndex() == 1) {
        cboSchedule->SetItemIndex(-1);
        lblAdminTime->SetCaption("");
        lblAdminTime->SetVisible(false);
        lblSchedule->SetEnabled(true);
        cboSchedule->SetEnabled(true);
        txtNSS->SetVisible(true);
        chkDoseNow->SetChecked(false);
        chkDoseNow->SetVisible(true);
        chkPRN->SetChecked(false);
        chkPRN->SetEnabled(true);
        lblRate->SetCaption("Infuse Over Time (Optional)");
        cboInfusionTime->SetEnabled(true);
        // "doses" is a unit for intermittent orders only. The lookup prevents a second entry,
        // since RestoreIntermittent may have added it already.
        if (cboDuration->Items()->IndexOf("doses") < 0) cboDuration->Items()->Add("doses");
        lblAddFreq->SetCaption("Additive Frequency");
        // Additives of an intermittent order have no frequency to choose, and Validate checks that
        // column only for continuous orders.
        for (int r = 0; r < grdSelected->RowCount(); ++r)
            if (TIVComponent* c = ComponentAt(r); c && c->Fluid == 'A') grdSelected->SetCells(colAddFreq, r, "N/A");
    } else {
        lblSchedule->SetEnabled(false);
        cboSchedule->SetItemIndex(-1);
        cboSchedule->SetText("");
        cboSchedule->SetEnabled(false);
        txtNSS->SetVisible(false);
        chkPRN->SetChecked(false);
        chkPRN->SetEnabled(false);
        if (chkDoseNow->Visible()) chkDoseNow->SetChecked(false);
        chkDoseNow->SetVisible(false);
        lblRate->SetCaption("Infusion Rate (ml/hr)*");
        cboInfusionTime->SetItemIndex(-1);
        cboInfusionTime->SetText("");
        cboInfusionTime->SetEnabled(false);
        lblAdminTime->SetVisible(false);
        // The guard goes back to the caller's value just for this call. An empty schedule type is
        // not "O", so UpdateDuration only re-enables the duration fields that a type "O" schedule
        // may have locked; it clears nothing.
        FChanging = changing;
        UpdateDuration("");
        FChanging = true;
        const int doses = cboDuration->Items()->IndexOf("doses");
        if (doses >= 0) {
            // A chosen "doses" is deselected and its text cleared before the line is deleted;
            // otherwise the text could stay behind, and Validate refuses it for a continuous
            // order.
            if (cboDuration->ItemIndex() == doses) {
                cboDuration->SetItemIndex(-1);
                cboDuration->SetText("");
            }
            cboDuration->Items()->Delete(doses);
        }
        lblAddFreq->SetCaption("Additive Frequency*");
        // The flag is set only after this test, so the first choice of a type keeps frequencies
        // already in the grid. On a later switch they are blanked, because "N/A" from the
        // intermittent layout is not an accepted frequency.
        if (FIVTypeDefined)
            for (int r = 0; r < grdSelected->RowCount(); ++r)
                if (TIVComponent* c = ComponentAt(r); c && c->Fluid == 'A') grdSelected->SetCells(colAddFreq, r, "");
    }
    FIVTypeDefined = true;
    // The number means minutes or hours in one type and ml/hr in the other, so it must not survive
    // the switch.
    txtRate->SetText("");
    FChanging = changing;
    ControlChange(cboType);
}

// ---- Schedule

void TfrmODMedIV::UpdateDuration(const std::string& SchType) {
    // A schedule of type "O" takes no duration: value and unit are emptied before the fields are
    // locked, so nothing stale remains in a field the user cannot edit. Any other type unlocks
    // them and leaves their contents alone.
    const bool once = SchType == "O";
    if (once) {
        cboDuration->SetItemIndex(-1);
        cboDuration->SetText("");
        txtXDuration->SetText("");
    }
    txtXDuration->SetEnabled(!once);
    cboDuration->SetEnabled(!once);
    lblXDuration->SetEnabled(!once);
}

// Runs the schedule builder and selects what it returns. The combo is emptied first, so cancelling
// leaves no schedule chosen and returns an empty name; callers therefore check ItemIndex
// afterwards.
std::string TfrmODMedIV::CreateOtherSchedule() {
    const bool changing = FChanging;
    FChanging = true;
    cboSchedule->SetItemIndex(-1);
    cboSchedule->SetText("");
    cboSchedule->SetDroppedDown(false);
    std::string built;
    std::string name;
    if (ShowOtherSchedule(built)) {
        name = Piece(built, '^', 1);
        FNSSAdminTime = Piece(built, '^', 2);
        FNSSScheduleType = Piece(built, '^', 3);
        // Length is counted in characters, not bytes. A shorter name is still returned but never
        // put in the list or selected.
        if (rtl::Utf8Length(rtl::Trim(name)) >= 2) {
            // The builder gives name^time^type, while list lines hold the type in piece 3 and the
            // time in piece 4. So "X^0900^P" is stored as "X^^P^0900", the layout
            // loadExpectFirstDose reads. A name already listed is reused.
            if (IndexOfName(cboSchedule, name) < 0)
                cboSchedule->Items()->Add(name + "^^" + FNSSScheduleType + "^" + FNSSAdminTime);
            cboSchedule->SetItemIndex(IndexOfName(cboSchedule, name));
        }
    }
    FChanging = changing;
    return name;
}

void TfrmODMedIV::cboScheduleChange() {
    if (FChanging) return;
    // A duration entered for the previous schedule is dropped. The guard keeps these resets from
    // each triggering an update; the ControlChange at the end covers them together.
    if (txtXDuration->Enabled()) {
        FChanging = true;
        txtXDuration->SetText("");
        cboDuration->SetItemIndex(-1);
        cboDuration->SetText("");
        FChanging = false;
    }
    // "OTHER" is a list entry that launches the builder, not a schedule. After a cancelled builder
    // the index is -1, so the next line leaves the duration fields as they are.
    if (cboSchedule->ItemIndex() >= 0 && rtl::CompareText(cboSchedule->Text(), "OTHER") == 0) CreateOtherSchedule();
    if (cboSchedule->ItemIndex() >= 0) UpdateDuration(ChosenScheduleType());
    ControlChange(cboSchedule);
}

void TfrmODMedIV::cboScheduleClick() {
    if (cboSchedule->ItemIndex() < 0) return;
    if (rtl::CompareText(cboSchedule->Text(), "OTHER") == 0) {
        CreateOtherSchedule();
        if (cboSchedule->ItemIndex() >= 0) UpdateDuration(ChosenScheduleType());
        ControlChange(cboSchedule);
    } else {
        // The admin time and type kept from the builder belong to the schedule built there, so
        // picking an ordinary entry discards them.
        FNSSAdminTime.clear();
        FNSSScheduleType.clear();
    }
}

void TfrmODMedIV::cboScheduleExit() {
    // Typed text that matches no entry is refused here and the focus returned, if the control can
    // take it. The opposite mismatch, an entry still selected under emptied text, is settled by
    // dropping the selection.
    if (cboSchedule->ItemIndex() < 0 && !cboSchedule->Text().empty()) {
        InfoBox("Please select a valid schedule from the list.\r\n\r\nIf you would like to create a Day-of-Week schedule "
                "please select 'OTHER' from the list.",
                "Incorrect Schedule.", ui::MB_OK);
        cboSchedule->SetText("");
        if (FocusableWhenShown(cboSchedule)) SetActiveControl(cboSchedule);
    } else if (cboSchedule->ItemIndex() >= 0 && cboSchedule->Text().empty()) {
        cboSchedule->SetItemIndex(-1);
    }
}

void TfrmODMedIV::txtNSSClick() {
    if (ShowMsg("You can also select \"Other\" from the schedule list to create a day-of-week schedule.\r\nClick OK "
                "to launch schedule builder",
                smiInfo, smbOKCancel) != smrOK)
        return;
    int other = -1;
    // Only a line that is exactly "OTHER" counts. Without one the index stays -1 and
    // cboScheduleClick returns without opening the builder.
    for (int i = 0; i < cboSchedule->Items()->Count() && other < 0; ++i)
        if ((*cboSchedule->Items())[i] == "OTHER") other = i;
    cboSchedule->SetItemIndex(other);
    // The click handler runs the builder, which replaces "OTHER" with the new schedule or with
    // nothing. The change handler after it therefore does not launch the builder again; it clears
    // the old duration and updates the order.
    cboScheduleClick();
    cboScheduleChange();
}

void TfrmODMedIV::chkPRNClick() { ControlChange(chkPRN); }

void TfrmODMedIV::SetSchedule(const std::string& x) {
    cboSchedule->SetItemIndex(-1);
    chkPRN->SetChecked(false);
    // The whole text is tried first, so a listed schedule whose own name contains "PRN" or "@" is
    // taken as it stands, with the PRN box unticked.
    const int exact = IndexOfName(cboSchedule, x);
    if (exact >= 0) {
        cboSchedule->SetItemIndex(exact);
        return;
    }
    // PRN with no named schedule ticks the box alone. Validate accepts an intermittent order
    // without a schedule when that box is ticked.
    if (x == "PRN" || x == " PRN") {
        chkPRN->SetChecked(true);
        return;
    }
    // The new line is selected by name, not position, so if an entry with that name already stands
    // earlier in the list, that earlier one is chosen.
    auto addAndChoose = [this](const std::string& Line) {
        cboSchedule->Items()->Add(Line);
        const std::string name = Piece(Line, '^', 1);
        cboSchedule->SetText(name);
        cboSchedule->SetItemIndex(IndexOfName(cboSchedule, name));
    };
    // Day-of-week schedules read days@rest, where rest is a listed schedule or times. With BID
    // listed as "BID^^C^0900-1700", "MO-WE@BID" is added as "MO-WE@BID^^C^0900-1700" and so
    // inherits its type and admin time.
    if (Contains(x, "@")) {
        const std::string days = Piece(x, '@', 1);
        const std::string rest = Piece(x, '@', 2);
        const int restIndex = IndexOfName(cboSchedule, rest);
        if (restIndex >= 0) {
            addAndChoose(days + "@" + LineAt(cboSchedule, restIndex));
        } else if (!Contains(rest, "PRN")) {
            // When the rest is not listed it serves as the admin time itself: "MO-WE@0900" becomes
            // "MO-WE@0900^^^0900", with an empty type.
            addAndChoose(x + "^^^" + rest);
        } else {
            // A trailing PRN is cut off before the second lookup: "BID PRN" is searched as "BID".
            // Whether or not that is found, the PRN box is ticked and the name added carries no
            // PRN.
            const std::string base = rtl::Trim(rest.substr(0, rest.find("PRN")));
            const int baseIndex = IndexOfName(cboSchedule, base);
            if (baseIndex < 0) {
                chkPRN->SetChecked(true);
                const std::string whole = rtl::Trim(x.substr(0, x.find("PRN")));
                addAndChoose(whole + "^^^" + Piece(whole, '@', 2));
            } else {
                addAndChoose(days + "@" + LineAt(cboSchedule, baseIndex));
                chkPRN->SetChecked(true);
            }
        }
        return;
    }
    if (Contains(x, "PRN")) {
        // "Q4H PRN" selects Q4H and ticks the box. If the part before PRN is not listed, nothing
        // is selected and the box stays unticked.
        const int index = IndexOfName(cboSchedule, rtl::Trim(x.substr(0, x.find("PRN"))));
        if (index >= 0) {
            cboSchedule->SetItemIndex(index);
            chkPRN->SetChecked(true);
        }
    }
}

// Fills the intermittent fields from the saved responses. It repeats the layout steps of
// cboTypeChange instead of calling it; running that handler afterwards would wipe the schedule,
// the dose-now tick and the rate restored here.
void TfrmODMedIV::RestoreIntermittent() {
    lblRate->SetCaption("Infuse Over Time (Optional)");
    lblSchedule->SetEnabled(true);
    cboSchedule->SetEnabled(true);
    if (cboDuration->Items()->IndexOf("doses") < 0) cboDuration->Items()->Add("doses");
    txtNSS->SetVisible(true);
    chkDoseNow->SetVisible(true);
    chkPRN->SetEnabled(true);
    lblAdminTime->SetVisible(true);
    lblAdminTime->SetHint(AdminTimeHelpText());
    // The saved value counts as ticked when it is a positive number or exactly "Y"; other text
    // converts to 0 and leaves the box clear.
    if (const TResponse* now = FResponses->FindResponseByName("NOW", 1))
        chkDoseNow->SetChecked(rtl::StrToIntDef(now->IValue, 0) > 0 || now->IValue == "Y");
    const TResponse* schedule = FResponses->FindResponseByName("SCHEDULE", 1);
    SetSchedule(schedule ? schedule->EValue : "");
    if (FOrdAction == ORDER_EDIT || FOrdAction == ORDER_COPY) {
        // Takes the part before ';' without its first character, so "C123;1" gives "123". The min
        // keeps substr from throwing when FOrderIEN is empty.
        const std::string order = Piece(FOrderIEN, ';', 1).substr(std::min<size_t>(1, FOrderIEN.size()));
        const TResponse* admin = FResponses->FindResponseByName("ADMIN", 1);
        if (admin && !admin->EValue.empty() && cboSchedule->ItemIndex() >= 0 && Patient &&
            !DifferentOrderLocations(order, Patient->Location())) {
            const int i = cboSchedule->ItemIndex();
            std::string line = LineAt(cboSchedule, i);
            // The order's own admin time replaces piece 4 of the selected line, the place
            // loadExpectFirstDose reads it from. This is done only when DifferentOrderLocations
            // reports no difference between the order and the patient's present location.
            line = Piece(line, '^', 1) + "^" + Piece(line, '^', 2) + "^" + Piece(line, '^', 3) + "^" + admin->EValue;
            cboSchedule->Items()->SetStrings(i, line);
            cboSchedule->SetItemIndex(i);
        }
    }
    const TResponse* rate = FResponses->FindResponseByName("RATE", 1);
    std::string text = rate ? rate->EValue : "";
    cboInfusionTime->SetEnabled(true);
    const bool infuseOver = Contains(Upper(text), "INFUSE OVER");
    // "Infuse over " is 12 characters with its space, so "Infuse over 30 Minutes" leaves "30
    // Minutes". The next step sets the unit and removes the 8 characters of " Minutes", leaving
    // "30" for the edit box.
    if (infuseOver) text = text.size() > 12 ? text.substr(12) : "";
    if (Contains(Upper(text), "MINUTE")) {
        cboInfusionTime->SetItemIndex(cboInfusionTime->Items()->IndexOf("Minutes"));
        text = text.size() > 8 ? text.substr(0, text.size() - 8) : "";
    } else if (Contains(Upper(text), "HOUR")) {
        cboInfusionTime->SetItemIndex(cboInfusionTime->Items()->IndexOf("Hours"));
        // Six characters are " Hours" with its space: "2 Hours" becomes "2".
        text = text.size() > 6 ? text.substr(0, text.size() - 6) : "";
    } else if (!text.empty() && !infuseOver && ValidateInfusionRate(text).empty()) {
        // A bare whole number, saved with neither prefix nor unit, is read as minutes. Other text
        // is shown unchanged with no unit chosen.
        cboInfusionTime->SetItemIndex(cboInfusionTime->Items()->IndexOf("Minutes"));
    }
    txtRate->SetText(text);
}

// ---- Admin time, first dose and dose now

void TfrmODMedIV::loadExpectFirstDose() {
    const std::string type = TypeText();
    if (cboSchedule->ItemIndex() < 0) {
        // Without a schedule only a continuous order clears the first-dose line; for the other
        // types the labels stay as they were.
        if (type == "Continuous") {
            lblFirstDose->SetCaption("");
            lblFirstDose->SetVisible(false);
        }
        return;
    }
    const std::string line = LineAt(cboSchedule, cboSchedule->ItemIndex());
    const std::string schType = Piece(line, '^', 3);
    // Admin time and expected first dose are shown only for schedules outside these types and
    // without PRN. The rest go to the end of the method, where both labels are emptied.
    if (type != "Continuous" && schType != "P" && schType != "O" && schType != "OC" && !chkPRN->Checked()) {
        std::string admin = "Admin. Time: ";
        // FAdminTimeText takes precedence over the admin time stored in the list line; "Not
        // Defined" appears when both are empty.
        if (!FAdminTimeText.empty()) admin += FAdminTimeText;
        else if (!Piece(line, '^', 4).empty()) admin += Piece(line, '^', 4);
        else admin = "Admin. Time: Not Defined";
        lblAdminTime->SetCaption(admin);
        lblAdminTime->SetVisible(true);
        DisplayDoseNow(FEvtID < 1);
        if (chkDoseNow->Checked()) {
            lblFirstDose->SetVisible(false);
        } else {
            lblFirstDose->SetVisible(true);
            int additive = 0, solution = 0;
            for (int r = 0; r < grdSelected->RowCount(); ++r)
                if (const TIVComponent* c = ComponentAt(r)) {
                    // The first additive in row order decides which item the first dose is asked
                    // for; the first solution is used only when there is no additive. Zero stands
                    // for none found.
                    if (c->Fluid == 'A' && additive == 0) additive = c->IEN;
                    if (c->Fluid == 'B' && solution == 0) solution = c->IEN;
                }
            const int orderable = additive > 0 ? additive : solution;
            // "Admin. Time: " is 13 characters, so "Admin. Time: 0900-1700" yields "0900-1700".
            // Text that does not begin with a digit, such as "Not Defined", is passed on as empty.
            std::string adminValue = admin.size() > 13 ? admin.substr(13) : "";
            if (adminValue.empty() || adminValue[0] < '0' || adminValue[0] > '9') adminValue.clear();
            const std::string schedule = cboSchedule->Text();
            // LoadAdminInfo is called only when solution, additive, schedule or admin time differs
            // from the last call; otherwise the existing caption is kept. Whoever clears that
            // caption must also change one of these four values, or it will not be filled again.
            if (solution != OSolIEN || additive != OAddIEN || schedule != OSchedule || adminValue != oAdmin) {
                OSolIEN = solution;
                OAddIEN = additive;
                OSchedule = schedule;
                oAdmin = adminValue;
                std::string start, duration;
                double first = 0;
                LoadAdminInfo(";" + schedule, orderable, start, first, duration, adminValue);
                std::string text;
                if (first > 0) {
                    const rtl::TDateTime at = WQDateTimeToDateTime(first);
                    // Whole days are counted from midnight today: 09:00 tomorrow is 1.375 days
                    // away and truncates to 1, while 09:00 today gives 0.
                    const int days = static_cast<int>(std::trunc(at - rtl::Date()));
                    if (days == 0) text = "TODAY " + FormatWQDateTime("(mmm dd, yy) at hh:nn", first);
                    else if (days == 1) text = "TOMORROW " + FormatWQDateTime("(mmm dd, yy) at hh:nn", first);
                    else text = FormatWQDateTime("mmm dd, yy at hh:nn", first);
                    lblFirstDose->SetCaption("Expected First Dose: " + text);
                } else {
                    lblFirstDose->SetCaption(start);
                }
            }
        }
        // With JAWSON set, a label becomes a tab stop only while it is visible and has text, so
        // the focus never lands on an empty one.
        if (JAWSON) {
            lblAdminTime->SetTabStop(lblAdminTime->Visible() && !lblAdminTime->Caption().empty());
            lblFirstDose->SetTabStop(lblFirstDose->Visible() && !lblFirstDose->Caption().empty());
        }
        return;
    }
    for (ui::TStaticText* text : {lblAdminTime, lblFirstDose}) {
        text->SetCaption("");
        text->SetVisible(false);
        text->SetTabStop(false);
    }
    // The caption was just cleared, so the remembered schedule must no longer match. With PRN
    // ticked on BID it becomes "BID PRN"; unticking the box compares that with "BID" and loads the
    // first dose again.
    OSchedule = Piece(line, '^', 1);
    if (chkPRN->Checked() && OSchedule.rfind("PRN", 0) != 0) OSchedule += " PRN";
    // The extra dose can still be offered here for PRN schedules and types "P" and "OC", but not
    // for a continuous order, type "O" or an FEvtID of 1 or more.
    DisplayDoseNow(type != "Continuous" && schType != "O" && FEvtID < 1);
}

void TfrmODMedIV::DisplayDoseNow(bool Status) {
    // A positive FEvtID overrides whatever the caller asks for.
    if (FEvtID > 0) Status = false;
    if (!Status) {
        // The box is unticked before it is hidden, so no invisible tick stays behind. FChanging
        // keeps chkDoseNowClick from treating this as a user's click.
        if (chkDoseNow->Visible() && chkDoseNow->Checked()) {
            const bool changing = FChanging;
            FChanging = true;
            chkDoseNow->SetChecked(false);
            FChanging = changing;
        }
        chkDoseNow->SetVisible(false);
    } else {
        chkDoseNow->SetVisible(true);
    }
}

void TfrmODMedIV::chkDoseNowClick() {
    if (FChanging) return;
    if (chkDoseNow->Checked()) {
        std::string text;
        const std::string schedule = cboSchedule->Text();
        if (schedule.empty()) {
            text = "By checking the \"Give additional dose now\" box, you have actually entered a new order with the "
                   "schedule \"NOW\" in addition to the one you are placing for the same medication.\r\rDo you want to "
                   "continue?";
        } else {
            // The selected text of the priority combo is preferred; with nothing selected, the
            // whole text is shown in the warning.
            const std::string p = cboPriority->SelText().empty() ? cboPriority->Text() : cboPriority->SelText();
            text = "By checking the \"Give additional dose now\" box, you have actually entered two orders for the same "
                   "medication.\r\rThe first order's administrative schedule is \"NOW\" and a priority of \"" +
                   p + "\"\rThe second order's administrative schedule is \"" + schedule + "\" and a priority of \"" + p +
                   "\"\r\rDo you want to continue?";
        }
        if (InfoBox(text, "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDCANCEL) {
            // Declining removes the tick silently and returns before ControlChange, so the order
            // is not updated. Only ticking asks the question; unticking goes straight to the
            // update.
            FChanging = true;
            chkDoseNow->SetChecked(false);
            FChanging = false;
            return;
        }
    }
    ControlChange(chkDoseNow);
}

// ---- Infuse-over time

std::string TfrmODMedIV::ValidateInfusionRate(const std::string& Rate) {
    // Returns a message, or an empty string when the value is acceptable. The point is tested
    // first so that "1.5" gets its own message rather than the general one. "05" and a plain "0"
    // fail the last test, while an empty value passes and is left to Validate.
    if (Contains(Rate, ".")) return "Infuse Over Time can only be a whole number";
    if (!AllDigits(Rate)) return "The Infusion time can only be a whole number";
    if (!Rate.empty() && Rate[0] == '0') return "Infuse Over Time cannot start with a zero.";
    return "";
}

void TfrmODMedIV::cboInfusionTimeEnter() { FOriginalInfusionType = cboInfusionTime->ItemIndex(); }

void TfrmODMedIV::cboInfusionTimeChange() {
    if (FChanging) return;
    const int index = cboInfusionTime->ItemIndex();
    // -1 means no unit was chosen on entry: a number typed first is kept and simply gets its unit.
    // Typing 30 and then choosing Minutes keeps 30, but changing to Hours afterwards clears it,
    // because the number was meant for the other unit.
    if (FOriginalInfusionType == -1) {
        FOriginalInfusionType = index;
    } else if (index != FOriginalInfusionType) {
        FChanging = true;
        txtRate->SetText("");
        FChanging = false;
        FOriginalInfusionType = index;
    }
    ControlChange(cboInfusionTime);
}

void TfrmODMedIV::txtRateChange() { ControlChange(txtRate); }

// ---- Duration or total volume

void TfrmODMedIV::cboDurationEnter() { FOriginalDurationType = cboDuration->ItemIndex(); }

void TfrmODMedIV::cboDurationChange() {
    if (FChanging) return;
    const std::string typed = cboDuration->Text();
    if (!typed.empty()) {
        // Typed text is treated as a prefix, without regard to case, and completed only if a
        // single entry fits. With both days and doses listed, "d" selects nothing and "da" selects
        // days.
        int found = -1, matches = 0;
        for (int i = 0; i < cboDuration->Items()->Count(); ++i)
            if (rtl::CompareText((*cboDuration->Items())[i].substr(0, typed.size()), typed) == 0) {
                found = i;
                ++matches;
            }
        if (matches == 1 && cboDuration->ItemIndex() != found) {
            FChanging = true;
            cboDuration->SetItemIndex(found);
            FChanging = false;
        }
    }
    const int index = cboDuration->ItemIndex();
    // Works as for the infusion time: a first unit keeps the typed value, a switch from one unit
    // to another clears it.
    if (FOriginalDurationType == -1) {
        FOriginalDurationType = index;
    } else if (index != FOriginalDurationType) {
        FChanging = true;
        txtXDuration->SetText("");
        FChanging = false;
        FOriginalDurationType = index;
    }
    ControlChange(cboDuration);
}

void TfrmODMedIV::txtXDurationChange() { ControlChange(txtXDuration); }

void TfrmODMedIV::txtXDurationExit() {
    const std::string text = txtXDuration->Text();
    // Text that is not a number converts to 0 and is refused together with negative and
    // vanishingly small values. A plain "0" is let through here and reported by Validate as
    // starting with a zero.
    if (!text.empty() && text != "0" && rtl::StrToFloatDef(text, 0) < 0.0001) {
        ShowMsg("Can not save order.\r\nReason: Invalid Duration or Total Volume!", smiNone, smbOK);
        txtXDuration->SetText("");
        if (FocusableWhenShown(txtXDuration)) SetActiveControl(txtXDuration);
        return;
    }
    ControlChange(txtXDuration);
}

void TfrmODMedIV::SetLimitationControl(const std::string& aValue) {
    std::string value, unit;
    const std::string lower = rtl::LowerCase(aValue);
    // "for a total of 10 doses" has its number in the fifth word.
    if (Contains(lower, "dose")) {
        value = Word(aValue, 5);
        unit = "doses";
    }
    // "for 3 days" gives 3 and days. The dose phrase also begins with "f", so it is excluded here
    // to keep its values.
    if (!aValue.empty() && (aValue[0] == 'f' || aValue[0] == 'F') && !Contains(lower, "dose")) {
        value = Word(aValue, 2);
        unit = Word(aValue, 3);
    }
    // In a phrase such as "with total volume 500ml" the fourth word holds both parts and is split
    // into 500 and ml.
    if (!aValue.empty() && (aValue[0] == 'w' || aValue[0] == 'W')) {
        const std::string word = Word(aValue, 4);
        std::string number, rest;
        SplitNumber(word, number, rest);
        value = PlainNumber(number);
        unit = rest;
    }
    // Short forms such as "3D" become 3 and days. This branch comes last and overrides the dose
    // branch, so "10 doses", which has no fifth word, still ends up as 10 and doses.
    if (!aValue.empty() && aValue[0] >= '0' && aValue[0] <= '9') {
        std::string text = aValue;
        if (text[0] == '0') text.erase(0, 1);
        std::string number, rest;
        SplitNumber(text, number, rest);
        value = number;
        unit = rtl::Trim(rest);
        if (Upper(unit) == "D") unit = "days";
        else if (Upper(unit) == "H") unit = "hours";
        else if (Upper(unit) == "ML") unit = "ml";
    }
    // A phrase that fits none of the forms leaves both fields untouched.
    if (value.empty() || unit.empty()) return;
    txtXDuration->SetText(value);
    if (Upper(rtl::Trim(unit)) == "CC") unit = "ml";
    cboDuration->SetText(unit);
    cboDuration->SetItemIndex(cboDuration->Items()->IndexOf(unit));
}

// ---- Priority

void TfrmODMedIV::cboPriorityChange() { ControlChange(cboPriority); }

void TfrmODMedIV::cboPriorityExit() {
    if (!cboPriority->Text().empty()) return;
    InfoBox("Priority must have a value assigned to it", "Warning", ui::MB_OK);
    if (FocusableWhenShown(cboPriority)) SetActiveControl(cboPriority);
}

// ---- Validation

void TfrmODMedIV::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    // Messages are collected one per line, so the user sees several problems at once. Some checks
    // below return early, and then the later ones are not reported in that pass.
    auto set = [&AnErrMsg](const std::string& Msg) {
        if (!AnErrMsg.empty()) AnErrMsg += "\r\n";
        AnErrMsg += Msg;
    };
    const int rows = grdSelected->RowCount();
    // 1. the same item twice
    for (int r = 0; r < rows; ++r) {
        // Items are compared by IEN alone, so the same item as solution and as additive also
        // counts. Each row stops at its first later copy: three equal rows give two messages.
        const TIVComponent* a = ComponentAt(r);
        if (!a) continue;
        for (int k = r + 1; k < rows; ++k)
            if (const TIVComponent* b = ComponentAt(k); b && b->IEN == a->IEN) {
                set("Duplicate Orderable Items included for " + b->Name + ".");
                break;
            }
    }
    const std::string type = MixedCase(cboType->Text());
    const bool noType = cboType->ItemIndex() < 0;
    bool hasSolution = false;
    for (int r = 0; r < rows; ++r)
        if (const TIVComponent* c = ComponentAt(r); c && c->Fluid == 'B') hasSolution = true;
    // 2. a continuous infusion runs on a solution
    if (!hasSolution && (noType || type == "Continuous")) set("A solution must be selected.");
    // 3. each component
    const std::string comment = memComments->Lines()->Text();
    for (int r = 0; r < rows; ++r) {
        const TIVComponent* c = ComponentAt(r);
        if (!c) continue;
        // The check uses the text in the grid cell, not the component's Amount field. Text that is
        // not a number counts as 0 and is refused.
        const std::string amount = grdSelected->Cells(colAmount, r);
        if (amount.empty() || rtl::StrToFloatDef(amount, 0) == 0)
            set("A valid strength or volume must be entered for " + c->Name);
        if (grdSelected->Cells(colUnits, r).empty()) set("Units must be entered for " + c->Name);
        // "0.5" passes, while ".5" has nothing before the point and ends validation at once.
        if (c->Fluid == 'A' && Contains(amount, ".")) {
            const std::string before = amount.substr(0, amount.find('.'));
            if (before.empty() || !AllDigits(before)) {
                set(c->Name + "this additive must start with a leading numeric value");
                return;
            }
        }
        if (c->Fluid == 'A' && type == "Continuous") {
            const std::string freq = grdSelected->Cells(colAddFreq, r);
            if (std::find(std::begin(FreqItems), std::end(FreqItems), freq) == std::end(FreqItems))
                set("A valid additive frequency must be entered for " + c->Name);
            // A memo holding only a line break counts as having no comment.
            if (freq == "See Comments" && (comment.empty() || comment == "\r\n" || comment == "\n"))
                set("\"See Comments\" entered for additive " + c->Name + " no comments defined for this order.");
        }
    }
    // 4 to 8
    if (Contains(comment, "^")) set("Comments cannot contain a \"^\".");
    // This must come before the duration is read below: a schedule of type "O" empties the
    // duration fields, which are then judged as empty.
    if (cboSchedule->ItemIndex() >= 0) UpdateDuration(ChosenScheduleType());
    if (cboPriority->Text().empty()) set("Priority is required");
    if (cboRoute->ItemIndex() < 0 && !cboRoute->Text().empty()) set("Route cannot be free-text");
    // "OTHER" is an entry in the route list but not a route that can be ordered.
    if (cboRoute->ItemIndex() >= 0 && cboRoute->DisplayText(cboRoute->ItemIndex()) == "OTHER")
        set("A valid route must be selected");
    if (cboRoute->Text().empty()) set("Route is required");
    const std::string duration = txtXDuration->Text();
    const std::string durationUnit = cboDuration->Text();
    // Value and unit belong together: each is refused without the other, and the unit must be an
    // entry of the list.
    const bool unitIsItem = cboDuration->Items()->IndexOf(durationUnit) >= 0;
    if (!duration.empty() && !unitIsItem) set("A valid duration type is required");
    if (duration.empty() && unitIsItem) set("Cannot have a duration type without a duration value");
    // 9. the rest follows the type
    if (noType) {
        set("IV Type is required");
        return;
    }
    if (type == "Intermittent") {
        const std::string rate = txtRate->Text();
        const std::string unit = cboInfusionTime->Text();
        // Infuse-over time is optional, but the number and its unit must both be given or both be
        // blank.
        if (cboInfusionTime->ItemIndex() < 0 && !rate.empty())
            set("Invalid Unit of Time, select either \"Minutes\" or \"Hours\" for the Infusion Length");
        if (rate.empty() && cboInfusionTime->ItemIndex() >= 0)
            set("An Infusion length must be entered or the Unit of Time for the Infuse Over Time field needs to be "
                "cleared out.");
        if (!rate.empty()) {
            const std::string message = ValidateInfusionRate(rate);
            if (!message.empty()) set(message);
            // The limits are by length: up to 9999 minutes or 99 hours.
            if (unit == "Minutes" && rtl::Utf8Length(rate) > 4)
                set("Infuse Over Time cannot exceed 4 spaces for Minutes");
            if (unit == "Hours" && rtl::Utf8Length(rate) > 2) set("Infuse Over Time cannot exceed 2 spaces for Hours");
        }
        if (cboSchedule->ItemIndex() < 0 && cboSchedule->Text().empty() && !chkPRN->Checked()) {
            set("A schedule is required for an intermittent order.");
        } else if (cboSchedule->ItemIndex() >= 0 && cboSchedule->Text().empty()) {
            // The text was erased while an entry stayed selected; the selection is dropped so that
            // the combo really is empty. Here a ticked PRN box does not excuse the missing
            // schedule.
            cboSchedule->SetItemIndex(-1);
            set("A schedule is required for an intermittent order.");
        } else if (cboSchedule->ItemIndex() < 0 && !cboSchedule->Text().empty()) {
            set("Unable to resolve non-standard schedule.");
        }
    }
    if (type == "Continuous") {
        const std::string fourDigits =
            "Infusion rate can only be up to 4 digits long or\r\nInfusion rate must be # ml/hr or text@labels per day";
        if (txtRate->Text().empty()) {
            set("An infusion rate must be entered.");
        } else {
            // Two forms are accepted: a number, or text@labels with one or two characters after
            // the "@". "Titrate@2" passes; "Titrate@123" is emptied here and reported below.
            std::string x = rtl::Trim(txtRate->Text());
            const bool at = Contains(x, "@");
            if (at) {
                const std::string labels = Piece(x, '@', 2);
                if (labels.empty() || labels.size() > 2) x.clear();
            }
            // Only whole numbers are held to this, so "0.5" is allowed.
            if (!at && !Contains(x, ".") && txtRate->Text()[0] == '0') set("Infusion Rate cannot start with a zero.");
            if (!at && Contains(x, ".")) {
                if (Piece(x, '.', 1).empty()) set("Infusion Rate required a leading numeric value");
                if (Piece(x, '.', 2).size() > 1) set("Infusion Rate cannot exceed one decimal place");
            }
            // The point counts among the four characters: "12.5" passes and "125.5" does not.
            // Returning here skips the RATE update and the duration checks.
            if (!at && (rtl::Utf8Length(x) > 4 || x.find_first_not_of("0123456789.") != std::string::npos)) {
                set(fourDigits);
                return;
            }
            if (!x.empty()) {
                // Validation also writes the order: a plain "125" is stored as "125 ml/hr", while
                // the "@" form is stored as typed.
                if (!at && !Contains(x, "ml/hr")) x += " ml/hr";
                FResponses->Update("RATE", 1, x, x);
            } else {
                set(fourDigits);
            }
        }
        if (cboDuration->Text() == "doses") set("Continuous Orders cannot have \"doses\" as a duration type");
    }
    // 12. duration
    if (!duration.empty() || !AnErrMsg.empty()) {
        const std::string unit = cboDuration->Text();
        if (!duration.empty() && duration[0] != '.') {
            // Volumes in ml may have four digits, other counted units two: 9999 ml, but 99 days.
            // Doses are not counted here and have their own range below.
            const size_t limit = unit == "ml" ? 4 : 2;
            const bool counted = unit == "days" || unit == "hours" || unit == "ml" || (unit == "L" && !Contains(duration, "."));
            if (static_cast<size_t>(rtl::Utf8Length(duration)) > limit && counted)
                set("Duration for " + unit + " cannot be greater than " + std::to_string(limit) + " digits.");
        }
        if (Contains(duration, ".")) set("Invalid Duration, please enter a whole numbers for a duration.");
        else if (!duration.empty() && duration[0] == '0') set("Duration cannot start with a zero.");
        if (unit == "doses" && !duration.empty()) {
            // Nine digits at most keeps the conversion below from overflowing and anything but
            // digits from reaching it. 2000000 is still accepted, 2000001 is not.
            if (!AllDigits(duration) || duration.size() > 9) {
                set("Duration with a unit of \"doses\" must be a whole number between 0 and 2000000");
            } else {
                const long long doses = std::stoll(duration);
                if (doses < 0 || doses > 2000000)
                    set("Duration with a unit of \"doses\" must be greater then 0 and less then 2000000");
            }
        }
    }
}

}  // namespace zelt
