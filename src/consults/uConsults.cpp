// Display texts of consult documents.
#include "consults/uConsults.h"

#include "consults/rConsults.h"
#include "documents/uDNX.h"
#include "documents/uDocTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"

namespace zelt {

std::string MakeConsultNoteDisplayText(const std::string& RawText) {
    const std::string id = Piece(RawText, '^', 1);
    if (!id.empty() && (id[0] == 'A' || id[0] == 'E' || id[0] == 'N')) return Piece(RawText, '^', 2);
    std::string result = FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(RawText, '^', 3))) + "  " +
                         Piece(RawText, '^', 2) + " (#" + Piece(id, ';', 1) + ")";
    // medicine results carry neither location nor author
    if (Piece(Piece(RawText, '^', 10), ';', 2).rfind("WKZQ", 0) != 0)
        result += ", " + Piece(RawText, '^', 6) + ", " + Piece(Piece(RawText, '^', 5), ';', 2);
    return result;
}

namespace {

class TConsultDocTreePart : public IDocTreePart {
public:
    std::string DisplayText(const std::string& RawText) override { return MakeConsultNoteDisplayText(RawText); }
    std::string ConsultOrderID(int ConsultIEN) override { return GetConsultOrderIEN(ConsultIEN); }
};

}  // namespace

void RegisterConsultDocTreePart() {
    static TConsultDocTreePart part;
    SetDocTreePart(CT_CONSULTS, &part);
}

}  // namespace zelt
