// Runs an action when a scope ends, however it ends: the one place for a restore that would
// otherwise be written in a catch that rethrows and again after it.
#pragma once

#include <exception>
#include <utility>

namespace rtl {

template <typename F>
class TScopeExit {
public:
    explicit TScopeExit(F Action) : FAction(std::move(Action)), FUncaught(std::uncaught_exceptions()) {}
    // A restore that throws on the normal way out reports its error as it did when written
    // inline; while another error is already on its way out, that first error is the one kept.
    ~TScopeExit() noexcept(false) {
        if (!FActive) return;
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FAction();
            } catch (...) {
            }
        } else {
            FAction();
        }
    }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    // The scope keeps what it did: nothing is restored.
    void Release() { FActive = false; }

private:
    F FAction;
    int FUncaught;
    bool FActive = true;
};

template <typename F>
TScopeExit(F) -> TScopeExit<F>;

}  // namespace rtl
