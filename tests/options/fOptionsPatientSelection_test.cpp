// "Patient Selection Defaults" against the demo store: what it shows from the user's parameters,
// its source and sort rules, the clinic range boxes, OK's two calls, and what the patient
// selection then reads; the host's checks of what is saved.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "OptionsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/fOptions.h"
#include "options/fOptionsCombinations.h"
#include "options/fOptionsPatientSelection.h"
#include "frame/fPtSel.h"
#include "frame/fPtSelOptns.h"
#include "options/rOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// The helpers write parameter rows straight into the demo store, so a test can also plant values
// the host's own calls would refuse. The page takes its values in while it is constructed, so rows
// must be in place before a form is created; a row written afterwards would not show in these
// checks.
class PatientSelectionDefaults : public OptionsTest {
protected:
    // The source is kept as caret pieces with its letter first, as in "W^11" for ward 11. The row
    // belongs to USR.1201, the same entity the refusal test later looks under.
    void Saved(const std::string& Instance, const std::string& Source) {
        FHost.DataStore().Execute("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES"
                                  " ('USR.1201', 'QBQPT LIST SOURCE', ?1, ?2)",
                                  {Instance, Source});
    }
    void SavedSort(const std::string& Sort) {
        FHost.DataStore().Execute("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES"
                                  " ('USR.1201', 'QBQPT LIST ORDER', '1', ?1)",
                                  {Sort});
    }
    // Imitates a user's entry: text, hint and the box's entered flag are set together, the flag
    // being the start one for txtVisitStart and the stop one for whatever else is passed. The text
    // is not checked here; a test has to call VisitExit or VisitStep next to have it read.
    static void Type(TfrmOptionsPatientSelection& Form, ui::TEdit* Box, const std::string& Text) {
        Box->SetText(Text);
        Box->SetHint(Text);
        (Box == Form.txtVisitStart ? Form.FStartEntered : Form.FStopEntered) = true;
    }
    // Gives the name of the checked sort button, so a failed comparison names the button actually
    // shown, and "none" if the page left them all unchecked.
    static std::string Checked(TfrmOptionsPatientSelection& Form) {
        for (ui::TRadioButton* button : {Form.radAlphabetical, Form.radRoomBed, Form.radAppointmentDate,
                                         Form.radTerminalDigit, Form.radSource})
            if (button->Checked()) return button->Name();
        return "none";
    }
    // A failed ASSERT returns from this helper alone, so the calling test goes on with the box
    // unselected. The message gives the box and IEN for that reason: later failures in the same
    // test may only follow from this one.
    static void Pick(TQBComboBox* Box, std::int64_t IEN) {
        ASSERT_GE(Box->SelectByIEN(IEN), 0) << Box->Name() << " " << IEN;
    }
};

// Only the first piece decides the item: "W^11" gives item 3 and "C^21^T;T" gives item 4 despite
// its extra piece. The unknown letter X lands on item 0, the same as P.
TEST_F(PatientSelectionDefaults, TheStoredSourceLetterChoosesItsItemAndAnyOtherShowsPrimaryProvider) {
    struct TCase {
        const char* Saved;
        int Item;
    };
    const TCase cases[] = {{"P^1201", 0}, {"S^1", 1},   {"T^43", 2},  {"W^11", 3},
                           {"C^21^T;T", 4}, {"E^52", 5}, {"M^0", 6}, {"X^1", 0}};
    for (const TCase& c : cases) {
        // The earlier case's row is cleared under every entity and instance, so each form sees
        // just the source planted for it.
        FHost.DataStore().Execute("DELETE FROM parameter WHERE name = 'QBQPT LIST SOURCE'");
        Saved("1", c.Saved);
        TfrmOptionsPatientSelection form(nullptr);
        EXPECT_EQ(form.radListSource->ItemIndex(), c.Item) << c.Saved;
    }
}

// Each row pairs a source with a saved sort letter. R is shown for a ward but not for a clinic or
// a combination, P for a clinic or a combination, S for a combination but not a ward. A letter the
// source does not allow, or an unknown one such as Z, comes out as alphabetical.
TEST_F(PatientSelectionDefaults, TheStoredSortIsShownOnlyWhereTheSourceAllowsIt) {
    struct TCase {
        const char* Source;
        const char* Sort;
        const char* Shown;
    };
    const TCase cases[] = {
        {"W^11", "P", "radAlphabetical"},      {"W^11", "R", "radRoomBed"},
        {"C^21^T;T", "P", "radAppointmentDate"}, {"C^21^T;T", "R", "radAlphabetical"},
        {"M^0", "R", "radAlphabetical"},         {"M^0", "S", "radSource"},
        {"M^0", "P", "radAppointmentDate"},      {"W^11", "S", "radAlphabetical"},
        {"P^1201", "T", "radTerminalDigit"},     {"P^1201", "Z", "radAlphabetical"},
    };
    for (const TCase& c : cases) {
        // Both parameters go, since the sort shown depends on the pair; a source left from the
        // case before would change which sorts are allowed.
        FHost.DataStore().Execute("DELETE FROM parameter WHERE name IN ('QBQPT LIST SOURCE', 'QBQPT LIST ORDER')");
        Saved("1", c.Source);
        SavedSort(c.Sort);
        TfrmOptionsPatientSelection form(nullptr);
        EXPECT_EQ(Checked(form), c.Shown) << c.Source << " " << c.Sort;
    }
}

// The rule is checked both ways. From ward to combination the checked room and bed sort is lost;
// from combination back to ward the source sort is lost. In both cases alphabetical takes over, so
// the page is not left with a disabled button checked.
TEST_F(PatientSelectionDefaults, ChangingTheSourceGivesUpASortItNoLongerAllows) {
    Saved("1", "W^11");
    SavedSort("R");
    TfrmOptionsPatientSelection form(nullptr);
    ASSERT_EQ(Checked(form), "radRoomBed");
    EXPECT_FALSE(form.radAppointmentDate->Enabled());
    EXPECT_FALSE(form.radSource->Enabled());
    // Setting the index from code is enough to run the page's change handling: the next checks see
    // the new enabled states without a click.
    form.radListSource->SetItemIndex(6);  // Combination
    EXPECT_EQ(Checked(form), "radAlphabetical");
    EXPECT_FALSE(form.radRoomBed->Enabled());
    EXPECT_TRUE(form.radSource->Enabled());
    EXPECT_TRUE(form.radAppointmentDate->Enabled());
    // Source is allowed under Combination, so it can be checked here; the ward chosen next has to
    // take it away again.
    form.radSource->SetChecked(true);
    form.radListSource->SetItemIndex(3);  // Ward
    EXPECT_EQ(Checked(form), "radAlphabetical");
    EXPECT_TRUE(form.radRoomBed->Enabled());
    form.radAppointmentDate->SetChecked(false);
    form.radListSource->SetItemIndex(4);  // Clinic
    EXPECT_TRUE(form.radAppointmentDate->Enabled());
    EXPECT_FALSE(form.radRoomBed->Enabled());
}

TEST_F(PatientSelectionDefaults, AWeekdayClinicBeyondTheLoadedPageIsFoundByName) {
    // Enough clinics ahead of it in the alphabet that it is not on the first page.
    for (int i = 0; i < 120; ++i)
        FHost.DataStore().Execute("INSERT INTO location (ien, name, abbreviation, kind, division_ien, service_ien,"
                                  " inactive) VALUES (?1, ?2, '', 'C', 1, 1, 0)",
                                  {std::int64_t{900 + i}, "ANNEX CLINIC " + std::to_string(100 + i)});
    // The seven caret pieces fill cboDays in order: the first piece, 26, goes to box 0 and the
    // last, 23, to box 6. A 0 means no clinic, which leaves the box with no item, hence the -1 for
    // box 1.
    FHost.DataStore().Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                              " ('USR.1201', 'QBWTPP CLINIC DAYS', '1', '26^0^0^0^0^0^23')");
    TfrmOptionsPatientSelection form(nullptr);
    EXPECT_EQ(form.cboDays[0]->Text(), "Wound Care Clinic");
    EXPECT_EQ(form.cboDays[0]->ItemIEN(), 26);
    EXPECT_EQ(form.cboDays[6]->ItemIEN(), 23);
    EXPECT_EQ(form.cboDays[1]->ItemIndex(), -1);
    // One name lookup for each filled weekday and none for the five zeros.
    EXPECT_EQ(CallsOf("QBWU EXTNAME").size(), 2u);  // neither is on the first page
}

// Each box shows words, while its Tag holds the offset in days with its sign, so "Today - 30" goes
// with -30. The test follows the Tag through refusals because it is the last accepted value, and
// that is what OK sends.
TEST_F(PatientSelectionDefaults, TheClinicRangeBoxes) {
    FHost.DataStore().Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                              " ('USR.1201', 'QBWTPP CLINIC RANGE', '1', 'T-30^T+998')");
    TfrmOptionsPatientSelection form(nullptr);
    EXPECT_EQ(form.txtVisitStart->Text(), "Today - 30");
    EXPECT_EQ(form.txtVisitStop->Text(), "Today + 998");

    // The spin stops at 999.
    form.VisitStep(form.txtVisitStop, 1);
    // The step before took 998 to 999. This one would make 1000, so it has to leave both the Tag
    // and the text at 999.
    form.VisitStep(form.txtVisitStop, 1);
    EXPECT_EQ(form.txtVisitStop->Tag(), 999);
    EXPECT_EQ(form.txtVisitStop->Text(), "Today + 999");

    // 1000 days ahead is refused on leaving and the earlier value stays.
    FBoxes.clear();
    Type(form, form.txtVisitStop, "T+1000");
    form.VisitExit(form.txtVisitStop);
    ASSERT_EQ(FBoxes.size(), 1u);
    // A result of 0 from rfind means the text begins with "Warning: ". Only the kind of box is
    // fixed here, not its wording.
    EXPECT_EQ(FBoxes[0].rfind("Warning: ", 0), 0u) << FBoxes[0];
    EXPECT_EQ(form.txtVisitStop->Tag(), 999);

    // Nonsense by the spin.
    FBoxes.clear();
    Type(form, form.txtVisitStart, "soon");
    // The step reads the typed text before it counts. As "soon" cannot be read there is a warning
    // and no step at all: the Tag stays -30 and does not become -29.
    form.VisitStep(form.txtVisitStart, 1);
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Warning: Start Date entry was invalid"});
    EXPECT_EQ(form.txtVisitStart->Tag(), -30);

    // An emptied start box shows Today and is sent as 0.
    Type(form, form.txtVisitStart, "");
    form.VisitExit(form.txtVisitStart);
    EXPECT_EQ(form.txtVisitStart->Text(), "Today");
    form.btnOK->Click();
    // Piece 1 is the start and piece 2 the stop. The 999 shows that the refused T+1000 did not
    // reach the host either.
    EXPECT_EQ(Piece(OnlyLiteral("QBWTPP SAVECD"), '^', 1), "0");
    EXPECT_EQ(Piece(OnlyLiteral("QBWTPP SAVECD"), '^', 2), "999");
}

// Follows one set of choices through the whole round: the page, the two calls with their literals,
// the session's reading calls and a second page. A change to the order of the pieces on either
// side breaks it at one of these points.
TEST_F(PatientSelectionDefaults, OKWritesBothSetsInOrderAndThePatientSelectionReadsThem) {
    TfrmOptionsPatientSelection form(nullptr);
    form.radListSource->SetItemIndex(4);  // Clinic
    form.radAppointmentDate->SetChecked(true);
    // A clinic source takes its clinic from the box of the current weekday, so all seven get the
    // same one. With a single box filled, the default list would depend on the day the test runs.
    for (TQBComboBox* day : form.cboDays) Pick(day, 23);  // whatever weekday the host has today
    Pick(form.cboWard, 11);
    Pick(form.cboTeam, 43);
    Type(form, form.txtVisitStart, "T-7");
    form.VisitExit(form.txtVisitStart);
    form.btnOK->Click();
    EXPECT_EQ(form.ModalResult(), ui::mrOk);

    // Other calls may come between, so only the names of the two saving calls are kept, in the
    // order they were made.
    std::vector<std::string> order;
    for (const auto& call : FHost.Calls())
        if (call.Name == "QBWTPP SAVECD" || call.Name == "QBWTPP SAVEPLD") order.push_back(call.Name);
    EXPECT_EQ(order, (std::vector<std::string>{"QBWTPP SAVECD", "QBWTPP SAVEPLD"}));
    // Start -7, stop 0 from the untouched box, then clinic 23 for each of the seven weekdays. The
    // closing caret is part of what is sent.
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVECD"), "-7^0^23^23^23^23^23^23^23^");
    // Source C and sort P come first, then provider, specialty, team, ward and TQWZ team, with 0
    // where nothing was picked. Team 43 and ward 11 are sent although the source is Clinic, so a
    // later change of source finds them still there.
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVEPLD"), "C^P^0^0^43^11^0^");

    EXPECT_EQ(DfltPtListSrc(), 'C');
    EXPECT_EQ(DfltPtList(), "CARDIOLOGY CLINIC^Clinic");
    EXPECT_EQ(GetDfltSort(), "P");
    int start = 0, stop = 0;
    rpcGetClinicUserDays(start, stop);
    EXPECT_EQ(start, -7);
    EXPECT_EQ(stop, 0);
    // The values start at -1, which is no IEN, so one the call fails to set cannot pass for a
    // stored 0.
    int provider = -1, specialty = -1, team = -1, ward = -1, tqwz = -1;
    rpcGetListSourceDefaults(provider, specialty, team, ward, tqwz);
    EXPECT_EQ(team, 43);
    EXPECT_EQ(ward, 11);

    // Opened again, the page shows what was saved.
    TfrmOptionsPatientSelection again(nullptr);
    EXPECT_EQ(again.radListSource->ItemIndex(), 4);
    EXPECT_EQ(Checked(again), "radAppointmentDate");
    EXPECT_EQ(again.cboWard->ItemIEN(), 11);
    EXPECT_EQ(again.txtVisitStart->Text(), "Today - 7");
}

// The ward takes the same path as the clinic above, but without a weekday or date range, and goes
// one step further: the saved default must yield at least one patient.
TEST_F(PatientSelectionDefaults, AWardSourceIsWhatTheSelectionListsFirst) {
    TfrmOptionsPatientSelection form(nullptr);
    form.radListSource->SetItemIndex(3);
    form.radRoomBed->SetChecked(true);
    Pick(form.cboWard, 11);
    form.btnOK->Click();
    EXPECT_EQ(DfltPtListSrc(), 'W');
    EXPECT_EQ(DfltPtList(), "3 NORTH MEDICINE^Ward");
    EXPECT_EQ(GetDfltSort(), "R");
    rtl::TStringList patients;
    ListPtByDflt(&patients);
    EXPECT_GT(patients.Count(), 0);
}

// The options dialog opens the page modally from within its own modal run, so the one handler is
// entered twice, the second time inside the first. It tells the forms apart by type.
TEST_F(PatientSelectionDefaults, TheOptionsDialogOpensThePage) {
    bool shown = false;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        if (auto* page = dynamic_cast<TfrmOptionsPatientSelection*>(&form)) {
            // Set only when the page itself comes up; without the flag, a button that opened
            // nothing would leave the page's checks unrun and the test passing.
            shown = true;
            EXPECT_EQ(page->Caption(), "Patient Selection Defaults");
            return ui::mrCancel;
        }
        if (auto* options = dynamic_cast<TfrmOptions*>(&form)) {
            EXPECT_TRUE(options->btnPatientSelection->Enabled());
            // Returns only after the nested page has been cancelled, and then the options dialog
            // is cancelled in turn. Neither of them may have saved the list defaults.
            options->btnPatientSelection->Click();
        }
        return ui::mrCancel;
    });
    int action = 0;
    DialogOptions(action);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(CallsOf("QBWTPP SAVEPLD").empty());
}

// The combination is listed source by source, and each group is compared with a query of the store
// instead of fixed IDs, so it holds when the demo patients change. The clinic part needs a visit
// within the range, which the test adds itself.
TEST_F(PatientSelectionDefaults, ACombinationSourceListsThePatientsOfEachOfItsEntries) {
    // the demo combination: ward 11, clinic 23 and TQWZ team 52; clinic visits over the range
    FHost.DataStore().Execute("INSERT INTO appointment (ien, dfn, clinic_ien, at) VALUES (99001, 100002, 23,"
                              " datetime('now', 'localtime', 'start of day', '+1 day', '+10 hours'))");
    TfrmOptionsPatientSelection form(nullptr);
    form.radListSource->SetItemIndex(6);
    form.radSource->SetChecked(true);
    // The added visit is tomorrow at ten in the host's local time. With the stop at seven days
    // ahead it lies inside the range whatever hour the test runs.
    Type(form, form.txtVisitStop, "T+7");
    form.VisitExit(form.txtVisitStop);
    form.btnOK->Click();
    EXPECT_EQ(DfltPtListSrc(), 'M');
    EXPECT_EQ(DfltPtList(), "Combination^Combination");
    EXPECT_EQ(GetDfltSort(), "S");

    rtl::TStringList patients;
    ListPtByDflt(&patients);
    std::map<std::string, std::set<std::string>> bySource;
    std::string clinicLine;
    for (int i = 0; i < patients.Count(); ++i) {
        // Piece 1 is the patient and piece 3 the source. A set is used because a patient may come
        // up more than once under one source, as with two visits to the clinic.
        bySource[Piece(patients[i], '^', 3)].insert(Piece(patients[i], '^', 1));
        if (Piece(patients[i], '^', 3).rfind("Cl", 0) == 0) clinicLine = patients[i];
    }
    auto stored = [&](const std::string& Sql) {
        std::set<std::string> dfns;
        // A NULL in the store becomes an empty string, which then shows up as a difference in the
        // comparison and not as an exception.
        for (const auto& row : FHost.DataStore().Query(Sql)) dfns.insert(row[0].value_or(""));
        return dfns;
    };
    EXPECT_EQ(bySource["Ward"], stored("SELECT dfn FROM patient WHERE ward_ien = 11"));
    // The team's part leaves out patients who have died, while the ward query above has no such
    // condition. For a source that is absent from the list, bySource gives an empty set and the
    // comparison fails plainly.
    EXPECT_EQ(bySource["Tqwz"], stored("SELECT dfn FROM patient WHERE primary_team_ien = 52 AND died_at IS NULL"));
    ASSERT_FALSE(clinicLine.empty()) << "the visit tomorrow lies within Today + 7";
    EXPECT_EQ(Piece(clinicLine, '^', 4), "Cardiology Clinic");
    EXPECT_EQ(Piece(clinicLine, '^', 7), "23");
    EXPECT_TRUE(IsWQDateTime(Piece(clinicLine, '^', 8))) << clinicLine;
    EXPECT_FALSE(Piece(clinicLine, '^', 9).empty());
    // sorted by source, then visit, then name
    for (int i = 1; i < patients.Count(); ++i)
        EXPECT_LE(Piece(patients[i - 1], '^', 3), Piece(patients[i], '^', 3)) << i;
}

// The rows go straight into the store because the host's own call would turn the foreign list
// down. This checks the reading side: list 45 is hers and is listed, 44 is skipped without
// spoiling the rest.
TEST_F(PatientSelectionDefaults, ACombinationNeverListsAnotherUsersPrivateList) {
    FHost.DataStore().Execute("DELETE FROM parameter WHERE name = 'QBWTPP COMBINATION'");
    // as stored before: her own list and another user's, which the host no longer takes in
    FHost.DataStore().Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                              " ('USR.1201', 'QBWTPP COMBINATION', '1', '45^List'),"
                              " ('USR.1201', 'QBWTPP COMBINATION', '2', '44^List')");
    Saved("1", "M^0");
    rtl::TStringList patients;
    ListPtByDflt(&patients);
    std::set<std::string> shown, lists;
    for (int i = 0; i < patients.Count(); ++i) {
        shown.insert(Piece(patients[i], '^', 1));
        lists.insert(Piece(patients[i], '^', 4));
    }
    // The whole set is compared, so a single patient who came only from list 44 would fail it. The
    // list names are gathered too, which catches a patient who is on both lists.
    EXPECT_EQ(shown, (std::set<std::string>{"100001", "100002", "100013"}));
    EXPECT_EQ(lists, std::set<std::string>{"Tallis Rounds"});
}

// The built patient selection dialog, opened after the defaults are saved.
class PatientSelectionOpened : public PatientSelectionDefaults {
protected:
    // The selection dialog works on these session objects, which the defaults page alone does not
    // need, so they are created here and not in the base fixture.
    PatientSelectionOpened() {
        Patient = std::make_unique<TPatient>();
        Changes = std::make_unique<TChanges>();
        Notifications = std::make_unique<TNotifications>();
        FlagList = std::make_unique<rtl::TStringList>();
        HasFlag = false;
    }
    // Runs before the base fixture's destructor, so these objects go while the host and the rest
    // of the fixture still exist; they are released in the reverse of the order they were made.
    ~PatientSelectionOpened() override {
        Notifications.reset();
        Changes.reset();
        Patient.reset();
    }
    // Opens the selection; Look sees its dialog, which is then cancelled.
    void Open(const std::function<void(TfrmPtSel&)>& Look) {
        bool seen = false;
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            if (auto* dialog = dynamic_cast<TfrmPtSel*>(&form)) {
                seen = true;
                Look(*dialog);
                // Cancelling through the dialog's own handler is what lets SelectPatient report
                // the cancel in its last argument, which is checked below.
                dialog->cmdCancelClick();
            }
            return ui::mrCancel;
        });
        bool cancelled = false;
        SelectPatient(false, 8, cancelled);
        // Look holds the real expectations, so a selection that did not show its dialog must fail
        // here and not pass with nothing checked.
        EXPECT_TRUE(seen);
        EXPECT_TRUE(cancelled);
    }
    // The default list on top of the box, above the long list of everyone.
    static std::set<std::string> ShownIDs(TfrmPtSel& D) {
        std::set<std::string> ids;
        for (int i = 0; i < D.cboPatient->ShortCount(); ++i) {
            const std::string id = Piece(D.cboPatient->Items()->Strings(i), '^', 1);
            // Lines without an ID are no patients and are left out, so the result can be compared
            // directly with the IDs from the store.
            if (!id.empty()) ids.insert(id);
        }
        return ids;
    }
};

// The block around the form destroys the page before the selection opens, so what the dialog shows
// comes from the saved defaults and not from a page still alive. The second round changes the
// source and expects the dialog to follow within the same session.
TEST_F(PatientSelectionOpened, TheSelectionOpensOnTheNewDefaults) {
    {
        TfrmOptionsPatientSelection form(nullptr);
        form.radListSource->SetItemIndex(3);
        form.radRoomBed->SetChecked(true);
        Pick(form.cboWard, 12);
        form.btnOK->Click();
    }
    std::set<std::string> ward;
    for (const auto& row : FHost.DataStore().Query("SELECT dfn FROM patient WHERE ward_ien = 12"))
        ward.insert(row[0].value_or(""));
    // Two empty sets would be equal, so the ward must have patients for the comparison below to
    // mean anything.
    ASSERT_FALSE(ward.empty());
    Open([&](TfrmPtSel& D) {
        EXPECT_TRUE(D.frmPtSelOptns->radDflt->Checked());
        EXPECT_EQ(D.frmPtSelOptns->radDflt->Caption(), "&Default: 4 SOUTH SURGERY");
        EXPECT_EQ(D.lblPatient->Caption(), "Patients (4 SOUTH SURGERY)");
        EXPECT_EQ(D.cboPatient->TabPositions(), "35");
        EXPECT_EQ(ShownIDs(D), ward);
    });

    {
        TfrmOptionsPatientSelection form(nullptr);
        EXPECT_EQ(form.radListSource->ItemIndex(), 3) << "the page shows what was saved";
        form.radListSource->SetItemIndex(6);
        form.btnOK->Click();
    }
    Open([&](TfrmPtSel& D) {
        EXPECT_TRUE(D.frmPtSelOptns->radDflt->Checked());
        EXPECT_EQ(D.frmPtSelOptns->radDflt->Caption(), "&Default: Combination");
        // A combination needs more columns than a ward, so there are four tab stops here against
        // the single 35 above.
        EXPECT_EQ(D.cboPatient->TabPositions(), "20,28,35,45");
        std::set<std::string> ward11;
        for (const auto& row : FHost.DataStore().Query("SELECT dfn FROM patient WHERE ward_ien = 11"))
            ward11.insert(row[0].value_or(""));
        const std::set<std::string> shown = ShownIDs(D);
        // Only containment is asked for, because the combination adds clinic and team patients to
        // those of ward 11.
        for (const std::string& dfn : ward11) EXPECT_TRUE(shown.count(dfn)) << dfn;
    });
    // The streamed part is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(FServerErrors.empty()) << FServerErrors.front();
}

// The calls bypass the page, whose controls would not offer these values. Each is refused for a
// single reason: a foreign list, source letter Q, sort letter X beside a valid ward, 1000 days
// back, and a ward given as Sunday-to-Saturday style clinic entry.
TEST_F(PatientSelectionDefaults, TheHostRefusesAnotherUsersListAndWordsItDoesNotKnow) {
    EXPECT_THROW(rpcSetPtListDefaults("T", 'A', 0, 0, 44, 0, 0), rtl::EAbort);  // another user's list
    EXPECT_THROW(rpcSetPtListDefaults("Q", 'A', 0, 0, 0, 0, 0), rtl::EAbort);
    EXPECT_THROW(rpcSetPtListDefaults("W", 'X', 0, 0, 0, 11, 0), rtl::EAbort);
    EXPECT_THROW(rpcSetClinicDefaults(-1000, 0, 0, 0, 0, 0, 0, 0, 0), rtl::EAbort);
    EXPECT_THROW(rpcSetClinicDefaults(0, 0, 11, 0, 0, 0, 0, 0, 0), rtl::EAbort);  // a ward is no clinic
    // One message for each of the five refusals; the empty parameter below shows that nothing was
    // stored on the way.
    EXPECT_EQ(FServerErrors.size(), 5u);
    EXPECT_EQ(Param("USR.1201", "QBWTPP SOURCE DEFAULTS"), "");
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

// Adds nothing to the base fixture and only gives the key test a suite name of its own.
class SourceDialogKeys : public OptionsTest {};

// The letter after a caption's single '&', 0 for none.
char Accelerator(const std::string& Caption) {
    // Written as i + 1 < size so that an empty caption does not wrap the unsigned size below zero
    // and a lone '&' at the end is not read past.
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
        // A doubled '&' stands for the character itself, so its second half is skipped. In
        // "A&&B&C" the pair at 1 and 2 is passed over and the result is C.
        ++i;
    }
    return 0;
}

// Which controls of the form each Alt letter reaches, the radio groups' buttons among them.
std::map<char, std::vector<std::string>> Owners(ui::TCustomForm& Form) {
    std::map<char, std::vector<std::string>> owners;
    for (int i = 0; i < Form.ComponentCount(); ++i) {
        auto* control = dynamic_cast<ui::TControl*>(Form.Components(i));
        if (!control) continue;
        // Captions without an accelerator give 0, which tests false, so they do not collect under
        // a common empty key.
        if (char key = Accelerator(control->Caption())) owners[key].push_back(control->Name());
        // The buttons inside a group are read from its item texts and named as "group[item]".
        // Without them a clash between a radio item and an ordinary button would go unseen.
        if (auto* group = dynamic_cast<ui::TCustomRadioGroup*>(control))
            for (int b = 0; b < group->ButtonCount(); ++b)
                if (char key = Accelerator(group->Items()->Strings(b)))
                    owners[key].push_back(control->Name() + "[" + group->Items()->Strings(b) + "]");
    }
    return owners;
}

// Two things are checked for each dialog: no letter has two owners, and the keys really select the
// items. The first works on captions alone, the second sends keys to the shown window.
TEST_F(SourceDialogKeys, EachSourceDialogsAcceleratorsAreUniqueAndAltQAndAltWReachTheirItems) {
    struct Case {
        const char* Dialog;
        // Held as functions so that a form is created when its case comes up, not while the table
        // is being built.
        std::function<std::unique_ptr<ui::TCustomForm>()> Make;
        std::function<ui::TCustomRadioGroup*(ui::TCustomForm&)> Group;
        const char* TqwzCaption;
        int Tqwz, Ward;
    };
    const Case cases[] = {
        {"Patient Selection Defaults", [] { return std::make_unique<TfrmOptionsPatientSelection>(nullptr); },
         [](ui::TCustomForm& F) { return dynamic_cast<TfrmOptionsPatientSelection&>(F).radListSource; },
         "T&QWZ Team", 5, 3},
        {"Source Combinations", [] { return std::make_unique<TfrmOptionsCombinations>(nullptr); },
         [](ui::TCustomForm& F) { return dynamic_cast<TfrmOptionsCombinations&>(F).radAddByType; }, "T&QWZ", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dialog);
        std::unique_ptr<ui::TCustomForm> form = c.Make();
        const auto owners = Owners(*form);
        // With a clash the list has at least two names, and the first and last are enough to say
        // who shares the key.
        for (const auto& [key, names] : owners)
            EXPECT_EQ(names.size(), 1u) << "Alt+" << key << " is taken by " << names.front() << " and " << names.back();
        ui::TCustomRadioGroup* group = c.Group(*form);
        EXPECT_EQ(group->Items()->Strings(c.Tqwz), c.TqwzCaption) << "the caption reads as it did; only its key moved";
        int tqwzAfterAltQ = -1, wardAfterAltW = -1;
        ui::TModalHandlerScope modal([&](ui::TCustomForm& shown) {
            ui::test::PressKeyInWindow(&shown, 'Q', ui::ssAlt);
            // Read between the two key presses, since Alt+W moves the same group's selection and
            // would hide what Alt+Q did.
            tqwzAfterAltQ = group->ItemIndex();
            ui::test::PressKeyInWindow(&shown, 'W', ui::ssAlt);
            wardAfterAltW = group->ItemIndex();
            return ui::mrCancel;
        });
        form->ShowModal();
        EXPECT_EQ(tqwzAfterAltQ, c.Tqwz);
        EXPECT_EQ(wardAfterAltW, c.Ward);
    }
}

}  // namespace
}  // namespace zelt::test
