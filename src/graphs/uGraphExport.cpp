// The graph window's export and print texts and rows.
#include "graphs/uGraphExport.h"

#include <unordered_map>

#include "foundation/QBFn.h"
#include "graphs/fGraphs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Turns the patient, the drawn date span, the warnings and the selected items into the text lines
// and cell rows that a printout, a copy or the workbook carries. CurrentGraphPatient takes a
// snapshot of the session's patient, and the header builders work from that copy alone. The sheet
// header is made in two steps: GraphSheetHeaderLines lists its lines, then GraphSheetCenterHeader
// picks those that fit, measured with "&" doubled. It knows the patient line by its text, so both
// steps need the same TGraphPatient. GraphExportRows is separate: it sorts the data lines by item
// key first and then writes rows in item order.
constexpr int HeaderColumns = 74;

int Columns(const std::string& Text) { return rtl::Utf8Length(Text); }

// Pads by characters, not bytes, and never cuts: text already wider than Width comes back whole
// and pushes what follows to the right.
std::string PadTo(const std::string& Text, int Width) {
    const int length = Columns(Text);
    return length >= Width ? Text : Text + std::string(static_cast<size_t>(Width - length), ' ');
}

// Only the left side is padded, and an odd remainder is rounded down: a title of 13 characters
// gets (74 - 13) / 2 = 30 blanks.
std::string Centred(const std::string& Text) {
    const int length = Columns(Text);
    return length < HeaderColumns ? std::string(static_cast<size_t>((HeaderColumns - length) / 2), ' ') + Text : Text;
}

std::string SheetPatientLine(const TGraphPatient& P) {
    return P.Name + std::string(9, ' ') + P.SSN + std::string(10, ' ') + P.Location + std::string(28, ' ') + P.DOB +
           " (" + P.Age + ")";
}

// The length the sheet gives a page text, codes doubled.
size_t SheetLength(const std::string& Text) { return WorkbookPageText(Text).size(); }

// Text cut to Limit bytes of page text without splitting a character.
std::string CutTo(const std::string& Text, size_t Limit) {
    std::string cut;
    for (size_t i = 0; i < Text.size();) {
        size_t n = 1;
        const auto c = static_cast<unsigned char>(Text[i]);
        // The first byte of a UTF-8 character tells how many bytes it takes, so the character is
        // added whole or not at all.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        const std::string next = Text.substr(i, n);
        // Measured after doubling: with a Limit of 3, "A&B" gives 1 for "A" and 3 for "A&", and
        // "B" would make 4, so "A&" is returned.
        if (SheetLength(cut + next) > Limit) break;
        cut += next;
        i += n;
    }
    return cut;
}

// A date that is empty or can't be converted stays as the host's text, so the row keeps what was
// sent instead of losing the cell.
TWorkbookCell DateCell(const std::string& WQDate) {
    rtl::TDateTime at = 0;
    if (WQDate.empty() || !GraphWQToDateTime(WQCorrectedDate(WQDate), at)) return TWorkbookCell::OfText(WQDate);
    return TWorkbookCell::OfDate(at);
}

}  // namespace

// Without a patient or an encounter the matching fields stay empty strings, so the builders below
// need no test of their own.
TGraphPatient CurrentGraphPatient() {
    TGraphPatient p;
    if (Patient) {
        p.Name = Patient->Name();
        p.SSN = Patient->SSN();
        p.DOB = FormatWQDateTime("mmm dd, yyyy", Patient->DOB());
        p.Age = std::to_string(Patient->Age());
    }
    if (Encounter) p.Location = Encounter->LocationName();
    return p;
}

std::string GraphDateRangeText(const std::string& RangeText, double LowTime, double HighTime) {
    std::string text = "Date Range: " + RangeText;
    // A new setting starts with HighTime 0 and LowTime 9999999, a span that fails this test, so
    // nothing is added until real times have replaced them.
    if (HighTime > 0 && LowTime <= HighTime)
        text += "  Selected Items from " + rtl::FormatDateTime("mm/dd/yy", LowTime) + " to " +
                rtl::FormatDateTime("mm/dd/yy", HighTime);
    return text;
}

std::string GraphWarning(const std::string& InfoText, bool SpecialFunction, bool MergedLabs) {
    std::string warning = InfoText == GraphDefaultInfo ? std::string() : InfoText;
    // The special-function text goes in front and the merged-labs text behind; the searches keep
    // either from appearing twice when the strip already shows it.
    if (SpecialFunction && warning.find(GraphSpecialWarning) == std::string::npos)
        warning = warning.empty() ? GraphSpecialWarning : std::string(GraphSpecialWarning) + " " + warning;
    if (MergedLabs && warning.find(GraphMergedWarning) == std::string::npos)
        warning = warning.empty() ? GraphMergedWarning : warning + " " + GraphMergedWarning;
    return warning;
}

std::vector<std::string> GraphHeader(const std::string& Title, const std::string& DateRange,
                                     const std::string& Warning, const TGraphPatient& Patient,
                                     const std::string& Printed) {
    const std::string birth = Patient.DOB + " (" + Patient.Age + ")";
    std::string patientLine = PadTo(Patient.Name + "   " + Patient.SSN, 39) + Patient.Location;
    // The padding leaves just the room the birth date needs to end at the right edge: "Jan 02,
    // 1950 (75)" has 17 characters, so the line is filled to 57 first.
    patientLine = PadTo(patientLine, HeaderColumns - Columns(birth)) + birth;
    // An empty warning still takes its line as two blanks, so the header has the same number of
    // lines either way.
    return {" ",
            Centred(Title),
            " ",
            patientLine,
            std::string(HeaderColumns, '='),
            " *** WORK COPY ONLY *** " + std::string(24, ' ') + "Printed: " + Printed,
            "  " + std::string(GraphNote),
            Centred(DateRange),
            Centred(Warning.empty() ? "  " : Warning),
            " "};
}

std::string GraphFooter(const std::string& Title) { return Title + " - *** WORK COPY ONLY ***"; }

std::vector<std::string> GraphSheetHeaderLines(const std::string& Title, const std::string& DateRange,
                                               const std::string& Warning, const TGraphPatient& Patient) {
    return {" ", Title, " ", SheetPatientLine(Patient), GraphNote, DateRange, Warning.empty() ? "  " : Warning};
}

std::string GraphSheetCenterHeader(const std::vector<std::string>& Lines, const TGraphPatient& Patient,
                                   const std::string& Warning) {
    // the sheet holds page texts of 255 characters at most, its codes included: lines that would
    // pass the limit are left out, but never the warning, which goes last
    const std::string tail = Warning.empty() ? std::string() : Warning + "\n";
    const std::string patientLine = SheetPatientLine(Patient);
    std::string header;
    bool patientShown = false;
    for (const std::string& line : Lines) {
        // The warning is held back here because the tail adds it; otherwise it would be shown
        // twice.
        if (!Warning.empty() && line == Warning) continue;
        // The tail is counted with every candidate, which reserves the warning's room. A line that
        // doesn't fit is skipped without ending the loop, so a shorter one after it may still go
        // in.
        if (SheetLength(header + line + "\n" + tail) >= GraphSheetHeaderLimit) continue;
        header += line + "\n";
        patientShown = patientShown || line == patientLine;
    }
    header += tail;
    if (patientShown && SheetLength(header) <= GraphSheetHeaderLimit) return header;
    // a page without the patient named: the short header, cut at the limit
    std::string shortHeader = patientLine + "\n" + GraphNote;
    // The note stands last so that the cut takes it before the warning or the patient.
    if (!Warning.empty()) shortHeader = patientLine + "\n" + Warning + "\n" + GraphNote;
    return CutTo(shortHeader, GraphSheetHeaderLimit);
}

std::string GraphSheetFooter(const std::string& Title, const std::string& Printed) {
    return Title + "                    *** WORK COPY ONLY ***                            Printed: " + Printed;
}

void GraphExportRows(const std::vector<TGraphExportItem>& Items, const rtl::TStrings& Data, double Start,
                     double Stop, std::vector<TWorkbookRow>& Rows) {
    // one walk over the data for all items
    std::unordered_map<std::string, std::vector<int>> byKey;
    // The keys are in capitals on both sides, so case doesn't matter in the match. An item
    // selected twice shares one entry here, but its rows are written once for each selection.
    for (const TGraphExportItem& item : Items) byKey.emplace(rtl::UpperCase(item.Type + "^" + item.Item), std::vector<int>());
    for (int i = 0; i < Data.Count(); ++i) {
        const std::string& line = Data.Strings(i);
        const std::string type = rtl::UpperCase(Piece(line, '^', 1)), item = rtl::UpperCase(Piece(line, '^', 2));
        if (auto found = byKey.find(type + "^" + item); found != byKey.end()) found->second.push_back(i);
        // A lab line "63^5.72" is filed under its own key and again under "63^5.0" when that
        // merged test is selected. A line already ending in ".0" is left out here, as the lookup
        // above has filed it.
        if (type == "63" && item.find('.') != std::string::npos && Piece(item, '.', 2) != "0")
            if (auto merged = byKey.find("63^" + Piece(item, '.', 1) + ".0"); merged != byKey.end())
                merged->second.push_back(i);
    }
    for (const TGraphExportItem& item : Items) {
        for (int i : byKey[rtl::UpperCase(item.Type + "^" + item.Item)]) {
            const std::string& line = Data.Strings(i);
            // An end of -1 means there is none, and the line is then judged as a single point.
            double at = 0, until = -1;
            if (!GraphNumber(WQCorrectedDate(Piece(line, '^', 3)), at)) continue;
            GraphNumber(Piece(line, '^', 4), until);
            // a span counts when it overlaps the range, a point when it lies in it, as drawn
            if (!(until >= 0 ? (at <= Stop && until >= Start) : (at >= Start && at <= Stop))) continue;
            Rows.push_back({TWorkbookCell::OfText(item.TypeName), TWorkbookCell::OfText(item.ItemName),
                            DateCell(Piece(line, '^', 3)), DateCell(Piece(line, '^', 4)),
                            TWorkbookCell::OfText(Piece(line, '^', 5)), TWorkbookCell::OfText(Piece(line, '^', 8))});
        }
    }
}

// The order must match the six cells GraphExportRows puts in a row, since nothing else ties a
// column to its title.
std::vector<std::string> GraphSheetHeading() { return {"Type", "Item", "Date1", "Date2", "Value", "Other"}; }

// The name is exact to the minute, so two exports within one minute are offered the same name.
std::string GraphExportFileName(double Now) { return "graph-export-" + rtl::FormatDateTime("yyyymmdd-hhnn", Now) + ".xlsx"; }

}  // namespace zelt
