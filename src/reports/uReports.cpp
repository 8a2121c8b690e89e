// The patient header of printed reports, the report tree records, the cells and rows of table
// reports, and the conversions of their text.
#include "reports/uReports.h"

#include <array>
#include <cmath>

#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Counts characters, not bytes, so names with accented letters still line up. Text already at or
// over Width comes back whole, never cut.
std::string PadTo(std::string Text, int Width) {
    int have = rtl::Utf8Length(Text);
    if (have < Width) Text.append(static_cast<size_t>(Width - have), ' ');
    return Text;
}

}  // namespace

void CreatePatientHeader(rtl::TStrings& HeaderList, const std::string& PageTitle) {
    int titleColumns = rtl::Utf8Length(PageTitle);
    // A title of 20 characters gets (74 - 20) / 2 = 27 leading blanks; one of 74 or more starts at
    // the margin.
    int lead = titleColumns < ReportColumns ? (ReportColumns - titleColumns) / 2 : 0;
    std::string patientLine;
    std::string birth;
    if (Patient) {
        // Padding to 39 makes the location start in column 40, unless name and number are longer
        // and push it right.
        patientLine = PadTo(Patient->Name() + "   " + Patient->SSN(), 39);
        birth = FormatWQDateTime("mmm dd, yyyy", Patient->DOB()) + " (" + std::to_string(Patient->Age()) + ")";
    }
    if (Encounter) patientLine += Encounter->LocationName();
    // Pads the left part by what birth leaves free, so that birth ends in column 74: "Jan 05, 1950
    // (55)" takes 17 columns and leaves 57. A longer left part is not cut, and the line then runs
    // past 74.
    patientLine = PadTo(patientLine, ReportColumns - rtl::Utf8Length(birth)) + birth;
    HeaderList.Add(" ");
    HeaderList.Add(std::string(static_cast<size_t>(lead), ' ') + PageTitle);
    HeaderList.Add(" ");
    HeaderList.Add(patientLine);
    HeaderList.Add(std::string(ReportColumns, '='));
    HeaderList.Add("*** WORK COPY ONLY ***" + std::string(24, ' ') + "Printed: " +
                   FormatWQDateTime("mmm dd, yyyy  hh:nn", WQNow()));
    HeaderList.Add(" ");
    HeaderList.Add(" ");
}

// ---- Report tree records

std::unique_ptr<TReportTreeObject> MakeReportTreeObject(const std::string& x) {
    auto record = std::make_unique<TReportTreeObject>();
    // "abc^Lab Status" gives the ID "ABC:LAB STATUS", while Heading keeps the case of piece 2.
    // Code comparing IDs must use upper case.
    record->ID = rtl::UpperCase(Piece(x, '^', 1)) + ":" + rtl::UpperCase(Piece(x, '^', 2));
    record->Heading = Piece(x, '^', 2);
    record->Qualifier = Piece(x, '^', 3);
    record->HSTAG = rtl::UpperCase(Piece(x, '^', 4));
    record->Remote = Piece(x, '^', 7);
    record->RptType = Piece(x, '^', 8);
    record->Category = Piece(x, '^', 9);
    record->RPCName = rtl::UpperCase(Piece(x, '^', 10));
    record->IFN = Piece(x, '^', 11);
    record->SortOrder = Piece(x, '^', 12);
    record->MaxDaysBack = Piece(x, '^', 13);
    record->Direct = Piece(x, '^', 14);
    record->ZUQ = Piece(x, '^', 15);
    record->QUXK = Piece(x, '^', 16);
    record->QUXKONLY = Piece(x, '^', 17);
    return record;
}

std::unique_ptr<TProcedureTreeObject> MakeProcedureTreeObject(const std::string& x) {
    auto record = std::make_unique<TProcedureTreeObject>();
    record->ParentName = Piece(x, '^', 11);
    record->ProcedureName = Piece(x, '^', 4);
    record->MemberOfSet = Piece(x, '^', 10);
    record->ExamDtTm = Piece(x, '^', 2);
    // -1 means no list-view row yet, since 0 could be a real row index.
    record->Associate = -1;
    return record;
}

// ---- Table reports

TCellObject::TCellObject() : FData(std::make_unique<rtl::TStringList>()) {}

TCellObject::~TCellObject() = default;

void TCellObject::Add(const std::string& ASite, const std::string& AHandle, const std::string& AColumnData,
                      const rtl::TStrings* AData) {
    FName = Piece(AColumnData, '^', 1);
    FVisible = Piece(AColumnData, '^', 2);
    FTextType = Piece(AColumnData, '^', 4);
    FInclude = Piece(AColumnData, '^', 5);
    FDataType = Piece(AColumnData, '^', 9);
    FSite = ASite;
    FHandle = AHandle;
    // Emptied first so that a second Add replaces the cell's lines instead of extending them; a
    // null AData leaves the cell with none.
    FData->Clear();
    if (AData) FastAddStrings(AData, FData.get());
    // A snapshot taken here: lines changed later through Data() do not alter Count().
    FCount = FData->Count();
}

TRowObject::~TRowObject() = default;

void TRowObject::Add(const std::string& ASite, const std::string& AHandle, const std::string& AColumnData,
                     const rtl::TStrings* AData) {
    auto cell = std::make_unique<TCellObject>();
    cell->Add(ASite, AHandle, AColumnData, AData);
    // The row becomes the cell's only owner. Cells keep the order in which they were added.
    FColumnList.push_back(std::move(cell));
    FCount = static_cast<int>(FColumnList.size());
}

// Destroys the cells, so pointers taken from ColumnList() or from a cell's Data() must not be used
// afterwards.
void TRowObject::Clear() {
    FColumnList.clear();
    FCount = 0;
}

// ---- Conversions of table text

TNumberSeparators ReportNumberSeparators;

bool IsValidNumber(const std::string& S, double& V) {
    std::string text = Piece(S, ' ', 1);
    // The host's notation has priority: "1.234" is read as 1.234 even where the workstation uses
    // "." for thousands.
    if (rtl::TryStrToFloat(text, V)) return true;
    std::string local;
    for (char c : text) {
        // With "." for thousands and "," as decimal separator, "1.234,5" becomes "1234.5". The
        // thousands test must come first, on the original character, or the "." just written for a
        // decimal separator could be mistaken for one to drop.
        if (c == ReportNumberSeparators.Thousands) continue;
        local += c == ReportNumberSeparators.Decimal ? '.' : c;
    }
    return rtl::TryStrToFloat(local, V);
}

namespace {

int WholeOrZero(const std::string& Text) {
    int value = 0;
    return rtl::TryStrToInt(Text, value) ? value : 0;
}

// Only digits: the host's day and year carry no sign or blank.
bool ReadDigits(const std::string& Text, int& Value) {
    // Nine digits at most keep the value within a 32-bit int, so stoi below cannot throw for
    // overflow.
    if (Text.empty() || Text.size() > 9) return false;
    for (char c : Text)
        if (c < '0' || c > '9') return false;
    Value = std::stoi(Text);
    return true;
}

std::string TwoDigits(int Value) { return (Value < 10 ? "0" : "") + std::to_string(Value); }

}  // namespace

double StringToWQDateTime(const std::string& Str) {
    const std::string date = Piece(Str, ' ', 1);
    const std::string time = Piece(Str, ' ', 2);
    int timeOfDay = 0;
    // Hours and minutes become one number, hhnn: "14:30" gives 1430. Seconds, if present, are
    // ignored.
    if (!time.empty()) timeOfDay = WholeOrZero(Piece(time, ':', 1)) * 100 + WholeOrZero(Piece(time, ':', 2));
    const int month = WholeOrZero(Piece(date, '/', 1));
    const int day = WholeOrZero(Piece(date, '/', 2));
    const int year = WholeOrZero(Piece(date, '/', 3));
    // The date part is yyyymmdd less 17000000 and the time is its fraction: "01/05/2005 14:30"
    // gives 20050105 - 17000000 + 0.143 = 3050105.143. Text without a readable date gives
    // -17000000 plus any time, which sorts below real dates.
    return static_cast<double>(year) * 10000 + month * 100 + day - 17000000 + timeOfDay / 10000.0;
}

std::string ShortDateStrToDate(const std::string& shortdate) {
    static const std::array<const char*, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const size_t space = shortdate.find(' ');
    const size_t comma = shortdate.find(',');
    // The fixed positions demand a three-letter month and a day of one or two characters: the
    // comma is at 5 in "JAN 5,2005" and at 6 in "JAN 15,2005". A missing space or comma yields
    // npos and fails here too, so the substr calls below stay in range.
    if (space != 3 || (comma != 5 && comma != 6)) return "ERROR";
    const std::string name = rtl::UpperCase(shortdate.substr(0, 3));
    int month = 0;
    for (size_t i = 0; i < months.size(); ++i)
        if (name == months[i]) month = static_cast<int>(i) + 1;
    if (month == 0) return "ERROR";
    int day = 0, year = 0;
    // a malformed day or year is one more bad date, not a reason to lose the whole list
    if (!ReadDigits(shortdate.substr(4, comma - 4), day) || !ReadDigits(shortdate.substr(comma + 1), year))
        return "ERROR";
    // Month and day are padded to two digits, the year is written as read.
    return TwoDigits(month) + "/" + TwoDigits(day) + "/" + std::to_string(year);
}

std::string StripSpace(const std::string& str) {
    const size_t first = str.find_first_not_of(' ');
    // Empty or all-blank text has no first character to keep, and substr would throw if started at
    // npos.
    if (first == std::string::npos) return "";
    // For "  a b " first is 2 and the last non-blank is at 4, so 3 characters remain, the inner
    // blank among them.
    return str.substr(first, str.find_last_not_of(' ') - first + 1);
}

}  // namespace zelt
