// "Patient Care Order" and "Text Only Order": the two small fixed order dialogs of the base, a
// nursing or patient-care item with instructions and start and stop times, and a free text.
#pragma once

#include "orders/fODBase.h"

namespace ui {
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TQZ508ComponentAccessibility;
class TQBComboBox;
class TQBDateBox;

class TfrmODMisc : public TfrmODBase {
public:
    explicit TfrmODMisc(rtl::TComponent* AOwner);

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void ControlChange(rtl::TObject* Sender = nullptr);

    ui::TLabel *lblCare, *lblComment, *lblStart, *lblStop;
    TQBComboBox* cboCare;
    TQBDateBox* calStart;
    TQBDateBox* calStop;
    TCaptionEdit* txtComment;

private:
    void cboCareNeedData(const std::string& StartFrom, int Direction);
};

class TfrmODText : public TfrmODBase {
public:
    explicit TfrmODText(rtl::TComponent* AOwner);

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void ControlChange(rtl::TObject* Sender = nullptr);
    void cmdAcceptTextClick(rtl::TObject* Sender);

    ui::TLabel *lblText, *lblStart, *lblStop, *lblOrderSig;
    ui::TMemo* memText;
    TQBDateBox* txtStart;
    TQBDateBox* txtStop;
    // what a screen reader hears of the order text: the text itself
    TQZ508ComponentAccessibility* QZ508CompMemOrder;
};

}  // namespace zelt
