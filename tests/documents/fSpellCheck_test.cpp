// The checker window through the modal handler: what the user's answers do to the control, the
// start rules, the closing messages, the options and the error with Retry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SpellWindowFixture.h"
#include "chart/uInit.h"
#include "chart/uTimerClock.h"
#include "documents/fSpellOptions.h"
#include "platform/ui/RichEdit.h"
#include "support/ui/UiTestSupport.h"

namespace zelt {
namespace {

using test::SpellWindow;
using Lines = std::vector<std::string>;
const std::string& Data = test::SpellData;
const std::string& Title = test::SpellTitle;

// FShown keeps one entry per message box, written as the caption, a colon, a blank and the text,
// so the expected closing messages are put together the same way.
const std::string SpellingDone = Title + ": The spelling check is complete.";
const std::string SpellingCancelled =
    Title + ": Spelling check was cancelled before completion.\r\nCorrections have NOT been applied.";

// Check hands the open window to the lambda; true asks for the spelling check, false for the
// grammar check. Expectations inside the lambda see the window at work, those after Check see what
// it left in the control.
TEST_F(SpellWindow, ChangedWordsReachTheControlOnlyAtTheEnd) {
    SetLines({"The pateint denies fevr."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        EXPECT_EQ(Marked(W), "pateint");
        EXPECT_EQ(W.lblProblem->Caption(), "Not in Dictionary:");
        EXPECT_EQ(W.edtChange->Text(), "patient");  // the first suggestion
        EXPECT_GE(W.lstSuggestions->Items()->IndexOf("patient"), 0);
        W.btnChange->Click();
        ASSERT_TRUE(NextProblem(W));
        EXPECT_EQ(Marked(W), "fevr");
        EXPECT_EQ(W.memText->Text(), "The patient denies fevr.");
        EXPECT_EQ(MemoLines(), (Lines{"The pateint denies fevr."}));  // the window works on a copy
        // The typed word replaces whatever suggestion stood in the edit, so this answer shows that
        // Change takes the text of the edit and not the selected suggestion.
        W.edtChange->SetText("fever");
        W.btnChange->Click();
        EXPECT_TRUE(Ended(W));
        EXPECT_TRUE(W.Completed());
    });
    EXPECT_EQ(MemoLines(), (Lines{"The patient denies fever."}));
    ASSERT_EQ(FShown, (Lines{SpellingDone}));
    EXPECT_EQ(FRequests[0].Type, ui::mtInformation);
}

// One answer covers three appearances: the one being asked about and two more on the next line.
// Ended right after the click shows that the later two raise no question of their own.
TEST_F(SpellWindow, ChangeAllChangesTheLaterAppearancesToo) {
    // a rich-edit control, as the note editors have
    FMemo = ui::Place<ui::TRichEdit>(FForm, FForm, "reNote", 0, 0, 300, 200);
    SetLines({"The pateint note.", "A pateint chart and the pateint."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        W.lstSuggestions->SetItemIndex(W.lstSuggestions->Items()->IndexOf("patient"));
        W.btnChangeAll->Click();
        EXPECT_TRUE(Ended(W));
    });
    EXPECT_EQ(MemoLines(), (Lines{"The patient note.", "A patient chart and the patient."}));
    EXPECT_EQ(FShown, (Lines{SpellingDone}));
}

// The word stands twice in the line. One click silences the second appearance, and the next check
// asks again, so the ignored words must not outlive the check that collected them.
TEST_F(SpellWindow, IgnoreAllLastsForOneCheck) {
    SetLines({"zorp note zorp."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        W.btnIgnoreAll->Click();
        EXPECT_TRUE(Ended(W));
    });
    EXPECT_EQ(FShown, (Lines{SpellingDone}));
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));  // asked again at the next check
        EXPECT_EQ(Marked(W), "zorp");
        W.btnCancel->Click();
    });
    EXPECT_EQ(MemoLines(), (Lines{"zorp note zorp."}));
}

// The word must survive in the personal file and not just in memory. The test therefore reads the
// file itself, sets the dictionaries anew and runs a second check over the same text.
TEST_F(SpellWindow, AddToDictionaryKeepsTheWordForLaterChecks) {
    SetLines({"The dyspnea note and the dyspnea chart."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        W.btnAddToDictionary->Click();
        EXPECT_TRUE(Ended(W));
    });
    std::ifstream list(FPersonal);
    std::string word;
    std::getline(list, word);
    EXPECT_EQ(word, "dyspnea");
    SetSpellDictionaries(Dictionaries());  // loaded again, from the file
    // The first check left its closing message here; without the clearing, the comparison after
    // the second check would find two entries.
    FShown.clear();
    Check(true, [&](TfrmSpellCheck& W) { EXPECT_FALSE(NextProblem(W)); });
    EXPECT_EQ(FShown, (Lines{SpellingDone}));
}

// Both ways out must behave alike. A change is taken before leaving, so the window's copy already
// differs from the control and a copy written back too early would show.
TEST_F(SpellWindow, CancelOrClosingLeavesTheControlUntouched) {
    for (bool close : {false, true}) {
        SetLines({"The pateint denies fevr."});
        FShown.clear();
        // The request at index 0 is read below, so the second round must not find the first
        // round's box there.
        FRequests.clear();
        Check(true, [&](TfrmSpellCheck& W) {
            ASSERT_TRUE(NextProblem(W));
            W.btnChange->Click();
            ASSERT_TRUE(NextProblem(W));
            if (close)
                W.Close();
            else
                W.btnCancel->Click();
            EXPECT_NE(W.ModalResult(), ui::mrNone);
        });
        EXPECT_EQ(MemoLines(), (Lines{"The pateint denies fevr."})) << close;
        // Asserted rather than expected: with no message shown, reading the first request below
        // would go past the end of an empty list.
        ASSERT_EQ(FShown, (Lines{SpellingCancelled})) << close;
        EXPECT_EQ(FRequests[0].Type, ui::mtWarning);
    }
}

// Only the middle line goes into the window. The empty line and the symbols before it, and the
// three blank lines after it, are kept aside and put back exactly, down to the blanks in the next
// to last line.
TEST_F(SpellWindow, LeadingSeparatorsAndTrailingBlankLinesComeBackAroundTheText) {
    SetLines({"", "*****", "The pateint note.", "", "   ", ""});
    Check(true, [&](TfrmSpellCheck& W) {
        EXPECT_EQ(W.memText->Text(), "The pateint note.");
        ASSERT_TRUE(NextProblem(W));
        W.btnChange->Click();
        EXPECT_TRUE(Ended(W));
    });
    EXPECT_EQ(MemoLines(), (Lines{"", "*****", "The patient note.", "", "   ", ""}));
}

// Three calls give three messages in this order: spelling complete, grammar complete, and the
// error for a null control. None of them needs an answer in the window.
TEST_F(SpellWindow, ABlankTextIsCompleteAtOnceAndNoControlIsAnError) {
    SetLines({"  ", "", " "});
    SpellCheckForControl(FMemo);  // no window: the handler of the test main would fail it
    GrammarCheckForControl(FMemo);
    SpellCheckForControl(nullptr);
    EXPECT_EQ(FShown, (Lines{SpellingDone, Title + ": The grammar check is complete.",
                             Title + ": Spell Check programming error"}));
    for (const ui::TMessageBoxRequest& r : FRequests) {
        EXPECT_EQ(r.Buttons, (std::vector<ui::TModalResult>{ui::mrOk})) << r.Text;
        EXPECT_EQ(r.Type, ui::mtCustom) << r.Text;  // no icon
    }
}

// Symbols alone are not treated like blank text: no window opens in either case, but here the
// closing message reports a cancelled check. The control keeps its lines.
TEST_F(SpellWindow, AStringOfSymbolsComesBackAsCancelled) {
    SetLines({"*****", "====="});
    SpellCheckForControl(FMemo);
    EXPECT_EQ(FShown, (Lines{SpellingCancelled}));
    EXPECT_EQ(MemoLines(), (Lines{"*****", "====="}));
}

// The second control holds a misspelling of its own, so a check that did start on it would have
// something to ask and would raise the window count above 1.
TEST_F(SpellWindow, ASecondRequestWhileACheckRunsIsIgnored) {
    SetLines({"The pateint note."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        ui::TMemo* other = ui::Place<ui::TMemo>(FForm, FForm, "memOther", 0, 0, 100, 100);
        other->SetText("Another pateint.");
        SpellCheckForControl(other);
        GrammarCheckForControl(other);
        // The refused requests are silent as well: neither a closing message nor an error appears
        // while the first check stays open.
        EXPECT_TRUE(FShown.empty());
        W.btnCancel->Click();
    });
    EXPECT_EQ(FWindows, 1);
}

TEST_F(SpellWindow, AMissingDictionaryOffersRetry) {
    TSpellDictionaries missing = Dictionaries();
    missing.DictionaryFile = Data + "/dict/missing.dic";
    SetSpellDictionaries(missing);
    SetLines({"The pateint note."});
    // This answers every message box of the test, so boxes other than the error get OK. The
    // working dictionaries are set before Retry is returned, because the next attempt needs to
    // find them.
    FAnswer = [&](const ui::TMessageBoxRequest& R) {
        if (R.Caption != "Error") return ui::mrOk;
        SetSpellDictionaries(Dictionaries());  // installed meanwhile
        return ui::mrRetry;
    };
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        EXPECT_EQ(Marked(W), "pateint");
        W.btnCancel->Click();
    });
    // Two boxes in all: the error once, since the second attempt succeeds, and then the closing
    // message for the Cancel click.
    ASSERT_EQ(FRequests.size(), 2u);
    EXPECT_EQ(FRequests[0].Caption, "Error");
    EXPECT_EQ(FRequests[0].Text, "An error has occured.\r\nSpell checking is unavailable.\r\nThe dictionary file " +
                                     Data + "/dict/missing.dic cannot be found.\r\nWould you like to try again?");
    EXPECT_EQ(FRequests[0].Type, ui::mtError);
    EXPECT_EQ(FRequests[0].Buttons, (std::vector<ui::TModalResult>{ui::mrRetry, ui::mrCancel}));
    EXPECT_EQ(FShown[1], SpellingCancelled);
}

// Cancelling the error differs from the Cancel button of the window: the button brings the message
// about the cancelled check, while here the error stays the single box.
TEST_F(SpellWindow, CancellingTheDictionaryErrorEndsWithoutAClosingMessage) {
    TSpellDictionaries missing = Dictionaries();
    missing.GrammarLanguage = "none";
    SetSpellDictionaries(missing);
    SetLines({"the nurse signs the chart."});
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrCancel; };
    // The lambda still gets a window, but one that has already ended, so there is no problem to
    // step to.
    Check(false, [&](TfrmSpellCheck& W) { EXPECT_TRUE(Ended(W)); });
    ASSERT_EQ(FShown.size(), 1u);
    EXPECT_EQ(FShown[0], "Error: An error has occured.\r\nGrammar checking is unavailable.\r\nThe grammar dictionary "
                         "\"none\" cannot be loaded.\r\nWould you like to try again?");
    EXPECT_EQ(MemoLines(), (Lines{"the nurse signs the chart."}));
}

// For grammar the user edits the whole sentence in memSentence instead of one word in edtChange.
// The sentence that raises no problem must come back unchanged on its own line.
TEST_F(SpellWindow, TheGrammarCheckEditsTheSentence) {
    SetLines({"the nurse the chart signs.", "she reads the note."});
    Check(false, [&](TfrmSpellCheck& W) {
        EXPECT_EQ(W.Caption(), "Grammar");
        ASSERT_TRUE(NextProblem(W));
        EXPECT_EQ(W.lblProblem->Caption(), "Possible grammatical error:");
        EXPECT_EQ(Marked(W), "the nurse the chart signs.");
        EXPECT_EQ(W.memSentence->Text(), "the nurse the chart signs.");
        // The list's text ends each item with a line break, the last one too, so two suggestions
        // give two breaks.
        EXPECT_EQ(W.lstSuggestions->Items()->Text(), "the\r\nnurse\r\n");
        EXPECT_EQ(W.btnIgnoreOnce->Caption(), "Ignore");
        EXPECT_FALSE(W.btnIgnoreAll->Enabled());
        EXPECT_FALSE(W.btnAddToDictionary->Enabled());
        W.memSentence->SetText("the nurse signs the chart.");
        W.btnChange->Click();
        EXPECT_TRUE(Ended(W));
    });
    EXPECT_EQ(MemoLines(), (Lines{"the nurse signs the chart.", "she reads the note."}));
    EXPECT_EQ(FShown, (Lines{Title + ": The grammar check is complete."}));
}

TEST_F(SpellWindow, ReadabilityStatisticsFollowACompletedGrammarCheckWhenAsked) {
    // Compared with the string stored in the options test, only the seventh letter differs, T
    // instead of F; that is the one that asks for the statistics.
    SpellCheckerSettings = "TFTTTFTFTFT";
    SetLines({"she reads the note. he signs the chart."});
    Check(false, [&](TfrmSpellCheck& W) { EXPECT_FALSE(NextProblem(W)); });
    ASSERT_EQ(FShown.size(), 2u);
    // The figures follow the Flesch formulas. With 8 words of one syllable in 2 sentences there
    // are 4 words per sentence: 206.835 - 1.015*4 - 84.6*1 = 118.175, shown as 118.2, and 0.39*4 +
    // 11.8*1 - 15.59 = -2.23, shown as -2.2.
    EXPECT_EQ(FShown[0], "Readability Statistics: Words: 8\r\nSentences: 2\r\nFlesch Reading Ease: 118.2\r\n"
                         "Flesch-Kincaid Grade Level: -2.2");
    EXPECT_EQ(FShown[1], Title + ": The grammar check is complete.");
}

TEST_F(SpellWindow, OptionsChangedInTheWindowAreStoredAfterACompletedCheck) {
    SetLines({"The pateint note and QQZX."});
    // Builds the answer to the options window for one run of Check. Ok is captured by value
    // because the returned lambda is called after this one has finished.
    auto options = [](bool Ok) {
        return [Ok](ui::TCustomForm& Form) -> ui::TModalResult {
            auto* o = dynamic_cast<TfrmSpellOptions*>(&Form);
            EXPECT_NE(o, nullptr);
            if (!o) return ui::mrCancel;
            // Checked at each opening, so it also proves that the box unticked and then cancelled
            // in the first run is ticked again in the second.
            EXPECT_TRUE(o->cbOption[usIgnoreUppercase]->Checked());
            o->cbOption[usIgnoreUppercase]->SetChecked(false);
            (Ok ? o->btnOK : o->btnCancel)->Click();
            return o->ModalResult();
        };
    };
    // cancelled options change nothing
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        W.btnOptions->Click();
        W.btnIgnoreOnce->Click();
        // QQZX raises no question here: the cancelled options left capitals ignored, so the check
        // ends after the first word.
        EXPECT_TRUE(Ended(W));
    }, options(false));
    EXPECT_EQ(SpellCheckerSettings, "TFTTTFFFTFT");
    // taken: the capitals are checked from now on, and the string is stored at the end
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        W.btnOptions->Click();
        W.btnIgnoreOnce->Click();
        ASSERT_TRUE(NextProblem(W));
        EXPECT_EQ(Marked(W), "QQZX");
        W.btnIgnoreOnce->Click();
        EXPECT_TRUE(Ended(W));
    }, options(true));
    // The fifth letter went from T to F against the string after the cancelled options, and the
    // other ten stayed. That letter carries the ignoring of capitals.
    EXPECT_EQ(SpellCheckerSettings, "TFTTFFFFTFT");
    // a cancelled check keeps the stored string
    SpellCheckerSettings = "";
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        W.btnOptions->Click();
        W.btnCancel->Click();
    }, options(true));
    // The options window itself was left with OK, so it is the cancelled check that keeps the
    // choice from being stored.
    EXPECT_EQ(SpellCheckerSettings, "");
}

TEST_F(SpellWindow, WithoutAlwaysSuggestTheUserAsksForSuggestions) {
    // Here the ninth letter is F where the options test has T, which turns off suggesting by
    // itself.
    SpellCheckerSettings = "TFTTTFFFFFT";
    SetLines({"The pateint note."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        EXPECT_TRUE(W.btnSuggest->Visible());
        EXPECT_EQ(W.lstSuggestions->Items()->Count(), 0);
        // Until suggestions are asked for, the edit offers the misspelled word itself; Suggest
        // then fills the list and puts the first suggestion into the edit.
        EXPECT_EQ(W.edtChange->Text(), "pateint");
        W.btnSuggest->Click();
        EXPECT_GE(W.lstSuggestions->Items()->IndexOf("patient"), 0);
        EXPECT_EQ(W.edtChange->Text(), "patient");
        W.btnCancel->Click();
    });
}

// The window is still open with an unanswered problem when the call comes, so the call has to set
// the modal result itself.
TEST_F(SpellWindow, KillSpellCheckEndsARunningCheck) {
    SetLines({"The pateint note."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        KillSpellCheck();
        EXPECT_EQ(W.ModalResult(), ui::mrCancel);
    });
    // ended from outside, as at program end: no message waits for an answer
    EXPECT_EQ(MemoLines(), (Lines{"The pateint note."}));
    EXPECT_TRUE(FShown.empty());
    KillSpellCheck();  // nothing running: nothing to do
}

// The timeout and the window meet in two steps: the clock runs the timeout handler once, and the
// window notices at the next tick of its own timer, which the test triggers by hand.
TEST_F(SpellWindow, ATimeOutDuringTheCheckEndsItSilently) {
    // the check does not hold the timeout off: the session times out behind the open window
    TTestTimerClock clock;
    int timeOuts = 0;
    InitTimeOut([&] { ++timeOuts; }, [] { return true; });
    SetLines({"The pateint note."});
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        // A taken change makes the check below meaningful: the silent end must drop it, too.
        W.btnChange->Click();
        clock.Advance(DefaultTimeoutInterval);
        EXPECT_EQ(timeOuts, 1);
        W.tmrMain->Timer();
        EXPECT_TRUE(W.EndedByTimeout());
        EXPECT_EQ(W.ModalResult(), ui::mrCancel);
    });
    // The timeout handler refers to the local counter, so it must be shut down before the test
    // returns, and the reset keeps the expired state away from later tests.
    ShutDownTimeOut();
    ResetTimeoutState();
    EXPECT_EQ(MemoLines(), (Lines{"The pateint note."}));
    EXPECT_TRUE(FShown.empty());
}

TEST_F(SpellWindow, TheCheckerWindowIsSavedAsAPicture) {
    SetLines({"S:", "The pateint reports chest pain and denies fevr today.", "Plan: review in the clinic."});
    const std::string file = (std::filesystem::current_path() / "spell-check.png").string();
    // A picture left by an earlier run would satisfy the checks below even if nothing were saved
    // now.
    std::filesystem::remove(file);
    Check(true, [&](TfrmSpellCheck& W) {
        ASSERT_TRUE(NextProblem(W));
        EXPECT_TRUE(ui::test::SaveScreenshot(&W, file));
        W.btnCancel->Click();
    });
    ASSERT_TRUE(std::filesystem::exists(file));
    // A lower bound on the size catches an empty or cut-off file without tying the test to exact
    // pixels.
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

}  // namespace
}  // namespace zelt
