// "Blood Component and Diagnostic Test Order Form" against the in-process host's blood bank: the
// set-up for a current and a delayed order and both panel orders, the specimen rule, collection
// types with their defaults, the checks before accepting and when saving, picking tests and
// components, quantity, modifier and urgency, reason and comment, removal, and the responses
// saved.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fLabCollTimes.h"
#include "orderdialogs/fODBBank.h"
#include "orders/fOrderDialogs.h"
#include "orders/uODBase.h"
#include "orders/uOrders.h"
#include "orders/uOrderDialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

constexpr const char* Ashford = "100001";
// The dialog's number is also the first piece of the Write Orders item checked further down,
// "129;125;2;D", and the group below is its third.
constexpr int BloodBankDialog = 129;
constexpr int LabGroup = 2;
// Orderable numbers are kept as text because the combo boxes select by ID string; the specimen
// rule, which takes a number, gets them through std::stoi.
const char* const TypeAndScreen = "421";
const char* const AntibodyScreen = "422";
const char* const RedCells = "423";
const char* const Platelets = "424";
const char* const Plasma = "425";

// Sub-items count from the column after the caption: 0 is the quantity, 1 the modifier, and 2 the
// first of the two hidden columns. A row that has no sub-item at that index yet reads as empty.
std::string Sub(const ui::TListView* List, int Row, int Index) {
    const rtl::TStrings* subs = List->Items()->Item(Row)->SubItems();
    return Index < subs->Count() ? (*subs)[Index] : std::string();
}

}  // namespace

// The tests share one way of working: Open builds and shows the dialog, the Pick, Want, Reason,
// Quick and Surgery helpers act as the user, and Answers, Selections and SavedAt read the three
// places an item ends up in. The dialog's working lists are globals in fODBBank, so one dialog at
// a time should be open.
class BloodBankOrder : public OrderDialogsTest {
protected:
    BloodBankOrder() {
        FHost.DataStore().LoadFixture("demo_labs");
        FHost.DataStore().LoadFixture("demo_labordering");
        FHost.DataStore().LoadFixture("demo_bloodbank");
    }
    // Deletes a dialog the test left open. This relies on frmODBase being null once a dialog has
    // been closed, otherwise one closed by Close would be deleted twice.
    ~BloodBankOrder() override {
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
    }

    // The key variables, display group and dialog number must be set before SetupDialog, which
    // reads the host's data for them. The dialog is returned even when the set-up aborted it, so a
    // test that may meet this has to look at AbortOrder.
    TfrmODBBank* Open(int Action = OA_NEW, const std::string& KeyVariables = "", const std::string& ID = "") {
        // The form ID is a global picked up while the form is constructed. It is set just before
        // and cleared just after, so that no later form takes it over.
        SetOrderFormIDOnCreate(OD_BB);
        auto* dialog = new TfrmODBBank(ui::Application);
        SetOrderFormIDOnCreate(0);
        dialog->SetKeyVariables(KeyVariables);
        dialog->SetDisplayGroup(LabGroup);
        dialog->SetDialogIEN(BloodBankDialog);
        dialog->SetupDialog(Action, ID);
        // An aborted dialog is never shown, but it still has to be closed by the caller.
        if (!dialog->AbortOrder()) dialog->Show();
        return dialog;
    }
    // Marks the order as aborted before deleting, as the destructor of this fixture does.
    static void Close(TfrmODBBank* Dialog) {
        Dialog->SetAbortOrder(true);
        delete Dialog;
    }
    // Selecting by code is followed by the select handler, called by hand. A failed ASSERT leaves
    // only this helper, not the test, so the checks after it still run and may fail as well.
    static void PickTest(TfrmODBBank* Dialog, const std::string& ID) {
        ASSERT_GE(Dialog->cboAvailTest->SelectByID(ID), 0) << ID;
        Dialog->cboAvailTestSelect(Dialog->cboAvailTest);
    }
    // The quantity is typed after the select handler, because that handler lists the component and
    // the quantity box works on the listed row. Without a quantity the box is left as the handler
    // set it.
    static void PickComponent(TfrmODBBank* Dialog, const std::string& ID, const std::string& Quantity = "") {
        ASSERT_GE(Dialog->cboAvailComp->SelectByID(ID), 0) << ID;
        Dialog->cboAvailCompSelect(Dialog->cboAvailComp);
        if (!Quantity.empty()) Dialog->tQuantity->SetText(Quantity);
    }
    // Setting the text checks nothing; the exit handler does the checking, stores the answer and
    // looks again at the specimens of the listed components.
    static void Want(TfrmODBBank* Dialog, const std::string& Text) {
        Dialog->calWantTime->SetText(Text);
        Dialog->calWantTimeExit();
    }
    // The change handler cuts the text to its limit, replaces carets and stores the response, so a
    // test reads the reason back as it was kept, not as it was given.
    static void Reason(TfrmODBBank* Dialog, const std::string& Text) {
        Dialog->cboReasons->SetText(Text);
        Dialog->cboReasonsChange();
    }
    // The patient on the encounter's ward, with the physician as the encounter's provider.
    void Chart(const std::string& DFN) {
        SelectPatient(DFN);
        Encounter->SetProvider(1201);
    }
    // Rows come in list order, which is also the order of uSelectedItems and, counted from one, of
    // the response instances.
    static Lines Captions(const TfrmODBBank* Dialog) {
        Lines rows;
        for (int i = 0; i < Dialog->lvSelectionList->Items()->Count(); ++i)
            rows.push_back(Dialog->lvSelectionList->Items()->Item(i)->Caption());
        return rows;
    }
    // Runs the checks made before adding. An empty result means that nothing was found wrong with
    // any listed item.
    static std::string AddErrors(TfrmODBBank* Dialog) {
        std::string err;
        Dialog->ValidateAdd(err);
        return err;
    }
    // Runs the checks made when saving, which go in stages and can stop before they reach the
    // single items.
    static std::string SaveErrors(TfrmODBBank* Dialog) {
        std::string err;
        Dialog->Validate(err);
        return err;
    }
    // An entry's caret pieces are: 1 for a test or 0 for a component, the orderable, the quantity,
    // the modifier, 1 when a new specimen is needed, an unused piece in these tests, the specimen,
    // and the orderable again. Two units of red cells without a specimen read "0^423^2^^1^^^423".
    static Lines Selections() { return LinesOf(fODBBank::uSelectedItems); }
    // prompt@instance=internal|external of every response, in the order kept
    static Lines Answers(const TfrmODBBank* Dialog, const std::string& PromptID) {
        Lines answers;
        // Instances are the rows' positions, so a gap is normal: a test at position 1 has no
        // quantity, and the first QTY answer is then at 2. Twenty is the highest instance looked
        // at.
        for (int i = 1; i <= 20; ++i)
            if (const TResponse* r = Dialog->Responses()->FindResponseByName(PromptID, i))
                answers.push_back(std::to_string(i) + "=" + r->IValue + "|" + r->EValue);
        return answers;
    }
    // The answers saved under that prompt IEN, "instance=value", from the last save.
    Lines SavedAt(const std::string& PromptIEN) const {
        Lines values;
        // A saved subscript starts with the prompt's number and the instance, "741,2" being the
        // second row's quantity. The result leaves out the prompt, as in "2=2".
        for (const auto& [subscript, value] : SavedList())
            if (Piece(subscript, ',', 1) == PromptIEN) values.push_back(Piece(subscript, ',', 2) + "=" + value);
        return values;
    }
    // The messages are pumped after the click, so that work the dialog has posted to itself is
    // done before the test looks at the outcome.
    void Accept(TfrmODBBank* Dialog) {
        Dialog->cmdAccept->Click();
        ui::Application->ProcessMessages();
    }
    // Picks the quick order and runs its handler, which adds the items to the list already there
    // instead of replacing it.
    static void Quick(TfrmODBBank* Dialog, const std::string& ID) {
        ASSERT_GE(Dialog->cboQuick->SelectByID(ID), 0) << ID;
        Dialog->SetOnQuickOrder();
    }
    // PRE-OP opens the surgery box; the surgery is chosen as from its list.
    static void Surgery(TfrmODBBank* Dialog, const std::string& Name) {
        // The surgery box is enabled by the PRE-OP urgency. If it already is, the urgency is left
        // alone and its handler does not run again.
        if (!Dialog->cboSurgery->Enabled()) {
            Dialog->cboUrgency->SelectByID("10");
            Dialog->cboUrgencyChange();
        }
        // Stays at -1 when no row carries the name, so the assertion below stops the helper before
        // an empty choice is made.
        int at = -1;
        for (int i = 0; i < Dialog->cboSurgery->Items()->Count(); ++i)
            if (Piece(Dialog->cboSurgery->Items()->Strings(i), '^', 2) == Name) at = i;
        ASSERT_GE(at, 0) << Name;
        Dialog->cboSurgery->SetItemIndex(at);
        Dialog->cboSurgeryChange();
    }
    // A blood bank order on the store with these answers ("prompt ien,instance,id,internal,external").
    std::string SavedOrder(int Ien, const std::string& DFN, const Lines& Answers) {
        // The order goes straight into the store, entered and started two days ago, without any
        // dialog taking part. Its own orderable is always 423; what the dialog puts back is taken
        // from the answers, as the tests with other items show.
        FHost.DataStore().Execute(
            "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien, entered_at,"
            " start_at, status, status_no, signature, location_ien, orderable_ien, dialog_name, text) VALUES (" +
            std::to_string(Ien) + ", " + DFN +
            ", 1, 'LABORATORY', 2, 1201, 1201, datetime('now', 'localtime', '-2 days'), datetime('now', 'localtime',"
            " '-2 days'), 'PENDING', 5, 1, 11, 423, 'KWJZ BLOOD BANK', 'BLOOD BANK ORDER')");
        for (const std::string& a : Answers) {
            std::string sql = "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue,"
                              " evalue) VALUES (NULL, " + std::to_string(Ien);
            // The first two pieces are numbers and go in bare, the other three are quoted:
            // "741,1,QTY,2,2" becomes 741, 1, 'QTY', '2', '2'. An answer must therefore hold
            // neither a comma nor an apostrophe of its own.
            for (int k = 1; k <= 5; ++k) {
                const std::string v = Piece(a, ',', k);
                sql += ", " + (k <= 2 ? v : "'" + v + "'");
            }
            FHost.DataStore().Execute(sql + ")");
        }
        // The order's number with its action, as in "9401;1". The caller puts X in front for a
        // change or C for a copy.
        return std::to_string(Ien) + ";1";
    }
    // A ward day and time as the dialog types it, days from today.
    static std::string DayAt(int Days, const char* Time) {
        // Only a positive or zero offset needs its sign written: 3 gives "T+3@0900", while -2
        // brings its own minus and gives "T-2@0900".
        return "T" + std::string(Days >= 0 ? "+" : "") + std::to_string(Days) + "@" + Time;
    }
};

// Covers the state every other test starts from: which lists are filled, which controls wait for a
// first item, and which defaults are set.
TEST_F(BloodBankOrder, ANewOrderShowsThePatientsRecordAndOffersTheBloodBanksLists) {
    Chart(Ashford);
    TfrmODBBank* dialog = Open();
    EXPECT_EQ(dialog->Caption(), "Blood Component and Diagnostic Test Order Form");
    EXPECT_EQ(dialog->FillerID(), "ZW");
    EXPECT_EQ(dialog->Responses()->Dialog(), "KWJZ BLOOD BANK");
    EXPECT_EQ(dialog->pgeProduct->ActivePage(), dialog->TabInfo);
    EXPECT_EQ(dialog->TabDiag->Caption(), "Blood Bank Orders");
    EXPECT_EQ(dialog->TabResults->Caption(), "Lab Results");
    // The patient's record is read from the Info page's text, and the whole text is printed on
    // failure, since the page is built from several sections of the host's reply.
    const std::string info = dialog->edtInfo->Lines()->Text();
    EXPECT_NE(info.find("ABO group: O   Rh: POSITIVE"), std::string::npos) << info;
    EXPECT_NE(info.find("Antibody screen: NEGATIVE"), std::string::npos) << info;
    EXPECT_NE(info.find("Specimen BB 0412 good until"), std::string::npos) << info;
    EXPECT_EQ(LinesOf(*dialog->cboAvailTest->Items()), (Lines{"421^TYPE AND SCREEN", "422^ANTIBODY SCREEN"}));
    EXPECT_EQ(LinesOf(*dialog->cboAvailComp->Items()),
              (Lines{"423^RED BLOOD CELLS", "424^PLATELET PHERESIS", "425^FRESH FROZEN PLASMA"}));
    // ROUTINE comes first, although its ID is the middle one, so a position in this list must not
    // be taken for an ID.
    EXPECT_EQ(LinesOf(*dialog->cboUrgency->Items()), (Lines{"9^ROUTINE", "2^STAT", "10^PRE-OP"}));
    EXPECT_EQ(LinesOf(*dialog->cboModifiers->Items()), (Lines{"IRRADIATED", "LEUKOREDUCED", "WASHED"}));
    EXPECT_EQ(dialog->cboSurgery->Items()->Count(), 4);
    EXPECT_FALSE(dialog->cboSurgery->Enabled());
    EXPECT_EQ(fODBBank::uTNSOrders.Count(), 1) << "this morning's type and screen";
    // Quick orders are listed by name and not by number, which is why 543 comes before 541.
    EXPECT_EQ(LinesOf(*dialog->cboQuick->Items()),
              (Lines{"543^Plasma and red cells 2 units each", "542^Platelets 1 unit STAT",
                     "544^Red cells 3 units for a hip replacement", "541^Type and screen with 2 units red cells"}));
    // With nothing listed, the quick orders show while the list panel and Accept are hidden. The
    // first item picked reverses the last two.
    EXPECT_TRUE(dialog->GroupBox1->Visible());
    EXPECT_FALSE(dialog->pnlSelectedTests->Visible());
    EXPECT_FALSE(dialog->cmdAccept->Visible());
    EXPECT_EQ(dialog->cboCollType->ItemID(), "LC") << "the site's default";
    EXPECT_FALSE(dialog->tQuantity->Enabled());
    EXPECT_FALSE(dialog->cboCollType->Enabled());
    // The default urgency is held as an ID, here ROUTINE's 9.
    EXPECT_EQ(fODBBank::uDfltUrgency, 9);
    EXPECT_EQ(fODBBank::uGetTnS, 0);
    const ui::TListView* list = dialog->lvSelectionList;
    // Caption, quantity and modifier are the visible columns. The last two have no width, as they
    // carry values for the code and not for the user.
    EXPECT_EQ(list->Columns()->Items(0)->Width(), 240);
    EXPECT_EQ(list->Columns()->Items(1)->Width(), 30);
    EXPECT_EQ(list->Columns()->Items(2)->Width(), 100);
    EXPECT_EQ(list->Columns()->Items(3)->Width(), 0);
    EXPECT_EQ(list->Columns()->Items(4)->Width(), 0);
}

TEST_F(BloodBankOrder, ThePatientWithoutRecordOrQuickOrdersGetsEmptySectionsAndTheNoQuickOrdersLine) {
    // Emptied before Open, because the quick order list is read during the set-up.
    FHost.DataStore().Execute("DELETE FROM quick_order WHERE dgroup_ien = 22");
    // Chart is not called, so the dialog opens for the fixture's own patient, who has no blood
    // type and no specimen on record.
    TfrmODBBank* dialog = Open();
    const std::string info = dialog->edtInfo->Lines()->Text();
    EXPECT_NE(info.find("not on record"), std::string::npos) << info;
    EXPECT_NE(info.find("No specimen in the blood bank"), std::string::npos) << info;
    EXPECT_EQ(fODBBank::uTNSOrders.Count(), 0);
    // An empty list gets a line with ID 0, so the box tells the user why there is nothing to pick.
    EXPECT_EQ(LinesOf(dialog->QuickItems()), (Lines{"0^(No quick orders available)"}));
}

TEST_F(BloodBankOrder, TheSitePutsEitherGroupFirst) {
    // The setting is changed before each Open, since the groups are placed during the set-up and
    // do not move afterwards.
    for (const char* first : {"1", "0"}) {
        SCOPED_TRACE(first);
        FHost.DataStore().Execute(std::string("UPDATE setting SET value = '") + first +
                                  "' WHERE name = 'bb tests panel first'");
        TfrmODBBank* dialog = Open();
        const bool tests = std::string(first) == "1";
        EXPECT_EQ(dialog->pnlDiagnosticTests->Left() < dialog->pnlBloodComponents->Left(), tests);
        // The tab order has to follow the places on the screen; otherwise the keyboard would enter
        // the right-hand group first.
        EXPECT_EQ(dialog->pnlDiagnosticTests->TabOrder() < dialog->pnlBloodComponents->TabOrder(), tests);
        const ui::TGroupBox* left = tests ? dialog->pnlDiagnosticTests : dialog->pnlBloodComponents;
        const ui::TGroupBox* right = tests ? dialog->pnlBloodComponents : dialog->pnlDiagnosticTests;
        // The right group starts ten units past the left one's edge, whichever of the two is on
        // the left.
        EXPECT_EQ(right->Left(), left->Left() + left->Width() + 10);
        Close(dialog);
    }
}

TEST_F(BloodBankOrder, AnOrderDelayedUntilAnEventUsesTheEventsPlaceAndIgnoresRecentTypeAndScreens) {
    Chart(Ashford);
    // The event gets a place of its own, 13, that differs from the ward's 11, so the request below
    // shows which of the two was used.
    FHost.DataStore().Execute("UPDATE release_event SET order_location = 13, order_division = 1 WHERE ien = 42");
    // Event ID and type are read when the dialog is created. Both are cleared straight after Open,
    // or the next dialog would be delayed as well.
    SetOrderEventIDOnCreate(42);
    SetOrderEventTypeOnCreate('T');
    TfrmODBBank* dialog = Open();
    SetOrderEventIDOnCreate(0);
    SetOrderEventTypeOnCreate('\0');
    EXPECT_EQ(dialog->EvtDelayLoc(), 13);
    EXPECT_EQ(dialog->EvtDivision(), 1);
    const std::vector<Lines> sent = Sent("QBWDZW32 DEF");
    // Asserted first, as back() on an empty list is undefined.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[0], "13");
    EXPECT_EQ(sent.back()[1], "1");
    EXPECT_EQ(fODBBank::uTNSOrders.Count(), 0) << "not read for a delayed order";
    // a delayed component always needs a new specimen
    PickComponent(dialog, RedCells, "1");
    // The same patient and component need no specimen in an order that is not delayed. Here the
    // flag is raised because nobody can know whether today's specimen will still be good at the
    // event.
    EXPECT_EQ(fODBBank::uGetTnS, 1);
}

// The rule gives true, a new specimen is needed, when the patient has no blood type, when the
// order is delayed, or when the component needs a specimen and the one on record runs out before
// the wanted time.
TEST_F(BloodBankOrder, TheSpecimenRuleHoldsTheBloodTypeAndTheSpecimenAgainstTheWantedTime) {
    struct Case {
        const char* Name;
        const char* Patient;
        const char* Component;
        const char* Wanted;
        bool Delayed;
        bool Needed;
    } cases[] = {
        {"no blood type, a component needing none", Jessup, Platelets, "", false, true},
        {"no blood type, needing one", Jessup, RedCells, "T+1@0900", false, true},
        {"typed, specimen good past the wanted time", Ashford, RedCells, "T+1@0900", false, false},
        {"typed, no wanted time", Ashford, RedCells, "", false, false},
        {"typed, specimen expires before the wanted time", Ashford, RedCells, "T+3@0900", false, true},
        {"typed, a component needing no specimen", Ashford, Platelets, "T+3@0900", false, false},
        {"typed, delayed", Ashford, RedCells, "", true, true},
    };
    // The first case is the least obvious: platelets need no specimen of their own, but without a
    // blood type on record one is asked for all the same. The fifth and sixth differ only in the
    // component, which shows that an expired specimen matters just where one is needed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Chart(c.Patient);
        if (c.Delayed) SetOrderEventIDOnCreate(42);
        TfrmODBBank* dialog = Open();
        SetOrderEventIDOnCreate(0);
        // The text is set without the exit handler, so the rule must read the box itself and not a
        // stored answer.
        dialog->calWantTime->SetText(c.Wanted);
        rtl::TStringList scratch;
        // The host's section list is the global one filled by Open; the rule looks up the
        // component, the specimen and the blood type in it.
        EXPECT_EQ(dialog->SpecimenNeeded(&scratch, &fODBBank::uKWJZList, std::stoi(c.Component)), c.Needed);
        Close(dialog);
    }
}

// Exactly one of the three time controls shows for a type, and a caller has to read the time from
// that one.
TEST_F(BloodBankOrder, EachCollectionTypeShowsItsTimeControlWithItsDefault) {
    struct Case {
        const char* Type;
        int Action;
        bool DateBox, LabTimes, Immediate;
        const char* Shown;   // the date box's or the lab time box's text; "*" any non-empty
    } cases[] = {
        {"SP", OA_NEW, true, false, false, "TODAY"},
        {"WC", OA_NEW, true, false, false, "NOW"},
        {"WC", OA_CHANGE, true, false, false, ""},
        {"SP", OA_CHANGE, true, false, false, "TODAY"},
        {"LC", OA_NEW, false, true, false, "*"},
        {"I", OA_NEW, false, false, true, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + " action " + std::to_string(c.Action));
        TfrmODBBank* dialog = Open(c.Action);
        // Open has already set up the site's default type, so the date box is emptied to keep an
        // older default from passing for the new one.
        dialog->calCollTime->SetText("");
        // The action matters as well as the type: ward collect gets NOW in a new order, but stays
        // empty in a change, where the present moment would overwrite the saved time unasked.
        // Send-patient gets TODAY in both.
        dialog->SetupCollTimes(c.Type);
        EXPECT_EQ(dialog->calCollTime->Visible(), c.DateBox);
        EXPECT_EQ(dialog->cboCollTime->Visible(), c.LabTimes);
        EXPECT_EQ(dialog->txtImmedColl->Visible(), c.Immediate);
        // The button beside the box serves immediate collection only, so the Tab key passes over
        // it for the other types.
        EXPECT_EQ(dialog->pnlCollTimeButton->TabStop(), c.Immediate);
        const std::string shown = c.Immediate ? dialog->txtImmedColl->Text()
                                  : c.LabTimes ? dialog->cboCollTime->Text()
                                               : dialog->calCollTime->Text();
        // The next lab or immediate time depends on the clock, so those cases check only that
        // there is one.
        if (std::string(c.Shown) == "*") {
            EXPECT_FALSE(shown.empty());
        } else {
            EXPECT_EQ(shown, c.Shown);
        }
        Close(dialog);
    }
}

TEST_F(BloodBankOrder, TheSitesSwitchLeavesEveryCollectionTimeEmpty) {
    // The switch is read during the set-up, so it is changed before the first Open.
    FHost.DataStore().Execute("UPDATE setting SET value = '1' WHERE name = 'bb no default collection time'");
    for (const char* type : {"SP", "WC", "LC", "I"}) {
        SCOPED_TRACE(type);
        TfrmODBBank* dialog = Open();
        dialog->SetupCollTimes(type);
        // All three boxes are checked for each type, because a default left in a hidden box would
        // be just as wrong as one on view.
        EXPECT_EQ(dialog->calCollTime->Text(), "");
        EXPECT_EQ(dialog->cboCollTime->Text(), "");
        EXPECT_EQ(dialog->txtImmedColl->Text(), "");
        Close(dialog);
    }
}

TEST_F(BloodBankOrder, ATestTheLabCannotCollectNeverOffersLabOrImmediateCollect) {
    // Without a lab sample, the lab has nothing to draw for this test, and both ways of collecting
    // by the lab go.
    FHost.DataStore().Execute("UPDATE lab_orderable SET lab_sample = NULL WHERE orderable_ien = 422");
    // The first key variable asks for lab collect, a type that the test picked below does not
    // allow.
    TfrmODBBank* dialog = Open(OA_NEW, "LC^^^^^");
    PickTest(dialog, AntibodyScreen);
    Lines types;
    for (int i = 0; i < dialog->cboCollType->Items()->Count(); ++i)
        types.push_back(Piece(dialog->cboCollType->Items()->Strings(i), '^', 1));
    EXPECT_EQ(types, (Lines{"WC", "SP"}));
    EXPECT_EQ(dialog->cboCollType->ItemID(), "WC") << "the key's LC falls back to ward collect";
}

TEST_F(BloodBankOrder, ATypedTimeIsKeptRelativeOrStoredAsTheHostsNumber) {
    // The result is what gets stored: a relative time keeps its form in capitals, so it can be
    // worked out again later, a fixed date becomes the host's number, and text that is no time
    // gives an empty string.
    TfrmODBBank* dialog = Open();
    EXPECT_EQ(dialog->ValidCollTime("t+1@0800"), "T+1@0800");
    EXPECT_EQ(dialog->ValidCollTime("NOW"), "NOW");
    EXPECT_EQ(dialog->ValidCollTime("T@NOON"), "T@NOON");
    EXPECT_EQ(dialog->ValidCollTime("garbage"), "");
    const std::string absolute = dialog->ValidCollTime("01/15/2030@1400");
    EXPECT_TRUE(IsWQDateTime(absolute)) << absolute;
    // The expected value is built by the same conversion, so the test holds for any way the number
    // is written out.
    EXPECT_EQ(absolute, rtl::FloatToStr(StrToWQDateTime("01/15/2030@1400")));
}

TEST_F(BloodBankOrder, PickingATestListsItWithItsCollectionAndNeverTwice) {
    TfrmODBBank* dialog = Open();
    PickTest(dialog, AntibodyScreen);
    EXPECT_EQ(Captions(dialog), (Lines{"ANTIBODY SCREEN"}));
    // A test's entry has 1 in front and no quantity, modifier or specimen, so most of its pieces
    // are empty.
    EXPECT_EQ(Selections(), (Lines{"1^422^^^^^^422"}));
    EXPECT_EQ(Answers(dialog, "ORDERABLE"), (Lines{"1=422|ANTIBODY SCREEN"}));
    // Urgency and collection type are kept once for the whole order, at instance 1, and not per
    // item.
    EXPECT_EQ(Answers(dialog, "URGENCY"), (Lines{"1=9|ROUTINE"}));
    EXPECT_EQ(Answers(dialog, "COLLECT"), (Lines{"1=LC|LC"}));
    // Only the number of answers is checked, because the default lab time moves with the clock.
    EXPECT_EQ(Answers(dialog, "START").size(), 1u);
    EXPECT_TRUE(dialog->pnlSelectedTests->Visible());
    EXPECT_TRUE(dialog->cmdAccept->Visible());
    EXPECT_TRUE(dialog->GroupBox1->Visible()) << "a quick order can still be added";
    EXPECT_EQ(dialog->lblCollType->Caption(), "Collection Type*");
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("ANTIBODY SCREEN"), std::string::npos);

    PickTest(dialog, AntibodyScreen);
    EXPECT_EQ(Captions(dialog), (Lines{"ANTIBODY SCREEN"})) << "listed once";
    // A second pick of the same test selects its row instead of adding one. The assertion guards
    // the next line, which would follow a null pointer if nothing were selected.
    ASSERT_TRUE(dialog->lvSelectionList->Selected());
    EXPECT_EQ(dialog->lvSelectionList->Selected()->Index(), 0);
    EXPECT_EQ(Answers(dialog, "ORDERABLE").size(), 1u);
}

TEST_F(BloodBankOrder, ARecentTypeAndScreenIsQuestionedBeforeAnotherIsAdded) {
    Chart(Ashford);
    // The box asks whether to cancel the request, so Yes is the answer that leaves the test off
    // the list.
    for (ui::TModalResult answer : {ui::mrYes, ui::mrNo}) {
        SCOPED_TRACE(answer == ui::mrYes ? "Yes" : "No");
        FBoxes.clear();
        // One answer for whatever box comes up; the size check below makes sure there is just one.
        FBoxAnswer = answer;
        TfrmODBBank* dialog = Open();
        PickTest(dialog, TypeAndScreen);
        ASSERT_EQ(FBoxes.size(), 1u);
        // A find at position 0 only tests how the text begins, since the lines after it hold the
        // recent order's own details.
        EXPECT_EQ(FBoxes[0].rfind("Type & Screen Entered in Past 3 Days: \r\n", 0), 0u) << FBoxes[0];
        EXPECT_NE(FBoxes[0].find("TYPE AND SCREEN  ACTIVE\r\n\r\nDo you wish to cancel this request for Type & Screen?"),
                  std::string::npos)
            << FBoxes[0];
        // Yes leaves no row, No leaves one.
        EXPECT_EQ(Captions(dialog).size(), answer == ui::mrYes ? 0u : 1u);
        Close(dialog);
    }
    // Order 9301 is this morning's type and screen. With it gone, a new dialog has to be opened,
    // because recent orders are read during the set-up.
    FHost.DataStore().Execute("DELETE FROM order_entry WHERE ien = 9301");
    FBoxes.clear();
    TfrmODBBank* dialog = Open();
    PickTest(dialog, TypeAndScreen);
    EXPECT_TRUE(FBoxes.empty()) << "no recent order, no question";
    EXPECT_EQ(Captions(dialog), (Lines{"TYPE AND SCREEN"}));
    // Instructions for the ward belong to the sample, and they show as soon as the test is picked.
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("plain red-top tube"), std::string::npos)
        << "the sample's ward instructions";
}

TEST_F(BloodBankOrder, AComponentNeedingASpecimenAsksForATypeAndScreenUntilOneIsAdded) {
    TfrmODBBank* dialog = Open();
    // The patient has no specimen on record, so the first component already raises the demand.
    PickComponent(dialog, RedCells, "2");
    EXPECT_EQ(fODBBank::uGetTnS, 1);
    EXPECT_TRUE(dialog->lblTNS->Visible());
    EXPECT_EQ(dialog->lblTNS->Caption(), "TYPE + SCREEN must be added to order");
    // The asterisk marks the group as required. Flag, label and caption change together, both here
    // and when the test is added.
    EXPECT_EQ(dialog->pnlDiagnosticTests->Caption(), "Diagnostic Tests*");
    EXPECT_EQ(Selections(), (Lines{"0^423^2^^1^^^423"})) << "no specimen on record";
    PickTest(dialog, TypeAndScreen);
    // The flag says that a type and screen is still missing, not that the component needs one, so
    // listing the test clears it.
    EXPECT_EQ(fODBBank::uGetTnS, 0);
    EXPECT_FALSE(dialog->lblTNS->Visible());
    EXPECT_EQ(dialog->pnlDiagnosticTests->Caption(), "Diagnostic Tests");
}

TEST_F(BloodBankOrder, AComponentsResultsAreFetchedOncePerResultsTest) {
    // A component names the lab tests whose results matter for it. Red cells ask for test 6,
    // platelets for 7 and plasma for both.
    Chart(Ashford);
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, RedCells, "1");
    // Only results not fetched yet go to the host, and uTestsForResults remembers which ones are
    // there.
    EXPECT_EQ(CountOf("QBWDXKW RESULTS"), 1u);
    EXPECT_EQ(dialog->TabResults->Caption(), "Lab Results Available");
    EXPECT_NE(dialog->edtResults->Lines()->Text().find("HEMOGLOBIN"), std::string::npos);
    EXPECT_EQ(LinesOf(fODBBank::uTestsForResults), (Lines{"6"}));
    ASSERT_EQ(fODBBank::uRaw.Count(), 1);
    // Each raw line starts with the test's name, with its other values after a caret.
    EXPECT_EQ(Piece(fODBBank::uRaw[0], '^', 1), "HEMOGLOBIN");
    PickComponent(dialog, Platelets, "1");
    EXPECT_EQ(CountOf("QBWDXKW RESULTS"), 2u) << "the platelet count is new";
    PickComponent(dialog, Plasma, "1");
    // Plasma's two tests came with the red cells and the platelets, so a third request would only
    // repeat them.
    EXPECT_EQ(CountOf("QBWDXKW RESULTS"), 2u) << "plasma's tests are both known";
    EXPECT_EQ(LinesOf(fODBBank::uTestsForResults), (Lines{"6", "7"}));
    // One response per results test, not per component: three components, two answers.
    EXPECT_EQ(Answers(dialog, "RESULTS").size(), 2u);
}

TEST_F(BloodBankOrder, QuantityTakesOneOrTwoDigitsAndFollowsTheRow) {
    TfrmODBBank* dialog = Open();
    // Picked without a quantity, so the first one typed is the first the row gets.
    PickComponent(dialog, Platelets);
    struct Case {
        const char* Typed;
        const char* Kept;
        bool Refused;
    } cases[] = {{"2", "2", false}, {"12", "12", false}, {"123", "", true}, {"x", "", true}, {"-1", "", true},
                 {"4", "4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The boxes shown add up over a test, so they are cleared before each entry to count only
        // its own.
        FBoxes.clear();
        // Setting the text runs the change handler. A third digit, a letter or a minus sign is
        // refused, and the box is emptied instead of keeping the valid part, so "123" does not end
        // up as 12.
        dialog->tQuantity->SetText(c.Typed);
        EXPECT_EQ(dialog->tQuantity->Text(), c.Kept);
        EXPECT_EQ(FBoxes.size(), c.Refused ? 1u : 0u);
        if (c.Refused) {
            EXPECT_EQ(FBoxes[0], "Warning: Invalid entry. Please select a numeric value <100");
        }
        // The quantity is held in the box, the selected entry and the visible row. A refusal has
        // to empty all three, or a quantity no longer on view could be saved.
        EXPECT_EQ(Piece(fODBBank::uSelectedItems[0], '^', 3), c.Kept);
        EXPECT_EQ(Sub(dialog->lvSelectionList, 0, 0), c.Kept);
    }
    // The last entry counts, stored at the instance of the only row.
    EXPECT_EQ(Answers(dialog, "QTY"), (Lines{"1=4|4"}));
}

TEST_F(BloodBankOrder, AModifierGoesOnItsOwnRowAndStaysAfterAnotherIsRemoved) {
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    PickComponent(dialog, RedCells, "2");
    // The red cells, picked last, are the current row. The selection is cleared first, so that the
    // modifier goes to the platelets alone.
    dialog->lvSelectionList->ClearSelection();
    dialog->lvSelectionList->SetItemIndex(0);
    // The click handler makes the row current and loads its values into the boxes; setting the
    // index by itself is not relied on.
    dialog->lvSelectionListClick();
    dialog->cboModifiers->SetItemIndex(1);
    dialog->cboModifiersChange();
    EXPECT_EQ(Piece(fODBBank::uSelectedItems[0], '^', 4), "LEUKOREDUCED");
    // A hidden sub-item, which the modifier must leave as it was.
    EXPECT_EQ(Sub(dialog->lvSelectionList, 0, 2), "1");
    EXPECT_EQ(Answers(dialog, "MODIFIER"), (Lines{"1=LEUKOREDUCED|LEUKOREDUCED"}));
    dialog->lvSelectionList->ClearSelection();
    // The row removed comes after the one with the modifier, so the platelets stay at position 1
    // and their answer must stay with them while the responses are rebuilt.
    dialog->lvSelectionList->Items()->Item(1)->SetSelected(true);
    dialog->btnRemoveClick();
    EXPECT_EQ(Captions(dialog), (Lines{"PLATELET PHERESIS"}));
    EXPECT_EQ(Answers(dialog, "MODIFIER"), (Lines{"1=LEUKOREDUCED|LEUKOREDUCED"}));
}

TEST_F(BloodBankOrder, UrgencyFallsBackToRoutineOrTheDefaultNeverToAPosition) {
    struct Case {
        const char* Name;
        // In the second case ID 9 is gone, which takes away both ROUTINE and the default. STAT is
        // then first in the list, and choosing by position would make the order urgent without
        // anyone asking for it.
        const char* Delete;   // urgencies the host does not offer
        const char* Chosen;   // "" none
    } cases[] = {{"routine offered", "", "9"}, {"neither routine nor the default listed", "9", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (*c.Delete) FHost.DataStore().Execute(std::string("DELETE FROM bb_urgency WHERE ien = ") + c.Delete);
        TfrmODBBank* dialog = Open();
        PickComponent(dialog, Platelets, "1");
        // The ID is read only when a row is chosen, as there is none to read at index -1.
        EXPECT_EQ(dialog->cboUrgency->ItemIndex() >= 0 ? dialog->cboUrgency->ItemID() : "", c.Chosen);
        if (!*c.Chosen) {
            // Time and reason are filled in so that the missing urgency is not lost among other
            // messages.
            Want(dialog, "T+1@0900");
            Reason(dialog, "THROMBOCYTOPENIA");
            EXPECT_NE(AddErrors(dialog).find("An urgency MUST be specified (PLATELET PHERESIS)"), std::string::npos);
        }
        Close(dialog);
    }
    // the dialog's default urgency is taken when it is listed and ROUTINE is not
    FHost.DataStore().Execute("INSERT INTO bb_urgency (ien, name, seq) VALUES (9, 'USUAL', 9)");
    // ID 9 is back under another name, so a search for ROUTINE fails and only the default's ID can
    // find it.
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "9");
    EXPECT_EQ(Answers(dialog, "URGENCY"), (Lines{"1=9|USUAL"}));
}

TEST_F(BloodBankOrder, EmptyingTheUrgencyPutsTheDefaultBackAndPreOpRequiresASurgery) {
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    // PRE-OP is recognised by its ID, 10, and its handler enables the surgery box and marks it as
    // required.
    dialog->cboUrgency->SelectByID("10");
    dialog->cboUrgencyChange();
    EXPECT_TRUE(dialog->cboSurgery->Enabled());
    EXPECT_EQ(dialog->lblSurgery->Caption(), "Surgery*");
    EXPECT_EQ(Answers(dialog, "URGENCY"), (Lines{"1=10|PRE-OP"}));
    // With time and reason given, the surgery is the one thing missing, and the whole message can
    // be compared.
    Want(dialog, "T+1@0900");
    Reason(dialog, "PRE-OPERATIVE PREPARATION");
    EXPECT_EQ(AddErrors(dialog), "A Surgery MUST be specified for Pre-Op orders (PLATELET PHERESIS)");
    // The caret separates the pieces of stored values, so it may not stay in the text. It is
    // replaced by a blank, which with the one before it gives two spaces.
    dialog->cboSurgery->SetText("TOTAL HIP ^REPLACEMENT");
    dialog->cboSurgeryChange();
    EXPECT_EQ(dialog->cboSurgery->Text(), "TOTAL HIP  REPLACEMENT");
    // A surgery typed freely has no number, so the same text is kept as internal and external
    // value.
    EXPECT_EQ(Answers(dialog, "MISC"), (Lines{"1=TOTAL HIP  REPLACEMENT|TOTAL HIP  REPLACEMENT"}));
    EXPECT_EQ(dialog->cboReasons->Text(), "TOTAL HIP  REPLACEMENT") << "the surgery is the reason";
    EXPECT_EQ(AddErrors(dialog), "");
    // Emptying the choice is not kept: the change handler goes back to the default urgency, 9.
    dialog->cboUrgency->SetItemIndex(-1);
    dialog->cboUrgencyChange();
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "9");
}

TEST_F(BloodBankOrder, ReasonAndCommentAreCutToTheirLimitsAndLoseCaretsAndLineBreaks) {
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    FBoxes.clear();
    // Seventy-five characters is the longest reason taken without a word. One more brings the
    // warning, and the text is cut to 75, not refused.
    Reason(dialog, std::string(75, 'R'));
    EXPECT_TRUE(FBoxes.empty());
    Reason(dialog, std::string(76, 'R'));
    EXPECT_EQ(FBoxes, (Lines{"Warning: REASON FOR REQUEST cannot be longer than 75 characters"}));
    EXPECT_EQ(dialog->cboReasons->Text(), std::string(75, 'R'));
    Reason(dialog, "BLEEDING^AFTER SURGERY");
    EXPECT_EQ(Answers(dialog, "REASON"), (Lines{"1=BLEEDING AFTER SURGERY|BLEEDING AFTER SURGERY"}));
    FBoxes.clear();
    // The comment is checked whenever its lines change, so no handler has to be called. The limit
    // is 250, and 251 characters lose their last one.
    dialog->memDiagComment->Lines()->SetText(std::string(251, 'c'));
    EXPECT_EQ(FBoxes, (Lines{"Warning: COMMENT cannot be longer than 250 characters"}));
    EXPECT_EQ(dialog->memDiagComment->Text(), std::string(250, 'c'));
    dialog->memDiagComment->Lines()->SetText("irradiate^please\r\nurgent");
    // Each unwanted character becomes one blank: the caret gives one, and the carriage return and
    // line feed give two.
    EXPECT_EQ(Answers(dialog, "COMMENT"), (Lines{"1=irradiate please  urgent|irradiate please  urgent"}));
}

TEST_F(BloodBankOrder, TheWantedTimeIsCheckedWhenLeftSoARelativeTimeCanBeTyped) {
    Chart(Ashford);
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    FBoxes.clear();
    std::string typed;
    // On the way to "T+1@0930" the box holds texts such as "T+" and "T+1@", which are no times. A
    // check on each change would warn at these and empty the box under the user's hands.
    for (char c : std::string("T+1@0930")) {
        typed += c;
        dialog->calWantTime->SetText(typed);
    }
    EXPECT_TRUE(FBoxes.empty());
    dialog->calWantTimeExit();
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
    // The wanted time is kept as typed, so it stays relative to the day on which it is read.
    EXPECT_EQ(Answers(dialog, "DATETIME"), (Lines{"1=T+1@0930|T+1@0930"}));
    // T@0001 is taken although that minute has nearly always passed, so a time of the present day
    // is not refused for its hour. Yesterday is.
    struct Case {
        const char* Typed;
        const char* Refusal;
    } cases[] = {{"T-1@0900", "Warning: Date/Time Wanted must be a future Date/Time"},
                 {"nonsense", "Warning: Invalid Date/Time entered"},
                 {"T@0001", nullptr},
                 {"NOW", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        FBoxes.clear();
        Want(dialog, c.Typed);
        if (c.Refusal) {
            EXPECT_EQ(FBoxes, (Lines{c.Refusal}));
            // A refused time is also taken out of the box, so it cannot be saved by leaving the
            // box once more.
            EXPECT_EQ(dialog->calWantTime->Text(), "");
        } else {
            EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
            EXPECT_EQ(dialog->calWantTime->Text(), c.Typed);
        }
    }
}

TEST_F(BloodBankOrder, EveryComponentIsHeldAgainstALaterWantedTime) {
    Chart(Ashford);
    // Without this morning's order, there is no recent type and screen to ask about or to count.
    FHost.DataStore().Execute("DELETE FROM order_entry WHERE ien = 9301");
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    PickComponent(dialog, RedCells, "2");
    EXPECT_EQ(fODBBank::uGetTnS, 0) << "the specimen will do while no time is wanted";
    // The red cells were picked second, so theirs is entry 1. Piece 7 names the specimen to be
    // used.
    const std::string specimen = Piece(fODBBank::uSelectedItems[1], '^', 7);
    EXPECT_EQ(specimen, "BB 0412");
    // The specimen is good for tomorrow but not in three days, so the same order goes from
    // satisfied to needing a type and screen.
    Want(dialog, DayAt(3, "0900"));
    EXPECT_EQ(Piece(fODBBank::uSelectedItems[1], '^', 7), "") << "the specimen expires before the transfusion";
    EXPECT_EQ(fODBBank::uGetTnS, 1);
    EXPECT_TRUE(dialog->lblTNS->Visible());
    // the status is at the red cells' own instance, not at the first
    const Lines specsts = Answers(dialog, "SPECSTS");
    // Both components have a status, the platelets at instance 1 and the red cells at 2. The
    // assertion comes first because the lines below index the second.
    ASSERT_EQ(specsts.size(), 2u) << testing::PrintToString(specsts);
    EXPECT_EQ(Piece(specsts[0], '=', 1), "1");
    // The red cells' status now starts with 1, the need for a new specimen, and it is the time in
    // its middle that the test leaves open.
    EXPECT_EQ(specsts[1].substr(0, 4), "2=1:");
    EXPECT_EQ(specsts[1].substr(specsts[1].size() - 3), ":|1") << specsts[1];
    // With a reason given, the missing type and screen is all that is left to complain about.
    Reason(dialog, "SYMPTOMATIC ANEMIA");
    EXPECT_EQ(SaveErrors(dialog), "An order for TYPE and SCREEN must be created for this order set");
    // The check works in both directions: an earlier time gives the specimen back and withdraws
    // the demand, so nothing set for T+3 may stay behind.
    Want(dialog, DayAt(1, "0900"));
    EXPECT_EQ(fODBBank::uGetTnS, 0);
    EXPECT_EQ(Piece(fODBBank::uSelectedItems[1], '^', 7), "BB 0412");
    EXPECT_EQ(SaveErrors(dialog), "");
}

TEST_F(BloodBankOrder, TheChecksBeforeAddingNameEachItem) {
    TfrmODBBank* dialog = Open();
    EXPECT_EQ(AddErrors(dialog), "No Test/Component selected");
    // Plasma is used because it also requires a comment, so one item can fail each of the four
    // checks.
    PickComponent(dialog, Plasma);
    // Each row leaves out one thing and fills in the rest, so a single message is expected. A
    // quantity of 0 counts as missing, and the last row is complete.
    struct Case {
        const char* Quantity;
        const char* Wanted;
        const char* Reason;
        const char* Comment;
        const char* Expected;
    } cases[] = {
        {"", "T+1@0900", "ACTIVE BLEEDING", "thaw now",
         "The number of units MUST be specified under \"Quantity\" (FRESH FROZEN PLASMA)"},
        {"0", "T+1@0900", "ACTIVE BLEEDING", "thaw now",
         "The number of units MUST be specified under \"Quantity\" (FRESH FROZEN PLASMA)"},
        {"2", "", "ACTIVE BLEEDING", "thaw now", "A Date/time Wanted MUST be specified (FRESH FROZEN PLASMA)"},
        {"2", "T+1@0900", "", "thaw now", "A Reason for Request MUST be entered (FRESH FROZEN PLASMA)."},
        {"2", "T+1@0900", "ACTIVE BLEEDING", "", "A Comment MUST be entered for this Component (FRESH FROZEN PLASMA)"},
        {"2", "T+1@0900", "ACTIVE BLEEDING", "thaw now", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        dialog->tQuantity->SetText(c.Quantity);
        Want(dialog, c.Wanted);
        Reason(dialog, c.Reason);
        // A reason remembered from an earlier row would be put back and change the message, so it
        // is forgotten after the box has been set.
        fODBBank::uReason.clear();
        dialog->memDiagComment->Lines()->SetText(c.Comment);
        EXPECT_EQ(AddErrors(dialog), c.Expected);
    }
}

TEST_F(BloodBankOrder, AnEmptiedReasonIsRestoredOnceAndALongModifierIsRefused) {
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    PickComponent(dialog, RedCells, "1");
    Want(dialog, "T+1@0900");
    // The reason remembered from an earlier entry is set directly, and the box is then emptied.
    fODBBank::uReason = "ACTIVE BLEEDING";
    Reason(dialog, "");
    // Both components lack a reason, but only the first is named: reporting it puts the remembered
    // text back in the box, and the second component then finds one there.
    EXPECT_EQ(AddErrors(dialog),
              "A Reason for Request MUST be entered (PLATELET PHERESIS). Previously entered 'Reason for Request' will be "
              "retained.");
    EXPECT_EQ(dialog->cboReasons->Text(), "ACTIVE BLEEDING");
    // The entry is written directly, because this is about the check itself and not about what the
    // boxes let through. The modifier in piece 4 has 51 characters, one too many.
    fODBBank::uSelectedItems.SetStrings(0, "0^424^1^" + std::string(51, 'M') + "^0^^^424");
    EXPECT_EQ(AddErrors(dialog), "Modifer text MUST be less than 51 characters long");
    // Piece 3 is the quantity: 101 is too high and 100 below still passes, although the quantity
    // box would take neither.
    fODBBank::uSelectedItems.SetStrings(0, "0^424^101^^0^^^424");
    EXPECT_EQ(AddErrors(dialog), "Quantity too high (PLATELET PHERESIS)");
    fODBBank::uSelectedItems.SetStrings(0, "0^424^100^^0^^^424");
    EXPECT_EQ(AddErrors(dialog), "");
}

TEST_F(BloodBankOrder, ATestsCollectionIsChecked) {
    TfrmODBBank* dialog = Open();
    PickTest(dialog, AntibodyScreen);
    // The cases go from nothing chosen to valid answers: type, presence of a time, its form, the
    // past, and for lab collect the days ahead, where T+9 is past the limit of five and T+2 within
    // it.
    struct Case {
        const char* Type;
        const char* Time;
        const char* Expected;
    } cases[] = {
        {"", "", "Collection Type is required (ANTIBODY SCREEN)"},
        {"LC", "", "Collection Time is required (ANTIBODY SCREEN)"},
        {"LC", "nonsense",
         "Collection times must be chosen from the drop down list or entered as valid Lodex date/times (T@1700, "
         "T+1@0800, etc.) (ANTIBODY SCREEN)"},
        {"LC", "T-1@0900", "Collection times in the past are not allowed (ANTIBODY SCREEN)"},
        {"LC", "T+9@0900", "A lab collection cannot be ordered more than 5 days in advance"},
        {"LC", "T+2@0900", ""},
        {"WC", "T-2", "Collection times in the past are not allowed (ANTIBODY SCREEN)"},
        {"WC", "NOW", ""},
        {"SP", "T+1@0900", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + " " + c.Time);
        // While Changing is set, the handlers take the boxes as being filled by code and leave
        // them alone. It has to be cleared again before the check.
        dialog->SetChanging(true);
        if (*c.Type) {
            dialog->cboCollType->SelectByID(c.Type);
            dialog->SetupCollTimes(c.Type);
        } else {
            dialog->cboCollType->SetItemIndex(-1);
        }
        // The list's own choice is dropped before the text is set, so that the check sees the
        // typed time and not the default row.
        dialog->cboCollTime->SetItemIndex(-1);
        // Lab collect reads its time from the drop-down box, the other types here from the date
        // box. The box not in use is emptied, so it cannot supply a time by accident.
        dialog->cboCollTime->SetText(std::string(c.Type) == "LC" ? c.Time : "");
        dialog->calCollTime->SetText(std::string(c.Type) == "LC" ? "" : c.Time);
        dialog->SetChanging(false);
        EXPECT_EQ(AddErrors(dialog), c.Expected);
    }
}

TEST_F(BloodBankOrder, SavingChecksTheBaseThenTheListThenTheTypeAndScreenThenTheItems) {
    TfrmODBBank* dialog = Open();
    EXPECT_EQ(SaveErrors(dialog), "No Tests or Components selected");
    PickComponent(dialog, RedCells, "2");
    // Time and reason are missing too, but they are not mentioned yet: the stages stop at the
    // first that fails, so the user adds the missing test first.
    EXPECT_EQ(SaveErrors(dialog), "An order for TYPE and SCREEN must be created for this order set");
    PickTest(dialog, TypeAndScreen);
    // With the type and screen listed, the items are checked, and their messages come together,
    // one per line.
    EXPECT_EQ(SaveErrors(dialog),
              "A Date/time Wanted MUST be specified (RED BLOOD CELLS)\r\nA Reason for Request MUST be entered (RED "
              "BLOOD CELLS).");
}

TEST_F(BloodBankOrder, RemovingRebuildsEveryLinesResponsesAndTheResultsOfWhatRemains) {
    Chart(Ashford);
    FHost.DataStore().Execute("DELETE FROM order_entry WHERE ien = 9301");   // no duplicate to check
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    PickComponent(dialog, RedCells, "2");
    PickTest(dialog, TypeAndScreen);
    // The results tests are kept in the order the components asked for them, platelets first.
    EXPECT_EQ(LinesOf(fODBBank::uTestsForResults), (Lines{"7", "6"}));
    FBoxes.clear();
    // Remove works on the selected row. Without one it warns and changes nothing.
    dialog->lvSelectionList->ClearSelection();
    dialog->btnRemoveClick();
    EXPECT_EQ(FBoxes, (Lines{"Warning: Please select an item from the list to be removed."}));
    dialog->lvSelectionList->Items()->Item(0)->SetSelected(true);
    dialog->btnRemoveClick();
    EXPECT_EQ(Captions(dialog), (Lines{"RED BLOOD CELLS", "TYPE AND SCREEN"}));
    // Every row behind the removed one moves up: the red cells go from instance 2 to 1 and the
    // type and screen from 3 to 2. An answer left at its old instance would belong to the wrong
    // item.
    EXPECT_EQ(Answers(dialog, "ORDERABLE"), (Lines{"1=423|RED BLOOD CELLS", "2=421|TYPE AND SCREEN"}));
    EXPECT_EQ(Answers(dialog, "QTY"), (Lines{"1=2|2"}));
    EXPECT_EQ(Answers(dialog, "SPECSTS").size(), 1u);
    // Results stay only while some listed component still wants them.
    EXPECT_EQ(LinesOf(fODBBank::uTestsForResults), (Lines{"6"})) << "the platelet count went with the platelets";
    EXPECT_EQ(Answers(dialog, "RESULTS").size(), 1u);
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("RED BLOOD CELLS"), std::string::npos);
    EXPECT_EQ(dialog->memOrder->Lines()->Text().find("PLATELET"), std::string::npos);

    Want(dialog, "T+1@0900");
    Reason(dialog, "SYMPTOMATIC ANEMIA");
    Accept(dialog);
    // Asserted with the boxes shown, since one of them will tell why the order was not saved.
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // The saved answers are looked up by the prompt's number: 4 is the orderable, 741 the
    // quantity, 743 the reason and 744 the wanted time. The instances must match those on the
    // screen.
    EXPECT_EQ(SavedAt("4"), (Lines{"1=423", "2=421"}));
    EXPECT_EQ(SavedAt("741"), (Lines{"1=2"}));
    EXPECT_EQ(SavedAt("748").size(), 1u);
    EXPECT_EQ(SavedAt("743"), (Lines{"1=SYMPTOMATIC ANEMIA"}));
    EXPECT_EQ(SavedAt("744"), (Lines{"1=T+1@0900"}));
    EXPECT_EQ(Value("SELECT display_group FROM order_entry WHERE ien = " + LastOrderIen()), "LABORATORY");
    const std::string saved = Value("SELECT text FROM order_entry WHERE ien = " + LastOrderIen());
    // Only the beginning is compared, because the collection time that follows depends on the
    // clock.
    EXPECT_EQ(saved.rfind("RED BLOOD CELLS 2, TYPE AND SCREEN ROUTINE LC", 0), 0u) << saved;
}

TEST_F(BloodBankOrder, RemovingTheTypeAndScreenRaisesTheRequirementAgain) {
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, RedCells, "2");
    PickTest(dialog, TypeAndScreen);
    EXPECT_EQ(fODBBank::uGetTnS, 0);
    dialog->lvSelectionList->ClearSelection();
    // The type and screen is the second row, and the red cells that need it stay.
    dialog->lvSelectionList->Items()->Item(1)->SetSelected(true);
    dialog->btnRemoveClick();
    // Removal works the demand out again from what is left on the list, so the flag must not be
    // remembered as settled.
    EXPECT_EQ(fODBBank::uGetTnS, 1);
    EXPECT_EQ(dialog->lblTNS->Caption(), "TYPE + SCREEN must be added to order");
    EXPECT_EQ(dialog->pnlDiagnosticTests->Caption(), "Diagnostic Tests*");
    Want(dialog, "T+1@0900");
    Reason(dialog, "ACTIVE BLEEDING");
    FBoxes.clear();
    // Time and reason are filled in, so only the missing type and screen holds the order back.
    // Accept asks about it before the save checks, with a wording of its own.
    Accept(dialog);
    EXPECT_EQ(FBoxes, (Lines{"Warning: This order can not be saved for the following reason(s):\r\rAn order for TYPE "
                             "and SCREEN must be created with this order set."}));
    // Nothing may have reached the host, not even a save that it would then refuse.
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

TEST_F(BloodBankOrder, RemovingTheLastOrAllStartsOver) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "Remove All" : "Remove");
        TfrmODBBank* dialog = Open();
        FBoxes.clear();
        // Both buttons are pressed on the empty list first, and each gives its own warning without
        // touching anything.
        dialog->btnRemoveClick();
        dialog->btnRemoveAllClick();
        EXPECT_EQ(FBoxes, (Lines{"Warning: There is nothing in the list to remove.",
                                 "Warning: There is nothing in the list to remove."}));
        PickComponent(dialog, RedCells, "2");
        Want(dialog, "T+1@0900");
        // The list ends empty in two ways: both rows go at once, or the only row is removed.
        // Either must lead to the state of a dialog just opened.
        if (all) {
            PickTest(dialog, AntibodyScreen);
            dialog->btnRemoveAllClick();
        } else {
            dialog->lvSelectionList->Items()->Item(0)->SetSelected(true);
            dialog->btnRemoveClick();
        }
        EXPECT_TRUE(Captions(dialog).empty());
        EXPECT_TRUE(Selections().empty());
        // The red cells had raised the demand for a type and screen, and it must not outlive them.
        EXPECT_EQ(fODBBank::uGetTnS, 0);
        EXPECT_FALSE(dialog->lblTNS->Visible());
        EXPECT_TRUE(dialog->GroupBox1->Visible());
        EXPECT_FALSE(dialog->pnlSelectedTests->Visible());
        // The order-wide answers are cleared along with the rows, so a new order does not take
        // over the wanted time of the old one.
        EXPECT_EQ(dialog->calWantTime->Text(), "");
        EXPECT_EQ(dialog->Responses()->FindResponseByName("ORDERABLE", 1), nullptr);
        EXPECT_EQ(fODBBank::uRaw.Count(), 0);
        Close(dialog);
    }
}

TEST_F(BloodBankOrder, AcceptingComponentsTellsWhenTheNursingOrderIsSeparateAndSaves) {
    // With this switch off, accepting a component does not bring the nursing order with it, and
    // the user is told to enter it.
    FHost.DataStore().Execute("UPDATE setting SET value = '0' WHERE name = 'bb nursing administration order'");
    Chart(Ashford);
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    Want(dialog, "T+1@0900");
    Reason(dialog, "THROMBOCYTOPENIA");
    FBoxes.clear();
    Accept(dialog);
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // The message is searched for among all boxes, because accepting may show others before or
    // after it.
    EXPECT_NE(std::find(FBoxes.begin(), FBoxes.end(),
                        "Information: The nursing blood administration order must be entered separately."),
              FBoxes.end())
        << testing::PrintToString(FBoxes);
    EXPECT_EQ(SavedAt("4"), (Lines{"1=424"}));
    EXPECT_EQ(SavedAt("123"), (Lines{"1=9"}));
    // the dialog stays for another order, without the items just saved
    ASSERT_EQ(frmODBase, dialog);
    // The list must be empty after the save, otherwise a second Accept would order the same units
    // again.
    EXPECT_TRUE(Captions(dialog).empty());
    EXPECT_TRUE(Selections().empty());
    EXPECT_TRUE(dialog->GroupBox1->Visible());
    EXPECT_EQ(AddErrors(dialog), "No Test/Component selected");
}

TEST_F(BloodBankOrder, AcceptingWithAnItemRefusedShowsTheReasonsAndSavesNothing) {
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, Platelets, "1");
    // Only a quantity has been given, so time and reason are both missing.
    FBoxes.clear();
    Accept(dialog);
    ASSERT_EQ(FBoxes.size(), 1u);
    // Accept collects every message under one heading, so the user can put them all right at once.
    EXPECT_EQ(FBoxes[0], "Unable to Add item: This item cannot be added for the following reason(s):\r\n\r\nA "
                         "Date/time Wanted MUST be specified (PLATELET PHERESIS)\r\nA Reason for Request MUST be "
                         "entered (PLATELET PHERESIS).");
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

TEST_F(BloodBankOrder, ASectionLineThatIsNoNumberMatchesNothing) {
    TfrmODBBank* dialog = Open();
    // In the section list a "~" line names a section and an "i" line holds data after its first
    // letter. These lines have text where the orderable's number should be, and "423x" must not be
    // read as 423.
    fODBBank::uKWJZList.SetText("~TYPE AND SCREEN\r\ni\r\n~SPECIMENS\r\nix^1\r\ni423x^1\r\n~ABORH\r\niO POS");
    rtl::TStringList scratch;
    // The blood type is on record and no line names 423, so no specimen is asked for.
    EXPECT_FALSE(dialog->SpecimenNeeded(&scratch, &fODBBank::uKWJZList, 423));
    PickComponent(dialog, Platelets, "1");
    EXPECT_EQ(fODBBank::uGetTnS, 0);
    EXPECT_EQ(Piece(fODBBank::uSelectedItems[0], '^', 5), "") << "no specimen line names the component";
    // The fallback comes back unless the whole text is a number, so "12a" gives -1 and not 12. The
    // fallback has to be a value that no real ID can have.
    EXPECT_EQ(fODBBank::WholeNumberOr("12a", -1), -1);
    EXPECT_EQ(fODBBank::WholeNumberOr("", -1), -1);
    EXPECT_EQ(fODBBank::WholeNumberOr("99", -1), 99);
}

TEST_F(BloodBankOrder, TheWriteOrdersListOpensTheDialogByItsFormNumber) {
    // The number in front is the dialog's and the third piece the display group, the same two that
    // Open sets by hand.
    EXPECT_EQ(Value("SELECT item_id FROM write_orders_item WHERE location_ien = 11 AND name = 'Blood Bank'"),
              "129;125;2;D");
    // Forms are made through a register of form numbers, so this has to run before the first
    // CreateOrderDialog.
    RegisterOrdersDialogs();
    TfrmODBase* made = CreateOrderDialog(ui::Application, OD_BB, TOrderDelayEvent{});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Caption(), "Blood Component and Diagnostic Test Order Form");
    EXPECT_EQ(made->DlgFormID(), OD_BB);
    // Aborted and deleted by hand, because Close takes the blood bank dialog's own type and this
    // pointer is to the base.
    made->SetAbortOrder(true);
    delete made;
}

TEST_F(BloodBankOrder, ATypeAndScreenAcceptedPastItsDuplicateCheckIsSavedAndTheDialogStartsOver) {
    Chart(Ashford);
    FBoxAnswer = ui::mrNo;   // keeps the second type and screen
    TfrmODBBank* dialog = Open();
    PickTest(dialog, TypeAndScreen);
    std::string checks;
    // Accepting opens the order checks as a modal form. The handler must be in place before
    // Accept, and its result, Yes, is what lets the order go on; the caption proves that it was
    // this form.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        checks = Form.Caption();
        return ui::mrYes;   // Accept Order
    });
    Accept(dialog);
    EXPECT_EQ(checks, "Order Checking");
    ASSERT_TRUE(WUZQOkToSave);
    EXPECT_EQ(SavedAt("4"), (Lines{"1=421"}));
    // The same dialog is still the current one after the save, ready for another order.
    ASSERT_EQ(frmODBase, dialog);
    EXPECT_TRUE(Captions(dialog).empty());
}

TEST_F(BloodBankOrder, AnOutpatientsLabCollectAnImmediateCollectAndALongReasonAreChecked) {
    Chart("100002");   // ASHFORD,MYRA, an outpatient, in the clinic
    // Set after the patient is chosen and before the dialog opens, since the dialog works out from
    // the encounter whether the order is for an inpatient.
    Encounter->SetLocation(BlueClinic);
    TfrmODBBank* dialog = Open();
    ASSERT_FALSE(dialog->OrderForInpatient());
    PickTest(dialog, AntibodyScreen);
    dialog->SetChanging(true);
    dialog->cboCollType->SelectByID("LC");
    dialog->SetupCollTimes("LC");
    // The time is typed and not chosen from the list, so the dialog has to hold it against the
    // routine times: 07:15 is none of them.
    dialog->cboCollTime->SetItemIndex(-1);
    dialog->cboCollTime->SetText("T+1@0715");
    dialog->SetChanging(false);
    EXPECT_EQ(AddErrors(dialog), "T+1@0715 is not a routine lab collection time (ANTIBODY SCREEN)");

    // no immediate collection at all: the host's own reason comes back
    FHost.DataStore().Execute("DELETE FROM lab_immediate_window");
    // Immediate collection has a text box of its own, so the lab time left in the other box must
    // not be looked at now.
    dialog->SetChanging(true);
    dialog->cboCollType->SelectByID("I");
    dialog->SetupCollTimes("I");
    dialog->txtImmedColl->SetText("T+1@0900");
    dialog->SetChanging(false);
    EXPECT_EQ(AddErrors(dialog), "Immediate collection is not available at that time.");

    // The test's error remains while a component is added, so the messages are searched from here
    // on, not compared whole.
    PickComponent(dialog, Platelets, "1");
    Want(dialog, "T+1@0900");
    // With Changing set, the text is not cut to 75 characters on its way in, and the check has to
    // find the length by itself.
    dialog->SetChanging(true);
    dialog->cboReasons->SetText(std::string(76, 'R'));   // as a restored order may hold it
    dialog->SetChanging(false);
    EXPECT_NE(AddErrors(dialog).find("Reason for Request MUST be less than 76 characters long"), std::string::npos);
}

// ---- quick orders, surgeries and their most units, and orders put back

// A quick order picked twice lists its items once; the second time the user is told which were
// already there, and the saved order has each component's units once.
TEST_F(BloodBankOrder, AQuickOrderPickedTwiceListsEachItemOnceAndSaysWhichWereListed) {
    TfrmODBBank* dialog = Open();
    FBoxes.clear();
    // Quick order 541 brings a type and screen and two units of red cells.
    Quick(dialog, "541");
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
    EXPECT_EQ(Captions(dialog), (Lines{"TYPE AND SCREEN", "RED BLOOD CELLS"}));
    EXPECT_EQ(Answers(dialog, "ORDERABLE"), (Lines{"1=421|TYPE AND SCREEN", "2=423|RED BLOOD CELLS"}));
    // The only quantity is at instance 2, the red cells' row; the test in front of it has none.
    EXPECT_EQ(Answers(dialog, "QTY"), (Lines{"2=2|2"}));
    EXPECT_EQ(Answers(dialog, "URGENCY"), (Lines{"1=9|ROUTINE"}));
    EXPECT_TRUE(dialog->GroupBox1->Visible()) << "another quick order can be added";
    EXPECT_TRUE(dialog->cmdAccept->Visible());
    EXPECT_FALSE(dialog->lblTNS->Visible()) << "the type and screen is on the list";

    Quick(dialog, "541");
    EXPECT_EQ(FBoxes, (Lines{"Quick Order: Already on the list, not added again:\r\n  TYPE AND SCREEN\r\n  RED BLOOD CELLS"}));
    EXPECT_EQ(Captions(dialog), (Lines{"TYPE AND SCREEN", "RED BLOOD CELLS"}));
    EXPECT_EQ(Answers(dialog, "QTY"), (Lines{"2=2|2"})) << "not four units";

    // another quick order with the same red cells adds only its plasma
    FBoxes.clear();
    Quick(dialog, "543");
    EXPECT_EQ(FBoxes, (Lines{"Quick Order: Already on the list, not added again:\r\n  RED BLOOD CELLS"}));
    EXPECT_EQ(Captions(dialog), (Lines{"TYPE AND SCREEN", "RED BLOOD CELLS", "FRESH FROZEN PLASMA"}));
    // The plasma joins at position 3 with its own two units, and the red cells stay at two.
    EXPECT_EQ(Answers(dialog, "QTY"), (Lines{"2=2|2", "3=2|2"}));
    EXPECT_EQ(Answers(dialog, "MODIFIER"), (Lines{})) << "the listed red cells keep their own answers";

    Want(dialog, "T+1@0900");
    Reason(dialog, "SYMPTOMATIC ANEMIA");
    // Plasma requires a comment, so without this the save would be refused.
    dialog->memDiagComment->Lines()->SetText("Plasma for a reversal");
    FBoxAnswer = ui::mrNo;  // the recent type and screen question does not come for JESSUP
    Accept(dialog);
    ASSERT_GE(CountOf("QBWDX SAVE"), 1u) << testing::PrintToString(FBoxes);
    // The order holds three items although the quick orders picked contained six in all.
    EXPECT_EQ(SavedAt("4"), (Lines{"1=421", "2=423", "3=425"}));
    EXPECT_EQ(SavedAt("741"), (Lines{"2=2", "3=2"}));
}

TEST_F(BloodBankOrder, AQuickOrderShowsWhatItsLastItemAsksOfTheWard) {
    // The red cells, the last item of quick order 541, get an instruction and a required comment.
    // Both must show, although no one has picked the item by hand.
    FHost.DataStore().Execute("UPDATE lab_orderable SET ward_text = 'Two large-bore lines before the first unit.',"
                              " req_comment = 'ORDER COMMENT' WHERE orderable_ien = 423", {});
    TfrmODBBank* dialog = Open();
    EXPECT_FALSE(dialog->lblReqComment->Visible());
    Quick(dialog, "541");
    EXPECT_TRUE(dialog->lblReqComment->Visible()) << "the red cells ask for a comment";
    EXPECT_TRUE(dialog->pnlMessage->Visible());
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("Two large-bore lines before the first unit."), std::string::npos)
        << dialog->memMessage->Lines()->Text();
    // the plasma asks nothing of the ward
    Quick(dialog, "543");
    // The label follows the item added last. If it were only ever switched on, the plasma would
    // seem to ask for the comment.
    EXPECT_FALSE(dialog->lblReqComment->Visible());
}

// Most units at adding time: a quick order's component one unit over the surgery's maximum asks;
// Yes drops that quick order only, No keeps the units; the maximum itself asks nothing.
TEST_F(BloodBankOrder, AQuickOrderOverASurgerysMostUnitsAsksAndYesDropsOnlyThatQuickOrder) {
    struct Case {
        const char* Quantity;
        ui::TModalResult Answer;
        bool Asked;
        Lines Rows;
    };
    // The surgery allows two units of red cells: 2 passes without a question, 3 asks, and the
    // answer decides whether the red cells are listed.
    const Case cases[] = {
        {"2", ui::mrYes, false, {"PLATELET PHERESIS", "RED BLOOD CELLS"}},
        {"3", ui::mrNo, true, {"PLATELET PHERESIS", "RED BLOOD CELLS"}},
        {"3", ui::mrYes, true, {"PLATELET PHERESIS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Quantity) + (c.Answer == ui::mrYes ? " yes" : " no"));
        // The quantity is changed in the stored quick order, as this is about units that come with
        // it and not about typing them.
        FHost.DataStore().Execute(std::string("UPDATE dialog_response SET ivalue = '") + c.Quantity + "', evalue = '" +
                                  c.Quantity + "' WHERE quick_ien = 544 AND prompt_id = 'QTY'");
        TfrmODBBank* dialog = Open();
        // Picked by hand beforehand, to show that Yes takes back only what the quick order has
        // brought.
        PickComponent(dialog, Platelets, "1");
        FBoxes.clear();
        // The answers are used up in order, the first by the question and the second by the
        // message that follows a Yes.
        FBoxAnswers = {c.Answer, ui::mrOk};
        Quick(dialog, "544");
        const std::string question =
            std::string("Maximum Number of Units Exceeded: The number of units ordered (3) for RED BLOOD CELLS Exceeds "
                        "the maximum number recommended (2) for the TOTAL HIP REPLACEMENT surgical procedure.\r\nIf "
                        "you need to order more than the maximum number of units, please enter a justification in the "
                        "Comment box.\r\n\r\nEdit the Blood component Quantity?");
        // The expected boxes are built from the case: none at the maximum, the question above it,
        // and the message only after Yes.
        Lines expected;
        if (c.Asked) expected.push_back(question);
        if (c.Asked && c.Answer == ui::mrYes)
            expected.push_back("Information: RED BLOOD CELLS has NOT been added to this request.\r\nNothing else of "
                               "this quick order was added either.");
        EXPECT_EQ(FBoxes, expected);
        EXPECT_EQ(Captions(dialog), c.Rows) << "what the user added before stays";
        EXPECT_EQ(Answers(dialog, "ORDERABLE").size(), c.Rows.size());
        EXPECT_EQ(Answers(dialog, "ORDERABLE")[0], "1=424|PLATELET PHERESIS");
        // The platelets keep instance 1 and their single unit in each case. The red cells, if they
        // stay, are at 2 with the quick order's quantity.
        Lines quantities{"1=1|1"};
        if (c.Rows.size() == 2) quantities.push_back(std::string("2=") + c.Quantity + "|" + c.Quantity);
        EXPECT_EQ(Answers(dialog, "QTY"), quantities);
        // Answers not used in this round would otherwise be given to boxes of the next one.
        FBoxAnswers.clear();
        Close(dialog);
    }
}

// The quantity box holds the component against the surgery's schedule: the maximum asks nothing,
// one unit more asks, Yes asks for a new quantity, No keeps it.
TEST_F(BloodBankOrder, AQuantityOverTheSurgerysMostUnitsAsksWhetherToEditIt) {
    TfrmODBBank* dialog = Open();
    PickComponent(dialog, RedCells, "1");
    // Choosing the surgery also sets the urgency to PRE-OP. One unit is within the limit, so
    // nothing is asked yet.
    Surgery(dialog, "TOTAL HIP REPLACEMENT");
    struct Case {
        const char* Typed;
        ui::TModalResult Answer;
        size_t Boxes;
        const char* Kept;
    };
    // The limit is two units. Typing 2 shows no box, 3 with No shows the question and keeps 3, and
    // 3 with Yes shows a second box and sets the quantity to 0.
    for (const Case& c : {Case{"2", ui::mrYes, 0, "2"}, Case{"3", ui::mrNo, 1, "3"}, Case{"3", ui::mrYes, 2, "0"}}) {
        SCOPED_TRACE(std::string(c.Typed) + (c.Answer == ui::mrYes ? " yes" : " no"));
        FBoxes.clear();
        FBoxAnswers = {c.Answer, ui::mrOk};
        // Emptied first, because the second case leaves 3 in the box and typing 3 again would be
        // no change, so no question would come.
        dialog->tQuantity->SetText("");
        dialog->tQuantity->SetText(c.Typed);
        ASSERT_EQ(FBoxes.size(), c.Boxes) << testing::PrintToString(FBoxes);
        if (c.Boxes > 0) {
            EXPECT_EQ(FBoxes[0].rfind("Maximum Number of Units Exceeded: The number of units ordered (3) for RED BLOOD "
                                      "CELLS Exceeds the maximum number recommended (2) for the TOTAL HIP REPLACEMENT",
                                      0),
                      0u)
                << FBoxes[0];
            EXPECT_NE(FBoxes[0].find("Edit the Blood component Quantity?"), std::string::npos);
        }
        if (c.Boxes > 1) {
            EXPECT_EQ(FBoxes[1], "Information: Please enter a new quantity for RED BLOOD CELLS");
        }
        // After Yes the box holds 0, which the checks before adding treat as no quantity, so the
        // order cannot go out until a new one is typed.
        EXPECT_EQ(dialog->tQuantity->Text(), c.Kept);
        EXPECT_EQ(Answers(dialog, "QTY"), (Lines{std::string("1=") + c.Kept + "|" + c.Kept}));
    }
    // no surgery, no limit
    FBoxAnswers.clear();
    // Both the choice and the text are cleared, as a surgery may also be given by its text alone.
    dialog->cboSurgery->SetItemIndex(-1);
    dialog->cboSurgery->SetText("");
    FBoxes.clear();
    dialog->tQuantity->SetText("9");
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
}

// A surgery chosen with components over its schedule says so once, with every one of them; the
// names come from the list, so no item definition is fetched and the default urgency stays.
TEST_F(BloodBankOrder, ChoosingASurgeryListsTheComponentsOverItsMostUnits) {
    TfrmODBBank* dialog = Open();
    // The surgery allows four red cells and two platelets, so four units are just within the limit
    // and three platelets are over it.
    PickComponent(dialog, RedCells, "4");
    PickComponent(dialog, Platelets, "3");
    PickTest(dialog, TypeAndScreen);
    // Changed after the items are listed: if choosing the surgery loaded their definitions again,
    // the forced urgency would replace the default, and the checks below would show it.
    FHost.DataStore().Execute("UPDATE lab_orderable SET forced_urgency = 2 WHERE orderable_ien IN (423, 424)");
    const size_t loads = CountOf("QBWDZW32 LOAD");
    FBoxes.clear();
    Surgery(dialog, "CORONARY ARTERY BYPASS");
    // One box for the whole list, not one per component, and it names only those over their limit.
    EXPECT_EQ(FBoxes, (Lines{"Maximum Number of Units Exceeded: The number of units ordered\r\nPLATELET PHERESIS (3) Max "
                             "allowed: 2\r\nExceeds the maximum number recommended for CORONARY ARTERY BYPASS\r\n\r\nIf "
                             "you need to order more than the recommended maximum units, please enter a justification in "
                             "the Comment box."}))
        << "red cells are within their four units";
    EXPECT_EQ(CountOf("QBWDZW32 LOAD"), loads) << "the surgery fetches no item definitions";
    EXPECT_EQ(fODBBank::uDfltUrgency, 9);
    EXPECT_EQ(Answers(dialog, "QTY"), (Lines{"1=4|4", "2=3|3"})) << "the quantities are not changed";
    EXPECT_EQ(Answers(dialog, "MISC"), (Lines{"1=CORONARY ARTERY BYPASS|CORONARY ARTERY BYPASS"}));
}

// A surgery that needs no blood asks to remove the components: No keeps them with the label, Yes
// removes them only, and the tests left take their answers at their new positions.
TEST_F(BloodBankOrder, ASurgeryNeedingNoBloodAsksToRemoveTheComponents) {
    for (ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        SCOPED_TRACE(answer == ui::mrYes ? "yes" : "no");
        TfrmODBBank* dialog = Open();
        // Components and tests alternate, so the tests stand at positions 2 and 4 and have to move
        // to 1 and 2 once the components are gone.
        PickComponent(dialog, RedCells, "2");
        PickTest(dialog, TypeAndScreen);
        PickComponent(dialog, Platelets, "1");
        PickTest(dialog, AntibodyScreen);
        FBoxes.clear();
        // Set after the picks, so it answers only the question raised by the surgery.
        FBoxAnswer = answer;
        Surgery(dialog, "CATARACT EXTRACTION");
        ASSERT_EQ(FBoxes.size(), 1u) << testing::PrintToString(FBoxes);
        EXPECT_EQ(FBoxes[0], "No Blood Required: No blood is required for the surgical procedure: CATARACT EXTRACTION.\r\n"
                             "If you still need to order any components, please enter a justification in the Comment "
                             "box.\r\n\r\nDo you want me to remove ALL the component orders you've just entered? ");
        // After No all four rows stay, and the label remains as a reminder in place of another
        // question.
        if (answer == ui::mrNo) {
            EXPECT_TRUE(dialog->lblNoBloodReq->Visible());
            EXPECT_EQ(Captions(dialog).size(), 4u);
            Close(dialog);
            continue;
        }
        EXPECT_FALSE(dialog->lblNoBloodReq->Visible());
        EXPECT_EQ(Captions(dialog), (Lines{"TYPE AND SCREEN", "ANTIBODY SCREEN"}));
        EXPECT_EQ(Answers(dialog, "ORDERABLE"), (Lines{"1=421|TYPE AND SCREEN", "2=422|ANTIBODY SCREEN"}));
        // The two quantities were at 1 and 3. Left behind, they would give the tests a quantity.
        EXPECT_EQ(Answers(dialog, "QTY"), (Lines{}));
        EXPECT_EQ(Answers(dialog, "RESULTS"), (Lines{})) << "the removed components' results go with them";
        EXPECT_FALSE(dialog->tQuantity->Enabled());
        EXPECT_EQ(dialog->pnlDiagnosticTests->Caption(), "Diagnostic Tests");
        // The Yes is taken back before accepting, so it does not answer boxes that belong to the
        // save.
        FBoxAnswer = ui::mrNone;
        Accept(dialog);
        // This is the only save in the test, since the round with No closes its dialog without
        // accepting.
        ASSERT_EQ(CountOf("QBWDX SAVE"), 1u) << testing::PrintToString(FBoxes);
        EXPECT_EQ(SavedAt("4"), (Lines{"1=421", "2=422"}));
        EXPECT_EQ(SavedAt("741"), (Lines{}));
        // Removing the components leaves the surgery in the order, saved under prompt 745.
        EXPECT_EQ(SavedAt("745"), (Lines{"1=CATARACT EXTRACTION"}));
        Close(dialog);
    }
}

// An order accepted, then changed: it comes back with its tests and components at their positions,
// its order-wide answers, and no type and screen demand since the test is listed; a copy too.
TEST_F(BloodBankOrder, ASavedOrderComesBackForAChangeAndACopy) {
    TfrmODBBank* first = Open();
    PickComponent(first, RedCells, "2");
    // The modifier goes to the red cells, the only row so far, so it must come back at instance 1
    // only.
    first->cboModifiers->SetItemIndex(1);
    first->cboModifiersChange();
    PickTest(first, TypeAndScreen);
    PickComponent(first, Platelets, "1");
    Want(first, "T+1@0900");
    Reason(first, "SYMPTOMATIC ANEMIA");
    Accept(first);
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u) << testing::PrintToString(FBoxes);
    // Taken once, so both the change and the copy start from the first order and not from each
    // other's result.
    const std::string id = LastOrderIen() + ";1";
    // The first dialog has to go before another opens, as both would work on the same global
    // lists.
    Close(first);

    for (const char* kind : {"X", "C"}) {
        SCOPED_TRACE(kind);
        FBoxes.clear();
        // The letter in front of the order's number tells the host what it is for, and it has to
        // agree with the action.
        TfrmODBBank* dialog = Open(kind[0] == 'X' ? OA_CHANGE : OA_COPY, "", kind + id);
        ASSERT_FALSE(dialog->AbortOrder()) << testing::PrintToString(FBoxes);
        EXPECT_EQ(CountOf("QBWDXKW SUBCHK") > 0, true);
        // An order put back opens on the orders page, while a new one starts with the patient's
        // record.
        EXPECT_EQ(dialog->pgeProduct->ActivePage(), dialog->TabDiag);
        EXPECT_EQ(Captions(dialog), (Lines{"RED BLOOD CELLS", "TYPE AND SCREEN", "PLATELET PHERESIS"}));
        EXPECT_EQ(Sub(dialog->lvSelectionList, 0, 0), "2");
        EXPECT_EQ(Sub(dialog->lvSelectionList, 0, 1), "LEUKOREDUCED");
        EXPECT_EQ(Answers(dialog, "ORDERABLE"),
                  (Lines{"1=423|RED BLOOD CELLS", "2=421|TYPE AND SCREEN", "3=424|PLATELET PHERESIS"}));
        // The type and screen between the two components has no quantity, so instance 2 is
        // missing.
        EXPECT_EQ(Answers(dialog, "QTY"), (Lines{"1=2|2", "3=1|1"}));
        EXPECT_EQ(Answers(dialog, "MODIFIER"), (Lines{"1=LEUKOREDUCED|LEUKOREDUCED"}));
        EXPECT_EQ(Answers(dialog, "URGENCY"), (Lines{"1=9|ROUTINE"}));
        EXPECT_EQ(dialog->cboReasons->Text(), "SYMPTOMATIC ANEMIA");
        EXPECT_FALSE(dialog->lblTNS->Visible()) << "the type and screen is listed";
        EXPECT_EQ(dialog->pnlDiagnosticTests->Caption(), "Diagnostic Tests");
        EXPECT_TRUE(dialog->cmdAccept->Visible());
        // Putting the order back runs the same handlers as picking does, yet none of them may
        // question the user here.
        EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
        // the changed quantity is what is saved
        dialog->lvSelectionList->ClearSelection();
        // The platelets' row is made current in full, index, selection and click, before the
        // quantity is typed; otherwise the number would go to another row.
        dialog->lvSelectionList->SetItemIndex(2);
        dialog->lvSelectionList->Items()->Item(2)->SetSelected(true);
        dialog->lvSelectionListClick();
        dialog->tQuantity->SetText("2");
        Accept(dialog);
        // Only the third row's quantity has changed, from 1 to 2. The red cells keep theirs.
        EXPECT_EQ(SavedAt("741"), (Lines{"1=2", "3=2"})) << testing::PrintToString(FBoxes);
        EXPECT_EQ(SavedAt("4"), (Lines{"1=423", "2=421", "3=424"}));
        EXPECT_EQ(SavedAt("742"), (Lines{"1=LEUKOREDUCED"}));
        // The dialog may have closed itself after accepting, and then there is nothing left to
        // delete.
        if (frmODBase) Close(dialog);
    }
}

// The checks of an order put back: the type and screen demand for a specimen-needing component,
// the recent type and screen question, and the surgery that needs no blood asked once.
TEST_F(BloodBankOrder, AnOrderPutBackIsCheckedForItsTypeAndScreenAndItsSurgery) {
    {
        SCOPED_TRACE("components only, no recent type and screen");
        // Red cells without a type and screen, for the patient without a specimen, so the demand
        // has to be raised from the stored answers alone.
        const std::string id = SavedOrder(9401, Jessup, {"4,1,ORDERABLE,423,RED BLOOD CELLS", "741,1,QTY,2,2",
                                                         "123,1,URGENCY,9,ROUTINE"});
        TfrmODBBank* dialog = Open(OA_CHANGE, "", "X" + id);
        EXPECT_TRUE(dialog->lblTNS->Visible());
        EXPECT_EQ(dialog->lblTNS->Caption(), "TYPE + SCREEN must be added to order");
        EXPECT_EQ(dialog->pnlDiagnosticTests->Caption(), "Diagnostic Tests*");
        EXPECT_EQ(fODBBank::uGetTnS, 1);
        Close(dialog);
    }
    {
        SCOPED_TRACE("a type and screen with one ordered this morning");
        Chart(Ashford);
        // The saved order has its type and screen second, and this patient has had another one
        // ordered this morning.
        const std::string id = SavedOrder(9402, Ashford, {"4,1,ORDERABLE,424,PLATELET PHERESIS", "741,1,QTY,1,1",
                                                          "4,2,ORDERABLE,421,TYPE AND SCREEN",
                                                          "123,1,URGENCY,9,ROUTINE"});
        FBoxes.clear();
        // Yes cancels the type and screen of the copy, and only the platelets come back.
        FBoxAnswer = ui::mrYes;
        TfrmODBBank* dialog = Open(OA_COPY, "", "C" + id);
        ASSERT_EQ(FBoxes.size(), 1u) << testing::PrintToString(FBoxes);
        EXPECT_EQ(FBoxes[0].rfind("Type & Screen Entered in Past 3 Days: \r\n", 0), 0u) << FBoxes[0];
        EXPECT_NE(FBoxes[0].find("Do you wish to cancel this request for Type & Screen?"), std::string::npos);
        EXPECT_EQ(Captions(dialog), (Lines{"PLATELET PHERESIS"}));
        EXPECT_EQ(Answers(dialog, "ORDERABLE"), (Lines{"1=424|PLATELET PHERESIS"}));
        FBoxAnswer = ui::mrNone;
        Close(dialog);
    }
    {
        SCOPED_TRACE("a surgery needing no blood");
        // The components are at 1 and 2 and the test at 3, so after Yes the antibody screen must
        // move up to instance 1.
        const std::string id =
            SavedOrder(9403, Ashford, {"4,1,ORDERABLE,423,RED BLOOD CELLS", "741,1,QTY,2,2",
                                       "4,2,ORDERABLE,424,PLATELET PHERESIS", "741,2,QTY,1,1",
                                       "4,3,ORDERABLE,422,ANTIBODY SCREEN", "123,1,URGENCY,10,PRE-OP",
                                       "745,1,MISC,CATARACT EXTRACTION,CATARACT EXTRACTION"});
        FBoxes.clear();
        FBoxAnswer = ui::mrYes;
        TfrmODBBank* dialog = Open(OA_CHANGE, "", "X" + id);
        ui::Application->ProcessMessages();  // the dialog shown asks nothing more
        ASSERT_EQ(FBoxes.size(), 1u) << testing::PrintToString(FBoxes);
        EXPECT_EQ(FBoxes[0].rfind("No Blood Required: No blood is required for the surgical procedure: CATARACT "
                                  "EXTRACTION.",
                                  0),
                  0u);
        EXPECT_EQ(Captions(dialog), (Lines{"ANTIBODY SCREEN"}));
        EXPECT_EQ(Answers(dialog, "ORDERABLE"), (Lines{"1=422|ANTIBODY SCREEN"}));
        EXPECT_EQ(Answers(dialog, "QTY"), (Lines{}));
        FBoxAnswer = ui::mrNone;
        Close(dialog);
    }
}

// Kept after No, the components stay; showing the dialog asks nothing more.
TEST_F(BloodBankOrder, ASurgeryNeedingNoBloodIsAskedOnceWhenTheComponentsAreKept) {
    const std::string id = SavedOrder(9406, Jessup, {"4,1,ORDERABLE,421,TYPE AND SCREEN",
                                                     "4,2,ORDERABLE,424,PLATELET PHERESIS", "741,2,QTY,1,1",
                                                     "123,1,URGENCY,10,PRE-OP",
                                                     "745,1,MISC,CATARACT EXTRACTION,CATARACT EXTRACTION"});
    FBoxAnswer = ui::mrNo;
    TfrmODBBank* dialog = Open(OA_CHANGE, "", "X" + id);
    ui::Application->ProcessMessages();
    // The surgery is looked at while the order comes back and could be again when the dialog
    // shows. The count is taken after both, so a second question would be seen.
    EXPECT_EQ(FBoxes.size(), 1u) << testing::PrintToString(FBoxes);
    EXPECT_EQ(Captions(dialog), (Lines{"TYPE AND SCREEN", "PLATELET PHERESIS"}));
    EXPECT_TRUE(dialog->lblNoBloodReq->Visible());
}

// An order one of whose items the dialog no longer offers is not put back in part: the user is
// told which, and the order ends.
TEST_F(BloodBankOrder, AnOrderWithAnItemNoLongerOfferedIsNotPutBackInPart) {
    const std::string id = SavedOrder(9404, Jessup, {"4,1,ORDERABLE,424,PLATELET PHERESIS", "741,1,QTY,1,1",
                                                     "4,2,ORDERABLE,425,FRESH FROZEN PLASMA", "741,2,QTY,2,2"});
    // The saved order still names the plasma, but the dialog's list no longer has it.
    FHost.DataStore().Execute("DELETE FROM bb_item WHERE orderable_ien = 425");
    for (int action : {OA_CHANGE, OA_COPY}) {
        SCOPED_TRACE(action);
        FBoxes.clear();
        TfrmODBBank* dialog = Open(action, "", (action == OA_CHANGE ? "X" : "C") + id);
        // The set-up gives up as a whole, so the platelets, which could still be ordered, are not
        // offered alone. Open has not shown the dialog.
        EXPECT_TRUE(dialog->AbortOrder());
        EXPECT_EQ(FBoxes, (Lines{"Unable to Restore Order: This order cannot be restored: FRESH FROZEN PLASMA can no "
                                 "longer be ordered in this dialog.\r\n\r\nPlease enter a new blood bank order."}));
        Close(dialog);
    }
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

// The surgery handler, run while an order comes back, does not replace the reason it was saved
// with by the surgery's name.
TEST_F(BloodBankOrder, AnOrderPutBackKeepsItsReasonBesideItsSurgery) {
    // Surgery and reason differ on purpose. In a new order, choosing the surgery writes its name
    // into the reason, and here that would lose what was saved.
    const std::string id = SavedOrder(9407, Jessup, {"4,1,ORDERABLE,423,RED BLOOD CELLS", "741,1,QTY,2,2",
                                                     "4,2,ORDERABLE,421,TYPE AND SCREEN", "123,1,URGENCY,10,PRE-OP",
                                                     "745,1,MISC,TOTAL HIP REPLACEMENT,TOTAL HIP REPLACEMENT",
                                                     "743,1,REASON,ACTIVE BLEEDING,ACTIVE BLEEDING"});
    TfrmODBBank* dialog = Open(OA_CHANGE, "", "X" + id);
    EXPECT_EQ(dialog->cboReasons->Text(), "ACTIVE BLEEDING");
    EXPECT_EQ(Answers(dialog, "REASON"), (Lines{"1=ACTIVE BLEEDING|ACTIVE BLEEDING"}));
    EXPECT_EQ(Answers(dialog, "MISC"), (Lines{"1=TOTAL HIP REPLACEMENT|TOTAL HIP REPLACEMENT"}));
    EXPECT_EQ(dialog->cboSurgery->ItemIndex() >= 0, true) << "the surgery is chosen from its list";
}

// An urgency left empty by a restore falls back as a new order's does: ROUTINE, never a position.
TEST_F(BloodBankOrder, AnOrderPutBackWithoutUrgencyTakesRoutine) {
    // ROUTINE loses its first place in the list, so a fallback that took the first row would now
    // pick another urgency.
    FHost.DataStore().Execute("UPDATE bb_urgency SET seq = 9 WHERE ien = 9");
    // The saved answers have no urgency at all, so the dialog has to supply one while it restores
    // the order.
    const std::string id = SavedOrder(9405, Jessup, {"4,1,ORDERABLE,424,PLATELET PHERESIS", "741,1,QTY,1,1"});
    TfrmODBBank* dialog = Open(OA_COPY, "", "C" + id);
    EXPECT_EQ(Answers(dialog, "URGENCY"), (Lines{"1=9|ROUTINE"})) << "not PRE-OP, now third";
}

}  // namespace zelt::test
