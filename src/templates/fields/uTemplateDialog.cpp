#include "templates/fields/uTemplateDialog.h"

#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {
TTemplateFieldsForm uTemplateFieldsForm = nullptr;
}  // namespace

void SetTemplateFieldsForm(TTemplateFieldsForm Form) { uTemplateFieldsForm = Form; }

void CheckBoilerplate4Fields(std::string& AText, const std::string& CaptionText, bool PreviewMode) {
    if (!uTemplateFieldsForm) throw rtl::Exception("The template dialog is not available.");
    uTemplateFieldsForm(AText, CaptionText, PreviewMode);
}

}  // namespace zelt
