// SQLite access. Outside text only ever reaches SQL through bound parameters; whole scripts run
// only for the schema and fixture files built into the program.
#include "devserver/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace devserver {

namespace {

int ScriptVersion(std::string_view name) {
    int version = 0;
    size_t i = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        version = version * 10 + (name[i] - '0');
    return i == 0 ? -1 : version;
}

}  // namespace

// Statements kept prepared by their text, so that a procedure asking the same things at every
// call does not compile them again; each one lent to one use at a time.
class Store::Prepared {
public:
    ~Prepared() { Clear(); }
    sqlite3_stmt* Take(std::string_view sql) {
        auto found = FIdle.find(std::string(sql));
        if (found == FIdle.end()) return nullptr;
        sqlite3_stmt* statement = found->second;
        FIdle.erase(found);
        return statement;
    }
    // Reset and kept, unless the same text is already kept (a use inside another).
    void Give(const std::string& sql, sqlite3_stmt* statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (FIdle.size() >= MaxIdle) Clear();
        if (!FIdle.emplace(sql, statement).second) sqlite3_finalize(statement);
    }
    void Clear() {
        for (auto& [sql, statement] : FIdle) sqlite3_finalize(statement);
        FIdle.clear();
    }

private:
    static constexpr size_t MaxIdle = 512;  // texts made with values in them start it afresh
    std::unordered_map<std::string, sqlite3_stmt*> FIdle;
};

namespace {

class Statement {
public:
    // Built on the preparing constructor, so a statement refused below is still finalized.
    Statement(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params,
              Store::Prepared* kept = nullptr)
        : Statement(db, sql, kept) {
        if (FTail) {
            const char* tail = FTail;
            std::string_view rest(tail, sql.data() + sql.size() - tail);
            if (!std::all_of(rest.begin(), rest.end(),
                             [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ';'; }))
                throw StoreError("one statement at a time: \"" + std::string(sql) + "\"");
        }
        if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(FStmt))
            throw StoreError("the statement takes " +
                             std::to_string(sqlite3_bind_parameter_count(FStmt)) +
                             " parameters, " + std::to_string(params.size()) + " given");
        int index = 1;
        for (const SqlValue& value : params) {
            int rc = SQLITE_OK;
            if (std::holds_alternative<std::nullptr_t>(value))
                rc = sqlite3_bind_null(FStmt, index);
            else if (const auto* number = std::get_if<std::int64_t>(&value))
                rc = sqlite3_bind_int64(FStmt, index, *number);
            else {
                const std::string& text = std::get<std::string>(value);
                rc = sqlite3_bind_text(FStmt, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) Fail("bind");
            ++index;
        }
        FKeep = FKept != nullptr;
    }
    ~Statement() {
        if (FKeep) FKept->Give(FSql, FStmt);
        else sqlite3_finalize(FStmt);
    }
    bool ReadOnly() const { return sqlite3_stmt_readonly(FStmt) != 0; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Step() {
        int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail("step");
    }

    SqlRow Row() const {
        SqlRow row;
        Fill(row);
        return row;
    }
    // The current row into one read before, whose strings keep their room.
    void Fill(SqlRow& row) const {
        const int columns = sqlite3_column_count(FStmt);
        row.resize(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(FStmt, i) == SQLITE_NULL) {
                row[i].reset();
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, i));
                const auto size = static_cast<size_t>(sqlite3_column_bytes(FStmt, i));
                if (row[i]) row[i]->assign(text, size);
                else row[i].emplace(text, size);
            }
        }
    }

private:
    Statement(sqlite3* db, std::string_view sql, Store::Prepared* kept) : FDb(db), FKept(kept) {
        if (FKept) {
            FSql = sql;
            // one kept was checked to be a single statement when first prepared
            if ((FStmt = FKept->Take(sql))) return;
        }
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &FStmt, &FTail) !=
            SQLITE_OK) {
            sqlite3_finalize(FStmt);  // null after a failed prepare; finalize takes that
            FStmt = nullptr;
            Fail("prepare");
        }
        if (!FStmt) throw StoreError("an empty statement");
    }

    [[noreturn]] void Fail(const char* step) const {
        throw StoreError(std::string("store ") + step + ": " + sqlite3_errmsg(FDb));
    }

    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;
    const char* FTail = nullptr;  // what follows the first statement of the text
    Store::Prepared* FKept = nullptr;
    std::string FSql;
    bool FKeep = false;  // checked and bound: it may be kept for the next use of its text
};

}  // namespace

// A statement that may write is counted as it starts and again as it ends, however it ends.
class Store::WriteMark {
public:
    WriteMark(Store& store, bool readOnly) : FStore(readOnly ? nullptr : &store) {
        if (FStore) FStore->Writing();
    }
    ~WriteMark() {
        if (FStore) FStore->Writing();
    }
    WriteMark(const WriteMark&) = delete;
    WriteMark& operator=(const WriteMark&) = delete;

private:
    Store* FStore;
};

Store::Store(const std::string& path) : Store(path, SchemaScripts()) {}

Store::Store(const std::string& path, const std::vector<SqlScript>& schema) {
    // every use of the connection holds FMutex, so SQLite need not lock it again on each call
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &FDb, flags, nullptr) != SQLITE_OK) {
        std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        throw StoreError("cannot open the store \"" + path + "\": " + message);
    }
    FPrepared = std::make_unique<Prepared>();
    // a rolled back write takes back rows that may have been read and kept meanwhile
    sqlite3_rollback_hook(
        FDb, [](void* store) { static_cast<Store*>(store)->Writing(); }, this);
    try {
        sqlite3_busy_timeout(FDb, 5000);
        Execute("PRAGMA foreign_keys = ON");
        // The write-ahead journal commits with one append and no wait for the disk: a write that
        // was answered is in the journal, which outlives a killed host (only a lost machine may
        // take the newest commits with it). A store in memory keeps its journal in memory.
        if (QueryValue("PRAGMA journal_mode = WAL") == "wal") Execute("PRAGMA synchronous = NORMAL");
        Migrate(schema);
    } catch (...) {
        FPrepared.reset();
        sqlite3_finalize(FDataVersion);
        sqlite3_close(FDb);
        throw;
    }
}

Store::~Store() {
    FPrepared.reset();
    sqlite3_finalize(FDataVersion);
    sqlite3_close(FDb);
}

std::uint64_t Store::KeptVersion() {
    std::lock_guard lock(FMutex);
    // data_version moves with the commits of other connections only; this host's own writes
    // are counted as they run
    if (!FDataVersion && sqlite3_prepare_v2(FDb, "PRAGMA data_version", -1, &FDataVersion, nullptr) != SQLITE_OK)
        throw StoreError(std::string("store prepare: ") + sqlite3_errmsg(FDb));
    std::int64_t others = -1;
    if (sqlite3_step(FDataVersion) == SQLITE_ROW) others = sqlite3_column_int64(FDataVersion, 0);
    sqlite3_reset(FDataVersion);
    if (others < 0 || others != FKeptOthers || FWrites != FKeptWrites) {
        FKept.clear();
        FKeptOthers = others;
        FKeptWrites = FWrites;
    }
    return FWrites;
}

void Store::RunScript(std::string_view name, std::string_view sql) {
    WriteMark mark(*this, false);
    char* error = nullptr;
    if (sqlite3_exec(FDb, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(FDb);
        sqlite3_free(error);
        throw StoreError("script " + std::string(name) + ": " + message);
    }
}

void Store::Migrate(const std::vector<SqlScript>& schema) {
    for (size_t i = 0; i < schema.size(); ++i)
        if (ScriptVersion(schema[i].Name) != static_cast<int>(i + 1))
            throw StoreError("schema script \"" + std::string(schema[i].Name) +
                             "\" is out of sequence: versions run 1, 2, 3, ... without gaps");
    std::lock_guard lock(FMutex);
    Execute(
        "CREATE TABLE IF NOT EXISTS schema_version ("
        " version INTEGER PRIMARY KEY, name TEXT NOT NULL,"
        " applied_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    int current = SchemaVersion();
    if (current > static_cast<int>(schema.size()))
        throw StoreError("the store has schema version " + std::to_string(current) +
                         ", newer than this host's " + std::to_string(schema.size()));
    for (size_t i = static_cast<size_t>(current); i < schema.size(); ++i) {
        Transaction transaction(*this);
        RunScript(schema[i].Name, schema[i].Sql);
        Execute("INSERT INTO schema_version (version, name) VALUES (?1, ?2)",
                {static_cast<std::int64_t>(i + 1), std::string(schema[i].Name)});
        transaction.Commit();
    }
}

int Store::SchemaVersion() const {
    auto* self = const_cast<Store*>(this);
    std::optional<std::string> version =
        self->QueryValue("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return version ? std::stoi(*version) : 0;
}

int Store::LatestSchemaVersion() { return static_cast<int>(SchemaScripts().size()); }

void Store::LoadFixture(std::string_view name) {
    for (const SqlScript& script : FixtureScripts()) {
        if (script.Name != name) continue;
        Transaction transaction(*this);
        RunScript(script.Name, script.Sql);
        transaction.Commit();
        return;
    }
    throw StoreError("no fixture \"" + std::string(name) + "\"");
}

void Store::LoadDemo() {
    // the last one reads the orders the others wrote
    static constexpr const char* Fixtures[] = {
        "demo", "allpatients", "demo_viewers", "demo_ptsel", "demo_notif", "demo_walk", "demo_documents", "demo_dcsumm",
        "demo_pastes", "demo_reports", "demo_labs", "demo_pki", "demo_orderchecks", "demo_encounter",
        "demo_lexicon", "demo_reminders", "demo_templates", "demo_consults",
        "demo_consult_requests", "demo_surgery", "demo_orders",
        "demo_orderdialogs", "demo_consultorders", "demo_ordermenus", "demo_orderhtml", "demo_cover", "demo_problems",
        "demo_options", "demo_review", "demo_billing", "demo_orderactions", "demo_orderevents",
        "demo_eventrelease", "demo_quickorders", "demo_ordchange", "demo_actionmenu", "demo_pharmacy",
        "demo_medorders", "demo_labordering", "demo_bloodbank", "demo_diet", "demo_imaging", "demo_medlists", "demo_outsidemeds", "demo_allergies", "demo_graphs"};
    for (const char* name : Fixtures) LoadFixture(name);
}

std::vector<SqlRow> Store::Query(std::string_view sql, std::initializer_list<SqlValue> params) {
    std::lock_guard lock(FMutex);
    Statement statement(FDb, sql, params, FPrepared.get());
    WriteMark mark(*this, statement.ReadOnly());
    std::vector<SqlRow> rows;
    while (statement.Step()) rows.push_back(statement.Row());
    return rows;
}

void Store::Each(std::string_view sql, std::initializer_list<SqlValue> params,
                 const std::function<void(const SqlRow&)>& Take) {
    std::lock_guard lock(FMutex);
    Statement statement(FDb, sql, params, FPrepared.get());
    WriteMark mark(*this, statement.ReadOnly());
    SqlRow row;
    while (statement.Step()) {
        statement.Fill(row);
        Take(row);
    }
}

std::optional<std::string> Store::QueryValue(std::string_view sql,
                                             std::initializer_list<SqlValue> params) {
    std::lock_guard lock(FMutex);
    Statement statement(FDb, sql, params, FPrepared.get());
    WriteMark mark(*this, statement.ReadOnly());
    if (!statement.Step()) return std::nullopt;
    SqlRow row = statement.Row();
    return row.empty() ? std::nullopt : row[0];
}

int Store::Execute(std::string_view sql, std::initializer_list<SqlValue> params) {
    std::lock_guard lock(FMutex);
    Statement statement(FDb, sql, params, FPrepared.get());
    WriteMark mark(*this, statement.ReadOnly());
    while (statement.Step()) {
    }
    return sqlite3_changes(FDb);
}

std::string Store::Setting(const std::string& name, const std::string& fallback) {
    std::optional<std::string> value =
        QueryValue("SELECT value FROM setting WHERE name = ?1", {name});
    return value ? *value : fallback;
}

Store::Transaction::Transaction(Store& store) : FStore(store), FLock(store.FMutex) {
    FStore.Execute("BEGIN IMMEDIATE");
}

Store::Transaction::~Transaction() {
    if (!FDone) sqlite3_exec(FStore.FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Store::Transaction::Commit() {
    FStore.Execute("COMMIT");
    FDone = true;
}

}  // namespace devserver
