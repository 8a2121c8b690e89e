// Shared pieces of the session area's handlers.
#include "devserver/rpc/SessionArea.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace devserver::area {

namespace {

// Indexes count from 0 but messages from 1, so index 0 is reported as "parameter 1".
std::string Place(const Request& request, size_t index) {
    return request.Name + ": parameter " + std::to_string(index + 1);
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The session's user must be a number in text form; stoll throws on anything that does not begin
// with one, such as an empty user.
std::int64_t SessionUser(const Session& session) { return std::stoll(session.User); }

std::string OptionalLiteral(const Request& request, size_t index) {
    if (index >= request.Params.size()) return "";
    return LiteralParam(request, index);
}

// Signs, spaces and empty text are refused. The limit of 15 digits keeps every accepted value
// within 64 bits, so the stoll calls made after this check cannot overflow.
bool IsWholeNumber(std::string_view text) {
    return !text.empty() && text.size() <= 15 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t NumberParam(const Request& request, size_t index, bool allowZero) {
    const std::string& text = LiteralParam(request, index);
    if (!IsWholeNumber(text)) throw ParamError(Place(request, index) + " must be a whole number.");
    std::int64_t value = std::stoll(text);
    if (value == 0 && !allowZero) throw ParamError(Place(request, index) + " must be above 0.");
    return value;
}

std::int64_t OptionalNumberParam(const Request& request, size_t index) {
    // Empty text is caught first because NumberParam would refuse it. A caller cannot tell a
    // missing number from a sent "0".
    if (OptionalLiteral(request, index).empty()) return 0;
    return NumberParam(request, index, true);
}

int DirectionParam(const Request& request, size_t index) {
    const std::string& text = LiteralParam(request, index);
    if (text == "1") return 1;
    if (text == "-1") return -1;
    throw ParamError(Place(request, index) + " must be 1 or -1.");
}

LocalTime WQParam(const Request& request, size_t index) {
    std::optional<LocalTime> time = ParseWQ(LiteralParam(request, index));
    if (!time) throw ParamError(Place(request, index) + " must be a date-time of the server's form.");
    return *time;
}

// A final LF yields a last empty line: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// Pieces count from 1, and one past the end is empty. For piece 2 of "A^B^C" the loop moves start
// to 2, the next delimiter is at 3, and "B" is returned.
std::string Piece(const std::string& text, char delimiter, int number) {
    size_t start = 0;
    for (int i = 1; i < number; ++i) {
        start = text.find(delimiter, start);
        if (start == std::string::npos) return "";
        ++start;
    }
    size_t end = text.find(delimiter, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

LocalTime HostNow::Now() const {
    return ToLocalTime(FClock ? FClock() : std::chrono::system_clock::now());
}

LocalTime HostNow::Today() const {
    LocalTime today = Now();
    today.Hour = today.Minute = today.Second = 0;
    today.HasTime = false;
    return today;
}

// Takes the rows by value because it capitalises their keys and sorts them.
std::vector<std::string> PageOf(std::vector<ListRow> rows, const std::string& startFrom, int direction) {
    for (ListRow& row : rows) row.Key = Upper(row.Key);
    std::sort(rows.begin(), rows.end(), [](const ListRow& a, const ListRow& b) {
        return std::tie(a.Key, a.Tie) < std::tie(b.Key, b.Tie);
    });
    std::string key = Upper(startFrom);
    std::optional<std::int64_t> tie;
    // "12^Smith" becomes tie 12 and key "SMITH". When the part before the caret is not a whole
    // number, the entire text remains the key.
    if (size_t caret = key.find('^'); caret != std::string::npos && IsWholeNumber(key.substr(0, caret))) {
        tie = std::stoll(key.substr(0, caret));
        key = key.substr(caret + 1);
    }
    // With a tie, paging resumes among equal keys: after "12^SMITH" comes SMITH with tie 13.
    // Without one, every row of the same key is passed over.
    auto after = [&](const ListRow& row) {
        if (row.Key != key) return row.Key > key;
        return tie && row.Tie > *tie;
    };
    auto before = [&](const ListRow& row) {
        if (row.Key != key) return row.Key < key;
        return tie && row.Tie < *tie;
    };
    std::vector<std::string> page;
    // An empty start without a tie takes rows from the first one, or from the last when going
    // backwards. Testing the tie as well keeps "12^" a real position among rows with empty keys.
    if (direction >= 0) {
        for (const ListRow& row : rows)
            if ((key.empty() && !tie) || after(row)) {
                page.push_back(row.Line);
                if (page.size() == PageSize) break;
            }
    } else {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if ((key.empty() && !tie) || before(*it)) {
                page.push_back(it->Line);
                if (page.size() == PageSize) break;
            }
    }
    return page;
}

// Access is judged at the current moment, time included, and any answer but Allowed throws.
// Handlers must call this before they read the patient's data.
void RequireChartAccess(Store& store, const Session& session, std::int64_t dfn, const HostNow& clock) {
    ChartAccess access = CheckChartAccess(store, SessionUser(session), dfn, clock.Now());
    if (access != ChartAccess::Allowed) throw ParamError(ChartAccessText(access));
}

}  // namespace devserver::area
