// A click on a cover sheet item: the detail each panel opens, the inactive-code warnings, the
// postings broadcast, the labs' ID rule, message lines, leaving a list, and the menus of the
// reminders and allergies lists.
#include <gtest/gtest.h>

#include "CoverFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsMenus.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fKUVAllgy.h"
#include "orderdialogs/rODAllergy.h"
#include "platform/ui/Menus.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Runs both background polls in the constructor, so every panel already has its lines when a test
// begins to click.
class CoverClicks : public CoverTest {
protected:
    CoverClicks() {
        SelectPatient(Ashford);
        ShowPage();
        FPage->timPoll->Timer();
        FPage->timPoll->Timer();
    }
    // Clicks the first item of the panel whose line Match holds (its index, or -1).
    int Click(int ID, const std::string& Match) {
        // Match is a case-sensitive part of the raw line, hidden pieces included, so "4101^" can
        // pick a note by its number. The result is -1 both for an ID without a panel and for no
        // match, which is why callers assert on it before reading any record.
        TQBListBox* list = FPage->ListOfID(ID);
        if (!list) return -1;
        for (int i = 0; i < list->Items()->Count(); ++i)
            if ((*list->Items())[i].find(Match) != std::string::npos) {
                // The handler is given only the list and works on its selected item, so the index
                // must be set first.
                list->SetItemIndex(i);
                FPage->CoverItemClick(list);
                return i;
            }
        return -1;
    }
};

TEST_F(CoverClicks, AProblemWithAnInactiveCodeWarnsThenShowsItsDetail) {
    struct Case {
        const char* match;
        const char* box;   // "" for none
        const char* title;
    };
    const Case cases[] = {
        {"7003^", "Inactive ICD-10-CM code: The ICD-10-CM code for this problem is inactive.\r\n\r\n"
                                 "Please correct this code using the 'Problems' tab.", "Chronic Venous Ulcer"},
        {"7011^", "Inactive SNOMED CT code: The SNOMED CT code for this problem is inactive.\r\n\r\n"
                                   "Please correct this code using the 'Problems' tab.", "Chronic Kidney Disease"},
        {"7002^", "", "Essential Hypertension"},
    };
    for (const Case& c : cases) {
        // The recorders are emptied for each case; otherwise the count of one report below would
        // include earlier cases.
        FBoxes.clear();
        FReports.clear();
        ASSERT_GE(Click(10, c.match), 0) << c.match;
        if (*c.box) EXPECT_EQ(FBoxes, (std::vector<std::string>{c.box}));
        else EXPECT_TRUE(FBoxes.empty());
        ASSERT_EQ(FReports.size(), 1u) << c.match;
        EXPECT_NE(FReports[0].find(c.title), std::string::npos) << FReports[0];
        EXPECT_EQ(FPage->ListOfID(10)->ItemIndex(), -1);   // cleared after the detail
    }
    // Looks at the last detail call only. A rfind from position 0 that yields 0 is a starts-with
    // check: the parameter begins with the patient's DFN and "^".
    const auto detail = CallsOf("QBQQPL DETAIL").back();
    EXPECT_EQ(Literals(detail)[0].rfind(std::string(Ashford) + "^", 0), 0u);
}

TEST_F(CoverClicks, TheICD9WarningForAnOlderCode) {
    Answer("QBQQPL LIST", {"77^OLD CODE (ICD-9-CM 250.00)^^^^^^^^^^^#^^^9"});
    Answer("QBQQPL DETAIL", {"the problem"});
    // The constructor has already loaded the fixture's problems, and a canned answer affects later
    // calls only, so the page must be cleared and displayed again.
    FPage->ClearPtData();
    FPage->DisplayPage();
    // The reply has the text in capitals and the list holds it in mixed case, hence "Old Code".
    ASSERT_GE(Click(10, "Old Code"), 0);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Inactive ICD-9-CM code: The ICD-9-CM code", 0), 0u);
    EXPECT_EQ(FReportTexts.back(), "the problem");
}

// (the broadcast itself is checked on the main window, where events go out)
TEST_F(CoverClicks, PostingsOpenTheAllergyReportOrTheNote) {
    // The allergies posting opens a patient-wide report, while a posting with a document number
    // fetches that document's text by the number alone.
    ASSERT_GE(Click(30, "^Allergies^"), 0);
    EXPECT_EQ(FReports.back(), "Allergies");
    EXPECT_EQ(CallsOf("QBQQAL LIST REPORT").size(), 1u);
    ASSERT_GE(Click(30, "4101^"), 0);
    EXPECT_EQ(Literals(CallsOf("DNX GET RECORD TEXT").back()), (std::vector<std::string>{"4101"}));
    EXPECT_EQ(FReports.size(), 2u);
}

TEST_F(CoverClicks, MedicationsLabsVisitsAndRemindersOpenTheirDetails) {
    ASSERT_GE(Click(40, "501u;i"), 0);
    ASSERT_TRUE(FServerErrors.empty()) << FServerErrors[0];
    // The line holds the ID in lower case after the list's case change, and the detail call must
    // turn it back into capitals.
    EXPECT_EQ(Literals(CallsOf("QBWXZ DETAIL").back()), (std::vector<std::string>{Ashford, "501U;I"}));
    EXPECT_EQ(FReportTexts.back(), "    Medication: METFORMIN 500MG TAB");
    ASSERT_GE(Click(60, ";"), 0);
    ASSERT_TRUE(FServerErrors.empty()) << FServerErrors[0];
    EXPECT_EQ(CallsOf("QBWCV LAB DETAIL").size(), 1u);
    ASSERT_GE(Click(80, "V;8001"), 0);
    ASSERT_TRUE(FServerErrors.empty()) << FServerErrors[0];
    EXPECT_EQ(CallsOf("QBWCV VISIT DETAIL").size(), 1u);
    // Every line contains "^", so the click takes the first one. That may be a message with ID 0,
    // which opens nothing, so a further report is expected only for a real reminder.
    const size_t reports = FReports.size();
    ASSERT_GE(Click(50, "^"), 0);
    if (Piece((*FPage->ListOfID(50)->Items())[0], '^', 1) != "0") {
        ASSERT_EQ(FReports.size(), reports + 1);
        EXPECT_EQ(FReports.back().rfind("Clinical Maintenance: ", 0), 0u);
    }
}

TEST_F(CoverClicks, MessageLinesAndLabIDsWithLettersOpenNothing) {
    Answer("QBWCV LABS", {"0^No data found", "1A;3261230^ODD^3261230", "0;3261230^ZERO^3261230"});
    // Listing 60 here makes the labs a foreground panel, filled by the canned labs reply during
    // the display and not by a poll.
    Answer("QBWCV START", {"10;20;40;60;"});
    FPage->ClearPtData();
    FPage->DisplayPage();
    // Counted after the display, so that any call added later comes from a click. An ID of 0 marks
    // a message, "1A" holds a letter, and "0;3261230" has a zero before the semicolon; none of the
    // three may reach the host.
    const size_t before = FHost.Calls().size();
    for (const char* match : {"0^No Data Found", "^Odd", "^Zero"}) ASSERT_GE(Click(60, match), 0) << match;
    EXPECT_EQ(FHost.Calls().size(), before);
    EXPECT_TRUE(FReports.empty());
}

TEST_F(CoverClicks, LeavingAListDeselectsIt) {
    TQBListBox* list = FPage->ListOfID(20);
    list->SetItemIndex(0);
    // Calls the exit handler directly; the selection must be gone even though no detail was
    // opened.
    FPage->CoverItemExit(list);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(CoverClicks, TheRemindersMenuOpensOnlyOnAReminderLine) {
    TQBListBox* reminders = FPage->ListOfID(50);
    ASSERT_NE(reminders, nullptr);
    ASSERT_NE(FPage->popReminders, nullptr);
    std::vector<std::string> opened;
    // Records the menu's data and its captions, joined by "|", where the menu would have been
    // shown.
    ui::TPopupMenuHandler previous = ui::SetPopupMenuHandler([&opened](ui::TPopupMenu& Menu, int, int) {
        std::string captions;
        for (int i = 0; i < Menu.Items()->Count(); ++i) captions += Menu.Items()->Items(i)->Caption() + "|";
        opened.push_back(static_cast<TQBPopupMenu&>(Menu).Data() + " " + captions);
        return nullptr;
    });
    reminders->Items()->Clear();
    // A line whose ID is 0 is a message and gets no menu, even when it is selected.
    reminders->Items()->Add("0^No reminders due");
    reminders->Items()->Add("601^FLU SHOT^Dec 30,26^^2^1^1");
    reminders->SetItemIndex(0);
    FPage->RemContextPopup(reminders, 5, 5);
    EXPECT_TRUE(opened.empty());
    reminders->SetItemIndex(1);
    FPage->RemContextPopup(reminders, 5, 5);
    // the reminder tree's menu, built for the line under the mouse
    ASSERT_EQ(opened.size(), 1u);
    // The data is "R" followed by the whole reminder line, so the menu knows which reminder it was
    // built for.
    EXPECT_EQ(opened[0].rfind("R601^FLU SHOT^Dec 30,26^^2^1^1 Clinical Maintenance|", 0), 0u) << opened[0];
    // The handler refers to a local list, so the previous one must be back before the test
    // returns.
    ui::SetPopupMenuHandler(previous);
}

TEST_F(CoverClicks, TheAllergyMenuOffersNoKnownAllergiesForOneUnassessedLine) {
    CoverAllergyEntry.KUVPatchInstalled = [] { return true; };
    CoverAllergyEntry.IsKUVClinicalUser = [](std::string&) { return true; };
    int nka = 0;
    CoverAllergyEntry.EnterNKAForPatient = [&nka] { ++nka; return true; };
    SelectPatient(Myra);
    FPage->ClearPtData();
    FPage->DisplayPage();
    TQBListBox* allergies = FPage->ListOfID(20);
    ASSERT_EQ(allergies->PopupMenu(), FPage->popMenuAllergies);
    // The popup handler works out the enabled states anew each time, so it is called after every
    // change to the list or the selection.
    FPage->popMenuAllergiesPopup(nullptr);
    EXPECT_TRUE(FPage->popNKA->Enabled());
    EXPECT_FALSE(FPage->popEnteredInError->Enabled());   // no allergy selected
    FPage->popNKA->Click();
    EXPECT_EQ(nka, 1);
    // With two lines the list is no longer the single unassessed line, so the no-known-allergies
    // item goes off. A selected allergy turns on the in-error item.
    allergies->Items()->Add("9999^SECOND");
    allergies->SetItemIndex(1);
    FPage->popMenuAllergiesPopup(nullptr);
    EXPECT_FALSE(FPage->popNKA->Enabled());
    EXPECT_TRUE(FPage->popEnteredInError->Enabled());
    // One hook refers to the local counter, so the global entry is emptied before that counter
    // goes away.
    CoverAllergyEntry = {};
}

// The entry's own hooks over the host's allergy data: the no-known-allergies item records the
// assessment and the list then shows it; marking in error waits for a clinical user.
TEST_F(CoverClicks, TheAllergyEntrysHooksEnableThePopupFromTheHostsAnswers) {
    FHost.DataStore().LoadFixture("demo_allergies");
    // Answers remembered from an earlier sign-on would hide what this host says, so they are
    // dropped before the hooks are registered.
    ResetAllergySessionAnswers();
    RegisterAllergyEntry();
    SelectPatient(Myra);
    FPage->ClearPtData();
    FPage->DisplayPage();
    TQBListBox* allergies = FPage->ListOfID(20);
    ASSERT_EQ(allergies->PopupMenu(), FPage->popMenuAllergies);
    FPage->popMenuAllergiesPopup(nullptr);
    EXPECT_TRUE(FPage->popNKA->Enabled());
    FPage->popNKA->Click();
    EXPECT_EQ(FBoxes, std::vector<std::string>{"No Known Allergies: Patient's record has been updated."});
    // The list has been filled again by the click itself; the test makes no display call in
    // between.
    ASSERT_EQ(allergies->Items()->Count(), 1);
    EXPECT_EQ(Piece((*allergies->Items())[0], '^', 2), "No Known Allergies");
    FPage->popMenuAllergiesPopup(nullptr);
    EXPECT_FALSE(FPage->popNKA->Enabled()) << "recorded already";

    SelectPatient(Ashford);
    FPage->ClearPtData();
    FPage->DisplayPage();
    // Looked up again because a display assigns panel IDs to the lists anew.
    allergies = FPage->ListOfID(20);
    ASSERT_GT(allergies->Items()->Count(), 0);
    allergies->SetItemIndex(0);
    FPage->popMenuAllergiesPopup(nullptr);
    EXPECT_TRUE(FPage->popEnteredInError->Enabled()) << "TALLIS may retract allergies";
    // Dropping the remembered answers makes the next popup ask the host again and see that the
    // user is no longer a clinical user.
    ResetAllergySessionAnswers();
    FHost.DataStore().Execute("DELETE FROM allergy_clinical_user");
    FPage->popMenuAllergiesPopup(nullptr);
    EXPECT_FALSE(FPage->popEnteredInError->Enabled());
    CoverAllergyEntry = {};
    ResetAllergySessionAnswers();
}

}  // namespace
}  // namespace zelt::test
