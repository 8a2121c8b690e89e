// The code lookup through the modal handler against the demo lexicon: the frequency limit, the
// extended search under ICD-9, the tree of more specific concepts, the result forms, and the
// narrative's code.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/mTreeGrid.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "encounter/uBillingAware.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// Drives the lookup dialog from inside the modal handler: Lookup opens it, Act works its controls
// while it is up, and the code string comes back once it closes. What the dialog asked of the
// server is judged afterwards from the recorded calls.
class VOKLexTest : public EncounterTest {
protected:
    VOKLexTest() {
        SelectPatient("100001");
        FRecord.FEncLocation = 21;
        FRecord.FEncDateTime = 3261215.103;
        FRecord.FEncSvcCat = 'A';
        // The lookup reads its encounter through this global pointer, so a test that changes
        // FRecord before calling Lookup changes what the dialog sees, as the ICD-9 test does with
        // the visit date.
        uEncVOKData = &FRecord;
    }
    ~VOKLexTest() override {
        // Both globals outlive the test. The pointer would be left aimed at a destroyed FRecord,
        // and the personal mode would carry over into later lookups.
        uEncVOKData = nullptr;
        BAPersonalDX = false;
    }

    // Runs the lookup; Act works the dialog and answers for it.
    std::string Lookup(int App, const std::function<ui::TModalResult(TfrmVOKLex&)>& Act,
                       const std::string& Input = {}, const std::string& Message = {}, bool DefaultToInput = false) {
        // The handler stands in for the user for as long as scope lives, so LexiconLookup returns
        // as soon as Act has answered. A window of another type fails the test and is cancelled,
        // which lets the run go on.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            auto* lex = dynamic_cast<TfrmVOKLex*>(&Form);
            if (!lex) {
                ADD_FAILURE() << "unexpected window " << Form.Caption();
                return ui::mrCancel;
            }
            return Act(*lex);
        });
        // Starts empty, so what a test compares is wholly what LexiconLookup wrote, including the
        // empty string left by a cancel without a kept input.
        std::string code;
        LexiconLookup(code, App, 0, false, Input, Message, DefaultToInput);
        return code;
    }
    static void Search(TfrmVOKLex& Lex, const std::string& Text) {
        Lex.txtSearch->SetText(Text);
        Lex.cmdSearchClick(Lex.cmdSearch);
    }
    static Strings TopNodes(TfrmVOKLex& Lex) {
        Strings names;
        // Steps from sibling to sibling, so children and their "Searching..." placeholders are
        // left out of the list.
        for (ui::TTreeNode* node = Lex.tgfLex->tv->Items()->GetFirstNode(); node; node = node->getNextSibling())
            names.push_back(node->Text());
        return names;
    }
    static TLexTreeNode* NodeOf(TfrmVOKLex& Lex, const std::string& Text) {
        // GetNext walks into children too, so a fetched child is found as well as a top node. The
        // whole text has to be equal: "Essential hypertension" does not stop at "Benign essential
        // hypertension".
        for (ui::TTreeNode* node = Lex.tgfLex->tv->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == Text) return static_cast<TLexTreeNode*>(node);
        ADD_FAILURE() << "no node " << Text;
        return nullptr;
    }
    static ui::TModalResult Accept(TfrmVOKLex& Lex, const std::string& Text) {
        Lex.tgfLex->SetSelectedNode(NodeOf(Lex, Text));
        // Called by hand after the node is set, so that the OK button is judged for this node
        // before it is checked and clicked.
        Lex.SelectionChanged();
        EXPECT_TRUE(Lex.cmdOK->Enabled()) << Text;
        Lex.cmdOKClick(Lex.cmdOK);
        // The OK handler has set the dialog's result itself, so the handler adds none of its own.
        return ui::mrNone;
    }

    TVOKData FRecord;
};

}  // namespace

TEST_F(VOKLexTest, FiveThousandMatchesAreListedAndOneMoreAsksToRefine) {
    Lookup(LX_SCT, [&](TfrmVOKLex& lex) {
        EXPECT_EQ(lex.Caption(), "Lookup Other Diagnosis");
        // The demo lexicon counts 5001 matches for this word, one over the limit of 5000. The tree
        // stays empty and the status blank, and the refusal arrives as a message box.
        Search(lex, "pain");
        EXPECT_EQ(lex.tgfLex->tv->Items()->Count(), 0);
        EXPECT_EQ(lex.lblStatus->Caption(), "");
        Search(lex, "disorder");
        EXPECT_EQ(TopNodes(lex), (Strings{"Hypertensive disorder", "Major depressive disorder"}));
        EXPECT_EQ(lex.lblStatus->Caption(), "2 matches found.");
        EXPECT_TRUE(lex.lblSelect->Visible());
        EXPECT_FALSE(lex.cmdOK->Enabled()) << "no term equals the search text";
        return ui::mrCancel;
    });
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0],
              "Refine Search: Your search 'pain' matched 5001 records, too many to display.\r\n\r\nSuggestions:\r\n"
              "    *   Refine your search by adding more words\r\n    *   Try different keywords");
    // Index 1 is the second search's count, "disorder". Each of the two searches was counted
    // first, but only the one within the limit went on to fetch its terms.
    EXPECT_EQ(Literals(CallsOf("QBWLEX GETFREQ")[1])[0], "DISORDER") << "counted in capitals";
    EXPECT_EQ(CallsOf("QBWVOK4 LEX").size(), 1u) << "the refused search asks for no terms";
}

TEST_F(VOKLexTest, UnderIcd9ADiagnosisSearchWithoutMatchesRunsTheExtendedSearch) {
    // March 1, 2014, 09:00. The coding system follows the encounter's date and not today's, so
    // this one change turns the whole dialog to ICD-9-CM.
    FRecord.FEncDateTime = 3140301.09;  // before ICD-10 coding began
    Lookup(LX_ICD, [&](TfrmVOKLex& lex) {
        EXPECT_EQ(lex.ICDVersion(), "ICD^ICD-9-CM");
        EXPECT_EQ(lex.Caption(), "Lookup Diagnosis");
        EXPECT_EQ(lex.cmdExtendedSearch->Hint(), "Search ICD-9-CM Diagnoses...");
        Search(lex, "zebra stripes");
        // The status names the ICD-9-CM search although no button was pressed: the first search
        // found nothing and the extended one ran in its place.
        EXPECT_EQ(lex.lblStatus->Caption(), "0 matches found by ICD-9-CM Diagnoses Search.");
        EXPECT_FALSE(lex.cmdOK->Enabled());
        // This search finds a term at the first attempt, so no extension runs by itself and the
        // button is offered instead.
        Search(lex, "headache");
        EXPECT_EQ(TopNodes(lex), (Strings{"Headache"}));
        EXPECT_TRUE(lex.cmdExtendedSearch->Visible()) << "a SNOMED CT search may be extended";
        lex.cmdExtendedSearchClick(lex.cmdExtendedSearch);
        // The same text now stands for an ICD-9-CM entry, so the extended search has replaced the
        // earlier terms, and with nothing further to extend the button goes away.
        EXPECT_EQ(NodeOf(lex, "Headache")->CodeSys, "ICD-9-CM");
        EXPECT_FALSE(lex.cmdExtendedSearch->Visible());
        Search(lex, "784");
        EXPECT_FALSE(lex.cmdExtendedSearch->Visible()) << "a number is never extended";
        return Accept(lex, "Headache");
    });
    const auto calls = CallsOf("QBWVOK4 LEX");
    // Guards the indexes below. The first two calls both belong to "zebra stripes", and their
    // fourth argument goes from "0" to "1" as the search is extended.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(Literals(calls[0])[1], "ICD");
    EXPECT_EQ(Literals(calls[0])[3], "0");
    EXPECT_EQ(Literals(calls[1])[3], "1") << "the extended search followed by itself";
    EXPECT_EQ(Literals(calls[0])[2], "3140301.09") << "the record's visit date";
    EXPECT_TRUE(CallsOf("QBWLEX GETI10DX").empty());
}

TEST_F(VOKLexTest, UnderIcd10EveryDiagnosisSearchIsExtendedAndReturnsTheIcdForm) {
    const std::string code = Lookup(LX_ICD, [&](TfrmVOKLex& lex) {
        EXPECT_TRUE(lex.I10Active());
        Search(lex, "type 2 diabetes");
        EXPECT_EQ(lex.lblStatus->Caption(), "1 matches found by ICD-10-CM Diagnoses Search.");
        EXPECT_FALSE(lex.cmdExtendedSearch->Visible());
        return Accept(lex, "Type 2 diabetes mellitus without complications");
    });
    // The pieces are the ICD code, its text, a number and the coding system. The SNOMED CT form in
    // the next test has its concept code as the third piece.
    EXPECT_EQ(code, "E11.9^Type 2 diabetes mellitus without complications^9101^ICD-10-CM");
    EXPECT_EQ(CallsOf("QBWLEX GETI10DX").size(), 1u);
}

TEST_F(VOKLexTest, AMoreSpecificConceptIsFetchedWhenItsParentOpensAndOnlyItCanBeChosen) {
    const std::string code = Lookup(LX_SCT, [&](TfrmVOKLex& lex) {
        Search(lex, "hypertensive");
        TLexTreeNode* parent = NodeOf(lex, "Hypertensive disorder");
        // The "+" marks a concept with more specific ones below it. Its single placeholder child
        // gives the node something to open before the real children have been fetched.
        EXPECT_EQ(parent->VUID, "+");
        if (!parent || parent->Count() != 1) {
            ADD_FAILURE() << "the parent has no placeholder";
            return ui::mrCancel;
        }
        EXPECT_EQ(parent->Item(0)->Text(), "Searching...");
        lex.tgfLex->SetSelectedNode(parent);
        lex.SelectionChanged();
        EXPECT_FALSE(lex.cmdOK->Enabled());
        // The handler is called directly although the button is disabled, to show that it refuses
        // the node by itself and leaves the result at mrNone.
        lex.cmdOKClick(lex.cmdOK);
        EXPECT_EQ(lex.ModalResult(), ui::mrNone) << "a \"+\" node is not accepted";
        // Opening the node sends the second lexicon call and puts the two concepts in the
        // placeholder's place. The false argument opens this level and no deeper one.
        parent->Expand(false);
        Strings children;
        for (int i = 0; i < parent->Count(); ++i) children.push_back(parent->Item(i)->Text());
        EXPECT_EQ(children, (Strings{"Benign essential hypertension", "Essential hypertension"}));
        return Accept(lex, "Essential hypertension");
    });
    // An ICD code leads even though a SNOMED CT concept was chosen. The concept's own code,
    // 59621000, is repeated inside the text and again in the third piece.
    EXPECT_EQ(code, "I10^Essential hypertension (SNOMED CT 59621000)^59621000^SNOMED CT");
    const auto calls = CallsOf("QBWVOK4 LEX");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Literals(calls[1])[0], "38341003") << "the parent's code searched";
    EXPECT_EQ(Literals(calls[1])[3], "1");
}

TEST_F(VOKLexTest, ProceduresReturnTheirCodeAndThePersonalModeAddsTheTerm) {
    // Shared by both runs, so the extra "^9153" in the second result can come from nothing but
    // BAPersonalDX.
    auto pick = [&](TfrmVOKLex& lex) {
        EXPECT_EQ(lex.Caption(), "Lookup Procedure");
        EXPECT_EQ(lex.lblSearch->Caption(), "Search for Procedure:");
        Search(lex, "venipuncture");
        return Accept(lex, "Collection of venous blood by venipuncture");
    };
    EXPECT_EQ(Lookup(LX_CPT, pick), "36415^Collection of venous blood by venipuncture");
    BAPersonalDX = true;
    EXPECT_EQ(Lookup(LX_CPT, pick), "36415^Collection of venous blood by venipuncture^9153");
    // Index 0 is the call of the first lookup, made before the personal mode was switched on.
    EXPECT_EQ(Literals(CallsOf("QBWVOK LEXCODE")[0])[1], "CHP");
}

TEST_F(VOKLexTest, TheMessageAndInputTextAndCancel) {
    const std::string input = "Essential hypertension (SCT 59621000)";
    const std::string code = Lookup(
        LX_ICD,
        [&](TfrmVOKLex& lex) {
            EXPECT_EQ(lex.lblSearch->Caption(), "Please update.\r\n\r\nSearch for Diagnosis:");
            // The code in parentheses is cut from the input before it reaches the search box, so
            // the search runs on the words alone. The tree is filled before Act gets the dialog,
            // because DefaultToInput is true.
            EXPECT_EQ(lex.txtSearch->Text(), "Essential hypertension");
            EXPECT_EQ(TopNodes(lex), (Strings{"Essential (primary) hypertension"})) << "searched at once";
            return ui::mrCancel;
        },
        input, "Please update.", true);
    EXPECT_EQ(code, "^" + input) << "a cancelled lookup keeps the caller's SNOMED CT text in piece 2";
    // The same input under LX_SCT, without DefaultToInput, leaves nothing behind when cancelled.
    EXPECT_EQ(Lookup(LX_SCT, [](TfrmVOKLex& lex) {
                  lex.cmdCancelClick(lex.cmdCancel);
                  return ui::mrNone;
              }, input),
              "");
}

// From the search box Tab passes the Search button to the found terms, where Down chooses one.
TEST_F(VOKLexTest, TheTermsAreReachedFromTheSearchBoxByTabAndDown) {
    // Both are filled while the dialog is up and judged after it has closed, when its controls can
    // no longer be asked.
    std::string focusAfterTabs, chosen;
    Lookup(LX_CPT, [&](TfrmVOKLex& lex) {
        Search(lex, "venipuncture");
        lex.txtSearch->SetFocus();
        ui::test::ReportWindowActivated(&lex);
        // The keys go to whichever control has the focus, so the test waits until the search box
        // really has it before the first Tab.
        EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == lex.txtSearch; }));
        ui::test::PressKeyInWindow(&lex, ui::VK_TAB);
        ui::test::PressKeyInWindow(&lex, ui::VK_TAB);
        // Lets the queued key events be handled before the focus is read, and again after the Down
        // key before the selection is read.
        ui::Application->ProcessMessages();
        ui::TWinControl* focus = ui::test::KeyboardFocusControl();
        focusAfterTabs = focus ? focus->Name() : "(none)";
        ui::test::PressKeyInWindow(&lex, ui::VK_DOWN);
        ui::Application->ProcessMessages();
        chosen = lex.tgfLex->SelectedNode() ? lex.tgfLex->SelectedNode()->Text() : "(none)";
        return ui::mrCancel;
    });
    EXPECT_EQ(focusAfterTabs, "tv");
    EXPECT_EQ(chosen, "Collection of venous blood by venipuncture");
}

TEST_F(VOKLexTest, TheCodeSettingHidesBothCodePanels) {
    // Stored before Lookup, so the setting is already in place when the dialog is built. The
    // description panel has to stay, or the list would show nothing to choose by.
    FHost.DataStore().Execute(
        "INSERT INTO parameter (entity, name, instance, value) VALUES ('USR.1201', 'QBQQPL SUPPRESS CODES', '1', '1')");
    Lookup(LX_SCT, [&](TfrmVOKLex& lex) {
        EXPECT_FALSE(lex.tgfLex->ShowCode());
        EXPECT_FALSE(lex.tgfLex->ShowTargetCode());
        EXPECT_TRUE(lex.tgfLex->ShowDescription());
        return ui::mrCancel;
    });
}

// The status line has room below its text for the tails of g, p and y, and stands off the
// window's edges.
TEST_F(VOKLexTest, TheStatusLineFitsItsText) {
    Lookup(LX_ICD, [](TfrmVOKLex& lex) {
        Search(lex, "hypertension");
        ui::TStaticText* status = lex.lblStatus;
        // Makes sure that a real status text is being measured, as a blank label would say little
        // about the fit.
        EXPECT_FALSE(status->Caption().empty());
        ui::TCanvas canvas;
        // Measured in the label's own font. "Wg" has both a capital and a descender, so its height
        // covers a full line.
        canvas.SetFont(status->Font());
        EXPECT_GE(status->Height(), canvas.TextHeight("Wg") + 2);
        EXPECT_GE(status->Left(), 8);
        // The right edge keeps the same 8 pixels as the left: in a client area 600 wide it may
        // reach 592 at most.
        EXPECT_LE(status->Left() + status->Width(), lex.ClientWidth() - 8);
        EXPECT_LE(status->Top() + status->Height(), lex.ClientHeight());
        return ui::mrCancel;
    });
}

// The code is the last word inside the closing parentheses and becomes piece 1, with the coding
// system's name dropped: "(ICD-10-CM R51.9)" gives "R51.9". Spaces before the parenthesis are
// trimmed, as in the Migraine case. Without parentheses, or with an unfinished "(SCT", piece 1 is
// empty but the caret still stands, so a caller can split on it.
TEST(ParseNarrCode, SplitsTheCodeFromTheNarrative) {
    struct Case {
        std::string Text, Expected;
    };
    const Case cases[] = {
        {"Essential hypertension (SCT 59621000)", "59621000^Essential hypertension"},
        {"Migraine  (SNOMED 37796009)", "37796009^Migraine"},
        {"Headache (ICD-10-CM R51.9)", "R51.9^Headache"},
        {"Plain narrative", "^Plain narrative"},
        {"Odd (SCT", "^Odd"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNarrCode(c.Text), c.Expected) << c.Text;
}

}  // namespace zelt::test
