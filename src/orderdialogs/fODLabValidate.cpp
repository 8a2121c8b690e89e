// The laboratory order dialog's check before an order is accepted, and the report of the lab
// collections a new order turns into ward collections.
#include <algorithm>
#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fODLab.h"
#include "orders/rODLab.h"
#include "orders/uODBase.h"
#include "platform/rtl/SysUtils.h"
#include "reports/uRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using namespace fODLab;

namespace {

constexpr const char* CRLF = "\r\n";
const char* const InvalidTime =
    "Collection times must be chosen from the drop down list or entered as valid Lodex date/times (T@1700, "
    "T+1@0800, etc.).";
const char* const PastTime = "Collection times in the past are not allowed.";
const char* const ContinuousDays = "For continuous orders, enter a number of days, or an \"X\" followed by a number of times.";

}  // namespace

// Messages are gathered in AnErrMsg and no check returns early, so the user sees all the problems
// at once. Some steps also change the dialog, such as clearing a collection type or loading the
// full sample list, and later checks read the changed state.
void TfrmODLab::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    if (cboAvailTest->ItemIEN() < 1) AddMessageLine(AnErrMsg, "A Lab Test or tests must be selected.");

    // Clearing the selection makes the next read of the type come out empty, so "Collection Type
    // is required." is added after this message.
    if (ALabTest && cboCollType->ItemIndex() >= 0 && cboCollType->ItemID() == "I" && !ALabTest->LabCanCollect()) {
        AddMessageLine(AnErrMsg, "Immediate collect is not available for this test/sample");
        cboCollType->SetItemIndex(-1);
    }

    const std::string collType = cboCollType->ItemIndex() >= 0 ? cboCollType->ItemID() : std::string();
    if (collType.empty()) {
        AddMessageLine(AnErrMsg, "Collection Type is required.");
    } else if (collType != "LC") {
        if (collType == "I") {
            // The immediate time is copied to calCollTime so that the common check below can read
            // it there. FChanging is put back to its earlier value, not to false, so that a change
            // already under way stays marked.
            const bool was = FChanging;
            FChanging = true;
            calCollTime->SetText(txtImmedColl->Text());
            FChanging = was;
            const std::string answer = ValidImmCollTime(calCollTime->WQDateTime());
            if (Piece(answer, '^', 1) != "1") {
                // a refusal without its reason still refuses
                const std::string why = Piece(answer, '^', 2);
                AddMessageLine(AnErrMsg, why.empty() ? "The immediate collection time is not valid." : why);
            }
        }
        // An empty box counts as 0, and 0 or less ends in the InvalidTime message.
        const double value = calCollTime->Text().empty() ? 0 : calCollTime->WQDateTime();
        if (value > 0) {
            // A value with a time is compared with the present moment, a bare date with today, so
            // today's date passes. "NOW" is exempt because the clock may have moved on since it
            // was read.
            if (WQDateTimeHasTime(value)) {
                if (value < WQNow() && rtl::UpperCase(calCollTime->Text()) != "NOW") AddMessageLine(AnErrMsg, PastTime);
            } else if (value < WQToday()) {
                AddMessageLine(AnErrMsg, PastTime);
            }
        } else {
            AddMessageLine(AnErrMsg, InvalidTime);
        }
    } else {
        const std::string text = cboCollTime->Text();
        if (text.empty()) {
            AddMessageLine(AnErrMsg, "Collection Time is required.");
        } else if (cboCollTime->ItemIndex() < 0) {
            // Only typed text comes here; an entry picked from the list is taken without these
            // checks.
            const double at = StrToWQDateTime(text);
            if (at < 0) {
                AddMessageLine(AnErrMsg, InvalidTime);
            } else if (at < WQNow()) {
                AddMessageLine(AnErrMsg, PastTime);
            } else if (OrderForInpatient()) {
                // Inpatient orders are limited by days ahead and others must match a routine
                // collection time. A limit of 0 is replaced by 7, so a time 7 whole days after
                // today passes and one of 8 is refused.
                int future = LabCollectFutureDays(CheckLocation(), CheckDivision());
                if (future == 0) future = 7;
                if (WQWholeDaysBetween(WQToday(), at) > future)
                    AddMessageLine(AnErrMsg,
                                   "A lab collection cannot be ordered more than " + std::to_string(future) + " days in advance");
            } else if (!IsLabCollectTime(at, CheckLocation())) {
                AddMessageLine(AnErrMsg, text + " is not a routine lab collection time.");
            }
        }
    }

    const char* const NoSample = "A collection sample MUST be specified.";
    if (cboCollSamp->ItemIndex() < 0) {
        AddMessageLine(AnErrMsg, NoSample);
    } else if (cboCollSamp->ItemIEN() == 0) {
        // An IEN of 0 is a selected line that names no sample. GetAllCollSamples gives the user
        // the chance to pick one, so the IEN is read again before the message is added.
        if (ALabTest) GetAllCollSamples();
        if (cboCollSamp->ItemIEN() == 0) AddMessageLine(AnErrMsg, NoSample);
    }
    const char* const NoSpecimen = "A specimen MUST be specified.";
    if (cboSpecimen->ItemIndex() < 0) {
        AddMessageLine(AnErrMsg, NoSpecimen);
    } else if (cboSpecimen->ItemIEN() == 0) {
        // Specimens are asked for only once a sample is chosen. The test then takes over the
        // specimen the box holds, and the IEN is read again below.
        if (ALabTest && cboCollSamp->ItemIEN() > 0) {
            GetAllSpecimens();
            ALabTest->ChangeSpecimen(cboSpecimen->ItemID());
            ControlChange();
        }
        if (cboSpecimen->ItemIEN() == 0) AddMessageLine(AnErrMsg, NoSpecimen);
    }

    // A test without an urgency takes the one shown in the box before the box itself is checked.
    if (ALabTest && ALabTest->Urgency < 1) {
        ALabTest->ChangeUrgency(cboUrgency->ItemID());
        ControlChange();
    }
    if (cboUrgency->ItemIEN() < 1) AddMessageLine(AnErrMsg, "An urgency MUST be specified.");
    if (cboFrequency->ItemIEN() < 1) AddMessageLine(AnErrMsg, "A collection frequency MUST be specified.");

    if (ALabTest && ALabTest->ObtainComment()) {
        std::string comment;
        // The lines are joined with nothing between them, so a phrase is found on whichever line
        // it stands.
        for (int i = 0; i < ALabTest->Comment.Count(); ++i) comment += ALabTest->Comment[i];
        // The position of the test's comment type in FCmtTypes selects the case, so the CMT_
        // constants must follow the order of that list. A type not in it gives the list's size and
        // is meant for the default branch.
        const int index = static_cast<int>(std::find(FCmtTypes.begin(), FCmtTypes.end(), ALabTest->CurReqComment) -
                                           FCmtTypes.begin());
        switch (index) {
            case CMT_DOSE_DRAW:
                if (comment.find("Last dose:") == std::string::npos || comment.find("draw time:") == std::string::npos)
                    AddMessageLine(AnErrMsg, "Both DOSE and DRAW times are required for this order.");
                break;
            case CMT_PEAK_TROUGH:
                if (comment.find("Dose is expected") == std::string::npos)
                    AddMessageLine(AnErrMsg, "A value for LEVEL is required for this order.");
                break;
            // An empty comment passes here; any other must yield a number of at least 1.
            case CMT_URINE_VOLUME:
                // the volume typed stays as it is for the user to mend
                if (!comment.empty() && ExtractInteger(comment) < 1)
                    AddMessageLine(AnErrMsg, "The urine volume must be entered as a whole number greater than 0.");
                break;
            default: break;
        }
    }

    if (txtDays->Enabled()) ValidateDuration(AnErrMsg);

    // This comes last because it needs an order without messages and reads the DAYS response that
    // ValidateDuration may just have updated. With an event (FEvtID above 0) it is skipped.
    if (AnErrMsg.empty() && FEvtID <= 0) {
        const std::string collect = FResponses->IValueFor("COLLECT", 1);
        if (collect == "LC" || collect == "I") DisplayChangedOrders(collect);
    }
}

// Accepts a plain number of days such as "3", or a number of times such as "X6", and stores it as
// the DAYS response if it fits the limit. Otherwise a message is added and DAYS is left as it was.
void TfrmODLab::ValidateDuration(std::string& AnErrMsg) {
    const std::string collType = cboCollType->ItemIndex() >= 0 ? cboCollType->ItemID() : std::string();
    const int scheduleIEN = static_cast<int>(cboFrequency->ItemIEN());
    int limit = 0;
    // The laboratory's limit goes first for "LC" and "I"; if it is 0, or the type is another, the
    // limit of the schedule applies.
    if (collType == "LC" || collType == "I") limit = LabCollectFutureDays(CheckLocation(), CheckDivision());
    if (limit == 0) limit = MaxDays(CheckLocation(), scheduleIEN);
    const std::string schedule = cboFrequency->ItemIndex() >= 0 ? (*cboFrequency->Items())[cboFrequency->ItemIndex()]
                                                                : std::string();
    // Piece 3 of the schedule line is its type and piece 4 its interval in minutes. Types other
    // than "C" and "D" have no duration to check.
    const std::string type = Piece(schedule, '^', 3);
    if (type != "C" && type != "D") return;
    const int minutes = rtl::StrToIntDef(Piece(schedule, '^', 4), 0);

    const std::string text = txtDays->Text();
    const std::string::size_type x = rtl::UpperCase(text).find('X');
    if (x == std::string::npos) {
        const std::string trimmed = rtl::Trim(text);
        const int days = ExtractInteger(trimmed);
        // Turning the number back into text proves that nothing else was typed: "3" passes, while
        // "3 days", "03" and an empty box are refused.
        if (std::to_string(days) != trimmed) AddMessageLine(AnErrMsg, ContinuousDays);
        else if (days <= limit) FResponses->Update("DAYS", 1, text, text);
        else AddMessageLine(AnErrMsg, "Maximum number of days allowed is " + std::to_string(limit));
        return;
    }
    // The X is cut out and the parts are trimmed, so "X6", "x 6" and "6X" all become "6".
    const std::string joined = rtl::Trim(text.substr(0, x)) + rtl::Trim(text.substr(x + 1));
    const int times = ExtractInteger(joined);
    if (std::to_string(times) != joined) {
        AddMessageLine(AnErrMsg, ContinuousDays);
        return;
    }
    if (times == 0) {
        AddMessageLine(AnErrMsg, "A number of times must be entered for continuous orders.");
        return;
    }
    // the days the collections cover; a schedule without an interval counts a day for each
    const double covered = minutes > 0 ? times * static_cast<double>(minutes) / 1440.0 : static_cast<double>(times);
    // Six times at 480 minutes cover 6 * 480 / 1440 = 2 days. The small margin keeps a rounding
    // error from refusing a value exactly at the limit.
    if (covered <= limit + 1e-9) {
        FResponses->Update("DAYS", 1, "X" + std::to_string(times), "X" + std::to_string(times));
        return;
    }
    // The interval is worded for the message: 480 minutes become "8 hours", 2880 become "2 days",
    // and 1440 stay "24 hours" because the switch needs more than 24.
    double interval = minutes / 60.0;
    std::string unit = " hour";
    if (interval > 24) {
        interval /= 24;
        unit = " day";
    }
    if (interval > 1) unit += "s";
    // With a limit of 7 days and 480 minutes this is 7 * 1440 / 480 = 21 times, rounded down where
    // it does not divide evenly. The product is taken as long long so that it cannot overflow an
    // int, and an interval of 0 is kept out of the division.
    const int greatest = minutes == 0 ? 0 : static_cast<int>(static_cast<long long>(limit) * 1440 / minutes);
    AddMessageLine(AnErrMsg, "For this frequency, the maximum number of times allowed is:  X" +
                                 std::to_string(std::max(greatest, 1)) + CRLF + "     (Every " + rtl::FloatToStr(interval) +
                                 unit + " for a maximum of " + std::to_string(limit) + " days.)");
}

void TfrmODLab::DisplayChangedOrders(const std::string& ACollType) {
    const std::string start = FResponses->IValueFor("START", 1);
    const std::string schedule = FResponses->IValueFor("SCHEDULE", 1);
    const std::string duration = txtDays->Enabled() ? FResponses->EValueFor("DAYS", 1) : std::string();
    rtl::TStringList output;
    // The list comes back empty when there is nothing to report, and then no window is shown.
    CheckForChangeFromLCtoWCOnAccept(&output, Encounter ? Encounter->Location() : 0, start, ACollType, schedule,
                                     duration);
    if (output.Count() == 0) return;
    rtl::TStringList order;
    order.SetText(FResponses->OrderText());
    // The order's text goes in after the first five lines of the report, or at its end if it has
    // fewer. Counting at up with each insert keeps the order's lines in sequence and leaves at
    // just behind them for the dashed rule.
    int at = std::min(5, output.Count());
    size_t longest = 0;
    for (int i = 0; i < order.Count(); ++i) {
        const std::string line = (i == 0 ? "Order   :\t" : "         \t") + order[i];
        longest = std::max(longest, line.size());
        output.Insert(at++, line);
    }
    output.Insert(at, std::string(longest + 4, '-'));
    ReportBox(&output, "Changed Orders", true);
}

}  // namespace zelt
