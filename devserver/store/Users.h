// The sign-on records of the store: users with their codes, divisions and contexts, hand-off
// tokens, and the checks that sign-on, the verify-code change and the signature check make.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/store/Codes.h"
#include "devserver/store/Store.h"

namespace devserver {

using Millis = std::int64_t;   // milliseconds since 1970 UTC

struct UserDivision {
    std::string Station{};
    bool IsDefault = false;
};

// A user as tests and fixtures written in code add one; the codes are hashed on the way in.
struct NewUser {
    std::int64_t Ien = 0;
    std::string Name{};
    std::string StandardName{};
    std::string Title{};
    std::string ServiceSection{};
    std::string Language{};
    int TimeoutSeconds = 300;
    std::string PersonId{};
    std::string AccessCode{};
    std::string VerifyCode{};
    std::string SignatureCode{};               // empty: none
    std::optional<Millis> VerifyExpiresAt{};   // nothing: the verify code does not expire
    bool Disabled = false;
    std::string LogonIdentity{};               // empty: none
    std::vector<std::string> Contexts{};       // application contexts already in the store
    std::vector<UserDivision> Divisions{};     // stations of divisions already in the store
    int HashIterations = CodeHashIterations;
};

void AddDivision(Store& store, std::int64_t ien, const std::string& name, const std::string& station);
// Adds the user in one transaction. Empty codes, an access code holding ";" or one that another
// user already has, and unknown stations are a std::invalid_argument; unknown contexts fail in
// the store (StoreError).
void AddUser(Store& store, const NewUser& user);

enum class CodeCheck {
    Invalid,         // no user has this pair of codes
    Disabled,        // the codes are right but the user may not sign on
    VerifyExpired,   // the codes are right but the verify code must be changed first
    Accepted,
};

struct SignOnCheck {
    CodeCheck Result = CodeCheck::Invalid;
    std::int64_t User = 0;   // set unless Invalid
};

// Every user's access code is tried, whether or not an earlier one matched, so the time taken
// does not tell how far down the list a user is.
SignOnCheck CheckAccessVerify(Store& store, std::string_view access, std::string_view verify,
                              Millis now);
// The user who has this logon identity and may sign on.
std::optional<std::int64_t> UserByLogonIdentity(Store& store, std::string_view identity);
// Notes the sign-on time and gives the one before it.
std::optional<Millis> RecordSignOn(Store& store, std::int64_t user, Millis now);

struct DivisionEntry {
    std::int64_t Ien = 0;
    std::string Name{};
    std::string Station{};
    bool IsDefault = false;
};

// The user's divisions by name.
std::vector<DivisionEntry> UserDivisions(Store& store, std::int64_t user);
// The station a sign-on starts in: the default division, else the only one, else empty.
std::string StartingDivision(Store& store, std::int64_t user);
bool UserHasStation(Store& store, std::int64_t user, std::string_view station);

struct UserInfo {
    std::int64_t Ien = 0;
    std::string Name{};
    std::string StandardName{};
    std::string Title{};
    std::string ServiceSection{};
    std::string Language{};
    int TimeoutSeconds = 0;
    std::string PersonId{};
};

std::optional<UserInfo> FindUserInfo(Store& store, std::int64_t user);

// Changes the user's verify code when the old one is right, the confirmation matches and the new
// code meets the rules; gives the reason for a refusal, nothing on success. The new code is hashed
// at the work factor of the one it replaces and no longer expires.
std::optional<std::string> ChangeVerifyCode(Store& store, std::int64_t user, std::string_view oldCode,
                                            std::string_view newCode, std::string_view confirmation);

// False also for a user without a signature code.
bool SignatureCodeMatches(Store& store, std::int64_t user, std::string_view code);

// A new single-use token for the user, good until now + lifetime; tokens found expired are
// deleted on the way.
std::string IssueToken(Store& store, std::int64_t user, const std::string& division, Millis now,
                       Millis lifetime);

struct TokenOwner {
    std::int64_t User = 0;
    std::string Division{};
};

// Uses the token up: its owner when it was issued, has not expired and the owner may still sign
// on; a token is never good twice.
std::optional<TokenOwner> RedeemToken(Store& store, std::string_view token, Millis now);

}  // namespace devserver
