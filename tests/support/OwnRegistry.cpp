// Linked into every test binary: a registry folder of the process's own, so that tests which
// store settings neither write the user's own file nor read what test processes running beside
// them left there. Whoever runs the tests may still name one in ZELT_REGISTRY_DIR.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TOwnRegistry {
    TOwnRegistry() {
        if (std::getenv("ZELT_REGISTRY_DIR")) return;
        char folder[] = "/tmp/zelt-test-registry-XXXXXX";
        if (!::mkdtemp(folder)) return;
        Folder = folder;
        Owner = ::getpid();
        ::setenv("ZELT_REGISTRY_DIR", folder, 1);
    }
    ~TOwnRegistry() {
        // a forked child that ends through exit() must leave its parent's folder alone
        if (Folder.empty() || ::getpid() != Owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    std::string Folder;
    pid_t Owner = 0;
};

TOwnRegistry gOwnRegistry;

}  // namespace
