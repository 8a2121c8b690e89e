// Registered extension libraries, loaded with dlopen.
#include "platform/extension/Extension.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cctype>

namespace rtl {

namespace {

constexpr const char* ClassesKey = "\\Software\\Classes\\CLSID\\";
constexpr const char* TypeLibKey = "\\Software\\Classes\\TypeLib\\";
constexpr const char* ServerValue = "InprocServer32";
constexpr const char* NameValue = "Name";

std::string VersionText(int Major, int Minor) { return std::to_string(Major) + "." + std::to_string(Minor); }

// For callers that must have a valid identifier: where NormalizeGUID answers "", this raises.
std::string CheckedGUID(const std::string& ClassID) {
    std::string id = NormalizeGUID(ClassID);
    if (id.empty()) throw EOleSysError("Invalid class string", CO_E_CLASSSTRING);
    return id;
}

// A missing key, a missing value and an empty value all read as "", which callers take as not
// registered.
std::string ReadValue(HKEY Root, const std::string& Key, const std::string& Name) {
    TRegistry registry(Root);
    if (!registry.OpenKeyReadOnly(Key)) return {};
    std::string value = registry.ValueExists(Name) ? registry.ReadString(Name) : std::string();
    registry.CloseKey();
    return value;
}

void WriteValue(HKEY Root, const std::string& Key, const std::string& Name, const std::string& Value) {
    TRegistry registry(Root);
    if (!registry.OpenKey(Key, true)) throw ERegistryException("Failed to create key " + Key);
    registry.WriteString(Name, Value);
    registry.CloseKey();
}

void DeleteKeyOf(HKEY Root, const std::string& Key) {
    TRegistry registry(Root);
    registry.DeleteKey(Key);
}

// stat follows symbolic links, so a link to a regular file passes, while a folder or a dangling
// link does not.
bool IsRegularFile(const std::string& Path) {
    struct stat info {};
    return stat(Path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string NormalizeGUID(const std::string& Text) {
    static const int groups[] = {8, 4, 4, 4, 12};
    // 38 is two braces, 32 digits and four dashes. Checking it first keeps every Text[at] below in
    // range: at runs from 1 and ends at 37, on the closing brace.
    if (Text.size() != 38 || Text.front() != '{' || Text.back() != '}') return {};
    std::string result = "{";
    size_t at = 1;
    for (int g = 0; g < 5; ++g) {
        for (int i = 0; i < groups[g]; ++i, ++at) {
            // isxdigit and toupper are undefined for negative values other than EOF, hence the
            // unsigned byte.
            const unsigned char c = static_cast<unsigned char>(Text[at]);
            if (!std::isxdigit(c)) return {};
            result += static_cast<char>(std::toupper(c));
        }
        if (g < 4) {
            if (Text[at] != '-') return {};
            result += '-';
            ++at;
        }
    }
    return result + "}";
}

void RegisterTypeLib(HKEY Root) {
    // The version is a key of its own under the library's identifier, here "1.0", with the
    // library's name as its value.
    WriteValue(Root, TypeLibKey + std::string(LIBID_ZELTChart) + "\\" +
                         VersionText(ZELTChartMajorVersion, ZELTChartMinorVersion),
               NameValue, ZELTChartLibraryName);
}

// Names the identifier's key, one level above the version key that RegisterTypeLib writes.
void UnRegisterTypeLib(HKEY Root) { DeleteKeyOf(Root, TypeLibKey + std::string(LIBID_ZELTChart)); }

void LoadRegTypeLib(const std::string& LibID, int Major, int Minor) {
    const std::string id = NormalizeGUID(LibID);
    const std::string key = TypeLibKey + id + "\\" + VersionText(Major, Minor);
    // The version must match exactly: with only 1.0 registered, asking for 1.1 raises. A malformed
    // identifier skips both reads and ends in the same error.
    if (!id.empty() && (!ReadValue(HKEY_CURRENT_USER, key, NameValue).empty() ||
                        !ReadValue(HKEY_LOCAL_MACHINE, key, NameValue).empty()))
        return;
    throw EOleSysError("Library not registered.", TYPE_E_LIBNOTREGISTERED);
}

void RegisterExtensionClass(const std::string& ClassID, const std::string& LibraryPath, HKEY Root) {
    const std::string id = CheckedGUID(ClassID);
    // Only the form of the path is checked here; whether a file exists there is tested when
    // CreateComObject uses it.
    if (LibraryPath.empty() || LibraryPath.front() != '/')
        throw EOleSysError("The library of a class must be given by its absolute path", CO_E_ERRORINDLL);
    WriteValue(Root, ClassesKey + id, ServerValue, LibraryPath);
}

void UnregisterExtensionClass(const std::string& ClassID, HKEY Root) {
    DeleteKeyOf(Root, ClassesKey + CheckedGUID(ClassID));
}

// Unlike the two functions above, a malformed identifier is answered with "" and not with an
// exception. An empty value for the user counts as none, so the machine's registration is then
// used.
std::string ExtensionLibraryOf(const std::string& ClassID) {
    const std::string id = NormalizeGUID(ClassID);
    if (id.empty()) return {};
    std::string path = ReadValue(HKEY_CURRENT_USER, ClassesKey + id, ServerValue);
    if (path.empty()) path = ReadValue(HKEY_LOCAL_MACHINE, ClassesKey + id, ServerValue);
    return path;
}

TExtensionObject::~TExtensionObject() {
    // The order is fixed: Free is code of the library, so dlclose must follow it.
    if (FObject) FObject->Free();  // inside the library that made it, before it is unloaded
    if (FLibrary) dlclose(FLibrary);
}

// Each call does its own registry lookup and dlopen. The handle and the object pass to the
// TExtensionObject together, whose destructor gives both back; until then this function must
// release them itself.
std::unique_ptr<TExtensionObject> CreateComObject(const std::string& ClassID) {
    const std::string id = CheckedGUID(ClassID);
    const std::string path = ExtensionLibraryOf(id);
    // A relative name would be searched for along the loader's paths: only the registered file.
    if (path.empty() || path.front() != '/' || !IsRegularFile(path))
        throw EOleSysError("Class not registered", REGDB_E_CLASSNOTREG);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        throw EOleSysError(std::string("The library of the class could not be loaded: ") + (why ? why : path),
                           CO_E_ERRORINDLL);
    }
    auto create = reinterpret_cast<TZELTCreateObject>(dlsym(library, ZELTCreateObjectEntry));
    // The library receives the normalised identifier, in capitals with braces, however the caller
    // spelled it. A missing entry point and a refused class both end as a null object.
    IZELTObject* object = create ? create(id.c_str()) : nullptr;
    if (!object) {
        // No TExtensionObject owns the handle yet, so it is closed by hand before raising.
        dlclose(library);
        throw EOleSysError("Class not registered", REGDB_E_CLASSNOTREG);
    }
    // The constructor is private and open to this function as a friend; std::make_unique could not
    // reach it.
    return std::unique_ptr<TExtensionObject>(new TExtensionObject(library, object, path));
}

}  // namespace rtl
