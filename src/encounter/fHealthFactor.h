// The encounter dialog's "CT_HlthNm" page (Selected Health Factors).
#pragma once

#include "encounter/fVOKLevelPage.h"

namespace zelt {

class TfrmHealthFactors : public TfrmVOKLevelPage {
public:
    explicit TfrmHealthFactors(rtl::TComponent* AOwner);
    ~TfrmHealthFactors() override;
};

}  // namespace zelt
