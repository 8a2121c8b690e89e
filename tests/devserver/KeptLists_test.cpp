// The notes and orders lists a patient of thousands asks for again and again are answered from
// rows the store keeps until it is written: the same bytes as read from the store itself, and a
// write seen at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoDispatch.h"

namespace devserver::test {
namespace {

constexpr const char* Patient = "100003";
constexpr int Notes = 5000, Orders = 5000;

class KeptLists : public ::testing::Test {
protected:
    KeptLists() {
        host.store.LoadFixture("demo_viewers");
        host.store.LoadFixture("demo_documents");
        host.store.LoadFixture("demo_orders");
        // the lists of the benchmarks: notes and active orders an hour apart
        host.store.Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)"
            " INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, location_ien,"
            " visit_at, visit_category, subject, images, entered_at, signed_at, text)"
            " SELECT 700000 + i, ?1, 10, 'NURSING NOTE', 1003, 1202,"
            " datetime('now', 'localtime', '-' || i || ' hours'), 'COMPLETED', 11,"
            " datetime('now', 'localtime', '-' || i || ' hours'), 'A', '', 0,"
            " datetime('now', 'localtime', '-' || i || ' hours'), datetime('now', 'localtime', '-' || i || ' hours'),"
            " 'Generated note ' || i FROM n",
            {std::stoll(Patient), std::int64_t{Notes}});
        // beside them an addendum, an interdisciplinary entry, unsigned and uncosigned work
        host.store.Execute(
            "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, cosigner_ien, written_at, status,"
            " addendum_to, id_parent, consult_ien, subject, text) VALUES"
            " (709001, ?1, 10, 'ADDENDUM', NULL, 1201, NULL, datetime('now', 'localtime', '-2 minutes'),"
            "  'COMPLETED', 700002, NULL, NULL, '', 'Later.'),"
            " (709002, ?1, 10, 'NURSING NOTE', 1003, 1202, NULL, datetime('now', 'localtime', '-3 minutes'),"
            "  'COMPLETED', NULL, 700003, NULL, 'entry', 'Joined.'),"
            " (709003, ?1, 10, 'NURSING NOTE', 1003, 1201, NULL, datetime('now', 'localtime', '-4 minutes'),"
            "  'UNSIGNED', NULL, NULL, 901, 'draft', 'Draft.'),"
            " (709004, ?1, 10, 'NURSING NOTE', 1003, 1202, 1201, datetime('now', 'localtime', '-5 minutes'),"
            "  'UNCOSIGNED', NULL, NULL, NULL, '', 'Awaiting.'),"
            " (709005, ?1, 10, 'ADDENDUM', NULL, 1201, NULL, datetime('now', 'localtime', '-1 minutes'),"
            "  'UNSIGNED', 700004, NULL, NULL, '', 'Unsigned addendum.')",
            {std::stoll(Patient)});
        host.store.Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)"
            " INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien,"
            " entered_at, start_at, stop_at, status, status_no, signature, location_ien, ver_nurse, text)"
            " SELECT 200000 + i, ?1, 1, 'GENERATED', 2 + i % 12, 1201, 1201,"
            " datetime('now', 'localtime', '-' || (i % 2000) || ' hours'),"
            " datetime('now', 'localtime', '-' || (i % 2000) || ' hours'), datetime('now', 'localtime', '+30 days'),"
            " 'ACTIVE', 6, 1, 11, CASE i % 3 WHEN 0 THEN 'JQ' ELSE '' END,"
            " 'GENERATED ORDER ' || i || char(10) || 'Give: ' || (i % 40) || 'MG PO DAILY' FROM n",
            {std::stoll(Patient), std::int64_t{Orders}});
    }

    Result Call(const std::string& user, const std::string& name, std::vector<Param> params) {
        return host.Call(user, name, std::move(params));
    }
    // A write that changes nothing the lists show: whatever was kept is let go.
    void Forget() { host.store.Execute("UPDATE setting SET value = value WHERE name = 'no such setting'"); }

    Result NoteList(const std::string& user, int context, const std::string& order, const std::string& limit = "0",
                    const std::string& person = "0") {
        return Call(user, "DNX DOCUMENTS BY CONTEXT",
                    {L("3"), L(std::to_string(context)), L(Patient), L("0"), L("0"), L(person), L(limit), L(order)});
    }

    DemoDispatch host;
};

TEST_F(KeptLists, EveryNoteListReadsAsFromTheStore) {
    const struct {
        const char* User;
        int Context;
        const char* Order;
        const char* Limit;
        const char* Person;
        bool Some;
    } lists[] = {
        {Tallis, 1, "D", "0", "0", true},   {Tallis, 1, "A", "0", "0", true},  {Tallis, 1, "D", "25", "0", true},
        {Tallis, 2, "D", "0", "0", true},   {Tallis, 3, "D", "0", "0", true},  {Quiller, 3, "D", "0", Tallis, true},
        {Tallis, 4, "D", "0", "0", false},  // her one signed note is an addendum, listed under its note
        {Quiller, 4, "A", "0", "0", true},  {Tallis, 5, "D", "0", "0", true},  {Quiller, 1, "D", "0", "0", true},
        {Quiller, 2, "D", "0", Tallis, false},  // another user's unsigned notes stay his
    };
    for (const auto& l : lists) {
        const std::string what = std::string(l.User) + " context " + std::to_string(l.Context) + " " + l.Order +
                                 " limit " + l.Limit + " person " + l.Person;
        Forget();
        const Result read = NoteList(l.User, l.Context, l.Order, l.Limit, l.Person);
        const Result kept = NoteList(l.User, l.Context, l.Order, l.Limit, l.Person);
        ASSERT_FALSE(read.IsError) << what << ": " << read.Body;
        EXPECT_EQ(kept.Body, read.Body) << what;
        EXPECT_EQ(!read.Lines.empty(), l.Some) << what;
    }
    // each line as the store's whole record of the note makes it
    const Result all = NoteList(Tallis, 1, "D");
    ASSERT_GE(all.Lines.size(), static_cast<size_t>(Notes));
    for (const std::string& line : all.Lines) {
        const Result item = Call(Tallis, "QBWDNX GET LISTBOX ITEM", {L(PieceOf(line, 1))});
        ASSERT_EQ(item.Body, line);
    }
    // the marks of the note with an addendum and of the one with an interdisciplinary entry
    auto lineOf = [&all](const std::string& ien) {
        for (const std::string& line : all.Lines)
            if (PieceOf(line, 1) == ien) return line;
        return std::string();
    };
    EXPECT_EQ(PieceOf(lineOf("700002"), 13), "+");
    EXPECT_EQ(PieceOf(lineOf("700003"), 13), "<");
    EXPECT_EQ(PieceOf(lineOf("709002"), 13), ">");
}

TEST_F(KeptLists, ANoteChangedOrAddedShowsInTheNextList) {
    const size_t before = NoteList(Tallis, 1, "D").Lines.size();
    host.store.Execute("UPDATE document SET subject = 'changed' WHERE ien = 700010");
    host.store.Execute(
        "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, subject, text)"
        " VALUES (709100, ?1, 10, 'NURSING NOTE', 1003, 1202, datetime('now', 'localtime'), 'COMPLETED', 'new', 'x')",
        {std::stoll(Patient)});
    const Result after = NoteList(Tallis, 1, "D");
    EXPECT_EQ(after.Lines.size(), before + 1);
    EXPECT_EQ(PieceOf(after.Line(0), 1), "709100");
    bool changed = false;
    for (const std::string& line : after.Lines) changed |= PieceOf(line, 1) == "700010" && PieceOf(line, 12) == "changed";
    EXPECT_TRUE(changed);
}

// The view's shells and the blocks of its orders, from the patient's kept orders or read by ID,
// are the same; an ID the host does not know, a malformed one and another patient's order too.
TEST_F(KeptLists, OrderViewsAndBlocksReadAsFromTheStore) {
    auto view = [&](const char* filter) {
        return Call(Tallis, "QBWORR AGET", {L(Patient), L(std::string(filter) + "^0"), L("1"), L("0"), L("0"), L("")});
    };
    auto blocks = [&](const std::vector<std::string>& ids) {
        std::vector<std::pair<std::string, std::string>> list;
        for (size_t i = 0; i < ids.size(); ++i) list.emplace_back(std::to_string(i + 1), ids[i]);
        return Call(Tallis, "QBWORR GET4LST", {L("1"), L("0"), M(list)});
    };
    // the header's time moves on between two calls (and a time ending in zeros is shorter)
    auto afterHeader = [](const std::string& Body) { return Body.substr(Body.find("\r\n")); };
    Forget();
    const Result shells = view("2");
    ASSERT_FALSE(shells.IsError) << shells.Body;
    std::vector<std::string> ids;
    for (size_t i = 1; i < shells.Lines.size(); ++i) ids.push_back(PieceOf(shells.Lines[i], 1));
    ASSERT_GE(ids.size(), static_cast<size_t>(Orders));
    const std::string otherPatients = host.Value("SELECT ien || ';1' FROM order_entry WHERE dfn <> ?1 LIMIT 1",
                                                 {std::stoll(Patient)});
    ASSERT_FALSE(otherPatients.empty());
    std::vector<std::vector<std::string>> batches;
    for (size_t at = 0; at < ids.size(); at += 101)
        batches.emplace_back(ids.begin() + static_cast<long>(at), ids.begin() + static_cast<long>(std::min(ids.size(), at + 101)));
    batches.push_back({ids[7], "999999;1", "x;1", otherPatients, ids[3]});
    // read by ID, nothing kept
    std::vector<std::string> read;
    for (const auto& batch : batches) {
        Forget();
        read.push_back(blocks(batch).Body);
    }
    // the view keeps the patient's orders, and the blocks come from them
    for (const char* filter : {"2", "1", "5"}) {
        Forget();
        const std::string first = afterHeader(view(filter).Body);
        EXPECT_EQ(afterHeader(view(filter).Body), first) << "filter " << filter;
    }
    EXPECT_EQ(afterHeader(view("2").Body), afterHeader(shells.Body)) << "the shells";
    for (size_t i = 0; i < batches.size(); ++i) EXPECT_EQ(blocks(batches[i]).Body, read[i]) << "batch " << i;
    EXPECT_NE(read.back().find("~" + otherPatients), std::string::npos);
    EXPECT_EQ(read.back().find("999999"), std::string::npos);

    // a changed order's block at once
    host.store.Execute("UPDATE order_entry SET text = 'CHANGED ORDER' WHERE ien = ?1", {std::stoll(PieceOf(ids[7], 1, ';'))});
    view("2");
    EXPECT_NE(blocks({ids[7]}).Body.find("tCHANGED ORDER"), std::string::npos);
}

}  // namespace
}  // namespace devserver::test
