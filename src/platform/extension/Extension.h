// Extensions as shared libraries registered on the workstation under their class identifier, and
// the registration of the program's type library. A class is created only from the library its
// registration names: nothing else (no path given at run time) is ever loaded.
#pragma once

#include <memory>
#include <string>

#include "platform/extension/ZELTChart.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Exceptions.h"

namespace rtl {

// A failure of the object system, with its code.
class EOleSysError : public Exception {
public:
    EOleSysError(const std::string& Message, HRESULT ErrorCode) : Exception(Message), FErrorCode(ErrorCode) {}
    HRESULT ErrorCode() const { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801Du);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals for any spelling of a class identifier in
// that form (braces required, hexadecimal digits in either case); "" for anything else.
std::string NormalizeGUID(const std::string& Text);

// Registrations live under Software\Classes, for the user or for the whole machine; the user's
// comes first, as the merged class view of the platform has it.
void RegisterTypeLib(HKEY Root = HKEY_CURRENT_USER);
void UnRegisterTypeLib(HKEY Root = HKEY_CURRENT_USER);
// Raises EOleSysError "Library not registered." when that version of the library is not.
void LoadRegTypeLib(const std::string& LibID, int Major, int Minor);

// LibraryPath must be absolute. Raises EOleSysError for a malformed class identifier.
void RegisterExtensionClass(const std::string& ClassID, const std::string& LibraryPath,
                            HKEY Root = HKEY_CURRENT_USER);
void UnregisterExtensionClass(const std::string& ClassID, HKEY Root = HKEY_CURRENT_USER);
// The library registered for the class, "" when it is not registered.
std::string ExtensionLibraryOf(const std::string& ClassID);

// An object of a registered class; its library stays loaded while the object lives.
class TExtensionObject {
public:
    ~TExtensionObject();
    TExtensionObject(const TExtensionObject&) = delete;
    TExtensionObject& operator=(const TExtensionObject&) = delete;

    IZELTObject* Object() const { return FObject; }
    // The object's interface of that identifier, nullptr when it has none.
    template <typename T>
    T* Query(const std::string& InterfaceID) const {
        return static_cast<T*>(FObject->QueryInterface(InterfaceID));
    }
    const std::string& LibraryPath() const { return FLibraryPath; }

private:
    friend std::unique_ptr<TExtensionObject> CreateComObject(const std::string& ClassID);
    TExtensionObject(void* Library, IZELTObject* Object, std::string LibraryPath)
        : FLibrary(Library), FObject(Object), FLibraryPath(std::move(LibraryPath)) {}
    void* FLibrary;
    IZELTObject* FObject;
    std::string FLibraryPath;
};

// Creates an object of a registered class. Raises EOleSysError when the identifier is malformed,
// the class is not registered (or its registration names no absolute path of a file), its
// library cannot be loaded or lacks the entry point, or it makes no object of that class.
std::unique_ptr<TExtensionObject> CreateComObject(const std::string& ClassID);

}  // namespace rtl
