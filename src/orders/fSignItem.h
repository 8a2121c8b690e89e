// The prompt for the user's electronic signature code for one purpose: the code is checked with
// the host and handed back only enciphered.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TfrmSignItem : public TfrmBase508Form {
public:
    explicit TfrmSignItem(rtl::TComponent* AOwner);
    ~TfrmSignItem() override;

    ui::TMemo* lblText;
    ui::TLabel* lblESCode;
    ui::TEdit* txtESCode;
    ui::TButton *cmdOK, *cmdCancel;

    void cmdOKClick();
    void cmdCancelClick();
    const std::string& ESCode() const { return FESCode; }

private:
    std::string FESCode;   // enciphered; empty unless a valid code was confirmed
};

// ESCode receives the enciphered code, or "" when the user cancelled or closed the prompt.
void SignatureForItem(int FontSize, const std::string& AText, const std::string& ACaption, std::string& ESCode);

}  // namespace zelt
