// Registry helpers of the broker: read, write and delete text values, read with a default that
// is written back, and a two-way text choice.
#pragma once

#include <string>

#include "platform/registry/Registry.h"

namespace zelt {

// The key of the broker's defaults under HKEY_CURRENT_USER.
inline constexpr const char* BrokerRegistryKey = "Ostrel\\Broker";

// The text value, or "" when the key or the value is missing; the key is opened read-only.
std::string ReadRegData(rtl::HKEY Root, const std::string& Key, const std::string& Name);
// Opens or creates the key and writes the text.
void WriteRegData(rtl::HKEY Root, const std::string& Key, const std::string& Name,
                  const std::string& Value);
void DeleteRegData(rtl::HKEY Root, const std::string& Key, const std::string& Name);
// Reads the value; when that gives "", writes Default and answers it, also when it cannot be
// written.
std::string ReadRegDataDefault(rtl::HKEY Root, const std::string& Key, const std::string& Name,
                               const std::string& Default);

inline std::string Iff(bool Condition, const std::string& TrueValue,
                       const std::string& FalseValue) {
    return Condition ? TrueValue : FalseValue;
}

}  // namespace zelt
