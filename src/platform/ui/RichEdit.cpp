/*
 * Implements a rich text control over a QTextDocument that the control owns, while the QTextEdit
 * showing it can be destroyed and made again. Beside the document the control keeps its plain text
 * in FText and a selection counted in characters, with a line break counting two; TRichEditState
 * converts these positions to the document's and back. An edit by code changes the document under
 * a TInternalEdit, rebuilds FText, passes the selection to the widget and only then raises the
 * events. Typing goes the other way, from the document's notice to SyncFromDocument. Cut, copy and
 * paste are first sent to the control as messages, and the Default methods then do the work in the
 * widget. The attribute objects and the line list read and write through the control, so they
 * follow its current selection and text.
 */
#include "platform/ui/RichEdit.h"

#include "platform/rtl/ScopeExit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QMimeData>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/rtl/Strings.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/RichTextFormat.h"

namespace ui {

using namespace richtext;

namespace {

// Every line break (CR LF, a lone CR, a lone LF) as CR LF.
std::string NormaliseLineBreaks(const std::string& S) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\r') {
            out += "\r\n";
            // The LF of a pair is stepped over, or "a\r\nb" would come out with two breaks.
            // "a\r\r\nb" does hold two: the lone CR and the pair.
            if (i + 1 < S.size() && S[i + 1] == '\n') ++i;
        } else if (S[i] == '\n') {
            out += "\r\n";
        } else {
            out += S[i];
        }
    }
    return out;
}

// The document's text: each block separator is one position there, a line break of two here.
QString ToDocumentText(const std::string& S) {
    // Expects text that went through NormaliseLineBreaks, as the callers see to; a lone CR would
    // not be turned into a block separator here.
    QString q = ToQ(S);
    q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return q;
}

// Plain text of a file or stream: UTF-8 when it reads as such, else the platform's 8-bit code
// page, whose text older files hold.
std::string DecodePlainText(std::string Bytes) {
    // compare() copes with fewer than three bytes: a shorter text is simply unequal and nothing is
    // erased.
    if (Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) Bytes.erase(0, 3);
    // Plain ASCII is valid UTF-8 too, so just text with other bytes that do not form UTF-8 goes on
    // to the table.
    if (rtl::IsValidUtf8(Bytes)) return Bytes;
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    text.reserve(static_cast<qsizetype>(Bytes.size()));
    // Bytes 0x80 to 0x9F are looked up in the table, the rest stand for the code point of the same
    // number: 0xE9 becomes U+00E9, and 0x80 takes the first entry.
    for (unsigned char c : Bytes) text += QChar(c >= 0x80 && c < 0xA0 ? high[c - 0x80] : char16_t(c));
    return FromQ(text);
}

std::string LowerExtension(const std::string& FileName) {
    size_t slash = FileName.find_last_of('/');
    size_t dot = FileName.find_last_of('.');
    // A dot before the last slash belongs to a directory: "/a.d/notes" has no extension, while
    // "/a.d/Notes.TXT" gives ".txt", dot included.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = FileName.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

QColor LinkColor() { return QColor(0, 0, 255); }

}  // namespace

// ---- links

std::vector<TLinkRange> FindLinks(const std::string& Text) {
    // a scheme or "www." that starts a word, then everything up to a blank or a character that
    // cannot stand in an address
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w@.])(?:(?:https?|ftp)://|mailto:|www\.)[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QString trailing = QStringLiteral(".,;:!?'\"");
    std::vector<TLinkRange> links;
    const QString text = ToQ(Text);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        QRegularExpressionMatch match = it.next();
        qsizetype start = match.capturedStart();
        QString link = match.captured();
        // punctuation that ends a sentence, and closing brackets that close one opened before
        for (bool trimmed = true; trimmed && !link.isEmpty();) {
            // Runs again after each cut, since one character can hide another: from an address
            // ending in ")." first the dot goes, then perhaps the bracket.
            trimmed = false;
            QChar last = link.back();
            if (trailing.contains(last)) {
                link.chop(1);
                trimmed = true;
            } else {
                static const QString closers = QStringLiteral(")]}"), openers = QStringLiteral("([{");
                qsizetype which = closers.indexOf(last);
                // The opener at the same index is the partner of the closer. An address ending in
                // "x_(y)" has one of each and keeps its bracket; one ending in "x)" without an
                // opener loses it.
                if (which >= 0 && link.count(openers.at(which)) < link.count(last)) {
                    link.chop(1);
                    trimmed = true;
                }
            }
        }
        // The length of the part before the address proper. For https the "://" stands at 5, so
        // the prefix is 8, and a match of just 8 units is left out.
        qsizetype prefix = link.startsWith(QLatin1String("www."), Qt::CaseInsensitive)      ? 4
                           : link.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ? 7
                                                                                            : link.indexOf(QLatin1String("://")) + 3;
        if (link.size() <= prefix) continue;  // a scheme with nothing after it
        // The pattern counts UTF-16 units, the result counts characters. After one emoji and a
        // blank a link starts at unit 3, which is character 2. The end is converted as well and
        // the start taken off, so that characters inside the link are counted the same way.
        int startChars = Utf16ToChars(text, static_cast<int>(start));
        int lengthChars = Utf16ToChars(text, static_cast<int>(start + link.size())) - startChars;
        links.push_back({startChars, lengthChars});
    }
    return links;
}

// Shows the links of each paragraph; the document's own formats stay as they are.
class TLinkHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& Text) override {
        for (const TLinkRange& link : FindLinks(FromQ(Text))) {
            QTextCharFormat format;
            format.setForeground(LinkColor());
            format.setFontUnderline(true);
            // Back to UTF-16 units, in which setFormat counts; the length is again the difference
            // of two converted ends.
            int start = CharsToUtf16(Text, link.Start);
            setFormat(start, CharsToUtf16(Text, link.Start + link.Length) - start, format);
        }
    }
};

// ---- state

struct TRichEditState {
    TRichEditState() : Document(std::make_unique<QTextDocument>()) {}
    // The control while it lives, for notices that come later from the event loop.
    std::shared_ptr<TCustomRichEdit*> Self;
    ~TRichEditState() {
        // Lets the highlighter go of the document while both still exist.
        if (Highlighter) Highlighter->setDocument(nullptr);
        Highlighter.reset();
    }

    // Positions of the control (line breaks count two) to positions of the document and back.
    int ToDocument(int Index) const {
        // With "ab\r\ncd", index 4 (the "c") passes 2 characters and a break of 2 and gives
        // position 3, the start of the second block. Index 3, between CR and LF, gives position 2,
        // the end of the first block. A negative index counts as 0, one past the text as its end.
        int remaining = std::max(0, Index);
        for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            int chars = Utf16ToChars(text, static_cast<int>(text.size()));
            if (remaining <= chars) return block.position() + CharsToUtf16(text, remaining);
            remaining -= chars;
            if (!block.next().isValid() || remaining < 2) return block.position() + static_cast<int>(text.size());
            remaining -= 2;
        }
        return 0;
    }
    int FromDocument(int Position) const {
        int index = 0;
        for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            if (Position <= block.position() + text.size())
                return index + Utf16ToChars(text, std::max(0, Position - block.position()));
            index += Utf16ToChars(text, static_cast<int>(text.size())) + 2;
        }
        // Reached for a position behind the last block; the break counted after that block is
        // taken off again.
        return std::max(0, index - 2);
    }
    std::string BuildText() const {
        std::string text;
        for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
            // The break goes before each block but the first, so the text has no break after its
            // last block and an empty document gives an empty string.
            if (block != Document->begin()) text += "\r\n";
            text += FromQ(block.text());
        }
        return text;
    }
    // The formatting text takes at a position: of the character there when Selected, else of the
    // character before it, as typing does.
    QTextCharFormat FormatAt(int Index, bool Selected) const {
        QTextCursor cursor(Document.get());
        int position = ToDocument(Index);
        if (Selected) {
            cursor.setPosition(position);
            // charFormat() tells of the character before the cursor, so the cursor steps over the
            // one at Index to learn its format.
            cursor.movePosition(QTextCursor::NextCharacter);
        } else {
            cursor.setPosition(position);
        }
        return cursor.charFormat();
    }

    // Stays with the control when the widget goes: DestroyView gives the widget another document
    // first, and the next CreateView shows this one again.
    std::unique_ptr<QTextDocument> Document;
    std::unique_ptr<TLinkHighlighter> Highlighter;  // while links are shown
    // The look of text without attributes of its own. It follows the control's Font in FontChanged
    // and can also be changed alone, through attributes of type atDefaultText.
    TFont DefaultFont;
    // Attributes set for an empty selection: what is typed at the caret next takes them.
    bool HavePending = false;
    // Read while HavePending is set and the selection is empty, by ReplaceRange, UpdateViewText
    // and the attribute getters.
    QTextCharFormat Pending;
    // A count rather than a flag, so that an inner TInternalEdit that ends does not bring the
    // notices back for the outer one.
    int Internal = 0;  // an edit by code runs: the document's notices are not the user's
    // The layout formats the marks added, by block number, to be taken out again.
    std::map<int, QList<QTextLayout::FormatRange>> MarkFormats;
};

namespace {

// While one exists, SyncFromDocument is not called, so code that changes the text under it has to
// rebuild FText itself. The scope is closed before Change or SelectionChange is raised, so that
// handlers run without it.
class TInternalEdit {
public:
    explicit TInternalEdit(TRichEditState& State) : FState(State) { ++FState.Internal; }
    ~TInternalEdit() { --FState.Internal; }

private:
    TRichEditState& FState;
};

}  // namespace

// ---- the widget

class TRichEditView : public QTextEdit {
public:
    TRichEditView(TCustomRichEdit* Edit, QWidget* Parent) : QTextEdit(Parent), FEdit(Edit) {
        // Without tracking, moves arrive just while a button is down, and the cursor would not
        // change over a link.
        viewport()->setMouseTracking(true);
    }

    // The control while the widget still shows it.
    TCustomRichEdit* Edit() const { return ControlOfWidget(this) ? FEdit : nullptr; }

    // The character whose cell holds a point of the viewport, or -1 (past a line's end, say).
    int CharacterAt(const QPoint& Point) const {
        // Three frames are in play: the point is relative to the viewport, block rectangles to the
        // document, and lines to their block. The scroll offsets lead from the first to the
        // second.
        QPointF p = QPointF(Point) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            if (!layout) continue;
            QRectF blockRect = document()->documentLayout()->blockBoundingRect(block);
            if (!blockRect.contains(p)) continue;
            QPointF inBlock = p - blockRect.topLeft();
            for (int i = 0; i < layout->lineCount(); ++i) {
                QTextLine line = layout->lineAt(i);
                if (inBlock.y() < line.y() || inBlock.y() >= line.y() + line.height()) continue;
                // Measured by the width of the text, not of the line, so the blank area to the
                // right of a short line belongs to no character.
                if (inBlock.x() < line.x() || inBlock.x() >= line.x() + line.naturalTextWidth()) return -1;
                // CursorOnCharacter gives the character under the point; the default would give
                // the nearest gap, and the right half of a letter would count as the next one. The
                // result is a position of the document, not of the control.
                int offset = line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
                return offset < line.textStart() + line.textLength() ? block.position() + offset : -1;
            }
        }
        return -1;
    }

    // The window's own paste of Source (the clipboard's data, a drop, the selection).
    void DefaultInsert(const QMimeData* Source) { InsertPlainText(Source); }

protected:
    // The clipboard message a key asks for, 0 for none.
    static UINT ClipboardMessageOf(QKeyEvent* Event) {
        if (Event->matches(QKeySequence::Copy)) return WM_COPY;
        if (Event->matches(QKeySequence::Cut)) return WM_CUT;
        if (Event->matches(QKeySequence::Paste)) return WM_PASTE;
        // The keypad flag is masked out, so Insert and Delete on the numeric keypad match as well.
        const auto mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (Event->key() == Qt::Key_Insert && mods == Qt::ControlModifier) return WM_COPY;
        if (Event->key() == Qt::Key_Delete && mods == Qt::ShiftModifier) return WM_CUT;
        if (Event->key() == Qt::Key_Insert && mods == Qt::ShiftModifier) return WM_PASTE;
        return 0;
    }

    // Cut, copy and paste reach the control's WindowProc from every route, so a hook sees them.
    void SendClipboardMessage(UINT Msg) {
        if (TCustomRichEdit* edit = Edit()) Guarded(edit, [&] { edit->Perform(Msg, 0, 0); });
    }

    void contextMenuEvent(QContextMenuEvent* Event) override {
        std::unique_ptr<QMenu> menu(createStandardContextMenu(Event->pos()));
        if (!menu) return;
        const std::pair<const char*, UINT> routes[] = {{"edit-copy", WM_COPY}, {"edit-cut", WM_CUT}, {"edit-paste", WM_PASTE}};
        for (const auto& [name, msg] : routes) {
            for (QAction* action : menu->actions()) {
                // Matched by object name, which does not change with the language of the menu's
                // captions.
                if (action->objectName() != QLatin1String(name)) continue;
                // The standard action calls the widget's slot directly. That link is cut first, or
                // one click would do the work and send the message too.
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                // A plain copy, as a lambda cannot capture a structured binding before C++20.
                const UINT m = msg;
                QObject::connect(action, &QAction::triggered, this, [this, m] { SendClipboardMessage(m); });
            }
        }
        // Runs until the menu closes, so the pointer above keeps it alive long enough.
        menu->exec(Event->globalPos());
    }

    void keyPressEvent(QKeyEvent* Event) override {
        // Comes before the length check: cutting and copying must work in a full control, and a
        // paste has its own limit in InsertPlainText.
        if (const UINT msg = ClipboardMessageOf(Event)) {
            Event->accept();
            SendClipboardMessage(msg);
            return;
        }
        TCustomRichEdit* edit = Edit();
        bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
        // A MaxLength of 0 or less means no limit. Keys without a printing character, such as
        // Backspace and the arrows, pass in a full control too.
        if (edit && !isReadOnly() && edit->MaxLength() > 0 && (enter || (!Event->text().isEmpty() && Event->text().at(0).isPrint()))) {
            // The selection is about to be replaced, so it counts as room: MaxLength 10, 10
            // characters and 3 selected leave 3. Enter needs 2, the length of a line break in the
            // control's text.
            int room = edit->MaxLength() - (rtl::Utf8Length(edit->Text()) - edit->SelLength());
            if (room < (enter ? 2 : 1)) {
                Event->accept();
                return;
            }
        }
        if (enter && (Event->modifiers() & Qt::ShiftModifier)) {
            // every line break is a paragraph's end, so that lines and paragraphs agree
            QKeyEvent plain(Event->type(), Event->key(), Event->modifiers() & ~Qt::ShiftModifier, Event->text());
            QTextEdit::keyPressEvent(&plain);
            // Qt looks at the event it sent, not at the copy, to decide whether the key was used.
            Event->setAccepted(plain.isAccepted());
            return;
        }
        QTextEdit::keyPressEvent(Event);
    }

    // Data without a text form, such as a bare image, is refused.
    bool canInsertFromMimeData(const QMimeData* Source) const override { return Source->hasText(); }

    // A paste, a drop or the selection's middle-click paste: handed to the control as WM_PASTE
    // with that data, unless the control's own paste is running.
    void insertFromMimeData(const QMimeData* Source) override {
        TCustomRichEdit* edit = Edit();
        if (edit && !edit->FDefaultPasting) {
            // A drop or a middle click brings data that is not on the clipboard; DefaultPaste
            // looks here first.
            SetPasteSource(Source);
            // The data belongs to the caller of this method, so the pointer is withdrawn at the
            // end, also when an exception passes.
            auto restore = qScopeGuard([] { SetPasteSource(nullptr); });
            SendClipboardMessage(WM_PASTE);
            return;
        }
        // Reached while DefaultPaste is running, where another WM_PASTE would go round in a
        // circle.
        InsertPlainText(Source);
    }

    // Pasted text comes as text in the formatting at the caret.
    void InsertPlainText(const QMimeData* Source) {
        TCustomRichEdit* edit = Edit();
        if (!Source || !Source->hasText() || isReadOnly()) return;
        // Normalised before measuring, so that a break counts two here as it does in the control's
        // text.
        std::string text = NormaliseLineBreaks(FromQ(Source->text()));
        if (edit && edit->MaxLength() > 0) {
            int room = edit->MaxLength() - (rtl::Utf8Length(edit->Text()) - edit->SelLength());
            if (room <= 0) return;
            if (rtl::Utf8Length(text) > room) {
                // Cut at a character's start, never inside its bytes. With room for 3, "ab\r\ncd"
                // becomes "ab\r", and the half break left at the end is dropped as well.
                text = text.substr(0, rtl::Utf8Offset(text, room));
                if (!text.empty() && text.back() == '\r') text.pop_back();
            }
        }
        // Replaces the selection. No TInternalEdit is open here, so the document's notice reaches
        // SyncFromDocument and the paste is treated like typing.
        textCursor().insertText(ToDocumentText(text));
        ensureCursorVisible();
    }

    void mouseMoveEvent(QMouseEvent* Event) override {
        QTextEdit::mouseMoveEvent(Event);
        if (TCustomRichEdit* edit = Edit())
            Guarded(edit, [&] { MouseOverLinks(edit, Event); });
    }

    void mousePressEvent(QMouseEvent* Event) override {
        if (TCustomRichEdit* edit = Edit()) {
            bool handled = false;
            // The control hears of a press on a link before the widget does. When it marks the
            // notice as handled, the widget never sees the press, so neither caret nor selection
            // moves.
            Guarded(edit, [&] { handled = Notify(edit, Event, PressMessage(Event->button())); });
            if (handled) {
                Event->accept();
                return;
            }
        }
        QTextEdit::mousePressEvent(Event);
    }

    void mouseReleaseEvent(QMouseEvent* Event) override {
        if (TCustomRichEdit* edit = Edit()) {
            bool handled = false;
            Guarded(edit, [&] { handled = Notify(edit, Event, ReleaseMessage(Event->button())); });
            if (handled) {
                Event->accept();
                return;
            }
        }
        QTextEdit::mouseReleaseEvent(Event);
    }

    void leaveEvent(QEvent* Event) override {
        QTextEdit::leaveEvent(Event);
        // No further move arrives once the mouse is outside, so a link's cursor has to be taken
        // back here.
        RestoreCursor();
    }

private:

    static UINT PressMessage(Qt::MouseButton Button) {
        return Button == Qt::RightButton ? WM_RBUTTONDOWN : Button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    }
    static UINT ReleaseMessage(Qt::MouseButton Button) {
        return Button == Qt::RightButton ? WM_RBUTTONUP : Button == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    }

    TLinkRange LinkUnder(TCustomRichEdit* Edit, const QPoint& Point) const {
        // A range of length 0 stands for "no link", here and for the callers.
        if (!Edit->AutoURLDetect()) return {};
        int position = CharacterAt(Point);
        if (position < 0) return {};
        QTextBlock block = document()->findBlock(position);
        const QString text = block.text();
        int offset = Utf16ToChars(text, position - block.position());
        // Links are looked up afresh in the paragraph's present text, so there are no stored
        // ranges to keep in step with edits.
        for (const TLinkRange& link : FindLinks(FromQ(text)))
            if (offset >= link.Start && offset < link.Start + link.Length) {
                // The paragraph's start is converted to the control's count and the link's start
                // added: after a first line "ab" the second paragraph begins at 4, so a link 3
                // characters into it starts at 7.
                int blockStart = Edit->FState->FromDocument(block.position());
                return {blockStart + link.Start, link.Length};
            }
        return {};
    }

    bool Notify(TCustomRichEdit* Edit, QMouseEvent* Event, UINT Msg) {
        TLinkRange link = LinkUnder(Edit, Event->pos());
        if (link.Length == 0) return false;
        TENLink notice{Msg, ShiftStateOf(Event->modifiers(), Event->buttons()), link.Start, link.Length};
        // The notice is passed by reference, and the answer is read back from it.
        Edit->LinkNotify(notice);
        return notice.Handled;
    }

    void MouseOverLinks(TCustomRichEdit* Edit, QMouseEvent* Event) {
        TLinkRange link = LinkUnder(Edit, Event->pos());
        if (link.Length == 0) {
            RestoreCursor();
            return;
        }
        TShiftState shift = ShiftStateOf(Event->modifiers(), Event->buttons());
        // Two notices per move: the first asks for a cursor, where crDefault means no wish; the
        // second reports the move, and its answer is not read.
        TENLink cursor{WM_SETCURSOR, shift, link.Start, link.Length};
        Edit->LinkNotify(cursor);
        if (cursor.Cursor != crDefault) {
            viewport()->setCursor(CursorShapeOf(cursor.Cursor));
            // Remembers that the cursor was changed here, so that RestoreCursor leaves one alone
            // that it did not set.
            FCursorSet = true;
        } else {
            RestoreCursor();
        }
        TENLink move{WM_MOUSEMOVE, shift, link.Start, link.Length};
        Edit->LinkNotify(move);
    }

    void RestoreCursor() {
        if (!FCursorSet) return;
        FCursorSet = false;
        TCustomRichEdit* edit = Edit();
        // The control's own cursor comes first; without one it is an arrow over read-only text and
        // the text beam otherwise.
        if (edit && edit->Cursor() != crDefault) viewport()->setCursor(CursorShapeOf(edit->Cursor()));
        else viewport()->setCursor(isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
    }

    // To be read through Edit(), because the widget may still be there when it no longer belongs
    // to the control.
    TCustomRichEdit* FEdit;
    bool FCursorSet = false;
};

// ---- the control

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TMemo(AOwner),
      FState(std::make_unique<TRichEditState>()),
      FRichLines(std::make_unique<TRichEditStrings>(this)),
      FSelAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes>(this)) {
    // Queued notices hold a weak pointer to this and thereby learn whether the control is still
    // there.
    FState->Self = std::make_shared<TCustomRichEdit*>(this);
    QObject::connect(FState->Document.get(), &QTextDocument::contentsChanged, FState->Document.get(), [this] {
        // Edits by code bring FText up to date themselves once their scope is closed.
        if (FState->Internal) return;
        Guarded(this, [&] { SyncFromDocument(); });
    });
    // Takes over the font the control starts with, as FontChanged does for later changes.
    FState->DefaultFont.Assign(Font());
    DefaultAttributesChanged();
}

TCustomRichEdit::~TCustomRichEdit() {
    // From here on the weak pointer held by the size notice in CreateView no longer locks, so a
    // notice still in the queue does nothing.
    FState->Self.reset();
    // the widget lets go of the document before either goes, and the document's last notices
    // find no control
    DestroyView();
    FState->Document->blockSignals(true);
}

std::string TCustomRichEdit::Text() const { return FText; }

void TCustomRichEdit::SetText(const std::string& Value) {
    std::string text = NormaliseLineBreaks(Value);
    // Compared after normalising, so setting "a\nb" over a stored "a\r\nb" counts as the same
    // text.
    if (text == FText) {
        // the same text again is still new text: it loses the formatting the old one had, as
        // different text would, but nothing changed for OnChange and the selection stays
        TInternalEdit edit(*FState);
        QTextCursor cursor(FState->Document.get());
        cursor.select(QTextCursor::Document);
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setCharFormat(QTextCharFormat());
        FState->HavePending = false;
        return;
    }
    // Kept to tell afterwards whether the reset to 0 was a change of selection.
    int oldStart = FSelStart, oldLength = FSelLength;
    {
        TInternalEdit edit(*FState);
        // Also empties the document's undo history, so an undo cannot bring back the former text.
        FState->Document->setPlainText(ToDocumentText(text));
    }
    // Read back from the document rather than taken from the argument, since SyncFromDocument
    // later compares FText with just this form.
    FText = FState->BuildText();
    FSelStart = FSelLength = 0;
    FState->HavePending = false;
    UpdateViewText();
    // Raised once text, selection and widget agree, so a handler may read or change the control.
    Change();
    if (oldStart != 0 || oldLength != 0) SelectionChange();
}

int TCustomRichEdit::SelStart() const { return FSelStart; }
int TCustomRichEdit::SelLength() const { return FSelLength; }

// FromView is set when the widget itself reports the selection; it is then not sent back to the
// widget.
void TCustomRichEdit::SetSelection(int Start, int Length, bool FromView) {
    int count = rtl::Utf8Length(FText);
    int start = std::clamp(Start, 0, count);
    int end = std::clamp(start + std::max(0, Length), start, count);
    // never between the two characters of a line break
    auto snap = [&](int Index) {
        // In "ab\r\ncd" index 3 lies between CR and LF and moves back to 2. The document has no
        // position there.
        size_t at = rtl::Utf8Offset(FText, Index);
        return at > 0 && at < FText.size() && FText[at - 1] == '\r' && FText[at] == '\n' ? Index - 1 : Index;
    };
    start = snap(start);
    end = std::max(start, snap(end));
    // An unchanged selection raises no event, but the widget is still brought in line when the
    // call did not come from it.
    if (start == FSelStart && end - start == FSelLength) {
        if (!FromView) UpdateViewText();
        return;
    }
    FSelStart = start;
    FSelLength = end - start;
    FState->HavePending = false;
    if (!FromView) UpdateViewText();
    SelectionChange();
}

// Drops the selection as well, so SelStart has to be set before SelLength.
void TCustomRichEdit::SetSelStart(int Value) { SetSelection(Value, 0, false); }

void TCustomRichEdit::SetSelLength(int Value) { SetSelection(FSelStart, Value, false); }

std::string TCustomRichEdit::SelText() const {
    size_t a = rtl::Utf8Offset(FText, FSelStart), b = rtl::Utf8Offset(FText, FSelStart + FSelLength);
    return FText.substr(a, b - a);
}

void TCustomRichEdit::SetSelText(const std::string& Value) { ReplaceRange(FSelStart, FSelLength, Value); }

void TCustomRichEdit::SelectAll() { SetSelection(0, rtl::Utf8Length(FText), false); }

// The common path for SelText and for the line list. Start and Length are limited to the text, the
// caret ends behind the new text, and whatever was selected before is no longer selected.
void TCustomRichEdit::ReplaceRange(int Start, int Length, const std::string& Value) {
    std::string text = NormaliseLineBreaks(Value);
    int count = rtl::Utf8Length(FText);
    int start = std::clamp(Start, 0, count);
    int length = std::clamp(Length, 0, count - start);
    {
        TInternalEdit edit(*FState);
        // Taken before the edit, while the old characters are still there: the new text looks like
        // the first character replaced or, for a pure insertion, like the one before it.
        QTextCharFormat format = FState->FormatAt(start, length > 0);
        // Attributes set for the caret apply to an insertion right there, not to one elsewhere,
        // such as a line added at the end.
        if (length == 0 && FState->HavePending && start == FSelStart) format.merge(FState->Pending);
        QTextCursor cursor(FState->Document.get());
        cursor.setPosition(FState->ToDocument(start));
        cursor.setPosition(FState->ToDocument(start + length), QTextCursor::KeepAnchor);
        cursor.insertText(ToDocumentText(text), format);
    }
    std::string old = std::move(FText);
    FText = FState->BuildText();
    // Inserting "x\r\ny" at 5 puts the caret at 9, since the break counts two.
    int caret = std::min(start + rtl::Utf8Length(text), rtl::Utf8Length(FText));
    bool selectionChanged = caret != FSelStart || FSelLength != 0;
    FSelStart = caret;
    FSelLength = 0;
    FState->HavePending = false;
    UpdateViewText();
    // Replacing a piece by the same piece moves the caret at most; it is no change of text.
    if (FText != old) Change();
    if (selectionChanged) SelectionChange();
}

void TCustomRichEdit::SyncFromDocument() {
    std::string text = FState->BuildText();
    // The document also reports changes of formatting alone; they end here.
    if (text == FText) return;
    FText = std::move(text);
    // the caret follows what the user typed: OnChange sees where it is now
    int start = std::min(FSelStart, rtl::Utf8Length(FText)), length = std::min(FSelLength, rtl::Utf8Length(FText) - start);
    // The widget's cursor is the better source, as it has already moved. Without a widget the old
    // selection is merely shortened to fit the text.
    if (auto* view = qobject_cast<QTextEdit*>(FView)) {
        QTextCursor c = view->textCursor();
        start = FState->FromDocument(c.selectionStart());
        length = FState->FromDocument(c.selectionEnd()) - start;
    }
    bool moved = start != FSelStart || length != FSelLength;
    FSelStart = start;
    FSelLength = length;
    if (moved) FState->HavePending = false;
    // The new selection is stored before either event, so a handler of Change already sees it.
    Change();
    if (moved) SelectionChange();
}

void TCustomRichEdit::SelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::RequestSize(const TRect& Rect) {
    if (OnResizeRequest) OnResizeRequest(this, Rect);
}

// Leaves the notice as it is: Handled and Cursor keep their first values, and the widget goes on
// in its usual way.
void TCustomRichEdit::LinkNotify(TENLink&) {}

void TCustomRichEdit::SetHideScrollBars(bool Value) {
    FHideScrollBars = Value;
    UpdateScrollBarsView();
}

void TCustomRichEdit::SetHideSelection(bool Value) {
    TMemo::SetHideSelection(Value);
    // The widget shows a hidden selection through its palette, so the colours have to be set
    // again.
    if (FView) ApplyViewColors();
}

void TCustomRichEdit::SetReadOnly(bool Value) {
    TCustomEdit::SetReadOnly(Value);
    if (auto* view = qobject_cast<QTextEdit*>(FView)) {
        // This call picks the interaction flags on its own, so the keyboard flag for read-only
        // text has to be set after it. Going back to editable, its choice stands.
        view->setReadOnly(Value);
        // read-only text can still be selected and copied from the keyboard
        if (Value)
            view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

void TCustomRichEdit::SetWordWrap(bool Value) {
    TMemo::SetWordWrap(Value);
    if (auto* view = qobject_cast<QTextEdit*>(FView))
        view->setLineWrapMode(Value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TCustomRichEdit::SetScrollBars(TScrollStyle Value) {
    TMemo::SetScrollBars(Value);
    UpdateScrollBarsView();
}

void TCustomRichEdit::UpdateScrollBarsView() {
    auto* view = qobject_cast<QTextEdit*>(FView);
    if (!view) return;
    TScrollStyle bars = ScrollBars();
    // A bar that ScrollBars() asks for stays visible unless bars are to hide, in which case it
    // shows when the text needs it. A bar not asked for stays off either way.
    Qt::ScrollBarPolicy shown = FHideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    view->setHorizontalScrollBarPolicy(bars == ssHorizontal || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(bars == ssVertical || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
}

void TCustomRichEdit::SetAlignment(TAlignment Value) {
    TMemo::SetAlignment(Value);
    QTextOption option = FState->Document->defaultTextOption();
    // The document's default option counts for paragraphs without an alignment of their own; one
    // set through TParaAttributes takes precedence.
    option.setAlignment(Value == taCenter ? Qt::AlignHCenter : Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    FState->Document->setDefaultTextOption(option);
}

int TCustomRichEdit::FindText(const std::string& SearchStr, int StartPos, int Length, TSearchTypes Options) const {
    if (SearchStr.empty()) return -1;
    // FText holds CR LF alone, so a search text with a bare LF would never match without being
    // normalised.
    const QString text = ToQ(FText), search = ToQ(NormaliseLineBreaks(SearchStr));
    int count = rtl::Utf8Length(FText);
    int from = std::clamp(StartPos, 0, count);
    // A negative Length searches to the end of the text. Positions taken and returned are in
    // characters, while the search itself runs in UTF-16 units.
    int to = Length < 0 ? count : std::clamp(from + Length, from, count);
    qsizetype fromUnits = CharsToUtf16(text, from), toUnits = CharsToUtf16(text, to);
    Qt::CaseSensitivity cs = Options & stMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWordChar = [&](qsizetype i) {
        return i >= 0 && i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_'));
    };
    // A match has to lie wholly inside the range. After a rejected one the search moves on by a
    // single unit, so overlapping matches are tried too.
    for (qsizetype at = text.indexOf(search, fromUnits, cs); at >= 0 && at + search.size() <= toUnits;
         at = text.indexOf(search, at + 1, cs)) {
        // Looking for "cat" in "concat cat", the match at 3 fails because an "n" stands before it,
        // and the result is 7. Digits and the underscore count as parts of a word; the ends of the
        // text do not.
        if ((Options & stWholeWord) && (isWordChar(at - 1) || isWordChar(at + search.size()))) continue;
        return Utf16ToChars(text, static_cast<int>(at));
    }
    return -1;
}

void TCustomRichEdit::SetAutoURLDetect(bool Value) {
    if (Value == FAutoURLDetect) return;
    FAutoURLDetect = Value;
    if (Value) {
        FState->Highlighter = std::make_unique<TLinkHighlighter>(static_cast<QObject*>(nullptr));
        FState->Highlighter->setDocument(FState->Document.get());
        FState->Highlighter->rehighlight();  // at once, not when the loop next runs
    } else if (FState->Highlighter) {
        // Detaching also takes the links' look out of the paragraphs.
        FState->Highlighter->setDocument(nullptr);
        FState->Highlighter.reset();
    }
}

TLinkRange TCustomRichEdit::LinkAt(const TPoint& Point) const {
    // The plain cast relies on CreateView, which makes a TRichEditView.
    auto* view = static_cast<TRichEditView*>(qobject_cast<QTextEdit*>(FView));
    if (!view || !FAutoURLDetect) return {};
    // Point is relative to the control's widget; CharacterAt expects it relative to the viewport
    // inside the frame.
    QPoint inViewport = view->viewport()->mapFrom(view, QPoint(Point.X, Point.Y));
    int position = view->CharacterAt(inViewport);
    if (position < 0) return {};
    QTextBlock block = FState->Document->findBlock(position);
    const QString text = block.text();
    int offset = Utf16ToChars(text, position - block.position());
    for (const TLinkRange& link : FindLinks(FromQ(text)))
        if (offset >= link.Start && offset < link.Start + link.Length)
            return {FState->FromDocument(block.position()) + link.Start, link.Length};
    return {};
}

int TCustomRichEdit::CharFromPos(const TPoint& Point) const {
    auto* view = qobject_cast<QTextEdit*>(FView);
    if (!view) return -1;
    QPoint inViewport = view->viewport()->mapFrom(view, QPoint(Point.X, Point.Y));
    // Gives the nearest caret position, so a point past a line's end yields that end. LinkAt
    // instead wants a character right under the point.
    return FState->FromDocument(view->cursorForPosition(inViewport).position());
}

TPoint TCustomRichEdit::PosFromChar(int Index) const {
    auto* view = qobject_cast<QTextEdit*>(FView);
    if (!view) return {-1, -1};
    QTextCursor cursor(FState->Document.get());
    cursor.setPosition(FState->ToDocument(Index));
    // A character scrolled out of sight gets a place outside the widget, possibly a negative one.
    // Without a widget the answer is -1, -1.
    QPoint topLeft = view->viewport()->mapTo(view, view->cursorRect(cursor).topLeft());
    return {topLeft.x(), topLeft.y()};
}

void TCustomRichEdit::RecreateWnd() {
    if (!HandleAllocated()) return;
    // Text and formatting stay in the document, but the new window starts with the caret at the
    // front. SelectionChange is not raised for this.
    FSelStart = FSelLength = 0;
    FState->HavePending = false;
    DestroyHandle();
    HandleNeeded();
}

bool TCustomRichEdit::CanUndo() const { return !ReadOnly() && FState->Document->isUndoAvailable(); }

bool TCustomRichEdit::CanRedo() const { return !ReadOnly() && FState->Document->isRedoAvailable(); }

void TCustomRichEdit::Undo() {
    // Runs without a TInternalEdit on purpose of the flow: the document's notice leads to
    // SyncFromDocument, which updates FText and raises the events as for typing.
    if (CanUndo()) FState->Document->undo();
}

void TCustomRichEdit::Redo() {
    if (CanRedo()) FState->Document->redo();
}

QWidget* TCustomRichEdit::CreateView(QWidget* ParentWidget) {
    auto* view = new TRichEditView(this, ParentWidget);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setTabChangesFocus(false);
    view->setAcceptRichText(false);
    // The widget works directly on the control's document, so text never has to be copied between
    // the two.
    view->setDocument(FState->Document.get());
    auto selectionFromView = [this, view] {
        // Passes over the signals that UpdateViewText and edits by code cause; just moves made in
        // the widget go on.
        if (FUpdatingView || FState->Internal) return;
        Guarded(this, [&] {
            // a cursor moved by typing may report before the document: the text comes first
            if (FState->BuildText() != FText) {
                SyncFromDocument();
                return;
            }
            QTextCursor c = view->textCursor();
            int a = FState->FromDocument(c.selectionStart()), b = FState->FromDocument(c.selectionEnd());
            SetSelection(a, b - a, true);
        });
    };
    // Both signals are needed, one for a caret moving without a selection, the other for the
    // selection. When one action sends both, the second finds nothing changed and SetSelection
    // returns early.
    QObject::connect(view, &QTextEdit::cursorPositionChanged, view, selectionFromView);
    QObject::connect(view, &QTextEdit::selectionChanged, view, selectionFromView);
    // queued: a handler that sets a new width would lay the text out again inside the layout
    QObject::connect(
        view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, view,
        [self = std::weak_ptr<TCustomRichEdit*>(FState->Self)](const QSizeF& Size) {
            // the window may outlive its control until the event loop frees it
            std::shared_ptr<TCustomRichEdit*> alive = self.lock();
            TCustomRichEdit* edit = alive ? *alive : nullptr;
            if (!edit) return;
            Guarded(edit, [&] {
                // Rounded up, so that a text 100.2 high asks for 101 and its last row of pixels is
                // not cut off.
                edit->RequestSize(
                    Rect(0, 0, static_cast<int>(std::ceil(Size.width())), static_cast<int>(std::ceil(Size.height()))));
            });
        },
        Qt::QueuedConnection);
    return view;
}

void TCustomRichEdit::InitView() {
    TMemo::InitView();
    // Scroll bars and marks are settings of the widget, so each new one has to receive them again.
    UpdateScrollBarsView();
    ApplyMarks();
}

void TCustomRichEdit::AddMark(int Start, int Length, TFontStyles Style, TColor Color, bool UseColor) {
    FMarks.push_back({Start, Length, Style, Color, UseColor});
    // The whole list is applied anew, so marks may overlap, and ClearMarks can use the same way
    // with an empty list.
    ApplyMarks();
}

void TCustomRichEdit::ClearMarks() {
    FMarks.clear();
    ApplyMarks();
}

void TCustomRichEdit::ApplyMarks() {
    auto* view = qobject_cast<QTextEdit*>(FView);
    if (!view) return;
    QTextDocument* document = view->document();
    // The background is an extra selection. A font style changes the glyphs, which an extra
    // selection does not redraw: it goes into the blocks' layouts as an additional format, as
    // the link highlighter's do, which leaves the document, its undo steps and Modified alone.
    QList<QTextEdit::ExtraSelection> marks;
    std::map<int, QList<QTextLayout::FormatRange>> styled;
    for (const TMark& mark : FMarks) {
        // Positions past the end of the text come back as its end, so such a mark is cut short.
        const int from = FState->ToDocument(mark.Start), to = FState->ToDocument(mark.Start + mark.Length);
        if (mark.UseColor) {
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(document);
            selection.cursor.setPosition(from);
            selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
            selection.format.setBackground(ToQColor(mark.Color));
            marks.push_back(selection);
        }
        if (!(mark.Style & (fsBold | fsItalic | fsUnderline))) continue;
        QTextCharFormat format;
        if (mark.Style & fsBold) format.setFontWeight(QFont::Bold);
        if (mark.Style & fsItalic) format.setFontItalic(true);
        if (mark.Style & fsUnderline) format.setFontUnderline(true);
        for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
            // Cuts the mark to this paragraph; length() includes the separator, hence the 1 taken
            // off below. In "ab" and "cd" a mark from position 1 to 5 gives offsets 1 to 2 in the
            // first block and 0 to 2 in the second.
            const int start = std::max(from, block.position()) - block.position();
            const int end = std::min(to, block.position() + block.length() - 1) - block.position();
            if (end > start) styled[block.blockNumber()].push_back({start, end - start, format});
        }
    }
    // What the last call added. Just these ranges are taken out, so the link highlighter's formats
    // in the same layouts remain.
    std::map<int, QList<QTextLayout::FormatRange>>& previous = FState->MarkFormats;
    TInternalEdit internal(*FState);  // the relayout is no edit
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const auto was = previous.find(block.blockNumber());
        const auto now = styled.find(block.blockNumber());
        // Paragraphs without marks before or now are left out, which spares them a new layout.
        if (was == previous.end() && now == styled.end()) continue;
        QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        if (was != previous.end())
            for (const QTextLayout::FormatRange& range : was->second) formats.removeOne(range);
        if (now != styled.end()) formats.append(now->second);
        block.layout()->setFormats(formats);
        // Setting formats does not lay the paragraph out again; this asks for it.
        document->markContentsDirty(block.position(), block.length());
    }
    previous = std::move(styled);
    // Replaces the former backgrounds, and an empty list removes them.
    view->setExtraSelections(marks);
}

int TCustomRichEdit::LineFromChar(int Index) const {
    auto* view = qobject_cast<QTextEdit*>(FView);
    const int at = FState->ToDocument(std::clamp(Index, 0, rtl::Utf8Length(FText)));
    // Without a widget nothing is wrapped, so a paragraph counts as one line.
    if (!view) return FState->Document->findBlock(at).blockNumber();
    int line = 0;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        // A paragraph not laid out yet counts as one line.
        const int lines = layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
        if (at < block.position() + block.length()) {
            // Lines are those on the screen: after a first paragraph wrapped into 3 lines, a
            // position in the second line of the next gives 3 + 1 = 4, counted from 0.
            if (layout && layout->lineCount() > 0) return line + layout->lineForTextPosition(at - block.position()).lineNumber();
            return line;
        }
        line += lines;
    }
    return std::max(0, line - 1);
}

int TCustomRichEdit::FirstVisibleLine() const {
    auto* view = qobject_cast<QTextEdit*>(FView);
    if (!view) return 0;
    // a point just inside the view: its very edge is also the bottom of the line above
    const QTextCursor top = view->cursorForPosition(QPoint(0, 1));
    // LineFromChar takes a position of the control, so the cursor's is converted first.
    return LineFromChar(FState->FromDocument(top.position()));
}

void TCustomRichEdit::LineScroll(int Lines, int Chars) {
    auto* view = qobject_cast<QTextEdit*>(FView);
    if (!view) return;
    if (Chars != 0) {
        QScrollBar* bar = view->horizontalScrollBar();
        view->document()->documentLayout()->documentSize();  // the bar's range comes with the layout
        // Chars are turned into pixels by the average width of the default font, with at least one
        // pixel each.
        const int width = std::max(1, QFontMetrics(view->document()->defaultFont()).averageCharWidth());
        bar->setValue(bar->value() + Chars * width);
    }
    if (Lines == 0) return;
    QScrollBar* bar = view->verticalScrollBar();
    // to the top of the laid-out line itself: the text's font, not the view's, sets the spacing
    QTextDocument* document = view->document();
    document->documentLayout()->documentSize();   // lays the whole text out, which sets the bar's range
    const QTextCursor top = view->cursorForPosition(QPoint(0, 1));
    const QTextLine topLine = top.block().layout()->lineForTextPosition(top.positionInBlock());
    // The line's number in the whole text: for the third line of a paragraph whose first line is 7
    // this is 9. Scrolling by 3 then aims at 12, and a negative Lines stops at 0.
    const int first = top.block().firstLineNumber() + (topLine.isValid() ? topLine.lineNumber() : 0);
    const int target = std::max(0, first + Lines);
    const QTextBlock block = document->findBlockByLineNumber(target);
    // A target past the last line scrolls as far down as possible.
    if (!block.isValid()) {
        bar->setValue(bar->maximum());
        return;
    }
    const QRectF rect = document->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineAt(std::max(0, target - block.firstLineNumber()));
    // rounded up: a top that fell between pixels would leave the line above it in sight
    bar->setValue(static_cast<int>(std::ceil(rect.top() + (line.isValid() ? line.y() : 0))));
}

void TCustomRichEdit::DefaultCopy() {
    // Calls the widget's copy directly; sending WM_COPY from here would lead back to this method's
    // caller.
    if (auto* view = dynamic_cast<TRichEditView*>(View())) view->copy();
    else TMemo::DefaultCopy();
}

void TCustomRichEdit::DefaultCut() {
    if (ReadOnly()) return;
    if (auto* view = dynamic_cast<TRichEditView*>(View())) {
        view->cut();
    } else {
        TMemo::DefaultCut();
    }
}

void TCustomRichEdit::DefaultPaste() {
    if (ReadOnly()) return;
    auto* view = dynamic_cast<TRichEditView*>(View());
    if (!view) {
        TMemo::DefaultPaste();
        return;
    }
    // The former value is restored rather than false, so a paste inside another one does not end
    // the outer one's state.
    const bool was = FDefaultPasting;
    FDefaultPasting = true;
    auto restore = rtl::TScopeExit([this, was] { FDefaultPasting = was; });
    // Data handed over by insertFromMimeData goes before the clipboard. DefaultInsert puts the
    // text in without another message.
    view->DefaultInsert(PasteSource() ? PasteSource() : QGuiApplication::clipboard()->mimeData());
}

void TCustomRichEdit::DestroyView() {
    if (auto* view = qobject_cast<QTextEdit*>(FView)) {
        // Changing the document moves the widget's cursor; its signals would otherwise reach the
        // control while it is being taken apart.
        view->blockSignals(true);
        // the document is the control's: the widget goes with one of its own
        view->setDocument(new QTextDocument(view));
    }
    TMemo::DestroyView();
}

void TCustomRichEdit::UpdateViewText() {
    auto* view = qobject_cast<QTextEdit*>(FView);
    if (!view) return;
    // Setting the cursor below makes the widget report a selection, which the flag keeps from
    // coming back as a move by the user.
    FUpdatingView = true;
    // Text needs no copying, as the widget shows the same document; what is passed on is the
    // selection and the attributes waiting at the caret.
    QTextCursor cursor(FState->Document.get());
    cursor.setPosition(FState->ToDocument(FSelStart));
    cursor.setPosition(FState->ToDocument(FSelStart + FSelLength), QTextCursor::KeepAnchor);
    if (FSelLength == 0 && FState->HavePending) {
        QTextCharFormat format = cursor.charFormat();
        format.merge(FState->Pending);
        // On a cursor without a selection this changes no text; the format is kept for what is
        // typed next.
        cursor.setCharFormat(format);
    }
    view->setTextCursor(cursor);
    FUpdatingView = false;
}

void TCustomRichEdit::ApplyViewFont() { FView->setFont(ToQFont(FState->DefaultFont)); }

void TCustomRichEdit::ApplyViewColors() {
    TWinControl::ApplyViewColors();
    QPalette pal = FView->palette();
    QColor back = ToQColor(Color()), text = ToQColor(FState->DefaultFont.Color());
    // Disabled, the control keeps the colours the base class has set.
    if (Enabled()) {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, text);
    }
    // a hidden selection draws as the text around it while the control has no focus
    QPalette active = QApplication::palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 HideSelection() ? back : active.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 HideSelection() ? text : active.color(QPalette::Active, QPalette::HighlightedText));
    FView->setPalette(pal);
}

void TCustomRichEdit::FontChanged() {
    TMemo::FontChanged();
    // Without a state there is no document yet that could take the font.
    if (!FState) return;
    FState->DefaultFont.Assign(Font());
    DefaultAttributesChanged();
}

void TCustomRichEdit::DefaultAttributesChanged() {
    // Shows on text that has no font attributes of its own; those set through the selection stay.
    FState->Document->setDefaultFont(ToQFont(FState->DefaultFont));
    if (FView) {
        ApplyViewFont();
        ApplyViewColors();
    }
}

// ---- character attributes

TTextAttributes::TTextAttributes(TCustomRichEdit* RichEdit, TAttributeType AttributeType)
    : FRichEdit(RichEdit), FType(AttributeType) {}

namespace {

TCharValues ValuesNow(const TCustomRichEdit& Edit, TAttributeType Type, const TRichEditState& State) {
    // Default attributes come from the font alone. For a selection with mixed formatting the
    // values are those of its first character; at a bare caret, attributes waiting for the next
    // typing lie over those of the character before it.
    if (Type == atDefaultText) return DefaultValues(State.DefaultFont);
    QTextCharFormat format = State.FormatAt(Edit.SelStart(), Edit.SelLength() > 0);
    if (Edit.SelLength() == 0 && State.HavePending) format.merge(State.Pending);
    return ValuesOf(format, State.DefaultFont);
}

}  // namespace

// Applies one or more attributes: to the selection, to what is typed next at the caret, or to
// the default text.
static void ApplyAttributes(TCustomRichEdit& Edit, TRichEditState& State, TAttributeType Type,
                            const QTextCharFormat& Format, const std::function<void(TFont&)>& OnDefault);

std::string TTextAttributes::Name() const { return ValuesNow(*FRichEdit, FType, *FRichEdit->FState).Name; }
// Reported as a negative number, and the setters store it in a TFont the same way.
int TTextAttributes::Height() const { return -ValuesNow(*FRichEdit, FType, *FRichEdit->FState).PixelHeight; }
int TTextAttributes::Size() const {
    // Pixels to points at 96 dots an inch: 16 pixels are 12 points.
    return MulDiv(ValuesNow(*FRichEdit, FType, *FRichEdit->FState).PixelHeight, 72, 96);
}
TFontStyles TTextAttributes::Style() const { return ValuesNow(*FRichEdit, FType, *FRichEdit->FState).Style; }
TColor TTextAttributes::Color() const { return ValuesNow(*FRichEdit, FType, *FRichEdit->FState).Color; }
TFontPitch TTextAttributes::Pitch() const { return ValuesNow(*FRichEdit, FType, *FRichEdit->FState).Pitch; }
TFontCharset TTextAttributes::Charset() const { return ValuesNow(*FRichEdit, FType, *FRichEdit->FState).Charset; }

void TTextAttributes::SetName(const std::string& Value) {
    // Each setter prepares both forms of the change: the format for a selection or the caret, and
    // the function for the default font. ApplyAttributes uses one of them.
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, NameFormat(Value), [&](TFont& f) { f.SetName(Value); });
}

void TTextAttributes::SetHeight(int Value) {
    int pixels = PixelHeightOf(Value, Name());
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, HeightFormat(pixels), [&](TFont& f) { f.SetHeight(-pixels); });
}

void TTextAttributes::SetSize(int Value) {
    // A scratch font does the conversion from points to height, so SetHeight remains the one place
    // that applies it.
    TFont measure;
    measure.SetSize(Value);
    SetHeight(measure.Height());
}

void TTextAttributes::SetStyle(TFontStyles Value) {
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, StyleFormat(Value), [&](TFont& f) { f.SetStyle(Value); });
}

void TTextAttributes::SetColor(TColor Value) {
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, ColorFormat(Value), [&](TFont& f) { f.SetColor(Value); });
}

void TTextAttributes::SetPitch(TFontPitch Value) {
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, PitchFormat(Value), [&](TFont& f) { f.SetPitch(Value); });
}

TColor TTextAttributes::BackColor() const {
    if (FType == atDefaultText) return clNone;
    const TRichEditState& state = *FRichEdit->FState;
    QTextCharFormat format = state.FormatAt(FRichEdit->SelStart(), FRichEdit->SelLength() > 0);
    if (FRichEdit->SelLength() == 0 && state.HavePending) format.merge(state.Pending);
    if (format.background().style() == Qt::NoBrush) return clNone;
    const QColor color = format.background().color();
    // Red sits in the lowest byte: red 255, green 128 and blue 0 give 0x0080FF.
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

void TTextAttributes::SetBackColor(TColor Value) {
    QTextCharFormat format;
    // An explicit empty brush, because merging a format that lacks the property would leave the
    // old background in place.
    if (Value == clNone)
        format.setBackground(Qt::NoBrush);
    else
        format.setBackground(ToQColor(Value));
    // the default text keeps the control's colour
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, format, [](TFont&) {});
}

void TTextAttributes::SetCharset(TFontCharset Value) {
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, CharsetFormat(Value), [&](TFont& f) { f.SetCharset(Value); });
}

void TTextAttributes::Assign(const rtl::TPersistent* Source) {
    TCharValues values;
    if (auto* font = dynamic_cast<const TFont*>(Source)) {
        values = DefaultValues(*font);
    } else if (auto* attributes = dynamic_cast<const TTextAttributes*>(Source)) {
        // The values are read in full before anything is applied, so the source may belong to the
        // same control.
        values = ValuesNow(*attributes->FRichEdit, attributes->FType, *attributes->FRichEdit->FState);
    } else {
        rtl::TPersistent::Assign(Source);
        return;
    }
    // One call with a full format, so that a selection changes in a single step of the document.
    ApplyAttributes(*FRichEdit, *FRichEdit->FState, FType, FullFormat(values), [&](TFont& f) {
        f.SetName(values.Name);
        f.SetHeight(-values.PixelHeight);
        f.SetStyle(values.Style);
        f.SetColor(values.Color);
        f.SetPitch(values.Pitch);
        f.SetCharset(values.Charset);
    });
}

void TTextAttributes::AssignTo(rtl::TPersistent* Dest) const {
    auto* font = dynamic_cast<TFont*>(Dest);
    if (!font) {
        rtl::TPersistent::AssignTo(Dest);
        return;
    }
    TCharValues values = ValuesNow(*FRichEdit, FType, *FRichEdit->FState);
    font->SetName(values.Name);
    font->SetHeight(-values.PixelHeight);
    font->SetStyle(values.Style);
    font->SetColor(values.Color);
    font->SetPitch(values.Pitch);
    font->SetCharset(values.Charset);
}

// ---- paragraph attributes

TParaAttributes::TParaAttributes(TCustomRichEdit* RichEdit) : FRichEdit(RichEdit) {}

namespace {

QTextBlock FirstSelectedBlock(const TCustomRichEdit& Edit, const TRichEditState& State) {
    // For a selection over several paragraphs, the getters below report the first one.
    return State.Document->findBlock(State.ToDocument(Edit.SelStart()));
}

}  // namespace

// The paragraphs the selection touches, changed by Change.
static void ChangeParagraphs(TCustomRichEdit& Edit, TRichEditState& State,
                             const std::function<void(QTextCursor&, QTextBlockFormat&)>& Change);

TAlignment TParaAttributes::Alignment() const {
    Qt::Alignment align = FirstSelectedBlock(*FRichEdit, *FRichEdit->FState).blockFormat().alignment();
    // Justified text from the document is neither centred nor right, so it reads as left.
    return align & Qt::AlignHCenter ? taCenter : align & Qt::AlignRight ? taRightJustify : taLeftJustify;
}

void TParaAttributes::SetAlignment(TAlignment Value) {
    ChangeParagraphs(*FRichEdit, *FRichEdit->FState, [&](QTextCursor&, QTextBlockFormat& format) {
        format.setAlignment(Value == taCenter ? Qt::AlignHCenter : Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    });
}

TNumberingStyle TParaAttributes::Numbering() const {
    return FirstSelectedBlock(*FRichEdit, *FRichEdit->FState).textList() ? nsBullet : nsNone;
}

void TParaAttributes::SetNumbering(TNumberingStyle Value) {
    TRichEditState& state = *FRichEdit->FState;
    TInternalEdit edit(state);
    int from = state.ToDocument(FRichEdit->SelStart());
    int to = state.ToDocument(FRichEdit->SelStart() + FRichEdit->SelLength());
    QTextList* list = nullptr;
    for (QTextBlock block = state.Document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        QTextCursor cursor(block);
        if (Value == nsBullet) {
            if (block.textList()) {
                // A list met on the way takes in the paragraphs after it: if the first of two
                // selected ones has a bullet, the second joins its list instead of starting
                // another.
                list = block.textList();
                continue;
            }
            if (list) list->add(block);
            else list = cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList* current = block.textList()) {
            current->remove(block);
            QTextBlockFormat format = block.blockFormat();
            // Taking a paragraph out of a list leaves it the list's indent, which is reset here.
            format.setIndent(0);
            format.setObjectIndex(-1);
            cursor.setBlockFormat(format);
        }
    }
    FRichEdit->SetModified(true);
}

int TParaAttributes::FirstIndent() const {
    // An indent never set reads as 0.
    return FirstSelectedBlock(*FRichEdit, *FRichEdit->FState).blockFormat().intProperty(FirstIndentProperty);
}
int TParaAttributes::LeftIndent() const {
    return FirstSelectedBlock(*FRichEdit, *FRichEdit->FState).blockFormat().intProperty(LeftIndentProperty);
}
int TParaAttributes::RightIndent() const {
    return FirstSelectedBlock(*FRichEdit, *FRichEdit->FState).blockFormat().intProperty(RightIndentProperty);
}

void TParaAttributes::SetFirstIndent(int Value) {
    ChangeParagraphs(*FRichEdit, *FRichEdit->FState, [&](QTextCursor&, QTextBlockFormat& f) {
        // The three indents are written together, so each setter passes the other two back as they
        // are.
        SetIndents(f, Value, f.intProperty(LeftIndentProperty), f.intProperty(RightIndentProperty));
    });
}

void TParaAttributes::SetLeftIndent(int Value) {
    ChangeParagraphs(*FRichEdit, *FRichEdit->FState, [&](QTextCursor&, QTextBlockFormat& f) {
        SetIndents(f, f.intProperty(FirstIndentProperty), Value, f.intProperty(RightIndentProperty));
    });
}

void TParaAttributes::SetRightIndent(int Value) {
    ChangeParagraphs(*FRichEdit, *FRichEdit->FState, [&](QTextCursor&, QTextBlockFormat& f) {
        SetIndents(f, f.intProperty(FirstIndentProperty), f.intProperty(LeftIndentProperty), Value);
    });
}

int TParaAttributes::TabCount() const {
    return static_cast<int>(TabsOf(FirstSelectedBlock(*FRichEdit, *FRichEdit->FState).blockFormat()).size());
}

void TParaAttributes::SetTabCount(int Value) {
    int count = std::clamp(Value, 0, MaxTabStops);
    ChangeParagraphs(*FRichEdit, *FRichEdit->FState, [&](QTextCursor&, QTextBlockFormat& f) {
        std::vector<int> tabs = TabsOf(f);
        // Fewer stops drop the last ones, more are filled with 0.
        tabs.resize(static_cast<size_t>(count), 0);
        SetTabs(f, tabs);
    });
}

int TParaAttributes::Tab(int Index) const {
    std::vector<int> tabs = TabsOf(FirstSelectedBlock(*FRichEdit, *FRichEdit->FState).blockFormat());
    return Index >= 0 && Index < static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(Index)] : 0;
}

void TParaAttributes::SetTab(int Index, int Value) {
    if (Index < 0 || Index >= MaxTabStops) return;
    ChangeParagraphs(*FRichEdit, *FRichEdit->FState, [&](QTextCursor&, QTextBlockFormat& f) {
        std::vector<int> tabs = TabsOf(f);
        // Setting a stop past the end makes the list longer: with 2 stops, Index 4 gives 5, of
        // which those at 2 and 3 are 0.
        if (Index >= static_cast<int>(tabs.size())) tabs.resize(static_cast<size_t>(Index) + 1, 0);
        tabs[static_cast<size_t>(Index)] = Value;
        SetTabs(f, tabs);
    });
}

void TParaAttributes::Assign(const rtl::TPersistent* Source) {
    auto* other = dynamic_cast<const TParaAttributes*>(Source);
    if (!other) {
        rtl::TPersistent::Assign(Source);
        return;
    }
    SetAlignment(other->Alignment());
    SetNumbering(other->Numbering());
    SetFirstIndent(other->FirstIndent());
    SetLeftIndent(other->LeftIndent());
    SetRightIndent(other->RightIndent());
    int count = other->TabCount();
    // Comes before the single stops, so that surplus ones of this paragraph go away.
    SetTabCount(count);
    for (int i = 0; i < count; ++i) SetTab(i, other->Tab(i));
}

static void ApplyAttributes(TCustomRichEdit& Edit, TRichEditState& State, TAttributeType Type,
                            const QTextCharFormat& Format, const std::function<void(TFont&)>& OnDefault) {
    if (Type == atDefaultText) {
        OnDefault(State.DefaultFont);
        State.Document->setDefaultFont(ToQFont(State.DefaultFont));
        if (QWidget* view = Edit.View()) {
            // The widget has a font of its own beside the document's, and the colour is no part of
            // a QFont, so it goes through the palette.
            view->setFont(ToQFont(State.DefaultFont));
            QPalette pal = view->palette();
            pal.setColor(QPalette::Text, ToQColor(State.DefaultFont.Color()));
            view->setPalette(pal);
        }
        return;
    }
    if (Edit.SelLength() == 0) {
        // With nothing selected the attributes wait. Pending serves insertions by code and the
        // getters, and the call on the widget serves typing by the user.
        State.HavePending = true;
        State.Pending.merge(Format);
        if (auto* view = qobject_cast<QTextEdit*>(Edit.View())) view->mergeCurrentCharFormat(Format);
        return;
    }
    TInternalEdit edit(State);
    QTextCursor cursor(State.Document.get());
    cursor.setPosition(State.ToDocument(Edit.SelStart()));
    cursor.setPosition(State.ToDocument(Edit.SelStart() + Edit.SelLength()), QTextCursor::KeepAnchor);
    // Merging changes just the properties set in Format; the others stay as they differ from
    // character to character.
    cursor.mergeCharFormat(Format);
    Edit.SetModified(true);
}

static void ChangeParagraphs(TCustomRichEdit& Edit, TRichEditState& State,
                             const std::function<void(QTextCursor&, QTextBlockFormat&)>& Change) {
    TInternalEdit edit(State);
    int from = State.ToDocument(Edit.SelStart());
    int to = State.ToDocument(Edit.SelStart() + Edit.SelLength());
    // The comparison takes in the paragraph in which the selection ends, even right at its start,
    // and the caret's paragraph when nothing is selected.
    for (QTextBlock block = State.Document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        Change(cursor, format);
        cursor.setBlockFormat(format);
    }
    Edit.SetModified(true);
}

// ---- lines

namespace {

// A line's place in the control's text, in characters and without its break.
struct TLineSpan {
    int Start;
    int Length;
};

// Lines as the memo has them: cut at CR LF, with no line after a last line break.
std::vector<TLineSpan> LineSpans(const std::string& Text) {
    // "a\r\n\r\nb" gives (0, 1), (3, 0) and (5, 1); the blank line in the middle counts. "a\r\n"
    // gives the first alone.
    std::vector<TLineSpan> spans;
    if (Text.empty()) return spans;
    const std::string_view text = Text;
    int start = 0;  // in characters; a line break counts two
    size_t from = 0;
    for (size_t lineBreak = text.find("\r\n"); lineBreak != std::string_view::npos;
         lineBreak = text.find("\r\n", from)) {
        // Measures only the piece since the last break, so the text is gone through once and not
        // again for each line.
        const int length = rtl::Utf8Length(text.substr(from, lineBreak - from));
        spans.push_back({start, length});
        start += length + 2;
        from = lineBreak + 2;
    }
    if (const int length = rtl::Utf8Length(text.substr(from)); length > 0) spans.push_back({start, length});
    return spans;
}

}  // namespace

std::string TRichEditStrings::Get(int Index) const {
    auto spans = LineSpans(FRichEdit->Text());
    // The code below indexes the list, so it counts on IndexError not to return.
    if (Index < 0 || Index >= static_cast<int>(spans.size())) IndexError(Index);
    const std::string& text = FRichEdit->FText;
    size_t a = rtl::Utf8Offset(text, spans[static_cast<size_t>(Index)].Start);
    size_t b = rtl::Utf8Offset(text, spans[static_cast<size_t>(Index)].Start + spans[static_cast<size_t>(Index)].Length);
    return text.substr(a, b - a);
}

int TRichEditStrings::GetCount() const { return static_cast<int>(LineSpans(FRichEdit->Text()).size()); }

void TRichEditStrings::Put(int Index, const std::string& S) {
    auto spans = LineSpans(FRichEdit->Text());
    if (Index < 0 || Index >= static_cast<int>(spans.size())) IndexError(Index);
    // The break stays, as it is not part of the span. A break inside S makes further lines.
    FRichEdit->ReplaceRange(spans[static_cast<size_t>(Index)].Start, spans[static_cast<size_t>(Index)].Length, S);
}

void TRichEditStrings::Insert(int Index, const std::string& S) {
    auto spans = LineSpans(FRichEdit->Text());
    // Here an index equal to the count is allowed; it appends.
    if (Index < 0 || Index > static_cast<int>(spans.size())) IndexError(Index);
    if (Index < static_cast<int>(spans.size())) {
        FRichEdit->ReplaceRange(spans[static_cast<size_t>(Index)].Start, 0, S + "\r\n");
        return;
    }
    const std::string& text = FRichEdit->Text();
    int end = rtl::Utf8Length(text);
    // The last line is open when no break ends it. Adding "c" to "ab" gives "ab\r\nc\r\n"; adding
    // it to "ab\r\n" gives the same, without a second break between.
    bool open = !text.empty() && text.compare(text.size() >= 2 ? text.size() - 2 : 0, 2, "\r\n") != 0;
    FRichEdit->ReplaceRange(end, 0, (open ? "\r\n" : "") + S + "\r\n");
}

void TRichEditStrings::Delete(int Index) {
    auto spans = LineSpans(FRichEdit->Text());
    if (Index < 0 || Index >= static_cast<int>(spans.size())) IndexError(Index);
    TLineSpan span = spans[static_cast<size_t>(Index)];
    int total = rtl::Utf8Length(FRichEdit->Text());
    if (span.Start + span.Length + 2 <= total) FRichEdit->ReplaceRange(span.Start, span.Length + 2, "");
    else if (span.Start >= 2) FRichEdit->ReplaceRange(span.Start - 2, span.Length + 2, "");  // the last line
    else FRichEdit->ReplaceRange(0, span.Length, "");
}

void TRichEditStrings::Clear() { FRichEdit->SetText(""); }

void TRichEditStrings::SetText(const std::string& Value) { FRichEdit->SetText(Value); }

void TRichEditStrings::SetUpdateState(bool Updating) {
    // Holds back repainting while many lines change.
    if (FRichEdit->View()) FRichEdit->View()->setUpdatesEnabled(!Updating);
}

void TRichEditStrings::LoadFromStream(std::istream& Stream) { LoadFromStream(Stream, FRichEdit->PlainText()); }

void TRichEditStrings::LoadFromStream(std::istream& Stream, bool PlainText) {
    // The stream is read to its end first, so a failed read raises the error while the old text is
    // still in place.
    std::string bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
    if (Stream.bad()) throw rtl::EStreamError("Failed to Load Stream");
    TCustomRichEdit& edit = *FRichEdit;
    TRichEditState& state = *edit.FState;
    std::string old = edit.FText;
    {
        TInternalEdit internal(state);
        // rich text first unless plain text is asked for; what is no rich text loads as text
        bool loaded = !PlainText && ReadRtf(bytes, *state.Document, state.DefaultFont);
        // The order matters: decode to UTF-8, bring the breaks to CR LF, then to the document's
        // form.
        if (!loaded) state.Document->setPlainText(ToDocumentText(NormaliseLineBreaks(DecodePlainText(bytes))));
    }
    edit.FText = state.BuildText();
    edit.FSelStart = edit.FSelLength = 0;
    state.HavePending = false;
    edit.UpdateViewText();
    // Raised outside the internal scope, and only if the characters differ; new formatting alone
    // raises nothing.
    if (edit.FText != old) edit.Change();
    // what was just loaded is no change of the user's
    edit.SetModified(false);
}

void TRichEditStrings::SaveToStream(std::ostream& Stream) const { SaveToStream(Stream, FRichEdit->PlainText()); }

void TRichEditStrings::SaveToStream(std::ostream& Stream, bool PlainText) const {
    const TRichEditState& state = *FRichEdit->FState;
    // Plain text goes out as FText stands, in UTF-8 with CR LF and without a byte order mark.
    std::string data = PlainText ? FRichEdit->Text() : WriteRtf(*state.Document, state.DefaultFont);
    Stream.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Pushes buffered data out, so that a full disk, say, shows in the check below.
    Stream.flush();
    if (!Stream) throw rtl::EStreamError("Failed to Save Stream");
}

void TRichEditStrings::LoadFromFile(const std::string& FileName) {
    // Binary, so that breaks and rich text bytes arrive unchanged.
    std::ifstream in(FileName, std::ios::binary);
    if (!in.is_open()) throw rtl::EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
    std::string ext = LowerExtension(FileName);
    // The extensions .txt and .rtf decide by themselves; for other names the control's PlainText
    // does. SaveToFile follows the same rule.
    LoadFromStream(in, ext == ".txt" ? true : ext == ".rtf" ? false : FRichEdit->PlainText());
}

void TRichEditStrings::SaveToFile(const std::string& FileName) const {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) throw rtl::EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
    std::string ext = LowerExtension(FileName);
    SaveToStream(out, ext == ".txt" ? true : ext == ".rtf" ? false : FRichEdit->PlainText());
    // Closed by hand, because the destructor would keep a failure of the last write to itself.
    out.close();
    if (out.fail()) throw rtl::EStreamError("Failed to Save Stream");
}

}  // namespace ui
