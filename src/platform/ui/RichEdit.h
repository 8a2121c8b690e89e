// The rich edit control: formatted text with character and paragraph attributes, lines that keep
// the formatting around them, search, rich text and plain text files, and web addresses found in
// the text shown as links.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/StdCtrls.h"

namespace ui {

class TCustomRichEdit;
struct TRichEditState;

enum TAttributeType { atSelected, atDefaultText };

// Character formatting: of the selection (for an empty selection, what is typed at the caret
// next), or of the control's default text, which the control's Font sets.
class TTextAttributes : public rtl::TPersistent {
public:
    TTextAttributes(TCustomRichEdit* RichEdit, TAttributeType AttributeType);
    // From a TFont or other attributes; a TFont takes them with its Assign.
    void Assign(const rtl::TPersistent* Source) override;

    // The font's name as given ("Courier New"); the installed family it maps to draws it.
    std::string Name() const;
    void SetName(const std::string& Value);
    // Points at 96 pixels per inch.
    int Size() const;
    void SetSize(int Value);
    // As TFont's: negative is the character height in pixels.
    int Height() const;
    void SetHeight(int Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch Value);
    // Kept with the text; text is Unicode here, so it picks no glyphs.
    TFontCharset Charset() const;
    void SetCharset(TFontCharset Value);
    // The background behind the characters (the character format's back colour); clNone where
    // the text has none.
    TColor BackColor() const;
    void SetBackColor(TColor Value);

protected:
    void AssignTo(rtl::TPersistent* Dest) const override;

private:
    TCustomRichEdit* FRichEdit;
    TAttributeType FType;
};

enum TNumberingStyle { nsNone, nsBullet };

// Paragraph formatting of the paragraphs the selection touches (read from the first). Indents
// and tab stops are in points: FirstIndent places a paragraph's first line, LeftIndent the lines
// after it relative to the first, RightIndent keeps text from the right edge.
class TParaAttributes : public rtl::TPersistent {
public:
    explicit TParaAttributes(TCustomRichEdit* RichEdit);
    void Assign(const rtl::TPersistent* Source) override;

    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    TNumberingStyle Numbering() const;
    void SetNumbering(TNumberingStyle Value);
    int FirstIndent() const;
    void SetFirstIndent(int Value);
    int LeftIndent() const;
    void SetLeftIndent(int Value);
    int RightIndent() const;
    void SetRightIndent(int Value);
    // At most MaxTabStops; a stop beyond TabCount reads 0.
    int TabCount() const;
    void SetTabCount(int Value);
    int Tab(int Index) const;
    void SetTab(int Index, int Value);

    static constexpr int MaxTabStops = 32;

private:
    TCustomRichEdit* FRichEdit;
};

// A rich edit's lines: changing one line keeps the formatting of the others. Files and streams
// hold rich text or plain text: a file's extension chooses (".rtf" rich, ".txt" plain), else the
// control's PlainText.
class TRichEditStrings : public rtl::TStrings {
public:
    explicit TRichEditStrings(TCustomRichEdit* RichEdit) : FRichEdit(RichEdit) {}
    std::string Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void SetText(const std::string& Value) override;

    // Reads rich text unless PlainText, falling back to plain text when the content is no rich
    // text; raises "Failed to Load Stream" when the stream cannot be read.
    void LoadFromStream(std::istream& Stream);
    void LoadFromStream(std::istream& Stream, bool PlainText);
    // Raises "Failed to Save Stream" when the stream takes no more.
    void SaveToStream(std::ostream& Stream) const;
    void SaveToStream(std::ostream& Stream, bool PlainText) const;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TCustomRichEdit* FRichEdit;
};

// A web address the control found in its text, in characters.
struct TLinkRange {
    int Start = 0;
    int Length = 0;
};
// The web addresses in the text: http://, https://, ftp://, mailto: and www. forms, without the
// punctuation that ends a sentence around them. Positions count characters.
std::vector<TLinkRange> FindLinks(const std::string& Text);

// A mouse message over a link the control shows. A handler may set Cursor (shown while the mouse
// stays on the link) and Handled (the control does nothing more with the message).
struct TENLink {
    UINT Msg = 0;  // WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN ...
    TShiftState Shift = 0;
    int Start = 0;
    int Length = 0;
    TCursor Cursor = crDefault;
    bool Handled = false;
};
inline constexpr UINT WM_SETCURSOR = 0x0020;

enum TSearchType : unsigned { stWholeWord = 1, stMatchCase = 2 };

class TCustomRichEdit;
// The size the laid-out text asks for, in client pixels from the text area's top left.
using TRichEditResizeEvent = std::function<void(TObject* Sender, const TRect& Rect)>;
using TSearchTypes = unsigned;

// Positions count characters of Text, where a line break is CR LF and counts two, as in the memo;
// a position never falls between the two.
class TCustomRichEdit : public TMemo {
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;

    std::string Text() const override;
    // Plain text: the formatting goes; OnChange when the text differs.
    void SetText(const std::string& Value) override;
    TRichEditStrings* Lines() const override { return FRichLines.get(); }

    int SelStart() const override;
    void SetSelStart(int Value) override;
    int SelLength() const override;
    void SetSelLength(int Value) override;
    std::string SelText() const override;
    // The new text takes the formatting of the selection's first character (or of the caret).
    void SetSelText(const std::string& Value) override;
    void SelectAll() override;
    // The document keeps the history, with or without a window.
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;
    TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
    void SetSelAttributes(const TTextAttributes* Value) { FSelAttributes->Assign(Value); }
    TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
    void SetDefAttributes(const TTextAttributes* Value) { FDefAttributes->Assign(Value); }
    TParaAttributes* Paragraph() const { return FParagraph.get(); }

    // Whether Lines load and save plain text rather than rich text.
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }
    // Scroll bars show only when the text needs them (on: the default), or always.
    bool HideScrollBars() const { return FHideScrollBars; }
    void SetHideScrollBars(bool Value);
    // The selection shows only while the control has the focus (on: the default).
    void SetHideSelection(bool Value) override;
    void SetReadOnly(bool Value) override;
    void SetWordWrap(bool Value) override;
    void SetScrollBars(TScrollStyle Value) override;
    void SetAlignment(TAlignment Value) override;

    // The first match of SearchStr that lies wholly within StartPos .. StartPos + Length (to the
    // end for a negative Length), or -1. Without stMatchCase, case is ignored.
    int FindText(const std::string& SearchStr, int StartPos, int Length, TSearchTypes Options) const;

    // Web addresses in the text shown as links, with link notices for the mouse over them.
    bool AutoURLDetect() const { return FAutoURLDetect; }
    void SetAutoURLDetect(bool Value);
    // The link shown at a point of the client area; Length 0 when there is none.
    TLinkRange LinkAt(const TPoint& Point) const;
    // The character at (or nearest to) a point of the client area, and where a character is
    // drawn (its top left); both need the window.
    int CharFromPos(const TPoint& Point) const;
    TPoint PosFromChar(int Index) const;

    // Marks: ranges shown in a font style and, when UseColor, a background colour over the text,
    // without changing the document (no change event, no undo step, Modified untouched).
    void AddMark(int Start, int Length, TFontStyles Style, TColor Color, bool UseColor);
    void ClearMarks();
    int MarkCount() const { return static_cast<int>(FMarks.size()); }
    // The laid-out lines: the first one shown, the line of a character, scrolling by lines and
    // sideways by characters (the text's average character width). Without a window every line is
    // one paragraph and nothing scrolls.
    int FirstVisibleLine() const;
    int LineFromChar(int Index) const;
    void LineScroll(int Lines, int Chars = 0);

    TNotifyEvent OnSelectionChange;
    // The text's laid-out size changed (typing, a font, a new width): it comes after the change,
    // once the layout is done, with the width and height the text now takes.
    TRichEditResizeEvent OnResizeRequest;

protected:
    friend class TTextAttributes;
    friend class TParaAttributes;
    friend class TRichEditStrings;
    friend class TRichEditView;
    friend struct TRichEditState;

    virtual void SelectionChange();
    virtual void RequestSize(const TRect& Rect);
    // A mouse message over a link (when AutoURLDetect is on).
    virtual void LinkNotify(TENLink& Link);
    // Destroys the window and makes a new one, keeping the text with its formatting, PlainText
    // and Modified; the selection starts again at the beginning.
    void RecreateWnd();

    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void DestroyView() override;
    // With a window: the window's own copy (its usual formats), cut and paste.
    void DefaultCopy() override;
    void DefaultCut() override;
    void DefaultPaste() override;
    void UpdateViewText() override;
    void ApplyViewFont() override;
    void ApplyViewColors() override;
    void FontChanged() override;

    // Replaces Length characters at Start with Value (line breaks become CR LF), keeping the
    // formatting of the text around; the caret goes after the new text.
    void ReplaceRange(int Start, int Length, const std::string& Value);
    std::unique_ptr<TRichEditState> FState;

private:
    void SetSelection(int Start, int Length, bool FromView);
    void SyncFromDocument();
    void DefaultAttributesChanged();
    void UpdateScrollBarsView();

    std::unique_ptr<TRichEditStrings> FRichLines;
    std::unique_ptr<TTextAttributes> FSelAttributes;
    std::unique_ptr<TTextAttributes> FDefAttributes;
    std::unique_ptr<TParaAttributes> FParagraph;
    bool FPlainText = false;
    bool FHideScrollBars = true;
    bool FAutoURLDetect = false;
    bool FDefaultPasting = false;
    struct TMark {
        int Start, Length;
        TFontStyles Style;
        TColor Color;
        bool UseColor;
    };
    std::vector<TMark> FMarks;
    void ApplyMarks();
};

class TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
};

}  // namespace ui
