// Registry helpers over the settings store.
#include "broker/Jqwut1.h"

namespace zelt {

std::string ReadRegData(rtl::HKEY Root, const std::string& Key, const std::string& Name) {
    rtl::TRegistry registry(Root);
    if (!registry.OpenKeyReadOnly(Key)) return {};
    return registry.ReadString(Name);
}

void WriteRegData(rtl::HKEY Root, const std::string& Key, const std::string& Name,
                  const std::string& Value) {
    rtl::TRegistry registry(Root);
    if (!registry.OpenKey(Key, true))
        throw rtl::ERegistryException("Failed to create the key " + Key);
    registry.WriteString(Name, Value);
    registry.CloseKey();
}

void DeleteRegData(rtl::HKEY Root, const std::string& Key, const std::string& Name) {
    rtl::TRegistry registry(Root);
    // Opened without the create flag, so deleting from a missing key does nothing and leaves no
    // empty key behind.
    if (!registry.OpenKey(Key, false)) return;
    registry.DeleteValue(Name);
    registry.CloseKey();
}

// A stored empty text counts as missing and is overwritten with Default. After a successful write
// the next call finds the value and writes nothing, unless Default is itself empty. Only registry
// errors are absorbed; other exceptions reach the caller.
std::string ReadRegDataDefault(rtl::HKEY Root, const std::string& Key, const std::string& Name,
                               const std::string& Default) {
    std::string value = ReadRegData(Root, Key, Name);
    if (!value.empty()) return value;
    try {
        WriteRegData(Root, Key, Name, Default);
    } catch (const rtl::ERegistryException&) {
        // the default holds all the same; the settings layer has told the user of the file
    }
    return Default;
}

}  // namespace zelt
