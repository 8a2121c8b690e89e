// The session objects against the in-process host: the patient record, the visit, the remote
// facilities, the combat-veteran status, the unsigned work with its unlock calls, the alert queue.
#include <gtest/gtest.h>

#include <memory>

#include "SessionFixture.h"
#include "broker/QBNet.h"
#include "foundation/uConst.h"
#include "platform/rtl/Exceptions.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "platform/shell/Shell.h"

namespace zelt::test {
namespace {

// ---- The patient

// Pieces: 1 name, 2 sex, 3 birth, 4 identifier, 5 location, 6 location name, 7 room-bed,
// 8 postings, 9 sensitive, 10 admitted, 11 unused, 12 service connected, 13 percent, 14 ICN,
// 15 age, 16 specialty, 17 specialty service.
constexpr const char* Inpatient =
    "WILLOW,WANDA^F^2500101^666123456^12^3 WEST^301-B^CA^1^3140510.0815^x^1^50^1234567890V123456^64^7^MEDICINE";
// Pieces 5 to 8 are empty and 9 and 12 are 0: no ward or bed, no postings, not sensitive, not
// service connected.
constexpr const char* Outpatient = "OAK,OLIVE^M^2600202^666987654^^^^^0^^^0^^5555V55^54^^";

class PatientTest : public SessionTest {
protected:
    // Replies are chosen by the DFN that is sent. The location call has a reply for patient 5
    // alone, because an outpatient is not expected to make it.
    PatientTest() {
        // Patients 7 and 8 carry broken dates in pieces 3 and 10. Those of 7 are plain words;
        // those of 8 begin like a date and end in a letter, so a conversion that stops at the
        // first bad character would wrongly accept them.
        AnswerBy("QBWPT SELECT", {{"5", {Inpatient}}, {"6", {Outpatient}}, {"7", {"^^x^12^^^^^^bad"}}, {"8", {"ELM,ED^M^3140101.1x^^^^^^^3140101.0x"}}});
        AnswerBy("QBWPT1 PRCARE", {{"5", {"GREEN TEAM^PROVIDER,ONE^ATTENDING,TWO^ASSOC,THREE^MHTC,FOUR^INPROV,FIVE"}},
                                   {"6", {"BLUE TEAM^PROVIDER,SIX^ATTENDING,SEVEN^ASSOC,EIGHT^MHTC,NINE^INPROV,TEN"}}});
        AnswerBy("QBWPT INPLOC", {{"5", {"12^3 WEST^MEDICINE SERVICE"}}});
        Patient = std::make_unique<TPatient>();
    }
};

// The calls are compared with their order. The location call comes last, since the reply to the
// first decides whether it is needed.
TEST_F(PatientTest, InpatientRecordFromTheThreeCalls) {
    Patient->SetDFN("5");
    EXPECT_EQ(Sent(), (Lines{"QBWPT SELECT(5)", "QBWPT1 PRCARE(5)", "QBWPT INPLOC(5)"}));
    EXPECT_EQ(Patient->DFN(), "5");
    EXPECT_EQ(Patient->Name(), "WILLOW,WANDA");
    EXPECT_EQ(Patient->Sex(), 'F');
    EXPECT_EQ(Patient->DOB(), 2500101);
    // Nine digits are split 3-2-4 for display; a value of another length is left as it came, as
    // patient 7 shows.
    EXPECT_EQ(Patient->SSN(), "666-12-3456");
    EXPECT_EQ(Patient->Location(), 12);
    EXPECT_TRUE(Patient->Inpatient());
    // The leading space is part of the text.
    EXPECT_EQ(Patient->Status(), " (INPATIENT)");
    EXPECT_EQ(Patient->CWAD(), "CA");
    EXPECT_TRUE(Patient->Restricted());
    // The fraction is the time of day: .0815 is 08:15 on May 10, 2014.
    EXPECT_EQ(Patient->AdmitTime(), 3140510.0815);
    EXPECT_TRUE(Patient->SrvConn());
    EXPECT_EQ(Patient->SCPercent(), 50);
    EXPECT_EQ(Patient->ICN(), "1234567890V123456");
    EXPECT_EQ(Patient->Age(), 64);
    EXPECT_EQ(Patient->Specialty(), 7);
    EXPECT_EQ(Patient->SpecialtySvc(), "MEDICINE");
    EXPECT_EQ(Patient->PrimTeam(), "GREEN TEAM");
    EXPECT_EQ(Patient->PrimProv(), "PROVIDER,ONE");
    EXPECT_EQ(Patient->Attending(), "ATTENDING,TWO");
    EXPECT_EQ(Patient->Associate(), "ASSOC,THREE");
    EXPECT_EQ(Patient->MHTC(), "MHTC,FOUR");
    EXPECT_EQ(Patient->InProvider(), "INPROV,FIVE");
    EXPECT_EQ(Patient->WardService(), "MEDICINE SERVICE");
}

TEST_F(PatientTest, OutpatientHasNoInpatientParts) {
    Patient->SetDFN("6");
    EXPECT_EQ(Sent(), (Lines{"QBWPT SELECT(6)", "QBWPT1 PRCARE(6)"}));   // no location call
    EXPECT_FALSE(Patient->Inpatient());
    EXPECT_EQ(Patient->Status(), " (OUTPATIENT)");
    EXPECT_EQ(Patient->Location(), 0);
    // The care reply for patient 6 does name an attending and an inpatient provider. Both are
    // dropped because the patient is not admitted, while the team, associate and MHTC pieces are
    // kept.
    EXPECT_EQ(Patient->Attending(), "");
    EXPECT_EQ(Patient->InProvider(), "");
    EXPECT_EQ(Patient->WardService(), "");
    EXPECT_EQ(Patient->PrimTeam(), "BLUE TEAM");
    EXPECT_EQ(Patient->Associate(), "ASSOC,EIGHT");
    EXPECT_EQ(Patient->MHTC(), "MHTC,NINE");
    EXPECT_FALSE(Patient->Restricted());
    EXPECT_FALSE(Patient->SrvConn());
}

TEST_F(PatientTest, MissingAndBadPiecesTakeTheirDefaults) {
    Patient->SetDFN("7");
    EXPECT_EQ(Patient->Sex(), 'U');
    // -1 stands for no date in the patient's fields, unlike the visit and the remote sites, where
    // it is 0.
    EXPECT_EQ(Patient->DOB(), -1);        // no date
    EXPECT_EQ(Patient->AdmitTime(), -1);
    EXPECT_EQ(Patient->SSN(), "12");     // too short to format
    EXPECT_EQ(Patient->Age(), 0);
    EXPECT_EQ(Patient->Specialty(), 0);
    // the form of a date that is no number: no date either, and the patient still loads
    Patient->SetDFN("8");
    // The name shows that the bad date neither raised an error nor cut the loading short.
    EXPECT_EQ(Patient->Name(), "ELM,ED");
    EXPECT_EQ(Patient->DOB(), -1);
    EXPECT_EQ(Patient->AdmitTime(), -1);
}

TEST_F(PatientTest, SameOrEmptyDFNSendsNothing) {
    Patient->SetDFN("6");
    // Forgets the calls of the first load, so that whatever is left afterwards comes from the two
    // repeated settings.
    ForgetSent();
    Patient->SetDFN("6");
    Patient->SetDFN("");
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(Patient->DFN(), "6");   // an empty value keeps the patient
    EXPECT_EQ(Patient->Name(), "OAK,OLIVE");
}

// SetDFN ignores a DFN equal to the current one. Clear must therefore empty the DFN too, or
// choosing the same patient again would leave the record blank.
TEST_F(PatientTest, ClearForgetsEverythingAndTheSamePatientLoadsAgain) {
    Patient->SetDFN("5");
    Patient->Clear();
    EXPECT_EQ(Patient->DFN(), "");
    EXPECT_EQ(Patient->Name(), "");
    EXPECT_EQ(Patient->Sex(), 'U');
    EXPECT_FALSE(Patient->Inpatient());
    EXPECT_EQ(Patient->Location(), 0);
    EXPECT_EQ(Patient->WardService(), "");
    ForgetSent();
    Patient->SetDFN("5");
    EXPECT_EQ(SentNames(), (Lines{"QBWPT SELECT", "QBWPT1 PRCARE", "QBWPT INPLOC"}));
}

TEST_F(PatientTest, DateOfDeathIsAskedOncePerPatient) {
    // Patient 6 gets an empty reply, which reads as -1.
    AnswerBy("QBWPT DIEDON", {{"5", {"3140301.12"}}, {"6", {}}});
    Patient->SetDFN("5");
    ForgetSent();
    EXPECT_EQ(Patient->DateDied(), 3140301.12);
    // The second read comes from the stored value, so the list below holds a single call. Choosing
    // another patient has to drop that value, or patient 6 would show the date of patient 5.
    EXPECT_EQ(Patient->DateDied(), 3140301.12);
    EXPECT_EQ(Sent(), Lines{"QBWPT DIEDON(5)"});
    Patient->SetDFN("6");
    ForgetSent();
    EXPECT_EQ(Patient->DateDied(), -1);   // living
    EXPECT_EQ(Sent(), Lines{"QBWPT DIEDON(6)"});
}

TEST_F(PatientTest, CombatVeteranStatusIsLoadedOnFirstUseAndFreedWithThePatient) {
    AnswerBy("QB GET COMBAT VET", {{"5", {"BRANCH^ARMY", "STATUS^ELIGIBLE", "SEPARATION^Jun 1, 2010",
                                         "EXPIRATION^Jun 1, 2015", "OEF/OIF: IRAQ 2004"}},
                                  {"6", {"NOTCV"}}});
    Patient->SetDFN("5");
    // Choosing the patient does not load the status. The one call listed below comes from the
    // first CombatVet() read, and the second read gives back the same pointer.
    ForgetSent();
    TCombatVet* vet = Patient->CombatVet();
    EXPECT_EQ(Patient->CombatVet(), vet);
    EXPECT_EQ(Sent(), Lines{"QB GET COMBAT VET(5)"});
    EXPECT_TRUE(vet->IsEligible());
    EXPECT_EQ(vet->ServiceBranch(), "ARMY");
    EXPECT_EQ(vet->Status(), "ELIGIBLE");
    EXPECT_EQ(vet->SeperationDate(), "Jun 1, 2010");
    EXPECT_EQ(vet->ExpirationDate(), "Jun 1, 2015");
    EXPECT_EQ(vet->OIF_OEF(), "OEF/OIF: IRAQ 2004");
    EXPECT_EQ(vet->DFN(), "5");
    // The status object belongs to the patient, so vet must not be used after this line; the next
    // read asks the host again for patient 6.
    Patient->SetDFN("6");
    ForgetSent();
    EXPECT_FALSE(Patient->CombatVet()->IsEligible());
    EXPECT_EQ(Sent(), Lines{"QB GET COMBAT VET(6)"});
}

TEST_F(SessionTest, CombatVeteranReplies) {
    struct Case { Lines reply; bool eligible; const char* branch; const char* oef; };
    // The first row also has a branch line, which is ignored once NOTCV has been read. In the last
    // row a trailing space is enough to break the match, so that reply counts as eligible with
    // empty fields.
    const Case cases[] = {
        {{"NOTCV", "BRANCH^ARMY"}, false, "", ""},
        {{"BRANCH^NAVY"}, true, "NAVY", ""},            // missing lines read as empty
        {{}, false, "", ""},                            // no answer: not a combat veteran
        {{"NOTCV "}, true, "", ""},                     // only "NOTCV" exactly says no
    };
    for (const Case& c : cases) {
        Answer("QB GET COMBAT VET", c.reply);
        TCombatVet vet("9");
        EXPECT_EQ(vet.IsEligible(), c.eligible) << c.branch;
        EXPECT_EQ(vet.ServiceBranch(), c.branch);
        EXPECT_EQ(vet.Status(), "");
        EXPECT_EQ(vet.OIF_OEF(), c.oef);
        EXPECT_EQ(vet.EligibilityDate(), "");
        EXPECT_EQ(vet.Location(), "");
    }
}

// ---- The visit

TEST_F(SessionTest, VisitStringAndNeedForAVisit) {
    struct Case { int location; double dateTime; char category; const char* visit; bool need; };
    // The string is location, date and category joined by semicolons. Trailing zeros of the time
    // are dropped, so 10:30 is written .103 and a date without a time has no fraction. A visit is
    // still needed when either the location or the date is 0.
    const Case cases[] = {
        {23, 3140512.103, 'A', "23;3140512.103;A", false},
        {23, 3140512.103, '\0', "23;3140512.103;A", false},   // never set: ambulatory
        {23, 3140512, 'H', "23;3140512;H", false},
        {0, 3140512.1, 'E', "0;3140512.1;E", true},            // no location
        {23, 0, 'A', "23;0;A", true},                          // no date
    };
    for (const Case& c : cases) {
        TEncounter encounter;
        encounter.SetLocation(c.location);
        encounter.SetDateTime(c.dateTime);
        // A row with '\0' skips the setter, so that the category's default is tested and not a
        // stored zero.
        if (c.category) encounter.SetVisitCategory(c.category);
        EXPECT_EQ(encounter.GetVisitStr(), c.visit);
        EXPECT_EQ(encounter.NeedVisit(), c.need) << c.visit;
    }
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SessionTest, SettersMarkChangesAndTheLocationNotifies) {
    TEncounter encounter;
    int told = 0;
    // Derives from TObject so that a TNotifyMethod can hold the object together with its method.
    // Count has to point at told before the first notification, as Heard writes through it.
    struct TListener : rtl::TObject {
        int* Count;
        void Heard(rtl::TObject*) { ++*Count; }
    } listener;
    listener.Count = &told;
    encounter.Notifier()->NotifyWhenChanged(TNotifyMethod(&listener, &TListener::Heard));
    EXPECT_FALSE(encounter.Changed());
    // A new encounter already has location 0, so this assignment must neither mark a change nor
    // call the listener.
    encounter.SetLocation(0);   // unchanged value
    EXPECT_FALSE(encounter.Changed());
    EXPECT_EQ(told, 0);
    encounter.SetLocation(12);
    EXPECT_TRUE(encounter.Changed());
    EXPECT_EQ(told, 1);
    encounter.SetProvider(77);
    encounter.SetInpatient(true);
    encounter.SetStandAlone(true);
    EXPECT_EQ(told, 1);   // only the location tells
    encounter.Clear();
    // Clear resets the location through the same notification as a setter, and the listener hears
    // of it once, not once for each field that is reset.
    EXPECT_EQ(told, 2);   // the location went back to 0
    EXPECT_EQ(encounter.Location(), 0);
    EXPECT_EQ(encounter.Provider(), 0);
    EXPECT_FALSE(encounter.Inpatient());
    EXPECT_FALSE(encounter.StandAlone());
    EXPECT_EQ(encounter.VisitCategory(), 'A');
    // listener is declared after encounter and so is destroyed first. Removing the method keeps
    // the notifier from holding a pointer to an object that is gone.
    encounter.Notifier()->RemoveNotify(TNotifyMethod(&listener, &TListener::Heard));
}

TEST_F(SessionTest, DisplayTextsAreFetchedOnceAfterAChange) {
    // The title call sends the patient's DFN as its first argument, so the object must exist. No
    // patient is chosen here, which is why the expected call begins with an empty argument.
    Patient = std::make_unique<TPatient>();
    struct Case { const char* reply; char category; const char* name; const char* text; const char* provider; };
    // The reply's pieces are location name, abbreviation, room-bed and provider. Category H shows
    // abbreviation and room-bed, as in "3W 301-B". The others show the abbreviation, or the name
    // when there is none, followed by the visit's date and time.
    const Case cases[] = {
        {"3 WEST^3W^301-B^PROVIDER,ONE", 'H', "3 WEST", "3W 301-B", "PROVIDER,ONE"},
        {"EYE CLINIC^^^PROVIDER,TWO", 'A', "EYE CLINIC", "EYE CLINIC May 12,14 10:30", "PROVIDER,TWO"},
        {"EYE CLINIC^EYE^^", 'E', "EYE CLINIC", "EYE May 12,14 10:30", ""},
        {"^ABBR^301-B^PROVIDER,THREE", 'H', "", "", "PROVIDER,THREE"},   // no location: no text
    };
    for (const Case& c : cases) {
        Answer("QBWPT ENCTITL", {c.reply});
        TEncounter encounter;
        encounter.SetLocation(31);
        encounter.SetProvider(77);
        encounter.SetDateTime(3140512.103);
        encounter.SetVisitCategory(c.category);
        ForgetSent();
        // The first read after a change makes the call and fills all three texts. The reads below
        // are served from it, and Changed goes back to false.
        EXPECT_EQ(encounter.LocationName(), c.name);
        EXPECT_EQ(encounter.LocationText(), c.text) << c.reply;
        EXPECT_EQ(encounter.ProviderName(), c.provider);
        EXPECT_FALSE(encounter.Changed());
        EXPECT_EQ(Sent(), Lines{"QBWPT ENCTITL(,31,77)"});
    }
}

// The version depends on a reference date and a start date. The reference is the visit date, but
// the host's current time for categories H and E or when the visit has no date. The start is the
// host's, or 3141001 when it gives none.
TEST_F(SessionTest, ICDVersionByTheVisitDate) {
    AnswerBy("QBWU DT", {{"NOW", {"3151101.09"}}, {"OCT 1,2016", {"3161001"}}, {"never", {"0"}}});
    struct Case { double visit; char category; Lines start; const char* version; Lines sent; };
    // ICD-10 applies from the start date on: 3140930 is below 3141001 and gives ICD-9, while
    // 3141001 itself gives ICD-10. In the last row now, 3151101.09, is still below 3161001. The
    // call order is fixed too: the current time first, then the start date and its conversion.
    const Case cases[] = {
        {3150930, 'A', {}, "10D^ICD-10-CM", {"QBWVOK I10IMPDT()"}},             // after 1 Oct 2014
        {3140930, 'A', {}, "ICD^ICD-9-CM", {"QBWVOK I10IMPDT()"}},
        {3141001, 'A', {}, "10D^ICD-10-CM", {"QBWVOK I10IMPDT()"}},             // on the day
        {3140930, 'H', {}, "10D^ICD-10-CM", {"QBWU DT(NOW)", "QBWVOK I10IMPDT()"}},   // now counts
        {0, 'A', {}, "10D^ICD-10-CM", {"QBWU DT(NOW)", "QBWVOK I10IMPDT()"}},
        {3150930, 'E', {"OCT 1,2016"}, "ICD^ICD-9-CM",   // now is before the start date
         {"QBWU DT(NOW)", "QBWVOK I10IMPDT()", "QBWU DT(OCT 1,2016)"}},
    };
    for (const Case& c : cases) {
        Answer("QBWVOK I10IMPDT", c.start);
        TEncounter encounter;
        encounter.SetDateTime(c.visit);
        encounter.SetVisitCategory(c.category);
        ForgetSent();
        EXPECT_EQ(encounter.GetICDVersion(), c.version) << c.visit << c.category;
        EXPECT_EQ(Sent(), c.sent) << c.visit << c.category;
    }
    // a start date of 0 never starts ICD-10
    Answer("QBWVOK I10IMPDT", {"never"});
    TEncounter encounter;
    // The visit is in 2099. A plain comparison of 3990101 with 0 would choose ICD-10, so a start
    // of 0 needs its own check.
    encounter.SetDateTime(3990101);
    EXPECT_EQ(encounter.GetICDVersion(), "ICD^ICD-9-CM");
}

// A name and a text are passed in along with the visit, and the encounter still counts as changed
// afterwards.
TEST_F(SessionTest, EncounterSwitchGoesThroughTheSetters) {
    TEncounter encounter;
    encounter.EncounterSwitch(31, "EYE CLINIC", 'A', 3140512.09, "EYE May 12");
    EXPECT_EQ(encounter.Location(), 31);
    EXPECT_EQ(encounter.DateTime(), 3140512.09);
    EXPECT_EQ(encounter.VisitCategory(), 'A');
    EXPECT_TRUE(encounter.Changed());   // the setters marked it
}

// CreateSaved copies the visit into the SavedEncounter variables. It reads the display texts on
// the way, so the title call needs an answer first. The category was never set and is saved as its
// default, A.
TEST_F(SessionTest, SavedVisitIsKeptAndPutBack) {
    Patient = std::make_unique<TPatient>();
    Encounter = std::make_unique<TEncounter>();
    Answer("QBWPT ENCTITL", {"EYE CLINIC^EYE^^PROVIDER,TWO"});
    Encounter->SetLocation(31);
    Encounter->SetDateTime(3140512.09);
    Encounter->CreateSaved("Back to the eye clinic.");
    EXPECT_EQ(SavedEncounterLoc, 31);
    EXPECT_EQ(SavedEncounterLocName, "EYE CLINIC");
    EXPECT_EQ(SavedEncounterText, "EYE May 12,14 09:00");
    EXPECT_EQ(SavedEncounterDateTime, 3140512.09);
    EXPECT_EQ(SavedEncounterVisitCat, 'A');
    EXPECT_EQ(SavedEncounterReason, "Back to the eye clinic.");
    // Moves the visit elsewhere, so that the return to 31 can be seen.
    Encounter->SetLocation(12);
    Encounter->SwitchToSaved(false);
    EXPECT_EQ(Encounter->Location(), 31);
    // The saved values are cleared by the switch, so one saved visit can be put back once.
    EXPECT_EQ(SavedEncounterLoc, 0);
    EXPECT_EQ(SavedEncounterReason, "");
    ForgetSent();
    Encounter->SwitchToSaved(false);   // nothing saved: nothing happens
    EXPECT_EQ(Encounter->Location(), 31);
    EXPECT_EQ(Sent(), Lines{});
}

// ---- Remote facilities

TEST_F(SessionTest, RemoteFacilitiesSortedAndFiltered) {
    // Pieces 1 to 3 are ID, name and last date. Piece 5 decides whether the site is listed, so 640
    // with its 0 is left out and three of the four remain.
    Answer("QBWTAZQ FACLIST", {"618^SOUTH CAMPUS^3140301^x^1", "612^NORTH CAMPUS^3140101^x^1",
                               "640^EAST CLINIC^3140201^x^0", "650^Central^T-3^x^1"});
    AnswerBy("QBWU DT", {{"3140301", {"3140301"}}, {"3140101", {"3140101"}}, {"T-3", {"no date"}}});
    TRemoteSiteList sites;
    sites.ChangePatient("5");
    EXPECT_TRUE(sites.RemoteDataExists());
    EXPECT_EQ(sites.NoDataReason(), "");
    ASSERT_EQ(sites.Count(), 3);
    // Sites come sorted by name, not in the host's order, and names sent in capitals are shown as
    // "North Campus".
    EXPECT_EQ(sites.Sites(0)->SiteID, "650");
    EXPECT_EQ(sites.Sites(0)->SiteName, "Central");
    EXPECT_EQ(sites.Sites(0)->LastDate, 0);   // a date the host could not read: no date
    EXPECT_EQ(sites.Sites(1)->SiteName, "North Campus");
    EXPECT_EQ(sites.Sites(1)->LastDate, 3140101);
    EXPECT_EQ(sites.Sites(2)->SiteName, "South Campus");
    EXPECT_FALSE(sites.Sites(2)->Selected());
    // The dates are converted in sorted order and none is asked for the site left out, so sorting
    // and filtering come before the site objects are made.
    EXPECT_EQ(Sent(), (Lines{"QBWTAZQ FACLIST(5)", "QBWU DT(T-3)", "QBWU DT(3140101)",
                             "QBWU DT(3140301)"}));
    // A first piece of -1 means there is no remote data, and the second piece is the reason. The
    // sites of the patient before must go as well.
    Answer("QBWTAZQ FACLIST", {"-1^No remote data exist"});
    sites.ChangePatient("6");
    EXPECT_FALSE(sites.RemoteDataExists());
    EXPECT_EQ(sites.NoDataReason(), "No remote data exist");
    EXPECT_EQ(sites.Count(), 0);
}

TEST_F(SessionTest, RemoteSiteCachesAndReports) {
    // The site converts its date through the host while it is being built, so the answer must be
    // there first.
    Answer("QBWU DT", {"3140101"});
    TRemoteSite site("612^NORTH CAMPUS^3140101");
    site.Data.Add("report line");
    site.QueryStatus = "1^Done";
    site.LabData.Add("lab line");
    site.LabQueryStatus = "1^Done";
    // Reports and lab results have separate caches, each with its own query status. Clearing one
    // must leave the other, which the lab count of 1 below confirms.
    site.ReportClear();
    EXPECT_EQ(site.Data.Count(), 0);
    EXPECT_EQ(site.QueryStatus, "");
    EXPECT_EQ(site.LabData.Count(), 1);
    site.LabClear();
    EXPECT_EQ(site.LabData.Count(), 0);
    EXPECT_EQ(site.LabQueryStatus, "");
    site.SetSelected(true);
    EXPECT_TRUE(site.Selected());

    TRemoteReportList reports;
    reports.Add("1^Lab Summary", "H42");
    reports.Add("2^Discharge", "H43");
    ASSERT_EQ(reports.Count(), 2);
    EXPECT_EQ(reports.ReportList()[1]->Report, "2^Discharge");
    EXPECT_EQ(reports.ReportList()[1]->Handle, "H43");
    EXPECT_EQ(TRemoteReport("x").Handle, "");
    reports.Clear();
    EXPECT_EQ(reports.Count(), 0);
}

// ---- Unsigned work

class ChangesTest : public SessionTest {
protected:
    // Removing, clearing and destroying TChanges all call the host to unlock, so these calls need
    // answers even in tests that look at something else. The request "0;" names no consult, so no
    // order number is looked up for it.
    ChangesTest() {
        for (const char* name : {"QBWDX UNLOCK ORDER", "DNX UNLOCK RECORD", "QBQQCN GET ORDER NUMBER"})
            Answer(name, {});
        Answer("DNX GET REQUEST", {"0;"});
    }
    TChanges FChanges;
};

TEST_F(ChangesTest, AddingAnIDAgainOnlyChangesTextAndSignState) {
    FChanges.Add(CH_ORD, "123;1", "Aspirin 81 mg", "Medications", CH_SIGN_YES, "", 42, "Pharmacy");
    // Differs from the first call in everything but type and ID. Just the text and the sign state
    // may come through; the new group must not even enter the list of group names.
    FChanges.Add(CH_ORD, "123;1", "Aspirin 325 mg", "Laboratory", CH_SIGN_NO, "9", 77, "Lab", true, true);
    ASSERT_EQ(FChanges.Count(), 1);
    const TChangeItem& item = *FChanges.Orders()[0];
    EXPECT_EQ(item.Text, "Aspirin 325 mg");
    EXPECT_EQ(item.SignState, CH_SIGN_NO);
    EXPECT_EQ(item.GroupName, "Medications");
    EXPECT_EQ(item.ParentID, "");
    EXPECT_EQ(item.User, 42);
    EXPECT_EQ(item.OrderDG, "Pharmacy");
    EXPECT_FALSE(item.DCOrder);
    EXPECT_EQ(FChanges.OrderGrp().Count(), 1);   // no second group name
    // the same ID under another type is another item
    FChanges.Add(CH_DOC, "123;1", "Note", "Notes", CH_SIGN_YES);
    EXPECT_EQ(FChanges.Count(), 2);
}

TEST_F(ChangesTest, ItemsGoToTheirTypesList) {
    struct Case { int type; const char* list; };
    // The last two types belong to no list: such an item is dropped without an error, and Exist
    // then says no.
    const Case cases[] = {{CH_DOC, "documents"}, {CH_SUM, "documents"}, {CH_CON, "documents"},
                          {CH_SUR, "documents"}, {CH_ORD, "orders"}, {CH_VOK, "encounter"},
                          {11, "none"}, {0, "none"}};
    int id = 0;
    for (const Case& c : cases) {
        // The sizes are taken before Add, so that the list that grew shows where the item went.
        size_t documents = FChanges.Documents().size(), orders = FChanges.Orders().size(),
               vok = FChanges.VOK().size();
        // A new ID for each row makes sure this is an insertion, since a known ID would only be
        // updated and no list would grow.
        FChanges.Add(c.type, std::to_string(++id), "text", "Group", CH_SIGN_NA);
        std::string where = FChanges.Documents().size() > documents ? "documents"
                            : FChanges.Orders().size() > orders    ? "orders"
                            : FChanges.VOK().size() > vok          ? "encounter"
                                                                   : "none";
        EXPECT_EQ(where, c.list) << c.type;
        EXPECT_EQ(FChanges.Exist(c.type, std::to_string(id)), std::string(c.list) != "none") << c.type;
    }
    // Eight were added and two had no list: four documents, one order and one encounter item
    // remain.
    EXPECT_EQ(FChanges.Count(), 6);
}

TEST_F(ChangesTest, GroupNamesAreKeptOncePerName) {
    FChanges.Add(CH_ORD, "1;1", "a", "Medications", CH_SIGN_YES);
    // Group names are compared without regard to case and the first spelling stays in the list.
    // The item itself keeps the spelling it came with, as the last check shows.
    FChanges.Add(CH_ORD, "2;1", "b", "MEDICATIONS", CH_SIGN_YES);
    FChanges.Add(CH_ORD, "3;1", "c", "Laboratory", CH_SIGN_YES);
    FChanges.Add(CH_VOK, "V1", "d", "Encounter", CH_SIGN_NA);
    FChanges.Add(CH_VOK, "V2", "e", "encounter", CH_SIGN_NA);
    EXPECT_EQ(FChanges.OrderGrp().Count(), 2);
    EXPECT_EQ(FChanges.OrderGrp()[0], "Medications");
    EXPECT_EQ(FChanges.OrderGrp()[1], "Laboratory");
    EXPECT_EQ(FChanges.VOKGrp().Count(), 1);
    // Renames the entry in the list of groups, finding it in any case. The items are not touched:
    // 2;1 still has its old name afterwards.
    FChanges.ChangeOrderGrp("medications", "Pharmacy");
    EXPECT_EQ(FChanges.OrderGrp()[0], "Pharmacy");
    // The counterpart for a single order: it changes the group name of the item with this ID and
    // of no other.
    FChanges.ReplaceODGrpName("1;1", "Pharmacy");
    EXPECT_EQ(FChanges.Locate(CH_ORD, "1;1")->GroupName, "Pharmacy");
    EXPECT_EQ(FChanges.Locate(CH_ORD, "2;1")->GroupName, "MEDICATIONS");
}

TEST_F(ChangesTest, RemovingUnlocksAndDropsEmptyGroups) {
    FChanges.Add(CH_ORD, "1;1", "a", "Medications", CH_SIGN_YES);
    FChanges.Add(CH_ORD, "2;1", "b", "medications", CH_SIGN_YES);
    FChanges.Add(CH_ORD, "3;1", "c", "Laboratory", CH_SIGN_YES);
    FChanges.Add(CH_SUM, "555", "summary", "Discharge Summaries", CH_SIGN_YES);
    FChanges.Add(CH_VOK, "V1", "visit", "Encounter", CH_SIGN_NA);
    FChanges.Add(CH_CON, "x", "consult note", "Consults", CH_SIGN_YES);

    // The remaining order spells the group in small letters, so the search for other members has
    // to ignore case as well.
    FChanges.Remove(CH_ORD, "1;1");   // the group is still carried by 2;1
    EXPECT_EQ(FChanges.OrderGrp().Count(), 2);
    FChanges.Remove(CH_ORD, "3;1");   // its group's last order
    EXPECT_EQ(FChanges.OrderGrp().Count(), 1);
    EXPECT_EQ(FChanges.OrderGrp()[0], "Medications");
    FChanges.Remove(CH_SUM, "555");
    FChanges.Remove(CH_VOK, "V1");    // unlocks nothing
    FChanges.Remove(CH_CON, "x");     // not a number: unlocks document 0
    FChanges.Remove(77, "1");         // no such type
    EXPECT_EQ(FChanges.Count(), 1);
    EXPECT_FALSE(FChanges.Exist(CH_ORD, "1;1"));
    EXPECT_TRUE(FChanges.Exist(CH_ORD, "2;1"));
    // An order is unlocked by its ID and a document by its number. Remove does not look for a
    // consult behind the document, as Clear does, so no request calls appear.
    EXPECT_EQ(Sent(), (Lines{"QBWDX UNLOCK ORDER(1;1)", "QBWDX UNLOCK ORDER(3;1)",
                             "DNX UNLOCK RECORD(555)", "DNX UNLOCK RECORD(0)"}));
}

TEST_F(ChangesTest, RemoveHandsItemsToTheReviewDialog) {
    FChanges.Add(CH_DOC, "900", "Progress note", "Notes", CH_SIGN_YES);
    FChanges.Add(CH_DOC, "901", "Other note", "Notes", CH_SIGN_YES);
    std::vector<std::unique_ptr<TChangeItem>> taken;
    // The handler receives the item as a unique_ptr and so becomes its owner; the text can still
    // be read after the item has left FChanges.
    FChanges.OnRemove = [&taken](rtl::TObject*, std::unique_ptr<TChangeItem> item) {
        taken.push_back(std::move(item));
    };
    FChanges.Remove(CH_DOC, "900");
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->Text, "Progress note");
    EXPECT_EQ(FChanges.Count(), 1);
    // Handing the item over does not replace the unlock, which still goes to the host.
    EXPECT_EQ(Sent(), Lines{"DNX UNLOCK RECORD(900)"});
}

TEST_F(ChangesTest, ClearUnlocksDocumentsAndTheirConsultOrdersOnly) {
    // Three kinds of request: 900 points to consult 77, 901 points into another file, and 902 has
    // the right file but no number. The last two end the search after the request call.
    AnswerBy("DNX GET REQUEST", {{"900", {"77;KJY(123,"}}, {"901", {"12;TIU(8925,"}},
                                 {"902", {"x;KJY(123,"}}});
    AnswerBy("QBQQCN GET ORDER NUMBER", {{"77", {"4455;1"}}});
    FChanges.Add(CH_CON, "900", "consult note", "Consults", CH_SIGN_YES);
    FChanges.Add(CH_DOC, "901", "note", "Notes", CH_SIGN_YES);
    FChanges.Add(CH_DOC, "902", "note", "Notes", CH_SIGN_YES);
    FChanges.Add(CH_ORD, "1;1", "order", "Medications", CH_SIGN_YES);
    FChanges.Add(CH_VOK, "V1", "visit", "Encounter", CH_SIGN_NA);
    FChanges.Clear();
    EXPECT_EQ(FChanges.Count(), 0);
    EXPECT_TRUE(FChanges.Orders().empty());
    EXPECT_EQ(FChanges.OrderGrp().Count(), 0);
    EXPECT_EQ(FChanges.VOKGrp().Count(), 0);
    // Each document is finished before the next one starts. The order 1;1 and the encounter item
    // are dropped without a call; the one order unlocked is the one found through consult 77.
    EXPECT_EQ(Sent(), (Lines{"DNX UNLOCK RECORD(900)", "DNX GET REQUEST(900)",
                             "QBQQCN GET ORDER NUMBER(77)", "QBWDX UNLOCK ORDER(4455;1)",
                             "DNX UNLOCK RECORD(901)", "DNX GET REQUEST(901)",
                             "DNX UNLOCK RECORD(902)", "DNX GET REQUEST(902)"}));
}

TEST_F(ChangesTest, DestroyingSurvivesAFailedUnlock) {
    AnswerError("DNX UNLOCK RECORD", "The note is not locked.");
    {
        // The inner block ends the object's life before the checks. Its destructor unlocks the
        // note, and the host error must not leave it, because an exception escaping a destructor
        // ends the program.
        TChanges changes;
        changes.Add(CH_DOC, "900", "note", "Notes", CH_SIGN_YES);
    }
    ASSERT_EQ(FCallLayerBoxes.size(), 1u);   // the user saw why
    EXPECT_NE(FCallLayerBoxes[0].find("The note is not locked."), std::string::npos);
    // The failed unlock also ends the work on this note: its request is not asked for.
    EXPECT_EQ(Sent(), Lines{"DNX UNLOCK RECORD(900)"});
}

TEST_F(ChangesTest, FindingAndReplacing) {
    FChanges.Add(CH_ORD, "123;1", "a", "Medications", CH_SIGN_YES);
    FChanges.Add(CH_DOC, "900", "b", "Notes", CH_SIGN_YES);
    struct Case { const char* id; bool exists; };
    // ExistForOrder compares the part before the semicolon, so 123;4 finds 123;1. It compares that
    // part whole: neither 12 nor 1234 matches 123.
    const Case cases[] = {{"123;4", true}, {"123", true}, {"123;1", true}, {"12;1", false}, {"1234;1", false}};
    for (const Case& c : cases) EXPECT_EQ(FChanges.ExistForOrder(c.id), c.exists) << c.id;
    // Exist and Locate take the full ID, so another number after the semicolon is another item.
    EXPECT_FALSE(FChanges.Exist(CH_ORD, "123;4"));
    EXPECT_EQ(FChanges.Locate(CH_ORD, "123;4"), nullptr);
    EXPECT_EQ(FChanges.Locate(99, "123;1"), nullptr);
    FChanges.ReplaceID(CH_ORD, "123;1", "123;2");
    FChanges.ReplaceSignState(CH_ORD, "123;2", CH_SIGN_NO);
    FChanges.ReplaceText(CH_ORD, "123;2", "renewed");
    // The type is part of the key. No document has this ID, so the call changes nothing, neither
    // the order nor document 900.
    FChanges.ReplaceText(CH_DOC, "123;2", "not a document");
    const TChangeItem* order = FChanges.Locate(CH_ORD, "123;2");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->SignState, CH_SIGN_NO);
    EXPECT_EQ(order->Text, "renewed");
    EXPECT_EQ(FChanges.Locate(CH_DOC, "900")->Text, "b");
}

TEST_F(ChangesTest, CanSignAndRequireReview) {
    struct Item { int type; const char* id; int state; };
    struct Case { std::vector<Item> items; bool canSign; bool review; };
    // An item can be signed when its state is not CH_SIGN_NA and it is no encounter item;
    // CH_SIGN_NO counts too. Review is needed when something can be signed or when there is an
    // order, whatever the order's state.
    const Case cases[] = {
        {{}, false, false},
        {{{CH_VOK, "V1", CH_SIGN_YES}}, false, false},             // encounter items never count
        {{{CH_ORD, "1;1", CH_SIGN_NA}}, false, true},              // any order needs review
        {{{CH_DOC, "900", CH_SIGN_NA}}, false, false},
        {{{CH_DOC, "900", CH_SIGN_NO}}, true, true},
        {{{CH_SUR, "901", CH_SIGN_YES}, {CH_VOK, "V1", CH_SIGN_NA}}, true, true},
    };
    for (const Case& c : cases) {
        // A new object per row, so items do not pile up from one row to the next.
        TChanges changes;
        for (const Item& item : c.items) changes.Add(item.type, item.id, "t", "G", item.state);
        EXPECT_EQ(changes.CanSign(), c.canSign) << c.items.size();
        EXPECT_EQ(changes.RequireReview(), c.review) << c.items.size();
    }
}

TEST_F(ChangesTest, EveryAddSetsTheProblemListRefresh) {
    // The last argument asks for the refresh. It defaults to false, so an Add that leaves it out
    // switches both flags off.
    FChanges.Add(CH_VOK, "V1", "problem added", "Encounter", CH_SIGN_NA, "", 0, "", false, false, true);
    EXPECT_TRUE(FChanges.RefreshCoverPL());
    EXPECT_TRUE(FChanges.RefreshProblemList());
    // The ID is already known, yet the flags are still overwritten: they reflect the latest Add,
    // not whether some earlier one asked for a refresh.
    FChanges.Add(CH_VOK, "V1", "again", "Encounter", CH_SIGN_NA);
    EXPECT_FALSE(FChanges.RefreshCoverPL());
    EXPECT_FALSE(FChanges.RefreshProblemList());
}

TEST_F(ChangesTest, ControlledSubstanceValue) {
    // The value is looked up by the order's ID, and "1" means yes.
    AnswerBy("QBDEA CSVALUE", {{"123;1", {"1"}}, {"124;1", {"0"}}});
    FChanges.Add(CH_ORD, "123;1", "a", "Medications", CH_SIGN_YES);
    FChanges.Add(CH_ORD, "124;1", "b", "Medications", CH_SIGN_YES);
    EXPECT_TRUE(FChanges.Orders()[0]->CSValue());
    EXPECT_FALSE(FChanges.Orders()[1]->CSValue());
}

class UnsignedOrdersTest : public ChangesTest {
protected:
    // The user information must be answered before TUser is built. The user is number 42, which
    // the tests compare with the visit's provider to get one sign state or the other.
    UnsignedOrdersTest() {
        Answer("QBWU USERINFO", {"42^MOSS,ADA^3^1"});   // may sign orders
        Answer("QBWRP GET DEFAULT PRINTER", {});
        User = std::make_unique<TUser>();
        Patient = std::make_unique<TPatient>();
        Encounter = std::make_unique<TEncounter>();
        Answer("QBWPT SELECT", {"OAK,OLIVE^M"});
        Answer("QBWPT1 PRCARE", {});
        Patient->SetDFN("6");
        AnswerBy("QBWORR GETTXT", {{"201;1", {"Metformin 500 mg", "take twice a day"}},
                                   {"202;1", {"CBC"}}, {"203;1", {"Chest X-ray"}}});
        // Leaves out the calls made for the user and the patient, so the tests list just what the
        // search for orders sends.
        ForgetSent();
    }
};

TEST_F(UnsignedOrdersTest, OtherUnsignedOrdersComeIn) {
    // The pieces are ID, user, display group, discontinue flag and delay flag. The two lines have
    // opposite flags, so a mix-up of the last two pieces would show.
    Answer("QBWOR UNSIGN", {"201;1^77^Pharmacy^0^1", "202;1^^Laboratory^1^0"});
    FChanges.Add(CH_ORD, "100;1", "known", "Medications", CH_SIGN_YES);
    Encounter->SetProvider(42);   // the user is the visit's provider and may sign
    FChanges.AddUnsignedToChanges();
    // The IDs already held go along with the question as subscripts, here 100;1. The text of each
    // order found is then fetched by a call of its own.
    EXPECT_EQ(Sent(), (Lines{"QBWOR UNSIGN(6,{0=;\"100;1\"=})", "QBWORR GETTXT(201;1)",
                             "QBWORR GETTXT(202;1)"}));
    ASSERT_EQ(FChanges.Orders().size(), 3u);
    const TChangeItem& metformin = *FChanges.Orders()[1];
    EXPECT_EQ(metformin.ID, "201;1");
    // The lines of the text are joined with CR LF, with none after the last.
    EXPECT_EQ(metformin.Text, "Metformin 500 mg\r\ntake twice a day");
    // Orders found this way share one fixed group; the group sent by the host goes into OrderDG
    // instead.
    EXPECT_EQ(metformin.GroupName, "Other Unsigned");
    EXPECT_EQ(metformin.SignState, CH_SIGN_YES);
    EXPECT_EQ(metformin.User, 77);
    EXPECT_EQ(metformin.OrderDG, "Pharmacy");
    EXPECT_FALSE(metformin.DCOrder);
    EXPECT_TRUE(metformin.Delay);
    const TChangeItem& cbc = *FChanges.Orders()[2];
    EXPECT_EQ(cbc.User, 0);   // empty piece: unknown
    EXPECT_TRUE(cbc.DCOrder);
    EXPECT_FALSE(cbc.Delay);
    EXPECT_EQ(FChanges.OrderGrp()[1], "Other Unsigned");
}

TEST_F(UnsignedOrdersTest, SignStateZeroUnlessTheUserIsTheProviderWhoMaySign) {
    Answer("QBWOR UNSIGN", {"201;1^77^Pharmacy^0^0"});
    // The provider is 77 while the user is 42. That 77 also entered the order does not help, so
    // the state stays CH_SIGN_NA.
    Encounter->SetProvider(77);
    FChanges.AddUnsignedToChanges();
    EXPECT_EQ(FChanges.Orders()[0]->SignState, CH_SIGN_NA);
}

TEST_F(UnsignedOrdersTest, ALineWithABadUserIsSkippedAndTheRestStillCome) {
    // The user piece has to be a whole number: SMITH and 1.5 both fail, while an empty piece is
    // accepted as 0.
    Answer("QBWOR UNSIGN", {"201;1^SMITH^Pharmacy^0^0", "202;1^77^Laboratory^0^0",
                            "203;1^1.5^Imaging^0^0"});
    EXPECT_TRUE(FChanges.RequireReview());
    ASSERT_EQ(FChanges.Orders().size(), 1u);
    EXPECT_EQ(FChanges.Orders()[0]->ID, "202;1");
    // The bad lines are dropped before their texts are asked for. With no orders held, the list of
    // known IDs is sent empty.
    EXPECT_EQ(Sent(), (Lines{"QBWOR UNSIGN(6,{0=})", "QBWORR GETTXT(202;1)"}));
}

TEST_F(UnsignedOrdersTest, NothingIsAskedWithoutAPatient) {
    // Clear empties the DFN, and without one neither call below may reach the host.
    Patient->Clear();
    FChanges.AddUnsignedToChanges();
    EXPECT_FALSE(FChanges.RequireReview());
    EXPECT_EQ(Sent(), Lines{});
}

// ---- The alert queue

TEST_F(SessionTest, AlertQueueWalk) {
    TNotifications queue;
    EXPECT_FALSE(queue.Active());
    queue.Add("5", 12, "OR:Unsigned orders^QB,5,12;42;3140512", "ORDERS");
    queue.Add("6", 0, "NT:Note to sign^DNX,6,900;42;3140512");
    EXPECT_TRUE(queue.Active());
    // The queue starts before its first alert, so Next has to be called once before there is a
    // current one. Until then the readers return empty values, although the queue is already
    // active.
    EXPECT_EQ(queue.CurrentIndex(), -1);
    EXPECT_EQ(queue.DFN(), "");   // none current yet
    EXPECT_EQ(queue.FollowUp(), 0);

    struct Step { const char* move; bool active; const char* dfn; const char* text; int index; };
    // The index runs from -1, before the first alert, to 2, one past the last. At either end there
    // is no current alert, but just the far end makes the queue inactive: at -1 there are still
    // alerts to come.
    const Step steps[] = {
        {"next", true, "5", "Unsigned orders", 0},
        {"next", true, "6", "Note to sign", 1},
        {"next", false, "", "", 2},    // past the last alert
        {"prior", true, "6", "Note to sign", 1},
        {"prior", true, "5", "Unsigned orders", 0},
        {"prior", true, "", "", -1},
        {"next", true, "5", "Unsigned orders", 0},
    };
    for (const Step& s : steps) {
        if (std::string(s.move) == "next") queue.Next(); else queue.Prior();
        EXPECT_EQ(queue.Active(), s.active) << s.move << " to " << s.index;
        EXPECT_EQ(queue.DFN(), s.dfn) << s.index;
        EXPECT_EQ(queue.Text(), s.text) << s.index;
        EXPECT_EQ(queue.CurrentIndex(), s.index);
    }
    // The walk ended on the first alert, so these are the values given to the first Add.
    EXPECT_EQ(queue.FollowUp(), 12);
    EXPECT_EQ(queue.HighLightSection(), "ORDERS");
    EXPECT_EQ(queue.RecordID(), "OR:Unsigned orders^QB,5,12;42;3140512");
    // Set to true so that the check below can show that Clear resets this flag along with the list
    // and the index.
    queue.SetIndOrderDisplay(true);
    queue.Clear();
    EXPECT_FALSE(queue.Active());
    EXPECT_EQ(queue.CurrentIndex(), -1);
    EXPECT_EQ(queue.NotifyItem(), nullptr);
    EXPECT_FALSE(queue.IndOrderDisplay());
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SessionTest, PriorAfterRunningPastTheEndShowsNoItem) {
    TNotifications queue;
    queue.Add("5", 1, "A:one^X1");
    queue.Next();
    queue.Next();
    // With one alert the index goes 0, 1, 2. The first Prior brings it to 1, still past the end,
    // and the second to 0, the alert. Code that walks back must expect no item in between.
    queue.Next();   // the index counts on past the end
    queue.Prior();
    EXPECT_EQ(queue.NotifyItem(), nullptr);
    EXPECT_EQ(queue.DFN(), "");
    queue.Prior();
    EXPECT_EQ(queue.DFN(), "5");
}

TEST_F(SessionTest, AlertTextIsThePartAfterTheColon) {
    struct Case { const char* record; const char* text; };
    // The text runs from the first colon to the next colon or the caret, so "a:b" gives "a".
    // Without a colon there is no text at all.
    const Case cases[] = {{"OR:abc^X1", "abc"}, {"abc^X1", ""}, {"OR:a:b^X1", "a"}, {"", ""}};
    for (const Case& c : cases) {
        TNotifications queue;
        queue.Add("5", 0, c.record);
        queue.Next();
        EXPECT_EQ(queue.Text(), c.text) << c.record;
    }
}

TEST_F(SessionTest, AlertDataAndDeletionGoToTheHost) {
    Answer("QBWORB GETDATA", {"201;1"});
    Answer("QBB DELETE ALERT", {});
    TNotifications queue;
    queue.Add("5", 12, "OR:Unsigned orders^QB,5,12;42;3140512");
    // Both deletions need a current alert and do nothing at index -1, even though the queue holds
    // one.
    queue.Delete();                 // no current alert: nothing to delete
    queue.DeleteForCurrentUser();
    EXPECT_EQ(queue.AlertData(), "");
    EXPECT_EQ(Sent(), Lines{});
    queue.Next();
    EXPECT_EQ(queue.AlertData(), "201;1");
    EXPECT_EQ(queue.AlertData(), "201;1");   // asked on every read
    queue.Delete();
    // Sends the same alert ID as Delete with an extra 1, which limits the deletion to this user.
    queue.DeleteForCurrentUser();
    EXPECT_EQ(queue.List().size(), 1u);      // the queue keeps it
    EXPECT_EQ(Sent(), (Lines{"QBWORB GETDATA(QB,5,12;42;3140512)", "QBWORB GETDATA(QB,5,12;42;3140512)",
                             "QBB DELETE ALERT(QB,5,12;42;3140512)",
                             "QBB DELETE ALERT(QB,5,12;42;3140512,1)"}));
}

// Keeps what would have been started.
class TRecordingLauncher : public rtl::IProcessLauncher {
public:
    // Joins the program and its arguments into one line for comparing and reports success, while
    // nothing is started.
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments,
                       const std::string&, int64_t*) override {
        std::string line = Program;
        for (const std::string& argument : Arguments) line += " " + argument;
        Started.push_back(line);
        return true;
    }
    Lines Started;
};

TEST(SessionHelpers, OnlyWebPagesAreOpened) {
    TRecordingLauncher launcher;
    // The launcher is set for the whole process as a plain pointer to a local object, so it has to
    // be taken out again before the test ends. The checks in between are EXPECTs, which do not
    // return early and skip that step.
    rtl::SetProcessLauncher(&launcher);
    struct Case { const char* url; const char* opened; };
    // Addresses starting with http or https are opened, in any case and with the spaces around
    // them removed. The rest, including paths, other schemes and text that looks like an option,
    // must start nothing.
    const Case cases[] = {
        {"https://portal.ostrel.test/patient/5", "xdg-open https://portal.ostrel.test/patient/5"},
        {"http://intranet.test/help", "xdg-open http://intranet.test/help"},
        {" HTTPS://Portal.test/ ", "xdg-open HTTPS://Portal.test/"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {"--help", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        launcher.Started.clear();
        GotoWebPage(c.url);
        EXPECT_EQ(launcher.Started, *c.opened ? Lines{c.opened} : Lines{}) << c.url;
    }
    launcher.Started.clear();
    ReleaseURLMon();   // without the opener nothing is opened
    GotoWebPage("https://portal.ostrel.test/");
    EXPECT_EQ(launcher.Started, Lines{});
    // Puts the opener back, since its state would otherwise carry over into later tests in the
    // same process.
    LoadURLMon();
    rtl::SetProcessLauncher(nullptr);
}

TEST(SessionHelpers, SubtractMinutes) {
    // Date values count in days, so 720 minutes are 720 / 1440 = 0.5. A negative number of minutes
    // moves the time forward: -1440 adds one day.
    EXPECT_DOUBLE_EQ(subtractMinutesFromDateTime(41000.5, 720), 41000.0);
    EXPECT_DOUBLE_EQ(subtractMinutesFromDateTime(41000.5, -1440), 41001.5);
    EXPECT_DOUBLE_EQ(subtractMinutesFromDateTime(41000.5, 0), 41000.5);
}

}  // namespace
}  // namespace zelt::test
