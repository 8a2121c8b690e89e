// The fault table is shared by every connection thread.
#include "devserver/server/Fault.h"

#include <stdexcept>

namespace devserver {

namespace {

bool IsClear(const Fault& f) {
    return f.DelayMs <= 0 && f.U411Times <= 0 && f.SecuritySegment.empty() && !f.CloseBeforeReply &&
           !f.CloseMidReply && !f.OneByteAtATime && f.TrickleMs <= 0 && f.ErrorText.empty();
}

}  // namespace

void FaultTable::Set(const std::string& name, const Fault& fault) {
    if (fault.SecuritySegment.size() > 255)
        throw std::invalid_argument("a security segment holds at most 255 bytes");
    std::lock_guard lock(FMutex);
    if (IsClear(fault))
        FFaults.erase(name);
    else
        FFaults[name] = fault;
    FAny.store(!FFaults.empty(), std::memory_order_release);
}

void FaultTable::Clear(const std::string& name) {
    std::lock_guard lock(FMutex);
    FFaults.erase(name);
    FAny.store(!FFaults.empty(), std::memory_order_release);
}

void FaultTable::ClearAll() {
    std::lock_guard lock(FMutex);
    FFaults.clear();
    FAny.store(false, std::memory_order_release);
}

std::optional<FaultTable::ForCall> FaultTable::Take(const std::string& name) {
    if (!FAny.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(FMutex);
    auto it = FFaults.find(name);
    if (it == FFaults.end()) return std::nullopt;
    ForCall call{it->second, false};
    if (it->second.U411Times > 0) {
        call.IncompleteRead = true;
        --it->second.U411Times;
    }
    return call;
}

}  // namespace devserver
