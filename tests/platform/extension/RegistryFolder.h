// A settings folder of the test's own, so registrations never touch the user's.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/Registry.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

class TRegistryFolder {
public:
    TRegistryFolder() : FFolderPath(FScratch.String()) { rtl::SetRegistryFolder(FFolderPath); }
    const std::string& Folder() const { return FFolderPath; }

private:
    TScratchFolder FScratch{"zelt-registry"};
    std::string FFolderPath;
};

inline constexpr const char* SampleClassID = "{B185B4D3-0CB7-45C2-BB38-2A593C5EE27D}";
inline constexpr const char* NoExtensionClassID = "{81F7DC39-EF12-495F-9E7D-FEEA7AC3F1C3}";

}  // namespace zelt::test
