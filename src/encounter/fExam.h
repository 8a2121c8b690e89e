// The encounter dialog's "CT_XamNm" page (Exams).
#pragma once

#include "encounter/fVOKLevelPage.h"

namespace zelt {

class TfrmExams : public TfrmVOKLevelPage {
public:
    explicit TfrmExams(rtl::TComponent* AOwner);
    ~TfrmExams() override;
};

}  // namespace zelt
