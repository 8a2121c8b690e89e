// "Insert Patient Data (Object)": a modeless window on top of the others that puts a patient-data
// object marker "|NAME|" into its owner's rich edit.
#pragma once

#include "controls/QBCtrls.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmTemplateObjects : public TfrmBase508Form {
public:
    explicit TfrmTemplateObjects(rtl::TComponent* AOwner);

    // Lines of the shared object list: mixed-case name^IEN^NAME^other names.
    TQBComboBox* cboObjects;
    ui::TButton* btnDone;
    ui::TButton* btnInsert;
    ui::TButton* btnRefresh;

    void FormShow(rtl::TObject* Sender);
    void btnInsertClick(rtl::TObject* Sender);
    void btnRefreshClick(rtl::TObject* Sender);
    void btnDoneClick(rtl::TObject* Sender);

    ui::TCustomEdit* re() const { return Fre; }
    void Setre(ui::TCustomEdit* Value);
    const rtl::TNotifyEvent& AutoLongLines() const { return FAutoLongLines; }
    void SetAutoLongLines(rtl::TNotifyEvent Value) { FAutoLongLines = std::move(Value); }
    // "&Insert Object" follows the target's writability.
    void UpdateStatus();

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    ui::TCustomEdit* Fre = nullptr;
    rtl::TNotifyEvent FAutoLongLines;
};

}  // namespace zelt
