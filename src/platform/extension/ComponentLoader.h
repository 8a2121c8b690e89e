// Loading component libraries named by a setting: only a bare file name, looked up only in the
// shared components folder, under the plug-in file rules (regular file, safe owner and modes);
// and the host side of the call table the libraries get instead of the broker.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/extension/ComponentLibrary.h"

namespace rtl {

// The one folder of shared components, with a trailing "/": the machine's setting
// Software\Ostrel\ZELT\SharedComponentsFolder when there is one; else /usr/lib/ostrel/common/
// for a program installed under /usr, and the program's folder + "common/" for a build tree.
std::string SharedComponentsFolder();
// Puts another folder in place ("" returns to the rule above); for tests.
void SetSharedComponentsFolder(const std::string& Folder);

// Why Name cannot be the name of a component, "" when it can: it must be a bare file name.
std::string ComponentNameRefusal(const std::string& Name);

class TComponentLibrary {
public:
    TComponentLibrary() = default;
    ~TComponentLibrary() { Unload(); }
    TComponentLibrary(const TComponentLibrary&) = delete;
    TComponentLibrary& operator=(const TComponentLibrary&) = delete;

    // Loads Name from the shared components folder; false with the reason in Error when the name
    // or the file is refused or the file cannot be loaded.
    bool Load(const std::string& Name, std::string& Error);
    void Unload();
    bool Loaded() const { return FHandle != nullptr; }
    // The export of that name, nullptr when the library has none.
    void* Symbol(const char* Name) const;
    const std::string& FileName() const { return FFileName; }

private:
    void* FHandle = nullptr;
    std::string FFileName;
};

// UTF-8 and the boundary's UTF-16.
std::u16string ComponentText(const std::string& Utf8);
std::string ComponentTextUtf8(const ZcChar* Text);

struct TComponentCallParam {
    bool IsList = false;
    std::string Value;
    std::vector<std::pair<std::string, std::string>> List;
};

// What a host does for a library; texts are UTF-8.
struct TComponentHostCalls {
    // Runs the call; the reply lines, or false on failure.
    std::function<bool(const std::string& Procedure, const std::vector<TComponentCallParam>& Params,
                       std::vector<std::string>& Reply)>
        Call;
    std::function<std::string()> CurrentContext;
    std::function<bool(const std::string& Name)> CreateContext;
};

// A host handed to a library with its call table; lives while the library may call it.
class TComponentHost {
public:
    explicit TComponentHost(TComponentHostCalls Calls);
    ~TComponentHost();
    TComponentHost(const TComponentHost&) = delete;
    TComponentHost& operator=(const TComponentHost&) = delete;

    const ZcCallTable* Table() const;
    ZcHost* Host() const;

private:
    std::unique_ptr<ZcHost> FHost;
};

}  // namespace rtl
