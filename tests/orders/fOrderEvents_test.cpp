// Event-delayed orders against the in-process host: the event lists by limit, the sheets, a
// chosen line made into a delay event, making, emptying and ending patient events; the
// release-or-delay dialog and its picker through the modal handler; the copy and transfer
// dialogs; and the orders tab's warning for an event that occurred and its change-list steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fMedCopy.h"
#include "orders/fODBase.h"
#include "orders/fODMisc.h"
#include "orders/fOrdersCopy.h"
#include "orders/fOrdersTS.h"
#include "orders/mEvntDelay.h"
#include "orders/rOrderEvents.h"
#include "orders/uODBase.h"
#include "orders/uOrderEvents.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/Lines.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

namespace {

// These are DFNs as the host takes them. Several SQL statements below repeat 100008 as a plain
// number, so another value here means changing those statements too.
constexpr const char* Evershed = "100008";  // inpatient on the cardiac care unit, cardiology
constexpr const char* Darrow = "100006";    // outpatient waiting for her admission
constexpr const char* Fenwick = "100009";   // inpatient on acute psychiatry: no transfers

// An event list as IENs, with its rule and blank lines named.
Lines Shape(const rtl::TStrings& List) {
    // The separators have an empty first piece, so they must be recognised before Piece is used. A
    // rule is named by what follows its eight carets: a line of 99 characters becomes rule91. That
    // lets a test tell the separators of one list apart by their width.
    Lines shape;
    for (int i = 0; i < List.Count(); ++i) {
        const std::string& line = List[i];
        if (line == "^ ")
            shape.push_back("blank");
        else if (line.rfind("^^^^^^^^_", 0) == 0)
            shape.push_back("rule" + std::to_string(line.size() - 8));
        else
            shape.push_back(Piece(line, '^', 1));
    }
    return shape;
}

}  // namespace

// Base of the fixtures below. It turns lists, message boxes and store values into plain strings,
// so a test can compare a whole list in one expectation and a failure prints both sides.
class OrderEvents : public OrdersPage {
protected:
    OrderEvents() {
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        FHost.DataStore().LoadFixture("demo_ordermenus");
        FHost.DataStore().LoadFixture("demo_orderevents");
        // A box with several buttons gets FQuestionAnswer, read when the box is raised, so a test
        // may change the answer between two steps. A box with a single button gets that button, so
        // mrCancel in FQuestionAnswer does not touch plain warnings.
        FAnswer = [this](const ui::TMessageBoxRequest& Box) {
            return Box.Buttons.size() > 1 ? FQuestionAnswer : Box.Buttons.front();
        };
    }
    // The two flags and uOrderDialog are globals that outlive the fixture, and the code under test
    // sets them. gtest destroys the fixture even when an ASSERT leaves a test early, so the
    // cleanup stands here and not at the end of the tests.
    ~OrderEvents() override {
        ImmdCopyAct = false;
        XfInToOutNow = false;
        if (uOrderDialog) {
            // A dialog that a test left open is marked as aborted before it is deleted, and the
            // order variables are reset after it has gone.
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        ResetOrderVariables();
    }
    // The patient's orders tab, its encounter on the cardiac care unit.
    void ShowOnWard(const std::string& DFN) {
        ShowOrders(DFN);
        // Location 13 is what the common events are asked for, so a test that needs the upper
        // block of the event list must come through here. ShowOrders alone gives no such block.
        Encounter->SetLocation(13);
        Encounter->SetProvider(1201);
    }
    Lines Events(char Limit) {
        // The list is new for each call, so the lines of an earlier limit cannot mix with those of
        // the next.
        rtl::TStringList list;
        ListSpecialtiesED(Limit, &list);
        return Shape(list);
    }
    Lines BoxTexts() const {
        Lines texts;
        // The boxes come in the order they were raised and stay until a test clears FBoxes, so a
        // later comparison also sees the earlier ones.
        for (const ui::TMessageBoxRequest& box : FBoxes) texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
    Lines SheetIDs() const {
        Lines ids;
        for (int i = 0; i < Page().lstSheets->Items()->Count(); ++i)
            ids.push_back(Piece((*Page().lstSheets->Items())[i], '^', 1));
        return ids;
    }
    std::string SelectedSheet() const {
        const int i = Page().lstSheets->ItemIndex();
        // With no sheet selected the result is the empty string, which no expected sheet ID
        // equals.
        return i < 0 ? "" : Piece((*Page().lstSheets->Items())[i], '^', 1);
    }
    // The first match from the top wins, which matters because an event can stand in several
    // blocks. With 64 as default on top, LineOf for 64 gives 0 although the event comes twice more
    // further down. An event that is not listed gives -1, and Choose would then clear the
    // selection.
    int LineOf(TfraEvntDelayList& Frame, const std::string& IEN) {
        for (int i = 0; i < Frame.mlstEvents->Items()->Count(); ++i)
            if (Piece((*Frame.mlstEvents->Items())[i], '^', 1) == IEN) return i;
        return -1;
    }
    // The user's selection in the picker: the list's change as a click raises it.
    void Choose(TfraEvntDelayList& Frame, int Line) {
        // No check on the line: tests also pass -1 and the positions of the rule and blank lines
        // to reach the refusals.
        Frame.mlstEvents->SetItemIndex(Line);
    }
    std::string Store(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql).value_or("<none>"); }
    ui::TModalResult FQuestionAnswer = ui::mrOk;
};

// ---- The event calls and lists

TEST_F(OrderEvents, TheEventListFollowsThePatientTheLimitAndTheLocationsCommonEvents) {
    ShowOnWard(Evershed);
    // all events of an inpatient: the ward's common ones, then the others, the admissions last
    EXPECT_EQ(Events('\0'), (Lines{"64", "62", "rule91", "blank", "44", "64", "67", "66", "65", "62", "63", "42", "43",
                                   "rule93", "blank", "61", "41"}));
    // The limit works on the common events too. Above the rule the transfer 62 drops out and 64
    // stays, and 64 is then repeated in the block below.
    EXPECT_EQ(Events('D'), (Lines{"64", "rule91", "blank", "44", "64"}));
    EXPECT_EQ(Events('T'), (Lines{"64", "62", "rule91", "blank", "65", "62", "63", "42", "43"}));
    EXPECT_EQ(Sent("QBEVNTX ACTIVE").back(), Lines{"T"});
    // Neither 64 nor 62 fits this limit, so the upper block is empty and its rule and blank line
    // are left out with it.
    EXPECT_EQ(Events('A'), (Lines{"61", "41", "67", "66"}));
    EXPECT_EQ(Sent("QBEVNTX ACTIVE").back(), Lines{"A^O^M"});
    EXPECT_EQ(Sent("QBEVNTX1 CMEVTS").back(), Lines{"13"});
}

TEST_F(OrderEvents, ASpecialtyWithoutTransfersLeavesEveryTransferOutOfTheUnlimitedList) {
    ShowOnWard(Fenwick);
    // The transfer 62 is missing from the common events as well as from the main block, where 65,
    // 63, 42 and 43 are gone too. The admissions 61 and 41 keep their place at the end.
    EXPECT_EQ(Events('\0'), (Lines{"64", "rule91", "blank", "44", "64", "67", "66", "rule93", "blank", "61", "41"}));
    // The T is left out of the request itself, so the host does not send the transfers in the
    // first place.
    EXPECT_EQ(Sent("QBEVNTX ACTIVE").back(), Lines{"O^M^D"});
}

TEST_F(OrderEvents, NothingFoundIsAnEmptyListWithALimitAndTheRuleAndBlankLineWithout) {
    ShowOrders(Evershed);  // no location: no common events
    FHost.DataStore().Execute("UPDATE release_event SET inactive = 1");
    EXPECT_EQ(Events('D'), Lines{});
    EXPECT_EQ(Events('A'), Lines{});
    // The separator before the admissions is written even when nothing stands around it. A count
    // above zero therefore does not mean that an event was found: here the list has two lines and
    // no event.
    EXPECT_EQ(Events('\0'), (Lines{"rule93", "blank"}));
}

TEST_F(OrderEvents, TheSheetsAreTheCurrentViewAndThePatientsWaitingEvents) {
    ShowOrders(Evershed);
    rtl::TStringList sheets;
    LoadOrderSheetsED(&sheets);
    // the occurred admission has no sheet
    EXPECT_EQ(LinesOf(sheets), (Lines{"C;O^Current View", "301^Delayed Discharge Home Orders"}));
    FHost.DataStore().Execute("UPDATE patient_event SET active = 0 WHERE dfn = 100008");
    // Cleared by hand, so the comparison holds whether or not the load empties the list itself.
    sheets.Clear();
    LoadOrderSheetsED(&sheets);
    EXPECT_EQ(LinesOf(sheets), Lines{"C;O^Current View"});
}

TEST_F(OrderEvents, AChosenLineTakesItsParentsTypeAndName) {
    ShowOrders(Evershed);
    // The fields that matter in a line are piece 1, the event's number, piece 3, its type, piece
    // 9, the name shown, and piece 13, the parent's number.
    struct Case {
        std::string Line;
        // Decides between the event's own type and its parent's. With true, the O of event 65
        // gives way to the parent's T. With false, the O stays, and the parent's T is used just
        // where piece 3 is empty.
        bool ParentTypeAlways;
        char Type;
        // Zero stands for no parent. The last two cases reach it by both spellings, an empty piece
        // 13 and a literal 0.
        int Parent;
    } cases[] = {
        {"65^POST-OP TO SURGERY^O^^^^^^Post-op to 4 South Surgery^^^^63", true, 'T', 63},
        {"65^POST-OP TO SURGERY^O^^^^^^Post-op to 4 South Surgery^^^^63", false, 'O', 63},
        {"65^POST-OP TO SURGERY^^^^^^^Post-op to 4 South Surgery^^^^63", false, 'T', 63},
        {"64^DISCHARGE HOME^D^^^^^^Discharge Home^^^^", true, 'D', 0},
        {"64^DISCHARGE HOME^D^^^^^^Discharge Home^^^^0", true, 'D', 0},
    };
    for (const Case& c : cases) {
        // A new event for each case, or the parent 63 of the first three could remain in the last
        // two, which expect 0.
        TOrderDelayEvent event;
        DelayEventFromLine(c.Line, event, true, c.ParentTypeAlways, 3270101.0);
        EXPECT_EQ(event.EventType, c.Type) << c.Line;
        EXPECT_EQ(event.EventIFN, rtl::StrToInt(Piece(c.Line, '^', 1)));
        EXPECT_EQ(event.EventName, Piece(c.Line, '^', 9));
        EXPECT_EQ(event.Effective, 3270101.0);
        EXPECT_EQ(event.TheParent->ParentIFN, c.Parent) << c.Line;
        // The line carries nothing of the parent but its number, so the name and the dialog 506
        // have to be looked up by that number.
        if (c.Parent > 0) {
            EXPECT_EQ(event.TheParent->ParentName, "Transfer to 4 South Surgery");
            EXPECT_EQ(event.TheParent->ParentDlg, "506");
        }
    }
}

TEST_F(OrderEvents, AnEmptyEventIsDeletedOrEndedOnlyWhenNoOrderIsLeft) {
    ShowOrders(Evershed);
    // The count before the calls is kept, because opening the tab has already sent some. Equal
    // counts afterwards prove that ID 0 is settled locally, with true as the answer.
    const size_t calls = FHost.Calls().size();
    std::string name;
    EXPECT_TRUE(DeleteEmptyEvt("0", name, true));
    EXPECT_TRUE(CompleteEvt("0", "", true));
    EXPECT_EQ(FHost.Calls().size(), calls) << "the ID 0 asks nothing";
    // the discharge still holds its orders: false, without a question
    EXPECT_FALSE(CompleteEvt("301", "Discharge Home", true));
    EXPECT_FALSE(DeleteEmptyEvt("301", name, true));
    EXPECT_TRUE(FBoxes.empty());
    // emptied: asked in the event's name; Cancel keeps it, OK ends it
    FHost.DataStore().Execute("UPDATE order_entry SET event_ien = NULL, delayed = 0 WHERE event_ien = 301");
    FQuestionAnswer = ui::mrCancel;
    // The name is passed empty, yet the question says DISCHARGE HOME, so the name is found from
    // the event's ID when the caller has none.
    EXPECT_FALSE(CompleteEvt("301", "", true));
    EXPECT_EQ(BoxTexts(), (Lines{"Confirmation: All of the orders tied to DISCHARGE HOME have been released to a "
                                 "service, \r\nWould you like to terminate this event?"}));
    EXPECT_EQ(CountOf("QBEVNTX1 DONE"), 0u);
    FQuestionAnswer = ui::mrOk;
    EXPECT_TRUE(CompleteEvt("301", "Discharge Home", true));
    // The whole list of calls is compared, not just the last one: exactly one DONE was sent, and
    // it belongs to the answer OK.
    EXPECT_EQ(Sent("QBEVNTX1 DONE"), (std::vector<Lines>{{"301"}}));
    EXPECT_EQ(Store("SELECT done FROM patient_event WHERE ien = 301"), "1");
}

TEST_F(OrderEvents, TheParentsPatientEventIsMadeBeforeTheChilds) {
    ShowOrders(Evershed);
    TOrderDelayEvent event;
    DelayEventFromLine("65^POST-OP TO SURGERY^T^^^^^^Post-op to 4 South Surgery^^^^63", event, true, true, 0);
    // True reports that something was made, not that the event exists. The second call further
    // down finds the event and returns false, so a caller must not read false as a failure.
    EXPECT_TRUE(MakeSurePtEventExists(event));
    // The order of the two calls is the point. Event 65 names 63 as its parent, so the patient's
    // event for 63 is put first, and TheParentPtEvt can then lead from the child's patient event
    // to it.
    EXPECT_EQ(Sent("QBEVNTX1 PUTEVNT"), (std::vector<Lines>{{Evershed, "63", ""}, {Evershed, "65", ""}}));
    const std::string child = Store("SELECT ien FROM patient_event WHERE dfn = 100008 AND event_ien = 65");
    // The new ID is written back into the caller's event and IsNewEvent is cleared, so the same
    // object can go on being used without loading it again.
    EXPECT_EQ(event.PtEventIFN, rtl::StrToInt(child));
    EXPECT_FALSE(event.IsNewEvent);
    // the tab's sheets are rebuilt with the new event's selected
    EXPECT_EQ(SelectedSheet(), child);
    EXPECT_EQ(TheParentPtEvt(child), Store("SELECT ien FROM patient_event WHERE dfn = 100008 AND event_ien = 63"));
    // asked again: it exists, nothing is made
    EXPECT_FALSE(MakeSurePtEventExists(event));
    EXPECT_EQ(CountOf("QBEVNTX1 PUTEVNT"), 2u);
}

TEST_F(OrderEvents, TheSmallEventCallsReadTheirRepliesAsTheHostGivesThem) {
    ShowOnWard(Evershed);
    std::string specialty;
    EXPECT_TRUE(isMatchedEvent(Evershed, "61", specialty));
    EXPECT_EQ(specialty, "CARDIOLOGY");
    EXPECT_FALSE(isMatchedEvent(Evershed, "62", specialty));
    // The reply is 1 for 64, which the patient is waiting for as event 301, and 0 for 62, whose
    // one patient event has been ended.
    EXPECT_EQ(TypeOfExistedEvent(Evershed, 64), 1);
    EXPECT_EQ(TypeOfExistedEvent(Evershed, 62), 0);
    std::string ptEvt;
    EXPECT_TRUE(isExistedEvent(Evershed, "64", ptEvt));
    EXPECT_EQ(ptEvt, "301");
    EXPECT_FALSE(isExistedEvent(Evershed, "61", ptEvt)) << "an occurred event is not waited for";
    EXPECT_TRUE(DispOrdersForEvent("62"));
    EXPECT_FALSE(DispOrdersForEvent("64"));
    // The default belongs to user 1201, the provider set by ShowOnWard. It is also what puts 64 on
    // top of the picker in the release dialog tests.
    EXPECT_EQ(GetDefaultEvt("1201"), "64");
    // Starts at a value that no count can have, so a total left unset would be noticed.
    int total = -1;
    rtl::TStringList history;
    SetPtEvtList(&history, Evershed, total);
    EXPECT_EQ(total, 2);
    ASSERT_EQ(history.Count(), 2) << "the admission, then the transfer that was ended";
    EXPECT_EQ(Piece(history[0], '^', 1), "302");
    EXPECT_EQ(Piece(history[0], '^', 2), "Admit To Cardiology");
    EXPECT_EQ(Piece(history[1], '^', 1), "304");
    EXPECT_EQ(TypeOfExistedEvent(Evershed, 62), 0) << "an ended event is no event to write to";
    // undelayed, then moved back
    rtl::TStringList orders;
    // An order is named by its number and an action behind the semicolon. The store keeps the
    // number alone, so 8401;1 here is the row 8401 in the queries below.
    orders.Add("8401;1");
    ChangeEvent(&orders, "");
    // An empty event ID takes the delay away. The query joins two columns into one string: none0
    // is no event with delayed 0, and 3011 below is event 301 with delayed 1.
    EXPECT_EQ(Store("SELECT COALESCE(event_ien, 'none') || delayed FROM order_entry WHERE ien = 8401"), "none0");
    ChangeEvent(&orders, "301");
    EXPECT_EQ(Store("SELECT event_ien || delayed FROM order_entry WHERE ien = 8401"), "3011");
    EXPECT_FALSE(ForIVandUD("8401;1"));
    EXPECT_FALSE(isDCedOrder("8401;1"));
}

// ---- The release-or-delay dialog

TEST_F(OrderEvents, ThePatientLinesWordWhereThePatientIs) {
    // an outpatient without a location, at a location, and an inpatient
    ShowOrders(Darrow);
    Encounter->SetLocation(0);
    ASSERT_TRUE(Encounter->LocationName().empty());
    // The first argument is put before an inpatient's name and the second before the name of any
    // other patient. The third is the preposition for a location, and the last is the sentence for
    // an outpatient who has none.
    EXPECT_EQ(PatientWhereabouts("<", "  ", "at", " currently is an outpatient. "),
              "  " + Patient->Name() + " currently is an outpatient. ");
    // Without a sentence for outpatients the wording for a location is used even though the name
    // is empty, so the text ends after the preposition.
    EXPECT_EQ(PatientWhereabouts("<", "   ", "at", ""), "   " + Patient->Name() + " is currently at ")
        << "no outpatient wording: the location's place stays";
    Encounter->SetLocation(13);
    EXPECT_EQ(PatientWhereabouts("<", "  ", "on", " currently is an outpatient."),
              "  " + Patient->Name() + " is currently on " + Encounter->LocationName());
    Restart();  // another patient wants the main window afresh
    ShowOnWard(Evershed);
    EXPECT_EQ(PatientWhereabouts("<", "  ", "at", " currently is an outpatient."),
              "<" + Patient->Name() + " is currently admitted to " + Encounter->LocationName());
    // The text begins with its own line break, so it can be appended directly to the patient's
    // line. Without a specialty a fixed sentence takes its place.
    EXPECT_EQ(TreatingSpecialtyLine("CARDIOLOGY", "  "), "\r\n  The current treating specialty is CARDIOLOGY");
    EXPECT_EQ(TreatingSpecialtyLine("", ""), "\r\nNo treating specialty is available.");
}

class ReleaseDialog : public OrderEvents {
protected:
    // Shows the dialog; Act plays the user's part in it.
    bool Run(const std::function<void(TfrmOrdersTS&)>& Act, TOrderDelayEvent& Event, bool& ReleaseNow,
             char Limit = '\0') {
        // The handler stands in for the user and is in force until this function returns. It gives
        // mrNone, so the outcome comes from what Act did to the dialog. The cast is to a
        // reference, so a modal window of another type throws instead of being skipped.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmOrdersTS&>(Form);
            FShown = true;
            Act(form);
            return ui::mrNone;
        });
        // Emptied here, so what a test finds in FList afterwards comes from this run.
        FList.Clear();
        return ShowDelayedEventsTreatingSepecialty("  Delay release of new order(s) until", Event, FList, ReleaseNow,
                                                   Limit);
    }
    // Set once the handler has been entered and not taken back by a later Run, so it is meaningful
    // after a test's first Run.
    bool FShown = false;
    rtl::TStringList FList;
};

TEST_F(ReleaseDialog, TheUsersDefaultEventStandsOnTopAndOKTakesItWithTodaysDate) {
    ShowOnWard(Evershed);
    TOrderDelayEvent event;
    bool now = false;
    Lines shape;
    std::string search, patientLine;
    bool saved = false;
    ASSERT_TRUE(Run(
        [&](TfrmOrdersTS& form) {
            shape = Shape(*form.fraEvntDelayList->mlstEvents->Items());
            search = form.fraEvntDelayList->edtSearch->Text();
            patientLine = form.lblPtInfo->Caption();
            EXPECT_EQ(form.fraEvntDelayList->mlstEvents->ItemIndex(), 0);
            EXPECT_EQ(form.radDelayed->Caption(), "  Delay release of new order(s) until");
            EXPECT_TRUE(form.pnldif->Visible());
            // the system's information picture at the left of the hints
            auto* icon = dynamic_cast<ui::TImage*>(form.FindComponent("imgInfo"));
            // An ASSERT inside the lambda leaves the lambda, not the test. The steps after it, OK
            // among them, would then be skipped and Run would fail as well.
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->Parent(), form.pnldif);
            EXPECT_EQ(icon->Picture()->Width(), 20);
            EXPECT_LE(icon->Left() + icon->Width(), form.lblInstruction->Left());
            const std::string file = (std::filesystem::current_path() / "release-orders-dialog.png").string();
            // A picture from an earlier run is removed first, so its existence afterwards proves
            // that this run wrote it.
            std::filesystem::remove(file);
            saved = ui::test::SaveScreenshot(&form, file) && std::filesystem::exists(file);
            form.cmdOK->Click();
        },
        event, now));
    EXPECT_TRUE(saved);
    // The three separators differ in width: rule88 closes the user's default, rule91 the common
    // events and rule93 stands before the admissions. Event 64 appears in three blocks, since a
    // line on top is not taken out of the blocks below.
    EXPECT_EQ(shape, (Lines{"64", "rule88", "blank", "64", "62", "rule91", "blank", "44", "64", "67", "66", "65", "62",
                            "63", "42", "43", "rule93", "blank", "61", "41"}));
    EXPECT_EQ(search, "Discharge Home");
    EXPECT_EQ(patientLine.rfind("EVERSHED,CORMAC is currently admitted to ", 0), 0u) << patientLine;
    EXPECT_NE(patientLine.find("\r\nThe current treating specialty is CARDIOLOGY"), std::string::npos) << patientLine;
    EXPECT_FALSE(now);
    EXPECT_EQ(event.EventType, 'D');
    EXPECT_EQ(event.EventIFN, 64);
    EXPECT_EQ(event.EventName, "Discharge Home");
    // No date was entered, so today is what the dialog fills in for a discharge by itself.
    EXPECT_EQ(event.Effective, WQToday());
    EXPECT_EQ(LinesOf(FList), Lines{});
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReleaseDialog, TypingCompletesTheFirstMatchInAnyCaseAndBackspaceTakesTheTail) {
    ShowOnWard(Evershed);
    TOrderDelayEvent event;
    bool now = false;
    ASSERT_FALSE(Run(
        [&](TfrmOrdersTS& form) {
            TfraEvntDelayList& frame = *form.fraEvntDelayList;
            // The box opens with the default event's name, so it is emptied first. Otherwise the
            // typed characters would not start from nothing.
            frame.edtSearch->SetText("");
            ui::test::TypeText(frame.edtSearch, "tRaNsFeR TO 4");
            EXPECT_EQ(frame.edtSearch->Text(), "Transfer to 4 South Surgery");
            // Thirteen characters were typed and the full name has 27, so the completed tail is
            // the selection from 13 with length 14. The typed part also takes the spelling of the
            // list's line.
            EXPECT_EQ(frame.edtSearch->SelStart(), 13);
            EXPECT_EQ(frame.edtSearch->SelLength(), 14);
            EXPECT_EQ(Piece((*frame.mlstEvents->Items())[frame.mlstEvents->ItemIndex()], '^', 1), "63");
            // Backspace: the completed tail goes, then the last typed character
            ui::test::PressKey(frame.edtSearch, ui::VK_BACK);
            // One key removes the 14 selected characters and then the 4, which leaves twelve
            // characters. They still match several lines, but the text is not completed again, or
            // Backspace could never shorten it.
            EXPECT_EQ(frame.edtSearch->Text(), "Transfer to ");
            EXPECT_EQ(Piece((*frame.mlstEvents->Items())[frame.mlstEvents->ItemIndex()], '^', 1), "62")
                << "the first line that still matches";
            // the arrow keys only select the box's text
            ui::test::PressKey(frame.edtSearch, ui::VK_DOWN);
            EXPECT_EQ(frame.edtSearch->SelLength(), static_cast<int>(frame.edtSearch->Text().size()));
            form.cmdCancel->Click();
        },
        event, now));
    EXPECT_TRUE(FShown);
    EXPECT_EQ(event.EventIFN, 0) << "Cancel changes nothing";
}

TEST_F(ReleaseDialog, AnOutpatientIgnoresADischargeDefaultAndADischargeShowsTheDatePanel) {
    ShowOrders(Darrow);
    TOrderDelayEvent event;
    bool now = false;
    Lines shape;
    // Both start with the opposite of what is expected, so the checks fail if the user's part did
    // not run.
    bool datePanel = true, hints = true;
    ASSERT_TRUE(Run(
        [&](TfrmOrdersTS& form) {
            TfraEvntDelayList& frame = *form.fraEvntDelayList;
            shape = Shape(*frame.mlstEvents->Items());
            hints = form.pnldif->Visible();
            // The default of this user is the discharge 64, which does not fit an outpatient. It
            // is neither put on top nor selected, so the list has no separators and the dialog
            // opens without a choice.
            EXPECT_EQ(frame.mlstEvents->ItemIndex(), -1);
            Choose(frame, LineOf(frame, "61"));
            datePanel = frame.pnlDate->Visible();
            form.cmdOK->Click();
        },
        event, now));
    // No limit was passed, yet the list has the same four lines as the limit A gives. The patient
    // being an outpatient narrows it.
    EXPECT_EQ(shape, (Lines{"61", "41", "67", "66"}));
    EXPECT_FALSE(hints);
    EXPECT_FALSE(datePanel);
    EXPECT_EQ(event.EventIFN, 61);
    // an inpatient's discharge shows the date panel
    Restart();
    ShowOnWard(Evershed);
    ASSERT_FALSE(Run(
        [&](TfrmOrdersTS& form) {
            TfraEvntDelayList& frame = *form.fraEvntDelayList;
            Choose(frame, LineOf(frame, "62"));
            EXPECT_FALSE(frame.pnlDate->Visible());
            Choose(frame, 0);  // the discharge on top
            EXPECT_TRUE(frame.pnlDate->Visible());
            EXPECT_EQ(frame.lblEffective->Caption(), "Effective Date:");
            form.cmdCancel->Click();
        },
        event, now));
}

TEST_F(ReleaseDialog, OKRefusesNoChoiceAndTheRuleAndBlankLines) {
    ShowOnWard(Evershed);
    TOrderDelayEvent event;
    bool now = false;
    ASSERT_FALSE(Run(
        [&](TfrmOrdersTS& form) {
            TfraEvntDelayList& frame = *form.fraEvntDelayList;
            for (int line : {1, 2}) {  // the rule and the blank line under the default
                Choose(frame, line);
                form.cmdOK->Click();
            }
            // Having no line at all is told apart from having a line without an event: this gives
            // the third message, the two before it give "Invalid release event selected."
            Choose(frame, -1);
            form.cmdOK->Click();
            EXPECT_TRUE(form.Visible() || form.ModalResult() == ui::mrNone) << "the dialog stays";
            form.cmdCancel->Click();
        },
        event, now));
    EXPECT_EQ(BoxTexts(), (Lines{"No Selection Made: Invalid release event selected.",
                                 "No Selection Made: Invalid release event selected.",
                                 "No Selection Made: A release event must be selected."}));
}

TEST_F(ReleaseDialog, AClickOrTheArrowKeysInTheListPutTheLineInTheSearchBox) {
    ShowOnWard(Evershed);
    TOrderDelayEvent event;
    bool now = false;
    ASSERT_TRUE(Run(
        [&](TfrmOrdersTS& form) {
            TfraEvntDelayList& frame = *form.fraEvntDelayList;
            // Event 63 stands in the last block before the admissions, at index 13, and 62 stands
            // directly above it. That is why the step to transfer - 1 ends with event 62.
            const int transfer = LineOf(frame, "63");
            frame.mlstEvents->SetItemIndex(transfer);
            frame.mlstEvents->Click();
            EXPECT_EQ(frame.edtSearch->Text(), "Transfer to 4 South Surgery");
            // the focus moved without the selection: the key's release takes the selection there
            frame.mlstEvents->SetFocusIndex(transfer - 1);
            ui::test::KeyUp(frame.mlstEvents, ui::VK_UP);
            EXPECT_EQ(frame.mlstEvents->ItemIndex(), transfer - 1);
            EXPECT_EQ(frame.edtSearch->Text(), frame.mlstEvents->DisplayText(transfer - 1));
            form.cmdOK->Click();
        },
        event, now));
    EXPECT_EQ(event.EventIFN, 62);
}

TEST_F(ReleaseDialog, TheMatchedLocationWarningCompletesTheDialogOrPutsTheTabOnItsCurrentView) {
    ShowOnWard(Evershed);
    TOrderDelayEvent event;
    bool now = false;
    // OK: the dialog completes at once with the event
    FQuestionAnswer = ui::mrOk;
    // Act does nothing but choose the line; OK is not clicked. Event 61 matches the specialty the
    // patient is already in, so the choice itself raises the warning, and OK there accepts the
    // whole dialog.
    ASSERT_TRUE(Run([&](TfrmOrdersTS& form) { Choose(*form.fraEvntDelayList, LineOf(*form.fraEvntDelayList, "61")); },
                    event, now));
    EXPECT_EQ(event.EventIFN, 61);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Warning");
    EXPECT_EQ(FBoxes[0].Text.rfind("EVERSHED,CORMAC is already assigned to CARDIOLOGY on ", 0), 0u) << FBoxes[0].Text;
    EXPECT_NE(FBoxes[0].Text.find("they will not release until the patient moves away from and returns to this ward"),
              std::string::npos);
    // Cancel: no result, the tab on its first sheet
    FBoxes.clear();
    FQuestionAnswer = ui::mrCancel;
    // The second sheet is selected beforehand, so that ending on index 0 shows a move and not just
    // the state at the start.
    Page().lstSheets->SetItemIndex(1);
    Page().lstSheetsClick();
    // A new event, because the first one already holds 61 and could not show that Cancel left it
    // untouched.
    TOrderDelayEvent other;
    EXPECT_FALSE(Run([&](TfrmOrdersTS& form) { Choose(*form.fraEvntDelayList, LineOf(*form.fraEvntDelayList, "61")); },
                     other, now));
    EXPECT_EQ(other.EventIFN, 0);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
}

TEST_F(ReleaseDialog, ReleaseNowIsOfferedWithoutAPreselectedEventAndConfirmed) {
    ShowOnWard(Evershed);
    TOrderDelayEvent event;
    event.EventIFN = 0;
    bool now = false;
    bool enabled = false;
    // False here does not mean that the user cancelled. Release now also ends with false and is
    // reported through the last argument, so a caller has to look at both values.
    EXPECT_FALSE(Run(
        [&](TfrmOrdersTS& form) {
            enabled = form.radReleaseNow->Enabled();
            form.radReleaseNow->SetChecked(true);
        },
        event, now));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(now);
    EXPECT_EQ(BoxTexts(), Lines{"Confirmation: Would you like to close this window and return to the Orders Tab?"});
    // with a preselected event release now is not offered, and that event stands on top
    event.EventIFN = 62;
    // The flag is passed by reference and is still true from the run before. Without the reset the
    // last check would say nothing about this run.
    now = false;
    // The user's default would otherwise claim the top line. With it gone, the preselected event
    // 62 takes that place.
    FHost.DataStore().Execute("DELETE FROM release_event_user_default");
    EXPECT_FALSE(Run(
        [&](TfrmOrdersTS& form) {
            EXPECT_FALSE(form.radReleaseNow->Enabled());
            EXPECT_EQ(Piece((*form.fraEvntDelayList->mlstEvents->Items())[0], '^', 1), "62");
            form.cmdCancel->Click();
        },
        event, now));
    EXPECT_FALSE(now);
}

TEST_F(ReleaseDialog, ChoosingAnEventThePatientHasShowsItsSheetWhileTheDialogIsOpen) {
    ShowOnWard(Evershed);
    TOrderDelayEvent event;
    bool now = false;
    std::string shown;
    ASSERT_TRUE(Run(
        [&](TfrmOrdersTS& form) {
            Choose(*form.fraEvntDelayList, LineOf(*form.fraEvntDelayList, "62"));
            Choose(*form.fraEvntDelayList, 0);  // the discharge, his event 301
            // Read before OK is clicked: the tab behind the dialog follows the choice, not the
            // closing of the dialog.
            shown = SelectedSheet();
            form.cmdOK->Click();
        },
        event, now));
    EXPECT_EQ(shown, "301");
    EXPECT_EQ(Page().FCurrentView->EventDelay.PtEventIFN, 301);
}

// ---- Copy and transfer

class CopyDialogs : public OrderEvents {
protected:
    bool Med(const std::string& Text, char Limit, const std::function<void(TfrmMedCopy&)>& Act) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // The caption is noted before the type is checked, so FWindows also shows windows that
            // a test did not expect.
            FWindows.push_back(Form.Caption());
            if (auto* form = dynamic_cast<TfrmMedCopy*>(&Form)) Act(*form);
            return ui::mrNone;
        });
        // Event and flag are reset for each run, so a test may call Med several times and read
        // just the results of the last call.
        FEvent = TOrderDelayEvent();
        FNew = false;
        return SetDelayEventForMed(Text, FEvent, FNew, Limit);
    }
    // The copy dialog: Act answers it, Other any window shown after it.
    bool Copy(const std::function<void(TfrmCopyOrders&)>& Act,
              const std::function<ui::TModalResult(ui::TCustomForm&)>& Other = nullptr) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            FWindows.push_back(Form.Caption());
            if (auto* form = dynamic_cast<TfrmCopyOrders*>(&Form)) {
                Act(*form);
                return ui::mrNone;
            }
            // Windows other than the copy dialog are cancelled unless the test passes Other, so a
            // default dialog that comes up by surprise ends the copy and does not hang the test.
            return Other ? Other(Form) : ui::mrCancel;
        });
        FNew = FOccurred = false;
        FDestID = 0;
        FDestName.clear();
        return SetViewForCopy(FNew, FOccurred, FDestID, FDestName);
    }
    // The delay choice must come first, since it brings up the frame whose list is then searched
    // and used.
    void Delay(TfrmCopyOrders& Form, const std::string& IEN) {
        Form.radEvtDelay->SetChecked(true);
        Choose(*Form.fraEvntDelayList, LineOf(*Form.fraEvntDelayList, IEN));
        Form.cmdOK->Click();
    }
    TOrderDelayEvent FEvent;
    bool FNew = false, FOccurred = false;
    int FDestID = 0;
    std::string FDestName;
};

TEST_F(CopyDialogs, AnInpatientsTransferOfOutpatientOrdersNeedsNoDialog) {
    ShowOnWard(Evershed);
    EXPECT_TRUE(Med("transferred", 'C', [](TfrmMedCopy&) { ADD_FAILURE() << "no dialog"; }));
    // Type C with the date 0 is the result for orders that wait for nothing, and the same type
    // comes back from a copy released now.
    EXPECT_EQ(FEvent.EventType, 'C');
    EXPECT_EQ(FEvent.Effective, 0);
    EXPECT_TRUE(FWindows.empty());
}

TEST_F(CopyDialogs, AnOutpatientsTransferToInpatientCanOnlyWaitForAnAdmission) {
    ShowOrders(Darrow);
    bool releaseEnabled = true, delayed = false;
    Lines shape;
    std::string caption;
    EXPECT_TRUE(Med("transferred", 'A', [&](TfrmMedCopy& form) {
        releaseEnabled = form.radRelease->Enabled();
        delayed = form.radDelayed->Checked();
        shape = Shape(*form.fraEvntDelayList->mlstEvents->Items());
        caption = form.Caption() + "|" + form.radRelease->Caption() + "|" + form.radDelayed->Caption();
        const std::string file = (std::filesystem::current_path() / "transfer-medication-orders.png").string();
        std::filesystem::remove(file);
        EXPECT_TRUE(ui::test::SaveScreenshot(&form, file) && std::filesystem::exists(file));
        Choose(*form.fraEvntDelayList, LineOf(*form.fraEvntDelayList, "61"));
        form.cmdOK->Click();
    }));
    EXPECT_FALSE(releaseEnabled);
    EXPECT_TRUE(delayed);
    EXPECT_EQ(shape, (Lines{"61", "41", "67", "66"}));
    EXPECT_EQ(caption, "Transfer Medication Orders|Release transferred orders immediately|"
                       "Delay release of transferred orders until");
    EXPECT_EQ(FEvent.EventType, 'A');
    EXPECT_EQ(FEvent.EventIFN, 61);
    // The patient is already waiting for event 61 under the ID 303, so that one is reused. FNew
    // stays false and no second patient event is put.
    EXPECT_EQ(FEvent.PtEventIFN, 303) << "her waiting admission";
    EXPECT_FALSE(FNew);
    EXPECT_EQ(CountOf("QBEVNTX1 PUTEVNT"), 0u);
}

TEST_F(CopyDialogs, AnInpatientsTransferReleasedNowIsADischargeOfToday) {
    ShowOnWard(Evershed);
    bool hints = true;
    EXPECT_TRUE(Med("transferred", 'D', [&](TfrmMedCopy& form) {
        hints = form.pnlInpatient->Visible();
        form.cmdOK->Click();  // release now is checked at start
    }));
    EXPECT_FALSE(hints);
    EXPECT_EQ(FEvent.EventType, 'D');
    EXPECT_EQ(FEvent.Effective, WQToday());
    EXPECT_EQ(FEvent.TheParent->ParentIFN, 0);
    // Release now is also told to the rest of the program by a global flag, and which one depends
    // on the kind: XfInToOutNow for this transfer, ImmdCopyAct for a copy.
    EXPECT_TRUE(XfInToOutNow);
    EXPECT_FALSE(ImmdCopyAct);
    // a copy released now is marked for the controller and waits for nothing
    XfInToOutNow = false;
    EXPECT_TRUE(Med("copied", '\0', [&](TfrmMedCopy& form) { form.cmdOK->Click(); }));
    EXPECT_EQ(FEvent.EventType, 'C');
    EXPECT_TRUE(ImmdCopyAct);
    EXPECT_FALSE(XfInToOutNow);
    EXPECT_EQ(FWindows, (Lines{"Transfer Medication Orders", "Copy Medication Orders"}));
}

TEST_F(CopyDialogs, AnEmptyDischargeListPointsToPharmacyAndFallsBackToReleaseNow) {
    ShowOrders(Evershed);
    // With no discharge active, limit D finds nothing. Choosing the delay then raises the hint,
    // leaves the frame hidden and sets the choice back, so OK releases at once and the result is
    // still a discharge.
    FHost.DataStore().Execute("UPDATE release_event SET inactive = 1 WHERE event_type = 'D'");
    bool frame = true, release = false;
    EXPECT_TRUE(Med("transferred", 'D', [&](TfrmMedCopy& form) {
        form.radDelayed->SetChecked(true);
        frame = form.fraEvntDelayList->Visible();
        release = form.radRelease->Checked();
        form.cmdOK->Click();
    }));
    EXPECT_FALSE(frame);
    EXPECT_TRUE(release);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].Text.find("please use the 'release immediately' choice.  These will be readied in advance by"
                                  " Pharmacy"),
              std::string::npos);
    EXPECT_EQ(FEvent.EventType, 'D');
}

TEST_F(CopyDialogs, ACopyToAnEventThatOccurredReturnsAtOnce) {
    ShowOnWard(Evershed);  // his discharge sheet is listed
    // Changed after the tab has loaded its sheets, so the tab still lists 301 as waiting while the
    // host already has it as occurred.
    FHost.DataStore().Execute("UPDATE patient_event SET occurred = 1 WHERE ien = 301");
    // True alone does not tell that the event can still be written to. FOccurred has to be checked
    // as well, and the destination is filled in either way.
    EXPECT_TRUE(Copy([&](TfrmCopyOrders& form) { Delay(form, "64"); }));
    EXPECT_TRUE(FOccurred);
    EXPECT_EQ(FDestID, 301);
    EXPECT_EQ(FDestName, "Discharge Home");
    EXPECT_FALSE(FNew);
    EXPECT_EQ(CountOf("QBEVNTX1 PUTEVNT"), 0u) << "nothing is made";
    EXPECT_EQ(CountOf("QBEVNTX1 TYPEXT"), 0u);
}

TEST_F(CopyDialogs, ACopyToANewEventMakesItAndLeavesTheTabOnItsSheet) {
    ShowOnWard(Evershed);
    bool saved = false;
    EXPECT_TRUE(Copy([&](TfrmCopyOrders& form) {
        form.radEvtDelay->SetChecked(true);
        EXPECT_TRUE(form.fraEvntDelayList->Visible());
        // the frame stands below the choice, inside the dialog
        EXPECT_EQ(form.fraEvntDelayList->Top(), form.pnlMiddle->Top() + form.pnlMiddle->Height());
        EXPECT_LE(form.fraEvntDelayList->Top() + form.fraEvntDelayList->Height(), form.ClientHeight());
        const std::string file = (std::filesystem::current_path() / "copy-orders-dialog.png").string();
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&form, file) && std::filesystem::exists(file);
        Delay(form, "62");
    }));
    EXPECT_TRUE(saved);
    // The patient also has an ended transfer for event 62, so done = 0 is needed to pick the new
    // one.
    const std::string made = Store("SELECT ien FROM patient_event WHERE dfn = 100008 AND event_ien = 62 AND done = 0");
    EXPECT_TRUE(FNew);
    EXPECT_FALSE(FOccurred);
    EXPECT_EQ(std::to_string(FDestID), made);
    EXPECT_EQ(FDestName, "Transfer to 3 North Medicine");
    EXPECT_EQ(SelectedSheet(), made);
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 62);
    EXPECT_FALSE(ImmdCopyAct);
    // released now: the flag for the controller and the first sheet (the empty event kept)
    FQuestionAnswer = ui::mrNo;
    // The dialog opens with release now chosen, so OK without any selection is enough. The tab
    // stood on the new event's sheet before, so index 0 shows that the copy moved it.
    EXPECT_TRUE(Copy([&](TfrmCopyOrders& form) { form.cmdOK->Click(); }));
    EXPECT_TRUE(ImmdCopyAct);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
}

TEST_F(CopyDialogs, TheRuleAndBlankLinesAreRefusedAsNoEvent) {
    ShowOnWard(Evershed);
    EXPECT_FALSE(Copy([&](TfrmCopyOrders& form) {
        form.radEvtDelay->SetChecked(true);
        for (int line : {1, 2}) {
            Choose(*form.fraEvntDelayList, line);
            form.cmdOK->Click();
        }
        form.cmdCancel->Click();
    }));
    EXPECT_EQ(BoxTexts(), (Lines{"No Selection Made: Invalid release event selected.",
                                 "No Selection Made: Invalid release event selected."}));
    EXPECT_EQ(CountOf("QBEVNTX1 PUTEVNT"), 0u);
    // the medication dialog refuses them too
    FBoxes.clear();
    EXPECT_FALSE(Med("copied", '\0', [&](TfrmMedCopy& form) {
        form.radDelayed->SetChecked(true);
        Choose(*form.fraEvntDelayList, 1);
        form.cmdOK->Click();
        form.cmdCancel->Click();
    }));
    EXPECT_EQ(BoxTexts(), Lines{"No Selection Made: Invalid release event selected."});
}

TEST_F(CopyDialogs, ANewEventsDefaultDialogAbandonedEndsTheCopyOnTheCurrentView) {
    ShowOnWard(Evershed);
    Lines shown;
    // Event 63 has a default dialog, 506, and it is shown before the patient's event is made.
    // Cancelling it therefore leaves nothing to undo: no PUTEVNT was sent and the store has no
    // row.
    EXPECT_FALSE(Copy([&](TfrmCopyOrders& form) { Delay(form, "63"); },
                      [&](ui::TCustomForm& Form) {
                          shown.push_back(Form.Caption());
                          return ui::mrCancel;
                      }));
    EXPECT_EQ(Sent("QBEVNTX1 GETDLG"), (std::vector<Lines>{{"506"}}));
    ASSERT_EQ(shown.size(), 1u) << "the default dialog is shown modally";
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 0);
    EXPECT_EQ(CountOf("QBEVNTX1 PUTEVNT"), 0u);
    EXPECT_EQ(Store("SELECT count(*) FROM patient_event WHERE dfn = 100008 AND event_ien = 63"), "0");
}

// ---- The orders tab's side

TEST_F(OrderEvents, AnEventThatOccurredWarnsUngroupsItsOrdersAndShowsTheCurrentView) {
    ShowOnWard(Evershed);
    Page().lstSheets->SetItemIndex(1);
    Page().lstSheetsClick();
    ASSERT_EQ(Page().FCurrentView->EventDelay.PtEventIFN, 301);
    // The group name is "Delayed " and the event's name. The name passed to PtEvtCompleted must
    // match it in this form, or the order would not be found as one of the event's.
    Changes->Add(CH_ORD, "8401;1", "Ambulate three times a day", "Delayed Discharge Home", CH_SIGN_YES);
    EXPECT_FALSE(Page().PtEvtCompleted(301, "Discharge Home")) << "not occurred yet";
    EXPECT_TRUE(FBoxes.empty());
    FHost.DataStore().Execute("UPDATE patient_event SET occurred = 1 WHERE ien = 301");
    // while signing: the warning and the regrouping, the tab left as it is
    EXPECT_TRUE(Page().PtEvtCompleted(301, "Discharge Home", true));
    // The order itself stays in the change list and just loses its group. Had it been removed,
    // Locate would give a null pointer here.
    EXPECT_EQ(Changes->Locate(CH_ORD, "8401;1")->GroupName, "");
    EXPECT_EQ(SelectedSheet(), "301");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Warning");
    EXPECT_EQ(FBoxes[0].Text.rfind("The event \"Delayed Discharge Home\"  occurred since you started writing delayed"
                                   " orders.", 0),
              0u)
        << FBoxes[0].Text;
    EXPECT_NE(FBoxes[0].Text.find("The Orders tab will now be refreshed and switched to the Active Orders view."),
              std::string::npos);
    // from the medications tab it points to the orders tab's button
    FBoxes.clear();
    // The event is still marked as occurred, so the call warns again. Nothing remembers that the
    // user has already been told.
    EXPECT_TRUE(Page().PtEvtCompleted(301, "Discharge Home", true, true));
    EXPECT_NE(FBoxes[0].Text.find("click the write delayed orders button on the orders tab"), std::string::npos);
    EXPECT_EQ(FBoxes[0].Text.find("The Orders tab will now be refreshed"), std::string::npos);
    // otherwise the sheets are rebuilt: the occurred event's sheet is gone
    EXPECT_TRUE(Page().PtEvtCompleted(301, "Discharge Home"));
    // The tab's own list spells the current view's ID with the digit zero, while LoadOrderSheetsED
    // gives it with the letter O, so IDs from the two lists cannot be compared directly.
    EXPECT_EQ(SheetIDs(), Lines{"C;0"});
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
}

TEST_F(OrderEvents, EveryWaitingCallerReportsAnEventThatOccurred) {
    // Stored before the window opens, so it is in place when the main window reads the user's tab
    // settings. The last step below depends on the orders tab being the next tab.
    FHost.DataStore().Execute("UPDATE user_chart SET initial_tab = 4, use_last_tab = 0 WHERE user_ien = 1201");
    ShowOnWard(Evershed);
    const std::string warning = "Warning";
    // The order matters. The sheets are rebuilt and selected while the event is still waiting,
    // since an occurred event gets no sheet. It is marked as occurred last, and the boxes are
    // cleared so that index 0 is the warning of the step under test.
    const auto onDischarge = [this] {
        FFrame->SetActiveTab(CT_ORDERS);
        Page().InitOrderSheetsForEvtDelay();
        Page().lstSheets->SetItemIndex(1);
        Page().lstSheetsClick();
        ASSERT_EQ(Page().FCurrentView->EventDelay.PtEventIFN, 301);
        FHost.DataStore().Execute("UPDATE patient_event SET occurred = 1 WHERE ien = 301");
        FBoxes.clear();
    };
    // Reads the outcome and also puts the event back to waiting, so the next onDischarge finds its
    // sheet again. It belongs once after each step. The check for an empty list comes first, so
    // FBoxes[0] is not read when no box was raised.
    const auto reported = [this] {
        const bool warned = !FBoxes.empty() && FBoxes[0].Text.rfind("The event \"Delayed DISCHARGE HOME\"", 0) == 0;
        FHost.DataStore().Execute("UPDATE patient_event SET occurred = 0 WHERE ien = 301");
        return warned && Page().lstSheets->ItemIndex() == 0;
    };
    // the write list: nothing starts
    onDischarge();
    Page().lstWrite->SetItemIndex(0);
    Page().lstWriteClick();
    EXPECT_TRUE(reported()) << "write list";
    EXPECT_EQ(uOrderDialog, nullptr);
    // leaving the sheet
    onDischarge();
    Page().lstSheets->SetItemIndex(0);
    Page().lstSheetsClick();
    EXPECT_TRUE(reported()) << "leaving the sheet";
    // An occurred event is left alone: going away from its sheet sends no request to delete it.
    EXPECT_EQ(CountOf("QBEVNTX1 DELPTEVT"), 0u);
    // File > Review
    onDischarge();
    Changes->Add(CH_ORD, "8401;1", "Ambulate three times a day", "Delayed DISCHARGE HOME", CH_SIGN_YES);
    FFrame->mnuFileReview->OnClick(FFrame->mnuFileReview);
    EXPECT_TRUE(reported()) << "File > Review";
    EXPECT_EQ(Changes->Locate(CH_ORD, "8401;1")->GroupName, "");
    // The pending order is taken out again, so the step that follows starts without changes to
    // sign.
    Changes->Remove(CH_ORD, "8401;1");
    // the main window's next tab, the orders tab
    onDischarge();
    FFrame->DetermineNextTab();
    ASSERT_EQ(NextTab, CT_ORDERS);
    EXPECT_TRUE(reported()) << "next tab";
}

TEST_F(OrderEvents, AnOrderAcceptedAfterItsEventOccurredUngroupsTheEventsPendingOrders) {
    ShowOnWard(Evershed);
    Page().lstSheets->SetItemIndex(1);
    Page().lstSheetsClick();
    ASSERT_EQ(Page().FCurrentView->EventDelay.PtEventIFN, 301);
    Changes->Add(CH_ORD, "8401;1", "Ambulate three times a day", "Delayed DISCHARGE HOME", CH_SIGN_YES);
    FHost.DataStore().Execute("UPDATE patient_event SET occurred = 1 WHERE ien = 301");
    // Set before the dialog is constructed, and the display group and dialog number before
    // SetupDialog, which builds the order from them.
    SetOrderFormIDOnCreate(OD_TEXTONLY);
    auto* dialog = new TfrmODText(FFrame.get());
    dialog->SetDisplayGroup(10);
    dialog->SetDialogIEN(111);
    dialog->SetupDialog(OA_NEW, "");
    dialog->Show();
    dialog->memText->Lines()->SetText("Elevate the left leg on two pillows.");
    dialog->cmdAccept->Click();
    // The accepted order is a new one, but 8401;1, which was already pending under the same event,
    // loses its group too. Accepting is thus one more place where the occurrence is noticed.
    EXPECT_EQ(Changes->Locate(CH_ORD, "8401;1")->GroupName, "");
    dialog->SetAbortOrder(true);
    dialog->Close();
}

TEST_F(OrderEvents, DroppingAnEventsOrdersTakesThoseRecordedUnderItsParent) {
    ShowOnWard(Evershed);
    // Patient event 310 is for event 63 and 311 for event 65, whose parent is 63. That makes 310
    // the parent of 311 in the calls below.
    FHost.DataStore().Execute("INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES"
                              " (310, 100008, 'T', 63, 'TRANSFER TO SURGERY'), (311, 100008, 'T', 65, 'POST-OP')");
    Changes->Add(CH_ORD, "8401;1", "Ambulate", "Delayed Post-op", CH_SIGN_YES);
    Changes->Add(CH_ORD, "8402;1", "Lisinopril", "Delayed Post-op", CH_SIGN_YES);
    Page().FEvtOrderList.Clear();
    // A line holds the patient event's ID and then the order's ID. ChangesUpdate picks lines by
    // the first piece and drops their orders from the change list.
    Page().FEvtOrderList.Add("310^8401;1");
    Page().FEvtOrderList.Add("311^8402;1");
    // Called with the child 311, it takes the lines of 310. The child's own line and its order
    // 8402;1 stay where they are.
    Page().ChangesUpdate("311");
    EXPECT_EQ(Changes->Locate(CH_ORD, "8401;1"), nullptr) << "recorded under the parent's patient event";
    EXPECT_NE(Changes->Locate(CH_ORD, "8402;1"), nullptr);
    EXPECT_EQ(LinesOf(Page().FEvtOrderList), Lines{"311^8402;1"});
    // an event without a parent drops its own
    Page().ChangesUpdate("310");
    EXPECT_EQ(LinesOf(Page().FEvtOrderList), Lines{"311^8402;1"});
    Page().FEvtOrderList.Add("301^8402;1");
    Page().ChangesUpdate("301");
    // Order 8402;1 is now recorded under 301 and 311. Dropping 301 removes the order from the
    // change list, but from FEvtOrderList just the line of 301, so the line of 311 outlives its
    // order.
    EXPECT_EQ(Changes->Locate(CH_ORD, "8402;1"), nullptr);
    EXPECT_EQ(LinesOf(Page().FEvtOrderList), Lines{"311^8402;1"});
}

}  // namespace zelt::test
