// The report area's server calls, and printing laid-out report text on the current printer.
#include "reports/rReports.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "platform/ui/ControlCanvas.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "reports/uReports.h"

namespace zelt {

namespace {

// Asks the host for report lists, report texts and table rows by named calls, reshapes the replies
// into lines of "^" pieces, and draws texts and charts on the current printer. A qualifier string
// is first split by DecodeReportQualifier; PreparePrint and LoadReportText build their requests
// from the result. Lists that do not depend on the patient are kept in file-level pointers, filled
// on first use and dropped by ReleaseReportLists. Host calls report trouble as text in ErrMsg,
// while printer failures travel as exceptions after the job is aborted.
constexpr int ReportTextSize = 8;

// Used to trim both ends of a text before printing. A line holding a single space is not blank
// here and is kept.
bool IsBlankOrBreak(const std::string& Line, const std::string& APageBreak) {
    return Line.empty() || Line == APageBreak;
}

}  // namespace

// Makes a hidden edit that serves as a measure and a carrier of lines. Its width of 600 is the
// limit PrintStrings lays lines out by, so changing the width or the font moves the page breaks.
ui::TRichEdit* CreateReportTextComponent(ui::TCustomForm* ParentForm) {
    auto* edit = rtl::Create<ui::TRichEdit>(ParentForm);
    edit->SetVisible(false);
    edit->SetParent(ParentForm);
    edit->SetWidth(600);
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    edit->Font()->SetName("Courier New");
    edit->Font()->SetSize(ReportTextSize);
    // the layout width must not follow a font given later, so the size always goes back to 8
    ui::TFont* font = edit->Font();
    // The handler already on the font is kept and called only when the size is right. Setting 12
    // enters the new handler, which sets 8; that change enters it again, and this time the earlier
    // handler runs. Replacing it outright would cut off whoever was listening to the font.
    ui::TNotifyEvent inner = font->OnChange;
    font->OnChange = [font, inner](rtl::TObject* Sender) {
        if (font->Size() != ReportTextSize)
            font->SetSize(ReportTextSize);
        else if (inner)
            inner(Sender);
    };
    return edit;
}

namespace {

// The line cut into pieces that each fit Width on the canvas; an empty line stays one piece.
std::vector<std::string> WrapToWidth(const std::string& Line, ui::TCanvas* Canvas, int Width) {
    // Cuts from the front until the rest fits. If ten characters fit the width, a line of 25 gives
    // pieces of 10, 10 and 5. The cut falls between characters, not at spaces, and nothing is
    // dropped.
    std::vector<std::string> parts;
    std::string rest = Line;
    while (!rest.empty() && Canvas->TextWidth(rest) > Width) {
        // the longest front that fits, at least one character (UTF-8 sequences kept whole)
        size_t fit = 0;
        // fit is the end of the longest front accepted so far and next is where the following
        // character starts. The first character is accepted without measuring; otherwise a very
        // small width would erase nothing and the outer loop would not end.
        size_t next = 0;
        while (next < rest.size()) {
            const size_t after = rtl::Utf8CharEnd(rest, next);
            if (fit > 0 && Canvas->TextWidth(rest.substr(0, after)) > Width) break;
            fit = after;
            next = after;
        }
        parts.push_back(rest.substr(0, fit));
        rest.erase(0, fit);
    }
    // An empty line skipped the loop, so it is added here as one empty piece and still takes its
    // row on the paper.
    if (!rest.empty() || parts.empty()) parts.push_back(rest);
    return parts;
}

}  // namespace

// Trims the text, sorts out replies that are not a text, then draws line by line with the header
// on each sheet. ErrMsg is set only when there is something to say and is not cleared, so the
// caller passes it in empty. A failure while drawing is thrown, not put in ErrMsg.
void PrintWindowsReport(ui::TRichEdit* ARichEdit, const std::string& APageBreak, const std::string& ATitle,
                        std::string& ErrMsg, bool IncludeHeader) {
    std::string title = ATitle;
    // A second piece of "1" is a mark and not part of the title: "Summary;1" prints as "Summary",
    // while "Summary;2" is kept whole.
    if (Piece(ATitle, ';', 2) == "1") title = Piece(ATitle, ';', 1);
    rtl::TStringList header;
    CreatePatientHeader(header, title);

    // A copy is trimmed, so the edit keeps its text. Without the trimming, a break at either end
    // would put out a sheet with nothing but the header.
    rtl::TStringList lines;
    lines.Assign(ARichEdit->Lines());
    while (lines.Count() > 0 && IsBlankOrBreak(lines[lines.Count() - 1], APageBreak)) lines.Delete(lines.Count() - 1);
    while (lines.Count() > 0 && IsBlankOrBreak(lines[0], APageBreak)) lines.Delete(0);
    if (lines.Count() == 0) {
        ErrMsg = NothingToPrint;
        return;
    }
    // one line with a second "^" piece is the host's answer, not a text: its message, if any
    if (lines.Count() == 1 && !Piece(lines[0], '^', 2).empty()) {
        // "1^Not available" gives the message "Not available"; "0^Done" ends quietly with nothing
        // printed and no message.
        if (Piece(lines[0], '^', 1) != "0") ErrMsg = Piece(lines[0], '^', 2);
        return;
    }

    ui::TPrinter* printer = ui::Printer();
    ui::TCanvas* canvas = printer->Canvas();
    canvas->Font()->SetName("Courier New");
    canvas->Font()->SetSize(10);
    printer->SetTitle(title);
    // The left margin is three quarters of ten characters: at 12 pixels a character, 120 * 0.75 =
    // 90. It is measured after the font is set, since it depends on it.
    const int left = static_cast<int>(canvas->TextWidth(std::string(10, '=')) * 0.75);
    const int lineHeight = canvas->TextHeight("Courier New");
    const int top = 5 * lineHeight;
    printer->BeginDoc();
    try {
        // The text runs from the left margin to the right edge of the page. The floor of 1 keeps
        // the width positive when the margin is as wide as the page.
        const int width = std::max(1, printer->PageWidth() - left);
        int y = top;
        // Draws from the current y and moves it down, so the text that follows starts right below
        // the header, or at the top margin when no header is wanted.
        auto printHeader = [&] {
            if (!IncludeHeader) return;
            for (int i = 0; i < header.Count(); ++i) {
                canvas->TextOut(left, y, header[i]);
                y += lineHeight;
            }
        };
        auto newPage = [&] {
            printer->NewPage();
            y = top;
            printHeader();
        };
        printHeader();
        for (int i = 0; i < lines.Count(); ++i) {
            // The mark itself is not drawn. Two marks in a row give a sheet with only the header
            // on it.
            if (lines[i] == APageBreak) {
                newPage();
                continue;
            }
            // a line wider than the paper goes on in the next line, and a text longer than the
            // paper between two marks goes on to the next sheet: no line is lost at an edge
            for (const std::string& part : WrapToWidth(lines[i], canvas, width)) {
                // Checked before drawing, so a row is never cut at the bottom. With a page of 3000
                // and rows of 50, a row at 2950 still fits and the one due at 3000 opens a new
                // sheet.
                if (y + lineHeight > printer->PageHeight()) newPage();
                canvas->TextOut(left, y, part);
                y += lineHeight;
            }
        }
        printer->EndDoc();
    } catch (...) {
        // Drops the unfinished job before the exception goes on, so the printer is not left inside
        // an open document. PrintStrings shows the error to the user.
        printer->Abort();
        throw;
    }
}

void SaveDefaultPrinter(const std::string& DefPrinter) { CallV("QBWRP SAVE DEFAULT PRINTER", {DefPrinter}); }

// ---- Printing reports on the host's devices

std::string DevicePrintError(const std::string& Reply) {
    // Only a first piece of "0" counts as success and gives an empty string. "1^Device busy" gives
    // "Device busy", and an empty reply or one without text gives PrintNotConfirmed, so silence is
    // not taken for a print.
    if (Piece(Reply, '^', 1) == "0") return "";
    const std::string text = Piece(Reply, '^', 2);
    return text.empty() ? PrintNotConfirmed : text;
}

namespace {

// What the two report prints and the two formatted fetches send beside the device.
struct TPrintRequest {
    TReportQualifier Qualifier;
    // Stay zero unless the qualifier starts with "T".
    double Start = 0, Stop = 0;
    std::string Report;               // "ID~tag"
    rtl::TStringList Sites;           // "site^handle" for a remote report
    bool Remote = false;
    bool Missing = false;             // a remote site whose query was never retrieved
};

// Fills a fresh request for both kinds of printing: decodes the qualifier, puts the occurrence
// limit into the tag, and for a remote site looks up the handle of the query already made. Callers
// must test Missing before they send, because Sites is then empty although Remote is set.
void PreparePrint(TPrintRequest& R, const std::string& AReport, const std::string& Qualifier,
                  const std::string& AHSTag, const std::string& ARemoteQuery, const std::string& ARemoteSiteID) {
    R.Qualifier = DecodeReportQualifier(Qualifier);
    std::string tag = AHSTag;
    if (!Qualifier.empty() && (Qualifier[0] == 'T' || Qualifier[0] == 'd')) {
        // The limit is the tag's fourth piece: "A;B;C" with 10 occurrences becomes "A;B;C;10".
        // Without a limit the tag keeps what it had.
        if (!R.Qualifier.Occurrences.empty()) SetPiece(tag, ';', 4, R.Qualifier.Occurrences);
        if (Qualifier[0] == 'T') {
            R.Start = StrToWQDateTime(R.Qualifier.Start);
            R.Stop = StrToWQDateTime(R.Qualifier.Stop);
        }
    }
    R.Report = AReport + "~" + tag;
    // No site means a report of the local host, and the request is complete.
    if (ARemoteSiteID.empty()) return;
    R.Remote = true;
    // Matches on the whole query string and takes the first entry that has it. Without a list of
    // remote reports nothing is found, and the request ends as Missing.
    const TRemoteReport* found = nullptr;
    if (RemoteReports)
        for (const auto& entry : RemoteReports->ReportList())
            if (entry->Report == ARemoteQuery) {
                found = entry.get();
                break;
            }
    // a handle made up of the query's pieces alone would ask the host for somebody's data
    if (!found || found->Handle.empty()) {
        R.Missing = true;
        return;
    }
    // The site's line is built as site, handle, then pieces 9 and 10 of the query.
    const std::string handle = found->Handle + "^" + Pieces(ARemoteQuery, '^', 9, 10);
    R.Sites.Add(ARemoteSiteID + "^" + handle);
}

}  // namespace

void PrintReportsToDevice(const std::string& AReport, const std::string& Qualifier, const std::string& APatient,
                          const std::string& AHSTag, const std::string& ARemoteQuery,
                          const std::string& ARemoteSiteID, const rtl::TStrings* aComponents, std::string& ErrMsg,
                          const std::string& ADevice) {
    // Cleared first, so an empty ErrMsg afterwards means that the host confirmed the print.
    ErrMsg.clear();
    TPrintRequest r;
    PreparePrint(r, AReport, Qualifier, AHSTag, ARemoteQuery, ARemoteSiteID);
    if (r.Missing) {
        ErrMsg = RemoteNotRetrieved;
        return;
    }
    // Stands in for a null component list, so the call gets a list in that place either way. It is
    // declared here to outlive the call.
    rtl::TStringList none;
    const rtl::TStrings* components = aComponents ? aComponents : &none;
    std::string reply;
    // The local call sends the qualifier's parts, the components and the dates; the remote one
    // sends the site line in their place.
    if (!r.Remote)
        reply = sCallV("QBWRP PRINT REPORT", {ADevice, APatient, r.Report, r.Qualifier.HSType, r.Qualifier.DaysBack,
                                              r.Qualifier.ExamID, components, r.Start, r.Stop});
    else
        reply = sCallV("QBWRP PRINT REMOTE REPORT", {ADevice, APatient, r.Report, &r.Sites});
    ErrMsg = DevicePrintError(reply);
}

// Prepares the request as PrintReportsToDevice does but brings the text back and needs no device.
// The result is never null: when the remote query was not retrieved it is an empty list, and
// ErrMsg says why.
std::unique_ptr<rtl::TStringList> GetFormattedReport(const std::string& AReport, const std::string& Qualifier,
                                                     const std::string& APatient, const std::string& AHSTag,
                                                     const std::string& ARemoteQuery,
                                                     const std::string& ARemoteSiteID,
                                                     const rtl::TStrings* aComponents, std::string& ErrMsg) {
    ErrMsg.clear();
    auto text = std::make_unique<rtl::TStringList>();
    TPrintRequest r;
    PreparePrint(r, AReport, Qualifier, AHSTag, ARemoteQuery, ARemoteSiteID);
    if (r.Missing) {
        ErrMsg = RemoteNotRetrieved;
        return text;
    }
    rtl::TStringList none;
    const rtl::TStrings* components = aComponents ? aComponents : &none;
    if (!r.Remote)
        tCallV(text.get(), "QBWRP PRINT WINDOWS REPORT", {APatient, r.Report, r.Qualifier.HSType, r.Qualifier.DaysBack,
                                                          r.Qualifier.ExamID, components, r.Start, r.Stop});
    else
        tCallV(text.get(), "QBWRP PRINT WINDOWS REMOTE", {APatient, r.Report, &r.Sites});
    return text;
}

void PrintVReports(std::string& ErrMsg, const std::string& ADevice, const std::string& AHeader,
                   const rtl::TStrings* AReport) {
    // Uses the patient current at the time of the call, and an empty identifier when there is
    // none.
    ErrMsg = DevicePrintError(sCallV("QBWRP PRINT V REPORT", {ADevice, Patient ? Patient->DFN() : std::string(), AHeader, AReport}));
}

// ---- Charts on the current printer

void PrintBitmap(ui::TCanvas* Canvas, const ui::TRect& DestRect, const ui::TBitmap* Bitmap) {
    Canvas->StretchDraw(DestRect, Bitmap);
}

void PrintGraph(ui::TControl* GraphImage, const std::string& PageTitle) {
    rtl::TStringList header;
    CreatePatientHeader(header, PageTitle);
    // Tested before BeginDoc, so a chart without a picture starts no print job; it also keeps the
    // divisions below from dividing by zero.
    if (!GraphImage || GraphImage->Width() <= 0 || GraphImage->Height() <= 0)
        throw ui::EPrinter("The graph has no picture to print.");
    ui::TPrinter* printer = ui::Printer();
    ui::TCanvas* canvas = printer->Canvas();
    canvas->Font()->SetName("Courier New");
    canvas->Font()->SetSize(12);
    printer->SetTitle(PageTitle);
    const int lineHeight = canvas->TextHeight("Courier New");
    printer->BeginDoc();
    try {
        int y = lineHeight;
        for (int i = 0; i < header.Count(); ++i) {
            canvas->TextOut(0, y, header[i]);
            y += lineHeight;
        }
        // the chart keeps its proportions: as wide as the page allows, shorter when the page's
        // room below the header is less than that
        const int top = y - lineHeight + 4 * lineHeight;
        // The smaller ratio wins. On a page 5000 wide with 6000 left below the header, a chart of
        // 1000 by 500 has ratios 5 and 12 and prints 5000 by 2500; one of 1000 by 2000 has 5 and 3
        // and prints 3000 by 6000.
        const double across = static_cast<double>(printer->PageWidth()) / GraphImage->Width();
        const double down = static_cast<double>(printer->PageHeight() - top) / GraphImage->Height();
        // When the header fills the page the room below is negative; the scale then becomes 0 and
        // the size test that follows ends the job with an error.
        const double scale = std::max(0.0, std::min(across, down));
        const int width = static_cast<int>(GraphImage->Width() * scale);
        const int height = static_cast<int>(GraphImage->Height() * scale);
        if (width <= 0 || height <= 0 || !ui::DrawControl(canvas, GraphImage, ui::Bounds(0, top, width, height)))
            throw ui::EPrinter("The graph could not be drawn on the page.");
        printer->EndDoc();
    } catch (...) {
        printer->Abort();
        throw;
    }
}

// ---- Report lists and trees

namespace {

// A null pointer means not loaded yet, which differs from an empty list: a reply without a section
// leaves an empty list that is not asked for again. uTree holds one tab at a time.
std::unique_ptr<rtl::TStringList> uDateRanges, uHSTypes, uReportsList, uTree;

std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }

void ListTree(rtl::TStrings* Dest, const std::string& Tab) {
    // Dropped before loading, so that after a failed call no other tab's tree is left behind. Dest
    // is cleared only once the load succeeded and keeps its lines if the call throws.
    uTree.reset();
    LoadTree(Tab);
    Dest->Clear();
    for (int i = 0; i < uTree->Count(); ++i) Dest->Add(Pieces((*uTree)[i], '^', 1, 20));
}

// Clears Dest even when there is no source. Callers get copies and cannot change the kept list
// through Dest.
void CopyList(rtl::TStrings* Dest, const rtl::TStringList* Source) {
    Dest->Clear();
    if (Source) FastAddStrings(Source, Dest);
}

}  // namespace

// Adds the lines between the section's heading and the next "$$END" to what Dest already holds.
// From "[A]", "x", "y", "$$END" the section "[A]" gives "x" and "y". If the heading is not there,
// the first loop stops at the end and the second does not run.
void ExtractReportSection(const rtl::TStrings* Reply, const std::string& Section, bool Mixed, rtl::TStrings* Dest) {
    int i = 0;
    while (i < Reply->Count() && (*Reply)[i] != Section) ++i;
    for (++i; i < Reply->Count() && (*Reply)[i] != "$$END"; ++i)
        Dest->Add(Mixed ? MixedCase((*Reply)[i]) : (*Reply)[i]);
}

void LoadReportLists() {
    rtl::TStringList reply;
    tCallV(&reply, "QBWRP REPORT LISTS", {});
    // kept only once the call came back, so a failed load is asked again
    auto dates = std::make_unique<rtl::TStringList>();
    auto types = std::make_unique<rtl::TStringList>();
    auto reports = std::make_unique<rtl::TStringList>();
    ExtractReportSection(&reply, "[DATE RANGES]", true, dates.get());
    ExtractReportSection(&reply, "[HEALTH SUMMARY TYPES]", true, types.get());
    ExtractReportSection(&reply, "[REPORT LIST]", true, reports.get());
    // The three lists are replaced together after all were read, so they come from the same reply.
    uDateRanges = std::move(dates);
    uHSTypes = std::move(types);
    uReportsList = std::move(reports);
}

void LoadTree(const std::string& Tab) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWRP3 EXPAND COLUMNS", {Tab});
    // Read into a new list first, so uTree changes only after the reply is in. Unlike the other
    // lists the text keeps its case.
    auto tree = std::make_unique<rtl::TStringList>();
    ExtractReportSection(&reply, "[REPORT LIST]", false, tree.get());
    uTree = std::move(tree);
}

void ListReports(rtl::TStrings* Dest) { ListTree(Dest, "REPORTS"); }

void ListLabReports(rtl::TStrings* Dest) { ListTree(Dest, "LABS"); }

void ListReportDateRanges(rtl::TStrings* Dest) {
    if (!uDateRanges) LoadReportLists();
    CopyList(Dest, uDateRanges.get());
}

void ListHealthSummaryTypes(rtl::TStrings* Dest) {
    // One call brings all the kept lists, so after a request for the date ranges this one needs no
    // further trip to the host.
    if (!uHSTypes) LoadReportLists();
    MixedCaseList(uHSTypes.get());
    CopyList(Dest, uHSTypes.get());
}

void HealthSummaryCheck(rtl::TStrings* Dest, const std::string& aQualifier) {
    // For any other qualifier Dest is left untouched, not cleared.
    if (aQualifier == "1") ListHealthSummaryTypes(Dest);
}

// The next request for a list goes to the host again.
void ReleaseReportLists() {
    uDateRanges.reset();
    uHSTypes.reset();
    uReportsList.reset();
    uTree.reset();
}

void ColumnHeaders(rtl::TStrings* Dest, const std::string& AReportType) {
    tCallV(Dest, "QBWRP COLUMN HEADERS", {AReportType});
}

void SaveColumnSizes(const std::string& aColumn) { CallV("QBWCH SAVECOL", {aColumn}); }

// ---- Report text

TReportQualifier DecodeReportQualifier(const std::string& Qualifier) {
    // The first letter selects the form. "T-7;T;10" gives Start "T-7", Stop "T" and Occurrences
    // "10"; "d30;10" gives DaysBack "30" and Occurrences "10"; "h12" gives HSType "12" and "i55"
    // gives ExamID "55". An empty string or another letter leaves every field empty.
    TReportQualifier q;
    const char kind = Qualifier.empty() ? '\0' : Qualifier[0];
    const std::string rest = Qualifier.empty() ? std::string() : Qualifier.substr(1);
    switch (kind) {
        case 'T':
            // Read from the whole string, because here the leading T belongs to the date; the
            // other forms drop their letter.
            q.Start = Piece(Qualifier, ';', 1);
            q.Stop = Piece(Qualifier, ';', 2);
            q.Occurrences = Piece(Qualifier, ';', 3);
            break;
        case 'd':
            q.DaysBack = Piece(rest, ';', 1);
            q.Occurrences = Piece(Qualifier, ';', 2);
            break;
        case 'h': q.HSType = rest; break;
        case 'i': q.ExamID = rest; break;
        default: break;
    }
    return q;
}

namespace {

struct TSentDates {
    double Start = 0, Stop = 0;
};

// Without dates both values stay 0. Otherwise the earlier one is sent first; they are compared
// after conversion, since entries such as "T" and "T-7" have no useful order as text.
TSentDates HostDates(const TReportQualifier& q) {
    TSentDates dates;
    if (q.Start.empty() && q.Stop.empty()) return dates;
    dates.Start = StrToWQDateTime(q.Start);
    dates.Stop = StrToWQDateTime(q.Stop);
    if (dates.Start > dates.Stop) std::swap(dates.Start, dates.Stop);
    return dates;
}

// Tag is taken by value, so the caller's tag stays as it was.
std::string TagWithLimit(std::string Tag, const std::string& Occurrences) {
    if (!Occurrences.empty()) SetPiece(Tag, ';', 4, Occurrences);
    return Tag;
}

}  // namespace

void LoadReportText(rtl::TStrings* Dest, const std::string& ReportType, const std::string& Qualifier,
                    const std::string& AHSTag, const std::string& ARpc) {
    Dest->Clear();
    // The two lines take the place of the report's text, so the user reads the reason where the
    // report would be, and no call is made.
    if (ARpc.empty()) {
        Dest->Add("RPC is missing from report definition (file 101.24).");
        Dest->Add("Please contact Technical Support.");
        return;
    }
    const TReportQualifier q = DecodeReportQualifier(Qualifier);
    const TSentDates dates = HostDates(q);
    // Type "5" with tag "A;B;C" and a limit of 10 is sent as "5~A;B;C;10".
    const std::string report = ReportType + "~" + TagWithLimit(AHSTag, q.Occurrences);
    tCallV(Dest, ARpc, {PatientDFN(), report, q.HSType, q.DaysBack, q.ExamID, dates.Start, dates.Stop});
}

// ---- Remote sites and the central repository

namespace {

// Builds the one argument list that RemoteQuery and DirectQuery share; they differ only in the
// name of the call. A change to the order here affects both.
void RemoteCall(rtl::TStrings* Dest, const std::string& RPCName, const std::string& ASite,
                const std::string& AReportType, const std::string& AHSTag, const std::string& ARpc,
                const std::string& AHSType, const std::string& ADaysBack, const std::string& AExamID,
                double ADate1, double ADate2) {
    std::string hsType = AHSType;
    // Turns the colon form into the semicolon form and drops anything after the second piece:
    // "3:Brief:x" becomes "3;Brief". A value without a second piece is sent as it is.
    if (Piece(hsType, ':', 2) != "") hsType = Piece(hsType, ':', 1) + ";" + Piece(hsType, ':', 2);
    // Sends two identifiers joined by a semicolon. With no patient only the semicolon is left.
    const std::string patient = PatientDFN() + ";" + (Patient ? Patient->ICN() : std::string());
    tCallV(Dest, RPCName,
           {ASite, ARpc, 0, patient, AReportType + ";1~" + AHSTag, hsType, ADaysBack, AExamID, ADate1, ADate2});
}

}  // namespace

void RemoteQuery(rtl::TStrings* Dest, const std::string& ASite, const std::string& AReportType,
                 const std::string& AHSTag, const std::string& ARpc, const std::string& AHSType,
                 const std::string& ADaysBack, const std::string& AExamID, double ADate1, double ADate2) {
    RemoteCall(Dest, "JQW REMOTE RPC", ASite, AReportType, AHSTag, ARpc, AHSType, ADaysBack, AExamID, ADate1, ADate2);
}

void DirectQuery(rtl::TStrings* Dest, const std::string& ASite, const std::string& AReportType,
                 const std::string& AHSTag, const std::string& ARpc, const std::string& AHSType,
                 const std::string& ADaysBack, const std::string& AExamID, double ADate1, double ADate2) {
    RemoteCall(Dest, "JQW DIRECT RPC", ASite, AReportType, AHSTag, ARpc, AHSType, ADaysBack, AExamID, ADate1, ADate2);
}

void RemoteQueryAbortAll() { CallV("JQW DEFERRED CLEARALL", {}); }

std::string GetRemoteStatus(const std::string& aHandle) { return sCallV("JQW REMOTE STATUS CHECK", {aHandle}); }

void GetRemoteData(rtl::TStrings* Dest, const std::string& aHandle, const std::string&) {
    tCallV(Dest, "JQW REMOTE GETDATA", {aHandle});
    // An empty reply and a single empty line both mean no data, so Dest holds at least one line
    // afterwards.
    if (Dest->Count() == 0 || (Dest->Count() == 1 && (*Dest)[0].empty())) {
        Dest->Clear();
        Dest->Add("No data found.");
    }
}

void ModifyZUQData(rtl::TStrings*, const std::string& aHandle, const std::string& aID) {
    CallV("QBWRP4 ZUQ MODIFY", {aHandle, aID});
}

std::string AutoRDV() { return sCallV("QBWTAZQ AUTORDV", {}); }

std::string ZUQActive() { return sCallV("QBWTAZQ ZUQON", {}); }

bool UseRadioButtons() {
    rtl::TStringList check;
    // Asks first whether the host has the call in the version given after "^". On a host without
    // it the answer is false, and the call is not tried.
    check.Add("QBWRP1A RADIO^1");
    if (!RPCCheck(check)) return false;
    return sCallV("QBWRP1A RADIO", {}) == "1";
}

// ---- Lists behind table reports

std::string ImagingParams() { return sCallV("QBWTPD GETIMG", {}); }

std::string ImagingExamLine(const std::string& x) {
    std::string line = x;
    // The date conversion works on lists, so the line goes through a list of one. It changes piece
    // 3 in place, and the pieces read below come from the converted line.
    rtl::TStringList one;
    one.Add(line);
    SetListWQDateTime("mm/dd/yyyy hh:nn", &one, '^', 3, true);
    line = one[0];
    // "Y" becomes the words and any other value is kept, then both are put straight behind piece
    // 6: "Final" with "Y" reads "Final - Abnormal".
    std::string abnormal = Piece(line, '^', 7) == "Y" ? " - Abnormal" : Piece(line, '^', 7);
    // Reorders the pieces into the table's columns, with piece 5 moved behind the text from piece
    // 9. The "i" before piece 2 is the letter by which DecodeReportQualifier recognises an exam
    // id.
    return Piece(line, '^', 1) + "^i" + Piece(line, '^', 2) + "^" + Piece(line, '^', 3) + "^" + Piece(line, '^', 4) +
           "^" + Piece(line, '^', 6) + abnormal + "^" + MixedCase(Piece(Piece(line, '^', 9), '~', 2)) + "^" +
           Piece(line, '^', 5) + "^[+]^" + Pieces(line, '^', 15, 17);
}

std::string ProcedureLine(const std::string& x) {
    // Holds a date and a time joined by "@", which are split because only the date part is
    // converted. When it is empty the column stays empty.
    const std::string when = Piece(x, '^', 8);
    std::string date;
    if (!when.empty()) {
        date = ShortDateStrToDate(Piece(when, '@', 1));
        // a date the host wrote wrongly is left empty rather than read as "ERROR" or a lone time
        date = date == "ERROR" ? std::string() : date + " " + Piece(when, '@', 2);
    }
    return Piece(x, '^', 1) + "^i" + Piece(x, '^', 2) + "^" + date + "^" + Piece(x, '^', 3) + "^" + Piece(x, '^', 9) +
           "^[+]";
}

std::string NutrAssessmentLine(const std::string& x) {
    // Piece 3 serves both as the identifier behind the "i" and as the column shown: "A^B^C" gives
    // "A^iC^C".
    return Piece(x, '^', 1) + "^i" + Piece(x, '^', 3) + "^" + Piece(x, '^', 3);
}

std::string SurgeryReportLine(const std::string& x) {
    const std::string when = Piece(x, '^', 3);
    // Digits after the point mean a time was recorded: 3040105.1030 is shown with hours and
    // minutes, 3040105 as a date alone, so no midnight is made up.
    const bool hasTime = !Piece(when, '.', 2).empty();
    const std::string date = FormatWQDateTimeStr(hasTime ? "mm/dd/yyyy hh:nn" : "mm/dd/yyyy", when);
    std::string line = Piece(x, '^', 1) + "^i" + Piece(x, '^', 2) + "^" + date + "^" + Piece(x, '^', 4) + "^" +
                       Piece(x, '^', 5);
    // The last column is added only for rows marked "+"; other rows end after piece 5.
    if (Piece(x, '^', 6) == "+") line += "^[+]";
    return line;
}

namespace {

// Fetches the current patient's rows with the given call and passes each through Line, which sees
// one row at a time. The reply has its own list, so Dest keeps its old rows if the call throws.
void Reformatted(rtl::TStrings* Dest, const std::string& RPCName, std::string (*Line)(const std::string&)) {
    rtl::TStringList reply;
    tCallV(&reply, RPCName, {PatientDFN()});
    Dest->Clear();
    for (int i = 0; i < reply.Count(); ++i) Dest->Add(Line(reply[i]));
}

}  // namespace

void ListImagingExams(rtl::TStrings* Dest) { Reformatted(Dest, "QBWJX IMAGING EXAMS1", ImagingExamLine); }

void ListProcedures(rtl::TStrings* Dest) { Reformatted(Dest, "QBWWK PATIENT PROCEDURES1", ProcedureLine); }

void ListNutrAssessments(rtl::TStrings* Dest) { Reformatted(Dest, "QBWRP1 LISTNUTR", NutrAssessmentLine); }

void ListSurgeryReports(rtl::TStrings* Dest) { Reformatted(Dest, "QBWXV RPTLIST", SurgeryReportLine); }

// ---- The ad hoc health summary

void HSComponents(rtl::TStrings* Dest) { tCallV(Dest, "QBWRP2 HS COMPONENTS", {}); }

void HSABVComponents(rtl::TStrings* Dest) { tCallV(Dest, "QBWRP2 COMPABV", {}); }

void HSDispComponents(rtl::TStrings* Dest) { tCallV(Dest, "QBWRP2 COMPDISP", {}); }

void HSComponentSubs(rtl::TStrings* Dest, const std::string& aItem) {
    tCallV(Dest, "QBWRP2 HS COMPONENT SUBS", {aItem});
    // Changes the case in Dest itself after the reply has filled it, so the order of the two calls
    // matters.
    MixedCaseList(Dest);
}

void HSSubItems(rtl::TStrings* Dest, const std::string& aItem) {
    tCallV(Dest, "QBWRP2 HS SUBITEMS", {aItem});
    MixedCaseList(Dest);
}

void HSComponentFiles(rtl::TStrings* Dest, const std::string& aComponent) {
    tCallV(Dest, "QBWRP2 HS COMP FILES", {aComponent});
}

// The caller owns the list, which may be empty but is not null. StartFrom and Direction go to the
// host as they are.
std::unique_ptr<rtl::TStringList> HSFileLookup(const std::string& aFile, const std::string& StartFrom, int Direction) {
    auto lines = std::make_unique<rtl::TStringList>();
    tCallV(lines.get(), "QBWRP2 HS FILE LOOKUP", {aFile, StartFrom, Direction});
    MixedCaseList(lines.get());
    return lines;
}

void HSReportText(rtl::TStrings* Dest, const rtl::TStrings* aComponents) {
    tCallV(Dest, "QBWRP2 HS REPORT TEXT", {aComponents, PatientDFN()});
}

int GetAdhocLookup() {
    const std::string first = sCallV("QBWRP2 GETLKUP", {});
    // An empty reply or one that is not a number gives 0, so the caller needs no error path.
    return first.empty() ? 0 : rtl::StrToIntDef(first, 0);
}

void SetAdhocLookup(int aLookup) { CallV("QBWRP2 SAVLKUP", {std::to_string(aLookup)}); }

}  // namespace zelt
