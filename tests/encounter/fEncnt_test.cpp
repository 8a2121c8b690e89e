// The provider and location dialog against the demo store: the range label and the tab it
// opens on, what each tab's choice writes into the encounter, the incomplete and future checks
// that keep it open, the location-only form, and the review of unsigned items when the user's
// own provider role changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "EncounterFixture.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "encounter/fEncnt.h"
#include "foundation/QBFn.h"
#include "frame/fFrame.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;

// Shared by the tests below: they go through Run, where a callback plays the user inside the modal
// dialog, and afterwards look at Encounter and at the boxes collected in FBoxes. Values needed
// later are copied into locals, since the dialog itself is reached only inside the callback.
class EncounterDialogTest : public EncounterTest {
protected:
    EncounterDialogTest() { SelectPatient("100001"); }
    // The review test installs a callback that captures its own local variables, so it must not
    // stay installed after the test.
    ~EncounterDialogTest() override { SetReviewChanges({}); }

    // Runs UpdateEncounter; Act works the dialog (it ends with OK or Cancel).
    void Run(const std::function<void(TfrmEncounter&)>& Act, int64_t Filter = NPF_ALL, bool Delayed = false) {
        int shown = 0;
        // The handler has to be in place before UpdateEncounter shows the dialog. Another kind of
        // form would make the reference cast throw, so the wrong window cannot go unnoticed.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            ++shown;
            Act(dynamic_cast<TfrmEncounter&>(Form));
            return ui::mrNone;
        });
        UpdateEncounter(Filter, 0, 0, Delayed);
        // Guards against an Act that never ran: without it, a dialog that failed to open would
        // leave the checks inside the callback unmade.
        EXPECT_EQ(shown, 1);
    }

    // The clinic line of that location, selected as the user's click selects it.
    static void ChooseClinic(TfrmEncounter& D, int Location) {
        for (int i = 0; i < D.lstClinic->Items()->Count(); ++i) {
            // A line's first piece is an id, itself divided by semicolons: its third part is the
            // location and its first letter the kind of visit. An id of the form A;...;21 matches
            // Location 21, while a line with another letter is passed over even at the same
            // location.
            const std::string id = Piece(D.lstClinic->Items()->Strings(i), '^', 1);
            if (Piece(id, ';', 3) == std::to_string(Location) && id[0] == 'A') {
                D.lstClinic->SetItemIndex(i);
                // The handler is called after the index is set, as it takes over the chosen line
                // into the dialog's location and date.
                D.lstClinicClick(D.lstClinic);
                return;
            }
        }
        ADD_FAILURE() << "no appointment at " << Location;
    }

    static void ChooseNewVisit(TfrmEncounter& D, int Location, const std::string& When) {
        // The order matters: changing to the tab can fill in the date and location of the current
        // encounter, so the test's own values are entered after it.
        D.pgeVisit->SetActivePage(D.tabNewVisit);
        D.pgeVisitChange(D.pgeVisit);
        D.calVisitDate->SetText(When);
        // The list is filled from its beginning first, so that SelectByIEN has lines to search; a
        // negative result means the location was not found. The ASSERT leaves only this helper,
        // not the test that called it.
        D.cboNewVisit->InitLongList("");
        ASSERT_GE(D.cboNewVisit->SelectByIEN(Location), 0) << Location;
        D.cboNewVisitChange(D.cboNewVisit);
    }

    void SetUserParam(const std::string& Name, const std::string& Value) {
        // REPLACE lets a test set the same parameter again, as the future limit test does for each
        // of its cases. The values are for user 1201, the one signed on in these tests.
        FHost.DataStore().Execute("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES"
                                  " ('USR.1201', ?1, '1', ?2)",
                                  {Name, Value});
    }
};

}  // namespace

TEST_F(EncounterDialogTest, TheRangeLabelShowsTheUsersDaysAndTheClinicTabOpensWithTheAppointments) {
    std::string caption, label, page, location;
    int count = 0;
    Run([&](TfrmEncounter& D) {
        caption = D.Caption();
        label = D.lblClinic->Caption();
        page = D.pgeVisit->ActivePage()->Caption();
        count = D.lstClinic->Items()->Count();
        location = D.txtLocation->Text();
        EXPECT_TRUE(D.cmdDateRange->Visible());
        EXPECT_FALSE(D.lblInstruct->Visible());
        // The limit is kept as text, which is why a value that is not a number is possible and has
        // a case of its own further down.
        EXPECT_EQ(D.FEncFutureLimit, "2");
        D.cmdCancel->Click();
    });
    EXPECT_EQ(caption, "Provider & Location for Current Activities");
    EXPECT_EQ(label, "Clinic Appointments / Visits  (T-30 thru T+1)");
    EXPECT_EQ(page, "Clinic Appointments");
    EXPECT_GE(count, 3);   // two appointments and the admission
    EXPECT_EQ(location, "< Select a location from the tabs below.... >");
    // Cancel has stored nothing: the location is still 0.
    EXPECT_EQ(Encounter->Location(), 0);

    // The two pieces are the days back and the days ahead. With 0 for both, the label drops the
    // offsets and says T on either side, where it said T-30 and T+1 before.
    SetUserParam("QBWTPD1 ENC RANGE", "0^0");
    Run([&](TfrmEncounter& D) {
        label = D.lblClinic->Caption();
        D.cmdCancel->Click();
    });
    EXPECT_EQ(label, "Clinic Appointments / Visits  (T thru T)");
}

TEST_F(EncounterDialogTest, APatientWithoutAppointmentsOpensOnNewVisit) {
    // An empty reply stands for a patient with nothing to list; the dialog then goes to the New
    // Visit tab, where the date range button is hidden.
    FHost.On("QBWCV VST", [](const Request&) { return Reply::Lines({}); });
    std::string page;
    bool dateRange = true;
    Run([&](TfrmEncounter& D) {
        page = D.pgeVisit->ActivePage()->Caption();
        dateRange = D.cmdDateRange->Visible();
        EXPECT_EQ(D.calVisitDate->Text(), "NOW");
        D.cmdCancel->Click();
    });
    EXPECT_EQ(page, "New Visit");
    EXPECT_FALSE(dateRange);
}

TEST_F(EncounterDialogTest, EachTabsChoiceSetsLocationDateCategoryAndStandAlone) {
    double when = 0;
    Run([&](TfrmEncounter& D) {
        ChooseClinic(D, 21);
        // The appointment's time depends on the day the test runs, so it is taken from the dialog
        // and compared with what OK stored.
        when = D.FDateTime;
        EXPECT_EQ(D.txtLocation->Text(), "Primary Care Blue  " + FormatWQDateTime("mmm dd,yy hh:nn", when));
        D.cmdOK->Click();
    });
    EXPECT_EQ(FBoxes, std::vector<std::string>{});
    EXPECT_EQ(Encounter->Location(), 21);
    EXPECT_DOUBLE_EQ(Encounter->DateTime(), when);
    EXPECT_EQ(Encounter->VisitCategory(), 'A');
    EXPECT_FALSE(Encounter->StandAlone());

    Run([&](TfrmEncounter& D) {
        D.pgeVisit->SetActivePage(D.tabAdmit);
        D.pgeVisitChange(D.pgeVisit);
        ASSERT_GE(D.lstAdmit->Items()->Count(), 1);
        D.lstAdmit->SetItemIndex(0);
        // An admission gives location 11 and category H below, in place of the A that the clinic
        // line gave.
        D.lstAdmitClick(D.lstAdmit);
        EXPECT_EQ(D.txtLocation->Text(), "3 NORTH MEDICINE");
        D.cmdOK->Click();
    });
    EXPECT_EQ(Encounter->Location(), 11);
    EXPECT_EQ(Encounter->VisitCategory(), 'H');
    EXPECT_FALSE(Encounter->StandAlone());

    // a new visit of an inpatient elsewhere: the host's category; historical: "E"
    Run([&](TfrmEncounter& D) {
        ChooseNewVisit(D, 22, "NOW");
        // The category is already settled when the location is chosen, before OK is pressed.
        EXPECT_EQ(D.FVisitCategory, 'I');
        D.cmdOK->Click();
    });
    EXPECT_EQ(Encounter->Location(), 22);
    EXPECT_EQ(Encounter->VisitCategory(), 'I');
    EXPECT_FALSE(Encounter->StandAlone());
    Run([&](TfrmEncounter& D) {
        ChooseNewVisit(D, 24, "T-400@10:00");
        // The historical box decides the category: E is stored although the patient is an
        // inpatient, and the visit is not stand-alone.
        D.ckbHistorical->SetChecked(true);
        D.cmdOK->Click();
    });
    EXPECT_EQ(Encounter->Location(), 24);
    EXPECT_EQ(Encounter->VisitCategory(), 'E');
    EXPECT_FALSE(Encounter->StandAlone());

    SelectPatient("100002");   // an outpatient: an ambulatory, stand-alone visit
    Run([&](TfrmEncounter& D) {
        ChooseNewVisit(D, 24, "T@09:15");
        D.cmdOK->Click();
    });
    EXPECT_EQ(Encounter->VisitCategory(), 'A');
    EXPECT_TRUE(Encounter->StandAlone());
    EXPECT_EQ(FormatWQDateTime("hh:nn", Encounter->DateTime()), "09:15");
}

TEST_F(EncounterDialogTest, IncompleteChoicesAreRefusedAndKeepTheDialogOpen) {
    // Starts as true, so the false expected below must have come from the dialog.
    bool okPressed = true;
    Run([&](TfrmEncounter& D) {
        // All three attempts happen in one open dialog: a refused OK leaves it open, so the next
        // choice builds on the last.
        D.cmdOK->Click();   // nothing chosen
        okPressed = D.OKPressed;
        // T alone gives a date and no time, which clears two of the three complaints; NOW brings
        // the time as well and is accepted.
        ChooseNewVisit(D, 24, "T");   // a date without a time
        D.cmdOK->Click();
        EXPECT_FALSE(D.OKPressed);
        D.calVisitDate->SetText("NOW");
        D.cmdOK->Click();
        EXPECT_TRUE(D.OKPressed);
    });
    EXPECT_FALSE(okPressed);
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0],
              "Incomplete Encounter Information: A visit location has not been selected.\r\n"
              "A valid date/time has not been entered.\r\nA valid time has not been entered.");
    // Each complaint after the first brings its own line break in front, so when only the time is
    // missing the text begins with one.
    EXPECT_EQ(FBoxes[1], "Incomplete Encounter Information: \r\nA valid time has not been entered.");
    EXPECT_EQ(Encounter->Location(), 24);
}

TEST_F(EncounterDialogTest, AnEventDelayedOrderPassesWithoutALocation) {
    bool okPressed = false;
    Run([&](TfrmEncounter& D) {
        // The same click on an untouched dialog is refused in the test above; here the delayed
        // flag lets it through without a message.
        D.cmdOK->Click();
        okPressed = D.OKPressed;
    }, NPF_PROVIDER, true);
    EXPECT_TRUE(okPressed);
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(EncounterDialogTest, AVisitBeyondTheFutureLimitIsQuestioned) {
    struct Case {
        std::string limit;
        // The visit lies three days ahead: 3 is beyond a limit of 2 and is asked about, but within
        // 5 and is not. A limit that is no number does not switch the question off.
        bool asked;
    } cases[] = {{"2", true}, {"5", false}, {"x", true}};
    for (const Case& c : cases) {
        SetUserParam("QBWTPD1 ENC FUTURE", c.limit);
        FBoxes.clear();
        // The first answer is No, which must keep the dialog open. The callback then changes the
        // answer to Yes and presses OK again, so a questioned visit gives two boxes and an
        // unquestioned one none.
        FBoxAnswer = ui::IDNO;
        bool stayed = false;
        Run([&](TfrmEncounter& D) {
            ChooseNewVisit(D, 24, "T+3@10:00");
            D.cmdOK->Click();
            stayed = !D.OKPressed;
            if (stayed) {
                FBoxAnswer = ui::IDYES;
                D.cmdOK->Click();
            }
        });
        EXPECT_EQ(stayed, c.asked) << c.limit;
        EXPECT_EQ(FBoxes.size(), c.asked ? 2u : 0u) << c.limit;
        if (c.asked) {
            EXPECT_EQ(FBoxes[0], "Visit Is In Future: You have selected a visit with a date in the future.  Are you sure?");
        }
        EXPECT_EQ(Encounter->Location(), 24);
    }
}

TEST_F(EncounterDialogTest, TheLocationOnlyFormLeavesTheProviderAlone) {
    // Set to a provider other than the signed-on user, so that a change made by the form would
    // show afterwards.
    Encounter->SetProvider(1212);
    std::string caption;
    bool providerShown = true, instructShown = false;
    int height = 0, fullHeight = 0;
    // Opened once in full and cancelled, to get a height to compare with; the location-only form
    // is 85 lower, as it does without the provider part.
    Run([&](TfrmEncounter& D) { fullHeight = D.ClientHeight(); D.cmdCancel->Click(); });
    Run([&](TfrmEncounter& D) {
        caption = D.Caption();
        providerShown = D.cboPtProvider->Visible();
        instructShown = D.lblInstruct->Visible();
        height = D.ClientHeight();
        ChooseClinic(D, 21);
        D.cmdOK->Click();
    }, NPF_SUPPRESS);
    EXPECT_EQ(caption, "Location for Current Activities");
    EXPECT_FALSE(providerShown);
    EXPECT_TRUE(instructShown);
    EXPECT_EQ(height, fullHeight - 85);
    EXPECT_EQ(Encounter->Provider(), 1212);
    EXPECT_EQ(Encounter->Location(), 21);
}

TEST_F(EncounterDialogTest, TheReviewRunsWhenTheSignedOnUserBecomesOrStopsBeingTheProvider) {
    int reviews = 0;
    bool allow = true;
    // The callback holds allow and reviews by reference, so the test can change the answer and
    // restart the count without installing it again.
    SetReviewChanges([&](bool TimedOut, bool IsEvtChange) {
        EXPECT_FALSE(TimedOut);
        EXPECT_FALSE(IsEvtChange);
        ++reviews;
        return allow;
    });
    auto choose = [&](int64_t Provider) {
        Run([&](TfrmEncounter& D) {
            // The provider may already be in the list; only if not is the list loaded and searched
            // again.
            if (D.cboPtProvider->SelectByIEN(Provider) < 0) {
                D.cboPtProvider->InitLongList("");
                ASSERT_GE(D.cboPtProvider->SelectByIEN(Provider), 0) << Provider;
            }
            ChooseClinic(D, 21);
            D.cmdOK->Click();
        });
    };
    struct Case {
        int64_t from, to;
        // User 1201 is signed on. A review is due when exactly one of the two providers is that
        // user: 1201 to 1212 and 1212 to 1201 qualify, but 1212 to 1210 does not involve the user
        // and 1201 to 1201 changes nothing.
        bool review;
    } cases[] = {{1201, 1212, true}, {1212, 1201, true}, {1212, 1210, false}, {1201, 1201, false}};
    for (const Case& c : cases) {
        Encounter->SetProvider(c.from);
        reviews = 0;
        choose(c.to);
        EXPECT_EQ(reviews, c.review ? 1 : 0) << c.from << " -> " << c.to;
        EXPECT_EQ(Encounter->Provider(), c.to);
    }
    // a refused review stores nothing
    allow = false;
    Encounter->SetProvider(1201);
    // Cleared because the runs above stored 21; a 0 afterwards shows that the refused review held
    // back the location as well as the provider.
    Encounter->SetLocation(0);
    choose(1212);
    EXPECT_EQ(Encounter->Provider(), 1201);
    EXPECT_EQ(Encounter->Location(), 0);
    // while a controlled-substance signing holds the review back, none runs
    DEAContext = true;
    // An unsigned order is waiting, so there is something a review could have shown.
    Changes->Add(CH_ORD, "9001;1", "a controlled-substance order", "", CH_SIGN_YES);
    reviews = 0;
    choose(1212);
    EXPECT_EQ(reviews, 0);
    // allow is still false, so a review would have kept 1201; the stored 1212 confirms that none
    // was asked. Both flags are down again after the dialog.
    EXPECT_EQ(Encounter->Provider(), 1212);
    EXPECT_FALSE(DEAContext);
    EXPECT_FALSE(DelayReviewChanges);
}

TEST_F(EncounterDialogTest, TheDialogIsSavedAsAPicture) {
    const std::string file = (std::filesystem::current_path() / "encounter-dialog.png").string();
    // An earlier picture is removed, so the check at the end proves that this run wrote one.
    std::filesystem::remove(file);
    Encounter->SetProvider(1201);
    Run([&](TfrmEncounter& D) {
        ChooseClinic(D, 21);
        // Taken inside the callback, while the dialog is up and its clinic line chosen.
        EXPECT_TRUE(ui::test::SaveScreenshot(&D, file));
        D.cmdCancel->Click();
    });
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(EncounterDialogTest, TheNewVisitTabStartsAtTheEncountersLocationAndTime) {
    Encounter->SetLocation(24);
    // The digits after the decimal point are the time of day as hours and minutes: .093 reads as
    // 0930, so this is yesterday at 09:30.
    Encounter->SetDateTime(WQDateTimeOffsetBy(WQToday(), -1) + 0.093);
    Encounter->SetVisitCategory('A');
    std::string dateText;
    int64_t selected = 0;
    int location = 0;
    Run([&](TfrmEncounter& D) {
        D.pgeVisit->SetActivePage(D.tabNewVisit);
        D.pgeVisitChange(D.pgeVisit);
        dateText = D.calVisitDate->Text();
        selected = D.cboNewVisit->ItemIEN();
        // Read before Cancel and apart from the list's selection: the list may show 24 while the
        // dialog's own field holds something else, so both are checked.
        location = D.FLocation;
        D.cmdCancel->Click();
    });
    EXPECT_EQ(selected, 24);
    EXPECT_EQ(location, 24);   // setting the date box is not taken as the user's choice
    EXPECT_NE(dateText, "NOW");
    EXPECT_NE(dateText.find("09:30"), std::string::npos) << dateText;
}

}  // namespace zelt::test

namespace zelt::test {

// The physician who is already the provider, with a visit chosen before: Return in the shown
// dialog, as the window system delivers it, presses OK and closes it with the choice kept.
TEST_F(EncounterDialogTest, ReturnInTheShownDialogAcceptsForTheProviderAlreadyChosen) {
    // Provider, location and time are set beforehand, so the dialog opens complete and OK has
    // nothing to complain about.
    Encounter->SetProvider(1201);
    Encounter->SetLocation(24);
    Encounter->SetDateTime(WQDateTimeOffsetBy(WQToday(), -1) + 0.093);
    Encounter->SetVisitCategory('A');
    bool closed = false;
    std::string focused;
    Run([&](TfrmEncounter& D) {
        // The key goes to the control that has the focus, so the window is first reported active
        // and the waiting messages are handled.
        ui::test::ReportWindowActivated(&D);
        ui::Application->ProcessMessages();
        ui::TWinControl* focus = ui::test::KeyboardFocusControl();
        // The name is kept for the failure message, which then tells where the key went; there may
        // be no focused control.
        focused = focus ? focus->Name() : "(none)";
        ui::test::PressKeyInWindow(&D, ui::VK_RETURN);
        // Waits up to two seconds for either sign of closing, a modal result or a hidden form. If
        // neither comes, Cancel ends the dialog so the test can fail without hanging.
        closed = ui::test::WaitFor([&] { return D.ModalResult() != ui::mrNone || !D.Visible(); }, 2000);
        if (!closed) D.cmdCancel->Click();
    });
    EXPECT_TRUE(closed) << "focus was on " << focused;
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(Encounter->Provider(), 1201);
    EXPECT_EQ(Encounter->Location(), 24);
}

}  // namespace zelt::test

namespace zelt::test {

// While the dialog is open the historical box's hint stays up 30 seconds; every hint still goes
// to the handler installed before, which is back once the dialog has gone.
TEST_F(EncounterDialogTest, TheHistoricalBoxsHintStaysUpLongerAndOtherHintsPassToTheHandlerBefore) {
    std::vector<std::string> before;
    // The earlier handler leaves two traces: the control's name in before, and a mark on the text
    // that shows its change reached the caller.
    ui::TShowHintEvent earlier = [&](std::string& HintStr, bool&, ui::THintInfo& Info) {
        before.push_back(Info.HintControl ? Info.HintControl->Name() : "");
        HintStr += " (seen)";
    };
    ui::Application->OnShowHint = earlier;
    // Clears the handler however the test ends, since it refers to the local list. It is declared
    // after that list and so runs before the list goes.
    rtl::TScopeExit restore([] { ui::Application->OnShowHint = nullptr; });
    ui::THintInfo historical, date;
    bool historicalShown = false, dateShown = false;
    Run([&](TfrmEncounter& D) {
        historicalShown = ui::Application->HintFor(D.ckbHistorical, {10, 10}, historical);
        // The date box gets a hint of its own, to have a second control for which the dialog
        // leaves the timing alone.
        D.calVisitDate->SetHint("When the visit was");
        D.calVisitDate->SetShowHint(true);
        dateShown = ui::Application->HintFor(D.calVisitDate, {10, 10}, date);
        D.cmdCancel->Click();
    });
    ASSERT_TRUE(historicalShown);
    EXPECT_EQ(historical.HideTimeout, 30000);
    // A search that may only match at position 0 tests how the text begins; the mark added by the
    // earlier handler comes after it.
    EXPECT_EQ(historical.HintStr.rfind("A historical visit or encounter is a visit", 0), 0u) << historical.HintStr;
    EXPECT_NE(historical.HintStr.find(" (seen)"), std::string::npos);
    ASSERT_TRUE(dateShown);
    // The ordinary pause applies here, so the 30 seconds belong to the historical box alone.
    EXPECT_EQ(date.HideTimeout, ui::Application->HintHidePause());
    EXPECT_EQ(date.HintStr, "When the visit was (seen)");
    // Both hints reached the earlier handler, once each and in the order asked for.
    EXPECT_EQ(before, (std::vector<std::string>{"ckbHistorical", "calVisitDate"}));
    // the dialog has gone: the handler before is back
    ASSERT_TRUE(ui::Application->OnShowHint);
    std::string text = "x";
    bool can = true;
    ui::THintInfo info;
    // Called directly, with no dialog open: the text gains one mark, so the handler is in place
    // and runs once. This call adds to before as well, which is why the list is compared earlier.
    ui::Application->OnShowHint(text, can, info);
    EXPECT_EQ(text, "x (seen)");
}

}  // namespace zelt::test
