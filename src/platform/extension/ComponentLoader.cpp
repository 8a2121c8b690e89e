/*
 * Finds a component library in one fixed folder, loads it with dlopen, and gives it C functions
 * through which it calls back into the program. TComponentLibrary::Load chains the steps: name
 * check, folder lookup, file check, then dlopen. In the other direction, a library passes the
 * ZcHost pointer to each function of the shared call table, which turns UTF-16 arguments into
 * UTF-8, runs the matching callback and keeps the answer inside that ZcHost. Text handed out is
 * therefore borrowed from the host, not owned by the library.
 */
#include "platform/extension/ComponentLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "platform/registry/Registry.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/screenreader/ScreenReaderLibrary.h"
#include "platform/shell/ProgramInfo.h"

namespace rtl {

namespace {

std::mutex FolderLock;
std::string FolderOverride;

std::string WithSlash(std::string Folder) {
    if (!Folder.empty() && Folder.back() != '/') Folder += '/';
    return Folder;
}

}  // namespace

std::string SharedComponentsFolder() {
    {
        // The lock covers just the override and is released before the registry is read.
        std::lock_guard lock(FolderLock);
        if (!FolderOverride.empty()) return FolderOverride;
    }
    TRegistry registry(HKEY_LOCAL_MACHINE);
    if (registry.OpenKeyReadOnly("Software\\Ostrel\\ZELT")) {
        std::string folder;
        if (registry.ValueExists("SharedComponentsFolder")) folder = Trim(registry.ReadString("SharedComponentsFolder"));
        registry.CloseKey();
        // A missing, empty or blank setting falls through to the rule based on the program's own
        // folder.
        if (!folder.empty()) return WithSlash(folder);
    }
    const std::string program = ProgramFileName();
    const std::string programFolder = WithSlash(ExtractFilePath(program));
    // The slash at the end of the prefix matters: "/usr/bin/" matches, "/usrlocal/" does not. A
    // program in "/opt/zelt/" gets "/opt/zelt/common/".
    if (programFolder.empty() || programFolder.rfind("/usr/", 0) == 0) return "/usr/lib/ostrel/common/";
    return programFolder + "common/";
}

void SetSharedComponentsFolder(const std::string& Folder) {
    std::lock_guard lock(FolderLock);
    FolderOverride = Folder.empty() ? std::string() : WithSlash(Folder);
}

std::string ComponentNameRefusal(const std::string& Name) {
    if (Name.empty()) return "no name is given";
    if (Name.find('/') != std::string::npos || Name.find('\\') != std::string::npos ||
        Name.find(':') != std::string::npos)
        return "the name has a folder part";
    // The test of the first character also refuses hidden files such as ".x.so".
    if (Name == "." || Name == ".." || Name[0] == '.') return "the name is no file name";
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (unsigned char c : Name)
        if (c < 0x20) return "the name holds a control character";
    return {};
}

bool TComponentLibrary::Load(const std::string& Name, std::string& Error) {
    // The previous library goes first, so a failed Load leaves nothing loaded, and symbols
    // obtained earlier must not be used after any Load.
    Unload();
    Error = ComponentNameRefusal(Name);
    if (!Error.empty()) return false;
    const std::string fileName = SharedComponentsFolder() + Name;
    // Must come before dlopen, which already runs the library's initialisers.
    Error = ScreenReaderFileRefusal(fileName);
    if (!Error.empty()) return false;
    // The folder ends in "/", so the path has a slash and dlopen does not search its library
    // paths. RTLD_NOW makes unresolved functions fail here instead of at a later call.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        Error = reason ? reason : "cannot be loaded";
        return false;
    }
    FHandle = handle;
    FFileName = fileName;
    return true;
}

void TComponentLibrary::Unload() {
    if (FHandle) dlclose(FHandle);
    FHandle = nullptr;
    FFileName.clear();
}

void* TComponentLibrary::Symbol(const char* Name) const { return FHandle ? dlsym(FHandle, Name) : nullptr; }

// --- texts --------------------------------------------------------------------------------------

std::u16string ComponentText(const std::string& Utf8) { return Utf8ToUtf16(Utf8); }

// Reads up to the terminating zero unit; a null pointer gives "".
std::string ComponentTextUtf8(const ZcChar* Text) {
    std::u16string units;
    if (Text)
        for (const ZcChar* p = Text; *p; ++p) units += static_cast<char16_t>(*p);
    return Utf16ToUtf8(units);
}

}  // namespace rtl

// --- the host's call table ----------------------------------------------------------------------

struct ZcHost {
    rtl::TComponentHostCalls Calls;
    std::vector<std::u16string> Reply;
    std::u16string Context;
    std::u16string Empty;
};

namespace rtl {

namespace {

const ZcChar* Out(const std::u16string& Text) { return reinterpret_cast<const ZcChar*>(Text.c_str()); }

int32_t HostCall(ZcHost* Host, const ZcChar* Procedure, const ZcParam* Params, int32_t ParamCount) {
    // A null Params is accepted only together with a count of zero.
    if (!Host || !Procedure || ParamCount < 0 || (ParamCount > 0 && !Params) || !Host->Calls.Call) return 0;
    std::vector<TComponentCallParam> params;
    for (int32_t i = 0; i < ParamCount; ++i) {
        TComponentCallParam param;
        param.IsList = Params[i].Kind == ZC_LIST;
        if (param.IsList) {
            for (int32_t k = 0; k < Params[i].ListCount; ++k)
                param.List.emplace_back(ComponentTextUtf8(Params[i].Subscripts[k]),
                                        ComponentTextUtf8(Params[i].Values[k]));
        } else {
            param.Value = ComponentTextUtf8(Params[i].Value);
        }
        params.push_back(std::move(param));
    }
    // Cleared before the call, so a callback that fails leaves a count of 0 and not the lines of
    // an earlier call. Pointers from HostReplyLine end here.
    Host->Reply.clear();
    std::vector<std::string> reply;
    if (!Host->Calls.Call(ComponentTextUtf8(Procedure), params, reply)) return 0;
    for (const std::string& line : reply) Host->Reply.push_back(ComponentText(line));
    return 1;
}

int32_t HostReplyCount(ZcHost* Host) { return Host ? static_cast<int32_t>(Host->Reply.size()) : 0; }

const ZcChar* HostReplyLine(ZcHost* Host, int32_t Index) {
    if (!Host) return nullptr;
    // An index out of range gives an empty text; only a null host gives nullptr.
    if (Index < 0 || Index >= static_cast<int32_t>(Host->Reply.size())) return Out(Host->Empty);
    return Out(Host->Reply[static_cast<size_t>(Index)]);
}

const ZcChar* HostCurrentContext(ZcHost* Host) {
    if (!Host) return nullptr;
    // Stored in the host to outlive this function; the next call for the same host replaces it.
    Host->Context = ComponentText(Host->Calls.CurrentContext ? Host->Calls.CurrentContext() : std::string());
    return Out(Host->Context);
}

int32_t HostCreateContext(ZcHost* Host, const ZcChar* Name) {
    if (!Host || !Name || !Host->Calls.CreateContext) return 0;
    return Host->Calls.CreateContext(ComponentTextUtf8(Name)) ? 1 : 0;
}

// One constant table serves every host, since all state travels in the ZcHost argument. The
// initialisers are positional and must follow the field order of ZcCallTable.
const ZcCallTable CallTable = {sizeof(ZcCallTable), ZC_CALL_TABLE_VERSION, HostCall, HostReplyCount,
                               HostReplyLine, HostCurrentContext, HostCreateContext};

}  // namespace

TComponentHost::TComponentHost(TComponentHostCalls Calls) : FHost(std::make_unique<ZcHost>()) {
    FHost->Calls = std::move(Calls);
}

// Defined here, where ZcHost is complete, because unique_ptr needs the full type to delete it.
TComponentHost::~TComponentHost() = default;

const ZcCallTable* TComponentHost::Table() const { return &CallTable; }
ZcHost* TComponentHost::Host() const { return FHost.get(); }

}  // namespace rtl
