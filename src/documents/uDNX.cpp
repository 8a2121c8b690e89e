// Document records: the stored view of a document list and the display texts of list lines.
#include "documents/uDNX.h"

#include <iterator>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// The stored view's Booleans: any integer above 0 is true.
bool StoredBool(const std::string& Text) {
    return rtl::StrToIntDef(Text, 0) > 0;
}

const char* BoolText(bool Value) {
    return Value ? "1" : "0";
}


}  // namespace

std::string DNXContextToStoredText(const TDNXContext& AContext) {
    const std::string pieces[] = {
        AContext.BeginDate,
        AContext.EndDate,
        AContext.Status,
        AContext.Author > 0 ? std::to_string(AContext.Author) : std::string(),
        std::to_string(AContext.MaxDocs),
        BoolText(AContext.ShowSubject),
        AContext.SortBy,
        BoolText(AContext.ListAscending),
        BoolText(AContext.TreeAscending),
        AContext.GroupBy,
        AContext.SearchField,
        AContext.KeyWord};
    std::string text;
    for (size_t i = 0; i < std::size(pieces); ++i) text += (i ? ";" : "") + pieces[i];
    return text;
}

TDNXContext DNXContextFromStoredText(const std::string& StoredText) {
    TDNXContext context;
    context.BeginDate = Piece(StoredText, ';', 1);
    context.EndDate = Piece(StoredText, ';', 2);
    context.Status = Piece(StoredText, ';', 3);
    const int status = rtl::StrToIntDef(context.Status, 0);
    // "01" is an integer from 1 to 5 too and is kept as the server wrote it
    if (status < 1 || status > 5) context.Status = "1";
    context.Author = rtl::StrToInt64Def(Piece(StoredText, ';', 4), 0);
    context.MaxDocs = rtl::StrToIntDef(Piece(StoredText, ';', 5), 0);
    context.ShowSubject = StoredBool(Piece(StoredText, ';', 6));
    context.SortBy = Piece(StoredText, ';', 7);
    context.ListAscending = StoredBool(Piece(StoredText, ';', 8));
    context.TreeAscending = StoredBool(Piece(StoredText, ';', 9));
    context.GroupBy = Piece(StoredText, ';', 10);
    context.SearchField = Piece(StoredText, ';', 11);
    context.KeyWord = Piece(StoredText, ';', 12);
    context.Filtered = !context.KeyWord.empty();
    context.Changed = true;
    return context;
}

double ListDateTime(const std::string& Text) {
    if (!IsWQDateTime(Text)) return 0;
    try {
        return MakeWQDateTime(Text);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
}

std::string MakeNoteDisplayText(const std::string& RawText) {
    const std::string id = Piece(RawText, '^', 1);
    // the tree's own rows (the note being edited, groups) show their text as it is
    if (!id.empty() && (id[0] == 'A' || id[0] == 'E' || id[0] == 'N'))
        return Piece(RawText, '^', 2);
    return FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(RawText, '^', 3))) + "  " +
           Piece(RawText, '^', 2) + ", " + Piece(RawText, '^', 6) + ", " +
           Piece(Piece(RawText, '^', 5), ';', 2);
}

std::string MakeConsultDisplayText(const std::string& RawText) {
    return Piece(RawText, '^', 2) + "," + Piece(RawText, '^', 3) + "," + Piece(RawText, '^', 4) +
           ", " + Piece(RawText, '^', 5);
}

}  // namespace zelt
