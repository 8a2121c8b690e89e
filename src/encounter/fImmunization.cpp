// The immunizations page.
#include "encounter/fImmunization.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {
// The call runs during static initialization; the constant exists only to trigger it.
const bool Registered = (SpecifyFormIsNotADialog("TfrmImmunizations"), true);
}

TfrmImmunizations::TfrmImmunizations(rtl::TComponent* AOwner) : TfrmVOKBaseMain(AOwner) {
    (void)Registered;
    SetName("frmImmunizations");
    FTabName = CT_ImmNm;
    // Each item of this page comes from this factory, and that is what makes the unchecked casts
    // to TVOKImm in the handlers and in UpdateControls valid.
    SetKind("IMM", [] { return std::make_unique<TVOKImm>(); }, ListImmunizCodes);
    lblSection->SetCaption("Immunization Section");
    lbSection->SetCaption("Immunization Section");
    btnOther->SetCaption("Other Immunization...");
    btnOther->SetTag(VOK_IMM);
    SetGridColumns("Selected Immunizations",
                   {{"Series", 70}, {"Reaction", 90}, {"Contra", 50}, {"Selected Immunizations", 0}});

    lblImmSeries = ui::Place<ui::TLabel>(this, pnlDetails, "lblImmSeries", 4, 4, 120, 16);
    lblImmSeries->SetCaption("Series");
    cboImmSeries = NewCodeCombo(this, pnlDetails, "cboImmSeries", TAG_IMMSERIES, 4, 20, 120, "Series");
    lblImmSeries->SetFocusControl(cboImmSeries);
    lblImmReaction = ui::Place<ui::TLabel>(this, pnlDetails, "lblImmReaction", 132, 4, 140, 16);
    lblImmReaction->SetCaption("Reaction");
    cboImmReaction = NewCodeCombo(this, pnlDetails, "cboImmReaction", TAG_IMMREACTION, 132, 20, 140, "Reaction");
    lblImmReaction->SetFocusControl(cboImmReaction);
    // The paint box lies behind both the check box and its label and is larger than either, so
    // that the focus rectangle can be drawn around the label.
    pbxContra = ui::Place<ui::TPaintBox>(this, pnlDetails, "pbxContra", 278, 0, 140, 44);
    ckbContra = ui::Place<ui::TCheckBox>(this, pnlDetails, "ckbContra", 282, 20, 17, 17);
    lblContra = ui::Place<ui::TLabel>(this, pnlDetails, "lblContra", 302, 14, 110, 28);
    lblContra->SetWordWrap(true);
    lblContra->SetCaption("Repeat Contraindicated");
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblImmSeries, lblImmReaction, ckbContra, lblContra})
        control->SetEnabled(false);

    cboImmSeries->OnChange = [this](rtl::TObject* Sender) { cboImmSeriesChange(Sender); };
    cboImmReaction->OnChange = [this](rtl::TObject* Sender) { cboImmReactionChange(Sender); };
    ckbContra->OnClick = [this](rtl::TObject* Sender) { ckbContraClick(Sender); };
    // the box has no caption of its own: its label carries the focus rectangle
    ckbContra->OnEnter = [this](rtl::TObject*) { pbxContra->Invalidate(); };
    ckbContra->OnExit = [this](rtl::TObject*) { pbxContra->Invalidate(); };
    // Focus changes only invalidate the box; the drawing happens here. Without focus nothing is
    // drawn, which is how the old rectangle disappears. The clear brush keeps the inside of the
    // rectangle unfilled.
    pbxContra->OnPaint = [this](rtl::TObject*) {
        if (!ShowsContraFocus()) return;
        ui::TCanvas* canvas = pbxContra->Canvas();
        canvas->Pen()->SetStyle(ui::psDot);
        canvas->Pen()->SetWidth(1);
        canvas->Brush()->SetStyle(ui::bsClear);
        canvas->Rectangle(ContraFocusRect());
    };
}

TfrmImmunizations::~TfrmImmunizations() = default;

bool TfrmImmunizations::ShowsContraFocus() const { return ckbContra->Focused(); }

// Label coordinates are relative to pnlDetails, so the box's origin is taken off, with a small
// margin added. As placed by the constructor: left 302 - 278 - 2 = 22, top 14 - 0 - 1 = 13, right
// 22 + 110 + 4 = 136, bottom 13 + 1 + 28 = 42, which fits in the box of 140 by 44.
ui::TRect TfrmImmunizations::ContraFocusRect() const {
    const int left = lblContra->Left() - pbxContra->Left() - 2;
    const int top = lblContra->Top() - pbxContra->Top() - 1;
    return ui::TRect{left, top, left + lblContra->Width() + 4, top + 1 + lblContra->Height()};
}

// A new item starts with no series and no reaction, marked by NoVOKValue rather than left blank,
// and with both flags at "0".
void TfrmImmunizations::UpdateNewItemStr(std::string& X) {
    SetPiece(X, '^', pnumImmSeries, NoVOKValue);
    SetPiece(X, '^', pnumImmReaction, NoVOKValue);
    SetPiece(X, '^', pnumImmContra, "0");
    SetPiece(X, '^', pnumImmRefused, "0");
}

void TfrmImmunizations::cboImmSeriesChange(rtl::TObject*) {
    // Empty text is what a mixed or missing selection may show, so it must not be written over the
    // rows' own values.
    if (Updating() || cboImmSeries->Text().empty()) return;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) static_cast<TVOKImm*>(GridItem(i))->Series = cboImmSeries->ItemID();
    // Called once after the loop, so several selected rows cost one refresh.
    GridChanged();
}

void TfrmImmunizations::cboImmReactionChange(rtl::TObject*) {
    if (Updating() || cboImmReaction->Text().empty()) return;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) static_cast<TVOKImm*>(GridItem(i))->Reaction = cboImmReaction->ItemID();
    GridChanged();
}

void TfrmImmunizations::ckbContraClick(rtl::TObject*) {
    // UpdateControls sets this box from the rows; without the test that would come back here as a
    // user's click and overwrite them.
    if (Updating()) return;
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) static_cast<TVOKImm*>(GridItem(i))->Contraindicated = ckbContra->Checked();
    GridChanged();
}

void TfrmImmunizations::UpdateControls() {
    TfrmVOKBaseMain::UpdateControls();
    if (Updating()) return;
    // Brackets the fills below: the change handlers return while Updating(), so showing the rows'
    // values does not write them back.
    BeginUpdate();
    const bool any = lstRenameMe->SelCount() > 0;
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{lblImmSeries, cboImmSeries, lblImmReaction, cboImmReaction, ckbContra, lblContra})
        control->SetEnabled(any);
    if (!any) {
        ShowSharedCode(cboImmSeries, {});
        ShowSharedCode(cboImmReaction, {});
        ckbContra->SetChecked(false);
    } else {
        std::vector<std::string> series, reactions;
        // The first selected row sets contra and each later one is compared with it. Rows true,
        // true show a checked box; true, false clear sameContra and the box turns gray; a single
        // false row shows it unchecked.
        bool sameContra = true, contra = false, first = true;
        for (int i = 0; i < GridCount(); ++i) {
            if (!RowSelected(i)) continue;
            const auto* item = static_cast<const TVOKImm*>(GridItem(i));
            series.push_back(item->Series);
            reactions.push_back(item->Reaction);
            if (first) contra = item->Contraindicated;
            else if (contra != item->Contraindicated) sameContra = false;
            first = false;
        }
        // Gets the codes of all selected rows at once, duplicates included, in grid order.
        ShowSharedCode(cboImmSeries, series);
        ShowSharedCode(cboImmReaction, reactions);
        ckbContra->SetState(sameContra ? (contra ? ui::cbChecked : ui::cbUnchecked) : ui::cbGrayed);
    }
    EndUpdate();
}

}  // namespace zelt
