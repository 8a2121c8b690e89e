// The host's SQLite store: opens or creates the database, brings its versioned schema up to date,
// loads fixtures, and runs statements with bound parameters only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "devserver/store/EmbeddedSql.h"

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;   // column texts, nothing for NULL

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    static constexpr const char* InMemory = ":memory:";

    // Opens the store (a new file is created) and applies the schema scripts it lacks, each in
    // its own transaction. A store whose schema is newer than this host's is refused.
    explicit Store(const std::string& path = InMemory);
    Store(const std::string& path, const std::vector<SqlScript>& schema);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int SchemaVersion() const;
    static int LatestSchemaVersion();

    // Runs a fixture of devserver/fixtures by name ("demo") in one transaction.
    void LoadFixture(std::string_view name);
    // The whole demo hospital, its fixtures in the order they build on each other.
    void LoadDemo();

    // One statement; parameters bind to ?1, ?2, ... in order.
    std::vector<SqlRow> Query(std::string_view sql, std::initializer_list<SqlValue> params = {});
    // The same, each row handed to Take as it is read, for a long reply read in one pass.
    void Each(std::string_view sql, std::initializer_list<SqlValue> params,
              const std::function<void(const SqlRow&)>& Take);
    // The first column of the first row; nothing when there is no row or it is NULL.
    std::optional<std::string> QueryValue(std::string_view sql,
                                          std::initializer_list<SqlValue> params = {});
    // The number of rows changed.
    int Execute(std::string_view sql, std::initializer_list<SqlValue> params = {});

    // What Make builds from the store's rows, kept under Key until the store is next written, by
    // this host or by another program: a long list asked for again is not read again. Make only
    // reads; what it builds must follow from the rows alone (no clock, no session).
    template <typename T>
    std::shared_ptr<const T> Kept(const std::string& Key, const std::function<T()>& Make) {
        std::lock_guard lock(FMutex);
        const std::uint64_t version = KeptVersion();
        if (std::shared_ptr<const T> kept = AlreadyKept<T>(Key)) return kept;
        const std::string key = std::string(typeid(T).name()) + '\n' + Key;
        auto made = std::make_shared<const T>(Make());
        // a write while it was made keeps nothing; a full store of them starts afresh
        if (KeptVersion() == version) {
            if (FKept.size() >= MaxKept) FKept.clear();
            FKept.emplace(key, made);
        }
        return made;
    }
    // What is kept under Key while the store was not written since; nothing is made.
    template <typename T>
    std::shared_ptr<const T> AlreadyKept(const std::string& Key) {
        std::lock_guard lock(FMutex);
        KeptVersion();
        auto found = FKept.find(std::string(typeid(T).name()) + '\n' + Key);
        return found == FKept.end() ? nullptr : std::static_pointer_cast<const T>(found->second);
    }

    // The value of a host setting, or the fallback when it is not set.
    std::string Setting(const std::string& name, const std::string& fallback);

    // Keeps other threads out of the store while several statements run together; rolls back
    // unless committed.
    class Transaction {
    public:
        explicit Transaction(Store& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Store& FStore;
        std::unique_lock<std::recursive_mutex> FLock;
        bool FDone = false;
    };

private:
    void Migrate(const std::vector<SqlScript>& schema);
    void RunScript(std::string_view name, std::string_view sql);   // our own files only
    // Counts a statement that may write, before and after it runs, so that nothing read while it
    // ran is kept.
    void Writing() { ++FWrites; }
    class WriteMark;

public:
    class Prepared;  // the statements kept prepared (in the store's source only)

private:
    // Changes with every write or rollback of this host and every commit of another connection;
    // what was kept under another version is let go.
    std::uint64_t KeptVersion();

    sqlite3* FDb = nullptr;
    mutable std::recursive_mutex FMutex;
    std::unique_ptr<Prepared> FPrepared;
    static constexpr size_t MaxKept = 16;  // a few patients' lists
    std::unordered_map<std::string, std::shared_ptr<const void>> FKept;
    std::uint64_t FWrites = 0;
    std::uint64_t FKeptWrites = 0;
    std::int64_t FKeptOthers = -1;
    sqlite3_stmt* FDataVersion = nullptr;  // "PRAGMA data_version", kept prepared
};

}  // namespace devserver
