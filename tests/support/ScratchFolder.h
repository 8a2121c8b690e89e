// A folder of a test's own under the system's temporary folder, made empty and removed with all
// it holds when the test is done: #include "support/ScratchFolder.h".
#pragma once

#include <filesystem>
#include <string>

namespace zelt::test {

class TScratchFolder {
public:
    // Stem names the folder for whoever looks in /tmp ("zelt-frame" -> /tmp/zelt-frame-XXXXXX).
    explicit TScratchFolder(const std::string& Stem = "zelt-test");
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::string String() const { return FPath.string(); }
    // A path inside the folder.
    std::filesystem::path operator/(const std::string& Name) const { return FPath / Name; }

private:
    std::filesystem::path FPath;
};

}  // namespace zelt::test
