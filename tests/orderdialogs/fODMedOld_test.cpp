// The older inpatient and outpatient medication dialogs against the in-process host with the
// newer dialog switched off: the launcher's choice, choosing a medication (again, or another), a
// formulary alternative of another item, the refills limit of a drug, the responses a cleared
// field leaves, the complex dose through its editor, the restore of a quick order and the
// validation messages, answered through the modal handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MedDialogFixture.h"
#include "controls/QBCtrls.h"
#include "orderdialogs/fODMedComplex.h"
#include "orderdialogs/fODMedFA.h"
#include "orderdialogs/fODMedIn.h"
#include "orderdialogs/fODMedOut.h"
#include "orders/fOrderDialogs.h"
#include "orders/uOrders.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"

namespace zelt::test {

namespace {

std::string ResponseOf(const TfrmODBase& Dialog, const std::string& ID, int Instance = 1) {
    const TResponse* r = Dialog.Responses()->FindResponseByName(ID, Instance);
    return r ? r->IValue + "|" + r->EValue : "<none>";
}

// Holds at most one dialog at a time in FOld and deletes it at teardown. A test that makes a
// second dialog must delete the first itself, because Make overwrites the pointer without freeing
// what it held.
class OlderMedDialogTest : public MedDialogTest {
protected:
    OlderMedDialogTest() {
        FHost.DataStore().LoadFixture("demo_oldmeds");
        // Runs after the fixture is loaded, so that the switch is applied to the loaded settings
        // and the launcher finds the newer dialog off.
        FHost.DataStore().Execute("UPDATE setting SET value = '0' WHERE name = 'new medication dialog'");
    }
    // Marks the dialog as aborted before deleting it, as the tests that delete their own dialogs
    // also do. Such a test must set FOld to null or let Make replace it, or this would delete the
    // same dialog twice.
    ~OlderMedDialogTest() override {
        if (FOld) {
            FOld->SetAbortOrder(true);
            delete FOld;
        }
    }
    // The form ID reaches the constructor through a global, so it is set just before the dialog is
    // created and put back to 0 right after, so that a form created later does not pick it up.
    template <class TDialog>
    TDialog* Make(int FormID) {
        SetOrderFormIDOnCreate(FormID);
        auto* dialog = new TDialog(ui::Application);
        SetOrderFormIDOnCreate(0);
        FOld = dialog;
        return dialog;
    }
    // The patient and location are selected before the dialog is built, because the constructor
    // already works with them.
    TfrmODMedOut* Outpatient() {
        ForPatient(Galloway, PrimaryCareBlue);
        return Make<TfrmODMedOut>(OD_MEDOUTPT);
    }
    TfrmODMedIn* Inpatient() {
        ForPatient(Ashford, NorthWard);
        return Make<TfrmODMedIn>(OD_MEDINPT);
    }
public:
    // Finds the medication in the list in use and chooses it, as leaving the list does.
    void Choose(TfrmODMedOld* Dialog, const std::string& Name, int IEN) {
        // Which list is in use changes: cboMedication before the first choice, cboMedAlt after it.
        // Asking the dialog lets the same helper make a second choice. The list is positioned at
        // the name first, so that the IEN is among the loaded rows.
        TQBComboBox* combo = Dialog->MedCombo();
        combo->InitLongList(Name);
        ASSERT_GE(combo->SelectByIEN(IEN), 0) << Name;
        Dialog->cboMedicationSelect(combo);
    }
protected:
    // An empty result means that the dialog accepts the order. Several messages come back in one
    // string, separated by "\r\n", in the order in which the dialog checks its fields.
    std::string Messages(TfrmODBase* Dialog) {
        std::string messages;
        Dialog->Validate(messages);
        return messages;
    }

    // The dialog this fixture must delete, or null when there is none.
    TfrmODMedOld* FOld = nullptr;
};

}  // namespace

TEST_F(OlderMedDialogTest, TheLauncherOpensTheOlderDialogsWhileTheHostKeepsTheNewerOff) {
    ForPatient(Ashford, NorthWard);
    RegisterOrdersDialogs();
    struct Case {
        int Form;
        const char* Caption;
    };
    for (const Case& c : {Case{OD_MEDINPT, "Inpatient Medication Order"}, Case{OD_CLINICMED, "Inpatient Medication Order"},
                          Case{OD_MEDOUTPT, "Outpatient Medication Order"}}) {
        // The launcher's choice is kept in a global that outlives a dialog, so it is cleared
        // before each launch and once more after the loop, where it would otherwise carry over
        // into another test.
        uNewMedDialog = 0;
        TfrmODBase* made = CreateOrderDialog(nullptr, c.Form, TOrderDelayEvent{});
        // A null result fails here as well as a dialog of another class, so the lines below can
        // use the pointer.
        ASSERT_NE(dynamic_cast<TfrmODMedOld*>(made), nullptr) << c.Form;
        EXPECT_EQ(made->Caption(), c.Caption);
        // The clinic medication form shares the inpatient filler and dialog name; the outpatient
        // form alone differs.
        EXPECT_EQ(made->FillerID(), c.Form == OD_MEDOUTPT ? "XZY" : "XZU");
        EXPECT_EQ(made->Responses()->Dialog(), c.Form == OD_MEDOUTPT ? "XZY OERR" : "XZQ QB PAT OE");
        // These dialogs come from the launcher and not from Make, so FOld does not know them and
        // the loop has to delete them.
        made->SetAbortOrder(true);
        delete made;
    }
    uNewMedDialog = 0;
    EXPECT_EQ(Sent("QBWDXZ32 DLGSLCT").front()[0], "U");
}

TEST_F(OlderMedDialogTest, ARefusedProviderClosesTheDialogAtCreation) {
    ForPatient(Galloway, PrimaryCareBlue);
    // Must come before Make, since the provider is checked while the dialog is being constructed.
    Encounter->SetProvider(0);
    TfrmODMedOut* dialog = Make<TfrmODMedOut>(OD_MEDOUTPT);
    EXPECT_TRUE(dialog->AbortOrder());
    EXPECT_EQ(FBoxes, (Lines{"Ordering Restrictions: The provider is not authorized to write medication orders."}));
    // No request for the dialog's lists went out, which shows that creation stopped at the
    // provider check.
    EXPECT_EQ(CountOf("QBWDXZ32 DLGSLCT"), 0u);
}

TEST_F(OlderMedDialogTest, TheSameMedicationAgainDoesNothingAndAnotherClearsWhatDependedOnIt) {
    TfrmODMedOut* dialog = Outpatient();
    Choose(dialog, "LISINOPRIL TAB", 341);
    EXPECT_EQ(dialog->cboDispense->Items()->Count(), 3);
    EXPECT_EQ(dialog->lblDosage->Caption(), "TAKE");
    EXPECT_EQ(dialog->btnUnits->Caption(), "TABLET(S)");
    EXPECT_EQ(dialog->cboSchedule->Text(), "DAILY") << "the item's default schedule";
    EXPECT_TRUE(dialog->cboMedAlt->Visible());
    EXPECT_FALSE(dialog->cboMedication->Visible());
    dialog->cboInstructions->SetText("10MG");
    dialog->txtQuantity->SetText("30");
    dialog->memComments->Lines()->SetText("Take in the morning.");
    // Choosing the item has already sent requests, so the count is taken here and compared after
    // the second selection instead of being expected as a fixed number.
    const size_t asked = CountOf("QBWDXZ32 OISLCT");
    // The sender is cboMedAlt, because that list has taken the place of cboMedication since the
    // first choice.
    dialog->cboMedicationSelect(dialog->cboMedAlt);
    EXPECT_EQ(CountOf("QBWDXZ32 OISLCT"), asked) << "the same medication is not loaded again";
    EXPECT_EQ(dialog->txtQuantity->Text(), "30");
    // A comment is a word-processing response: its internal value is the marker "^WP^" and the
    // text itself stands in the external value.
    EXPECT_EQ(ResponseOf(*dialog, "COMMENT"), "^WP^|Take in the morning.");

    Choose(dialog, "PANTOPRAZOLE TAB", 4003);
    EXPECT_EQ(ResponseOf(*dialog, "ORDERABLE"), "4003|PANTOPRAZOLE TAB");
    EXPECT_EQ(dialog->txtQuantity->Text(), "");
    EXPECT_EQ(dialog->cboInstructions->Items()->Count(), 1) << "the one dose of the new item";
    // A single dose is offered but not filled in, unlike a single dispense drug, which is chosen
    // together with the item.
    EXPECT_EQ(dialog->cboInstructions->Text(), "");
    EXPECT_EQ(ResponseOf(*dialog, "COMMENT"), "<none>");
    EXPECT_EQ(ResponseOf(*dialog, "QTY"), "<none>");
    EXPECT_EQ(ResponseOf(*dialog, "DRUG"), "4913|PANTOPRAZOLE 40MG TAB") << "its only drug is chosen";
}

TEST_F(OlderMedDialogTest, AFormularyAlternativeOfAnotherItemSwitchesTheMedication) {
    TfrmODMedOut* dialog = Outpatient();
    std::vector<std::string> offered;
    // Installed before the medication is chosen, because the alternatives form opens modally
    // inside that call and would otherwise have nobody to answer it.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmODMedFA&>(Form);
        EXPECT_EQ(form.Caption(), "Formulary Alternatives");
        EXPECT_FALSE(form.cmdYes->Enabled());
        for (int i = 0; i < form.lstFormAlt->Items()->Count(); ++i) offered.push_back((*form.lstFormAlt->Items())[i]);
        // The Yes button is disabled until a row is picked, so the click handler must run before
        // the button is pressed.
        form.lstFormAlt->SetItemIndex(0);
        form.lstFormAltClick();
        form.cmdYes->Click();
        return form.ModalResult();
    });
    // the esomeprazole capsule is the item's only drug, and it is not in the formulary
    Choose(dialog, "ESOMEPRAZOLE CAP", 4001);
    // The first piece of the row is the alternative drug and the fourth is its orderable item.
    // Taking this row therefore gives DrugIEN 4912 and MedIEN 4002 and replaces the esomeprazole
    // item 4001 altogether.
    EXPECT_EQ(offered, (Lines{"4912^OMEPRAZOLE 20MG CAP^^4002^OMEPRAZOLE CAP"}));
    EXPECT_EQ(dialog->MedIEN(), 4002);
    EXPECT_EQ(dialog->DrugIEN(), 4912);
    EXPECT_EQ(ResponseOf(*dialog, "ORDERABLE"), "4002|OMEPRAZOLE CAP");
    EXPECT_EQ(ResponseOf(*dialog, "DRUG"), "4912|OMEPRAZOLE 20MG CAP");
    // The request names 4911, the drug first chosen with the item, not the alternative that
    // replaced it.
    EXPECT_EQ(Sent("QBWDXZ32 FORMALT").back(), (Lines{"4911", "O"}));
}

TEST_F(OlderMedDialogTest, ANonFormularyDrugWithoutAlternativesIsReportedAndStaysChosen) {
    TfrmODMedIn* dialog = Inpatient();
    Choose(dialog, "LISINOPRIL TAB", 341);
    ASSERT_GE(dialog->cboDispense->SelectByIEN(4901), 0);
    // Selecting a row from code is followed by the mouse handler, which is where the formulary
    // question is raised.
    dialog->cboDispenseMouseClick();
    EXPECT_EQ(FBoxes, (Lines{"No Formulary Alternatives: This drug is not in the formulary!\r\nThere are no formulary "
                             "alternatives entered for this item.\r\nPlease consult with your pharmacy before "
                             "ordering this item."}));
    EXPECT_EQ(dialog->DrugIEN(), 4901);
    // LastDrug remembers the drug that was last handled. Leaving the field with DrugIEN still
    // equal to it, 4901 in both, raises no second message.
    EXPECT_EQ(dialog->LastDrug(), 4901);
    // Emptied so that the check below sees just what leaving the field adds.
    FBoxes.clear();
    dialog->cboDispenseExit();
    EXPECT_TRUE(FBoxes.empty()) << "the same drug is not asked about again";
}

TEST_F(OlderMedDialogTest, ADrugsRefillsLimitLowersTheRefills) {
    TfrmODMedOut* dialog = Outpatient();
    Choose(dialog, "OMEPRAZOLE CAP", 4002);
    EXPECT_EQ(dialog->spnRefills->Max(), 5) << "its only drug was chosen with the item";
    // Raises the limit by hand so that 11 refills can stand in the field. Leaving the drug then
    // applies the drug's own limit again: 11 comes down to 5, in the field, the spin control and
    // the response.
    dialog->spnRefills->SetMax(11);
    dialog->txtRefills->SetText("11");
    dialog->cboDispenseExit();
    EXPECT_EQ(dialog->txtRefills->Text(), "5");
    EXPECT_EQ(dialog->spnRefills->Max(), 5);
    EXPECT_EQ(ResponseOf(*dialog, "REFILLS"), "5|5");
}

TEST_F(OlderMedDialogTest, AClearedFieldLeavesNoResponseBehind) {
    TfrmODMedIn* dialog = Inpatient();
    Choose(dialog, "LISINOPRIL TAB", 341);
    ASSERT_GE(dialog->cboDispense->SelectByIEN(901), 0);
    ASSERT_GE(dialog->cboPriority->SelectByID("2"), 0);
    // No change handler is called by hand here; the responses checked next have to follow from the
    // edits themselves.
    dialog->txtDosage->SetText("10MG");
    EXPECT_EQ(ResponseOf(*dialog, "DRUG"), "901|LISINOPRIL 10MG TAB");
    EXPECT_EQ(ResponseOf(*dialog, "URGENCY"), "2|ASAP");
    dialog->cboDispense->SetItemIndex(-1);
    dialog->cboPriority->SetItemIndex(-1);
    dialog->txtDosage->SetText("");
    // One call removes the responses of all three emptied fields, whichever control is passed as
    // the sender. The orderable item was not cleared and keeps its response.
    dialog->ControlChange(dialog->cboDispense);
    EXPECT_EQ(ResponseOf(*dialog, "DRUG"), "<none>");
    EXPECT_EQ(ResponseOf(*dialog, "URGENCY"), "<none>");
    EXPECT_EQ(ResponseOf(*dialog, "INSTR"), "<none>");
    EXPECT_EQ(ResponseOf(*dialog, "ORDERABLE"), "341|LISINOPRIL TAB");
}

TEST_F(OlderMedDialogTest, TheComplexDoseComesFromItsEditorAndTheDialogLeavesItsRowsAlone) {
    TfrmODMedOut* dialog = Outpatient();
    // Without a medication the click ends in an error message and no editor opens, so no modal
    // handler is needed yet.
    dialog->cmdComplexClick();
    EXPECT_EQ(FBoxes, (Lines{"Error: Medication must be entered."}));
    Choose(dialog, "LISINOPRIL TAB", 341);
    dialog->cboInstructions->SetText("20MG");
    ASSERT_GE(dialog->cboRoute->SelectByID("1"), 0);
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        auto& editor = dynamic_cast<TfrmODMedComplex&>(Form);
        // The arguments are column, then row. The simple dose is found in row 1, so the edits
        // below go to row 2 and add a second dose.
        EXPECT_EQ(editor.ValFor(10, 1), "20MG") << "the simple dose is the first row";
        editor.ShowEditor(1, 2);
        editor.cboInstruct->SetText("10MG");
        // The exit handler takes the typed text over into the row. It is called directly, because
        // no focus leaves the panel when the text is set from code.
        editor.pnlInstructExit();
        editor.ShowEditor(4, 2);
        editor.txtDays->SetText("7");
        editor.pnlDaysExit();
        editor.cmdOK->Click();
        return editor.ModalResult();
    });
    dialog->cmdComplexClick();
    EXPECT_TRUE(dialog->Complex());
    EXPECT_EQ(dialog->cmdComplex->Caption(), "Change Dose...");
    EXPECT_FALSE(dialog->cboInstructions->Visible());
    EXPECT_EQ(dialog->memComplex->Lines()->Count(), 2);
    // Line index 1 is the second dose. Just its dose and days were entered; the units, the route
    // and the schedule were supplied without being typed in the editor.
    EXPECT_EQ((*dialog->memComplex->Lines())[1], "10MG TABLET(S) PO DAILY 7 day(s)");
    // Changing the quantity makes the dialog update its responses. In the complex layout this must
    // not rebuild the doses from the hidden simple fields, or the second instance of INSTR and
    // DAYS would be lost.
    dialog->txtQuantity->SetText("45");
    EXPECT_EQ(ResponseOf(*dialog, "INSTR", 2), "10MG|10MG") << "a later change keeps the rows";
    EXPECT_EQ(ResponseOf(*dialog, "DAYS", 2), "7|7");
    EXPECT_EQ(ResponseOf(*dialog, "QTY"), "45|45");
    std::string messages = Messages(dialog);
    // Looks for this one message alone, so other validation messages do not fail the test. In the
    // complex layout the doses are in the rows and not in the instructions field.
    EXPECT_EQ(messages.find("Instructions must be entered."), std::string::npos) << messages;
}

TEST_F(OlderMedDialogTest, AQuickOrderOfSeveralDosesOpensInTheComplexLayout) {
    TfrmODMedOut* dialog = Outpatient();
    dialog->SetupDialog(OA_QUICK, "4503");
    EXPECT_TRUE(dialog->Complex());
    EXPECT_EQ(dialog->MedIEN(), 341);
    // Three stored doses give three lines, and response instance 3, the 5MG checked below, is the
    // last of them.
    EXPECT_EQ(dialog->memComplex->Lines()->Count(), 3);
    EXPECT_EQ((*dialog->memComplex->Lines())[0], "20MG PO DAILY 7 DAYS day(s)");
    EXPECT_EQ(dialog->txtQuantity->Text(), "25");
    EXPECT_EQ(dialog->cboPickup->ItemID(), "W");
    EXPECT_EQ(ResponseOf(*dialog, "INSTR", 3), "5MG|5MG");
}

TEST_F(OlderMedDialogTest, TheValidationMessagesOfBothDialogs) {
    struct Case {
        const char* Name;
        bool Inpatient;
        // Brings a newly made dialog into the state to be validated. The test is passed in so that
        // an edit can call Choose.
        std::function<void(OlderMedDialogTest&, TfrmODMedOld*)> Edit;
        const char* Messages;
    };
    auto lisinopril = [](OlderMedDialogTest& Test, TfrmODMedOld* Dialog) { Test.Choose(Dialog, "LISINOPRIL TAB", 341); };
    // These casts are unchecked, so an edit may use them just in a row whose Inpatient flag
    // matches the dialog class.
    auto in = [](TfrmODMedOld* Dialog) { return static_cast<TfrmODMedIn*>(Dialog); };
    auto out = [](TfrmODMedOld* Dialog) { return static_cast<TfrmODMedOut*>(Dialog); };
    const Case cases[] = {
        {"inpatient, nothing chosen", true, [](OlderMedDialogTest&, TfrmODMedOld*) {},
         "Medication must be entered.\r\nDosage must be entered.\r\nRoute must be entered.\r\nSchedule must be entered."},
        {"inpatient, a complete order", true,
         [&](OlderMedDialogTest& T, TfrmODMedOld* D) {
             lisinopril(T, D);
             // The dosage is the one field typed here. Route and schedule arrive with the item,
             // which is why no message is left.
             in(D)->txtDosage->SetText("10MG");
         },
         ""},
        {"inpatient, a bare number and an ampersand", true,
         [&](OlderMedDialogTest& T, TfrmODMedOld* D) {
             lisinopril(T, D);
             // One text breaks two rules: it contains an ampersand, and it has no unit such as MG.
             // Both messages are expected, the ampersand first.
             in(D)->txtDosage->SetText("2&3");
         },
         "Dosage may not contain the ampersand (&) character.\r\nDosage must be the amount given, not simply the number "
         "of units."},
        {"inpatient, a typed route the host does not know and a Q0 schedule", true,
         [&](OlderMedDialogTest& T, TfrmODMedOld* D) {
             lisinopril(T, D);
             in(D)->txtDosage->SetText("10MG");
             // Drops the route that came with the item first, so that the typed text stands
             // without a chosen entry behind it.
             D->cboRoute->SetItemIndex(-1);
             D->cboRoute->SetText("BY EAR");
             D->cboSchedule->SetText("Q0H");
         },
         "Route not found in the Medication Routes file.\r\nSchedule cannot be Q0."},
        {"inpatient, a split PRN and an unknown schedule", true,
         [&](OlderMedDialogTest& T, TfrmODMedOld* D) {
             lisinopril(T, D);
             in(D)->txtDosage->SetText("10MG");
             // The space does not hide the PRN from the check, and the PRN message is the single
             // one reported although the schedule is unknown too.
             D->cboSchedule->SetText("P RN");
         },
         "Schedule cannot include PRN - use Comments to enter PRN."},
        {"inpatient, a schedule the host cannot resolve", true,
         [&](OlderMedDialogTest& T, TfrmODMedOld* D) {
             lisinopril(T, D);
             in(D)->txtDosage->SetText("10MG");
             // Unlike Q0H, this passes the check of the text itself and fails when the host is
             // asked to resolve it.
             D->cboSchedule->SetText("Q36H");
         },
         "Unable to resolve non-standard schedule."},
        {"outpatient, a complete prescription", false,
         [&](OlderMedDialogTest& T, TfrmODMedOld* D) {
             lisinopril(T, D);
             out(D)->cboInstructions->SetText("10MG");
             // Pick-up and refills are left as the dialog filled them in; together with dose and
             // quantity that makes a complete prescription.
             out(D)->txtQuantity->SetText("30");
         },
         ""},
        {"outpatient, no instructions, no pick-up, too many refills, a bad quantity, Q0", false,
         [&](OlderMedDialogTest& T, TfrmODMedOld* D) {
             lisinopril(T, D);
             // The pick-up method has a default, so it must be cleared for its message to appear.
             // The 12 refills set next are one above the limit of 11.
             out(D)->cboPickup->SetItemIndex(-1);
             out(D)->txtRefills->SetText("12");
             out(D)->txtQuantity->SetText("a lot");
             D->cboSchedule->SetText("Q0H");
         },
         "Instructions must be entered.\r\nA method for picking up the medication must be entered.\r\nThe number of "
         "refills must be in the range of 0 through 11\r\nSchedule cannot be Q0\r\nUnable to validate quantity."},
    };
    for (const Case& c : cases) {
        // Making the next dialog overwrites FOld, so the previous case's dialog is deleted first.
        // The null keeps the destructor from deleting it again should making the next one fail.
        if (FOld) {
            FOld->SetAbortOrder(true);
            delete FOld;
            FOld = nullptr;
        }
        FBoxes.clear();
        // The two branches return unrelated pointer types. Casting one to the common base gives
        // the conditional expression a type the other can convert to.
        TfrmODMedOld* dialog = c.Inpatient ? static_cast<TfrmODMedOld*>(Inpatient()) : Outpatient();
        c.Edit(*this, dialog);
        EXPECT_EQ(Messages(dialog), c.Messages) << c.Name;
    }
    // an inpatient order for a patient who is not admitted
    FOld->SetAbortOrder(true);
    // FOld still holds the dialog of the last case. It is not set to null here, because Make
    // replaces it below.
    delete FOld;
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMedIn* dialog = Make<TfrmODMedIn>(OD_MEDINPT);
    lisinopril(*this, dialog);
    // The same entries passed without a message for the admitted patient in the table, so the one
    // message expected here comes from the admission rule.
    dialog->txtDosage->SetText("10MG");
    EXPECT_EQ(Messages(dialog), "This patient has not been admitted.  Only IV orders may be entered.");
    // Covers the schedule checks sent by all dialogs made in this test, outpatient ones included.
    for (const Lines& sent : Sent("QBWDXZ32 VALSCH")) EXPECT_EQ(sent.at(1), "I") << "both dialogs ask as inpatient";
}

}  // namespace zelt::test

namespace zelt::test {

// "LIS" typed and Return choose LISINOPRIL and keep the focus on it; Tab goes on to the dispense
// drug, where Down chooses the first drug.
TEST_F(OlderMedDialogTest, TheKeysChooseTheMedicationAndWalkOnToTheDispenseDrug) {
    TfrmODMedOut* dialog = Outpatient();
    dialog->Show();
    ui::Application->ProcessMessages();
    // The focus may sit on a control inside the combo box, so containment is tested and not
    // identity. Stopping here keeps keys from being sent to some other control.
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->cboMedication->ContainsControl(ui::test::KeyboardFocusControl()); }));
    ui::test::TypeText(ui::test::KeyboardFocusControl(), "LIS");
    // The selection can follow the typing with a delay, and Return must not be pressed before a
    // row is selected.
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->cboMedication->ItemIndex() >= 0; }));
    ui::test::PressKey(ui::test::KeyboardFocusControl(), ui::VK_RETURN);
    ui::Application->ProcessMessages();
    EXPECT_EQ(dialog->MedIEN(), 341);
    // Names the focused control and its parent for a failure message, and copes with having no
    // focus or no parent.
    auto focusName = [] {
        ui::TWinControl* focus = ui::test::KeyboardFocusControl();
        return focus ? focus->Name() + " in " + (focus->Parent() ? focus->Parent()->Name() : std::string()) : "none";
    };
    // The choice hides cboMedication, so the focus has to move to the list that replaces it for
    // Tab to continue from there.
    EXPECT_TRUE(dialog->cboMedAlt->ContainsControl(ui::test::KeyboardFocusControl())) << focusName();
    ui::test::PressKey(ui::test::KeyboardFocusControl(), ui::VK_TAB);
    ui::Application->ProcessMessages();
    EXPECT_TRUE(dialog->cboDispense->ContainsControl(ui::test::KeyboardFocusControl())) << focusName();
    ui::test::PressKey(ui::test::KeyboardFocusControl(), ui::VK_DOWN);
    ui::Application->ProcessMessages();
    // The arrow key alone is enough to set the drug; the field has not been left yet.
    EXPECT_EQ(dialog->DrugIEN(), 901);
    dialog->Hide();
}

}  // namespace zelt::test

namespace zelt::test {

// A change of GALLOWAY,TERRENCE's released lisinopril prescription: the fields come back from its
// responses, its start goes, and the medication may no longer be changed.
TEST_F(OlderMedDialogTest, AChangedReleasedPrescriptionComesBackWithItsMedicationFixed) {
    TfrmODMedOut* dialog = Outpatient();
    dialog->SetupDialog(OA_CHANGE, "X6101;1");
    EXPECT_EQ(dialog->MedIEN(), 341);
    EXPECT_FALSE(dialog->MedCombo()->Enabled()) << "a released order keeps its medication";
    EXPECT_EQ(dialog->DrugIEN(), 901);
    // One stored dose keeps the simple layout, whereas the quick order with three doses opens in
    // the complex one.
    EXPECT_FALSE(dialog->Complex());
    EXPECT_EQ(dialog->cboInstructions->Text(), "10MG");
    EXPECT_EQ(dialog->cboRoute->ItemID(), "1");
    EXPECT_EQ(dialog->cboSchedule->Text(), "DAILY");
    EXPECT_EQ(dialog->txtQuantity->Text(), "30");
    EXPECT_EQ(dialog->txtRefills->Text(), "3");
    EXPECT_EQ(dialog->spnRefills->Position(), 3);
    EXPECT_EQ(dialog->cboPickup->ItemID(), "W");
    EXPECT_EQ(ResponseOf(*dialog, "COMMENT"), "^WP^|Recheck the potassium in two weeks.");
    EXPECT_EQ(ResponseOf(*dialog, "START"), "<none>");
    EXPECT_FALSE(dialog->txtSIG->Visible()) << "the order came with its instructions";
    // Guards the call of back() below, which is undefined on an empty list.
    ASSERT_FALSE(Sent("QBWDXR ISREL").empty());
    // The leading X of "X6101;1" marks the order as a copy source for the dialog; the host is
    // asked about the bare number, so the first four characters are 6101.
    EXPECT_EQ(Sent("QBWDXR ISREL").back()[0].substr(0, 4), "6101");
}

TEST_F(OlderMedDialogTest, TheServiceConnectionIsAskedForACopayDrugOfAServiceConnectedPatient) {
    struct Case {
        const char* Name;
        int Connected, Percent, Copay;
        bool Asked;
        const char* Response;  // "SC"
    };
    // The preselected answer turns on a share strictly above 50: 60 gives yes, while exactly 50
    // gives no. When the question does not apply there is no SC response at all, which differs
    // from an answer of no.
    const Case cases[] = {{"above half: yes preselected", 1, 60, 1, true, "1|YES"},
                          {"half or less: no preselected", 1, 50, 1, true, "0|NO"},
                          {"a drug without copay", 1, 60, 0, false, "<none>"},
                          {"not service-connected", 0, 0, 1, false, "<none>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Patient and drug are changed before the dialog is made, so that selecting the patient
        // and loading the drug both see the values of this case.
        FHost.DataStore().Execute("UPDATE patient SET service_connected = ?1, sc_percent = ?2 WHERE dfn = 100010",
                                  {std::to_string(c.Connected), std::to_string(c.Percent)});
        FHost.DataStore().Execute("UPDATE dispense_drug SET copay = ?1 WHERE ien = 901", {std::to_string(c.Copay)});
        TfrmODMedOut* dialog = Outpatient();
        EXPECT_FALSE(dialog->cboSC->Enabled()) << "no drug yet";
        Choose(dialog, "LISINOPRIL TAB", 341);
        ASSERT_GE(dialog->cboDispense->SelectByIEN(901), 0);
        // Leaving the drug field is what brings the copay question into play; until then cboSC
        // stays disabled.
        dialog->cboDispenseExit();
        EXPECT_EQ(dialog->cboSC->Enabled(), c.Asked);
        dialog->cboInstructions->SetText("10MG");
        dialog->ControlChange(dialog);
        EXPECT_EQ(ResponseOf(*dialog, "SC"), c.Response);
        dialog->SetAbortOrder(true);
        delete dialog;
        // The dialog was deleted above, and without this the fixture's destructor would delete it
        // a second time after the last case.
        FOld = nullptr;
    }
}

TEST_F(OlderMedDialogTest, AChangedPrescriptionWithoutInstructionsKeepsTheSigItsCommentsHeld) {
    // Removes the stored instructions before the order is opened, so that the dialog has to fall
    // back on the text held in the comments.
    FHost.DataStore().Execute("DELETE FROM dialog_response WHERE order_ien = 6101 AND prompt_id = 'INSTR'", {});
    TfrmODMedOut* dialog = Outpatient();
    dialog->SetupDialog(OA_CHANGE, "X6101;1");
    ASSERT_TRUE(dialog->txtSIG->Visible());
    EXPECT_EQ(dialog->txtSIG->Text(), "Recheck the potassium in two weeks.");
    EXPECT_EQ(dialog->memComments->Lines()->Text(), "");
    // The comments box is empty now, so this response is built from the text that moved to txtSIG.
    EXPECT_EQ(ResponseOf(*dialog, "COMMENT"), "^WP^|Recheck the potassium in two weeks.") << "nothing is lost";
    dialog->memComments->Lines()->SetText("Take with food.");
    dialog->ControlChange(dialog);
    // The kept text comes first and the new comment follows on its own line, so adding a comment
    // does not replace the old instructions.
    EXPECT_EQ(ResponseOf(*dialog, "COMMENT"), "^WP^|Recheck the potassium in two weeks.\r\nTake with food.");
}

}  // namespace zelt::test
