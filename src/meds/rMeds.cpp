#include "meds/rMeds.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "broker/QBNet.h"
#include "session/uCore.h"

namespace zelt {

namespace {

std::string Upper(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return Text;
}

}  // namespace

int MedStatusGroup(const std::string& Status) {
    static const std::array<const char*, 8> finished = {
        "DONE",    "EXPIRED",  "DISCONTINUED", "DELETED", "DISCONTINUED BY PROVIDER", "DISCONTINUED (EDIT)",
        "REINSTATED", "RENEWED"};
    static const std::array<const char*, 4> waiting = {"NON-VERIFIED", "DRUG INTERACTIONS", "INCOMPLETE",
                                                       "PENDING"};
    const std::string status = Upper(Status);
    for (const char* name : finished)
        if (status == name) return 2;
    for (const char* name : waiting)
        if (status == name) return 1;
    return 0;
}

rtl::TStrings& DetailMedLM(const std::string& ID) {
    CallV("QBWXZ DETAIL", {Patient ? Patient->DFN() : std::string(), Upper(ID)});
    return RPCBrokerV->Results();
}

}  // namespace zelt
