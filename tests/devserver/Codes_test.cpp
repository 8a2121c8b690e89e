// Code hashes, hand-off tokens and the verify-code form rules.
#include "devserver/store/Codes.h"

#include <gtest/gtest.h>

#include <set>

#include "broker/HashPad.h"

namespace devserver {
namespace {

constexpr int Cheap = 1000;

TEST(CodeHash, MatchesOnlyItsCodeWithoutRegardToCase) {
    const std::string stored = HashCode("Maren.1201", Cheap);
    struct { const char* typed; bool matches; } cases[] = {
        {"Maren.1201", true},
        {"MAREN.1201", true},    // the client sends changed codes in capitals
        {"maren.1201", true},
        {"Maren.1202", false},
        {"Maren.1201 ", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeMatches(c.typed, stored), c.matches) << c.typed;
}

TEST(CodeHash, EachHashHasItsOwnSaltAndKeepsItsWorkFactor) {
    const std::string first = HashCode("ABC12345", Cheap);
    const std::string second = HashCode("ABC12345", Cheap);
    EXPECT_NE(first, second);
    EXPECT_TRUE(CodeMatches("abc12345", first));
    EXPECT_TRUE(CodeMatches("abc12345", second));
    EXPECT_EQ(first.find("ABC12345"), std::string::npos);
    // scheme, iterations, 16 bytes of salt and 32 of hash, in hex
    ASSERT_EQ(first.rfind("pbkdf2-sha256$1000$", 0), 0u) << first;
    EXPECT_EQ(first.size(), std::string("pbkdf2-sha256$1000$").size() + 32 + 1 + 64);
    EXPECT_EQ(HashIterations(first), Cheap);
    EXPECT_EQ(HashIterations(HashCode("x")), CodeHashIterations);
    EXPECT_THROW(HashCode("x", 0), std::invalid_argument);
}

TEST(CodeHash, AStoredTextThatIsNoHashMatchesNothing) {
    const std::string good = HashCode("ABC12345", Cheap);
    const std::string salt = good.substr(19, 32);
    const std::string hash = good.substr(19 + 33);
    const std::string cases[] = {
        "",
        "ABC12345",                                         // a code kept in the clear
        "pbkdf2-sha256$1000$" + salt,                       // no hash part
        "pbkdf2-sha1$1000$" + salt + "$" + hash,            // another scheme
        "pbkdf2-sha256$0$" + salt + "$" + hash,             // no work
        "pbkdf2-sha256$99999999$" + salt + "$" + hash,      // beyond what we would make
        "pbkdf2-sha256$1e3$" + salt + "$" + hash,
        "pbkdf2-sha256$1000$" + salt + "$" + hash.substr(2),
        "pbkdf2-sha256$1000$" + salt + "$" + hash + "$x",
        "pbkdf2-sha256$1000$" + salt + "$" + std::string(64, 'G'),
        "pbkdf2-sha256$1000$$" + hash,
    };
    for (const std::string& stored : cases) {
        EXPECT_FALSE(CodeMatches("ABC12345", stored)) << stored;
        EXPECT_FALSE(HashIterations(stored)) << stored;
    }
}

TEST(HandoffToken, IsLongRandomAndNeverReadsAsAScrambledText) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string token = NewToken();
        ASSERT_EQ(token.size(), 40u);
        for (char c : token) ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << token;
        // a scrambled text begins and ends with row marks of codes 32 to 51
        EXPECT_FALSE(zelt::Decrypt(token)) << token;
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(HandoffToken, DigestIsSha256InHex) {
    // the standard SHA-256 test vector
    EXPECT_EQ(TokenDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_NE(TokenDigest("abd"), TokenDigest("abc"));
}

struct FormCase {
    const char* code;
    const char* refusal;   // empty: the code passes
};

TEST(VerifyCodeForm, LengthAndMixOfCharacters) {
    const std::string length = "The new verify code must be 8 to 20 characters long.";
    const std::string mix = "The new verify code must contain letters and also digits or punctuation.";
    const FormCase cases[] = {
        {"abcdef1", length.c_str()},                  // 7
        {"abcdefg1", ""},                             // 8
        {"abcdefghijklmnopqrs1", ""},                 // 20
        {"abcdefghijklmnopqrst1", length.c_str()},    // 21
        {"", length.c_str()},
        {"abcdefgh", mix.c_str()},                    // letters only
        {"12345678", mix.c_str()},                    // digits only
        {"!#$%&*()", mix.c_str()},                    // punctuation only
        {"abcdefg.", ""},                             // punctuation will do for a digit
        {"abcd\xC3\xA9" "fg1", ""},                   // 8 characters in 9 bytes
        {"abcd\xC3\xA9" "f1", length.c_str()},        // 7 characters in 8 bytes
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84" "1234", mix.c_str()},   // no letter A to Z
    };
    for (const FormCase& c : cases) {
        std::optional<std::string> refusal = VerifyCodeFormRefusal(c.code);
        EXPECT_EQ(refusal.value_or(""), c.refusal) << c.code;
    }
}

TEST(VerifyCodeForm, HelpStatesTheRulesInForce) {
    std::string rules = VerifyCodeRulesText();
    EXPECT_NE(rules.find(std::to_string(VerifyCodeMinLength) + " to " + std::to_string(VerifyCodeMaxLength)),
              std::string::npos)
        << rules;
    EXPECT_NE(rules.find("access code"), std::string::npos) << rules;
}

}  // namespace
}  // namespace devserver
