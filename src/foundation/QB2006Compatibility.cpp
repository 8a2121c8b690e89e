/*
 * Sets the form's look in the constructor, while a static object registers the class name as not a
 * dialog during static initialisation.
 */
#include "foundation/QB2006Compatibility.h"

#include "accessibility/QZ508AccessibilityRouter.h"

namespace zelt {

namespace {

struct TRegisterForm {
    TRegisterForm() { SpecifyFormIsNotADialog("Tfrm2006Compatibility"); }
} RegisterForm;

}  // namespace

Tfrm2006Compatibility::Tfrm2006Compatibility(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);
    SetPosition(ui::poDesigned);
    SetAutoScroll(true);
}

}  // namespace zelt
