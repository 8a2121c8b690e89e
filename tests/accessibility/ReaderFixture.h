// The tests' screen-reader plug-in: copies of it in folders of the test's own, its recording, and
// a framework state linked to it.
#pragma once

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

inline const std::string kPlugins = ZELT_TEST_PLUGIN_FOLDER;

// The test's side of one copy of the recording plug-in.
struct TFakeReader {
    void* Handle = nullptr;
    const char* (*Log)() = nullptr;
    void (*ClearLog)() = nullptr;
    void (*SetRunning)(int32_t) = nullptr;
    void (*SetInitializeResult)(int32_t) = nullptr;
    void (*Request)(ZsrWindow, int32_t) = nullptr;
    void (*RequestFromThread)(ZsrWindow, int32_t) = nullptr;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Log());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

template <typename T>
inline void Bind(void* handle, const char* name, T& entry) {
    entry = reinterpret_cast<T>(dlsym(handle, name));
    ASSERT_NE(entry, nullptr) << name;
}

class RouterTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetAccessibilitySystem(nullptr);
        for (TFakeReader& fake : FFakes)
            if (fake.Handle) dlclose(fake.Handle);
        std::error_code ec;
        std::filesystem::permissions(FRoot, std::filesystem::perms::owner_all, ec);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(FRoot, ec))
            if (entry.is_directory()) std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
        // the folder goes with the fixture, now that every folder in it may be entered
    }

    std::string Folder(const std::string& Name) {
        const std::string folder = FRoot + "/" + Name;
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0755);
        return folder;
    }

    // Copies a plug-in of the tests into a folder under a name, with a mode.
    std::string AddPlugin(const std::string& FolderName, const std::string& FileName,
                          const std::string& Source = "FakeScreenReader.SR3", mode_t Mode = 0644) {
        const std::string target = Folder(FolderName) + "/" + FileName;
        std::filesystem::copy_file(kPlugins + "/" + Source, target, std::filesystem::copy_options::overwrite_existing);
        chmod(target.c_str(), Mode);
        return target;
    }

    // Opens the same loaded copy as the program (or keeps it loaded for the test).
    TFakeReader& Fake(const std::string& FileName) {
        TFakeReader fake;
        fake.Handle = dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(fake.Handle, nullptr) << dlerror();
        if (fake.Handle) {
            Bind(fake.Handle, "FakeLog", fake.Log);
            Bind(fake.Handle, "FakeClearLog", fake.ClearLog);
            Bind(fake.Handle, "FakeSetRunning", fake.SetRunning);
            Bind(fake.Handle, "FakeSetInitializeResult", fake.SetInitializeResult);
            Bind(fake.Handle, "FakeRequest", fake.Request);
            Bind(fake.Handle, "FakeRequestFromThread", fake.RequestFromThread);
        }
        FFakes.push_back(fake);
        return FFakes.back();
    }

    TQZ508AccessibilitySystem& MakeSystem(std::vector<std::string> Folders, bool RunningAtStart = true,
                                          const std::string& ProgramFile = "/opt/ostrel/zelt") {
        TScreenReaderSettings settings;
        settings.Folders = std::move(Folders);
        settings.ProgramFileName = ProgramFile;
        settings.DesignerProgramName = "designer";
        auto system = std::make_unique<TQZ508AccessibilitySystem>(
            settings, [this] { return FRunningNow; }, [RunningAtStart] { return RunningAtStart; });
        TQZ508AccessibilitySystem& result = *system;
        SetAccessibilitySystem(std::move(system));
        return result;
    }

    // A system linked to a fresh recording plug-in, initialised, its log cleared.
    TMasterScreenReader& LinkedRouter(TFakeReader*& FakeOut) {
        const std::string file = AddPlugin("common", "reader.SR3");
        FakeOut = &Fake(file);
        TQZ508AccessibilitySystem& system = MakeSystem({Folder("common")});
        system.ApplicationInitialized();
        EXPECT_TRUE(system.ScreenReaderSystemActive());
        auto* master = dynamic_cast<TMasterScreenReader*>(system.GetScreenReader());
        EXPECT_NE(master, nullptr);
        FakeOut->ClearLog();
        return *master;
    }

    TScratchFolder FScratch{"zelt-reader"};
    std::string FRoot = FScratch.String();
    std::deque<TFakeReader> FFakes;
    bool FRunningNow = false;
};

}  // namespace zelt::test
