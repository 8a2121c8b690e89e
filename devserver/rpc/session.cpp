// The session area's procedures about the user and the host: the user's record and rights,
// parameters, dates, saved sizes and fonts, the tool menu, versions and patches, and the few
// server calls the chart uses to look at the host itself.
#include <cstdlib>
#include <algorithm>
#include <map>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"
#include "devserver/store/Users.h"

#ifndef DEVSERVER_CHART_VERSION
// Used only when the build does not define the version itself. ServerVersion sends it for the
// chart's own option when the store has no "chart version" setting.
#define DEVSERVER_CHART_VERSION "1.0.0.0"
#endif

namespace devserver {
namespace {

using namespace area;

constexpr const char* ProgrammerKey = "YKPROGMODE";
// These names are the keys under which the values are stored, and the load and save procedures
// share them. Changing one leaves the sizes already saved under the old name unread.
constexpr const char* BoundsParam = "QBWCH BOUNDS";
constexpr const char* WidthsParam = "QBWCH WIDTHS";
constexpr const char* ColumnsParam = "QBWCH COLUMNS";
constexpr const char* FontParam = "QBWCH FONT SIZE";

// Gives the entities searched for a parameter of the signed-on user within the session's division.
// UserParam, UserParams and ToolMenu look up through it, while the saved sizes and the font use
// the user's own entity alone.
std::vector<std::string> UserEntities(Store&, const Session& session) {
    return ParamEntities(SessionUser(session), session.Division);
}

// The literal is the signature code scrambled; "1" when it is the signed-on user's code.
Reply ValidSig(const Request& request, Session& session, Store& store) {
    // A text that cannot be descrambled raises an error, whereas a well-formed but wrong code is
    // answered with "0". The caller can therefore tell a protocol mistake from a mistyped code.
    std::optional<std::string> code = Descramble(LiteralParam(request, 0));
    if (!code) throw ParamError("QBWU VALIDSIG: the code was not sent scrambled.");
    bool valid = SignatureCodeMatches(store, std::stoll(session.User), *code);
    // The plain code is needed only for the comparison, so it is overwritten before the reply is
    // built.
    std::fill(code->begin(), code->end(), '\0');
    return Reply::Text(valid ? "1" : "0");
}

// One line of 26 pieces; a user without chart settings gets the columns' defaults.
Reply UserRecord(const Request&, Session& session, Store& store) {
    std::int64_t user = SessionUser(session);
    // The LEFT JOIN keeps a user who has no user_chart row, and COALESCE then fills in the
    // defaults. rpl_team_ien is left null on purpose, because the r[16] test below turns its
    // presence into a piece of its own. The columns are read by position, so a new one in the
    // middle shifts every later index.
    std::vector<SqlRow> rows = store.Query(
        "SELECT u.ien, u.name, COALESCE(c.user_class, 0), COALESCE(c.order_role, 0),"
        " COALESCE(c.no_ordering, 0), u.timeout_seconds, COALESCE(c.countdown, 10),"
        " COALESCE(c.enable_verify, 0), COALESCE(c.notify_apps, 0), COALESCE(c.pt_msg_hang, 5),"
        " COALESCE(c.service_ien, ''), COALESCE(c.autosave, 180), COALESCE(c.initial_tab, 1),"
        " COALESCE(c.use_last_tab, 0), COALESCE(c.no_web, 0), COALESCE(c.disable_hold, 0),"
        " c.rpl_team_ien, COALESCE(c.cor_tabs, 1), COALESCE(c.rpt_tab, 1), COALESCE(c.gec_status, 0)"
        " FROM user_account u LEFT JOIN user_chart c ON c.user_ien = u.ien WHERE u.ien = ?1",
        {user});
    if (rows.empty()) return Reply::Error("QBWU USERINFO: the signed-on user has no record.");
    const SqlRow& r = rows[0];
    auto text = [&r](size_t i) { return r[i].value_or(""); };
    const bool physician = text(3) == "3";
    // The order here is the reply's format. Column and piece numbers drift apart as computed
    // pieces are put in: column 3 is piece 6, column 10 is piece 14 after the domain, column 16 is
    // piece 21 after its own "is there a team" flag, and column 19 is piece 25 after the division.
    // Piece 4 is "1" only for order role 3.
    const std::string pieces[26] = {
        text(0), text(1), text(2), physician ? "1" : "0", HoldsKey(store, user, "PROVIDER") ? "1" : "0",
        text(3), text(4), text(5), text(6), text(7), text(8), text(9),
        store.Setting("domain", "DEV.OSTREL.EXAMPLE"), text(10), text(11), text(12), text(13), text(14),
        text(15), r[16] ? "1" : "0", text(16), text(17), text(18), session.Division, text(19),
        store.Setting("production", "0") == "1" ? "1" : "0"};
    // Starting from the first piece avoids a leading "^", so the 26 pieces are joined by 25 carets
    // and empty ones keep their place.
    std::string line = pieces[0];
    for (size_t i = 1; i < 26; ++i) line += "^" + pieces[i];
    return Reply::Text(line);
}

// Answers a single value: the first instance ParamList returns for the user's entities, or an
// empty text when there is none. UserParams is the variant that returns the whole list.
Reply UserParam(const Request& request, Session& session, Store& store) {
    std::string name = LiteralParam(request, 0);
    if (name.empty()) throw ParamError("QBWU PARAM: the parameter name is empty.");
    // the discharge summaries ask by their own name for the one verify-title setting
    if (name == "QBWQB VERIFY NOTE TITLE") name = "QBWOR VERIFY NOTE TITLE";
    std::vector<ParamInstance> list = ParamList(store, UserEntities(store, session), name);
    return Reply::Text(list.empty() ? "" : list.front().Value);
}

// Sends one line per instance with the value alone; the instance names are dropped. A parameter
// that is not set gives an empty list, not an error.
Reply UserParams(const Request& request, Session& session, Store& store) {
    const std::string& name = LiteralParam(request, 0);
    if (name.empty()) throw ParamError("QBWU PARAMS: the parameter name is empty.");
    std::vector<std::string> lines;
    for (const ParamInstance& item : ParamList(store, UserEntities(store, session), name))
        lines.push_back(item.Value);
    return Reply::Lines(lines);
}

// Asks about the signed-on user only; PersonHasKey takes the person from the request.
Reply HasKey(const Request& request, Session& session, Store& store) {
    const std::string& key = LiteralParam(request, 0);
    if (key.empty()) throw ParamError("QBWU HASKEY: the key name is empty.");
    return Reply::Text(HoldsKey(store, SessionUser(session), key) ? "1" : "0");
}

// The person is the first parameter and the key the second, so this can ask about somebody other
// than the signed-on user.
Reply PersonHasKey(const Request& request, Session&, Store& store) {
    std::int64_t person = NumberParam(request, 0);
    const std::string& key = LiteralParam(request, 1);
    if (key.empty()) throw ParamError("QBWU NPHASKEY: the key name is empty.");
    return Reply::Text(HoldsKey(store, person, key) ? "1" : "0");
}

Reply HasOptionAccess(const Request& request, Session& session, Store& store) {
    const std::string& option = LiteralParam(request, 0);
    if (option.empty()) throw ParamError("QBWU HAS OPTION ACCESS: the option name is empty.");
    return Reply::Text(HasMenuOption(store, SessionUser(session), option) ? "1" : "0");
}

// The device ID "ien;name" of the default printer for the location, else the user's, the
// division's or the site's; empty when none is set.
Reply DefaultPrinter(const Request& request, Session& session, Store& store) {
    // The user comes from the request and not from the session, while the division is the
    // session's.
    std::int64_t user = NumberParam(request, 0);
    std::int64_t location = OptionalNumberParam(request, 1);
    std::optional<std::string> device =
        ParamValue(store, ParamEntities(user, session.Division, location), "QB DEFAULT PRINTER");
    // "WIN" stands for no row of the device table, so it is answered here with a fixed name,
    // before the numeric test below would turn it into an empty reply.
    if (device && *device == "WIN") return Reply::Text("WIN;Windows Printer");
    // This test has to come before std::stoll, which throws on text that does not start with a
    // number.
    if (!device || !IsWholeNumber(*device)) return Reply::Text("");
    std::optional<std::string> name =
        store.QueryValue("SELECT name FROM device WHERE ien = ?1", {std::stoll(*device)});
    // A parameter that points to a device no longer in the table gives the empty reply, the same
    // as no default at all.
    return Reply::Text(name ? *device + ";" + *name : "");
}

// The host's reading of a date text with its optional flags ("TSX"); "-1" when it is none.
Reply DateText(const Request& request, Session&, Store&, const HostNow& clock) {
    std::optional<LocalTime> time =
        ReadDateTextWithFlags(LiteralParam(request, 0), OptionalLiteral(request, 1), clock.Now());
    return Reply::Text(time ? WQText(*time) : "-1");
}

// As DateText, with flags: T a time may be given, S with seconds, R a time must be given.
Reply ValidDate(const Request& request, Session&, Store&, const HostNow& clock) {
    const std::string flags = OptionalLiteral(request, 1);
    // The text is read without the flags, and the flags are then applied one by one below. That
    // lets a typed time be refused while the time that comes with NOW is merely trimmed.
    std::optional<LocalTime> time = ReadDateText(LiteralParam(request, 0), clock.Now());
    auto has = [&flags](char flag) { return flags.find(flag) != std::string::npos; };
    if (!time) return Reply::Text("-1");
    const std::string& text = LiteralParam(request, 0);
    bool typedTime = text.find('@') != std::string::npos;
    // A time in the result without an "@" in the text can only have come from a word such as NOW.
    // It satisfies R, but it does not count as typed.
    bool clockWord = !typedTime && time->HasTime;   // NOW carries its time
    if (has('R') && !typedTime && !clockWord) return Reply::Text("-1");
    // A typed time needs T or R. Without either, "TODAY@14:30" is refused and not shortened to the
    // date.
    if (typedTime && !has('T') && !has('R')) return Reply::Text("-1");
    // Typed seconds other than zero are refused without S. The seconds of NOW are not, since the
    // user did not type them; the next step sets them to zero.
    if (time->Second != 0 && typedTime && !has('S')) return Reply::Text("-1");
    if (!has('S')) time->Second = 0;
    // Reached without T or R only when no time was typed, so this strips the time of NOW. At
    // 14:30:25, NOW gives the date alone with no flags, 14:30 with "T" and 14:30:25 with "TS".
    if (!has('T') && !has('R')) time->HasTime = false;
    return Reply::Text(WQText(*time));
}

Reply ExternalName(const Request& request, Session&, Store& store) {
    // 0 is no entry, whose name is empty: the chart looks up names it may not have
    std::int64_t ien = NumberParam(request, 0, true);
    const std::string& file = LiteralParam(request, 1);
    // Maps a file number, compared as text, to a complete query. The client's file number only
    // selects an entry and never becomes part of the SQL; the entry number is passed as a bound
    // value. To support another file, add a row whose query takes one number and returns one name.
    static const std::map<std::string, const char*> tables = {
        {"2", "SELECT name FROM patient WHERE dfn = ?1"},
        {"3.5", "SELECT name FROM device WHERE ien = ?1"},
        {"4", "SELECT name FROM division WHERE ien = ?1"},
        {"44", "SELECT name FROM location WHERE ien = ?1"},
        {"45.7", "SELECT name FROM specialty WHERE ien = ?1"},
        {"49", "SELECT name FROM service WHERE ien = ?1"},
        {"101.41", "SELECT name FROM order_dialog WHERE ien = ?1"},
        {"123.3", "SELECT name FROM consult_procedure WHERE ien = ?1"},
        {"123.5", "SELECT name FROM consult_service WHERE ien = ?1"},
        {"200", "SELECT name FROM user_account WHERE ien = ?1"},
        {"8925.1", "SELECT name FROM note_title WHERE ien = ?1"},
        {"8930", "SELECT name FROM doc_user_class WHERE ien = ?1"},
    };
    // An unknown file is answered with an empty name, just like a missing entry, so the caller
    // cannot tell the two apart.
    auto table = tables.find(file);
    if (table == tables.end()) return Reply::Text("");
    return Reply::Text(store.QueryValue(table->second, {ien}).value_or(""));
}

// The roots are left open, ending in "(" or ",", so that a subscript can be appended: "8925" gives
// "^DNX(8925,". The text is only looked up in this table and nothing is read from the store; an
// unlisted file gives an empty reply.
Reply GlobalRef(const Request& request, Session&, Store&) {
    static const std::map<std::string, std::string> roots = {
        {"2", "^QPT("}, {"44", "^QSC("}, {"100", "^QB(100,"}, {"123", "^KJY(123,"},
        {"200", "^QNP("}, {"8925", "^DNX(8925,"}};
    auto root = roots.find(LiteralParam(request, 0));
    return Reply::Text(root == roots.end() ? "" : root->second);
}

Reply Icd10Date(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("icd10 start", "3141001"));
}

// Saved geometry: "~Bounds", "~Widths" and "~Columns", each followed by its "key^value" lines.
Reply LoadAllSizes(const Request&, Session& session, Store& store) {
    // Only the user's own entity is searched, so sizes set for a division or site do not appear
    // here.
    const std::vector<std::string> own = {UserEntity(SessionUser(session))};
    std::vector<std::string> lines;
    for (const auto& [section, name] : {std::pair{"~Bounds", BoundsParam}, std::pair{"~Widths", WidthsParam},
                                        std::pair{"~Columns", ColumnsParam}}) {
        // The section line is sent even when nothing follows it, so the reply has the three
        // headings in this order for a user who has saved nothing.
        lines.push_back(section);
        // Bounds "0,0,800,600" saved under the key "main" become the line "imain^0,0,800,600".
        for (const ParamInstance& item : ParamList(store, own, name))
            lines.push_back("i" + item.Instance + "^" + item.Value);  // an item line of its section
    }
    return Reply::Lines(lines);
}

// Checks that the text is a comma-separated list of whole numbers, each with at most one leading
// minus, and that it has exactly count parts; a count of 0 accepts any length. "-4,0,800,600"
// passes for 4, because a window may start left of the screen's edge, and fails for 1.
bool IsNumberList(const std::string& text, size_t count) {
    size_t parts = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty() && part[0] == '-') part.erase(0, 1);
        if (!IsWholeNumber(part)) return false;
        // Counted before the test for a further comma, so the last part, which has none after it,
        // is included.
        ++parts;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return count == 0 || parts == count;
}

// Lines "B^key^left,top,width,height", "W^key^width" or "C^key^text"; a bad line saves nothing.
Reply SaveAllSizes(const Request& request, Session& session, Store& store) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError("QBWCH SAVEALL: parameter 1 must be a list.");
    // Param points to one of the constant names above, so the entry does not own it; Key and Value
    // are copies.
    struct Entry {
        const char* Param;
        std::string Key;
        std::string Value;
    };
    // The lines are checked and gathered first and written only after the loop. An error in the
    // last line therefore leaves the store as it was, since no earlier line has been saved yet.
    std::vector<Entry> entries;
    for (const auto& [subscript, line] : request.Params[0].List) {
        std::string kind = Piece(line, '^', 1), key = Piece(line, '^', 2);
        // The value is everything after the second "^", not just the third piece, so column text
        // may contain carets: "C^k^a^b" has the key "k" and the value "a^b". A line that ends with
        // its key, such as "W^k", is too short for the substr and gets an empty value.
        std::string value = line.size() > kind.size() + key.size() + 2 ? line.substr(kind.size() + key.size() + 2) : "";
        std::string where = "QBWCH SAVEALL: line " + subscript;
        if (key.empty() || line.find('^') == std::string::npos) throw ParamError(where + " names no key.");
        if (kind == "B") {
            if (!IsNumberList(value, 4)) throw ParamError(where + ": bounds are four whole numbers.");
            entries.push_back({BoundsParam, key, value});
        } else if (kind == "W") {
            if (!IsNumberList(value, 1)) throw ParamError(where + ": a width is one whole number.");
            entries.push_back({WidthsParam, key, value});
        } else if (kind == "C") {
            entries.push_back({ColumnsParam, key, value});
        } else {
            throw ParamError(where + " is neither bounds (B), a width (W) nor columns (C).");
        }
    }
    const std::string entity = UserEntity(SessionUser(session));
    // The transaction is opened after the checks and committed after the last entry, so the sizes
    // of one request are stored together.
    Store::Transaction transaction(store);
    for (const Entry& entry : entries) SetParam(store, entity, entry.Param, entry.Key, entry.Value);
    transaction.Commit();
    return Reply::Text("1");
}

// Falls back to "8" when the user has saved no font size. That lies within the 6 to 72 that
// SaveFont accepts.
Reply LoadFont(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, {UserEntity(SessionUser(session))}, FontParam).value_or("8"));
}

Reply SaveFont(const Request& request, Session& session, Store& store) {
    const std::string& size = LiteralParam(request, 0);
    // The order of the tests matters: std::stoi runs only on a whole number of at most two
    // characters, so it can neither throw nor overflow. The length limit also refuses "012",
    // although its value would be in range.
    if (!IsWholeNumber(size) || size.size() > 2 || std::stoi(size) < 6 || std::stoi(size) > 72)
        throw ParamError("QBWCH SAVFONT: the font size must be a whole number from 6 to 72.");
    // Converting to a number and back drops a leading zero, so "08" is stored as "8".
    SetParam(store, UserEntity(SessionUser(session)), FontParam, "1", std::to_string(std::stoi(size)));
    return Reply::Text("1");
}

// Reads the bounds of one window by name. An empty reply means that none were saved, and choosing
// a position is then up to the chart.
Reply LoadSize(const Request& request, Session& session, Store& store) {
    const std::string& name = LiteralParam(request, 0);
    if (name.empty()) throw ParamError("QBWCH LOADSIZ: the name is empty.");
    return Reply::Text(ParamValue(store, {UserEntity(SessionUser(session))}, BoundsParam, name).value_or(""));
}

// (name, "left,top,width,height"): one window's bounds, kept as QBWCH SAVEALL keeps them.
Reply SaveSize(const Request& request, Session& session, Store& store) {
    const std::string& name = LiteralParam(request, 0);
    const std::string& bounds = LiteralParam(request, 1);
    // A caret in the name would break the "key^value" lines of LoadAllSizes, where the first "^"
    // ends the key.
    if (name.empty() || name.find('^') != std::string::npos) throw ParamError("QBWCH SAVESIZ: the name must be given, without \"^\".");
    if (!IsNumberList(bounds, 4)) throw ParamError("QBWCH SAVESIZ: bounds are four whole numbers.");
    // Uses the same entity, parameter and instance as a "B" line of SaveAllSizes, so the two
    // overwrite each other's value and LoadSize and LoadAllSizes see whichever was saved last.
    SetParam(store, UserEntity(SessionUser(session)), BoundsParam, name, bounds);
    return Reply::Text("1");
}

// The user's buffer of copied text, kept as "subscript=value" lines in the order sent: n,0 the
// item (user^copied^source IEN;package^application package^application), n,j or n,j,k its lines.
constexpr const char* CopyBufferParam = "QB COPY BUFFER";

// The buffer as the workstation reads it: (0,0) the count, (i,0) copied^user^application
// package^source^line count^application, (i,j) the lines.
std::vector<std::string> CopyBufferReply(const std::vector<std::string>& Stored) {
    // Collects what was sent for one n: the header from its "n,0" line and the text lines in the
    // order they came. The line count in the reply is the size of Lines, not a number the client
    // sent.
    struct Item {
        std::string Header;
        std::vector<std::string> Lines;
    };
    // A vector and not a map, because a map would sort the text keys and put "10" before "2".
    std::vector<std::pair<std::string, Item>> items;  // by n, in the order sent
    // Finds the item for n or appends an empty one, so a text line may come before its header. The
    // reference is valid only until the next append, which can move the items; the calls below use
    // it at once and do not keep it.
    auto itemOf = [&items](const std::string& n) -> Item& {
        for (auto& [key, item] : items)
            if (key == n) return item;
        items.emplace_back(n, Item{});
        return items.back().second;
    };
    for (const std::string& line : Stored) {
        // Only the first "=" separates, so copied text may contain more of them: "2,1=a=b" is the
        // subscript "2,1" with the value "a=b". Lines without "=" or without a comma in the
        // subscript are skipped.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string subscript = line.substr(0, eq), value = line.substr(eq + 1);
        const size_t comma = subscript.find(',');
        if (comma == std::string::npos) continue;
        // Splits at the first comma only, so "3,1,2" belongs to item "3" with the rest "1,2". Both
        // subscript forms, n,j and n,j,k, end up in one flat list of lines.
        const std::string n = subscript.substr(0, comma), rest = subscript.substr(comma + 1);
        if (rest == "0") itemOf(n).Header = value;
        else if (!rest.empty() && rest[0] != '-') itemOf(n).Lines.push_back(value);
    }
    // Returns the numbered piece, counting from 1, or an empty text when there are too few carets.
    // For the last piece find returns npos, and the length is then so large that substr stops at
    // the end of the text.
    auto piece = [](const std::string& Text, int Number) {
        size_t start = 0;
        for (int i = 1; i < Number; ++i) {
            start = Text.find('^', start);
            if (start == std::string::npos) return std::string();
            ++start;
        }
        return Text.substr(start, Text.find('^', start) - start);
    };
    std::vector<std::string> lines{"(0,0)=" + std::to_string(items.size())};
    int i = 0;
    // Items and their lines are numbered afresh from 1, whatever subscripts were sent: items sent
    // as "5" and "9" come back as 1 and 2, matching the count in (0,0).
    for (const auto& [key, item] : items) {
        const std::string at = "(" + std::to_string(++i) + ",";
        // The header's pieces are sent in another order than they are stored: 2, 1, 4, 3, the line
        // count, then 5. A stored "7^T^12;A^B^C" with two lines goes out as "T^7^B^12;A^2^C".
        lines.push_back(at + "0)=" + piece(item.Header, 2) + "^" + piece(item.Header, 1) + "^" + piece(item.Header, 4) +
                        "^" + piece(item.Header, 3) + "^" + std::to_string(item.Lines.size()) + "^" +
                        piece(item.Header, 5));
        int j = 0;
        for (const std::string& text : item.Lines) lines.push_back(at + std::to_string(++j) + ")=" + text);
    }
    return lines;
}

Reply LoadCopyBuffer(const Request& request, Session& session, Store& store) {
    // Both parameters are read and their values dropped; the buffer is looked up by the session's
    // user alone.
    OptionalLiteral(request, 0);  // the user, who can only be the signed-on one
    OptionalLiteral(request, 1);  // the division
    std::vector<std::string> stored;
    // The instance is stored as text, and without the cast "10" would sort before "2" and the
    // copied lines would come back out of order.
    for (const SqlRow& row : store.Query("SELECT value FROM parameter WHERE entity = ?1 AND name = ?2"
                                         " ORDER BY CAST(instance AS INTEGER)",
                                         {UserEntity(SessionUser(session)), std::string(CopyBufferParam)}))
        stored.push_back(row[0].value_or(""));
    return Reply::Lines(CopyBufferReply(stored));
}

Reply SaveCopyBuffer(const Request& request, Session& session, Store& store) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError("QBWDNX SVCOPY: parameter 1 must be a list.");
    const std::string entity = UserEntity(SessionUser(session));
    // A save replaces the whole buffer. Lines of a longer, earlier one would otherwise remain
    // after the new ones, and an empty list leaves the user with an empty buffer.
    store.Execute("DELETE FROM parameter WHERE entity = ?1 AND name = ?2", {entity, std::string(CopyBufferParam)});
    // Numbers the rows from 1 in the order of the list. The client's subscript goes into the value
    // as "subscript=value", which CopyBufferReply takes apart again, while the instance only keeps
    // the order.
    int instance = 0;
    for (const auto& [subscript, value] : request.Params[0].List)
        store.Execute("INSERT INTO parameter (entity, name, instance, value) VALUES (?1, ?2, ?3, ?4)",
                      {entity, std::string(CopyBufferParam), std::to_string(++instance), subscript + "=" + value});
    return Reply::Text("1");
}

// "Caption=Action" lines of the user's tool menu, else the division's or the site's.
// A program the user pointed to ("QBWZJ01 SAVPATH") stands in for the listed one of that caption.
Reply ToolMenu(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    const std::string user = "USR." + std::to_string(SessionUser(session));
    for (const ParamInstance& item : ParamList(store, UserEntities(store, session), "QB TOOL MENU")) {
        std::string line = item.Value;
        // The text before the first "=" is the caption. A line without "=" has none to match and
        // is passed on unchanged.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            // The user's path is stored with the caption as its instance and is found regardless
            // of letter case, so "notepad" matches the caption "Notepad".
            auto path = store.QueryValue("SELECT value FROM parameter WHERE entity = ?1 AND name = 'QBWZJ01 USER PATH'"
                                         " AND instance = ?2 COLLATE NOCASE",
                                         {user, line.substr(0, eq)});
            // An empty path counts as none, and the listed action stays. A path with a space is
            // put in quotes so that it reads as one program name: "Notes=notes.exe" with the path
            // C:\My Tools\n.exe becomes Notes="C:\My Tools\n.exe".
            if (path && !path->empty())
                line = line.substr(0, eq + 1) + (path->find(' ') == std::string::npos ? *path : "\"" + *path + "\"");
        }
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// Only for holders of the programmer key: this connection's variables, a name line and a value
// line each.
Reply SymbolTable(const Request&, Session& session, Store& store) {
    if (!HoldsKey(store, SessionUser(session), ProgrammerKey))
        throw ParamError("QBWUX SYMTAB: the symbol table is shown only to holders of the programmer key.");
    // Names and values alternate, so each entry must add exactly two lines; a single extra line
    // would make the later names read as values.
    return Reply::Lines({"JOB", std::to_string(session.Connection), "USER", session.User, "DIVISION",
                         session.Division, "CONTEXT", session.Context, "WORKSTATION", session.Workstation,
                         "CLIENT ADDRESS", session.ClientAddress});
}

// The host evaluates nothing a client sends: only the job number is answered.
Reply VariableValue(const Request& request, Session& session, Store&) {
    if (request.Params.empty() ||
        (request.Params[0].Type != ParamType::Reference && request.Params[0].Type != ParamType::Literal))
        throw ParamError("JQW GET VARIABLE VALUE: parameter 1 must be a reference.");
    // The text is compared and never evaluated, so "$J" has to match exactly, and anything else is
    // an error and not an empty reply.
    if (request.Params[0].Value != "$J")
        throw ParamError("JQW GET VARIABLE VALUE: this host answers only \"$J\".");
    // The connection number serves as the job number, the same value SymbolTable shows under JOB.
    return Reply::Text(std::to_string(session.Connection));
}

// The name must equal the stored one. Only the existence of a row matters, and a patch that is not
// listed gives "0".
Reply HasPatch(const Request& request, Session&, Store& store) {
    const std::string& patch = LiteralParam(request, 0);
    return Reply::Text(store.QueryValue("SELECT 1 FROM patch WHERE name = ?1", {patch}) ? "1" : "0");
}

// Any setting other than "1", including a missing one, is answered as "0", so the chart receives
// just these two values.
Reply SpansDateLine(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("spans date line", "0") == "1" ? "1" : "0");
}

// One line per name in the order sent: "1" when this host runs it in the session's context.
Reply RpcsAvailable(const Request& request, Session& session, const RpcTable& table) {
    const std::string& where = LiteralParam(request, 0);
    // L and R are both accepted and then treated alike: the answer comes from this host's own
    // table in either case.
    if (where != "L" && where != "R") throw ParamError("JQW ARE RPCS AVAILABLE: parameter 1 must be L or R.");
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError("JQW ARE RPCS AVAILABLE: parameter 2 must be a list of procedure names.");
    std::vector<std::string> lines;
    for (const auto& entry : request.Params[1].List) {
        // "NAME^version": the host's procedures are all at version 1
        const size_t caret = entry.second.find('^');
        // Without a caret the position is npos and substr takes the whole entry as the name.
        const std::string name = entry.second.substr(0, caret);
        // "NAME^1.0" and a bare "NAME" pass, while "NAME^2" does not. atof gives 0 for text that
        // is no number, so such a version passes too.
        const bool versionOk = caret == std::string::npos || std::atof(entry.second.c_str() + caret + 1) <= 1.0;
        std::optional<Procedure> procedure = table.Find(name);
        // The procedure must be found before its members are read, hence the order of the tests.
        // An entry registered without a function counts as not runnable, and an empty context
        // means that any session may run it. A "0" thus does not say which of the conditions
        // failed.
        bool runs = versionOk && procedure && procedure->Run &&
                    (procedure->Context.empty() || procedure->Context == session.Context);
        lines.push_back(runs ? "1" : "0");
    }
    return Reply::Lines(lines);
}

// The version of the client the server requires for an option; the chart's follows this build.
Reply ServerVersion(const Request& request, Session&, Store& store) {
    const std::string& option = LiteralParam(request, 0);
    OptionalLiteral(request, 1);   // the client's version: the host requires what it has
    // The stored setting takes precedence over the version built in. Other options are looked up
    // as "version " plus the option's name, and one that is not set gives an empty reply.
    if (option == ChartContext) return Reply::Text(store.Setting("chart version", DEVSERVER_CHART_VERSION));
    return Reply::Text(store.Setting("version " + option, ""));
}

Reply PackageVersion(const Request& request, Session&, Store& store) {
    const std::string& space = LiteralParam(request, 0);
    return Reply::Text(
        store.QueryValue("SELECT version FROM package_version WHERE namespace = ?1", {space}).value_or(""));
}

// "1" lets the user go on with a newer host than the client requires (asked only on a mismatch).
Reply DefaultDivision(const Request&, Session&, Store& store) {
    // The reply carries no division, only the flag for the version mismatch, and anything but a
    // setting of "1" refuses it.
    return Reply::Text(store.Setting("version mismatch allowed", "0") == "1" ? "1" : "0");
}

// "1": the chart fetches the first remote site's data as soon as it shows a patient.
Reply AutoRemoteData(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("auto remote data", "0") == "1" ? "1" : "0");
}

// Unlike the neighbouring switches this one defaults to "1", so the tab is shown until the setting
// is given another value.
Reply ShowSurgeryTab(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("surgery tab", "1") == "1" ? "1" : "0");
}

// The letters of the patient's kinds of postings.
Reply PostingLetters(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::int64_t dfn = NumberParam(request, 0);
    // Must stay ahead of the query, so that the postings are not read before access to this
    // patient has been checked. Its result is not used here, so a refusal can stop the procedure
    // only by throwing.
    RequireChartAccess(store, session, dfn, clock);
    return Reply::Text(store.QueryValue("SELECT postings FROM patient WHERE dfn = ?1", {dfn}).value_or(""));
}

}  // namespace

// Ties the procedure names the chart calls to the functions above. The names are part of the
// protocol, so a function may be renamed freely but its string may not.
void RegisterSessionProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    // Registered directly and not through chart, because it also marks parameter 0 as secret. That
    // index must stay the one ValidSig reads the scrambled code from.
    table.Register({.Name = "QBWU VALIDSIG", .Run = ValidSig, .Context = ChartContext, .SecretParams = {0}});
    chart("QBWU USERINFO", UserRecord);
    chart("QBWU PARAM", UserParam);
    chart("QBWU PARAMS", UserParams);
    chart("QBWU HASKEY", HasKey);
    chart("QBWU NPHASKEY", PersonHasKey);
    chart("QBWU HAS OPTION ACCESS", HasOptionAccess);
    chart("QBWRP GET DEFAULT PRINTER", DefaultPrinter);
    // Dated adapts a function that takes the host's clock as a fourth argument; DateText,
    // ValidDate and PostingLetters need it.
    chart("QBWU DT", chart.Dated(DateText));
    chart("QBWU VALDT", chart.Dated(ValidDate));
    chart("QBWU EXTNAME", ExternalName);
    chart("QBWU GBLREF", GlobalRef);
    chart("QBWVOK I10IMPDT", Icd10Date);
    chart("QBWCH LOADALL", LoadAllSizes);
    chart("QBWCH SAVEALL", SaveAllSizes);
    chart("QBWCH LDFONT", LoadFont);
    chart("QBWCH SAVFONT", SaveFont);
    chart("QBWCH LOADSIZ", LoadSize);
    chart("QBWCH SAVESIZ", SaveSize);
    chart("QBWU TOOLMENU", ToolMenu);
    chart("QBWUX SYMTAB", SymbolTable);
    chart("QBWU PATCH", HasPatch);
    chart("QBWU OVERDL", SpansDateLine);
    chart("QBWU VERSRV", ServerVersion);
    chart("QBWU VERSION", PackageVersion);
    chart("QBWU DEFAULT DIVISION", DefaultDivision);
    chart("QBWXV SHOW SURG TAB", ShowSurgeryTab);
    chart("QBWTAZQ AUTORDV", AutoRemoteData);
    // the copy/paste monitor: the user's buffer and the site's settings for it
    chart("QBWDNX GETCOPY", LoadCopyBuffer);
    chart("QBWDNX SVCOPY", SaveCopyBuffer);
    // This and the next two send a site setting as it is stored, with the text given here when the
    // site has none; the value is not checked.
    chart("QBWDNX WRDCOPY", [](const Request&, Session&, Store& store) {
        return Reply::Text(store.Setting("copy words", "15^500"));
    });
    chart("QBWDNX PCTCOPY", [](const Request&, Session&, Store& store) {
        return Reply::Text(store.Setting("copy percent", ".2"));
    });
    chart("QBWDNX LDCPIDNT", [](const Request&, Session&, Store& store) {
        return Reply::Text(store.Setting("copy display", "1,0,0,1,65535"));
    });
    chart("QBWPT CWAD", chart.Dated(PostingLetters));
    // broker-level calls the chart makes in any context
    table.Register({.Name = "JQW GET VARIABLE VALUE", .Run = VariableValue});
    // The table is captured by reference and searched when the call comes in, so procedures
    // registered after this one are found as well. The table must therefore outlive the registered
    // function. With no context given, this procedure passes its own test in RpcsAvailable for any
    // session.
    table.Register({.Name = "JQW ARE RPCS AVAILABLE",
                    .Run = [&table](const Request& request, Session& session, Store&) {
                        return RpcsAvailable(request, session, table);
                    }});
}

}  // namespace devserver
