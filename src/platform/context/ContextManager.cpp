// Context items and the choice of manager.
#include "platform/context/ContextManager.h"

#include "platform/rtl/SysUtils.h"

namespace rtl {

int TContextItemCollection::Find(const std::string& ItemName) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (SameText(FItems[i].first, ItemName)) return static_cast<int>(i);
    return -1;
}

std::string TContextItemCollection::ValueOf(const std::string& ItemName) const {
    int at = Find(ItemName);
    return at < 0 ? std::string() : FItems[static_cast<size_t>(at)].second;
}

void TContextItemCollection::SetValue(const std::string& ItemName, const std::string& ItemValue) {
    int at = Find(ItemName);
    if (at < 0)
        FItems.emplace_back(ItemName, ItemValue);
    else
        FItems[static_cast<size_t>(at)].second = ItemValue;
}

namespace {

TContextManagerFactory& Factory() {
    static TContextManagerFactory factory = nullptr;
    return factory;
}

}  // namespace

std::unique_ptr<IContextManager> NewContextManager() {
    if (Factory()) return Factory()();
    return std::make_unique<TNullContextManager>();
}

void SetContextManagerFactory(TContextManagerFactory Factory_) { Factory() = Factory_; }

}  // namespace rtl
