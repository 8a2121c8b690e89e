// "Select Specimen": any specimen of the laboratory, from its long list.
#pragma once

#include <string>

#include "orderdialogs/fODLabPickList.h"
#include "platform/rtl/Strings.h"

namespace zelt {

class TfrmODLabOtherSpecimen : public TfrmODLabPickList {
public:
    explicit TfrmODLabOtherSpecimen(rtl::TComponent* AOwner);

    TQBComboBox* cboOtherSpecimen;
};

// The chosen IEN^name line, or "-1"; the host pages the list, SpecimenList is not read.
std::string SelectOtherSpecimen(int FontSize, const rtl::TStrings* SpecimenList);

}  // namespace zelt
