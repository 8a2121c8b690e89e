// What the Reports and Labs tabs share: the tree of the host's report definitions with its keys,
// the dispatcher that runs the selected node's report, the heading, the text, frozen-text and
// HTML surfaces with their commands, and the programmer-only buttons. Each tab says how it
// differs (its tree, the report kinds it runs, its captions).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "frame/fPage.h"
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
class TSplitter;
class TTabControl;
class TTreeNode;
class TWebBrowser;
}  // namespace ui

namespace zelt {

class TCaptionListView;
class TCaptionRichEdit;
class TCaptionTreeView;
class TQBListBox;
class TQBOffsetLabel;

// The host's programmer-mode security key, which shows the developer controls.
inline constexpr const char* ProgrammerModeKey = "YKPROGMODE";

class TfrmReportPage : public TfrmHSplit {
public:
    ~TfrmReportPage() override;

    void ClearPtData() override;
    void DisplayPage() override;
    void SetFontSize(int NewFontSize) override;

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
    ui::TPopupMenu* FTextMenu;     // PopupMenu1 on Reports, PopupMenu3 on Labs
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
    int SortIdx1 = 0, SortIdx2 = 0, SortIdx3 = 0;

protected:
    // Labs tells its few differences from Reports by ALabs.
    TfrmReportPage(rtl::TComponent* AOwner, bool ALabs);

    bool IsLabs() const { return FLabs; }
    // The tab's definition lines.
    virtual void ListTreeLines(rtl::TStrings* Dest) = 0;
    // The table behind the tab's table reports.
    virtual TRowObject& Rows() = 0;
    // What the tab reads each time it is shown, after the base display.
    virtual void PageShown() {}
    // Runs first when a report is chosen in the tree.
    virtual void ReportChosen() {}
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
    void HideQualifierPanel();
    void SizeRightTopToTitle();
    TReportTreeObject FCurrent;   // the selection as the dispatcher read it

private:
    void BuildControls();
    void BuildMenus();
    void PrepareSurface(const std::string& TypeLetter);
    void SaveChangedColumns();
    void ClearTree();

    bool FLabs;
    // Each node's record, kept as long as its node.
    std::map<ui::TTreeNode*, std::unique_ptr<TReportTreeObject>> FRecords;
    ui::TMemo* FClipboardText = nullptr;   // copies assembled text to the clipboard
};

// The text as HTML shows it: "&", "<", ">" and quotes written as entities.
std::string HtmlEscape(const std::string& Text);

}  // namespace zelt
