// After a sign dialog: the controlled-substance orders it listed that are still unsigned on the
// host, the user's own first, then other users'.
#pragma once

#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
class TStaticText;
}  // namespace ui

namespace zelt {

class TfrmCSRemaining : public ui::TForm {
public:
    explicit TfrmCSRemaining(rtl::TComponent* AOwner);

    ui::TStaticText* lblCSRemaining;
    ui::TListBox* lstCSRemaining;
    ui::TButton* cmdOK;
};

// The row objects of both lists are change items or orders; rows without one are left out.
void CSRemaining(const rtl::TStrings* Orders, const rtl::TStrings* CSOrders);

}  // namespace zelt
