// The encounter dialog's "CT_PedNm" page (Selected Patient Educations).
#pragma once

#include "encounter/fVOKLevelPage.h"

namespace zelt {

class TfrmPatientEd : public TfrmVOKLevelPage {
public:
    explicit TfrmPatientEd(rtl::TComponent* AOwner);
    ~TfrmPatientEd() override;
};

}  // namespace zelt
