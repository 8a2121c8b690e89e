// The demo hospital as the program loads it reads the same from every page: a patient's cover
// sheet medications are her medication orders, and a test has one result at a time.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver::test {
namespace {

constexpr const char* Jessup = "100013";
constexpr const char* Ashford = "100001";

class DemoData : public testing::Test {
protected:
    DemoData() {
        store.LoadDemo();
        RegisterHostProcedures(table, {});
    }

    Result Call(const std::string& name, std::vector<Param> params) {
        Session session;
        session.Connection = 7;
        session.User = Tallis;
        session.Division = "610";
        session.Context = ChartContext;
        return ResultOf(Dispatch(table, {name, "0", std::move(params)}, session, store));
    }

    // The drug of a medication or order text: its first word, without the "+" of a complex order.
    static std::string Drug(std::string text) {
        while (!text.empty() && (text[0] == '+' || text[0] == ' ')) text.erase(0, 1);
        return text.substr(0, text.find_first_of(" \n"));
    }

    // The orders tab's medications: the orders (complex ones by their parent) under Pharmacy
    // whose status is one of these; order IEN -> drug.
    std::map<std::string, std::string> MedicationOrders(const char* dfn, std::initializer_list<const char*> statuses) {
        std::map<std::string, std::string> ordered;
        for (const SqlRow& row : store.Query("SELECT o.ien, o.text, o.status FROM order_entry o"
                                             " JOIN display_group g ON g.ien = o.dgroup_ien"
                                             " WHERE o.dfn = ?1 AND g.parent_ien = 4 AND o.parent_ien IS NULL",
                                             {std::stoll(dfn)}))
            if (std::find_if(statuses.begin(), statuses.end(), [&](const char* s) { return row[2].value_or("") == s; }) !=
                statuses.end())
                ordered[*row[0]] = Drug(*row[1]);
        return ordered;
    }

    static bool Has(const std::map<std::string, std::string>& ordered, const std::string& drug) {
        return std::any_of(ordered.begin(), ordered.end(), [&](const auto& o) { return o.second == drug; });
    }

    Store store;
    RpcTable table;
};

TEST_F(DemoData, TheCoverSheetMedicationsAreTheActiveMedicationOrders) {
    const struct {
        const char* Dfn;
        std::vector<const char*> Ordered, NotOrdered;  // drugs her orders tab does and does not hold as current
    } patients[] = {
        {Jessup, {"HEPARIN", "FUROSEMIDE", "PREDNISONE"}, {}},
        // her metformin and lisinopril orders are discontinued and complete
        {Ashford, {"FUROSEMIDE", "ENOXAPARIN", "ATORVASTATIN", "PREDNISONE"}, {"METFORMIN", "LISINOPRIL"}},
    };
    for (const auto& patient : patients) {
        SCOPED_TRACE(patient.Dfn);
        const std::map<std::string, std::string> ordered = MedicationOrders(patient.Dfn, {"ACTIVE", "PENDING", "HOLD"});
        ASSERT_GE(ordered.size(), 3u);
        for (const char* drug : patient.Ordered) EXPECT_TRUE(Has(ordered, drug)) << drug;
        for (const char* drug : patient.NotOrdered) EXPECT_FALSE(Has(ordered, drug)) << drug;

        const Result cover = Call("QBWCV MEDS", {L(patient.Dfn)});
        ASSERT_FALSE(cover.IsError) << cover.Body;
        std::set<std::string> listed;
        for (const std::string& line : cover.Lines) {
            if (line.empty()) continue;
            const std::string id = PieceOf(line, 1);
            const std::string ien = id.substr(0, id.find_first_not_of("0123456789"));
            const std::string status = PieceOf(line, 4);
            SCOPED_TRACE(line);
            auto order = ordered.find(ien);
            ASSERT_NE(order, ordered.end()) << "a medication without a current order on her orders tab";
            EXPECT_EQ(Drug(PieceOf(line, 2)), order->second);
            // a dose the pharmacy suspended keeps its order active
            EXPECT_EQ(status == "SUSPENDED" ? std::string("ACTIVE") : status,
                      store.QueryValue("SELECT status FROM order_entry WHERE ien = ?1", {std::stoll(ien)}).value_or(""));
            // the kind follows the order's group, as the cover sheet keeps an inpatient's by it
            const std::string group =
                store.QueryValue("SELECT display_group FROM order_entry WHERE ien = ?1", {std::stoll(ien)}).value_or("");
            const bool inpatient = group == "INPATIENT MEDICATIONS" || group == "INFUSION" || group == "CLINIC ORDERS";
            EXPECT_EQ(PieceOf(id, 2, ';'), inpatient ? "I" : "O");
            listed.insert(ien);
            // its detail is there too
            const Result detail = Call("QBWXZ DETAIL", {L(patient.Dfn), L(id)});
            ASSERT_FALSE(detail.IsError) << detail.Body;
            EXPECT_NE(detail.Body.find(PieceOf(line, 2)), std::string::npos) << detail.Body;
        }
        for (const auto& [ien, drug] : ordered)
            EXPECT_TRUE(listed.count(ien)) << "order " << ien << " (" << drug << ") is not on her cover sheet";
    }
}

// The "Brief Clinical" summary names as active the drugs of her active medication orders, and
// none that her orders tab holds only as stopped.
TEST_F(DemoData, TheBriefClinicalSummaryListsTheActiveMedicationOrders) {
    for (const char* dfn : {Jessup, Ashford}) {
        SCOPED_TRACE(dfn);
        const Result brief = Call("QBWRP REPORT TEXT", {L(dfn), L("1~"), L("7:BRIEF CLINICAL")});
        ASSERT_FALSE(brief.IsError) << brief.Body;
        std::string medications;
        for (const std::string& line : brief.Lines)
            if (line.rfind("Medications: ", 0) == 0) medications = line.substr(13);
        ASSERT_FALSE(medications.empty()) << brief.Body;
        std::set<std::string> named;  // the first word of each "; "-separated entry
        for (size_t start = 0; start < medications.size();) {
            const size_t end = std::min(medications.find("; ", start), medications.size());
            named.insert(Drug(medications.substr(start, end - start)));
            start = end + 2;
        }
        const std::map<std::string, std::string> active = MedicationOrders(dfn, {"ACTIVE"});
        ASSERT_FALSE(active.empty());
        std::set<std::string> activeDrugs;
        for (const auto& [ien, drug] : active) activeDrugs.insert(drug);
        EXPECT_EQ(named, activeDrugs) << medications;
    }
}

TEST_F(DemoData, ATestHasOneResultAtATime) {
    for (const SqlRow& row : store.Query("SELECT dfn, test, collected, count(*) FROM lab_result"
                                         " GROUP BY dfn, test, collected HAVING count(*) > 1"))
        ADD_FAILURE() << "patient " << *row[0] << " has " << *row[3] << " results of test " << *row[1] << " at " << *row[2];
    // as the cover sheet lists them: each line's id (test and time) once
    const Result labs = Call("QBWCV LABS", {L(Ashford)});
    ASSERT_FALSE(labs.IsError) << labs.Body;
    std::set<std::string> ids;
    for (const std::string& line : labs.Lines)
        if (!line.empty()) {
            EXPECT_TRUE(ids.insert(PieceOf(line, 1)).second) << "listed twice: " << line;
        }
    EXPECT_GE(ids.size(), 4u);
}

// The reminders a cover job assembles in the background are those of the location it was started
// for, as the chart's own evaluation there gives them: twice the same, whatever the location.
TEST_F(DemoData, TheCoverJobEvaluatesTheRemindersAtItsLocation) {
    auto background = [this](const std::string& location) {
        const Result started = Call("QBWCV START", {L(Ashford), L("10.0.0.9"), L("0000ABCD"), L(location), L(""), L("1")});
        EXPECT_FALSE(started.IsError) << started.Body;
        std::vector<std::string> items;
        for (int poll = 0; poll < 2; ++poll) {
            const Result reply = Call("QBWCV POLL", {L(Ashford), L("10.0.0.9"), L("0000ABCD")});
            EXPECT_FALSE(reply.IsError) << reply.Body;
            bool inSection = false;
            for (const std::string& line : reply.Lines) {
                if (!line.empty() && line[0] == '~') inSection = line == "~RMND";
                else if (inSection && !line.empty() && line[0] == 'i') items.push_back(line.substr(1));
            }
        }
        return items;
    };
    std::map<std::string, std::vector<std::string>> byLocation;
    for (const char* location : {"11", "0"}) {
        SCOPED_TRACE(location);
        const Result applicable = Call("QBQQKYJW REMINDERS APPLICABLE", {L(Ashford), L(location)});
        ASSERT_FALSE(applicable.IsError) << applicable.Body;
        std::vector<std::string> evaluated;
        for (const std::string& line : applicable.Lines)
            if (!line.empty()) evaluated.push_back(line);
        ASSERT_FALSE(evaluated.empty());
        EXPECT_EQ(background(location), evaluated);
        EXPECT_EQ(background(location), evaluated);
        byLocation[location] = evaluated;
    }
    // the ward lists reminders of its own (its fall risk screen), so the two locations differ
    EXPECT_NE(byLocation["11"], byLocation["0"]);
}

// The cover sheet list editor names the entity of each level it shows by its file: the nurse's
// user class too.
TEST_F(DemoData, TheReminderListLevelsEntitiesHaveNames) {
    struct Case {
        const char* Ien;
        const char* File;
        const char* Name;
    };
    const Case cases[] = {{"2", "8930", "STAFF NURSE"}, {"11", "44", "3 NORTH MEDICINE"}, {"1202", "200", "QUILLER,JONAS"}};
    for (const Case& c : cases) {
        const Result name = Call("QBWU EXTNAME", {L(c.Ien), L(c.File)});
        ASSERT_FALSE(name.IsError) << name.Body;
        EXPECT_EQ(name.Body, c.Name) << c.File;
    }
}


// A medication order sent from the chart is on the tab's list at its next refresh; a delayed one
// waits for its event, and sending an order again adds no second row.
TEST_F(DemoData, ASentMedicationOrderJoinsTheMedicationList) {
    const struct {
        int Ien;
        int Delayed;
        bool Listed;
    } cases[] = {{8601, 0, true}, {8602, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ien);
        store.Execute("INSERT INTO order_entry (ien, dfn, display_group, dgroup_ien, entered_by, entered_at, status,"
                      " text, start_at, provider_ien, location_ien, delayed)"
                      " VALUES (?1, 100010, 'OUTPATIENT MEDICATIONS', 6, 1201, datetime('now'), 'UNSIGNED',"
                      " 'CAPTOPRIL 25MG TAB' || char(10) || 'TAKE ONE TABLET BY MOUTH TWICE A DAY', datetime('now'), 1201, 21, ?2)",
                      {static_cast<std::int64_t>(c.Ien), static_cast<std::int64_t>(c.Delayed)});
        const std::string id = std::to_string(c.Ien) + ";1";
        for (int send = 0; send < 2; ++send) {
            const Result sent = Call("QBWDX SEND", {L("100010"), L("1201"), L("21"), L(" "), M({{"1", id + "^2^1^V"}})});
            ASSERT_FALSE(sent.IsError) << sent.Body;
        }
        const Result list = Call("QBWXZ ACTIVE", {L("100010"), L("1201"), L("1"), L("1")});
        ASSERT_FALSE(list.IsError) << list.Body;
        const long rows = std::count_if(list.Lines.begin(), list.Lines.end(),
                                        [&](const std::string& line) { return PieceOf(line, 9) == id; });
        EXPECT_EQ(rows, c.Listed ? 1 : 0);
        if (c.Listed) {
            auto at = std::find_if(list.Lines.begin(), list.Lines.end(),
                                   [&](const std::string& line) { return PieceOf(line, 9) == id; });
            EXPECT_EQ(PieceOf(*at, 10), "ACTIVE");
            ASSERT_NE(at + 2, list.Lines.end());
            EXPECT_EQ(*(at + 1), " CAPTOPRIL 25MG TAB");
            EXPECT_EQ(*(at + 2), "\\TAKE ONE TABLET BY MOUTH TWICE A DAY");
        }
    }
}

}  // namespace
}  // namespace devserver::test
