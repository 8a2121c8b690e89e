// How the host says an item is to be ordered: the dialog, its form and group, the prepared answers
// of a quick order and how far the user must see it; and the window that shows a quick order first.
#include <algorithm>
#include <cctype>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/fOMVerify.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/RichEdit.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The parameter type unsigned char matters: toupper has undefined behaviour for a negative char,
// which a byte above 127 can be.
std::string Upper(std::string S) {
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return S;
}

// The label of a line: the text before its ":", trimmed and in upper case; '' without a ":".
std::string LabelOf(const std::string& Line) {
    // Only the first ":" counts, so "Pick Up: at 10:30" has the label "PICK UP".
    const size_t colon = Line.find(':');
    if (colon == std::string::npos) return "";
    return Upper(rtl::Trim(Line.substr(0, colon)));
}

bool IsPickUpLine(const std::string& Line) {
    const std::string label = LabelOf(Line);
    return label == "PICK UP" || label == "PICK-UP";
}

}  // namespace

// Sends the item's ID with the patient, encounter and event as one "^" string, then fills
// ResolvedDialog from the reply: the first line gives the fields, the remaining lines become
// ShowText. With an empty reply ResolvedDialog stays as the caller passed it.
void BuildResponses(TOrderDialogResolved& ResolvedDialog, const std::string& KeyVars,
                    const TOrderDelayEvent& AnEvent, bool ForIMO) {
    const std::string& input = ResolvedDialog.InputID;
    bool unitDose = false;
    // An ID starting with C or T is asked about without that letter; one starting with a digit is
    // asked about whole. Any other ID leaves unitDose false.
    if (!input.empty() && (input[0] == 'C' || input[0] == 'T')) unitDose = CheckOrderGroup(input.substr(1)) == 1;
    else if (!input.empty() && std::isdigit(static_cast<unsigned char>(input[0]))) unitDose = CheckQOGroup(input);
    // These two event types count as unit dose whatever the group check said, so a later pick-up
    // line is dropped for them too.
    if (!unitDose && (AnEvent.EventType == 'A' || AnEvent.EventType == 'T')) unitDose = true;
    const std::string tail = std::string(1, AnEvent.EventType ? AnEvent.EventType : 'C') + ";" +
                             std::to_string(AnEvent.Specialty) + ";" + rtl::FloatToStr(AnEvent.Effective);
    // A new event has no patient event yet and sends 0 in its place: type A, specialty 5 and
    // effective 0 give "0;A;5;0". An unset type is sent as C.
    const std::string delay = (AnEvent.IsNewEvent ? std::string("0") : std::to_string(AnEvent.PtEventIFN)) + ";" + tail;
    const int location = Encounter ? Encounter->Location() : 0;
    std::string key;
    key += (Patient ? Patient->DFN() : std::string()) + "^";
    key += std::to_string(location) + "^";
    key += std::to_string(Encounter ? Encounter->Provider() : 0) + "^";
    key += std::string(Patient && Patient->Inpatient() ? "1" : "0") + "^";
    key += std::string(Patient && Patient->Sex() ? std::string(1, Patient->Sex()) : std::string()) + "^";
    key += std::to_string(Patient ? Patient->Age() : 0) + "^";
    key += delay + "^";
    // The three carets leave pieces 9 and 10 empty, so KeyVars starts at piece 11. The order of
    // these pieces is what the host reads by.
    key += std::to_string(Patient ? Patient->SCPercent() : 0) + "^^^";
    key += KeyVars;
    rtl::TStringList reply;
    tCallV(&reply, "QBWDXM1 BLDQRSP", {input, key, ForIMO ? 1 : 0, location});
    if (reply.Count() == 0) return;
    const std::string first = reply[0];
    ResolvedDialog.QuickLevel = rtl::StrToIntDef(Piece(first, '^', 1), 0);
    ResolvedDialog.ResponseID = Piece(first, '^', 2);
    ResolvedDialog.DialogIEN = rtl::StrToIntDef(Piece(first, '^', 3), 0);
    const std::string type = Piece(first, '^', 4);
    ResolvedDialog.DialogType = type.empty() ? '\0' : type[0];
    ResolvedDialog.FormID = rtl::StrToIntDef(Piece(first, '^', 5), 0);
    ResolvedDialog.DisplayGroup = rtl::StrToIntDef(Piece(first, '^', 6), 0);
    ResolvedDialog.QOKeyVars = Pieces(first, '^', 7, 17);
    // The header must go before the text is searched, so that index 0 below is the first line of
    // text.
    reply.Delete(0);
    // a pick-up line is kept only where it is the first line; it is a line labelled so, not one
    // that merely mentions picking up
    if (unitDose)
        for (int i = 1; i < reply.Count(); ++i)
            if (IsPickUpLine(reply[i])) {
                // Deleting shifts the later lines down, so the loop stops here instead of going on
                // with a stale index.
                reply.Delete(i);
                break;
            }
    ResolvedDialog.ShowText.clear();
    for (int i = 0; i < reply.Count(); ++i) ResolvedDialog.ShowText += reply[i] + "\r\n";
}

// Moves a medication item to the outpatient, inpatient or infusion dialog that the delay event or
// a transfer calls for. An empty ID or one starting with a digit is left as it was resolved.
void ResetDialogProperties(const std::string& AnID, const TOrderDelayEvent& AnEvent,
                           TOrderDialogResolved& ResolvedDialog) {
    if (AnID.empty() || std::isdigit(static_cast<unsigned char>(AnID[0]))) return;
    auto outpatient = [&] {
        ResolvedDialog.DisplayGroup = OutptDisp;
        ResolvedDialog.DialogIEN = MedsOutDlgIen;
        ResolvedDialog.FormID = MedsOutDlgFormId;
        ResolvedDialog.QuickLevel = QL_DIALOG;
    };
    // Unlike outpatient, this leaves QuickLevel alone; the callers below set it where they need
    // to.
    auto inpatient = [&] {
        ResolvedDialog.DisplayGroup = InptDisp;
        ResolvedDialog.DialogIEN = MedsInDlgIen;
        ResolvedDialog.FormID = MedsInDlgFormId;
    };
    if (XfInToOutNow) {
        outpatient();
        return;
    }
    // Keeps the group as it came in. The infusion test near the end uses this value, while the
    // consult test reads the group as changed here.
    const int g = ResolvedDialog.DisplayGroup;
    // The test for 0 comes first because an unknown group would otherwise match any of these
    // variables that is itself 0.
    const bool med = g != 0 && (g == InptDisp || g == OutptDisp || g == MedsDisp || g == NonQZDisp || g == ClinDisp ||
                                g == ClinIVDisp);
    if (med) {
        if (AnEvent.EventType != 'D' && AnEvent.EventIFN > 0) {
            if (AnEvent.EventType == 'T' && IsPassEvt1(AnEvent.EventIFN, 'T')) {
                outpatient();
            } else {
                // An infusion must match in group, dialog and form together to stay an infusion; a
                // clinic infusion becomes a plain one. Other medications fall to the inpatient
                // dialog.
                const bool iv = (g == ClinDisp && ResolvedDialog.DialogIEN == MedsIVDlgIen &&
                                 ResolvedDialog.FormID == MedsIVDlgFormID) ||
                                (g == ClinIVDisp && ResolvedDialog.DialogIEN == ClinIVDlgIen &&
                                 ResolvedDialog.FormID == ClinIVDlgFormID);
                if (iv) {
                    ResolvedDialog.DisplayGroup = IVDisp;
                    ResolvedDialog.DialogIEN = MedsIVDlgIen;
                    ResolvedDialog.FormID = MedsIVDlgFormID;
                } else {
                    inpatient();
                }
                if (!ResolvedDialog.ShowText.empty()) ResolvedDialog.QuickLevel = QL_VERIFY;
            }
        } else if (AnEvent.EventType == 'D' && AnEvent.EventIFN > 0) {
            outpatient();
        }
        // Runs after the event cases and so overrides their choice of dialog and level.
        if (XferOuttoInOnMeds) {
            inpatient();
            ResolvedDialog.QuickLevel = QL_DIALOG;
        }
    }
    if (g != 0 && g == IVDisp && !ResolvedDialog.ShowText.empty()) ResolvedDialog.QuickLevel = QL_VERIFY;
    if (AnID[0] == 'C' && IsConsultGroup(ResolvedDialog.DisplayGroup)) ResolvedDialog.QuickLevel = QL_DIALOG;
}

// Drops whole lines by label: "Quantity: 30" goes, while "Take a sufficient quantity" has no ":"
// and stays.
std::string WithoutSupplyLines(const std::string& Text) {
    static const char* const Fields[] = {"SUPPLY", "QUANTITY", "REFILL", "REFILLS", "PICK UP", "PICK-UP", "PRIORITY"};
    std::string result;
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find('\n', start);
        // next lies past the line feed, so a kept line carries its own line ending into the
        // result. A last line without one ends the loop.
        const size_t next = end == std::string::npos ? Text.size() : end + 1;
        std::string line = Text.substr(start, next - start);
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
        const std::string label = LabelOf(bare);
        const bool drop = std::any_of(std::begin(Fields), std::end(Fields), [&](const char* f) { return label == f; });
        if (!drop) result += line;
        start = next;
    }
    return result;
}

// Both references are changed: VerifyText is filtered and expanded, and QuickLevel takes what the
// form holds after it closes.
void ShowVerifyText(int& QuickLevel, std::string& VerifyText, bool InptDispGrp) {
    if (InptDispGrp) VerifyText = WithoutSupplyLines(VerifyText);
    auto form = rtl::CreateUnique<TfrmOMVerify>(nullptr);
    ResizeFormToFont(form.get());
    SetFormPosition(form.get());
    bool containsObjects = false;
    // Expanding after the filter means that lines brought in by an object are not tested for
    // supply labels.
    ExpandOrderObjects(VerifyText, containsObjects);
    form->memOrder->SetText(VerifyText);
    form->ShowModal();
    QuickLevel = form->QuickLevel;
}

}  // namespace zelt
