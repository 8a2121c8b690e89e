// The host's SQLite store: opens or creates the database, brings its versioned schema up to date,
// loads fixtures, and runs statements with bound parameters only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "devserver/store/EmbeddedSql.h"

struct sqlite3;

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

    sqlite3* FDb = nullptr;
    mutable std::recursive_mutex FMutex;
};

}  // namespace devserver
