// The sign-on scrambler: its length, its row marks and the reverse the host applies.
#include "broker/Hash.h"

#include <gtest/gtest.h>

#include <set>

#include "broker/HashPad.h"
#include "platform/rtl/Exceptions.h"

namespace zelt {
namespace {

// Tests the scrambler from the caller's side: Encrypt adds a row mark before and after the
// substituted text, and Decrypt uses those marks to restore it. Rows are either picked by Encrypt,
// so checks run on ranges and round trips, or given, so the exact output can be compared.
TEST(Encrypt, FiveCharacterCodeBecomesSevenWithTwoDifferentRowMarks) {
    std::set<std::pair<int, int>> rowPairs;
    for (int i = 0; i < 200; ++i) {
        std::string scrambled = Encrypt("ab1;Z");
        ASSERT_EQ(scrambled.size(), 7u);
        int first = static_cast<unsigned char>(scrambled.front());
        int last = static_cast<unsigned char>(scrambled.back());
        EXPECT_NE(first, last);
        EXPECT_GE(first, 32);
        // Twenty rows plus the offset of 32 give marks from 32 to 51.
        EXPECT_LE(first, 51);
        EXPECT_GE(last, 32);
        EXPECT_LE(last, 51);
        rowPairs.insert({first, last});
    }
    // calls made in quick succession must not all pick the same rows
    EXPECT_GT(rowPairs.size(), 1u);
}

TEST(Encrypt, DecryptGivesBackTheText) {
    // Includes characters the pad does not hold, such as the space, the caret and UTF-8 bytes,
    // which must survive unchanged.
    const std::string texts[] = {"",
                                 "A",
                                 "PROV123;VERIFY!99",
                                 "QB ZELT GUI CHART",
                                 "-35^phrase",
                                 "caf\xc3\xa9 ~`|\\\"'",
                                 std::string(300, 'x')};
    for (const std::string& text : texts) {
        std::string scrambled = Encrypt(text);
        EXPECT_EQ(scrambled.size(), text.size() + 2);
        EXPECT_EQ(Decrypt(scrambled), text) << text;
    }
}

TEST(Encrypt, GivenRowsSubstituteFromTheFirstIntoTheSecond) {
    const TCipherPad& pad = BuiltInCipherPad();
    std::string text = {pad[0][5], pad[0][6], '^', pad[0][90]};
    std::string want = {char(32), pad[19][5], pad[19][6], '^', pad[19][90], char(19 + 32)};
    EXPECT_EQ(Encrypt(text, 0, 19), want);
}

TEST(Encrypt, RefusesRowsOutOfRangeOrEqual) {
    // Rows run from 0 to 19, so -1 and 20 are just outside on either side. Equal rows would leave
    // the text readable.
    const std::pair<int, int> cases[] = {{-1, 3}, {3, 20}, {20, 0}, {6, 6}};
    for (auto [from, to] : cases)
        EXPECT_THROW(Encrypt("x", from, to), rtl::EInvalidOperation) << from << "," << to;
}

}  // namespace
}  // namespace zelt
