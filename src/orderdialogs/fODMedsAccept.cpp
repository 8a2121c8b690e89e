// The medication dialog's recalculation after a change (outpatient days supply, quantity and
// refills; inpatient administration times and the expected first dose), the dose-now box, the
// schedule rules and the day-of-week builder's hooks, accepting the order and validating it.
#include <algorithm>
#include <cctype>

#include "accessibility/QZProcesses.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMeds.h"
#include "orderdialogs/fOtherSchedule.h"
#include "orders/rODBase.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";

std::string Upper(const std::string& S) { return rtl::UpperCase(S); }
// Text without a tab comes back whole, since substr accepts npos as its length. Grid cells and the
// dosage box can carry more data after a tab, so comparisons and emptiness tests go through here
// first.
std::string BeforeTab(const std::string& S) { return S.substr(0, S.find('\t')); }
// An empty Part counts as not found, whereas std::string::find alone would report a match at
// position 0.
bool Contains(const std::string& S, const std::string& Part) { return !Part.empty() && S.find(Part) != std::string::npos; }

// Whole values are written without a decimal part, so 30.0 becomes "30" while 2.5 goes through
// FloatToStr.
std::string NumberText(double Value) {
    if (Value == static_cast<double>(static_cast<long long>(Value))) return std::to_string(static_cast<long long>(Value));
    return rtl::FloatToStr(Value);
}

// The digits at the start of a text as a number, 0 when it starts with none.
int LeadingNumber(const std::string& S) {
    // Stopping after nine digits keeps the result at 999999999 or less, which std::stoi can hold
    // in an int. "12 tabs" gives 12, and "1234567890" gives 123456789.
    size_t n = 0;
    while (n < S.size() && n < 9 && std::isdigit(static_cast<unsigned char>(S[n]))) ++n;
    return n == 0 ? 0 : std::stoi(S.substr(0, n));
}

// Stricter than LeadingNumber: an empty text, a sign, a decimal point or a blank makes it false,
// so "30" passes and "30 days" does not.
bool IsWholeNumber(const std::string& S) {
    return !S.empty() && std::all_of(S.begin(), S.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The line break goes between messages, so the first one starts the text without a blank line
// above it.
void AddMessage(std::string& AnErrMsg, const std::string& Message) {
    if (!AnErrMsg.empty()) AnErrMsg += CRLF;
    AnErrMsg += Message;
}

// An order released by an event (admission, discharge, transfer...): its first dose is not known.
bool IsDelayedEvent(int EventID, char EventType) {
    return EventID > 0 || (EventType != '\0' && std::string("ADMOT").find(EventType) != std::string::npos);
}

}  // namespace

// The tests are independent, so one schedule can collect several messages. The empty text is
// turned away first because the tests below read Schedule[0]. The caller supplies the wording for
// Q0.
void AddMalformedScheduleMessages(std::string& AnErrMsg, const std::string& Schedule, const std::string& Q0Message) {
    if (Schedule.empty()) return;
    const size_t blank = Schedule.find(' ');
    if (Contains(Schedule, "\"")) AddMessage(AnErrMsg, "Schedule must not have quotemarks in it.");
    if (Schedule[0] == '-') AddMessage(AnErrMsg, "Schedule must not have a dash at the beginning.");
    // Looks for a second blank anywhere, and a leading one counts. " Q4H PRN" has blanks at 0 and
    // 4, so it gets this message and the one about leading spaces.
    if (blank != std::string::npos && Schedule.find(' ', blank + 1) != std::string::npos)
        AddMessage(AnErrMsg, "Schedule must have only one space in it.");
    if (rtl::Utf8Length(Schedule) > 70) AddMessage(AnErrMsg, "Schedule must be less than 70 characters.");
    // Catches a PRN split by a stray blank, as in "Q4H PR N". The search is case-sensitive, and an
    // unsplit "Q4H PRN" does not match.
    if (Contains(Schedule, "P RN") || Contains(Schedule, "PR N"))
        AddMessage(AnErrMsg, "Schedule cannot include PRN - use Comments to enter PRN.");
    if (Contains(Schedule, "Q0")) AddMessage(AnErrMsg, Q0Message);
    if (Schedule[0] == ' ') AddMessage(AnErrMsg, "Schedule may not have leading spaces.");
}

// ---- The change timer

void TfrmODMeds::UpdateRelated(bool DelayUpdate) {
    // With DelayUpdate the timer is switched off and on again, so a recalculation already waiting
    // is replaced rather than doubled. Without it the handler runs at once, before this method
    // returns.
    timCheckChanges->SetEnabled(false);
    if (DelayUpdate) timCheckChanges->SetEnabled(true);
    else timCheckChangesTimer();
}

// The enabled timer is itself the record that a recalculation is owed; there is no separate flag
// to keep in step.
bool TfrmODMeds::ChangesPending() const { return timCheckChanges->Enabled(); }

void TfrmODMeds::timCheckChangesTimer() {
    // Makes the timer fire once per arming. It is switched off even when the next line returns, so
    // a recalculation that falls due while loading or aborting is dropped and not retried.
    timCheckChanges->SetEnabled(false);
    if (FLoading || FAbortOrder || MedIEN() <= 0) return;
    // built again only when something changed since the change that armed the timer built them
    if (!ResponsesCurrent()) ControlChange(timCheckChanges);
    // Texts written below would otherwise come back through change handlers as if the user had
    // typed them; handlers such as txtRefillsChange return while FChanging is set. The old value
    // is kept because this can run inside another guarded step.
    const bool oldChanging = FChanging;
    FChanging = true;
    FUpdated = false;

    std::string units, outptSchedule, durations, drugs, instructions;
    std::vector<std::string> inptParts;
    bool lackQtyInfo = false;
    // Builds lists with one piece per dose, each closed by "^". Two doses with units 1 and 2 give
    // "1^2^", and one dose without units gives "^", which is why the code below compares with "^"
    // as well as with the empty text.
    for (int inst = FResponses->NextInstance("DOSE", 0); inst > 0; inst = FResponses->NextInstance("DOSE", inst)) {
        const std::string unit = ValueOfResponse(*FResponses, 11, inst);
        const std::string schedule = FResponses->IValueFor("SCHEDULE", inst);
        units += unit + "^";
        outptSchedule += schedule + "^";
        // A dose instance is also its grid row number. The RowCount test keeps an instance beyond
        // the grid from reading a row that is not there; such a dose gets an empty conjunction.
        const std::string conjunction =
            inst < grdDoses->RowCount() ? rtl::Trim(BeforeTab(grdDoses->Cells(6, inst))) : std::string();
        inptParts.push_back((conjunction.empty() ? "" : conjunction.substr(0, 1)) + ";" + schedule);
        durations += FResponses->IValueFor("DAYS", inst) + "~" + FResponses->IValueFor("CONJ", inst) + "^";
        drugs += FResponses->IValueFor("DRUG", inst) + "^";
        instructions += FResponses->IValueFor("INSTR", inst) + "^";
        // a quick order's quantity stands for units the order did not give
        if (unit.empty() && (!FIsQuickOrder || txtQuantity->Text().empty())) lackQtyInfo = true;
        if (schedule.empty()) lackQtyInfo = true;
    }
    std::string inptSchedule;
    // The last dose has nothing to be joined to, so its conjunction letter is dropped but its ";"
    // stays. Parts "A;BID" and "T;DAILY" become "A;BID^;DAILY", and a single dose becomes ";BID".
    for (size_t i = 0; i + 1 < inptParts.size(); ++i) inptSchedule += inptParts[i] + "^";
    if (!inptParts.empty()) inptSchedule += ";" + inptParts.back().substr(inptParts.back().find(';') + 1);

    double curQuantity = rtl::StrToFloatDef(FResponses->IValueFor("QTY", 1), 0);
    int curSupply = rtl::StrToIntDef(FResponses->IValueFor("SUPPLY", 1), 0);
    std::string schedule;
    if (FInptDlg) {
        schedule = inptSchedule;
        if (Contains(schedule, "^") && Contains(Piece(schedule, '^', 1), "PRN") && lblAdminTime->Visible())
            lblAdminTime->SetCaption("");
        // the rows' schedules and conjunctions are in this text too, so a grid change counts
        if (schedule != FLastSchedule) UpdateStartExpires(schedule);
        if (IsDelayedEvent(FEvtID, FResponses->EventType())) lblAdminTime->SetVisible(false);
    } else {
        schedule = outptSchedule;
        bool skipQtyCheck = false;
        // Changed instructions call for a new default supply, unless the order is one dose without
        // units. A clozapine order goes through the same method even when its instructions are
        // unchanged, as long as a drug is known, because its supply is capped there.
        if (instructions != FLastInstruct && units != "^")
            UpdateDefaultSupply(units, schedule, durations, drugs, curQuantity, curSupply, skipQtyCheck);
        else if (IsClozapineOrder() && !drugs.empty() && drugs != "^")
            UpdateDefaultSupply(units, schedule, durations, drugs, curQuantity, curSupply, skipQtyCheck);
        if (!lackQtyInfo) {
            // skipQtyCheck is set when UpdateDefaultSupply has just written supply and quantity
            // together; deriving one from the other again would be redundant.
            if (!skipQtyCheck)
                UpdateSupplyQuantity(units, schedule, durations, drugs, instructions, curSupply, curQuantity);
        } else if (FScheduleChanged) {
            // Without units or a schedule no quantity can be worked out, so one computed for the
            // previous schedule must not stay in the box.
            txtQuantity->SetText("0");
            FUpdated = true;
        }
        // Must follow the supply steps: curSupply was passed to them by reference and may now
        // differ from the value read from the responses, and the refill limit depends on it.
        if ((drugs != FLastDispDrug || curSupply != FLastSupply) && !drugs.empty() && curSupply > 0)
            UpdateRefills(drugs, curSupply);
    }
    // Remembers what this pass ended with, including a supply or quantity it computed itself. The
    // next pass compares against these, so storing them earlier would hide the change from the
    // methods above, and leaving them out would make a computed value look like a new entry.
    FLastUnits = units;
    FLastSchedule = schedule;
    FLastDuration = durations;
    FLastInstruct = instructions;
    FLastDispDrug = drugs;
    FLastQuantity = curQuantity;
    FLastSupply = curSupply;
    if (!FNoZERO && !FInptDlg) {
        if (txtQuantity->Text().empty() && FLastQuantity == 0) txtQuantity->SetText("0");
        if (txtSupply->Text().empty() && FLastSupply == 0) txtSupply->SetText("0");
    }
    // the dose's cost after the tab stays only while the box is being edited
    if (ActiveControl() && ActiveControl() != cboDosage && cboDosage->ItemIndex() < 0 &&
        cboDosage->Text().find('\t') != std::string::npos)
        cboDosage->SetText(BeforeTab(cboDosage->Text()));
    // Has to be restored before the refresh, which returns without doing anything while FChanging
    // is set. If an outer step had set the flag, the refresh is skipped.
    FChanging = oldChanging;
    if (FUpdated) RefreshRecalculated();
    FScheduleChanged = false;
}

// What a recalculation writes is the bottom panel and the dose-now box: their responses and the
// order text are rebuilt without walking the doses again.
void TfrmODMeds::RefreshRecalculated() {
    if (FLoading || FChanging || FAbortOrder || MedIEN() <= 0) return;
    const TODMedsValues v = Values();
    if (FInptDlg) {
        const bool now = chkDoseNow->Visible() && chkDoseNow->Checked();
        // A box that is checked but hidden counts as unchecked, so the NOW response is emptied
        // when the dose-now offer is withdrawn.
        FResponses->Update("NOW", 1, now ? "1" : "", now ? "NOW" : "");
    } else {
        for (auto [id, code] : {std::pair{"SUPPLY", 51}, std::pair{"QTY", 52}, std::pair{"REFILLS", 53}})
            FResponses->Update(id, 1, ValueOf(v, code, -1), ValueOf(v, code, -1));
    }
    memOrder->Lines()->SetText(FResponses->OrderText());
}

// Works in one of two ways. Either it fills in the default supply and the quantity that goes with
// it, or, for clozapine, it lowers a supply above the default and brings the quantity into line.
// Results go to the boxes and back to the caller through the reference parameters, and FUpdated is
// set whenever something was written.
void TfrmODMeds::UpdateDefaultSupply(const std::string& CurUnits, const std::string& CurSchedule,
                                     const std::string& CurDuration, const std::string& CurDispDrug,
                                     double& CurQuantity, int& CurSupply, bool& SkipQtyCheck) {
    const int orderable = rtl::StrToIntDef(FResponses->IValueFor("ORDERABLE", 1), 0);
    const std::string firstDrug = Piece(CurDispDrug, '^', 1);
    const bool qoInitial = FIsQuickOrder && FQOInitial;
    // An empty or unreadable box counts as zero here, because StrToIntDef falls back to 0.
    const bool bothZero = rtl::StrToIntDef(txtQuantity->Text(), 0) == 0 && rtl::StrToIntDef(txtSupply->Text(), 0) == 0;
    const bool noneTyped = txtSupply->Tag() == 0 && txtQuantity->Tag() == 0;
    // the rows' durations decide the supply of a complex order
    const bool durationsDecide = ComplexTab() && noneTyped && DurationToDays() > 0;
    // Defaults are computed in three cases: both boxes are zero and untyped with a dosage present;
    // the dosage is free text in an order that is not a quick order, with the supply untyped; or a
    // clozapine quick order is in its initial state. Durations that already determine the supply
    // rule out all three.
    const bool compute = !durationsDecide && ((bothZero && noneTyped && !rtl::Trim(cboDosage->Text()).empty()) ||
                                              (cboDosage->ItemIndex() < 0 && !FIsQuickOrder && txtSupply->Tag() == 0) ||
                                              (IsClozapineOrder() && qoInitial));
    if (compute) {
        const int days = DefaultDays(firstDrug, CurUnits, CurSchedule, orderable);
        // No usable default leaves the boxes, the caller's values and SkipQtyCheck untouched, so
        // UpdateSupplyQuantity can still run.
        if (days <= 0) return;
        // A quick order that brings its own supply keeps it while it is in its initial state.
        // Clozapine is the exception and takes the default.
        if (qoInitial && !IsClozapineOrder() && rtl::StrToIntDef(txtSupply->Text(), 0) > 0) return;
        CurSupply = days;
        spnSupply->SetPosition(CurSupply);
        if (rtl::StrToIntDef(txtSupply->Text(), -1) != CurSupply) txtSupply->SetText(std::to_string(CurSupply));
        CurQuantity = DaysToQty(CurSupply, CurUnits, CurSchedule, CurDuration, firstDrug);
        if (CurQuantity >= 0) txtQuantity->SetText(NumberText(CurQuantity));
        FUpdated = true;
        SkipQtyCheck = true;
        return;
    }
    if (!IsClozapineOrder() || firstDrug.empty()) return;
    const int days = DefaultDays(firstDrug, CurUnits, CurSchedule, orderable);
    // The cap works downwards: with a default of 7 days, a supply of 28 becomes 7, while a supply
    // of 4 stays.
    if (days > 0 && CurSupply > days) {
        CurSupply = days;
        spnSupply->SetPosition(days);
        txtSupply->SetText(std::to_string(days));
        FUpdated = true;
    }
    const int quantity = DaysToQty(CurSupply, CurUnits, CurSchedule, CurDuration, firstDrug);
    // The -1 fallback makes an unreadable box count as different, since quantity is above zero at
    // this point. A box that already shows the number is not rewritten, and FUpdated stays as it
    // was.
    if (quantity > 0 && (quantity != rtl::StrToFloatDef(txtQuantity->Text(), -1) || txtQuantity->Text().empty())) {
        CurQuantity = quantity;
        txtQuantity->SetText(std::to_string(quantity));
        FUpdated = true;
    }
}

// Keeps days supply and quantity consistent by deriving one from the other. A Tag of 1 marks a box
// whose value must not be overwritten, and the FLast fields tell which side has changed since the
// previous pass.
void TfrmODMeds::UpdateSupplyQuantity(const std::string& CurUnits, const std::string& CurSchedule,
                                      const std::string& CurDuration, const std::string& CurDispDrug,
                                      const std::string& CurInstruct, int& CurSupply, double& CurQuantity) {
    const bool supplyTyped = txtSupply->Tag() == 1, quantityTyped = txtQuantity->Tag() == 1;
    // On the complex tab the rows' durations determine the supply as long as neither box is marked
    // as typed. This comes before the comparisons below so that a new total of days is noticed as
    // a supply change.
    if (ComplexTab() && !supplyTyped && !quantityTyped) {
        const int days = DurationToDays();
        if (days > 0) {
            txtSupply->SetText(std::to_string(days));
            spnSupply->SetPosition(days);
            if (days != CurSupply) FUpdated = true;
            CurSupply = days;
        }
    }
    if (CurQuantity == 0 && CurSupply == 0) return;
    // Nothing has moved since the last pass, so a recalculation would give the same answer.
    if (CurUnits == FLastUnits && CurSchedule == FLastSchedule && CurDuration == FLastDuration &&
        CurQuantity == FLastQuantity && CurSupply == FLastSupply && CurInstruct == FLastInstruct)
        return;
    if (supplyTyped && quantityTyped) return;
    const bool supplyChanged = CurSupply != FLastSupply, quantityChanged = CurQuantity != FLastQuantity;
    // The codes are 1 for quantity from supply, 2 for supply from quantity, and 4 for both
    // changed, where the supply leads and is written too. If the last pass ended at 30 days and 60
    // units and the supply is now 15, code 1 computes a new quantity. If units, instructions or
    // schedule changed instead, the quantity is the first choice and the supply is used when the
    // quantity was typed.
    int updateWhat = 0;
    if (supplyChanged && quantityChanged && !supplyTyped && !quantityTyped) updateWhat = 4;
    else if (supplyChanged && !quantityTyped) updateWhat = 1;
    else if (quantityChanged && !supplyTyped) updateWhat = 2;
    else if (CurUnits != FLastUnits || CurInstruct != FLastInstruct || CurSchedule != FLastSchedule)
        updateWhat = !quantityTyped ? 1 : !supplyTyped ? 2 : 0;
    if (updateWhat == 0) return;
    const std::string firstDrug = Piece(CurDispDrug, '^', 1);
    if (updateWhat == 4) {
        txtSupply->SetText(std::to_string(CurSupply));
        spnSupply->SetPosition(CurSupply);
    }
    if (updateWhat == 1 || updateWhat == 4) {
        // While a quick order is in its initial state its stored quantity is shown in place of a
        // computed one.
        if (FIsQuickOrder && FQOInitial && FQOQuantity > 0) {
            txtQuantity->SetText(NumberText(FQOQuantity));
            return;
        }
        const int quantity = DaysToQty(CurSupply, CurUnits, CurSchedule, CurDuration, firstDrug);
        // a negative answer is no quantity at all
        if (quantity >= 0) {
            CurQuantity = quantity;
            txtQuantity->SetText(std::to_string(quantity));
        }
    } else {
        CurSupply = QtyToDays(CurQuantity, CurUnits, CurSchedule, CurDuration, firstDrug);
        // A result of zero or less is not written to the box. It still goes back to the caller,
        // which then leaves the refill limit alone because that step needs a positive supply.
        if (CurSupply > 0) {
            txtSupply->SetText(std::to_string(CurSupply));
            spnSupply->SetPosition(CurSupply);
        }
    }
    FUpdated = true;
}

// Lowers refills to the allowed maximum but does not raise them: with a maximum of 5, 11 becomes 5
// and 3 stays. A negative maximum is treated as 0, for the spinner and for the text.
void TfrmODMeds::UpdateRefills(const std::string& CurDispDrug, int CurSupply) {
    const bool discharge = FEvtForPassDischarge == 'D' || FResponses->EventType() == 'D';
    const int most = CalcMaxRefills(CurDispDrug, CurSupply, rtl::StrToIntDef(FResponses->IValueFor("ORDERABLE", 1), 0),
                                    discharge);
    spnRefills->SetMax(std::max(0, most));
    if (rtl::StrToIntDef(txtRefills->Text(), 0) > most) {
        txtRefills->SetText(std::to_string(std::max(0, most)));
        spnRefills->SetPosition(std::max(0, most));
        FUpdated = true;
    }
}

// ---- Administration times and the first dose

void TfrmODMeds::UpdateStartExpires(const std::string& CurSchedule) {
    if (!FInptDlg) return;
    std::string schedule = rtl::Trim(CurSchedule);
    if (schedule.empty()) return;
    // A "^" means more than one dose. The first " PRN" is cut out together with its blank, four
    // characters in all, so "A;Q4H PRN^;BID" becomes "A;Q4H^;BID".
    if (Contains(schedule, "^")) {
        const size_t prn = schedule.find("PRN");
        if (prn != std::string::npos && prn > 0 && schedule[prn - 1] == ' ') schedule.erase(prn - 1, 1 + 3);
    }
    bool doseNow = FEvtID == 0;
    // The times of an order tied to an event are not known yet. This text then takes the place of
    // the list's own times wherever FAdminTimeText is preferred below.
    if (FAdminTimeText.empty() && FEvtID > 0) FAdminTimeText = "To Be Determined";
    // Three states share this value: 0 means not known yet, -1 means no first dose is to be looked
    // up, and a positive value is the date and time that SetFirstDoseCaption shows.
    double adminTime = 0;
    const bool changing = FChanging;
    FChanging = true;
    if (ComplexTab()) {
        // On the complex tab the text passed in serves just for the empty check above; the
        // schedule is built again from the grid. Row 0 is skipped as the heading.
        schedule.clear();
        bool thenPassed = false;
        for (int r = 1; r < grdDoses->RowCount(); ++r) {
            const std::string rowSchedule = BeforeTab(grdDoses->Cells(3, r));
            const std::string conjunction = Upper(rtl::Trim(BeforeTab(grdDoses->Cells(6, r))));
            const bool prn = grdDoses->Cells(7, r) == "1";
            if (rowSchedule.empty()) continue;
            if (prn) {
                // An as-needed row before the first THEN rules out an expected first dose. After a
                // THEN it no longer matters, because the earlier rows determine when the order
                // starts.
                if (!thenPassed) adminTime = -1;
                grdDoses->SetCells(5, r, FAdminTimeText);
            } else {
                const int i = GetSchedListIndex(cboXSchedule, rowSchedule);
                if (i >= 0) {
                    const std::string line = (*cboXSchedule->Items())[i];
                    const std::string type = Piece(line, '^', 3);
                    const bool untimed = type == "P" || type == "O" || type == "OC";
                    // The order's own time text outranks the times in the list entry, piece 4, and
                    // "Not Defined" stands in when both are empty. Schedules of type P, O or OC
                    // show no times at all.
                    std::string admin = !FAdminTimeText.empty() ? FAdminTimeText : Piece(line, '^', 4);
                    if (admin.empty()) admin = "Not Defined";
                    grdDoses->SetCells(5, r, untimed ? std::string() : admin);
                    if (!BeforeTab(grdDoses->Cells(1, r)).empty() && (type == "P" || type == "O") && !thenPassed)
                        adminTime = -1;
                }
            }
            // Collects the schedules that can determine the first dose. Rows "BID AND", "DAILY
            // THEN" and "QHS" give ";BID;DAILY": the THEN row is still taken, and the plain row
            // after it is not. An as-needed row adds no schedule, but its THEN still ends the
            // opening group.
            if (((conjunction == "AND" || conjunction.empty()) && adminTime != -1 && !thenPassed) ||
                conjunction == "THEN") {
                if (!prn) schedule += ";" + rowSchedule;
                if (conjunction == "THEN") thenPassed = true;
            }
        }
    } else {
        // The text can arrive as ";BID" from the recalculation or as "BID PRN" from the PRN box,
        // so a leading ";" is removed before the list is searched.
        const std::string name = !schedule.empty() && schedule[0] == ';' ? schedule.substr(1) : schedule;
        const int i = GetSchedListIndex(cboSchedule, Piece(name, '^', 1));
        const std::string type = i >= 0 ? Piece((*cboSchedule->Items())[i], '^', 3) : std::string();
        if (chkPRN->Checked()) {
            adminTime = -1;
            lblAdminSchSetText("");
            // A schedule of type O withdraws the dose-now offer, whether or not PRN is checked.
            if (type == "O") doseNow = false;
        } else if (i >= 0) {
            if (type != "P" && type != "OC" && type != "O") {
                const std::string times = Piece((*cboSchedule->Items())[i], '^', 4);
                lblAdminSchSetText("Admin. Time: " + (!FAdminTimeText.empty() ? FAdminTimeText
                                                      : !times.empty()        ? times
                                                                              : std::string("Not Defined")));
            } else {
                lblAdminSchSetText("");
                adminTime = -1;
                if (type == "O") doseNow = false;
            }
        }
    }
    if (!schedule.empty() && adminTime != -1) {
        // The leading ";" fills the place of an empty conjunction, the same form the recalculation
        // gives a single dose.
        if (schedule[0] != ';') schedule = ";" + schedule;
        std::string times;
        if (!ComplexTab()) {
            if (lblAdminSch->Visible()) times = lblAdminSchGetText();
        } else if (grdDoses->RowCount() > 1) {
            // The first row's times stand for the whole complex order, as its first dose is the
            // one being worked out.
            times = grdDoses->Cells(5, 1);
        }
        // only times of the day go to the host, not "Not Defined" or "To Be Determined"
        if (times.empty() || !std::isdigit(static_cast<unsigned char>(times[0]))) times.clear();
        std::string startText, duration;
        LoadAdminInfo(schedule, MedIEN(), startText, adminTime, duration, times);
    }
    SetFirstDoseCaption(adminTime, schedule);
    // The order of these steps matters. The dose-now box is shown or hidden first, because
    // ShowFirstDose depends on it, and the tab stops come last, because they depend on which
    // labels are visible and what they say.
    FChanging = changing;
    DisplayDoseNow(doseNow);
    ShowFirstDose();
    TabStopsForScreenReader();
}

// The expected first dose is not shown for an event-delayed order, nor beside a dose given now.
void TfrmODMeds::ShowFirstDose() {
    lblAdminTime->SetVisible(FInptDlg && !IsDelayedEvent(FEvtID, FResponses->EventType()) &&
                             !(chkDoseNow->Visible() && chkDoseNow->Checked()));
}

// Turns the time into the label's text; a value of zero or less gives an empty caption. The result
// is also kept in FAdminTimeLbl, so both must be changed together, as chkPRNClick does when it
// clears them.
void TfrmODMeds::SetFirstDoseCaption(double AdminTime, const std::string& Schedule) {
    std::string caption;
    if (AdminTime > 0) {
        const double today = WQToday();
        // The whole part of the value is the day and the fraction the time, so cutting off the
        // fraction lets a dose at any hour match today or tomorrow.
        const int day = static_cast<int>(AdminTime);
        const std::string when = FormatWQDateTime("mmm dd, yy", AdminTime);
        const std::string at = FormatWQDateTime("hh:nn", AdminTime);
        if (day == static_cast<int>(today)) caption = "TODAY (" + when + ") at " + at;
        else if (day == static_cast<int>(WQDateTimeOffsetBy(today, 1))) caption = "TOMORROW (" + when + ") at " + at;
        else caption = when + " at " + at;
        caption = "Expected First Dose: " + caption;
        // As-needed doses have no expected time, so the caption is dropped when the first schedule
        // is PRN and either the row editor is on the row tagged 1 or the simple tab has PRN
        // checked.
        const bool prnFirst = Contains(Piece(Schedule, '^', 1), "PRN");
        const bool onRowOne = pnlXSchedule->Visible() && pnlXSchedule->Tag() == 1;
        if (prnFirst && (onRowOne || (!ComplexTab() && chkPRN->Checked()))) caption.clear();
    }
    lblAdminTime->SetCaption(caption);
    FAdminTimeLbl = caption;
}

void TfrmODMeds::TabStopsForScreenReader() {
    const bool reader = ScreenReaderActive();
    // Labels become tab stops just for a screen reader, and then only when visible and not empty,
    // so that keyboard users do not land on something with nothing to read.
    lblAdminTime->SetTabStop(reader && lblAdminTime->Visible() && !lblAdminTime->Caption().empty());
    lblAdminSch->SetTabStop(reader && lblAdminSch->Visible() && !lblAdminSchGetText().empty());
}

// Shows the box for an inpatient order when Status allows it. Otherwise the box is unchecked
// before it is hidden, so that a dose the user can no longer see does not stay in the order.
void TfrmODMeds::DisplayDoseNow(bool Status) {
    if (FInptDlg && Status) {
        chkDoseNow->SetVisible(true);
        return;
    }
    if (chkDoseNow->Visible() && chkDoseNow->Checked()) {
        const bool changing = FChanging;
        // Unchecking under FChanging makes chkDoseNowClick return at once, so no warning appears.
        // FUpdated then tells a running recalculation to rebuild the NOW response and the order
        // text.
        FChanging = true;
        chkDoseNow->SetChecked(false);
        FChanging = changing;
        FUpdated = true;
    }
    chkDoseNow->SetVisible(false);
    ShowFirstDose();
}

void TfrmODMeds::chkDoseNowClick() {
    if (FChanging) return;
    if (chkDoseNow->Checked()) {
        const std::string medication = txtMed->Text();
        if (ComplexTab()) {
            if (InfoBox(std::string("Give Additional Dose Now is in addition to those listed in the table.") + CRLF +
                            "Please adjust the duration of the first row, if necessary.",
                        "Give Additional Dose Now for Complex Order", ui::MB_OKCANCEL | ui::MB_ICONWARNING) != ui::IDOK) {
                // Setting the flag back to plain false is right here because the handler has
                // already returned if it was set on entry. The same holds in the other branch.
                FChanging = true;
                chkDoseNow->SetChecked(false);
                FChanging = false;
                return;
            }
        } else {
            const std::string schedule = rtl::Trim(cboSchedule->Text());
            const std::string priority = cboPriority->Text();
            std::string question;
            if (schedule.empty())
                question = "By checking the \"Give additional dose now\" box, you have actually entered a new order "
                           "with the schedule \"NOW\" in addition to the one you are placing for the same medication \"" +
                           medication + "\"" + CRLF + CRLF + "Do you want to continue?";
            else
                question = "By checking the \"Give additional dose now\" box, you have actually entered two orders for "
                           "the same medication \"" +
                           medication + "\"" + CRLF + CRLF +
                           "The \"Give additional dose now\" order has an administration schedule of \"NOW\" and a "
                           "priority of \"" +
                           priority + "\"" + CRLF + "The \"Ongoing\" order has an administration schedule of \"" +
                           schedule + "\" and a priority of \"" + priority + "\"" + CRLF + CRLF +
                           "Do you want to continue?";
            if (InfoBox(question, "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) != ui::IDOK) {
                FChanging = true;
                chkDoseNow->SetChecked(false);
                FChanging = false;
            }
        }
    }
    // Reached after a confirmed check, after an uncheck, and after a refusal on the simple tab.
    // The first-dose label goes away beside a dose given now and comes back when the box is
    // cleared.
    ShowFirstDose();
    ControlChange(chkDoseNow);
}

// ---- The schedule

void TfrmODMeds::chkPRNClick() {
    if (FChanging) return;
    // While a quick order is in its initial state, checking or clearing PRN records the change but
    // does not recalculate times, supply or quantity.
    const bool qoInitial = FIsQuickOrder && FQOInitial;
    const std::string schedule = rtl::Trim(cboSchedule->Text());
    if (chkPRN->Checked()) {
        lblAdminTime->SetCaption("");
        FAdminTimeLbl.clear();
        // PRN is appended so that UpdateStartExpires sees an as-needed schedule; the test keeps a
        // schedule that already contains it from getting a second one.
        if (!Contains(schedule, "PRN") && !qoInitial) UpdateStartExpires(schedule + " PRN");
    } else {
        if (!schedule.empty() && !qoInitial) UpdateStartExpires(";" + schedule);
        if (txtQuantity->Visible()) cboScheduleClick();
    }
    if (!qoInitial) UpdateRelated(false);
    ControlChange(chkPRN);
}

// Compares the displayed text exactly, including case, and returns the first match or -1.
// ValidateInpatientSchedule therefore converts typed text to upper case before it asks.
int TfrmODMeds::GetSchedListIndex(TQBComboBox* SchedCombo, const std::string& Schedule) const {
    for (int i = 0; i < SchedCombo->Items()->Count(); ++i)
        if (SchedCombo->DisplayText(i) == Schedule) return i;
    return -1;
}

// Puts typed text into list form, then treats the two kinds of order differently. An outpatient
// schedule may be free text and always passes, with a matching entry selected if there is one. An
// inpatient schedule must be in the list or blank. After a refusal the box is emptied, so a second
// call on the same box passes as blank; Validate is what decides whether a schedule is required.
bool TfrmODMeds::ValidateInpatientSchedule(TQBComboBox* ScheduleCombo) {
    std::string text = ScheduleCombo->Text();
    if (!rtl::Trim(text).empty()) {
        text = Upper(rtl::TrimLeft(text));
        // The text is rewritten just when no entry is selected, so a choice made from the list is
        // not disturbed.
        if (text != ScheduleCombo->Text() && ScheduleCombo->ItemIndex() < 0) {
            const bool changing = FChanging;
            FChanging = true;
            ScheduleCombo->SetText(text);
            FChanging = changing;
        }
    }
    if (!FInptDlg) {
        if (ScheduleCombo->ItemIndex() < 0 && !text.empty()) {
            const int i = GetSchedListIndex(ScheduleCombo, text);
            if (i >= 0) ScheduleCombo->SetItemIndex(i);
        }
        return true;
    }
    if (rtl::Trim(text).empty() || GetSchedListIndex(ScheduleCombo, BeforeTab(text)) >= 0) return true;
    // Held false from before the message until the box has been cleared, so code that looks at
    // this flag while the message is open can tell that the schedule is being rejected.
    FShowPnlXScheduleOk = false;
    InfoBox(std::string("Please select a valid schedule from the list.") + CRLF + CRLF +
                "If you would like to create a Day-of-Week schedule please select 'OTHER' from the list.",
            "Incorrect Schedule.", ui::MB_OK | ui::MB_ICONWARNING);
    const bool changing = FChanging;
    FChanging = true;
    ScheduleCombo->SetItemIndex(-1);
    ScheduleCombo->SetText("");
    FChanging = changing;
    FShowPnlXScheduleOk = true;
    if (FocusableWhenShown(ScheduleCombo)) SetActiveControl(ScheduleCombo);
    return false;
}

void TfrmODMeds::cboScheduleExit() {
    if (FChanging) return;
    if (rtl::Trim(cboSchedule->Text()).empty() && cboSchedule->ItemIndex() >= 0) cboSchedule->SetItemIndex(-1);
    ValidateInpatientSchedule(cboSchedule);
    FScheduleChanged = true;
    // The responses have to be rebuilt before the recalculation, which reads its doses from them.
    // FScheduleChanged is set first so that the recalculation can zero a quantity it cannot work
    // out.
    ControlChange(nullptr);
    UpdateRelated(false);
}

bool TfrmODMeds::CreateOtherScheduel(std::string& Schedule) {
    std::string built;
    const bool changing = FChanging;
    FChanging = true;
    bool made = false;
    // The builder returns schedule, times and type separated by "^". A cancelled builder, or a
    // schedule of fewer than two characters, counts as nothing made, and both the box and the
    // caller's text are cleared.
    if (ShowOtherSchedule(built) && rtl::Trim(Piece(built, '^', 1)).size() > 1) {
        Schedule = Piece(built, '^', 1);
        FNSSAdminTime = FAdminTimeText.empty() ? Piece(built, '^', 2) : FAdminTimeText;
        FNSSScheduleType = Piece(built, '^', 3);
        // The pieces are reordered into the list's layout, name, empty, type, times:
        // "MO-WE^0900^X" becomes "MO-WE^^X^0900". UpdateStartExpires reads the type from piece 3
        // and the times from piece 4, so this order must be kept.
        cboSchedule->Items()->Add(Schedule + "^^" + FNSSScheduleType + "^" + FNSSAdminTime);
        cboSchedule->SetItemIndex(cboSchedule->Items()->Count() - 1);
        made = true;
    } else {
        Schedule.clear();
        cboSchedule->SetItemIndex(-1);
        cboSchedule->SetText("");
    }
    FChanging = changing;
    return made;
}

bool TfrmODMeds::CreateOtherScheduelComplex(std::string& Schedule) {
    std::string built;
    const bool changing = FChanging;
    FChanging = true;
    bool made = false;
    if (ShowOtherSchedule(built) && rtl::Trim(Piece(built, '^', 1)).size() > 1) {
        Schedule = Piece(built, '^', 1);
        FNSSAdminTime = FAdminTimeText.empty() ? Piece(built, '^', 2) : FAdminTimeText;
        FNSSScheduleType = Piece(built, '^', 3);
        cboXSchedule->Items()->Add(Schedule + "^^" + FNSSScheduleType + "^" + FNSSAdminTime);
        // The entry is looked up by name here, where the simple tab takes the last one added. If
        // the same schedule was already listed, the earlier entry is the one selected.
        const int i = GetSchedListIndex(cboXSchedule, Schedule);
        cboXSchedule->SetItemIndex(i);
        made = true;
    } else {
        Schedule.clear();
        cboXSchedule->SetItemIndex(-1);
        cboXSchedule->SetText("");
    }
    FChanging = changing;
    return made;
}

void TfrmODMeds::txtNSSClick() {
    if (InfoBox(std::string("You can also select \"Other\" from the schedule list to create a day-of-week schedule.") +
                    CRLF + "Click OK to launch schedule builder",
                "Day-of-Week Schedule", ui::MB_OKCANCEL | ui::MB_ICONINFORMATION) != ui::IDOK)
        return;
    if (!ComplexTab()) {
        const int i = GetSchedListIndex(cboSchedule, "OTHER");
        // The selection is made under FChanging and the handler is then called by hand, so
        // choosing OTHER is handled here in one controlled step, the same as if the user had
        // picked it from the list.
        FChanging = true;
        if (i >= 0) cboSchedule->SetItemIndex(i);
        else cboSchedule->SetText("OTHER");
        FChanging = false;
        cboScheduleClick();
    } else {
        const int i = GetSchedListIndex(cboXSchedule, "OTHER");
        FChanging = true;
        if (i >= 0) cboXSchedule->SetItemIndex(i);
        else cboXSchedule->SetText("OTHER");
        FChanging = false;
        cboXScheduleChange();
    }
}

void TfrmODMeds::UMShowNSSBuilder() {
    // the dialog draws itself before the builder opens over it; nothing waits meanwhile
    FNSSTimer->SetEnabled(false);
    FNSSTimer->SetEnabled(true);
}

void TfrmODMeds::txtRefillsChange() {
    // Refills written by the recalculation happen under FChanging and are not treated as the
    // user's own entry.
    if (FChanging) return;
    ControlChange(txtRefills);
}

void TfrmODMeds::memPIClick() {
    InfoBox("The patient instruction field may not be edited.", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
    if (FocusableWhenShown(chkPtInstruct)) SetActiveControl(chkPtInstruct);
}

// ---- Predicates

bool TfrmODMeds::IfIsIMODialog() const {
    if (FDlgFormID == OD_CLINICMED || FDlgFormID == OD_CLINICINF) return true;
    // Beyond the two clinic forms, the inpatient medication form qualifies for a patient who is
    // not admitted, at a valid location, with an encounter later than IMOTimeFrame. Patient and
    // Encounter are tested before they are used, so the order of the conditions matters.
    return FDlgFormID == MedsInDlgFormId && Patient && !Patient->Inpatient() && Encounter &&
           IsValidIMOLoc(Encounter->Location(), Patient->DFN()) && Encounter->DateTime() > IMOTimeFrame();
}

bool TfrmODMeds::IsSupplyAndOutPatient() const { return !FInptDlg && MedIEN() > 0 && MedIsSupply(MedIEN()); }

// ---- Accept

void TfrmODMeds::updateSig() {
    // a saved or cleared order has no dose left to take into its text
    if (!pnlFields->Visible() || rtl::Trim(memOrder->Lines()->Text()).empty()) return;
    if (ComplexTab()) cboXDosageExit();
    else cboDosageExit();
}

void TfrmODMeds::cmdAcceptClick(rtl::TObject* Sender) {
    // OTHER is a request for the schedule builder and not a schedule, so accepting stops and the
    // builder's path is taken instead.
    if (FInptDlg && !ComplexTab() && Upper(rtl::Trim(cboSchedule->Text())) == "OTHER") {
        cboScheduleClick();
        return;
    }
    // an order accepted right after a change is saved with what that change recalculates
    if (timCheckChanges->Enabled()) UpdateRelated(false);
    if (ComplexTab()) {
        // Compares neighbouring rows that both have a dosage; the first of the pair needs a
        // conjunction. The loop stops one row short because the last row has no successor.
        for (int r = 1; r + 1 < grdDoses->RowCount(); ++r) {
            const bool bothDosed = !BeforeTab(grdDoses->Cells(1, r)).empty() && !BeforeTab(grdDoses->Cells(1, r + 1)).empty();
            if (bothDosed && rtl::Trim(BeforeTab(grdDoses->Cells(6, r))).empty()) {
                InfoBox(std::string("To be able to complete a complex order every row except for the last row must have "
                                    "a conjunction defined. ") +
                            CRLF + CRLF + "Verify that all rows have a conjunction defined.",
                        "Sequence Error", ui::MB_OK | ui::MB_ICONERROR);
                return;
            }
        }
    }
    std::string group;
    // The first match wins. The clinic forms are tested ahead of FInptDlg so that their own group
    // is used even if that flag is set as well.
    if (FDlgFormID == OD_CLINICINF) group = "CI RX";
    else if (FDlgFormID == OD_CLINICMED) group = "C RX";
    else if (FInptDlg && !FOutptIV) group = "UD RX";
    else if (FIsSupply || IsXZYSupplyDlg(FDialogIEN, 0)) group = "SPLY";
    else group = "O RX";
    SetDisplayGroup(DisplayGroupByName(group));
    DropLastSequence(0);
    if (FocusableWhenShown(cmdAccept)) SetActiveControl(cmdAccept);
    FInAccept = true;
    {
        // Clears FInAccept however the base class's accept ends, by returning or by throwing. The
        // inner block makes this happen before FAcceptOK is looked at.
        rtl::TScopeExit done([this] { FInAccept = false; });
        TfrmODBase::cmdAcceptClick(Sender);
    }
    // the captured limits of the drug end with the order that was saved
    if (FAcceptOK) ClearMaxData();
}

void TfrmODMeds::FormCloseQueryMeds(bool& CanClose) {
    CanClose = true;
    if (pnlFields->Visible() && !FAbortOrder) {
        TQBComboBox* box = ComplexTab() ? cboXSchedule : cboSchedule;
        const bool shown = ComplexTab() ? pnlXSchedule->Visible() : cboSchedule->Visible();
        // Only a schedule box that is on screen is checked. A refusal keeps the dialog open and
        // skips the general close query; because the box has been emptied, the next attempt to
        // close gets past this check.
        if (shown && !ValidateInpatientSchedule(box)) {
            CanClose = false;
            return;
        }
    }
    FormCloseQuery(CanClose);
}

// ---- Validation

void TfrmODMeds::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    // Brings the responses up to date with the controls first, since most checks below read the
    // responses. Messages are gathered in AnErrMsg, but some failures return early and leave the
    // later checks for the next attempt.
    ControlChange(nullptr);
    if (MedIEN() <= 0) AddMessage(AnErrMsg, "Medication must be selected.");
    std::vector<int> dosed;
    for (int inst = FResponses->NextInstance("INSTR", 0); inst > 0; inst = FResponses->NextInstance("INSTR", inst))
        if (!FResponses->IValueFor("INSTR", inst).empty()) dosed.push_back(inst);
    if (dosed.empty()) AddMessage(AnErrMsg, "Dosage must be entered.");
    if (Contains(memComment->Lines()->Text(), "^")) AddMessage(AnErrMsg, "Comments cannot contain a \"^\".");

    for (int inst : dosed) {
        const std::string drug = FResponses->IValueFor("DRUG", inst);
        const std::string instr = FResponses->IValueFor("INSTR", inst);
        if (drug.empty()) {
            // A dose without a drug is free text and needs at least one letter as a unit: "500" is
            // refused and "500 mg" passes.
            const bool hasLetter = std::any_of(instr.begin(), instr.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
            if (!hasLetter) {
                AddMessage(AnErrMsg, "Dosage may not be numeric only");
                if (!ComplexTab() && FocusableWhenShown(cboDosage)) SetActiveControl(cboDosage);
            }
            if (rtl::Utf8Length(instr) > 60) {
                if (ComplexTab()) {
                    AddMessage(AnErrMsg, "Dosage: " + instr + CRLF + "Dosage may not exceed 60 characters");
                } else {
                    AddMessage(AnErrMsg, "Dosage may not exceed 60 characters");
                    if (FocusableWhenShown(cboDosage)) SetActiveControl(cboDosage);
                }
            }
        }
        const TResponse* route = FResponses->FindResponseByName("ROUTE", inst);
        const std::string routeText = route ? route->EValue : std::string();
        if (routeText.empty()) {
            // An outpatient supply item may go without a route; everything else needs one.
            if (!IsSupplyAndOutPatient()) {
                AddMessage(AnErrMsg, "Route must be entered.");
                if (FocusableWhenShown(cboRoute)) SetActiveControl(cboRoute);
            }
        } else if (route->IValue.empty()) {
            // The route has a text but no identifier, so it is looked up by name, with an empty
            // identifier or "0" meaning not found. A match is written back to the responses, which
            // means validation can change the order. This has to precede the schedule check, which
            // passes the route's identifier to ScheduleRequired.
            std::string id, abbreviation;
            LookupRoute(routeText, id, abbreviation);
            if (!id.empty() && id != "0") {
                FResponses->Update("ROUTE", inst, id, abbreviation);
            } else {
                AddMessage(AnErrMsg, "Route not found in the Medication Routes file.");
                if (FocusableWhenShown(cboRoute)) SetActiveControl(cboRoute);
            }
        }
        const std::string schedule = FResponses->IValueFor("SCHEDULE", inst);
        if (schedule.find_first_of("\r\n") != std::string::npos) {
            AddMessage(AnErrMsg, "Schedule cannot contains control characters");
        } else if (schedule.empty()) {
            if (!FInptDlg || ScheduleRequired(MedIEN(), FResponses->IValueFor("ROUTE", inst), drug))
                AddMessage(AnErrMsg, "Schedule must be entered.");
        } else {
            // An answer of -1 means the schedule is malformed and the reasons are spelled out; 0
            // means it could not be resolved. Other answers raise no message.
            const int valid = ValidSchedule(schedule, FInptDlg ? 'I' : 'O');
            if (valid == -1) {
                AddMalformedScheduleMessages(AnErrMsg, schedule, "Schedule cannot be Q0");
            } else if (valid == 0) {
                AddMessage(AnErrMsg, "Unable to resolve non-standard schedule.");
            }
        }
    }

    if (!ComplexTab()) {
        // A dose such as ".5" has to be written "0.5". The check ends validation here, so
        // quantity, refills and supply are not looked at until it is corrected.
        if (!cboDosage->Text().empty() && cboDosage->Text()[0] == '.') {
            AddMessage(AnErrMsg, "Dosage must have a leading numeric value");
            return;
        }
    } else {
        for (int r = 1; r < grdDoses->RowCount(); ++r) {
            const std::string dosage = BeforeTab(grdDoses->Cells(1, r));
            if (!dosage.empty() && dosage[0] == '.') {
                AddMessage(AnErrMsg, "All dosage must have a leading numeric value");
                return;
            }
            // The same conjunction rule that cmdAcceptClick applies before accepting, seen here
            // from the later row of the pair. It also covers validation that is reached by another
            // route.
            if (r > 1 && !dosage.empty() && !BeforeTab(grdDoses->Cells(1, r - 1)).empty() &&
                rtl::Trim(BeforeTab(grdDoses->Cells(6, r - 1))).empty()) {
                AddMessage(AnErrMsg, "Missing one or more conjunction.");
                return;
            }
            if (Upper(rtl::Trim(BeforeTab(grdDoses->Cells(6, r)))) == "THEN" &&
                rtl::Trim(BeforeTab(grdDoses->Cells(4, r))).empty()) {
                AddMessage(AnErrMsg, "A duration is required when using \"Then\" as a sequence.");
                return;
            }
        }
    }
    // Pickup, refills, quantity and days supply concern outpatient orders, so an inpatient order
    // is finished here.
    if (FInptDlg) return;

    if (FResponses->IValueFor("PICKUP", 1).empty())
        AddMessage(AnErrMsg, "A method for picking up the medication must be entered.");
    const std::string refills = FResponses->IValueFor("REFILLS", 1);
    // Empty refills pass and are later read as 0 by LeadingNumber; text that is not purely digits
    // ends validation.
    if (!refills.empty() && !IsWholeNumber(refills)) {
        AddMessage(AnErrMsg, "Refills can only be a number");
        return;
    }
    // typed refills are held to the drug's maximum even when it allows none
    if (LeadingNumber(refills) > 0) {
        std::string drugs;
        for (int inst = FResponses->NextInstance("DOSE", 0); inst > 0; inst = FResponses->NextInstance("DOSE", inst))
            drugs += FResponses->IValueFor("DRUG", inst) + "^";
        const bool discharge = FEvtForPassDischarge == 'D' || FResponses->EventType() == 'D';
        const int most = std::max(0, CalcMaxRefills(drugs, rtl::StrToIntDef(FResponses->IValueFor("SUPPLY", 1), 0),
                                                    MedIEN(), discharge));
        // The spinner gets the fresh maximum too, since supply or drug may have changed. With a
        // maximum of 5, a value of 11 is refused with a message but left as typed, unlike in
        // UpdateRefills, which lowers it.
        spnRefills->SetMax(most);
        if (LeadingNumber(refills) > most)
            AddMessage(AnErrMsg, "The number of refills must be in the range of 0 through " + std::to_string(most));
    }
    if (!ValidQuantity(FResponses->IValueFor("QTY", 1))) AddMessage(AnErrMsg, "Unable to validate quantity.");
    const std::string supplyText = rtl::Trim(txtSupply->Text());
    // Surrounding blanks are removed from the box itself, under FChanging so that the correction
    // does not count as an edit.
    if (supplyText != txtSupply->Text()) {
        const bool changing = FChanging;
        FChanging = true;
        txtSupply->SetText(supplyText);
        FChanging = changing;
    }
    // Tests whether the text can be read as a number. "abc" and an empty box stop here, while a
    // plain "0" goes on and is refused below for being less than 1.
    if (supplyText.empty() || (!IsWholeNumber(supplyText) && LeadingNumber(supplyText) == 0)) {
        AddMessage(AnErrMsg, "Days Supply is an invalid number.");
        return;
    }
    const std::string supplyValue = rtl::Trim(FResponses->IValueFor("SUPPLY", 1));
    // Fewer than ten digits keeps std::stoi within the range of int. A longer or non-numeric value
    // becomes 0 and so falls under the minimum of 1; a supply of 90 passes and 91 does not.
    const int supply = IsWholeNumber(supplyValue) && supplyValue.size() < 10 ? std::stoi(supplyValue) : 0;
    if (supply > 90) AddMessage(AnErrMsg, "Days Supply may not be greater than 90.");
    if (supply < 1) AddMessage(AnErrMsg, "Days Supply may not be less than 1.");
    // the limits stay captured until the order is saved, however often it is refused
    const std::string limits =
        ValidateDaySupplyandQuantityErrorMsg(supply, rtl::StrToFloatDef(FResponses->IValueFor("QTY", 1), 0));
    if (!limits.empty()) AddMessage(AnErrMsg, limits);
}

}  // namespace zelt
