// The patient selection dialog against the demo hospital: the physician chooses patients from
// each kind of list, by paging and by identifier, passes the similar-name, restricted-record and
// deceased checks, and works through her alerts; the windows are answered by the modal handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../session/SessionFixture.h"
#include "broker/QBNet.h"
#include "chart/uTimerClock.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "frame/fAlertForward.h"
#include "frame/fAlertWalk.h"
#include "frame/fDeferDialog.h"
#include "frame/fDupPts.h"
#include "frame/fPtSel.h"
#include "frame/fPtSelDemog.h"
#include "frame/fPtSelMsg.h"
#include "frame/fPtSelOptSave.h"
#include "frame/fPtSelOptns.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using Form = ui::TCustomForm;
using FormAnswer = std::function<ui::TModalResult(Form&)>;

// A missing name and a component of another type both give null here, because dynamic_cast of a
// null pointer stays null. The check is EXPECT because a gtest ASSERT returns with no value and
// would not compile in a function that returns a pointer.
template <typename T>
T* Find(Form& F, const char* Name) {
    auto* found = dynamic_cast<T*>(F.FindComponent(Name));
    EXPECT_NE(found, nullptr) << Name;
    return found;
}

// Compares whole lines, so a caller must spell out the full text, arguments and closing bracket
// included: "QBWPT SELECT(100013)" is found, "QBWPT SELECT(" is not. Use Matching where only the
// start is known.
bool Contains(const Lines& All, const std::string& Text) {
    return std::find(All.begin(), All.end(), Text) != All.end();
}

// rfind with position 0 can match only at the start, which makes it a prefix test. Order and
// repeats are kept, so callers can count calls and compare them by index. A prefix that ends in
// "(" keeps out procedures whose names merely begin the same way.
Lines Matching(const Lines& All, const std::string& Start) {
    Lines found;
    for (const std::string& line : All)
        if (line.rfind(Start, 0) == 0) found.push_back(line);
    return found;
}

// Drives the real dialog through its own methods and then looks at three things: the session
// globals, the calls sent to the host, and the message boxes shown. OnForm and OnBox hold the
// answers for windows other than the selection dialog and are looked up when such a window
// appears, so a test may still set them while the dialog is open.
class PatientSelection : public DemoHospitalTest {
protected:
    // The session objects are globals, and gtest builds a new fixture for each test, so replacing
    // them here keeps a patient, queued notification or flag of one test out of the next.
    // ForgetSent comes last, so the calls logged up to this point do not count in the test.
    PatientSelection() {
        User = std::make_unique<TUser>();
        Patient = std::make_unique<TPatient>();
        Encounter = std::make_unique<TEncounter>();
        Changes = std::make_unique<TChanges>();
        Notifications = std::make_unique<TNotifications>();
        FlagList = std::make_unique<rtl::TStringList>();
        HasFlag = false;
        ForgetSent();
    }

    // Opens the dialog; Answer plays the user in it, the other windows go by their captions,
    // and message boxes are noted and answered by OnBox (their default button otherwise).
    bool Run(const std::function<void(TfrmPtSel&)>& Answer, bool ShowNotif = true) {
        // The dialog is told apart by its type and gets mrNone, so its outcome rests on what
        // Answer clicked, such as cmdOKClick or cmdCancelClick. If Answer clicks neither, the
        // dialog ends as if closed from its title bar.
        ui::TModalHandlerScope modal([&](Form& F) -> ui::TModalResult {
            if (auto* dialog = dynamic_cast<TfrmPtSel*>(&F)) {
                Answer(*dialog);
                return ui::mrNone;
            }
            // Other windows are matched by exact caption. One that no test entry expects is
            // recorded as a failure and still gets mrCancel, so the test runs on to its end and
            // does not wait for a user.
            auto found = OnForm.find(F.Caption());
            if (found == OnForm.end()) {
                ADD_FAILURE() << "window " << F.Caption();
                return ui::mrCancel;
            }
            return found->second(F);
        });
        // The box is noted before it is answered, so even a box answered by OnBox can be checked
        // afterwards. Without OnBox the default button is pressed, as Enter would do, and a box
        // that names no default gets its first button.
        ui::TMessageBoxHandlerScope boxes([&](const ui::TMessageBoxRequest& Box) {
            Boxes.push_back(Box.Caption + ": " + Box.Text);
            if (OnBox) return OnBox(Box);
            return Box.DefaultButton != ui::mrNone ? Box.DefaultButton : Box.Buttons.front();
        });
        bool cancelled = false;
        SelectPatient(ShowNotif, 8, cancelled);
        return cancelled;
    }

    // Runs the selection where it should end before its dialog opens: whether a window was shown;
    // message boxes are noted and answered OK.
    bool SelectWithoutADialog(bool& Cancelled) {
        // Here any window at all only sets the flag, where Run would fail on an unknown one. The
        // caller can thus assert that nothing opened and look at Cancelled separately, since the
        // two early exits leave different values in it.
        bool shown = false;
        ui::TModalHandlerScope modal([&](Form&) {
            shown = true;
            return ui::mrCancel;
        });
        ui::TMessageBoxHandlerScope boxes([&](const ui::TMessageBoxRequest& Box) {
            Boxes.push_back(Box.Caption + ": " + Box.Text);
            return ui::mrOk;
        });
        SelectPatient(true, 8, Cancelled);
        return shown;
    }

    // Picks the line of DFN in the patient box, as a click would.
    static void Highlight(TfrmPtSel& D, const std::string& DFN) {
        // SelectByID only moves the selection, so ShowHighlighted is called to do the work that
        // follows a click. The ASSERT returns from this helper alone and the caller carries on
        // after it. The line must already be loaded in the box, which is why tests first call
        // InitLongList with a name.
        ASSERT_GE(D.cboPatient->SelectByID(DFN), 0) << DFN;
        D.ShowHighlighted();
    }
    static void Choose(TfrmPtSel& D, const std::string& DFN) {
        Highlight(D, DFN);
        D.cmdOKClick();
    }
    // Picks the source named Name in the options form's list.
    static void PickSource(TfrmPtSel& D, ui::TRadioButton* Button, const std::string& Name) {
        Button->SetChecked(true);
        TQBComboBox* list = D.frmPtSelOptns->cboList;
        int index = -1;
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (Piece(list->Items()->Strings(i), '^', 2) == Name) index = i;
        ASSERT_GE(index, 0) << Name;
        list->SetItemIndex(index);
        D.frmPtSelOptns->cboListPicked();
    }
    static Lines PatientIDs(TfrmPtSel& D) {
        Lines ids;
        for (int i = 0; i < D.cboPatient->Items()->Count(); ++i) {
            // Prompts and similar lines carry no identifier before the first '^'. "^Select a
            // Clinic..." gives an empty first piece and is left out, so an empty result means that
            // no patients are listed, even when the box itself has lines.
            const std::string id = Piece(D.cboPatient->Items()->Strings(i), '^', 1);
            if (!id.empty()) ids.push_back(id);
        }
        return ids;
    }
    // Positions change with sorting and removal, so alerts are found by their identifier each
    // time. The result -1 means that the alert is not listed, and tests use a negative value as
    // proof that it has gone.
    static int AlertIndex(TfrmPtSel& D, const std::string& XQAID) {
        for (int i = 0; i < D.lstvAlerts->Items()->Count(); ++i)
            if (TfrmPtSel::RowOf(D.lstvAlerts->Items()->Item(i)).XQAID() == XQAID) return i;
        return -1;
    }
    // The old selection is cleared first, so exactly the named alerts end up selected.
    // MakeAlertsReady runs after the last one because the tests read the state of the buttons from
    // the finished selection.
    static void SelectAlerts(TfrmPtSel& D, const Lines& XQAIDs) {
        D.lstvAlerts->ClearSelection();
        for (const std::string& id : XQAIDs) {
            const int index = AlertIndex(D, id);
            ASSERT_GE(index, 0) << id;
            D.lstvAlerts->Items()->Item(index)->SetSelected(true);
        }
        D.MakeAlertsReady();
    }
    // The inner query sorts the users before they are joined, so the result can be compared as
    // fixed text such as "1201,1202". An alert with no recipient left gives an empty string.
    std::string Recipients(const std::string& XQAID) {
        return Query("SELECT group_concat(user_ien) FROM (SELECT user_ien FROM alert_recipient WHERE xqaid = '" +
                     XQAID + "' ORDER BY user_ien)");
    }

    // Each entry is the caption, a colon with a space, and the text. Run only adds to this list,
    // so a test that runs the dialog several times and counts boxes has to clear it in between.
    Lines Boxes;
    // Left empty, it means that boxes get their default button. A test that sets it answers every
    // box of the run, so its function needs an answer for captions it does not care about as well.
    std::function<ui::TModalResult(const ui::TMessageBoxRequest&)> OnBox;
    // The key is the window's caption. The function acts on the form it is given and returns the
    // modal result. Entries stay until they are replaced or cleared, also across several runs in
    // one test.
    std::map<std::string, FormAnswer> OnForm;
};

// ---- Lists

TEST_F(PatientSelection, TheDefaultWardListIsShownAndAnInpatientFromItGetsHisWardStay) {
    const bool cancelled = Run([&](TfrmPtSel& D) {
        EXPECT_TRUE(D.frmPtSelOptns->radDflt->Checked());
        EXPECT_EQ(D.frmPtSelOptns->radDflt->Caption(), "&Default: " + FDfltSrc);
        EXPECT_EQ(D.lblPatient->Caption(), "Patients (" + FDfltSrc + ")");
        EXPECT_EQ(D.cboPatient->TabPositions(), "35");
        EXPECT_TRUE(Contains(PatientIDs(D), "100013"));
        Choose(D, "100013");
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Patient->DFN(), "100013");
    // Taking an inpatient from the ward list fills the encounter from the patient's own admission:
    // his ward as location, the admission time as the date, category 'H', and the user herself as
    // provider.
    EXPECT_TRUE(Encounter->Inpatient());
    EXPECT_EQ(Encounter->VisitCategory(), 'H');
    EXPECT_EQ(Encounter->Location(), Patient->Location());
    EXPECT_DOUBLE_EQ(Encounter->DateTime(), Patient->AdmitTime());
    EXPECT_EQ(Encounter->Provider(), User->RUR());
    // The four calls on 100013 show that the similar-name, restricted-record and deceased checks
    // were made as well as the selection itself. Contains ignores the order, so the sequence of
    // the calls is not tested here.
    const Lines sent = Sent();
    EXPECT_TRUE(Contains(sent, "QBQPT DEFAULT PATIENT LIST()"));
    EXPECT_TRUE(Contains(sent, "VX CHK BS5 XREF ARRAY(100013)"));
    EXPECT_TRUE(Contains(sent, "VX SENSITIVE RECORD ACCESS(100013)"));
    EXPECT_TRUE(Contains(sent, "QBWPT DIEDON(100013)"));
    EXPECT_TRUE(Contains(sent, "QBWPT SELECT(100013)"));
}

// The same steps run for five kinds of list. What is tested is that the right procedure fills the
// box and that a patient can be accepted from it, not which patient it is, because the demo data
// decides who comes first.
TEST_F(PatientSelection, APatientIsChosenFromEachKindOfList) {
    struct TCase {
        const char* Button;
        const char* Source;      // '' for a list that needs no source
        const char* Procedure;   // the list's call as sent
    };
    // Source has three meanings: a name asks for that source, null takes the first source that has
    // patients, and an empty string marks a list without sources. Where the source is found by
    // searching, Procedure stops at "(", since its number is not known beforehand.
    const TCase cases[] = {
        {"radWards", "3 NORTH MEDICINE", "QBWPT BYWARD(11)"},
        {"radTeams", nullptr, "QBQPT TEAM PATIENTS("},
        {"radSpecialties", nullptr, "QBQPT SPECIALTY PATIENTS("},
        {"radTqwzTeams", nullptr, "QBQPT PTEAM PATIENTS("},
        {"radAll", "", "QBWPT TOP()"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        ForgetSent();
        std::string chosen;
        Run([&](TfrmPtSel& D) {
            auto* button = Find<ui::TRadioButton>(*D.frmPtSelOptns, c.Button);
            // The pointer is tested before the character is read, because null is a valid Source
            // here and means something other than the empty string.
            if (c.Source && !*c.Source) {
                button->SetChecked(true);
            } else {
                button->SetChecked(true);
                TQBComboBox* list = D.frmPtSelOptns->cboList;
                ASSERT_TRUE(list->Visible());
                ASSERT_GT(list->Items()->Count(), 0);
                int index = 0;
                if (c.Source)
                    for (int i = 0; i < list->Items()->Count(); ++i)
                        if (rtl::UpperCase(Piece(list->Items()->Strings(i), '^', 2)) == c.Source) index = i;
                // the first source that has patients
                for (; index < list->Items()->Count(); ++index) {
                    // Sources without patients are passed over. When none has any, the loop runs
                    // off the end of the list and the ASSERT on the identifiers below reports it.
                    // A named source is tried first, so its call is in the log even if the search
                    // moves on.
                    list->SetItemIndex(index);
                    D.frmPtSelOptns->cboListPicked();
                    if (!PatientIDs(D).empty()) break;
                }
                EXPECT_EQ(D.lblPatient->Caption(), "Patients (" + list->Text() + ")");
            }
            const Lines ids = PatientIDs(D);
            ASSERT_FALSE(ids.empty());
            chosen = ids.front();
            // Set from inside the open dialog, which works because Run looks the caption up only
            // when the window appears. Taking the first line may select somebody other than the
            // patient chosen, so the test afterwards checks only that there is a patient.
            OnForm["Similar Patients"] = [](Form& F) {
                Find<ui::TListView>(F, "lboSelPt")->SetItemIndex(0);
                dynamic_cast<TfrmDupPts&>(F).btnOKClick();
                return ui::mrNone;
            };
            // Yes is pressed wherever it is offered. The first patient of a list may be deceased
            // or restricted, and the default answer could then end the selection before a patient
            // is set.
            OnBox = [](const ui::TMessageBoxRequest& Box) {
                return std::find(Box.Buttons.begin(), Box.Buttons.end(), ui::mrYes) != Box.Buttons.end()
                           ? ui::mrYes
                           : Box.Buttons.front();
            };
            Choose(D, chosen);
        });
        EXPECT_FALSE(Patient->DFN().empty());
        EXPECT_FALSE(Matching(Sent(), c.Procedure).empty()) << testing::PrintToString(Sent());
        // Both handlers are dropped before the next case, which sets its own again once its dialog
        // is open.
        OnBox = nullptr;
        OnForm.clear();
    }
}

TEST_F(PatientSelection, ProvidersAndClinicsStartWithAPromptAndAPageableList) {
    Run([&](TfrmPtSel& D) {
        D.frmPtSelOptns->radProviders->SetChecked(true);
        // The prompt has nothing before its '^', so it has no identifier and cannot be taken for a
        // patient. Choosing the kind of list alone loads nobody; a provider or clinic has to be
        // picked first.
        EXPECT_EQ(D.cboPatient->Items()->Strings(0), "^Select a Provider...");
        EXPECT_EQ(D.cboPatient->Items()->Strings(1), PromptSeparator);
        EXPECT_TRUE(D.frmPtSelOptns->cboList->LongList());
        // A date range makes sense for appointments only: it stays hidden for providers and
        // appears with the clinics, already filled from the host.
        EXPECT_FALSE(D.frmPtSelOptns->cboDateRange->Visible());
        D.frmPtSelOptns->radClinics->SetChecked(true);
        EXPECT_EQ(D.cboPatient->Items()->Strings(0), "^Select a Clinic...");
        EXPECT_TRUE(D.frmPtSelOptns->cboDateRange->Visible());
        EXPECT_GT(D.frmPtSelOptns->cboDateRange->Items()->Count(), 0);
        D.cmdCancelClick();
    });
    const Lines sent = Sent();
    EXPECT_TRUE(Contains(sent, "QBWPT CLINRNG()"));
    EXPECT_TRUE(Contains(sent, "QBQPT DEFAULT CLINIC DATE RANG()"));
}

TEST_F(PatientSelection, APatientFromAClinicListGetsTheClinicAndHisAppointmentTime) {
    // The clinic is looked up in the store because its appointments have to fall on the day the
    // test runs. 'localtime' makes SQLite's "today" the local day, where date('now') alone would
    // give the UTC day and could differ around midnight.
    const std::string clinic = Query(
        "SELECT l.name FROM appointment a JOIN location l ON l.ien = a.clinic_ien"
        " WHERE date(a.at) = date('now', 'localtime') ORDER BY l.name LIMIT 1");
    const std::string clinicIEN = Query("SELECT ien FROM location WHERE name = '" + clinic + "'");
    ASSERT_FALSE(clinic.empty());
    std::string line;
    Run([&](TfrmPtSel& D) {
        D.frmPtSelOptns->radClinics->SetChecked(true);
        // today's appointments
        TQBComboBox* ranges = D.frmPtSelOptns->cboDateRange;
        // The identifier of a range is its start and stop joined by a semicolon. "T;T" runs from
        // today to today and reaches the host as the two arguments in ",T,T)", which the check
        // after the run spells out.
        for (int i = 0; i < ranges->Items()->Count(); ++i)
            if (Piece(ranges->Items()->Strings(i), '^', 1) == "T;T") ranges->SetItemIndex(i);
        ASSERT_EQ(D.frmPtSelOptns->DateRangeID(), "T;T");
        TQBComboBox* list = D.frmPtSelOptns->cboList;
        // The clinics are a long list that is loaded in parts, so the part around the name is
        // fetched first. SelectByID can then find the clinic among the loaded lines.
        list->InitLongList(clinic);
        ASSERT_GE(list->SelectByID(clinicIEN), 0);
        D.frmPtSelOptns->cboListPicked();
        const Lines ids = PatientIDs(D);
        ASSERT_FALSE(ids.empty());
        // The line is copied before the choice because its fourth piece holds the appointment
        // time, which is compared with the encounter once the dialog has closed.
        line = D.cboPatient->Items()->Strings(D.cboPatient->SelectByID(ids.front()));
        OnForm["Similar Patients"] = [](Form& F) {
            Find<ui::TListView>(F, "lboSelPt")->SetItemIndex(0);
            dynamic_cast<TfrmDupPts&>(F).btnOKClick();
            return ui::mrNone;
        };
        OnBox = [](const ui::TMessageBoxRequest& Box) {
            return std::find(Box.Buttons.begin(), Box.Buttons.end(), ui::mrYes) != Box.Buttons.end()
                       ? ui::mrYes
                       : Box.Buttons.front();
        };
        Choose(D, ids.front());
    });
    EXPECT_TRUE(Contains(Sent(), "QBQPT CLINIC PATIENTS(" + clinicIEN + ",T,T)")) << testing::PrintToString(Sent());
    // The similar-name window may have put another patient in place of the one on this line. The
    // clinic and the time belong to the appointment of the patient listed, so they are compared
    // only if he is the one selected.
    if (Patient->DFN() == Piece(line, '^', 1)) {
        EXPECT_EQ(Encounter->Location(), std::stoi(clinicIEN));
        EXPECT_DOUBLE_EQ(Encounter->DateTime(), MakeWQDateTime(Piece(line, '^', 4)));
    }
}

TEST_F(PatientSelection, AClinicWithoutADateRangeLoadsNoPatients) {
    Run([&](TfrmPtSel& D) {
        D.frmPtSelOptns->radClinics->SetChecked(true);
        // Index -1 takes the range away while a clinic is still picked. The log is cleared
        // directly before cboListPicked, so a clinic call found afterwards could only come from
        // that pick.
        D.frmPtSelOptns->cboDateRange->SetItemIndex(-1);
        TQBComboBox* list = D.frmPtSelOptns->cboList;
        list->InitLongList("");
        ASSERT_GT(list->Items()->Count(), 0);
        list->SetItemIndex(0);
        ForgetSent();
        D.frmPtSelOptns->cboListPicked();
        EXPECT_TRUE(Matching(Sent(), "QBQPT CLINIC PATIENTS").empty());
        D.cmdCancelClick();
    });
}

TEST_F(PatientSelection, AllPatientsArePagedByNameWithAliasesMarked) {
    Run([&](TfrmPtSel& D) {
        D.frmPtSelOptns->radAll->SetChecked(true);
        EXPECT_EQ(D.lblPatient->Caption(), "Patients (All Patients)");
        ForgetSent();
        // Moves the box to the names from IVERS on, which must come from the paged call and not
        // from the first page loaded with the list.
        D.cboPatient->InitLongList("IVERS");
        EXPECT_FALSE(Matching(Sent(), "QBWPT LIST ALL(").empty());
        bool alias = false;
        for (int i = 0; i < D.cboPatient->Items()->Count(); ++i) {
            const std::string& line = D.cboPatient->Items()->Strings(i);
            // An alias line carries the same identifier as the patient's own line and differs only
            // in the mark after the name. Both parts are needed: the identifier alone would also
            // match his real name.
            if (Piece(line, '^', 1) == "100012" && Piece(line, '^', 2).find(" -- ALIAS") != std::string::npos)
                alias = true;
        }
        EXPECT_TRUE(alias);
        // paging on from the alias line sends its name without the mark
        ForgetSent();
        // Calls the box's request for more lines directly, with a marked name as the starting
        // point. The mark is display text that the host's name index does not hold, so it must be
        // cut off before the name is sent.
        D.cboPatientNeedData("Iverson,Kaj -- ALIAS", 1, 0);
        const Lines paged = Matching(Sent(), "QBWPT LIST ALL(");
        ASSERT_EQ(paged.size(), 1u);
        EXPECT_EQ(paged[0].find("ALIAS"), std::string::npos) << paged[0];
        Choose(D, "100012");
    });
    EXPECT_EQ(Patient->DFN(), "100012");
}

TEST_F(PatientSelection, LastFourAndFullIdentifiersFindThePatient) {
    struct TCase {
        const char* Typed;
        const char* Procedure;
        const char* DFN;   // the one match, selected at once
    };
    // The shape of the text decides the call: a letter with four digits goes to LAST5, nine digits
    // to FULLSSN. Dashes are dropped and a trailing letter is kept, so "666-01-0014P" is sent as
    // 666010014P.
    const TCase cases[] = {
        {"J0013", "QBWPT LAST5(J0013)", "100013"},
        {"666010013", "QBWPT FULLSSN(666010013)", "100013"},
        {"666-01-0014P", "QBWPT FULLSSN(666010014P)", "100014"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        ForgetSent();
        Run([&](TfrmPtSel& D) {
            D.cboPatient->SetText(c.Typed);
            D.cboPatientChange();
            // A single match is selected without a click and its demographics are shown, so
            // cmdOKClick can follow at once. The name label is checked because a selection without
            // it would leave the physician unable to see whom she is accepting.
            EXPECT_EQ(D.cboPatient->ItemID(), c.DFN);
            EXPECT_FALSE(D.frmPtSelDemog->lblPtName->Caption().empty());
            D.cmdOKClick();
        });
        EXPECT_TRUE(Contains(Sent(), c.Procedure)) << testing::PrintToString(Sent());
        EXPECT_EQ(Patient->DFN(), c.DFN);
    }
}

TEST_F(PatientSelection, FourDigitsSharedByPatientsListThemAll) {
    Run([&](TfrmPtSel& D) {
        D.cboPatient->SetText("4821");
        D.cboPatientChange();
        const Lines ids = PatientIDs(D);
        EXPECT_TRUE(Contains(ids, "100001"));
        EXPECT_TRUE(Contains(ids, "100002"));
        // With several matches no line is selected. Picking one of them automatically could open
        // the wrong chart, so the physician has to choose.
        EXPECT_EQ(D.cboPatient->ItemIndex(), -1);
        D.cmdCancelClick();
    });
}

// ---- The checks

TEST_F(PatientSelection, ASimilarPatientChosenInsteadBecomesCurrentAndSeedsNothingOfTheOther) {
    std::vector<std::string> shown;
    OnForm["Similar Patients"] = [&](Form& F) {
        auto* list = Find<ui::TListView>(F, "lboSelPt");
        for (int i = 0; i < list->Items()->Count(); ++i) shown.push_back(list->Items()->Item(i)->Caption());
        // PtStrs holds the data behind the window's lines in the same order, so the position found
        // in it serves as the item index in the list. The captions alone do not show the
        // identifier.
        for (int i = 0; i < PtStrs.Count(); ++i)
            if (Piece(PtStrs[i], '^', 1) == "100003") list->SetItemIndex(i);
        dynamic_cast<TfrmDupPts&>(F).btnOKClick();
        return ui::mrNone;
    };
    Run([&](TfrmPtSel& D) { Choose(D, "100001"); });
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(Patient->DFN(), "100003");
    // 100003 is an outpatient with no line of his own in the ward list
    EXPECT_FALSE(Encounter->Inpatient());
    // The dialog was opened on 100001 from the ward list, but the encounter must describe the
    // patient finally taken. A location other than 0 would mean that the ward line of 100001 had
    // been carried over to 100003.
    EXPECT_EQ(Encounter->Location(), 0);
}

TEST_F(PatientSelection, CancellingTheSimilarPatientsKeepsTheDialogAndThePatient) {
    // A current patient is set first, so that the test can tell "left as he was" from "cleared"
    // after the cancel.
    Patient->SetDFN("100013");
    OnForm["Similar Patients"] = [&](Form& F) {
        // OK without a line first
        Find<ui::TListView>(F, "lboSelPt")->SetItemIndex(-1);
        // Pressing OK with no line selected only brings up the message. The window is then left
        // with Cancel, so one pass covers both the refusal and the cancelling.
        dynamic_cast<TfrmDupPts&>(F).btnOKClick();
        return ui::mrCancel;
    };
    const bool cancelled = Run([&](TfrmPtSel& D) {
        Choose(D, "100001");
        // After the cancel the dialog is still open with the same patient highlighted, and it
        // takes a separate Cancel to leave it. That second one is what sets the cancelled result.
        EXPECT_EQ(D.cboPatient->ItemID(), "100001");
        D.cmdCancelClick();
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Patient->DFN(), "100013");
    EXPECT_TRUE(Contains(Boxes, "No Patient Selected: A patient has not been selected."));
}

TEST_F(PatientSelection, ARestrictedRecordAsksAndYesLogsTheAccess) {
    // User 1201 loses the key in this test's store, so that the restricted record makes the dialog
    // ask her. The row has to go before the dialog checks the patient.
    FHost.DataStore().Execute("DELETE FROM person_key WHERE user_ien = 1201 AND key_name = 'QB SENSITIVE RECORDS'");
    for (ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        SCOPED_TRACE(answer == ui::mrYes ? "yes" : "no");
        ForgetSent();
        Boxes.clear();
        // Resetting the patient in each round gives both answers the same start. No has to leave
        // 100013 in place, and Yes has to replace him with 100006.
        Patient->SetDFN("100013");
        OnBox = [&](const ui::TMessageBoxRequest& Box) {
            if (Box.Caption == "Restricted Record") {
                // The default button must be No, so that Enter pressed out of habit does not open
                // a restricted record.
                EXPECT_EQ(Box.DefaultButton, ui::mrNo);
                return answer;
            }
            return Box.DefaultButton != ui::mrNone ? Box.DefaultButton : Box.Buttons.front();
        };
        const bool cancelled = Run([&](TfrmPtSel& D) {
            D.frmPtSelOptns->radAll->SetChecked(true);
            D.cboPatient->InitLongList("DARROW");
            Highlight(D, "100006");
            // highlighting a restricted patient loads no flags before the check
            EXPECT_TRUE(Matching(Sent(), "QBPRF HASFLG(100006)").empty());
            D.cmdOKClick();
            // No returns to the open dialog, which still has to be cancelled. After Yes the
            // accepted patient has closed it already, and a further Cancel would spoil the
            // cancelled result checked below.
            if (answer == ui::mrNo) D.cmdCancelClick();
        });
        const Lines asked = Matching(Boxes, "Restricted Record: ");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("Do you want to continue processing this patient record?"), std::string::npos);
        // The access is reported to the host only when the user goes on. A bulletin after No would
        // record a record as opened that nobody saw, and a missing one after Yes would leave the
        // access unlogged.
        const bool logged = Contains(Sent(), "VX SENSITIVE RECORD BULLETIN(100006)");
        EXPECT_EQ(logged, answer == ui::mrYes);
        EXPECT_EQ(Patient->DFN(), answer == ui::mrYes ? "100006" : "100013");
        EXPECT_EQ(cancelled, answer == ui::mrNo);
    }
}

TEST_F(PatientSelection, ADeceasedPatientNeedsAYesAndEnterAnswersNo) {
    for (bool yes : {false, true}) {
        Boxes.clear();
        OnBox = [&](const ui::TMessageBoxRequest& Box) {
            // In the first round the box gets its own default button and the patient must stay
            // 100013. This proves that Enter does not accept a deceased patient, without naming
            // the default here.
            if (Box.Caption == "Deceased Patient") return yes ? ui::mrYes : Box.DefaultButton;
            return Box.DefaultButton != ui::mrNone ? Box.DefaultButton : Box.Buttons.front();
        };
        Patient->SetDFN("100013");
        Run([&](TfrmPtSel& D) {
            D.frmPtSelOptns->radAll->SetChecked(true);
            D.cboPatient->InitLongList("CASTELLANE");
            Choose(D, "100005");
            if (!yes) D.cmdCancelClick();
        });
        const Lines asked = Matching(Boxes, "Deceased Patient: This patient died ");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("\r\nDo you wish to continue?"), std::string::npos);
        EXPECT_EQ(Patient->DFN(), yes ? "100005" : "100013");
    }
}

TEST_F(PatientSelection, OKWithoutAPatientSaysSoAndTheTitleBarReturnsNotCancelled) {
    Patient->SetDFN("100013");
    const bool cancelled = Run([&](TfrmPtSel& D) {
        D.cboPatient->SetItemIndex(-1);
        D.cmdOKClick();
        // then the window's close box
    });
    // A result of not cancelled does not mean that a patient was chosen. Closing the window from
    // its title bar gives false as well, and only the unchanged identifier shows that nothing was
    // selected.
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Patient->DFN(), "100013");
    EXPECT_TRUE(Contains(Boxes, "No Patient Selected: A patient has not been selected."));
}

TEST_F(PatientSelection, HighlightedPatientsFlagsStayInTheDialogUntilOneIsAccepted) {
    const std::string flagged = Query("SELECT dfn FROM patient_flag ORDER BY dfn LIMIT 1");
    ASSERT_FALSE(flagged.empty());
    Patient->SetDFN("100013");
    // A recognisable line stands in for the flags of the current patient. If it is still there
    // after the cancel, highlighting another patient has not touched the session's list.
    FlagList->Add("old^flag");
    HasFlag = true;
    Run([&](TfrmPtSel& D) {
        D.frmPtSelOptns->radAll->SetChecked(true);
        D.cboPatient->InitLongList(Query("SELECT name FROM patient WHERE dfn = " + flagged));
        Highlight(D, flagged);
        EXPECT_EQ(D.LastPt(), flagged);
        // The highlighted patient's flags are held in the dialog's own list. They may replace
        // FlagList only on acceptance, or the open chart would show the flags of someone who was
        // merely looked at.
        EXPECT_GT(D.PendingFlags().Count(), 0);
        D.cmdCancelClick();
    });
    ASSERT_EQ(FlagList->Count(), 1);
    EXPECT_EQ((*FlagList)[0], "old^flag");
    EXPECT_TRUE(HasFlag);

    OnForm["Similar Patients"] = [](Form& F) {
        Find<ui::TListView>(F, "lboSelPt")->SetItemIndex(0);
        dynamic_cast<TfrmDupPts&>(F).btnOKClick();
        return ui::mrNone;
    };
    OnBox = [](const ui::TMessageBoxRequest& Box) {
        return std::find(Box.Buttons.begin(), Box.Buttons.end(), ui::mrYes) != Box.Buttons.end() ? ui::mrYes
                                                                                              : Box.Buttons.front();
    };
    Run([&](TfrmPtSel& D) {
        D.frmPtSelOptns->radAll->SetChecked(true);
        D.cboPatient->InitLongList(Query("SELECT name FROM patient WHERE dfn = " + flagged));
        Highlight(D, flagged);
        D.cmdOKClick();
    });
    // The handler above takes the first line of the similar-name window, so this makes sure that
    // it was the flagged patient who became current. Otherwise the flag checks below would say
    // nothing about him.
    ASSERT_EQ(Patient->DFN(), flagged);
    EXPECT_TRUE(HasFlag);
    ASSERT_GT(FlagList->Count(), 0);
    EXPECT_NE((*FlagList)[0], "old^flag");
}

TEST_F(PatientSelection, AUserWithoutTheRestrictedListFlagNeverSeesTheDialog) {
    // The real answer is fetched and only its twentieth piece blanked, so every other field stays
    // valid. User is built anew afterwards because the object from the constructor was made before
    // the answer was replaced.
    std::string info = sCallV("QBWU USERINFO", {});
    SetPiece(info, '^', 20, "");
    Answer("QBWU USERINFO", {info});
    User = std::make_unique<TUser>();
    ASSERT_EQ(User->IsRPL(), "");
    bool cancelled = true;
    EXPECT_FALSE(SelectWithoutADialog(cancelled));
    // Without the flag the selection ends as cancelled. The restricted list that cannot be built,
    // tested further down, also opens no dialog but leaves the value false.
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(Contains(Boxes, "Incomplete User Information: Patient selection list flag not set."));
}

TEST_F(PatientSelection, ARestrictedListUserPagesHisTeamsPatientsOnlyAndTheJobIsDiscarded) {
    FHost.DataStore().Execute("UPDATE user_chart SET rpl_team_ien = 41, cor_tabs = 0 WHERE user_ien = 1201");
    User = std::make_unique<TUser>();
    ASSERT_EQ(User->IsRPL(), "1");
    // Taking the team's first member by name means that he is expected among the first lines when
    // the list is opened from the empty string.
    const std::string member = Query("SELECT p.dfn FROM team_patient t JOIN patient p ON p.dfn = t.dfn"
                                     " WHERE t.team_ien = 41 ORDER BY p.name LIMIT 1");
    ASSERT_FALSE(member.empty());
    Run([&](TfrmPtSel& D) {
        EXPECT_FALSE(D.frmPtSelOptns->Visible());
        EXPECT_FALSE(D.cmdSaveList->Visible());
        D.cboPatient->InitLongList("");
        EXPECT_TRUE(Contains(PatientIDs(D), member));
        D.cmdCancelClick();
    });
    const Lines sent = Sent();
    // The list is built on the host once, read in parts while paging, and discarded once on
    // closing. A missing KILL would leave the job behind, and any LIST ALL would show this user
    // patients outside her team.
    ASSERT_EQ(Matching(sent, "QBQPT MAKE RPL(").size(), 1u);
    EXPECT_FALSE(Matching(sent, "QBQPT READ RPL(").empty());
    EXPECT_EQ(Matching(sent, "QBQPT KILL RPL(").size(), 1u);
    EXPECT_TRUE(Matching(sent, "QBWPT LIST ALL(").empty());
}

TEST_F(PatientSelection, ARestrictedListThatCannotBeBuiltKeepsTheDialogClosed) {
    FHost.DataStore().Execute("UPDATE user_chart SET rpl_team_ien = 41, cor_tabs = 0 WHERE user_ien = 1201");
    User = std::make_unique<TUser>();
    // An empty answer stands for a host that could not build the list. User is made before this
    // and still counts as restricted, so the dialog has no other list to fall back on.
    Answer("QBQPT MAKE RPL", {""});
    bool cancelled = false;
    EXPECT_FALSE(SelectWithoutADialog(cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(Contains(Boxes, "Unable to build Patient List: Assignment of valid KM/TX Team List Needed."));
}

TEST_F(PatientSelection, AUserWithoutADefaultListStartsOnAllWithTheDefaultButtonOff) {
    Answer("QBQPT DEFAULT LIST SOURCE", {""});
    Run([&](TfrmPtSel& D) {
        EXPECT_FALSE(D.frmPtSelOptns->radDflt->Enabled());
        EXPECT_FALSE(D.frmPtSelOptns->radDflt->Visible());
        EXPECT_TRUE(D.frmPtSelOptns->radAll->Checked());
        // A disabled radio button cannot take the focus, so the frame around the buttons becomes a
        // tab stop instead and its hint tells that the default is unavailable.
        EXPECT_TRUE(D.frmPtSelOptns->bvlPtList->TabStop());
        EXPECT_EQ(D.frmPtSelOptns->bvlPtList->Hint(),
                  "No default radio button unavailable 1 of 7 to move to the other patient list categories press tab");
        EXPECT_EQ(D.lblPatient->Caption(), "Patients (All Patients)");
        D.cmdCancelClick();
    });
    EXPECT_TRUE(Contains(Sent(), "QBWPT TOP()"));
}

TEST_F(PatientSelection, AnAppointmentRangeOfTheUsersOwnIsAddedAndLoadsTheClinic) {
    const std::string clinicIEN = Query("SELECT clinic_ien FROM appointment ORDER BY clinic_ien LIMIT 1");
    for (bool ok : {false, true}) {
        ForgetSent();
        Run([&](TfrmPtSel& D) {
            TfrmPtSelOptns& options = *D.frmPtSelOptns;
            options.radClinics->SetChecked(true);
            options.cboList->InitLongList("");
            ASSERT_GE(options.cboList->SelectByID(clinicIEN), 0);
            // Replaces the date picker with fixed dates. The return value plays OK or Cancel; the
            // same texts are filled in both times, so a cancelled picker must be ignored although
            // its output is not empty.
            options.calApptRng = [&](std::string& RelStart, std::string& RelStop, std::string& StartText,
                                     std::string& StopText) {
                RelStart = "T-7";
                RelStop = "T";
                StartText = "Dec 24,26";
                StopText = "Dec 31,26";
                return ok;
            };
            TQBComboBox* ranges = options.cboDateRange;
            int pick = -1;
            // The entry "S" is no range itself but opens the picker. It has no semicolon, unlike
            // real ranges such as "T;T".
            for (int i = 0; i < ranges->Items()->Count(); ++i)
                if (Piece(ranges->Items()->Strings(i), '^', 1) == "S") pick = i;
            ASSERT_GE(pick, 0) << "the range list offers no choice of dates";
            ranges->SetItemIndex(pick);
            options.cboDateRangePicked();
            if (ok) {
                // The two relative dates are joined into one identifier, "T-7" and "T" becoming
                // "T-7;T". Loading the clinic splits it again into the arguments ",T-7,T)". After
                // a cancelled picker no range is selected and that call must not be sent.
                EXPECT_EQ(options.DateRangeID(), "T-7;T");
                EXPECT_EQ(options.DateRangeText(), "Dec 24,26 to Dec 31,26");
            } else {
                EXPECT_EQ(ranges->ItemIndex(), -1);
            }
            D.cmdCancelClick();
        });
        EXPECT_EQ(Contains(Sent(), "QBQPT CLINIC PATIENTS(" + clinicIEN + ",T-7,T)"), ok) << testing::PrintToString(Sent());
    }
}

// ---- Alerts

TEST_F(PatientSelection, AlertsAreListedWithTheirForwardingAndSortedByTheSavedMethod) {
    Run([&](TfrmPtSel& D) {
        const int count = D.lstvAlerts->Items()->Count();
        EXPECT_GT(count, 5);
        EXPECT_EQ(D.SortCol(), 4);   // the date by default
        // the date column is ordered as dates, not as its MM/DD text
        for (int i = 1; i < count; ++i) {
            // The dates are compared in sortable form because month-first text misorders years:
            // 12/31 of one year would come after 01/02 of the next.
            const std::string a = AlertDateToSortable(TfrmPtSel::RowOf(D.lstvAlerts->Items()->Item(i - 1)).DateTime());
            const std::string b = AlertDateToSortable(TfrmPtSel::RowOf(D.lstvAlerts->Items()->Item(i)).DateTime());
            EXPECT_TRUE(D.SortAscending() ? a <= b : a >= b) << a << " " << b;
        }
        D.lstvAlertsColumnClick(1);
        // Clicking the sorted column again turns its direction round. The first click may land on
        // either one, so a second click is made if needed to start from "F". Only then is the log
        // cleared, leaving a single SETSORT call to check.
        if (D.SortDirection() == "R") D.lstvAlertsColumnClick(1);
        ASSERT_EQ(D.SortDirection(), "F");
        ForgetSent();
        D.lstvAlertsColumnClick(1);
        EXPECT_EQ(D.SortDirection(), "R");
        D.cmdCancelClick();
    });
    EXPECT_EQ(Matching(Sent(), "QBWORB SETSORT("), Lines{"QBWORB SETSORT(P,R)"});
}

TEST_F(PatientSelection, AnInformationAndAnOrderAlertProcessedTogetherCloseTheDialog) {
    const std::string info = "QB,100008,3;1210;1", order = "QB,100013,12;1202;1";
    const bool cancelled = Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {info, order});
        EXPECT_TRUE(D.cmdProcess->Enabled());
        // Process works on several alerts together, while Defer is off for this pair. The deferral
        // tests below select a single alert.
        EXPECT_TRUE(D.cmdDefer->Enabled() == false);
        D.cmdProcessClick();
    });
    EXPECT_FALSE(cancelled);
    // Only the order alert needs follow-up in the chart, so it alone is queued. Its values match
    // its identifier: "QB,100013,12;1202;1" gives patient 100013 and follow-up 12. The information
    // alert is deleted and leaves nothing to visit.
    ASSERT_EQ(Notifications->List().size(), 1u);
    EXPECT_EQ(Notifications->List()[0]->DFN, "100013");
    EXPECT_EQ(Notifications->List()[0]->FollowUp, 12);
    EXPECT_TRUE(Contains(Sent(), "QBB DELETE ALERT(" + info + ",1)")) << testing::PrintToString(Sent());
    // gone for this user only
    EXPECT_EQ(Query("SELECT count(*) FROM alert WHERE xqaid = '" + info + "'"), "1");
    // The alert itself still exists, counted as 1 above, but its recipient list is empty.
    // Processing removes the user's own entry and does not erase the alert.
    EXPECT_EQ(Recipients(info), "");
}

TEST_F(PatientSelection, ADocumentAlertIsQueuedWithItsNoteAndAnErrorAlertIsExplained) {
    Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {"DNXERR,4009,1201;1"});
        D.cmdProcessClick();
        // The error alert is only explained. It neither queues anything nor closes the dialog, so
        // the second alert can be processed in the same run.
        EXPECT_EQ(Matching(Boxes, "Unable to Process Alert: ").size(), 1u);
        SelectAlerts(D, {"DNX,4002,1201;1"});
        D.cmdProcessClick();
    });
    ASSERT_EQ(Notifications->List().size(), 1u);
    // The identifier "DNX,4002,1201;1" does not contain 100008. The patient therefore has to come
    // from the host's answer to DNX GET ALERT INFO, which is checked below.
    EXPECT_EQ(Notifications->List()[0]->DFN, "100008");
    EXPECT_EQ(Notifications->List()[0]->FollowUp, 902);
    EXPECT_TRUE(Contains(Sent(), "DNX GET ALERT INFO(DNX,4002,1201;1)"));
}

TEST_F(PatientSelection, ProcessAllWarnsAsProcessInfoDoesAndNoChangesNothing) {
    for (const char* button : {"cmdProcessAll", "cmdProcessInfo"}) {
        SCOPED_TRACE(button);
        Boxes.clear();
        ForgetSent();
        OnBox = [](const ui::TMessageBoxRequest& Box) {
            return Box.Caption == "Warning" ? ui::mrNo : Box.DefaultButton;
        };
        Run([&](TfrmPtSel& D) {
            // The button is found by name and really clicked, so its wiring is tested along with
            // the warning. Both buttons must ask the same question once and, after No, leave
            // alerts and queue alone.
            Find<ui::TButton>(D, button)->Click();
            D.cmdCancelClick();
        });
        const Lines warned = Matching(Boxes, "Warning: You are about to process all your INFORMATION alerts.");
        EXPECT_EQ(warned.size(), 1u);
        EXPECT_TRUE(Matching(Sent(), "QBB DELETE ALERT").empty());
        EXPECT_TRUE(Notifications->List().empty());
    }
}

TEST_F(PatientSelection, ProcessInfoDeletesOnlyTheInformationAlertsForThisUser) {
    OnBox = [](const ui::TMessageBoxRequest& Box) { return Box.Caption == "Warning" ? ui::mrYes : Box.DefaultButton; };
    int before = 0, after = 0;
    Run([&](TfrmPtSel& D) {
        before = D.lstvAlerts->Items()->Count();
        D.cmdProcessInfoClick();
        // Counted while the dialog is still open, so the list must have been refreshed by the
        // processing itself. The demo user has one information alert, hence one line fewer and one
        // delete call.
        after = D.lstvAlerts->Items()->Count();
        EXPECT_FALSE(D.cmdProcess->Enabled());
        D.cmdCancelClick();
    });
    EXPECT_EQ(after, before - 1);
    EXPECT_EQ(Matching(Sent(), "QBB DELETE ALERT(").size(), 1u);
    EXPECT_TRUE(Notifications->List().empty());
}

TEST_F(PatientSelection, AnAlertThatMayNotBeRemovedStaysAndARemovableOneGoes) {
    const std::string fixed = "QB,100013,12;1202;1", removable = "QB,100016,67;1219;1";
    Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {fixed, removable});
        D.cmdRemoveClick();
        // Both alerts are handled in one click: the refusal of the first must not stop the removal
        // of the second, and the removal must not take the first one along.
        EXPECT_GE(AlertIndex(D, fixed), 0);
        EXPECT_LT(AlertIndex(D, removable), 0);
        D.cmdCancelClick();
    });
    int refused = 0;
    for (const std::string& box : Boxes)
        if (box.rfind("JESSUP,WILHELMINA", 0) == 0 &&
            box.find(": Order requires electronic signature: This alert cannot be removed.") != std::string::npos)
            ++refused;
    EXPECT_EQ(refused, 1) << testing::PrintToString(Boxes);
    EXPECT_TRUE(Contains(Sent(), "QBB DELETE ALERT(" + removable + ",1)"));
    // Both users still have the alert, so the refusal was carried out in the store and not just
    // shown in the list.
    EXPECT_EQ(Recipients(fixed), "1201,1202");
}

TEST_F(PatientSelection, ForwardingToTwoRecipientsSendsTheCommentOnOneLine) {
    const std::string alert = "QB,100016,67;1219;1";
    OnForm["Forward Alert"] = [&](Form& F) {
        auto* dialog = dynamic_cast<TfrmAlertForward*>(&F);
        if (!dialog) return ui::mrCancel;
        EXPECT_NE(dialog->memAlert->Text().find(": Pharmacist review of diabetes medicines"), std::string::npos);
        for (const char* name : {"QUILLER", "BRENT"}) {
            // Pages the list of persons to the name, then the loop takes the first line whose
            // second piece starts with it. The test on index below zero keeps the first match when
            // several persons share the beginning.
            dialog->cboSrcList->InitLongList(name);
            int index = -1;
            for (int i = 0; i < dialog->cboSrcList->Items()->Count(); ++i)
                if (Piece(dialog->cboSrcList->Items()->Strings(i), '^', 2).rfind(name, 0) == 0 && index < 0) index = i;
            EXPECT_GE(index, 0) << name;
            dialog->cboSrcList->SetItemIndex(index);
            dialog->btnAddAlertClick();
        }
        // the same one again
        dialog->btnAddAlertClick();
        EXPECT_EQ(dialog->DstList->Items()->Count(), 2);
        EXPECT_TRUE(dialog->btnRemoveAllAlertFwrd->Enabled());
        // The comment travels as one argument of the call, so its line break has to become a
        // space: the lines "Please review" and "before Friday" are sent as "Please review before
        // Friday".
        dialog->memComment->SetText("Please review\r\nbefore Friday");
        dialog->cmdOKClick();
        return ui::mrNone;
    };
    Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {alert});
        D.cmdForwardClick();
        EXPECT_EQ(D.lstvAlerts->SelCount(), 0);
        EXPECT_FALSE(D.cmdForward->Enabled());
        D.cmdCancelClick();
    });
    EXPECT_TRUE(Contains(Boxes, "Error adding recipient: You have already selected that recipient."));
    const Lines forwards = Matching(Sent(), "QBB FORWARD ALERT(");
    ASSERT_EQ(forwards.size(), 2u);
    // One call goes out per recipient, in the order in which they were added, and the refused
    // duplicate adds none. The recipients read afterwards still include 1201: forwarding shares
    // the alert and does not give it away.
    EXPECT_EQ(forwards[0], "QBB FORWARD ALERT(" + alert + ",1202,A,Please review before Friday)");
    EXPECT_EQ(forwards[1], "QBB FORWARD ALERT(" + alert + ",1203,A,Please review before Friday)");
    EXPECT_EQ(Recipients(alert), "1201,1202,1203");
}

TEST_F(PatientSelection, ShowCommentsOpensTheReportBoxWithTheForwardingComment) {
    // The forwarded alert with its comment comes from an additional fixture, which must be loaded
    // before the dialog reads the alerts.
    FHost.DataStore().LoadFixture("demo_ptsel");
    const std::string alert = "QB,100015,3;1202;1";
    std::string caption, text;
    Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {alert});
        ASSERT_TRUE(D.cmdComments->Enabled());
        // Takes over from the handler in Run for the report window, which is unknown there and
        // would count as a failure. It lasts until Answer returns, so the selection dialog is
        // already past this point.
        ui::TModalHandlerScope report([&](Form& F) {
            caption = F.Caption();
            if (auto* memo = dynamic_cast<ui::TCustomEdit*>(F.FindComponent("memReport"))) text = memo->Text();
            return ui::mrCancel;
        });
        D.cmdCommentsClick();
        // the item's tip is the comment
        const int index = AlertIndex(D, alert);
        const ui::TRect row = D.lstvAlerts->ItemRect(index);
        ui::test::MouseMove(D.lstvAlerts, row.Left + 50, (row.Top + row.Bottom) / 2);
        EXPECT_EQ(D.lstvAlerts->Hint().rfind("Fwd Comment: Repeat count drawn", 0), 0u) << D.lstvAlerts->Hint();
        // an alert without a comment leaves the button off
        SelectAlerts(D, {"QB,100013,12;1202;1"});
        EXPECT_FALSE(D.cmdComments->Enabled());
        D.cmdCancelClick();
    });
    EXPECT_EQ(caption.rfind("Forwarded by: ", 0), 0u) << caption;
    EXPECT_NE(text.find("Repeat count drawn at the bedside is pending;"), std::string::npos) << text;
    // wrapped at 74 characters a line
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        // Cuts the text at line feeds and drops a trailing carriage return, so that it does not
        // count towards the width. For "ab\r\ncd" the first line ends at 3 and is "ab"; the next
        // starts at 4, ends at the text's size 6 and is "cd"; start is then 7 and the loop stops.
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_LE(line.size(), 74u) << line;
    }
    EXPECT_NE(text.find(std::string(74, '-')), std::string::npos);
}

TEST_F(PatientSelection, DeferringAnAlertSendsTheTimeAndTakesItOffTheList) {
    const std::string alert = "QB,100016,67;1219;1";
    std::string description;
    OnForm["Defer Patient Notification"] = [&](Form& F) {
        auto* dialog = dynamic_cast<TfrmDeferDialog*>(&F);
        EXPECT_NE(dialog, nullptr);
        description = dialog->Description();
        dialog->SetDefaultDeferral(8);   // 1 Day
        dialog->acDeferExecute();
        return ui::mrNone;
    };
    Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {alert});
        ASSERT_TRUE(D.cmdDefer->Enabled());
        D.cmdDeferClick();
        EXPECT_LT(AlertIndex(D, alert), 0);
        D.cmdCancelClick();
    });
    EXPECT_NE(description.find("Pharmacist review of diabetes medicines"), std::string::npos);
    // The prefix stops after the comma because the time sent depends on when the test runs. That a
    // time was stored is checked in the recipient's own row below.
    const Lines sent = Matching(Sent(), "QBB3UTL DEFER(1201," + alert + ",");
    ASSERT_EQ(sent.size(), 1u) << testing::PrintToString(Sent());
    EXPECT_TRUE(Contains(Boxes, "Defer Patient Notification: Notification successfully deferred."));
    EXPECT_FALSE(Query("SELECT deferred_until FROM alert_recipient WHERE xqaid = '" + alert + "' AND user_ien = 1201").empty());
}

TEST_F(PatientSelection, ARefusedDeferralShowsTheHostsReasonAndKeepsTheAlert) {
    const std::string alert = "QB,100016,67;1219;1";
    // The first piece, 0, marks the refusal and the rest is the reason, which must reach the user
    // word for word. The alert has to stay listed, since it has not been deferred.
    Answer("QBB3UTL DEFER", {"0^The alert can only be deferred to a later time."});
    OnForm["Defer Patient Notification"] = [](Form& F) {
        dynamic_cast<TfrmDeferDialog&>(F).acDeferExecute();
        return ui::mrNone;
    };
    Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {alert});
        D.cmdDeferClick();
        EXPECT_GE(AlertIndex(D, alert), 0);
        D.cmdCancelClick();
    });
    EXPECT_TRUE(Contains(Boxes, "Defer Patient Notification: The alert can only be deferred to a later time."))
        << testing::PrintToString(Boxes);
}

TEST_F(PatientSelection, RecipientsAreRemovedOneByOneOrAllAndCancelForwardsNothing) {
    OnForm["Forward Alert"] = [&](Form& F) {
        auto* dialog = dynamic_cast<TfrmAlertForward*>(&F);
        if (!dialog) return ui::mrCancel;
        EXPECT_FALSE(dialog->btnAddAlert->Enabled());
        dialog->cboSrcList->InitLongList("");
        for (int i = 0; i < 3; ++i) {
            dialog->cboSrcList->SetItemIndex(i);
            dialog->btnAddAlertClick();
        }
        EXPECT_EQ(dialog->DstList->Items()->Count(), 3);
        // Removing one needs a selected line, removing all only needs lines. DstListChange is
        // called after the selection is set in code, to bring the buttons up to date as a click
        // would.
        EXPECT_FALSE(dialog->btnRemoveAlertFwrd->Enabled());
        dialog->DstList->SetSelected(1, true);
        dialog->DstListChange();
        EXPECT_TRUE(dialog->btnRemoveAlertFwrd->Enabled());
        dialog->btnRemoveAlertFwrdClick();
        EXPECT_EQ(dialog->DstList->Items()->Count(), 2);
        dialog->btnRemoveAllAlertFwrdClick();
        EXPECT_EQ(dialog->DstList->Items()->Count(), 0);
        EXPECT_FALSE(dialog->btnRemoveAllAlertFwrd->Enabled());
        // One recipient is added again before the cancel. With an empty list nothing could be sent
        // anyway, and the check on FORWARD ALERT would prove nothing about cancelling.
        dialog->cboSrcList->SetItemIndex(0);
        dialog->btnAddAlertClick();
        return ui::mrCancel;
    };
    Run([&](TfrmPtSel& D) {
        SelectAlerts(D, {"QB,100016,67;1219;1"});
        D.cmdForwardClick();
        D.cmdCancelClick();
    });
    EXPECT_TRUE(Matching(Sent(), "QBB FORWARD ALERT").empty());
    EXPECT_FALSE(Matching(Sent(), "QBWU NEWPERS(").empty());
}

TEST_F(PatientSelection, TheAlertWalksForwardOpensTheForwardingDialogOfTheAlert) {
    std::string shown, alert;
    ui::TModalHandlerScope modal([&](Form& F) -> ui::TModalResult {
        auto* dialog = dynamic_cast<TfrmAlertForward*>(&F);
        if (!dialog) {
            ADD_FAILURE() << "window " << F.Caption();
            return ui::mrCancel;
        }
        shown = dialog->memAlert->Text();
        // XQAID is a global, so it is read while the dialog is open, when it has to name the alert
        // being forwarded.
        alert = XQAID;
        return ui::mrCancel;
    });
    RegisterPatientSelection();
    // SetAlertForwarder hands back the function set before, so passing null is the way to get at
    // the one just registered. It is put back after the call, as it is shared by the whole
    // program.
    TAlertForwarder forward = SetAlertForwarder(nullptr);
    ASSERT_TRUE(forward);
    // The argument is the identifier, a '^' and the text. The first part must arrive as the alert
    // to forward, the second as what the dialog displays.
    forward("QB,100016,67;1219;1^Critical lab result");
    SetAlertForwarder(forward);
    EXPECT_EQ(alert, "QB,100016,67;1219;1");
    EXPECT_EQ(shown, "Critical lab result");
    EXPECT_TRUE(Matching(Sent(), "QBB FORWARD ALERT").empty());
}

TEST_F(PatientSelection, KeysOfThePatientBoxAndTheAlertList) {
    Run([&](TfrmPtSel& D) {
        D.SetFocus();
        // Ctrl+D shows the demographics as text and hides it again
        D.cboPatient->SetFocus();
        const bool memo = D.frmPtSelDemog->Memo->Visible();
        ui::test::PressKey(D.cboPatient->EditBox(), 'D', ui::ssCtrl, "");
        EXPECT_NE(D.frmPtSelDemog->Memo->Visible(), memo);
        ui::test::PressKey(D.cboPatient->EditBox(), 'D', ui::ssCtrl, "");
        EXPECT_EQ(D.frmPtSelDemog->Memo->Visible(), memo);
        // Backspace in an empty box lets go of the line
        Highlight(D, "100013");
        // The text is emptied without the change event, so the line stays selected, as the next
        // check confirms. Only then can the Backspace be shown to be what lets go of it.
        D.cboPatient->EditBox()->SetTextWithoutChange("");
        ASSERT_GE(D.cboPatient->ItemIndex(), 0);
        ui::test::PressKey(D.cboPatient->EditBox(), ui::VK_BACK);
        EXPECT_EQ(D.cboPatient->ItemIndex(), -1);
        // Ctrl+U sorts the alerts by urgency
        D.lstvAlerts->SetFocus();
        // Focus may arrive with a delay from the window system, so it is awaited before the key is
        // sent. Otherwise Ctrl+U could go to the patient box.
        ASSERT_TRUE(ui::test::WaitFor([&] { return D.lstvAlerts->Focused(); }, 2000));
        ui::test::PressKey(D.lstvAlerts, 'U', ui::ssCtrl, "");
        EXPECT_EQ(D.SortCol(), 3);
        D.cmdCancelClick();
    });
    EXPECT_FALSE(Matching(Sent(), "QBWORB SETSORT(U,").empty());
}

// ---- Options

TEST_F(PatientSelection, SavingAllAsksAndSavesTheDefault) {
    OnBox = [](const ui::TMessageBoxRequest& Box) {
        return Box.Caption == "Save Patient List Settings" ? ui::mrYes : Box.DefaultButton;
    };
    Run([&](TfrmPtSel& D) {
        D.frmPtSelOptns->radAll->SetChecked(true);
        D.cmdSaveList->Click();
        D.cmdCancelClick();
    });
    EXPECT_TRUE(Contains(Boxes, "Save Patient List Settings: Save \r\nas your default patient list setting?"));
    EXPECT_TRUE(Contains(Sent(), "QBWPT SAVDFLT(A)"));
}

TEST_F(PatientSelection, SavingTheDefaultOrAWardWithoutOneIsRefused) {
    Run([&](TfrmPtSel& D) {
        // The dialog opens on the default list, so saving at once has nothing new to store. The
        // second attempt has the ward button checked but no ward selected; each gives its own
        // message and neither calls the host.
        D.cmdSaveList->Click();
        D.frmPtSelOptns->radWards->SetChecked(true);
        D.frmPtSelOptns->cboList->SetItemIndex(-1);
        D.cmdSaveList->Click();
        D.cmdCancelClick();
    });
    EXPECT_TRUE(Contains(Boxes, "Unable to Save Patient List Settings: This is already saved as your default patient list settings."));
    EXPECT_TRUE(Contains(Boxes, "Unable to Save Patient List Settings: A ward must be selected to save patient list settings."));
    EXPECT_TRUE(Matching(Sent(), "QBWPT SAVDFLT").empty());
}

TEST_F(PatientSelection, AClinicIsSavedOnlyThroughTheClinicSaveDialog) {
    for (bool today : {false, true}) {
        ForgetSent();
        OnForm["Save Patient List Settings"] = [&](Form& F) {
            auto* group = Find<ui::TRadioGroup>(F, "rGrpClinSave");
            // OK must be off until one of the two choices is made. Item 0 saves the range and is
            // sent with "C^", item 1 saves today's list and is sent with "CT^".
            EXPECT_FALSE(Find<ui::TButton>(F, "btnOK")->Enabled());
            group->SetItemIndex(today ? 1 : 0);
            dynamic_cast<TfrmPtSelOptSave&>(F).btnOKClick();
            return ui::mrNone;
        };
        Run([&](TfrmPtSel& D) {
            D.frmPtSelOptns->radClinics->SetChecked(true);
            TQBComboBox* list = D.frmPtSelOptns->cboList;
            list->InitLongList("");
            ASSERT_GT(list->Items()->Count(), 0);
            list->SetItemIndex(0);
            TQBComboBox* ranges = D.frmPtSelOptns->cboDateRange;
            // Only real ranges hold a semicolon, so the entry that opens the date picker is passed
            // over. The last match stays selected.
            for (int i = 0; i < ranges->Items()->Count(); ++i)
                if (Piece(ranges->Items()->Strings(i), '^', 1).find(';') != std::string::npos) ranges->SetItemIndex(i);
            D.cmdSaveList->Click();
            D.cmdCancelClick();
        });
        const Lines saved = Matching(Sent(), today ? "QBWPT SAVDFLT(CT^" : "QBWPT SAVDFLT(C^");
        ASSERT_EQ(saved.size(), 1u) << testing::PrintToString(Sent());
        EXPECT_NE(saved[0].find("^Clinic = "), std::string::npos);
    }
    EXPECT_TRUE(Matching(Boxes, "Save Patient List Settings: ").empty());
}

// ---- Lookup messages

TEST_F(PatientSelection, TheLookupMessagesWindowCountsDownAndCloses) {
    // The test clock exists before the window opens, so the countdown runs on Advance and not on
    // real seconds.
    TTestTimerClock clock;
    ShowPatientSelectMessages("Means test required");
    ASSERT_NE(frmPtSelMsg, nullptr);
    EXPECT_EQ(frmPtSelMsg->memMessages->Text(), "Means test required");
    const int hang = User->PtMsgHang();
    if (hang > 0) {
        // With a hang of 5 the captions run 4, 3, 2, 1, one for each second, and the extra second
        // after the loop closes the window. A hang of 0 has no countdown, and the window stays
        // until it is hidden.
        for (int left = hang - 1; left > 0; --left) {
            clock.Advance(1000);
            ASSERT_NE(frmPtSelMsg, nullptr);
            EXPECT_EQ(frmPtSelMsg->Caption(),
                      "Patient Lookup Messages   (Auto-Close in " + std::to_string(left) + " seconds)");
        }
        clock.Advance(1000);
        // Closing may free the window or only hide it for the moment, so either state counts. The
        // pointer is tested first because it can become null while waiting.
        ui::test::WaitFor([] { return frmPtSelMsg == nullptr || !frmPtSelMsg->Visible(); }, 2000);
        EXPECT_TRUE(frmPtSelMsg == nullptr || !frmPtSelMsg->Visible());
    }
    HidePatientSelectMessages();
    EXPECT_EQ(frmPtSelMsg, nullptr);
    ShowPatientSelectMessages("");
    EXPECT_EQ(frmPtSelMsg, nullptr);
}

TEST_F(PatientSelection, TheLookupMessagesWindowTakesTheFocusBackButNeverFromAModalWindow) {
    ShowPatientSelectMessages("Means test required");
    ASSERT_NE(frmPtSelMsg, nullptr);
    auto* other = rtl::Create<ui::TForm>(ui::Application);
    other->SetCaption("Another window");
    other->Show();
    other->SetFocus();
    ui::test::WaitFor([] { return ui::Screen->ActiveForm() == frmPtSelMsg; }, 2000);
    EXPECT_EQ(ui::Screen->ActiveForm(), frmPtSelMsg);
    // a modal window keeps the focus it takes
    ui::TCustomForm* activeInModal = nullptr;
    ui::TModalHandlerScope modal([&](Form& F) {
        F.SetFocus();
        // The change event is raised by hand as well, so that the refocusing gets its chance while
        // the modal window is up. It must hold back, or the user could not work in the modal
        // window.
        if (ui::Screen->OnActiveFormChange) ui::Screen->OnActiveFormChange(&F);
        activeInModal = ui::Screen->ActiveForm();
        return ui::mrOk;
    });
    auto* dialog = rtl::Create<ui::TForm>(ui::Application);
    dialog->SetCaption("A modal window");
    dialog->ShowModal();
    EXPECT_NE(activeInModal, frmPtSelMsg);
    ui::FreeComponent(dialog);
    ui::FreeComponent(other);
    // the main window's first tab change passes on and ends the refocusing
    int passed = 0;
    // Stands in for the main window's tab event. Showing the messages puts the window's own
    // handler in its place; the first call runs that handler, which passes on to this counter and
    // restores it, so the second call counts as well.
    ui::TNotifyEvent tabChanged = [&](rtl::TObject*) { ++passed; };
    PtSelMsgTabChangedEvent = &tabChanged;
    ShowPatientSelectMessages("Another message");
    ASSERT_TRUE(frmPtSelMsg->EventsActive());
    tabChanged(nullptr);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(frmPtSelMsg->EventsActive());
    tabChanged(nullptr);
    EXPECT_EQ(passed, 2);
    HidePatientSelectMessages();
    // The global points at a local variable of this test, so it is cleared before that variable
    // goes. The message window is hidden first because it works through the same pointer.
    PtSelMsgTabChangedEvent = nullptr;
}

// ---- The window as the user sees it

TEST_F(PatientSelection, TheSelectionWindowFilledFromTheDemoStoreIsSavedAsAPicture) {
    const std::string file = (std::filesystem::current_path() / "patient-selection.png").string();
    // A picture from an earlier run would satisfy the checks at the end even if nothing had been
    // saved now, so it is removed first.
    std::filesystem::remove(file);
    Run([&](TfrmPtSel& D) {
        Highlight(D, "100013");
        SelectAlerts(D, {"QB,100013,12;1202;1"});
        EXPECT_TRUE(ui::test::SaveScreenshot(&D, file));
        // the halves one above the other inside the window, the alert list between its panels
        const ui::TRect client = D.ClientRect();
        int top = 0;
        // Each part must start where the one before it ended, and the sum must equal the client
        // height, so gaps and overlaps both fail. The order of this list is the order from top to
        // bottom.
        for (ui::TControl* part : {static_cast<ui::TControl*>(D.pnlPtSel), static_cast<ui::TControl*>(D.sptVert),
                                   static_cast<ui::TControl*>(D.pnlDivide), static_cast<ui::TControl*>(D.lstvAlerts),
                                   static_cast<ui::TControl*>(D.pnlNotifications)}) {
            EXPECT_EQ(part->Top(), top) << part->Name();
            EXPECT_EQ(part->Width(), client.Width()) << part->Name();
            top += part->Height();
        }
        EXPECT_EQ(top, client.Height());
        EXPECT_GT(D.lstvAlerts->Height(), 100);
        for (ui::TControl* button : {static_cast<ui::TControl*>(D.cmdProcessInfo), static_cast<ui::TControl*>(D.cmdDefer)})
            EXPECT_LE(button->Left() + button->Width(), D.pnlNotifications->Width()) << button->Name();
        D.cmdCancelClick();
    });
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

// The letter after a caption's single '&', 0 for none.
char Accelerator(const std::string& Caption) {
    // "T&QWZ" gives 'Q'. A doubled "&&" is a plain ampersand in a caption, so both characters are
    // skipped: "A && &b" gives 'B'. The bound i + 1 keeps a trailing '&' from reading past the
    // text.
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
        ++i;
    }
    return 0;
}

// The control a walk of the focus stands on: a box's inner edit counts as the box.
std::string FocusName(ui::TWinControl* Control) {
    if (!Control) return "none";
    // The edit inside a combo box has no name of its own, so the box's name is returned. Focus in
    // the patient box reads as "cboPatient" whether the box or its edit holds it.
    if (Control->Name().empty() && Control->Parent()) return Control->Parent()->Name();
    return Control->Name();
}

TEST_F(PatientSelection, EveryAcceleratorIsUniqueAndAltWChoosesTheWards) {
    Run([&](TfrmPtSel& D) {
        D.SetFocus();
        std::map<char, std::vector<std::string>> owners;
        for (int i = 0; i < D.ComponentCount(); ++i) {
            auto* control = dynamic_cast<ui::TControl*>(D.Components(i));
            if (!control) continue;
            if (char key = Accelerator(control->Caption())) owners[key].push_back(control->Name());
        }
        for (int i = 0; i < D.frmPtSelOptns->ComponentCount(); ++i) {
            auto* control = dynamic_cast<ui::TControl*>(D.frmPtSelOptns->Components(i));
            // The options form has controls that show only for some kinds of list. A hidden one
            // cannot be reached by its key and so does not count as a second owner. Both forms
            // share one map because they are used as one window.
            if (!control || !control->Visible()) continue;
            if (char key = Accelerator(control->Caption())) owners[key].push_back(control->Name());
        }
        for (const auto& [key, names] : owners) EXPECT_EQ(names.size(), 1u) << "Alt+" << key << " is taken twice";

        TfrmPtSelOptns& O = *D.frmPtSelOptns;
        EXPECT_EQ(O.radTqwzTeams->Caption(), "T&QWZ") << "the caption reads as it did; only its key moved";
        const struct {
            char Key;
            ui::TRadioButton* Button;
        } cases[] = {{'W', O.radWards},       {'P', O.radProviders},   {'T', O.radTeams},
                     {'S', O.radSpecialties}, {'Q', O.radTqwzTeams}, {'C', O.radClinics},
                     {'A', O.radAll}};
        for (const auto& c : cases) {
            // The focus goes back to the patient box before each key, so the focus found
            // afterwards was moved by this key and not left over from the case before.
            D.cboPatient->SetFocus();
            ui::test::PressKeyInWindow(&D, c.Key, ui::ssAlt);
            EXPECT_TRUE(c.Button->Checked()) << "Alt+" << c.Key;
            EXPECT_EQ(FocusName(D.ActiveControl()), c.Button->Name()) << "Alt+" << c.Key;
        }
        D.cmdCancelClick();
    });
}

TEST_F(PatientSelection, TabGoesFromThePatientBoxThroughTheButtonsAndTheListSourcesToSaveAndTheAlerts) {
    Run([&](TfrmPtSel& D) {
        D.SetFocus();
        D.frmPtSelOptns->radWards->SetChecked(true);
        D.frmPtSelOptns->cboList->EditBox()->SetFocus();
        ui::test::PressKeyInWindow(&D, ui::VK_TAB);
        EXPECT_EQ(FocusName(D.ActiveControl()), "cmdSaveList") << "Tab from the ward list leaves the list sources";

        D.cboPatient->EditBox()->SetFocus();
        // a box may take the focus itself before its edit does: one stop, however many presses
        Lines walk{FocusName(D.ActiveControl())};
        // The walk ends after ten different stops; the limit of 20 presses keeps it finite if the
        // focus gets stuck. Only the checked radio button is a stop for its whole group, and
        // buttons that need a selected alert are off and so do not appear.
        for (int i = 0; i < 20 && walk.size() < 10; ++i) {
            ui::test::PressKeyInWindow(&D, ui::VK_TAB);
            if (FocusName(D.ActiveControl()) != walk.back()) walk.push_back(FocusName(D.ActiveControl()));
        }
        EXPECT_EQ(walk, (Lines{"cboPatient", "cmdOK", "cmdCancel", "radWards", "cboList", "cmdSaveList", "lstvAlerts",
                               "cmdProcessInfo", "cmdProcessAll", "cboPatient"}));
        Lines back{FocusName(D.ActiveControl())};
        // Shift+Tab from the patient box must give the same stops in reverse order. Five are
        // enough to cover the way over the end of the ring and back through the alerts to the save
        // button.
        for (int i = 0; i < 10 && back.size() < 5; ++i) {
            ui::test::PressKeyInWindow(&D, ui::VK_TAB, ui::ssShift);
            if (FocusName(D.ActiveControl()) != back.back()) back.push_back(FocusName(D.ActiveControl()));
        }
        EXPECT_EQ(back, (Lines{"cboPatient", "cmdProcessAll", "cmdProcessInfo", "lstvAlerts", "cmdSaveList"}));
        D.cmdCancelClick();
    });
}

}  // namespace
}  // namespace zelt::test
