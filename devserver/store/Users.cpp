// Sign-on records: every statement binds its values; codes are compared only through their hashes.
#include "devserver/store/Users.h"

#include <stdexcept>

namespace devserver {

namespace {

// A NULL column becomes 0, so callers that must tell NULL from zero use ToMillis instead. Text
// that does not begin with a number makes std::stoll throw.
std::int64_t ToInt(const std::optional<std::string>& text) { return text ? std::stoll(*text) : 0; }

// Keeps NULL apart from a number: an expiry of NULL means the code does not expire, while an
// expiry of 0 would lie in the past for every present-day clock.
std::optional<Millis> ToMillis(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::stoll(*text);
}

// Stores an empty text as NULL, so a user without a logon identity has no value there rather than
// an empty one.
SqlValue OptionalText(const std::string& text) {
    if (text.empty()) return nullptr;
    return text;
}

}  // namespace

void AddDivision(Store& store, std::int64_t ien, const std::string& name, const std::string& station) {
    store.Execute("INSERT INTO division (ien, name, station) VALUES (?1, ?2, ?3)", {ien, name, station});
}

// The account row, the code row, the contexts and the divisions are written together or not at
// all: any exception thrown after the transaction opens leaves through its destructor, which rolls
// back.
void AddUser(Store& store, const NewUser& user) {
    if (user.AccessCode.empty() || user.VerifyCode.empty())
        throw std::invalid_argument("a user needs an access code and a verify code");
    // sign-on sends "access;verify", so an access code cannot hold the separator
    if (user.AccessCode.find(';') != std::string::npos)
        throw std::invalid_argument("an access code may not contain \";\"");
    // Opened before the access codes are compared, so no other thread using this store can add the
    // same code between the check and the insert.
    Store::Transaction transaction(store);
    // Codes can only be compared through CodeMatches, one stored hash at a time, so uniqueness is
    // checked here by trying every row. The cost of adding a user grows with the number of users.
    for (const SqlRow& row : store.Query("SELECT access_hash FROM user_code"))
        if (row[0] && CodeMatches(user.AccessCode, *row[0]))
            throw std::invalid_argument("another user already has this access code");
    store.Execute(
        "INSERT INTO user_account (ien, name, standard_name, title, service_section, language,"
        " timeout_seconds, person_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        {user.Ien, user.Name, user.StandardName, user.Title, user.ServiceSection, user.Language,
         static_cast<std::int64_t>(user.TimeoutSeconds), user.PersonId});
    // Stays NULL when no signature code is given. SignatureCodeMatches then finds nothing stored
    // and refuses every code.
    SqlValue signature = nullptr;
    if (!user.SignatureCode.empty()) signature = HashCode(user.SignatureCode, user.HashIterations);
    SqlValue expires = nullptr;
    if (user.VerifyExpiresAt) expires = *user.VerifyExpiresAt;
    store.Execute(
        "INSERT INTO user_code (user_ien, access_hash, verify_hash, signature_hash,"
        " verify_expires_at, disabled, logon_identity) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {user.Ien, HashCode(user.AccessCode, user.HashIterations),
         HashCode(user.VerifyCode, user.HashIterations), signature, expires,
         static_cast<std::int64_t>(user.Disabled ? 1 : 0), OptionalText(user.LogonIdentity)});
    for (const std::string& context : user.Contexts)
        store.Execute("INSERT INTO user_context (user_ien, context) VALUES (?1, ?2)", {user.Ien, context});
    // Divisions are given by station but linked by ien, so each station is looked up first. An
    // unknown one throws, and the rows already inserted for this user are rolled back.
    for (const UserDivision& division : user.Divisions) {
        std::optional<std::string> ien =
            store.QueryValue("SELECT ien FROM division WHERE station = ?1", {division.Station});
        if (!ien) throw std::invalid_argument("no division has the station \"" + division.Station + "\"");
        store.Execute("INSERT INTO user_division (user_ien, division_ien, is_default) VALUES (?1, ?2, ?3)",
                      {user.Ien, std::stoll(*ien), static_cast<std::int64_t>(division.IsDefault ? 1 : 0)});
    }
    transaction.Commit();
}

SignOnCheck CheckAccessVerify(Store& store, std::string_view access, std::string_view verify,
                              Millis now) {
    // The default SignOnCheck is Invalid with user 0, the same answer a wrong code gets.
    if (access.empty() || verify.empty()) return {};
    std::vector<SqlRow> rows = store.Query(
        "SELECT user_ien, access_hash, verify_hash, verify_expires_at, disabled FROM user_code"
        " ORDER BY user_ien");
    // Points into rows, which must therefore stay alive and unchanged until the last use of found.
    const SqlRow* found = nullptr;
    for (const SqlRow& row : rows) {
        // The match is computed before found is looked at. Testing found first would skip the hash
        // work for the rows after a match.
        bool matches = row[1] && CodeMatches(access, *row[1]);
        if (matches && !found) found = &row;
    }
    // An unknown access code, a missing verify hash and a wrong verify code all give the same
    // Invalid result, so the caller cannot tell which half was wrong.
    if (!found || !(*found)[2] || !CodeMatches(verify, *(*found)[2])) return {};
    SignOnCheck check{CodeCheck::Accepted, ToInt((*found)[0])};
    std::optional<Millis> expires = ToMillis((*found)[3]);
    // Columns arrive as text, hence the comparison with "1". Disabled is tested before expiry, so
    // a disabled user whose verify code has also expired is reported as Disabled.
    if ((*found)[4] == std::optional<std::string>("1"))
        check.Result = CodeCheck::Disabled;
    else if (expires && *expires <= now)
        check.Result = CodeCheck::VerifyExpired;
    return check;
}

// A disabled user is filtered out by the statement, so the caller gets nothing both for an unknown
// identity and for a user who may not sign on.
std::optional<std::int64_t> UserByLogonIdentity(Store& store, std::string_view identity) {
    if (identity.empty()) return std::nullopt;
    std::optional<std::string> user = store.QueryValue(
        "SELECT user_ien FROM user_code WHERE logon_identity = ?1 AND disabled = 0",
        {std::string(identity)});
    if (!user) return std::nullopt;
    return std::stoll(*user);
}

// The old time is read before the update overwrites it, and both run in one transaction so that no
// other thread's sign-on falls between them. The result is nothing for a first sign-on as well as
// for a user without a code row.
std::optional<Millis> RecordSignOn(Store& store, std::int64_t user, Millis now) {
    Store::Transaction transaction(store);
    std::vector<SqlRow> rows =
        store.Query("SELECT last_sign_on FROM user_code WHERE user_ien = ?1", {user});
    store.Execute("UPDATE user_code SET last_sign_on = ?2 WHERE user_ien = ?1", {user, now});
    transaction.Commit();
    if (rows.empty()) return std::nullopt;
    return ToMillis(rows[0][0]);
}

std::vector<DivisionEntry> UserDivisions(Store& store, std::int64_t user) {
    std::vector<DivisionEntry> divisions;
    for (const SqlRow& row : store.Query(
             "SELECT d.ien, d.name, d.station, u.is_default FROM user_division u"
             " JOIN division d ON d.ien = u.division_ien WHERE u.user_ien = ?1"
             " ORDER BY d.name, d.station",
             {user}))
        divisions.push_back({ToInt(row[0]), row[1].value_or(""), row[2].value_or(""),
                             row[3] == std::optional<std::string>("1")});
    return divisions;
}

// Several divisions with no default give an empty text, which leaves the choice to the caller.
// Should more than one be marked default, the first by name is taken.
std::string StartingDivision(Store& store, std::int64_t user) {
    std::vector<DivisionEntry> divisions = UserDivisions(store, user);
    for (const DivisionEntry& division : divisions)
        if (division.IsDefault) return division.Station;
    return divisions.size() == 1 ? divisions[0].Station : std::string();
}

// Selects a constant, so the value is present exactly when the user is linked to a division with
// this station.
bool UserHasStation(Store& store, std::int64_t user, std::string_view station) {
    if (station.empty()) return false;
    return store
        .QueryValue("SELECT 1 FROM user_division u JOIN division d ON d.ien = u.division_ien"
                    " WHERE u.user_ien = ?1 AND d.station = ?2",
                    {user, std::string(station)})
        .has_value();
}

// NULL texts come back empty and a NULL timeout as 0; only a missing account row gives nothing.
std::optional<UserInfo> FindUserInfo(Store& store, std::int64_t user) {
    std::vector<SqlRow> rows = store.Query(
        "SELECT ien, name, standard_name, title, service_section, language, timeout_seconds,"
        " person_id FROM user_account WHERE ien = ?1",
        {user});
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows[0];
    return UserInfo{ToInt(row[0]),          row[1].value_or(""), row[2].value_or(""),
                    row[3].value_or(""),    row[4].value_or(""), row[5].value_or(""),
                    static_cast<int>(ToInt(row[6])), row[7].value_or("")};
}

// The current code is checked before anything is said about the new one, so the later refusals
// reach only someone who knows it.
std::optional<std::string> ChangeVerifyCode(Store& store, std::int64_t user, std::string_view oldCode,
                                            std::string_view newCode, std::string_view confirmation) {
    std::vector<SqlRow> rows =
        store.Query("SELECT verify_hash, access_hash FROM user_code WHERE user_ien = ?1", {user});
    if (rows.empty() || !rows[0][0] || !rows[0][1])
        return std::string("There is no sign-on record for this user.");
    const std::string currentHash = *rows[0][0];
    const std::string accessHash = *rows[0][1];
    if (!CodeMatches(oldCode, currentHash)) return std::string("The current verify code is not correct.");
    // The comparisons use the normalized form, so two spellings that normalize alike count as the
    // same code.
    const std::string normalizedNew = NormalizedCode(newCode);
    if (normalizedNew != NormalizedCode(confirmation))
        return std::string("The confirmation does not match the new verify code.");
    if (normalizedNew == NormalizedCode(oldCode))
        return std::string("The new verify code must differ from the current one.");
    if (std::optional<std::string> refusal = VerifyCodeFormRefusal(newCode)) return refusal;
    if (CodeMatches(newCode, accessHash))
        return std::string("The verify code may not be the same as the access code.");
    // The work factor is read from the hash being replaced; CodeHashIterations is used when none
    // can be read from it.
    std::string newHash = HashCode(newCode, HashIterations(currentHash).value_or(CodeHashIterations));
    // only over the hash that was checked: a change made meanwhile on another connection wins
    int changed = store.Execute(
        "UPDATE user_code SET verify_hash = ?3, verify_expires_at = NULL"
        " WHERE user_ien = ?1 AND verify_hash = ?2",
        {user, currentHash, newHash});
    // No row changes when the stored hash is no longer the one read above, so a lost race is
    // reported instead of overwriting the other change.
    if (changed != 1) return std::string("The verify code was changed meanwhile. Sign on again.");
    return std::nullopt;
}

bool SignatureCodeMatches(Store& store, std::int64_t user, std::string_view code) {
    if (code.empty()) return false;
    std::optional<std::string> stored =
        store.QueryValue("SELECT signature_hash FROM user_code WHERE user_ien = ?1", {user});
    return stored && CodeMatches(code, *stored);
}

// Only the digest is stored, so the returned text cannot be read back from the table. With now
// 1000 and lifetime 500 the row holds 1500, and RedeemToken accepts it up to 1499.
std::string IssueToken(Store& store, std::int64_t user, const std::string& division, Millis now,
                       Millis lifetime) {
    store.Execute("DELETE FROM handoff_token WHERE expires_at <= ?1", {now});
    std::string token = NewToken();
    store.Execute("INSERT INTO handoff_token (digest, user_ien, division, expires_at) VALUES (?1, ?2, ?3, ?4)",
                  {TokenDigest(token), user, division, now + lifetime});
    return token;
}

std::optional<TokenOwner> RedeemToken(Store& store, std::string_view token, Millis now) {
    if (token.empty()) return std::nullopt;
    // one statement takes the token away, so two connections cannot both use it
    std::vector<SqlRow> rows = store.Query(
        "DELETE FROM handoff_token WHERE digest = ?1 RETURNING user_ien, division, expires_at",
        {TokenDigest(token)});
    // Sweeps out other expired tokens. The row just redeemed is already gone, so its own expiry
    // has to be tested from the returned columns.
    store.Execute("DELETE FROM handoff_token WHERE expires_at <= ?1", {now});
    if (rows.empty() || ToInt(rows[0][2]) <= now) return std::nullopt;
    std::int64_t user = ToInt(rows[0][0]);
    // The user may have been disabled after the token was issued, so this is asked again now. A
    // token refused here is spent all the same.
    if (!store.QueryValue("SELECT 1 FROM user_code WHERE user_ien = ?1 AND disabled = 0", {user}))
        return std::nullopt;
    return TokenOwner{user, rows[0][1].value_or("")};
}

}  // namespace devserver
