// The medications page's order actions in the main window against the demo store, through the
// modal and message handlers: the selection each needs, the status check, each action's
// refusals, the transfer item, the flags copy and transfer share, and New Medication by the
// kind of dialog the host names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MedsPageFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/uOrders.h"
#include "session/rCore.h"
#include "orders/fODBase.h"
#include "orders/fODChild.h"
#include "orders/rOrders.h"
#include "orders/uOrderActionForm.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// The tags by which the page's three lists are reached through ListOfTag, HeaderOfTag and
// RecordOf. Case tables below use 0 for "nothing selected", which is none of them.
constexpr int Out = 1, In = 2, NonQZ = 3;
constexpr int BlueClinic = 21;  // PRIMARY CARE BLUE
constexpr int NorthWard = 11;   // 3 NORTH MEDICINE

class MedsActions : public MedsPage {
protected:
    // The location is the part the tests vary: the same inpatient row is refused renewal from
    // BlueClinic and renewed from NorthWard.
    void ShowWithVisit(const std::string& DFN, int Location) {
        ShowMeds(DFN);
        Encounter->SetProvider(1201);
        Encounter->SetLocation(Location);
        Encounter->SetDateTime(WQNow());
    }
    std::vector<std::string> BoxCaptions() const { return CaptionsOfBoxes(); }
    // Counts the calls of one name made after a mark taken earlier with Names().size(). With a
    // mark of 40 and 43 calls by now, only the last three are looked at; a mark past the end
    // counts nothing. The names are held in a local so that both iterators belong to the same
    // container.
    size_t Since(const std::string& Name, size_t From) const {
        const auto names = Names();
        return static_cast<size_t>(std::count(names.begin() + static_cast<long>(std::min(From, names.size())),
                                              names.end(), Name));
    }
};

using Handler = void (TfrmMeds::*)(rtl::TObject*);

// ASHFORD's complex order listed as the pharmacy gives it: its three children, one active and
// two pending, in place of the parent; every complex-order question answered OK, every other
// window cancelled and named.
class ComplexChildren : public MedsActions {
protected:
    // Runs in the constructor, before any test calls ShowMeds, so the page's first load already
    // lists the children and not the parent.
    ComplexChildren() {
        FHost.DataStore().Execute("DELETE FROM medication WHERE id = '6021U;I'");
        FHost.DataStore().Execute(
            "INSERT INTO medication (id, dfn, name, sig, status, order_ien) VALUES"
            " ('6022U;I', 100001, 'PREDNISONE TAB 10MG', 'Give: 40MG PO DAILY for 3 days', 'ACTIVE', 6022),"
            " ('6023U;I', 100001, 'PREDNISONE TAB 10MG', 'Give: 20MG PO DAILY for 3 days', 'PENDING', 6023),"
            " ('6024U;I', 100001, 'PREDNISONE TAB 10MG', 'Give: 10MG PO DAILY for 1 day', 'PENDING', 6024)");
    }
    bool IsSelected(const char* Number) const { return Page().lstMedsIn->Selected(RowOfOrder(In, Number)); }
    std::vector<std::string> FComplex;  // the complex-order questions asked
    // Declared after FComplex, so the scope ends before the vector its handler writes to is
    // destroyed. Windows that are not a TfrmODChild land in FWindows, which lets a test count the
    // dialogs apart from the complex-order questions.
    ui::TModalHandlerScope FScope{[this](ui::TCustomForm& Form) {
        auto* child = dynamic_cast<TfrmODChild*>(&Form);
        if (!child) {
            FWindows.push_back(Form.Caption());
            return ui::mrCancel;
        }
        FComplex.push_back(child->lblWarning->Caption());
        (child->btnOK->Visible() ? child->btnOK : child->btnCancel)->Click();
        // A click that sets no result leaves mrNone; it is reported as a cancel so that the
        // handler hands back a real answer.
        return child->ModalResult() == ui::mrNone ? ui::mrCancel : child->ModalResult();
    }};
};

// One row is clicked and three end up selected: answering OK to the question pulls 6023 and 6024
// in beside 6022.
TEST_F(ComplexChildren, AChildTakesItsSiblingsIntoTheAction) {
    ShowWithVisit(AshfordMira, NorthWard);
    Click(In, RowOfOrder(In, "6022"));
    Page().mnuActDCClick();
    ASSERT_EQ(FComplex.size(), 1u) << "the whole complex order is asked about once";
    EXPECT_TRUE(IsSelected("6022"));
    EXPECT_TRUE(IsSelected("6023"));
    EXPECT_TRUE(IsSelected("6024"));
    // the child met is kept with its parent for the orders made
    const int child = Page().ChildODList.IndexOf("6022;1");
    ASSERT_GE(child, 0);
    // The parent 6021 has no row of its own here, so this entry is where the link from child to
    // parent can be read.
    EXPECT_EQ(static_cast<TChildOD*>(Page().ChildODList.Objects(child))->ParentID, "6021;1");
    // the three orders went to the discontinue dialog, which was cancelled: each once
    TOrderList owned;
    TOrderRefs orders;
    // Builds the orders again from the rows still selected after the cancelled dialog, which shows
    // what the action had gathered.
    Page().MakeSelectedOrders(In, owned, orders);
    // Exactly three also rules out a duplicate: 6022 was selected by the click and belongs to the
    // complex order as well.
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0]->ParentID, "6021;1");
    EXPECT_FALSE(Page().FIterating);
}

// A clinic may not renew an inpatient's active order; the row refused there is done with, so the
// complex-order check cannot select it again and renew the whole order from the clinic.
TEST_F(ComplexChildren, ARowRefusedAtAClinicIsNotRenewed) {
    ShowWithVisit(AshfordMira, BlueClinic);
    Click(In, RowOfOrder(In, "6022"));
    FWindows.clear();  // her record flags, shown as she was chosen
    // The mark comes after sign-on and the click, so the count below covers the renewal alone.
    const size_t from = Names().size();
    Page().mnuActRenewClick();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, "You cannot renew inpatient medication orders from a clinic location for selected patient.");
    // The refusal comes first: neither the complex-order question nor the host's validity check is
    // reached for this row.
    EXPECT_TRUE(FComplex.empty());
    EXPECT_EQ(Since("QBWDXA VALID", from), 0u);
    EXPECT_TRUE(Page().ParentComplexOrderID.empty());
    EXPECT_EQ(Page().lstMedsIn->SelCount(), 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(FWindows.empty()) << "no renewal dialog: " << FWindows.front();
}

TEST_F(ComplexChildren, ARenewedComplexOrderMarksItsChildren) {
    ShowWithVisit(AshfordMira, NorthWard);
    TOrder renewed;
    renewed.ID = "9500;1";
    renewed.DGroup = DGroupIEN("UD RX");
    // The renewal names the parent, "6021;1", and the code RN after '='. Since the list holds only
    // the children, the page has to carry the action over to each of them.
    renewed.ActionOn = "6021;1=RN";
    Page().NotifyOrder(ORDER_CPLXRN, &renewed);
    for (const char* child : {"6022", "6023", "6024"}) {
        EXPECT_EQ(Columns(In, RowOfOrder(In, child))[0].Text, "Renew") << child;
        // The second '^' piece of a pending entry is the ID of the order that caused it, here the
        // renewal and not the child's own order.
        EXPECT_EQ(Piece(Page().uPendingChanges.Values(child), '^', 2), "9500;1") << child;
    }
    // An unrelated inpatient row is checked too, so marking the whole list would fail the test.
    EXPECT_EQ(Columns(In, RowOfOrder(In, "6005"))[0].Text, "") << "not a child";
}

// The same click and action as in the clinic test above; only the location differs, and with it
// the outcome.
TEST_F(ComplexChildren, AtAWardTheWholeComplexOrderIsRenewed) {
    ShowWithVisit(AshfordMira, NorthWard);
    Click(In, RowOfOrder(In, "6022"));
    // Emptied here so that the count of one at the end covers the renewal only.
    FWindows.clear();  // her record flags, shown as she was chosen
    Page().mnuActRenewClick();
    // the question names the whole order; the renewal dialog then holds it
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_NE(FBoxes[0].Text.find("The following whole complex order will be renewed."), std::string::npos)
        << FBoxes[0].Text;
    EXPECT_TRUE(Page().ParentComplexOrderID.empty()) << "consumed by the renewal";
    // The complex-order questions go to FComplex, so they do not add to this count.
    EXPECT_EQ(FWindows.size(), 1u) << "the renewal dialog";
}

// Each handler is called directly with a null sender. The two flags are checked after every case
// because one left set would carry over into the next action.
TEST_F(MedsActions, EveryActionNeedsASelectedRow) {
    ShowWithVisit(GallowayTerrence, BlueClinic);
    const struct {
        const char* Name;
        Handler Click;
    } cases[] = {
        {"Change", &TfrmMeds::mnuActChangeClick},   {"Discontinue", &TfrmMeds::mnuActDCClick},
        {"Hold", &TfrmMeds::mnuActHoldClick},       {"Release Hold", &TfrmMeds::mnuActUnholdClick},
        {"Renew", &TfrmMeds::mnuActRenewClick},     {"Refill", &TfrmMeds::mnuActRefillClick},
        {"Copy", &TfrmMeds::mnuActCopyClick},       {"Transfer", &TfrmMeds::mnuActTransferClick},
        {"Details", &TfrmMeds::mnuViewDetailClick}, {"History", &TfrmMeds::mnuViewHistoryClick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied for each case, so the size of one below means that this handler raised its box
        // once.
        FBoxes.clear();
        (Page().*c.Click)(nullptr);
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes[0].Caption, "No Orders Selected");
        EXPECT_FALSE(Page().FIterating);
        EXPECT_FALSE(Page().FActionOnMedsTab);
    }
    // Over all ten handlers the host was not asked for a status change, so the empty selection is
    // noticed before that request.
    EXPECT_EQ(CountOf("QBWDX1 STCHANGE"), 0u);
}

// The caption and enabled state follow the list that holds the selection, not the row, so any row
// will do and the first is taken.
TEST_F(MedsActions, TheTransferItemNamesWhereTheSelectionGoes) {
    ShowMeds(GallowayTerrence);
    const struct {
        int Tag;  // 0: nothing selected
        const char* Caption;
        bool Enabled;
    } cases[] = {{Out, "Transfer to Inpatient...", true},
                 {In, "Transfer to Outpatient...", true},
                 {NonQZ, "&Transfer to...", false},
                 {0, "&Transfer to...", false}};
    for (const auto& c : cases) {
        // All three lists are emptied first, or the case with tag 0 would still see the row
        // selected by the case before it.
        for (int tag : {Out, In, NonQZ}) ResetSelectedForList(Page().ListOfTag(tag));
        if (c.Tag) Click(c.Tag, 0);
        // The item is brought up to date by this handler, so it has to run after the selection is
        // made and before the caption is read.
        Page().mnuActClick();
        EXPECT_EQ(Page().mnuActTransfer->Caption(), c.Caption) << c.Tag;
        EXPECT_EQ(Page().mnuActTransfer->Enabled(), c.Enabled) << c.Tag;
    }
}

TEST_F(MedsActions, AStatusChangedOnTheHostRefreshesTheChartAndStops) {
    ShowWithVisit(GallowayTerrence, BlueClinic);
    // the warfarin went on hold elsewhere since the list was loaded
    FHost.DataStore().Execute("UPDATE medication SET status = 'HOLD' WHERE id = '511R;O'");
    // The store was changed behind the page's back: the record in this row still holds the status
    // from the last load, which is the mismatch the action must notice.
    Click(Out, RowOfOrder(Out, "8501"));
    const size_t from = Names().size();
    Page().mnuActHoldClick();
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes[0].Text,
              "The Medication status has change.\r\n\rZELT needs to refresh patient information to display the "
              "correct medication status");
    // One status question and no validity check: the comparison of statuses comes before the host
    // is asked whether the hold is allowed.
    EXPECT_EQ(Since("QBWDX1 STCHANGE", from), 1u);
    EXPECT_EQ(Since("QBWDXA VALID", from), 0u) << "the action stopped";
    // the refresh shows the chart again, with the status the host has now
    ASSERT_TRUE(ui::test::WaitFor([&] { return Since("QBWXZ ACTIVE", from) > 0 && RowOfOrder(Out, "8501") >= 0; }));
    // The wait above needs both the new request and the row, because the list may be empty while
    // it reloads. The store's "HOLD" is read back from the record as "Hold".
    EXPECT_EQ(Page().RecordOf(Out, RowOfOrder(Out, "8501"))->Status, "Hold");
}

// The order numbers are picked so that the host has a reason to refuse: 8501, for one, is active,
// so it cannot be released from hold.
TEST_F(MedsActions, EachActionRefusesWhatTheHostRefusesWithItsTitle) {
    ShowWithVisit(GallowayTerrence, BlueClinic);
    const struct {
        const char* Name;
        Handler Click;
        const char* Number;
        const char* Title;
        const char* Warning;
    } cases[] = {
        {"Discontinue", &TfrmMeds::mnuActDCClick, "8502", "Unable to Discontinue",
         "\r\n\r\n- cannot be discontinued.\r\n\r\nReason: This order is no longer active."},
        {"Hold", &TfrmMeds::mnuActHoldClick, "8505", "Unable to Hold",
         "\r\n\r\n- cannot be placed on hold.\r\n\r\nReason:  Only active orders may be placed on hold."},
        {"Release Hold", &TfrmMeds::mnuActUnholdClick, "8501", "Unable to Release from Hold",
         "\r\n\r\n- cannot be released from hold.\r\n\r\nReason: This order is not on hold."},
        {"Renew", &TfrmMeds::mnuActRenewClick, "8507", "Unable to Renew Order",
         "\r\n\r\n- cannot be changed.\r\n\r\nReason: Only active or expired orders may be renewed."},
        {"Change", &TfrmMeds::mnuActChangeClick, "8502", "Unable to Change Order",
         "\r\n\r\n- cannot be changed.\r\n\r\nReason: This order is no longer active."},
        {"Refill", &TfrmMeds::mnuActRefillClick, "8505", "Unable to Refill Order",
         "\r\n\r\n- cannot be refilled.\r\n\r\nReason: Only active prescriptions may be refilled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The row is looked up afresh for each case instead of being kept from an earlier one,
        // since a row index holds only for the list as it stands.
        const int row = RowOfOrder(Out, c.Number);
        ASSERT_GE(row, 0);
        Click(Out, row);
        FBoxes.clear();
        (Page().*c.Click)(nullptr);
        ASSERT_FALSE(FBoxes.empty());
        EXPECT_EQ(FBoxes[0].Caption, c.Title);
        const std::string& text = FBoxes[0].Text;
        ASSERT_GE(text.size(), std::string(c.Warning).size());
        // Only the end of the text is compared, because the order's own description stands before
        // the warning. The size check above keeps the subtraction from wrapping below zero.
        EXPECT_EQ(text.substr(text.size() - std::string(c.Warning).size()), c.Warning) << text;
        // The first ten characters of the instructions are enough to show that the box names the
        // refused order.
        EXPECT_NE(text.find(Page().RecordOf(Out, row)->Instruct.substr(0, 10)), std::string::npos) << text;
        EXPECT_FALSE(Page().lstMedsOut->Selected(row));
        // Change leaves the list its selection for the next action; the others are done with it
        EXPECT_EQ(Page().FIterating, std::string(c.Name) == "Change");
        // Put back by hand because Change leaves it true; the next case has to start from false
        // for its own check to mean anything.
        Page().FIterating = false;
    }
}

TEST_F(MedsActions, ARefillGoesToTheHostAndTheRowShowsIt) {
    ShowWithVisit(GallowayTerrence, BlueClinic);
    // Only a TfrmOrderActionList gets its OK clicked; any other window is noted and, having no
    // result yet, cancelled.
    ui::TModalHandlerScope accept{[&](ui::TCustomForm& Form) {
        FWindows.push_back(Form.Caption());
        if (auto* refill = dynamic_cast<TfrmOrderActionList*>(&Form)) refill->cmdOK->Click();
        return Form.ModalResult() == ui::mrNone ? ui::mrCancel : Form.ModalResult();
    }};
    Click(Out, RowOfOrder(Out, "8501"));
    Page().mnuActRefillClick();
    EXPECT_EQ(FWindows.back(), "Refill Orders");
    // Checked without waiting: the request has been sent by the time the handler returns. The
    // row's word may come later, so that check waits.
    ASSERT_EQ(CountOf("QBWXZ1 REFILL"), 1u);
    ASSERT_TRUE(ui::test::WaitFor([&] { return Columns(Out, RowOfOrder(Out, "8501"))[0].Text == "Refill"; }));
    EXPECT_EQ(Page().lstMedsOut->SelCount(), 0) << "done with";
    EXPECT_FALSE(Page().FIterating);
}

TEST_F(MedsActions, CopyAndTransferClearTheirFlagsOnEveryWayOut) {
    ShowWithVisit(GallowayTerrence, BlueClinic);
    // Tells whether the page counted itself as acting while the question was open. Afterwards the
    // flag must be false, so its value can be caught only from inside the modal handler.
    bool actingDuring = false;
    // the question when the copies take effect: cancelled
    ui::TModalHandlerScope cancel{[&](ui::TCustomForm& Form) {
        actingDuring = Page().FActionOnMedsTab;
        FWindows.push_back(Form.Caption());
        return ui::mrCancel;
    }};
    // Covers the early exit with no selection and the exit through a cancelled question, the
    // latter from the outpatient list for both actions and from the NonQZ list for transfer.
    const struct {
        const char* Name;
        Handler Click;
        int Tag;  // 0: nothing selected
    } cases[] = {{"copy, nothing selected", &TfrmMeds::mnuActCopyClick, 0},
                 {"transfer, nothing selected", &TfrmMeds::mnuActTransferClick, 0},
                 {"copy, cancelled", &TfrmMeds::mnuActCopyClick, Out},
                 {"transfer, cancelled", &TfrmMeds::mnuActTransferClick, Out},
                 {"transfer from the outside list, cancelled", &TfrmMeds::mnuActTransferClick, NonQZ}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int tag : {Out, In, NonQZ}) ResetSelectedForList(Page().ListOfTag(tag));
        // Order 8501 stands in the outpatient list and 8503 in the NonQZ list; the inpatient list
        // has no case here.
        if (c.Tag) Click(c.Tag, RowOfOrder(c.Tag, c.Tag == Out ? "8501" : "8503"));
        FWindows.clear();
        // Reset for each case, or a true left by an earlier one would satisfy the check below
        // without any question being asked.
        actingDuring = false;
        (Page().*c.Click)(nullptr);
        if (c.Tag) {
            EXPECT_FALSE(FWindows.empty()) << "the question was asked";
            EXPECT_TRUE(actingDuring);
        }
        EXPECT_FALSE(Page().FActionOnMedsTab);
        // These four are not members of the page, so hiding or reloading it would not by itself
        // clear them; the action has to do so on each way out.
        EXPECT_FALSE(IsTransferAction);
        EXPECT_FALSE(XferOuttoInOnMeds);
        EXPECT_FALSE(XfInToOutNow);
        EXPECT_FALSE(uAutoAc);
    }
}

TEST_F(MedsActions, AClinicOrderIsNotTransferred) {
    ShowWithVisit(GallowayTerrence, BlueClinic);
    Click(In, RowOfOrder(In, "8504"));
    // The refused row is deselected, which leaves the selection empty, and so the second box
    // follows from the first. The order of the two captions is part of the check.
    Page().mnuActTransferClick();
    // the refusal, then nothing is left to transfer
    ASSERT_EQ(BoxCaptions(), (std::vector<std::string>{"Unable to transfer.", "No Orders Selected"}));
    EXPECT_NE(FBoxes[0].Text.find("\r\nClinic medication orders can not be transferred"), std::string::npos);
    EXPECT_EQ(Page().lstMedsIn->SelCount(), 0);
    EXPECT_FALSE(Page().FActionOnMedsTab);
}

TEST_F(MedsActions, NewMedicationOpensWhatTheHostNames) {
    ShowWithVisit(GallowayTerrence, BlueClinic);
    // The handler captures this string by reference, so changing it later changes what the host
    // answers next without registering the handler again.
    std::string answer;
    FHost.On("QBWXZ1 NEWDLG", [&answer](const devserver::Request&) { return devserver::Reply::Text(answer); });
    // The kind of dialog is the fourth ';' piece. "Z" matches none of the kinds in the table below
    // and must end in the error box.
    answer = "1;;;Z";
    Page().mnuActNewClick();
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back().Caption, "Error");
    EXPECT_EQ(FBoxes.back().Text, "Unsupported dialog type");
    // each kind of answer opens its own way, which asks the host its first question
    const struct {
        const char* Kind;
        const char* Call;
    } kinds[] = {{"A", "QBWDXM FORMID"}, {"D", "QBWDXM1 BLDQRSP"}, {"Q", "QBWDXM1 BLDQRSP"},
                 {"M", "QBWDXM MENU"},   {"O", "QBWDXM LOADSET"}};
    // Kinds D and Q begin with the same request, so this loop shows that both are supported but
    // does not tell them apart.
    for (const auto& k : kinds) {
        answer = std::string("1;;;") + k.Kind;
        const size_t from = Names().size();
        FBoxes.clear();
        Page().mnuActNewClick();
        EXPECT_EQ(Since("QBWXZ1 NEWDLG", from), 1u) << k.Kind;
        // At least one, since opening a dialog may ask the same thing again; the request for the
        // dialog's kind above must be sent exactly once.
        EXPECT_GE(Since(k.Call, from), 1u) << k.Kind;
        // Other boxes may appear while a dialog opens; only the one for an unknown kind counts as
        // a failure.
        for (const auto& box : FBoxes) EXPECT_NE(box.Text, "Unsupported dialog type") << k.Kind;
    }
}

}  // namespace
}  // namespace zelt::test
