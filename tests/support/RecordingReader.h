// The accessibility tests' recording screen reader, linked as the program links its reader: a
// copy in a folder of the test's own, the accessibility system started over it, and what it was
// asked to speak. #include "support/RecordingReader.h"; the binary passes the plug-in's path
// (ZELT_TEST_READER_PLUGIN, the FakeScreenReader target's file).
#pragma once

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "accessibility/QZ508AccessibilityRouter.h"

namespace zelt::test {

class TRecordingReader {
public:
    // Stem names the folder for whoever looks in /tmp ("zelt-orders-reader").
    TRecordingReader(const std::string& Stem, const std::string& Plugin) {
        std::string pattern = "/tmp/" + Stem + "-XXXXXX";
        FRoot = mkdtemp(pattern.data()) ? pattern : "";
        const std::string folder = FRoot + "/common";
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0755);
        const std::string plugin = folder + "/reader.SR3";
        std::filesystem::copy_file(Plugin, plugin);
        chmod(plugin.c_str(), 0644);
        TScreenReaderSettings settings;
        settings.Folders = {folder};
        settings.ProgramFileName = "/opt/ostrel/zelt";
        settings.DesignerProgramName = "designer";
        auto system = std::make_unique<TQZ508AccessibilitySystem>(settings, [] { return true; }, [] { return true; });
        TQZ508AccessibilitySystem& made = *system;
        SetAccessibilitySystem(std::move(system));
        made.ApplicationInitialized();
        // the same loaded copy as the system's, for its recording
        FHandle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (FHandle) {
            FLog = reinterpret_cast<const char* (*)()>(dlsym(FHandle, "FakeLog"));
            FClearLog = reinterpret_cast<void (*)()>(dlsym(FHandle, "FakeClearLog"));
        }
    }
    ~TRecordingReader() {
        SetAccessibilitySystem(nullptr);
        if (FHandle) dlclose(FHandle);
        std::error_code ignored;
        std::filesystem::remove_all(FRoot, ignored);
    }
    TRecordingReader(const TRecordingReader&) = delete;
    TRecordingReader& operator=(const TRecordingReader&) = delete;

    // Whether the recording can be read.
    bool Recording() const { return FLog != nullptr; }
    void ClearLog() {
        if (FClearLog) FClearLog();
    }
    // What the reader was asked to speak, in order.
    std::vector<std::string> Spoken() const {
        std::vector<std::string> spoken;
        std::istringstream in(FLog ? FLog() : "");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("SpeakText ", 0) == 0) spoken.push_back(line.substr(10));
        return spoken;
    }

private:
    std::string FRoot;
    void* FHandle = nullptr;
    const char* (*FLog)() = nullptr;
    void (*FClearLog)() = nullptr;
};

}  // namespace zelt::test
