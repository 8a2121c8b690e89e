/*
 * Shows the orders of one complex order in a modal list and reports whether the user agreed to act
 * on them all. ActionOnComplexOrder builds the form, fills the list, runs it and then reads
 * FCmdOK, which the two button handlers set before they close the form. The list is owner-drawn:
 * one handler measures the wrapped order text and the other paints it, so both must take the same
 * piece of the line and wrap it in the same way.
 */
#include "orders/fODChild.h"

#include <algorithm>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODChild::TfrmODChild(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmODChild");
    SetCaption("Associated Complex Orders");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(420, 260);
    lblWarning = ui::Place<ui::TLabel>(this, this, "lblWarning", 8, 8, 404, 56);
    lblWarning->SetWordWrap(true);
    lblWarning->SetAutoSize(false);
    // the wording as the site has always shown it
    lblWarning->SetCaption(
        "You have requested to discontinue a medication order which was entered as part of a complex order. The "
        "following are the orders associated with the same complex order. Do you want to dicscontinue all of "
        "these orders?");
    lstODComplex = ui::Place<ui::TListBox>(this, this, "lstODComplex", 8, 68, 404, 150);
    lstODComplex->SetStyle(ui::lbOwnerDrawVariable);
    lstODComplex->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) {
        lstODComplexMeasureItem(Index, Height);
    };
    lstODComplex->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        lstODComplexDrawItem(Index, Rect);
    };
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 252, 226, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->OnClick = [this](rtl::TObject*) {
        FCmdOK = true;
        Close();
    };
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 336, 226, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->OnClick = [this](rtl::TObject*) {
        FCmdOK = false;
        Close();
    };
}

void TfrmODChild::lstODComplexMeasureItem(int Index, int& Height) {
    if (Index < 0 || Index >= lstODComplex->Items()->Count()) return;
    // Only the width matters here: it is the width the text is wrapped to, never below 0 on a very
    // narrow list.
    ui::TRect rect = ui::Rect(0, 0, std::max(0, lstODComplex->Width() - 4), 0);
    const int wrapped = WrappedTextHeightByFont(lstODComplex->Canvas(), lstODComplex->Font(),
                                                Piece((*lstODComplex->Items())[Index], '^', 2), rect);
    // A row is at least one line of the main font plus 2, and stays within 13 to 255. With a font
    // height of 13, text wrapped to 39 gives 39, empty text gives 15, and text of 300 is cut to
    // 255.
    Height = std::clamp(std::max(wrapped, MainFontHeight() + 2), 13, 255);
}

void TfrmODChild::lstODComplexDrawItem(int Index, ui::TRect Rect) {
    ui::TCanvas* canvas = lstODComplex->Canvas();
    // The background is cleared before the index is tested, so a row without an item is left blank
    // instead of keeping old pixels.
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= lstODComplex->Items()->Count()) return;
    ui::TRect text = Rect;
    text.Left += 2;
    canvas->DrawText(Piece((*lstODComplex->Items())[Index], '^', 2), text, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
    canvas->Pen()->SetColor(Get508CompliantColor(ui::clSilver));
    canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
    canvas->LineTo(Rect.Right, Rect.Bottom - 1);
}

bool ActionOnComplexOrder(const rtl::TStrings* AnList, const std::string& CaptionTxt, bool ShowCancel) {
    try {
        auto form = rtl::CreateUnique<TfrmODChild>(nullptr);
        ResizeFormToFont(form.get());
        if (!CaptionTxt.empty()) form->lblWarning->SetCaption(CaptionTxt);
        if (AnList)
            for (int i = 0; i < AnList->Count(); ++i) form->lstODComplex->Items()->Add((*AnList)[i]);
        // The button left visible is btnCancel under the caption "OK". Its handler sets FCmdOK to
        // false, which is why an acknowledged dialog answers false.
        if (!ShowCancel) {
            form->btnOK->SetVisible(false);
            form->btnCancel->SetCaption("OK");
        }
        form->ShowModal();
        // Closing the window without either button leaves FCmdOK at its initial false.
        return form->FCmdOK;
    } catch (const rtl::Exception&) {
        // A failure to build or show the dialog counts as a refusal; the caller cannot tell the
        // two apart.
        return false;
    }
}

}  // namespace zelt
