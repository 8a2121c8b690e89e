// A function of a higher area that a lower one calls: the higher area fills it at start-up, and
// a call before that says plainly what is missing instead of doing nothing.
#pragma once

#include <string>
#include <utility>

#include "platform/rtl/Exceptions.h"

namespace zelt {

template <typename Signature>
class TSeam;

template <typename R, typename... Args>
class TSeam<R(Args...)> {
public:
    using TFunction = R (*)(Args...);
    // What is missing, as the error names it ("The report box").
    explicit constexpr TSeam(const char* What) : FWhat(What) {}
    void Set(TFunction Function) { FFunction = Function; }
    R operator()(Args... Arguments) const {
        if (!FFunction) throw rtl::Exception(std::string(FWhat) + " is not available.");
        return FFunction(std::forward<Args>(Arguments)...);
    }

private:
    const char* FWhat;
    TFunction FFunction = nullptr;
};

}  // namespace zelt
