#include "orders/fPrerequisites.h"

#include <algorithm>

#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "session/rMisc.h"

namespace zelt {

bool ContinueWithOrder = false;

namespace {
constexpr int LinesPerPage = 61;
constexpr int MinimumHeight = 250;
}  // namespace

TfrmPrerequisites::TfrmPrerequisites(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPrerequisites");
    SetCaption("Prerequisites");
    SetPosition(ui::poScreenCenter);
    SetClientSize(480, 320);
    lblFontTest = ui::Place<ui::TLabel>(this, this, "lblFontTest", 0, 0, 10, 13);
    lblFontTest->SetVisible(false);
    pnlButton = ui::Place<ui::TPanel>(this, this, "pnlButton", 0, 285, 480, 35);
    pnlButton->SetAlign(ui::alBottom);
    pnlButton->SetBevelOuter(ui::bvNone);
    memReport = ui::Place<ui::TRichEdit>(this, this, "memReport", 0, 0, 480, 285);
    memReport->SetAlign(ui::alClient);
    memReport->SetReadOnly(true);
    memReport->SetScrollBars(ui::ssBoth);
    memReport->SetWordWrap(false);
    cmdPrint = ui::Place<ui::TButton>(this, pnlButton, "cmdPrint", 8, 5, 75, 25);
    cmdPrint->SetCaption("Print");
    cmdPrint->OnClick = [this](rtl::TObject* Sender) { cmdPrintClick(Sender); };
    cmdContinue = ui::Place<ui::TButton>(this, pnlButton, "cmdContinue", 290, 5, 75, 25);
    cmdContinue->SetCaption("Continue");
    cmdContinue->OnClick = [this](rtl::TObject* Sender) { cmdContinueClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlButton, "cmdCancel", 373, 5, 80, 25);
    cmdCancel->SetCaption("Cancel Order");
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    dlgPrintReport = new ui::TPrintDialog(this);
    SetFormPosition(this);
    ResizeAnchoredFormToFont(this);
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) { SaveUserBounds(this); };
    OnActivate = [this](rtl::TObject*) { memReport->SetSelStart(0); };
}

void TfrmPrerequisites::CreateReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle) {
    ui::TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const int count = ReportText ? ReportText->Count() : 0;
    int width = pnlButton->Width();
    for (int i = 0; i < count; ++i) width = std::max(width, canvas->TextWidth((*ReportText)[i]));
    width += ui::GetSystemMetrics(ui::SM_CXFRAME) * 2 + ui::GetSystemMetrics(ui::SM_CXVSCROLL);
    const int fontHeight = canvas->TextHeight("Xy");
    int height = count * fontHeight + count + ui::GetSystemMetrics(ui::SM_CYFRAME) * 3 +
                 ui::GetSystemMetrics(ui::SM_CYCAPTION) + pnlButton->Height();
    const ui::TRect work = ui::Screen->WorkAreaRect();
    height = std::clamp(height, MinimumHeight, std::max(MinimumHeight, ui::Screen->Height() - 60));
    width = std::min(width, ui::Screen->Width());
    int left = std::clamp((work.Left + work.Right - width) / 2, work.Left, std::max(work.Left, work.Right - width));
    int top = std::clamp((work.Top + work.Bottom - height) / 2, work.Top, std::max(work.Top, work.Bottom - height));
    SetBounds(left, top, width, height);
    if (ReportText) memReport->Lines()->Assign(ReportText);
    cmdCancel->SetLeft(pnlButton->ClientWidth() - cmdCancel->Width() - 27);
    cmdContinue->SetLeft(cmdCancel->Left() - cmdContinue->Width() - 8);
    SetCaption(rtl::StringReplace(ReportTitle, "\t", " ", rtl::rfReplaceAll));
    memReport->SetSelStart(0);
}

void TfrmPrerequisites::BuildPrintPages(const rtl::TStrings* Text, int HeaderLines, rtl::TStrings* Dest) {
    const int count = Text ? Text->Count() : 0;
    // a header as long as a page still leaves one line of text on each
    const int perPage = std::max(1, LinesPerPage - HeaderLines);
    int taken = 0, page = 0;
    do {
        ++page;
        for (int n = 0; n < perPage && taken < count; ++n) Dest->Add((*Text)[taken++]);
        Dest->Add(" ");
        Dest->Add(" ");
        Dest->Add(std::string(74, '-'));
        if (taken < count) {
            Dest->Add("Page " + std::to_string(page));
            Dest->Add(ReportPageBreak);
        } else {
            Dest->Add("End of report");
        }
    } while (taken < count);
}

void TfrmPrerequisites::cmdContinueClick(rtl::TObject*) {
    ContinueWithOrder = true;
    Close();
}

void TfrmPrerequisites::cmdCancelClick(rtl::TObject*) {
    ContinueWithOrder = false;
    Close();
}

void TfrmPrerequisites::cmdPrintClick(rtl::TObject*) {
    if (dlgPrintReport->Execute()) {
        rtl::TStringList header;
        CreatePatientHeader(header, Caption());
        std::unique_ptr<ui::TRichEdit> text(CreateReportTextComponent(this));
        rtl::TStringList pages;
        BuildPrintPages(memReport->Lines(), header.Count(), &pages);
        text->Lines()->Assign(&pages);
        std::string error;
        PrintWindowsReport(text.get(), ReportPageBreak, Caption(), error, true);
        if (!error.empty()) InfoBox(error, "Print Error", ui::MB_OK | ui::MB_ICONWARNING);
    }
    memReport->SetSelStart(0);
    memReport->Invalidate();
}

bool DisplayPrerequisites(const rtl::TStrings* ReportText, const std::string& ReportTitle) {
    ContinueWithOrder = false;
    auto form = rtl::CreateUnique<TfrmPrerequisites>(nullptr);
    form->CreateReportBox(ReportText, ReportTitle);
    form->ShowModal();
    return ContinueWithOrder;
}

}  // namespace zelt
