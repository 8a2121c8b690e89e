// The controls the date range dialogs of notes and consults build alike.
#pragma once

#include "controls/QBDtTm.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// Names and captions the dialog, centres it without border icons and places its borderless
// pnlBase over the whole client area of Width by Height.
ui::TPanel* PlaceDialogBase(TfrmBase508Form* Form, const char* Name, const char* Caption, int Width, int Height);

// The labelled "Beginning Date" and "Ending Date" boxes at the left of Parent, each box Width wide;
// the ending label stands at EndTop.
void PlaceDateBoxes(rtl::TComponent* Owner, ui::TWinControl* Parent, int Width, int EndTop,
                    ui::TLabel*& lblBeginDate, TQBDateBox*& calBeginDate, ui::TLabel*& lblEndDate,
                    TQBDateBox*& calEndDate);

// Sets the dialog's font to FontSize, grows its client area to match and lets pnlBase fill it.
void FitDialogToFont(TfrmBase508Form* Form, ui::TPanel* pnlBase, int FontSize);

// The "Sort Order" radio group radSort, ascending first.
ui::TRadioGroup* PlaceSortOrder(rtl::TComponent* Owner, ui::TWinControl* Parent, int Left, int Top, int Width,
                                const char* Ascending, const char* Descending);

// The default "OK" button cmdOK and the cancelling "Cancel" button cmdCancel; their clicks are the
// dialog's own.
void PlaceOKCancel(rtl::TComponent* Owner, ui::TWinControl* Parent, int OKLeft, int OKTop, int CancelLeft,
                   int CancelTop, ui::TButton*& cmdOK, ui::TButton*& cmdCancel);

}  // namespace zelt
