// A fixture for the server-list and sign-on appearance tests: a registry, a hosts file and a
// scratch folder of their own, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "broker/Rpcconf1.h"
#include "platform/registry/Registry.h"

namespace zelt::test {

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
