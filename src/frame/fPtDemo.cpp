// The patient inquiry viewer and its printing.
#include "frame/fPtDemo.h"

#include <memory>

#include "foundation/QBFn.h"
#include "cover/rCover.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Top and height are fixed here, so buttons in one panel line up. The form owns the button and
// frees it, while the panel is just its parent on screen.
ui::TButton* NewButton(ui::TForm* Form, ui::TPanel* Panel, const char* Name, const char* Caption, int Left,
                       int Width) {
    auto* button = rtl::Create<ui::TButton>(Form);
    button->SetName(Name);
    button->SetParent(Panel);
    button->SetBounds(Left, 6, Width, 25);
    button->SetCaption(Caption);
    return button;
}

}  // namespace

TfrmPtDemo::TfrmPtDemo(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPtDemo");
    SetCaption("Patient Inquiry");
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::poScreenCenter);
    SetClientSize(440, 300);
    pnlTop = rtl::Create<ui::TPanel>(this);
    pnlTop->SetName("pnlTop");
    pnlTop->SetParent(this);
    pnlTop->SetCaption("");
    pnlTop->SetBevelOuter(ui::bvNone);
    pnlTop->SetHeight(37);
    pnlTop->SetAlign(ui::alBottom);
    cmdNewPt = NewButton(this, pnlTop, "cmdNewPt", "Select New Patient", 6, 120);
    cmdPrint = NewButton(this, pnlTop, "cmdPrint", "Print", 280, 75);
    cmdClose = NewButton(this, pnlTop, "cmdClose", "Close", 360, 75);
    for (ui::TButton* button : {cmdPrint, cmdClose}) button->SetAnchors(ui::akTop | ui::akRight);
    // Close answers both Enter and Esc, so neither key can leave FNewPt set.
    cmdClose->SetDefault(true);
    cmdClose->SetCancel(true);
    cmdClose->SetModalResult(ui::mrCancel);
    memPtDemo = rtl::Create<ui::TRichEdit>(this);
    memPtDemo->SetName("memPtDemo");
    memPtDemo->SetParent(this);
    memPtDemo->SetAlign(ui::alClient);
    memPtDemo->SetReadOnly(true);
    memPtDemo->SetPlainText(true);
    memPtDemo->SetColor(ui::clCream);
    memPtDemo->SetScrollBars(ui::ssBoth);
    memPtDemo->SetWordWrap(false);
    memPtDemo->Font()->SetName("Courier New");
    // A hidden label that takes the memo's font. SizeToText reads its height as the height of one
    // text line and its font for the line widths, so the font has to be assigned after the memo's
    // is set.
    lblFontTest = rtl::Create<ui::TLabel>(this);
    lblFontTest->SetName("lblFontTest");
    lblFontTest->SetParent(this);
    lblFontTest->SetVisible(false);
    lblFontTest->Font()->Assign(memPtDemo->Font());
    lblFontTest->SetCaption("X");
    dlgPrintReport = rtl::Create<ui::TPrintDialog>(this);
    dlgPrintReport->SetName("dlgPrintReport");
    cmdNewPt->OnClick = [this](rtl::TObject* Sender) { cmdNewPtClick(Sender); };
    cmdPrint->OnClick = [this](rtl::TObject* Sender) { cmdPrintClick(Sender); };
    OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
}

void TfrmPtDemo::FormCreate(rtl::TObject*) {
    // Cleared again on creation, so that true can come from cmdNewPtClick alone.
    FNewPt = false;
    LoadDemographics(memPtDemo->Lines());
    memPtDemo->SetSelStart(0);
    ResizeAnchoredFormToFont(this);
    // Sized last, because the measurement needs the loaded lines and the font that is in force
    // after the resize.
    SizeToText();
}

void TfrmPtDemo::SizeToText() {
    // 350 is the floor for the text width, so an empty or narrow inquiry still gives a usable
    // form.
    int widest = 350;
    rtl::TStrings* lines = memPtDemo->Lines();
    for (int i = 0; i < lines->Count(); ++i)
        widest = std::max(widest, TextWidthByFont(lblFontTest->Font(), lines->Strings(i)));
    const int captionHeight = ui::GetSystemMetrics(ui::SM_CYCAPTION);
    int width = widest + 2 * ui::GetSystemMetrics(ui::SM_CXFRAME) + ui::GetSystemMetrics(ui::SM_CXVSCROLL) + 16;
    // Four spare lines are added to the text. With 24 lines and a label 16 high this gives 28 * 17
    // = 476, before frame and caption.
    int height = (lines->Count() + 4) * (lblFontTest->Height() + 1) + 3 * ui::GetSystemMetrics(ui::SM_CYFRAME) +
                 captionHeight;
    // The floor of 250 is applied first and the screen limit second, so on a very low screen the
    // limit wins.
    height = std::min(std::max(height, 250), ui::Screen->Height() - 120);
    width = std::min(width, ui::Screen->Width());
    Constraints()->SetMinHeight(captionHeight + pnlTop->Height() + ui::GetSystemMetrics(ui::SM_CYHSCROLL) + 7);
    ui::TRect bounds = ui::Bounds(Left(), Top(), width, height);
    ForceInsideWorkArea(bounds);
    SetBoundsRect(bounds);
}

void TfrmPtDemo::cmdNewPtClick(rtl::TObject*) {
    // The form outlives Close, since PatientInquiry holds it and reads the flag after ShowModal
    // returns.
    FNewPt = true;
    Close();
}

void TfrmPtDemo::cmdPrintClick(rtl::TObject*) {
    if (!dlgPrintReport->Execute()) return;
    // The header is built here for its line count, which the page layout needs to reserve room for
    // it.
    rtl::TStringList header;
    CreatePatientHeader(header, Caption());
    std::unique_ptr<ui::TRichEdit> layout(CreateReportTextComponent(this));
    // Lines are measured in the font of the print layout, not of the memo on screen. The bitmap
    // has to live until the layout is done, because the measuring lambda holds its canvas.
    ui::TBitmap measure;
    measure.Canvas()->Font()->Assign(layout->Font());
    ui::TCanvas* canvas = measure.Canvas();
    // every line of the inquiry from the first, in pages whose header, text and close keep
    // within the page length
    rtl::TStringList pages;
    LayOutReportPages(*memPtDemo->Lines(), header.Count(), "End of report", layout->Width(),
                      [canvas](const std::string& Line) { return canvas->TextWidth(Line); }, pages,
                      ReportPageCloseLines);
    layout->Lines()->Assign(&pages);
    // A failure reported by the print call and one thrown as a printer error both end in this
    // text, so one box serves both. Other exceptions pass through.
    std::string message;
    try {
        PrintWindowsReport(layout.get(), ReportPageBreak, Caption(), message, true);
    } catch (const ui::EPrinter& error) {
        message = error.what();
    }
    if (!message.empty()) InfoBox(message, "Print Error", ui::MB_OK | ui::MB_ICONERROR);
    memPtDemo->SetSelStart(0);
    memPtDemo->Invalidate();
}

void PatientInquiry(bool& NewPt) {
    // An empty or non-numeric DFN turns into 0 and is refused as well. NewPt then keeps the value
    // the caller gave it.
    if (!Patient || rtl::StrToInt64Def(Patient->DFN(), 0) <= 0) return;
    auto form = rtl::CreateUnique<TfrmPtDemo>(nullptr);
    form->ShowModal();
    NewPt = form->FNewPt;
}

}  // namespace zelt
