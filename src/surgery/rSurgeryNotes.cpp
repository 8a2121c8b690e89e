#include "surgery/rSurgeryNotes.h"

#include <cstdint>
#include <vector>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"
#include "surgery/rSurgery.h"

namespace zelt {

namespace {

struct TSurgeryTitles {
    bool Loaded = false;
    int64_t User = 0;
    std::string ClassName;
    std::vector<std::string> ShortList;
};

TSurgeryTitles uSurgeryTitles;

}  // namespace

void ListSurgeryTitlesShort(rtl::TStrings* Dest, const std::string& AClassName) {
    const int64_t user = User ? User->RUR() : 0;
    TSurgeryTitles& t = uSurgeryTitles;
    if (!t.Loaded || t.ClassName != AClassName || t.User != user) {
        // a class number that is not a whole number is an error of the host, not an empty list
        const int docClass = rtl::StrToInt(sCallV("DNX IDENTIFY SURGERY CLASS", {AClassName}));
        CallV("DNX PERSONAL TITLE LIST", {user, docClass});
        rtl::TStringList reply;
        reply.Assign(&RPCBrokerV->Results());
        reply.Insert(0, "~SHORT LIST");
        rtl::TStringList items;
        ExtractItems(&items, &reply, "SHORT LIST");
        t.ShortList.clear();
        for (int i = 0; i < items.Count(); ++i) t.ShortList.push_back(items[i]);
        t.Loaded = true;
        t.ClassName = AClassName;
        t.User = user;
    }
    for (const std::string& line : t.ShortList) Dest->Add(line);
    if (t.ShortList.empty()) return;
    Dest->Add("0^" + std::string(72, '_'));
    Dest->Add("0^ ");
}

bool IsSurgeryTitle(int TitleIEN) {
    // without the surgery tab no title is written as a surgery report
    if (TitleIEN < 1 || !ShowSurgeryTab()) return false;
    return Piece(sCallV("DNX IS THIS A SURGERY?", {TitleIEN}), '^', 1) == "1";
}

void ListSurgeryCases(rtl::TStrings* Dest) {
    tCallV(Dest, "QBWXV CASELIST", {Patient ? Patient->DFN() : std::string()});
}

rtl::TStrings& SubSetOfSurgeryTitles(const std::string& StartFrom, int Direction, const std::string& AClassName) {
    CallV("DNX LONG LIST SURGERY TITLES", {StartFrom, Direction, AClassName});
    return RPCBrokerV->Results();
}

}  // namespace zelt
