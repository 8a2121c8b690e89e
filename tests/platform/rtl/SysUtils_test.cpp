/*
 * Pins down the behaviour of the rtl routines for numbers, text, file names and the environment,
 * mostly by running tables of inputs against exact expected results. The conversion tests pair a
 * raising call with its Def form: good text must give the same value through both, while bad text
 * must give the default from one and an EConvertError from the other. One test repeats a few
 * number conversions under a locale that writes a decimal comma, and CommaLocale puts the
 * process-wide locale back afterwards. The file and environment checks work on a real temporary
 * folder and a real variable, so their steps depend on order.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "support/EnvironmentGuard.h"

namespace {

TEST(Integers, IntToStrAndIntToHex) {
    EXPECT_EQ(rtl::IntToStr(0), "0");
    EXPECT_EQ(rtl::IntToStr(-42), "-42");
    // The smallest int64_t has no positive counterpart, so a conversion that negates first and
    // then writes digits would overflow here.
    EXPECT_EQ(rtl::IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(rtl::IntToHex(255, 4), "00FF");
    EXPECT_EQ(rtl::IntToHex(0, 0), "0");
    EXPECT_EQ(rtl::IntToHex(0x1234ABCD, 2), "1234ABCD") << "Digits is a least width";
    EXPECT_EQ(rtl::IntToHex(-1, 1), "FFFFFFFF") << "an int shows 32 bits";
    EXPECT_EQ(rtl::IntToHex(int64_t{-2}, 1), "FFFFFFFFFFFFFFFE");
    // The argument type decides how many digits a value has: as uint32_t this is eight F digits,
    // and a width of 10 adds two zeros in front.
    EXPECT_EQ(rtl::IntToHex(uint32_t{0xFFFFFFFF}, 10), "00FFFFFFFF");
}

// Shared by the 32-bit and 64-bit tests, hence the wide value field. When valid is false, value is
// ignored and the tests expect their default instead.
struct IntCase {
    const char* text;
    bool valid;
    int64_t value;
};

TEST(Integers, StrToIntReadsDecimalAndHexWithin32Bits) {
    // Blanks around the number are accepted, but not inside it. Decimal text is held to the signed
    // range, while hexadecimal may fill all 32 bits: "$FFFFFFFF" gives -1, and "$100000000" needs
    // a 33rd bit and is refused. A sign or a hexadecimal prefix with no digit after it is no
    // number.
    const IntCase cases[] = {
        {"12", true, 12},
        {"  12", true, 12},
        {"12 ", true, 12},
        {"+7", true, 7},
        {"-0", true, 0},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},  // hexadecimal reads as the bit pattern
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$100000000", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"--1", false, 0},
        {"+", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"1e3", false, 0},
    };
    // No valid row holds -99, so getting it back proves that the default was used and the text was
    // not read as a number.
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::StrToIntDef(c.text, -99), c.valid ? c.value : -99) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(rtl::StrToInt(c.text), c.value) << c.text;
            continue;
        }
        // A try block is used where EXPECT_THROW would do for the type, because the message is
        // checked too. It must quote the text untouched, so the row of three blanks shows all
        // three between the quotes.
        try {
            rtl::StrToInt(c.text);
            ADD_FAILURE() << '"' << c.text << "\" was read";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

TEST(Integers, StrToInt64ReadsTheWhole64Bits) {
    // The limits sit next to the values one past them, which catches a reader that wraps around or
    // clamps. "2147483648" is refused by StrToInt but must be read here.
    const IntCase cases[] = {
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"2147483648", true, 2147483648LL},
        {" 123456789012 ", true, 123456789012LL},
        {"$FFFFFFFFFFFFFFFF", true, -1},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"99999999999999999999", false, 0},
        {"12,5", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::StrToInt64Def(c.text, -99), c.valid ? c.value : -99) << c.text;
        if (c.valid) {
            EXPECT_EQ(rtl::StrToInt64(c.text), c.value) << c.text;
        } else {
            EXPECT_THROW(rtl::StrToInt64(c.text), rtl::EConvertError) << c.text;
        }
    }
}

TEST(Floats, FloatToStrWritesAtMostFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits are kept and trailing zeros dropped: 0.1 + 0.2 is stored as about
    // 0.30000000000000004, rounds to 0.300000000000000 and shows as "0.3". The neighbouring rows
    // fix where the exponent form takes over: 1e14 is still written out but 1e15 is not, and
    // 0.0001 is written out but 0.00001 is not. Negative zero loses its sign.
    const Case cases[] = {
        {1.5, "1.5"},
        {3, "3"},
        {0, "0"},
        {-0.0, "0"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {123.456, "123.456"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {123456789012345678.0, "1.23456789012346E17"},
        {2.0 / 3.0, "0.666666666666667"},
        {999999999999999.9, "1E15"},  // rounding carries into a new digit
        {3240101.1230, "3240101.123"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::FloatToStr(c.value), c.text) << c.text;
    EXPECT_EQ(rtl::FloatToStr(std::nan("")), "NAN");
    EXPECT_EQ(rtl::FloatToStr(-INFINITY), "-INF");
}

TEST(Floats, StrToFloatTakesOnlyThePointForm) {
    struct Case {
        const char* text;
        bool valid;
        double value;
    };
    // Underflow reads as zero but overflow is an error, and the size of the whole number decides,
    // not the exponent alone. "0.001e-330" means 1e-333, below the smallest double, and "1000e306"
    // means 1e309, above the largest. The long row underflows through its leading zeros without
    // any exponent.
    const Case cases[] = {
        {"1.5", true, 1.5},
        {" -2.25e3 ", true, -2250},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"+1", true, 1},
        {"1E+2", true, 100},
        {"3240101.123", true, 3240101.123},
        {"1e-400", true, 0},  // too small to hold is zero
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         true, 0},
        {"0.001e-330", true, 0},
        {"1000e306", false, 0},
        {"1,5", false, 0},
        {"1,000.5", false, 0},
        {"", false, 0},
        {".", false, 0},
        {"abc", false, 0},
        {"1e", false, 0},
        {"1.2.3", false, 0},
        {"e5", false, 0},
        {"1e999", false, 0},
        {"1E8866666666666666666666", false, 0},  // an exponent past any integer
        {"1e-8866666666666666666666", true, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"1 5", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::StrToFloatDef(c.text, -99), c.valid ? c.value : -99) << '"' << c.text << '"';
        if (c.valid) {
            // The comparison is exact, so a reader that is off by the last bit fails.
            EXPECT_EQ(rtl::StrToFloat(c.text), c.value) << c.text;
            continue;
        }
        try {
            rtl::StrToFloat(c.text);
            ADD_FAILURE() << '"' << c.text << "\" was read";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

TEST(Floats, FloatToStrReadsBack) {
    // Exact equality can be asked for because these values need at most fifteen significant
    // digits; 12345678901234.5 uses all fifteen. A value such as 0.1 + 0.2 would not do, since it
    // comes back as 0.3, a different double.
    const double values[] = {1.5, -0.001, 3240101.123, 98.6, 1e-7, 12345678901234.5};
    for (double v : values) EXPECT_EQ(rtl::StrToFloat(rtl::FloatToStr(v)), v) << v;
}

TEST(Floats, FormatFloatPictures) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // Rounding must work on the decimal digits and not on the stored binary value: 2.675 is held
    // as slightly less than that, yet "0.00" has to give "2.68". Sections are split by ";" in the
    // order positive, negative, zero. A negative section gets no automatic minus, so "(0.00)"
    // turns -1.5 into "(1.50)". Literals between placeholders keep their place counted from the
    // right, which makes 1234 in "##-##" come out as "12-34". "E+" writes a plus on the exponent
    // and "E-" does not.
    const Case cases[] = {
        {"0", 2.5, "3"},  // halves round away from zero
        {"0", -2.5, "-3"},
        {"0", 0.49, "0"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 7, "7.00"},
        {"000.0", 1.25, "001.3"},
        {"00", 5, "05"},
        {"#,##0.0", 1234567.89, "1,234,567.9"},
        {"#,##0.0", 0.05, "0.1"},
        {"#,##0", -1234567, "-1,234,567"},
        {"#,##0", 999, "999"},
        {"#,##0", 1e20, "100,000,000,000,000,000,000"},
        {"0.#####", 1.5, "1.5"},
        {"0.#####", 2, "2"},
        {"0.#####", 1.123456, "1.12346"},
        {"0.0##", 1.5, "1.5"},
        {"#", 0, ""},
        {"#.##", 0.5, ".5"},
        {"0.000", 1e-10, "0.000"},
        {"##-##", 1234, "12-34"},
        {"##-##", 12345, "123-45"},  // extra digits go to the first placeholder
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        {"0 'mg'", 5, "5 mg"},
        {"0 \"a;b\"", 5, "5 a;b"},  // a quoted ";" starts no section
        {"0.00;(0.00)", -1.5, "(1.50)"},
        {"0.00;(0.00)", 1.5, "1.50"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.0;;nil", -0.01, "nil"},  // rounds to zero: the zero section
        {"0.0", -0.01, "0.0"},       // and no sign on a zero
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.0E-0", 12345, "1.2E4"},
        {"0.0E-0", -0.012, "-1.2E-2"},
        {"", 1.5, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::FormatFloat(c.format, c.value), c.text) << c.format << " with " << c.value;
}

TEST(Format, Specifiers) {
    struct Case {
        const char* format;
        std::vector<rtl::TVarRec> args;
        const char* text;
    };
    // The precision means something different for each kind: least digits for %d, most characters
    // for %s, decimals for %f, and all significant digits for %e, so "%.3e" keeps 1.23. A "*"
    // takes its number from the arguments ahead of the value. An index also moves the position for
    // what follows: in "%1:s %0:s %s" the last item comes after argument 0 and so takes argument
    // 1, giving "b a b". The accented word is five bytes but four characters, so a width of 6 adds
    // two blanks.
    const Case cases[] = {
        {"%d", {42}, "42"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%3d", {12345}, "12345"},
        {"%.3d", {-5}, "-005"},
        {"%.2d:%.2d", {8, 5}, "08:05"},
        {"%d", {int64_t{-9000000000}}, "-9000000000"},
        {"%u", {-1}, "4294967295"},
        {"%u", {int64_t{-1}}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%s and %s", {"tea", std::string("toast")}, "tea and toast"},
        {"%-10s|", {"abc"}, "abc       |"},
        {"%6s|", {"caf\xC3\xA9"}, "  caf\xC3\xA9|"},  // widths count characters
        {"%.2s", {"abc"}, "ab"},
        {"%.3s", {"\xC3\xA9t\xC3\xA9s"}, "\xC3\xA9t\xC3\xA9"},
        {"%s", {'x'}, "x"},
        {"%f", {1.5}, "1.50"},
        {"%.2f", {2.675}, "2.68"},
        {"%.0f", {0.5}, "1"},
        {"%.1f", {-0.04}, "0.0"},
        {"%.*f", {3, 3.14159}, "3.142"},
        {"%*d|", {4, 7}, "   7|"},
        {"%8.2f|", {-1.5}, "   -1.50|"},
        {"%e", {1.5}, "1.50000000000000E+000"},
        {"%.3e", {-123456.0}, "-1.23E+005"},
        {"%.2e", {0.0}, "0.0E+000"},
        {"%g", {1.5}, "1.5"},
        {"%g", {1e20}, "1E020"},
        {"%g", {0.00001}, "1E-005"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {-1234.5}, "-1,235"},
        {"100%%", {}, "100%"},
        {"%d%%", {50}, "50%"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"no specifiers", {1, 2}, "no specifiers"},  // spare arguments are ignored
        {"%D %S", {1, "x"}, "1 x"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::Format(c.format, c.args), c.text) << c.format;
    // Checks that a braced list can be passed straight to the call, without naming a vector.
    EXPECT_EQ(rtl::Format("%s of %d", {"page", 3}), "page of 3");
    EXPECT_EQ(rtl::Format("plain"), "plain");
}

TEST(Format, UnsuitableArgumentsRaise) {
    struct Case {
        const char* format;
        std::vector<rtl::TVarRec> args;
        const char* message;
    };
    // Types are not converted to fit: an integer is refused by %f and a double by %s. The message
    // quotes the whole format string, not just the failing specifier, as "abc %" shows. An index
    // past the end, as in "%5:d" with one argument, counts as a missing argument and not as a bad
    // format.
    const Case cases[] = {
        {"%d", {"x"}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {1.5}, "Format '%s' invalid or incompatible with argument"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"abc %", {1}, "Format 'abc %' invalid or incompatible with argument"},
        {"%.*f", {"3", 1.0}, "Format '%.*f' invalid or incompatible with argument"},
        {"%s", {}, "No argument for format '%s'"},
        {"%d %d", {1}, "No argument for format '%d %d'"},
        {"%5:d", {1}, "No argument for format '%5:d'"},
    };
    for (const auto& c : cases) {
        try {
            rtl::Format(c.format, c.args);
            ADD_FAILURE() << c.format << " was formatted";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Numbers must not follow the process locale: the server reads "." whatever the user's settings.
class CommaLocale {
public:
    // The name is copied into a string at once, because later setlocale calls may overwrite the
    // buffer that the returned pointer refers to.
    CommaLocale() : FSavedC(std::setlocale(LC_ALL, nullptr)) {
        // Locale names differ between systems and none of these need be installed, so the first
        // one accepted is taken. If all are refused, FHasCLocale stays false and the C library
        // keeps its number format.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name)) {
                FHasCLocale = true;
                break;
            }
        // The C++ side needs no installed locale, because it is the classic one with its own
        // punctuation facet. The std::locale takes ownership of the facet, so there is no matching
        // delete.
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    }
    // The order matters: making a named C++ locale global also sets the C locale, so the saved C
    // setting has to be restored last or it could be overwritten.
    ~CommaLocale() {
        std::locale::global(FSavedCpp);
        std::setlocale(LC_ALL, FSavedC.c_str());
    }
    bool HasCLocale() const { return FHasCLocale; }

private:
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The character has the value 3, not the digit '3', and means groups of three digits.
        std::string do_grouping() const override { return "\3"; }
    };
    std::string FSavedC;
    // Default construction copies the global locale. As a member it is built before the
    // constructor body installs the new one, so it holds the earlier setting.
    std::locale FSavedCpp;
    bool FHasCLocale = false;
};

TEST(Floats, ConversionsIgnoreTheProcessLocale) {
    CommaLocale locale;
    // A stream takes the global locale when it is constructed, so the probe has to come after the
    // CommaLocale.
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1.234,5") << "the comma locale is in force";
    // The C half can be checked only where a comma locale was found. Without one the test still
    // runs against the C++ locale.
    if (locale.HasCLocale()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        ASSERT_STREQ(buffer, "1,5");
    }
    EXPECT_EQ(rtl::FloatToStr(1.5), "1.5");
    EXPECT_EQ(rtl::FloatToStr(3240101.12), "3240101.12");
    EXPECT_EQ(rtl::StrToFloat("2.25"), 2.25);
    // Even with a comma locale in force "2,25" is no number, so the default of -1 comes back.
    EXPECT_EQ(rtl::StrToFloatDef("2,25", -1), -1);
    EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234.5), "1,234.50");
    EXPECT_EQ(rtl::Format("%.2f %n %e", {1.5, 1234.5, 1.5}), "1.50 1,234.50 1.50000000000000E+000");
    EXPECT_EQ(rtl::IntToStr(1234567), "1234567");
    EXPECT_EQ(rtl::StrToInt("1234567"), 1234567);
}

TEST(Text, TrimRemovesControlsAndSpaces) {
    struct Case {
        // These are std::string and not const char* because one row contains zero bytes, at which
        // a C string would end.
        std::string text, both, left, right;
    };
    // Bytes up to and including the space are trimmed, the zero byte among them. The no-break
    // space is two bytes above that range and stays. Literals such as "\x7f" "a" are split because
    // "a" is itself a hexadecimal digit and would otherwise become part of the escape.
    const Case cases[] = {
        {"  a b \t\r\n", "a b", "a b \t\r\n", "  a b"},
        {"", "", "", ""},
        {" \x01\x1f ", "", "", ""},
        {"x", "x", "x", "x"},
        {"\x7f" "a", "\x7f" "a", "\x7f" "a", "\x7f" "a"},  // DEL is not a blank
        {"\xC2\xA0" "a", "\xC2\xA0" "a", "\xC2\xA0" "a", "\xC2\xA0" "a"},
        {std::string("\0a\0", 3), "a", std::string("a\0", 2), std::string("\0a", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::Trim(c.text), c.both);
        EXPECT_EQ(rtl::TrimLeft(c.text), c.left);
        EXPECT_EQ(rtl::TrimRight(c.text), c.right);
    }
}

TEST(Text, CaseAndComparisonTouchOnlyAsciiLetters) {
    EXPECT_EQ(rtl::UpperCase("caf\xC3\xA9 Ab-1"), "CAF\xC3\xA9 AB-1");
    EXPECT_EQ(rtl::LowerCase("CAF\xC3\x89 aB"), "caf\xC3\x89 ab");
    struct Case {
        const char* a;
        const char* b;
        int text;  // sign of CompareText
        int str;   // sign of CompareStr
    };
    // "_" is 0x5F, between "Z" (0x5A) and "a" (0x61). CompareStr therefore puts it before "a",
    // while CompareText folds "a" to "A" (0x41) and puts it after. The last row needs bytes
    // compared as unsigned, 0xA9 above 0x89, and shows that accented letters are not folded.
    const Case cases[] = {
        {"abc", "ABC", 0, 1}, {"a", "b", -1, -1}, {"B", "a", 1, -1}, {"ab", "abc", -1, -1},
        {"", "", 0, 0},       {"_", "a", 1, -1},  // folded to capitals, "_" sorts after letters
        {"\xC3\xA9", "\xC3\x89", 1, 1},
    };
    // Reduces a result to -1, 0 or 1, since the size of a nonzero result is not part of what is
    // tested.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(rtl::CompareText(c.a, c.b)), c.text) << c.a << " / " << c.b;
        EXPECT_EQ(sign(rtl::CompareStr(c.a, c.b)), c.str) << c.a << " / " << c.b;
        EXPECT_EQ(rtl::SameText(c.a, c.b), c.text == 0) << c.a << " / " << c.b;
    }
}

TEST(Text, PosAndCopyCountFromOne) {
    struct PosCase {
        const char* sub;
        const char* text;
        int offset;
        int pos;
    };
    // Zero means not found, and is also the answer for an empty substring, an offset of 0 and an
    // offset past the end. A position counts from the start of the text and not from the offset:
    // searching "abcb" from 3 gives 4.
    const PosCase cases[] = {
        {"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 5, 0}, {"b", "abcb", 0, 0},
        {"x", "abc", 1, 0},  {"", "abc", 1, 0},   {"abc", "abc", 1, 1}, {"abcd", "abc", 1, 0},
        {"^", "a^b", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::PosEx(c.sub, c.text, c.offset), c.pos) << c.sub << " in " << c.text;
        // Pos takes no offset, so it can be compared only on the rows that search from the first
        // character.
        if (c.offset == 1) {
            EXPECT_EQ(rtl::Pos(c.sub, c.text), c.pos) << c.sub << " in " << c.text;
        }
    }
    struct CopyCase {
        int index, count;
        const char* result;
    };
    // An index below 1 is treated as 1 without shortening the count, so -5 with a count of 2 still
    // gives "ab". A count running past the end is cut there, and zero or less gives an empty
    // string.
    const CopyCase copies[] = {
        {1, 3, "abc"}, {2, 2, "bc"}, {4, 10, "def"}, {0, 3, "abc"}, {-5, 2, "ab"},
        {6, 1, "f"},   {7, 1, ""},   {3, 0, ""},     {3, -1, ""},
    };
    for (const auto& c : copies)
        EXPECT_EQ(rtl::Copy("abcdef", c.index, c.count), c.result) << c.index << "," << c.count;
}

TEST(Text, StringReplaceFlags) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        rtl::TReplaceFlags flags;
        const char* result;
    };
    // Without rfReplaceAll only the first match changes. In "aaa" the first two letters become "a"
    // and the third is left alone, giving "aa"; scanning the result again would shrink it to "a".
    // An empty search text leaves the input as it is.
    const Case cases[] = {
        {"a-b-c", "-", "+", 0, "a+b-c"},
        {"a-b-c", "-", "+", rtl::rfReplaceAll, "a+b+c"},
        {"Tea TEA tea", "tea", "x", rtl::rfReplaceAll, "Tea TEA x"},
        {"Tea TEA tea", "tea", "x", rtl::rfReplaceAll | rtl::rfIgnoreCase, "x x x"},
        {"Tea TEA tea", "tea", "x", rtl::rfIgnoreCase, "x TEA tea"},
        {"aaa", "aa", "a", rtl::rfReplaceAll, "aa"},  // no rescanning of replaced text
        {"abc", "", "x", rtl::rfReplaceAll, "abc"},
        {"abc", "b", "", rtl::rfReplaceAll, "ac"},
        {"x", "x", "xx", rtl::rfReplaceAll, "xx"},
        {"", "a", "b", rtl::rfReplaceAll, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::StringReplace(c.text, c.from, c.to, c.flags), c.result)
            << c.text << " " << c.from << "->" << c.to;
}

TEST(Text, QuotingAndDequoting) {
    EXPECT_EQ(rtl::QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(rtl::QuotedStr(""), "''");
    EXPECT_EQ(rtl::AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
    struct Case {
        const char* text;
        const char* result;
    };
    // Text that does not open with the quote, or never closes it, comes back unchanged. A doubled
    // quote stands for one, and reading ends at the closing quote, so the "b" in "'a'b" is
    // dropped.
    const Case cases[] = {
        {"'abc'", "abc"}, {"'it''s'", "it's"}, {"abc", "abc"}, {"'abc", "'abc"},
        {"''", ""},       {"'a'b", "a"},       {"", ""},       {"a'b'", "a'b'"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::AnsiDequotedStr(c.text, '\''), c.result) << c.text;
}

TEST(FileNames, PartsOfAPath) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* ext;
        const char* changed;  // ChangeFileExt(name, ".bak")
    };
    // The extension includes its dot and starts at the last dot of the file name. A dot in a
    // folder name does not count, so "/home/u.d/notes" has no extension and gets ".bak" appended.
    // In every row path and file joined together give the name back.
    const Case cases[] = {
        {"/home/u/notes.txt", "/home/u/", "notes.txt", ".txt", "/home/u/notes.bak"},
        {"notes.tar.gz", "", "notes.tar.gz", ".gz", "notes.tar.bak"},
        {"/home/u.d/notes", "/home/u.d/", "notes", "", "/home/u.d/notes.bak"},
        {"/home/u/", "/home/u/", "", "", "/home/u/.bak"},
        {"", "", "", "", ".bak"},
        {"a.", "", "a.", ".", "a.bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(rtl::ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(rtl::ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(rtl::ChangeFileExt(c.name, ".bak"), c.changed) << c.name;
    }
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
    EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter("/tmp/"), "/tmp");
    EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter("/tmp"), "/tmp");
}

TEST(FileNames, ExistenceAndEnvironment) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("rtl_sysutils_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = (dir / "present.txt").string();
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before it is looked for.
    std::ofstream(file) << "x";
    EXPECT_TRUE(rtl::FileExists(file));
    EXPECT_FALSE(rtl::FileExists(dir.string())) << "a folder is not a file";
    EXPECT_FALSE(rtl::FileExists((dir / "absent.txt").string()));
    EXPECT_FALSE(rtl::FileExists(""));
    EXPECT_TRUE(rtl::DirectoryExists(dir.string()));
    EXPECT_FALSE(rtl::DirectoryExists(file));
    // Removing the folder cleans up and also sets the stage for the next check, that a folder
    // which has gone is no longer reported.
    fs::remove_all(dir);
    EXPECT_FALSE(rtl::DirectoryExists(dir.string()));

    const char* name = "ZELT_RTL_TEST_VARIABLE";
    {
        // A variable that is not set must read as an empty string and not as an error. The block
        // ends this guard before the next one takes the same name, so the two do not overlap.
        const zelt::test::TEnvironmentGuard unset(name, std::nullopt);
        EXPECT_EQ(rtl::GetEnvironmentVariable(name), "");
    }
    const zelt::test::TEnvironmentGuard set(name, "value with spaces");
    EXPECT_EQ(rtl::GetEnvironmentVariable(name), "value with spaces");
}

}  // namespace
