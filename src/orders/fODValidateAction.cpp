/*
 * Shows refused orders with their reasons in a two-column grid above a plain list of the accepted
 * ones. DisplayOrdersForAction creates the dialog, Fill loads it, and the list boxes then call the
 * measuring and drawing handlers for each row. The refused rows are measured and painted from
 * TheInvaList rather than from the list box's own strings, so both must keep the same lines in the
 * same order. The header's column widths set where text wraps, which is why resizing a column
 * refills the upper list.
 */
#include "orders/fODValidateAction.h"

#include <algorithm>

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

constexpr int MinLineHeight = 13;
constexpr int MaxLineHeight = 255;

// Points at string literals, which last for the whole run, so the struct can be returned and
// copied freely.
struct TActionTexts {
    const char* Caption;
    const char* Upper;
    const char* Lower;
};

// Any code other than "EV" and "MN", an empty one included, gets the general wording.
TActionTexts TextsFor(const std::string& AnAction) {
    if (AnAction == "EV")
        return {"Change Release Event", "You can not change the release event for the following orders.",
                "You can change the release event for the following orders."};
    if (AnAction == "MN")
        return {"Release Order(s) To Service", "You can not release the following orders to service.",
                "You can release the following orders to service."};
    return {"Invalidated action orders", "You can't take this action on the following orders",
            "The following orders will be taken action:"};
}

// Keeps a row between the two limits: a measured 10 becomes 13 and 400 becomes 255, so a very long
// text is cut off at the row's end.
int Clamped(int Height) { return std::clamp(Height, MinLineHeight, MaxLineHeight); }

// The height of the displayable text wrapped into a column of that width, plus 2.
int WrappedHeight(ui::TListBox* List, const std::string& Text, int Width) {
    // The callers subtract 6 from a column width, which can leave zero or less: a column of 4
    // gives -2, raised here to 1 so that the rectangle stays valid.
    ui::TRect rect{0, 0, std::max(Width, 1), 0};
    return WrappedTextHeightByFont(List->Canvas(), List->Font(), FilteredString(Text, 8), rect);
}

}  // namespace

TfrmInvalidActionList::TfrmInvalidActionList(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmInvalidActionList");
    SetCaption("Invalidated action orders");
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 420);

    pnlButton = ui::Place<ui::TPanel>(this, this, "pnlButton", 0, 380, 520, 40);
    pnlButton->SetAlign(ui::alBottom);
    pnlButton->SetBevelOuter(ui::bvNone);
    btnOK = ui::Place<ui::TButton>(this, pnlButton, "btnOK", 437, 8, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    // The single button is both default and cancel, so Enter and Escape close the dialog alike.
    btnOK->SetCancel(true);
    btnOK->SetAnchors(ui::akRight | ui::akBottom);

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 520, 168);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    Label1 = ui::Place<ui::TLabel>(this, pnlTop, "Label1", 0, 0, 520, 20);
    Label1->SetAlign(ui::alTop);
    hdrAction = ui::Place<ui::THeaderControl>(this, pnlTop, "hdrAction", 0, 20, 520, 20);
    hdrAction->SetAlign(ui::alTop);
    ui::THeaderSection* order = hdrAction->Sections()->Add();
    order->SetText("Order");
    // The minimum widths keep both columns readable when the user drags the divider.
    order->SetMinWidth(300);
    order->SetWidth(350);
    ui::THeaderSection* reason = hdrAction->Sections()->Add();
    reason->SetText("Reason");
    reason->SetMinWidth(150);
    reason->SetWidth(150);
    lstActDeniedOrders = ui::Place<TCaptionListBox>(this, pnlTop, "lstActDeniedOrders", 0, 40, 520, 128);
    lstActDeniedOrders->SetAlign(ui::alClient);
    lstActDeniedOrders->SetStyle(ui::lbOwnerDrawVariable);
    lstActDeniedOrders->SetCaption("You can't take this action on the following orders");

    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 168, 520, 212);
    pnlBottom->SetAlign(ui::alClient);
    pnlBottom->SetBevelOuter(ui::bvNone);
    Label2 = ui::Place<ui::TLabel>(this, pnlBottom, "Label2", 0, 0, 520, 20);
    Label2->SetAlign(ui::alTop);
    lstValidOrders = ui::Place<TCaptionListBox>(this, pnlBottom, "lstValidOrders", 0, 20, 520, 192);
    lstValidOrders->SetAlign(ui::alClient);
    lstValidOrders->SetStyle(ui::lbOwnerDrawVariable);
    lstValidOrders->SetCaption("The following orders will be taken action");

    lstActDeniedOrders->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) { MeasureDenied(Index, Height); };
    lstActDeniedOrders->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        DrawDenied(Index, Rect, State);
    };
    lstValidOrders->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) { MeasureValid(Index, Height); };
    lstValidOrders->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        ui::TCanvas* canvas = lstValidOrders->Canvas();
        DrawRowRule(canvas, Rect);
        // The text width must equal the one MeasureValid wraps to, the first column less 6: a
        // column of 350 gives 344 in both places. A different width here would wrap the text into
        // more or fewer lines than the row has room for.
        ui::TRect text{Rect.Left + 2, Rect.Top, Rect.Left + 2 + hdrAction->Sections()->Items(0)->Width() - 6, Rect.Bottom};
        canvas->DrawText(FilteredString(lstValidOrders->Items()->Strings(Index), 8), text,
                         ui::DT_WORDBREAK | ui::DT_NOPREFIX);
    };
    hdrAction->OnSectionResize = [this](ui::THeaderControl*, ui::THeaderSection*) { RefillDenied(); };
    OnResize = [this](rtl::TObject*) { FormResize(); };
    btnOK->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrOk); };
}

void TfrmInvalidActionList::Fill(const rtl::TStrings& InvalidList, const rtl::TStrings& ValidList,
                                 const std::string& AnAction) {
    const TActionTexts texts = TextsFor(AnAction);
    SetCaption(texts.Caption);
    Label1->SetCaption(texts.Upper);
    Label2->SetCaption(texts.Lower);
    // Only the address is kept, and later measuring, drawing and refilling read through it, so the
    // caller's list must outlive the dialog. It is set before RefillDenied, which does nothing
    // without it.
    TheInvaList = &InvalidList;
    RefillDenied();
    lstValidOrders->Clear();
    for (int i = 0; i < ValidList.Count(); ++i) lstValidOrders->Items()->Add(ValidList[i]);
    if (ValidList.Count() == 0) {
        // The height is read before the panel is hidden and then taken off the form. With the
        // constructor's sizes, 420 less 212 leaves 208: 168 for the upper panel and 40 for the
        // button.
        const int saved = pnlBottom->Height();
        pnlBottom->SetVisible(false);
        // With the lower panel gone, the upper one takes over filling the space above the button.
        pnlTop->SetAlign(ui::alClient);
        SetClientHeight(ClientHeight() - saved);
    }
}

void TfrmInvalidActionList::RefillDenied() {
    if (!TheInvaList) return;
    // Read before Clear, which empties the list and with it the scroll position.
    const int top = lstActDeniedOrders->TopIndex();
    // Painting is held back while the list is emptied and refilled, to avoid flicker;
    // RedrawActivate below must follow, or the list would stay frozen.
    RedrawSuspend(lstActDeniedOrders->Handle());
    lstActDeniedOrders->Clear();
    for (int i = 0; i < TheInvaList->Count(); ++i)
        lstActDeniedOrders->Items()->Add(Piece((*TheInvaList)[i], '^', 1) + " " + Piece((*TheInvaList)[i], '^', 2));
    // The old position is restored only if a line with that index still exists.
    if (top < lstActDeniedOrders->Count()) lstActDeniedOrders->SetTopIndex(top);
    RedrawActivate(lstActDeniedOrders->Handle());
}

void TfrmInvalidActionList::MeasureDenied(int Index, int& Height) {
    // A one-line default that stands when there is no refused line for this index.
    Height = MainFontHeight() + 2;
    if (!TheInvaList || Index < 0 || Index >= TheInvaList->Count()) return;
    const std::string& line = (*TheInvaList)[Index];
    const int orderHeight =
        WrappedHeight(lstActDeniedOrders, Piece(line, '^', 1), hdrAction->Sections()->Items(0)->Width() - 6);
    const int reasonHeight =
        WrappedHeight(lstActDeniedOrders, Piece(line, '^', 2), hdrAction->Sections()->Items(1)->Width() - 6);
    // Both cells share one row, so the taller decides: an order text of 39 beside a reason of 26
    // gives 39.
    Height = Clamped(std::max(orderHeight, reasonHeight));
}

void TfrmInvalidActionList::DrawDenied(int Index, ui::TRect, unsigned State) {
    // The same bounds as in MeasureDenied, checked against the refused lines themselves, since the
    // cell texts are read from there.
    if (!TheInvaList || Index < 0 || Index >= TheInvaList->Count()) return;
    const std::string& line = (*TheInvaList)[Index];
    ListGridDrawLines(lstActDeniedOrders, hdrAction, Index, State);
    // Filtered with the same argument as in WrappedHeight, so the drawn text is the one that was
    // measured.
    ListGridDrawCell(lstActDeniedOrders, hdrAction, Index, 0, FilteredString(Piece(line, '^', 1), 8), true);
    ListGridDrawCell(lstActDeniedOrders, hdrAction, Index, 1, FilteredString(Piece(line, '^', 2), 8), true);
}

// Takes the whole line as order text, without splitting it at "^", and wraps it to the first
// column's width although this list has no header of its own.
void TfrmInvalidActionList::MeasureValid(int Index, int& Height) {
    Height = MainFontHeight() + 2;
    if (Index < 0 || Index >= lstValidOrders->Count()) return;
    Height = Clamped(WrappedHeight(lstValidOrders, lstValidOrders->Items()->Strings(Index),
                                   hdrAction->Sections()->Items(0)->Width() - 6));
}

void TfrmInvalidActionList::FormResize() {
    // Gives the upper panel two fifths of the form: a height of 500 gives 200. Multiplying first
    // matters, as 2 / 5 alone is 0 in integers. With the lower panel hidden, the upper one fills
    // the space by alignment and needs no height.
    if (pnlBottom->Visible()) pnlTop->SetHeight(Height() * 2 / 5);
}

void DisplayOrdersForAction(const rtl::TStrings& InvalidList, const rtl::TStrings& ValidList,
                            const std::string& AnAction) {
    auto dialog = rtl::CreateUnique<TfrmInvalidActionList>(nullptr);
    dialog->Fill(InvalidList, ValidList, AnAction);
    ui::SystemBeep();
    // Blocks until the user closes the dialog, so the caller's lists stay valid for as long as the
    // form refers to them; the form is freed on return.
    dialog->ShowModal();
}

}  // namespace zelt
