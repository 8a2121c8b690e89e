#include "foundation/XMLUtils.h"

namespace zelt {

namespace {

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string Text2XML(std::string_view AText) {
    // One pass gives the same text as replacing the five characters one after the other, "&"
    // first: no entity holds one of the later characters.
    std::string result;
    result.reserve(AText.size());
    for (char c : AText) {
        bool replaced = false;
        for (int k = xcAmp; k <= xcQuot; ++k)
            if (c == XMLCnvChr[k]) {
                result += XMLCnvStr[k];
                replaced = true;
                break;
            }
        if (!replaced) result += c;
    }
    return result;
}

rtl::TXMLNode* FindXMLElement(const rtl::TXMLNode* Element, std::string_view ElementTag) {
    if (!Element) return nullptr;
    for (int i = 0; i < Element->ChildCount(); ++i) {
        rtl::TXMLNode* child = Element->ChildNodes(i);
        if (SameTextAscii(child->NodeName(), ElementTag)) return child;
    }
    return nullptr;
}

std::string FindXMLAttributeValue(const rtl::TXMLNode* Element, std::string_view AttributeTag) {
    if (!Element) return {};
    for (int i = 0; i < Element->AttributeCount(); ++i)
        if (SameTextAscii(Element->Attributes(i).Name, AttributeTag))
            return Element->Attributes(i).Value;
    return {};
}

std::string GetXMLWPText(const rtl::TXMLNode* Element) {
    std::string result;
    if (!Element) return result;
    bool first = true;
    for (int i = 0; i < Element->ChildCount(); ++i) {
        const rtl::TXMLNode* child = Element->ChildNodes(i);
        if (!SameTextAscii(child->NodeName(), "P")) continue;
        if (!first) result += "\r\n";
        result += child->Text();
        first = false;
    }
    return result;
}

}  // namespace zelt
