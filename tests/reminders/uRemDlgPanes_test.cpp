// The reminder dialog's panes: lines written over what a pane shows come out as if the pane had
// been written whole, text and bold alike, wherever the lines changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "reminders/uRemDlgPanes.h"

namespace zelt::test {
namespace {

// Two read-only panes on one form, one above the other. A test brings Updated to its final lines
// in steps and writes the same lines to Whole in one go, so Whole shows what Updated must look
// like. The panes are created with Form as their owner and nothing here deletes them, so the raw
// pointers are good only as long as Form lives.
struct Panes {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    ui::TRichEdit* Updated;
    ui::TRichEdit* Whole;
    Panes() {
        Form->SetClientSize(400, 300);
        Updated = Add(0);
        Whole = Add(150);
        // The returned handle is dropped: the call is made for its effect, and it comes after both
        // panes have been given their parent and place.
        Form->Handle();
    }
    ui::TRichEdit* Add(int Top) {
        auto* pane = rtl::Create<ui::TRichEdit>(Form.get());
        pane->SetParent(Form.get());
        // Tops of 0 and 150 with a height of 150 fill the 300 of the client area without overlap.
        pane->SetBounds(0, Top, 400, 150);
        pane->SetReadOnly(true);
        return pane;
    }
};

// Whether each character of the pane is bold.
std::vector<bool> BoldOf(ui::TRichEdit* Pane) {
    std::vector<bool> bold;
    // Counted in characters, not bytes, because the selection below moves by character: an
    // accented e is two bytes in UTF-8 but one position. The carriage return and the line feed
    // count as one position each.
    const int count = rtl::Utf8Length(Pane->Text());
    for (int i = 0; i < count; ++i) {
        Pane->SetSelStart(i);
        // One character at a time, so that the style read back is that character's own and not a
        // mix over a longer selection.
        Pane->SetSelLength(1);
        bold.push_back((Pane->SelAttributes()->Style() & ui::fsBold) != 0);
    }
    Pane->SetSelLength(0);
    return bold;
}

// The text a pane is expected to hold: breaks stand between lines and none follows the last. An
// empty list gives an empty string.
std::string Joined(const TPaneLines& Lines) {
    std::string text;
    for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "\r\n" : "") + Lines[i].first;
    return text;
}

TEST(ReminderDialogPanes, ChangedLinesComeOutAsAPaneWrittenWhole) {
    // Two bold lines stand together and a plain one parts them from the last bold line, so the
    // cases can make bold runs split, shrink and meet.
    const TPaneLines base = {{"Heading", false}, {"First line", true}, {"Second line", true},
                             {"Third line", false}, {"Fourth line", true}};
    struct Case {
        const char* what;
        TPaneLines after;
    };
    const Case cases[] = {
        {"a middle line changed", {{"Heading", false}, {"First line", true}, {"Other text", true},
                                   {"Third line", false}, {"Fourth line", true}}},
        {"a line put in", {{"Heading", false}, {"First line", true}, {"New", false}, {"Second line", true},
                           {"Third line", false}, {"Fourth line", true}}},
        {"a middle line gone", {{"Heading", false}, {"First line", true}, {"Third line", false},
                                {"Fourth line", true}}},
        {"two middle lines gone, the bold ones meeting",
         {{"Heading", false}, {"First line", true}, {"Fourth line", true}}},
        {"lines added at the end", {{"Heading", false}, {"First line", true}, {"Second line", true},
                                    {"Third line", false}, {"Fourth line", true}, {"Fifth", true},
                                    {"Sixth", false}}},
        {"the last lines gone", {{"Heading", false}, {"First line", true}}},
        {"a line put first", {{"Before", true}, {"Heading", false}, {"First line", true},
                              {"Second line", true}, {"Third line", false}, {"Fourth line", true}}},
        {"the first line gone", {{"First line", true}, {"Second line", true}, {"Third line", false},
                                 {"Fourth line", true}}},
        {"only the bold changed", {{"Heading", false}, {"First line", true}, {"Second line", false},
                                   {"Third line", true}, {"Fourth line", true}}},
        {"an empty line between", {{"Heading", false}, {"First line", true}, {"", true},
                                   {"Second line", true}, {"Third line", false}, {"Fourth line", true}}},
        {"text beyond ASCII", {{"Heading", false}, {"Caf\xc3\xa9 \xe2\x80\x94 line", true},
                               {"Second line", true}, {"Third line", false}, {"Fourth line", true}}},
        {"every line other", {{"A", true}, {"B", false}}},
        {"nothing left", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panes panes;
        // SetPaneLines takes the list of shown lines by reference and leaves the lines it wrote in
        // it. Updated needs the same list in both calls; Whole has its own, still empty, so it is
        // written from nothing.
        TPaneLines shown, wholeShown;
        SetPaneLines(panes.Updated, base, shown);
        SetPaneLines(panes.Updated, c.after, shown);
        SetPaneLines(panes.Whole, c.after, wholeShown);
        EXPECT_EQ(panes.Updated->Text(), Joined(c.after));
        EXPECT_EQ(panes.Whole->Text(), Joined(c.after));
        EXPECT_EQ(BoldOf(panes.Updated), BoldOf(panes.Whole));
        EXPECT_EQ(shown, c.after);
        // each line's own characters as marked
        const std::vector<bool> bold = BoldOf(panes.Updated);
        size_t at = 0;
        for (const auto& [text, marked] : c.after) {
            const size_t length = static_cast<size_t>(rtl::Utf8Length(text));
            // The check against bold.size() keeps a pane that came out too short from being read
            // past its end; the text comparison above has reported it by then.
            for (size_t i = at; i < at + length && i < bold.size(); ++i) EXPECT_EQ(bold[i], marked) << text;
            // The 2 is for the line break: "Heading" has 7 characters, so the next line starts at
            // 9.
            at += length + 2;
        }
    }
}

TEST(ReminderDialogPanes, TextPutThereByOthersIsWrittenOverWhole) {
    Panes panes;
    TPaneLines shown;
    SetPaneLines(panes.Updated, {{"One", true}, {"Two", false}}, shown);
    // This goes round SetPaneLines, so shown still says "One" and "Two" while the pane holds
    // something else. The next call must not build on the list alone.
    panes.Updated->SetText("One\r\nsomething else");
    SetPaneLines(panes.Updated, {{"One", true}, {"Two", false}, {"Three", true}}, shown);
    EXPECT_EQ(panes.Updated->Text(), "One\r\nTwo\r\nThree");
    const std::vector<bool> bold = BoldOf(panes.Updated);
    // 3 + 2 + 3 + 2 + 5 characters, which puts the starts of the three lines at 0, 5 and 10.
    ASSERT_EQ(bold.size(), 15u);
    EXPECT_TRUE(bold[0]);
    EXPECT_FALSE(bold[5]);
    EXPECT_TRUE(bold[10]);
}

TEST(ReminderDialogPanes, ThePaneKeepsItsFirstShownLineWhenALineChanges) {
    Panes panes;
    TPaneLines lines;
    for (int i = 0; i < 60; ++i) lines.emplace_back("Line " + std::to_string(i), i % 2 == 0);
    TPaneLines shown;
    SetPaneLines(panes.Updated, lines, shown);
    panes.Updated->LineScroll(20);
    const int first = panes.Updated->FirstVisibleLine();
    // Without a real scroll the comparison at the end would hold at 0 and prove nothing.
    ASSERT_GT(first, 0);
    lines[40].first = "Line forty, changed";
    lines.erase(lines.begin() + 2);
    lines.emplace_back("Line after the last", true);
    SetPaneLines(panes.Updated, lines, shown);
    EXPECT_EQ(panes.Updated->FirstVisibleLine(), first);
    EXPECT_EQ(panes.Updated->Text(), Joined(lines));
}

}  // namespace
}  // namespace zelt::test
