// "Assign Diagnoses to Order(s)" through the modal handler, against the in-process host with the
// billing demo data: JESSUP's problems, TALLIS's personal list and the encounter form of
// PRIMARY CARE BLUE.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/mTreeGrid.h"
#include "encounter/fVOKLex.h"
#include "platform/ui/TreeView.h"
#include "orderdialogs/fODConsult.h"
#include "foundation/QZUtils.h"
#include "orders/UBACore.h"
#include "orders/fBALocalDiagnoses.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using TAct = std::function<void(TfrmBALocalDiagnoses&)>;

// The fixture loads the host and sets the shared billing variables, then each test hands Run a
// callback that plays the user on the live dialog. The helpers drive the dialog by setting a
// list's selection and calling its click handler, and they turn lists into plain strings so that a
// test can compare a whole list at once. What OK or Cancel leaves behind is read after Run
// returns, from BAConsultDxList, displayDXCode, the message boxes in FBoxes and the calls the host
// recorded.
class AssignDiagnoses : public OrdersTest {
protected:
    AssignDiagnoses() {
        FHost.DataStore().LoadFixture("demo_lexicon");
        FHost.DataStore().LoadFixture("demo_encounter");
        FHost.DataStore().LoadFixture("demo_billing");
        // the host adds the problems' billing notes while the site's switch is on
        FHost.DataStore().Execute("UPDATE billing_site SET enabled = 1");
        // The personal list entries checked later are stored under user_ien 1201, and the same
        // number goes out as the second parameter of the problem save.
        Encounter->SetLocation(21);
        Encounter->SetProvider(1201);
        // These lists are globals that outlive a test. An entry left in BAConsultDxList would open
        // as a row of the grid and shift the row numbers the tests rely on.
        BAConsultDxList.Clear();
        BAtmpOrderList.Clear();
        // The line break is deliberate: the dialog lists an order on one line, and the break comes
        // out there as two blanks.
        BAtmpOrderList.Add("Cardiology consult\r\nReason: chest pain");
        BAPCEDiagList().Clear();
        // With the flag down, the first opening may raise the inactive-code warning. Tests that
        // look for a later message therefore take FBoxes.back() and not the whole list.
        BAFWarningShown = false;
        // Start values that tell "left alone" from "written": "Old:X" matches no diagnosis of the
        // demo data, and consultQuickOrder starts true so that a later false proves it was
        // cleared.
        displayDXCode = "Old:X";
        consultQuickOrder = true;
    }
    ~AssignDiagnoses() override {
        BAConsultDxList.Clear();
        BAtmpOrderList.Clear();
    }
    // Opens the dialog; Act plays the user, Lexicon answers the lexicon lookup (empty: cancel).
    void Run(const TAct& Act, const std::string& LexiconTerm = {}) {
        bool shown = false;
        // The handler is entered for each form shown modally, and the type of the form decides who
        // answers. The lexicon form opens while Act is still running, so this lambda must cope
        // with being entered again inside itself.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* form = dynamic_cast<TfrmBALocalDiagnoses*>(&Form)) {
                shown = true;
                Act(*form);
                // An Act that presses no closing button leaves mrNone. That is turned into Cancel
                // so that the dialog still ends.
                return form->ModalResult() == ui::mrNone ? ui::mrCancel : form->ModalResult();
            }
            if (auto* lex = dynamic_cast<TfrmVOKLex*>(&Form)) {
                if (LexiconTerm.empty()) return ui::mrCancel;
                lex->txtSearch->SetText(LexiconTerm);
                lex->cmdSearchClick(lex->cmdSearch);
                // Takes the first node whose text contains the term, upper and lower case being
                // distinct. Without a match the selection stays as the search left it, and the
                // test's own check of the grid has to notice.
                for (ui::TTreeNode* node = lex->tgfLex->tv->Items()->GetFirstNode(); node; node = node->GetNext())
                    if (node->Text().find(LexiconTerm) != std::string::npos) {
                        lex->tgfLex->SetSelectedNode(static_cast<TLexTreeNode*>(node));
                        break;
                    }
                // Lets the form take in the selection made from code before OK reads it.
                lex->SelectionChanged();
                lex->cmdOKClick(lex->cmdOK);
                return lex->ModalResult();
            }
            return ui::mrCancel;
        });
        TfrmBALocalDiagnoses::Enter(BACallerConsult, nullptr);
        // The expectations inside Act count for nothing if the dialog never opened, so its showing
        // is checked here.
        EXPECT_TRUE(shown);
    }
    // Piece counts from 1, so the name of a section is the third caret piece of its line.
    static Lines Sections(TfrmBALocalDiagnoses& F) {
        Lines names;
        for (int i = 0; i < F.lbSections->Count(); ++i) names.push_back(Piece(F.lbSections->Items()->Strings(i), '^', 3));
        return names;
    }
    // Setting the index from code is followed by the click handler, which fills the diagnosis
    // list. An unknown name fails the test here, as otherwise the next step would work on the
    // section listed before.
    static void Section(TfrmBALocalDiagnoses& F, const std::string& Name) {
        for (int i = 0; i < F.lbSections->Count(); ++i)
            if (Piece(F.lbSections->Items()->Strings(i), '^', 3) == Name) {
                F.lbSections->SetItemIndex(i);
                F.lbSections->SetSelected(i, true);
                F.lbSectionsClick();
                return;
            }
        ADD_FAILURE() << "no section " << Name;
    }
    // Gives the raw lines, trailing blanks and "#" included, because the mark of an inactive code
    // is part of what the tests compare.
    static Lines Diagnoses(TfrmBALocalDiagnoses& F) {
        Lines lines;
        for (int i = 0; i < F.lbDiagnosis->Count(); ++i) lines.push_back(F.lbDiagnosis->Items()->Strings(i));
        return lines;
    }
    // Picks the diagnosis of that code in the section listed.
    static void Pick(TfrmBALocalDiagnoses& F, const std::string& Code) {
        // The whole second piece must equal the code, so "I10" finds "Essential hypertension  (SC)
        // ^I10^        " but would pass over a longer code that starts the same.
        for (int i = 0; i < F.lbDiagnosis->Count(); ++i)
            if (Piece(F.lbDiagnosis->Items()->Strings(i), '^', 2) == Code) {
                F.lbDiagnosis->SetItemIndex(i);
                // The click is what moves the diagnosis to the grid or brings up the refusal. No
                // further button is needed.
                F.lbDiagnosisClick();
                return;
            }
        ADD_FAILURE() << "no diagnosis " << Code;
    }
    // One string a row, "lists|role|text:code". A row marked for neither list starts with the bar,
    // as in "|Primary|Essential (primary) hypertension:I10".
    static Lines Grid(TfrmBALocalDiagnoses& F) {
        Lines rows;
        for (int i = 0; i < F.lvDxGrid->Items()->Count(); ++i) {
            ui::TListItem* row = F.lvDxGrid->Items()->Item(i);
            rows.push_back(row->Caption() + "|" + row->SubItems()->Strings(0) + "|" + row->SubItems()->Strings(1));
        }
        return rows;
    }
    // Rows count from 0. The old selection is cleared first because the grid can hold several
    // selected rows, and Remove or a box would then act on more than the row meant. The click
    // handler brings the boxes into line with the row.
    static void SelectRow(TfrmBALocalDiagnoses& F, int Row) {
        F.lvDxGrid->ClearSelection();
        F.lvDxGrid->Items()->Item(Row)->SetSelected(true);
        F.lvDxGridClick();
    }
};

TEST_F(AssignDiagnoses, SectionsProblemsAndThePersonalList) {
    Run([&](TfrmBALocalDiagnoses& F) {
        EXPECT_EQ(F.Caption(), "Assign Diagnoses to Order(s)");
        EXPECT_EQ(F.lblPatientName->Caption(), "JESSUP,WILHELMINA Selected Orders");
        ASSERT_EQ(F.lbOrders->Count(), 1);
        EXPECT_EQ(F.lbOrders->Items()->Strings(0), "Cardiology consult  Reason: chest pain");
        // The two fixed lists come first, then the sections of the encounter form.
        EXPECT_EQ(Sections(F), (Lines{"Problem List Items", "Personal Diagnoses List Items", "CARDIOVASCULAR", "ENDOCRINE"}));
        Section(F, "Problem List Items");
        EXPECT_EQ(Diagnoses(F), (Lines{"Essential hypertension  (SC)  ^I10^        ",
                                       "Post-traumatic stress disorder   (SC/CV)  ^F43.10^        ",
                                       "Low back pain (AO)^M54.5^        #",                             // its code has ended
                                       "Chronic venous ulcer of left leg^L97.929^        #"}));           // the host's "#"
        // Two of the rows above carry "#" and yet the count is 1, so it must not be read as the
        // number of marked rows. The warning checked after the run names the same 1.
        EXPECT_EQ(F.inactiveCodes, 1);
        Section(F, "Personal Diagnoses List Items");
        EXPECT_EQ(Diagnoses(F), (Lines{"Acute bronchitis, unspecified^J20.9^        ", "Low back pain^M54.5^        ",
                                       "Type 2 diabetes mellitus without complications^E11.9^        "}));
        F.btnCancelClick();
    });
    EXPECT_EQ(FBoxes, (Lines{"Inactive ICD Codes Found: " + InactiveCodesWarning(1)}));
    // Emptied so that the next check sees the boxes of the second opening alone.
    FBoxes.clear();
    Run([&](TfrmBALocalDiagnoses& F) { F.btnCancelClick(); });
    EXPECT_TRUE(FBoxes.empty()) << "the warning comes once a run";
}

// Four rows fill the grid: I10, I25.10, E11.9 and F43.10. The refused second I10 takes no place,
// so E78.5 is the fifth and meets the limit.
TEST_F(AssignDiagnoses, PrimaryFirstFourAtMostAndDuplicatesRefused) {
    Run([&](TfrmBALocalDiagnoses& F) {
        Section(F, "CARDIOVASCULAR");
        Pick(F, "I10");
        EXPECT_EQ(Grid(F), (Lines{"|Primary|Essential (primary) hypertension:I10"}));
        Pick(F, "I25.10");
        Section(F, "ENDOCRINE");
        Pick(F, "E11.9");
        // the same code from another section
        Section(F, "Problem List Items");
        // The problem list words this diagnosis differently from the encounter form ("Essential
        // hypertension" against "Essential (primary) hypertension"), so the refusal shows that
        // codes are compared and not texts.
        Pick(F, "I10");
        EXPECT_EQ(FBoxes.back(), "Duplicate Diagnosis.: Diagnosis (I10) has already been selected.");
        EXPECT_TRUE(F.lvDxGrid->Items()->Item(2)->Selected()) << "the last row is selected";
        Pick(F, "F43.10");
        Section(F, "ENDOCRINE");
        Pick(F, "E78.5");
        EXPECT_EQ(FBoxes.back(), ": A maximum of 4 diagnosis can be selected");
        EXPECT_EQ(Grid(F), (Lines{"|Primary|Essential (primary) hypertension:I10",
                                  "|Secondary|Atherosclerotic heart disease of native coronary artery:I25.10",
                                  "|Secondary|Type 2 diabetes mellitus without complications:E11.9",
                                  "|Secondary|Post-traumatic stress disorder   (SC/CV)  :F43.10"}));
        // removing the primary makes the first row left primary
        SelectRow(F, 0);
        F.btnRemoveClick();
        EXPECT_EQ(Grid(F)[0], "|Primary|Atherosclerotic heart disease of native coronary artery:I25.10");
        // Removing a row while others are left does not touch the displayed diagnosis, although
        // the primary has changed. It is written on OK.
        EXPECT_EQ(displayDXCode, "Old:X");
        // Primary moves the role to the selected row
        SelectRow(F, 2);
        F.btnPrimaryClick();
        EXPECT_EQ(Grid(F)[0], "|Secondary|Atherosclerotic heart disease of native coronary artery:I25.10");
        EXPECT_EQ(Grid(F)[2], "|Primary|Post-traumatic stress disorder   (SC/CV)  :F43.10");
        F.btnOKClick();
    });
    // The primary is written first although it stood in the last row. The secondaries keep their
    // order in the grid, and a caret parts the role from the text.
    EXPECT_EQ(LinesOf(BAConsultDxList),
              (Lines{"Primary^Post-traumatic stress disorder   (SC/CV)  :F43.10",
                     "Secondary^Atherosclerotic heart disease of native coronary artery:I25.10",
                     "Secondary^Type 2 diabetes mellitus without complications:E11.9"}));
    EXPECT_EQ(displayDXCode, "Post-traumatic stress disorder   (SC/CV)  :F43.10");
    EXPECT_FALSE(consultQuickOrder);
    // No box was ticked, so OK sends nothing to either list.
    EXPECT_EQ(CountOf("QBQQPL ADD SAVE"), 0u);
    EXPECT_EQ(CountOf("QBWDBA2 ADDPDL"), 0u);
}

TEST_F(AssignDiagnoses, InactiveCodesAreRefused) {
    Run([&](TfrmBALocalDiagnoses& F) {
        Section(F, "Problem List Items");
        // One code of each kind: M54.5 has ended, and L97.929 carries the mark the host gave it.
        // Both get the same refusal and neither reaches the grid.
        for (const char* code : {"M54.5", "L97.929"}) {
            Pick(F, code);
            EXPECT_EQ(FBoxes.back(), std::string("Inactive Code: The diagnosis code (") + code +
                                         ") is not active as of today's date,\r\nPlease select another.");
        }
        EXPECT_TRUE(Grid(F).empty());
        F.btnCancelClick();
    });
}

TEST_F(AssignDiagnoses, TheBoxesMarkRowsForTheProblemAndPersonalLists) {
    Run([&](TfrmBALocalDiagnoses& F) {
        Section(F, "CARDIOVASCULAR");
        Pick(F, "I25.10");
        Pick(F, "I10");
        // I10 is a problem already: only the personal list may take it
        SelectRow(F, 1);
        EXPECT_FALSE(F.cbAddToPL->Enabled());
        EXPECT_TRUE(F.cbAddToPDList->Enabled());
        // SetChecked is enough to mark the row: its caption is read on the next line with no click
        // handler called in between.
        F.cbAddToPDList->SetChecked(true);
        EXPECT_EQ(Grid(F)[1].substr(0, 3), "PD|");
        // Row 0 is still unmarked, so the boxes must drop the state they had for row 1. If they
        // kept it, the marks of one row would leak into the next.
        SelectRow(F, 0);
        EXPECT_TRUE(F.cbAddToPL->Enabled());
        EXPECT_FALSE(F.cbAddToPL->Checked()) << "the boxes follow the row clicked";
        F.cbAddToPL->SetChecked(true);
        F.cbAddToPDList->SetChecked(true);
        EXPECT_EQ(Grid(F)[0].substr(0, 6), "PL/PD|");
        // Going back brings up row 1's own marks again, "PD" without "PL", so the choice is kept
        // for each row and not in the boxes.
        SelectRow(F, 1);
        EXPECT_TRUE(F.cbAddToPDList->Checked());
        EXPECT_FALSE(F.cbAddToPL->Checked());
        F.btnOKClick();
    });
    const auto saves = Sent("QBQQPL ADD SAVE");
    // Two rows were marked but one problem is saved, since I10 had its problem list box disabled
    // and carries "PD" alone.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0][0], "100013^JESSUP,WILHELMINA^");
    EXPECT_EQ(saves[0][1], "1201");
    EXPECT_NE(saves[0][3].find("KJWFLD(.01)=\"9160^I25.10\""), std::string::npos) << saves[0][3];
    // The call by itself would not prove that the host took it, so the stored problem is counted
    // too.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM problem WHERE dfn = 100013 AND icd_code = 'I25.10'"), "1");
    const auto adds = Sent("QBWDBA2 ADDPDL");
    ASSERT_EQ(adds.size(), 1u);
    // Both codes travel in one call as a numbered list in the order of the grid, not sorted by
    // code.
    EXPECT_EQ(adds[0][1], "1=I25.10|2=I10") << "codes picked from a list go alone";
}

TEST_F(AssignDiagnoses, TheIllDefinedCodeNeverGoesToTheProblemList) {
    // The added code is picked under CARDIOVASCULAR below. It goes in before the dialog opens so
    // that the section is read with it.
    FHost.DataStore().Execute("INSERT INTO encounter_form_code (section_ien, seq, code, text, default_modifiers)"
                              " VALUES (3, 9, '799.9', 'Ill-defined and unknown causes', '')");
    Run([&](TfrmBALocalDiagnoses& F) {
        Section(F, "CARDIOVASCULAR");
        Pick(F, "799.9");
        ASSERT_EQ(Grid(F).size(), 1u);
        SelectRow(F, 0);
        // The box can be ticked and the row does show "PL". The code is held back when OK is
        // pressed.
        F.cbAddToPL->SetChecked(true);
        EXPECT_EQ(Grid(F)[0].substr(0, 3), "PL|");
        F.btnOKClick();
    });
    EXPECT_EQ(CountOf("QBQQPL ADD SAVE"), 0u);
    // The lookup call is absent as well, so the code is dropped before the host is asked about it.
    EXPECT_EQ(CountOf("QBWDBA7 GETIEN9"), 0u);
}

TEST_F(AssignDiagnoses, ALexiconDiagnosisGoesToThePersonalListWithItsLexiconIen) {
    Run(
        [&](TfrmBALocalDiagnoses& F) {
            // The lexicon form opens and closes within this click, answered by Run's handler with
            // "Migraine". When the call returns the grid already holds the result.
            F.btnOtherClick();
            ASSERT_EQ(Grid(F).size(), 1u) << "the lexicon's answer";
            EXPECT_FALSE(BAPersonalDX);
            SelectRow(F, 0);
            F.cbAddToPDList->SetChecked(true);
            F.btnOKClick();
        },
        "Migraine");
    const auto adds = Sent("QBWDBA2 ADDPDL");
    ASSERT_EQ(adds.size(), 1u);
    // A diagnosis from the lexicon sends its entry number as a second piece, here 9107, where a
    // code picked from a list goes without one. The query below checks that the number is stored.
    EXPECT_EQ(adds[0][1], "1=G43.909^9107");
    EXPECT_EQ(Value("SELECT lexicon_ien FROM personal_dx WHERE user_ien = 1201 AND code = 'G43.909'"), "9107");
}

TEST_F(AssignDiagnoses, CancelAndAnEmptyOkLeaveTheConsultsDiagnosis) {
    // An entry already in the list opens as a row of the grid with its role, so the I10 picked
    // below would be a second row.
    BAConsultDxList.Add("Primary^Headache, unspecified:R51.9");
    Run([&](TfrmBALocalDiagnoses& F) {
        EXPECT_EQ(Grid(F), (Lines{"|Primary|Headache, unspecified:R51.9"}));
        Section(F, "CARDIOVASCULAR");
        Pick(F, "I10");
        F.btnCancelClick();
    });
    // Cancel leaves its own mark in displayDXCode for the caller, while the list keeps what it
    // held before the dialog and I10 is lost.
    EXPECT_EQ(displayDXCode, "DXCANCEL");
    EXPECT_EQ(LinesOf(BAConsultDxList), (Lines{"Primary^Headache, unspecified:R51.9"}));
    // Cancel has just overwritten this value, so it is set again. Otherwise the next check could
    // not show that an OK on an empty grid leaves it alone.
    displayDXCode = "Headache, unspecified:R51.9";
    BAConsultDxList.Clear();
    Run([&](TfrmBALocalDiagnoses& F) { F.btnOKClick(); });
    EXPECT_EQ(displayDXCode, "Headache, unspecified:R51.9");
    EXPECT_EQ(BAConsultDxList.Count(), 0);
    EXPECT_FALSE(consultQuickOrder);
    // removing the last row empties it
    BAConsultDxList.Add("Primary^Headache, unspecified:R51.9");
    Run([&](TfrmBALocalDiagnoses& F) {
        F.btnSelectAllClick();
        F.btnRemoveClick();
        // Must be checked before Cancel, which would replace the empty text with "DXCANCEL".
        EXPECT_EQ(displayDXCode, "");
        F.btnCancelClick();
    });
}

TEST_F(AssignDiagnoses, LoadTempRecStripsTheFactors) {
    // The factor goes together with the two blanks after it, and the two before it stay:
    // "hypertension  (SC)  ^I10" becomes "hypertension  ^I10". Dx2 has no factor and passes
    // unchanged.
    Dx1 = "Essential hypertension  (SC)  ^I10";
    Dx2 = "Diabetes^E11.9";
    const auto rec = TfrmBALocalDiagnoses::LoadTempRec("5002;1");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->FOrderID, "5002;1");
    EXPECT_EQ(rec->FBADxCode, "Essential hypertension  ^I10");
    EXPECT_EQ(rec->FBASecDx1, "Diabetes^E11.9");
    // Dx1 and Dx2 are globals the fixture does not reset, so the test clears them itself.
    Dx1.clear();
    Dx2.clear();
}

TEST_F(AssignDiagnoses, Screenshot) {
    bool saved = false;
    Run([&](TfrmBALocalDiagnoses& F) {
        Section(F, "CARDIOVASCULAR");
        Pick(F, "I10");
        Pick(F, "I25.10");
        Section(F, "Problem List Items");
        const std::string file = (std::filesystem::current_path() / "assign-diagnoses.png").string();
        // A picture from an earlier run would satisfy the exists check even if saving failed, so
        // it is deleted first.
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&F, file) && std::filesystem::exists(file);
        F.btnCancelClick();
    });
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace zelt::test
