// The blood bank order dialog's checks of its selections, before they are accepted and when the
// order is saved, and the accept button with its type and screen refusal.
#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fODBBank.h"
#include "orders/fODBase.h"
#include "orders/rODLab.h"
#include "orders/uODBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using namespace fODBBank;

namespace {

constexpr const char* CRLF = "\r\n";
const char* const InvalidTime =
    "Collection times must be chosen from the drop down list or entered as valid Lodex date/times (T@1700, "
    "T+1@0800, etc.)";
const char* const PastTime = "Collection times in the past are not allowed";

}  // namespace

// Collects the problems of each row instead of stopping at the first, with the row's name in
// brackets after most of them. An empty result means that the selections can be accepted. The
// argument is cleared on entry, so a caller with messages of its own must pass another string.
void TfrmODBBank::ValidateAdd(std::string& AnErrMsg) {
    AnErrMsg.clear();
    if (uSelectedItems.Count() == 0) {
        AnErrMsg = "No Test/Component selected";
        return;
    }
    rtl::TStringList other;
    ExtractOther(&other, &uKWJZList);
    // Only the first line is used, as the ID of the component that needs a comment. An empty one
    // switches that check off.
    const std::string needsComment = other.Count() > 0 ? other[0] : std::string();
    // The location of a delayed event takes precedence over the encounter's. With neither, 0 is
    // passed, and the division is used only together with a delay location.
    const int location = FEvtDelayLoc > 0 ? FEvtDelayLoc : (Encounter ? Encounter->Location() : 0);
    const int division = FEvtDelayLoc > 0 ? FEvtDivision : 0;
    for (int i = 0; i < uSelectedItems.Count(); ++i) {
        const std::string line = uSelectedItems[i];
        const std::string name = i < lvSelectionList->Items()->Count() ? lvSelectionList->Items()->Item(i)->Caption()
                                                                      : Piece(line, '^', 2);
        const std::string tail = " (" + name + ")";
        // Tests are held against the collection and urgency fields and then skip the rest, which
        // concerns components only.
        if (Piece(line, '^', 1) == "1") {
            const std::string type = cboCollType->ItemIndex() >= 0 ? cboCollType->ItemID() : std::string();
            if (type.empty()) {
                AddMessageLine(AnErrMsg, "Collection Type is required" + tail);
            } else if (type == "LC") {
                // A time picked from the list is accepted as it stands; only typed text is read as
                // a date and checked.
                const std::string text = cboCollTime->Text();
                if (text.empty()) {
                    AddMessageLine(AnErrMsg, "Collection Time is required" + tail);
                } else if (cboCollTime->ItemIndex() < 0) {
                    const double at = StrToWQDateTime(text);
                    if (at < 0) {
                        AddMessageLine(AnErrMsg, InvalidTime + tail);
                    } else if (at < WQNow()) {
                        AddMessageLine(AnErrMsg, PastTime + tail);
                    } else if (OrderForInpatient()) {
                        int days = LabCollectFutureDays(location, division);
                        // Zero days from the lookup is replaced by 7: a collection seven whole
                        // days ahead passes and one eight days ahead is refused.
                        if (days == 0) days = 7;
                        if (WQWholeDaysBetween(WQToday(), at) > days)
                            AddMessageLine(AnErrMsg, "A lab collection cannot be ordered more than " + std::to_string(days) +
                                                         " days in advance");
                    } else if (!IsLabCollectTime(at, location)) {
                        AddMessageLine(AnErrMsg, text + " is not a routine lab collection time" + tail);
                    }
                }
            } else {
                if (type == "I") {
                    const bool was = FChanging;
                    FChanging = true;
                    // The immediate collection time is moved into calCollTime, so that the checks
                    // below read one control for both kinds of collection. FChanging keeps the
                    // copy from counting as an edit.
                    calCollTime->SetText(txtImmedColl->Text());
                    FChanging = was;
                    const std::string answer = ValidImmCollTime(calCollTime->WQDateTime());
                    // The answer's first piece is "1" when the time is acceptable; otherwise its
                    // second piece is the message to show.
                    if (Piece(answer, '^', 1) != "1") AddMessageLine(AnErrMsg, Piece(answer, '^', 2));
                }
                const double value = calCollTime->Text().empty() ? 0 : calCollTime->WQDateTime();
                if (value <= 0) {
                    AddMessageLine(AnErrMsg, InvalidTime + tail);
                } else if (!WQDateTimeHasTime(value)) {
                    // A date without a time is compared by day. Held against the present moment,
                    // today's date would count as past.
                    if (value < WQToday()) AddMessageLine(AnErrMsg, PastTime + tail);
                } else if (rtl::UpperCase(calCollTime->Text()) != "NOW" && value < WQNow()) {
                    // The word NOW is exempt, because the clock has moved on between reading it
                    // and comparing it.
                    AddMessageLine(AnErrMsg, PastTime + tail);
                }
            }
            if (cboUrgency->ItemIEN() < 1) AddMessageLine(AnErrMsg, "An urgency MUST be specified" + tail);
            continue;
        }
        const std::string quantity = Piece(line, '^', 3);
        // Blank or unreadable text becomes -1 and gets the same message as 0. Quantities from 1 to
        // 100 pass.
        const int units = WholeNumberOr(quantity, -1);
        if (units < 1)
            AddMessageLine(AnErrMsg, "The number of units MUST be specified under \"Quantity\"" + tail);
        else if (units > 100)
            AddMessageLine(AnErrMsg, "Quantity too high" + tail);
        if (calWantTime->Text().empty()) AddMessageLine(AnErrMsg, "A Date/time Wanted MUST be specified" + tail);
        if (cboReasons->Text().empty() && !uReason.empty()) {
            AddMessageLine(AnErrMsg, "A Reason for Request MUST be entered" + tail +
                                         ". Previously entered 'Reason for Request' will be retained.");
            // The earlier reason is put back although the message stands, so this attempt is
            // refused and the next one finds the box filled. The check below then speaks only when
            // there was no earlier reason.
            cboReasons->SetText(uReason);
        }
        if (cboReasons->Text().empty()) AddMessageLine(AnErrMsg, "A Reason for Request MUST be entered" + tail + ".");
        if (memDiagComment->Text().empty() && !needsComment.empty() && Piece(line, '^', 2) == needsComment)
            AddMessageLine(AnErrMsg, "A Comment MUST be entered for this Component" + tail);
        const std::string urgency = cboUrgency->ItemIndex() >= 0 ? cboUrgency->DisplayText(cboUrgency->ItemIndex()) : "";
        // no urgency at all is refused as for a test, never filled in by position
        if (cboUrgency->ItemIEN() < 1) AddMessageLine(AnErrMsg, "An urgency MUST be specified" + tail);
        // The shown text of the urgency decides this, not its number.
        if (urgency == "PRE-OP" && cboSurgery->Text().empty())
            AddMessageLine(AnErrMsg, "A Surgery MUST be specified for Pre-Op orders" + tail);
        // A reason of exactly 75 characters passes, as does a modifier of exactly 50.
        if (cboReasons->Text().size() > 75)
            AddMessageLine(AnErrMsg, "Reason for Request MUST be less than 76 characters long");
        if (Piece(line, '^', 4).size() > 50) AddMessageLine(AnErrMsg, "Modifer text MUST be less than 51 characters long");
    }
}

// Shows the problems found in one message box. True means there were none and nothing was shown.
bool TfrmODBBank::ValidAdd() {
    std::string messages;
    ValidateAdd(messages);
    if (messages.empty()) return true;
    InfoBox(std::string("This item cannot be added for the following reason(s):") + CRLF + CRLF + messages,
            "Unable to Add item", ui::MB_OK);
    return false;
}

void TfrmODBBank::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    // the wanted time may have changed since the specimens were last held against it
    RecheckSpecimens();
    // Only one of these three groups is reported at a time: the rows' own problems are listed only
    // when the list has rows and no type and screen is outstanding.
    if (uSelectedItems.Count() == 0) {
        AddMessageLine(AnErrMsg, "No Tests or Components selected");
    } else if (uGetTnS == 1) {
        AddMessageLine(AnErrMsg, "An order for TYPE and SCREEN must be created for this order set");
    } else {
        // A separate string, because ValidateAdd clears its argument and would wipe out what the
        // base class reported.
        std::string added;
        ValidateAdd(added);
        if (!added.empty()) AddMessageLine(AnErrMsg, added);
    }
}

void TfrmODBBank::cmdAcceptClick(rtl::TObject* Sender) {
    // Runs the wanted time's exit handling even if the focus never left that field, so the checks
    // below see its result.
    calWantTimeExit();
    if (!ValidAdd()) return;
    // Stops before the base's accept, with a message box of its own.
    if (uGetTnS == 1) {
        InfoBox(std::string("This order can not be saved for the following reason(s):") + "\r\r" +
                    "An order for TYPE and SCREEN must be created with this order set.",
                "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    bool component = false;
    for (int i = 0; i < uSelectedItems.Count(); ++i) component = component || Piece(uSelectedItems[i], '^', 1) != "1";
    // This only informs the user; the save goes on.
    if (component && NursAdminSuppress())
        InfoBox("The nursing blood administration order must be entered separately.", "Information",
                ui::MB_OK | ui::MB_ICONINFORMATION);
    TfrmODBase::cmdAcceptClick(Sender);
    // the dialog staying for another order must not offer the saved items again
    // (the base's reset for the next order has cleared AcceptOK; the save's own flag tells)
    if (WUZQOkToSave && !Closing()) StartOver();
}

}  // namespace zelt
