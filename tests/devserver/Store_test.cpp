// The store: schema created in order and versioned, fixtures, bound parameters only.
#include "devserver/store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

namespace devserver {
namespace {

// A fresh path under the test's temporary folder, removed afterwards.
class TempFile {
public:
    // The name joins the process id with a counter, so two runs side by side, or two files in one
    // run, get different paths: in process 4242 the first is devserver-store-4242-1.db. Only the
    // path is made here; the database file appears when a Store opens it.
    TempFile() {
        Path = (std::filesystem::temp_directory_path() /
                ("devserver-store-" + std::to_string(::getpid()) + "-" + std::to_string(++Count) +
                 ".db"))
                   .string();
        // A later process can be given an id used before, so a file left under the same name would
        // bring its old tables into the test. Removing a path that does not exist is no error.
        std::filesystem::remove(Path);
    }
    // Locals are destroyed in reverse order, so a TempFile declared ahead of its Store outlives it
    // and the file goes only after the Store's destructor has run. Keep that order in new tests.
    ~TempFile() { std::filesystem::remove(Path); }
    std::string Path;

private:
    // Raised before use, so the first file is number 1. It is a plain int, which suffices while
    // tests create their files from one thread.
    static inline int Count = 0;
};

// Looks in SQLite's own catalogue, sqlite_master. A found row yields the value 1 and a missing
// table yields an empty optional, so has_value() is the answer whatever the value.
bool HasTable(Store& store, const std::string& table) {
    return store.QueryValue("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {table})
        .has_value();
}

TEST(Store, EmptyStoreGetsTheWholeSchemaInOrder) {
    Store store;
    EXPECT_EQ(store.SchemaVersion(), Store::LatestSchemaVersion());
    EXPECT_GE(Store::LatestSchemaVersion(), 1);
    std::vector<SqlRow> versions = store.Query("SELECT version, name FROM schema_version ORDER BY version");
    ASSERT_EQ(versions.size(), SchemaScripts().size());
    // Versions count from 1 while the scripts are indexed from 0: row 0 must hold "1" and the name
    // of SchemaScripts()[0]. Column values arrive as text, hence to_string.
    for (size_t i = 0; i < versions.size(); ++i) {
        EXPECT_EQ(versions[i][0], std::to_string(i + 1));
        EXPECT_EQ(versions[i][1], std::string(SchemaScripts()[i].Name));
    }
    for (const char* table : {"setting", "user_account", "app_context", "user_context"})
        EXPECT_TRUE(HasTable(store, table)) << table;
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM user_account"), "0");
}

TEST(Store, ReopeningAFileStoreKeepsItsDataAndAppliesNothingTwice) {
    TempFile file;
    {
        // The inner block ends this Store before the next one opens the path, so what the second
        // reads has come from the file and not from the first one's memory.
        Store store(file.Path);
        store.LoadFixture("demo");
    }
    Store again(file.Path);
    EXPECT_EQ(again.SchemaVersion(), Store::LatestSchemaVersion());
    // One row is recorded for each applied script, so a script run again on reopening would show
    // as a higher count here.
    EXPECT_EQ(again.QueryValue("SELECT COUNT(*) FROM schema_version"),
              std::to_string(Store::LatestSchemaVersion()));
    EXPECT_EQ(again.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {1201}), "TALLIS,MAREN");
}

// The first entry is the same in all three lists, so a store built from this one can be carried on
// with either of the others.
const std::vector<SqlScript> OneScript = {{"001_first", "CREATE TABLE a (x TEXT);"}};
// The second script writes into the table made by the first, so finding 'from 2' in it proves that
// the second ran on top of the older store's data.
const std::vector<SqlScript> TwoScripts = {
    {"001_first", "CREATE TABLE a (x TEXT);"},
    {"002_second", "CREATE TABLE b (y TEXT); INSERT INTO a VALUES ('from 2');"}};
// In the second script the CREATE succeeds and the INSERT fails, so there is half-done work to
// roll back.
const std::vector<SqlScript> BrokenSecond = {
    {"001_first", "CREATE TABLE a (x TEXT);"},
    {"002_broken", "CREATE TABLE b (y TEXT); INSERT INTO no_such_table VALUES (1);"}};

TEST(Store, LaterScriptsApplyToAnOlderStore) {
    TempFile file;
    { Store store(file.Path, OneScript); }
    // The file is at version 1 here, so only 002_second may run. Running 001_first again would
    // fail, as its table already exists.
    Store store(file.Path, TwoScripts);
    EXPECT_EQ(store.SchemaVersion(), 2);
    EXPECT_EQ(store.QueryValue("SELECT x FROM a"), "from 2");
    EXPECT_TRUE(HasTable(store, "b"));
}

TEST(Store, AFailingScriptLeavesTheStoreAtTheLastGoodVersion) {
    TempFile file;
    // The exception comes out of the constructor, so no Store object remains; the next line opens
    // whatever was left in the file.
    EXPECT_THROW(Store(file.Path, BrokenSecond), StoreError);
    // This list reaches version 1, so opening with it also shows that version 2 was not recorded:
    // a store at 2 would be refused as newer.
    Store store(file.Path, OneScript);
    EXPECT_EQ(store.SchemaVersion(), 1);
    EXPECT_FALSE(HasTable(store, "b"));   // the broken script's first statement was rolled back
}

TEST(Store, RefusesAStoreNewerThanTheHostAndScriptsOutOfSequence) {
    TempFile file;
    { Store store(file.Path, TwoScripts); }
    // Caught by hand because the message is checked as well as the type. The file is at version 2
    // and this host has one script, hence "newer than this host's 1".
    try {
        Store older(file.Path, OneScript);
        FAIL() << "a newer store was opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer than this host's 1"), std::string::npos) << e.what();
    }
    // Each statement here is valid SQL, so only the numbering can cause the refusal: the second
    // script should be 002 and says 003, and "core" has no number at all.
    const std::vector<SqlScript> gap = {{"001_a", "SELECT 1;"}, {"003_c", "SELECT 1;"}};
    const std::vector<SqlScript> unnumbered = {{"core", "SELECT 1;"}};
    EXPECT_THROW(Store(Store::InMemory, gap), StoreError);
    EXPECT_THROW(Store(Store::InMemory, unnumbered), StoreError);
}

TEST(Store, BuiltInSchemaScriptsAreNumberedWithoutGaps) {
    const std::vector<SqlScript>& scripts = SchemaScripts();
    ASSERT_FALSE(scripts.empty());
    for (size_t i = 0; i < scripts.size(); ++i) {
        std::string number = std::to_string(i + 1);
        // Pads the number to three digits: 1 gives "001_" and 12 gives "012_". The min keeps the
        // unsigned subtraction from wrapping round once a number has more than three digits.
        std::string prefix = std::string(3 - std::min<size_t>(3, number.size()), '0') + number + "_";
        // With a start position of 0, rfind can match only at the beginning of the name, so a
        // result of 0 means "starts with".
        EXPECT_EQ(std::string(scripts[i].Name).rfind(prefix, 0), 0u) << scripts[i].Name;
    }
}

TEST(Store, DemoFixtureLoadsOnceAndUnknownFixturesAreRefused) {
    Store store;
    store.LoadFixture("demo");
    // Taken after the first load and compared after the failed second one, so the test need not
    // know how many users the fixture holds.
    const std::optional<std::string> users = store.QueryValue("SELECT COUNT(*) FROM user_account");
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM app_context WHERE name = ?1", {"QB ZELT GUI CHART"}),
              "1");
    // The second argument is what comes back when the setting is missing, so "none" here would
    // mean the fixture did not supply the row.
    EXPECT_EQ(store.Setting("broker timeout", "none"), "180");
    EXPECT_EQ(store.Setting("no such setting", "fallback"), "fallback");
    // a second load breaks the keys and changes nothing
    EXPECT_THROW(store.LoadFixture("demo"), StoreError);
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM user_account"), users);
    EXPECT_THROW(store.LoadFixture("no-such-fixture"), StoreError);
}

TEST(Store, OutsideTextIsBoundNeverSpliced) {
    Store store;
    // Pasted between quotes in the INSERT, this text would end the value and drop the table.
    // Bound, it is just an odd name that can be stored and looked up.
    const std::string hostile = "x'); DROP TABLE setting; --";
    EXPECT_EQ(store.Execute("INSERT INTO setting (name, value) VALUES (?1, ?2)", {hostile, "v"}), 1);
    EXPECT_TRUE(HasTable(store, "setting"));
    EXPECT_EQ(store.Setting(hostile, ""), "v");
    // A null pointer must be bound as SQL NULL. Bound as empty text, the expression would give
    // "0".
    EXPECT_EQ(store.QueryValue("SELECT ?1 IS NULL", {nullptr}), "1");
}

TEST(Store, RefusesMisuse) {
    Store store;
    // two statements in one call would let a second one ride along
    EXPECT_THROW(store.Execute("SELECT 1; DROP TABLE setting"), StoreError);
    EXPECT_TRUE(HasTable(store, "setting"));
    // SQLite itself reads an unbound parameter as NULL, so too few values would pass unnoticed
    // unless the store compares the counts.
    EXPECT_THROW(store.Query("SELECT ?1, ?2", {"only one"}), StoreError);
    EXPECT_THROW(store.Query("SELECT ?1", {"one", "two"}), StoreError);
    EXPECT_THROW(store.Query("   "), StoreError);
    // SQLite can create a missing database file but not the folder above it, so this open has to
    // fail.
    EXPECT_THROW(Store("/no/such/folder/store.db"), StoreError);
}

TEST(Store, TransactionRollsBackUnlessCommitted) {
    Store store;
    {
        // The closing brace destroys the transaction without a Commit, and that is what takes the
        // insert back.
        Store::Transaction transaction(store);
        store.Execute("INSERT INTO setting (name, value) VALUES (?1, ?2)", {"kept", "no"});
    }
    EXPECT_FALSE(store.QueryValue("SELECT value FROM setting WHERE name = ?1", {"kept"}));
    {
        Store::Transaction transaction(store);
        store.Execute("INSERT INTO setting (name, value) VALUES (?1, ?2)", {"kept", "yes"});
        transaction.Commit();
    }
    EXPECT_EQ(store.QueryValue("SELECT value FROM setting WHERE name = ?1", {"kept"}), "yes");
}

// Statements are kept prepared by their text: each use binds its own values, a use inside
// another of the same text gets its own, and what was refused is refused again.
TEST(Store, KeptStatementsAnswerEachUseWithItsOwnValues) {
    Store store;
    for (const char* name : {"a", "b", "c"})
        store.Execute("INSERT INTO setting (name, value) VALUES (?1, ?2)", {name, std::string(name) + "!"});
    const char* byName = "SELECT value FROM setting WHERE name = ?1";
    // The second round meets statements already used in the first. The lookup of "none" follows
    // one that found a row, so a value left over from the earlier use would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(store.QueryValue(byName, {"b"}), "b!");
        EXPECT_EQ(store.QueryValue(byName, {"c"}), "c!");
        EXPECT_FALSE(store.QueryValue(byName, {"none"}));
    }
    // a statement left after its first row is read from the start at its next use
    EXPECT_EQ(store.QueryValue("SELECT name FROM setting WHERE name IN ('a', 'b', 'c') ORDER BY name"), "a");
    EXPECT_EQ(store.QueryValue("SELECT name FROM setting WHERE name IN ('a', 'b', 'c') ORDER BY name"), "a");
    std::vector<std::string> pairs;
    const char* all = "SELECT name FROM setting WHERE name IN ('a', 'b', 'c') ORDER BY name";
    store.Each(all, {}, [&](const SqlRow& outer) {
        // The inner loop starts while the outer one is still partway through the same text.
        // Sharing one statement would move the outer loop's position, and the nine pairs would not
        // come out complete and in order.
        store.Each(all, {}, [&](const SqlRow& inner) { pairs.push_back(*outer[0] + *inner[0]); });
    });
    EXPECT_EQ(pairs, (std::vector<std::string>{"aa", "ab", "ac", "ba", "bb", "bc", "ca", "cb", "cc"}));
    for (int round = 0; round < 2; ++round) {
        EXPECT_THROW(store.Execute("SELECT 1; DROP TABLE setting"), StoreError);
        EXPECT_THROW(store.QueryValue(byName, {"a", "b"}), StoreError);
    }
    EXPECT_TRUE(HasTable(store, "setting"));
    EXPECT_EQ(store.QueryValue(byName, {"a"}), "a!");
    // a table changed under a kept statement
    store.Execute("ALTER TABLE setting ADD COLUMN note TEXT DEFAULT 'n'");
    EXPECT_EQ(store.QueryValue(byName, {"a"}), "a!");
    EXPECT_EQ(store.QueryValue("SELECT note FROM setting WHERE name = ?1", {"a"}), "n");
}

// What is kept from the store's rows is made again after any write of this host, a write taken
// back, or another program's commit; reads alone keep it.
TEST(Store, KeptValuesLastUntilTheStoreIsWritten) {
    // A file is needed because one of the writes below comes from a second Store on the same path,
    // which a private in-memory database would not allow.
    TempFile file;
    Store store(file.Path);
    store.Execute("INSERT INTO setting (name, value) VALUES ('k', 'one')");
    int made = 0;
    auto kept = [&] {
        // Kept runs the inner function only when it holds no current value, so the counter tells a
        // remade value from a reused one.
        return *store.Kept<std::string>("k", [&] {
            ++made;
            return store.QueryValue("SELECT value FROM setting WHERE name = 'k'").value_or("");
        });
    };
    EXPECT_EQ(kept(), "one");
    EXPECT_EQ(kept(), "one");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM setting"), "1");  // a read
    EXPECT_EQ(kept(), "one");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store.AlreadyKept<int>("k"), nullptr) << "kept by type and key";

    // The cases run in order on one row, each starting from what the last left: one, two, two, two
    // again after the rollback of three, then four.
    const struct {
        const char* Write;
        std::function<void()> Run;
        const char* Then;
    } writes[] = {
        {"an update", [&] { store.Execute("UPDATE setting SET value = 'two' WHERE name = 'k'"); }, "two"},
        {"a write that changed no row", [&] { store.Execute("UPDATE setting SET value = 'x' WHERE 0"); }, "two"},
        {"a write taken back after a read",
         [&] {
             // Reading inside the transaction makes "three" the kept value. The rollback at the
             // end of this function must discard it too, or a value that was not committed would
             // live on.
             Store::Transaction transaction(store);
             store.Execute("UPDATE setting SET value = 'three' WHERE name = 'k'");
             EXPECT_EQ(kept(), "three");  // read inside the transaction
         },
         "two"},
        {"another program's commit",
         [&] {
             Store other(file.Path);
             other.Execute("UPDATE setting SET value = 'four' WHERE name = 'k'");
         },
         "four"},
    };
    for (const auto& w : writes) {
        const int before = made;
        w.Run();
        EXPECT_EQ(kept(), w.Then) << w.Write;
        // Greater, not one more: the case taken back makes the value twice, once inside the
        // transaction and once after it.
        EXPECT_GT(made, before) << w.Write << ": nothing was made again";
        EXPECT_NE(store.AlreadyKept<std::string>("k"), nullptr) << w.Write;
    }
}

TEST(Store, ForeignKeysHold) {
    Store store;
    // The schema alone brings no users, so 99 refers to nothing. SQLite by default leaves foreign
    // keys unchecked until a connection turns them on, which makes this a check of how the store
    // opens its database.
    EXPECT_THROW(store.Execute("INSERT INTO user_context (user_ien, context) VALUES (?1, ?2)",
                               {99, "QB NOWHERE"}),
                 StoreError);
}

}  // namespace
}  // namespace devserver
