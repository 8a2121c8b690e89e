// Display texts of discharge summaries.
#include "dcsumm/uDCSumm.h"

#include "documents/uDNX.h"
#include "documents/uDocTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"

namespace zelt {

std::string MakeDCSummDisplayText(const std::string& RawText) {
    std::string x = RawText;
    // A piece 9 that starts with four blanks is replaced whole, so the split at ';' further down
    // finds the label.
    if (Piece(x, '^', 9).rfind("    ", 0) == 0) SetPiece(x, '^', 9, "Dis: ");
    const std::string id = Piece(x, '^', 1);
    // Lines whose first piece starts with one of these letters show piece 2 alone, so their piece
    // 3 is not read as a date.
    if (!id.empty() && (id[0] == 'A' || id[0] == 'E' || id[0] == 'N')) return Piece(x, '^', 2);
    return FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(x, '^', 3))) + "  " + Piece(x, '^', 2) + ", " +
           Piece(x, '^', 6) + ", " + Piece(Piece(x, '^', 5), ';', 2) + "  (" + Piece(x, '^', 7) + "), " +
           Piece(Piece(x, '^', 8), ';', 1) + ", " + Piece(Piece(x, '^', 9), ';', 1);
}

namespace {

class TDCSummDocTreePart : public IDocTreePart {
public:
    std::string DisplayText(const std::string& RawText) override { return MakeDCSummDisplayText(RawText); }
};

}  // namespace

void RegisterDCSummDocTreePart() {
    // Static because the tree is handed its address and uses it after this call has returned.
    static TDCSummDocTreePart part;
    SetDocTreePart(CT_DCSUMM, &part);
}

}  // namespace zelt
