// The button of a button-kind template field: each press shows the next of its values.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "templates/fields/uDlgComponents.h"

namespace zelt {

class TfraTemplateFieldButton : public ui::TFrame, public TZELTDialogData {
public:
    explicit TfraTemplateFieldButton(rtl::TComponent* AOwner);
    ~TfraTemplateFieldButton() override;

    std::string ButtonText() const { return lblText->Caption(); }
    void SetButtonText(const std::string& Value) { lblText->SetCaption(Value); }
    rtl::TStringList* Items() const { return FItems.get(); }
    bool ButtonDown() const { return FBtnDown; }

    // A mouse button or the space key: shows the next value once until released.
    void Press();
    void Release();

    rtl::TNotifyEvent OnChange;

    ui::TPanel* pnlBtn;
    ui::TLabel* lblText;
    ui::TPaintBox* pbFocus;

private:
    void PaintFocus();
    bool FBtnDown = false;
    std::unique_ptr<rtl::TStringList> FItems;
};

}  // namespace zelt
