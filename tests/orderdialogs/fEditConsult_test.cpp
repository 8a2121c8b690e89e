// Editing and resubmitting a cancelled request of EVERSHED,CORMAC against the in-process host:
// only the changed fields are sent, in a table of cases; each validation message; a refusal keeps
// the dialog open; Cancel sends nothing; closing with changes asks first; an inactive code is
// named; and the procedure request's services.
#include <gtest/gtest.h>

#include <functional>

#include "OrderDialogsFixture.h"
#include "consults/fEditConsult.h"
#include "consults/fEditProc.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/mTreeGrid.h"
#include "controls/QBDtTm.h"
#include "encounter/fVOKLex.h"
#include "foundation/QBFn.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Run compares the request with CancelledProcedure to choose which entry point it calls, so any
// other id is opened as a consult.
constexpr int CancelledConsult = 907;
constexpr int CancelledProcedure = 912;

}  // namespace

// Every test works on the two requests above through Run, which opens the real dialog, lets a
// lambda play the user and returns what the entry point answered. Resubmitted then tells what went
// to the host, and Value what the host stored.
class EditResubmit : public OrderDialogsTest {
protected:
    // Reset comes last because it is an UPDATE of request 907: before the fixtures are loaded
    // there would be no such row to change.
    EditResubmit() {
        for (const char* fixture : {"demo_lexicon", "demo_documents", "demo_templates", "demo_consults",
                                    "demo_consult_requests", "demo_consultorders"})
            FHost.DataStore().LoadFixture(fixture);
        SelectPatient("100008");
        Reset();
    }
    // The cancelled consult as the tests take it: to gastroenterology (diagnosis from the lexicon,
    // optional), with an attention person, a coded diagnosis and a date to come.
    void Reset() {
        // The earliest date is reckoned from the clock, three days ahead, so it passes the "today
        // or later" check on whatever day the tests run. Only row 907 is put back; request 912
        // stays as the fixtures loaded it.
        FHost.DataStore().Execute(
            "UPDATE consult SET status = 'CANCELLED', service_ien = 11, service = 'GASTROENTEROLOGY', urgency = 'ROUTINE',"
            " attention_ien = 1210, diagnosis = 'Iron deficiency anemia (D50.9)',"
            " reason = 'Mobility after the pneumonia admission.', earliest_at = datetime('now', 'localtime', '+3 days')"
            " WHERE ien = 907");
    }

    using TAct = std::function<void(TfrmEditRequest&)>;
    // Opens the dialog of the request; Act plays the user. Lexicon answers a lookup (empty: cancel).
    bool Run(int ConsultIEN, const TAct& Act, const std::string& Lexicon = {}) {
        // Becomes true once the dialog has been handed to Act. A second offer of the same dialog
        // means that it did not close, which is reported as a failure together with the last
        // message box, and then cancelled so that the test ends.
        bool shown = false;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            // The lookup opens while Act is still running inside this same handler, so it must be
            // told apart before the check of shown below, or it would never get its answer.
            if (auto* lex = dynamic_cast<TfrmVOKLex*>(&Form)) {
                if (Lexicon.empty()) return ui::mrCancel;
                lex->txtSearch->SetText(Lexicon);
                lex->cmdSearchClick(lex->cmdSearch);
                // Takes the first node whose text contains the search text, so a case may give a
                // fragment of the caption instead of the whole of it.
                for (ui::TTreeNode* node = lex->tgfLex->tv->Items()->GetFirstNode(); node; node = node->GetNext())
                    if (node->Text().find(Lexicon) != std::string::npos) {
                        lex->tgfLex->SetSelectedNode(static_cast<TLexTreeNode*>(node));
                        break;
                    }
                lex->SelectionChanged();
                lex->cmdOKClick(lex->cmdOK);
                return lex->ModalResult();
            }
            auto* form = dynamic_cast<TfrmEditRequest*>(&Form);
            // Any other window is cancelled without a word; a test that cares about one has to
            // notice it by its effects.
            if (!form) return ui::mrCancel;
            if (shown) {
                ADD_FAILURE() << "the dialog stayed open" << (FBoxes.empty() ? "" : ": " + FBoxes.back());
                return ui::mrCancel;
            }
            shown = true;
            Act(*form);
            // If Act neither accepted nor quit, the result is still mrNone; it is turned into a
            // cancel so that the modal run ends.
            return form->ModalResult() == ui::mrNone ? ui::mrCancel : form->ModalResult();
        });
        const bool changed = ConsultIEN == CancelledProcedure ? EditResubmitProcedure(8, ConsultIEN)
                                                               : EditResubmitConsult(8, ConsultIEN);
        // Guards the tests that expect false: without it, an entry point that returned before
        // showing the dialog would pass for a cancelled one.
        EXPECT_TRUE(shown);
        return changed;
    }
    // The list of the last "QBQQCN RESUBMIT"; "<none>" when none was sent.
    std::string Resubmitted() const {
        const auto calls = Sent("QBQQCN RESUBMIT");
        return calls.empty() ? "<none>" : calls.back().at(1);
    }
};

// Each case changes one thing and compares the complete list sent, so a field that was sent
// without having changed fails the case just as a missing one does.
TEST_F(EditResubmit, OnlyTheChangedFieldsAreSent) {
    struct Case {
        const char* Name;
        TAct Change;
        const char* Lexicon;
        const char* Expected;
        // A column or SQL expression placed into a SELECT on row 907. The cleared attention needs
        // COALESCE, which turns the NULL into the word 'none' that can be compared.
        const char* Stored;  // what the host then keeps of the request
        const char* Want;
    };
    // The entry 6=KJYQRQT^C goes out in every case, even with nothing changed. A cleared field is
    // sent as "@", as in 5=KJYQATN^@, while choosing person 1210 again adds nothing because it
    // equals the value on file. A changed reason is sent whole: the 9= entry, then one numbered
    // entry for each line, 9,1 and 9,2.
    const Case cases[] = {
        {"unchanged", [](TfrmEditRequest&) {}, "", "6=KJYQRQT^C", "status", "PENDING"},
        {"attention cleared", [](TfrmEditRequest& F) { F.txtAttn->SetItemIndex(-1); }, "", "5=KJYQATN^@|6=KJYQRQT^C",
         "COALESCE(attention_ien, 'none')", "none"},
        {"the same person again", [](TfrmEditRequest& F) { F.txtAttn->SelectByIEN(1210); }, "", "6=KJYQRQT^C",
         "attention_ien", "1210"},
        {"diagnosis deleted", [](TfrmEditRequest& F) { F.DeleteDiagnosis(); }, "", "6=KJYQRQT^C|8=KJYQDIAG^@^",
         "diagnosis", ""},
        {"code changed", [](TfrmEditRequest& F) { F.cmdLexSearchClick(); }, "Unspecified atrial fibrillation",
         "6=KJYQRQT^C|8=KJYQDIAG^Unspecified atrial fibrillation^I48.91", "diagnosis",
         "Unspecified atrial fibrillation (I48.91)"},
        {"urgency", [](TfrmEditRequest& F) { F.cboUrgency->SelectByID("1"); }, "", "3=KJYQURG^1|6=KJYQRQT^C",
         "urgency", "STAT"},
        {"reason", [](TfrmEditRequest& F) { F.memReason->Lines()->Add("Ferritin 6."); }, "",
         "6=KJYQRQT^C|9=KJYQRFQ^20|9,1=Mobility after the pneumonia admission.|9,2=Ferritin 6.", "reason",
         "Mobility after the pneumonia admission.\nFerritin 6."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before left the request PENDING, and only a cancelled one may be resubmitted,
        // so the row has to be restored on each pass.
        Reset();
        const bool changed = Run(
            CancelledConsult,
            [&](TfrmEditRequest& F) {
                c.Change(F);
                // Called directly, so that a case does not depend on whether setting its control
                // from code raises the change event.
                F.ControlChange();
                F.cmdAccept->Click();
            },
            c.Lexicon);
        EXPECT_TRUE(changed);
        EXPECT_EQ(Resubmitted(), c.Expected);
        EXPECT_EQ(Value("SELECT status FROM consult WHERE ien = 907"), "PENDING");
        EXPECT_EQ(Value(std::string("SELECT ") + c.Stored + " FROM consult WHERE ien = 907"), c.Want);
    }
}

// Typing alone must not count, since a half-typed date could be read as another one. ControlChange
// therefore leaves EarliestDate at 0, and only the exit handler turns "T+10" into a date.
TEST_F(EditResubmit, TheEarliestDateCountsOnceTheBoxIsLeft) {
    Run(CancelledConsult, [](TfrmEditRequest& F) {
        F.calEarliest->SetText("T+10");
        F.ControlChange();
        EXPECT_EQ(F.NewRec().EarliestDate, 0) << "not yet left";
        F.calEarliestExit();
        EXPECT_GT(F.NewRec().EarliestDate, 0);
        F.cmdAccept->Click();
    });
    // Only the beginning of the entry is compared, because the rest depends on the day of the run;
    // the query below checks the stored day, SQLite answering 1 for a true comparison.
    EXPECT_NE(Resubmitted().find("|11=KJYQERDT^3"), std::string::npos) << Resubmitted();
    EXPECT_EQ(Value("SELECT date(earliest_at) = date('now', 'localtime', '+10 days') FROM consult WHERE ien = 907"), "1");
}

// Both dialogs join their messages with a line break, but in different orders: the consult starts
// with the urgency, the procedure with its reason and its service. The texts are compared whole,
// so moving a check also fails the test.
TEST_F(EditResubmit, EveryValidationMessageInItsOrder) {
    std::string consult, procedure;
    auto empty = [](TfrmEditRequest& F) {
        F.cboUrgency->SetItemIndex(-1);
        F.cboPlace->SetItemIndex(-1);
        F.memReason->Clear();
        // Yesterday is the nearest day that must be refused. The exit call is needed, since the
        // date does not reach the request before the box is left.
        F.calEarliest->SetText("T-1");
        F.calEarliestExit();
    };
    Run(CancelledConsult, [&](TfrmEditRequest& F) {
        empty(F);
        // Validate only fills the string, so the dialog can be left through cmdQuit afterwards and
        // nothing is sent.
        F.Validate(consult);
        F.cmdQuit->Click();
    });
    Run(CancelledProcedure, [&](TfrmEditRequest& F) {
        empty(F);
        F.cboService->SetItemIndex(-1);
        F.Validate(procedure);
        F.cmdQuit->Click();
    });
    EXPECT_EQ(consult, "An urgency must be specified.\r\nA place of consultation must be specified\r\n"
                       "A reason for this consult must be entered.\r\nEarliest appropriate date must be today or later.");
    EXPECT_EQ(procedure, "A reason for this procedure must be entered.\r\n"
                         "A service must be selected to perform this procedure.\r\nAn urgency must be specified.\r\n"
                         "A place of consultation must be specified\r\nEarliest appropriate date must be today or later.");
    EXPECT_EQ(Resubmitted(), "<none>");
}

TEST_F(EditResubmit, ARequiredDiagnosisOfBlanksIsNone) {
    // pulmonary asks a typed diagnosis and requires it
    FHost.DataStore().Execute("UPDATE consult SET service_ien = 12, service = 'PULMONARY' WHERE ien = 907");
    std::string err;
    Run(CancelledConsult, [&](TfrmEditRequest& F) {
        EXPECT_EQ(F.lblProvDiag->Caption(), "Provisional Dx (REQUIRED)");
        F.txtProvDiag->SetText("   ");
        F.Validate(err);
        F.cmdQuit->Click();
    });
    EXPECT_EQ(err, "A provisional diagnosis must be entered for consults to this service.");
}

TEST_F(EditResubmit, ARefusedResubmissionIsShownAndTheDialogKeepsTheChanges) {
    // The status changes between the loading and the accepting, so the dialog itself sees nothing
    // wrong and the refusal can only come from the host. Run would report a failure if the dialog
    // were offered again; quitting inside the lambda ends it properly.
    const bool changed = Run(CancelledConsult, [this](TfrmEditRequest& F) {
        F.cboUrgency->SelectByID("1");
        // the service received it meanwhile
        FHost.DataStore().Execute("UPDATE consult SET status = 'PENDING' WHERE ien = 907");
        F.cmdAccept->Click();
        EXPECT_FALSE(F.Changed());
        EXPECT_EQ(F.cboUrgency->ItemID(), "1") << "the user's change stays";
        F.cmdQuit->Click();
    });
    EXPECT_FALSE(changed);
    EXPECT_EQ(FBoxes.back(), "Unable to Resubmit: Only a cancelled request may be resubmitted.");
}

// Three runs on one request without a Reset between them: the first two send nothing, so the row
// is still cancelled when the third one resubmits it. FBoxes keeps growing, from 0 after Cancel to
// 1 after the answer No and 2 after Yes.
TEST_F(EditResubmit, CancelSendsNothingAndClosingWithChangesAsksFirst) {
    EXPECT_FALSE(Run(CancelledConsult, [](TfrmEditRequest& F) {
        F.cboUrgency->SelectByID("1");
        F.cmdQuit->Click();
    }));
    EXPECT_EQ(Resubmitted(), "<none>");
    EXPECT_TRUE(FBoxes.empty()) << "Cancel asks nothing";

    FBoxAnswer = ui::mrNo;
    EXPECT_FALSE(Run(CancelledConsult, [](TfrmEditRequest& F) {
        F.cboUrgency->SelectByID("1");
        // Close takes the road of closing the window, which asks about the changes; cmdQuit in the
        // run above does not ask.
        F.Close();
    }));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Unsaved Changes: Resubmit this request?\r\n\r\n");
    EXPECT_EQ(Resubmitted(), "<none>");

    FBoxAnswer = ui::mrYes;
    EXPECT_TRUE(Run(CancelledConsult, [](TfrmEditRequest& F) {
        F.cboUrgency->SelectByID("1");
        F.Close();
    }));
    EXPECT_EQ(Resubmitted(), "3=KJYQURG^1|6=KJYQRQT^C");
    EXPECT_EQ(FBoxes.size(), 2u) << "asked once, never after the resubmission";
}

TEST_F(EditResubmit, AnInactiveCodeIsNamedAndMustBeReplaced) {
    FHost.DataStore().Execute("UPDATE consult SET diagnosis = 'Leg ulcer (L97.929)' WHERE ien = 907");
    Run(
        CancelledConsult,
        [this](TfrmEditRequest& F) {
            // The warning is already there when the lambda starts, so it was shown while the
            // dialog opened and not by Validate.
            EXPECT_EQ(FBoxes.at(0), "Inactive ICD Code: The provisional diagnosis code is not active as of today's "
                                    "date.\r\nAnother code must be selected");
            std::string err;
            F.Validate(err);
            EXPECT_EQ(err, "The provisional diagnosis code is not active as of today's date.\r\nAnother code must be selected");
            F.cmdLexSearchClick();
            // Emptied so that the old message cannot be mistaken for the outcome of the second
            // call.
            err.clear();
            F.Validate(err);
            EXPECT_EQ(err, "");
            F.cmdAccept->Click();
        },
        "fat layer exposed");
    // The stored form "text (code)" is split for the host into text^code, here ending in ^L97.922.
    EXPECT_EQ(Resubmitted(), "6=KJYQRQT^C|8=KJYQDIAG^Non-pressure chronic ulcer of unspecified part of left lower leg "
                             "with fat layer exposed^L97.922");
}

TEST_F(EditResubmit, TheProcedureRequestOffersItsServicesAndItsComments) {
    const bool changed = Run(CancelledProcedure, [this](TfrmEditRequest& F) {
        // The cast is to a reference, so it throws if the procedure's entry point opened the plain
        // consult dialog.
        auto& proc = dynamic_cast<TfrmEditProc&>(F);
        EXPECT_EQ(proc.Caption(), "Edit and resubmit a cancelled procedure");
        EXPECT_EQ(proc.cboProc->Text(), "EXERCISE STRESS TEST");
        EXPECT_FALSE(proc.cboProc->Enabled());
        // A failed ASSERT leaves only this lambda; Run then cancels the dialog and the checks
        // after it still run.
        ASSERT_EQ(proc.cboService->Items()->Count(), 2);
        EXPECT_EQ(proc.cboService->Text(), "CARDIOLOGY");
        EXPECT_EQ(proc.cboUrgency->Text(), "WITHIN 72 HOURS");
        EXPECT_EQ(proc.txtAttn->ItemIEN(), 1210);
        EXPECT_TRUE(proc.btnCmtCancel->Enabled());
        EXPECT_TRUE(proc.btnCmtOther->Enabled());
        proc.cboService->SelectByID("12");
        proc.memComment->Lines()->SetText("The pulmonary laboratory, please.");
        proc.calEarliest->SetText("T+2");
        proc.calEarliestExit();
        proc.cmdAccept->Click();
    });
    EXPECT_TRUE(changed);
    const std::string sent = Resubmitted();
    // The date entry is cut off because its value changes with the day. Service, kind of request
    // and comment are compared exactly; the kind ends in P here and in C for a consult.
    EXPECT_EQ(sent.substr(0, sent.find("|11=")),
              "1=KJYQSS^12|6=KJYQRQT^P|10=COMMENT^|10,1=The pulmonary laboratory, please.");
    EXPECT_EQ(Value("SELECT service || '/' || status FROM consult WHERE ien = 912"), "PULMONARY/PENDING");
    EXPECT_EQ(Value("SELECT comment FROM consult_activity WHERE consult_ien = 912 AND action = 'RESUBMITTED'"),
              "The pulmonary laboratory, please.");
}

// An id of 0 must be turned away before the host is asked for anything, hence the count of load
// calls.
TEST_F(EditResubmit, NoRequestAnswersFalseAtOnce) {
    EXPECT_FALSE(EditResubmitConsult(8, 0));
    EXPECT_FALSE(EditResubmitProcedure(8, 0));
    EXPECT_EQ(CountOf("QBQQCN LOAD FOR EDIT"), 0u);
}

}  // namespace zelt::test

namespace zelt::test {

// Both memos share one popup menu, so its items must look at the popup component and not at a
// fixed box. The paste into the comment has to leave the reason alone.
TEST_F(EditResubmit, TheTextPopupActsOnTheBoxItWasOpenedOn) {
    Run(CancelledConsult, [](TfrmEditRequest& F) {
        auto item = [&F](const char* Name) { return dynamic_cast<ui::TMenuItem*>(F.FindComponent(Name)); };
        ASSERT_NE(item("popReasonCut"), nullptr);
        EXPECT_EQ(item("popReasonCut")->ShortCut(), ui::ShortCut('X', ui::ssCtrl));
        EXPECT_EQ(item("popReasonReformat")->ShortCut(), ui::ShortCut('R', ui::ssCtrl));
        EXPECT_FALSE(item("popReasonPaste2")->Visible());
        EXPECT_EQ(F.memComment->PopupMenu(), F.popReason);
        // Stands in for a right click: the component is set first because the OnPopup handler
        // enables the items according to it.
        auto open = [&F](TCaptionMemo* On) {
            F.popReason->SetPopupComponent(On);
            F.popReason->OnPopup(F.popReason);
        };
        ui::Clipboard()->SetAsText("Ferritin 6.");
        open(F.memComment);
        EXPECT_FALSE(item("popReasonCut")->Enabled()) << "nothing selected";
        EXPECT_FALSE(item("popReasonCopy")->Enabled());
        EXPECT_TRUE(item("popReasonPaste")->Enabled());
        item("popReasonPaste")->Click();
        EXPECT_EQ(rtl::Trim(F.memComment->Lines()->Text()), "Ferritin 6.");
        EXPECT_EQ(rtl::Trim(F.memReason->Lines()->Text()), "Mobility after the pneumonia admission.") << "the other box";
        // Selects the first eight characters, "Mobility", which is what turns Cut and Copy on at
        // the next opening.
        F.memReason->SetSelStart(0);
        F.memReason->SetSelLength(8);
        open(F.memReason);
        EXPECT_TRUE(item("popReasonCut")->Enabled());
        EXPECT_TRUE(item("popReasonCopy")->Enabled());
        F.cmdAccept->Click();
    });
    // Cut was only looked at, never clicked, so the reason is unchanged and the pasted comment is
    // the single extra field.
    EXPECT_EQ(Resubmitted(), "6=KJYQRQT^C|10=COMMENT^|10,1=Ferritin 6.");
}

}  // namespace zelt::test
