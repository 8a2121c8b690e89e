// The copy/paste details panel under a rich edit: its selector lines, the details of a paste,
// every occurrence marked without a change event and removed again, the centring on the last
// occurrence, the collapse heights, the visual messages, and its picture with a marked paste.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "documents/copypaste/CopyMonitor.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Builds a paste as it looks once stored, with every detail the panel prints. Dates count years
// from 1700: 3240105.0915 is year 324 + 1700 = 2024, January 5, 09:15. People are "ID;NAME", and
// the panel shows only the name, so "1;DOE,JANE" appears as "User: DOE,JANE".
TPasteText Stored(const std::string& Date, const std::vector<std::string>& Lines) {
    TPasteText paste;
    paste.DateTimeOfPaste = Date;
    paste.UserWhoPasted = "1;DOE,JANE";
    paste.CopiedFromDocument = "Progress Note";
    paste.CopiedFromAuthor = "2;SMITH,ANN";
    paste.CopiedFromPatient = "3;ROE,RICHARD";
    paste.PastedPercentage = "80";
    paste.CopiedFromApplication = "ZELT";
    paste.DateTimeOfOriginalDoc = "3240101.0930";
    paste.PastedText = Lines;
    return paste;
}

// Form owns Panel and Note, so the raw pointers are good only until TearDown resets it. App is
// owned apart from the form, and the panel's edit monitor is given a plain pointer to it.
struct DetailsPanel : ::testing::Test {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    ui::TRichEdit* Note = nullptr;
    TCopyPasteDetails* Panel = nullptr;
    std::unique_ptr<TCopyApplicationMonitor> App = std::make_unique<TCopyApplicationMonitor>(nullptr);
    int Changes = 0;

    void SetUp() override {
        Form->SetClientSize(500, 400);
        Panel = rtl::Create<TCopyPasteDetails>(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetAlign(ui::alBottom);
        Panel->SetHeight(120);
        Note = rtl::Create<ui::TRichEdit>(Form.get());
        Note->SetParent(Form.get());
        // The panel holds the bottom 120 pixels and the note fills what is left, so a change of
        // the panel's height also resizes the note.
        Note->SetAlign(ui::alClient);
        Note->SetPlainText(true);
        App->MonitoringApplication = "ZELT";
        App->BackGroundLimit = -1;
        App->HighlightColor = 0x00FFFF;
        App->MatchStyle = msBold;
        // The loader sets nothing, so the limit, colour and style assigned above are the ones the
        // tests run with.
        App->LoadProperties = [](rtl::TObject*) {};
        Panel->EditMonitor()->SetCopyMonitor(App.get());
        Panel->EditMonitor()->SetObjectToMonitor(Note);
        Form->Show();
        // Hooked up last, so nothing done during the setup is counted in Changes.
        Note->OnChange = [this](rtl::TObject*) { ++Changes; };
    }
    void TearDown() override {
        // The form goes first because its panel's monitor still refers to App.
        Form.reset();
        App.reset();
    }
    std::vector<std::string> Selector() const {
        std::vector<std::string> lines;
        for (int i = 0; i < Panel->InfoSelector()->Items()->Count(); ++i) lines.push_back((*Panel->InfoSelector()->Items())[i]);
        return lines;
    }
    void Choose(int Index) {
        Panel->InfoSelector()->SetItemIndex(Index);
        // The click handler is called directly, so the tests don't depend on SetItemIndex raising
        // a click by itself.
        Panel->lbSelectorClick(Panel->InfoSelector());
    }
};

}  // namespace

TEST_F(DetailsPanel, TheSelectorListsAllEntriesAndTheNewestFirst) {
    auto& pastes = Panel->EditMonitor()->PasteText;
    pastes.push_back(Stored("3240105.0915", {"first"}));
    Panel->ShowInfoPanel(true);
    // A single paste gets no "All Entries" row, so its own row is index 0; the tests that store
    // one paste rely on this with Choose(0).
    EXPECT_EQ(Selector(), std::vector<std::string>{"Jan 05,2024 09:15"});
    pastes.push_back(Stored("3240106.1000", {"second"}));
    TPasteText fresh;
    fresh.New = true;
    fresh.PastedText = {"third"};
    pastes.push_back(fresh);
    Panel->ShowInfoPanel(true);
    EXPECT_EQ(Selector(), (std::vector<std::string>{"All Entries", "new", "Jan 06,2024 10:00", "Jan 05,2024 09:15"}));
    // With three pastes "All Entries" takes row 0 and the pastes follow in reverse order:
    // pastes[2] is at row 1, pastes[1] at row 2 and pastes[0] at row 3.
    EXPECT_EQ(pastes[0].InfoPanelIndex, 3);
    EXPECT_EQ(pastes[2].InfoPanelIndex, 1);
}

TEST_F(DetailsPanel, APastesDetailsAreWrittenAndEveryOccurrenceMarkedWithoutAChange) {
    Note->SetText("a line\r\nthe pasted words\r\nmore text\r\nTHE PASTED WORDS again");
    // SetText may itself touch the modified flag and the counter, so both are reset to make the
    // checks below speak for the marking alone.
    Note->SetModified(false);
    Changes = 0;
    Panel->EditMonitor()->PasteText.push_back(Stored("3240105.0915", {"the pasted words"}));
    Panel->ShowInfoPanel(true);
    Choose(0);
    const std::string message = Panel->InfoMessage()->Text();
    for (const char* part : {"Source (from)", "Document created on: Jan 01,2024 09:30", "Patient: ROE,RICHARD",
                             "Title: Progress Note", "Author: SMITH,ANN", "Application: ZELT", "Pasted Info",
                             "Date: Jan 05,2024 09:15", "User: DOE,JANE", "Percentage: 80", "Pasted Text: ",
                             "the pasted words"})
        EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
    // The second line and the capitals in the fourth both count, so the search ignores case.
    EXPECT_EQ(Note->MarkCount(), 2);
    EXPECT_EQ(Changes, 0);
    EXPECT_FALSE(Note->Modified());
    // Marks must stay out of the undo history too, or the user's first undo would take back
    // formatting instead of typing.
    EXPECT_FALSE(Note->CanUndo());
    // Leaving the message box is what removes the marks; text and change count have to come
    // through that untouched as well.
    Panel->pnlMessageExit(Panel);
    EXPECT_EQ(Note->MarkCount(), 0);
    EXPECT_EQ(Note->Text(), "a line\r\nthe pasted words\r\nmore text\r\nTHE PASTED WORDS again");
    EXPECT_EQ(Changes, 0);
}

// The dark pixels of the note as drawn: bold glyphs have more of them.
int Ink(ui::TRichEdit* Note) {
    // Grabbing the widget renders it as it is now, so counts taken before and after a step can be
    // compared as long as its size and text stay the same.
    const QImage image = ui::WidgetOf(Note)->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

TEST_F(DetailsPanel, TheMarksStyleIsDrawnAndGoesWithTheMarks) {
    Note->SetText("a line\r\nthe pasted words\r\nmore text");
    Note->SetModified(false);
    // A background colour could change the count of dark pixels on its own, which would hide
    // whether the bold style was drawn.
    App->MatchHighlight = false;  // the weight alone, without the background
    Panel->EditMonitor()->PasteText.push_back(Stored("3240105.0915", {"the pasted words"}));
    Panel->ShowInfoPanel(true);
    const int plain = Ink(Note);
    ASSERT_GT(plain, 0);
    Changes = 0;
    Choose(0);
    ASSERT_EQ(Note->MarkCount(), 1);
    // The margin of 20 pixels keeps a tiny drawing difference from passing as bold.
    EXPECT_GT(Ink(Note), plain + 20) << "the pasted words are drawn bold";
    EXPECT_EQ(Changes, 0);
    EXPECT_FALSE(Note->Modified());
    EXPECT_FALSE(Note->CanUndo());
    Panel->pnlMessageExit(Panel);
    // An exact match is asked for here: once the marks are gone, the drawing must have as many
    // dark pixels as before.
    EXPECT_EQ(Ink(Note), plain);
    EXPECT_EQ(Changes, 0);
    EXPECT_FALSE(Note->CanUndo());
    EXPECT_EQ(Note->Text(), "a line\r\nthe pasted words\r\nmore text");
}

TEST_F(DetailsPanel, ANewPasteOverTheLimitSaysItWillNotBeHighlighted) {
    struct Case {
        int Limit;
        const char* Line;
    };
    // The pasted text has 30 characters in 6 words, over a limit of 5 and under 1000 by either
    // measure. A limit of -1 gives the same line as 1000, so it stands for no limit.
    const Case cases[] = {
        {5, "Paste exceeds GUI highlight limit and will only be tracked in the report"},
        {-1, "More details will be provided once saved"},
        {1000, "More details will be provided once saved"},
    };
    for (const auto& c : cases) {
        App->BackGroundLimit = c.Limit;
        auto& pastes = Panel->EditMonitor()->PasteText;
        // Each case starts from an empty list, so the new paste is the only row and Choose(0)
        // selects it.
        pastes.clear();
        TPasteText fresh;
        fresh.New = true;
        fresh.PastedText = {"a pasted text longer than five"};
        pastes.push_back(fresh);
        Panel->ShowInfoPanel(true);
        Choose(0);
        EXPECT_NE(Panel->InfoMessage()->Text().find(c.Line), std::string::npos) << c.Limit;
    }
}

TEST_F(DetailsPanel, TheViewIsCentredOnTheLastOccurrence) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += (i == 70 ? std::string("the marked line") : "line " + std::to_string(i)) + "\r\n";
    Note->SetText(text);
    Panel->EditMonitor()->PasteText.push_back(Stored("3240105.0915", {"the marked line"}));
    Panel->ShowInfoPanel(true);
    Choose(0);
    // The offset counts both characters of each \r\n. If the control counted a line break as one,
    // the 70 breaks before the match would push the result several lines past 70.
    const int line = Note->LineFromChar(static_cast<int>(text.find("the marked line")));
    EXPECT_EQ(line, 70);
    const int first = Note->FirstVisibleLine();
    // The lower bound shows that the view moved down, and the upper one that lines above the match
    // are visible too, so it isn't merely scrolled to the top edge.
    EXPECT_GT(first, 40);
    EXPECT_LT(first, 70);
}

TEST_F(DetailsPanel, CollapsingReturnsToTheLastHeight) {
    Panel->ShowInfoPanel(true);
    const int minimum = Panel->MinimumHeight();
    EXPECT_EQ(minimum, 30);
    Panel->SetHeight(150);
    EXPECT_EQ(Panel->LastInfoboxHeight(), 150);
    // CloseInfoPanel is a toggle: the first call shrinks the panel to its minimum of 30, the
    // second brings back the remembered 150.
    Panel->CloseInfoPanel(Panel);
    EXPECT_TRUE(Panel->Collapsed());
    EXPECT_EQ(Panel->Height(), minimum);
    // The caption is U+00D9 while the panel is collapsed and U+00DA while it is open.
    EXPECT_EQ(Panel->CollapseBtn()->Caption(), "\xC3\x99");
    Panel->CloseInfoPanel(Panel);
    EXPECT_FALSE(Panel->Collapsed());
    EXPECT_EQ(Panel->Height(), 150);
    EXPECT_EQ(Panel->CollapseBtn()->Caption(), "\xC3\x9A");
    // Dragged down to the minimum it is collapsed; expanding then uses the height before.
    Panel->SetHeight(minimum);
    // Reaching the minimum by resizing counts as collapsed and must not replace the remembered
    // height, or expanding would lead back to 30 instead of 150.
    EXPECT_TRUE(Panel->Collapsed());
    Panel->CloseInfoPanel(Panel);
    EXPECT_EQ(Panel->Height(), 150);
}

// Which way the collapse button's arrowhead points: its widest row of black is at the top for
// down, at the bottom for up; "" when it draws none.
std::string ArrowOf(ui::TButton* Button) {
    // Rows without black are skipped, so blank margins in the glyph don't matter. Row counts of 7,
    // 5, 3, 1 give "down" because 7 > 1, and 1, 3, 5, 7 give "up". Fewer than two rows, or equal
    // first and last rows, give "".
    auto* bit = dynamic_cast<ui::TBitBtn*>(Button);
    if (!bit || bit->Glyph()->Empty()) return "";
    std::vector<int> rows;
    for (int y = 0; y < bit->Glyph()->Height(); ++y) {
        int black = 0;
        for (int x = 0; x < bit->Glyph()->Width(); ++x) black += bit->Glyph()->Pixel(x, y) == ui::clBlack;
        if (black) rows.push_back(black);
    }
    if (rows.size() < 2) return "";
    return rows.front() > rows.back() ? "down" : rows.front() < rows.back() ? "up" : "";
}

TEST_F(DetailsPanel, TheCollapseButtonDrawsItsCaptionAsAnArrowhead) {
    Panel->ShowInfoPanel(true);
    Panel->SetHeight(150);
    ui::TButton* button = Panel->CollapseBtn();
    // The Qt widget behind the button is checked too, since the caption stays set while the user
    // must see only the icon.
    auto* view = dynamic_cast<QPushButton*>(ui::WidgetOf(button));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(button->Caption(), "\xC3\x9A");
    EXPECT_EQ(ArrowOf(button), "down");
    EXPECT_TRUE(view->text().isEmpty()) << "the letter itself is not shown";
    EXPECT_FALSE(view->icon().isNull());
    Panel->CloseInfoPanel(Panel);
    EXPECT_EQ(button->Caption(), "\xC3\x99");
    EXPECT_EQ(ArrowOf(button), "up");
    // Dragged open again, the resize turns it back.
    Panel->SetHeight(120);
    EXPECT_EQ(button->Caption(), "\xC3\x9A");
    EXPECT_EQ(ArrowOf(button), "down");
    EXPECT_TRUE(view->text().isEmpty());
}

TEST_F(DetailsPanel, TheVisualMessagesShowAndHideThePanelAndOpenTheNewestPaste) {
    Panel->SetVisible(false);
    Panel->VisualMesageCenter(nullptr, CP_SHOWPANEL, true);
    EXPECT_TRUE(Panel->Visible());
    // The last argument decides whether a message acts at all: with false, the hide request leaves
    // the panel visible, and the later show request leaves it hidden.
    Panel->VisualMesageCenter(nullptr, CP_HIDEPANEL, false);
    EXPECT_TRUE(Panel->Visible());
    Panel->VisualMesageCenter(nullptr, CP_HIDEPANEL, true);
    EXPECT_FALSE(Panel->Visible());
    Panel->VisualMesageCenter(nullptr, CP_SHOWPANEL, false);
    EXPECT_FALSE(Panel->Visible());
    Note->SetText("older text\r\nnewest text");
    auto& pastes = Panel->EditMonitor()->PasteText;
    pastes.push_back(Stored("3240105.0915", {"older text"}));
    TPasteText fresh;
    fresh.New = true;
    fresh.PastedText = {"newest text"};
    pastes.push_back(fresh);
    Panel->CloseInfoPanel(Panel);  // collapsed: a new paste expands it
    // The panel is both hidden and collapsed at this point, so one message has to show it, expand
    // it and select the paste.
    Panel->VisualMesageCenter(nullptr, CP_NEWPASTE, true);
    EXPECT_TRUE(Panel->Visible());
    EXPECT_FALSE(Panel->Collapsed());
    EXPECT_GE(Panel->Height(), 100);
    EXPECT_EQ(Panel->InfoSelector()->ItemIndex(), 1);  // after "All Entries": the new one
    // Only "newest text" is marked, which confirms that the new paste was opened and not the whole
    // list.
    EXPECT_EQ(Note->MarkCount(), 1);
    // A date that is no number reaches the caller named by its class and message.
    pastes[0].DateTimeOfPaste = "3240105,0915";
    // The show message formats the stored dates for the selector, so a malformed one surfaces here
    // as an exception.
    EXPECT_THROW(Panel->VisualMesageCenter(nullptr, CP_SHOWPANEL, true), rtl::Exception);
}

TEST_F(DetailsPanel, APictureWithAMarkedPaste) {
    Note->SetText("Subjective: the patient reports less pain.\r\nPlan: continue the current dose.\r\nFollow up in two weeks.");
    Panel->EditMonitor()->PasteText.push_back(Stored("3240105.0915", {"Plan: continue the current dose."}));
    Panel->ShowInfoPanel(true);
    Choose(0);
    ASSERT_EQ(Note->MarkCount(), 1);
    const std::string file = (std::filesystem::current_path() / "copypaste-details.png").string();
    // An image left by an earlier run would satisfy the existence check below even if nothing was
    // saved.
    std::filesystem::remove(file);
    EXPECT_TRUE(ui::test::SaveScreenshot(Form.get(), file));
    EXPECT_TRUE(std::filesystem::exists(file));
}
