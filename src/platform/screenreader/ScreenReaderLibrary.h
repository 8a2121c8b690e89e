// Finding and linking screen-reader plug-ins: "*.SR3" libraries in the configured folders, taken
// only when they are safe to load and export all seven entry points.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/screenreader/ScreenReaderPlugin.h"

namespace rtl {

// The entry points of one loaded plug-in; all set or all null.
struct TScreenReaderEntryPoints {
    ZsrInitializeProc Initialize = nullptr;
    ZsrShutDownProc ShutDown = nullptr;
    ZsrRegisterCustomBehaviorProc RegisterCustomBehavior = nullptr;
    ZsrSpeakTextProc SpeakText = nullptr;
    ZsrIsRunningProc IsRunning = nullptr;
    ZsrComponentDataProc ComponentData = nullptr;
    ZsrConfigChangePendingProc ConfigChangePending = nullptr;
};

// A plug-in file passed over, and why (shown in the program's log).
struct TRejectedScreenReader {
    std::string FileName;
    std::string Reason;
};

// Why a file may not be loaded, or empty when it may: it must be a regular file (no link), owned
// by root or by this user, and neither it nor its folder writable by group or others.
std::string ScreenReaderFileRefusal(const std::string& FileName);

// A loaded plug-in library. Moving keeps the one handle; destruction unloads it.
class TScreenReaderLibrary {
public:
    TScreenReaderLibrary() = default;
    ~TScreenReaderLibrary() { Unload(); }
    TScreenReaderLibrary(TScreenReaderLibrary&& Other) noexcept;
    TScreenReaderLibrary& operator=(TScreenReaderLibrary&& Other) noexcept;
    TScreenReaderLibrary(const TScreenReaderLibrary&) = delete;
    TScreenReaderLibrary& operator=(const TScreenReaderLibrary&) = delete;

    // Loads the file and looks its entry points up in their order; false (and nothing loaded)
    // when it cannot be loaded or an entry point is missing, with the reason in Error.
    bool Load(const std::string& FileName, std::string& Error);
    void Unload();
    bool Loaded() const { return FHandle != nullptr; }
    const std::string& FileName() const { return FFileName; }
    const TScreenReaderEntryPoints& Entry() const { return FEntry; }

private:
    void* FHandle = nullptr;
    std::string FFileName;
    TScreenReaderEntryPoints FEntry;
};

// Searches the folders in order: the next folder is searched only when the last file examined in
// the one before was not valid or it held none. Files are examined in name order; the valid ones
// are returned, the refused ones added to Rejected.
std::vector<std::string> FindScreenReaderFiles(const std::vector<std::string>& Folders,
                                               std::vector<TRejectedScreenReader>& Rejected);

// Whether the call runs on the thread that first asked (the user-interface thread).
bool OnScreenReaderMainThread();
// Marks the calling thread as the user-interface thread.
void SetScreenReaderMainThread();
// Runs Work on the user-interface thread, at once when already there, else queued to its event
// loop.
void RunOnScreenReaderMainThread(std::function<void()> Work);
// Runs Work on the user-interface thread once the event now being handled is done.
void QueueOnScreenReaderMainThread(std::function<void()> Work);

}  // namespace rtl
