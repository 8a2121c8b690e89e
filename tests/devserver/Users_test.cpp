// Sign-on records in the store: adding users, code checks, the verify-code change, divisions,
// signature codes and hand-off tokens.
#include "devserver/store/Users.h"

#include <gtest/gtest.h>

#include "SignonSupport.h"

namespace devserver {
namespace {

using test::TestUser;

// The time is handed to each call that depends on it, so expiry can be tested to the millisecond
// without waiting.
constexpr Millis Now = test::TestClock::Start;
constexpr Millis Minute = 60'000;

// Each test starts with a new store holding one context, two divisions and two users. User 10 has
// a signature code, a context and both divisions, with 200 as the default; user 11 has only the
// two sign-on codes. The context and the divisions must be there before the users, because AddUser
// throws when a user names one that does not exist.
class SignonRecords : public ::testing::Test {
protected:
    SignonRecords() {
        store.Execute("INSERT INTO app_context (name) VALUES (?1)", {"QB ZELT GUI CHART"});
        AddDivision(store, 1, "NORTH", "100");
        AddDivision(store, 2, "SOUTH", "200");
        NewUser physician = TestUser(10, "doc10", "doc.verify10");
        physician.SignatureCode = "sig10";
        physician.Contexts = {"QB ZELT GUI CHART"};
        physician.Divisions = {{"100", false}, {"200", true}};
        AddUser(store, physician);
        AddUser(store, TestUser(11, "nurse11", "nurse.verify11"));
    }

    Store store;
};

TEST_F(SignonRecords, AddUserRefusesWhatSignOnCouldNotTellApart) {
    // "DOC10" clashes with the fixture's "doc10" because codes are compared without regard to
    // case. The semicolon is refused because it separates access from verify code when the two are
    // sent as one string.
    struct { const char* what; NewUser user; } cases[] = {
        {"access code of another user", TestUser(20, "DOC10", "other.verify1")},
        {"separator in the access code", TestUser(21, "a;b", "other.verify1")},
        {"no access code", TestUser(22, "", "other.verify1")},
        {"no verify code", TestUser(23, "new23", "")},
    };
    for (const auto& c : cases)
        EXPECT_THROW(AddUser(store, c.user), std::invalid_argument) << c.what;
    NewUser unknownStation = TestUser(24, "new24", "other.verify1");
    unknownStation.Divisions = {{"999", true}};
    // An unknown station is an invalid argument, while two defaults and an unknown context, below,
    // come as a StoreError. Code that catches only one of the two types misses some refusals.
    EXPECT_THROW(AddUser(store, unknownStation), std::invalid_argument);
    NewUser twoDefaults = TestUser(25, "new25", "other.verify1");
    twoDefaults.Divisions = {{"100", true}, {"200", true}};
    EXPECT_THROW(AddUser(store, twoDefaults), StoreError);
    NewUser unknownContext = TestUser(26, "new26", "other.verify1");
    unknownContext.Contexts = {"QB NO SUCH MENU"};
    EXPECT_THROW(AddUser(store, unknownContext), StoreError);
    // every refused user was rolled back whole
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM user_account"), "2");
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM user_code"), "2");
}

TEST_F(SignonRecords, NoCodeIsKeptInTheClear) {
    std::string everything;
    for (const SqlRow& row : store.Query("SELECT * FROM user_code"))
        for (const auto& column : row) everything += column.value_or("") + "|";
    // With no rows read, the search below would find nothing and pass without having tested
    // anything.
    ASSERT_FALSE(everything.empty());
    // Both spellings are searched for, since a code may be folded to one case before it is stored.
    for (const char* code : {"doc10", "DOC10", "doc.verify10", "DOC.VERIFY10", "sig10", "SIG10"})
        EXPECT_EQ(everything.find(code), std::string::npos) << code;
}

// One sign-on attempt and what must come of it. The user is 0 when the codes are invalid; an
// expired or disabled user is still named.
struct CheckCase {
    const char* what;
    const char* access;
    const char* verify;
    CodeCheck result;
    std::int64_t user;
};

TEST_F(SignonRecords, AccessAndVerifyCodesMustBelongTogether) {
    NewUser expired = TestUser(12, "late12", "late.verify12");
    // Expiry counts from the very millisecond: a code that expires at Now is already refused, one
    // that expires at Now + 1 still works.
    expired.VerifyExpiresAt = Now;
    AddUser(store, expired);
    NewUser laterExpiry = TestUser(13, "soon13", "soon.verify13");
    laterExpiry.VerifyExpiresAt = Now + 1;
    AddUser(store, laterExpiry);
    NewUser disabled = TestUser(14, "gone14", "gone.verify14");
    disabled.Disabled = true;
    // Both disabled and expired, so the result shows which of the two is reported.
    disabled.VerifyExpiresAt = Now - Minute;
    AddUser(store, disabled);
    const CheckCase cases[] = {
        {"both right", "doc10", "doc.verify10", CodeCheck::Accepted, 10},
        {"typed in other case", "DOC10", "Doc.Verify10", CodeCheck::Accepted, 10},
        {"wrong verify", "doc10", "doc.verify11", CodeCheck::Invalid, 0},
        {"verify of another user", "doc10", "nurse.verify11", CodeCheck::Invalid, 0},
        {"unknown access", "doc11", "doc.verify10", CodeCheck::Invalid, 0},
        {"empty access", "", "doc.verify10", CodeCheck::Invalid, 0},
        {"empty verify", "doc10", "", CodeCheck::Invalid, 0},
        {"expires now", "late12", "late.verify12", CodeCheck::VerifyExpired, 12},
        {"expires a moment later", "soon13", "soon.verify13", CodeCheck::Accepted, 13},
        {"disabled wins over expired", "gone14", "gone.verify14", CodeCheck::Disabled, 14},
        {"disabled with a wrong code says nothing of it", "gone14", "wrong.1", CodeCheck::Invalid, 0},
    };
    for (const CheckCase& c : cases) {
        // The cases fix the order of the checks: the codes first, then disabled, then expired.
        // User 14 with a wrong verify code gets Invalid, so whether an account is disabled shows
        // only to someone who has both codes.
        SignOnCheck check = CheckAccessVerify(store, c.access, c.verify, Now);
        EXPECT_EQ(check.Result, c.result) << c.what;
        EXPECT_EQ(check.User, c.user) << c.what;
    }
}

// One attempted change and the exact sentence it must be refused with.
struct ChangeCase {
    const char* what;
    std::int64_t user;
    const char* oldCode;
    const char* newCode;
    const char* confirmation;
    const char* refusal;
};

TEST_F(SignonRecords, VerifyCodeChangeRefusesEachBrokenRule) {
    // Except for the wrong current code and the unknown user, each case has the right old code and
    // breaks one rule of the new one. "DOC.VERIFY10" counts as the current code because case is
    // ignored, "ab.1" has 4 characters and the long one 23.
    const ChangeCase cases[] = {
        {"wrong current code", 10, "doc.verify11", "fresh.code1", "fresh.code1",
         "The current verify code is not correct."},
        {"confirmation differs", 10, "doc.verify10", "fresh.code1", "fresh.code2",
         "The confirmation does not match the new verify code."},
        {"same as the current", 10, "doc.verify10", "DOC.VERIFY10", "DOC.VERIFY10",
         "The new verify code must differ from the current one."},
        {"too short", 10, "doc.verify10", "ab.1", "ab.1",
         "The new verify code must be 8 to 20 characters long."},
        {"too long", 10, "doc.verify10", "abcdefghijklmnopqrstu.1", "abcdefghijklmnopqrstu.1",
         "The new verify code must be 8 to 20 characters long."},
        {"letters only", 10, "doc.verify10", "abcdefghij", "abcdefghij",
         "The new verify code must contain letters and also digits or punctuation."},
        {"no such user", 99, "doc.verify10", "fresh.code1", "fresh.code1",
         "There is no sign-on record for this user."},
    };
    // The function returns no value when the change is made. value_or turns that into "", which
    // matches none of the sentences, so a change wrongly accepted fails here.
    for (const ChangeCase& c : cases)
        EXPECT_EQ(ChangeVerifyCode(store, c.user, c.oldCode, c.newCode, c.confirmation).value_or(""),
                  c.refusal)
            << c.what;
    // nothing was changed by any refusal
    EXPECT_EQ(CheckAccessVerify(store, "doc10", "doc.verify10", Now).Result, CodeCheck::Accepted);
}

TEST_F(SignonRecords, AVerifyCodeMayNotBeTheAccessCode) {
    // an access code long and mixed enough to pass the form rules
    AddUser(store, TestUser(15, "long.access15", "long.verify15"));
    // The new code and its confirmation differ only in case. Getting this refusal, not the one
    // about the confirmation, shows that they are compared without case too.
    EXPECT_EQ(ChangeVerifyCode(store, 15, "long.verify15", "LONG.ACCESS15", "long.access15").value_or(""),
              "The verify code may not be the same as the access code.");
}

TEST_F(SignonRecords, AChangedCodeReplacesTheOldAndNoLongerExpires) {
    NewUser expired = TestUser(12, "late12", "late.verify12");
    expired.VerifyExpiresAt = Now - Minute;
    AddUser(store, expired);
    // The code must really have expired beforehand, otherwise the test would not show that an
    // expired code can still be used to change itself.
    ASSERT_EQ(CheckAccessVerify(store, "late12", "late.verify12", Now).Result, CodeCheck::VerifyExpired);
    // No value means no refusal, so false stands for success here.
    EXPECT_FALSE(ChangeVerifyCode(store, 12, "late.verify12", "NEW.CODE12", "NEW.CODE12"));
    // Set in capitals and typed in small letters, and checked at the same Now that was past the
    // old expiry, so the change must also have cleared or moved that date.
    EXPECT_EQ(CheckAccessVerify(store, "late12", "new.code12", Now).Result, CodeCheck::Accepted);
    EXPECT_EQ(CheckAccessVerify(store, "late12", "late.verify12", Now).Result, CodeCheck::Invalid);
    // the new hash keeps the work factor of the one it replaced
    std::optional<std::string> stored =
        store.QueryValue("SELECT verify_hash FROM user_code WHERE user_ien = ?1", {12});
    ASSERT_TRUE(stored);
    // The iteration count is read back from the stored hash. Test users are made with a low count
    // to keep the tests fast, and a change must not switch to another one.
    EXPECT_EQ(HashIterations(*stored), test::CheapIterations);
    // a second change with the old code now fails: it is no longer the current one
    EXPECT_EQ(ChangeVerifyCode(store, 12, "late.verify12", "OTHER.CODE12", "OTHER.CODE12").value_or(""),
              "The current verify code is not correct.");
}

TEST_F(SignonRecords, SignatureCodeIsCheckedAgainstItsHash) {
    // Case is ignored here as well. An empty code, a user without a signature code and a user who
    // does not exist all give false, not an exception.
    struct { std::int64_t user; const char* code; bool valid; } cases[] = {
        {10, "sig10", true}, {10, "SIG10", true}, {10, "sig11", false},
        {10, "", false},     {11, "sig10", false},   // a user without a signature code
        {99, "sig10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignatureCodeMatches(store, c.user, c.code), c.valid) << c.user << " " << c.code;
}

TEST_F(SignonRecords, DivisionsAndTheOneASignOnStartsIn) {
    AddUser(store, [] {
        NewUser user = TestUser(16, "two16", "two.verify16");
        user.Divisions = {{"100", false}, {"200", false}};
        return user;
    }());
    AddUser(store, [] {
        NewUser user = TestUser(17, "one17", "one.verify17");
        user.Divisions = {{"200", false}};
        return user;
    }());
    // A default wins, otherwise a single division is taken, otherwise the answer is an empty
    // string. That string means both "no division" and "several to choose from", so a caller must
    // look at the list to tell which.
    struct { std::int64_t user; const char* station; } cases[] = {
        {10, "200"},   // the default
        {16, ""},      // two without a default: the user must choose
        {17, "200"},   // the only one
        {11, ""},      // none
    };
    for (const auto& c : cases) EXPECT_EQ(StartingDivision(store, c.user), c.station) << c.user;
    std::vector<DivisionEntry> divisions = UserDivisions(store, 10);
    ASSERT_EQ(divisions.size(), 2u);
    EXPECT_EQ(divisions[0].Name, "NORTH");
    EXPECT_FALSE(divisions[0].IsDefault);
    EXPECT_EQ(divisions[1].Station, "200");
    EXPECT_TRUE(divisions[1].IsDefault);
    EXPECT_TRUE(UserHasStation(store, 10, "100"));
    EXPECT_FALSE(UserHasStation(store, 17, "100"));
    // The empty string that stands for an undecided division must not pass as a station the user
    // has.
    EXPECT_FALSE(UserHasStation(store, 10, ""));
}

TEST_F(SignonRecords, SignOnTimesAreKeptFromOneToTheNext) {
    EXPECT_FALSE(RecordSignOn(store, 10, Now));
    // Each call returns the time stored by the one before and puts its own in its place. The third
    // therefore gives Now + Minute and not the first time, and a first sign-on has nothing to
    // return.
    EXPECT_EQ(RecordSignOn(store, 10, Now + Minute), Now);
    EXPECT_EQ(RecordSignOn(store, 10, Now + 2 * Minute), Now + Minute);
    EXPECT_FALSE(RecordSignOn(store, 11, Now));   // each user his own
}

TEST_F(SignonRecords, TokensAreSingleUseAndShortLived) {
    const std::string token = IssueToken(store, 10, "200", Now, Minute);
    // The table keeps a digest, so looking for the token itself finds no row.
    EXPECT_FALSE(store.QueryValue("SELECT 1 FROM handoff_token WHERE digest = ?1", {token}));
    // The last millisecond in which the token is good; one later, at Now + Minute, it has expired.
    std::optional<TokenOwner> owner = RedeemToken(store, token, Now + Minute - 1);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->User, 10);
    EXPECT_EQ(owner->Division, "200");
    // The time is the same as in the successful call, so only the earlier use can be the reason
    // for the refusal.
    EXPECT_FALSE(RedeemToken(store, token, Now + Minute - 1));   // used up

    const std::string late = IssueToken(store, 10, "", Now, Minute);
    EXPECT_FALSE(RedeemToken(store, late, Now + Minute));        // expired on the dot
    // At Now this token would still be within its minute. That it fails shows the late attempt
    // above removed it.
    EXPECT_FALSE(RedeemToken(store, late, Now));                 // and gone, not merely refused

    EXPECT_FALSE(RedeemToken(store, "", Now));
    // A scrambled pair of codes is well-formed input of another kind and must not be taken for a
    // token.
    EXPECT_FALSE(RedeemToken(store, test::Scramble("doc10;doc.verify10"), Now));
}

TEST_F(SignonRecords, ExpiredTokensAreClearedAndADisabledUsersTokensAreNoGood) {
    IssueToken(store, 10, "", Now, Minute);
    IssueToken(store, 11, "", Now, 2 * Minute);
    IssueToken(store, 10, "", Now + Minute, Minute);   // clears the first on the way
    // The first token ends at Now + Minute, just when the third is issued, and is removed. The
    // second and the third both end at Now + 2 * Minute and remain.
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM handoff_token"), "2");
    const std::string token = IssueToken(store, 11, "", Now + Minute, Minute);
    // The user is disabled after the token was issued, and the token is redeemed at its time of
    // issue. Neither age nor use can explain the refusal, so the flag has to be read when
    // redeeming.
    store.Execute("UPDATE user_code SET disabled = 1 WHERE user_ien = ?1", {11});
    EXPECT_FALSE(RedeemToken(store, token, Now + Minute));
}

TEST_F(SignonRecords, LogonIdentityFindsOnlyAUserWhoMaySignOn) {
    NewUser known = TestUser(18, "who18", "who.verify18");
    known.LogonIdentity = "S-1-22-1-1018";
    AddUser(store, known);
    NewUser gone = TestUser(19, "who19", "who.verify19");
    gone.LogonIdentity = "S-1-22-1-1019";
    gone.Disabled = true;
    AddUser(store, gone);
    EXPECT_EQ(UserByLogonIdentity(store, "S-1-22-1-1018"), 18);
    EXPECT_FALSE(UserByLogonIdentity(store, "S-1-22-1-1019"));
    // This is the beginning of both stored identities, so a search by prefix would find a user
    // here. Only the whole identity may match.
    EXPECT_FALSE(UserByLogonIdentity(store, "S-1-22-1-101"));
    EXPECT_FALSE(UserByLogonIdentity(store, ""));   // users without one have NULL, never ""
}

TEST_F(SignonRecords, UserInformationComesFromTheRecord) {
    // Each field gets a value of its own, so two columns read in the wrong order would show in the
    // checks below.
    NewUser full = TestUser(30, "info30", "info.verify30");
    full.Name = "ROWAN,ISLA";
    full.StandardName = "ISLA ROWAN";
    full.Title = "PHARMACIST";
    full.ServiceSection = "PHARMACY";
    full.Language = "ENGLISH";
    full.TimeoutSeconds = 450;
    full.PersonId = "P-30";
    AddUser(store, full);
    std::optional<UserInfo> info = FindUserInfo(store, 30);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Ien, 30);
    EXPECT_EQ(info->Name, "ROWAN,ISLA");
    EXPECT_EQ(info->StandardName, "ISLA ROWAN");
    EXPECT_EQ(info->Title, "PHARMACIST");
    EXPECT_EQ(info->ServiceSection, "PHARMACY");
    EXPECT_EQ(info->Language, "ENGLISH");
    EXPECT_EQ(info->TimeoutSeconds, 450);
    EXPECT_EQ(info->PersonId, "P-30");
    // An unknown user gives no value, not a record with empty fields.
    EXPECT_FALSE(FindUserInfo(store, 31));
}

}  // namespace
}  // namespace devserver
