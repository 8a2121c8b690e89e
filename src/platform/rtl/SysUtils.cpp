/*
 * Converts integers and doubles to text and back, fills Format and FormatFloat templates, and adds
 * string, file name and process helpers; the functions keep no state between calls. Integer text
 * goes through ParseInteger, which the Try functions expose; the StrTo functions then raise
 * EConvertError, or answer the default when named Def. Finite doubles become a TDecimal: ToDecimal
 * takes the digits, RoundAt rounds them as text, and a layout function places them, so nothing is
 * rounded in binary. Strings are handled as bytes holding UTF-8: case folding touches ASCII
 * letters alone, while Format measures its string arguments in characters.
 */
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>
#include <limits>

namespace rtl {

namespace {

// Control characters, NUL included, count as blanks besides the space. The unsigned parameter
// matters: as signed values, UTF-8 bytes from 0x80 up would be negative and trimmed away.
bool IsBlank(unsigned char c) { return c <= ' '; }

// Leaves every byte outside a-z alone and never changes the length, which StringReplace and
// SameText rely on.
unsigned char UpAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Folding down rather than up changes where the characters between 'Z' and 'a' sort: '_' (0x5F)
// comes before 'a' (0x61) here, but after 'A' (0x41) when UpAscii is used.
unsigned char LowAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an integer of at most Bits bits. Hexadecimal may use the whole unsigned range, which
// reads back as the two's complement ("$FFFFFFFF" is -1 for 32 bits).
bool ParseInteger(const std::string& Text, int Bits, int64_t& Value) {
    // Value is written only on success. Blanks around the number are accepted, but not between the
    // sign and the digits.
    std::string s = Trim(Text);
    size_t p = 0;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
    bool hex = false;
    if (p < s.size() && s[p] == '$') {
        hex = true;
        ++p;
    } else if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X')) {
        hex = true;
        p += 2;
    }
    // A sign or a prefix with nothing behind it, such as "-", "$" or "0x", is not a number.
    if (p >= s.size()) return false;
    // The limit bounds the magnitude without its sign: for 32 bits 2147483647, or 2147483648 after
    // a minus, so that the lowest value can be read. The 64-bit hexadecimal limit is a case of its
    // own because shifting a 64-bit value by 64 is undefined.
    const uint64_t signedMax = (uint64_t{1} << (Bits - 1)) - 1;
    const uint64_t limit = hex ? (Bits == 64 ? ~uint64_t{0} : (uint64_t{1} << Bits) - 1)
                               : signedMax + (negative ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    uint64_t magnitude = 0;
    for (; p < s.size(); ++p) {
        int digit = hex ? HexValue(s[p]) : (s[p] >= '0' && s[p] <= '9' ? s[p] - '0' : -1);
        if (digit < 0) return false;
        // Tests before multiplying, so magnitude cannot wrap. With the limit 2147483647 and
        // 214748364 read so far, a 7 passes, as (limit - 7) / 10 is 214748364, and an 8 fails, as
        // the quotient drops to 214748363.
        if (magnitude > (limit - static_cast<unsigned>(digit)) / base) return false;
        magnitude = magnitude * base + static_cast<unsigned>(digit);
    }
    // Fills the bits above Bits with ones when the sign bit of the narrow value is set: 0xFFFFFFFF
    // becomes 64 ones, while 0x7FFFFFFF stays positive.
    if (hex && Bits < 64 && magnitude > signedMax) magnitude |= ~((uint64_t{1} << Bits) - 1);
    // Negates in unsigned arithmetic, where the magnitude 2^63 of the lowest 64-bit value is no
    // overflow.
    Value = static_cast<int64_t>(negative ? (~magnitude + 1) : magnitude);
    return true;
}

std::string NotInteger(const std::string& S) { return "'" + S + "' is not a valid integer value"; }

// A floating value as decimal digits: Value = 0.Digits x 10^Exponent; no Digits means zero.
struct TDecimal {
    // May be set for a zero as well (-0.0, or a value rounded away), so the text functions check
    // IsZero before writing a minus.
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.empty(); }
    // The digit worth 10^Place.
    char DigitAt(int Place) const {
        // Places outside the stored digits read as '0', which lets callers walk any range of
        // places. For 2.675 (Digits "2675", Exponent 1), place -2 gives index 2, the '7'.
        int i = Exponent - 1 - Place;
        return (i >= 0 && i < static_cast<int>(Digits.size())) ? Digits[static_cast<size_t>(i)]
                                                                : '0';
    }
};

// The shortest digits that read back as the same double, the basis of every rounding below, so
// that a value written as 2.675 rounds to 2.68 as a person expects.
TDecimal ToDecimal(double Value) {
    // Value must be finite, since the text for an infinity or NaN has no exponent to find; the
    // callers test this first. 2.675 is written as "2.675e+00" and gives Digits "2675" with
    // Exponent 1.
    TDecimal d;
    d.Negative = std::signbit(Value);
    Value = std::fabs(Value);
    if (Value == 0) return d;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    auto e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.Digits += text[i];
    // Scientific text has one digit before the point and Digits has none, hence the 1 added.
    // Trailing zeros are then dropped, so a nonzero value starts and ends with a nonzero digit.
    d.Exponent = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    return d;
}

// Keeps Keep digits, rounding half away from zero.
void RoundAt(TDecimal& d, int Keep) {
    // Keep counts from the first significant digit, not from the point. Having no more digits than
    // that means there is nothing to round, and past this test Digits[Keep] exists whenever Keep
    // is not negative.
    if (static_cast<int>(d.Digits.size()) <= Keep) return;
    // The first digit lies at least two places below the last one kept, so the value is under half
    // a unit: 0.0009 to two decimals has Keep -1 and becomes zero.
    if (Keep < 0) {
        d.Digits.clear();
        return;
    }
    bool up = d.Digits[static_cast<size_t>(Keep)] >= '5';
    d.Digits.resize(static_cast<size_t>(Keep));
    if (up) {
        int i = Keep - 1;
        while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
        // The carry ran past the first digit: 9.995 kept to three digits turns "999" into "000",
        // then "1000" with Exponent 2, which is 10. With Keep 0 it makes the only digit, so 0.005
        // to two decimals becomes 0.01.
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        } else {
            ++d.Digits[static_cast<size_t>(i)];
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
}

// Meant for values that are not finite: whatever is neither NaN nor negative is taken for plus
// infinity.
std::string SpecialText(double Value) {
    if (std::isnan(Value)) return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

// Pads the digits and not the sign: 5 with MinDigits 3 and ForcePlus gives "+005". A minus is
// written whether or not ForcePlus is set.
std::string ExponentText(int Exponent, int MinDigits, bool ForcePlus) {
    std::string digits = std::to_string(std::abs(Exponent));
    if (static_cast<int>(digits.size()) < MinDigits)
        digits.insert(0, static_cast<size_t>(MinDigits) - digits.size(), '0');
    if (Exponent < 0) return "-" + digits;
    return ForcePlus ? "+" + digits : digits;
}

// A comma goes where the number of digits still to come is a multiple of three: "1234567" gets one
// at index 1 (six left) and index 4 (three left), giving "1,234,567". Digits must hold no sign or
// point.
std::string Grouped(const std::string& Digits) {
    std::string result;
    for (size_t i = 0; i < Digits.size(); ++i) {
        if (i > 0 && (Digits.size() - i) % 3 == 0) result += ',';
        result += Digits[i];
    }
    return result;
}

// -ddd.ddd with Decimals digits after the point.
std::string FixedText(double Value, int Decimals, bool Thousands) {
    if (!std::isfinite(Value)) return SpecialText(Value);
    TDecimal d = ToDecimal(Value);
    // Exponent digits stand before the point, so adding Decimals turns a count of decimals into a
    // count of significant digits: 2.675 with two decimals keeps 3 and gives "268".
    RoundAt(d, d.Exponent + Decimals);
    std::string whole;
    // Reads Exponent after rounding, because a carry can lengthen the whole part: 99.5 with no
    // decimals becomes Digits "1", Exponent 3, and prints as "100".
    for (int place = d.Exponent - 1; place >= 0; --place) whole += d.DigitAt(place);
    if (whole.empty()) whole = "0";
    // The sign is decided after rounding, so -0.004 with two decimals prints "0.00" without a
    // minus.
    std::string result = (d.Negative && !d.IsZero()) ? "-" : "";
    result += Thousands ? Grouped(whole) : whole;
    if (Decimals > 0) {
        result += '.';
        for (int place = -1; place >= -Decimals; --place) result += d.DigitAt(place);
    }
    return result;
}

// -d.dddE+ddd with Precision digits in all.
std::string ScientificText(double Value, int Precision) {
    if (!std::isfinite(Value)) return SpecialText(Value);
    Precision = std::max(Precision, 1);
    TDecimal d = ToDecimal(Value);
    RoundAt(d, Precision);
    std::string digits = d.Digits;
    // Puts back the zeros that TDecimal drops, and gives zero a digit to print: with Precision 3
    // it comes out as "0.00E+000".
    digits.resize(static_cast<size_t>(Precision), '0');
    std::string result = (d.Negative && !d.IsZero()) ? "-" : "";
    result += digits[0];
    if (Precision > 1) result += "." + digits.substr(1);
    // The text has one digit before the point where 0.Digits has none, so the exponent is one
    // less: 1234.5 with Precision 3 has Exponent 4 and prints "1.23E+003".
    return result + "E" + ExponentText(d.IsZero() ? 0 : d.Exponent - 1, 3, true);
}

// The shorter of fixed and scientific with Precision significant digits, no trailing zeros.
std::string GeneralText(double Value, int Precision, int ExponentDigits) {
    if (!std::isfinite(Value)) return SpecialText(Value);
    // A double's shortest form never needs more than 17 digits, so a higher precision would add
    // nothing.
    Precision = std::clamp(Precision, 1, 17);
    TDecimal d = ToDecimal(Value);
    RoundAt(d, Precision);
    if (d.IsZero()) return "0";
    std::string result = d.Negative ? "-" : "";
    const std::string& digits = d.Digits;
    // Fixed notation holds while the whole part fits in Precision digits and at most three zeros
    // follow the point. 0.0001 has Exponent -3 and stays fixed; 0.00001 has -4 and becomes "1E-5"
    // when ExponentDigits is 0.
    if (d.Exponent > Precision || d.Exponent < -3) {
        result += digits[0];
        if (digits.size() > 1) result += "." + digits.substr(1);
        return result + "E" + ExponentText(d.Exponent - 1, ExponentDigits, false);
    }
    if (d.Exponent <= 0) return result + "0." + std::string(static_cast<size_t>(-d.Exponent), '0') + digits;
    std::string whole = digits.substr(0, std::min(digits.size(), static_cast<size_t>(d.Exponent)));
    // Restores whole-part zeros that are not in Digits: 1200 is "12" with Exponent 4 and is filled
    // up to "1200".
    whole.resize(static_cast<size_t>(d.Exponent), '0');
    result += whole;
    if (digits.size() > static_cast<size_t>(d.Exponent)) result += "." + digits.substr(static_cast<size_t>(d.Exponent));
    return result;
}

// ---- FormatFloat pictures ----

struct TPictureToken {
    // The thousands comma has no kind here because it prints nothing at its own position; it only
    // sets TPicture::Thousands.
    enum TKind { Digit, Point, Literal, ExponentMark } Kind;
    bool Zero = false;     // "0" rather than "#"
    std::string Text;      // a literal, or "E"/"e" for the exponent
    bool ForcePlus = false;
    int ExpDigits = 0;
};

// One section of a FormatFloat format: the tokens in print order, plus the totals RenderPicture
// needs before it can print the first digit.
struct TPicture {
    std::vector<TPictureToken> Tokens;
    int IntPlaces = 0;      // placeholders before the point
    int IntZeros = 0;       // digits always shown before the point
    int FracPlaces = 0;     // placeholders after the point
    int FracZeros = 0;      // digits always shown after the point
    bool Thousands = false;
    bool Scientific = false;
};

// Accepts any text: whatever has no meaning where it stands, such as a second point or a '0' after
// the exponent, is printed literally.
TPicture ParsePicture(const std::string& Section) {
    TPicture pic;
    bool afterPoint = false;
    int firstIntZero = -1;
    for (size_t i = 0; i < Section.size(); ++i) {
        char c = Section[i];
        // Text in either kind of quote is literal, even if it holds placeholders. A quote that is
        // never closed runs to the end of the section.
        if (c == '"' || c == '\'') {
            size_t end = Section.find(c, i + 1);
            if (end == std::string::npos) end = Section.size();
            pic.Tokens.push_back({TPictureToken::Literal, false, Section.substr(i + 1, end - i - 1)});
            i = end;
        } else if ((c == 'E' || c == 'e') && i + 1 < Section.size() &&
                   (Section[i + 1] == '+' || Section[i + 1] == '-') && !pic.Scientific) {
            TPictureToken token{TPictureToken::ExponentMark, false, std::string(1, c)};
            token.ForcePlus = Section[i + 1] == '+';
            i += 2;
            while (i < Section.size() && Section[i] == '0') {
                ++token.ExpDigits;
                ++i;
            }
            // The scan stopped one past the last exponent zero, and the loop's own ++i would skip
            // that character.
            --i;
            pic.Scientific = true;
            pic.Tokens.push_back(token);
        } else if ((c == '0' || c == '#') && !pic.Scientific) {
            pic.Tokens.push_back({TPictureToken::Digit, c == '0', ""});
            if (afterPoint) {
                ++pic.FracPlaces;
                // The last '0' after the point sets how many decimals must show, so ".0##" gives 1
                // and ".#0" gives 2.
                if (c == '0') pic.FracZeros = pic.FracPlaces;
            } else {
                if (c == '0' && firstIntZero < 0) firstIntZero = pic.IntPlaces;
                ++pic.IntPlaces;
            }
        } else if (c == '.' && !afterPoint && !pic.Scientific) {
            afterPoint = true;
            pic.Tokens.push_back({TPictureToken::Point, false, ""});
        } else if (c == ',' && !afterPoint && !pic.Scientific) {
            pic.Thousands = true;
        } else {
            if (pic.Tokens.empty() || pic.Tokens.back().Kind != TPictureToken::Literal)
                pic.Tokens.push_back({TPictureToken::Literal, false, ""});
            pic.Tokens.back().Text += c;
        }
    }
    // Zeros are forced from the leftmost '0' up to the point, whatever stands between: "#,##0"
    // gives 1 and "0##" gives 3.
    pic.IntZeros = firstIntZero < 0 ? 0 : pic.IntPlaces - firstIntZero;
    return pic;
}

// Renders the magnitude of Value with a picture; Zero tells whether it rounded to nothing.
std::string RenderPicture(const TPicture& pic, double Value, bool& Zero) {
    TDecimal d = ToDecimal(std::fabs(Value));
    std::string whole, frac;
    int exponent = 0;
    if (pic.Scientific) {
        // All integer placeholders are filled, so the exponent depends on their number: 12345
        // gives "1.23E+4" with "0.00E+0", but "12.3E+3" with "00.0E+0". A picture without any
        // still needs one whole digit.
        int intPlaces = std::max(pic.IntPlaces, 1);
        RoundAt(d, intPlaces + pic.FracPlaces);
        exponent = d.IsZero() ? 0 : d.Exponent - intPlaces;
        for (int i = 0; i < intPlaces; ++i) whole += d.DigitAt(d.Exponent - 1 - i);
        for (int i = 0; i < pic.FracPlaces; ++i) frac += d.DigitAt(d.Exponent - 1 - intPlaces - i);
        // Only a zero value starts with '0' here, and this lets a "#" placeholder leave it out.
        while (!whole.empty() && whole[0] == '0' && static_cast<int>(whole.size()) > pic.IntZeros)
            whole.erase(0, 1);
    } else {
        // For a value below 1 the whole part comes out empty and only IntZeros puts zeros there:
        // 0.5 prints ".50" with "#.00" and "0.50" with "0.00".
        RoundAt(d, d.Exponent + pic.FracPlaces);
        for (int place = d.Exponent - 1; place >= 0; --place) whole += d.DigitAt(place);
        if (static_cast<int>(whole.size()) < pic.IntZeros)
            whole.insert(0, static_cast<size_t>(pic.IntZeros) - whole.size(), '0');
        for (int place = -1; place >= -pic.FracPlaces; --place) frac += d.DigitAt(place);
    }
    // Taken after rounding, so 0.004 with "0.00" counts as zero and FormatFloat can switch to the
    // zero section. Decimals under a "#" then lose their trailing zeros: 1.5 with "0.0##" keeps
    // one decimal.
    Zero = d.IsZero();
    while (static_cast<int>(frac.size()) > pic.FracZeros && frac.back() == '0') frac.pop_back();

    const int length = static_cast<int>(whole.size());
    auto emitDigit = [&](std::string& out, int j) {
        if (pic.Thousands && j > 0 && (length - j) % 3 == 0) out += ',';
        out += whole[static_cast<size_t>(j)];
    };
    std::string out;
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    for (const auto& token : pic.Tokens) {
        switch (token.Kind) {
            case TPictureToken::Literal: out += token.Text; break;
            case TPictureToken::Digit:
                if (afterPoint) {
                    if (fracSeen < static_cast<int>(frac.size())) out += frac[static_cast<size_t>(fracSeen)];
                    ++fracSeen;
                } else {
                    // Digits fill the placeholders from the right; extra ones go to the first.
                    int j = length - pic.IntPlaces + intSeen;
                    // j is negative while there are more placeholders than digits, and those print
                    // nothing. Surplus digits come out before the first placeholder: "000-0000"
                    // gives "555-1234" for 5551234 and "1555-1234" for 15551234.
                    if (intSeen == 0)
                        for (int k = 0; k < std::max(0, j); ++k) emitDigit(out, k);
                    if (j >= 0) emitDigit(out, j);
                    ++intSeen;
                }
                break;
            case TPictureToken::Point:
                // With no placeholder before the point the whole digits have not been printed yet,
                // so they go here: 12.5 with ".00" gives "12.50".
                if (pic.IntPlaces == 0)
                    for (int k = 0; k < length; ++k) emitDigit(out, k);
                afterPoint = true;
                // The point goes when no decimals are left: 3 with "0.##" prints "3".
                if (!frac.empty()) out += '.';
                break;
            case TPictureToken::ExponentMark:
                out += token.Text + ExponentText(exponent, token.ExpDigits, token.ForcePlus);
                break;
        }
    }
    return out;
}

// Splits at semicolons outside quotes. The quotes stay in the text because ParsePicture has yet to
// read them. The result has at least one section, possibly empty.
std::vector<std::string> SplitSections(const std::string& Format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : Format) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter counts once.
size_t Utf8Length(const std::string& S) {
    size_t count = 0;
    for (unsigned char c : S)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Cuts just before the byte that would start one character too many, so continuation bytes stay
// with their character. A shorter S comes back whole.
std::string Utf8Prefix(const std::string& S, size_t Characters) {
    size_t count = 0;
    for (size_t i = 0; i < S.size(); ++i) {
        if ((static_cast<unsigned char>(S[i]) & 0xC0) != 0x80) {
            if (count == Characters) return S.substr(0, i);
            ++count;
        }
    }
    return S;
}

// Pads on the left and never cuts. Digits must carry no sign, or the zeros would land in front of
// it.
std::string WithMinDigits(const std::string& Digits, int Precision) {
    if (static_cast<int>(Digits.size()) >= Precision) return Digits;
    return std::string(static_cast<size_t>(Precision) - Digits.size(), '0') + Digits;
}

// The largest 64-bit value has 20 digits, so the buffer cannot run short and the error code needs
// no test.
std::string UnsignedText(uint64_t Value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, result.ptr);
}

// Roughly the power of ten of a well-formed number text: above 0 for values of 1 and more.
long DecimalMagnitude(const std::string& S) {
    // S must not be empty. Whole digits count up from the first nonzero one, and zeros right after
    // the point count down: "123" gives 3, "0.001" gives -2 and "1e-400" gives -399.
    size_t p = (S[0] == '+' || S[0] == '-') ? 1 : 0;
    long magnitude = 0;
    bool seenDigit = false, afterPoint = false;
    for (; p < S.size() && S[p] != 'e' && S[p] != 'E'; ++p) {
        if (S[p] == '.') {
            afterPoint = true;
        } else if (S[p] != '0' || seenDigit) {
            // The first nonzero digit after the point ends the count, as later digits cannot
            // change the magnitude.
            if (!seenDigit && afterPoint) break;
            seenDigit = true;
            if (!afterPoint) ++magnitude;
        } else if (afterPoint) {
            --magnitude;  // a leading zero after the point
        }
    }
    size_t e = S.find_first_of("eE");
    if (e != std::string::npos) {
        // Far past any double either way; the clamp keeps a huge exponent from overflowing.
        long exponent = std::clamp(std::strtol(S.c_str() + e + 1, nullptr, 10), -100000L, 100000L);
        magnitude += exponent;
    }
    return magnitude;
}

}  // namespace

// ---- Integers ----

std::string IntToStr(int64_t Value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, result.ptr);
}

std::string HexOf(uint64_t Bits, int Digits) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string result;
    // Runs at least once, so zero gives "0" and not an empty text. Digits is a minimum: 255 with 4
    // gives "00FF", and a longer number is not cut.
    do {
        result.insert(result.begin(), hexDigits[Bits & 15]);
        Bits >>= 4;
    } while (Bits);
    return WithMinDigits(result, Digits);
}

// Value keeps its old content on failure. The cast loses nothing, because ParseInteger has already
// limited and sign-extended the result to 32 bits.
bool TryStrToInt(const std::string& S, int& Value) {
    int64_t v = 0;
    if (!ParseInteger(S, 32, v)) return false;
    Value = static_cast<int>(v);
    return true;
}

bool TryStrToInt64(const std::string& S, int64_t& Value) { return ParseInteger(S, 64, Value); }

int StrToInt(const std::string& S) {
    int value = 0;
    if (!TryStrToInt(S, value)) throw EConvertError(NotInteger(S));
    return value;
}

int StrToIntDef(const std::string& S, int Default) {
    int value = 0;
    return TryStrToInt(S, value) ? value : Default;
}

int64_t StrToInt64(const std::string& S) {
    int64_t value = 0;
    if (!TryStrToInt64(S, value)) throw EConvertError(NotInteger(S));
    return value;
}

int64_t StrToInt64Def(const std::string& S, int64_t Default) {
    int64_t value = 0;
    return TryStrToInt64(S, value) ? value : Default;
}

// ---- Floating values ----

std::string FloatToStr(double Value) { return GeneralText(Value, 15, 0); }

bool TryStrToFloat(const std::string& S, double& Value) {
    // The syntax is checked by hand first because from_chars would also take "inf" and "nan" and
    // would stop quietly at trailing text. "5." and ".5" pass; "." and "1e" do not.
    std::string s = Trim(S);
    size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    size_t digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        size_t expDigits = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (p != s.size()) return false;
    // from_chars takes a minus but no plus, so a plus is stepped over. s[0] exists because at
    // least one digit was found.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double v = 0;
    auto result = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number at all.
        if (DecimalMagnitude(s) > 0) return false;
        // The sign survives underflow: "-1e-400" reads as -0.0, while "1e400" was refused just
        // above.
        v = s[0] == '-' ? -0.0 : 0.0;
    } else if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
        return false;
    }
    Value = v;
    return true;
}

double StrToFloat(const std::string& S) {
    double value = 0;
    if (!TryStrToFloat(S, value))
        throw EConvertError("'" + S + "' is not a valid floating point value");
    return value;
}

double StrToFloatDef(const std::string& S, double Default) {
    double value = 0;
    return TryStrToFloat(S, value) ? value : Default;
}

// Sections are positive;negative;zero, and an empty or absent second or third one falls back to
// the first. The picture gets the magnitude only, so a negative section must write its own sign:
// -5 with "0;(0)" gives "(5)".
std::string FormatFloat(const std::string& Format, double Value) {
    if (!std::isfinite(Value)) return SpecialText(Value);
    std::vector<std::string> sections = SplitSections(Format);
    auto has = [&](size_t i) { return sections.size() > i && !sections[i].empty(); };
    size_t section = (Value < 0 && has(1)) ? 1 : 0;
    if (Value == 0 && has(2)) section = 2;
    // Only the first section can be empty here, since the other two are chosen only when they hold
    // text.
    if (sections[section].empty()) return FloatToStr(Value);
    bool zero = false;
    std::string text = RenderPicture(ParsePicture(sections[section]), Value, zero);
    // A value that rounds to nothing moves to the zero section: 0.001 with "0.00;;none" gives
    // "none".
    if (zero && section != 2 && has(2)) return RenderPicture(ParsePicture(sections[2]), 0, zero);
    // The minus goes in front of the whole text, leading literals included, and is left out when
    // the digits shown are all zero.
    if (section == 0 && Value < 0 && !zero) text.insert(0, "-");
    return text;
}

// ---- Format ----

std::string Format(const std::string& Fmt, std::initializer_list<TVarRec> Args) {
    // The explicit vector is needed: passing Args as it is would select this same overload again
    // and never end.
    return Format(Fmt, std::vector<TVarRec>(Args));
}

// Handles %[index:][-][width][.precision]type, with "%%" for a percent sign. An argument of the
// wrong kind, a missing one or an unknown type raises EConvertError; arguments left over are
// ignored.
std::string Format(const std::string& Fmt, const std::vector<TVarRec>& Args) {
    auto invalid = [&]() -> EConvertError {
        return EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    };
    size_t argIndex = 0;
    auto nextArg = [&]() -> const TVarRec& {
        if (argIndex >= Args.size()) throw EConvertError("No argument for format '" + Fmt + "'");
        // Moves on past the argument it answers, so placeholders after an explicit index continue
        // from there: "%1:s %s" takes arguments 1 and 2, counted from 0.
        return Args[argIndex++];
    };
    auto intArg = [&]() -> int64_t {
        const TVarRec& arg = nextArg();
        if (arg.Kind() != TVarRec::vtInteger && arg.Kind() != TVarRec::vtInt64) throw invalid();
        return arg.AsInt64();
    };

    std::string out;
    const size_t n = Fmt.size();
    size_t i = 0;
    while (i < n) {
        if (Fmt[i] != '%') {
            out += Fmt[i++];
            continue;
        }
        ++i;
        if (i < n && Fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A number or "*" read at i; -1 when neither is there.
        auto readNumber = [&](bool allowStar) -> int64_t {
            if (i < n && Fmt[i] == '*' && allowStar) {
                ++i;
                // A "*" uses up an integer argument ahead of the value itself. A negative one
                // counts as 0 and does not turn on left alignment.
                return std::max<int64_t>(intArg(), 0);
            }
            if (i >= n || Fmt[i] < '0' || Fmt[i] > '9') return -1;
            int64_t value = 0;
            while (i < n && Fmt[i] >= '0' && Fmt[i] <= '9') {
                // The cap, applied at each digit, keeps a long number in the format from
                // overflowing and limits the padding it can ask for to 1048576.
                value = std::min<int64_t>(value * 10 + (Fmt[i] - '0'), 1 << 20);
                ++i;
            }
            return value;
        };
        // "%1:" picks the argument; a bare number is the width.
        size_t start = i;
        int64_t number = -1;
        if (i < n && Fmt[i] >= '0' && Fmt[i] <= '9') number = readNumber(false);
        if (number >= 0 && i < n && Fmt[i] == ':') {
            argIndex = static_cast<size_t>(number);
            ++i;
        } else {
            // With no colon the digits were the width, so reading starts again: in "%5d" the 5 is
            // read a second time by the width step.
            i = start;
        }
        bool left = false;
        if (i < n && Fmt[i] == '-') {
            left = true;
            ++i;
        }
        int64_t width = readNumber(true);
        int64_t precision = -1;
        if (i < n && Fmt[i] == '.') {
            ++i;
            // A point without a number means precision 0, so "%.f" prints no decimals; -1 is kept
            // for no point at all.
            precision = std::max<int64_t>(readNumber(true), 0);
        }
        if (i >= n) throw invalid();
        char type = static_cast<char>(UpAscii(static_cast<unsigned char>(Fmt[i++])));

        std::string text;
        switch (type) {
            case 'D':
            case 'U':
            case 'X': {
                const TVarRec& arg = nextArg();
                if (arg.Kind() != TVarRec::vtInteger && arg.Kind() != TVarRec::vtInt64) throw invalid();
                int64_t v = arg.AsInt64();
                // A 32-bit argument is cut to its own width before it is shown unsigned, so -1
                // prints as FFFFFFFF and not as sixteen F digits.
                uint64_t bits = arg.Kind() == TVarRec::vtInteger
                                    ? static_cast<uint32_t>(static_cast<int32_t>(v))
                                    : static_cast<uint64_t>(v);
                int minDigits = static_cast<int>(std::max<int64_t>(precision, 0));
                if (type == 'X') {
                    text = HexOf(bits, minDigits);
                } else if (type == 'U') {
                    text = WithMinDigits(UnsignedText(bits), minDigits);
                } else {
                    // Negating as unsigned also works for the lowest 64-bit value. The minus is
                    // added after the padding, so "%.3d" of -5 gives "-005".
                    uint64_t magnitude = v < 0 ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v);
                    text = (v < 0 ? "-" : "") + WithMinDigits(UnsignedText(magnitude), minDigits);
                }
                break;
            }
            case 'E':
            case 'F':
            case 'G':
            case 'N': {
                const TVarRec& arg = nextArg();
                if (arg.Kind() != TVarRec::vtExtended) throw invalid();
                double v = arg.AsFloat();
                // Stays -1 when no precision was given, and each type then uses its own default.
                // An integer argument is not converted for these types but raises.
                int p = static_cast<int>(precision);
                if (type == 'E') text = ScientificText(v, p < 0 ? 15 : p);
                if (type == 'F') text = FixedText(v, p < 0 ? 2 : p, false);
                if (type == 'N') text = FixedText(v, p < 0 ? 2 : p, true);
                if (type == 'G') text = GeneralText(v, p < 0 ? 15 : p, 3);
                break;
            }
            case 'S': {
                const TVarRec& arg = nextArg();
                if (arg.Kind() != TVarRec::vtString) throw invalid();
                // Precision counts characters and not bytes, so the cut cannot split a multi-byte
                // letter.
                text = precision >= 0 ? Utf8Prefix(arg.AsString(), static_cast<size_t>(precision))
                                      : arg.AsString();
                break;
            }
            default: throw invalid();
        }
        // Padding a string by its byte count would leave columns with non-ASCII letters short; the
        // other types produce ASCII, where bytes and characters agree. A missing width is -1 and
        // adds no padding.
        size_t length = type == 'S' ? Utf8Length(text) : text.size();
        if (width > static_cast<int64_t>(length)) {
            std::string pad(static_cast<size_t>(width) - length, ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

// ---- Text ----

std::string Trim(const std::string& S) { return TrimLeft(TrimRight(S)); }

std::string TrimLeft(const std::string& S) {
    size_t i = 0;
    while (i < S.size() && IsBlank(static_cast<unsigned char>(S[i]))) ++i;
    return S.substr(i);
}

std::string TrimRight(const std::string& S) {
    size_t n = S.size();
    while (n > 0 && IsBlank(static_cast<unsigned char>(S[n - 1]))) --n;
    return S.substr(0, n);
}

// Letters outside ASCII keep their case, as their UTF-8 bytes are not touched.
std::string UpperCase(const std::string& S) {
    std::string result = S;
    for (char& c : result) c = static_cast<char>(UpAscii(static_cast<unsigned char>(c)));
    return result;
}

std::string LowerCase(const std::string& S) {
    std::string result = S;
    for (char& c : result) c = static_cast<char>(LowAscii(static_cast<unsigned char>(c)));
    return result;
}

// The sign of the result gives the order, but its size is a byte or length difference: "a" against
// "abc" gives -2. Callers must not test for exactly -1 or 1.
int CompareText(const std::string& S1, const std::string& S2) {
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        int a = UpAscii(static_cast<unsigned char>(S1[i]));
        int b = UpAscii(static_cast<unsigned char>(S2[i]));
        if (a != b) return a - b;
    }
    return static_cast<int>(S1.size()) - static_cast<int>(S2.size());
}

int CompareStr(const std::string& S1, const std::string& S2) {
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes of non-ASCII characters sort after ASCII whatever the
        // sign of char.
        int a = static_cast<unsigned char>(S1[i]);
        int b = static_cast<unsigned char>(S2[i]);
        if (a != b) return a - b;
    }
    return static_cast<int>(S1.size()) - static_cast<int>(S2.size());
}

bool SameText(const std::string& S1, const std::string& S2) {
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

// Folds to lower case where CompareText folds to upper, so the two can disagree on characters such
// as '_'. When one text begins the other, the shorter comes first.
int AnsiCompareText(std::string_view S1, std::string_view S2) {
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = LowAscii(static_cast<unsigned char>(S1[i]));
        unsigned char b = LowAscii(static_cast<unsigned char>(S2[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    if (S1.size() == S2.size()) return 0;
    return S1.size() < S2.size() ? -1 : 1;
}

int AnsiCompareStr(std::string_view S1, std::string_view S2) {
    // Case only breaks ties: "Aa" sorts before "ab", and "a" before "A". A result of 0 also means
    // equal lengths, which keeps S2[i] in range below.
    int result = AnsiCompareText(S1, S2);
    if (result != 0) return result;
    // Equal but for case: the first letter that differs decides, lower case first.
    for (size_t i = 0; i < S1.size(); ++i)
        if (S1[i] != S2[i]) return (S1[i] >= 'a' && S1[i] <= 'z') ? -1 : 1;
    return 0;
}

int Pos(const std::string& SubStr, const std::string& S) { return PosEx(SubStr, S, 1); }

// Positions are bytes counted from 1, both in Offset and in the answer, and 0 means not found: "b"
// in "abcb" from offset 3 gives 4. An empty SubStr is never found.
int PosEx(const std::string& SubStr, const std::string& S, int Offset) {
    if (SubStr.empty() || Offset < 1 || Offset > static_cast<int>(S.size())) return 0;
    auto found = S.find(SubStr, static_cast<size_t>(Offset - 1));
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

std::string Copy(const std::string& S, int Index, int Count) {
    // A start before the text moves to 1 without shortening Count, so Copy("hello", -1, 2) gives
    // "he". Count may reach past the end. Both count bytes, so a multi-byte character can be
    // split.
    if (Index < 1) Index = 1;
    if (Count <= 0 || Index > static_cast<int>(S.size())) return std::string();
    return S.substr(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
}

std::string StringReplace(const std::string& S, const std::string& OldPattern,
                          const std::string& NewPattern, TReplaceFlags Flags) {
    // An empty pattern would match at the same place again and again, and replacing all of them
    // would never end.
    if (OldPattern.empty()) return S;
    const bool ignoreCase = Flags & rfIgnoreCase;
    // Folding keeps every byte in place, so positions found in the folded text hold for S.
    const std::string haystack = ignoreCase ? UpperCase(S) : S;
    const std::string needle = ignoreCase ? UpperCase(OldPattern) : OldPattern;
    std::string result;
    size_t from = 0;
    while (true) {
        size_t found = haystack.find(needle, from);
        if (found == std::string::npos) break;
        // The text between matches comes from S, so it keeps its case when the search ignores
        // case.
        result.append(S, from, found - from);
        result += NewPattern;
        // The search continues in the original text behind the match, so inserted text is never
        // searched: replacing "a" with "aa" ends.
        from = found + needle.size();
        if (!(Flags & rfReplaceAll)) break;
    }
    result.append(S, from, std::string::npos);
    return result;
}

std::string QuotedStr(const std::string& S) { return AnsiQuotedStr(S, '\''); }

std::string AnsiQuotedStr(const std::string& S, char Quote) {
    std::string result(1, Quote);
    for (char c : S) {
        result += c;
        // Quotes inside are doubled so that AnsiDequotedStr can tell them from the closing one:
        // it's becomes 'it''s'.
        if (c == Quote) result += Quote;
    }
    return result + Quote;
}

// Text that does not start with Quote comes back unchanged. Otherwise reading stops at the first
// quote that is not doubled, and what follows is dropped: 'ab'cd gives ab.
std::string AnsiDequotedStr(const std::string& S, char Quote) {
    if (S.empty() || S[0] != Quote) return S;
    std::string result;
    size_t p = 1;
    while (p < S.size()) {
        if (S[p] == Quote) {
            if (p + 1 < S.size() && S[p + 1] == Quote) {
                result += Quote;
                p += 2;
                continue;
            }
            ++p;  // the closing quote
            break;
        }
        result += S[p++];
    }
    // Text that is only half quoted ("'abc") stays as it was.
    if ((result.empty() || p >= S.size()) && S.back() != Quote) return S;
    return result;
}

// ---- File names and the environment ----

std::string IncludeTrailingPathDelimiter(const std::string& S) {
    // An empty name becomes the delimiter alone.
    return (!S.empty() && S.back() == PathDelim) ? S : S + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& S) {
    // Takes off one delimiter at most, so a name that is only the delimiter becomes empty.
    return (!S.empty() && S.back() == PathDelim) ? S.substr(0, S.size() - 1) : S;
}

std::string ExtractFilePath(const std::string& FileName) {
    // Keeps the last delimiter, so this path followed by ExtractFileName gives the full name
    // again. A name without a delimiter has an empty path.
    auto slash = FileName.rfind(PathDelim);
    return slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& FileName) {
    auto slash = FileName.rfind(PathDelim);
    return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

namespace {
// Answers the length of the name when there is no extension, so callers can take substr without a
// special case. A dot in a directory name does not count, and a name whose only dot comes first is
// all extension.
size_t ExtensionStart(const std::string& FileName) {
    auto dot = FileName.rfind('.');
    auto slash = FileName.rfind(PathDelim);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileName.size();
    return dot;
}
}  // namespace

std::string ExtractFileExt(const std::string& FileName) {
    return FileName.substr(ExtensionStart(FileName));
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
    // Extension must bring its own dot: "a.txt" with ".log" gives "a.log", and with an empty one
    // "a". A name without an extension gets it appended.
    return FileName.substr(0, ExtensionStart(FileName)) + Extension;
}

bool FileExists(const std::string& FileName) {
    // The error_code form does not throw; a path that cannot be examined counts as absent. A
    // directory answers false here.
    std::error_code error;
    return !FileName.empty() && std::filesystem::is_regular_file(FileName, error);
}

bool DirectoryExists(const std::string& Directory) {
    std::error_code error;
    return !Directory.empty() && std::filesystem::is_directory(Directory, error);
}

std::string GetEnvironmentVariable(const std::string& Name) {
    const char* value = std::getenv(Name.c_str());
    // An unset variable and an empty one give the same answer. The text is copied because a later
    // change to the environment may invalidate the pointer.
    return value ? std::string(value) : std::string();
}

bool ForceDirectories(const std::string& Directory) {
    if (Directory.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(Directory, error);
    // The outcome is judged by what exists afterwards and not by the error, so a directory that
    // was already there counts as success.
    return DirectoryExists(Directory);
}

void AppendToPrivateFile(const std::string& FileName, const std::string& Data) {
    // Mode 0600, owner read and write, applies only when this call creates the file; an existing
    // one keeps its mode. O_APPEND sends each write to the current end of the file, and O_CLOEXEC
    // closes the descriptor in programs started by exec.
    const int fd = ::open(FileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw EFOpenError("Cannot open file \"" + FileName + "\"");
    size_t done = 0;
    while (done < Data.size()) {
        // A write may take only part of the data, so the loop goes on from what was accepted. When
        // a later write fails, the earlier part stays in the file. Empty Data still creates the
        // file.
        const ssize_t n = ::write(fd, Data.data() + done, Data.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw EWriteError("Cannot write file \"" + FileName + "\"");
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

int64_t GetCurrentProcessId() {
    return static_cast<int64_t>(::getpid());
}

}  // namespace rtl
