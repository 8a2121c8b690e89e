/*
 * Order dialog makers sit in a function-local static map, built on first use, so registrations run
 * during static initialisation find it ready. An empty maker yields nullptr.
 */
#include "orders/uOrderDialogs.h"

#include <unordered_map>

namespace zelt {

namespace {

std::unordered_map<int, TOrderDialogMaker>& Table() {
    static std::unordered_map<int, TOrderDialogMaker> table;
    return table;
}

}  // namespace

void RegisterOrderDialog(int FormID, TOrderDialogMaker Make) { Table()[FormID] = Make; }

TfrmODBase* MakeOrderDialog(int FormID, rtl::TComponent* Owner) {
    auto found = Table().find(FormID);
    return found != Table().end() && found->second ? found->second(Owner) : nullptr;
}

}  // namespace zelt
