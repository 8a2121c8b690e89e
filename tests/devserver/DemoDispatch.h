// The demo hospital behind the host's own dispatch, for tests of the session area's procedures:
// calls go through the same checks as over a socket, as one of the demo users.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "devserver/rpc/Areas.h"
#include "devserver/store/Store.h"

namespace devserver::test {

inline constexpr const char* ChartContext = "QB ZELT GUI CHART";
inline constexpr const char* Tallis = "1201";       // physician
inline constexpr const char* Quiller = "1202";      // ward nurse
inline constexpr const char* Halvorsen = "1204";    // quality reviewer with a restricted list
inline constexpr const char* Vanterpool = "1205";   // applications coordinator (programmer key)

struct Result {
    bool IsError = false;
    std::string Body;
    std::vector<std::string> Lines;

    std::string Line(size_t i) const { return i < Lines.size() ? Lines[i] : std::string(); }
};

// A reply as its lines (none for an error).
inline Result ResultOf(const Reply& reply) {
    Result result{reply.IsError, reply.Body, {}};
    if (!reply.IsError)
        for (size_t start = 0; start < reply.Body.size();) {
            size_t end = reply.Body.find("\r\n", start);
            if (end == std::string::npos) end = reply.Body.size();
            result.Lines.push_back(reply.Body.substr(start, end - start));
            start = end + 2;
        }
    return result;
}

inline Param L(std::string value) { return {ParamType::Literal, std::move(value), {}}; }
inline Param R(std::string value) { return {ParamType::Reference, std::move(value), {}}; }
inline Param M(std::vector<std::pair<std::string, std::string>> pairs) {
    return {ParamType::List, "", std::move(pairs)};
}

// Piece `n` (from 1) of a "^" line.
inline std::string PieceOf(const std::string& line, int n, char delimiter = '^') {
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        start = line.find(delimiter, start);
        if (start == std::string::npos) return "";
        ++start;
    }
    size_t end = line.find(delimiter, start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline size_t PieceCount(const std::string& line, char delimiter = '^') {
    size_t count = 1;
    for (char c : line) count += c == delimiter;
    return count;
}

class DemoDispatch {
public:
    explicit DemoDispatch(HostOptions options = {}) {
        store.LoadFixture("demo");
        RegisterHostProcedures(table, options);
    }

    // As the user, signed on in his default division, in the chart's context.
    Result Call(const std::string& user, const std::string& name, std::vector<Param> params = {},
                const std::string& context = ChartContext) {
        Session session;
        session.Connection = 7;
        session.User = user;
        session.Division = user == "1202" || user == "1201" || user == "1204" || user == "1205" ? "610" : "610HC";
        session.Context = context;
        Request request{name, "0", std::move(params)};
        Reply reply = Dispatch(table, request, session, store);
        return ResultOf(reply);
    }

    std::string Value(std::string_view sql, std::initializer_list<SqlValue> params = {}) {
        return store.QueryValue(sql, params).value_or("");
    }

    Store store;
    RpcTable table;
};

}  // namespace devserver::test
