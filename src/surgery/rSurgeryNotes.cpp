/*
 * Answers the document dialogs' surgery questions through server calls, cutting '^' pieces out of
 * the replies. The short title list comes from the shared title cache, which has to be loaded
 * before it is read; the long list is handed back as the broker's own result list.
 */
#include "surgery/rSurgeryNotes.h"

#include "broker/QBNet.h"
#include "documents/rDNX.h"
#include "foundation/QBClasses.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"
#include "surgery/rSurgery.h"

namespace zelt {

void ListSurgeryTitlesShort(rtl::TStrings* Dest, const std::string& AClassName) {
    LoadSurgeryTitles(AClassName);
    ListShortTitles(Dest, *SurgeryTitles()->ShortList);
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
    // Sorting has to come before the date is rewritten: as "mmm dd,yy" text, piece 3 would order
    // by month name.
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
