// "Enter Optional Comments": the comments sent with the bulletin for an agent not on file.
#pragma once

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TCaptionRichEdit;

class TfrmKUVFreeTextMsg : public TfrmBase508Form {
public:
    explicit TfrmKUVFreeTextMsg(rtl::TComponent* AOwner);

    ui::TLabel* lblText;
    ui::TLabel* lblComments;
    TCaptionRichEdit* memComments;
    ui::TButton* cmdContinue;

    bool FContinue = false;

    void cmdContinueClick(rtl::TObject* Sender);
};

// The label's text: what the bulletin already holds and what the reviewer may want added.
std::string KUVFreeTextMessageText();

// OKtoContinue becomes true when the user pressed Continue; AFreeTextComment gets the lines.
void GetFreeTextKUVComment(rtl::TStrings* AFreeTextComment, bool& OKtoContinue);

}  // namespace zelt
