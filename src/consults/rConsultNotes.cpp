#include "consults/rConsultNotes.h"

#include <cstdint>
#include <vector>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

TUnresolvedConsults uUnresolvedConsults;

namespace {

// A document class's short list as the user keeps it; asked again only for another user.
struct TShortTitles {
    bool Loaded = false;
    int64_t User = 0;
    std::vector<std::string> ShortList;
};

TShortTitles uConsultTitles, uClinProcTitles;

void ListShortTitles(rtl::TStrings* Dest, TShortTitles& Titles, const char* IdentifyRPC) {
    const int64_t user = User ? User->RUR() : 0;
    if (!Titles.Loaded || Titles.User != user) {
        const int docClass = rtl::StrToIntDef(sCallV(IdentifyRPC, {}), 0);
        CallV("DNX PERSONAL TITLE LIST", {user, docClass});
        rtl::TStringList reply;
        reply.Assign(&RPCBrokerV->Results());
        // the lines before any section belong to the short list
        reply.Insert(0, "~SHORT LIST");
        rtl::TStringList items;
        ExtractItems(&items, &reply, "SHORT LIST");
        Titles.ShortList.clear();
        for (int i = 0; i < items.Count(); ++i) Titles.ShortList.push_back(items[i]);
        Titles.Loaded = true;
        Titles.User = user;
    }
    for (const std::string& line : Titles.ShortList) Dest->Add(line);
    if (Titles.ShortList.empty()) return;
    Dest->Add("0^" + std::string(72, '_'));
    Dest->Add("0^ ");
}

}  // namespace

void ListConsultTitlesShort(rtl::TStrings* Dest) {
    ListShortTitles(Dest, uConsultTitles, "DNX IDENTIFY CONSULTS CLASS");
}

void ListClinProcTitlesShort(rtl::TStrings* Dest) {
    ListShortTitles(Dest, uClinProcTitles, "DNX IDENTIFY CLINPROC CLASS");
}

void GetUnresolvedConsultsInfo() {
    const std::string reply = sCallV("QBQQCN UNRESOLVED", {Patient ? Patient->DFN() : std::string()});
    uUnresolvedConsults.UnresolvedConsultsExist = Piece(reply, '^', 1) == "1";
    uUnresolvedConsults.ShowNagScreen = Piece(reply, '^', 2) == "1";
}

void LoadConsultDetail(rtl::TStrings* Dest, int IEN) {
    tCallV(Dest, "QBQQCN DETAIL", {IEN});
}

// The host's consult and clinical procedure title lists take two parameters: the interdisciplinary
// choice is not passed on.
rtl::TStrings& SubSetOfConsultTitles(const std::string& StartFrom, int Direction, bool) {
    CallV("DNX LONG LIST CONSULT TITLES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

rtl::TStrings& SubSetOfClinProcTitles(const std::string& StartFrom, int Direction, bool) {
    CallV("DNX LONG LIST CLINPROC TITLES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

}  // namespace zelt
