#include "surgery/rSurgery.h"

#include <optional>

#include "broker/QBNet.h"

namespace zelt {

namespace {
std::optional<bool> uShowSurgery;
}

bool ShowSurgeryTab() {
    if (!uShowSurgery) uShowSurgery = sCallV("QBWXV SHOW SURG TAB", {}) == "1";
    return *uShowSurgery;
}

void ResetShowSurgeryTab() { uShowSurgery.reset(); }

}  // namespace zelt
