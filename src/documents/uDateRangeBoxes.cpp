#include "documents/uDateRangeBoxes.h"

#include "foundation/QBFn.h"

namespace zelt {

ui::TPanel* PlaceDialogBase(TfrmBase508Form* Form, const char* Name, const char* Caption, int Width, int Height) {
    Form->SetName(Name);
    Form->SetCaption(Caption);
    Form->SetBorderIcons({});
    Form->SetPosition(ui::poScreenCenter);
    Form->SetClientSize(Width, Height);
    auto* pnlBase = ui::Place<ui::TPanel>(Form, Form, "pnlBase", 0, 0, Width, Height);
    pnlBase->SetBevelOuter(ui::bvNone);
    return pnlBase;
}

void PlaceDateBoxes(rtl::TComponent* Owner, ui::TWinControl* Parent, int Width, int EndTop,
                    ui::TLabel*& lblBeginDate, TQBDateBox*& calBeginDate, ui::TLabel*& lblEndDate,
                    TQBDateBox*& calEndDate) {
    lblBeginDate = ui::Place<ui::TLabel>(Owner, Parent, "lblBeginDate", 8, 8, 150, 13);
    lblBeginDate->SetCaption("Beginning Date");
    calBeginDate = ui::Place<TQBDateBox>(Owner, Parent, "calBeginDate", 8, 24, Width, 21);
    calBeginDate->SetCaption("Beginning Date");
    lblBeginDate->SetFocusControl(calBeginDate);
    lblEndDate = ui::Place<ui::TLabel>(Owner, Parent, "lblEndDate", 8, EndTop, 150, 13);
    lblEndDate->SetCaption("Ending Date");
    calEndDate = ui::Place<TQBDateBox>(Owner, Parent, "calEndDate", 8, EndTop + 16, Width, 21);
    calEndDate->SetCaption("Ending Date");
    lblEndDate->SetFocusControl(calEndDate);
}

void FitDialogToFont(TfrmBase508Form* Form, ui::TPanel* pnlBase, int FontSize) {
    Form->Font()->SetSize(FontSize);
    int w = Form->ClientWidth(), h = Form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    Form->SetClientSize(w, h);
    pnlBase->SetAlign(ui::alClient);
}

ui::TRadioGroup* PlaceSortOrder(rtl::TComponent* Owner, ui::TWinControl* Parent, int Left, int Top, int Width,
                                const char* Ascending, const char* Descending) {
    auto* radSort = ui::Place<ui::TRadioGroup>(Owner, Parent, "radSort", Left, Top, Width, 70);
    radSort->SetCaption("Sort Order");
    radSort->Items()->Add(Ascending);
    radSort->Items()->Add(Descending);
    return radSort;
}

void PlaceOKCancel(rtl::TComponent* Owner, ui::TWinControl* Parent, int OKLeft, int OKTop, int CancelLeft,
                   int CancelTop, ui::TButton*& cmdOK, ui::TButton*& cmdCancel) {
    cmdOK = ui::Place<ui::TButton>(Owner, Parent, "cmdOK", OKLeft, OKTop, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(Owner, Parent, "cmdCancel", CancelLeft, CancelTop, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
}

}  // namespace zelt
