// The user's alert list without windows: alert lines read into rows, forwarding lines folded in,
// each alert's kind and queue values, the sort letters and orders, and the comment text.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zelt {

// One alert as the list shows it: the caption and the sub-items 0 to 8 of its line.
struct TAlertRow {
    std::string Caption;                // "I" for an information-only alert
    std::vector<std::string> SubItems;  // patient, location, urgency, date-time, message,
                                        // forwarded, XQAID, removable, comment

    std::string SubItem(int Index) const;
    void SetSubItem(int Index, const std::string& Value);
    std::string Patient() const { return SubItem(0); }
    std::string DateTime() const { return SubItem(3); }
    std::string Message() const { return SubItem(4); }
    std::string ForwardedBy() const { return SubItem(5); }
    std::string XQAID() const { return SubItem(6); }
    bool Removable() const { return SubItem(7) == "1"; }
    std::string Comment() const { return SubItem(8); }
    // patient + ": " + message + "^" + XQAID
    std::string RecordID() const;
    // patient + ": " + message, the caption of the boxes about the alert
    std::string Title() const;
};

inline constexpr const char* ForwardedByMark = "Forwarded by: ";
inline constexpr const char* FwdCommentMark = "Fwd Comment: ";

// The rows of the host's alert lines; a "Forwarded by: " line updates the row before it.
std::vector<TAlertRow> ParseAlertLines(const std::vector<std::string>& Lines);

enum class TAlertKind { Info, Order, DocumentError, Document, Other };
TAlertKind AlertKind(const TAlertRow& Row);

// The patient and follow-up number of an order alert's identifier.
std::string OrderAlertDFN(const std::string& XQAID);
int OrderAlertFollowUp(const std::string& XQAID);

// The list's seven columns: captions, default widths and the host's sort letters.
inline constexpr int AlertColumnCount = 7;
extern const std::array<const char*, AlertColumnCount> AlertColumnCaptions;
extern const std::array<int, AlertColumnCount> AlertColumnDefaultWidths;
char SortLetterOf(int Column);
// -1 for a letter that names no column; case is ignored.
int SortColumnOf(char Letter);
// The widths kept for the session ("40,195,..."), a missing or bad entry taking its default.
std::array<int, AlertColumnCount> AlertColumnWidths(const std::string& Kept);

// MM/DD/YYYY@HH:MM <-> YYYY/MM/DD@HH:MM; other texts come back unchanged.
std::string AlertDateToSortable(const std::string& Text);
std::string AlertDateFromSortable(const std::string& Text);
// The text of a column (0 the caption); ordinal order, reversed when descending.
std::string AlertColumnText(const TAlertRow& Row, int Column);
int CompareAlertRows(const TAlertRow& A, const TAlertRow& B, int Column, bool Ascending);
// Sorts as the column click does: the date column by its sortable form, others by their text.
void SortAlertRows(std::vector<TAlertRow>& Rows, int Column, bool Ascending);

// The lines Show Comments shows: patient, date-time, message, a rule, the comment wrapped at 74.
std::vector<std::string> AlertCommentLines(const TAlertRow& Row);

}  // namespace zelt
