// The option pages the Options dialog opens: the cover sheet's date ranges and reminders, the
// surrogate and the other parameters, against the demo store through the modal and message
// handlers.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "options/fOptions.h"
#include "options/fOptionsCombinations.h"
#include "options/fOptionsDays.h"
#include "options/fOptionsLists.h"
#include "options/fOptionsNewList.h"
#include "options/fOptionsOther.h"
#include "options/fOptionsPatientSelection.h"
#include "options/fOptionsReminders.h"
#include "options/fOptionsSurrogate.h"
#include "options/fOptionsTeams.h"
#include "options/uOptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/rReminders.h"
#include "session/rCore.h"
#include "surgery/rSurgery.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// ---- Accelerators

// The pages whose buttons carry marks: OK and Cancel reach their buttons, and no two captions of a
// page share a letter. "Patient Selection Defaults" leaves its OK and Cancel unmarked, its list
// sources holding C and O; two of those sources share W as their captions are given.
TEST_F(OptionsTest, EachPagesAcceleratorsAreItsOwn) {
    // Make builds a new form for each row, so nothing carries over between pages. Marked chooses
    // which captions are expected to hold O and C. Shared is the exact list of clashing letters
    // the page may have, and an empty one allows no clash.
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<ui::TForm>()> Make;
        bool Marked;
        std::vector<std::string> Shared;
    };
    const Case cases[] = {
        {"date ranges", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsDays(nullptr)); }, true, {}},
        {"reminders", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsReminders(nullptr)); }, true, {}},
        {"patient selection", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsPatientSelection(nullptr)); }, false, {}},
    };
    // the others keep the captions they are given; where those share a letter (the lists page's
    // source and visibility items), the letters are listed
    struct Other {
        const char* Name;
        std::function<std::unique_ptr<ui::TForm>()> Make;
        std::vector<std::string> Shared;
    };
    // An entry of Shared is the letter followed by its captions with the marks left in, so "A:
    // P&atient, &All ZELT users" says that Alt+A reaches two items. Rewording one of those
    // captions means changing the entry here too.
    const Other others[] = {
        {"options", [] { return std::unique_ptr<ui::TForm>(new TfrmOptions(nullptr)); }, {}},
        {"personal lists", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsLists(nullptr)); },
         {"A: P&atient, &All ZELT users"}},
        {"teams", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsTeams(nullptr)); }, {}},
        {"combinations", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsCombinations(nullptr)); }, {}},
        {"new list", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsNewList(nullptr)); }, {}},
        {"other parameters", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsOther(nullptr)); }, {}},
        {"surrogate", [] { return std::unique_ptr<ui::TForm>(new TfrmOptionsSurrogate(nullptr)); }, {}},
    };
    for (const Other& o : others) {
        SCOPED_TRACE(o.Name);
        std::unique_ptr<ui::TForm> form = o.Make();
        EXPECT_EQ(ui::test::SharedAccelerators(form.get()), o.Shared);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<ui::TForm> form = c.Make();
        EXPECT_EQ(ui::test::SharedAccelerators(form.get()), c.Shared);
        const auto letters = ui::test::Accelerators(form.get());
        // A letter that no caption marks gives an empty vector, so a lost accelerator shows up as
        // a failed comparison and the end iterator is never read.
        auto carriers = [&](char Letter) {
            auto it = letters.find(Letter);
            return it == letters.end() ? std::vector<std::string>{} : it->second;
        };
        // The whole vector is compared, so the check fails both when the button loses its mark and
        // when a second caption takes the same letter.
        if (c.Marked) {
            EXPECT_EQ(carriers('O'), std::vector<std::string>{"&OK"});
            EXPECT_EQ(carriers('C'), std::vector<std::string>{"&Cancel"});
        } else {
            EXPECT_EQ(carriers('C'), std::vector<std::string>{"&Clinic"});
            EXPECT_EQ(carriers('O'), std::vector<std::string>{"C&ombination"});
        }
    }
}

// ---- Date Range Defaults on Cover Sheet

class DaysPage : public OptionsTest {
protected:
    // The rows must be in the store before a form is built, as the tests expect the boxes filled
    // straight after construction. '7^3' is the inpatient and then the outpatient days, and
    // 'T-10^T+45' is the start and then the stop of the visits.
    DaysPage() {
        FHost.DataStore().Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                                  " ('USR.1201', 'QBWTPP COVER LAB DAYS', '1', '7^3'),"
                                  " ('USR.1201', 'QBWTPP COVER VISIT RANGE', '1', 'T-10^T+45')");
    }
    // What a user's typing leaves: the text, the hint and the typed flag.
    static void Type(TfrmOptionsDays& Form, ui::TEdit* Box, const std::string& Text) {
        // The box decides which typed flag is set: txtVisitStart sets FStartEntered, and any other
        // box sets FStopEntered, so pass only the two visit boxes.
        Box->SetText(Text);
        Box->SetHint(Text);
        (Box == Form.txtVisitStart ? Form.FStartEntered : Form.FStopEntered) = true;
    }
};

TEST_F(DaysPage, OpensWithTheUsersDaysAndSendsThemBack) {
    TfrmOptionsDays form(nullptr);
    EXPECT_EQ(form.Caption(), "Date Range Defaults on Cover Sheet");
    EXPECT_EQ(form.txtLabInpatient->Text(), "7");
    EXPECT_EQ(form.txtLabOutpatient->Text(), "3");
    EXPECT_EQ(form.txtVisitStart->Text(), "Today - 10");
    EXPECT_EQ(form.txtVisitStop->Text(), "Today + 45");
    EXPECT_EQ(form.txtLabText->Text(),
              "Lab results will be displayed on the cover sheet back 7 days for inpatients and 3 days for outpatients.");
    EXPECT_EQ(form.txtVisitText->Text(),
              "Appointments and visits will be displayed on the cover sheet from Today - 10 days to Today + 45 days.");
    form.btnOK->Click();
    // The stored T-10 and T+45 go out as the bare offsets -10 and 45 after the two lab values. The
    // host writes them back in the T form, so an unchanged OK leaves the parameter as it was.
    EXPECT_EQ(OnlyLiteral("QBWTPD1 PUTCSRNG"), "7^3^-10^45^");
    EXPECT_EQ(Param("USR.1201", "QBWTPP COVER VISIT RANGE"), "T-10^T+45");
}

// The user's own 7, 3, -10 and 45 are replaced in the boxes by 2, 30, -30 and 30. The two buttons
// fill separate pairs, so both are clicked before OK sends all four values in one call.
TEST_F(DaysPage, UseDefaultsShowsTheSitesValues) {
    TfrmOptionsDays form(nullptr);
    form.btnLabDefaults->Click();
    form.btnVisitDefaults->Click();
    EXPECT_EQ(form.txtLabInpatient->Text(), "2");
    EXPECT_EQ(form.txtLabOutpatient->Text(), "30");
    EXPECT_EQ(form.txtVisitStart->Text(), "Today - 30");
    EXPECT_EQ(form.txtVisitStop->Text(), "Today + 30");
    form.btnOK->Click();
    EXPECT_EQ(OnlyLiteral("QBWTPD1 PUTCSRNG"), "2^30^-30^30^");
}

// The upper limit acts as soon as the text changes, while leading zeros and an empty box are put
// right only when LabExit runs: 1000 becomes 999 at once, but "007" becomes 7 and "" becomes 0 on
// leaving.
TEST_F(DaysPage, ALabEntryAbove999IsCut) {
    TfrmOptionsDays form(nullptr);
    form.txtLabInpatient->SetText("1000");
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Warning: Number must be < 999"});
    EXPECT_EQ(form.txtLabInpatient->Text(), "999");
    // The tag holds the accepted number beside the text, so it has to be cut to the limit as well.
    EXPECT_EQ(form.txtLabInpatient->Tag(), 999);
    EXPECT_EQ(FBeeps, 1);
    form.txtLabOutpatient->SetText("007");
    form.LabExit(form.txtLabOutpatient);
    EXPECT_EQ(form.txtLabOutpatient->Text(), "7");
    form.txtLabOutpatient->SetText("");
    form.LabExit(form.txtLabOutpatient);
    EXPECT_EQ(form.txtLabOutpatient->Text(), "0");
}

TEST_F(DaysPage, VisitBoxesStepAndLeave) {
    // A row gives the text typed, what is done next, the text then shown and the number of
    // warnings. T-3W is 3 times 7 days back, so leaving the box shows Today - 21 and one step up
    // shows Today - 20. Rows that fall back to a previous value rest on the fixture's -10 and +45.
    struct Case {
        bool start;
        const char* typed;
        int step;  // 0: leave the box
        const char* shown;
        size_t boxes;
    } cases[] = {
        {true, "T-3W", 0, "Today - 21", 0},
        {true, "T-3W", 1, "Today - 20", 0},
        {false, "T+5", -1, "Today + 4", 0},
        {true, "T+1001", 1, "Today - 9", 1},    // warned, then the previous value steps up
        {false, "T+1001", 1, "Today + 45", 1},  // warned, the previous value stays
        {true, "", 0, "Today", 0},
        {true, "soon", 1, "Today - 10", 1},     // "Start Date entry was invalid"
        {false, "soon", -1, "Today + 45", 1},
    };
    // Each row gets its own form, so the previous value is again the stored one and not the result
    // of the row before. FBoxes gathers over the whole test and is emptied to count one row's
    // warnings.
    for (const Case& c : cases) {
        TfrmOptionsDays form(nullptr);
        FBoxes.clear();
        ui::TEdit* box = c.start ? form.txtVisitStart : form.txtVisitStop;
        Type(form, box, c.typed);
        if (c.step == 0) form.VisitExit(box);
        else form.VisitStep(box, c.step);
        EXPECT_EQ(box->Text(), c.shown) << c.typed << " " << c.step;
        EXPECT_EQ(FBoxes.size(), c.boxes) << c.typed << " " << c.step;
    }
    // The table only counts warnings, so the invalid start is run once more to check the wording.
    TfrmOptionsDays form(nullptr);
    Type(form, form.txtVisitStart, "soon");
    form.VisitStep(form.txtVisitStart, 1);
    EXPECT_EQ(FBoxes.back(), "Warning: Start Date entry was invalid");
}

// The word "days" follows an offset only: a start of T is written as "Today", while T+30 becomes
// "Today + 30 days".
TEST_F(DaysPage, TheVisitSummaryWritesTodayWithoutDays) {
    TfrmOptionsDays form(nullptr);
    Type(form, form.txtVisitStart, "T");
    form.VisitExit(form.txtVisitStart);
    Type(form, form.txtVisitStop, "T+30");
    form.VisitExit(form.txtVisitStop);
    EXPECT_EQ(form.txtVisitText->Text(),
              "Appointments and visits will be displayed on the cover sheet from Today to Today + 30 days.");
}

// ---- Clinical Reminders on Cover Sheet

class RemindersPage : public OptionsTest {
protected:
    // The reminder's name is the third piece of a list row, which is why the order tests compare
    // names and not whole rows.
    static std::vector<std::string> Names(TQBListBox* List) {
        std::vector<std::string> names;
        for (int i = 0; i < List->Items()->Count(); ++i) names.push_back(Piece(List->Items()->Strings(i), '^', 3));
        return names;
    }
};

// Compared as text, "10" would come before "2" and put 608 in the middle; as numbers the order is
// 1, 2, 10. OK numbers the rows afresh from 1, so 608 is sent at 3 and its old position 10 is not
// kept.
TEST_F(RemindersPage, PositionsAreOrderedAsNumbersAndOKKeepsThatOrder) {
    TfrmOptionsReminders form(nullptr);  // the site's list: 601 at 1, 604 at 2, 608 at 10
    EXPECT_EQ(Names(form.lstDisplayed),
              (std::vector<std::string>{"Influenza Immunization", "Tobacco Use Screen", "Blood Pressure Check"}));
    EXPECT_EQ(Names(form.lstNotDisplayed).front(), "Advance Directive Discussion");
    form.btnOK->Click();
    EXPECT_EQ(OnlyList("QBWTPP SETREM"), (std::vector<std::string>{"1^601", "2^604", "3^608"}));
}

TEST_F(RemindersPage, ButtonsFollowTheSelectionAndTheSortChoice) {
    TfrmOptionsReminders form(nullptr);
    for (ui::TButton* b : {form.btnUp, form.btnDown, form.btnDelete, form.btnAdd}) EXPECT_FALSE(b->Enabled()) << b->Caption();
    form.lstDisplayed->SetSelected(0, true);
    form.CheckEnable();
    EXPECT_FALSE(form.btnUp->Enabled());
    EXPECT_TRUE(form.btnDown->Enabled());
    EXPECT_TRUE(form.btnDelete->Enabled());
    // Choice 1 orders the list by name. Up and Down would have no meaning there, so both stay off
    // even for the middle row, which could move either way in position order. Choice 0 brings the
    // position order back.
    form.radSort->SetItemIndex(1);
    EXPECT_EQ(Names(form.lstDisplayed),
              (std::vector<std::string>{"Blood Pressure Check", "Influenza Immunization", "Tobacco Use Screen"}));
    form.lstDisplayed->SetSelected(1, true);
    form.CheckEnable();
    EXPECT_FALSE(form.btnUp->Enabled());
    EXPECT_FALSE(form.btnDown->Enabled());
    form.radSort->SetItemIndex(0);
    EXPECT_EQ(Names(form.lstDisplayed).front(), "Influenza Immunization");
}

TEST_F(RemindersPage, MovesUpDownOutAndIn) {
    TfrmOptionsReminders form(nullptr);
    // Row 2 is Blood Pressure Check. The selection travels with the moved row, so the Down and
    // Delete clicks that follow act on the same reminder without choosing it again.
    form.lstDisplayed->SetSelected(2, true);
    form.btnUp->Click();
    EXPECT_EQ(Names(form.lstDisplayed),
              (std::vector<std::string>{"Influenza Immunization", "Blood Pressure Check", "Tobacco Use Screen"}));
    EXPECT_TRUE(form.lstDisplayed->Selected(1));
    form.btnDown->Click();
    EXPECT_EQ(Names(form.lstDisplayed).back(), "Blood Pressure Check");
    form.btnDelete->Click();  // out, and the row at the same place is chosen
    EXPECT_EQ(Names(form.lstDisplayed), (std::vector<std::string>{"Influenza Immunization", "Tobacco Use Screen"}));
    EXPECT_TRUE(form.lstDisplayed->Selected(1));
    EXPECT_EQ(Names(form.lstNotDisplayed)[1], "Blood Pressure Check");  // kept sorted
    form.lstNotDisplayed->SetSelected(0, true);  // Advance Directive Discussion
    form.btnAdd->Click();
    EXPECT_EQ(Names(form.lstDisplayed).back(), "Advance Directive Discussion");
    form.btnOK->Click();
    // 608 was taken out and 609 was added at the end, so 609 gets position 3 and the numbers have
    // no gap.
    EXPECT_EQ(OnlyList("QBWTPP SETREM"), (std::vector<std::string>{"1^601", "2^604", "3^609"}));
}

// With nothing left to list, OK still makes the call and passes an empty list; leaving the call
// out would not tell the host that the reminders were removed.
TEST_F(RemindersPage, RemovingEveryReminderSendsAnEmptyList) {
    TfrmOptionsReminders form(nullptr);
    for (int i = 0; i < 3; ++i) form.lstDisplayed->SetSelected(i, true);
    form.btnDelete->Click();
    EXPECT_EQ(form.lstDisplayed->Items()->Count(), 0);
    form.btnOK->Click();
    EXPECT_EQ(OnlyList("QBWTPP SETREM"), std::vector<std::string>{});
}

TEST_F(RemindersPage, TheNewCoverSheetListOpensTheEditorInstead) {
    std::vector<std::string> forms;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        forms.push_back(form.Name());
        return ui::mrCancel;
    });
    int action = 5;
    // The site's setting is remembered between calls. It is cleared here so that an answer from an
    // earlier test cannot decide which dialog opens.
    ResetReminderCallCaches();
    DialogOptionsReminders(-1, -1, 8, action);  // the demo site has the new list on
    EXPECT_EQ(action, 0);
    FHost.DataStore().Execute(
        "UPDATE parameter SET value = '0' WHERE entity = 'SYS' AND name = 'QBQQKY NEW COVER SHEET ACTIVE'");
    // Without this reset the second opening would still use the remembered setting and not the '0'
    // just stored. The reset after it keeps that '0' from reaching later tests.
    ResetReminderCallCaches();
    DialogOptionsReminders(-1, -1, 8, action);
    ResetReminderCallCaches();
    EXPECT_EQ(forms, (std::vector<std::string>{"frmRemCoverSheet", "frmOptionsReminders"}));
}

// ---- Surrogate for Notifications

class SurrogatePage : public OptionsTest {
protected:
    // Runs the dialog with info, Steps acting on the form before it is closed as they return.
    std::string Run(const std::string& Info, std::function<ui::TModalResult(TfrmOptionsSurrogate&)> Steps) {
        // One handler serves every dialog opened during the run. The surrogate page goes to Steps,
        // with FormShow called by hand first; a dialog opened from within it goes to FRange, or is
        // cancelled when a test has set none.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            if (auto* page = dynamic_cast<TfrmOptionsSurrogate*>(&form)) {
                page->FormShow();
                return Steps(*page);
            }
            return FRange ? FRange(form) : ui::mrCancel;
        });
        // DialogOptionsSurrogate changes the string it is given, so a copy goes in and the changed
        // copy is what the tests check.
        std::string info = Info;
        DialogOptionsSurrogate(-1, -1, 8, info);
        return info;
    }
    // The list is first loaded around the name so that the entry can be found by its number. A
    // failed ASSERT leaves only this helper, not the test that called it, and it needs the void
    // return type.
    void Choose(TfrmOptionsSurrogate& Form, const std::string& Name, int64_t Ien) {
        Form.cboSurrogate->InitLongList(Name);
        ASSERT_GE(Form.cboSurrogate->SelectByIEN(Ien), 0) << Name;
        Form.cboSurrogateChange();
    }
    // Set this before calling Run. It usually captures the test's locals by reference, so it must
    // not be called after the test body ends.
    std::function<ui::TModalResult(ui::TCustomForm&)> FRange;  // the date-range dialog
};

// The captions and button states are copied out while the form is open and checked once Run has
// returned. "0^^^" comes back as "0^^-1^-1^": no name, and -1 for each date that was not given.
TEST_F(SurrogatePage, NoSurrogateAndCancelGiveBackWhatCameIn) {
    std::string start, stop, shown;
    bool range = true, remove = true;
    const std::string info = Run("0^^^", [&](TfrmOptionsSurrogate& form) {
        shown = form.lblSurrogateText->Caption();
        start = form.lblStart->Caption();
        stop = form.lblStop->Caption();
        range = form.btnSurrogateDateRange->Enabled();
        remove = form.btnRemove->Enabled();
        return ui::mrCancel;
    });
    EXPECT_EQ(shown, "<no surrogate designated>");
    EXPECT_EQ(start, "from: <now>");
    EXPECT_EQ(stop, "until: <changed>");
    EXPECT_FALSE(range);
    EXPECT_FALSE(remove);
    EXPECT_EQ(info, "0^^-1^-1^");
    EXPECT_TRUE(CallsOf("QBWTPP SAVESURR").empty());
}

TEST_F(SurrogatePage, ChoosingThenRemovingSendsNoSurrogate) {
    const std::string info = Run("", [&](TfrmOptionsSurrogate& form) {
        Choose(form, "QUILLER", 1202);
        EXPECT_EQ(form.lblSurrogateText->Caption(), form.cboSurrogate->DisplayText(form.cboSurrogate->ItemIndex()));
        EXPECT_TRUE(form.btnRemove->Enabled());
        form.btnRemove->Click();
        EXPECT_EQ(form.lblSurrogateText->Caption(), "<no surrogate designated>");
        form.btnOK->Click();
        return form.ModalResult();
    });
    // The saved string is the surrogate, the start and the stop. The info string has the name as
    // an extra second piece, empty here, so the same removal reads "-1^0^0^" in one and "-1^^0^0^"
    // in the other.
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVESURR"), "-1^0^0^");
    EXPECT_EQ(info, "-1^^0^0^");
}

TEST_F(SurrogatePage, AReversedRangeIsRefusedAndAStopInThePastIsAskedAgain) {
    // All four dates are offsets from a single reading of the clock, so the expected values stay
    // exact however long the dialogs take.
    const double now = DateTimeToWQDateTime(rtl::Now());
    const double later = WQDateTimeOffsetBy(now, 3), latest = WQDateTimeOffsetBy(now, 5);
    const double past = WQDateTimeOffsetBy(now, -3), earlier = WQDateTimeOffsetBy(now, -5);
    // The first pair is in order but ends three days ago, so the surrogate page refuses it and
    // opens the range dialog again. The second pair starts at day +5 and stops at day +3, which
    // the range dialog itself refuses.
    std::vector<std::pair<double, double>> answers = {{earlier, past}, {latest, later}};
    std::vector<std::pair<double, double>> presets;
    FRange = [&](ui::TCustomForm& form) {
        auto& range = dynamic_cast<TQBfrmDateRange&>(form);
        presets.emplace_back(range.FCalStart->WQDateTime(), range.FCalStop->WQDateTime());
        // With no answers left the dialog is cancelled, so a page that kept asking would end the
        // test with a wrong count of presets and not loop forever.
        if (answers.empty()) return ui::mrCancel;
        range.FCalStart->SetWQDateTime(answers.front().first);
        range.FCalStop->SetWQDateTime(answers.front().second);
        answers.erase(answers.begin());
        range.cmdOKClick();
        // OK leaves the result at mrNone when the range dialog turns the dates down. The swap
        // happens in the same showing, so the second pair adds one preset and not two.
        if (range.ModalResult() == ui::mrNone) {
            // refused: the user puts the two dates the other way round
            const double start = range.FCalStart->WQDateTime();
            range.FCalStart->SetWQDateTime(range.FCalStop->WQDateTime());
            range.FCalStop->SetWQDateTime(start);
            range.cmdOKClick();
        }
        return range.ModalResult();
    };
    Run("", [&](TfrmOptionsSurrogate& form) {
        Choose(form, "QUILLER", 1202);
        form.btnSurrogateDateRange->Click();
        // The temporary surrogate has to be read here, inside the handler, because it no longer
        // exists once the dialog has closed. After the swap it runs from day +3 to day +5.
        EXPECT_NEAR(TempSurrogate()->Start, later, 0.0001);  // the boxes keep minutes
        EXPECT_NEAR(TempSurrogate()->Stop, latest, 0.0001);
        return ui::mrCancel;
    });
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_NEAR(presets[1].first, earlier, 0.0001);  // shown again without the stop
    EXPECT_DOUBLE_EQ(presets[1].second, 0);
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Warning: Stop Date must be in the future.",
                                                "Stop Date Error: The start date must not be after the stop date."}));
}

TEST_F(SurrogatePage, TheHostsRefusalIsShownAndTheSavedSurrogateComesBack) {
    // User 1202 is stored as the surrogate beforehand, so that there is a saved value to return to
    // when the new choice is refused.
    FHost.DataStore().Execute(
        "INSERT INTO parameter (entity, name, instance, value) VALUES ('USR.1201', 'QBWTPP SURROGATE', '1', '1202^^')");
    const std::string kept = MixedCase(sCallV("QBWTPP GETSURR", {}));
    ui::TModalResult closed = ui::mrNone;
    std::string shown;
    const std::string info = Run(kept, [&](TfrmOptionsSurrogate& form) {
        Choose(form, "TALLIS", 1201);  // herself
        form.btnOK->Click();
        closed = form.ModalResult();
        shown = form.lblSurrogateText->Caption();
        return ui::mrCancel;
    });
    // OK sets no result when the host refuses, so the dialog stays open for another choice. The
    // page has already gone back to the saved surrogate by then, as the caption read after the
    // click shows.
    EXPECT_EQ(closed, ui::mrNone);
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Warning: You cannot be your own surrogate."});
    EXPECT_EQ(FBeeps, 1);
    EXPECT_EQ(TempSurrogate(), nullptr);  // both freed with the dialog
    EXPECT_EQ(Piece(info, '^', 1), "1202");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the caption and leaves open what follows the name.
    EXPECT_EQ(shown.rfind("QUILLER,JONAS", 0), 0u) << shown;
}

// ---- Other Parameters

class OtherPage : public OptionsTest {};

TEST_F(OtherPage, OpensWithTheTabsAndRanges) {
    ResetShowSurgeryTab();
    TfrmOptionsOther form(nullptr);
    // The test fixes no answer for the site. It takes whatever the host says and asks that the tab
    // list agree with it, IndexOf giving -1 when Surgery is absent.
    const bool surgery = ShowSurgeryTab();
    EXPECT_EQ(form.cboTab->Items()->IndexOf("Surgery") >= 0, surgery);
    EXPECT_EQ(form.cboTab->Text(), "Cover Sheet");
    EXPECT_FALSE(form.chkLastTab->Checked());
    EXPECT_FALSE(form.dtStart->Text().empty());
    EXPECT_EQ(form.txtEncStart->Text(), "30");  // the physician's own
    EXPECT_EQ(form.txtEncStop->Text(), "1");
    form.btnEncDefaults->Click();
    EXPECT_EQ(form.txtEncStart->Text(), "7");
    EXPECT_EQ(form.txtEncStop->Text(), "1");
    ResetShowSurgeryTab();
}

TEST_F(OtherPage, ATabListWithoutSurgeryIsLeftWhole) {
    // The first list has no Surgery entry to take out while the tab is switched off, so both
    // entries must survive. The second list has one, and only that entry goes. The remembered
    // answer is reset after the new one is set and again at the end, so that later tests ask
    // afresh.
    AnswerLines("QBWTPO GETTABS", {"1^COVER SHEET", "6^NOTES"});
    Answer("QBWXV SHOW SURG TAB", "0");
    ResetShowSurgeryTab();
    TfrmOptionsOther form(nullptr);
    EXPECT_EQ(form.cboTab->Items()->Text(), "Cover Sheet\r\nNotes\r\n");
    AnswerLines("QBWTPO GETTABS", {"1^COVER SHEET", "11^SURGERY"});
    TfrmOptionsOther hidden(nullptr);
    EXPECT_EQ(hidden.cboTab->Items()->Text(), "Cover Sheet\r\n");
    ResetShowSurgeryTab();
}

TEST_F(OtherPage, OKWithoutChangesSendsTheUnchangedRanges) {
    TfrmOptionsOther form(nullptr);
    form.btnOK->Click();
    EXPECT_EQ(form.ModalResult(), ui::mrOk);
    // The tab settings go as empty pieces when unchanged, but the medication and encounter ranges
    // are sent on every accepted OK, changed or not.
    EXPECT_EQ(OnlyLiteral("QBWTPP SETOTHER"), "^^^");
    EXPECT_EQ(OnlyLiteral("QBWTPD PUTOCM"), "T-120;T+30");
    EXPECT_EQ(OnlyLiteral("QBWTPD1 PUTEDATS"), "30^1");
}

TEST_F(OtherPage, ChangedTabSettingsAreSentAndReadAtTheNextSignOn) {
    TfrmOptionsOther form(nullptr);
    form.cboTab->SetItemIndex(form.cboTab->Items()->IndexOf("Notes"));
    form.chkLastTab->SetChecked(true);
    form.btnOK->Click();
    // This page fills the first two pieces, the tab's number and the last-tab flag. Pieces 3 and 4
    // belong to the notes page's interval and verify flag and stay empty, so neither page
    // overwrites the other's settings.
    EXPECT_EQ(OnlyLiteral("QBWTPP SETOTHER"), "6^1^^");
    const std::string record = sCallV("QBWU USERINFO", {});
    EXPECT_EQ(Piece(record, '^', 16), "6");
    EXPECT_EQ(Piece(record, '^', 17), "1");
}

TEST_F(OtherPage, EncounterBoxesKeepToTheirRange) {
    TfrmOptionsOther form(nullptr);
    form.txtEncStop->SetText("1500");
    EXPECT_EQ(form.txtEncStop->Text(), "999");
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Warning: Number must be < 999"});
    // An empty box is left alone while the user types and becomes 0 only on EncExit; a negative
    // number or a blank is turned into 0 at once.
    form.txtEncStop->SetText("");
    form.EncExit(form.txtEncStop);
    EXPECT_EQ(form.txtEncStop->Text(), "0");
    form.txtEncStart->SetText("-4");
    EXPECT_EQ(form.txtEncStart->Text(), "0");
    form.txtEncStart->SetText(" ");
    EXPECT_EQ(form.txtEncStart->Text(), "0");
}

TEST_F(OtherPage, ARefusedRangeSendsNothingAndOnlyCancelCloses) {
    TfrmOptionsOther form(nullptr);
    // A real change is made first, so that there is a tab setting to send and its absence shows
    // that the checks come before the first call. The start date stays filled, which makes the
    // range incomplete and not empty.
    form.cboTab->SetItemIndex(form.cboTab->Items()->IndexOf("Notes"));
    form.dtStop->SetText("");
    form.btnOK->Click();
    EXPECT_EQ(FBoxes.back(), ": A complete date range needs to be set. ");
    EXPECT_EQ(form.ModalResult(), ui::mrNone);
    EXPECT_TRUE(CallsOf("QBWTPP SETOTHER").empty());  // nothing before every check passed
    EXPECT_TRUE(CallsOf("QBWTPD PUTOCM").empty());
    EXPECT_TRUE(CallsOf("QBWTPD1 PUTEDATS").empty());
    // CloseQuery holds the form open after the refused OK, and Cancel is what lets it go.
    EXPECT_FALSE(form.CloseQuery());
    form.btnCancel->Click();
    EXPECT_EQ(form.ModalResult(), ui::mrCancel);
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_TRUE(CallsOf("QBWTPP SETOTHER").empty());
}

TEST_F(OtherPage, MedicationRangeChecks) {
    // In box and sent, nullptr means that nothing is shown or sent. An empty sent is different:
    // after Yes the call is made with an empty range. The answer mrNone marks the rows where no
    // question is expected.
    struct Case {
        const char* start;
        const char* stop;
        ui::TModalResult answer;  // to the question, when one is asked
        const char* box;
        const char* sent;  // the meds range sent, nullptr for none
    } cases[] = {
        {"", "", ui::mrNo, "No Date Range Defined: A date range is not set for the meds tab. Continue?", nullptr},
        {"", "", ui::mrYes, "No Date Range Defined: A date range is not set for the meds tab. Continue?", ""},
        {"T-1Y", "T", ui::mrNone, ": Start Date relative date cannot have a Y", nullptr},
        {"T-30", "T", ui::mrNone, nullptr, "T-30;T"},
        {"T", "T-30", ui::mrNone, ": The stop time can not prior to the start time.", nullptr},
    };
    for (const Case& c : cases) {
        TfrmOptionsOther form(nullptr);
        FBoxes.clear();
        // The recorded calls add up over all the rows, so each row compares the count before and
        // after its own OK.
        const size_t before = CallsOf("QBWTPD PUTOCM").size();
        form.dtStart->SetText(c.start);
        form.dtStop->SetText(c.stop);
        if (c.answer != ui::mrNone) FBoxAnswers = {c.answer};
        form.btnOK->Click();
        EXPECT_EQ(FBoxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.start << ";" << c.stop;
        const auto calls = CallsOf("QBWTPD PUTOCM");
        ASSERT_EQ(calls.size() - before, c.sent ? 1u : 0u) << c.start << ";" << c.stop;
        // The guard keeps a null pointer from being compared with a string, and calls.back() is
        // this row's own call because the count has just been checked.
        if (c.sent) {
            EXPECT_EQ(calls.back().Params.at(0).Value, c.sent) << c.start << ";" << c.stop;
        }
        EXPECT_EQ(form.ModalResult(), c.sent ? ui::mrOk : ui::mrNone) << c.start << ";" << c.stop;
    }
}

}  // namespace
}  // namespace zelt::test
