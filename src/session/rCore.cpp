// The core server calls: each goes through the call layer and reads its reply as the session needs.
#include "session/rCore.h"

#include <cmath>

#include "broker/QBNet.h"
#include "foundation/QBClasses.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Parts the pieces of a reply line; piece numbers count from 1.
constexpr char U = '^';
const std::string CRLF = "\r\n";

std::string uDfltSort;  // the last default list sort the host named

// The broker's own list, not a copy. Functions that return it hand out the same object each time,
// so a caller must read or copy the lines before the next call that fills it.
rtl::TStringList& Results() { return RPCBrokerV->Results(); }

// Only a reply of exactly "1" is true; an empty reply and any other text are false.
bool FirstLineIsOne(const std::string& RPCName, const TRPCArgs& Args) {
    return sCallV(RPCName, Args) == "1";
}

// The broker's result lines with every line in name-style capitals.
rtl::TStrings& MixedCaseResults() {
    // Recases the broker's list in place, so the host's own spelling is gone afterwards.
    MixedCaseList(&Results());
    return Results();
}

// An empty piece or one that is no whole number gives Default, so a short reply never raises an
// error here.
int IntPiece(const std::string& x, int PieceNum, int Default) {
    return rtl::StrToIntDef(Piece(x, U, PieceNum), Default);
}

// A WQ date-time from a reply piece; -1 for text that is no date, also text of the date form that
// is no number, so that one bad piece does not end the caller's work.
double ReadWQDateTime(const std::string& x) {
    try {
        return MakeWQDateTime(x);
    } catch (const rtl::EConvertError&) {
        return -1;
    }
}

// Sorted by one piece, in name-style capitals, into Dest.
void SortedMixedInto(rtl::TStrings* Dest, TQBStringList& Lines, int PieceNum) {
    // The sort works on the text as the host sent it; the recasing follows, and Dest is filled
    // only once the list is finished.
    Lines.SortByPiece(PieceNum, U);
    MixedCaseList(&Lines);
    FastAssign(&Lines, Dest);
}

// Collects into a list of its own, so Dest keeps its old lines until the sorted result is
// assigned. Piece 2 is the sort key.
void ListSortedByName(rtl::TStrings* Dest, const std::string& RPCName, const TRPCArgs& Args) {
    TQBStringList lines;
    tCallV(&lines, RPCName, Args);
    SortedMixedInto(Dest, lines, 2);
}

// Keeps the host's order and fills Dest directly, unlike ListSortedByName.
void ListMixedInto(rtl::TStrings* Dest, const std::string& RPCName, const TRPCArgs& Args) {
    tCallV(Dest, RPCName, Args);
    MixedCaseList(Dest);
}

// Clinic lines: piece 3 becomes the appointment time of piece 4 as text and the clinic name of
// piece 3 moves to a new last piece.
void SetClinicAppointmentTexts(rtl::TStrings& Lines) {
    for (int i = 0; i < Lines.Count(); ++i) {
        std::string x = Lines[i];
        // Must be read before piece 3 is overwritten. A line of the form a^b^clinic^time becomes
        // a^b^text^time^clinic, so piece 4 still holds the raw time.
        std::string clinic = Piece(x, U, 3);
        double appointment = ReadWQDateTime(Piece(x, U, 4));
        SetPiece(x, U, 3, FormatWQDateTime("hh:nn  mmm dd, yyyy", appointment));
        x += U + clinic;
        Lines.SetStrings(i, x);
    }
}

// Lines of an identifier lookup: piece 3 becomes the identifier, three blanks and the date.
void ListPtByIdentifier(rtl::TStrings* Dest, const std::string& RPCName, const std::string& Text) {
    TQBStringList lines;
    tCallV(&lines, RPCName, {Text});
    lines.SortByPiece(2, U);
    for (int i = 0; i < lines.Count(); ++i) {
        std::string x = lines[i];
        std::string date = Piece(x, U, 3);
        std::string id = Piece(x, U, 4);
        // The check makes the conversion safe to call: seven digits always parse, so StrToFloat
        // cannot raise here. Text of another form is shown as it came.
        if (IsWQDate(date)) date = FormatWQDateTime("mmm d, yyyy", rtl::StrToFloat(date));
        if (IsSSN(id)) id = FormatSSN(id);
        // Pieces 3 and 4 were both read above, before this write replaces piece 3; piece 4 keeps
        // the plain identifier.
        SetPiece(x, U, 3, id + "   " + date);
        lines.SetStrings(i, x);
    }
    MixedCaseList(&lines);
    FastAssign(&lines, Dest);
}

// The typed identifier without its dashes, in capitals.
std::string FullSSNText(std::string FullSSN) {
    // Removes one dash per round: "123-45-6789" becomes "12345-6789", then "123456789". At most 12
    // characters after each dash are kept, so a longer tail is cut.
    for (size_t dash = FullSSN.find('-'); dash != std::string::npos; dash = FullSSN.find('-'))
        FullSSN = FullSSN.substr(0, dash) + FullSSN.substr(dash + 1, 12);
    return rtl::UpperCase(FullSSN);
}

// Line 1 says "1" for yes; the further lines, each ended by CR LF, are the message.
bool FlagWithMessage(const std::string& RPCName, const std::string& DFN, std::string& AMsg) {
    rtl::TStringList lines;
    tCallV(&lines, RPCName, {DFN});
    // Cleared first, so an empty reply gives false and no message. With a reply, the message is
    // filled whether the flag is yes or no, and the caller decides what to do with it.
    AMsg.clear();
    if (lines.Count() == 0) return false;
    for (int i = 1; i < lines.Count(); ++i) AMsg += lines[i] + CRLF;
    return lines[0] == "1";
}

}  // namespace

// ---- Identifiers and dates

std::string FormatSSN(const std::string& x) {
    // Shorter text comes back unchanged. Everything from the sixth character on goes into the last
    // part, so "123456789P" becomes "123-45-6789P".
    if (x.size() < 9) return x;
    return x.substr(0, 3) + "-" + x.substr(3, 2) + "-" + x.substr(5);
}

// Nine digits, or nine digits and one more character; that tenth character may be anything.
bool IsSSN(const std::string& x) {
    if (x.size() != 9 && x.size() != 10) return false;
    for (size_t i = 0; i < 9; ++i)
        if (x[i] < '0' || x[i] > '9') return false;
    return true;
}

// Tests the form only: "9999999" passes although it is no real day, and a value with a time part
// fails on its length.
bool IsWQDate(const std::string& x) {
    if (x.size() != 7) return false;
    for (char c : x)
        if (c < '0' || c > '9') return false;
    return true;
}

// A reply that is no number gives 0, which MakeRelativeDateTime answers with empty text.
double WQNow() { return rtl::StrToFloatDef(sCallV("QBWU DT", {"NOW"}), 0); }

// The time of day is the fraction of the value, so cutting it off leaves the date.
double WQToday() { return std::trunc(WQNow()); }

// Counts days from the host's today, not the workstation's, and so makes a server call for every
// positive value. Three days ago at 14:30 gives "T-3@14:30", tomorrow at midnight "T+1". Zero and
// negative values give empty text.
std::string MakeRelativeDateTime(double WQDateTime) {
    if (WQDateTime <= 0) return {};
    rtl::TDateTime value = WQDateTimeToDateTime(WQDateTime);
    rtl::TDateTime today = WQDateTimeToDateTime(WQToday());
    // Both sides are cut to their dates first, so the time of day cannot shift the count.
    int64_t days = static_cast<int64_t>(std::trunc(rtl::DateOf(value) - rtl::DateOf(today)));
    std::string result = "T";
    // The minus sign comes with the number; only the plus has to be added by hand.
    if (days < 0) result += std::to_string(days);
    if (days > 0) result += "+" + std::to_string(days);
    std::string time = "@" + rtl::FormatDateTime("hh:nn", value);
    // Midnight is taken as a date without a time, so nothing is added for it.
    if (time != "@00:00") result += time;
    return result;
}

// Raises a conversion error when the reply is no number, unlike WQNow; callers passing typed text
// must expect that.
double StrToWQDateTime(const std::string& AString) {
    return rtl::StrToFloat(sCallV("QBWU DT", {AString}));
}

// As in StrToWQDateTime, a reply that is no number, an empty one included, raises a conversion
// error.
double ValidDateTimeStr(const std::string& AString, const std::string& Flags) {
    return rtl::StrToFloat(sCallV("QBWU VALDT", {AString, Flags}));
}

std::string ExternalName(int64_t IEN, double FileNumber) {
    return sCallV("QBWU EXTNAME", {IEN, FileNumber});
}

std::string GlobalRefForFile(const std::string& FileID) { return sCallV("QBWU GBLREF", {FileID}); }

double GetICD10ImplementationDate() {
    std::string reply = sCallV("QBWVOK I10IMPDT", {});
    // The fixed date serves only when the host names none; otherwise its reply goes through a
    // second server call to become a number.
    if (reply.empty()) return 3141001;
    return StrToWQDateTime(reply);
}

// ---- User and rights

TUserInfo GetUserInfo() {
    const std::string x = sCallV("QBWU USERINFO", {});
    // Only "1" counts as set, so a missing piece reads as false.
    auto flag = [&x](int PieceNum) { return Piece(x, U, PieceNum) == "1"; };
    TUserInfo info;
    info.RUR = rtl::StrToInt64Def(Piece(x, U, 1), 0);
    info.Name = Piece(x, U, 2);
    info.UserClass = IntPiece(x, 3, 0);
    info.CanSignOrders = flag(4);
    info.IsProvider = flag(5);
    info.OrderRole = IntPiece(x, 6, 0);
    info.NoOrdering = flag(7);
    // The numeric defaults here and below apply when the piece is empty or no number. A "0" from
    // the host is a valid number and stays 0.
    info.DTIME = IntPiece(x, 8, 300);
    info.CountDown = IntPiece(x, 9, 10);
    info.EnableVerify = flag(10);
    info.NotifyAppsWM = flag(11);
    info.PtMsgHang = IntPiece(x, 12, 5);
    info.Domain = Piece(x, U, 13);
    info.Service = IntPiece(x, 14, 0);
    info.AutoSave = IntPiece(x, 15, 180);
    info.InitialTab = IntPiece(x, 16, 1);
    info.UseLastTab = flag(17);
    // Stored the other way round: "1" in piece 18 takes web access away, and a missing piece
    // grants it.
    info.WebAccess = !flag(18);
    info.DisableHold = flag(19);
    info.IsRPL = Piece(x, U, 20);
    info.RPLList = Piece(x, U, 21);
    info.HasCorTabs = flag(22);
    info.HasRptTab = flag(23);
    info.StationNumber = Piece(x, U, 24);
    info.GECStatus = flag(25);
    info.IsProductionAccount = flag(26);
    // Derived from the two tab flags, so it has to come after both are read.
    info.IsReportsOnly = info.HasRptTab && !info.HasCorTabs;
    // a user with the clinical tabs never works from a restricted list
    if (info.HasCorTabs && info.IsRPL == "1") {
        // Only the mark is reset; RPLList keeps the host's value, so callers should test IsRPL
        // before using it.
        info.IsRPL = "0";
        info.IsReportsOnly = false;
    }
    return info;
}

std::string GetUserParam(const std::string& AParamName) { return sCallV("QBWU PARAM", {AParamName}); }

void GetUserListParam(rtl::TStrings* Dest, const std::string& AParamName) {
    tCallV(Dest, "QBWU PARAMS", {AParamName});
}

bool HasSecurityKey(const std::string& KeyName) { return FirstLineIsOne("QBWU HASKEY", {KeyName}); }

bool PersonHasKey(int64_t APerson, const std::string& AKey) {
    return FirstLineIsOne("QBWU NPHASKEY", {APerson, AKey});
}

bool HasMenuOptionAccess(const std::string& OptionName) {
    return FirstLineIsOne("QBWU HAS OPTION ACCESS", {OptionName});
}

// ACode is taken by value, so whatever ScrambleAndWipe does to it leaves the caller's string as it
// was. The result of that call is sent, not the text as typed.
bool ValidESCode(std::string ACode) {
    return FirstLineIsOne("QBWU VALIDSIG", {ScrambleAndWipe(ACode)});
}

std::string GetDefaultPrinter(int64_t RUR, int Location) {
    return sCallV("QBWRP GET DEFAULT PRINTER", {RUR, Location});
}

// ---- Long-list paging

rtl::TStrings& SubsetOfDevices(const std::string& StartFrom, int Direction) {
    // The lines stay in the broker's shared list, as with the other functions of this group; the
    // returned reference is good only until that list is filled again.
    CallV("QBWU DEVICE", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& SubSetOfPersons(const std::string& StartFrom, int Direction) {
    CallV("QBWU NEWPERS", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& SubSetOfProviders(const std::string& StartFrom, int Direction) {
    // The same call as for all persons, narrowed by its third argument.
    CallV("QBWU NEWPERS", {StartFrom, Direction, "PROVIDER"});
    return Results();
}

rtl::TStrings& SubSetOfUsersWithClass(const std::string& StartFrom, int Direction,
                                      const std::string& DateTime) {
    // The empty third argument holds the provider filter's place, since the host reads the
    // arguments by position.
    CallV("QBWU NEWPERS", {StartFrom, Direction, "", DateTime});
    return MixedCaseResults();
}

rtl::TStrings& SubSetOfActiveAndInactivePersons(const std::string& StartFrom, int Direction) {
    // The flag must be the sixth argument, so three empty ones fill the places before it.
    CallV("QBWU NEWPERS", {StartFrom, Direction, "", "", "", true});
    return MixedCaseResults();
}

rtl::TStrings& SubSetOfCosigners(const std::string& StartFrom, int Direction, double Date,
                                 int64_t ATitle, int64_t ADocType) {
    // A given title takes precedence over the document type: title 15 with type 3 sends type 0 and
    // title 15, while title 0 sends type 3 and title 0.
    int64_t docType = ATitle > 0 ? 0 : ADocType;
    CallV("QBWU2 COSIGNER", {StartFrom, Direction, Date, docType, ATitle});
    return Results();
}

rtl::TStrings& SubSetOfClinics(const std::string& StartFrom, int Direction) {
    // Clinics come back recased, whereas the location lists below keep the host's spelling.
    CallV("QBWU CLINLOC", {StartFrom, Direction});
    return MixedCaseResults();
}

rtl::TStrings& SubSetOfLocations(const std::string& StartFrom, int Direction) {
    CallV("QBWU HOSPLOC", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& SubSetOfNewLocs(const std::string& StartFrom, int Direction) {
    CallV("QBWU1 NEWLOC", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& SubSetOfInpatientLocations(const std::string& StartFrom, int Direction) {
    CallV("QBWU INPLOC", {StartFrom, Direction});
    return Results();
}

rtl::TStrings& SubSetOfPatients(const std::string& StartFrom, int Direction) {
    CallV("QBWPT LIST ALL", {StartFrom, Direction});
    return MixedCaseResults();
}

rtl::TStrings& ReadRPLPtList(const std::string& RPLJobNumber, const std::string& StartFrom,
                             int Direction) {
    CallV("QBQPT READ RPL", {RPLJobNumber, StartFrom, Direction});
    return MixedCaseResults();
}

// ---- Patient lists and their sources

std::string DfltPtList() {
    // The first piece is left out: a reply of "a^12^NAME" gives "12^NAME".
    const std::string reply = sCallV("QBQPT DEFAULT LIST SOURCE", {});
    // an empty reply names no list (its pieces would still give one delimiter)
    return reply.empty() ? std::string() : Pieces(reply, U, 2, 3);
}

char DfltPtListSrc() {
    std::string reply = sCallV("QBWPT DFLTSRC", {});
    // The null character stands for no source; ListPtByDflt then takes its default branch and
    // sorts by piece 2.
    return reply.empty() ? '\0' : reply[0];
}

void SavePtListDflt(const std::string& x) { CallV("QBWPT SAVDFLT", {x}); }

std::string GetDfltSort() {
    // Asks the host on every call and never answers from the stored value. "A" replaces an empty
    // reply; it matches none of the letters the list functions test, so they fall back to sorting
    // by piece 2.
    uDfltSort = sCallV("QBQPT DEFAULT LIST SORT", {});
    if (uDfltSort.empty()) uDfltSort = "A";
    return uDfltSort;
}

void ResetDfltSort() { uDfltSort.clear(); }

// Needs three server calls: the sort letter, the lines, and the source letter that tells how the
// lines are laid out. The same sort letter can mean different pieces for different sources, so the
// source is tested first.
void ListPtByDflt(rtl::TStrings* Dest) {
    const std::string sort = GetDfltSort();
    TQBStringList lines;
    tCallV(&lines, "QBQPT DEFAULT PATIENT LIST", {});
    switch (DfltPtListSrc()) {
        case 'C':
            lines.SortByPiece(sort == "P" ? 4 : 2, U);
            // Done only for clinic lines, as only here is piece 3 a clinic name and piece 4 a
            // time.
            SetClinicAppointmentTexts(lines);
            break;
        case 'M':
            // Lists of this source may sort on several pieces: "S" uses 3, 8 and 2, "P" uses 8 and
            // 2, "T" uses 5, and any other letter uses 2.
            if (sort == "S")
                lines.SortByPieces({3, 8, 2}, U);
            else if (sort == "P")
                lines.SortByPieces({8, 2}, U);
            else if (sort == "T")
                lines.SortByPiece(5, U);
            else
                lines.SortByPiece(2, U);
            break;
        case 'W':
            if (sort == "R")
                lines.SortByPieces({3, 2}, U);
            else
                lines.SortByPiece(2, U);
            break;
        default:
            // Reached for an empty source as well as for any letter not named above.
            lines.SortByPiece(2, U);
    }
    MixedCaseList(&lines);
    FastAssign(&lines, Dest);
}

void ListSpecialtyAll(rtl::TStrings* Dest) { ListMixedInto(Dest, "QBQPT SPECIALTIES", {}); }

void ListTeamAll(rtl::TStrings* Dest) { ListMixedInto(Dest, "QBQPT TEAMS", {}); }

void ListTqwzAll(rtl::TStrings* Dest) { ListMixedInto(Dest, "QBQPT PTEAMPR", {}); }

// Keeps the host's spelling, unlike the specialty and team lists above.
void ListWardAll(rtl::TStrings* Dest) { tCallV(Dest, "QBQPT WARDS", {}); }

void ListProviderTop(rtl::TStrings*) {}

void ListClinicTop(rtl::TStrings*) {}

void ListPtByProvider(rtl::TStrings* Dest, int64_t ProviderIEN) {
    ListSortedByName(Dest, "QBQPT PROVIDER PATIENTS", {ProviderIEN});
}

void ListPtByTeam(rtl::TStrings* Dest, int64_t TeamIEN) {
    ListSortedByName(Dest, "QBQPT TEAM PATIENTS", {TeamIEN});
}

void ListPtByTqwzTeam(rtl::TStrings* Dest, int64_t TeamIEN) {
    ListSortedByName(Dest, "QBQPT PTEAM PATIENTS", {TeamIEN});
}

void ListPtBySpecialty(rtl::TStrings* Dest, int64_t SpecialtyIEN) {
    ListSortedByName(Dest, "QBQPT SPECIALTY PATIENTS", {SpecialtyIEN});
}

void ListPtByClinic(rtl::TStrings* Dest, int64_t ClinicIEN, const std::string& FirstDt,
                    const std::string& LastDt) {
    TQBStringList lines;
    tCallV(&lines, "QBQPT CLINIC PATIENTS", {ClinicIEN, FirstDt, LastDt});
    // Treats the lines as the clinic branch of ListPtByDflt does, but for a chosen clinic and date
    // range. The sort letter is fetched from the host again for each list.
    lines.SortByPiece(GetDfltSort() == "P" ? 4 : 2, U);
    SetClinicAppointmentTexts(lines);
    MixedCaseList(&lines);
    FastAssign(&lines, Dest);
}

void ListPtByWard(rtl::TStrings* Dest, int64_t WardIEN) {
    TQBStringList lines;
    tCallV(&lines, "QBWPT BYWARD", {WardIEN});
    // Sorts by piece 3 alone for "R", where ListPtByDflt passes pieces 3 and 2.
    SortedMixedInto(Dest, lines, GetDfltSort() == "R" ? 3 : 2);
}

void ListPtByLast5(rtl::TStrings* Dest, const std::string& Last5) {
    // Letters are sent in capitals, so the typed case does not matter; dashes are not removed
    // here.
    ListPtByIdentifier(Dest, "QBWPT LAST5", rtl::UpperCase(Last5));
}

void ListPtByRPLLast5(rtl::TStrings* Dest, const std::string& Last5) {
    ListPtByIdentifier(Dest, "QBWPT LAST5 RPL", rtl::UpperCase(Last5));
}

void ListPtByFullSSN(rtl::TStrings* Dest, const std::string& FullSSN) {
    // Dashes are taken out first, so the identifier can be typed with or without them.
    ListPtByIdentifier(Dest, "QBWPT FULLSSN", FullSSNText(FullSSN));
}

void ListPtByRPLFullSSN(rtl::TStrings* Dest, const std::string& FullSSN) {
    ListPtByIdentifier(Dest, "QBWPT FULLSSN RPL", FullSSNText(FullSSN));
}

void ListPtTop(rtl::TStrings* Dest) { ListMixedInto(Dest, "QBWPT TOP", {}); }

// Returns the host's reply as it is. ReadRPLPtList and KillRPLPtList both expect a job number to
// tell them which list is meant.
std::string MakeRPLPtList(const std::string& RPLList) { return sCallV("QBQPT MAKE RPL", {RPLList}); }

void KillRPLPtList(const std::string& RPLJobNumber) { CallV("QBQPT KILL RPL", {RPLJobNumber}); }

void ListDateRangeClinic(rtl::TStrings* Dest) { tCallV(Dest, "QBWPT CLINRNG", {}); }

std::string DfltDateRangeClinic() { return sCallV("QBQPT DEFAULT CLINIC DATE RANG", {}); }

// ---- Patient identification and checks

void SelectPatient(const std::string& DFN, TPtSelect& PtSelect) {
    const std::string x = sCallV("QBWPT SELECT", {DFN});
    // Resets everything first, so fields filled only for inpatients cannot keep values of a
    // patient selected before.
    PtSelect = TPtSelect{};
    PtSelect.Name = Piece(x, U, 1);
    PtSelect.ICN = Piece(x, U, 14);
    PtSelect.SSN = FormatSSN(Piece(x, U, 4));
    // Becomes -1 when the piece is no date, so callers must test the value before formatting it;
    // the admission time below works the same way.
    PtSelect.DOB = ReadWQDateTime(Piece(x, U, 3));
    PtSelect.Age = IntPiece(x, 15, 0);
    std::string sex = Piece(x, U, 2);
    // Only the first character is kept, and 'U' stands for an empty piece.
    PtSelect.Sex = sex.empty() ? 'U' : sex[0];
    PtSelect.LocationName = Piece(x, U, 6);
    PtSelect.Location = IntPiece(x, 5, 0);
    PtSelect.CWAD = Piece(x, U, 8);
    PtSelect.Restricted = Piece(x, U, 9) == "1";
    PtSelect.AdmitTime = ReadWQDateTime(Piece(x, U, 10));
    PtSelect.ServiceConnected = Piece(x, U, 12) == "1";
    PtSelect.SCPercent = IntPiece(x, 13, 0);
    PtSelect.Specialty = IntPiece(x, 16, 0);
    PtSelect.SpecialtySvc = Piece(x, U, 17);
    // Decided by the location's name, not its number, which falls back to 0 when it cannot be
    // read.
    const bool inpatient = !PtSelect.LocationName.empty();

    const std::string care = sCallV("QBWPT1 PRCARE", {DFN});
    PtSelect.PrimaryTeam = Piece(care, U, 1);
    PtSelect.PrimaryProvider = Piece(care, U, 2);
    PtSelect.Associate = Piece(care, U, 4);
    PtSelect.MHTC = Piece(care, U, 5);
    if (inpatient) {
        // These three are left empty for outpatients, which also saves them the third server call.
        PtSelect.Attending = Piece(care, U, 3);
        PtSelect.InProvider = Piece(care, U, 6);
        PtSelect.WardService = Piece(sCallV("QBWPT INPLOC", {DFN}), U, 3);
    }
}

TPtIDInfo GetPtIDInfo(const std::string& DFN) {
    const std::string x = sCallV("QBWPT ID INFO", {DFN});
    TPtIDInfo info;
    info.Name = MixedCase(Piece(x, U, 8));
    info.SSN = Piece(x, U, 1);
    // Text that is no plain identifier is shown as the host sent it, as is a birth date of another
    // form below.
    if (IsSSN(info.SSN)) info.SSN = FormatSSN(info.SSN);
    info.DOB = Piece(x, U, 2);
    if (IsWQDate(info.DOB)) info.DOB = FormatWQDateTime("mmm dd,yyyy", rtl::StrToFloat(info.DOB));
    std::string sex = Piece(x, U, 3);
    if (sex.empty()) sex = "U";
    // Compares the whole piece, so a longer word gives "Unknown"; SelectPatient looks at the first
    // character only.
    if (sex == "F" || sex == "f")
        info.Sex = "Female";
    else if (sex == "M" || sex == "m")
        info.Sex = "Male";
    else
        info.Sex = "Unknown";
    if (Piece(x, U, 4) == "Y") info.Vet = "Veteran";
    std::string percent = Piece(x, U, 5);
    // "30" gives "30% Service Connected" and "0" still gives a text; only an empty piece leaves
    // the status empty.
    if (!percent.empty()) info.SCSts = percent + "% Service Connected";
    info.Location = Piece(x, U, 6);
    info.RoomBed = Piece(x, U, 7);
    return info;
}

void CurrentLocationForPatient(const std::string& DFN, int& ALocation, std::string& AName,
                               std::string& ASvc) {
    const std::string x = sCallV("QBWPT INPLOC", {DFN});
    // All three results are set on every call; an empty reply gives 0 and two empty texts.
    ALocation = IntPiece(x, 1, 0);
    AName = Piece(x, U, 2);
    ASvc = Piece(x, U, 3);
}

// Converts directly, without ReadWQDateTime, so a conversion error reaches the caller instead of
// becoming -1.
double DateOfDeath(const std::string& DFN) { return MakeWQDateTime(sCallV("QBWPT DIEDON", {DFN})); }

std::string GetDFNFromICN(const std::string& AnICN) {
    return Piece(sCallV("QZFCTFU CONVERT ICN TO DFN", {AnICN}), U, 1);
}

TEncounterText GetEncounterText(const std::string& DFN, int Location, int64_t Provider) {
    const std::string x = sCallV("QBWPT ENCTITL", {DFN, Location, Provider});
    // The pieces fill the structure by position, so the order of its fields must match the order
    // of the reply.
    return {Piece(x, U, 1), Piece(x, U, 2), Piece(x, U, 3), Piece(x, U, 4)};
}

void ListApptAll(rtl::TStrings* Dest, double From, double Thru) {
    rtl::TStringList lines;
    // Works on the global patient, unlike ListAdmitAll, so one must be selected before the call.
    tCallV(&lines, "QBWCV VST", {Patient->DFN(), From, Thru, 1});
    // Turns the host's order round, so its last line comes first.
    InvertStringList(&lines);
    MixedCaseList(&lines);
    // Follows the recasing, so MixedCaseList never touches the date texts.
    SetListWQDateTime("mmm dd,yyyy hh:nn", &lines, U, 2, false);
    FastAssign(&lines, Dest);
}

void ListAdmitAll(rtl::TStrings* Dest, const std::string& DFN) {
    rtl::TStringList lines;
    tCallV(&lines, "QBWPT ADMITLST", {DFN});
    for (int i = 0; i < lines.Count(); ++i) {
        std::string x = lines[i];
        // Piece 5 receives the readable form of the time in piece 1, which stays raw for callers
        // that need the value.
        SetPiece(x, U, 5, FormatWQDateTime("mmm dd, yyyy hh:nn", ReadWQDateTime(Piece(x, U, 1))));
        lines.SetStrings(i, x);
    }
    FastAssign(&lines, Dest);
}

void CheckSensitiveRecordAccess(const std::string& DFN, int& AccessStatus,
                                std::string& MessageText) {
    // -1 is the answer both for an empty reply and for a first line that is no number, so callers
    // need one test for a failed check.
    AccessStatus = -1;
    MessageText.clear();
    rtl::TStringList lines;
    tCallV(&lines, "VX SENSITIVE RECORD ACCESS", {DFN});
    if (lines.Count() == 0) return;
    AccessStatus = rtl::StrToIntDef(lines[0], -1);
    // Removes the status line, so the loop gathers nothing but message text.
    lines.Delete(0);
    for (int i = 0; i < lines.Count(); ++i) MessageText += lines[i] + CRLF;
}

bool LogSensitiveRecordAccess(const std::string& DFN) {
    return FirstLineIsOne("VX SENSITIVE RECORD BULLETIN", {DFN});
}

bool HasLegacyData(const std::string& DFN, std::string& AMsg) {
    return FlagWithMessage("QBWPT LEGACY", DFN, AMsg);
}

bool MeansTestRequired(const std::string& DFN, std::string& AMsg) {
    return FlagWithMessage("VX CHK PAT/DIV MEANS TEST", DFN, AMsg);
}

bool HasRemoteData(const std::string& DFN, rtl::TStrings* ALocations) {
    tCallV(ALocations, "QBWTAZQ FACLIST", {DFN});
    if (ALocations->Count() == 0) return false;
    // On "-1" the host's line is still in ALocations, so callers must go by the result and not by
    // the list being filled.
    return Piece((*ALocations)[0], U, 1) != "-1";
}

bool CheckHL7TCPLink() { return FirstLineIsOne("QBWTAZQ CHECKLINK", {}); }

std::string GetOstrelWebAddress(const std::string& DFN) { return sCallV("QBWTAZQ WEBADDR", {DFN}); }

// ---- Alerts

void LoadNotifications(rtl::TStrings* Dest) { tCallV(Dest, "QBWORB FASTUSER", {}); }

std::string GetSortMethod() { return sCallV("QBWORB GETSORT", {}); }

void SetSortMethod(const std::string& Sort, const std::string& Direction) {
    CallV("QBWORB SETSORT", {Sort, Direction});
}

std::string GetXQAData(const std::string& XQAID) { return sCallV("QBWORB GETDATA", {XQAID}); }

std::string GetDNXAlertInfo(const std::string& XQAID) {
    return sCallV("DNX GET ALERT INFO", {XQAID});
}

rtl::TStrings& GetNotificationFollowUpText(const std::string& DFN, int Notification,
                                           const std::string& XQAData) {
    CallV("QBWORB TEXT FOLLOWUP", {DFN, Notification, XQAData});
    // The text is in the broker's shared list and must be copied if it is to outlast the next
    // call.
    return Results();
}

void DeleteAlert(const std::string& XQAID) { CallV("QBB DELETE ALERT", {XQAID}); }

// The same call as DeleteAlert; the second argument alone limits it to the user.
void DeleteAlertForUser(const std::string& XQAID) { CallV("QBB DELETE ALERT", {XQAID, true}); }

void ForwardAlert(const std::string& XQAID, const std::string& Recip, const std::string& FWDtype,
                  const std::string& Comment) {
    CallV("QBB FORWARD ALERT", {XQAID, Recip, FWDtype, Comment});
}

void RenewAlert(const std::string& XQAID) { CallV("QBB RENEW ALERT", {XQAID}); }

void UpdateUnsignedOrderAlerts(const std::string& DFN) {
    CallV("QBWORB KILL UNSIG ORDERS ALERT", {DFN});
}

std::string UnsignedOrderAlertFollowup(const std::string& XQAID) {
    return sCallV("QBWORB UNSIG ORDERS FOLLOWUP", {XQAID});
}

void UpdateExpiringMedAlerts(const std::string& DFN) { CallV("QBWORB KILL EXPIR MED ALERT", {DFN}); }

void UpdateExpiringFlaggedOIAlerts(const std::string& DFN, int FollowUp) {
    CallV("QBWORB KILL EXPIR OI ALERT", {DFN, FollowUp});
}

void UpdateUnverifiedMedAlerts(const std::string& DFN) {
    CallV("QBWORB KILL UNVER MEDS ALERT", {DFN});
}

void UpdateUnverifiedOrderAlerts(const std::string& DFN) {
    CallV("QBWORB KILL UNVER ORDERS ALERT", {DFN});
}

void AutoUnflagAlertedOrders(const std::string& DFN, const std::string& XQAID) {
    CallV("QBWORB AUTOUNFLAG ORDERS", {DFN, XQAID});
}

void UpdateIndOrderAlerts() {
    // Does nothing without a notification list or when the current alert is not marked for this
    // display.
    if (!Notifications || !Notifications->IndOrderDisplay()) return;
    // The mark is cleared before the deletion, so a second call returns at the test above and
    // cannot delete another alert.
    Notifications->SetIndOrderDisplay(false);
    Notifications->Delete();
}

}  // namespace zelt
