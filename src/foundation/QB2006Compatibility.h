// The older base of the date and date-range dialogs: Tahoma 8 pt, placed where it was designed,
// scrolling when its controls do not fit.
#pragma once

#include "platform/ui/Forms.h"

namespace zelt {

class Tfrm2006Compatibility : public ui::TForm {
public:
    explicit Tfrm2006Compatibility(rtl::TComponent* AOwner);
};

}  // namespace zelt
