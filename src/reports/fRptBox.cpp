// The report box and the printing of lines in pages.
#include "reports/fRptBox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "chart/fPage.h"
#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Sizes a window to a block of text, shows it modally or on top of the others, and prints lists of
// lines in pages. Both ways of showing build the window in CreateReportBox; the modal one is
// handed over as a function by RegisterReportBox, while modeless boxes are kept in a shared list
// that the destructor takes them out of. For printing, PrintStrings asks for the printer, lets
// LayOutReportPages put page breaks between the lines, and gives the result in a hidden rich edit
// to PrintWindowsReport, which turns each break into a new sheet.
constexpr int LinesPerPage = 60;

// File > Select New Patient waits while a report box is open.
void EnableFileOpen(bool Enabled) {
    // Without a main window there is nothing to switch, so a box can also be shown then.
    if (IChartFrame* frame = ChartFrame()) frame->EnablePatientSelection(Enabled);
}

// The main window's context link waits while a print dialog and its printing run.
void SetCCOWBusy(bool Busy) {
    if (IChartFrame* frame = ChartFrame()) frame->SetCCOWBusy(Busy);
}

// Builds the box at its final size but does not show it: the hidden label measures the text, the
// result is held between a least size and the screen, and only then are the buttons placed. A null
// ReportText counts as no lines and gives an empty box of the least size. The application owns the
// box; the two callers decide how it is shown and freed.
TfrmReportBox* CreateReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle,
                               bool AllowPrint) {
    auto* box = rtl::Create<TfrmReportBox>(ui::Application);
    int buttonWidths = box->cmdPrint->Width() + box->cmdClose->Width();
    // 350 pixels is the floor: if the longest line measures 200 the text width stays 350, if it
    // measures 700 it becomes 700.
    int textWidth = 350;
    int lineCount = ReportText ? ReportText->Count() : 0;
    for (int i = 0; i < lineCount; ++i)
        textWidth = std::max(textWidth, TextWidthByFont(box->lblFontTest->Font(), (*ReportText)[i]));
    box->cmdPrint->SetVisible(AllowPrint);
    // Each line takes the label's height plus 2 pixels. With a label of 15 and a button panel of
    // 31, 40 lines need 40 * 17 + 31 = 711 pixels, while 10 lines need 201 and are raised to 250.
    // On a screen 768 high the next step cuts 711 down to 688, and the rest of the text is reached
    // by scrolling.
    int height = HigherOf(lineCount * (box->lblFontTest->Height() + 2) + box->pnlButton->Height(), 250);
    if (height > ui::Screen->Height() - 80) height = ui::Screen->Height() - 80;
    const int scrollWidth = ui::GetSystemMetrics(ui::SM_CXVSCROLL);
    int width = std::min(textWidth + scrollWidth, ui::Screen->Width());
    box->SetClientSize(width, height);
    ResizeAnchoredFormToFont(box);
    // The buttons are placed after the form got its size, because they are measured from the
    // panel's right edge. Close goes first, since Print is set one pixel to its left.
    box->cmdClose->SetLeft(box->pnlButton->ClientWidth() - box->cmdClose->Width());
    box->cmdPrint->SetLeft(box->cmdClose->Left() - box->cmdPrint->Width() - 1);
    box->SetWidth(box->Width() + 2 * scrollWidth);
    // Keeps both buttons in view however narrow the user drags the box. With two buttons of 75 and
    // a scroll bar of 17 the limit is 34 + 150 + 75 = 259 pixels.
    box->Constraints()->SetMinWidth(2 * scrollWidth + buttonWidths + buttonWidths / 2);
    // The least height grows with the main font; a size not in the list gets 575, the largest of
    // the values.
    int minHeight = 575;
    switch (MainFontSize()) {
        case 8: minHeight = 285; break;
        case 10: minHeight = 325; break;
        case 12: minHeight = 390; break;
        case 14: minHeight = 460; break;
        default: break;
    }
    box->Constraints()->SetMinHeight(minHeight);
    if (ReportText) box->memReport->Lines()->Assign(ReportText);
    // Tabs become spaces in a copy of the title. The caption is used again later, as the printed
    // title and in the source of tracked copies.
    std::string caption = ReportTitle;
    for (char& c : caption)
        if (c == '\t') c = ' ';
    box->SetCaption(caption);
    // Puts the caret before the first character, so the box opens at the top of the text.
    box->memReport->SetSelStart(0);
    ui::TRect bounds = box->BoundsRect();
    ForceInsideWorkArea(bounds);
    box->SetBoundsRect(bounds);
    return box;
}

}  // namespace

// Creates every control in code with the form as owner, so the destructor has none of them to
// delete. The handlers capture this and are reached only through those controls and the form
// itself. Size, caption and text are first values here; CreateReportBox sets the real ones.
TfrmReportBox::TfrmReportBox(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    // several boxes may be open, or one still on its way out, under the same owner
    std::string name = "frmReportBox";
    // Tries names until one is free under the owner: with frmReportBox and frmReportBox_1 taken,
    // the new box is frmReportBox_2. Without an owner there is nothing to clash with and the plain
    // name stays.
    for (int n = 1; AOwner && AOwner->FindComponent(name); ++n) name = "frmReportBox_" + std::to_string(n);
    SetName(name);
    SetPosition(ui::poScreenCenter);
    SetBorderIcons(ui::biSystemMenu);
    SetClientSize(350, 250);
    pnlButton = rtl::Create<ui::TPanel>(this);
    pnlButton->SetName("pnlButton");
    pnlButton->SetParent(this);
    pnlButton->SetBevelOuter(ui::bvNone);
    pnlButton->SetCaption("");
    pnlButton->SetHeight(31);
    pnlButton->SetAlign(ui::alBottom);
    cmdPrint = rtl::Create<ui::TButton>(this);
    cmdPrint->SetName("cmdPrint");
    cmdPrint->SetParent(pnlButton);
    cmdPrint->SetCaption("Print");
    cmdPrint->SetBounds(198, 4, 75, 23);
    cmdPrint->SetAnchors(ui::akTop | ui::akRight);
    cmdPrint->OnClick = [this](rtl::TObject* Sender) { cmdPrintClick(Sender); };
    cmdClose = rtl::Create<ui::TButton>(this);
    cmdClose->SetName("cmdClose");
    cmdClose->SetParent(pnlButton);
    cmdClose->SetCaption("Close");
    cmdClose->SetBounds(274, 4, 75, 23);
    cmdClose->SetAnchors(ui::akTop | ui::akRight);
    // Return and Escape both press Close.
    cmdClose->SetDefault(true);
    cmdClose->SetCancel(true);
    cmdClose->OnClick = [this](rtl::TObject* Sender) { cmdCloseClick(Sender); };
    pmnu = rtl::Create<ui::TPopupMenu>(this);
    pmnu->SetName("pmnu");
    // The menu does not open by itself; it is attached to the text so that its Ctrl+C shortcut
    // reaches mnuCopyClick.
    pmnu->SetAutoPopup(false);
    mnuCopy = rtl::Create<ui::TMenuItem>(this);
    mnuCopy->SetName("mnuCopy");
    mnuCopy->SetCaption("&Copy");
    mnuCopy->SetShortCut(ui::ShortCut('C', ui::ssCtrl));
    mnuCopy->OnClick = [this](rtl::TObject* Sender) { mnuCopyClick(Sender); };
    pmnu->Items()->Add(mnuCopy);
    memReport = rtl::Create<ui::TRichEdit>(this);
    memReport->SetName("memReport");
    memReport->SetParent(this);
    memReport->SetAlign(ui::alClient);
    memReport->SetReadOnly(true);
    memReport->SetPlainText(true);
    memReport->SetColor(ui::clCream);
    memReport->Font()->SetName("Courier New");
    memReport->Font()->SetHeight(-12);
    memReport->SetScrollBars(ui::ssBoth);
    memReport->SetHideScrollBars(false);
    // Lines are not wrapped, so columns set out with spaces in the fixed-width font stay aligned;
    // wide text is scrolled sideways instead.
    memReport->SetWordWrap(false);
    memReport->SetWantReturns(false);
    memReport->SetPopupMenu(pmnu);
    // the box opens on its text, which the arrows scroll and where Return is the Close button's
    memReport->SetTabOrder(0);
    lblFontTest = rtl::Create<ui::TLabel>(this);
    lblFontTest->SetName("lblFontTest");
    lblFontTest->SetParent(this);
    lblFontTest->SetVisible(false);
    // Must come after the text's own font is set: CreateReportBox measures with this label, and a
    // different font would give a wrong window size.
    lblFontTest->Font()->Assign(memReport->Font());
    lblFontTest->SetCaption("Courier New");
    dlgPrintReport = rtl::Create<ui::TPrintDialog>(this);
    dlgPrintReport->SetName("dlgPrintReport");
    // Made after the box's edit, so that it goes first.
    ReadOnlyMonitor = rtl::Create<TCopyEditMonitor>(this);
    ReadOnlyMonitor->SetName("ReadOnlyMonitor");
    ReadOnlyMonitor->SetCopyMonitor(ChartFrame() ? ChartFrame()->CopyMonitor() : nullptr);
    ReadOnlyMonitor->SetObjectToMonitor(memReport);
    // Runs at the time of a copy, not now, so it sees the caption set after construction and the
    // patient of that moment. With no patient the part after the semicolon is empty.
    ReadOnlyMonitor->OnCopyToMonitor = [this](rtl::TObject*, bool& AllowMonitor) {
        ReadOnlyMonitor->RelatedPackage = Caption() + ";" + (Patient ? Patient->Name() : std::string());
        ReadOnlyMonitor->SetItemIEN(-1);
        AllowMonitor = true;
    };
    OnResize = [this](rtl::TObject* Sender) { FormResize(Sender); };
    OnClose = [this](rtl::TObject* Sender, ui::TCloseAction& Action) { FormClose(Sender, Action); };
}

namespace {
// the modeless boxes open now, in the order they were opened
std::vector<TfrmReportBox*>& OpenModelessBoxes() {
    // Holds plain pointers and owns no box. ModelessReportBox adds to it and the destructor
    // removes.
    static std::vector<TfrmReportBox*> boxes;
    return boxes;
}
}  // namespace

TfrmReportBox::~TfrmReportBox() {
    // A modal box was never added, and for it the erase changes nothing. For a modeless one this
    // keeps a dead pointer out of the list, whichever way the box was destroyed.
    auto& boxes = OpenModelessBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

void CloseModelessReportBoxes() {
    // Walks a copy, because a box destroyed while the loop runs erases itself from the shared list
    // and would upset an iteration over it.
    const std::vector<TfrmReportBox*> boxes = OpenModelessBoxes();
    for (TfrmReportBox* box : boxes)
        if (box->Visible()) box->Close();
}

void TfrmReportBox::cmdPrintClick(rtl::TObject*) {
    PrintStrings(this, memReport->Lines(), Caption(), "End of report");
    memReport->Invalidate();
}

void TfrmReportBox::cmdCloseClick(rtl::TObject*) { Close(); }

void TfrmReportBox::mnuCopyClick(rtl::TObject*) { memReport->CopyToClipboard(); }

void TfrmReportBox::FormResize(rtl::TObject*) { memReport->Invalidate(); }

void TfrmReportBox::FormClose(rtl::TObject*, ui::TCloseAction& Action) {
    // A modal box is left alone here because ShowReportBox releases it after ShowModal returns;
    // freeing it in both places would destroy it twice.
    if (!Modal()) Action = ui::caFree;
}

namespace {

void ShowReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint) {
    ui::Screen->SetCursor(ui::crHourGlass);
    EnableFileOpen(false);
    TfrmReportBox* box = nullptr;
    // Set up before the box is made, so that an exception in CreateReportBox or ShowModal still
    // gives back the cursor and the patient selection. In the first case box is still null and
    // there is nothing to release.
    rtl::TScopeExit restore([&] {
        if (box) box->Release();
        ui::Screen->SetCursor(ui::crDefault);
        EnableFileOpen(true);
    });
    box = CreateReportBox(ReportText, ReportTitle, AllowPrint);
    box->ShowModal();
}

}  // namespace

void RegisterReportBox() { SetReportBoxForm(&ShowReportBox); }

TfrmReportBox* ModelessReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle,
                                 bool AllowPrint) {
    // The pointer returned is good only until the user or CloseModelessReportBoxes closes the box,
    // so a caller must not rely on it later.
    TfrmReportBox* box = CreateReportBox(ReportText, ReportTitle, AllowPrint);
    box->SetFormStyle(ui::fsStayOnTop);
    OpenModelessBoxes().push_back(box);
    box->Show();
    return box;
}

void LayOutReportPages(const rtl::TStrings& StringText, int HeaderCount, const std::string& Trailer,
                       int WidthLimit, const std::function<int(const std::string&)>& MeasureWidth,
                       rtl::TStrings& Dest, int ReservedLines) {
    // With a header of 5 lines and none reserved a page takes 55 lines, so 120 short lines give
    // pages of 55, 55 and 10. The first two end with "Page 1" and "Page 2" and a break, the third
    // with Trailer. An empty text still gives one closed page.
    int next = 0;
    int page = 1;
    while (true) {
        // at least one line a page, so that a long header cannot stop the text
        int capacity = std::max(LinesPerPage - HeaderCount - ReservedLines, 1);
        int taken = 0;
        while (next < StringText.Count()) {
            const std::string line = StringText[next];
            // Without a MeasureWidth function every line counts as one. With a limit of 600, a
            // line of 1300 pixels lowers the capacity by 1300 / 600 = 2 and so uses three lines in
            // all.
            int width = MeasureWidth ? MeasureWidth(line) : 0;
            // a wide line wraps into more lines of the page
            if (WidthLimit > 0 && width > WidthLimit) capacity -= width / WidthLimit;
            Dest.Add(line);
            ++next;
            // Tested after the line was added, so a page takes at least one line even when a very
            // wide one pushed the capacity below zero, and the outer loop always moves on.
            if (++taken >= capacity) break;
        }
        Dest.Add(" ");
        Dest.Add(" ");
        Dest.Add(std::string(ReportColumns, '-'));
        // Leaves before the page number and the break, so a text that exactly fills its last page
        // is not followed by an empty one.
        if (next >= StringText.Count()) break;
        Dest.Add("Page " + std::to_string(page++));
        Dest.Add(ReportPageBreak);
    }
    Dest.Add(Trailer);
}

// The header is built here only to know how many lines it takes from each page; PrintWindowsReport
// builds it again from the same Title and draws it. The two must agree, or the pages laid out here
// would overrun the sheet.
void PrintStrings(ui::TCustomForm* Form, const rtl::TStrings* StringText, const std::string& Title,
                  const std::string& Trailer) {
    auto measure = std::make_unique<ui::TBitmap>();
    auto dialog = std::unique_ptr<ui::TPrintDialog>(rtl::Create<ui::TPrintDialog>(Form));
    SetCCOWBusy(true);
    // Covers every way out: a cancelled dialog, a printer error and any other exception.
    rtl::TScopeExit notBusy([] { SetCCOWBusy(false); });
    if (!dialog->Execute()) return;
    rtl::TStringList header;
    CreatePatientHeader(header, Title);
    // Supplies the font and the width against which lines are measured. The unique_ptr deletes it
    // at the end, so the form does not gather one hidden control for each print.
    std::unique_ptr<ui::TRichEdit> layout(CreateReportTextComponent(Form));
    measure->Canvas()->Font()->Assign(layout->Font());
    rtl::TStringList pages;
    ui::TCanvas* canvas = measure->Canvas();
    LayOutReportPages(*StringText, header.Count(), Trailer, layout->Width(),
                      [canvas](const std::string& Line) { return canvas->TextWidth(Line); }, pages);
    layout->Lines()->Assign(&pages);
    std::string message;
    // PrintWindowsReport has already aborted the job when a printer error arrives here, so it only
    // needs to be shown. Other exceptions pass on to the caller.
    try {
        PrintWindowsReport(layout.get(), ReportPageBreak, Title, message, true);
    } catch (const ui::EPrinter& error) {
        InfoBox(error.what(), "Print Error", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (!message.empty()) InfoBox(message, "Print Error", ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace zelt
