/*
 * Gives the title cache an empty short list from the start, and builds the one-line texts of cases
 * and reports from '^' pieces of the host's line.
 */
#include "surgery/uSurgery.h"

#include "foundation/QBFn.h"

namespace zelt {

TSurgeryTitles::TSurgeryTitles() : ShortList(std::make_unique<rtl::TStringList>()) {}
TSurgeryTitles::~TSurgeryTitles() = default;

std::string MakeSurgeryCaseDisplayText(const std::string& InputString) {
    const std::string& x = InputString;
    // Piece 4 is itself divided by ';', and its second part is the surgeon shown.
    return FormatWQDateTime("mmm dd yyyy", MakeWQDateTime(Piece(x, '^', 3))) + "  " + Piece(x, '^', 2) + ", " +
           Piece(Piece(x, '^', 4), ';', 2) + ", Case #: " + Piece(x, '^', 1);
}

std::string MakeSurgeryReportDisplayText(const std::string& InputString) {
    const std::string& x = InputString;
    return FormatWQDateTime("mmm dd,yy", MakeWQDateTime(Piece(x, '^', 3))) + "  " + Piece(x, '^', 2) + " (#" +
           Piece(x, '^', 1) + "), " + Piece(x, '^', 6) + ", " + Piece(Piece(x, '^', 5), ';', 2);
}

}  // namespace zelt
