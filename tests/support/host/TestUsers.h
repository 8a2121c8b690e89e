// The plain user of the client tests that sign on to an empty store (Ada Moss, 42, codes
// "moss42;moss.verify42"), with cheap hashes so that the test signs on at once:
// #include "support/host/TestUsers.h".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "devserver/store/Users.h"

namespace zelt::test {

// The user may use the application contexts named, which must be in the store already.
inline devserver::NewUser MossUser(std::vector<std::string> Contexts) {
    devserver::NewUser user;
    user.Ien = 42;
    user.Name = "MOSS,ADA";
    user.StandardName = "ADA MOSS";
    user.AccessCode = "moss42";
    user.VerifyCode = "moss.verify42";
    user.Contexts = std::move(Contexts);
    user.HashIterations = 1000;
    return user;
}

}  // namespace zelt::test
