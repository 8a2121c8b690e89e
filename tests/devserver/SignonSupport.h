// Helpers of the sign-on tests: the client's scrambler with rows the test picks, a clock the test
// moves by hand, and users whose codes are hashed cheaply so that a test signs on at once.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "broker/HashPad.h"
#include "devserver/rpc/Areas.h"
#include "devserver/store/Users.h"

namespace devserver::test {

// As the client scrambles: row marks around the text substituted from row `from` to row `to`.
inline std::string Scramble(const std::string& text, int from = 4, int to = 13) {
    return static_cast<char>(from + 32) + zelt::SubstituteRows(text, zelt::CipherPad(), from, to) +
           static_cast<char>(to + 32);
}

class TestClock {
public:
    static constexpr Millis Start = 1'900'000'000'000;   // a Tuesday in 2030

    HostClock Function() {
        return [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(FNow.load())); };
    }
    Millis Now() const { return FNow.load(); }
    void Advance(Millis by) { FNow += by; }

private:
    std::atomic<Millis> FNow{Start};
};

inline constexpr int CheapIterations = 1000;

inline NewUser TestUser(std::int64_t ien, std::string access, std::string verify) {
    NewUser user;
    user.Ien = ien;
    user.Name = "USER,TEST" + std::to_string(ien);
    user.StandardName = "TEST" + std::to_string(ien) + " USER";
    user.AccessCode = std::move(access);
    user.VerifyCode = std::move(verify);
    user.HashIterations = CheapIterations;
    return user;
}

}  // namespace devserver::test
