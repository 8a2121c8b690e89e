/*
 * Forwards template text to the dialog function that SetTemplateFieldsForm installs at start-up,
 * which must happen before CheckBoilerplate4Fields can reach the dialog.
 */
#include "templates/fields/uTemplateDialog.h"

#include "foundation/uSeam.h"

namespace zelt {

namespace {
TSeam<void(std::string&, const std::string&, bool)> uTemplateFieldsForm("The template dialog");
}  // namespace

void SetTemplateFieldsForm(TTemplateFieldsForm Form) { uTemplateFieldsForm.Set(Form); }

void CheckBoilerplate4Fields(std::string& AText, const std::string& CaptionText, bool PreviewMode) {
    uTemplateFieldsForm(AText, CaptionText, PreviewMode);
}

}  // namespace zelt
