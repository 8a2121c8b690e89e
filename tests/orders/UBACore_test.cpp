// Billing awareness against the in-process host: the switch, billable orders, the host's billing
// lines read into records, the save lines, the consult diagnoses and the factor spellings, the
// problem's field lines and the hints.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "orders/UBACore.h"
#include "orders/rOrders.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// The billing code keeps its switch, records, lists and current diagnoses in globals, which
// outlive a test. They are emptied in the constructor, so a test starts from a known state, and
// again in the destructor, so nothing reaches the tests after it.
class Billing : public OrdersTest {
protected:
    Billing() {
        FHost.DataStore().LoadFixture("demo_lexicon");
        FHost.DataStore().LoadFixture("demo_encounter");
        FHost.DataStore().LoadFixture("demo_billing");
        Reset();
    }
    ~Billing() override { Reset(); }
    static void Reset() {
        BILLING_AWARE = false;
        tempDxList.clear();
        for (rtl::TStringList* list : {&NonBillableOrderList, &OrderListSCEI, &BAUnSignedOrders, &BACopiedOrderFlags,
                                       &BAConsultDxList, &BAConsultPLFlags, &BAOrderList})
            list->Clear();
        BAFactorsRec = TBAFactorsRec{};
        Dx1.clear();
        Dx2.clear();
        Dx3.clear();
        Dx4.clear();
    }
    // Changes the host's row and not BILLING_AWARE: the program learns of it at the next status
    // call.
    void SiteOn(bool On) {
        FHost.DataStore().Execute("UPDATE billing_site SET enabled = ?1 WHERE id = 1", {std::int64_t{On ? 1 : 0}});
    }
};

// The conditions are tried in order, and AsksSite shows where the chain stops. Without a user or
// the PROVIDER key the host isn't asked for the status at all; for a disabled site, a user not
// enabled or an uninsured patient it is asked and the switch ends off. An empty DFN doesn't hold
// the switch back.
TEST_F(Billing, TheSwitchNeedsTheKeyTheSiteTheUserAndAnInsuredPatient) {
    struct Case {
        const char* Name;
        int64_t User;
        bool Site;
        const char* DFN;
        bool On;
        bool AsksSite;
    } cases[] = {
        {"no PROVIDER key", 1202, true, "100013", false, false},
        {"no user", 0, true, "100013", false, false},
        {"site off", 1201, false, "100013", false, true},
        {"user not enabled", 1210, true, "100013", false, true},
        {"patient not insured", 1201, true, "100002", false, true},
        {"on", 1201, true, "100013", true, true},
        {"on before any patient", 1201, true, "", true, true},
    };
    for (const Case& c : cases) {
        SiteOn(c.Site);
        // The host's record grows through the loop, so a row compares the count before and after
        // its own call.
        const size_t asked = CountOf("QBWDBA1 BASTATUS");
        // Starting from the opposite value makes a row fail if the call leaves the switch
        // untouched.
        BILLING_AWARE = !c.On;
        rpcSetBillingAwareSwitch(c.User, c.DFN);
        EXPECT_EQ(BILLING_AWARE, c.On) << c.Name;
        EXPECT_EQ(CountOf("QBWDBA1 BASTATUS") > asked, c.AsksSite) << c.Name;
    }
}

TEST_F(Billing, GetBAStatusEmptiesTheEncounterDiagnosesAndTheRecords) {
    SiteOn(true);
    // Both lists are given an entry first, so that finding them empty afterwards proves the call
    // cleared them.
    BAPCEDiagList().Add("^Encounter Form Diagnoses");
    tempDxList.push_back(std::make_unique<TBADxRecord>());
    GetBAStatus(User->RUR(), "");
    EXPECT_TRUE(BILLING_AWARE);
    EXPECT_EQ(BAPCEDiagList().Count(), 0);
    EXPECT_TRUE(tempDxList.empty());
}

// Two rules meet here. An order the host named as not billable stays so under another action:
// "5001;1" is listed, and "5001;3" is refused through its number 5001. An order the host didn't
// name is billable under action 1 or with no action, so "5002;1" and "5002" pass while "5002;2"
// fails.
TEST_F(Billing, BillableByActionByTheHostAndByTheOrdersNumber) {
    rtl::TStringList orders;
    orders.Add("5001;1");   // laboratory
    orders.Add("5002;1");   // inpatient medication
    rpcNonBillableOrders(orders);
    ASSERT_EQ(NonBillableOrderList.Count(), 1);
    EXPECT_EQ(NonBillableOrderList[0], "5001;1^NA");
    struct Case {
        const char* ID;
        bool Billable;
    } cases[] = {
        {"5002;1", true}, {"5002;2", false},   // a second action is never billed
        {"5001;1", false}, {"5001;3", false},  // the same order under another action
        {"5002", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOrderBillable(c.ID), c.Billable) << c.ID;
}

// Both orders go to the host in one call, and the laboratory order then drops out of those that
// need factors.
TEST_F(Billing, TheOrdersThatNeedFactorsAreTheBillableOnes) {
    TOrder lab, meds;
    lab.ID = "5001;1";
    meds.ID = "5002;1";
    rpcBuildSCIEList({&lab, &meds});
    EXPECT_FALSE(OrderRequiresSCEI("5001;1"));
    EXPECT_TRUE(OrderRequiresSCEI("5002;1"));
    ASSERT_EQ(Sent("QBWDBA1 QBPKGTYP").size(), 1u);
    EXPECT_EQ(Sent("QBWDBA1 QBPKGTYP")[0][0], "1=5001;1|2=5002;1");
}

TEST_F(Billing, TheFactorsOfOrdersGoWithTheListTheCallerSetOnTheBroker) {
    EnsureBroker();
    // Parameters left from an earlier call would go out with this one. The list is put at index 1
    // because rpcGetSC4Orders fills index 0 with the patient.
    RPCBrokerV->Param().Clear();
    SetList(*ListOf({"5001;1", "5002;1"}), 1);
    rpcGetSC4Orders();
    const std::vector<Lines> sent = Sent("QBWDBA1 SCLST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Lines{Jessup, "1=5001;1|2=5002;1"}));
    // the reply stays on the broker, a line per order as the call with both parameters answers
    const Lines reply = LinesOf(RPCBrokerV->Results());
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_EQ(Piece(reply[0], '^', 1), "5001;1");
    EXPECT_EQ(Piece(reply[1], '^', 1), "5002;1");
    const std::unique_ptr<rtl::TStringList> ids = ListOf({"5001;1", "5002;1"});
    rtl::TStringList direct;
    // The same call made directly, with both parameters given, has to answer line for line as the
    // one built on the broker. The first reply was copied out before this call.
    tCallV(&direct, "QBWDBA1 SCLST", {std::string(Jessup), static_cast<const rtl::TStrings*>(ids.get())});
    EXPECT_EQ(reply, LinesOf(direct));
}

// After the order number and the flags come pairs of code and text, which the record holds turned
// round: "I10^Essential hypertension" becomes "Essential hypertension^I10". The third pair of the
// first line is empty, so FBASecDx2 is empty while the fourth pair still lands in FBASecDx3. The
// bare number gets ";1", so 5002 is kept as "5002;1".
TEST_F(Billing, AGetTfciLineIsReadIntoTheRecord) {
    struct Case {
        const char* Line;
        const char* Flags;
        const char* Dx;
        const char* Sec1;
        const char* Sec3;
    } cases[] = {
        {"5002^CU?NNNNNN^I10^Essential hypertension^E11.9^Diabetes^^^R69^Ill-defined", "CU?NNNNNN",
         "Essential hypertension^I10", "Diabetes^E11.9", "Ill-defined^R69"},
        {"5003^NNNNNNNNN^^^^^^^^", "NNNNNNNNN", "", "", ""},   // empty diagnoses are empty, not "^"
        {"5004", "", "", "", ""},
    };
    for (const Case& c : cases) {
        TBAUnsignedBillingRec rec;
        LoadUnsignedOrderRec(rec, c.Line);
        EXPECT_EQ(rec.FBAOrderID, rtl::StringReplace(std::string(c.Line).substr(0, 4), "^", "") + ";1") << c.Line;
        EXPECT_EQ(rec.FBASTSFlags, c.Flags) << c.Line;
        EXPECT_EQ(rec.FBADxCode, c.Dx) << c.Line;
        EXPECT_EQ(rec.FBASecDx1, c.Sec1) << c.Line;
        EXPECT_EQ(rec.FBASecDx2, "") << c.Line;
        EXPECT_EQ(rec.FBASecDx3, c.Sec3) << c.Line;
    }
}

TEST_F(Billing, KnownUnsignedOrdersSendTheFirstSaveLineAgainWithEachLater) {
    // Set before the records are made, since SimpleAddTempDxList takes the diagnosis from here;
    // both orders therefore save I10.
    Dx1 = "Essential hypertension^I10";
    SimpleAddTempDxList("5002;1");
    SimpleAddTempDxList("5003;1");
    rtl::TStringList reply;
    reply.Add("5002^CNNNNNNNN^^^^^^^^");
    reply.Add("5003^UNNNNNNNN^^^^^^^^");
    reply.Add("5465^?NNNNNNNN^E11.9^Diabetes^^^^^^");   // not yet known: it gets its record
    CompleteUnsignedBillingInfo(reply);
    const auto sent = Sent("QBWDBA1 RCVORCI");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], "1=5002;1^CNNNNNNNN^I10");
    // The save list grows from one known order to the next and is sent at each step: 5002 alone,
    // then 5002 with 5003. The unknown 5465 causes no save; its flags go to BAUnSignedOrders and
    // its diagnosis to a new record.
    EXPECT_EQ(sent[1][0], "1=5002;1^CNNNNNNNN^I10|2=5003;1^UNNNNNNNN^I10");
    ASSERT_EQ(BAUnSignedOrders.Count(), 1);
    EXPECT_EQ(BAUnSignedOrders[0], "5465;1^?NNNNNNNN");
    EXPECT_EQ(GetUnsignedOrderFlags("5465;1", BAUnSignedOrders), "?NNNNNNNN");
    TBADxRecord rec;
    GetBADxListForOrder(rec, "5465;1");
    // The record made here joins text and code with a colon, unlike the caret form that
    // LoadUnsignedOrderRec gives.
    EXPECT_EQ(rec.FBADxCode, "Diabetes:E11.9");
    EXPECT_EQ(Value("SELECT flags || '/' || dx1 FROM billing_order WHERE order_ien = 5003"), "UNNNNNNNN/I10");
}

// A save line is the order's line followed by the codes of its record. Dx2 is empty and takes no
// place, so the codes run "I10^E11.9" and not "I10^^E11.9". An order without a record keeps the
// caret with nothing after it.
TEST_F(Billing, SaveLines) {
    Dx1 = "Essential hypertension^I10";
    Dx3 = "Diabetes^E11.9";   // an empty second diagnosis leaves no piece
    SimpleAddTempDxList("5002;1");
    rtl::TStringList orders;
    orders.Add("5002;1^CNNNNNNNN");
    orders.Add("5003;1^UNNNNNNNN");   // no record: no codes
    const auto lines = AttachDxToOrderList(orders);
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ((*lines)[0], "5002;1^CNNNNNNNN^I10^E11.9");
    EXPECT_EQ((*lines)[1], "5003;1^UNNNNNNNN^");
    // Seeded so that the empty list at the end shows that SaveBillingData clears it even when it
    // sends nothing. The two orders that follow, numbered 0 and X, are dropped from the save.
    BAOrderList.Add("5002;11CNNNNNNNN");
    rtl::TStringList none;
    none.Add("0;1^CNNNNNNNN");
    none.Add("X;1^CNNNNNNNN");
    SaveBillingData(none);
    EXPECT_EQ(CountOf("QBWDBA1 RCVORCI"), 0u) << "nothing left to send";
    EXPECT_EQ(BAOrderList.Count(), 0);
}

TEST_F(Billing, AConsultDiagnosisWithFactorsGivesItsRecordAndFlagLine) {
    rtl::TStringList dx;
    dx.Add("Secondary^Diabetes:E11.9");
    dx.Add("Primary^Essential hypertension (SC/AO):I10");
    BAOrderID = "5002;1";
    CompleteConsultOrderRec("5002;1", dx);
    ASSERT_TRUE(tempDxNodeExists("5002;1"));
    TBADxRecord rec;
    GetBADxListForOrder(rec, "5002;1");
    EXPECT_EQ(rec.FBADxCode, "Essential hypertension :I10");
    EXPECT_EQ(rec.FBASecDx1, "Diabetes:E11.9");
    ASSERT_EQ(BAConsultPLFlags.Count(), 1);
    EXPECT_EQ(BAConsultPLFlags[0], "5002;1^SC/AO");
    EXPECT_EQ(GetConsultFlags("5002;1", BAConsultPLFlags, "??N??????"), "CCN??????");
    EXPECT_EQ(CountOf("QBWDBA1 RCVORCI"), 0u) << "a physician's consult is saved on signing";
    // a known order keeps its record
    dx.Clear();
    // A different diagnosis for the same order: the record count has to stay at one.
    dx.Add("Primary^Headache:R51.9");
    CompleteConsultOrderRec("5002;1", dx);
    EXPECT_EQ(tempDxList.size(), 1u);
}

// With the order role changed to 2, the consult is saved at once and not left for signing. The
// order's factors are fetched by one SCLST call, and the seven letters follow the ID with no caret
// between them.
TEST_F(Billing, ANurseProvidersConsultIsSavedWithTheSevenLetters) {
    FHost.DataStore().Execute("INSERT INTO person_key (user_ien, key_name) VALUES (1202, 'PROVIDER')");
    FHost.DataStore().Execute("UPDATE user_chart SET order_role = 2 WHERE user_ien = 1201");
    // The user object is built again after the rows are changed, so that it doesn't hold the role
    // read at sign-on.
    User = std::make_unique<TUser>();
    BILLING_AWARE = true;
    rtl::TStringList dx;
    dx.Add("Primary^Essential hypertension:I10");
    BAOrderID = "5002;1";
    CompleteConsultOrderRec("5002;1", dx);
    ASSERT_EQ(Sent("QBWDBA1 SCLST").size(), 1u);
    const auto sent = Sent("QBWDBA1 RCVORCI");
    ASSERT_EQ(sent.size(), 1u);
    // the patient's factors as seven letters right after the ID, then the primary code
    const std::string letters = ConvertPIMTreatmentFactors(GetPatientTFactors(*ListOf({"5002;1"})));
    ASSERT_EQ(letters.size(), 7u);
    EXPECT_EQ(sent[0][0], "1=5002;1" + letters + "^I10");
    EXPECT_EQ(Value("SELECT flags || '/' || dx1 FROM billing_order WHERE order_ien = 5002"), letters + "/I10");
}

// A factor answers its own place in the flags: SC the first, AO the second, CV the seventh. NSC
// writes U in the first place. A place that holds N is left alone, so SC/AO on "?N?NNNNNN" changes
// just the first letter. The length of the flags is kept, and no factors means no change.
TEST(BillingFactors, SetConsultFlags) {
    struct Case {
        const char* Factors;
        const char* Flags;
        const char* Result;
    } cases[] = {
        {"NSC", "???NNNNNN", "U??NNNNNN"},
        {"SC/AO", "?N?NNNNNN", "CN?NNNNNN"},
        {"SC/AO", "????????", "CC??????"},     // eight letters give eight
        {"CV", "NNNNNN?N?", "NNNNNNCN?"},
        {"", "?????????", "?????????"},
    };
    for (const Case& c : cases) EXPECT_EQ(SetConsultFlags(c.Factors, c.Flags), c.Result) << c.Factors << " " << c.Flags;
}

// The name of a factor is enough to put a question mark in its place, whatever value follows it:
// "MST;0" still opens the fifth. The search is by substring, so NSC opens the first place as SC
// does. Empty input still gives seven letters.
TEST(BillingFactors, ConvertPIMTreatmentFactors) {
    EXPECT_EQ(ConvertPIMTreatmentFactors("5002;1^SC;1^MST;0"), "?NNN?NN");
    EXPECT_EQ(ConvertPIMTreatmentFactors("NSC"), "?NNNNNN");   // "SC" is inside "NSC"
    EXPECT_EQ(ConvertPIMTreatmentFactors(""), "NNNNNNN");
}

// The shown line is the code, then the text with the status from the fifth piece and the factors
// in brackets, status first. For "Back pain (old) (AO)" with NSC the last bracket supplies the
// factors and the text is cut at the first, so "(old)" is lost. With neither status nor factors
// nothing is added. The runs of spaces are compared exactly.
TEST(BillingFactors, ProblemLinesAndStrippedFactors) {
    struct Case {
        const char* Line;
        const char* Shown;
    } cases[] = {
        {"7802^Post-traumatic stress disorder (CV)^F43.10^^SC", "F43.10^Post-traumatic stress disorder   (SC/CV)  "},
        {"7801^Essential hypertension^I10^^SC", "I10^Essential hypertension  (SC)  "},
        {"7805^Headache^R51.9^^", "R51.9^Headache"},
        {"7803^Back pain (old) (AO)^M54.5^^NSC", "M54.5^Back pain   (NSC/AO)  "},
    };
    for (const Case& c : cases) EXPECT_EQ(AttachPLTFactorsToDx(c.Line), c.Shown) << c.Line;
    EXPECT_EQ(StripTFactors("Essential hypertension  (SC/AO)  ^I10"), "Essential hypertension  ^I10");
    EXPECT_EQ(ProcessProblemTFactors("Back pain (old) (AO)"), "AO");
}

TEST_F(Billing, TheFourteenProblemFieldLines) {
    // The provider and location fields of the entry are filled from the encounter, so both are set
    // before it is built.
    Encounter->SetProvider(1201);
    Encounter->SetLocation(21);
    const auto lines = TBAPLRec::BuildProblemListDxEntry("I10^Essential (primary) hypertension");
    // The fields carry the date as a whole number, so the expected value is cut to one as well.
    const std::string today = std::to_string(static_cast<int64_t>(WQToday()));
    const std::string provider = "1201^TALLIS,MAREN";
    const std::vector<std::string> expected = {
        "KJWFLD(.01)=\"9102^I10\"", "KJWFLD(.03)=\"0^\"", "KJWFLD(.05)=\"^Essential (primary) hypertension\"",
        "KJWFLD(.08)=\"^" + today + "\"", "KJWFLD(.12)=\"A^ACTIVE\"", "KJWFLD(.13)=\"^\"",
        "KJWFLD(1.01)=\"Essential (primary) hypertension\"", "KJWFLD(1.02)=\"P\"",
        "KJWFLD(1.03)=\"" + provider + "\"", "KJWFLD(1.04)=\"" + provider + "\"", "KJWFLD(1.05)=\"" + provider + "\"",
        "KJWFLD(1.08)=\"21^PRIMARY CARE BLUE\"", "KJWFLD(1.09)=\"" + today + "\"", "KJWFLD(10,0)=\"0\""};
    // The whole list is compared, so the order of the field lines counts. The brackets in
    // "(primary)" are part of the diagnosis and stay.
    EXPECT_EQ(LinesOf(*lines), expected);
    ASSERT_TRUE(BAPLPt);
    EXPECT_FALSE(BAPLPt->PtQZMC.empty());
}

// An empty reply leaves FBAFactorActive false, and the next status call asks again: two calls, two
// requests. Once hints arrive the flag is set, so of the next two calls only the first asks, which
// makes three in total.
TEST_F(Billing, HintsAreLoadedOnceAndAskedAgainAfterAnEmptyReply) {
    FHost.DataStore().Execute("DELETE FROM billing_hint");
    GetBAStatus(User->RUR(), "");
    GetBAStatus(User->RUR(), "");
    EXPECT_EQ(CountOf("QBWDBA3 HINTS"), 2u);
    EXPECT_FALSE(BAFactorsRec.FBAFactorActive);
    FHost.DataStore().Execute(
        "INSERT INTO billing_hint (seq, name, starts, text) VALUES (1, 'SC', 1, 'first'), (2, 'SC', 0, 'second'),"
        " (3, 'SHD', 1, 'ship'), (4, 'ZZ', 1, 'none'), (5, 'SC', 1, 'again')");
    GetBAStatus(User->RUR(), "");
    GetBAStatus(User->RUR(), "");
    EXPECT_EQ(CountOf("QBWDBA3 HINTS"), 3u);
    EXPECT_TRUE(BAFactorsRec.FBAFactorActive);
    // A hint marked as a start replaces the text gathered for its name, so the fifth row wipes out
    // "first" and "second". The row named ZZ leaves no trace in the fields checked here.
    EXPECT_EQ(BAFactorsRec.FBAFactorSC, "again");
    EXPECT_EQ(BAFactorsRec.FBAFactorSHAD, "ship");
}

// A line that isn't a start is added to the text before it after a line break, as the two
// sentences show.
TEST_F(Billing, HintTextsAppendUnderTheirStart) {
    BuildTFHintRec();
    EXPECT_EQ(BAFactorsRec.FBAFactorSC,
              "Care for a condition rated as service connected.\r\nAnswer no when the care is for another condition.");
}

TEST_F(Billing, ThePersonalListAndTheCodeCheck) {
    rtl::TStringList add;
    add.Add("I10");
    // The piece after the caret is the lexicon number, which the host stores beside the code.
    add.Add("F43.10^9162");
    EXPECT_TRUE(rpcAddToPersonalDxList(1201, add));
    auto list = rpcGetPersonalDxList(1201);
    EXPECT_EQ(list->Count(), 5);
    rtl::TStringList del;
    del.Add("I10");
    del.Add("NOPE");
    // Two codes are sent but one is on the list, and both the result and uDeleteFromPDL count the
    // one really deleted.
    EXPECT_EQ(rpcDeleteFromPersonalDxList(1201, del), 1);
    EXPECT_EQ(uDeleteFromPDL, 1);
    EXPECT_EQ(Value("SELECT lexicon_ien FROM personal_dx WHERE code = 'F43.10'"), "9162");
    EXPECT_TRUE(IsICD9CodeActive("I10", "ICD", 0));
    EXPECT_FALSE(IsICD9CodeActive("M54.5  #", "ICD", 0));
    EXPECT_FALSE(IsICD9CodeActive("L97.929", "ICD", 0));
}

// The copied flags and the source and target IDs are cleared only when a record is really removed.
// 5003;1 has none, so the first call leaves the flag line in place; removing 5002;1 then clears
// them together.
TEST_F(Billing, RemovingARecordForgetsTheCopies) {
    SimpleAddTempDxList("5002;1");
    BACopiedOrderFlags.Add("5002;1^CNNNNNNNN");
    SourceOrderID = "5001;1";
    TargetOrderID = "5002;1";
    RemoveOrderFromDxList("5003;1");
    EXPECT_EQ(BACopiedOrderFlags.Count(), 1) << "no record removed";
    RemoveOrderFromDxList("5002;1");
    EXPECT_TRUE(tempDxList.empty());
    EXPECT_EQ(BACopiedOrderFlags.Count(), 0);
    EXPECT_TRUE(SourceOrderID.empty() && TargetOrderID.empty());
}

// The source comes first and the target second. The laboratory order 5001 isn't billable, so as a
// target it stops the copy before the host is asked. With 5003 as the target, the request names
// the source without its action: "5002;1" goes out as 5002.
TEST_F(Billing, ACopyAsksAboutTheSourceOnlyForABillableTarget) {
    CopyTreatmentFactorsDxsToCopiedOrder("5002;1", "5001;1");
    EXPECT_EQ(CountOf("QBWDBA4 GETTFCI"), 0u);
    CopyTreatmentFactorsDxsToCopiedOrder("5002;1", "5003;1");
    ASSERT_EQ(CountOf("QBWDBA4 GETTFCI"), 1u);
    EXPECT_EQ(Sent("QBWDBA4 GETTFCI")[0][0], "1=5002");
    EXPECT_TRUE(tempDxList.empty()) << "the copy makes nothing";
}

}  // namespace
}  // namespace zelt::test
