// The settings store in place of the Windows registry: keys with named text and integer values,
// one INI file for the user and one for the machine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

enum class HKEY { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };
constexpr HKEY HKEY_CURRENT_USER = HKEY::HKEY_CURRENT_USER;
constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::HKEY_LOCAL_MACHINE;

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// Where the two stores live. By default the user's is <config folder>/Ostrel/registry.ini and the
// machine's /etc/xdg/Ostrel/registry.ini; the environment variable ZELT_REGISTRY_DIR (or this call,
// for tests) puts both into one folder as user.ini and machine.ini.
void SetRegistryFolder(const std::string& folder);
std::string RegistryFile(HKEY root);

// Where the layer tells, in words for the user and once per run, of a settings file it could not
// read or write; by default on standard error. A damaged file is renamed beside the new one
// ("registry.ini.damaged") and the settings start from their defaults; a file that can be neither
// read nor set aside is left alone, and that run's settings are not saved.
void SetRegistryNotice(std::function<void(const std::string&)> notice);

// Key paths use "\" between parts ("Software\Ostrel\Broker\Servers"); names of keys and values are
// matched without regard to case, as on Windows. Writes made while a key is open are kept in
// memory and written out as one replacement of the file when the key is closed, so a failed write
// leaves the old contents in place.
class TRegistry {
public:
    TRegistry();
    explicit TRegistry(HKEY root);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY root);
    const std::string& CurrentPath() const { return FCurrentPath; }

    // Opens Key (relative to the current key unless it starts with "\"); creates it when CanCreate.
    bool OpenKey(const std::string& Key, bool CanCreate);
    bool OpenKeyReadOnly(const std::string& Key);
    // Writes out pending changes; raises ERegistryException when the file cannot be written.
    void CloseKey();
    bool KeyExists(const std::string& Key) const;
    bool DeleteKey(const std::string& Key);

    bool ValueExists(const std::string& Name) const;
    std::string ReadString(const std::string& Name) const;       // empty when missing
    void WriteString(const std::string& Name, const std::string& Value);
    int ReadInteger(const std::string& Name) const;              // raises when missing or not a number
    void WriteInteger(const std::string& Name, int Value);
    bool ReadBool(const std::string& Name) const;
    void WriteBool(const std::string& Name, bool Value);
    bool DeleteValue(const std::string& Name);
    std::vector<std::string> GetValueNames() const;
    std::vector<std::string> GetKeyNames() const;

private:
    struct Store;
    std::string Resolve(const std::string& Key) const;
    void Flush();

    HKEY FRootKey;
    std::string FCurrentPath;   // "\"-separated, no leading "\"
    bool FOpen = false;
    bool FReadOnly = false;
    bool FDirty = false;
    std::unique_ptr<Store> FStore;
};

}  // namespace rtl
