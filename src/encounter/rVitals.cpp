// The vitals server calls.
#include "encounter/rVitals.h"

#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// A whole number of 0 or more: what the host answers for a stored list.
bool IsStoredAnswer(const std::string& Line) {
    // An empty line has to fail here, because the loop below would find nothing wrong with it and
    // let it through.
    if (Line.empty()) return false;
    for (char c : Line)
        if (c < '0' || c > '9') return false;
    return true;
}

// The list is built on first use, so registering a listener does not depend on which unit's
// statics are initialised first.
TQBNotifyList& VitalsStoredListeners() {
    static TQBNotifyList listeners;
    return listeners;
}

}  // namespace

void GetLastVital(rtl::TStrings* Dest, const std::string& PatientID) { tCallV(Dest, "QBQQVI VITALS", {PatientID}); }

void GetVitalsFromEncDateTime(rtl::TStrings* Dest, const std::string& PatientID, double DateTime) {
    tCallV(Dest, "QBQQVI VITALS", {PatientID, rtl::FloatToStr(DateTime)});
}

void GetVitalFromNoteIEN(rtl::TStrings* Dest, const std::string& PatientID, int NoteIEN) {
    tCallV(Dest, "QBQQVI NOTEVIT", {PatientID, std::to_string(NoteIEN)});
}

bool VerifyVital(const std::string& Typ, const std::string& Rte, const std::string& Unt) {
    return sCallV("QBQQVI2 VITALS RATE CHECK", {Typ, Rte, Unt}) == "1";
}

std::string ValAndStoreVitals(const rtl::TStrings* VitalList) {
    CallV("QBQQVI2 VITALS VAL & STORE", {VitalList});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    const std::string first = lines.Count() > 0 ? rtl::Trim(lines[0]) : std::string();
    // A bare "0" still counts as stored, while "-1" does not, because of its minus sign. Listeners
    // run only on this path, after the last read of the reply, so a broker call made by one of
    // them cannot disturb the answer.
    if (IsStoredAnswer(first)) {
        NotifyVitalsStored();
        return "True";
    }
    // With a second line such as "x^Pulse^too high^400", the caller gets "Pulse: too high Value:
    // 400".
    if (lines.Count() > 1) {
        const std::string& why = lines[1];
        return Piece(why, '^', 2) + ": " + Piece(why, '^', 3) + " Value: " + Piece(why, '^', 4);
    }
    return first.empty() ? "Vitals could not be stored." : first;
}

void NotifyWhenVitalsStored(const TNotifyMethod& Proc) { VitalsStoredListeners().Add(Proc); }

void RemoveNotifyVitalsStored(const TNotifyMethod& Proc) { VitalsStoredListeners().Remove(Proc); }

void NotifyVitalsStored() { VitalsStoredListeners().Notify(nullptr); }

}  // namespace zelt
