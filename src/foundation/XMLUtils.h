// XML helpers of the template exchange: escaping, and finding children, attributes and paragraph
// text by name without regard to case.
#pragma once

#include <string>
#include <string_view>

#include "platform/xml/XmlDom.h"

namespace zelt {

enum TXMLChars { xcAmp, xcGT, xcLT, xcApos, xcQuot };

inline constexpr char XMLCnvChr[] = {'&', '>', '<', '\'', '"'};
inline constexpr std::string_view XMLCnvStr[] = {"&amp;", "&gt;", "&lt;", "&apos;", "&quot;"};

// AText with &, >, <, ' and " replaced by their entities (an existing entity is escaped again).
std::string Text2XML(std::string_view AText);

// The first child node of Element whose name equals ElementTag (ASCII case ignored); nullptr
// when there is none or Element is nullptr.
rtl::TXMLNode* FindXMLElement(const rtl::TXMLNode* Element, std::string_view ElementTag);

// The value of the first attribute of Element whose name equals AttributeTag (ASCII case ignored).
std::string FindXMLAttributeValue(const rtl::TXMLNode* Element, std::string_view AttributeTag);

// The texts of the child nodes named "P" (any case), in order, joined by CR LF.
std::string GetXMLWPText(const rtl::TXMLNode* Element);

}  // namespace zelt
