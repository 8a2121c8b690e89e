// The Reports tab's text popup, the copy monitor on its text and the limits of its splitters.
#include "reports/fReports.h"

#include "controls/QBCtrlsCaption.h"
#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {
constexpr int LeastTablePart = 50;
constexpr int GraphViewsHeader = 80;
}  // namespace

void TfrmReports::HookTextAndSplitters() {
    PopupMenu1->OnPopup = [this](rtl::TObject* s) { PopupMenu1Popup(s); };
    // made after the text, so that it goes first
    ReadOnlyMonitor = rtl::Create<TCopyEditMonitor>(this);
    ReadOnlyMonitor->SetName("ReadOnlyMonitor");
    ReadOnlyMonitor->RelatedPackage = "8925";
    ReadOnlyMonitor->SetCopyMonitor(ChartFrame() ? ChartFrame()->CopyMonitor() : nullptr);
    ReadOnlyMonitor->SetObjectToMonitor(memText);
    ReadOnlyMonitor->OnCopyToMonitor = [this](rtl::TObject* s, bool& allow) { CopyToMonitor(s, allow); };
    sptHorzRight = sptVert;
    sptHorzRight->OnCanResize = [this](rtl::TObject* s, int& size, bool& accept) {
        sptHorzRightCanResize(s, size, accept);
    };
    sptHorz->OnMoved = [this](rtl::TObject* s) { sptHorzMoved(s); };
}

void TfrmReports::PopupMenu1Popup(rtl::TObject*) {
    ui::TCustomForm* form = GetParentForm(memText);
    ui::TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (!focused || focused->Name() != memText->Name()) {
        if (memText->CanFocus()) memText->SetFocus();
        memText->SetSelStart(0);
    }
    FreezeText1->SetEnabled(memText->SelLength() > 0);
    if (Memo1->Visible()) UnFreezeText1->SetEnabled(true);
}

void TfrmReports::CopyToMonitor(rtl::TObject*, bool& AllowMonitor) {
    ReadOnlyMonitor->SetItemIEN(-1);
    ReadOnlyMonitor->RelatedPackage = Piece(uRemoteType, '^', 4) + ";" + (Patient ? Patient->Name() : std::string());
    AllowMonitor = true;
}

void TfrmReports::sptHorzRightCanResize(rtl::TObject*, int& NewSize, bool&) {
    if (NewSize < LeastTablePart) NewSize = LeastTablePart;
}

void TfrmReports::sptHorzMoved(rtl::TObject*) {
    if (pnlTopViews) pnlTopViews->SetHeight(GraphViewsHeader);
}

}  // namespace zelt
