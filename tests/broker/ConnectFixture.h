// A fixture for the server-list and sign-on appearance tests: a registry, a hosts file and a
// scratch folder of their own, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "broker/Rpcconf1.h"
#include "platform/registry/Registry.h"

namespace zelt::test {

// Keeps every file this process writes below a few bytes while it lives: writes fail.
class TFileSizeLimit {
public:
    TFileSizeLimit() {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit tight = FOld;
        tight.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

class ConnectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::filesystem::temp_directory_path() /
                 (std::string("zelt-connect-") + std::to_string(::getpid()) + "-" +
                  info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder / "etc");
        rtl::SetRegistryFolder((Folder / "registry").string());
        SetHostFileLocation((Folder / "etc").string());
    }
    void TearDown() override {
        SetHostFileLocation("");
        rtl::SetRegistryFolder("");
        std::filesystem::remove_all(Folder);
    }

    void WriteHostFile(const std::string& Text) {
        std::ofstream(Folder / "etc" / "hosts", std::ios::binary) << Text;
    }
    // Writes name = data values into a key of one of the two stores.
    static void WriteValues(rtl::HKEY Root, const std::string& Key,
                            std::initializer_list<std::pair<const char*, const char*>> Values) {
        rtl::TRegistry registry(Root);
        ASSERT_TRUE(registry.OpenKey("\\" + Key, true));
        for (const auto& [name, data] : Values) registry.WriteString(name, data);
        registry.CloseKey();
    }

    std::filesystem::path Folder;
};

}  // namespace zelt::test
