// The server date-time readers and formatter on any text and any value. The first line is a value
// as the server writes it, the second a pattern, the lines after it a reply whose second piece is a
// date; the first eight bytes are also taken as a raw floating value, as a caller may hold one.
// Well-formed values are checked against a plain reading of their digits; everything else may only
// end in the documented conversion errors.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/QBFn.h"
#include "fuzz/FuzzTargets.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace zelt::fuzz {
namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Seven digits, then nothing, or "." and a digit; nothing after the ninth character counts.
bool HasWQForm(std::string_view x) {
    if (x.size() < 7) return false;
    for (size_t i = 0; i < 7; ++i)
        if (!Digit(x[i])) return false;
    return x.size() == 7 || (x[7] == '.' && (x.size() == 8 || Digit(x[8])));
}

// The digits of a plain value: seven date digits and at most six time digits.
struct TDigits {
    int YYY, MM, DD, HH, NN, SS;
};

std::optional<TDigits> PlainDigits(std::string_view x) {
    if (x.size() < 7 || x[0] == '0') return std::nullopt;  // a shorter date part means nothing
    std::string time;
    if (x.size() > 7) {
        if (x[7] != '.' || x.size() == 8 || x.size() > 14) return std::nullopt;
        time = std::string(x.substr(8));
    }
    for (size_t i = 0; i < x.size(); ++i)
        if (i != 7 && !Digit(x[i])) return std::nullopt;
    time.resize(6, '0');
    auto at = [](std::string_view s, size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    return TDigits{at(x, 0, 3),    at(x, 3, 2),    at(x, 5, 2),
                   at(time, 0, 2), at(time, 2, 2), at(time, 4, 2)};
}

std::string Two(int v) {
    return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
}

bool Leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthDays(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : days[month - 1];
}

// Any outcome but the documented conversion errors escapes and stops the fuzzer.
template <typename F>
void OnlyConversionErrors(F&& f) {
    try {
        f();
    } catch (const EWQDateTimeError&) {
    } catch (const rtl::EConvertError&) {
    }
}

void CheckPlainValue(const std::string& text, double value, const std::string& pattern, int days) {
    std::optional<TDigits> d = PlainDigits(text);
    if (!d) return;
    double parsed = 0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    FUZZ_CHECK(value == parsed);

    static const char* const shortNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int year = 1700 + d->YYY;
    const std::string want = std::to_string(year) + "/" + (d->MM ? Two(d->MM) : "") + "/" +
                             (d->DD ? Two(d->DD) : "") + " " + Two(d->HH) + ":" + Two(d->NN) + ":" +
                             Two(d->SS) + " " +
                             (d->MM >= 1 && d->MM <= 12 ? shortNames[d->MM - 1] : "");
    FUZZ_CHECK(FormatWQDateTime("yyyy/mm/dd hh:nn:ss mmm", value) == want);
    FormatWQDateTime(pattern, value);

    const bool validDate =
        d->MM >= 1 && d->MM <= 12 && d->DD >= 1 && d->DD <= MonthDays(year, d->MM);
    const bool endOfDay = d->HH == 24;  // read as 23:59:59 whatever the minutes and seconds
    const bool validTime = endOfDay || (d->HH < 24 && d->NN < 60 && d->SS < 60);
    if (!validDate || !validTime) {
        bool raised = false;
        try {
            WQDateTimeToDateTime(value);
        } catch (const rtl::EConvertError&) {
            raised = true;  // the encoding error, not EWQDateTimeError: the date part has 7 digits
        }
        FUZZ_CHECK(raised);
        return;
    }
    const rtl::TDateTime local = WQDateTimeToDateTime(value);
    const double dateOnly = 10000.0 * d->YYY + 100.0 * d->MM + d->DD;
    double back = DateTimeToWQDateTime(local);
    if (endOfDay)
        FUZZ_CHECK(back ==
                   DateTimeToWQDateTime(rtl::ComposeDateTime(rtl::EncodeDate(year, d->MM, d->DD),
                                                             rtl::EncodeTime(23, 59, 59, 0))));
    else
        FUZZ_CHECK(back == value);
    FUZZ_CHECK(back >= dateOnly && back < dateOnly + 1);

    // whole days there and back land on the same value while the move, at most 400 days, stays
    // within the seven-digit years
    if (!endOfDay && year >= 1802 && year <= 2697) {
        double moved = WQDateTimeOffsetBy(value, days);
        FUZZ_CHECK(moved > 0);
        FUZZ_CHECK(WQDateTimeOffsetBy(moved, -days) == value);
    }
}

void CheckText(const std::string& text, const std::string& pattern, int days) {
    FUZZ_CHECK(IsWQDateTime(text) == HasWQForm(text));
    double value = -1;
    try {
        value = MakeWQDateTime(text);
    } catch (const rtl::EConvertError&) {
        FUZZ_CHECK(HasWQForm(text));  // only text of the form gets as far as the conversion
        return;
    }
    if (!HasWQForm(text)) FUZZ_CHECK(value == -1);
    OnlyConversionErrors([&] { FormatWQDateTimeStr(pattern, text); });
    if (!IsWQDateTime(text)) FUZZ_CHECK(FormatWQDateTimeStr(pattern, text) == text);
    CheckPlainValue(text, value, pattern, days);
}

void CheckRawValue(double value, const std::string& pattern, int days) {
    std::string formatted = FormatWQDateTime(pattern, value);
    if (!(value > 0)) FUZZ_CHECK(formatted.empty());
    OnlyConversionErrors([&] { WQDateTimeToDateTime(value); });
    OnlyConversionErrors([&] { WQDateTimeOffsetBy(value, days); });
    OnlyConversionErrors([&] { DateTimeToWQDateTime(value); });
    OnlyConversionErrors([&] { rtl::FormatDateTime(pattern, value); });
}

void CheckList(const std::vector<std::string>& lines, const std::string& pattern, int pieceNum) {
    for (bool keepBad : {false, true}) {
        rtl::TStringList list;
        for (const std::string& line : lines) list.Add(line);
        SetListWQDateTime(pattern, &list, '^', pieceNum, keepBad);  // never raises
        FUZZ_CHECK(list.Count() == static_cast<int>(lines.size()));
        for (int i = 0; i < list.Count(); ++i) {
            const std::string& before = lines[static_cast<size_t>(i)];
            const std::string after = list[i];
            const int n = std::max(pieceNum, 1);
            // a pattern that writes a caret or a NUL moves the pieces after the date
            const bool plainPattern =
                pattern.find_first_of(std::string("^\0", 2)) == std::string::npos;
            for (int k = 1; k <= 4; ++k)
                if ((k < n || (k > n && plainPattern)) && before.find('\0') == std::string::npos)
                    FUZZ_CHECK(Piece(after, '^', k) == Piece(before, '^', k));
            const std::string piece = Piece(before, '^', pieceNum);
            if (keepBad && !IsWQDateTime(piece)) FUZZ_CHECK(Piece(after, '^', pieceNum) == piece);
        }
    }
}

// The run-time library's own readers of typed dates: an answer of yes is a usable value.
void CheckLibraryReaders(const std::string& text) {
    using Reader = bool (*)(const std::string&, rtl::TDateTime&);
    using Strict = rtl::TDateTime (*)(const std::string&);
    const std::pair<Reader, Strict> readers[] = {{rtl::TryStrToDate, rtl::StrToDate},
                                                 {rtl::TryStrToTime, rtl::StrToTime},
                                                 {rtl::TryStrToDateTime, rtl::StrToDateTime}};
    for (const auto& [tryRead, read] : readers) {
        rtl::TDateTime value = 0;
        if (tryRead(text, value)) {
            FUZZ_CHECK(read(text) == value);
            int y, m, d, h, n, s, ms;
            rtl::DecodeDateTime(value, y, m, d, h, n, s, ms);
            FUZZ_CHECK(y >= 1 && y <= 9999);
        } else {
            bool raised = false;
            try {
                read(text);
            } catch (const rtl::EConvertError&) {
                raised = true;
            }
            FUZZ_CHECK(raised);
        }
    }
}

}  // namespace

int DateTime(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::string& text = lines[0];
    const std::string pattern = lines.size() > 1 ? lines[1] : "mmm dd,yyyy@hh:nn";
    const int days = static_cast<int>(size % 801) - 400;
    const int pieceNum = static_cast<int>(size % 5);

    CheckText(text, pattern, days);
    CheckLibraryReaders(text);
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        CheckRawValue(raw, pattern, days);
    }
    if (lines.size() > 2)
        CheckList(std::vector<std::string>(lines.begin() + 2, lines.end()), pattern, pieceNum);
    return 0;
}

}  // namespace zelt::fuzz
