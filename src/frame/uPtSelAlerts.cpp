// The user's alert list without windows.
#include "frame/uPtSelAlerts.h"

#include <algorithm>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// Sub-items 0 to 8. ParseAlertLines pads shorter lines up to this count.
constexpr int SubItemCount = 9;
// Counted with the caption as column 0, so the date column is sub-item 3.
constexpr int DateColumn = 4;
constexpr int CommentWidth = 74;

// Empty pieces are kept and there is at least one piece, even for an empty line, so callers may
// read the first piece unchecked: "I^^X" gives "I", "" and "X".
std::vector<std::string> SplitPieces(const std::string& Line) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t caret = Line.find('^', start);
        pieces.push_back(Line.substr(start, caret == std::string::npos ? caret : caret - start));
        if (caret == std::string::npos) break;
        start = caret + 1;
    }
    return pieces;
}

// False for an empty text and for a sign or a blank, so the std::stoi calls behind this test see
// digits only.
bool AllDigits(const std::string& Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::array<const char*, AlertColumnCount> AlertColumnCaptions = {
    "Info", "Patient", "Location", "Urgency", "Alert Date/Time", "Message", "Forwarded By/When"};
const std::array<int, AlertColumnCount> AlertColumnDefaultWidths = {40,  195, 75, 95,
                                                                    150, 310, 290};

std::string TAlertRow::SubItem(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(SubItems.size())) return {};
    return SubItems[static_cast<size_t>(Index)];
}

// Grows the row with empty sub-items up to Index when needed; a negative index is ignored.
void TAlertRow::SetSubItem(int Index, const std::string& Value) {
    if (Index < 0) return;
    if (Index >= static_cast<int>(SubItems.size())) SubItems.resize(static_cast<size_t>(Index) + 1);
    SubItems[static_cast<size_t>(Index)] = Value;
}

std::string TAlertRow::RecordID() const { return Title() + "^" + XQAID(); }

std::string TAlertRow::Title() const { return Patient() + ": " + Message(); }

// Works in one pass over the lines. A forwarding line is folded into the last row added, so the
// order of the lines matters.
std::vector<TAlertRow> ParseAlertLines(const std::vector<std::string>& Lines) {
    std::vector<TAlertRow> rows;
    for (const std::string& line : Lines) {
        std::vector<std::string> pieces = SplitPieces(line);
        if (pieces[0] == ForwardedByMark) {
            // a forwarding line without an alert before it has nothing to describe
            if (rows.empty()) continue;
            TAlertRow& owner = rows.back();
            owner.SetSubItem(5, pieces.size() > 1 ? pieces[1] : "");
            // An empty comment piece leaves the comment already on the row, while the forwarded
            // text above is replaced each time.
            if (pieces.size() > 2 && !pieces[2].empty())
                owner.SetSubItem(8, FwdCommentMark + pieces[2]);
            continue;
        }
        TAlertRow row;
        row.Caption = pieces[0];
        row.SubItems.assign(pieces.begin() + 1, pieces.end());
        // Short lines are padded, longer ones keep their extra pieces.
        if (row.SubItems.size() < SubItemCount) row.SubItems.resize(SubItemCount);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The caption decides before the identifier, so an information-only alert is Info even when its
// identifier starts with "QB,".
TAlertKind AlertKind(const TAlertRow& Row) {
    if (Row.Caption == "I") return TAlertKind::Info;
    const std::string xqaid = Row.XQAID();
    if (Piece(xqaid, ',', 1) == "QB") return TAlertKind::Order;
    // Must be tested before "DNX", which is a prefix of it and would claim these alerts as well.
    if (xqaid.rfind("DNXERR", 0) == 0) return TAlertKind::DocumentError;
    if (xqaid.rfind("DNX", 0) == 0) return TAlertKind::Document;
    return TAlertKind::Other;
}

std::string OrderAlertDFN(const std::string& XQAID) { return Piece(XQAID, ',', 2); }

// For "QB,123,45;6;7" the part before the first semicolon is "QB,123,45" and its third comma piece
// gives 45. Anything not all digits gives 0, and so do ten digits or more, because nine digits are
// sure to fit an int.
int OrderAlertFollowUp(const std::string& XQAID) {
    std::string number = Piece(Piece(XQAID, ';', 1), ',', 3);
    return AllDigits(number) && number.size() < 10 ? std::stoi(number) : 0;
}

// One letter per column in column order; a column out of range falls back to the date letter.
char SortLetterOf(int Column) {
    static constexpr char Letters[AlertColumnCount + 1] = "IPLUDMF";
    return Column >= 0 && Column < AlertColumnCount ? Letters[Column] : 'D';
}

int SortColumnOf(char Letter) {
    char upper = Letter >= 'a' && Letter <= 'z' ? static_cast<char>(Letter - 'a' + 'A') : Letter;
    for (int column = 0; column < AlertColumnCount; ++column)
        if (SortLetterOf(column) == upper) return column;
    return -1;
}

// "50,,abc,90" gives 50, 195, 75, 90 and then the defaults. Entries of seven digits or more count
// as bad too.
std::array<int, AlertColumnCount> AlertColumnWidths(const std::string& Kept) {
    std::array<int, AlertColumnCount> widths = AlertColumnDefaultWidths;
    for (int column = 0; column < AlertColumnCount; ++column) {
        std::string entry = rtl::Trim(Piece(Kept, ',', column + 1));
        if (AllDigits(entry) && entry.size() < 7) widths[static_cast<size_t>(column)] = std::stoi(entry);
    }
    return widths;
}

// "03/09/2024@14:05" becomes "2024/03/09@14:05", where plain text order is also time order. Only
// the length and the two slashes are checked, and whatever follows the date is carried along.
std::string AlertDateToSortable(const std::string& Text) {
    // MM/DD/YYYY@HH:MM
    if (Text.size() < 10 || Text[2] != '/' || Text[5] != '/') return Text;
    return Text.substr(6, 4) + "/" + Text.substr(0, 2) + "/" + Text.substr(3, 2) + Text.substr(10);
}

std::string AlertDateFromSortable(const std::string& Text) {
    // YYYY/MM/DD@HH:MM
    if (Text.size() < 10 || Text[4] != '/' || Text[7] != '/') return Text;
    return Text.substr(5, 2) + "/" + Text.substr(8, 2) + "/" + Text.substr(0, 4) + Text.substr(10);
}

std::string AlertColumnText(const TAlertRow& Row, int Column) {
    return Column == 0 ? Row.Caption : Row.SubItem(Column - 1);
}

int CompareAlertRows(const TAlertRow& A, const TAlertRow& B, int Column, bool Ascending) {
    const std::string a = AlertColumnText(A, Column), b = AlertColumnText(B, Column);
    // Descending swaps the operands, so equal texts still compare as 0.
    return Ascending ? rtl::CompareStr(a, b) : rtl::CompareStr(b, a);
}

// The comparison reads the rows' own text, so the dates are rewritten in place before the sort and
// turned back after it. The sort is stable: rows with equal text keep their earlier order in both
// directions.
void SortAlertRows(std::vector<TAlertRow>& Rows, int Column, bool Ascending) {
    const bool byDate = Column == DateColumn;
    if (byDate)
        for (TAlertRow& row : Rows) row.SetSubItem(3, AlertDateToSortable(row.DateTime()));
    std::stable_sort(Rows.begin(), Rows.end(), [&](const TAlertRow& a, const TAlertRow& b) {
        return CompareAlertRows(a, b, Column, Ascending) < 0;
    });
    if (byDate)
        for (TAlertRow& row : Rows) row.SetSubItem(3, AlertDateFromSortable(row.DateTime()));
}

std::vector<std::string> AlertCommentLines(const TAlertRow& Row) {
    rtl::TStringList comment;
    comment.Add(Row.Comment());
    // Rewraps the list in place, which is why the comment goes through a string list first.
    LimitStringLength(&comment, CommentWidth);
    std::vector<std::string> lines = {Row.Patient(), Row.DateTime(), Row.Message(),
                                      std::string(CommentWidth, '-')};
    for (int i = 0; i < comment.Count(); ++i) lines.push_back(comment[i]);
    return lines;
}

}  // namespace zelt
