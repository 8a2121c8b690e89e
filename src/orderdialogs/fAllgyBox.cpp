/*
 * Extends the report box with buttons that act on the allergy it shows. AllergyBox gathers the
 * text, CreateAllergyBox sizes and fills the form, and the modal loop then runs until the box
 * closes. FAllergyIEN carries the allergy from the caller to cmdInactivateClick, so it has to be
 * set before the box is shown. Both action buttons hide the box, do their work and close it, so
 * the old text does not come back on screen after a change.
 */
#include "orderdialogs/fAllgyBox.h"

#include <algorithm>

#include "cover/rCover.h"
#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fKUVAllgy.h"
#include "orderdialogs/rODAllergy.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

TfrmAllgyBox::TfrmAllgyBox(rtl::TComponent* AOwner) : TfrmReportBox(AOwner) {
    SetName("frmAllgyBox");
    cmdPrint->SetCaption("&Print");
    cmdClose->SetCaption("&Close");
    auto button = [this](const char* Name, const char* Caption) {
        auto* b = ui::Place<ui::TButton>(this, pnlButton, Name, 1, 4, 100, 23);
        b->SetCaption(Caption);
        return b;
    };
    // The added buttons all start at left 1; CreateAllergyBox spreads them out later, when the
    // font has settled their widths.
    cmdAdd = button("cmdAdd", "&Add New");
    cmdAdd->OnClick = [this](rtl::TObject* Sender) { cmdAddClick(Sender); };
    cmdEdit = button("cmdEdit", "E&dit");
    cmdEdit->SetVisible(false);
    cmdInactivate = button("cmdInactivate", "&Entered in Error");
    cmdInactivate->OnClick = [this](rtl::TObject* Sender) { cmdInactivateClick(Sender); };
    // Copied text is labelled with the patient's name; with no patient the label ends after the
    // semicolon.
    ReadOnlyMonitor->OnCopyToMonitor = [this](rtl::TObject*, bool& AllowMonitor) {
        ReadOnlyMonitor->RelatedPackage = std::string("Allergy details;") + (Patient ? Patient->Name() : std::string());
        ReadOnlyMonitor->SetItemIEN(-1);
        AllowMonitor = true;
    };
}

void TfrmAllgyBox::cmdAddClick(rtl::TObject*) {
    Hide();
    EnterEditAllergy(0, true, false, nullptr, -1);
    Close();
}

void TfrmAllgyBox::cmdInactivateClick(rtl::TObject*) {
    Hide();
    MarkEnteredInError(FAllergyIEN);
    Close();
}

TfrmAllgyBox* CreateAllergyBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint,
                               int64_t AllergyIEN) {
    auto* box = rtl::Create<TfrmAllgyBox>(ui::Application);
    box->FAllergyIEN = AllergyIEN;
    const int lineCount = ReportText ? ReportText->Count() : 0;
    int textWidth = 350;
    for (int i = 0; i < lineCount; ++i)
        textWidth = std::max(textWidth, TextWidthByFont(box->lblFontTest->Font(), (*ReportText)[i]));
    const int scrollWidth = ui::GetSystemMetrics(ui::SM_CXVSCROLL);
    const int width = std::min(textWidth + scrollWidth, ui::Screen->Width());
    // Each line takes the label's height plus 2. With a label of 13 and a panel of 30, 10 lines
    // give 180, raised to 250, and 40 lines give 630. The screen cap comes last, so it wins over
    // the minimum.
    int height = std::max(lineCount * (box->lblFontTest->Height() + 2) + box->pnlButton->Height(), 250);
    height = std::min(height, ui::Screen->Height() - 80);
    box->SetClientSize(width, height);
    ui::TRect bounds = box->BoundsRect();
    ForceInsideWorkArea(bounds);
    box->SetBoundsRect(bounds);
    ResizeAnchoredFormToFont(box);
    box->cmdClose->SetLeft(box->pnlButton->ClientWidth() - box->cmdClose->Width());
    box->cmdPrint->SetLeft(box->cmdClose->Left() - box->cmdPrint->Width() - 1);
    // Follows the font resize because it reads the final widths. At the design width of 100, Add
    // stands at 1, the hidden Edit at 102 and Entered in Error at 203.
    box->cmdAdd->SetLeft(1);
    box->cmdEdit->SetLeft(box->cmdAdd->Left() + box->cmdAdd->Width() + 1);
    box->cmdInactivate->SetLeft(box->cmdEdit->Left() + box->cmdEdit->Width() + 1);
    box->Constraints()->SetMinWidth(box->cmdAdd->Width() + box->cmdEdit->Width() + box->cmdInactivate->Width() +
                                    box->cmdPrint->Width() + box->cmdClose->Width() + 20);
    box->Constraints()->SetMinHeight(2 * box->pnlButton->Height() + box->memReport->Height());
    if (ReportText) box->memReport->Lines()->Assign(ReportText);
    std::string caption = ReportTitle;
    std::replace(caption.begin(), caption.end(), '\t', ' ');
    box->SetCaption(caption);
    box->memReport->SetSelStart(0);
    box->cmdPrint->SetVisible(AllowPrint);
    box->cmdAdd->SetEnabled(true);
    std::string message;
    box->cmdInactivate->SetEnabled(IsKUVClinicalUser(message));
    return box;
}

void AllergyBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint, int64_t AllergyIEN) {
    // Works on a copy, so a null list is accepted and the caller's list stays as it was when the
    // details are loaded.
    rtl::TStringList text;
    if (ReportText) text.Assign(ReportText);
    if (!ContainsVisibleChar(text.Text())) text.Assign(&DetailAllergy(AllergyIEN));
    TfrmAllgyBox* box = CreateAllergyBox(&text, ReportTitle, AllowPrint, AllergyIEN);
    // Releases the box on every way out, an exception from ShowModal included.
    rtl::TScopeExit release([box] { box->Release(); });
    box->ShowModal();
}

}  // namespace zelt
