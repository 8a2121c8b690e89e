// A small XML document model: nodes with ordered children, names, attributes in document order and
// text, parsed and written with white space kept as it is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

class EXMLError : public Exception {
public:
    using Exception::Exception;
};

enum class TXMLNodeType { ntDocument, ntElement, ntText, ntCData, ntComment, ntProcessingInstr };

struct TXMLAttribute {
    std::string Name;
    std::string Value;
};

// A node belongs to its document, which frees it; pointers to nodes never own.
class TXMLNode {
public:
    explicit TXMLNode(TXMLNodeType Type, std::string Name = {}, std::string Value = {});
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;

    TXMLNodeType NodeType() const { return FType; }
    // The tag of an element, the target of a processing instruction, else "#text",
    // "#cdata-section",
    // "#comment" or "#document".
    const std::string& NodeName() const { return FName; }
    // The data of a text, CDATA, comment or processing-instruction node; '' for the others.
    const std::string& NodeValue() const { return FValue; }
    // The text of the node: its own data, or the text and CDATA of all descendants in order.
    std::string Text() const;
    bool IsElement() const { return FType == TXMLNodeType::ntElement; }

    TXMLNode* ParentNode() const { return FParent; }
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    // Raises EXMLError for an index out of range.
    TXMLNode* ChildNodes(int Index) const;

    int AttributeCount() const { return static_cast<int>(FAttributes.size()); }
    const TXMLAttribute& Attributes(int Index) const;
    bool HasAttribute(const std::string& Name) const;
    // The value of the attribute with exactly this name; '' when there is none.
    std::string GetAttribute(const std::string& Name) const;
    // Replaces the value of an existing attribute, else adds it at the end.
    void SetAttribute(const std::string& Name, const std::string& Value);

    TXMLNode* AppendElement(const std::string& Name);
    TXMLNode* AppendText(const std::string& Text);
    TXMLNode* AppendChild(std::unique_ptr<TXMLNode> Node);

private:
    friend class TXMLDocument;
    void AppendTextTo(std::string& out) const;

    TXMLNodeType FType;
    std::string FName;
    std::string FValue;
    TXMLNode* FParent = nullptr;
    std::vector<std::unique_ptr<TXMLNode>> FChildren;
    std::vector<TXMLAttribute> FAttributes;
};

class TXMLDocument {
public:
    // Deeper element nesting is refused as malformed.
    static constexpr int MaxElementDepth = 1024;

    TXMLDocument();
    ~TXMLDocument();

    // Replaces the document by the parsed text. Malformed text leaves an empty document and
    // returns false with the parser's message (and position) in ErrorMessage.
    bool LoadXML(const std::string& Text, std::string* ErrorMessage = nullptr);
    // The same for a file; a file that cannot be read returns false.
    bool Load(const std::string& FileName, std::string* ErrorMessage = nullptr);

    // The document node, parent of the root element (and of comments around it).
    TXMLNode* Document() const { return FDocument.get(); }
    // The root element; nullptr when the document is empty.
    TXMLNode* DocumentElement() const;
    // Starts a new document whose root element is Name.
    TXMLNode* CreateDocumentElement(const std::string& Name);

    // The document as text, in UTF-8, with an XML declaration when the parsed text had one.
    std::string XML() const;
    // Writes XML() to the file, replacing it as a whole; raises EXMLError when that fails.
    void Save(const std::string& FileName) const;

private:
    std::unique_ptr<TXMLNode> FDocument;
    bool FHasDeclaration = false;
};

}  // namespace rtl
