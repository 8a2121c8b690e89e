// The PIV card's PIN entry: a small dialog on top of the others, and the three attempts of one
// signing run.
#pragma once

#include <string>

#include "orders/oPKIEncryption.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TfrmPKIPINPrompt : public ui::TForm {
public:
    explicit TfrmPKIPINPrompt(rtl::TComponent* AOwner);

    ui::TPanel* pnlHeading;
    ui::TLabel* lblHeading;
    ui::TPanel* pnlRule;
    ui::TLabel* lblInstruction;
    ui::TLabel* lblPIN;
    ui::TEdit* edtPINValue;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    // Shows the dialog once: the typed PIN, or empty unless the user pressed OK.
    static std::string GetPINValue();
    static TPKIPINResult VerifyPKIPIN(const IPKIEncryptionEnginePtr& aPKIEncryptionEngine);

private:
    // Empties the field, so that no PIN stays in a control after its check.
    void ClearPIN();
};

}  // namespace zelt
