#include "cover/fCover.h"

#include "foundation/uConst.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace zelt {

TfrmCover* frmCover = nullptr;
rtl::TStringList QZAFlag;
bool PtIsQZA = false;
bool PtIsTKQ = false;

namespace {

ui::TPanel* Area(TfrmCover* Page, ui::TWinControl* Parent, const char* Name, ui::TAlign Align,
                 int Size) {
    auto* panel = rtl::Create<ui::TPanel>(Page);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    if (Align == ui::alTop || Align == ui::alBottom) panel->SetHeight(Size);
    if (Align == ui::alLeft || Align == ui::alRight) panel->SetWidth(Size);
    panel->SetAlign(Align);
    return panel;
}

}  // namespace

TfrmCover::TfrmCover(rtl::TComponent* AOwner) : TfrmPage(AOwner) {
    SetName("frmCover");
    SetCaption("Cover Sheet Page");
    SetPageID(CT_COVER);
    pnlBase = Area(this, this, "pnlBase", ui::alClient, 0);
    pnlTop = Area(this, pnlBase, "pnlTop", ui::alTop, 145);
    pnl_3 = Area(this, pnlTop, "pnl_3", ui::alLeft, 230);
    pnlBottom = Area(this, pnlBase, "pnlBottom", ui::alBottom, 145);
    pnl_6 = Area(this, pnlBottom, "pnl_6", ui::alLeft, 230);
    pnl_8 = Area(this, pnlBottom, "pnl_8", ui::alLeft, 230);
    pnlMiddle = Area(this, pnlBase, "pnlMiddle", ui::alClient, 0);
    pnl_Not3 = Area(this, pnlMiddle, "pnl_Not3", ui::alLeft, 460);
    pnl_1 = Area(this, pnl_Not3, "pnl_1", ui::alLeft, 230);
    pnl_4 = Area(this, pnlMiddle, "pnl_4", ui::alLeft, 230);
    frmCover = this;
}

TfrmCover::~TfrmCover() {
    if (frmCover == this) frmCover = nullptr;
}

void TfrmCover::UpdateQZAButton() {
    // No insurance or portal source is answered for the chart yet: both indicators say so.
    QZAFlag.Clear();
    QZAFlag.Add("0");
    PtIsQZA = false;
    PtIsTKQ = false;
    IChartFrame* frame = ChartFrame();
    if (!frame) return;
    frame->SetInsuranceIndicator("No insurance data", false);
    frame->SetPortalIndicator("No TKQ data", false);
}

}  // namespace zelt
