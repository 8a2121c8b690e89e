// The template file reader on any text: the XML layer's parse, the root and template elements
// found without regard to case, and the templates built from them. A file either makes templates
// that are never roots, all owned by the importing user, or is refused with the import's own
// errors.
#include <string>

#include "foundation/XMLUtils.h"
#include "fuzz/FuzzTargets.h"
#include "platform/rtl/SysUtils.h"
#include "platform/xml/XmlDom.h"
#include "templates/uTemplates.h"

namespace zelt::fuzz {
namespace {

void CheckMade(const TTemplate* t, int depth) {
    FUZZ_CHECK(t->ID() == "0");
    FUZZ_CHECK(t->PersonalOwner() == 1201);
    FUZZ_CHECK(t->PrintName().find('^') == std::string::npos);
    const TTemplateType type = t->RealType();
    FUZZ_CHECK(type != TTemplateType::ttMyRoot && type != TTemplateType::ttRoot && type != TTemplateType::ttTitles &&
               type != TTemplateType::ttConsults && type != TTemplateType::ttProcedures);
    if (depth > 64) return;
    for (const TTemplate* child : const_cast<TTemplate*>(t)->GetItems()) CheckMade(child, depth + 1);
}

}  // namespace

int TemplateFile(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rtl::TXMLDocument doc;
    if (!doc.LoadXML(text)) return 0;
    const rtl::TXMLNode* root = doc.DocumentElement();
    if (!root || !rtl::SameText(root->NodeName(), "ZELT_TEMPLATE")) return 0;
    const rtl::TXMLNode* element = FindXMLElement(root, "TEMPLATE");
    if (!element) return 0;
    try {
        CheckMade(TTemplate::CreateFromXML(element, "1201"), 0);
    } catch (const ETemplateError&) {
    }
    // each input starts from an empty store
    Templates.reset();
    return 0;
}

}  // namespace zelt::fuzz
