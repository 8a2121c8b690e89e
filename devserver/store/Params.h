// Server parameters and security keys: values looked up from the most particular entity (a
// location, the user, the division) to the system's, and written for one entity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/store/Store.h"

namespace devserver {

// Entities in the order they are asked: "LOC.<ien>" when a location is given, "USR.<user>",
// "DIV.<station>" when a station is given, "SYS".
std::vector<std::string> ParamEntities(std::int64_t user, const std::string& station,
                                       std::int64_t location = 0);
std::string UserEntity(std::int64_t user);

// The value of the instance at the first entity that has one.
std::optional<std::string> ParamValue(Store& store, const std::vector<std::string>& entities,
                                      const std::string& name, const std::string& instance = "1");

struct ParamInstance {
    std::string Instance{};
    std::string Value{};
};

// Every instance of a list parameter at the first entity that has any, in instance order (numbers
// by value, then texts).
std::vector<ParamInstance> ParamList(Store& store, const std::vector<std::string>& entities,
                                     const std::string& name);

void SetParam(Store& store, const std::string& entity, const std::string& name,
              const std::string& instance, const std::string& value);
// Replaces all instances of a parameter of the entity at once.
void ReplaceParamList(Store& store, const std::string& entity, const std::string& name,
                      const std::vector<ParamInstance>& instances);
void ClearParam(Store& store, const std::string& entity, const std::string& name,
                const std::optional<std::string>& instance = std::nullopt);

bool HoldsKey(Store& store, std::int64_t user, const std::string& key);
bool HasMenuOption(Store& store, std::int64_t user, const std::string& option);

}  // namespace devserver
