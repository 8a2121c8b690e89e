// "Select Collection Sample": one of the laboratory's other collection samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orderdialogs/fODLab.h"
#include "orderdialogs/fODLabPickList.h"

namespace zelt {

class TfrmODLabOthCollSamp : public TfrmODLabPickList {
public:
    explicit TfrmODLabOthCollSamp(rtl::TComponent* AOwner);

    TQBComboBox* cboOtherCollSamp;
};

// The samples of CollSampList from position Skip on; the chosen IEN^name line, or "-1".
std::string SelectOtherCollSample(int FontSize, int Skip,
                                  const std::vector<std::unique_ptr<fODLab::TCollSamp>>& CollSampList);

}  // namespace zelt
