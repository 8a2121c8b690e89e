// HTML ordering: the page a dialog opens (on the host's page server, started on first need), and
// the pages' name-value pairs as displayable selections and as the set items they stand for.
#include <map>

#include "devserver/server/CallLog.h"
#include "devserver/server/PageServer.h"
#include "devserver/rpc/SessionArea.h"

namespace devserver {

namespace {

using namespace area;

struct NameValue {
    std::string Name;
    std::string Value;
};

NameValue Split(const std::string& line) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return {line, ""};
    return {line.substr(0, tab), line.substr(tab + 1)};
}

// The submit lines in their order: subscript i holds "name<TAB>value"; a value of several lines
// comes as "\"WP\",i" (the name and a reference) with its lines under "\"WP\",i,j,0".
std::vector<NameValue> SubmitLines(const Request& request) {
    std::map<long, NameValue> lines;
    std::map<long, std::map<long, std::string>> wp;
    if (request.Params.empty()) return {};
    for (const auto& [subscript, value] : request.Params[0].List) {
        if (IsWholeNumber(subscript)) {
            lines[std::stol(subscript)] = Split(value);
            continue;
        }
        if (subscript.rfind("\"WP\",", 0) != 0) continue;
        const std::string rest = subscript.substr(5);
        const std::string first = Piece(rest, ',', 1);
        if (!IsWholeNumber(first)) continue;
        const long i = std::stol(first);
        const std::string j = Piece(rest, ',', 2);
        if (j.empty()) lines[i].Name = Split(value).Name;
        else if (IsWholeNumber(j) && Piece(rest, ',', 3) == "0") wp[i][std::stol(j)] = value;
    }
    for (auto& [i, text] : wp) {
        std::string joined;
        for (const auto& [j, line] : text) joined += (joined.empty() ? "" : "\n") + line;
        lines[i].Value = joined;
    }
    std::vector<NameValue> out;
    for (auto& [i, line] : lines) out.push_back(std::move(line));
    return out;
}

std::optional<SqlRow> Choice(Store& store, const NameValue& line) {
    std::vector<SqlRow> rows = store.Query("SELECT display, item, value FROM order_html_choice WHERE name = ?1 AND"
                                           " value IN (?2, '*') ORDER BY value = '*'",
                                           {line.Name, line.Value});
    if (rows.empty()) return std::nullopt;
    return rows[0];
}

Reply DialogURL(const Request& request, Session&, Store& store) {
    std::optional<std::string> page =
        store.QueryValue("SELECT page FROM order_html_dialog WHERE ien = ?1", {OptionalNumberParam(request, 0)});
    return Reply::Text(page ? HostPages().Address(*page) : "");
}

// One line per selection: a choice's text, a field's label and value.
Reply SelectionsForDisplay(const Request& request, Session&, Store& store) {
    std::vector<std::string> out;
    for (const NameValue& line : SubmitLines(request)) {
        if (HostPages().PasswordFields().count(line.Name)) continue;
        std::optional<SqlRow> choice = Choice(store, line);
        if (!choice) continue;
        if ((*choice)[2].value_or("") != "*") out.push_back((*choice)[0].value_or(""));
        else if (!line.Value.empty()) out.push_back((*choice)[0].value_or("") + ": " + line.Value);
    }
    return Reply::Lines(out);
}

// The set items the choices stand for, each once, in the order chosen.
Reply SelectionsToOrderSet(const Request& request, Session&, Store& store) {
    std::vector<std::string> out;
    for (const NameValue& line : SubmitLines(request)) {
        std::optional<SqlRow> choice = Choice(store, line);
        if (!choice) continue;
        const std::string item = (*choice)[1].value_or("");
        if (!item.empty() && std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
    }
    return Reply::Lines(out);
}

// A password field's value stays out of the call log; the other pairs stay readable.
void HidePasswords(std::vector<Param>& params) {
    const std::set<std::string>& passwords = HostPages().PasswordFields();
    for (Param& param : params)
        for (auto& [subscript, value] : param.List) {
            const NameValue line = Split(value);
            if (passwords.count(line.Name)) value = line.Name + "\t" + SecretPlaceholder;
        }
}

}  // namespace

void RegisterOrderHtmlProcedures(RpcTable& table, const HostOptions&) {
    table.Register({.Name = "QBWDHTM URL", .Run = DialogURL, .Context = ChartContext});
    table.Register({.Name = "QBWDHTM NV2DNM", .Run = SelectionsForDisplay, .Context = ChartContext,
                    .Redact = HidePasswords});
    table.Register({.Name = "QBWDHTM NV2SET", .Run = SelectionsToOrderSet, .Context = ChartContext,
                    .Redact = HidePasswords});
}

}  // namespace devserver
