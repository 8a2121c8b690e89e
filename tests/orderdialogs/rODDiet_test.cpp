// The diet order calls: the location's parameters read from replies of every shape and from the
// host's 3 NORTH MEDICINE, the dialog type letters, the tube-feeding amounts and when they are not
// asked, the outpatient version asked once and read as a number, the lists, the late-tray order,
// and the diet orders waiting on JESSUP's transfer.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "orders/rODDiet.h"
#include "orders/rOrders.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

devserver::Reply Answer(const Lines& lines) { return devserver::Reply::Lines(lines); }

}  // namespace

class DietOrderCalls : public OrderDialogsTest {
protected:
    // The outpatient answer is kept outside the fixture object and so outlives a test. It is
    // dropped here so that no earlier test decides it, and again in the destructor so that this
    // one decides nothing for the next.
    DietOrderCalls() {
        FHost.DataStore().LoadFixture("demo_orderevents");
        FHost.DataStore().LoadFixture("demo_diet");
        ResetOutpatientPatchCache();
    }
    ~DietOrderCalls() override { ResetOutpatientPatchCache(); }

    // The handler runs after this method has returned, so it holds its own copy of the reply.
    void AnswerParams(const Lines& reply) {
        FHost.On("QBWDYV PARAM", [reply](const devserver::Request&) { return Answer(reply); });
    }
};

TEST_F(DietOrderCalls, TheWardsParametersComeFromTheHost) {
    TDietParams params;
    LoadDietParams(params, std::to_string(NorthWard));
    // The location is passed in, while the patient comes from the session, and the patient is sent
    // first.
    EXPECT_EQ(Sent("QBWDYV PARAM").back(), (Lines{Jessup, "11"}));
    EXPECT_TRUE(params.Tray && params.Cafeteria && params.DiningRm && params.Bagged);
    EXPECT_EQ(params.RegIEN, 701);
    EXPECT_EQ(params.NPOIEN, 307);
    EXPECT_EQ(params.EarlyIEN, "711");
    EXPECT_EQ(params.LateIEN, "712");
    EXPECT_EQ(params.CurTF, "8621;1");
    // Each meal is a run of six pieces, and the empty third and sixth places are kept, so a reader
    // can find a time by its position.
    EXPECT_EQ(params.BTimes, "6:30A^7:00A^^8:00A^9:30A^");
    EXPECT_EQ(params.NTimes, "11:00A^11:30A^^1:00P^1:30P^");
    EXPECT_EQ(params.ETimes, "4:00P^4:30P^^6:00P^7:30P^");
    EXPECT_EQ(params.Alarms, "0630^0900^1100^1330^1600^1900");
    EXPECT_EQ(params.OPMaxDays, 30);
    EXPECT_EQ(params.OPDefaultDiet, 704);
}

TEST_F(DietOrderCalls, ParametersOfEveryShapeKeepWhatAMissingLineWouldHaveSaid) {
    struct Case {
        const char* Name;
        Lines Reply;
        bool Tray, Cafeteria, DiningRm, Bagged;
        int Reg;
        std::string CurTF;
        int MaxDays, Default;
    } cases[] = {
        {"all lines", {"a^b^c^d^e^f^g", "0630^0900^^^^^^^^Y", "CD^5^6^7^8^9;1", "14", "42"}, false, true, true, true, 5,
         "9;1", 14, 42},
        {"no delivery letter: trays", {"", "", "^5^6^0^0^", "20"}, true, false, false, false, 5, "", 20, -1},
        {"three lines: 30 days, default kept", {"", "", "T^5^6"}, true, false, false, false, 5, "", 30, -1},
        {"one line: the rest kept", {"a^b^c^d^e^f"}, true, false, false, false, -1, "kept", 30, -1},
        {"no reply", {}, true, false, false, false, -1, "kept", 30, -1},
        {"days not a number", {"", "^^^^^^^^^N", "D^x^y", "many", "none"}, false, false, true, false, 0, "", 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AnswerParams(c.Reply);
        TDietParams params;
        // These starting values cannot come from the replies below, so a field that was left alone
        // can be told from one that was read as empty or as 0.
        params.RegIEN = -1;
        params.CurTF = "kept";
        params.OPDefaultDiet = -1;
        params.Bagged = false;
        LoadDietParams(params, "11");
        // Trays are assumed when no delivery letter came at all. "CD" names the other two ways and
        // so switches trays off, while an empty piece or a missing third line leaves them on.
        EXPECT_EQ(params.Tray, c.Tray);
        EXPECT_EQ(params.Cafeteria, c.Cafeteria);
        EXPECT_EQ(params.DiningRm, c.DiningRm);
        EXPECT_EQ(params.Bagged, c.Bagged);
        EXPECT_EQ(params.RegIEN, c.Reg);
        EXPECT_EQ(params.CurTF, c.CurTF);
        EXPECT_EQ(params.OPMaxDays, c.MaxDays);
        EXPECT_EQ(params.OPDefaultDiet, c.Default);
    }
    // The first line is cut by position: pieces 1 to 6 are breakfast, 7 to 12 noon and 13 to 18
    // evening. This reply ends at piece 7, so noon gets one time and evening none, yet both still
    // have their five carets.
    AnswerParams({"6:30A^7:00A^^8:00A^9:30A^^11:00A"});
    TDietParams params;
    LoadDietParams(params, "11");
    EXPECT_EQ(params.BTimes, "6:30A^7:00A^^8:00A^9:30A^");
    EXPECT_EQ(params.NTimes, "11:00A^^^^^") << "the missing pieces are empty places";
    EXPECT_EQ(params.ETimes, "^^^^^");
}

// Anything that does not begin with one of the known letters falls back to D, including an empty
// reply, a lower-case "t" and the "-1" of a failed look-up. "E^x" shows that what follows the
// letter is ignored.
TEST_F(DietOrderCalls, TheDialogTypeIsOneOfTheSevenLettersElseDiet) {
    for (const auto& [reply, letter] : {std::pair{"T", 'T'}, {"A", 'A'}, {"E^x", 'E'}, {"M", 'M'}, {"N", 'N'},
                                        {"P", 'P'}, {"D", 'D'}, {"", 'D'}, {"X", 'D'}, {"t", 'D'}, {"-1", 'D'}}) {
        const std::string text = reply;
        FHost.On("QBWDYV FINDTYP", [text](const devserver::Request&) { return devserver::Reply::Text(text); });
        EXPECT_EQ(DietDialogType(17), letter) << reply;
    }
}

TEST_F(DietOrderCalls, TheHostsGroupsOpenTheirPages) {
    // No handler is set here, so the letters come from the host's own data, and the last check
    // shows that the group's number is the one parameter sent.
    EXPECT_EQ(DietDialogType(17), 'T');
    EXPECT_EQ(DietDialogType(19), 'P');
    EXPECT_EQ(DietDialogType(11), 'D');
    EXPECT_EQ(Sent("QBWDYV FINDTYP").back(), Lines{"11"});
}

// Each of the first three calls lacks a different argument, and the count of 0 shows that they
// were settled without asking the host.
TEST_F(DietOrderCalls, AnAmountIsAskedOnlyWithProductStrengthAndQuantity) {
    EXPECT_EQ(ExpandedQuantity(0, 4, "4 CANS"), "");
    EXPECT_EQ(ExpandedQuantity(721, 0, "4 CANS"), "");
    EXPECT_EQ(ExpandedQuantity(721, 4, ""), "");
    EXPECT_EQ(CountOf("QBWDYV QTY2CC"), 0u);
    EXPECT_EQ(ExpandedQuantity(721, 4, "4 CANS"), "948^4 CANS");
    EXPECT_EQ(Sent("QBWDYV QTY2CC").back(), (Lines{"721", "4", "4 CANS"}));
    // An amount the host cannot read gives the same empty text as a question that was not asked,
    // so a caller cannot tell the two apart by the result.
    EXPECT_EQ(ExpandedQuantity(721, 4, "a bucket"), "") << "not understood";
}

// The least supported version is 5.5, compared as a number. Compared as text, "10.0" would come
// before "5.5" and be refused. The whole text must be a number, so "5.5a" fails, but blanks around
// it are allowed.
TEST_F(DietOrderCalls, TheOutpatientVersionIsADecimalNumberAskedOnce) {
    for (const auto& [version, supported] : {std::pair{"5.5", true}, {"6.1", true}, {"10.0", true}, {"5.50", true},
                                             {"5.49", false}, {"5", false}, {"", false}, {"5.5a", false},
                                             {"v6", false}, {" 6.0 ", true}})
        EXPECT_EQ(OutpatientVersionSupported(version), supported) << version;
    FHost.DataStore().Execute("UPDATE package_version SET version = '10.0' WHERE namespace = 'YV'");
    EXPECT_TRUE(OutpatientPatchInstalled());
    // The stored version is lowered behind the kept answer's back. The call still says yes, and it
    // says no once the cache has been reset.
    FHost.DataStore().Execute("UPDATE package_version SET version = '5.0' WHERE namespace = 'YV'");
    EXPECT_TRUE(OutpatientPatchInstalled()) << "the first answer is kept";
    EXPECT_EQ(Sent("QBWU VERSION"), (std::vector<Lines>{{"YV"}}));
    ResetOutpatientPatchCache();
    EXPECT_FALSE(OutpatientPatchInstalled());
    EXPECT_FALSE(OutpatientPatchInstalled()) << "a negative answer is kept too";
    EXPECT_EQ(CountOf("QBWU VERSION"), 2u);
}

TEST_F(DietOrderCalls, TheListsOfDietsProductsIsolationsAndQuickOrders) {
    const Lines firstPage = LinesOf(SubSetOfDiets("", 1));
    ASSERT_FALSE(firstPage.empty());
    EXPECT_EQ(firstPage.front(), "703^2 GM SODIUM");
    // The page begins after the given name, so MECHANICAL SOFT itself is not repeated.
    EXPECT_EQ(LinesOf(SubSetOfDiets("MECHANICAL SOFT", 1)).front(), "307^NPO");
    EXPECT_EQ(LinesOf(SubSetOfOPDiets()),
              (Lines{"703^2 GM SODIUM", "704^DIABETIC 1800 KCAL", "708^LOW FAT", "707^MECHANICAL SOFT", "701^REGULAR"}));
    rtl::TStringList products;
    // The two list calls treat what is already there differently. The products are added after it,
    // making six with the line put in here, while the isolations replace it.
    products.Add("kept");
    AppendTFProducts(&products);
    EXPECT_EQ(products.Count(), 6);
    EXPECT_EQ(products[0], "kept");
    EXPECT_EQ(products[1], "722^FIBER FORMULA 1.2 (237 ML CAN)^FIBER FORMULA");
    rtl::TStringList isolations;
    isolations.Add("replaced");
    LoadIsolations(&isolations);
    EXPECT_EQ(isolations[0], "3^AIRBORNE ISOLATION");
    EXPECT_EQ(isolations.Count(), 5);
    EXPECT_EQ(IsolationID(), "713");
    EXPECT_EQ(CurrentIsolation(), "CONTACT PRECAUTIONS since Dec 28, 2026");
    rtl::TStringList quick;
    LoadDietQuickList(&quick, "DO");
    EXPECT_EQ(LinesOf(quick), (Lines{"Q962^NPO after midnight", "Q961^Regular diet"}));
    EXPECT_EQ(Sent("QBWDXQ GETQLST").back(), (Lines{"DO", "Q"}));
}

TEST_F(DietOrderCalls, AnOutpatientsRecurringMealsAreInMixedCase) {
    SelectPatient("100002");
    rtl::TStringList meals;
    // Without a meal letter the second parameter is sent as an empty text, and the meals of the
    // whole day come back.
    GetCurrentRecurringOPMeals(&meals);
    ASSERT_EQ(meals.Count(), 2);
    EXPECT_NE(meals[0].find("Noon^Diabetic 1800 Kcal At Primary Care Blue"), std::string::npos) << meals[0];
    EXPECT_EQ(Sent("QBWDYV CURRENT MEALS").back(), (Lines{"100002", ""}));
    // No meal matches "B", and the count of 0 shows that the two lines from the first call were
    // cleared and not left standing.
    GetCurrentRecurringOPMeals(&meals, "B");
    EXPECT_EQ(meals.Count(), 0);
    EXPECT_TRUE(OutpatientLocationConfigured(std::to_string(BlueClinic)));
    EXPECT_FALSE(OutpatientLocationConfigured("22"));
}

// The patient, the user 1201 and the location 11 are filled in from the session, and the bagged
// flag is sent as "1". An empty ID is how a caller sees that no order was made, as with the noon
// tray asked for at 3:00A.
TEST_F(DietOrderCalls, TheLateTrayOrderIsTheHostsOrderOrNone) {
    TOrder order;
    OrderLateTray(order, 'B', "8:00A", true);
    EXPECT_EQ(Sent("QBWDYV ADDLATE").back(), (Lines{Jessup, "1201", "11", "B", "8:00A", "1"}));
    EXPECT_EQ(order.ID, LastOrderIen() + ";1");
    EXPECT_EQ(order.Text, "Late BREAKFAST tray at 8:00A (bagged)");
    TOrder refused;
    OrderLateTray(refused, 'N', "3:00A", false);
    EXPECT_EQ(refused.ID, "");
}

// The text opens with one general sentence, then gives each event a heading and puts a tab before
// each line of its orders. It stays empty when no order matches, so a caller can take an empty
// text as nothing to show.
TEST_F(DietOrderCalls, DelayedDietOrdersAreListedUnderTheirEvents) {
    TOrderView view;
    view.Filter = 2;
    view.DGroup = 1;
    std::string text;
    CheckForDelayedDietOrders(text, view, 11);
    EXPECT_EQ(text,
              "There are diet orders in future events which will not be affected by this action.\r\n"
              "\r\nDelayed event: Delayed Transfer to 4 South Surgery\r\n\tCLEAR LIQUID Diet\r\n\tafter surgery, advance as tolerated\r\n");
    std::string none;
    CheckForDelayedDietOrders(none, view, 17);
    EXPECT_EQ(none, "") << "no tube feeding waits on the transfer";
    // The count is taken beforehand because the calls above have already asked for orders. The
    // first line of the events reply is a header, so a reply with that line alone means no events,
    // and the number must not grow.
    const size_t loads = CountOf("QBWORR AGET");
    FHost.On("QBEVNTX PAT", [](const devserver::Request&) { return Answer({"header only"}); });
    CheckForDelayedDietOrders(none, view, 11);
    EXPECT_EQ(none, "");
    EXPECT_EQ(CountOf("QBWORR AGET"), loads) << "no event, no orders asked";
}

TEST_F(DietOrderCalls, ADietRefusedForThePatientSaysWhy) {
    FHost.DataStore().Execute("INSERT INTO patient_order_lock (dfn, user_ien, connection) VALUES (100013, 1201, 1)");
    // A refusal has "0" in the first piece and the reason in the second. An accepted diet has its
    // own number there, as the next check shows with 705.
    EXPECT_EQ(DietAttributes(709), "0^A renal diet needs the renal dietitian's assessment first (none on file).");
    EXPECT_EQ(DietAttributes(705), "705^CLEAR LIQUID^^L");
}

}  // namespace zelt::test
