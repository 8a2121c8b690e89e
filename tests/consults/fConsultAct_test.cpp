// The tracking action dialog through the modal and message handlers against the in-process host:
// each action's call with its parameters in order, the checks of OK in a table, a refusal's
// caption, the forward rules for consults and procedures, the automatic-alert texts and the order
// of the extra recipients.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "ConsultsFixture.h"
#include "consults/fConsultAct.h"
#include "consults/fConsultAlertTo.h"
#include "consults/rConsults.h"
#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTm.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"

using namespace zelt;
using zelt::test::Lines;

namespace {

template <typename T>
T& As(ui::TCustomForm& Form) {
    auto* form = dynamic_cast<T*>(&Form);
    // Throwing ends the handler at once, before a test can go on with controls the window does not
    // have.
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

class ConsultAction : public zelt::test::ConsultsTest {
protected:
    ConsultAction()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              return ui::mrOk;
          }) {}
    // Runs the dialog on the consult; Fill sets it up before OK is pressed once.
    bool Run(int Consult, int Action, const std::function<void(TfrmConsultAction&)>& Fill, int Level = 2,
             bool IsProcedure = false) {
        // Loads ConsultRec, which has to come first: SetActionContext gets no consult number, and
        // its last argument is read from that record. Forgetting the calls after it leaves only
        // those of the dialog.
        GetConsultRec(Consult);
        ForgetSent();
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmConsultAction>(Form);
            FCaption = form.Caption();
            Fill(form);
            form.cmdOK->Click();
            // A result still at mrNone means that OK refused and the dialog stayed open. Cancel
            // then closes it, and Run returns false for a refused action.
            if (form.ModalResult() == ui::mrNone) form.cmdCancel->Click();
            return ui::mrNone;
        });
        return SetActionContext(8, Action, IsProcedure, Level, ConsultRec.ConsultProcedure);
    }
    // The one call of the procedure sent, '' when none was.
    std::string SentCall(const std::string& Name) const {
        const Lines sent = Sent();
        const auto found = std::find_if(sent.begin(), sent.end(),
                                        [&](const std::string& s) { return s.rfind(Name + "(", 0) == 0; });
        return found == sent.end() ? "" : *found;
    }
    // The call without its date, which is the host's now: the piece at DatePos (1-based) of the
    // comma-separated parameters becomes "D".
    static std::string Undated(std::string Call, int DatePos) {
        // For "QBQQCN RECEIVE(903,1201,<date>,{1=Seen today.})" and DatePos 3, the loop steps over
        // two commas and the date up to the next comma becomes "D". A date in last place ends at
        // the bracket instead. Commas are counted as they come, so the parameters before the date
        // must not contain one.
        const size_t open = Call.find('(');
        size_t start = open + 1;
        for (int i = 1; i < DatePos; ++i) start = Call.find(',', start) + 1;
        const size_t end = Call.find_first_of(",)", start);
        return Call.replace(start, end - start, "D");
    }
    // Stands before FBoxScope, whose handler writes to it, so that it is built earlier and
    // destroyed later.
    Lines FBoxes;
    std::string FCaption;
    ui::TMessageBoxHandlerScope FBoxScope;
};

// Has the signature of Fill, so the tables can name it directly where a comment is the only input
// an action needs.
void Comment(TfrmConsultAction& Form) { Form.memComments->Lines()->SetText("Seen today."); }

TEST_F(ConsultAction, EachActionSendsItsCallWithItsParametersInOrder) {
    struct Case {
        int Consult;
        int Action;
        const char* Caption;
        // The date's place differs from call to call: third for RECEIVE, fifth for ADDCMT, seventh
        // for ADMIN COMPLETE.
        int DatePos;
        const char* Want;
        const char* Status;  // afterwards
        std::function<void(TfrmConsultAction&)> Fill;
    };
    // The rows run in order on the same data. 903 is received and then scheduled, and receiving
    // works only while a request is pending, so these two must not change places. Cancelling and
    // discontinuing use the same call and are told apart by "DY" and "DC".
    const Case cases[] = {
        {903, 1, "Receive Consult", 3, "QBQQCN RECEIVE(903,1201,D,{1=Seen today.})", "ACTIVE", Comment},
        {910, 2, "Cancel (Deny) Consult", 3, "QBQQCN DISCONTINUE(910,1201,D,DY,{1=Seen today.})", "CANCELLED",
         Comment},
        {911, 3, "Discontinue Consult", 3, "QBQQCN DISCONTINUE(911,1201,D,DC,{1=Seen today.})", "DISCONTINUED",
         Comment},
        {903, 10, "Schedule Consult", 3, "QBQQCN2 SCHEDULE CONSULT(903,1201,D,0,,{1=Seen today.})", "SCHEDULED",
         Comment},
        {901, 5, "Add Comment to Consult", 5, "QBQQCN ADDCMT(901,{1=Seen today.},0,,D)", "ACTIVE", Comment},
        {901, 8, "Update Significant Findings", 6, "QBQQCN SIGFIND(901,Y,{1=Seen today.},0,,D)", "ACTIVE",
         [](TfrmConsultAction& Form) {
             Comment(Form);
             // The first choice is sent as "Y"; the second, used for 909 below, as "N".
             Form.radSigFind->SetItemIndex(0);
         }},
        {909, 9, "Administratively Complete", 7, "QBQQCN ADMIN COMPLETE(909,N,{1=Seen today.},1201,0,,D)", "COMPLETE",
         [](TfrmConsultAction& Form) {
             Comment(Form);
             Form.radSigFind->SetItemIndex(1);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Run(c.Consult, c.Action, c.Fill)) << c.Caption;
        EXPECT_EQ(FCaption, c.Caption);
        // The procedure's name is the part of Want before its bracket.
        const std::string call = SentCall(Piece(c.Want, '(', 1));
        // Stops on a missing call, since Undated needs a text with a bracket and parameters.
        ASSERT_FALSE(call.empty()) << c.Caption;
        EXPECT_EQ(Undated(call, c.DatePos), c.Want);
        // Read from the data store rather than from the dialog, so it shows that the host carried
        // the action out.
        EXPECT_EQ(Query("SELECT status FROM consult WHERE ien = " + std::to_string(c.Consult)), c.Status);
    }
    EXPECT_EQ(FBoxes, Lines{});
}

TEST_F(ConsultAction, OKRefusesWhatIsMissingAndKeepsTheDialogOpen) {
    struct Case {
        int Consult;
        int Action;
        std::function<void(TfrmConsultAction&)> Fill;
        const char* Box;
    };
    // Each row leaves one thing wrong and expects exactly one box. Blanks alone count as no
    // comment, and a date that can be read but lies ahead, such as "T+1", gets another text than
    // one that cannot be read.
    const Case cases[] = {
        {903, 1, [](TfrmConsultAction& Form) { Form.cboPerson->SetItemIndex(-1); },
         "Missing person: Select a person to perform this action or press Cancel."},
        {909, 9, [](TfrmConsultAction& Form) { Form.radSigFind->SetItemIndex(-1); },
         "No significant findings status entered: A significant findings selection is required."},
        {903, 2, [](TfrmConsultAction&) {}, "No comments entered: Comments are required for this action."},
        {901, 5, [](TfrmConsultAction& Form) { Form.memComments->Lines()->SetText("  "); },
         "No comments entered: Comments are required for this action."},
        {903, 1, [](TfrmConsultAction& Form) { Form.calDateofAction->SetText("T+1"); },
         "Invalid date: Dates or times in the future are not allowed."},
        {903, 1, [](TfrmConsultAction& Form) { Form.calDateofAction->SetText("not a date"); },
         "Invalid date: Enter a valid date for this action."},
    };
    for (const Case& c : cases) {
        FBoxes.clear();
        EXPECT_FALSE(Run(c.Consult, c.Action, c.Fill));
        EXPECT_EQ(FBoxes, Lines{c.Box});
        // The checks come before the call, so a refused OK must not have sent any of these.
        for (const char* name : {"QBQQCN RECEIVE", "QBQQCN DISCONTINUE", "QBQQCN ADDCMT", "QBQQCN ADMIN COMPLETE"})
            EXPECT_EQ(SentCall(name), "") << c.Box;
    }
    // receiving needs no comment; adding a comment needs no person
    FBoxes.clear();
    // This works only because the refused attempts on 903 above left it pending.
    EXPECT_TRUE(Run(903, 1, [](TfrmConsultAction&) {}));
    EXPECT_TRUE(Run(901, 5, [](TfrmConsultAction& Form) {
        EXPECT_FALSE(Form.cboPerson->Visible());
        Comment(Form);
    }));
    EXPECT_EQ(FBoxes, Lines{});
}

TEST_F(ConsultAction, ADateTheHostReadsAsZeroIsRefusedLikeNoDate) {
    // Fixes the host's reply to the date call, so "T-1", otherwise a good date in the past, comes
    // back as zero.
    Answer("QBWU DT", {"0"});
    EXPECT_FALSE(Run(903, 1, [](TfrmConsultAction& Form) { Form.calDateofAction->SetText("T-1"); }));
    EXPECT_EQ(FBoxes, Lines{"Invalid date: Enter a valid date for this action."});
    EXPECT_EQ(SentCall("QBQQCN RECEIVE"), "");
}

TEST_F(ConsultAction, AHostRefusalShowsItsReasonUnderTheActionAndChangesNothing) {
    EXPECT_FALSE(Run(901, 1, [](TfrmConsultAction&) {}));
    EXPECT_EQ(FBoxes, Lines{"Unable to Receive Consult: Only a pending request can be received."});
    // Unlike the checks of OK, this refusal comes from the host, so the call must have been sent.
    // The box's caption is "Unable to " with the action's own caption behind it.
    EXPECT_FALSE(SentCall("QBQQCN RECEIVE").empty());
}

TEST_F(ConsultAction, AConsultForwardsOnlyToAnotherServiceThatTakesConsults) {
    auto pick = [](const std::string& IEN) {
        // IEN is captured by value because pick has returned, and its parameter is gone, by the
        // time Run calls the inner function.
        return [IEN](TfrmConsultAction& Form) {
            EXPECT_EQ(Form.lblActionBy->Caption(), "Responsible Person");
            EXPECT_FALSE(Form.pnlSigFind->Visible());
            EXPECT_FALSE(Form.ckAlert->Visible());
            EXPECT_TRUE(Form.treService->Visible());
            EXPECT_EQ(Form.cboUrgency->Text(), "Within 72 Hours") << "the consult's own urgency";
            Form.treService->SetSelected(Form.treService->FindPieceNode(IEN, 1, '\0', nullptr));
        };
    };
    // 909 already belongs to service 1, and service 10 takes no consults itself, which gives the
    // two messages below in that order.
    EXPECT_FALSE(Run(909, 4, pick("1")));
    EXPECT_FALSE(Run(909, 4, pick("10")));
    EXPECT_EQ(FBoxes, (Lines{"Unable to forward: A consult cannot be forwarded to the same service already responsible.",
                             "Unable to forward: Consults cannot be forwarded to this service. Please select a "
                             "subspecialty"}));
    EXPECT_EQ(SentCall("QBQQCN FORWARD"), "");
    FBoxes.clear();
    EXPECT_TRUE(Run(909, 4, pick("12")));
    // The empty braces are the comment: forwarding needs none, unlike cancelling or adding a
    // comment.
    EXPECT_EQ(Undated(SentCall("QBQQCN FORWARD"), 6), "QBQQCN FORWARD(909,12,1201,0,3,D,{})");
    EXPECT_EQ(Query("SELECT service FROM consult WHERE ien = 909"), "PULMONARY");
    EXPECT_EQ(FBoxes, Lines{});
}

TEST_F(ConsultAction, AProcedureWithNoOtherPerformingServiceShowsNoDialog) {
    GetConsultRec(905);
    // The return type is written out because the body only throws; without it the lambda would
    // return void and not fit the handler.
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) -> ui::TModalResult {
        throw std::runtime_error("no dialog expected, got " + Form.Caption());
    });
    // Called directly rather than through Run, whose own handler would accept the dialog that must
    // not open here.
    EXPECT_FALSE(SetActionContext(8, 4, true, 2, ConsultRec.ConsultProcedure));
    EXPECT_EQ(FBoxes, Lines{"Unable to forward: There are no additional services that can perform this procedure."});
}

TEST_F(ConsultAction, AProcedureForwardsOnlyToTheOtherServicesThatPerformIt) {
    // Gives procedure 2 a second service, so that 910 has exactly one service left to go to.
    FHost.DataStore().Execute("INSERT INTO consult_procedure_service (procedure_ien, service_ien) VALUES (2, 12)");
    EXPECT_TRUE(Run(910, 4, [](TfrmConsultAction& Form) {
        EXPECT_FALSE(Form.treService->Visible());
        EXPECT_TRUE(Form.txtProcedureNote->Visible());
        ASSERT_EQ(Form.cboService->Items()->Count(), 1) << "not to cardiology, which has it";
        EXPECT_EQ(Form.cboService->Text(), "PULMONARY") << "the only one, chosen";
        // Set without a choice by the test: a single remaining service is taken over as the
        // target.
        EXPECT_EQ(Form.FToService, 12);
    }, 2, true));
    EXPECT_EQ(Undated(SentCall("QBQQCN FORWARD"), 6), "QBQQCN FORWARD(910,12,1201,0,9,D,{})");
    EXPECT_EQ(FBoxes, Lines{});
}

TEST_F(ConsultAction, TheAutomaticAlertTextFollowsLevelAndRequester) {
    const std::string service = "An alert will automatically be sent to notification recipients for this service.";
    const std::string both =
        "An alert will automatically be sent to the ordering provider and to notification recipients for this "
        "service.";
    const std::string orderer = "An alert will automatically be sent to the ordering provider.";
    struct Case {
        int Level;
        bool Requester;
        std::string Want;
    };
    // At levels 1 and 5 a user who is not the requester gets the text naming both groups, while
    // the requester at level 1 gets the service text alone. Levels 3 and 4 name only the ordering
    // provider, and level 6 shows nothing for either kind of user.
    const Case cases[] = {{1, true, service},  {1, false, both},     {5, false, both},   {2, true, service},
                          {3, false, orderer}, {4, false, orderer}, {6, false, ""},     {6, true, ""}};
    // The form is never shown. The text depends on the two fields set in the loop, so one form can
    // serve all rows.
    auto form = rtl::CreateUnique<TfrmConsultAction>(nullptr);
    for (const Case& c : cases) {
        form->FUserLevel = c.Level;
        form->FUserIsRequester = c.Requester;
        form->ShowAutoAlertText();
        EXPECT_EQ(form->lblAutoAlerts->Caption(), c.Want) << c.Level << " " << c.Requester;
    }
}

TEST_F(ConsultAction, ExtraRecipientsGoInFrontOfThoseBeforeThem) {
    TRecipientList list;
    list.Recipients = "7;";
    int shown = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmConsultAlertsTo>(Form);
        EXPECT_EQ(form.Caption(), "Send Alert");
        if (shown++ == 0) {
            // OK with an empty list shows the message and leaves the window open, so the same run
            // of the handler goes on to add people.
            form.cmdOK->Click();  // nobody chosen yet
            EXPECT_EQ(FBoxes, Lines{"No Recipients Selected: Select recipients or press Cancel."});
        }
        // Replaces the host's names with two known ones, so that the indexes below are fixed.
        form.cboSrcList->Items()->Clear();
        for (const char* line : {"101^ONE,PERSON", "202^TWO,PERSON"}) form.cboSrcList->Items()->Add(line);
        for (int i : {0, 1, 0}) {  // the second 101 is left out
            form.cboSrcList->SetItemIndex(i);
            form.cmdAdd->Click();
        }
        EXPECT_EQ(form.DstList->Items()->Count(), 2);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    SelectRecipients(8, 5, list);
    EXPECT_TRUE(list.Changed);
    // The earlier "7;" stays at the front. Of the two added, 202 came last and stands before 101.
    // Every entry ends in a semicolon, the last one too.
    EXPECT_EQ(list.Recipients, "7;202;101;");
}

TEST_F(ConsultAction, ACommentWithExtraAlertsSendsTheRecipients) {
    GetConsultRec(901);
    // One handler serves both windows and tells them apart by class: the recipients' window is
    // tried first, and anything else must be the action dialog.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (auto* alerts = dynamic_cast<TfrmConsultAlertsTo*>(&Form)) {
            alerts->cboSrcList->Items()->Add("1210^CONSULTANT,THE");
            alerts->cboSrcList->SelectByIEN(1210);
            alerts->cmdAdd->Click();
            alerts->cmdOK->Click();
            return ui::mrNone;
        }
        auto& form = As<TfrmConsultAction>(Form);
        Comment(form);
        form.ckAlert->SetChecked(true);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    EXPECT_TRUE(SetActionContext(8, 5, false, 2, ""));
    // With extra alerts the third parameter is 1 and the fourth holds the recipients, "1210;". A
    // comment without them sends 0 and an empty parameter.
    EXPECT_EQ(Undated(SentCall("QBQQCN ADDCMT"), 5), "QBQQCN ADDCMT(901,{1=Seen today.},1,1210;,D)");
}

}  // namespace
