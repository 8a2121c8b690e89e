#include "surgery/rSurgeryNotes.h"

#include "broker/QBNet.h"
#include "foundation/QBClasses.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"
#include "surgery/rSurgery.h"

namespace zelt {

void ListSurgeryTitlesShort(rtl::TStrings* Dest, const std::string& AClassName) {
    LoadSurgeryTitles(AClassName);
    const TSurgeryTitles* titles = SurgeryTitles();
    Dest->AddStrings(titles->ShortList.get());
    if (titles->ShortList->Count() == 0) return;
    Dest->Add("0^" + std::string(72, '_'));
    Dest->Add("0^ ");
}

bool IsSurgeryTitle(int TitleIEN) {
    // without the surgery tab no title is written as a surgery report
    if (TitleIEN < 1 || !ShowSurgeryTab()) return false;
    return Piece(sCallV("DNX IS THIS A SURGERY?", {TitleIEN}), '^', 1) == "1";
}

void ListSurgeryCases(rtl::TStrings* Dest) {
    rtl::TStringList lines;
    tCallV(&lines, "QBWXV CASELIST", {Patient ? Patient->DFN() : std::string()});
    Dest->Clear();
    if (lines.Count() == 0 || Piece(lines[0], '^', 1) == "-1") {
        Dest->Add("-1^No Cases Found");
        return;
    }
    SortByPiece(&lines, '^', 3);
    InvertStringList(&lines);
    SetListWQDateTime("mmm dd,yy hh:nn", &lines, '^', 3, false);
    Dest->Assign(&lines);
}

rtl::TStrings& SubSetOfSurgeryTitles(const std::string& StartFrom, int Direction, const std::string& AClassName) {
    CallV("DNX LONG LIST SURGERY TITLES", {StartFrom, Direction, AClassName});
    return RPCBrokerV->Results();
}

}  // namespace zelt
