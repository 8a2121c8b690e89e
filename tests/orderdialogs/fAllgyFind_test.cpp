// The causative agent lookup and the free-text bulletin through the modal and message handlers:
// the three-character rule, the tree under the host's headings with counts and state images, a
// heading or the free-text entry chosen, the not-found question with each answer and bulletin
// outcome, and the agent's name shortened for the drug files.
#include <gtest/gtest.h>

#include <functional>

#include "AllergyFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Graphics.h"
#include "platform/rtl/ScopeExit.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fAllgyFind.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "orderdialogs/fKUVFreeTextMsg.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt::test {

namespace {

// The tree as "level caption [state] (b)" lines, bold marked, collapsed children left out.
Lines Shown(const ui::TTreeView& tree) {
    Lines lines;
    // GetNextVisible steps into expanded nodes only, so the lines also prove which headings are
    // open.
    for (ui::TTreeNode* node = tree.Items()->GetFirstNode(); node; node = node->GetNextVisible())
        lines.push_back(std::string(node->Level() * 2, ' ') + node->Text() +
                        (node->StateIndex() > 0 ? " [" + std::to_string(node->StateIndex()) + "]" : "") +
                        (node->Bold() ? " (b)" : ""));
    return lines;
}

// Walks the whole tree, closed headings included, so a test can choose a match that Shown leaves
// out. The caption must match exactly, the first one wins, and nullptr means there is none.
ui::TTreeNode* NodeNamed(const ui::TTreeView& tree, const std::string& caption) {
    for (int i = 0; i < tree.Items()->Count(); ++i)
        if (tree.Items()->Item(i)->Text() == caption) return tree.Items()->Item(i);
    return nullptr;
}

}  // namespace

// Runs the real AllergyLookup with a callback playing the user. The callback works on the live
// form through its own click handlers, and the test then checks the string that comes back.
class AgentLookup : public AllergyTest {
protected:
    // Runs the lookup with Drive on the lookup and Comment on the comments dialog (when asked).
    std::string Lookup(const std::function<void(TfrmAllgyFind&)>& Drive,
                       const std::function<void(TfrmKUVFreeTextMsg&)>& Comment = {}) {
        // The comments dialog opens while the lookup is still up, so one handler serves both and
        // tells them apart by type. It hands back whatever result the form's own handlers set,
        // which is why a callback that leaves the form at mrNone normally ends with a cancel
        // click.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
            if (auto* lookup = dynamic_cast<TfrmAllgyFind*>(&form)) Drive(*lookup);
            if (auto* comments = dynamic_cast<TfrmKUVFreeTextMsg*>(&form)) {
                // A test that passes no Comment callback thereby claims that the comments dialog
                // stays shut, and fails here if it opens.
                if (Comment) Comment(*comments);
                else ADD_FAILURE() << "no comments were to be asked";
            }
            return form.ModalResult();
        });
        // A marker the lookup has to overwrite: a cancelled lookup must give an empty string, and
        // "unset" would show that the result was never touched.
        std::string result = "unset";
        // True keeps the no-known-allergies box enabled; the tests that need it disabled call
        // AllergyLookup themselves with false.
        AllergyLookup(result, true);
        return result;
    }
    static void Search(TfrmAllgyFind& form, const std::string& text) {
        form.txtSearch->SetText(text);
        form.cmdSearchClick(&form);
    }
};

TEST_F(AgentLookup, TwoCharactersAreRefusedBeforeAnyCall) {
    const std::string result = Lookup([](TfrmAllgyFind& form) {
        Search(form, "PE");
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // The refused search left the form open, so the callback has to close it.
        form.cmdCancelClick(&form);
    });
    EXPECT_EQ(result, "");
    EXPECT_EQ(FBoxes, Lines{"Information: Enter at least 3 characters for a search."});
    // No match call at all shows that the length is checked before the host is asked.
    EXPECT_EQ(CountOf("QBWDAL32 ALLERGY MATCH"), 0u);
}

TEST_F(AgentLookup, TheMatchesStandUnderTheirFilesWithCountsAndTheFirstFilledFileOpen) {
    Lines shown;
    const std::string result = Lookup([&](TfrmAllgyFind& form) {
        // Typed in lower case on purpose: the call checked below carries PEN.
        Search(form, "pen");
        // Copied inside the callback, because the form is only at hand there.
        shown = Shown(*form.tvAgent);
        EXPECT_TRUE(form.cmdOK->Enabled());
        EXPECT_TRUE(form.lblSelect->Visible());
        EXPECT_EQ(form.stsFound->SimpleText(), "Select from the matching entries on the list, or search again.");
        form.tvAgent->SetSelected(NodeNamed(*form.tvAgent, "PENICILLIN"));
        form.cmdOKClick(&form);
    });
    EXPECT_EQ(Sent("QBWDAL32 ALLERGY MATCH").back(), Lines{"PEN"});
    EXPECT_EQ(AllergySearchFileCount(), 4);
    // The total is 1 + 3 + 2 = 6 from the four files; the free-text entry's own (1) is not part of
    // it. State 1 marks a heading that holds something and state 2 an empty one. Only the first
    // filled heading is open and bold, so PENICILLIN is the only match listed.
    EXPECT_EQ(shown, (Lines{"6 matches found.",
                            "  Allergy reactants  (1) [1] (b)",
                            "    PENICILLIN",
                            "  Drug ingredients  (3) [1]",
                            "  Local drug file  (2) [1]",
                            "  Food groups  (no matches) [2]",
                            "  Add new free-text allergy  (1) [1]"}));
    // The last piece is the number of the heading the agent stood under, here 1 for the first
    // file.
    EXPECT_EQ(result, "101^PENICILLIN^KJYU(120.82,\"B\")^D^1");
}

TEST_F(AgentLookup, MatchesInTheSecondFileOnlyOpenThatOneAndDuplicatesShowOnce) {
    // Replaces the host's answer with two headings, marked TOP in the fifth piece, and two entries
    // whose fifth piece puts them under heading 2. The entries differ in number, 201 and 209, but
    // share a name, and heading 1 gets nothing.
    FHost.On("QBWDAL32 ALLERGY MATCH", [](const devserver::Request&) {
        return devserver::Reply::Lines({"1^Allergy reactants^KJYU(120.82,\"B\")^^TOP^+",
                                        "2^Drug ingredients^XZNDF(50.6,\"B\")^^TOP^+", "201^PENICILLIN G^XZNDF(50.6,\"B\")^D^2",
                                        "209^PENICILLIN G^XZNDF(50.6,\"B\")^D^2"});
    });
    Lines shown;
    Lookup([&](TfrmAllgyFind& form) {
        Search(form, "PENICILLIN G");
        shown = Shown(*form.tvAgent);
        form.cmdCancelClick(&form);
    });
    // The first line counts both entries sent, while the heading counts the single node left after
    // the duplicate name is dropped. The open, bold heading is now the second, because the first
    // is empty.
    EXPECT_EQ(shown, (Lines{"2 matches found.", "  Allergy reactants  (no matches) [2]", "  Drug ingredients  (1) [1] (b)",
                            "    PENICILLIN G", "  Add new free-text allergy  (1) [1]"}));
}

TEST_F(AgentLookup, AHeadingChosenKeepsTheLookupOpenWithoutAResult) {
    Lookup([](TfrmAllgyFind& form) {
        Search(form, "PEN");
        // A heading's caption includes its count, with two spaces before the bracket, so the
        // search text must too.
        form.tvAgent->SetSelected(NodeNamed(*form.tvAgent, "Drug ingredients  (3)"));
        form.cmdOKClick(&form);
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        EXPECT_EQ(form.FAllergy, "");
        form.cmdCancelClick(&form);
    });
    // The heading is turned down silently, without a message box.
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(AgentLookup, DrugFileNamesLoseTheirBracketedSynonym) {
    // The first caption loses " <PEN-VEE K>" together with the space before it. The second has no
    // bracket and must come through whole.
    const struct {
        const char* Caption;
        const char* Want;
    } cases[] = {
        {"PENICILLIN V POTASSIUM 250MG TAB <PEN-VEE K>", "301^PENICILLIN V POTASSIUM 250MG TAB^XZDRUG(50,\"B\")^D^3"},
        {"PENICILLIN G", "201^PENICILLIN G^XZNDF(50.6,\"B\")^D^2"},
    };
    for (const auto& c : cases) {
        const std::string result = Lookup([&](TfrmAllgyFind& form) {
            Search(form, "PEN");
            ui::TTreeNode* node = NodeNamed(*form.tvAgent, c.Caption);
            // ASSERT leaves only this callback, not the test, but it does keep a null node from
            // being selected.
            ASSERT_NE(node, nullptr) << c.Caption;
            form.tvAgent->SetSelected(node);
            form.cmdOKClick(&form);
        });
        EXPECT_EQ(result, c.Want);
    }
}

TEST_F(AgentLookup, NothingFoundAsksTheQuestionAndEachAnswerTakesItsRoad) {
    const std::string question = "Causative Agent Not On File - No Matches for ZZQUINCE: " + AgentNotFoundText();
    // Cancel closes the lookup and No leaves it open for another search. Yes opens the comments
    // dialog: left without Continue it returns to the open lookup, while Continue sends the
    // bulletin and closes the lookup whatever the reply. Reply 1 reports success, "-1^closed"
    // shows a fixed text instead of its own "closed", and "0^..." shows the text after the caret.
    const struct {
        ui::TModalResult Answer;
        bool Continue;
        const char* Reply;   // of the bulletin, or nullptr when none is sent
        const char* Outcome; // the box after the bulletin
        bool Closes;
    } cases[] = {
        {ui::mrCancel, false, nullptr, nullptr, true},
        {ui::mrNo, false, nullptr, nullptr, false},
        {ui::mrYes, false, nullptr, nullptr, false},
        {ui::mrYes, true, "1", "Information: Bulletin has been sent.\r\nNOTE: This reactant was NOT added for this patient.",
         true},
        {ui::mrYes, true, "-1^closed",
         "Unable to Send Bulletin: Free text entries are no longer allowed.\r\nPlease contact your allergy coordinator if "
         "you need assistance.",
         true},
        {ui::mrYes, true, "0^The mail group is not set up.", "Unable to Send Bulletin: The mail group is not set up.", true},
    };
    for (const auto& c : cases) {
        FBoxes.clear();
        FBoxAnswer = c.Answer;
        if (c.Reply) {
            const std::string reply = c.Reply;
            // The reply is captured by value because the handler stays registered after this
            // block's string is gone.
            FHost.On("QBWDAL32 SEND BULLETIN", [reply](const devserver::Request&) { return devserver::Reply::Text(reply); });
        }
        // The host's call log runs on through all the rounds, so each round compares with the
        // count taken before its search.
        const size_t bulletins = CountOf("QBWDAL32 SEND BULLETIN");
        bool closed = false;
        const std::string result = Lookup(
            [&](TfrmAllgyFind& form) {
                Search(form, "zzquince");
                // Search has already run the question and any bulletin by the time it returns, so
                // a result other than mrNone means the lookup closed itself.
                closed = form.ModalResult() != ui::mrNone;
                if (!closed) {
                    EXPECT_EQ(form.stsFound->SimpleText(), "");
                    form.cmdCancelClick(&form);
                }
            },
            [&](TfrmKUVFreeTextMsg& comments) {
                FBoxAnswer = ui::mrNone;   // the outcome's box takes its own button
                EXPECT_EQ(comments.lblText->Caption(), KUVFreeTextMessageText());
                // Returning without a click plays the user who leaves the comments without sending
                // them.
                if (!c.Continue) return;
                comments.memComments->Lines()->Add("Quince jam, lips swelled.");
                comments.cmdContinueClick(&comments);
            });
        EXPECT_EQ(result, "") << "a free-text agent is never entered";
        EXPECT_EQ(closed, c.Closes) << static_cast<int>(c.Answer);
        ASSERT_FALSE(FBoxes.empty());
        EXPECT_EQ(FBoxes[0], question);
        EXPECT_EQ(CountOf("QBWDAL32 SEND BULLETIN"), bulletins + (c.Reply ? 1 : 0));
        if (c.Reply) {
            // The agent goes out in upper case although it was typed in lower case, and the
            // comment line travels under subscript 1,0.
            EXPECT_EQ(Sent("QBWDAL32 SEND BULLETIN").back(),
                      (Lines{"1201", Ashford, "ZZQUINCE", "1,0=Quince jam, lips swelled.|0=^^1"}));
            ASSERT_EQ(FBoxes.size(), 2u);
            EXPECT_EQ(FBoxes[1], c.Outcome);
        } else {
            EXPECT_EQ(FBoxes.size(), 1u);
        }
    }
}

TEST_F(AgentLookup, TheFreeTextEntryChosenAsksTheQuestionToo) {
    FBoxAnswer = ui::mrCancel;
    Lookup([](TfrmAllgyFind& form) {
        Search(form, "PEN");
        // The free-text entry carries the search text as its caption, so the exact match on "PEN"
        // finds it and not PENICILLIN.
        form.tvAgent->SetSelected(NodeNamed(*form.tvAgent, "PEN"));
        form.cmdOKClick(&form);
        EXPECT_EQ(form.ModalResult(), ui::mrCancel);
    });
    ASSERT_EQ(FBoxes.size(), 1u);
    // rfind from position 0 tests the start only; the rest of the wording is compared in full in
    // the test before this one.
    EXPECT_EQ(FBoxes[0].rfind("Causative Agent Not On File - No Matches for PEN: ", 0), 0u);
}

TEST_F(AgentLookup, NoKnownAllergiesChecked) {
    const std::string result = Lookup([](TfrmAllgyFind& form) {
        // Checking the box shuts the search and enables OK, so an answer can be given without any
        // search.
        form.ckNoKnownAllergies->SetChecked(true);
        EXPECT_FALSE(form.txtSearch->Enabled());
        EXPECT_TRUE(form.cmdOK->Enabled());
        form.cmdOKClick(&form);
    });
    // With no agent from a file, the number piece is -1 and the file piece stays empty.
    EXPECT_EQ(result, "-1^No Known Allergy^");
}

TEST_F(AgentLookup, AScreenReaderHearsWhetherTheTreeHoldsAnything) {
    // Must exist before the lookup opens, and takes its process table away again when the test
    // ends.
    TAllergyReaderProcess reader;
    ASSERT_TRUE(ScreenReaderActive());
    const std::string caption = "Select from one of the following items";
    // Starts from the tree's own caption, so getting that caption back means the override changed
    // nothing.
    const auto spoken = [&](TfrmAllgyFind& form) { return Heard(*form.QZ508CompTree, mtCaption, form.tvAgent->Caption()); };
    // No keeps the same form open after the failed search, so the checks can go on from empty to
    // filled and back to empty.
    FBoxAnswer = ui::mrNo;  // the not-found question: search again
    Lookup([&](TfrmAllgyFind& form) {
        EXPECT_EQ(form.QZ508CompTree->Component(), form.tvAgent);
        EXPECT_EQ(form.tvAgent->Caption(), caption);
        EXPECT_TRUE(form.tvAgent->TabStop()) << "a reader reaches the empty tree";
        EXPECT_EQ(spoken(form), "No Search Items to Display");
        Search(form, "pen");
        EXPECT_EQ(spoken(form), caption) << "matches: the tree's own caption";
        EXPECT_TRUE(form.stsFound->TabStop()) << "the status bar shows a text";
        Search(form, "zzquince");
        EXPECT_EQ(spoken(form), "No Search Items to Display");
        EXPECT_TRUE(form.tvAgent->TabStop());
        form.cmdCancelClick(&form);
    });
    // the dialog's box is read only: a reader hears the label beside it
    const struct {
        bool NKAEnabled;
        bool LabelShown;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
            // A cast to a reference throws if another form is shown, so a wrong dialog cannot pass
            // unnoticed.
            auto& lookup = dynamic_cast<TfrmAllgyFind&>(form);
            EXPECT_EQ(lookup.ckNoKnownAllergies->Enabled(), c.NKAEnabled);
            EXPECT_EQ(lookup.NoAllergylbl508->Visible(), c.LabelShown) << c.NKAEnabled;
            lookup.cmdCancelClick(&lookup);
            return lookup.ModalResult();
        });
        std::string result;
        AllergyLookup(result, c.NKAEnabled);
    }
}

TEST_F(AgentLookup, WithoutAScreenReaderTheEmptyTreeIsSkipped) {
    ASSERT_FALSE(ScreenReaderActive());
    FBoxAnswer = ui::mrNo;
    Lookup([&](TfrmAllgyFind& form) {
        EXPECT_FALSE(form.tvAgent->TabStop());
        // The tree is empty here too, yet its plain caption stands: the "No Search Items" wording
        // is for a running reader only.
        EXPECT_EQ(Heard(*form.QZ508CompTree, mtCaption, form.tvAgent->Caption()), "Select from one of the following items");
        EXPECT_FALSE(form.NoAllergylbl508->Visible());
        Search(form, "zzquince");
        EXPECT_FALSE(form.tvAgent->TabStop());
        EXPECT_FALSE(form.stsFound->TabStop());
        form.cmdCancelClick(&form);
    });
}

TEST_F(AgentLookup, TheReadOnlyLabelMovesLeftForTheLargerFonts) {
    ASSERT_EQ(ui::Application->MainForm(), nullptr) << "the base font is the main font";
    ui::TFont* font = MainFont();
    const int size = font->Size();
    // The main font is shared, so its size is put back however the test ends, a failed assertion
    // included.
    rtl::TScopeExit restore([font, size] { font->SetSize(size); });
    const struct {
        int Size;
        int Shift;
    } cases[] = {{8, 0}, {10, 0}, {12, 3}, {14, 6}, {18, 10}};
    for (const auto& c : cases) {
        font->SetSize(c.Size);
        // A second form, scaled in the same way but never shown, gives the label's place before
        // any shift. At 12 pt the shown form's label must stand 3 to the left of it, at 8 and 10
        // pt exactly on it.
        auto scaled = rtl::CreateUnique<TfrmAllgyFind>(nullptr);
        ResizeFormToFont(scaled.get());
        int left = -1;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
            auto& lookup = dynamic_cast<TfrmAllgyFind&>(form);
            left = lookup.NoAllergylbl508->Left();
            lookup.cmdCancelClick(&lookup);
            return lookup.ModalResult();
        });
        std::string result;
        // False disables the box, the case the label is there for.
        AllergyLookup(result, false);
        EXPECT_EQ(left, scaled->NoAllergylbl508->Left() - c.Shift) << c.Size << " pt";
    }
}

}  // namespace zelt::test
