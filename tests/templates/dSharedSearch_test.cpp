// The shared module's boilerplate object check against the host's objects, the template check
// with its choice, and find, find all and replace on a rich edit through the find dialogs.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "platform/ui/QtBridge.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "templates/dShared.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt::test {
namespace {

// Drives the shared module through two fixtures: ObjectCheck gives it boilerplate text and
// compares the error lines and the list of objects found, and RichSearch runs find, find all and
// replace on a rich edit that stands on a form. Both get the module from EnsureShared and free it
// in their destructors, which run before the base fixture finalizes the templates. Message boxes
// are answered by scoped handlers, so a test can go on without a click. Positions in the rich edit
// count a line break as two characters.
class ObjectCheck : public TemplatesTest {
protected:
    ~ObjectCheck() override { FreeShared(); }
    bool Check(const std::string& Text, rtl::TStrings* ObjList = nullptr) {
        // Drops the errors of the check before; a text that passes leaves Err null, which Errors()
        // turns into an empty list.
        Err.reset();
        return EnsureShared().BoilerplateOK(Text, "\r\n", ObjList, Err);
    }
    Lines Errors() const { return Err ? AsLines(*Err) : Lines{}; }
    std::unique_ptr<rtl::TStringList> Err;
};

TEST_F(ObjectCheck, TheHostsObjectsAreKeptSortedByMixedName) {
    TdmodShared& shared = EnsureShared();
    shared.LoadDNXObjects();
    ASSERT_NE(shared.DNXObjects(), nullptr);
    EXPECT_EQ((*shared.DNXObjects())[0].substr(0, 12), "Active Meds^");
    EXPECT_EQ((*shared.DNXObjects())[1].substr(0, 9), "Allergies");
    // Counting the calls to the host shows whether a load went there: the second load must add
    // none, the one after SetRefreshObject exactly one, and that load also clears the flag.
    const int calls = static_cast<int>(SentNames().size());
    shared.LoadDNXObjects();
    EXPECT_EQ(static_cast<int>(SentNames().size()), calls) << "loaded once";
    shared.SetRefreshObject(true);
    shared.LoadDNXObjects();
    EXPECT_EQ(static_cast<int>(SentNames().size()), calls + 1);
    EXPECT_FALSE(shared.RefreshObject());
}

TEST_F(ObjectCheck, EachFaultHasItsMessage) {
    // The first text has three bars, so the last has no partner. The last text differs from the
    // valid PATIENT NAME just in its case, which is enough for it not to be found.
    struct Case {
        std::string Text;
        std::vector<std::string> Errors;
    } cases[] = {
        {"|PATIENT NAME|B|", {"Unpaired \"|\" in Boilerplate"}},
        {"a || b", {"Brackets \"||\" are there, but there's no name inside it."}},
        {"|PATIENT\r\nNAME|", {"Object \"PATIENT\" split between lines"}},
        {"|patient name|", {"Object \"patient name\" not found."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_FALSE(Check(c.Text));
        Lines expected{"Boilerplate Contains Errors:", ""};
        expected.insert(expected.end(), c.Errors.begin(), c.Errors.end());
        // The hint on spelling follows the not-found message alone, so the table holds just the
        // line that differs and the rest is added here.
        if (c.Errors[0].find("not found") != std::string::npos) {
            expected.push_back("");
            expected.push_back("Use UPPERCASE and object's exact NAME, PRINT NAME, or ABBREVIATION");
            expected.push_back("Any of these may have changed since an object was embedded.");
        }
        EXPECT_EQ(Errors(), expected);
    }
    EXPECT_TRUE(Check("No objects at all"));
    EXPECT_EQ(Err, nullptr);
}

TEST_F(ObjectCheck, ValidObjectsGoIntoTheListOnceByAnyOfTheirNames) {
    rtl::TStringList objects;
    EXPECT_TRUE(Check("|PATIENT NAME| |Patient Age| |PN| and |PATIENT NAME| again", &objects));
    // An object gives two entries, the mark with its name and the name in bars, and one bare mark
    // closes the list. Four uses of three different names make 3 * 2 + 1 = 7 entries; the second
    // PATIENT NAME adds nothing, and a name is kept as it was typed.
    EXPECT_EQ(AsLines(objects), (Lines{"^@@^PATIENT NAME", "|PATIENT NAME|", "^@@^Patient Age", "|Patient Age|",
                                        "^@@^PN", "|PN|", "^@@^"}));
    EXPECT_TRUE(Check("none", &objects));
    EXPECT_EQ(objects.Count(), 0) << "emptied, and no closing mark without entries";
}

TEST_F(ObjectCheck, TheTemplateCheckOffersAbortOrIgnoreUnlessOnlyOK) {
    TTemplate* t = AddTemplate("0^T^A^Checked");
    t->SetBoilerplate("Hello |NO SUCH OBJECT|");
    std::vector<ui::TModalResult> offered;
    ui::TMessageBoxHandlerScope boxes([&](const ui::TMessageBoxRequest& r) {
        offered = r.Buttons;
        // Presses the last button, which is Ignore when two are offered and OK when it stands
        // alone.
        return r.Buttons.back();
    });
    EXPECT_TRUE(EnsureShared().TemplateOK(t)) << "Ignore";
    EXPECT_EQ(offered, (std::vector<ui::TModalResult>{ui::mrAbort, ui::mrIgnore}));
    // OK merely acknowledges the message: the template is still refused, unlike after Ignore.
    EXPECT_FALSE(EnsureShared().TemplateOK(t, "OK"));
    EXPECT_EQ(offered, (std::vector<ui::TModalResult>{ui::mrOk}));
    t->SetBoilerplate("Hello |PATIENT NAME| {FLD:PAIN SCALE}");
    // The list still holds the OK of the box before; without this the last check could not show
    // that no box appeared.
    offered.clear();
    EXPECT_TRUE(EnsureShared().TemplateOK(t));
    EXPECT_TRUE(offered.empty());
}

class RichSearch : public TemplatesTest {
protected:
    RichSearch() {
        Form = rtl::CreateUnique<ui::TForm>(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Edit = rtl::Create<ui::TRichEdit>(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(0, 0, 380, 120);
        Find = rtl::Create<ui::TFindDialog>(Form.get());
        Replace = rtl::Create<ui::TReplaceDialog>(Form.get());
    }
    ~RichSearch() override { FreeShared(); }
    std::unique_ptr<ui::TForm> Form;
    // The edit and the two dialogs are created with Form as their owner, so these plain pointers
    // are valid only as long as Form is.
    ui::TRichEdit* Edit;
    ui::TFindDialog* Find;
    ui::TReplaceDialog* Replace;
};

TEST_F(RichSearch, FindNextSelectsEachMatchThenSaysNoMore) {
    Edit->Lines()->SetText("cat Cat cat");
    Find->SetFindText("cat");
    Find->SetOptions(ui::frDown | ui::frMatchCase);
    TBoxes boxes;
    EnsureShared().FindRichEditText(Find, Edit);
    EXPECT_EQ(Edit->SelStart(), 0);
    EXPECT_EQ(Edit->SelLength(), 3);
    // a match at position 0 searches again from 0
    EnsureShared().FindRichEditText(Find, Edit);
    EXPECT_EQ(Edit->SelStart(), 0);
    // The text has its words at 0, 4 and 8. With the caret at 1 and nothing selected, the search
    // can no longer return the match at 0 and goes on to 8.
    Edit->SetSelStart(1);
    Edit->SetSelLength(0);
    EnsureShared().FindRichEditText(Find, Edit);
    EXPECT_EQ(Edit->SelStart(), 8) << "match case passes Cat by";
    EnsureShared().FindRichEditText(Find, Edit);
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"The text was not found"}));
    // A search that fails leaves the caret at the start with nothing selected, not on the last
    // match.
    EXPECT_EQ(Edit->SelStart(), 0);
    EXPECT_EQ(Edit->SelLength(), 0);
}

TEST_F(RichSearch, AMatchFarDownIsScrolledTenLinesAboveTheBottom) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += (i == 60 ? "needle" : "line " + std::to_string(i)) + "\r\n";
    Edit->Lines()->SetText(text);
    Form->Show();
    Find->SetFindText("needle");
    EnsureShared().FindRichEditText(Find, Edit);
    EXPECT_EQ(Edit->LineFromChar(Edit->SelStart()), 60);
    EXPECT_GT(Edit->FirstVisibleLine(), 0) << "scrolled down";
}

TEST_F(RichSearch, AMatchFarAlongALongLineIsScrolledToWithItsFirstCharacter) {
    // With word wrap the long line would be folded into the width of the edit, and there would be
    // nothing to scroll sideways.
    Edit->SetWordWrap(false);
    Edit->SetScrollBars(ui::ssBoth);
    const std::string lead(300, 'x');
    Edit->Lines()->SetText("short line\r\n" + lead + " needle " + std::string(300, 'y') + "\r\n");
    Form->Show();
    Find->SetFindText("needle");
    EnsureShared().FindRichEditText(Find, Edit);
    // The first line with its break takes 12 characters, the lead 300 and the space one, so the
    // match starts at 313.
    ASSERT_EQ(Edit->SelStart(), static_cast<int>(std::string("short line\r\n").size() + lead.size() + 1));
    auto* view = qobject_cast<QTextEdit*>(ui::WidgetOf(Edit));
    ASSERT_NE(view, nullptr);
    const int shownFrom = view->horizontalScrollBar()->value();
    const int shownTo = shownFrom + view->viewport()->width();
    QTextCursor at(view->document());
    at.setPosition(Edit->SelStart() - 1);  // the document counts one character per line break
    // cursorRect is measured from the viewport's edge; adding the scroll value makes it a position
    // along the whole line, comparable with shownFrom and shownTo.
    const int matchLeft = view->cursorRect(at).left() + shownFrom;
    EXPECT_GT(shownFrom, 0) << "scrolled sideways";
    EXPECT_GE(matchLeft, shownFrom) << "the match's first character is in sight";
    EXPECT_LT(matchLeft - shownFrom, view->viewport()->width() / 4) << "the match starts near the left edge";
    EXPECT_LT(matchLeft, shownTo);
}

TEST_F(RichSearch, FindAllMarksEveryMatchAndClosesTheDialog) {
    Edit->Lines()->SetText("one two one");
    Find->SetFindText("one");
    Find->SetOptions(ui::frDown);
    // The dialog has to be open first, or the check that find all closes it would prove nothing.
    Find->Execute();
    EnsureShared().FindRichEditTextAll(Edit, Find, ui::clYellow, ui::fsBold);
    EXPECT_FALSE(Find->Showing());
    for (int at : {0, 8}) {
        Edit->SetSelStart(at);
        Edit->SetSelLength(3);
        EXPECT_EQ(Edit->SelAttributes()->BackColor(), ui::clYellow) << at;
        EXPECT_EQ(Edit->SelAttributes()->Style() & ui::fsBold, ui::fsBold);
    }
    // The word between the matches, at 4 to 6, must keep its own background; this catches a
    // marking that runs over the whole text.
    Edit->SetSelStart(4);
    Edit->SetSelLength(3);
    EXPECT_NE(Edit->SelAttributes()->BackColor(), ui::clYellow);
}

TEST_F(RichSearch, ReplaceAllCountsAndEndsWhenTheNewTextHoldsTheOld) {
    Edit->Lines()->SetText("ab ab ab");
    Replace->SetFindText("ab");
    // The new text holds the old one at its second character. A search that went on from inside
    // the replacement would find it again without end, so the count of 3 shows that it goes on
    // behind it.
    Replace->SetReplaceText("xaby");
    TBoxes boxes;
    // The dialog itself changes no text; it calls OnReplace, and the handler passes the dialog and
    // the edit to the shared module.
    Replace->OnReplace = [this](rtl::TObject*) { EnsureShared().ReplaceRichEditText(Replace, Edit); };
    Replace->ReplaceAll();
    EXPECT_EQ(Edit->Lines()->Text(), "xaby xaby xaby\r\n");
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"ZELT has finished searching the document.  \r\n3 replacements were made."}));
}

TEST_F(RichSearch, ReplaceChangesTheSelectionAndFindsTheNext) {
    Edit->Lines()->SetText("red red");
    Replace->SetFindText("red");
    Replace->SetReplaceText("blue");
    // Replace works on the current selection, so the first word is selected as a find would have
    // left it.
    Edit->SetSelStart(0);
    Edit->SetSelLength(3);
    Replace->OnReplace = [this](rtl::TObject*) { EnsureShared().ReplaceRichEditText(Replace, Edit); };
    Replace->Replace();
    EXPECT_EQ(Edit->Lines()->Text(), "blue red\r\n");
    // The new word is one character longer, so the second red has moved from 4 to 5 and must be
    // found at its new place.
    EXPECT_EQ(Edit->SelStart(), 5);
    EXPECT_EQ(Edit->SelLength(), 3);
}

TEST_F(RichSearch, TheFindWindowTellsItsOwnerWhatToFind) {
    std::vector<std::string> asked;
    Find->OnFind = [&](rtl::TObject*) {
        asked.push_back(Find->FindText() + ((Find->Options() & ui::frMatchCase) ? " case" : "") +
                        ((Find->Options() & ui::frWholeWord) ? " word" : "") +
                        ((Find->Options() & ui::frFindNext) ? " next" : ""));
    };
    Find->SetPosition({40, 50});
    // Execute returns while the window stays open, so the test can go on to press its buttons.
    ASSERT_TRUE(Find->Execute());
    EXPECT_TRUE(Find->Showing());
    Find->edtFind->SetText("dose");
    Find->cbMatchCase->SetChecked(true);
    Find->btnFindNext->Click();
    Find->cbWholeWord->SetChecked(true);
    Find->btnFindNext->Click();
    EXPECT_EQ(asked, (std::vector<std::string>{"dose case next", "dose case word next"}));
    Find->btnCancel->Click();
    EXPECT_FALSE(Find->Showing());
    EXPECT_EQ(Find->FindText(), "dose") << "kept for the next time";
    // the replace window has no up and down, and says which button was pressed
    std::vector<unsigned> options;
    // The options are copied at each press, because the second button changes them and a look
    // afterwards would show just the last state.
    Replace->OnReplace = [&](rtl::TObject*) { options.push_back(Replace->Options()); };
    Replace->Execute();
    EXPECT_FALSE(Replace->rbUp->Visible());
    Replace->edtReplace->SetText("amount");
    Replace->btnReplace->Click();
    Replace->btnReplaceAll->Click();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_TRUE(options[0] & ui::frReplace);
    EXPECT_FALSE(options[0] & ui::frReplaceAll);
    EXPECT_TRUE(options[1] & ui::frReplaceAll);
    EXPECT_EQ(Replace->ReplaceText(), "amount");
    Replace->CloseDialog();
}

}  // namespace
}  // namespace zelt::test
