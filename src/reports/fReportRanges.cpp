// The date ranges of both report tabs: the qualifier list and the date buttons, the custom range,
// the maximum days back, the occurrence limit, and the range part of the heading.
#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WebBrowser.h"
#include "platform/ui/TreeView.h"
#include "reports/fReportPage.h"
#include "reports/rReports.h"
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Placeholder text while a report is fetched; lstQualifierClick puts it into the text surface and
// RunRangeKind keeps it as the instruction.
constexpr const char* Retrieving = "\r\nRetrieving data...";

// An empty word answers false, so Word[0] is not read on a missing piece.
bool StartsWithT(const std::string& Word) { return !Word.empty() && (Word[0] == 'T' || Word[0] == 't'); }

// Value is meaningful only when this answers true; empty text is refused before any conversion.
bool IsNumber(const std::string& Text, double& Value) { return !Text.empty() && rtl::TryStrToFloat(Text, Value); }

}  // namespace

// ---- the date buttons

void TfrmReportPage::BuildDateButtons() {
    // The panel starts hidden. SelectReportRange shows it for reports that use the buttons, in
    // place of the qualifier panel at the left.
    pnlDateButtons = rtl::Create<ui::TPanel>(this);
    pnlDateButtons->SetName("pnlDateButtons");
    pnlDateButtons->SetParent(pnlRight);
    pnlDateButtons->SetAlign(ui::alTop);
    pnlDateButtons->SetCaption("");
    pnlDateButtons->SetShowCaption(false);
    pnlDateButtons->SetBevelOuter(ui::bvNone);
    pnlDateButtons->SetHeight(24);
    pnlDateButtons->SetVisible(false);
    pnlDateButtons->SetTop(pnlRightTop->Top() + pnlRightTop->Height());
    struct TButtonDef {
        ui::TRadioButton** Field;
        const char* Name;
        const char* Caption;
        int Tag;
        int Width;
    };
    // Listed in order from left to right. The tag is the index of the qualifier line the button
    // stands for, so it must agree with DateButton; "Date Range..." has tag 0 though it stands
    // last.
    const TButtonDef defs[] = {
        {&rdoToday, "rdoToday", "Today", 1, 60},          {&rdo1Week, "rdo1Week", "1 Week", 2, 64},
        {&rdo1Month, "rdo1Month", "1 Month", 3, 70},      {&rdo6Month, "rdo6Month", "6 Months", 4, 78},
        {&rdo1Year, "rdo1Year", "1 Year", 5, 60},         {&rdo2Year, "rdo2Year", "2 Years", 6, 66},
        {&rdoAllResults, "rdoAllResults", "All Results", 7, 86}, {&rdoDateRange, "rdoDateRange", "Date Range...", 0, 100},
    };
    // Running left edge with a gap of 4: Today starts at 4, 1 Week at 4 + 60 + 4 = 68, 1 Month at
    // 68 + 64 + 4 = 136.
    int left = 4;
    for (const TButtonDef& def : defs) {
        auto* button = rtl::Create<ui::TRadioButton>(this);
        button->SetName(def.Name);
        button->SetParent(pnlDateButtons);
        button->SetCaption(def.Caption);
        button->SetTag(def.Tag);
        button->SetBounds(left, 3, def.Width, 18);
        left += def.Width + 4;
        // Copied so that the handler holds the value; def and the table it refers to are gone once
        // this method returns.
        const int tag = def.Tag;
        button->OnClick = [this, tag](rtl::TObject*) {
            // CheckDateButton changes the buttons from code, and the flag keeps such a change from
            // running a report.
            if (!FSyncingButtons) RDOChange(tag);
        };
        *def.Field = button;
    }
}

// Answers nullptr for a tag outside 0 to 7, so a caller that dereferences the result must stay
// within that range, as CheckDateButton does.
ui::TRadioButton* TfrmReportPage::DateButton(int Tag) const {
    switch (Tag) {
        case 0: return rdoDateRange;
        case 1: return rdoToday;
        case 2: return rdo1Week;
        case 3: return rdo1Month;
        case 4: return rdo6Month;
        case 5: return rdo1Year;
        case 6: return rdo2Year;
        case 7: return rdoAllResults;
        default: return nullptr;
    }
}

// Checks the button whose tag equals Tag and unchecks the other seven; -1 equals none of them.
// FSyncingButtons is up meanwhile, so RDOChange is not entered from here.
void TfrmReportPage::CheckDateButton(int Tag) {
    FSyncingButtons = true;
    for (int tag = 0; tag <= 7; ++tag) DateButton(tag)->SetChecked(tag == Tag);
    FSyncingButtons = false;
}

// Remembers the button as the choice that later reports start from (uRDOStick, uRDOPick), then
// runs the report through lstQualifierClick. uRDOChanging is set meanwhile so that
// lstQualifierClick leaves the remembered choice alone.
void TfrmReportPage::RDOChange(int rdoIndex) {
    if (uTVReportSet) return;
    const std::string category = FCurrent.Category;
    uRDOChanging = true;
    uRDOStick = true;
    uRDOPick = rdoIndex;
    CheckDateButton(rdoIndex);
    if (uQualifierType == 2 || uQualifierType == 5 || uQualifierType == 6) {
        if (rdoIndex < lstQualifier->Items()->Count()) lstQualifier->SetItemIndex(rdoIndex);
        // While lstQualifierClick is at work, this choice came from inside it, and a second call
        // would fetch the report twice.
        if (!ulstQualifierChanging) lstQualifierClick(lstQualifier);
    } else if (FLabs && uQualifierType == 0) {
        // the lab views with a date list run from it
        LabDatesChange(rdoIndex);
    }
    if (lstQualifier->ItemIndex() >= 0 && FCurrent.ZUQ != "1") {
        // Category "0" and reports in the browser get a heading without a range.
        if (category == "0" || WebBrowser->Visible()) DisplayHeading("");
        else DisplayHeading(lstQualifier->ItemID());
    }
    uRDOChanging = false;
}

// ---- qualifier lines

std::string TfrmReportPage::RangeHeading(const std::string& Line) {
    // Line "T-30;T^T-30 to T" has the words "T-30" and "T", giving "T-30;T". Both words must begin
    // with T: "d0^Today" has no third word and so answers its ID, "d0".
    const std::string text = Piece(Line, '^', 2);
    const std::string first = Piece(text, ' ', 1), third = Piece(text, ' ', 3);
    if (StartsWithT(first) && StartsWithT(third)) return first + ";" + third;
    return Piece(Line, '^', 1);
}

// With uQualifier "T-30;T;200", line "d30" gives "d30;200" and line "T-7;T" gives "T-7;T;200". The
// result always begins with LineID unchanged, which lstQualifierClick relies on to cut the suffix
// off again.
std::string TfrmReportPage::QualifierToSend(const std::string& LineID) {
    std::string suffix = ";" + Piece(uQualifier, ';', 3);
    if (chkMaxFreq->Checked()) {
        suffix.clear();
        // The limit must leave uQualifier as well as the suffix, or the test below would find it
        // there and put ";101" back.
        SetPiece(uQualifier, ';', 3, "");
    }
    double limit = 0;
    // For lines starting with "d", a numeric limit under 101 is raised: "d30" with a limit of 50
    // is sent as "d30;101". An absent limit is not a number and stays as it is.
    if (!LineID.empty() && LineID[0] == 'd' && IsNumber(Piece(uQualifier, ';', 3), limit) && limit < 101)
        suffix = ";101";
    return LineID + suffix;
}

// Qualifier "T-30;T;50" gives "T-30;T^T-30 to T": the occurrence limit is dropped, and the text
// has the three-word form that RangeHeading reads. Kinds 5 and 6 with ZUQ "1" get a range of 50000
// days to either side of T instead.
std::string TfrmReportPage::OwnRangeLine(const TReportTreeObject& Node) const {
    if ((uQualifierType == 5 || uQualifierType == 6) && Node.ZUQ == "1") return "T-50000;T+50000^T-50000 to T+50000";
    const std::string start = Piece(Node.Qualifier, ';', 1), stop = Piece(Node.Qualifier, ';', 2);
    return start + ";" + stop + "^" + start + " to " + stop;
}

void TfrmReportPage::SelectOrAppendRange(const std::string& Line) {
    TQBStrings* items = lstQualifier->Items();
    // The whole line is compared, ID and text, so a report chosen repeatedly does not add its
    // range again, while the same ID under another text becomes a new line.
    for (int i = 0; i < items->Count(); ++i)
        if ((*items)[i] == Line) {
            lstQualifier->SetItemIndex(i);
            return;
        }
    items->Add(Line);
    lstQualifier->SetItemIndex(items->Count() - 1);
}

// The maximum is piece 6 of uRemoteType; when it is absent, not a number or not positive there is
// no limit. The maximum itself is allowed: with 365, a range of 365 days passes and 366 is
// refused.
bool TfrmReportPage::RefuseOverMaximum(int Days) {
    const std::string maximum = Piece(uRemoteType, '^', 6);
    double most = 0;
    if (!IsNumber(maximum, most) || most <= 0 || !(most < Days)) return false;
    InfoBox("The Date Range selected is greater than the\r\nMaximum Days Allowed of " + maximum +
                " for this report.\r\n\r\nPlease reselect a valid Date Range.",
            "No Report Generated", 0);
    // From here on the remembered choice is passed over, since it may be the very range just
    // refused.
    uDateOverride = true;
    lstQualifier->SetItemIndex(-1);
    CheckDateButton(-1);
    DisplayHeading("d" + maximum);
    // The report's own range is selected but not run here; lstQualifierClick returns right after a
    // refusal, so the user chooses again.
    SelectOrAppendRange(OwnRangeLine(FCurrent));
    return true;
}

void TfrmReportPage::SelectReportRange(const TReportTreeObject& Node) {
    const std::string own = OwnRangeLine(Node);
    // Filled only when empty, so custom ranges appended earlier stay in the list and uRDOPick
    // still points at the same line.
    if (lstQualifier->Items()->Count() == 0) ListReportDateRanges(lstQualifier->Items());
    if (!uDateOverride && uRDOPick > 0 && uRDOPick < lstQualifier->Items()->Count()) lstQualifier->SetItemIndex(uRDOPick);
    // a report with a maximum days back starts from its own range, not from the last report's
    if (lstQualifier->ItemIndex() < 0 || uRDOPick < 1 || uDateOverride) {
        SelectOrAppendRange(own);
        lvReports->Items()->Clear();
    }
    // lstQualifierClick would otherwise record this line as the user's choice and carry it to the
    // next report. The old value is put back, not false, so that a change already under way keeps
    // its flag.
    const bool changing = uRDOChanging;
    uRDOChanging = true;
    lstQualifierClick(lstQualifier);
    uRDOChanging = changing;
    lblQualifier->SetCaption("Date Range");
    pnlLeftBottom->SetVisible(true);
    Splitter1->SetVisible(true);
    // The buttons and the qualifier panel stand for the same list, so one of the two is on show.
    if (uUseRadioButton) {
        pnlLeftBottom->SetVisible(false);
        Splitter1->SetVisible(false);
        pnlDateButtons->SetVisible(true);
    } else {
        pnlDateButtons->SetVisible(false);
    }
}

// Checking the box moves the occurrence limit from uQualifier into uMaxOcc, unchecking moves it
// back: "T-30;T;50" gives up its 50 and later regains it. The selected report then runs again with
// the changed qualifier.
void TfrmReportPage::chkMaxFreqClick(rtl::TObject*) {
    if (chkMaxFreq->Checked()) {
        uMaxOcc = Piece(uQualifier, ';', 3);
        SetPiece(uQualifier, ';', 3, "");
    } else {
        SetPiece(uQualifier, ';', 3, uMaxOcc);
    }
    tvReportsClick(tvReports);
}

void TfrmReportPage::lstHeadersClick(rtl::TObject*) {
    if (uFrozen == 1) {
        Memo1->SetVisible(false);
        if (!IsLabs()) Memo1->SetTabStop(false);
    }
    if (lstHeaders->ItemIndex() < 0) return;
    const int line = rtl::StrToIntDef(lstHeaders->ItemID(), 0);
    FReportText->LineScroll(line - FReportText->FirstVisibleLine() - 1);
}

// ---- running the report for a line

void TfrmReportPage::lstQualifierClick(rtl::TObject*) {
    if (uFrozen == 1) {
        Memo1->SetVisible(false);
        if (!IsLabs()) Memo1->SetTabStop(false);
    }
    ulstQualifierChanging = true;
    // Lowers the flag on each of the early returns below, and when a fetch throws; left up, it
    // would keep RDOChange from running reports.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{ulstQualifierChanging};
    if (lstQualifier->ItemIndex() < 0) return;

    std::string lineID = lstQualifier->ItemID();
    std::string qualifier = QualifierToSend(lineID);
    // Kept for a custom range, whose ID is not known yet. As "dS" also starts with "d", a low
    // limit raised to ";101" carries over to the dates entered.
    const std::string suffix = qualifier.substr(lineID.size());
    Timer1->SetInterval(3000);
    // Written again below once a custom range has its real ID.
    SetPiece(uRemoteType, '^', 5, lineID);

    uHTMLDoc.clear();
    if (uReportType == "H") {
        WebBrowser->SetVisible(true);
        BlankWeb();
        WebBrowser->BringToFront();
        WebBrowser->SetTabStop(true);
        FReportText->SetVisible(false);
    } else {
        WebBrowser->SetVisible(false);
        FReportText->SetVisible(true);
        FReportText->BringToFront();
        FReportText->SetTabStop(true);
    }
    uLocalReportData.Clear();
    uRemoteReportData.Clear();
    if (RemoteSites)
        for (const auto& site : RemoteSites->SiteList()) site->ReportClear();
    uRemoteCount = 0;

    // The custom range. Cancelling deselects the line and ends quietly; dates that are missing
    // bring the dialog up once more, and a second failure ends with a message.
    if (rtl::LowerCase(lineID) == "ds") {
        TQBDateRangeDlg dialog(this);
        dialog.SetFormat(IsLabs() ? "mmm d,yy" : "mmm d,yy@hh:nn");
        auto entered = [&dialog] { return dialog.WQDateStart() > 0 && dialog.WQDateStop() > 0; };
        if (!dialog.Execute()) {
            lstQualifier->SetItemIndex(-1);
            return;
        }
        if (!entered()) {
            lstQualifier->SetItemIndex(-1);
            InfoBox("Invalid Date Range entered. Please try again", "Invalid Date/time entry", 0);
            if (!dialog.Execute() || !entered()) {
                lstQualifier->SetItemIndex(-1);
                InfoBox("No Report Generated!", "Invalid Date/time entry", 0);
                return;
            }
        }
        // Counts calendar days, without the time of day: from 23:00 on the 1st to 01:00 on the 3rd
        // is 2 days. The absolute value below also measures a range entered backwards.
        const double days =
            std::floor(WQDateTimeToDateTime(dialog.WQDateStop())) - std::floor(WQDateTimeToDateTime(dialog.WQDateStart()));
        const std::string maximum = Piece(uRemoteType, '^', 6);
        double most = 0;
        if (IsNumber(maximum, most) && most > 0 && std::fabs(days) > most) {
            RefuseOverMaximum(static_cast<int>(std::fabs(days)));
            return;
        }
        // A relative entry such as "T-30" is kept as such; otherwise the date's number is sent.
        auto relative = [](const std::string& Relative, double Value) {
            return Relative.empty() ? rtl::FloatToStr(Value) : Relative;
        };
        const std::string line = relative(dialog.RelativeStart(), dialog.WQDateStart()) + ";" +
                                 relative(dialog.RelativeStop(), dialog.WQDateStop()) + "^" + dialog.TextOfStart() +
                                 " to " + dialog.TextOfStop();
        lstQualifier->Items()->Add(line);
        lstQualifier->SetItemIndex(lstQualifier->Items()->Count() - 1);
        lineID = lstQualifier->ItemID();
        // The qualifier made above still carries the "ds" line's ID, so it is built again from the
        // new one.
        qualifier = lineID + suffix;
        DisplayHeading(qualifier);
        SetPiece(uRemoteType, '^', 5, lineID);
        uRDOStick = true;
        // The appended line becomes the remembered choice, so the next date-range report can start
        // from the same custom range.
        uRDOPick = lstQualifier->ItemIndex();
    }
    // "d400" is measured as 400 days. A custom range was measured above, and its new ID no longer
    // starts with "d".
    if (!lineID.empty() && lineID[0] == 'd' && RefuseOverMaximum(ExtractInteger(lineID))) return;

    {
        const ui::TCursor before = ui::Screen ? ui::Screen->Cursor() : ui::crDefault;
        if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
        StatusText("Retrieving " + lblTitle->Caption() + "...");
        FReportText->SetText(Retrieving);
        if (uQualifierType == 5 || uQualifierType == 6) {
            FetchRangeReport(qualifier);
        } else {
            const bool remote = FCurrent.Remote == "1" || FCurrent.Remote == "2";
            if (remote) StartRemote(uRptID, qualifier);
            else if (TabControl1->Tabs()->Count() > 0) TabControl1->SetTabIndex(0);
            // On Reports, an ID with "WZJ" in its first piece goes to its own branch, which gets
            // the bare line ID without the occurrence suffix.
            if (!IsLabs() && Piece(uRptID, ':', 1).find("WZJ") != std::string::npos) {
                RunWorkloadReport(lineID);
            } else if (FCurrent.QUXKONLY != "1") {
                LoadReportText(&uLocalReportData, IsLabs() ? "L:" + uRptID : uRptID, qualifier, uHState, uReportRPC);
            }
            // Below 1 means the local tab or no tabs at all; with a site's tab chosen, its surface
            // is not overwritten by local text.
            if (TabControl1->TabIndex() < 1) ShowLocalText("<No Report Available>");
        }
        if (ui::Screen) ui::Screen->SetCursor(before);
    }
    StatusText("");
    FReportText->SetSelStart(0);
    // Must follow the fetch, since the document is made from the text on show.
    if (WebBrowser->Visible()) BuildHtmlDocument();

    const int line = lstQualifier->ItemIndex();
    // The user picked the line in the list, so the buttons follow it and it is remembered. A line
    // past 7, such as an appended custom range, has no button and unchecks them all. When the
    // choice came from a button or SelectReportRange, the list is set back to the remembered line
    // instead.
    if (!uRDOChanging) {
        CheckDateButton(line >= 0 && line <= 7 ? line : -1);
        uRDOStick = true;
        uRDOPick = line;
    } else if (uRDOStick && !uDateOverride && uRDOPick > 0 && uRDOPick < lstQualifier->Items()->Count()) {
        lstQualifier->SetItemIndex(uRDOPick);
    }
    if (lstQualifier->ItemIndex() >= 0) DisplayHeading(RangeHeading((*lstQualifier->Items())[lstQualifier->ItemIndex()]));
    StatusText("");
}

// A report counts as a table when uHState has a second piece at ";". The rows are emptied before
// the remote queries start, so nothing of the previous range stays among the new rows.
void TfrmReportPage::FetchRangeReport(const std::string& Qualifier) {
    const bool remote = FCurrent.Remote == "1" || FCurrent.Remote == "2";
    const bool localSkipped = FCurrent.QUXKONLY == "1";
    const bool table = !Piece(uHState, ';', 2).empty();
    const std::string item = IsLabs() ? "L:" + uRptID : uRptID;
    lvReports->Items()->Clear();
    FReportText->Clear();
    Rows().Clear();
    if (remote) StartRemote(item, Qualifier);
    else if (TabControl1->Tabs()->Count() > 0) TabControl1->SetTabIndex(0);
    if (localSkipped) return;
    if (!table) {
        if (uQualifierType == 5) {
            if (remote) ShowTabControl();
            pnlRightMiddle->SetVisible(false);
            sptVert->SetVisible(false);
        }
        // Kind 5 reads the local text even with Remote "2"; kind 6 does not.
        if (uQualifierType == 5 || FCurrent.Remote != "2") {
            LoadReportText(&uLocalReportData, item, Qualifier, uHState, uReportRPC);
            if (TabControl1->TabIndex() < 1) ShowLocalText("<No Report Available>");
        }
        return;
    }
    if (FCurrent.Remote != "2") LoadReportText(&uLocalReportData, item, Qualifier, uHState, uReportRPC);
    // With Remote "2" nothing was fetched, and the list passed on is the one lstQualifierClick
    // emptied.
    LoadListView(uLocalReportData);
}

// ---- the heading's range

namespace {

// "mmm dd,yyyy" for a date the host reads ("T-30" or a date-time); empty when it cannot.
std::string HeadingDate(const std::string& Text) {
    double value = 0;
    if (!rtl::TryStrToFloat(Text, value)) value = StrToWQDateTime(Text);
    // Text that gives no positive date comes back as it was, so the heading shows what was sent.
    if (value <= 0) return Text;
    return FormatWQDateTime("mmm dd,yyyy", value);
}

}  // namespace

// Brings "d" ranges into start;stop form first: "d30;50" becomes "T-30;T" with "  Max/site:50" set
// aside, and "d0" becomes "T;T". On Labs a bare "d" means 7 days, and "dT-30" becomes "T-30;T".
std::string RangeTitle(const std::string& ARanges, int QualifierKind, bool Labs) {
    std::string ranges = ARanges, maxSite, rangeText;
    if (!ranges.empty() && ranges[0] == 'd') {
        if (!Piece(ranges, ';', 2).empty()) {
            maxSite = "  Max/site:" + Piece(ranges, ';', 2);
            ranges = Piece(ranges, ';', 1);
        }
        std::string days = ranges.substr(1);
        if (Labs && days.empty()) days = "7";
        if (days == "0") ranges = "T;T";
        else if (Labs && ranges.size() > 1 && ranges[1] == 'T') ranges = days + ";T";
        else ranges = "T-" + days + ";T";
    }
    if (!Piece(ranges, ';', 1).empty()) {
        std::string start = HeadingDate(Piece(ranges, ';', 1));
        const std::string stop = HeadingDate(Piece(ranges, ';', 2));
        // In "Jan 01,1850" the year begins at position 7, so "18" there means a start in the
        // 1800s, shown in words instead of a date. The length test keeps substr within shorter
        // text.
        if (start.size() >= 9 && start.substr(7, 2) == "18") start = "EARLIEST RESULT";
        rangeText = " [From: " + start + " to " + stop + "]";
    }
    // This is the limit of the "T-30;T;50" form. A "d" range has two pieces by now, so the limit
    // set aside above survives.
    if (!Piece(ranges, ';', 3).empty()) maxSite = "  Max/site:" + Piece(ranges, ';', 3);
    // Kind 2, and kind 0 on Labs, show the dates alone; kinds 3, 5 and 6 add the limit; other
    // kinds get no range in their heading.
    if (QualifierKind == 2 || (Labs && QualifierKind == 0)) return rangeText;
    if (QualifierKind == 3 || QualifierKind == 5 || QualifierKind == 6) return rangeText + maxSite;
    return "";
}

void TfrmReportPage::HeadingAfterDispatch() {
    const int line = lstQualifier->ItemIndex();
    if (FCurrent.ZUQ == "1" || line < 0) return;
    // No range has been chosen yet, so the heading shows the report's own qualifier.
    if (!uRDOStick) {
        if (FCurrent.Category == "0" || WebBrowser->Visible()) DisplayHeading("");
        else DisplayHeading(uQualifier);
        return;
    }
    // Leaves the heading that RefuseOverMaximum wrote, with the maximum in it.
    if (uDateOverride) return;
    if (uRDOPick < 1) {
        DisplayHeading(lstQualifier->ItemID());
    } else if (FCurrent.Category != "0" && !WebBrowser->Visible() && uRDOPick < lstQualifier->Items()->Count()) {
        lstQualifier->SetItemIndex(uRDOPick);
        DisplayHeading(RangeHeading((*lstQualifier->Items())[uRDOPick]));
    }
}

// ---- kinds 5 and 6

void TfrmReportPage::RunRangeKind(const TReportTreeObject& Node) {
    const bool remote = Node.Remote == "1" || Node.Remote == "2";
    const bool table = !Piece(uHState, ';', 2).empty();
    const bool localSkipped = Node.QUXKONLY == "1";
    const std::string item = IsLabs() ? "L:" + Node.ID : Node.ID;
    // With 600 of height, the table part gets 400 for kind 6 on Labs and 300 otherwise, never less
    // than 20.
    const int share = IsLabs() && uQualifierType == 6 ? pnlRight->Height() * 2 / 3 : pnlRight->Height() / 2;
    pnlRightMiddle->SetHeight(std::max(20, share));
    const ui::TTreeNode* selected = tvReports->Selected();
    StatusText("Retrieving " + (selected ? selected->Text() : Node.Heading) + "...");
    uReportInstruction = Retrieving;
    if (uQualifierType == 6) {
        pnlDateButtons->SetVisible(false);
        TabControl1Change(TabControl1);
    }
    // Labs reports of kind 6 take up the remembered choice even after a refusal.
    const bool pickAnyway = IsLabs() && uQualifierType == 6;
    if ((!uDateOverride || pickAnyway) && uRDOPick > 0 && uRDOPick < lstQualifier->Items()->Count())
        lstQualifier->SetItemIndex(uRDOPick);
    if (lstQualifier->ItemIndex() < 0) SelectOrAppendRange(OwnRangeLine(Node));

    if (Node.Category != "0") {
        // the range choice runs the report (and its remote queries) for the chosen line
        if (!table) {
            if (remote && (uQualifierType == 6 || TabControl1->Tabs()->Count() > 1)) ShowTabControl();
            pnlRightMiddle->SetVisible(false);
            sptVert->SetVisible(false);
        }
        // Fetches through lstQualifierClick and FetchRangeReport, which is why this branch starts
        // no query itself; doing so would run the report twice.
        SelectReportRange(Node);
    } else {
        // Category "0" is fetched right here with the line's bare ID, without the occurrence
        // suffix that QualifierToSend would add.
        const std::string qualifierID = lstQualifier->ItemID();
        if (!table) {
            if (remote && (uQualifierType == 6 || TabControl1->Tabs()->Count() > 1)) ShowTabControl();
            pnlRightMiddle->SetVisible(false);
            sptVert->SetVisible(false);
            if (remote) StartRemote(item, qualifierID);
            else if (TabControl1->Tabs()->Count() > 0) TabControl1->SetTabIndex(0);
            if (!localSkipped) LoadReportText(&uLocalReportData, item, qualifierID, uHState, uReportRPC);
            if (uQualifierType == 5) {
                if (TabControl1->TabIndex() < 1) ShowLocalText("<No Report Available>");
            } else {
                LoadListView(uLocalReportData);
            }
            // Comes after the local data are loaded, so that the chosen tab is shown with them.
            TabControl1Change(TabControl1);
        } else {
            if (remote) StartRemote(item, qualifierID);
            else if (TabControl1->Tabs()->Count() > 0) TabControl1->SetTabIndex(0);
            if (Node.Remote != "2" && !localSkipped) {
                LoadReportText(&uLocalReportData, item, qualifierID, uHState, uReportRPC);
                LoadListView(uLocalReportData);
            }
        }
    }
    SizeRightTopToTitle();
    if (uQualifierType == 5 && TabControl1->Tabs()->Count() > 1) ShowTabControl();
    StatusText("");
}

void TfrmReportPage::lstQualifierDrawItem(ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
    ui::TCanvas* canvas = lstQualifier->Canvas();
    canvas->FillRect(Rect);
    // The background is painted even for an index outside the list; there is just no line to write
    // on it.
    if (Index < 0 || Index >= lstQualifier->Items()->Count()) return;
    const std::string line = (*lstQualifier->Items())[Index];
    // Measured from a sample date and time, so the column follows the canvas font.
    const int column = canvas->TextWidth("MMM DD,YY@HH:NN");
    int left = Rect.Left;
    if (uQualifierType == 3) {
        ui::TBitmap flag;
        try {
            flag.LoadFromResourceName("BMP_IMAGEFLAG_1");
        } catch (const rtl::Exception&) {
            // no flag picture in this build: the exam lines keep their columns
        }
        if (Piece(line, '^', 4) == "Y" && flag.Width() > 0) {
            flag.SetTransparent(true);
            canvas->Draw(Rect.Left, Rect.Top, &flag);
        }
        // Every line moves by the flag's width, flagged or not, so the columns stay aligned. When
        // the picture could not be loaded its width is 0 and nothing moves.
        left += flag.Width();
    }
    canvas->TextOut(left, Rect.Top, Piece(line, '^', 2));
    canvas->TextOut(left + column, Rect.Top, Piece(line, '^', 3));
}

}  // namespace zelt
