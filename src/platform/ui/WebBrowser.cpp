// The browser of HTML reports on Qt's rich-text browser. The document refuses every resource, so
// that neither it nor the view reads a file or the network for what the markup names.
#include "platform/ui/WebBrowser.h"

#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// A document that fetches nothing: images, style sheets and the like stay empty.
class TClosedDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The view over the control's document: no link is followed, no resource is loaded.
class TWebBrowserView : public QTextBrowser {
public:
    explicit TWebBrowserView(QWidget* Parent) : QTextBrowser(Parent) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setReadOnly(true);
        setUndoRedoEnabled(false);
    }
    QVariant loadResource(int, const QUrl&) override { return {}; }

protected:
    void doSetSource(const QUrl&, QTextDocument::ResourceType) override {}
};

// The plain text from From to To: a cell after the first of its row begins with a tab, every
// other block on a line of its own.
QString PlainText(const QTextDocument& Document, int From, int To) {
    QString out;
    bool first = true;
    auto inTable = [](const QTextBlock& Block) { return Block.isValid() && QTextCursor(Block).currentTable(); };
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        const int start = block.position();
        const int end = start + block.length() - 1;  // without the block's end
        if (end < From || start > To) continue;
        // the empty paragraphs the layout keeps around a table are no lines of the text
        if (block.length() == 1 && !inTable(block) && (inTable(block.previous()) || inTable(block.next()))) continue;
        QString text = block.text();
        const int a = std::max(From, start) - start;
        const int b = std::min(To, end) - start;
        text = text.mid(a, b - a);
        if (!first) {
            QTextCursor at(block);
            QTextTable* table = at.currentTable();
            bool newCell = false;
            if (table) {
                const QTextTableCell cell = table->cellAt(start);
                newCell = cell.isValid() && cell.column() > 0 && cell.firstPosition() == start;
            }
            out += newCell ? QChar('\t') : QChar('\n');
        }
        first = false;
        out += text.replace(QChar::Nbsp, QChar(' ')).replace(QChar::LineSeparator, QChar('\n'));
    }
    return out;
}

// The toolkit reads an image straight from its file when the document does not give it, so each
// image the markup names is given as a blank one beforehand.
void StandInForImages(QTextDocument& Document) {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            QString name = format.toImageFormat().name();
            if (name.startsWith(QStringLiteral(":/"))) name.prepend(QStringLiteral("qrc"));
            Document.addResource(QTextDocument::ImageResource, QUrl(name), blank);
        }
    }
}

}  // namespace

struct TWebBrowserState {
    TClosedDocument Document;
    QTextCursor Cursor{&Document};

    // The view keeps the selection while there is one.
    QTextCursor Selection(const TWebBrowser* Owner) const {
        if (auto* view = qobject_cast<QTextBrowser*>(Owner->View())) return view->textCursor();
        return Cursor;
    }
    void SetSelection(TWebBrowser* Owner, const QTextCursor& Value) {
        Cursor = Value;
        if (auto* view = qobject_cast<QTextBrowser*>(Owner->View())) view->setTextCursor(Value);
    }
    int Length() const { return std::max(0, Document.characterCount() - 1); }
};

TWebBrowser::TWebBrowser(TComponent* AOwner) : TWinControl(AOwner), FState(std::make_unique<TWebBrowserState>()) {
    SetTabStop(true);
    FState->Document.setUndoRedoEnabled(false);
}

TWebBrowser::~TWebBrowser() {
    // the view goes with the control; it must not outlive the document it shows
    if (auto* view = qobject_cast<QTextBrowser*>(FView)) view->setDocument(nullptr);
}

QWidget* TWebBrowser::CreateView(QWidget* ParentWidget) {
    auto* view = new TWebBrowserView(ParentWidget);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setTabChangesFocus(true);
    view->setDocument(&FState->Document);
    return view;
}

void TWebBrowser::InitView() {
    TWinControl::InitView();
    if (auto* view = qobject_cast<QTextBrowser*>(FView)) view->setTextCursor(FState->Cursor);
}

void TWebBrowser::Navigate(const std::string& URL) {
    if (URL != "about:blank") return;  // the reports' documents are written in, never fetched
    FLocation = URL;
    FWriting.clear();
    FShown.clear();
    Show("");
    if (OnDocumentComplete) OnDocumentComplete(this, URL);
}

void TWebBrowser::DocumentWrite(const std::string& Html) { FWriting += Html; }

void TWebBrowser::DocumentClose() {
    FShown = FWriting;
    FWriting.clear();
    Show(FShown);
}

void TWebBrowser::Show(const std::string& Html) {
    FState->Document.setDefaultFont(ToQFont(*Font()));
    if (Html.empty()) FState->Document.clear();
    else FState->Document.setHtml(ToQ(Html));
    StandInForImages(FState->Document);
    FState->SetSelection(this, QTextCursor(&FState->Document));
    if (auto* view = qobject_cast<QTextBrowser*>(FView)) view->verticalScrollBar()->setValue(0);
}

std::string TWebBrowser::Text() const { return FromQ(PlainText(FState->Document, 0, FState->Length())); }

int TWebBrowser::SelStart() const { return FState->Selection(this).selectionStart(); }

int TWebBrowser::SelLength() const {
    const QTextCursor c = FState->Selection(this);
    return c.selectionEnd() - c.selectionStart();
}

void TWebBrowser::SetSelStart(int Value) {
    QTextCursor c(&FState->Document);
    c.setPosition(std::clamp(Value, 0, FState->Length()));
    FState->SetSelection(this, c);
}

void TWebBrowser::SetSelLength(int Value) {
    QTextCursor c = FState->Selection(this);
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(0, Value), 0, FState->Length()), QTextCursor::KeepAnchor);
    FState->SetSelection(this, c);
}

std::string TWebBrowser::SelText() const {
    const QTextCursor c = FState->Selection(this);
    if (!c.hasSelection()) return {};
    return FromQ(PlainText(FState->Document, c.selectionStart(), c.selectionEnd()));
}

void TWebBrowser::SelectAll() {
    QTextCursor c(&FState->Document);
    c.select(QTextCursor::Document);
    FState->SetSelection(this, c);
}

void TWebBrowser::CopyToClipboard() {
    std::string text;
    for (char c : SelText()) {
        if (c == '\n') text += '\r';   // the clipboard's line breaks, as the edits copy them
        text += c;
    }
    if (!text.empty()) Clipboard()->SetAsText(text);
}

int TWebBrowser::FirstVisiblePosition() const {
    auto* view = qobject_cast<QTextBrowser*>(FView);
    if (!view) return 0;
    return view->cursorForPosition(QPoint(0, 0)).position();
}

bool TWebBrowser::BoldAt(int Position) const {
    QTextCursor c(&FState->Document);
    c.setPosition(std::clamp(Position + 1, 0, FState->Length()));
    return c.charFormat().fontWeight() >= QFont::Bold;
}

void TWebBrowser::KeyDown(Word& Key, TShiftState Shift) {
    const bool ctrl = (Shift & ssCtrl) && !(Shift & (ssAlt | ssShift));
    if ((ctrl && (Key == 'C' || Key == VK_INSERT)) || (ctrl && Key == 'A')) {
        if (Key == 'A') SelectAll();
        else CopyToClipboard();
        Key = 0;
        return;
    }
    TWinControl::KeyDown(Key, Shift);
}

void TWebBrowser::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_VSCROLL) {
        ScrollView(FView, static_cast<int>(Message.WParam & 0xFFFF), static_cast<int>((Message.WParam >> 16) & 0xFFFF));
        return;
    }
    TWinControl::DefaultHandler(Message);
}

}  // namespace ui
