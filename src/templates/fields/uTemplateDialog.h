// The template dialog as units of other areas reach it: they may not include the form, which fills
// it at start-up.
#pragma once

#include <string>

namespace zelt {

// Fills every field left in the text through dialogs until none is left.
void CheckBoilerplate4Fields(std::string& AText, const std::string& CaptionText, bool PreviewMode = false);

using TTemplateFieldsForm = void (*)(std::string& AText, const std::string& CaptionText, bool PreviewMode);
void SetTemplateFieldsForm(TTemplateFieldsForm Form);

}  // namespace zelt
