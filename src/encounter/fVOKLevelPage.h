// The item pages whose items carry one coded value (education and health factors a level,
// exams a result), chosen in one combo box under the grid.
#pragma once

#include <functional>
#include <string>

#include "encounter/fVOKBaseMain.h"

namespace zelt {

class TfrmVOKLevelPage : public TfrmVOKBaseMain {
public:
    explicit TfrmVOKLevelPage(rtl::TComponent* AOwner);
    ~TfrmVOKLevelPage() override;

    void UpdateNewItemStr(std::string& X) override;
    void UpdateControls() override;
    void cboValueChange(rtl::TObject* Sender);

protected:
    // Builds the value's label and combo; Value reaches the coded value of one of the page's items.
    void SetValueControl(const char* LabelName, const char* ComboName, const std::string& Caption, int CodeSet,
                         std::function<std::string&(TVOKItem&)> Value);

    ui::TLabel* FValueLabel = nullptr;
    TQBComboBox* FValueCombo = nullptr;

private:
    std::function<std::string&(TVOKItem&)> FValue;
};

}  // namespace zelt
