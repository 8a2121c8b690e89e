/*
 * Vets, links and finds plug-in libraries, and passes work to the user-interface thread. The
 * search filters and sorts each folder's files, then trial-loads each new candidate through the
 * same Load that callers use, so a path is returned only after its file checks and symbol lookups
 * have passed. Load runs the file checks before dlopen, because opening a library already runs its
 * initialisers. The thread helpers share one atomic thread id, which is to be set before other
 * threads rely on it.
 */
#include "platform/screenreader/ScreenReaderLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <thread>

namespace rtl {

namespace fs = std::filesystem;

namespace {

// Accepts root or the effective user as owner and refuses any group or other write bit: mode 0644
// passes, 0664 does not.
bool SafeOwnerAndMode(const struct stat& info) {
    if (info.st_uid != 0 && info.st_uid != geteuid()) return false;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool HasPluginExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext == ".SR3";
}

template <typename T>
bool LookUp(void* handle, const char* name, T& entry) {
    entry = reinterpret_cast<T>(dlsym(handle, name));
    return entry != nullptr;
}

}  // namespace

std::string ScreenReaderFileRefusal(const std::string& FileName) {
    struct stat info {};
    // lstat looks at the link itself; stat would follow it, and the link test below could never
    // succeed.
    if (lstat(FileName.c_str(), &info) != 0) return "cannot be read";
    if (S_ISLNK(info.st_mode)) return "is a symbolic link";
    if (!S_ISREG(info.st_mode)) return "is no regular file";
    if (!SafeOwnerAndMode(info)) return "is owned by another user or writable by others";
    const std::string folder = fs::path(FileName).parent_path().string();
    struct stat folderInfo {};
    // A bare file name has an empty parent path, so the current directory is checked instead.
    if (stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) return "folder cannot be read";
    if (!SafeOwnerAndMode(folderInfo))
        return "folder is owned by another user or writable by others";
    return {};
}

TScreenReaderLibrary::TScreenReaderLibrary(TScreenReaderLibrary&& Other) noexcept
    : FHandle(Other.FHandle), FFileName(std::move(Other.FFileName)), FEntry(Other.FEntry) {
    // The source must give up the handle, or its destructor would close the library this object
    // now uses.
    Other.FHandle = nullptr;
    Other.FEntry = {};
}

TScreenReaderLibrary& TScreenReaderLibrary::operator=(TScreenReaderLibrary&& Other) noexcept {
    // Without this test a self-move would unload the library and then keep nothing.
    if (this != &Other) {
        Unload();
        FHandle = Other.FHandle;
        FFileName = std::move(Other.FFileName);
        FEntry = Other.FEntry;
        Other.FHandle = nullptr;
        Other.FEntry = {};
    }
    return *this;
}

bool TScreenReaderLibrary::Load(const std::string& FileName, std::string& Error) {
    // The previous library goes first, so a failed Load leaves the object empty rather than on its
    // old plug-in.
    Unload();
    Error = ScreenReaderFileRefusal(FileName);
    if (!Error.empty()) return false;
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the plug-ins' identically named exports out of each other's symbol resolution.
    void* handle = dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        Error = reason ? reason : "cannot be loaded";
        return false;
    }
    TScreenReaderEntryPoints entry;
    // looked up in this order, stopping at the first one missing
    const bool complete = LookUp(handle, "Initialize", entry.Initialize) &&
                          LookUp(handle, "ShutDown", entry.ShutDown) &&
                          LookUp(handle, "RegisterCustomBehavior", entry.RegisterCustomBehavior) &&
                          LookUp(handle, "SpeakText", entry.SpeakText) &&
                          LookUp(handle, "IsRunning", entry.IsRunning) &&
                          LookUp(handle, "ComponentData", entry.ComponentData) &&
                          LookUp(handle, "ConfigChangePending", entry.ConfigChangePending);
    if (!complete) {
        dlclose(handle);
        Error = "lacks an entry point";
        return false;
    }
    FHandle = handle;
    FFileName = FileName;
    FEntry = entry;
    return true;
}

// Pointers copied from Entry earlier dangle after this. A repeated call does nothing, since the
// handle is null by then.
void TScreenReaderLibrary::Unload() {
    if (FHandle) dlclose(FHandle);
    FHandle = nullptr;
    FFileName.clear();
    FEntry = {};
}

std::vector<std::string> FindScreenReaderFiles(const std::vector<std::string>& Folders,
                                               std::vector<TRejectedScreenReader>& Rejected) {
    std::vector<std::string> valid;
    for (const std::string& folder : Folders) {
        if (folder.empty()) continue;
        std::vector<fs::path> candidates;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& path = it->path();
            const std::string name = path.filename().string();
            if (name.empty() || name[0] == '.') continue;  // hidden
            if (!HasPluginExtension(path)) continue;
            // links are listed so that their refusal is reported; folders are not plug-ins
            std::error_code typeError;
            if (fs::is_directory(it->symlink_status(typeError))) continue;
            candidates.push_back(path);
        }
        // Directory order is unspecified, and the last file decides whether the search goes on.
        std::sort(candidates.begin(), candidates.end());
        bool lastValid = false;
        for (const fs::path& path : candidates) {
            const std::string fileName = path.string();
            // A folder listed twice yields the same paths; they count as valid without a second
            // load or a duplicate result.
            if (std::find(valid.begin(), valid.end(), fileName) != valid.end()) {
                lastValid = true;
                continue;
            }
            // Only a trial: the library is unloaded at the end of each pass, so the caller must
            // load the returned path again.
            TScreenReaderLibrary library;
            std::string error;
            lastValid = library.Load(fileName, error);
            if (lastValid)
                valid.push_back(fileName);
            else
                Rejected.push_back({fileName, error});
        }
        // With a.SR3 valid and b.SR3 refused, the next folder is searched too and a.SR3 stays in
        // the result.
        if (lastValid) break;
    }
    return valid;
}

namespace {
std::atomic<std::thread::id> gMainThread{};
}

void SetScreenReaderMainThread() { gMainThread = std::this_thread::get_id(); }

bool OnScreenReaderMainThread() {
    const std::thread::id main = gMainThread.load();
    // Until a thread is marked, the stored id is the default one and every thread counts as the
    // main one.
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

void RunOnScreenReaderMainThread(std::function<void()> Work) {
    if (OnScreenReaderMainThread()) {
        Work();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // no event loop to run it on: the program is ending
    QMetaObject::invokeMethod(app, std::move(Work), Qt::QueuedConnection);
}

// Queues even when called on the user-interface thread, so Work runs after this returns and
// whatever it captures must live that long. Without an application object Work is dropped.
void QueueOnScreenReaderMainThread(std::function<void()> Work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(Work), Qt::QueuedConnection);
}

}  // namespace rtl
