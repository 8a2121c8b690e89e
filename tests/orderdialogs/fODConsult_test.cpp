// "Order a Consult" against the in-process host's consult services: the new-order set-up with the
// quick orders above the line and the tree, the choice of a service with its prerequisites,
// default reason, edit rule, diagnosis mode, message and prosthetics rule; the refusals of quick
// and copied orders; validation; the saved responses and the pending request they make; and the
// faults that are mended (tracking-only services refused when chosen, an inactive code keeps the
// diagnosis text).
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTm.h"
#include "encounter/uBillingAware.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODConsult.h"
#include "orderdialogs/fODProc.h"
#include "orders/fPrerequisites.h"
#include "orders/uODBase.h"
#include "orders/uOrderDialogs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

constexpr int ConsultDialog = 105;
constexpr int ConsultsGroup = 12;

}  // namespace

// Tests may end with their dialog still open: the destructor frees whatever frmODBase still refers
// to. A dialog that has closed itself leaves frmODBase null, so it isn't deleted a second time.
class ConsultOrder : public OrderDialogsTest {
protected:
    ConsultOrder() {
        // The fixtures go into the host's store before the test body runs, so a dialog opened
        // there already finds its services, quick orders and templates. The IDs expected in the
        // tests come from these rows.
        for (const char* fixture : {"demo_lexicon", "demo_documents", "demo_templates", "demo_consults", "demo_consult_requests",
                                    "demo_consultorders"})
            FHost.DataStore().LoadFixture(fixture);
    }
    ~ConsultOrder() override {
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
        // This flag is global and outlives the dialog, so it's put back here to keep one test's
        // value from reaching the next.
        BILLING_AWARE = false;
    }

    // The form ID is set outside the dialog and so comes before the constructor; group and dialog
    // number must be in place before SetupDialog uses them. When set-up refuses the order,
    // AbortOrder is true and the dialog is returned without being shown, still for the caller or
    // the fixture to delete.
    TfrmODCslt* Open(int Action = OA_NEW, const std::string& ID = "") {
        SetOrderFormIDOnCreate(OD_CONSULT);
        auto* dialog = new TfrmODCslt(ui::Application);
        dialog->SetDisplayGroup(ConsultsGroup);
        dialog->SetDialogIEN(ConsultDialog);
        dialog->SetupDialog(Action, ID);
        if (!dialog->AbortOrder()) dialog->Show();
        return dialog;
    }
    // The combo's rows as "ID^text".
    static Lines Rows(TfrmODCslt* Dialog) {
        // Each row is cut to its first two pieces, so further pieces in the combo's rows don't
        // matter to the comparison. A row without an ID keeps its leading caret, as the blank row
        // "^ " does.
        Lines rows;
        for (int i = 0; i < Dialog->cboService->Items()->Count(); ++i) {
            const std::string row = (*Dialog->cboService->Items())[i];
            rows.push_back(Piece(row, '^', 1) + "^" + Piece(row, '^', 2));
        }
        return rows;
    }
    // The row is found by its whole displayed text, so a synonym is asked for as "Gi
    // <Gastroenterology>" and not by its service's name. Rows up to and including the separator
    // are passed over: with SeparatorRow at 3 the search can match from row 4 on, and never a
    // quick order.
    static void Choose(TfrmODCslt* Dialog, const std::string& Text) {
        for (int i = 0; i < Dialog->cboService->Items()->Count(); ++i)
            if (Piece((*Dialog->cboService->Items())[i], '^', 2) == Text && i > Dialog->SeparatorRow()) {
                Dialog->cboService->SetItemIndex(i);
                // The handler is called directly, after the index is set, because it works on the
                // row that is current at that moment.
                Dialog->cboServiceSelect();
                return;
            }
        // This failure doesn't stop the calling test, which goes on with whatever service was
        // chosen before. Later failures in the same test may just follow from this one.
        ADD_FAILURE() << "no row " << Text;
    }
    void Fill(TfrmODCslt* Dialog, const std::string& Reason) {
        // A service's edit rule may have left the box read-only, so that is lifted first.
        // ControlChange comes last, when the box holds the new text, so that the responses are
        // made from it.
        Dialog->memReason->SetReadOnly(false);
        Dialog->memReason->Lines()->SetText(Reason);
        Dialog->ControlChange();
    }
};

TEST_F(ConsultOrder, ANewOrderListsTheQuickOrdersAboveTheLineAndTheOrderableServicesByName) {
    TfrmODCslt* dialog = Open();
    EXPECT_EQ(dialog->Caption(), "Order a Consult");
    EXPECT_EQ(dialog->FillerID(), "KJYQ");
    EXPECT_EQ(dialog->Responses()->Dialog(), "KJYQQB CONSULT");
    // Three quick orders take rows 0 to 2, which puts the line at row 3. A blank row follows it,
    // so the services start at row 5.
    EXPECT_EQ(dialog->SeparatorRow(), 3);
    const Lines rows = Rows(dialog);
    // This must stop the test on a short list: the fixed indexes and begin() + 5 below would
    // otherwise reach past the end.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], "Q521^Cardiology consult, routine");
    EXPECT_EQ(rows[1], "Q529^Physical therapy consult, routine");
    EXPECT_EQ(rows[2], "Q522^Sleep study referral");
    EXPECT_EQ(rows[3], "^" + std::string(76, '_'));
    EXPECT_EQ(rows[4], "^ ");
    const Lines services(rows.begin() + 5, rows.end());
    // The order is that of the displayed text, with synonyms sorted among the services. An ID
    // therefore doesn't identify one row: 3 stands for Physical Therapy, its Pt synonym and its
    // Rehab synonym.
    EXPECT_EQ(services, (Lines{"1^Cardiology", "2^Dermatology", "11^Gastroenterology", "11^Gi <Gastroenterology>",
                               "1^Heart <Cardiology>", "13^Home Telehealth", "3^Physical Therapy", "14^Prosthetics Request",
                               "3^Pt <Physical Therapy>", "12^Pulmonary", "3^Rehab <Physical Therapy>"}))
        << "the grouper MEDICINE is left out, synonyms show their service";
    // the tree: quick orders, then the hierarchy with cardiology under medicine
    ui::TTreeNode* first = dialog->treService->Items()->Item(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), "Quick Orders");
    EXPECT_EQ(first->Count(), 3);
    // The node's whole text is compared, so the quick order "Cardiology consult, routine" doesn't
    // count. If several nodes had the name, the last one visited would decide.
    bool underMedicine = false;
    for (int i = 0; i < dialog->treService->Items()->Count(); ++i) {
        ui::TTreeNode* node = dialog->treService->Items()->Item(i);
        if (node->Text() == "Cardiology") underMedicine = node->Parent() && node->Parent()->Text() == "Medicine";
    }
    EXPECT_TRUE(underMedicine);
    EXPECT_EQ(dialog->cboService->ItemIndex(), -1) << "the first node is the quick orders: nothing is chosen";
    EXPECT_TRUE(dialog->radInpatient->Checked()) << "JESSUP is an inpatient";
    // A new order starts with urgency 9 and place C filled in. The validation tests have to blank
    // both to get their messages, and then select the same IDs again.
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "9");
    EXPECT_EQ(dialog->cboPlace->ItemID(), "C");
}

TEST_F(ConsultOrder, ChoosingAServiceTakesItsReasonEditRuleDiagnosisModeAndMessage) {
    TfrmODCslt* dialog = Open();
    Choose(dialog, "Dermatology");
    EXPECT_EQ(dialog->LastServiceID(), "2");
    // The text of the lines ends with a line break after the last line too, so even a one-line
    // reason is compared with a trailing CR LF.
    EXPECT_EQ(dialog->memReason->Lines()->Text(), "Skin lesion: site, size and duration:\r\n");
    EXPECT_TRUE(dialog->memReason->ReadOnly()) << "dermatology's reason may not be edited";
    EXPECT_EQ(dialog->lblReason->Caption(), "Reason for Request  (not editable)");
    EXPECT_TRUE(dialog->txtProvDiag->Enabled());
    EXPECT_FALSE(dialog->txtProvDiag->ReadOnly()) << "free text";
    EXPECT_FALSE(dialog->cmdLexSearch->Enabled());
    EXPECT_EQ(dialog->lblProvDiag->Caption(), "Provisional Diagnosis");
    EXPECT_TRUE(dialog->MessageShown());
    // The response holds the number of the orderable item, not the service ID that the combo uses:
    // Dermatology is service 2 but orderable 362, as Cardiology is 1 and 361.
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "362");
    EXPECT_EQ(dialog->Responses()->EValueFor("ORDERABLE", 1), "Dermatology");
    // a synonym stores its service's name; a default reason's object is resolved
    Choose(dialog, "Gi <Gastroenterology>");
    EXPECT_EQ(dialog->Responses()->EValueFor("ORDERABLE", 1), "Gastroenterology");
    EXPECT_EQ(dialog->memReason->Lines()->Text(), "Please evaluate JESSUP,WILHELMINA for:\r\n");
    // Dermatology had locked this box just before, so the check also shows that a new choice
    // undoes the previous service's edit rule.
    EXPECT_FALSE(dialog->memReason->ReadOnly());
    EXPECT_TRUE(dialog->cmdLexSearch->Enabled()) << "from the lexicon";
    // The two modes are opposites: with the lexicon the field is read-only and the search button
    // enabled, with free text the field takes typing and the button is disabled.
    EXPECT_TRUE(dialog->txtProvDiag->ReadOnly());
    // a required free-text diagnosis
    Choose(dialog, "Pulmonary");
    EXPECT_EQ(dialog->lblProvDiag->Caption(), "Provisional Dx (REQUIRED)");
    // not asked
    Choose(dialog, "Physical Therapy");
    EXPECT_FALSE(dialog->txtProvDiag->Enabled());
    EXPECT_FALSE(dialog->cmdLexSearch->Enabled());
}

TEST_F(ConsultOrder, APromptModeChangeClearsTheCodeButKeepsTheText) {
    TfrmODCslt* dialog = Open();
    Choose(dialog, "Gastroenterology");
    ASSERT_EQ(dialog->ProvDx().PromptMode, "L");
    // Setting the text changes what the box shows, but in mode "L" the stored diagnosis must come
    // from the search, so ProvDx stays empty.
    dialog->txtProvDiag->SetText("x");  // typing does nothing in lexicon mode
    EXPECT_EQ(dialog->ProvDx().Text, "");
    Choose(dialog, "Dermatology");
    dialog->txtProvDiag->SetText("Nevus");
    EXPECT_EQ(dialog->ProvDx().Text, "Nevus");
    // In free-text mode the change of the box alone carries the text into ProvDx and the MISC
    // response; no call of ControlChange is needed here.
    EXPECT_EQ(dialog->Responses()->IValueFor("MISC", 1), "Nevus");
    // Deleting has to empty the box and the response together, or an order could still carry a
    // diagnosis that is no longer on the screen.
    dialog->DeleteDiagnosis();
    EXPECT_EQ(dialog->txtProvDiag->Text(), "");
    EXPECT_EQ(dialog->Responses()->IValueFor("MISC", 1), "");
}

TEST_F(ConsultOrder, DeclinedPrerequisitesEndTheOrderAndContinueKeepsIt) {
    for (bool go : {false, true}) {
        SCOPED_TRACE(go ? "continue" : "cancel order");
        TfrmODCslt* dialog = Open();
        std::string title;
        // The handler answers by clicking one of the box's own buttons and returns mrNone either
        // way, so the button alone makes the difference between the two passes. The caption is
        // copied out here because the box is only at hand while it is being shown.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            if (auto* box = dynamic_cast<TfrmPrerequisites*>(&Form)) {
                title = box->Caption();
                (go ? box->cmdContinue : box->cmdCancel)->Click();
            }
            return ui::mrNone;
        });
        Choose(dialog, "Cardiology");
        EXPECT_EQ(title, "Service Prerequisites - Cardiology");
        EXPECT_EQ(dialog->AbortOrder(), !go);
        // AbortOrder is already set when the choice returns, but the form goes away through the
        // message queue. After a cancel the local pointer must not be used any more, so the check
        // below reads frmODBase.
        ui::Application->ProcessMessages();
        if (!go) {
            EXPECT_EQ(frmODBase, nullptr) << "the dialog closed";
            EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
        } else {
            ASSERT_EQ(frmODBase, dialog);
            // The template writes more than this line, so the text is searched for it and not
            // compared as a whole.
            EXPECT_NE(dialog->memReason->Lines()->Text().find("Reason for cardiology consult:"), std::string::npos)
                << "the template linked to cardiology wrote the reason";
            delete dialog;
        }
    }
}

TEST_F(ConsultOrder, EveryValidationMessage) {
    TfrmODCslt* dialog = Open();
    std::string err;
    // Urgency and place start with values and have to be blanked to draw their messages. Reason
    // and service need nothing, as a new order begins without them.
    dialog->calEarliest->SetText("");
    dialog->cboUrgency->SetItemIndex(-1);
    dialog->cboPlace->SetItemIndex(-1);
    dialog->Validate(err);
    // One call reports every missing answer in one string, separated by CR LF and with no break at
    // the end. The sequence of the messages is part of what is tested.
    EXPECT_EQ(err, "A reason for this consult must be entered.\r\nAn urgency must be specified.\r\n"
                   "A place of consultation must be specified\r\nA service must be specified.\r\n"
                   "Earliest appropriate date must be today or later.");
    struct Case {
        const char* Service;
        const char* Diagnosis;
        const char* Expected;
    };
    // The wording depends on the service: Cardiology wants a diagnosis selected, Pulmonary wants
    // one entered. The second row shows that two blanks count as no diagnosis, and the third that
    // real text satisfies the same service.
    const Case cases[] = {
        {"Cardiology", "", "You must select a diagnosis for consults to this service."},
        {"Pulmonary", "  ", "A provisional diagnosis must be entered for consults to this service."},
        {"Pulmonary", "Lung nodule", ""},
    };
    FBoxAnswer = ui::mrOk;   // cardiology's prerequisites: Continue is the default
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmPrerequisites*>(&Form)) box->cmdContinue->Click();
        return ui::mrNone;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Service) + " '" + c.Diagnosis + "'");
        // The service must be chosen before the reason and diagnosis are filled in, since choosing
        // it writes a default reason and sets how the diagnosis is taken.
        Choose(dialog, c.Service);
        Fill(dialog, "Please see.");
        dialog->txtProvDiag->SetText(c.Diagnosis);
        dialog->cboUrgency->SelectByID("9");
        dialog->cboPlace->SelectByID("C");
        dialog->calEarliest->SetText("TODAY");
        // The string is emptied before each call so that the comparison sees this call's messages
        // and none from an earlier case.
        err.clear();
        dialog->Validate(err);
        EXPECT_EQ(err, c.Expected);
    }
    // The other answers are still those of the last case, which passed, so the date is the one
    // thing left to complain about. "T-2" is two days before today.
    dialog->calEarliest->SetText("T-2");
    err.clear();
    dialog->Validate(err);
    EXPECT_EQ(err, "Earliest appropriate date must be today or later.");
    dialog->calEarliest->SetText("");
    err.clear();
    dialog->Validate(err);
    EXPECT_EQ(err, "Earliest appropriate date must be today or later.") << "an empty date counts as earlier";
}

TEST_F(ConsultOrder, AProstheticsServiceSendsNoEarliestDate) {
    TfrmODCslt* dialog = Open();
    Choose(dialog, "Prosthetics Request");
    EXPECT_FALSE(dialog->calEarliest->Enabled());
    EXPECT_EQ(dialog->calEarliest->Text(), "");
    Fill(dialog, "Walking frame.");
    std::string err;
    // For other services an empty date is refused as earlier than today. Here the date box is
    // disabled and blank, and the same emptiness must pass.
    dialog->Validate(err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(dialog->Responses()->IValueFor("EARLIEST", 1), "");
}

TEST_F(ConsultOrder, AnAcceptedConsultIsSavedWithItsResponsesAndStandsPendingOnTheHost) {
    TfrmODCslt* dialog = Open();
    Choose(dialog, "Pulmonary");
    Fill(dialog, "Nodule on the chest film.\r\nPlease review.");
    dialog->txtProvDiag->SetText("Lung nodule");
    dialog->cboUrgency->SelectByID("3");
    // Fill ran before the diagnosis and urgency were set, so the responses are brought up to date
    // once more before Accept.
    dialog->ControlChange();
    dialog->cmdAccept->Click();
    // The flag tells whether Accept went through. If not, the test stops here and prints the
    // message boxes, since there would be no saved order to look at.
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // The keys are the prompt number and the instance. Prompt 4 is ORDERABLE, the same number used
    // in the quick-order rows inserted by a later test, and 365 is Pulmonary's orderable item, not
    // its service ID 12.
    EXPECT_EQ(SavedUnder("4,1"), "365");
    EXPECT_EQ(SavedUnder("51,1"), "I");
    EXPECT_EQ(SavedUnder("52,1"), "3");
    EXPECT_EQ(SavedUnder("53,1"), "C");
    EXPECT_EQ(SavedUnder("56,1"), "Lung nodule");
    // A word-processing answer is saved one line to a node, counted from 1 under prompt 15, so the
    // CR LF between the two lines of the reason isn't stored itself.
    EXPECT_EQ(SavedUnder("\"WP\",15,1,1,0"), "Nodule on the chest film.");
    EXPECT_EQ(SavedUnder("\"WP\",15,1,2,0"), "Please review.");
    const std::string order = LastOrderIen();
    // The request on the host holds the lines joined with a bare line feed, and the urgency by
    // name: ID 3 became "WITHIN 72 HOURS".
    EXPECT_EQ(Value("SELECT status || '|' || service || '|' || urgency || '|' || reason || '|' || diagnosis"
                    " FROM consult WHERE order_ien = " + order),
              "PENDING|PULMONARY|WITHIN 72 HOURS|Nodule on the chest film.\nPlease review.|Lung nodule");
    ui::Application->ProcessMessages();
    EXPECT_EQ(frmODBase, nullptr) << "the consult dialog offers no second order";
}

TEST_F(ConsultOrder, QuickAndCopiedOrdersOfServicesThatTakeNoRequestsAreRefused) {
    // a quick order to the inactive sleep clinic, one to the grouper and one to the tracking service
    FHost.DataStore().Execute(
        "INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc) VALUES"
        " (523, 105, 'Medicine', 0, 12, ''), (524, 105, 'Telehealth', 0, 12, ''), (525, 105, 'Nothing', 0, 12, '')");
    // 523 and 524 name their service through an ORDERABLE answer. 525 has nothing but a comment,
    // so no service can be found for it, which is a refusal of its own. 522 comes with the
    // fixtures.
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (523, NULL, 4, 1, 'ORDERABLE', '369', 'MEDICINE'), (524, NULL, 4, 1, 'ORDERABLE', '366', 'HOME TELEHEALTH'),"
        " (525, NULL, 15, 1, 'COMMENT', '^WP^', 'x')");
    struct Case {
        const char* Quick;
        const char* Caption;
    };
    for (const Case& c : {Case{"522", "Inactive Service"}, Case{"523", "Grouping Service"},
                          Case{"524", "Tracking Service"}, Case{"525", "No service specified"}}) {
        SCOPED_TRACE(c.Quick);
        // The boxes are kept across the passes, so they're cleared here; otherwise the count of
        // exactly one below would fail from the second case on.
        FBoxes.clear();
        TfrmODCslt* dialog = Open(OA_QUICK, c.Quick);
        EXPECT_TRUE(dialog->AbortOrder());
        ASSERT_EQ(FBoxes.size(), 1u);
        // A box is recorded as its caption, a colon and the message. Cutting at the first colon
        // leaves the caption, such as the 16 characters of "Inactive Service".
        EXPECT_EQ(FBoxes[0].substr(0, FBoxes[0].find(':')), c.Caption);
        // A refused dialog was never shown and doesn't close itself, so it's freed before the next
        // pass opens another.
        delete dialog;
    }
}

TEST_F(ConsultOrder, AQuickOrderLocksTheServiceAndTakesItsAnswers) {
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmPrerequisites*>(&Form)) box->cmdContinue->Click();
        return ui::mrNone;
    });
    // chosen in the combo of a new order
    TfrmODCslt* dialog = Open();
    // Row 0 is the quick order Q521. Choose can't be used for it, as that skips everything above
    // the line.
    dialog->cboService->SetItemIndex(0);
    dialog->cboServiceSelect();
    // Taking a quick order moves the selection from its own row to the row of its service, so the
    // combo's ID changes from "Q521" to "1".
    EXPECT_GT(dialog->cboService->ItemIndex(), dialog->SeparatorRow()) << "the row below the line";
    EXPECT_EQ(dialog->cboService->ItemID(), "1");
    EXPECT_FALSE(dialog->cboService->Enabled());
    EXPECT_TRUE(consultQuickOrder);
    // the quick order's reason goes through the template linked to cardiology, which writes its own
    EXPECT_EQ(dialog->memReason->Lines()->Text(), "Reason for cardiology consult:\r\nSymptoms: \r\n");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "361");
    delete dialog;
    // opened as a quick order
    dialog = Open(OA_QUICK, "521");
    ASSERT_FALSE(dialog->AbortOrder());
    EXPECT_FALSE(dialog->cboService->Enabled());
    // The tree is a second way to pick a service, so locking the combo alone would not hold the
    // quick order to its service.
    EXPECT_FALSE(dialog->pnlServiceTreeButton->Enabled());
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "9");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "361");
    EXPECT_EQ(dialog->ProvDx().Text, "Atrial fibrillation");
}

TEST_F(ConsultOrder, AnInactiveCodeIsDroppedAndTheDiagnosisTextKept) {
    // The code is changed before the dialog opens because the quick order's answers are read
    // during set-up.
    FHost.DataStore().Execute("UPDATE dialog_response SET ivalue = 'Z99.999', evalue = 'Z99.999'"
                              " WHERE quick_ien = 521 AND prompt_id = 'CODE'");
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmPrerequisites*>(&Form)) box->cmdContinue->Click();
        return ui::mrNone;
    });
    TfrmODCslt* dialog = Open(OA_QUICK, "521");
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back(), "Inactive ICD Code: The provisional diagnosis code is not active as of today's date.\r\n"
                             "Another code must be selected before the order can be saved.");
    // Only the code is given up. The text remains in both the stored diagnosis and the box, so the
    // user can see what a new code has to be found for.
    EXPECT_EQ(dialog->ProvDx().Code, "");
    EXPECT_EQ(dialog->ProvDx().Text, "Atrial fibrillation");
    EXPECT_EQ(dialog->txtProvDiag->Text(), "Atrial fibrillation");
}

TEST_F(ConsultOrder, ATrackingOnlyServiceChosenByAUserWithoutTheLevelIsRefusedAndCleared) {
    TfrmODCslt* dialog = Open();
    Choose(dialog, "Home Telehealth");
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back().substr(0, FBoxes.back().find(':')), "Tracking Service");
    EXPECT_EQ(dialog->cboService->ItemIndex(), -1);
    // The refusal clears the remembered service along with the row, so nothing of the refused
    // choice is left in the dialog.
    EXPECT_EQ(dialog->LastServiceID(), "");
    // a user of the service may order it
    FHost.DataStore().Execute("INSERT INTO consult_service_user (service_ien, user_ien) VALUES (13, 1201)");
    // The dialog isn't opened again: the second choice already finds the new user row, so
    // permission is looked up when a service is chosen and not once at set-up.
    FBoxes.clear();
    Choose(dialog, "Home Telehealth");
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
    EXPECT_EQ(dialog->LastServiceID(), "13");
}

// The main window's visit panel, disabled while a dialog is open, comes back however it ends.
TEST_F(ConsultOrder, TheVisitPanelIsEnabledAgainHoweverTheDialogEnds) {
    // This frame keeps the last value given to SetVisitPanelEnabled and answers everything else
    // with fixed values, so the test can see what the dialogs last asked for.
    class VisitFrame : public IChartFrame {
    public:
        int ChangeSource() const override { return 0; }
        void SelectTabOfPage(int) override {}
        bool Enabled() const override { return true; }
        bool Visible() const override { return true; }
        void SetVisitPanelEnabled(bool Value) override { Enabled_ = Value; }
        bool Enabled_ = true;
    } frame;
    SetChartFrame(&frame);
    struct Case {
        const char* Name;
        std::function<TfrmODBase*()> Open;
    };
    const Case cases[] = {
        {"consult closed", [this] { return Open(); }},
        {"consult aborted in set-up", [this] { return Open(OA_QUICK, "522"); }},
        {"procedure closed", [] {
             // This dialog is built here because OpenProc belongs to a derived fixture. It's set
             // up but never shown, and the panel must still be disabled.
             auto* dialog = new TfrmODProc(ui::Application);
             dialog->SetupDialog(OA_NEW, "");
             return static_cast<TfrmODBase*>(dialog);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODBase* dialog = c.Open();
        // Two of the three dialogs are never shown, the refused quick order and the procedure, so
        // disabling the panel can't depend on the form being shown.
        EXPECT_FALSE(frame.Enabled_) << "disabled while the dialog is open";
        dialog->SetAbortOrder(true);
        delete dialog;
        EXPECT_TRUE(frame.Enabled_);
    }
    // The frame is a local object and the registered pointer would dangle once the test returns.
    // The fixture's destructor runs after that, so the pointer is taken back here.
    SetChartFrame(nullptr);
}

TEST_F(ConsultOrder, CtrlTabAndShiftTabLeaveTheReasonBoxAndAPlainTabIsTyped) {
    TfrmODCslt* dialog = Open();
    ui::Application->ProcessMessages();  // the service combo takes the focus once shown
    TCaptionMemo* reason = dialog->memReason;
    reason->SetReadOnly(false);
    struct Case {
        ui::TShiftState Shift;
        bool Forward;
    };
    for (const Case& c : {Case{ui::ssCtrl, true}, Case{ui::ssShift, false}}) {
        reason->SetFocus();
        ASSERT_EQ(dialog->ActiveControl(), reason);
        // The expected control is asked of the form before the key is pressed, from the same
        // starting point. The test thus follows the tab order and doesn't break when controls are
        // moved.
        ui::TWinControl* expected = dialog->FindNextControl(reason, c.Forward, true, false);
        ui::test::PressKey(reason, ui::VK_TAB, c.Shift);
        ui::Application->ProcessMessages();
        EXPECT_EQ(dialog->ActiveControl(), expected) << (c.Forward ? "Ctrl+Tab" : "Shift+Tab");
        EXPECT_EQ(reason->Lines()->Text().find('\t'), std::string::npos) << "no tab typed";
    }
    reason->SetFocus();
    // No shift state this time: the memo keeps the focus and takes the character, the reverse of
    // the two cases above.
    ui::test::PressKey(reason, ui::VK_TAB);
    ui::Application->ProcessMessages();
    EXPECT_EQ(dialog->ActiveControl(), reason);
    EXPECT_NE(reason->Lines()->Text().find('\t'), std::string::npos) << "a plain Tab is typed";
    // the layer moves a focus inside a panel to controls already gone when a shown form is freed
    dialog->Hide();
}

TEST_F(ConsultOrder, KeysBrowseTheServiceTreeWithoutChoosingUntilReturn) {
    TfrmODCslt* dialog = Open();
    ui::Application->ProcessMessages();
    dialog->btnServiceTreeClick();
    TQBTreeView* tree = dialog->treService;
    ASSERT_TRUE(tree->Visible());
    ASSERT_EQ(dialog->ActiveControl(), tree);
    ui::TTreeNode* pulmonary = nullptr;
    ui::TTreeNode* medicine = nullptr;
    // GetNext walks the whole tree, including children of closed nodes, so both nodes are found
    // before anything is expanded.
    for (ui::TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
        if (n->Text() == "Pulmonary") pulmonary = n;
        if (n->Text() == "Medicine") medicine = n;
    }
    ASSERT_NE(pulmonary, nullptr);
    ASSERT_NE(medicine, nullptr);
    // The argument false opens this one level and not the nodes beneath it. Without it the Down
    // key would step past Medicine's children, as hidden nodes can't be reached by the arrow keys.
    medicine->Expand(false);
    tree->SetSelected(medicine);
    for (int i = 0; i < 3; ++i) ui::test::PressKey(tree, ui::VK_DOWN);
    ui::Application->ProcessMessages();
    EXPECT_TRUE(tree->Visible()) << "moving by keys chooses nothing";
    EXPECT_EQ(dialog->LastServiceID(), "");
    ui::TTreeNode* reached = tree->Selected();
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->Parent(), medicine) << "Down walked into the opened grouper";
    medicine->Collapse(false);
    EXPECT_EQ(tree->Selected(), nullptr) << "collapsing clears the selection";
    // The collapse left nothing selected, so the test selects the node itself before it presses
    // Return.
    medicine->Expand(false);
    tree->SetSelected(pulmonary);
    ui::test::PressKey(tree, ui::VK_RETURN);
    ui::Application->ProcessMessages();
    EXPECT_FALSE(tree->Visible()) << "Return chooses and closes the tree";
    EXPECT_EQ(dialog->cboService->Text(), "Pulmonary");
    EXPECT_EQ(dialog->LastServiceID(), "12");
    dialog->Hide();
}

// Escape quits the dialog wherever it opens: on the service list of a new order, on a quick
// order's locked service; in the opened service tree it first closes only the tree.
TEST_F(ConsultOrder, EscapeQuitsTheDialogAndInTheServiceTreeClosesTheTreeFirst) {
    // The box comes up for the quick order, whose service is Cardiology. It appears during set-up,
    // so the handler has to be in place before Open.
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmPrerequisites*>(&Form)) box->cmdContinue->Click();
        return ui::mrNone;
    });
    struct Case {
        const char* Name;
        int Action;
        const char* ID;
        bool Tree;
    };
    for (const Case& c : {Case{"new order", OA_NEW, "", false}, Case{"quick order", OA_QUICK, "521", false},
                          Case{"service tree", OA_NEW, "", true}}) {
        SCOPED_TRACE(c.Name);
        TfrmODCslt* dialog = Open(c.Action, c.ID);
        ASSERT_FALSE(dialog->AbortOrder());
        // The keys below are sent to the window and not to a control, so the window must be on
        // screen and known as active before its focus can be relied on.
        ASSERT_TRUE(ui::test::WaitUntilOnScreen(dialog));
        ui::test::ReportWindowActivated(dialog);
        ui::Application->ProcessMessages();
        if (c.Action == OA_NEW) {
            // The focus may sit on a part inside the combo, so the check is for containment and
            // not for equality.
            ASSERT_TRUE(dialog->cboService->ContainsControl(dialog->ActiveControl())) << "it opens on the service list";
        }
        if (c.Tree) {
            dialog->btnServiceTreeClick();
            ASSERT_EQ(dialog->ActiveControl(), dialog->treService);
            // The first Escape is used up by the tree. The one after this block then meets the
            // same state as in the other two cases and quits the dialog.
            ui::test::PressKeyInWindow(dialog, ui::VK_ESCAPE);
            ui::Application->ProcessMessages();
            ASSERT_EQ(frmODBase, dialog) << "Escape in the tree leaves the dialog open";
            EXPECT_FALSE(dialog->treService->Visible());
        }
        ui::test::PressKeyInWindow(dialog, ui::VK_ESCAPE);
        ui::Application->ProcessMessages();
        EXPECT_EQ(frmODBase, nullptr) << "Escape closed the dialog";
        EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
        // A failed expectation above doesn't stop the loop, so a dialog that stayed open is
        // removed here before the next case opens its own.
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
    }
}

TEST_F(ConsultOrder, TheLauncherMakesTheConsultDialogForItsFormID) {
    TfrmODBase* dialog = MakeOrderDialog(OD_CONSULT, ui::Application);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<TfrmODCslt*>(dialog), nullptr);
    dialog->SetAbortOrder(true);
    delete dialog;
}

// It builds on the consult fixture for its host data and for its clean-up, which works through
// frmODBase and so frees a procedure dialog as well.
class ProcedureOrder : public ConsultOrder {
protected:
    // The steps are in the same order as in Open and for the same reasons; the form ID, display
    // group and dialog number are those of procedures.
    TfrmODProc* OpenProc(int Action = OA_NEW, const std::string& ID = "") {
        SetOrderFormIDOnCreate(OD_PROCEDURE);
        auto* dialog = new TfrmODProc(ui::Application);
        dialog->SetDisplayGroup(13);
        dialog->SetDialogIEN(106);
        dialog->SetupDialog(Action, ID);
        if (!dialog->AbortOrder()) dialog->Show();
        return dialog;
    }
    // This list is searched from the top with no separator to respect, and the first row with the
    // name is taken.
    static void ChooseProc(TfrmODProc* Dialog, const std::string& Name) {
        for (int i = 0; i < Dialog->cboProc->Items()->Count(); ++i)
            if (Piece((*Dialog->cboProc->Items())[i], '^', 2) == Name) {
                Dialog->cboProc->SetItemIndex(i);
                Dialog->cboProcSelect();
                return;
            }
        ADD_FAILURE() << "no procedure " << Name;
    }
};

TEST_F(ProcedureOrder, OneServiceIsChosenSeveralAreOfferedAndNoneStartsOver) {
    TfrmODProc* dialog = OpenProc();
    EXPECT_EQ(dialog->Caption(), "Order a Procedure");
    EXPECT_EQ(dialog->Responses()->Dialog(), "KJYQQB REQUEST");
    EXPECT_FALSE(dialog->cboService->Enabled());
    ChooseProc(dialog, "ECHOCARDIOGRAM");
    EXPECT_EQ(dialog->cboService->ItemID(), "1");
    EXPECT_FALSE(dialog->cboService->Enabled()) << "the one service is chosen";
    EXPECT_EQ(dialog->Responses()->IValueFor("SERVICE", 1), "1");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "371");
    // The count of calls to the host is kept before the handler runs again. An unchanged count
    // shows that a repeated procedure is recognised before its services are asked for.
    const size_t asked = CountOf("QBQQCN GET PROC SVCS");
    dialog->cboProcSelect();
    EXPECT_EQ(CountOf("QBQQCN GET PROC SVCS"), asked) << "the same procedure again does nothing";
    ChooseProc(dialog, "EXERCISE STRESS TEST");
    EXPECT_EQ(dialog->cboService->Items()->Count(), 2);
    EXPECT_EQ(dialog->cboService->ItemIndex(), -1);
    EXPECT_TRUE(dialog->cboService->Enabled());
    // With two services none is chosen for the user, and the "1" left by the echocardiogram must
    // be gone, or the order would go to a service that wasn't picked.
    EXPECT_EQ(dialog->Responses()->IValueFor("SERVICE", 1), "");
    dialog->cboService->SelectByID("12");
    dialog->cboServiceChange();
    EXPECT_EQ(dialog->Responses()->EValueFor("SERVICE", 1), "PULMONARY");
    FBoxes.clear();
    ChooseProc(dialog, "BONE DENSITY SCAN");
    EXPECT_EQ(FBoxes, (Lines{"Information: There are no services defined for this procedure."}));
    EXPECT_EQ(dialog->cboProc->ItemIndex(), -1) << "the dialog started over";
    // As choosing the remembered procedure again does nothing, its ID has to be cleared with the
    // row for the dialog to be truly back at its start.
    EXPECT_EQ(dialog->LastProcID(), "");
}

TEST_F(ProcedureOrder, EveryValidationMessageAndADiagnosisOfBlanksIsNone) {
    TfrmODProc* dialog = OpenProc();
    std::string err;
    dialog->cboUrgency->SetItemIndex(-1);
    dialog->cboPlace->SetItemIndex(-1);
    dialog->calEarliest->SetText("");
    dialog->Validate(err);
    // The sequence differs from the consult dialog: here the reason is asked for after urgency and
    // place, and the service has a message separate from the procedure's.
    EXPECT_EQ(err, "A procedure must be specified.\r\nAn urgency must be specified.\r\n"
                   "A place of consultation must be specified\r\nA reason for this procedure must be entered.\r\n"
                   "A service must be selected to perform this procedure.\r\n"
                   "Earliest appropriate date must be today or later.");
    ChooseProc(dialog, "HOLTER MONITOR");
    dialog->memReason->Lines()->SetText("Palpitations at night.");
    dialog->cboUrgency->SelectByID("9");
    dialog->cboPlace->SelectByID("C");
    dialog->calEarliest->SetText("TODAY");
    // With everything else answered, three blanks must still count as no diagnosis, which leaves a
    // single message.
    dialog->txtProvDiag->SetText("   ");
    err.clear();
    dialog->Validate(err);
    EXPECT_EQ(err, "A provisional diagnosis must be entered for consults to this service.");
    dialog->txtProvDiag->SetText("Palpitations");
    err.clear();
    dialog->Validate(err);
    EXPECT_EQ(err, "");
}

TEST_F(ProcedureOrder, AnAcceptedProcedureIsSavedWithItsServiceAndLeavesEmptyAnswersOut) {
    TfrmODProc* dialog = OpenProc();
    ChooseProc(dialog, "SKIN BIOPSY");
    EXPECT_EQ(dialog->memReason->Lines()->Text(), "Indication:\r\n") << "the procedure's default reason";
    dialog->memReason->Lines()->SetText("Indication: changing mole on the back.");
    dialog->ControlChange();
    EXPECT_EQ(dialog->Responses()->FindResponseByName("PROVIDER", 1), nullptr) << "no attention: not written";
    dialog->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    EXPECT_EQ(SavedUnder("4,1"), "373");
    // Three numbers belong to this choice: orderable 373, service 2 for Dermatology, and procedure
    // 3 in the request on the host.
    EXPECT_EQ(SavedUnder("58,1"), "2");
    EXPECT_EQ(SavedUnder("54,1"), "<none>");
    EXPECT_EQ(Value("SELECT request_type || '|' || service || '|' || procedure_ien FROM consult WHERE order_ien = " +
                    LastOrderIen()),
              "P|DERMATOLOGY|3");
}

TEST_F(ProcedureOrder, TheLauncherMakesTheProcedureDialogForItsFormID) {
    TfrmODBase* dialog = MakeOrderDialog(OD_PROCEDURE, ui::Application);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<TfrmODProc*>(dialog), nullptr);
    dialog->SetAbortOrder(true);
    delete dialog;
}

// The shared rules of the consult dialogs, over plain values.
TEST(ConsultDialogRules, TheLexiconAnswerAndTheReasonEditRule) {
    struct Lex {
        const char* Answer;
        const char* Code;
        const char* Text;
    };
    // The code is the part before the caret, and of two codes joined by a slash the first is
    // taken, so "E11.9/E11.65" gives "E11.9". The closing bracket with the coding system is cut
    // from the text together with a star before it; without such a bracket the star stays, as in
    // "Chest pain *".
    for (const Lex& c : {Lex{"I48.91^Atrial fibrillation (ICD-10-CM I48.91)", "I48.91", "Atrial fibrillation"},
                         Lex{"E11.9/E11.65^Diabetes * (ICD-10-CM E11.9)", "E11.9", "Diabetes"},
                         Lex{"R07.9^Chest pain *", "R07.9", "Chest pain *"}}) {
        TProvisionalDiagnosis dx;
        ASSERT_TRUE(TakeLexiconAnswer(c.Answer, dx));
        EXPECT_EQ(dx.Code, c.Code) << c.Answer;
        EXPECT_EQ(dx.Text, c.Text) << c.Answer;
        EXPECT_EQ(ProvDxFieldText(dx), std::string(c.Text) + " (" + c.Code + ")");
    }
    TProvisionalDiagnosis untouched;
    untouched.Text = "kept";
    // An empty answer returns false and must leave the diagnosis as it was, so that what the user
    // already had isn't lost.
    EXPECT_FALSE(TakeLexiconAnswer("", untouched));
    EXPECT_EQ(untouched.Text, "kept");
    struct Rule {
        const char* Rule;
        int Action;
        bool Editable;
    };
    // Rule "1" locks the reason for new and quick orders but not for changed or copied ones, while
    // "2" locks it for a change as well. "0", an empty rule and the unknown "x" all leave it
    // editable.
    for (const Rule& r : {Rule{"0", OA_NEW, true}, Rule{"1", OA_NEW, false}, Rule{"1", OA_CHANGE, true},
                          Rule{"1", OA_COPY, true}, Rule{"1", OA_QUICK, false}, Rule{"2", OA_CHANGE, false},
                          Rule{"", OA_NEW, true}, Rule{"x", OA_QUICK, true}})
        EXPECT_EQ(ReasonIsEditable(r.Rule, r.Action), r.Editable) << r.Rule << " " << r.Action;
    // The name inside the angle brackets wins over the synonym before it and gets a capital first
    // letter; a name without brackets comes back unchanged.
    EXPECT_EQ(OrderableNameOf("Heart <cardiology>"), "Cardiology");
    EXPECT_EQ(OrderableNameOf("Dermatology"), "Dermatology");
}

}  // namespace zelt::test
