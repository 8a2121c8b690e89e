// What the Reports and Labs tabs share: the tree of the host's report definitions with its keys,
// the dispatcher that runs the selected node's report, the heading, the text, frozen-text and
// HTML surfaces with their commands, and the programmer-only buttons. Each tab says how it
// differs (its tree, the report kinds it runs, its captions).
#pragma once

#include <array>
#include <functional>
#include <unordered_map>
#include <map>
#include <memory>
#include <string>

#include "chart/fPage.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Keyboard.h"
#include "reports/uReports.h"

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TListBox;
class TMemo;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSplitter;
class TListItem;
class TListColumn;
class TTimer;
class TImageList;
class TTabControl;
class TTreeNode;
class TWebBrowser;
}  // namespace ui

namespace zelt {

class TRemoteSite;
class TCaptionListView;
class TCaptionRichEdit;
class TCaptionTreeView;
class TQBListBox;
class TQBOffsetLabel;

// The host's programmer-mode security key, which shows the developer controls.
inline constexpr const char* ProgrammerModeKey = "YKPROGMODE";

// What the main window lends the report tabs for their remote queries; unset parts do nothing.
struct TReportFrameLinks {
    // True while a context change of the context link is being surveyed.
    std::function<bool()> ContextSurveyed;
    // The remote-location list (line 0 all sites, then one line per site).
    std::function<TQBListBox*()> Locations;
};
extern TReportFrameLinks ReportFrameLinks;

// The range part of a heading for a range qualifier ("d30", "T-30;T;50") by qualifier kind.
std::string RangeTitle(const std::string& ARanges, int QualifierKind, bool Labs);

class TfrmReportPage : public TfrmHSplit {
public:
    ~TfrmReportPage() override;

    bool AllowContextChange(std::string& WhyNot) override;

    void ClearPtData() override;
    void DisplayPage() override;
    void SetFontSize(int NewFontSize) override;
    // The alert being processed, shown in alert context by DisplayPage.
    virtual void ProcessNotifications() {}

    // Clears the tab and builds its report tree again from the host's definition lines.
    void LoadTreeView();
    // Runs the report of the selected node.
    void tvReportsClick(rtl::TObject* Sender);
    void tvReportsKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    void tvReportsExpanding(rtl::TObject* Sender, ui::TTreeNode* Node, bool& AllowExpansion);
    void tvReportsCollapsing(rtl::TObject* Sender, ui::TTreeNode* Node, bool& AllowCollapse);
    void Splitter1CanResize(rtl::TObject* Sender, int& NewSize, bool& Accept);

    // The heading of the selected node for a range qualifier (empty: none).
    void DisplayHeading(const std::string& aRanges);
    void BlankWeb();
    void WebBrowserDocumentComplete(rtl::TObject* Sender, const std::string& URL);

    void TextMenuPopup(rtl::TObject* Sender);
    void Copy1Click(rtl::TObject* Sender);
    void SelectAll1Click(rtl::TObject* Sender);
    void GotoTop1Click(rtl::TObject* Sender);
    void GotoBottom1Click(rtl::TObject* Sender);
    void FreezeText1Click(rtl::TObject* Sender);
    void UnFreezeText1Click(rtl::TObject* Sender);
    void Copy2Click(rtl::TObject* Sender);
    void SelectAll2Click(rtl::TObject* Sender);
    void Memo1KeyUp(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    void btnAppearRtClick(rtl::TObject* Sender);
    void btnClearClick(rtl::TObject* Sender);

    // ---- date ranges
    // Runs the selected report for the selected qualifier line.
    void lstQualifierClick(rtl::TObject* Sender);
    // Reports: piece 2 of a line at the left, piece 3 in a column as wide as a date and time
    // (imaging exams after their flag).
    void lstQualifierDrawItem(ui::TWinControl* Control, int Index, ui::TRect Rect, ui::TOwnerDrawState State);
    // A date button's choice: its tag is the qualifier line it stands for.
    void RDOChange(int rdoIndex);
    void chkMaxFreqClick(rtl::TObject* Sender);
    // Scrolls the text so that the chosen heading's line is the top line.
    void lstHeadersClick(rtl::TObject* Sender);
    // The heading's range for a qualifier line by the relative-range rule.
    static std::string RangeHeading(const std::string& Line);
    // The qualifier the server gets for a line ID: the ID and the occurrence suffix.
    std::string QualifierToSend(const std::string& LineID);

    // ---- remote sites
    // Starts the remote queries of the selected report at the selected sites.
    void GoRemote(rtl::TStrings& Dest, const std::string& AItem, const std::string& aQUXK, const std::string& aZUQ,
                  const std::string& AHSTag, const std::string& ARpc, const std::string& AQualifier);
    // The poll of the running queries.
    void Timer1Timer(rtl::TObject* Sender);
    // Shows the data of the site tab chosen.
    void TabControl1Change(rtl::TObject* Sender);
    // Writes a site's status into the main window's remote-location list.
    void UpdateRemoteStatus(const std::string& aSiteID, const std::string& aStatus);
    void ShowTabControl();
    // The other facility whose tab is chosen, with the query its data were fetched by; both empty
    // on the local tab.
    void SelectedRemoteSite(std::string& SiteID, std::string& Query) const;
    void HideTabControl();
    // Sizes the header above the report (title row, date buttons and site tabs together) from
    // MidSize and the page's font; answers the header's height.
    int RightTopHeader(int MidSize);
    // the title row's height
    static constexpr int TitleHeight = 22;
    // The local tab and one per selected site.
    void BuildRemoteTabs();

    // ---- table reports
    // Appends the rows of one data list to the table (kinds 5 and 6).
    void LoadListView(const rtl::TStrings& aReportData);
    void lvReportsColumnClick(rtl::TObject* Sender, ui::TListColumn* Column);
    // The three-level comparison of two rows; negative when Item1 sorts first.
    int CompareRows(ui::TListItem* Item1, ui::TListItem* Item2) const;
    void lvReportsSelectItem(rtl::TObject* Sender, ui::TListItem* Item, bool Selected);
    void lvReportsKeyUp(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    // Saves the table's column widths when they changed since the columns were built.
    void SaveChangedColumns();

    // The record a node of the tree carries; nullptr for none.
    TReportTreeObject* NodeRecord(const ui::TTreeNode* Node) const;

    // ---- controls
    ui::TPanel* pnlLeftTop;
    ui::TLabel* lblReports;
    TCaptionTreeView* tvReports;
    ui::TSplitter* Splitter1;      // between the tree and the qualifier panel
    ui::TPanel* pnlLeftBottom;     // the qualifier panel
    ui::TLabel* lblQualifier;
    TQBListBox* lstQualifier;
    ui::TLabel* lblHeaders;
    TQBListBox* lstHeaders;        // the headings of a sectioned report, by line number
    ui::TPanel* pnlRightTop;       // the heading
    TQBOffsetLabel* lblTitle;
    ui::TButton* btnAppearRt;
    ui::TButton* btnClear;
    ui::TCheckBox* chkMaxFreq;
    ui::TTabControl* TabControl1;  // remote sites
    ui::TPanel* pnlRightMiddle;    // the table part
    TCaptionListView* lvReports;
    ui::TSplitter* sptVert;        // the right splitter, below the table part
    ui::TPanel* pnlRightBottom;
    ui::TMemo* Memo1;              // frozen text
    TCaptionRichEdit* FReportText; // memText on Reports, memLab on Labs
    ui::TWebBrowser* WebBrowser;
    ui::TPanel* pnlDateButtons;    // the date buttons, when the host asks for them
    ui::TRadioButton* rdoDateRange;
    ui::TRadioButton* rdoToday;
    ui::TRadioButton* rdo1Week;
    ui::TRadioButton* rdo1Month;
    ui::TRadioButton* rdo6Month;
    ui::TRadioButton* rdo1Year;
    ui::TRadioButton* rdo2Year;
    ui::TRadioButton* rdoAllResults;
    ui::TTimer* Timer1;            // polls the remote queries
    ui::TPopupMenu* FTextMenu;     // PopupMenu1 on Reports, PopupMenu3 on Labs
    ui::TMenuItem* Print1 = nullptr;   // the print request
    ui::TMenuItem* Print2 = nullptr;
    ui::TMenuItem* Copy1;
    ui::TMenuItem* SelectAll1;
    ui::TMenuItem* GotoTop1;
    ui::TMenuItem* GotoBottom1;
    ui::TMenuItem* FreezeText1;
    ui::TMenuItem* UnFreezeText1;
    ui::TPopupMenu* PopupMenu2;    // on the table
    ui::TMenuItem* Copy2;
    ui::TMenuItem* SelectAll2;

    // ---- the tab's state
    rtl::TStringList uTreeStrings;
    rtl::TStringList uLocalReportData;
    rtl::TStringList uRemoteReportData;
    rtl::TStringList uColumns;
    std::string uReportType, uQualifier, uReportRPC, uRptID, uDirect, uSortOrder, uHState;
    int uQualifierType = 0;
    std::string uReportInstruction;
    std::string uHTMLDoc, uHTMLPatient;
    std::string uColChange;
    std::string uMaxOcc;
    int uRemoteCount = 0;
    int uFrozen = 0;
    bool uRDOStick = false;
    int uRDOPick = 0;
    bool uDateOverride = false;
    bool uTVReportSet = false;
    bool uUseRadioButton = false;
    bool uRDOChanging = false;
    bool ulstQualifierChanging = false;
    int SortIdx1 = 0, SortIdx2 = 0, SortIdx3 = 0;
    int ColumnToSort = 0;
    bool ColumnSortForward = true;
    int uFirstSort = -1, uSecondSort = -1, uThirdSort = -1;
    bool uColumnError = false;
    bool uUpdateStat = false;   // a grid line named a column the report does not have

protected:
    // Labs tells its few differences from Reports by ALabs.
    TfrmReportPage(rtl::TComponent* AOwner, bool ALabs);

    bool IsLabs() const { return FLabs; }
    // The tab's definition lines.
    virtual void ListTreeLines(rtl::TStrings* Dest) = 0;
    // The table behind the tab's table reports.
    virtual TRowObject& Rows() = 0;
    // Whether the report shown may be printed; otherwise says why: none chosen, a table without
    // rows or with none selected, a date-range report without its range.
    bool ReadyToPrint(bool Chosen);
    // What the tab reads each time it is shown, after the base display.
    virtual void PageShown() {}
    // Runs first when a report is chosen in the tree.
    virtual void ReportChosen() {}
    // Reports: an imaging exam's row was selected (qualifier kind 3).
    virtual void ImagingRowSelected(ui::TListItem*) {}
    // Reports: the views of its own emptied with the tree and with a new patient's first display.
    virtual void ClearOwnViews() {}
    // Labs: a date button's choice for the lab views that run from the date list; false when
    // the view does not.
    virtual bool LabDatesChange(int) { return false; }
    // The dispatcher's end for a tab with a surface of its own (the embedded graph); false: the
    // text is shown.
    virtual bool ShowOwnSurface() { return false; }
    // Runs the report by its type letter and qualifier kind (the dispatcher's last steps).
    virtual void DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) = 0;

    // A plain text report: fetched for Item with Qualifier unless the report holds only the
    // exchange's data, copied into the text, and, with the browser showing, into the document
    // when WithHtml.
    void RunTextReport(const TReportTreeObject& Node, const std::string& Item, const std::string& Qualifier,
                       bool WithHtml);
    // The local text into the text surface; EmptyText when there is none.
    void ShowLocalText(const std::string& EmptyText);
    // The document for the text on show: the patient header and the text for an HTML report, the
    // text as a preformatted page for the others.
    void BuildHtmlDocument();
    void BuildHtmlDocument(const std::string& Text);
    // The reports of a list (kinds 4, 19, 28) as table rows, with the instruction for none or some.
    void ShowListRows(const rtl::TStrings& Lines, const std::string& Empty, const std::string& Choose);
    // Starts the remote queries for the selection with a qualifier.
    void StartRemote(const std::string& Item, const std::string& Qualifier);
    // The workload-capture reports' branch of a qualifier choice (Reports).
    virtual void RunWorkloadReport(const std::string&) {}
    std::string& SiteHandle(TRemoteSite& Site) const;
    std::string& SiteStatus(TRemoteSite& Site) const;
    rtl::TStringList& SiteData(TRemoteSite& Site) const;
    void ClearSite(TRemoteSite& Site) const;
    bool FLoadingRows = false;
    bool FOldLabQueries = false;   // the running queries are the Labs tab's older kind
    // The pictures of table rows: 1 for a row that has what its report marks (images, a
    // signature, a report), 6 for one that has not; and an empty list for other reports.
    void SetRowIcons();
    ui::TImageList* FRowImages = nullptr;
    ui::TImageList* FEmptyImages = nullptr;
    // One row's value of one sort column, read once for a sort.
    struct TSortValue {
        std::string Text;
        double Number = 0;
        bool IsNumber = false;
    };
    static TSortValue SortValue(const ui::TListItem* Item, int Col, int Kind);
    static int CompareSortValues(const TSortValue& A, const TSortValue& B, int Col, int Kind);
    std::unordered_map<const ui::TListItem*, std::array<TSortValue, 3>> FSortValues;
    void HideQualifierPanel();
    void SizeRightTopToTitle();
    // The report's own range line (start;stop^start to stop).
    std::string OwnRangeLine(const TReportTreeObject& Node) const;
    // Selects Line in the qualifier list, appending it when it is not there.
    void SelectOrAppendRange(const std::string& Line);
    // Date-range reports: the list filled, the remembered or the report's own range selected and
    // the report run for it (kind 2, and kinds 5 and 6 of a category other than "0").
    void SelectReportRange(const TReportTreeObject& Node);
    // The refusal of a range wider than the report's maximum days back: the message, and the
    // report's own range in its place. True when refused.
    bool RefuseOverMaximum(int Days);
    // The fetch of kinds 5 and 6 for the chosen qualifier (the dispatcher's and the list's).
    void FetchRangeReport(const std::string& Qualifier);
    // Kinds 5 and 6: a date-range report with its own range, as text or as a table.
    void RunRangeKind(const TReportTreeObject& Node);
    // The heading after a report is chosen.
    void HeadingAfterDispatch();
    TReportTreeObject FCurrent;   // the selection as the dispatcher read it
    // The eight date buttons by their tags.
    ui::TRadioButton* DateButton(int Tag) const;
    void CheckDateButton(int Tag);   // -1 unchecks them all

private:
    void BuildControls();
    void BuildMenus();
    void PrepareSurface(const std::string& TypeLetter);
    void BuildDateButtons();
    void PrepareTable(const TReportTreeObject& Node);
    bool FSyncingButtons = false;
    void ClearTree();

    bool FLabs;
    // Each node's record, kept as long as its node.
    std::map<ui::TTreeNode*, std::unique_ptr<TReportTreeObject>> FRecords;
    ui::TMemo* FClipboardText = nullptr;   // copies assembled text to the clipboard
};

// The text as HTML shows it: "&", "<", ">" and quotes written as entities.
std::string HtmlEscape(const std::string& Text);

}  // namespace zelt
