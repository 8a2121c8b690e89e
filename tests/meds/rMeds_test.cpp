// The medications' server calls: the active-medication reply read into the three lists, and the
// list, status check and new-medication dialog the in-process host answers for the demo patients.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "meds/rMeds.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"

namespace zelt::test {
namespace {

// Range starts as "before" so that a reply which gives no range can be seen to overwrite it: the
// empty reply must leave "" here, not the old text.
struct Read {
    TMedList In, Out, NonQZ;
    int View = 0;
    std::string Range = "before";
};

// The lists go in as pointers, the view and range by reference, so whatever the reader decides
// about them comes back in r for the test to look at.
void ReadInto(Read& r, const std::vector<std::string>& Reply) {
    ReadActiveMedLists(Reply, &r.In, &r.Out, &r.NonQZ, r.View, r.Range);
}

// The header's first piece sets the view only when the caller asked for 0: a 0 with "2^..."
// becomes 2, while a 3 stays 3. A first piece that is no number leaves 0, and an empty reply
// leaves the view as it was but empties the range.
TEST(ActiveMedReply, AHeaderAloneGivesEmptyListsAndItsRange) {
    const struct {
        int ViewIn;
        std::vector<std::string> Reply;
        int ViewOut;
        const char* Range;
    } cases[] = {
        {0, {"2^Active (since Dec 1, 2026)"}, 2, "Active (since Dec 1, 2026)"},
        {3, {"2^Active (since Dec 1, 2026)"}, 3, "Active (since Dec 1, 2026)"},
        {0, {"X^range"}, 0, "range"},
        {1, {}, 1, ""},
    };
    for (const auto& c : cases) {
        Read r;
        r.View = c.ViewIn;
        ReadInto(r, c.Reply);
        EXPECT_EQ(r.View, c.ViewOut);
        EXPECT_EQ(r.Range, c.Range);
        EXPECT_EQ(r.In.Count() + r.Out.Count() + r.NonQZ.Count(), 0);
    }
}

// A line starting with "~" opens a medication and the lines after it belong to it until the next
// "~". The stray line stands before the first "~", so it has no medication to join and must not
// appear in a list or use up a number.
TEST(ActiveMedReply, EachMedicationLandsInOneListByItsKindAndMarker) {
    Read r;
    ReadInto(r, {"1^range", "stray line before any medication",
                 "~OP^11R;O^WARFARIN^^3270101^3^^^711;1^ACTIVE^3261201", " WARFARIN 5MG TAB", "\\TAKE ONE DAILY",
                 "~YQ^12C;I^CLINIC DRUG^^^^^^712;1^active^", " CLINIC DRUG",
                 "~IV:WARD 3B^13V;I^HEPARIN^^^^^^713;1^SUSPENDED^", " HEPARIN", "\\in D5W",
                 "~IV^14V;I^SALINE^^^^^^714;1^ACTIVE^", " SALINE",
                 "~YQ^15N;O^FISH OIL^^^^^^715;1^ACTIVE^", " FISH OIL", " CAP",
                 "~UD^16U;I^^^^^^^^^"});
    // The counts are asserted, not just expected, because the lines below index into the lists and
    // a short list would make those reads meaningless.
    ASSERT_EQ(r.Out.Count(), 1);
    ASSERT_EQ(r.In.Count(), 4);
    ASSERT_EQ(r.NonQZ.Count(), 1);
    const TMedListRec* warfarin = r.Out.Items(0);
    // The "~" line is cut at "^": piece 2 is the pharmacy id, 5 the stop date, 6 the refills, 9
    // the order id, 10 the status and 11 the last fill. The drug name in piece 3 does not feed
    // Instruct, which is built from the lines that follow.
    EXPECT_EQ(warfarin->PharmID, "11R;O");
    EXPECT_EQ(warfarin->OrderID, "711;1");
    EXPECT_EQ(warfarin->Instruct, "WARFARIN 5MG TAB \r\nTAKE ONE DAILY");
    EXPECT_EQ(warfarin->Refills, "3");
    EXPECT_DOUBLE_EQ(warfarin->StopDate, 3270101);
    EXPECT_DOUBLE_EQ(warfarin->LastFill, 3261201);
    EXPECT_EQ(warfarin->Status, "Active");
    EXPECT_FALSE(warfarin->Inpatient);
    // a clinic order is an inpatient one even when its marker says outside
    EXPECT_TRUE(r.In.Items(0)->Inpatient);
    // The marker still counts for the flag and the "Non-QZ  " prefix, though the record stays in
    // the inpatient list. List and flag are thus separate: NonQZMed does not mean the record is in
    // NonQZ.
    EXPECT_TRUE(r.In.Items(0)->NonQZMed);
    EXPECT_EQ(r.In.Items(0)->Instruct, "Non-QZ  CLINIC DRUG");
    // a marker with a location is no infusion: the whole piece is compared
    EXPECT_FALSE(r.In.Items(1)->IVFluid);
    // The location is what follows the colon in the marker, so "~IV:WARD 3B" gives "WARD 3B" and
    // the plain "~IV" below gives an empty one.
    EXPECT_EQ(r.In.Items(1)->Location, "WARD 3B");
    EXPECT_EQ(r.In.Items(1)->Status, "Suspended");
    EXPECT_TRUE(r.In.Items(2)->IVFluid);
    EXPECT_EQ(r.In.Items(2)->Location, "");
    EXPECT_EQ(r.NonQZ.Items(0)->Instruct, "Non-QZ  FISH OIL CAP");
    // missing pieces read empty; missing dates are -1
    EXPECT_EQ(r.In.Items(3)->Instruct, "");
    EXPECT_DOUBLE_EQ(r.In.Items(3)->StopDate, -1);
    // numbered in the reply's order across the lists
    std::vector<int> seq;
    // Walked as Out, In, NonQZ, the numbers are 1, then 2 3 4 6, then 5: the fish oil came fifth
    // and the empty unit dose sixth. A counter kept for each list would give repeated numbers
    // instead.
    for (TMedList* list : {&r.Out, &r.In, &r.NonQZ})
        for (int i = 0; i < list->Count(); ++i) seq.push_back(list->Items(i)->SrvSeq);
    EXPECT_EQ(seq, (std::vector<int>{1, 2, 3, 4, 6, 5}));
}

// The first character of each line is a mark and is dropped: a backslash starts a new line, and
// the others tried here, a blank or an "x", join with one space. The space before the break in
// "ONE TWO \r\nTHREE" is part of the expected text, and blanks at the end are cut.
TEST(ActiveMedReply, InstructionLinesJoinAndBreakAsMarked) {
    const struct {
        std::vector<std::string> Lines;
        const char* Instruct;
    } cases[] = {
        {{" ONE", " TWO", "\\THREE"}, "ONE TWO \r\nTHREE"},
        {{"\\FIRST", "xSECOND  "}, "\r\nFIRST SECOND"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        TMedListRec med;
        // SetMedFields resets the record's number, so 9 becomes 0. Code that numbers records has
        // to do it after this call or the number is lost.
        med.SrvSeq = 9;
        SetMedFields(med, "~OP^1R;O", c.Lines);
        EXPECT_EQ(med.Instruct, c.Instruct);
        EXPECT_EQ(med.SrvSeq, 0);
    }
}

TEST(ActiveMedReply, ClearingFreesTheRecordsAndAMissingListIsLeftAlone) {
    Read r;
    ReadInto(r, {"1^", "~OP^1R;O", " A", "~OP^2R;O", " B"});
    EXPECT_EQ(r.Out.Count(), 2);
    ClearMedList(&r.Out);
    EXPECT_EQ(r.Out.Count(), 0);
    // A null list is accepted as nothing to clear; the check is simply that the call returns.
    ClearMedList(nullptr);
}

// Signs on to an in-process host filled with the demo data, for each test anew. User, Encounter
// and Patient are not members but shared session objects, which the code under test reads; the
// three lists are members and are reused when a test loads more than once.
class MedCalls : public testing::Test {
protected:
    MedCalls() {
        // The demo data goes in before the sign-on, which needs its user in the store, and the
        // session objects are made once the sign-on is done.
        FHost.DataStore().LoadDemo();
        SignOnToHost(FHost, "tallis12;maren.1201", "610");
        User = std::make_unique<TUser>();
        Encounter = std::make_unique<TEncounter>();
    }
    // Patient outlives the fixture unless it is reset here, and the test without a patient relies
    // on finding none. This body runs before the members are destroyed, so FHost still exists
    // while the call layer is shut down.
    ~MedCalls() override {
        Patient.reset();
        FinalizeCallLayer();
    }
    // A new TPatient replaces the old one, so nothing held for the previous patient carries over
    // when a test switches.
    void SelectPatient(const std::string& DFN) {
        Patient = std::make_unique<TPatient>();
        Patient->SetDFN(DFN);
    }
    // Copies the matching records in the order the host logged them, so back() is the latest call
    // and a result taken earlier does not grow with later calls.
    std::vector<devserver::CallRecord> CallsOf(const std::string& Name) const {
        std::vector<devserver::CallRecord> calls;
        for (const devserver::CallRecord& call : FHost.Calls())
            if (call.Name == Name) calls.push_back(call);
        return calls;
    }
    // Takes the text up to the first blank, "WARFARIN" from "WARFARIN 5MG TAB". With no blank,
    // find gives npos and substr returns the whole text.
    static std::vector<std::string> Drugs(const TMedList& List) {
        std::vector<std::string> drugs;
        for (int i = 0; i < List.Count(); ++i) drugs.push_back(List.Items(i)->Instruct.substr(0, List.Items(i)->Instruct.find(' ')));
        return drugs;
    }

    devserver::TestHost FHost;
    TMedList FIn, FOut, FNonQZ;
};

TEST_F(MedCalls, WithoutAPatientNothingIsAskedOrChanged) {
    // The record put in beforehand makes an unwanted clearing visible: had the lists been emptied
    // before the patient was checked, the count would be 0.
    FOut.Add(new TMedListRec);  // ownership code: the list owns it
    int view = 0;
    std::string range = "kept";
    LoadActiveMedLists(&FIn, &FOut, &FNonQZ, view, range);
    EXPECT_EQ(FOut.Count(), 1);
    EXPECT_EQ(range, "kept");
    EXPECT_TRUE(CallsOf("QBWXZ ACTIVE").empty());
}

TEST_F(MedCalls, TheHostListsAnOutpatientsMedicationsByKind) {
    SelectPatient("100010");
    int view = 0;
    std::string range;
    LoadActiveMedLists(&FIn, &FOut, &FNonQZ, view, range);
    // The view was sent as 0, so the host's header chose it; the 3 sent further down is kept.
    EXPECT_EQ(view, 1);
    EXPECT_NE(range.find("since"), std::string::npos) << range;
    const auto calls = CallsOf("QBWXZ ACTIVE");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].Params.size(), 4u);
    EXPECT_EQ(calls[0].Params[0].Value, "100010");
    EXPECT_EQ(calls[0].Params[2].Value, "0");
    EXPECT_EQ(calls[0].Params[3].Value, "1");
    // the clinic injection is with the inpatient medications, the fish oil outside
    ASSERT_EQ(FIn.Count(), 1);
    EXPECT_EQ(FIn.Items(0)->PharmID, "514V;I");
    ASSERT_GE(FNonQZ.Count(), 1);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(FNonQZ.Items(0)->Instruct.rfind("Non-QZ  ", 0), 0u);
    ASSERT_GE(FOut.Count(), 1);
    for (int i = 0; i < FOut.Count(); ++i) EXPECT_FALSE(FOut.Items(i)->Inpatient);
    // view 3 sorts by drug
    view = 3;
    LoadActiveMedLists(&FIn, &FOut, &FNonQZ, view, range);
    EXPECT_EQ(view, 3);
    // Only the first word of each text is compared, so two strengths of one drug may stand in
    // either order.
    std::vector<std::string> drugs = Drugs(FOut);
    EXPECT_TRUE(std::is_sorted(drugs.begin(), drugs.end())) << testing::PrintToString(drugs);
}

// Each line sent is a pharmacy id and the status last shown, and one difference is enough for
// true. Letter case is ignored in both parts, an id the host does not know counts as changed, and
// an empty list has nothing to differ.
TEST_F(MedCalls, TheStatusCheckTellsAChangedOrMissingMedication) {
    SelectPatient("100010");
    const struct {
        std::vector<std::string> Lines;
        bool Changed;
    } cases[] = {
        {{"511R;O^Active", "515R;O^Expired"}, false},
        {{"511r;o^ACTIVE"}, false},
        {{"511R;O^Active/Susp"}, true},
        {{"999R;O^Active"}, true},
        {{}, false},
    };
    for (const auto& c : cases) {
        rtl::TStringList list;
        for (const std::string& line : c.Lines) list.Add(line);
        EXPECT_EQ(GetMedStatus(list), c.Changed) << testing::PrintToString(c.Lines);
    }
    // The same line gave false in the first case above, so the true below comes from the store's
    // new status alone.
    FHost.DataStore().Execute("UPDATE medication SET status = 'HOLD' WHERE id = '511R;O'");
    rtl::TStringList list;
    list.Add("511R;O^Active");
    EXPECT_TRUE(GetMedStatus(list));
    // the tab shows a suspended dose as "Active/Susp" and sends that: it is the same status
    SelectPatient("100001");
    const struct {
        const char* Line;
        bool Changed;
    } suspended[] = {{"8513U;I^Active/Susp", false}, {"8513U;I^Suspended", false}, {"8513U;I^Active", true}};
    for (const auto& c : suspended) {
        rtl::TStringList sent;
        sent.Add(c.Line);
        EXPECT_EQ(GetMedStatus(sent), c.Changed) << c.Line;
    }
}

TEST_F(MedCalls, NewMedicationOpensTheDialogOfThePatientsStatus) {
    SelectPatient("100010");
    EXPECT_EQ(Piece(GetNewDialog(), ';', 4), "D");
    EXPECT_EQ(Piece(GetNewDialog(), ';', 1), "107");
    SelectPatient("100061");
    // Checks the premise first: should the demo patient no longer be an inpatient, the test stops
    // here and not at a puzzling dialog number.
    ASSERT_TRUE(Patient->Inpatient());
    EXPECT_EQ(Piece(GetNewDialog(), ';', 1), "108");
    // The outpatient's calls are in the log too, so the last record is the one made for this
    // patient.
    EXPECT_EQ(CallsOf("QBWXZ1 NEWDLG").back().Params.at(0).Value, "1");
}


TEST_F(MedCalls, TheSplitSizesAreSavedForTheUser) {
    EXPECT_EQ(sCallV("QBWCH SAVESIZ", {"frmMedsSplit", "300,150,0,0"}), "1");
    EXPECT_EQ(sCallV("QBWCH LOADSIZ", {"frmMedsSplit"}), "300,150,0,0");
}


// The tab lists what the orders tab holds: each row has its order, of the same status.
TEST_F(MedCalls, EveryListedMedicationOfTheDemoPatientsHasItsOrder) {
    // The order of the patients matters: each load replaces the lists, and the infusion count
    // after the loop reads what the last one, 100008, left in FIn.
    for (const char* dfn : {"100001", "100010", "100008"}) {
        SCOPED_TRACE(dfn);
        SelectPatient(dfn);
        int view = 0;
        std::string range;
        LoadActiveMedLists(&FIn, &FOut, &FNonQZ, view, range);
        // Guards the loops below, which would pass without checking a row if the lists were empty.
        EXPECT_GT(FIn.Count() + FOut.Count() + FNonQZ.Count(), 2);
        for (TMedList* list : {&FIn, &FOut, &FNonQZ})
            for (int i = 0; i < list->Count(); ++i) {
                const TMedListRec* med = list->Items(i);
                SCOPED_TRACE(med->PharmID);
                // An order id such as "711;1" holds the order's number before the semicolon; that
                // part alone is the key in order_entry.
                ASSERT_EQ(Piece(med->OrderID, ';', 2), "1");
                // The patient is part of the query, so an order belonging to somebody else yields
                // no value and fails the assertion below.
                const auto status = FHost.DataStore().QueryValue(
                    "SELECT status FROM order_entry WHERE ien = ?1 AND dfn = ?2",
                    {std::stoll(Piece(med->OrderID, ';', 1)), std::stoll(dfn)});
                ASSERT_TRUE(status.has_value());
                // the pharmacy suspends a dose while its order stays active
                const std::string expected = rtl::UpperCase(med->Status) == "SUSPENDED" ? "ACTIVE" : rtl::UpperCase(med->Status);
                EXPECT_EQ(*status, expected);
            }
    }
    // EVERSHED's infusions break before their solution
    int infusions = 0;
    for (int i = 0; i < FIn.Count(); ++i)
        if (FIn.Items(i)->IVFluid) {
            ++infusions;
            EXPECT_NE(FIn.Items(i)->Instruct.find("\r\nin "), std::string::npos) << FIn.Items(i)->Instruct;
        }
    // The exact count keeps the loop from passing merely because no row was marked as an infusion.
    EXPECT_EQ(infusions, 2);
}

// An order written and not yet signed is listed as the pharmacy will have it, and its status
// stands unchanged until it is signed.
TEST_F(MedCalls, AnOrderNotYetSignedIsListedAsUnreleased) {
    SelectPatient("100010");
    // The order has no medication row yet, so both ids are made from its number: 9901 gives
    // "9901R;O" and "9901;1". The char(10) parts drug from directions and comes back as the line
    // break in Instruct.
    FHost.DataStore().Execute(
        "INSERT INTO order_entry (ien, dfn, display_group, dgroup_ien, entered_by, entered_at, status, text, signature)"
        " VALUES (9901, 100010, 'OUTPATIENT MEDICATIONS', 6, 1201, datetime('now', 'localtime'), 'UNSIGNED',"
        " 'ASPIRIN 81MG TAB' || char(10) || 'TAKE ONE DAILY', 2)");
    int view = 0;
    std::string range;
    LoadActiveMedLists(&FIn, &FOut, &FNonQZ, view, range);
    // Points into a record of FOut, so it is good only until the lists are loaded again; the later
    // checks look the row up afresh.
    const TMedListRec* aspirin = nullptr;
    for (int i = 0; i < FOut.Count(); ++i)
        if (FOut.Items(i)->OrderID == "9901;1") aspirin = FOut.Items(i);
    ASSERT_NE(aspirin, nullptr);
    EXPECT_EQ(aspirin->PharmID, "9901R;O");
    EXPECT_EQ(aspirin->Status, "Unreleased");
    EXPECT_EQ(aspirin->Instruct, "ASPIRIN 81MG TAB \r\nTAKE ONE DAILY");
    rtl::TStringList lines;
    lines.Add("9901R;O^Unreleased");
    EXPECT_FALSE(GetMedStatus(lines));
    // once the pharmacy has it, its own row is the one listed
    FHost.DataStore().Execute(
        "INSERT INTO medication (id, dfn, name, sig, status, order_ien) VALUES"
        " ('9901R;O', 100010, 'ASPIRIN 81MG TAB', 'TAKE ONE DAILY', 'PENDING', 9901)");
    // Loads into the same lists, so the single row counted below shows two things: the order is
    // not listed beside its medication, and the earlier contents were replaced.
    LoadActiveMedLists(&FIn, &FOut, &FNonQZ, view, range);
    int rows = 0;
    for (int i = 0; i < FOut.Count(); ++i)
        if (FOut.Items(i)->OrderID == "9901;1") ++rows;
    EXPECT_EQ(rows, 1);
    // The line still says "Unreleased" while the pharmacy's row now says PENDING, so what was
    // unchanged a moment ago counts as changed.
    EXPECT_TRUE(GetMedStatus(lines));
}

TEST_F(MedCalls, GallowaysPrescriptionsCarryRefillsAndLastFills) {
    SelectPatient("100010");
    int view = 2;
    std::string range;
    LoadActiveMedLists(&FIn, &FOut, &FNonQZ, view, range);
    std::vector<std::string> statuses;
    for (int i = 0; i < FOut.Count(); ++i) {
        statuses.push_back(FOut.Items(i)->Status);
        if (FOut.Items(i)->PharmID == "511R;O") {
            EXPECT_EQ(FOut.Items(i)->Refills, "3");
            // A missing date reads as -1, so a value above 0 means that a fill date did arrive.
            EXPECT_GT(FOut.Items(i)->LastFill, 0);
        }
    }
    for (const char* status : {"Active", "Hold", "Expired", "Discontinued", "Pending"})
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), status), statuses.end()) << status;
    // the vitamin D and fish oil he buys, and the St John's wort and aspirin documented for him
    EXPECT_EQ(FNonQZ.Count(), 4);
}

}  // namespace
}  // namespace zelt::test
