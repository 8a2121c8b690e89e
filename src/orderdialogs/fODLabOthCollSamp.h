// "Select Collection Sample": one of the laboratory's other collection samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"
#include "orderdialogs/fODLab.h"

namespace ui {
class TButton;
}

namespace zelt {

class TQBAutoPanel;
class TQBComboBox;

class TfrmODLabOthCollSamp : public TfrmBase508Form {
public:
    explicit TfrmODLabOthCollSamp(rtl::TComponent* AOwner);
    void cmdOKClick();
    void cmdCancelClick();

    TQBAutoPanel* pnlBase;
    TQBComboBox* cboOtherCollSamp;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    std::string FOtherCollSamp = "-1";
};

// The samples of CollSampList from position Skip on; the chosen IEN^name line, or "-1".
std::string SelectOtherCollSample(int FontSize, int Skip,
                                  const std::vector<std::unique_ptr<fODLab::TCollSamp>>& CollSampList);

}  // namespace zelt
