// Shared pieces of the Reports and Labs tabs: the patient header that heads every printed page,
// the record of a report tree node and of an imaging procedure, the cells and rows behind table
// reports, and the conversions of the dates and numbers those reports carry as text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

namespace zelt {

// Printed pages are this many columns wide.
inline constexpr int ReportColumns = 74;

// Appends the eight header lines for the current patient and encounter, titled PageTitle.
void CreatePatientHeader(rtl::TStrings& HeaderList, const std::string& PageTitle);

// ---- Report tree records

// One report definition line of the host's report tree, as the tabs' nodes carry it.
struct TReportTreeObject {
    std::string ID;           // piece 1 ":" piece 2, both upper-cased
    std::string Heading;      // piece 2
    std::string Qualifier;    // piece 3
    std::string HSTAG;        // piece 4 upper-cased
    std::string Remote;       // piece 7
    std::string RptType;      // piece 8
    std::string Category;     // piece 9
    std::string RPCName;      // piece 10 upper-cased
    std::string IFN;          // piece 11
    std::string SortOrder;    // piece 12
    std::string MaxDaysBack;  // piece 13
    std::string Direct;       // piece 14
    std::string ZUQ;          // piece 15
    std::string QUXK;         // piece 16
    std::string QUXKONLY;     // piece 17
};

// One line of the imaging procedures list.
struct TProcedureTreeObject {
    std::string ParentName;     // piece 11
    std::string ProcedureName;  // piece 4
    std::string MemberOfSet;    // piece 10
    std::string ExamDtTm;       // piece 2
    int Associate = -1;         // the list-view row the procedure belongs to
};

std::unique_ptr<TReportTreeObject> MakeReportTreeObject(const std::string& x);
std::unique_ptr<TProcedureTreeObject> MakeProcedureTreeObject(const std::string& x);

// ---- Table reports

// One column value of one row of a table report, which may hold several lines.
class TCellObject : public rtl::TObject {
public:
    TCellObject();
    ~TCellObject() override;
    // The pieces of the column definition line AColumnData, the site and "row:column" handle,
    // and a copy of the cell's lines.
    void Add(const std::string& ASite, const std::string& AHandle, const std::string& AColumnData,
             const rtl::TStrings* AData);

    const std::string& Name() const { return FName; }
    const std::string& Site() const { return FSite; }
    const std::string& Include() const { return FInclude; }
    const std::string& TextType() const { return FTextType; }
    const std::string& Visible() const { return FVisible; }
    const std::string& Handle() const { return FHandle; }
    const std::string& DataType() const { return FDataType; }
    rtl::TStringList* Data() const { return FData.get(); }
    int Count() const { return FCount; }

private:
    std::string FName, FVisible, FTextType, FInclude, FDataType, FSite, FHandle;
    std::unique_ptr<rtl::TStringList> FData;
    int FCount = 0;
};

// The cells of the table report on show.
class TRowObject : public rtl::TObject {
public:
    TRowObject() = default;
    ~TRowObject() override;
    void Add(const std::string& ASite, const std::string& AHandle, const std::string& AColumnData,
             const rtl::TStrings* AData);
    void Clear();
    const std::vector<std::unique_ptr<TCellObject>>& ColumnList() const { return FColumnList; }
    int Count() const { return FCount; }

private:
    std::vector<std::unique_ptr<TCellObject>> FColumnList;
    int FCount = 0;
};

// The Labs tab's rows: the same class under its own name.
class TLabRowObject : public TRowObject {};

// ---- Conversions of table text

// The separators of numbers the user reads; host numbers always use ".".
struct TNumberSeparators {
    char Thousands = ',';
    char Decimal = '.';
};
// The workstation's separators, which the second reading of IsValidNumber uses.
extern TNumberSeparators ReportNumberSeparators;

// S cut at its first space, as a number: first with "." as the decimal point as the host writes
// them, then with the workstation's thousands separator removed and its decimal separator read
// as ".".
bool IsValidNumber(const std::string& S, double& V);
// "mm/dd/yyyy hh:nn" as a host date-time; a part that is no number counts 0.
double StringToWQDateTime(const std::string& Str);
// "JAN 5,2005" as "01/05/2005"; "ERROR" for any other shape, a non-numeric day or year included.
std::string ShortDateStrToDate(const std::string& shortdate);
// Without leading and trailing blanks (only the space character counts).
std::string StripSpace(const std::string& str);

// ---- Shared with the main window

// The selected report of either tab as nine "^"-pieces (remote, type, entry number, heading,
// qualifier kind, maximum days back, repository flag, exchange flag, exchange-only flag), and the
// selected report IDs of the two tabs; defined by the main window.
extern std::string uRemoteType, uReportID, uLabRepID;

}  // namespace zelt
