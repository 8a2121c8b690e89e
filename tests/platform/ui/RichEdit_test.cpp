// The rich edit control: text and lines that keep the formatting around them, the selection in
// the memo's positions, character and paragraph attributes, search, rich text and plain text
// files, a new window that keeps everything, typing, and the links it finds in its text.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/ui/QtBridge.h"
#include "platform/ui/RichEdit.h"
#include "support/ScratchFolder.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// The form is made without an owner and held by the unique_ptr, while the control is created with
// the form as owner and parent, so Edit is only a borrowed pointer, valid as long as Form. The
// form is not shown here; tests that need focus, a visible window or scrolling call Form->Show()
// themselves.
struct Fixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TRichEdit* Edit;
    Fixture() {
        Form->SetClientSize(400, 300);
        Edit = rtl::Create<TRichEdit>(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(0, 0, 400, 300);
    }
    // Looked up on each call, not kept, so it follows the control's present widget. The cast gives
    // null if that widget is no QTextEdit.
    QTextEdit* View() { return qobject_cast<QTextEdit*>(WidgetOf(Edit)); }
};

// Selects Length characters from Start.
void Select(TCustomRichEdit* Edit, int Start, int Length) {
    // The start goes first because the length is counted from it as the control has placed it. In
    // "one\r\ntwo", a start of 4 lands on 3, and a length of 1 then ends at 4, which is pulled
    // back to 3 as well, so nothing is selected.
    Edit->SetSelStart(Start);
    Edit->SetSelLength(Length);
}

// The styles of the characters of one line, read back through the selection.
TFontStyles StyleAt(TCustomRichEdit* Edit, int Index) {
    // Reading a style moves the selection to Index, which also drops attributes set for an empty
    // selection. Tests that go on to insert at the caret must place it and set them again.
    Select(Edit, Index, 1);
    return Edit->SelAttributes()->Style();
}

// A file in a folder of the binary's own, which goes when the binary ends.
std::string TempFile(const std::string& Name) {
    // One folder is made on the first call and shared by all later ones, so tests must use
    // different names to keep out of each other's files.
    static const zelt::test::TScratchFolder folder("zelt-richedit");
    return (folder / Name).string();
}

// A stream that takes nothing.
class TBrokenBuffer : public std::streambuf {
protected:
    // No put area is set up, so each character written arrives here. Returning eof makes the
    // ostream set its badbit; by default it throws nothing, so the writer has to look at the
    // stream's state to notice the failure.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

}  // namespace

// ---- links

TEST(RichEditLinks, FindsWebAddressesWithoutTheSentenceAroundThem) {
    struct Case {
        const char* Text;
        std::vector<std::string> Links;
    };
    // Each row gives a text and the links expected in it, in order. An empty list means that the
    // text holds something close to a link, or nothing like one, and none may be reported.
    const Case cases[] = {
        {"Notes: https://help.ostrel.example/devhost", {"https://help.ostrel.example/devhost"}},
        {"see http://kv.example/a.", {"http://kv.example/a"}},
        {"HTTP://KV.EXAMPLE/X?A=1&B=2", {"HTTP://KV.EXAMPLE/X?A=1&B=2"}},
        {"ftp://files.kv.example/pub/", {"ftp://files.kv.example/pub/"}},
        {"write to mailto:desk@kv.example!", {"mailto:desk@kv.example"}},
        {"at www.kv.example, or", {"www.kv.example"}},
        {"(www.kv.example)", {"www.kv.example"}},                        // the bracket closes the remark
        {"http://kv.example/wiki/Ward_(east)", {"http://kv.example/wiki/Ward_(east)"}},
        {"\"http://kv.example/q\"", {"http://kv.example/q"}},
        {"two: www.a.example and http://b.example", {"www.a.example", "http://b.example"}},
        {"Ärzte: www.kv.example", {"www.kv.example"}},
        {"awww.kv.example", {}},               // inside a word
        {"user@www.kv.example", {}},
        {"http:// alone", {}},
        {"www. alone", {}},
        {"mailto:", {}},
        {"file:///etc/passwd", {}},             // only the web forms are links
        {"javascript:alert(1)", {}},
        {"plain text", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        const QString text = ToQ(c.Text);
        for (const TLinkRange& link : FindLinks(c.Text)) {
            // Link positions count characters, while QString is indexed in UTF-16 units, where a
            // character outside the basic plane takes two. The end is therefore converted as a
            // position of its own; adding Length to the converted start would fall short after
            // such a character.
            int a = CharsToUtf16(text, link.Start), b = CharsToUtf16(text, link.Start + link.Length);
            found.push_back(FromQ(text.mid(a, b - a)));
        }
        EXPECT_EQ(found, c.Links) << c.Text;
    }
    // positions count characters, not bytes
    ASSERT_EQ(FindLinks("Ärzte: www.kv.example").size(), 1u);
    // The Ä is one character but two bytes in UTF-8, so the link starts at 7 by characters and at
    // 8 by bytes.
    EXPECT_EQ(FindLinks("Ärzte: www.kv.example")[0].Start, 7);
}

// ---- text, lines and selection

TEST(RichEdit, TextKeepsLineBreaksAsCrLfAndLinesAsTheMemoHasThem) {
    struct Case {
        const char* Text;
        const char* Want;
        int Count;
    };
    // A lone LF, a lone CR and a CR LF pair each count as one break and read back as CR LF. A
    // break ends a line and does not open another: "one\r\ntwo\r\n" has two lines, the empty text
    // none, and the blank line between two breaks counts.
    const Case cases[] = {
        {"", "", 0},
        {"one", "one", 1},
        {"one\ntwo\rthree", "one\r\ntwo\r\nthree", 3},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n", 2},  // no line after the last break
        {"a\r\n\r\nb", "a\r\n\r\nb", 3},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.Edit->SetText(c.Text);
        EXPECT_EQ(f.Edit->Text(), c.Want) << c.Text;
        EXPECT_EQ(f.Edit->Lines()->Count(), c.Count) << c.Text;
    }
}

TEST(RichEdit, LineChangesKeepTheFormattingOfTheOtherLines) {
    Fixture f;
    int changes = 0;
    // The running count covers text changes only: two calls of Add make 2, the bold style adds
    // nothing, Insert and SetStrings make 4, and Delete makes 5.
    f.Edit->OnChange = [&](TObject*) { ++changes; };
    f.Edit->Lines()->Add("Subjective:");
    f.Edit->Lines()->Add("Objective:");
    EXPECT_EQ(f.Edit->Text(), "Subjective:\r\nObjective:\r\n");
    Select(f.Edit, 0, 11);
    f.Edit->SelAttributes()->SetStyle(fsBold);
    EXPECT_EQ(changes, 2) << "formatting is no change of the text";

    f.Edit->Lines()->Insert(1, "no complaints");
    f.Edit->Lines()->SetStrings(2, "O:");
    EXPECT_EQ(f.Edit->Text(), "Subjective:\r\nno complaints\r\nO:\r\n");
    EXPECT_EQ(StyleAt(f.Edit, 3), fsBold);
    // "Subjective:" and its break fill positions 0 to 12, so 14 lies in the inserted line. It must
    // be plain although the line before it is bold.
    EXPECT_EQ(StyleAt(f.Edit, 14), 0u);
    f.Edit->Lines()->Delete(1);
    EXPECT_EQ(f.Edit->Text(), "Subjective:\r\nO:\r\n");
    EXPECT_EQ(StyleAt(f.Edit, 0), fsBold);
    EXPECT_EQ(changes, 5);
    // Two lines are left, so 2 is the first index past the end. Reading there must throw, not
    // return an empty string.
    EXPECT_THROW(f.Edit->Lines()->Strings(2), rtl::Exception);
    EXPECT_THROW(f.Edit->Lines()->Insert(5, "x"), rtl::Exception);

    // a last line without a break: adding puts one before the new line, deleting takes it
    f.Edit->SetText("one\r\ntwo");
    f.Edit->Lines()->Add("three");
    EXPECT_EQ(f.Edit->Text(), "one\r\ntwo\r\nthree\r\n");
    f.Edit->SetText("one\r\ntwo");
    // The last line has no break of its own, so the one before it goes too; otherwise "one\r\n"
    // would be left.
    f.Edit->Lines()->Delete(1);
    EXPECT_EQ(f.Edit->Text(), "one");
    f.Edit->Lines()->Delete(0);
    EXPECT_EQ(f.Edit->Text(), "");
}

TEST(RichEdit, SelectionCountsLineBreaksAsTwoAndNeverSplitsOne) {
    struct Case {
        int Start, Length;
        int WantStart, WantLength;
        const char* Selected;
    };
    // In "one\r\ntwo" the CR stands at 3, the LF at 4, "two" at 5 to 7, and the end is 8. A
    // negative start becomes 0 and the length is counted from there, which is why -4 with length 2
    // selects "on".
    const Case cases[] = {
        {0, 3, 0, 3, "one"},
        {5, 3, 5, 3, "two"},
        {3, 2, 3, 2, "\r\n"},
        {4, 1, 3, 0, ""},          // a start between CR and LF goes before the CR
        {0, 4, 0, 3, "one"},       // so does an end
        {8, 10, 8, 0, ""},         // clipped at the end
        {-4, 2, 0, 2, "on"},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.Edit->SetText("one\r\ntwo");
        Select(f.Edit, c.Start, c.Length);
        EXPECT_EQ(f.Edit->SelStart(), c.WantStart) << c.Start << "+" << c.Length;
        EXPECT_EQ(f.Edit->SelLength(), c.WantLength) << c.Start << "+" << c.Length;
        EXPECT_EQ(f.Edit->SelText(), c.Selected) << c.Start << "+" << c.Length;
    }
}

TEST(RichEdit, SelectionChangesAreReportedOnceAndOnlyWhenTheyChange) {
    Fixture f;
    f.Edit->SetText("alpha beta");
    int selections = 0;
    f.Edit->OnSelectionChange = [&](TObject*) { ++selections; };
    f.Edit->SetSelStart(6);
    f.Edit->SetSelStart(6);
    f.Edit->SetSelLength(4);
    // The first SetSelStart counts, the repeated one does not since the caret is already at 6, and
    // SetSelLength makes it two.
    EXPECT_EQ(selections, 2);
    EXPECT_EQ(f.Edit->SelText(), "beta");
    f.Edit->SelectAll();
    EXPECT_EQ(f.Edit->SelText(), "alpha beta");
    EXPECT_EQ(selections, 3);
    // the window's selection is the control's, and the user's selection comes back to it
    QTextEdit* view = f.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textCursor().selectedText(), "alpha beta");
    // textCursor() returns a copy, so moving it changes nothing on screen until setTextCursor
    // hands it back. That call stands in for a selection made by the user: the anchor stays at 0
    // and the position goes to 5.
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    EXPECT_EQ(f.Edit->SelText(), "alpha");
    EXPECT_EQ(selections, 4);
}

TEST(RichEdit, ReplacedTextTakesTheFormattingOfTheSelectionsFirstCharacter) {
    Fixture f;
    f.Edit->SetText("BP normal today");
    Select(f.Edit, 3, 6);
    f.Edit->SelAttributes()->SetStyle(fsBold | fsItalic);
    f.Edit->SelAttributes()->SetColor(clRed);
    // The handler is attached after the text and its formatting are in place, so the count covers
    // the replacement alone. Removing the old words and inserting the new ones must be reported as
    // one change, not two.
    int changes = 0;
    f.Edit->OnChange = [&](TObject*) { ++changes; };
    f.Edit->SetSelText("HIGH\nrecheck");
    EXPECT_EQ(f.Edit->Text(), "BP HIGH\r\nrecheck today");
    EXPECT_EQ(changes, 1);
    // The new text starts at 3 and takes 4 positions for "HIGH", 2 for the break and 7 for
    // "recheck", so the caret ends at 3 + 13 = 16.
    EXPECT_EQ(f.Edit->SelStart(), 16);  // after the new text
    EXPECT_EQ(f.Edit->SelLength(), 0);
    // Position 10 lies in "recheck", behind the inserted break, so this checks that the format
    // carries over into the new paragraph. Position 17, checked below, is the "t" of "today",
    // which was never formatted.
    Select(f.Edit, 10, 1);
    EXPECT_EQ(f.Edit->SelAttributes()->Style(), fsBold | fsItalic);
    EXPECT_EQ(f.Edit->SelAttributes()->Color(), clRed);
    EXPECT_EQ(StyleAt(f.Edit, 17), 0u);
}

// New text in place of the whole text takes the default format: what stood there before, bold
// or coloured, leaves no trace on it; attributes set for the caret afterwards still apply.
TEST(RichEdit, NewTextTakesTheDefaultFormatNotTheFormerTextsFormat) {
    // One control serves all the cases on purpose: formatting left behind by one replacement would
    // show up in the next.
    Fixture f;
    struct Case {
        const char* Name;
        std::function<void(TRichEdit*)> Replace;
    };
    // Two of the cases put back exactly the text that is already there. They would fail if setting
    // an equal text were skipped as no change, since the bold red would then stay.
    const std::vector<Case> cases = {
        {"Text", [](TRichEdit* e) { e->SetText("Influenza vaccine\r\ngiven today"); }},
        {"Lines", [](TRichEdit* e) { e->Lines()->SetText("Influenza vaccine\r\ngiven today"); }},
        {"the same text", [](TRichEdit* e) { e->SetText("Clinical heading\r\nFall risk screened"); }},
        {"the same lines", [](TRichEdit* e) { e->Lines()->SetText("Clinical heading\r\nFall risk screened"); }},
        {"Clear and Add", [](TRichEdit* e) {
             e->Lines()->Clear();
             e->Lines()->Add("Influenza vaccine");
             e->Lines()->Add("given today");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        f.Edit->SetText("Clinical heading\r\nFall risk screened");
        // The text is 16 + 2 + 18 = 36 positions long, so this selects all of it, break included.
        Select(f.Edit, 0, 36);
        f.Edit->SelAttributes()->SetStyle(fsBold);
        f.Edit->SelAttributes()->SetColor(clRed);
        c.Replace(f.Edit);
        // These positions cover both lines and the place where the old first line ended. In the
        // cases that set the same text again, 16 is the CR: a selection of one there would end
        // between CR and LF, so it shrinks to nothing and the attributes at the caret are read.
        for (int at : {0, 5, 16, 19, 25}) {
            Select(f.Edit, at, 1);
            EXPECT_EQ(f.Edit->SelAttributes()->Style(), 0u) << "at " << at;
            EXPECT_EQ(f.Edit->SelAttributes()->Color(), clWindowText) << "at " << at;
        }
    }
    // the default format itself is what new text takes
    f.Edit->DefAttributes()->SetStyle(fsItalic);
    f.Edit->SetText("plain");
    // The length is clipped to the five characters of "plain". The bold set on them must give way
    // to the default italic when "again" replaces them.
    Select(f.Edit, 0, 36);
    f.Edit->SelAttributes()->SetStyle(fsBold);
    f.Edit->SetText("again");
    EXPECT_EQ(StyleAt(f.Edit, 2), fsItalic);
    // format set on the new text from then on stays on it
    Select(f.Edit, 0, 5);
    f.Edit->SelAttributes()->SetStyle(fsUnderline);
    // SetStyle replaces the whole set of styles and does not add to it: the italic taken from the
    // defaults is gone and only the underline is left.
    EXPECT_EQ(StyleAt(f.Edit, 3), fsUnderline);
}

// ---- attributes

TEST(RichEdit, SelectionAttributesReadBackAsSetAndFallBackToTheDefaults) {
    Fixture f;
    f.Edit->Font()->SetName("Tahoma");
    f.Edit->Font()->SetSize(8);
    f.Edit->SetText("Allergies: penicillin");
    Select(f.Edit, 11, 10);
    // The object describes whatever is selected at the moment of each call, not the selection it
    // was fetched for. The same pointer is used below after the selection has moved.
    TTextAttributes* attrs = f.Edit->SelAttributes();
    EXPECT_EQ(attrs->Name(), "Tahoma");
    EXPECT_EQ(attrs->Size(), 8);
    attrs->SetName("Courier New");
    attrs->SetSize(12);
    attrs->SetStyle(fsUnderline | fsStrikeOut);
    attrs->SetColor(clMaroon);
    attrs->SetPitch(fpFixed);
    attrs->SetCharset(ANSI_CHARSET);
    EXPECT_EQ(attrs->Name(), "Courier New");  // the name as given, though another family draws it
    EXPECT_EQ(attrs->Size(), 12);
    // Heights are pixels at 96 to the inch, negative for a character height: 12 points * 96 / 72 =
    // 16. The other way round, a height of -20 gives 20 * 72 / 96 = 15 points.
    EXPECT_EQ(attrs->Height(), -16);
    EXPECT_EQ(attrs->Style(), fsUnderline | fsStrikeOut);
    EXPECT_EQ(attrs->Color(), clMaroon);
    EXPECT_EQ(attrs->Pitch(), fpFixed);
    EXPECT_EQ(attrs->Charset(), ANSI_CHARSET);
    attrs->SetHeight(-20);
    EXPECT_EQ(attrs->Size(), 15);
    // the text before keeps the defaults
    Select(f.Edit, 0, 1);
    EXPECT_EQ(attrs->Name(), "Tahoma");
    EXPECT_EQ(attrs->Style(), 0u);
    EXPECT_EQ(attrs->Color(), clWindowText);
    EXPECT_TRUE(f.Edit->Modified());

    // a font takes them, and gives them
    Select(f.Edit, 12, 2);
    // The font carries the attributes from "penicillin" to "Allergies": it reads them from one
    // selection and, once the selection has moved, writes them to the other through the same
    // object. The size is 15 because of the height set above.
    TFont font;
    font.Assign(attrs);
    EXPECT_EQ(font.Name(), "Courier New");
    EXPECT_EQ(font.Color(), clMaroon);
    Select(f.Edit, 0, 9);
    attrs->Assign(&font);
    EXPECT_EQ(attrs->Name(), "Courier New");
    EXPECT_EQ(attrs->Size(), 15);
    // Attributes of a paragraph are no source for those of characters; the assignment must throw
    // and not pass silently.
    EXPECT_THROW(attrs->Assign(f.Edit->Paragraph()), rtl::Exception);
}

TEST(RichEdit, AttributesForAnEmptySelectionGoToWhatIsInsertedThere) {
    Fixture f;
    f.Edit->SetText("Plan: ");
    f.Edit->SetSelStart(6);
    f.Edit->SelAttributes()->SetStyle(fsBold);
    EXPECT_EQ(f.Edit->SelAttributes()->Style(), fsBold);
    EXPECT_EQ(StyleAt(f.Edit, 0), 0u) << "nothing was selected, so no text changed";
    // StyleAt has just moved the selection, which dropped the bold waiting at the caret, so the
    // caret and the style are set once more before inserting.
    f.Edit->SetSelStart(6);
    f.Edit->SelAttributes()->SetStyle(fsBold);
    f.Edit->SetSelText("admit");
    // "admit" takes up positions 6 to 10, so 8 lies inside the inserted word.
    EXPECT_EQ(StyleAt(f.Edit, 8), fsBold);
    // moving the caret forgets them
    f.Edit->SetSelStart(2);
    f.Edit->SelAttributes()->SetStyle(fsItalic);
    f.Edit->SetSelStart(0);
    f.Edit->SetSelText(">");
    EXPECT_EQ(StyleAt(f.Edit, 0), 0u);
}

TEST(RichEdit, DefaultAttributesFollowTheFontAndFormatTheTextWithoutItsOwn) {
    Fixture f;
    f.Edit->SetText("cream report");
    Select(f.Edit, 6, 6);
    // Only the size is given to "report", so only its size is independent of the font. Its name
    // still follows when the font changes below.
    f.Edit->SelAttributes()->SetSize(14);
    f.Edit->Font()->SetName("Courier New");
    f.Edit->Font()->SetSize(10);
    f.Edit->Font()->SetColor(clNavy);
    EXPECT_EQ(f.Edit->DefAttributes()->Name(), "Courier New");
    EXPECT_EQ(f.Edit->DefAttributes()->Size(), 10);
    EXPECT_EQ(f.Edit->DefAttributes()->Color(), clNavy);
    Select(f.Edit, 0, 1);
    EXPECT_EQ(f.Edit->SelAttributes()->Size(), 10);
    EXPECT_EQ(f.Edit->SelAttributes()->Color(), clNavy);
    Select(f.Edit, 7, 1);
    EXPECT_EQ(f.Edit->SelAttributes()->Size(), 14);  // its own size stays
    EXPECT_EQ(f.Edit->SelAttributes()->Name(), "Courier New");
    // The link runs one way: a change of Font reaches the default attributes, but a style set on
    // the default attributes is not written back to Font.
    f.Edit->DefAttributes()->SetStyle(fsItalic);
    EXPECT_EQ(f.Edit->DefAttributes()->Style(), fsItalic);
    EXPECT_EQ(f.Edit->Font()->Style(), 0u) << "the font is the control's own";
    // the widget draws the default text in the default font and colour
    QTextEdit* view = f.View();
    ASSERT_NE(view, nullptr);
    // The widget may draw another family than the one named, so the expected name goes through the
    // same mapping and is not compared with "Courier New" directly.
    EXPECT_EQ(view->document()->defaultFont().family(), ToQ(MappedFontFamily("Courier New")));
    EXPECT_EQ(view->palette().color(QPalette::Text), ToQColor(clNavy));
}

TEST(RichEdit, ParagraphAttributesApplyToEveryParagraphTheSelectionTouches) {
    Fixture f;
    f.Edit->SetText("Problems\r\nHypertension\r\nDiabetes\r\nPlan");
    // The lines start at 0, 10, 24 and 34. Selecting 12 to 26 touches the second and third only in
    // part, yet both must take the settings whole, while the first and last stay as they were.
    Select(f.Edit, 12, 14);  // from inside "Hypertension" into "Diabetes"
    TParaAttributes* para = f.Edit->Paragraph();
    para->SetAlignment(taCenter);
    para->SetNumbering(nsBullet);
    para->SetFirstIndent(18);
    para->SetLeftIndent(9);
    para->SetRightIndent(4);
    para->SetTabCount(2);
    para->SetTab(0, 36);
    para->SetTab(1, 72);
    for (int at : {10, 24}) {
        f.Edit->SetSelStart(at);
        EXPECT_EQ(para->Alignment(), taCenter) << at;
        EXPECT_EQ(para->Numbering(), nsBullet) << at;
        EXPECT_EQ(para->FirstIndent(), 18) << at;
        EXPECT_EQ(para->LeftIndent(), 9) << at;
        EXPECT_EQ(para->RightIndent(), 4) << at;
        EXPECT_EQ(para->TabCount(), 2) << at;
        EXPECT_EQ(para->Tab(1), 72) << at;
        // Only two tabs exist, so asking for a sixth gives 0 and does not throw.
        EXPECT_EQ(para->Tab(5), 0) << at;
    }
    for (int at : {0, 36}) {
        f.Edit->SetSelStart(at);
        EXPECT_EQ(para->Alignment(), taLeftJustify) << at;
        EXPECT_EQ(para->Numbering(), nsNone) << at;
        EXPECT_EQ(para->FirstIndent(), 0) << at;
        EXPECT_EQ(para->TabCount(), 0) << at;
    }
    // the first line sits at the first indent, the others further in by the left indent
    QTextBlock block = f.View()->document()->findBlockByNumber(1);
    ASSERT_TRUE(block.isValid());
    // The margin is the first and left indents together, 18 + 9 = 27 points, which is 36 pixels at
    // 96 to the inch. The first line is then drawn back by the left indent, 9 points or 12 pixels,
    // hence the negative text indent.
    EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 36.0);  // 27 points
    EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), -12.0);
    f.Edit->SetSelStart(12);
    para->SetNumbering(nsNone);
    EXPECT_EQ(para->Numbering(), nsNone);
    // Lowering the count drops tabs from the end: the one at 72 goes and the one at 36 stays.
    para->SetTabCount(1);
    EXPECT_EQ(para->TabCount(), 1);
    EXPECT_EQ(para->Tab(0), 36);
    f.Edit->SetSelStart(24);
    EXPECT_EQ(para->Numbering(), nsBullet) << "only the paragraph at the caret left the list";
}

// ---- search

TEST(RichEdit, FindTextSearchesTheRangeForWholeWordsAndCase) {
    Fixture f;
    // "Aspirin" stands at 0, "81 mg" at 8, the break at 13 and 14, "aspirin" at 15 to 21 and
    // "ASPIRINS" at 36. The expected results below are these positions.
    f.Edit->SetText("Aspirin 81 mg\r\naspirin allergy? no. ASPIRINS");
    struct Case {
        const char* Search;
        int Start, Length;
        TSearchTypes Options;
        int Want;
    };
    // A length of -1 searches to the end and a result of -1 means not found, as with an empty
    // search text or a start past the end. From 1, a length of 21 reaches 22, just past the
    // lower-case "aspirin"; a length of 20 cuts off its last letter and finds nothing.
    const Case cases[] = {
        {"aspirin", 0, -1, 0, 0},
        {"aspirin", 1, -1, 0, 15},            // the line break counts two
        {"aspirin", 0, -1, stMatchCase, 15},
        {"ASPIRIN", 16, -1, 0, 36},
        {"ASPIRIN", 16, -1, stWholeWord, -1},  // "ASPIRINS" is another word
        {"aspirin", 1, 21, 0, 15},
        {"aspirin", 1, 21, stMatchCase | stWholeWord, 15},
        {"aspirin", 1, 20, 0, -1},            // the match must lie wholly in the range
        {"81 mg\r\naspirin", 0, -1, 0, 8},
        {"81 mg\naspirin", 0, -1, 0, 8},       // any line break searches as CR LF
        {"", 0, -1, 0, -1},
        {"heparin", 0, -1, 0, -1},
        {"aspirin", 99, -1, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.Edit->FindText(c.Search, c.Start, c.Length, c.Options), c.Want)
            << c.Search << " from " << c.Start << " options " << c.Options;
}

// ---- files and streams

TEST(RichEdit, RichTextFilesKeepCharacterAndParagraphFormatting) {
    Fixture f;
    // Braces and the backslash are part of the syntax of rich text, and the accented letters and
    // the degree sign are not ASCII, so each has to be escaped on saving and restored on loading.
    // The lines start at 0, 17, 47 and 63.
    f.Edit->SetText("Chief complaint\r\nChest pain { left } \\ 2 days\r\nFièvre 38,5 °C\r\nfollow up");
    Select(f.Edit, 0, 15);
    f.Edit->SelAttributes()->SetStyle(fsBold | fsUnderline);
    f.Edit->SelAttributes()->SetSize(12);
    Select(f.Edit, 17, 10);
    f.Edit->SelAttributes()->SetColor(clRed);
    f.Edit->SelAttributes()->SetName("Courier New");
    f.Edit->Paragraph()->SetAlignment(taRightJustify);
    f.Edit->Paragraph()->SetFirstIndent(10);
    f.Edit->Paragraph()->SetLeftIndent(20);
    // No tab count is set beforehand; setting the first tab alone is enough to create it, as the
    // value read back below shows.
    f.Edit->Paragraph()->SetTab(0, 50);
    Select(f.Edit, 63, 1);
    f.Edit->Paragraph()->SetNumbering(nsBullet);
    const std::string text = f.Edit->Text();
    const std::string file = TempFile("note.rtf");
    f.Edit->Lines()->SaveToFile(file);

    Fixture g;
    g.Edit->Lines()->LoadFromFile(file);
    std::filesystem::remove(file);
    EXPECT_EQ(g.Edit->Text(), text);
    EXPECT_FALSE(g.Edit->Modified()) << "a file just loaded holds no change";
    Select(g.Edit, 3, 1);
    EXPECT_EQ(g.Edit->SelAttributes()->Style(), fsBold | fsUnderline);
    EXPECT_EQ(g.Edit->SelAttributes()->Size(), 12);
    Select(g.Edit, 20, 1);
    EXPECT_EQ(g.Edit->SelAttributes()->Color(), clRed);
    EXPECT_EQ(g.Edit->SelAttributes()->Name(), "Courier New");
    EXPECT_EQ(g.Edit->SelAttributes()->Style(), 0u);
    EXPECT_EQ(g.Edit->Paragraph()->Alignment(), taRightJustify);
    EXPECT_EQ(g.Edit->Paragraph()->FirstIndent(), 10);
    EXPECT_EQ(g.Edit->Paragraph()->LeftIndent(), 20);
    EXPECT_EQ(g.Edit->Paragraph()->Tab(0), 50);
    Select(g.Edit, 40, 1);
    EXPECT_EQ(g.Edit->SelAttributes()->Color(), clWindowText);  // past the coloured words
    g.Edit->SetSelStart(63);
    EXPECT_EQ(g.Edit->Paragraph()->Numbering(), nsBullet);
    // Position 50 lies in the third line, just before the bulleted one, so a bullet that spread to
    // its neighbour would be seen here.
    g.Edit->SetSelStart(50);
    EXPECT_EQ(g.Edit->Paragraph()->Numbering(), nsNone);
}

TEST(RichEdit, LoadingReadsRichTextOrTextAsThePlainTextSettingAndTheFileSay) {
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b bold}\\par caf\\'e9 \\u8364? end}";
    struct Case {
        const char* Name;
        std::string Content;
        bool PlainText;
        std::string Want;
        bool BoldAt6;
    };
    // The 8-bit row is no valid UTF-8; in Windows-1252 its bytes are ü, ß and €. Its literal is
    // split into pieces because a hex escape takes in every hex digit after it: unsplit, the "e"
    // would join \xDF and the "5" would join \x80.
    const Case cases[] = {
        {"rich text read as rich text", rtf, false, "plain bold\r\ncafé € end", true},
        {"rich text asked for as plain text", rtf, true, rtf, false},
        {"text where rich text was asked for", "line one\nline two", false, "line one\r\nline two", false},
        {"every line break as CR LF", "a\rb\r\nc\nd\r", true, "a\r\nb\r\nc\r\nd\r\n", false},
        {"8-bit text", std::string("Gr\xFC\xDF" "e \x80" "5"), true, "Grüße €5", false},
        {"a byte order mark", "\xEF\xBB\xBFok", true, "ok", false},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.Edit->SetPlainText(c.PlainText);
        std::istringstream in(c.Content);
        f.Edit->Lines()->LoadFromStream(in);
        EXPECT_EQ(f.Edit->Text(), c.Want) << c.Name;
        // "plain " is six characters long, so position 6 is where the bold begins in the rich text
        // case. The text "ok" is too short to have that position, so the style is not checked for
        // it.
        if (f.Edit->Text().size() > 6) {
            Select(f.Edit, 6, 1);
            EXPECT_EQ(f.Edit->SelAttributes()->Style() == fsBold, c.BoldAt6) << c.Name;
        }
    }
    // a lone CR at any place of a long text stays a line break
    std::string longText(70000, 'x');
    // Both breaks are the last byte of a 4096-byte stretch. A loader working in such blocks cannot
    // tell there whether an LF follows, and must neither lose the CR nor count it twice.
    longText[4095] = '\r';
    longText[8191] = '\r';
    Fixture f;
    std::istringstream in(longText);
    f.Edit->Lines()->LoadFromStream(in, true);
    EXPECT_EQ(f.Edit->Lines()->Count(), 3);
}

TEST(RichEdit, RichTextThatIsBrokenLoadsWhatItCanAndStaysInBounds) {
    struct Case {
        const char* Name;
        std::string Content;
        const char* Want;
    };
    const Case cases[] = {
        {"a group left open", "{\\rtf1 open {\\b bold", "open bold"},
        {"an empty document", "{\\rtf1}", ""},
        {"no hex after \\'", "{\\rtf1 a\\'zz b}", "azz b"},
        {"\\u without a number", "{\\rtf1 a\\u b}", "ab"},
        {"groups nested deep", "{\\rtf1 " + std::string(100000, '{') + "deep", "deep"},
        {"a closing brace too many", "{\\rtf1 one}} two", "one"},
        {"blanks before", "  \r\n{\\rtf1 fine}", "fine"},
        {"unknown destinations skipped", "{\\rtf1{\\*\\generator X;}{\\info{\\title T}}text}", "text"},
        {"a field's result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}}", "shown"},
        {"no rich text at all", "\\rtf1 not a group", "\\rtf1 not a group"},
    };
    for (const auto& c : cases) {
        Fixture f;
        std::istringstream in(c.Content);
        f.Edit->Lines()->LoadFromStream(in);
        EXPECT_EQ(f.Edit->Text(), c.Want) << c.Name;
    }
    // sizes and measures past the platform's limits are held to them
    Fixture f;
    std::istringstream in("{\\rtf1\\li99999999\\tx99999999\\fs99999999 huge}");
    f.Edit->Lines()->LoadFromStream(in);
    EXPECT_EQ(f.Edit->Text(), "huge");
    // \li alone moves the first line as well as the others, so it comes back as the first indent.
    // The bound is 22 inches of 72 points, 1584 points.
    EXPECT_LE(f.Edit->Paragraph()->FirstIndent(), 22 * 72);
    EXPECT_LE(f.Edit->Paragraph()->Tab(0), 22 * 72);
    Select(f.Edit, 0, 1);
    EXPECT_LE(f.Edit->SelAttributes()->Size(), 1638);
}

TEST(RichEdit, FileExtensionsChooseTheFormatAndFailuresAreReported) {
    Fixture f;
    f.Edit->SetText("BP 120/80");
    Select(f.Edit, 0, 2);
    f.Edit->SelAttributes()->SetStyle(fsBold);
    const std::string txt = TempFile("vitals.txt"), rtf = TempFile("vitals.rtf"), other = TempFile("vitals.note");
    f.Edit->Lines()->SaveToFile(txt);
    f.Edit->Lines()->SaveToFile(rtf);
    f.Edit->Lines()->SaveToFile(other);  // neither: rich unless PlainText
    // Opened in binary so that the bytes are compared as they were written, with no translation of
    // line ends.
    auto content = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(content(txt), "BP 120/80");
    // Searching backwards from position 0 can match only at 0, so this asks whether the content
    // starts with the rich text header.
    EXPECT_EQ(content(rtf).rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(content(other).rfind("{\\rtf1", 0), 0u);
    f.Edit->SetPlainText(true);
    f.Edit->Lines()->SaveToFile(other);
    EXPECT_EQ(content(other), "BP 120/80");
    f.Edit->SetPlainText(false);
    // The bold set at the start is still in the control, so finding it gone afterwards shows that
    // the .txt file was read without formatting although PlainText is off.
    f.Edit->Lines()->LoadFromFile(txt);  // plain text whatever PlainText says
    EXPECT_EQ(StyleAt(f.Edit, 0), 0u);
    for (const auto& path : {txt, rtf, other}) std::filesystem::remove(path);

    EXPECT_THROW(f.Edit->Lines()->LoadFromFile(TempFile("missing.rtf")), rtl::EFOpenError);
    EXPECT_THROW(f.Edit->Lines()->SaveToFile("/nonexistent-folder/x.rtf"), rtl::EFCreateError);
    TBrokenBuffer broken;
    std::ostream out(&broken);
    // The exception is caught by hand because its message is checked too, which EXPECT_THROW does
    // not do. The failure line runs only if nothing was thrown.
    try {
        f.Edit->Lines()->SaveToStream(out);
        ADD_FAILURE() << "a stream that takes nothing was reported as saved";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Failed to Save Stream");
    }
    std::istringstream in("{\\rtf1 lost}");
    // The stream holds a good document but is marked as failed before the first read. Without a
    // look at its state, the failure would pass for an empty document and wipe the text.
    in.setstate(std::ios::badbit);
    try {
        f.Edit->Lines()->LoadFromStream(in);
        ADD_FAILURE() << "a stream that cannot be read was reported as loaded";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Failed to Load Stream");
    }
    EXPECT_EQ(f.Edit->Text(), "BP 120/80") << "a failed load keeps the text";
}

// ---- a new window

namespace {

// The first using takes over the constructors, so rtl::Create can build this class like its base;
// the second makes RecreateWnd callable from the test.
class TRecreatableRichEdit : public TRichEdit {
public:
    using TRichEdit::TRichEdit;
    using TCustomRichEdit::RecreateWnd;
};

}  // namespace

TEST(RichEdit, ANewWindowKeepsTextFormattingPlainTextAndModifiedButNotTheSelection) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    auto* edit = rtl::Create<TRecreatableRichEdit>(form.get());
    edit->SetParent(form.get());
    form->Show();
    edit->SetText("Hold metformin\r\nbefore contrast");
    Select(edit, 5, 9);
    edit->SelAttributes()->SetStyle(fsBold);
    // The plain text setting governs files and streams, not the carrying over to a new window: the
    // bold must survive although the setting is on.
    edit->SetPlainText(true);
    // Setting the style marked the control as modified, so the flag is cleared last. Otherwise the
    // check after the new window could not tell a kept flag from one set by restoring the text.
    edit->SetModified(false);
    HWND before = edit->Handle();
    edit->RecreateWnd();
    EXPECT_NE(edit->Handle(), before);
    EXPECT_EQ(edit->Text(), "Hold metformin\r\nbefore contrast");
    EXPECT_TRUE(edit->PlainText());
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(StyleAt(edit, 6), fsBold);
    // The widget is looked up only now, since a pointer taken before RecreateWnd would belong to
    // the old window. Qt separates paragraphs with a single LF, hence the different text expected
    // from it.
    auto* view = qobject_cast<QTextEdit*>(WidgetOf(edit));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->toPlainText(), "Hold metformin\nbefore contrast");
    EXPECT_TRUE(view->isVisible());
}

// ---- the window

TEST(RichEdit, TypingChangesTheTextAndShiftEnterBreaksTheLineToo) {
    Fixture f;
    int changes = 0, selections = 0;
    // The caret must already fit the text when OnChange runs. A caret moved ahead of the text it
    // belongs to would lie past the end here.
    f.Edit->OnChange = [&](TObject*) {
        ++changes;
        EXPECT_LE(f.Edit->SelStart(), rtl::Utf8Length(f.Edit->Text())) << "the caret is in the text OnChange sees";
    };
    f.Edit->OnSelectionChange = [&](TObject*) { ++selections; };
    f.Form->Show();
    f.Edit->SetFocus();
    test::TypeText(f.Edit, "ab");
    test::PressKey(f.Edit, VK_RETURN, ssShift);
    test::TypeText(f.Edit, "c");
    // Qt's text edit answers Shift+Enter with a line separator inside the paragraph, not a new
    // paragraph. The control must still report it as CR LF and count two lines, so the caret
    // stands at 2 + 2 + 1 = 5.
    EXPECT_EQ(f.Edit->Text(), "ab\r\nc");
    EXPECT_EQ(f.Edit->SelStart(), 5);
    EXPECT_EQ(f.Edit->Lines()->Count(), 2);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(selections, 4) << "every key typed moved the caret";
    EXPECT_TRUE(f.Edit->Modified());

    // no more than MaxLength characters are typed or pasted; code may set more
    f.Edit->SetMaxLength(7);
    test::TypeText(f.Edit, "defg");
    EXPECT_EQ(f.Edit->Text(), "ab\r\ncde");
    QApplication::clipboard()->setText("xyz");
    f.Edit->SetSelStart(0);
    f.View()->paste();
    EXPECT_EQ(f.Edit->Text(), "ab\r\ncde");
    // The text is full, so the paste at the bare caret did nothing. Replacing two selected
    // characters frees two places, and "xyz" is cut to "xy" and not refused as a whole.
    f.Edit->SetSelLength(2);
    f.View()->paste();
    EXPECT_EQ(f.Edit->Text(), "xy\r\ncde");
    f.Edit->SetText("longer than seven");
    EXPECT_EQ(f.Edit->Text(), "longer than seven");

    // The 17 characters now in the control are more than the limit of 7, so the limit is dropped
    // first; otherwise the refused key could be due to it and not to the read-only setting.
    f.Edit->SetMaxLength(0);
    f.Edit->SetReadOnly(true);
    test::TypeText(f.Edit, "q");
    EXPECT_EQ(f.Edit->Text(), "longer than seven");
}

TEST(RichEdit, ScrollBarsShowAsAskedAndHiddenOnesOnlyWhenNeeded) {
    struct Case {
        TScrollStyle Bars;
        bool Hide;
        Qt::ScrollBarPolicy Horizontal, Vertical;
    };
    // A bar that was not asked for stays off whatever Hide says. For one that was, Hide chooses
    // between showing it when needed and showing it at all times: ssHorizontal with Hide off gives
    // a horizontal bar that is constantly there and no vertical one.
    const Case cases[] = {
        {ssNone, true, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
        {ssVertical, true, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded},
        {ssBoth, true, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded},
        {ssHorizontal, false, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff},
        {ssBoth, false, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.Edit->SetScrollBars(c.Bars);
        f.Edit->SetHideScrollBars(c.Hide);
        EXPECT_EQ(f.View()->horizontalScrollBarPolicy(), c.Horizontal) << c.Bars << c.Hide;
        EXPECT_EQ(f.View()->verticalScrollBarPolicy(), c.Vertical) << c.Bars << c.Hide;
    }
    Fixture f;
    EXPECT_TRUE(f.Edit->HideScrollBars());
    EXPECT_TRUE(f.Edit->HideSelection());
    f.Edit->SetWordWrap(false);
    EXPECT_EQ(f.View()->lineWrapMode(), QTextEdit::NoWrap);
    // a hidden selection draws as the text while the control has no focus
    EXPECT_EQ(f.View()->palette().color(QPalette::Inactive, QPalette::Highlight), ToQColor(f.Edit->Color()));
    f.Edit->SetHideSelection(false);
    EXPECT_NE(f.View()->palette().color(QPalette::Inactive, QPalette::Highlight), ToQColor(f.Edit->Color()));
}

// ---- links in the window

namespace {

class TLinkRichEdit : public TRichEdit {
public:
    using TRichEdit::TRichEdit;
    std::vector<TENLink> Notices;
    TCursor LinkCursor = crHandPoint;
    // Hides the base class's Handle(), so on this class edit->Handle is this flag and not the
    // window handle.
    bool Handle = true;

protected:
    // The notice comes by reference and is answered in place through Cursor and Handled. The copy
    // is stored before the answers are written, so Notices holds what the control sent.
    void LinkNotify(TENLink& Link) override {
        Notices.push_back(Link);
        if (Link.Msg == WM_SETCURSOR) Link.Cursor = LinkCursor;
        if (Link.Msg == WM_LBUTTONDOWN) Link.Handled = Handle;
    }
};

// Whether the layout draws the characters Start .. Start + Length of the first block underlined.
bool ShownAsLink(QTextEdit* View, int Start, int Length) {
    QTextBlock block = View->document()->firstBlock();
    // Links are looked for in the formats laid over the layout for display, not in the character
    // formats of the document, which would count as formatting of the text. The range must match
    // exactly; a link drawn in two pieces would not be found.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.start == Start && range.length == Length && range.format.fontUnderline()) return true;
    return false;
}

}  // namespace

TEST(RichEditLinks, DetectionShowsLinksAndReportsTheMouseOverThem) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(400, 200);
    auto* edit = rtl::Create<TLinkRichEdit>(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(0, 0, 400, 200);
    edit->SetReadOnly(true);
    edit->SetText("Notes: www.kv.example here");
    form->Show();
    auto* view = qobject_cast<QTextEdit*>(WidgetOf(edit));
    ASSERT_NE(view, nullptr);
    // Character 9 is the third "w" of the link, which covers 7 to 20. The shift of a few pixels
    // takes the point off the character's corner and into its cell.
    TPoint onLink = edit->PosFromChar(9);
    onLink.X += 2;
    onLink.Y += 4;
    EXPECT_FALSE(ShownAsLink(view, 7, 14));
    EXPECT_EQ(edit->LinkAt(onLink).Length, 0) << "without detection the text is plain";

    edit->SetAutoURLDetect(true);
    EXPECT_TRUE(ShownAsLink(view, 7, 14));
    TLinkRange link = edit->LinkAt(onLink);
    EXPECT_EQ(link.Start, 7);
    EXPECT_EQ(link.Length, 14);
    TPoint onText = edit->PosFromChar(2);
    onText.Y += 4;
    EXPECT_EQ(edit->LinkAt(onText).Length, 0);
    EXPECT_EQ(edit->CharFromPos(onText), 2);

    test::MouseMove(edit, onLink.X, onLink.Y);
    ASSERT_GE(edit->Notices.size(), 2u);
    // The cursor is asked for before the move is reported, and the handler's crHandPoint must end
    // up on the viewport. Moving on to the plain text has to take the hand away again.
    EXPECT_EQ(edit->Notices[0].Msg, WM_SETCURSOR);
    EXPECT_EQ(edit->Notices[1].Msg, WM_MOUSEMOVE);
    EXPECT_EQ(edit->Notices[0].Start, 7);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    test::MouseMove(edit, onText.X, onText.Y);
    EXPECT_NE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);

    // a press the handler takes leaves the selection to it; one it leaves moves the caret
    edit->Notices.clear();
    // With the caret at 0, away from the link, a press that reached the editor would show as a
    // changed SelStart. The same press is made twice, first with the handler taking it and then
    // with it declining.
    edit->SetSelStart(0);
    test::MouseDown(edit, onLink.X, onLink.Y);
    test::MouseUp(edit, onLink.X, onLink.Y);
    ASSERT_FALSE(edit->Notices.empty());
    EXPECT_EQ(edit->Notices[0].Msg, WM_LBUTTONDOWN);
    EXPECT_EQ(edit->SelStart(), 0);
    edit->Handle = false;
    test::MouseDown(edit, onLink.X, onLink.Y);
    test::MouseUp(edit, onLink.X, onLink.Y);
    EXPECT_NE(edit->SelStart(), 0);

    edit->SetAutoURLDetect(false);
    EXPECT_FALSE(ShownAsLink(view, 7, 14));
    edit->Notices.clear();
    test::MouseMove(edit, onLink.X, onLink.Y);
    EXPECT_TRUE(edit->Notices.empty());
    EXPECT_EQ(edit->Text(), "Notes: www.kv.example here") << "links are only shown: the text is as it was";
}

// Sideways scrolling counts in the text's average character width and leaves the lines alone.
TEST(RichEditScroll, SidewaysByCharacters) {
    Fixture f;
    // Wrapped lines would leave nothing to scroll sideways. The 40 lines of 400 characters are far
    // larger than the 400 by 300 control in both directions, so the scrolling asked for below is
    // not cut short by the end of the range.
    f.Edit->SetWordWrap(false);
    f.Edit->SetScrollBars(ssBoth);
    std::string text;
    for (int i = 0; i < 40; ++i) text += std::string(400, 'w') + "\r\n";
    f.Edit->Lines()->SetText(text);
    f.Form->Show();
    f.Edit->LineScroll(3);
    const int top = f.View()->verticalScrollBar()->value();
    const int width = QFontMetrics(f.View()->document()->defaultFont()).averageCharWidth();
    // With a width of 0, the expected values below would be 0 too and prove nothing.
    ASSERT_GT(width, 0);
    f.Edit->LineScroll(0, 20);
    EXPECT_EQ(f.View()->horizontalScrollBar()->value(), 20 * width);
    EXPECT_EQ(f.View()->verticalScrollBar()->value(), top);
    EXPECT_EQ(f.Edit->FirstVisibleLine(), 3);
    // Both arguments are relative: one line down from 3 gives 4, and five characters back from 20
    // leaves 15. The jump of -1000 further down stops at 0.
    f.Edit->LineScroll(1, -5);
    EXPECT_EQ(f.View()->horizontalScrollBar()->value(), 15 * width);
    EXPECT_EQ(f.Edit->FirstVisibleLine(), 4);
    f.Edit->LineScroll(0, -1000);
    EXPECT_EQ(f.View()->horizontalScrollBar()->value(), 0);
}

TEST(RichEdit, CtrlASelectsTheWholeTextAlsoWhenReadOnly) {
    // a shown note is read-only: its text is selected whole for copying as in any edit box
    for (bool readOnly : {false, true}) {
        Fixture f;
        f.Edit->SetText("alpha beta\ngamma");
        f.Edit->SetReadOnly(readOnly);
        // The caret starts inside the first word with nothing selected, so the whole text can only
        // come from the key, and the selection has to reach back before the caret as well as on to
        // the end.
        f.Edit->SetSelStart(2);
        test::PressKey(f.Edit, 'A', ssCtrl);
        EXPECT_EQ(f.Edit->SelText(), "alpha beta\r\ngamma") << (readOnly ? "read-only" : "editable");
    }
}
