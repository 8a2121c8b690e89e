/*
 * Puts the imaging dialog's questions to the server through the shared broker. The list functions
 * return a reference to the broker's own results, so a caller must use or copy the lines before
 * the next call replaces them. Only the reason carry-over answer is kept here.
 */
#include "orderdialogs/rODRad.h"

#include <optional>

#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

rtl::TStrings& ODForRad(const std::string& PatientDFN, int AnEventDiv, int ImagingType) {
    CallV("QBWDJX32 DEF", {PatientDFN, AnEventDiv, ImagingType});
    return RPCBrokerV->Results();
}

rtl::TStrings& SubsetOfRadProcs(int ImagingType, const std::string& StartFrom, int Direction) {
    CallV("QBWDJX32 JXORDITM", {StartFrom, Direction, ImagingType});
    return RPCBrokerV->Results();
}

std::string ImagingMessage(int AnIEN) {
    CallV("QBWDJX32 PROCMSG", {AnIEN});
    std::string text;
    const rtl::TStrings& lines = RPCBrokerV->Results();
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\r\n";
    return text;
}

bool PatientOnIsolationProcedures(const std::string& PatientDFN) {
    const std::string reply = sCallV("QBWDJX32 ISOLATN", {PatientDFN});
    int value = 0;
    // Replies 0^x and 2^x give false and true. An empty or non-numeric first piece is shown to the
    // user instead of being read as "not isolated".
    if (!rtl::TryStrToInt(Piece(reply, '^', 1), value)) {
        CallLayerInfoBox("An error occurred on the server.\r\n\r\nQBWDJX32 ISOLATN: \"" + reply +
                             "\" is not a whole number.",
                         "Server Error", 0);
        // Abort raises an exception that shows no message of its own, so no value is returned and
        // the caller's remaining steps are skipped.
        rtl::Abort();
    }
    return value > 0;
}

rtl::TStrings& SubsetOfRadiologists() {
    CallV("QBWDJX32 APPROVAL", {""});
    return RPCBrokerV->Results();
}

rtl::TStrings& SubsetOfImagingTypes() {
    CallV("QBWDJX32 IMTYPSEL", {""});
    return RPCBrokerV->Results();
}

rtl::TStrings& SubsetOfRadSources(const std::string& SrcType) {
    CallV("QBWDJX32 RADSRC", {SrcType});
    return RPCBrokerV->Results();
}

namespace {
std::optional<bool> uReasonCarryOn;
}  // namespace

bool ReasonForStudyCarryOn() {
    // Any reply other than exactly "1" is kept as false and not asked again until
    // ResetImagingCache.
    if (!uReasonCarryOn) uReasonCarryOn = sCallV("QBWDXM1 SVRPC", {""}) == "1";
    return *uReasonCarryOn;
}

void ResetImagingCache() { uReasonCarryOn.reset(); }

}  // namespace zelt
