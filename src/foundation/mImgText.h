// A frame of an image beside a label.
#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfraImgText : public ui::TFrame {
public:
    explicit TfraImgText(rtl::TComponent* AOwner);
    ui::TImage* img;
    ui::TLabel* lblText;
};

}  // namespace zelt
