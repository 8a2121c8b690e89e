// The accept dialog: the order checks of one order, numbered, for the user to accept or cancel
// the order.
#pragma once

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TPanel;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TfrmOCAccept : public TfrmBase508Form {
public:
    explicit TfrmOCAccept(rtl::TComponent* AOwner);

    ui::TRichEdit* memChecks;
    ui::TPanel* pnlBottom;
    ui::TButton* cmdAccept;
    ui::TButton* cmdCancel;
    ui::TButton* cmdMonograph;

    // Fills the text: per check the prefix "(i of n)  " and its text or, for extra text, its
    // summary and the fetched lines indented six blanks; an empty line after each.
    void ShowChecks(const rtl::TStrings* OCList);
};

// True at once for no checks; otherwise shows them and answers whether the user accepted the order.
bool AcceptOrderWithChecks(const rtl::TStrings* OCList);

}  // namespace zelt
