// The small window that shows a quick order's text before it is placed: Accept, Edit or Cancel.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TfrmOMVerify : public TfrmBase508Form {
public:
    explicit TfrmOMVerify(rtl::TComponent* AOwner);

    ui::TRichEdit* memOrder;
    ui::TButton* cmdAccept;
    ui::TButton* cmdEdit;
    ui::TButton* cmdCancel;

    // 1 accept, 0 edit, 9 cancel (also when the window is closed otherwise).
    int QuickLevel = 9;
};

}  // namespace zelt
