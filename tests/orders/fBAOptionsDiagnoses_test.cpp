// The personal diagnosis list editor through the modal handler, against the in-process host with
// the billing demo data: TALLIS's list (one code of it has ended), JESSUP's problems and the
// encounter form of PRIMARY CARE BLUE.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/fOptions.h"
#include "orders/UBACore.h"
#include "orders/fBALocalDiagnoses.h"
#include "orders/fBAOptionsDiagnoses.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using TAct = std::function<void(TfrmBAOptionsDiagnoses&)>;

// The fixture loads the same billing data as the order dialog's tests and opens the editor through
// the options entry point, with a callback playing the user. Add and Remove select a line and
// press the buttons as a user would. The editor collects changes until OK, so most tests compare
// ListCalls after Run to see what was sent and in what order. Message boxes gather in FBoxes.
class PersonalDiagnoses : public OrdersTest {
protected:
    PersonalDiagnoses() {
        FHost.DataStore().LoadFixture("demo_lexicon");
        FHost.DataStore().LoadFixture("demo_encounter");
        FHost.DataStore().LoadFixture("demo_billing");
        // The last test turns this switch off again, together with the encounter provider, to see
        // the options button disabled.
        FHost.DataStore().Execute("UPDATE billing_site SET enabled = 1");
        Encounter->SetLocation(21);
        Encounter->SetProvider(1201);
        BAFWarningShown = true;   // the warning has a test of its own
    }
    void Run(const TAct& Act) {
        bool shown = false;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            // A form of another type is cancelled and leaves shown false, so opening the wrong
            // dialog fails the check below.
            auto* form = dynamic_cast<TfrmBAOptionsDiagnoses*>(&Form);
            if (!form) return ui::mrCancel;
            shown = true;
            Act(*form);
            return form->ModalResult() == ui::mrNone ? ui::mrCancel : form->ModalResult();
        });
        // Starts at -1 so that the 0 expected afterwards must have been written by the call.
        int action = -1;
        DialogOptionsDiagnoses(-1, -1, MainFontSize(), action);
        EXPECT_EQ(action, 0);
        EXPECT_TRUE(shown);
    }
    static Lines Items(TQBListBox* List) {
        Lines lines;
        for (int i = 0; i < List->Count(); ++i) lines.push_back(List->Items()->Strings(i));
        return lines;
    }
    // The click handler fills the diagnosis list for the section. A missing name fails the test,
    // as the next Add would otherwise search the section listed before.
    static void Section(TfrmBAOptionsDiagnoses& F, const std::string& Name) {
        for (int i = 0; i < F.lbSections->Count(); ++i)
            if (Piece(F.lbSections->Items()->Strings(i), '^', 3) == Name) {
                F.lbSections->SetItemIndex(i);
                F.lbSectionsClick();
                return;
            }
        ADD_FAILURE() << "no section " << Name;
    }
    // Compares the start of the piece, because an inactive code is followed by blanks and "#":
    // "M54.5" has to find "M54.5  #". The shortest code that is still unique in the list must be
    // given, as the first hit wins. CodePiece differs between the lists: the diagnoses are
    // text^code, the personal list is code^text.
    static void Select(TQBListBox* List, const std::string& Code, int CodePiece) {
        for (int i = 0; i < List->Count(); ++i)
            if (Piece(List->Items()->Strings(i), '^', CodePiece).rfind(Code, 0) == 0) {
                List->SetSelected(i, true);
                return;
            }
        ADD_FAILURE() << "no " << Code;
    }
    static void Add(TfrmBAOptionsDiagnoses& F, const std::string& Code) {
        Select(F.lbDiagnosis, Code, 2);
        // Selecting from code is followed by the click handler, after which the Add button must be
        // on. Pressing Add without it would test a path the user cannot take.
        F.lbDiagnosisClick();
        EXPECT_TRUE(F.btnAdd->Enabled());
        F.btnAddClick();
    }
    // Mirrors Add on the personal list, where the code is the first piece. The line is gone from
    // the list afterwards, but nothing is sent before OK.
    static void Remove(TfrmBAOptionsDiagnoses& F, const std::string& Code) {
        Select(F.lbPersonalDx, Code, 1);
        F.lbPersonalDxClick();
        EXPECT_TRUE(F.btnRemove->Enabled());
        F.btnRemoveClick();
    }
    // The personal-list calls in the order made.
    Lines ListCalls() const {
        Lines calls;
        // Other calls made while the dialog opens are skipped. The name loses its first 8
        // characters, "QBWDBA2 ", and the values of the second parameter are joined by bars, so an
        // addition of two codes reads "ADDPDL E78.5|I10".
        for (const devserver::CallRecord& record : FHost.Calls())
            if (record.Name == "QBWDBA2 ADDPDL" || record.Name == "QBWDBA2 DELPDL") {
                std::string list;
                for (const auto& [subscript, value] : record.Params[1].List) list += (list.empty() ? "" : "|") + value;
                calls.push_back(record.Name.substr(8) + " " + list);
            }
        return calls;
    }
};

TEST_F(PersonalDiagnoses, TheListAndTheSections) {
    Run([&](TfrmBAOptionsDiagnoses& F) {
        EXPECT_EQ(F.Caption(), "Personal Diagnoses List for TALLIS,MAREN");
        // Sorted by code, while the diagnoses below are sorted by text. The inactive M54.5 keeps
        // its mark inside the code piece, so the piece is not the bare code.
        EXPECT_EQ(Items(F.lbPersonalDx), (Lines{"E11.9^Type 2 diabetes mellitus without complications",
                                                "J20.9^Acute bronchitis, unspecified", "M54.5  #^Low back pain"}));
        // the first section is listed on showing
        EXPECT_EQ(Items(F.lbDiagnosis), (Lines{"Chronic venous ulcer of left leg^L97.929    #", "Essential hypertension^I10",
                                               "Low back pain (AO)^M54.5    #", "Post-traumatic stress disorder (CV)^F43.10"}));
        // These are the two marked rows of the section shown. The personal list has a marked row
        // as well, which does not raise the count to 3.
        EXPECT_EQ(F.inactiveCodes, 2);
        // OK waits for a pending change, Add and Remove for a selection.
        EXPECT_FALSE(F.btnOK->Enabled());
        EXPECT_FALSE(F.btnAdd->Enabled());
        EXPECT_FALSE(F.btnRemove->Enabled());
        F.btnCancelClick();
    });
}

TEST_F(PersonalDiagnoses, TheWarningAboutInactiveCodesComesOnce) {
    // Takes back what the fixture set, so that the first opening may warn.
    BAFWarningShown = false;
    Run([&](TfrmBAOptionsDiagnoses& F) { F.btnCancelClick(); });
    EXPECT_EQ(FBoxes, (Lines{"Inactive ICD Codes Found: " + InactiveCodesWarning(2)}));
    Run([&](TfrmBAOptionsDiagnoses& F) { F.btnCancelClick(); });
    // FBoxes is not cleared between the openings, so a size still at 1 means the second one raised
    // no box.
    EXPECT_EQ(FBoxes.size(), 1u);
}

TEST_F(PersonalDiagnoses, AddPassesOverListedCodesAndRefusesInactiveOnes) {
    Run([&](TfrmBAOptionsDiagnoses& F) {
        Section(F, "ENDOCRINE");
        Add(F, "E11.9");   // on the list already: nothing, silently
        EXPECT_TRUE(FBoxes.empty());
        // A code passed over is no change, so there is nothing for OK to send.
        EXPECT_FALSE(F.btnOK->Enabled());
        Section(F, "Problem List Items");
        Add(F, "M54.5");
        // The whole list is compared, which also proves that the E11.9 before it raised no box.
        EXPECT_EQ(FBoxes, (Lines{"#: The diagnosis code (M54.5) is not active as of today's date,\r\nPlease select another."}));
        Add(F, "I10");
        EXPECT_TRUE(F.btnOK->Enabled());
        // A successful Add clears the selection in the diagnoses, and the button goes off with it.
        EXPECT_FALSE(F.btnAdd->Enabled());
        EXPECT_EQ(F.lbDiagnosis->SelCount(), 0);
        // The new code goes to its sorted place, between E11.9 at 0 and J20.9 at 2, and not to the
        // end.
        EXPECT_EQ(Items(F.lbPersonalDx).at(1), "I10^Essential hypertension");
        Section(F, "ENDOCRINE");
        Add(F, "E78.5");
        F.btnOKClick();
    });
    // I10 was added first and E78.5 second, yet the call carries them in code order.
    EXPECT_EQ(ListCalls(), (Lines{"ADDPDL E78.5|I10"})) << "sorted";
    EXPECT_EQ(Value("SELECT group_concat(code, ',') FROM (SELECT code FROM personal_dx WHERE user_ien = 1201 ORDER BY code)"),
              "E11.9,E78.5,I10,J20.9,M54.5");
}

// I10 is not on the host's list, so adding and removing it leaves the list as it was. The addition
// is withdrawn, but the removal still counts as a change: OK is enabled and DELPDL goes out for a
// code the host does not hold there.
TEST_F(PersonalDiagnoses, RemovingAPendingAdditionDropsItAndStillSendsTheDeletion) {
    Run([&](TfrmBAOptionsDiagnoses& F) {
        Add(F, "I10");
        Remove(F, "I10");
        EXPECT_TRUE(F.btnOK->Enabled()) << "a removal is pending";
        EXPECT_FALSE(F.btnRemove->Enabled());
        F.btnOKClick();
    });
    EXPECT_EQ(ListCalls(), (Lines{"DELPDL I10"}));
}

TEST_F(PersonalDiagnoses, AnInactiveEntryIsRemovedUnderItsCode) {
    Run([&](TfrmBAOptionsDiagnoses& F) {
        Remove(F, "M54.5");
        F.btnOKClick();
    });
    // The list shows "M54.5  #". Blanks and mark must be cut off before sending, or the host would
    // find no such code to delete, which the count below checks.
    EXPECT_EQ(ListCalls(), (Lines{"DELPDL M54.5"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM personal_dx WHERE user_ien = 1201 AND code = 'M54.5'"), "0");
}

// The user adds first and removes second, but the calls come the other way round: OK fixes the
// order, not the sequence of clicks.
TEST_F(PersonalDiagnoses, OkSendsTheDeletionsBeforeTheAdditions) {
    Run([&](TfrmBAOptionsDiagnoses& F) {
        Add(F, "I10");
        Remove(F, "J20.9");
        F.btnOKClick();
    });
    EXPECT_EQ(ListCalls(), (Lines{"DELPDL J20.9", "ADDPDL I10"}));
}

TEST_F(PersonalDiagnoses, CancelSendsNothingAlsoAtTheNextOpening) {
    Run([&](TfrmBAOptionsDiagnoses& F) {
        Add(F, "I10");
        Remove(F, "J20.9");
        F.btnCancelClick();
    });
    EXPECT_TRUE(ListCalls().empty());
    // Opens the editor again in the same test to show that I10 and J20.9 are not still pending.
    // With leftovers OK would be enabled at once, and the call at the end would carry more than
    // E78.5.
    Run([&](TfrmBAOptionsDiagnoses& F) {
        EXPECT_FALSE(F.btnOK->Enabled());
        Section(F, "ENDOCRINE");
        Add(F, "E78.5");
        F.btnOKClick();
    });
    EXPECT_EQ(ListCalls(), (Lines{"ADDPDL E78.5"}));
}

TEST_F(PersonalDiagnoses, TheSplittersWidenTheListsAndEachHeaderFollowsItsList) {
    // each list's width and its header section's, "list/section"
    const auto widths = [](TfrmBAOptionsDiagnoses& F) {
        std::string text;
        for (auto [list, header] : {std::pair{F.lbSections, F.hdrSections}, std::pair{F.lbDiagnosis, F.hdrDiagnosis},
                                    std::pair{F.lbPersonalDx, F.hdrPersonal}})
            text += (text.empty() ? "" : " ") + std::to_string(list->Width()) + "/" +
                    std::to_string(header->Sections()->Items(0)->Width());
        return text;
    };
    // Returns the pairs that differ, so an empty result means each header matches its list:
    // "120/120 200/198" gives "200/198 ". The min with the size closes the last pair, which has no
    // blank after it.
    const auto sameWidths = [](const std::string& Text) {
        std::string problems;
        for (size_t start = 0; start < Text.size();) {
            const size_t end = std::min(Text.find(' ', start), Text.size());
            const std::string pair = Text.substr(start, end - start);
            if (Piece(pair, '/', 1) != Piece(pair, '/', 2)) problems += pair + " ";
            start = end + 1;
        }
        return problems;
    };
    Run([&](TfrmBAOptionsDiagnoses& F) {
        // Each splitter must sit right at the edge of the panel it resizes before the drags begin.
        EXPECT_EQ(F.splSections->Left(), F.pnlSections->Left() + F.pnlSections->Width());
        EXPECT_EQ(F.splDiagnosis->Left(), F.pnlDiagnosis->Left() + F.pnlDiagnosis->Width());
        EXPECT_EQ(sameWidths(widths(F)), "") << widths(F);
        // The widths at the start. Each later expectation is a difference from these, not from the
        // step before.
        const int sections = F.lbSections->Width(), diagnoses = F.lbDiagnosis->Width(), personal = F.lbPersonalDx->Width();
        // the sections' splitter dragged 40 to the right widens the sections at the personal list's cost
        ui::test::MouseDown(F.splSections, 2, 20);
        ui::test::MouseMove(F.splSections, 42, 20);
        ui::test::MouseUp(F.splSections, 42, 20);
        EXPECT_EQ(F.lbSections->Width(), sections + 40);
        EXPECT_EQ(F.lbDiagnosis->Width(), diagnoses);
        EXPECT_EQ(F.lbPersonalDx->Width(), personal - 40);
        EXPECT_EQ(sameWidths(widths(F)), "") << widths(F);
        // the diagnoses' one dragged 30 to the left narrows the diagnoses
        ui::test::MouseDown(F.splDiagnosis, 2, 20);
        ui::test::MouseMove(F.splDiagnosis, -28, 20);
        ui::test::MouseUp(F.splDiagnosis, -28, 20);
        EXPECT_EQ(F.lbDiagnosis->Width(), diagnoses - 30);
        EXPECT_EQ(F.lbPersonalDx->Width(), personal - 10);
        // a wider window gives the room to the personal list
        F.SetBounds(F.Left(), F.Top(), F.Width() + 100, F.Height());
        EXPECT_EQ(F.lbSections->Width(), sections + 40);
        EXPECT_EQ(F.lbPersonalDx->Width(), personal + 90);
        EXPECT_EQ(sameWidths(widths(F)), "") << widths(F);
        F.btnCancelClick();
    });
}

TEST_F(PersonalDiagnoses, Screenshot) {
    bool saved = false;
    Run([&](TfrmBAOptionsDiagnoses& F) {
        Add(F, "I10");
        const std::string file = (std::filesystem::current_path() / "personal-diagnoses.png").string();
        // Without this an old picture could pass for a new one.
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&F, file) && std::filesystem::exists(file);
        F.btnCancelClick();
    });
    EXPECT_TRUE(saved);
}

TEST_F(PersonalDiagnoses, TheOptionsDialogOpensItForABillingProvider) {
    bool shown = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
        if (dynamic_cast<TfrmBAOptionsDiagnoses*>(&Form)) shown = true;
        return ui::mrCancel;
    });
    {
        // The button's state is read right after construction. This form lives in a block of its
        // own so that it is gone before the settings change and a second one is built.
        TfrmOptions form(nullptr);
        ASSERT_TRUE(form.btnDiagnoses->Enabled());
        form.btnDiagnoses->Click();
        EXPECT_TRUE(shown);
    }
    // the site's switch off and no encounter provider: the button is off
    FHost.DataStore().Execute("UPDATE billing_site SET enabled = 0");
    // Both conditions are taken away together, so the test does not show whether one of them alone
    // would turn the button off.
    Encounter->SetProvider(0);
    TfrmOptions form(nullptr);
    EXPECT_FALSE(form.btnDiagnoses->Enabled());
}

}  // namespace
}  // namespace zelt::test
