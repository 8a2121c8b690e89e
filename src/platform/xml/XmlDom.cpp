/*
 * Parses XML text into a tree of TXMLNode objects with Qt's stream reader, and writes such a tree
 * back with the stream writer. LoadXML builds a new tree beside the current one and puts it in
 * place only when the whole text was read without an error; Load hands it a file's bytes, and Save
 * writes what XML() returns. Each node owns its children and keeps a plain pointer to its parent,
 * so replacing the document node frees the whole tree. Node pointers taken before LoadXML, Load or
 * CreateDocumentElement must therefore not be used afterwards.
 */
#include "platform/xml/XmlDom.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace rtl {

namespace {

std::string ToStd(QStringView s) {
    return s.toString().toUtf8().toStdString();
}
// The length is passed along, so a zero byte inside the string does not cut it short.
QString ToQt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An empty run counts as blank.
bool IsBlank(QStringView s) {
    for (QChar c : s)
        if (!c.isSpace()) return false;
    return true;
}

// Writes a node and then its subtree, one call per level; for parsed trees MaxElementDepth bounds
// the recursion.
void WriteNode(QXmlStreamWriter& w, const TXMLNode& node) {
    switch (node.NodeType()) {
        // The document node has no markup of its own: XML() writes the declaration around this
        // call.
        case TXMLNodeType::ntDocument:
            for (int i = 0; i < node.ChildCount(); ++i) WriteNode(w, *node.ChildNodes(i));
            break;
        // Attributes must come straight after the start tag, since the writer closes that tag at
        // the first content.
        case TXMLNodeType::ntElement:
            w.writeStartElement(ToQt(node.NodeName()));
            for (int i = 0; i < node.AttributeCount(); ++i)
                w.writeAttribute(ToQt(node.Attributes(i).Name), ToQt(node.Attributes(i).Value));
            for (int i = 0; i < node.ChildCount(); ++i) WriteNode(w, *node.ChildNodes(i));
            w.writeEndElement();
            break;
        // The writer escapes the markup characters, so FValue holds plain text.
        case TXMLNodeType::ntText:
            w.writeCharacters(ToQt(node.NodeValue()));
            break;
        case TXMLNodeType::ntCData:
            w.writeCDATA(ToQt(node.NodeValue()));
            break;
        case TXMLNodeType::ntComment:
            w.writeComment(ToQt(node.NodeValue()));
            break;
        case TXMLNodeType::ntProcessingInstr:
            w.writeProcessingInstruction(ToQt(node.NodeName()), ToQt(node.NodeValue()));
            break;
    }
}

// Gives the fixed name of a node type; the constructor asks only for types that carry no name of
// their own.
const char* NameOf(TXMLNodeType type) {
    switch (type) {
        case TXMLNodeType::ntDocument:
            return "#document";
        case TXMLNodeType::ntText:
            return "#text";
        case TXMLNodeType::ntCData:
            return "#cdata-section";
        case TXMLNodeType::ntComment:
            return "#comment";
        default:
            return "";
    }
}

}  // namespace

// --- TXMLNode -----------------------------------------------------------------------------------

TXMLNode::TXMLNode(TXMLNodeType Type, std::string Name, std::string Value)
    : FType(Type), FName(std::move(Name)), FValue(std::move(Value)) {
    // A name passed for any other type is dropped, so NodeName() can be relied on to tell what
    // such a node is.
    if (FType != TXMLNodeType::ntElement && FType != TXMLNodeType::ntProcessingInstr)
        FName = NameOf(FType);
}

// An element holding the text "x", a child element with "y", a comment and the text "z" gives
// "xyz".
std::string TXMLNode::Text() const {
    if (FType != TXMLNodeType::ntElement && FType != TXMLNodeType::ntDocument) return FValue;
    std::string out;
    AppendTextTo(out);
    return out;
}

// Adds to one shared string on the way down, so no level builds and copies a string of its own.
void TXMLNode::AppendTextTo(std::string& out) const {
    for (const auto& child : FChildren) {
        switch (child->FType) {
            case TXMLNodeType::ntText:
            case TXMLNodeType::ntCData:
                out += child->FValue;
                break;
            case TXMLNodeType::ntElement:
                child->AppendTextTo(out);
                break;
            default:
                break;  // comments and instructions are no text
        }
    }
}

TXMLNode* TXMLNode::ChildNodes(int Index) const {
    if (Index < 0 || Index >= ChildCount())
        throw EXMLError("Child node index out of range (" + std::to_string(Index) + ")");
    return FChildren[static_cast<size_t>(Index)].get();
}

// The reference points into the attribute vector: a SetAttribute that adds an attribute may move
// it.
const TXMLAttribute& TXMLNode::Attributes(int Index) const {
    if (Index < 0 || Index >= AttributeCount())
        throw EXMLError("Attribute index out of range (" + std::to_string(Index) + ")");
    return FAttributes[static_cast<size_t>(Index)];
}

// Tells a missing attribute from an empty one, for both of which GetAttribute returns an empty
// string.
bool TXMLNode::HasAttribute(const std::string& Name) const {
    for (const auto& a : FAttributes)
        if (a.Name == Name) return true;
    return false;
}

std::string TXMLNode::GetAttribute(const std::string& Name) const {
    for (const auto& a : FAttributes)
        if (a.Name == Name) return a.Value;
    return {};
}

// Keeps names unique within the element, and a replaced value keeps its place: a=1, b=2 with a set
// to 3 becomes a=3, b=2.
void TXMLNode::SetAttribute(const std::string& Name, const std::string& Value) {
    if (FType != TXMLNodeType::ntElement) throw EXMLError("Only elements have attributes");
    for (auto& a : FAttributes)
        if (a.Name == Name) {
            a.Value = Value;
            return;
        }
    FAttributes.push_back({Name, Value});
}

TXMLNode* TXMLNode::AppendElement(const std::string& Name) {
    return AppendChild(std::make_unique<TXMLNode>(TXMLNodeType::ntElement, Name));
}

// Makes a new node even right after another text node; joining neighbours is done in LoadXML only.
TXMLNode* TXMLNode::AppendText(const std::string& Text) {
    return AppendChild(std::make_unique<TXMLNode>(TXMLNodeType::ntText, std::string(), Text));
}

// Takes ownership. The returned pointer stays good while further children are added, because the
// vector moves only the owning pointers and not the nodes.
TXMLNode* TXMLNode::AppendChild(std::unique_ptr<TXMLNode> Node) {
    if (FType != TXMLNodeType::ntElement && FType != TXMLNodeType::ntDocument)
        throw EXMLError("A " + FName + " node cannot have children");
    if (!Node) throw EXMLError("No node to append");
    // Set before the move, which leaves Node empty.
    Node->FParent = this;
    FChildren.push_back(std::move(Node));
    return FChildren.back().get();
}

// --- TXMLDocument -------------------------------------------------------------------------------

TXMLDocument::TXMLDocument() : FDocument(std::make_unique<TXMLNode>(TXMLNodeType::ntDocument)) {}

TXMLDocument::~TXMLDocument() = default;

bool TXMLDocument::LoadXML(const std::string& Text, std::string* ErrorMessage) {
    auto doc = std::make_unique<TXMLNode>(TXMLNodeType::ntDocument);
    bool declaration = false;
    // Raw bytes, not a QString, let the reader work out the encoding from the text itself.
    const QByteArray bytes(Text.data(), static_cast<qsizetype>(Text.size()));
    QXmlStreamReader reader(bytes);
    // Names and xmlns attributes are kept as written.
    reader.setNamespaceProcessing(false);
    // The innermost open element, or the document node between top-level nodes; new nodes are
    // added here.
    TXMLNode* current = doc.get();
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                // This token comes without a declaration too; the version is empty then.
                declaration = !reader.documentVersion().isEmpty();
                break;
            case QXmlStreamReader::StartElement: {
                // The tree is walked and freed recursively: a crafted file nested far deeper than
                // any real one would run the stack out.
                if (++depth > MaxElementDepth) {
                    // The root has depth 1, so 1024 levels pass and the 1025th stops here. The
                    // break leaves only the switch; the raised error is what ends the loop, and it
                    // is reported below like any parse error.
                    reader.raiseError(QStringLiteral("Elements are nested too deeply."));
                    break;
                }
                TXMLNode* element = current->AppendElement(ToStd(reader.qualifiedName()));
                for (const QXmlStreamAttribute& a : reader.attributes())
                    element->SetAttribute(ToStd(a.qualifiedName()), ToStd(a.value()));
                current = element;
                break;
            }
            // The reader reports an end only for an element it has started, so current is an
            // element here and has a parent.
            case QXmlStreamReader::EndElement:
                --depth;
                current = current->ParentNode();
                break;
            case QXmlStreamReader::Characters: {
                if (current == doc.get() && IsBlank(reader.text()))
                    break;  // between top-level nodes
                // Kept apart from ordinary text, so that XML() writes it as CDATA again.
                if (reader.isCDATA()) {
                    current->AppendChild(std::make_unique<TXMLNode>(
                        TXMLNodeType::ntCData, std::string(), ToStd(reader.text())));
                    break;
                }
                const std::string text = ToStd(reader.text());
                const int n = current->ChildCount();
                TXMLNode* last = n > 0 ? current->ChildNodes(n - 1) : nullptr;
                // Pieces "ab" and "cd" in a row become one node "abcd"; a comment, element or
                // CDATA between them starts a new one.
                if (last && last->NodeType() == TXMLNodeType::ntText)  // the reader may split a run
                    last->FValue += text;
                else
                    current->AppendText(text);
                break;
            }
            case QXmlStreamReader::Comment:
                current->AppendChild(std::make_unique<TXMLNode>(
                    TXMLNodeType::ntComment, std::string(), ToStd(reader.text())));
                break;
            case QXmlStreamReader::ProcessingInstruction:
                current->AppendChild(std::make_unique<TXMLNode>(
                    TXMLNodeType::ntProcessingInstr, ToStd(reader.processingInstructionTarget()),
                    ToStd(reader.processingInstructionData())));
                break;
            default:
                break;  // the document type and end of document carry nothing the model keeps
        }
    }
    // Text that breaks off early ends up here too, and the half-built tree is freed on return.
    if (reader.hasError()) {
        if (ErrorMessage)
            *ErrorMessage = "Line " + std::to_string(reader.lineNumber()) + ", column " +
                            std::to_string(reader.columnNumber()) + ": " +
                            reader.errorString().toUtf8().toStdString();
        FDocument = std::make_unique<TXMLNode>(TXMLNodeType::ntDocument);
        FHasDeclaration = false;
        return false;
    }
    FDocument = std::move(doc);
    FHasDeclaration = declaration;
    if (ErrorMessage) ErrorMessage->clear();
    return true;
}

bool TXMLDocument::Load(const std::string& FileName, std::string* ErrorMessage) {
    QFile file(ToQt(FileName));
    if (!file.open(QIODevice::ReadOnly)) {
        if (ErrorMessage)
            *ErrorMessage =
                "Cannot open " + FileName + ": " + file.errorString().toUtf8().toStdString();
        // A failed open empties the document just as malformed text does, so no earlier content is
        // left to be taken for this file's.
        FDocument = std::make_unique<TXMLNode>(TXMLNodeType::ntDocument);
        FHasDeclaration = false;
        return false;
    }
    const QByteArray bytes = file.readAll();
    return LoadXML(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), ErrorMessage);
}

// Passes over comments and instructions that stand before the root.
TXMLNode* TXMLDocument::DocumentElement() const {
    for (int i = 0; i < FDocument->ChildCount(); ++i)
        if (FDocument->ChildNodes(i)->IsElement()) return FDocument->ChildNodes(i);
    return nullptr;
}

TXMLNode* TXMLDocument::CreateDocumentElement(const std::string& Name) {
    FDocument = std::make_unique<TXMLNode>(TXMLNodeType::ntDocument);
    FHasDeclaration = false;
    return FDocument->AppendElement(Name);
}

std::string TXMLDocument::XML() const {
    QByteArray out;
    QXmlStreamWriter writer(&out);
    // Formatting would put in line breaks and indents that the next parse would read as text
    // nodes.
    writer.setAutoFormatting(false);
    if (FHasDeclaration) writer.writeStartDocument();
    WriteNode(writer, *FDocument);
    if (FHasDeclaration) writer.writeEndDocument();
    return std::string(out.constData(), static_cast<size_t>(out.size()));
}

void TXMLDocument::Save(const std::string& FileName) const {
    const std::string text = XML();
    QSaveFile file(ToQt(FileName));
    // The data goes to a temporary file that takes the target's place only at commit, so after a
    // failure in any of the three steps the earlier file is still there.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        throw EXMLError("Cannot write " + FileName + ": " +
                        file.errorString().toUtf8().toStdString());
}

}  // namespace rtl
