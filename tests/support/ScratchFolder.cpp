#include "support/ScratchFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace zelt::test {

TScratchFolder::TScratchFolder(const std::string& Stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (Stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder in " + pattern);
    FPath = pattern;
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

}  // namespace zelt::test
