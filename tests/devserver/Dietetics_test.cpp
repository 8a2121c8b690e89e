// The host's dietetics procedures over the demo diets: 3 NORTH MEDICINE's parameters and a ward
// with none, a diet refused for the patient being ordered for, the tube-feeding millilitres, the
// late tray kept only at a late time the ward serves, the diet quick lists, and a signed diet
// order becoming the current diet.
#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;

// Calls the dietetics and ordering procedures through the demo host as the physician and compares
// their replies with exact text. Where a reply alone does not prove the effect, the tests read the
// order and diet tables with SQL, and some change a row first to set up a state. DemoDispatch
// loads the base demo data before this constructor adds the order and diet fixtures. gtest builds
// a new fixture object, and so a new store object, for every test.
class DieteticsHost : public ::testing::Test {
protected:
    DieteticsHost() {
        for (const char* fixture : {"demo_orders", "demo_orderdialogs", "demo_ordermenus", "demo_orderevents", "demo_diet"})
            host.store.LoadFixture(fixture);
    }
    DemoDispatch host;
};
using DieteticsHostWords = DieteticsHost;

TEST_F(DieteticsHost, AWardsParametersNameItsTraysCutOffsDietsAndTheCurrentTubeFeeding) {
    const Result north = host.Call(Tallis, "QBWDYV PARAM", {L("100013"), L("11")});
    ASSERT_EQ(north.Lines.size(), 5u);
    EXPECT_EQ(north.Line(0), "6:30A^7:00A^^8:00A^9:30A^^11:00A^11:30A^^1:00P^1:30P^^4:00P^4:30P^^6:00P^7:30P^");
    EXPECT_EQ(north.Line(1), "0630^0900^1100^1330^1600^1900^^^^Y");
    // Piece 6 is the current tube feeding's order, 8621. Pieces 4 and 5 are tray items, which turn
    // to 0 for the locations below that have no tray times, and there the leading TCD shrinks to
    // T.
    EXPECT_EQ(north.Line(2), "TCD^701^307^711^712^8621;1");
    EXPECT_EQ(north.Line(3), "30");
    EXPECT_EQ(north.Line(4), "704");
    // no tray times: no tray items; a location the dietetics know nothing of still answers
    EXPECT_EQ(host.Call(Tallis, "QBWDYV PARAM", {L("100013"), L("12")}).Line(2), "T^701^307^0^0^8621;1");
    EXPECT_EQ(host.Call(Tallis, "QBWDYV PARAM", {L("100013"), L("31")}).Line(2), "T^701^307^0^0^8621;1");
    // a discontinued tube feeding is none
    host.store.Execute("UPDATE order_entry SET status = 'DISCONTINUED' WHERE ien = 8621");
    // The same call answered 8621;1 in this piece before the status changed, so the procedure
    // reads the order's status at the time of the call.
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWDYV PARAM", {L("100013"), L("11")}).Line(2), 6), "");
}

// ATTR is given only the diet, not the patient. The patient comes from the order lock, whose row
// carries user 1201 and connection 7, the values DemoDispatch::Call puts in its session.
TEST_F(DieteticsHost, ADietIsRefusedOnlyForThePatientWhoseOrdersAreBeingWritten) {
    EXPECT_EQ(host.Call(Tallis, "QBWDYV ATTR", {L("709")}).Line(0), "709^RENAL^^P");
    host.store.Execute("INSERT INTO patient_order_lock (dfn, user_ien, connection) VALUES (100013, 1201, 7)");
    EXPECT_EQ(host.Call(Tallis, "QBWDYV ATTR", {L("709")}).Line(0),
              "0^A renal diet needs the renal dietitian's assessment first (none on file).");
    // Asked with the lock still in place, which shows that the refusal depends on the diet and not
    // on the lock alone.
    EXPECT_EQ(host.Call(Tallis, "QBWDYV ATTR", {L("705")}).Line(0), "705^CLEAR LIQUID^^L");
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWDYV ATTR", {L("721")}).Line(0), 1), "0") << "a product is no diet";
}

TEST_F(DieteticsHost, AQuantityBecomesMillilitresInMillilitresOrTheProductsUnits) {
    // An empty Reply means the quantity is refused. Cans of product 721 count 237 ml, so 4 CANS
    // gives 948, and cartons of 723 count 250, so 2 give 500. The strength does not scale the
    // amount, but 5 is refused.
    struct Case {
        const char* Product;
        const char* Strength;
        const char* Qty;
        const char* Reply;
    } cases[] = {
        {"721", "4", "4 CANS", "948^4 CANS"}, {"721", "2", "1 can", "237^1 CAN"}, {"723", "4", "2 CARTONS", "500^2 CARTONS"},
        {"721", "4", "240", "240^240 ML"},   {"721", "1", "120ml", "120^120 ML"}, {"721", "4", "2 CARTONS", ""},
        {"721", "5", "240", ""},             {"721", "4", "lots", ""},           {"721", "4", "0", ""},
        {"999", "4", "240", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Product) + " " + c.Qty);
        // An accepted quantity comes back as a line with its line end, a refused one as an
        // entirely empty body, so the line end is expected only when Reply has text.
        EXPECT_EQ(host.Call(Tallis, "QBWDYV QTY2CC", {L(c.Product), L(c.Strength), L(c.Qty)}).Body,
                  std::string(c.Reply) + (*c.Reply ? "\r\n" : ""));
    }
}

TEST_F(DieteticsHost, ALateTrayIsFiledOnlyAtALateTimeTheWardServes) {
    auto late = [&](const char* location, const char* meal, const char* time) {
        return host.Call(Tallis, "QBWDYV ADDLATE", {L("100013"), L("1201"), L(location), L(meal), L(time), L("1")});
    };
    // The lower-case time is accepted and filed as 9:30A.
    const Result filed = late("11", "B", "9:30a");
    ASSERT_FALSE(filed.Lines.empty());
    // Drops the line's first character and keeps what stands before the semicolon, the bare order
    // number that stoll needs below.
    const std::string ien = PieceOf(filed.Line(0).substr(1), 1, ';');
    EXPECT_EQ(host.Value("SELECT text || '|' || status || '|' || dialog_name || '|' || dgroup_ien FROM order_entry"
                         " WHERE ien = ?1", {SqlValue(std::stoll(ien))}),
              "Late BREAKFAST tray at 9:30A (bagged)|UNSIGNED|YVW2|18");
    // Counted after the first tray was filed, so that the refusals below must leave this number
    // unchanged.
    const std::string count = host.Value("SELECT count(*) FROM order_entry");
    // One reason for refusal per row: a ward time that is not a late time, an unknown meal, no
    // time on a ward, a ward without tray times, and a location without dietetics settings.
    for (const auto& [location, meal, time] : {std::tuple{"11", "B", "6:30A"}, std::tuple{"11", "X", "8:00A"},
                                               std::tuple{"11", "N", ""}, std::tuple{"12", "B", "8:00A"},
                                               std::tuple{"31", "B", "8:00A"}}) {
        SCOPED_TRACE(std::string(location) + meal + time);
        EXPECT_TRUE(late(location, meal, time).Lines.empty());
    }
    EXPECT_EQ(host.Value("SELECT count(*) FROM order_entry"), count) << "nothing filed for a refusal";
    // This call files an order, so it has to come after the count is compared.
    EXPECT_FALSE(late("21", "N", "").Lines.empty()) << "an outpatient clinic may leave the time open";
}

TEST_F(DieteticsHost, TheDietQuickListsAreTheGroupsQuickOrdersMarkedQ) {
    // Order 962 is listed before 961, so the list does not run by number.
    EXPECT_EQ(host.Call(Tallis, "QBWDXQ GETQLST", {L("DO"), L("Q")}).Lines,
              (std::vector<std::string>{"Q962^NPO after midnight", "Q961^Regular diet"}));
    EXPECT_EQ(host.Call(Tallis, "QBWDXQ GETQLST", {L("TF"), L("Q")}).Lines,
              (std::vector<std::string>{"Q963^Standard formula, full strength, 4 cans"}));
    EXPECT_EQ(host.Call(Tallis, "QBWDXQ GETQLST", {L("MEAL"), L("Q")}).Line(0), "Q964^Outpatient lunch, diabetic");
    for (const auto& [group, letter] : {std::pair{"11", "D"}, {"17", "T"}, {"18", "E"}, {"19", "P"}, {"20", "A"},
                                        {"21", "M"}, {"10", "D"}})
        EXPECT_EQ(host.Call(Tallis, "QBWDYV FINDTYP", {L(group)}).Body, letter) << group;
}

TEST_F(DieteticsHost, ASignedDietOrderIsThePatientsCurrentDiet) {
    const Result saved = host.Call(Tallis, "QBWDX SAVE",
                                   {L("100013"), L("1201"), L("11"), L("YVW1"), L("11"), L("102"), L(""),
                                    M({{"4,1", "707"}, {"6,1", "NOW"}, {"\"QBTRAIL\"", "Diet"}}), L(""), L(""), L("")});
    ASSERT_FALSE(saved.Lines.empty());
    // Split at the caret, so the id keeps whatever follows its semicolon, because SEND is given
    // the whole id.
    const std::string id = PieceOf(saved.Line(0).substr(1), 1);
    // rfind with position 0 yields 0 only when the line starts with the text, so this is a prefix
    // test.
    EXPECT_EQ(host.Value("SELECT line FROM patient_diet WHERE dfn = 100013 AND seq = 1").rfind("Current Diet:  REGULAR", 0),
              0u)
        << "not while unsigned";
    const Result sent = host.Call(Tallis, "QBWDX SEND", {L("100013"), L("1201"), L("11"), L(" "), M({{"1", id + "^0^1^W"}})});
    ASSERT_EQ(PieceOf(sent.Line(0), 2), "RS") << sent.Body;
    const std::string current = host.Value("SELECT line FROM patient_diet WHERE dfn = 100013 AND seq = 1");
    // The effective time depends on when the test runs, so the comparison stops just before it.
    EXPECT_EQ(current.rfind("Current Diet:  MECHANICAL SOFT Diet Effective ", 0), 0u) << current;
    EXPECT_EQ(host.Value("SELECT line FROM patient_diet WHERE dfn = 100013 AND seq = 2").rfind("Future Diet Orders:", 0), 0u)
        << "the diets to come stay";
}

TEST_F(DieteticsHost, RecurringMealsAreTheOutpatientsMealsFromTodayOn) {
    const Result meals = host.Call(Tallis, "QBWDYV CURRENT MEALS", {L("100002"), L("")});
    ASSERT_EQ(meals.Lines.size(), 2u);
    EXPECT_NE(meals.Line(0).find("NOON^DIABETIC 1800 KCAL at PRIMARY CARE BLUE"), std::string::npos) << meals.Line(0);
    // Naming a meal filters the list: neither of the two meals found above is a breakfast.
    EXPECT_TRUE(host.Call(Tallis, "QBWDYV CURRENT MEALS", {L("100002"), L("B")}).Lines.empty());
    EXPECT_TRUE(host.Call(Tallis, "QBWDYV CURRENT MEALS", {L("100003"), L("")}).Lines.empty());
    EXPECT_EQ(host.Call(Tallis, "QBWDYV NFSLOC READY", {L("21")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBWDYV NFSLOC READY", {L("22")}).Body, "0");
}

// gtest takes the suite name from the alias, so this test runs in a suite of its own on the same
// fixture.
TEST_F(DieteticsHostWords, AnOrdersTextWordsTheDeliveryAndTheIsolationAsTheDialogShowedThem) {
    // Saves one order with the given answers and returns the text stored for it, not the text in
    // the reply.
    auto save = [&](const char* dialog, const char* group, std::vector<std::pair<std::string, std::string>> answers) {
        const Result saved = host.Call(Tallis, "QBWDX SAVE", {L("100013"), L("1201"), L("11"), L(dialog), L(group),
                                                              L("102"), L(""), M(std::move(answers)), L(""), L(""), L("")});
        return host.Value("SELECT text FROM order_entry WHERE ien = ?1",
                          {SqlValue(std::stoll(PieceOf(saved.Line(0).substr(1), 1, ';')))});
    };
    EXPECT_EQ(save("YVW1", "11", {{"4,1", "703"}, {"4,2", "704"}, {"141,1", "C"}, {"\"QBTRAIL\"", "Diet"}}),
              "2 GM SODIUM, DIABETIC 1800 KCAL Delivery: Cafeteria Diet");
    EXPECT_EQ(save("YVW3", "19", {{"4,1", "713"}, {"150,1", "3"}}), "ISOLATION PROCEDURES AIRBORNE ISOLATION");
    // The text does not follow the order of the answers' numbers: the meal from 146 comes before
    // the tray from 4, and the lower-case e is accepted.
    EXPECT_EQ(save("YVW2", "18", {{"146,1", "e"}, {"4,1", "712"}, {"147,1", "6:00P"}}), "EVENING LATE TRAY at 6:00P");
}

}  // namespace
}  // namespace devserver
