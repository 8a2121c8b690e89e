// Server calls behind the patient header's postings and inquiry viewers.
#include "frame/rCover.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// With no current patient this gives an empty DFN, and the calls below are still sent with it.
std::string CurrentDFN() { return Patient ? Patient->DFN() : std::string(); }

}  // namespace

void ListAllergies(rtl::TStrings* Dest) {
    CallV("QBQQAL LIST", {CurrentDFN()});
    rtl::TStringList& results = RPCBrokerV->Results();
    MixedCaseList(&results);
    Dest->Assign(&results);
}

void ListPostings(rtl::TStrings* Dest) {
    CallV("QBQQPP LIST", {CurrentDFN()});
    rtl::TStringList& results = RPCBrokerV->Results();
    MixedCaseList(&results);
    for (int i = 0; i < results.Count(); ++i) {
        // Works on a copy that is written back by index. A line with an empty third piece, such as
        // the heading "^Allergies^", stays as it is. The date is formatted after MixedCaseList, so
        // the finished date text does not pass through it.
        std::string line = results[i];
        std::string date = Piece(line, '^', 3);
        if (date.empty()) continue;
        SetPiece(line, '^', 3, FormatWQDateTimeStr("mmm dd,yy", date));
        results.SetStrings(i, line);
    }
    Dest->Assign(&results);
}

rtl::TStrings& DetailAllergy(int64_t IEN) {
    CallV("QBQQAL DETAIL", {CurrentDFN(), IEN, ""});
    return RPCBrokerV->Results();
}

rtl::TStrings& DetailPosting(const std::string& ID) {
    if (ID == "A") {
        CallV("QBQQAL LIST REPORT", {CurrentDFN()});
    } else if (ID.empty()) {
        // No server call is made for an empty ID. The broker must exist before its results are
        // touched, and clearing them keeps an earlier call's lines from being returned as this
        // posting's text.
        EnsureBroker();
        RPCBrokerV->Results().Clear();
    } else {
        CallV("DNX GET RECORD TEXT", {ID});
    }
    return RPCBrokerV->Results();
}

void LoadDemographics(rtl::TStrings* Dest) {
    CallV("QBWPT PTINQ", {CurrentDFN()});
    Dest->Assign(&RPCBrokerV->Results());
}

}  // namespace zelt
