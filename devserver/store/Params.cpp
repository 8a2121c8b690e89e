// Parameters and keys; entity, name and instance are always bound, never spliced into SQL.
#include "devserver/store/Params.h"

namespace devserver {

// Looks parameters up along a list of entities and writes them for one entity at a time. The order
// built here alone decides which entity wins, as ParamValue and ParamList simply walk the list and
// stop at the first hit. Ids of zero or below and an empty station are left out, while "SYS" is
// always last: user 7 with no station or location gives "USR.7", "SYS". The checks for keys and
// menu options read their own tables and take no part in this order.
std::vector<std::string> ParamEntities(std::int64_t user, const std::string& station, std::int64_t location) {
    std::vector<std::string> entities;
    if (location > 0) entities.push_back("LOC." + std::to_string(location));
    if (user > 0) entities.push_back(UserEntity(user));
    if (!station.empty()) entities.push_back("DIV." + station);
    entities.push_back("SYS");
    return entities;
}

std::string UserEntity(std::int64_t user) { return "USR." + std::to_string(user); }

// Asks one entity after another, one query each. An empty text is a value and ends the search; a
// missing row or a NULL passes on to the next entity.
std::optional<std::string> ParamValue(Store& store, const std::vector<std::string>& entities,
                                      const std::string& name, const std::string& instance) {
    for (const std::string& entity : entities)
        if (std::optional<std::string> value = store.QueryValue(
                "SELECT value FROM parameter WHERE entity = ?1 AND name = ?2 AND instance = ?3",
                {entity, name, instance}))
            return value;
    return std::nullopt;
}

// Lists are not merged: if the user has one instance and the system five, only the user's one is
// returned.
std::vector<ParamInstance> ParamList(Store& store, const std::vector<std::string>& entities,
                                     const std::string& name) {
    for (const std::string& entity : entities) {
        std::vector<SqlRow> rows = store.Query(
            "SELECT instance, value FROM parameter WHERE entity = ?1 AND name = ?2"
            " ORDER BY CASE WHEN instance GLOB '[0-9]*' AND instance NOT GLOB '*[^0-9]*'"
            " THEN CAST(instance AS INTEGER) END, instance",
            {entity, name});
        if (rows.empty()) continue;
        std::vector<ParamInstance> list;
        for (const SqlRow& row : rows) list.push_back({row[0].value_or(""), row[1].value_or("")});
        return list;
    }
    return {};
}

void SetParam(Store& store, const std::string& entity, const std::string& name, const std::string& instance,
              const std::string& value) {
    // The upsert relies on a unique index over entity, name and instance; SQLite refuses the ON
    // CONFLICT clause without one.
    store.Execute(
        "INSERT INTO parameter (entity, name, instance, value) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (entity, name, instance) DO UPDATE SET value = excluded.value",
        {entity, name, instance, value});
}

void ReplaceParamList(Store& store, const std::string& entity, const std::string& name,
                      const std::vector<ParamInstance>& instances) {
    // If a write below throws, the rollback brings the old list back. SQLite does not nest BEGIN,
    // so the caller must not have a transaction open on this store.
    Store::Transaction transaction(store);
    ClearParam(store, entity, name);
    // An empty list leaves the parameter cleared, and of two items with the same instance the
    // later one wins.
    for (const ParamInstance& item : instances) SetParam(store, entity, name, item.Instance, item.Value);
    transaction.Commit();
}

// Without an instance all of them go; an empty text is still an instance. Only this entity's rows
// are deleted, so a lookup may then find the value of a later entity.
void ClearParam(Store& store, const std::string& entity, const std::string& name,
                const std::optional<std::string>& instance) {
    if (instance)
        store.Execute("DELETE FROM parameter WHERE entity = ?1 AND name = ?2 AND instance = ?3",
                      {entity, name, *instance});
    else
        store.Execute("DELETE FROM parameter WHERE entity = ?1 AND name = ?2", {entity, name});
}

bool HoldsKey(Store& store, std::int64_t user, const std::string& key) {
    return store.QueryValue("SELECT 1 FROM person_key WHERE user_ien = ?1 AND key_name = ?2", {user, key})
        .has_value();
}

bool HasMenuOption(Store& store, std::int64_t user, const std::string& option) {
    return store
        .QueryValue("SELECT 1 FROM person_option WHERE user_ien = ?1 AND option_name = ?2", {user, option})
        .has_value();
}

}  // namespace devserver
