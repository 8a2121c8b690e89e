// The shared pad: the built-in rows, the file that overrides them and the reverse substitution.
#include "broker/HashPad.h"

#include "broker/Hash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace zelt {
namespace {

// Tests the twenty-row substitution pad: what makes a pad valid, how it is read from a file, when
// the environment setting replaces the built-in rows, and how text is scrambled and restored with
// it. Pads are written to temporary files by the two helpers below and read back through the code
// under test. Tests that touch the setting use the PadVariable fixture, because the environment is
// shared by the whole process and must be put back afterwards.
std::string WritePadFile(const std::string& name, const std::string& content) {
    std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Puts the line end after the last row too; the case without a final one cuts it off again.
std::string JoinRows(const TCipherPad& pad, const char* eol) {
    std::string text;
    for (const std::string& row : pad) text += row + eol;
    return text;
}

// A valid pad that substitutes differently from the built-in one: row i turned i + 1 places to
// the left (turning every row alike would keep the same substitution).
TCipherPad RotatedPad() {
    TCipherPad pad = BuiltInCipherPad();
    for (size_t i = 0; i < pad.size(); ++i) {
        std::string& row = pad[i];
        // Row 0 moves its first character to the end, so "ABCD" would become "BCDA"; row 19 moves
        // twenty. The characters stay the same, which keeps each row a permutation of the first.
        row = row.substr(i + 1) + row.substr(0, i + 1);
    }
    return pad;
}

class PadVariable : public testing::Test {
protected:
    // Copies the value, since the pointer from getenv may not survive a later setenv.
    void SetUp() override {
        if (const char* old = std::getenv(CipherPadVariable)) FOld = old;
    }
    void TearDown() override {
        if (FOld)
            setenv(CipherPadVariable, FOld->c_str(), 1);
        else
            unsetenv(CipherPadVariable);
    }
    // No value means the variable was unset before the test, which differs from set but empty;
    // TearDown restores either state.
    std::optional<std::string> FOld;
};

TEST(CipherPad, BuiltInRowsArePermutationsOfOneSetWithoutCaret) {
    const TCipherPad& pad = BuiltInCipherPad();
    EXPECT_TRUE(IsValidCipherPad(pad));
    std::set<char> firstRow(pad[0].begin(), pad[0].end());
    // Equal sizes show that the first row repeats no character. The loop below then holds the
    // other rows to that same set.
    EXPECT_EQ(firstRow.size(), pad[0].size());
    EXPECT_EQ(firstRow.count('^'), 0u);
    for (const std::string& row : pad)
        EXPECT_EQ(std::set<char>(row.begin(), row.end()), firstRow) << row;
    // distinct rows, or some row pairs would leave texts unchanged
    EXPECT_EQ(std::set<std::string>(pad.begin(), pad.end()).size(), pad.size());
}

TEST(CipherPad, RefusesRowsThatAreNotPermutationsOfTheFirst) {
    struct Case {
        const char* why;
        int row;
        std::string text;
    };
    // Dropping the first character and adding another keeps the length right, so those cases can
    // fail only for the character added. The length cases change the length itself.
    const std::string first = BuiltInCipherPad()[0];
    const Case cases[] = {
        {"caret", 3, first.substr(1) + "^"},
        {"space", 5, first.substr(1) + " "},
        {"repeated character", 7, first.substr(1) + first[2]},
        {"one character short", 9, first.substr(1)},
        {"one character more", 11, first + "\x7f"},
        {"byte above ASCII", 13, first.substr(1) + "\xe9"},
        {"empty row", 19, ""},
        {"caret in the first row", 0, first.substr(1) + "^"},
        {"empty first row", 0, ""},
    };
    for (const Case& c : cases) {
        TCipherPad pad = BuiltInCipherPad();
        pad[static_cast<size_t>(c.row)] = c.text;
        EXPECT_FALSE(IsValidCipherPad(pad)) << c.why;
    }
}

TEST(CipherPad, ReadsTwentyLinesWithEitherLineEnd) {
    const TCipherPad rotated = RotatedPad();
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"lf.pad", JoinRows(rotated, "\n")},
        {"crlf.pad", JoinRows(rotated, "\r\n")},
        {"no-final-eol.pad", JoinRows(rotated, "\n").substr(0, JoinRows(rotated, "\n").size() - 1)},
    };
    for (const Case& c : cases) {
        std::optional<TCipherPad> pad = ReadCipherPad(WritePadFile(c.name, c.content));
        ASSERT_TRUE(pad.has_value()) << c.name;
        EXPECT_EQ(*pad, rotated) << c.name;
    }
}

TEST(CipherPad, RefusesFilesThatAreNotAPad) {
    const std::string rows = JoinRows(RotatedPad(), "\n");
    struct Case {
        const char* name;
        std::string content;
    };
    // For nineteen rows the search starts at size - 2, before the final newline, and so finds the
    // one that ends row nineteen. A single extra newline after the twentieth row already counts as
    // another line, although a missing final newline is accepted.
    const Case cases[] = {
        {"empty.pad", ""},
        {"nineteen.pad", rows.substr(0, rows.rfind('\n', rows.size() - 2) + 1)},
        {"twenty-one.pad", rows + RotatedPad()[0] + "\n"},
        {"blank-line-after.pad", rows + "\n"},
        {"caret.pad", "^" + rows.substr(1)},
        {"huge.pad", std::string(100000, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReadCipherPad(WritePadFile(c.name, c.content)).has_value()) << c.name;
    EXPECT_FALSE(ReadCipherPad(testing::TempDir() + "/no-such-dir/none.pad").has_value());
}

TEST_F(PadVariable, FileNamedByTheSettingReplacesTheBuiltInRows) {
    setenv(CipherPadVariable, WritePadFile("setting.pad", JoinRows(RotatedPad(), "\n")).c_str(), 1);
    EXPECT_EQ(CipherPad(), RotatedPad());
}

TEST_F(PadVariable, ScramblerAndItsReverseBothUseTheSetting) {
    setenv(CipherPadVariable, WritePadFile("both.pad", JoinRows(RotatedPad(), "\n")).c_str(), 1);
    const std::string code = "ACCESS99;VERIFY!";
    std::string scrambled = Encrypt(code, 3, 11);
    // The scrambled text has a row mark at either end, so the substituted text starts at index 1
    // and is as long as the code.
    EXPECT_EQ(scrambled.substr(1, code.size()), SubstituteRows(code, RotatedPad(), 3, 11));
    EXPECT_EQ(Decrypt(scrambled), code);
    EXPECT_NE(Decrypt(scrambled, BuiltInCipherPad()),
              code);  // a host on the other pad cannot read it
}

// Each state without a usable pad falls back quietly to the built-in rows: no variable, an empty
// value, a file of the wrong shape and a path that does not exist.
TEST_F(PadVariable, BuiltInRowsWhenTheSettingIsUnsetEmptyOrInvalid) {
    unsetenv(CipherPadVariable);
    EXPECT_EQ(CipherPad(), BuiltInCipherPad());
    setenv(CipherPadVariable, "", 1);
    EXPECT_EQ(CipherPad(), BuiltInCipherPad());
    setenv(CipherPadVariable, WritePadFile("bad.pad", "only one line\n").c_str(), 1);
    EXPECT_EQ(CipherPad(), BuiltInCipherPad());
    setenv(CipherPadVariable, (testing::TempDir() + "/missing.pad").c_str(), 1);
    EXPECT_EQ(CipherPad(), BuiltInCipherPad());
}

TEST(CipherPad, SubstitutesByPositionAndKeepsOtherCharacters) {
    const TCipherPad& pad = BuiltInCipherPad();
    // A character is found by its position in row 2 and replaced by the one at that position in
    // row 7. The space, the caret and the two bytes of the UTF-8 letter are in no row and pass
    // unchanged.
    std::string text = {pad[2][0], pad[2][40], ' ', pad[2][92], '\xc3', '\xa9', '^'};
    std::string want = {pad[7][0], pad[7][40], ' ', pad[7][92], '\xc3', '\xa9', '^'};
    EXPECT_EQ(SubstituteRows(text, pad, 2, 7), want);
    // Swapping the two rows undoes the substitution, which is what Decrypt relies on.
    EXPECT_EQ(SubstituteRows(want, pad, 7, 2), text);
}

TEST(CipherPad, DecryptReadsTheRowMarksAtBothEnds) {
    const TCipherPad& pad = BuiltInCipherPad();
    std::string plain = "ACCESS;verify 12!";
    // A row mark is the row number plus 32: row 4 gives code 36 and row 17 gives code 49, both
    // printable.
    std::string scrambled =
        std::string(1, char(4 + 32)) + SubstituteRows(plain, pad, 4, 17) + char(17 + 32);
    EXPECT_EQ(Decrypt(scrambled, pad), plain);
    EXPECT_EQ(Decrypt(std::string(" \x21"), pad), "");  // empty text, rows 0 and 1
}

TEST(CipherPad, DecryptRefusesTextsTheScramblerCannotMake) {
    // Refused are texts too short for two marks, marks below 32 or above 51 (0x34 is 52, row 20),
    // and equal marks as in "!abc!". Refusal is an empty optional, distinct from the empty string
    // that two valid marks alone give.
    const char* cases[] = {"",
                           " ",
                           "\x1f"
                           "abc"
                           "\x21",
                           " abc\x34",
                           "\x34"
                           "abc ",
                           "!abc!",
                           "\x7f\x7f"};
    for (const char* text : cases)
        EXPECT_FALSE(Decrypt(text, BuiltInCipherPad()).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace zelt
