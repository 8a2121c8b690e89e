// The user options: notifications and order checks with their site rules, the flagged-orders
// bulletin, the erase right and pending alerts, the surrogate, the chart tab settings, the cover
// sheet's lab days, visit range and reminders, and the medication and encounter ranges. Values
// are the user's parameters ("USR.<ien>") over the site's ("SYS"); the host, not the dialog,
// holds the rules: a mandatory rule is never turned off and only a user with the erase right
// clears alerts.
#include <algorithm>
#include <map>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// A NULL column reads as empty text, so a reply line keeps its piece positions when a field has no
// value.
std::string Value(const SqlRow& row, size_t column) { return row[column].value_or(""); }

// ---- notifications and order checks --------------------------------------------------------

// A rule of the site: its definition parameter holds NAME ^ default ON/OFF ^ mandatory 1/0.
struct RuleKind {
    const char* Definition;  // the site's rules
    const char* State;       // the user's choice per rule
    const char* What;        // in refusals
};
// The two kinds differ in their parameters and in the word put into refusals; ListRules and
// SaveRules take the kind as an argument, so the checks are written once for both.
constexpr RuleKind Notifications{"QBWTPP NOTIFICATION", "QBWTPP NOTIFICATION STATE", "notification"};
constexpr RuleKind OrderChecks{"QBWTPP ORDER CHECK", "QBWTPP ORDER CHECK STATE", "order check"};

// A rule as it stands for the session's user: Name and Mandatory come from the site's definition,
// Word from the user's own choice when there is one.
struct Rule {
    std::string Name;
    std::string Word;  // ON or OFF for the user
    bool Mandatory = false;
};

// Merges the site's definitions with the user's choices. With instance 7 holding LAB^ON^0 and a
// user state of OFF, the entry is 7 -> {LAB, OFF, false}; without that state it stays ON. The
// numeric key puts rule 2 before rule 10 in the listing and lets SaveRules look a rule up by
// number.
std::map<std::int64_t, Rule> Rules(Store& store, const Session& session, const RuleKind& kind) {
    std::map<std::int64_t, Rule> rules;
    for (const ParamInstance& item : ParamList(store, {"SYS"}, kind.Definition)) {
        // std::stoll throws on empty or non-numeric text, so an instance that is no number is
        // skipped here instead of failing the whole list.
        if (!IsWholeNumber(item.Instance) || item.Instance.empty()) continue;
        const std::int64_t ien = std::stoll(item.Instance);
        Rule rule{Piece(item.Value, '^', 1), Piece(item.Value, '^', 2), Piece(item.Value, '^', 3) == "1"};
        // The user's entity alone is asked, because the site's default is already in piece 2 of
        // the definition.
        if (auto own = ParamValue(store, {UserEntity(SessionUser(session))}, kind.State, item.Instance)) rule.Word = *own;
        // Whatever is not exactly ON, such as an empty default, counts as OFF, so callers meet
        // just these two words.
        if (rule.Word != "ON") rule.Word = "OFF";
        rules[ien] = rule;
    }
    return rules;
}

// The fourth piece stays empty for a rule that may be turned off, as in 7^LAB^ON^.
Reply ListRules(Store& store, const Session& session, const RuleKind& kind) {
    std::vector<std::string> lines;
    for (const auto& [ien, rule] : Rules(store, session, kind))
        lines.push_back(std::to_string(ien) + "^" + rule.Name + "^" + rule.Word + "^" + (rule.Mandatory ? "MANDATORY" : ""));
    return Reply::Lines(lines);
}

// Lines IEN ^ ON|OFF; every line is checked before any is kept.
Reply SaveRules(const Request& request, Store& store, const Session& session, const RuleKind& kind) {
    // Loaded before the request is read, because the valid numbers and the mandatory flags must
    // come from the site and not from the client.
    const std::map<std::int64_t, Rule> rules = Rules(store, session, kind);
    // Accepted lines wait here until the whole list has passed. If the third line is refused, the
    // function returns with the first two unsaved too.
    std::vector<std::pair<std::string, std::string>> changes;
    if (!request.Params.empty())
        for (const auto& [subscript, line] : request.Params[0].List) {
            const std::string ien = Piece(line, '^', 1), word = Piece(line, '^', 2);
            // Text that is no number and a number without a rule both end as rules.end(), so they
            // share one refusal and std::stoll is not reached with empty text.
            const auto rule = IsWholeNumber(ien) && !ien.empty() ? rules.find(std::stoll(ien)) : rules.end();
            if (rule == rules.end()) return Reply::Error(request.Name + ": there is no " + kind.What + " " + ien + ".");
            if (word != "ON" && word != "OFF")
                return Reply::Error(request.Name + ": a " + kind.What + " is turned ON or OFF, not \"" + word + "\".");
            // ON is accepted for a mandatory rule, so a client may send such a rule back along
            // with the others.
            if (rule->second.Mandatory && word == "OFF")
                return Reply::Error(std::string("The ") + kind.What + " " + rule->second.Name + " is mandatory and cannot be turned off.");
            // The instance is written from the map's key, not from the text sent: 007 is kept as
            // 7.
            changes.emplace_back(std::to_string(rule->first), word);
        }
    const std::string entity = UserEntity(SessionUser(session));
    // Changes are set in the order sent, so for a rule named on two lines the last word is the one
    // set last.
    for (const auto& [instance, word] : changes) SetParam(store, entity, kind.State, instance, word);
    return Reply::Text("1");
}

// Shared by NotificationDefaults, which tells the client of the right, and ClearNotifications,
// which enforces it. A missing value counts as 0, and no value but 1 grants the right.
bool MayErase(Store& store, const Session& session) {
    return ParamValue(store, ParamEntities(SessionUser(session), session.Division), "QBWTPP ERASE NOTIFICATIONS")
               .value_or("0") == "1";
}

// ^ flagged-orders bulletin ^ the erase right
Reply NotificationDefaults(const Request&, Session& session, Store& store) {
    const std::string bulletin =
        ParamValue(store, ParamEntities(SessionUser(session), session.Division), "QBWTPP FLAGGED ORDERS BULLETIN")
            .value_or("0");
    // The first piece is left empty so that the flag sits in piece 2, where SaveBulletin also
    // reads it. A user with the bulletin on and no erase right gets ^1^0.
    return Reply::Text("^" + std::string(bulletin == "1" ? "1" : "0") + "^" + (MayErase(store, session) ? "1" : "0"));
}

Reply SaveBulletin(const Request& request, Session& session, Store& store) {
    // An absent or empty argument gives an empty flag, which is refused below rather than taken as
    // 0.
    const std::string flag = Piece(OptionalLiteral(request, 0), '^', 2);
    if (flag != "0" && flag != "1") throw ParamError(request.Name + ": piece 2 must be 1 or 0.");
    SetParam(store, UserEntity(SessionUser(session)), "QBWTPP FLAGGED ORDERS BULLETIN", "1", flag);
    return Reply::Text("1");
}

Reply ClearNotifications(const Request& request, Session& session, Store& store) {
    // The right is looked up again on each call, so hiding the button in a client is not what
    // protects the alerts.
    if (!MayErase(store, session))
        return Reply::Error(request.Name + ": you are not allowed to erase your pending notifications.");
    // This removes the user's recipient rows, deferred ones included, and leaves the alert rows
    // alone. The notification page goes on listing an alert while another recipient still has it
    // before them.
    store.Execute("DELETE FROM alert_recipient WHERE user_ien = ?1", {SessionUser(session)});
    return Reply::Text("1");
}

// ---- the surrogate -------------------------------------------------------------------------

std::string PersonName(Store& store, std::int64_t ien) {
    // Empty text stands for an unknown person, and SaveSurrogate relies on that as its test of
    // existence.
    return store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {ien}).value_or("");
}

// IEN ^ name ^ start ^ stop (WQ); empty when the user has none.
Reply GetSurrogate(const Request&, Session& session, Store& store) {
    // The parameter holds IEN ^ start ^ stop without the name. The name is looked up at each read,
    // so a renamed account shows its present name.
    auto kept = ParamValue(store, {UserEntity(SessionUser(session))}, "QBWTPP SURROGATE");
    if (!kept || !IsWholeNumber(Piece(*kept, '^', 1)) || Piece(*kept, '^', 1).empty()) return Reply::Text("");
    const std::int64_t ien = std::stoll(Piece(*kept, '^', 1));
    return Reply::Text(std::to_string(ien) + "^" + PersonName(store, ien) + "^" + Piece(*kept, '^', 2) + "^" +
                       Piece(*kept, '^', 3));
}

// A range end as the client sends it: 0 or less (or -1) is none; else a WQ date-time.
bool RangeEnd(const std::string& text, std::optional<LocalTime>& end) {
    // No date is a success that leaves end unset; false means text that was meant as a date but
    // could not be parsed. Callers must therefore pass an empty optional and test it afterwards.
    if (text.empty() || text == "0" || text == "-1" || text[0] == '-') return true;
    end = ParseWQ(text);
    return end.has_value();
}

// Uses the same test for "none" as RangeEnd, so the two must change together. Each form of no date
// is kept as empty text: a request of 12^0^-1 is stored as 12^^.
std::string Trimmed(const std::string& wq) {
    return wq.empty() || wq == "0" || wq == "-1" || wq[0] == '-' ? "" : wq;
}

// IEN ^ start ^ stop ^: 1 when kept, 0 ^ why when not. IEN -1 or 0 removes the surrogate.
Reply SaveSurrogate(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string info = OptionalLiteral(request, 0);
    const std::string ienText = Piece(info, '^', 1);
    const std::string entity = UserEntity(SessionUser(session));
    // Removal is settled before the checks on person and dates, so it succeeds whatever the other
    // pieces hold.
    if (ienText == "-1" || ienText == "0" || ienText.empty()) {
        ClearParam(store, entity, "QBWTPP SURROGATE");
        return Reply::Text("1");
    }
    // From here on a refusal is an ordinary reply starting with 0^, not an error, because the
    // client reads the reason from the second piece.
    if (!IsWholeNumber(ienText)) return Reply::Text("0^The surrogate must be a person.");
    const std::int64_t ien = std::stoll(ienText);
    if (ien == SessionUser(session)) return Reply::Text("0^You cannot be your own surrogate.");
    if (PersonName(store, ien).empty()) return Reply::Text("0^There is no such person to be your surrogate.");
    std::optional<LocalTime> start, stop;
    if (!RangeEnd(Piece(info, '^', 2), start) || !RangeEnd(Piece(info, '^', 3), stop))
        return Reply::Text("0^The surrogate's dates could not be read.");
    // Store times put the year first, then month, day and time, so comparing them as text compares
    // them in time. Equal start and stop pass this test, and a range open at either end skips it.
    if (start && stop && StoreTime(*stop) < StoreTime(*start))
        return Reply::Text("0^The stop date must not be earlier than the start date.");
    // A stop equal to the present moment is refused as well. A start is not held against the
    // clock, so it may lie in the past.
    if (stop && StoreTime(*stop) <= StoreTime(clock.Now())) return Reply::Text("0^The stop date must be in the future.");
    // The dates are kept as the client wrote them, not as the parsed times, so GetSurrogate can
    // hand them back in the same WQ form.
    SetParam(store, entity, "QBWTPP SURROGATE", "1",
             std::to_string(ien) + "^" + Trimmed(Piece(info, '^', 2)) + "^" + Trimmed(Piece(info, '^', 3)));
    return Reply::Text("1");
}

// ---- chart tabs and the other settings -----------------------------------------------------

struct ChartTab {
    int Id;
    const char* Name;
};
// The array's order is the order in which Tabs sends them, while the Id is what SetOther stores as
// the initial tab. The two are independent: SURGERY is 11 yet comes before D/C SUMM, which is 8,
// and no tab has Id 5.
constexpr ChartTab ChartTabs[] = {{1, "COVER SHEET"}, {2, "PROBLEMS"}, {3, "MEDS"},     {4, "ORDERS"},
                                  {6, "NOTES"},       {7, "CONSULTS"}, {11, "SURGERY"}, {8, "D/C SUMM"},
                                  {9, "LABS"},        {10, "REPORTS"}};

Reply Tabs(const Request&, Session&, Store&) {
    std::vector<std::string> lines;
    for (const ChartTab& tab : ChartTabs) lines.push_back(std::to_string(tab.Id) + "^" + tab.Name);
    return Reply::Lines(lines);
}

// The user parameter the notes tab reads when it makes a new note.
constexpr const char* VerifyNoteTitle = "QBWOR VERIFY NOTE TITLE";

// initial tab ^ use the last tab ^ autosave seconds ^ verify the note title
Reply GetOther(const Request&, Session& session, Store& store) {
    const std::int64_t user = SessionUser(session);
    // Three of the settings are columns of user_chart; the fourth is a parameter, so it has a site
    // value to fall back on and is read separately.
    auto rows = store.Query("SELECT initial_tab, use_last_tab, autosave FROM user_chart WHERE user_ien = ?1", {user});
    const std::string verify =
        ParamValue(store, ParamEntities(user, session.Division), VerifyNoteTitle).value_or("0");
    // A user who has saved nothing has no row and gets the cover sheet, no return to the last tab,
    // and 180 seconds.
    if (rows.empty()) return Reply::Text("1^0^180^" + verify);
    return Reply::Text(Value(rows[0], 0) + "^" + Value(rows[0], 1) + "^" + Value(rows[0], 2) + "^" + verify);
}

// The same four pieces; an empty piece leaves its setting as it is.
Reply SetOther(const Request& request, Session& session, Store& store) {
    const std::string info = OptionalLiteral(request, 0);
    const std::string tab = Piece(info, '^', 1), last = Piece(info, '^', 2), autosave = Piece(info, '^', 3),
                      verify = Piece(info, '^', 4);
    // All four pieces are checked before the first write, so a refusal changes nothing. The tab is
    // compared as text with the known Ids: 3 is accepted, while 03 and 5 are not.
    if (!tab.empty() && (!IsWholeNumber(tab) || std::none_of(std::begin(ChartTabs), std::end(ChartTabs),
                                                             [&](const ChartTab& t) { return std::to_string(t.Id) == tab; })))
        throw ParamError(request.Name + ": there is no chart tab " + tab + ".");
    if (!last.empty() && last != "0" && last != "1") throw ParamError(request.Name + ": piece 2 must be 1 or 0.");
    // Six digits at most, so the later conversion cannot overflow.
    if (!autosave.empty() && (!IsWholeNumber(autosave) || autosave.size() > 6))
        throw ParamError(request.Name + ": the autosave interval must be a number of seconds.");
    if (!verify.empty() && verify != "0" && verify != "1") throw ParamError(request.Name + ": piece 4 must be 1 or 0.");
    const std::int64_t user = SessionUser(session);
    // Makes sure the user has a row, since the updates below would otherwise match nothing and the
    // settings would be lost without an error. An existing row is left as it is.
    store.Execute("INSERT INTO user_chart (user_ien) VALUES (?1) ON CONFLICT (user_ien) DO NOTHING", {user});
    // Each column has its own update so that an empty piece touches nothing: 3^^60^ sets the tab
    // and the autosave and leaves the other two.
    if (!tab.empty()) store.Execute("UPDATE user_chart SET initial_tab = ?2 WHERE user_ien = ?1", {user, std::stoll(tab)});
    if (!last.empty()) store.Execute("UPDATE user_chart SET use_last_tab = ?2 WHERE user_ien = ?1", {user, std::stoll(last)});
    if (!autosave.empty())
        store.Execute("UPDATE user_chart SET autosave = ?2 WHERE user_ien = ?1", {user, std::stoll(autosave)});
    if (!verify.empty()) SetParam(store, UserEntity(user), VerifyNoteTitle, "1", verify);
    return Reply::Text("1");
}

// ---- cover-sheet ranges and reminders ------------------------------------------------------

std::vector<std::string> SiteEntities(const Session& session) { return {"DIV." + session.Division, "SYS"}; }

// The user's entity is left out, so the client can show the site's value even when the user has
// one of his own.
Reply SiteLabDays(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, SiteEntities(session), "QBWTPP COVER LAB DAYS").value_or("0^0"));
}

// The user's lab days (else the site's); the client reads them as days back.
Reply UserLabDays(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, ParamEntities(SessionUser(session), session.Division), "QBWTPP COVER LAB DAYS")
                           .value_or("0^0"));
}

// Without a site value the range is T^T, that is today alone.
Reply SiteVisitRange(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, SiteEntities(session), "QBWTPP COVER VISIT RANGE").value_or("T^T"));
}

Reply UserVisitRange(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, ParamEntities(SessionUser(session), session.Division),
                                  "QBWTPP COVER VISIT RANGE")
                           .value_or("T^T"));
}

// Reads a whole number with an optional leading minus and tests it against low and high, both
// included. Use value only after a true result: it may already be overwritten when the range test
// fails.
bool SignedNumber(const std::string& text, int low, int high, int& value) {
    const std::string digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    // The sign is taken off for the digit test alone. A lone minus leaves no digits and is
    // refused, and the limit of six digits keeps std::stoi within an int.
    if (digits.empty() || digits.size() > 6 || !IsWholeNumber(digits)) return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

// A negative number brings its own minus sign, so only positive ones need a sign added: -7 gives
// T-7, 30 gives T+30, 0 gives T.
std::string RelativeDay(int days) {
    return days == 0 ? "T" : days > 0 ? "T+" + std::to_string(days) : "T" + std::to_string(days);
}

// inpatient ^ outpatient ^ start ^ stop ^
Reply SaveCoverRanges(const Request& request, Session& session, Store& store) {
    const std::string info = OptionalLiteral(request, 0);
    int inpatient = 0, outpatient = 0, start = 0, stop = 0;
    // Both pairs are checked before either parameter is set, so a bad visit range does not leave
    // new lab days behind.
    if (!SignedNumber(Piece(info, '^', 1), 0, 999, inpatient) || !SignedNumber(Piece(info, '^', 2), 0, 999, outpatient))
        throw ParamError(request.Name + ": lab days are 0 to 999.");
    if (!SignedNumber(Piece(info, '^', 3), -999, 999, start) || !SignedNumber(Piece(info, '^', 4), -999, 999, stop))
        throw ParamError(request.Name + ": the visit range is -999 to 999 days from today.");
    const std::string entity = UserEntity(SessionUser(session));
    // For 14^30^-90^30 the lab days are kept as 14^30 and the visit range as T-90^T+30.
    SetParam(store, entity, "QBWTPP COVER LAB DAYS", "1", std::to_string(inpatient) + "^" + std::to_string(outpatient));
    SetParam(store, entity, "QBWTPP COVER VISIT RANGE", "1", RelativeDay(start) + "^" + RelativeDay(stop));
    return Reply::Text("1");
}

// IEN ^ position ^ name of every reminder: the user's list (else the site's) gives positions,
// the rest have 0.
Reply CoverReminderChoices(const Request&, Session& session, Store& store) {
    // The parameter is kept by position with the reminder's IEN as its value; this map turns it
    // round so that each reminder can find its position. If a reminder stands at two positions,
    // the later one read wins.
    std::map<std::string, std::string> positions;
    for (const ParamInstance& item :
         ParamList(store, ParamEntities(SessionUser(session), session.Division), "QBWTPP COVER REMINDERS"))
        positions[item.Value] = item.Instance;
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, print_name FROM reminder ORDER BY ien")) {
        auto position = positions.find(Value(row, 0));
        lines.push_back(Value(row, 0) + "^" + (position == positions.end() ? "0" : position->second) + "^" +
                        Value(row, 1));
    }
    return Reply::Lines(lines);
}

// Lines position ^ reminder IEN, replacing the user's list.
Reply SaveCoverReminders(const Request& request, Session& session, Store& store) {
    std::vector<ParamInstance> list;
    if (!request.Params.empty())
        for (const auto& [subscript, line] : request.Params[0].List) {
            const std::string position = Piece(line, '^', 1), ien = Piece(line, '^', 2);
            // The digits are tested first because the query's argument goes through std::stoll,
            // which throws on empty text.
            if (position.empty() || !IsWholeNumber(position) || ien.empty() || !IsWholeNumber(ien) ||
                !store.QueryValue("SELECT ien FROM reminder WHERE ien = ?1", {std::stoll(ien)}))
                throw ParamError(request.Name + ": \"" + line + "\" is no position and reminder.");
            list.push_back({position, ien});
        }
    // Reached when every line has passed, so a bad line leaves the former list in place. A request
    // without lines replaces the list with an empty one.
    ReplaceParamList(store, UserEntity(SessionUser(session)), "QBWTPP COVER REMINDERS", list);
    return Reply::Text("1");
}

// ---- medication and encounter ranges -------------------------------------------------------

bool RelativeDayText(const std::string& text) {
    if (text == "T") return true;
    // Needs a sign and at least one digit after the T, so T- and T30 are refused.
    if (text.size() < 3 || text[0] != 'T' || (text[1] != '+' && text[1] != '-')) return false;
    // Eight characters leave at most six digits, which lets ReportRangeText convert the number
    // without overflow.
    return IsWholeNumber(text.substr(2)) && text.size() <= 8;
}

Reply MedsRange(const Request&, Session& session, Store& store) {
    return Reply::Text(
        ParamValue(store, ParamEntities(SessionUser(session), session.Division), "QBWTPD MEDS RANGE").value_or(""));
}

// start ; stop as relative days, or empty to clear the user's range.
Reply SaveMedsRange(const Request& request, Session& session, Store& store) {
    const std::string value = OptionalLiteral(request, 0);
    const std::string entity = UserEntity(SessionUser(session));
    // An empty value is a request to clear, so it must be caught before the range check, which
    // would refuse it.
    if (value.empty()) {
        ClearParam(store, entity, "QBWTPD MEDS RANGE");
        return Reply::Text("1");
    }
    if (!RelativeDayText(Piece(value, ';', 1)) || !RelativeDayText(Piece(value, ';', 2)))
        throw ParamError(request.Name + ": the range is two relative dates such as T-90;T.");
    SetParam(store, entity, "QBWTPD MEDS RANGE", "1", value);
    return Reply::Text("1");
}

// days before ^ days after today
Reply SaveEncounterRange(const Request& request, Session& session, Store& store) {
    const std::string value = OptionalLiteral(request, 0);
    int start = 0, stop = 0;
    // Both pieces are counts of days and take no minus sign: 90^30 reaches from 90 days before
    // today to 30 days after.
    if (!SignedNumber(Piece(value, '^', 1), 0, 999, start) || !SignedNumber(Piece(value, '^', 2), 0, 999, stop))
        throw ParamError(request.Name + ": the range is two numbers of days, 0 to 999.");
    SetParam(store, UserEntity(SessionUser(session)), "QBWTPD1 ENC RANGE", "1",
             std::to_string(start) + "^" + std::to_string(stop));
    return Reply::Text("1");
}

// ---- notes: the default cosigner and the subject of progress notes ------------------------

// Physicians who may be a default cosigner; never the user himself.
constexpr const char* CosignerRows =
    "SELECT ien, name, ien || '^' || name || '^' || title FROM user_account"
    " WHERE inactive = 0 AND person_class = 'PHYSICIAN' AND ien <> ?1";

Reply Cosigners(const Request& request, Session& session, Store& store) {
    const std::string start = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    // The query sets no order. The name and IEN go along with each display line so that PageOf can
    // place the rows and cut the page from start and direction.
    for (const SqlRow& row : store.Query(CosignerRows, {SessionUser(session)}))
        rows.push_back({Value(row, 1), std::stoll(Value(row, 0)), Value(row, 2)});
    return Reply::Lines(PageOf(std::move(rows), start, direction));
}

// ien ^ name, empty when there is none
Reply DefaultCosigner(const Request&, Session& session, Store& store) {
    // The join yields no row when the user has no preferences, when the cosigner is NULL, or when
    // the account is gone, so all three give the empty reply.
    auto rows = store.Query("SELECT u.ien, u.name FROM doc_preference p JOIN user_account u ON u.ien = p.cosigner_ien"
                            " WHERE p.user_ien = ?1",
                            {SessionUser(session)});
    if (rows.empty()) return Reply::Text("");
    return Reply::Text(Value(rows[0], 0) + "^" + Value(rows[0], 1));
}

// 0 clears it; anyone else must be one the cosigner list offers.
Reply SaveDefaultCosigner(const Request& request, Session& session, Store& store) {
    const std::int64_t user = SessionUser(session);
    const std::int64_t cosigner = NumberParam(request, 0, true);
    // Wraps the list's own query, so what can be saved cannot drift from what Cosigners offers.
    // Inside it ?1 is the user to leave out, which is why the user must stay the first argument
    // here.
    if (cosigner != 0 &&
        !store.QueryValue(std::string("SELECT 1 FROM (") + CosignerRows + ") WHERE ien = ?2", {user, cosigner}))
        throw ParamError(request.Name + ": " + std::to_string(cosigner) + " may not be your default cosigner.");
    store.Execute("INSERT INTO doc_preference (user_ien) VALUES (?1) ON CONFLICT (user_ien) DO NOTHING", {user});
    // Cleared to NULL rather than 0, so that the column means a person or nobody.
    if (cosigner == 0) store.Execute("UPDATE doc_preference SET cosigner_ien = NULL WHERE user_ien = ?1", {user});
    else store.Execute("UPDATE doc_preference SET cosigner_ien = ?2 WHERE user_ien = ?1", {user, cosigner});
    return Reply::Text("1");
}

// A user without a preferences row is not asked, as if he had saved 0.
Reply AskSubject(const Request&, Session& session, Store& store) {
    return Reply::Text(
        store.QueryValue("SELECT ask_subject FROM doc_preference WHERE user_ien = ?1", {SessionUser(session)})
            .value_or("0"));
}

Reply SaveAskSubject(const Request& request, Session& session, Store& store) {
    const std::string flag = OptionalLiteral(request, 0);
    if (flag != "0" && flag != "1") throw ParamError(request.Name + ": the flag must be 1 or 0.");
    const std::int64_t user = SessionUser(session);
    // The row is shared with the default cosigner. Creating it only when missing and then updating
    // one column keeps the other preference as it was.
    store.Execute("INSERT INTO doc_preference (user_ien) VALUES (?1) ON CONFLICT (user_ien) DO NOTHING", {user});
    store.Execute("UPDATE doc_preference SET ask_subject = ?2 WHERE user_ien = ?1", {user, std::stoll(flag)});
    return Reply::Text("1");
}

// ---- report ranges: the site's default, the user's default and his own per report -----------

constexpr const char* ReportDefault = "QBWTPD REPORT DEFAULT";  // start;stop;max, user or site
// The instance is the report's ID, so one user can hold a setting for each report, whereas the
// default is saved under the single instance 1.
constexpr const char* ReportSetting = "QBWTPD REPORT SETTING";  // by report ID, the user's own

// "T-30;T;50": two relative days, the start not after the stop, and a maximum above 0 or none.
bool ReportRangeText(const std::string& value) {
    const std::string start = Piece(value, ';', 1), stop = Piece(value, ';', 2), max = Piece(value, ';', 3);
    // Must come before the conversion below, since std::stoi throws on text without a number. A
    // fourth piece with text in it is refused too.
    if (!RelativeDayText(start) || !RelativeDayText(stop) || !Piece(value, ';', 4).empty()) return false;
    // The sign stays with the digits, so T-30 becomes -30 and T+5 becomes 5. For T-30;T;50 the
    // comparison is -30 against 0, which passes; T;T-30 fails.
    auto days = [](const std::string& text) { return text == "T" ? 0 : std::stoi(text.substr(1)); };
    if (days(start) > days(stop)) return false;
    // an empty maximum leaves the report's own
    return max.empty() || (max.size() <= 6 && IsWholeNumber(max) && std::stoi(max) > 0);
}

// Returns the text unchanged or throws. Callers use it as an argument of SetParam, so a bad range
// stops the call before anything is written. Empty text is refused as well: a default is removed
// through DeleteUserDefaultRange.
std::string CheckedRange(const Request& request, size_t index) {
    const std::string value = OptionalLiteral(request, index);
    if (!ReportRangeText(value))
        throw ParamError(request.Name + ": \"" + value + "\" is not a range such as T-30;T;100.");
    return value;
}

// The reports of both tabs that run over a date range: ID, name and their own range.
struct RangedReport {
    std::string Id, Name, Range;
};

// A definition line is ID ^ name ^ qualifier, and the qualifier starts with start;stop;max. The
// query's order is kept and becomes the order of the ReportRanges reply.
std::vector<RangedReport> RangedReports(Store& store) {
    std::vector<RangedReport> reports;
    for (const SqlRow& row : store.Query("SELECT line FROM report_definition ORDER BY tab DESC, seq")) {
        const std::string line = Value(row, 0), qualifier = Piece(line, '^', 3);
        // Lines opening with a bracket and reports whose qualifier has no start are left out, so
        // SaveReportRange will not accept a range for them either.
        if (line.empty() || line[0] == '[' || Piece(qualifier, ';', 1).empty()) continue;
        // The range is rebuilt from its first three pieces, which drops whatever follows:
        // T-30;T;50;X becomes T-30;T;50.
        reports.push_back({Piece(line, '^', 1), Piece(line, '^', 2),
                           Piece(qualifier, ';', 1) + ";" + Piece(qualifier, ';', 2) + ";" + Piece(qualifier, ';', 3)});
    }
    return reports;
}

// The site's default shows through here when the user has none, unlike in UserReportRange, which
// does not look at the site.
Reply UserDefaultRange(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, ParamEntities(SessionUser(session), session.Division), ReportDefault).value_or(""));
}

Reply SiteDefaultRange(const Request&, Session& session, Store& store) {
    return Reply::Text(ParamValue(store, SiteEntities(session), ReportDefault).value_or(""));
}

Reply SaveUserDefaultRange(const Request& request, Session& session, Store& store) {
    SetParam(store, UserEntity(SessionUser(session)), ReportDefault, "1", CheckedRange(request, 0));
    return Reply::Text("1");
}

// Settings for single reports stay; reports without one go back to their own range.
Reply DeleteUserDefaultRange(const Request&, Session& session, Store& store) {
    ClearParam(store, UserEntity(SessionUser(session)), ReportDefault);
    return Reply::Text("1");
}

// The user's default takes every report: his own settings per report go.
Reply ActivateDefaultRange(const Request&, Session& session, Store& store) {
    // Once no setting by report ID is left, UserReportRange falls through to the user's default,
    // or to nothing when he has none, and then the reports' own ranges apply.
    ClearParam(store, UserEntity(SessionUser(session)), ReportSetting);
    return Reply::Text("1");
}

Reply SaveReportRange(const Request& request, Session& session, Store& store) {
    const std::string id = OptionalLiteral(request, 0);
    const std::vector<RangedReport> reports = RangedReports(store);
    // Checked against the definitions so that no setting is stored under an ID that ReportRanges
    // would not list.
    if (std::none_of(reports.begin(), reports.end(), [&](const RangedReport& r) { return r.Id == id; }))
        throw ParamError(request.Name + ": there is no report " + id + " that runs over a date range.");
    SetParam(store, UserEntity(SessionUser(session)), ReportSetting, id, CheckedRange(request, 1));
    return Reply::Text("1");
}

// ID ^ name ^ start;stop;max as the tabs run each report for the user
Reply ReportRanges(const Request&, Session& session, Store& store) {
    std::vector<std::string> lines;
    for (const RangedReport& report : RangedReports(store)) {
        const std::string own = UserReportRange(store, session, report.Id);
        // An empty result means the user has neither a setting nor a default, so the range of the
        // definition stands.
        lines.push_back(report.Id + "^" + report.Name + "^" + (own.empty() ? report.Range : own));
    }
    return Reply::Lines(lines);
}

// bold , italics , underline , highlight , colour
Reply SaveCopyDisplay(const Request& request, Session&, Store& store) {
    const std::string value = OptionalLiteral(request, 0);
    // A missing flag is refused like a wrong one, so the stored text has all five pieces, as in
    // 1,0,0,1,255.
    for (int i = 1; i <= 4; ++i)
        if (const std::string flag = Piece(value, ',', i); flag != "0" && flag != "1")
            throw ParamError(request.Name + ": the first four pieces are flags 1 or 0.");
    const std::string colour = Piece(value, ',', 5);
    // The colour is tested as digits and kept as text, without conversion to a number. Text in a
    // sixth piece is refused.
    if (colour.empty() || colour.size() > 10 || !IsWholeNumber(colour) || Piece(value, ',', 6) != "")
        throw ParamError(request.Name + ": the fifth piece is a colour value.");
    // The row's name is fixed and holds no user, so there is one value for the whole store and
    // each save replaces the one before.
    store.Execute("INSERT INTO setting (name, value) VALUES ('copy display', ?1)"
                  " ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                  {value});
    return Reply::Text("1");
}

}  // namespace

// Defined outside the unnamed namespace, under area, so that code beyond this unit can ask for the
// same range that ReportRanges shows.
std::string area::UserReportRange(Store& store, const Session& session, const std::string& reportId) {
    const std::string entity = UserEntity(SessionUser(session));
    // The setting for the report wins over the default. With a default of T-30;T;50 and a setting
    // of T-7;T; for one report, that report gets T-7;T; and the others T-30;T;50.
    if (auto own = ParamValue(store, {entity}, ReportSetting, reportId)) return *own;
    // Empty text tells the caller to use the report's own range; the site's default is
    // deliberately not part of this lookup.
    return ParamValue(store, {entity}, ReportDefault).value_or("");
}

void RegisterOptionProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    // The lambdas supply the rule kind and put the arguments in the order the shared functions
    // take. The procedure names are what clients call, so they must not change.
    chart("QBWTPP GETNOT", [](const Request&, Session& s, Store& st) { return ListRules(st, s, Notifications); });
    chart("QBWTPP GETOC", [](const Request&, Session& s, Store& st) { return ListRules(st, s, OrderChecks); });
    chart("QBWTPP SAVENOT", [](const Request& r, Session& s, Store& st) { return SaveRules(r, st, s, Notifications); });
    chart("QBWTPP SAVEOC", [](const Request& r, Session& s, Store& st) { return SaveRules(r, st, s, OrderChecks); });
    chart("QBWTPP GETNOTO", NotificationDefaults);
    chart("QBWTPP SAVENOTO", SaveBulletin);
    chart("QBWTPP CLEARNOT", ClearNotifications);
    chart("QBWTPP GETSURR", GetSurrogate);
    // Dated is for handlers that take the host's clock, which this one needs to judge whether the
    // stop date has passed.
    chart("QBWTPP SAVESURR", chart.Dated(SaveSurrogate));
    chart("QBWDNX SVCPIDNT", SaveCopyDisplay);
    chart("QBWTPO GETTABS", Tabs);
    chart("QBWTPP GETOTHER", GetOther);
    chart("QBWTPP SETOTHER", SetOther);
    chart("QBWTPO CSLABD", SiteLabDays);
    chart("QBWTPP CSLAB", UserLabDays);
    chart("QBWTPD1 GETCSDEF", SiteVisitRange);
    chart("QBWTPD1 GETCSRNG", UserVisitRange);
    chart("QBWTPD1 PUTCSRNG", SaveCoverRanges);
    chart("QBWTPP GETREM", CoverReminderChoices);
    chart("QBWTPP SETREM", SaveCoverReminders);
    chart("QBWTPD GETOCM", MedsRange);
    chart("QBWTPD PUTOCM", SaveMedsRange);
    chart("QBWTPD1 PUTEDATS", SaveEncounterRange);
    chart("QBWTPP GETCOS", Cosigners);
    chart("QBWTPP GETDCOS", DefaultCosigner);
    chart("QBWTPP SETDCOS", SaveDefaultCosigner);
    chart("QBWTPP GETSUB", AskSubject);
    chart("QBWTPP SETSUB", SaveAskSubject);
    chart("QBWTPD GETDFLT", UserDefaultRange);
    chart("QBWTPD RSDFLT", SiteDefaultRange);
    chart("QBWTPD SUDF", SaveUserDefaultRange);
    chart("QBWTPD DELDFLT", DeleteUserDefaultRange);
    chart("QBWTPD ACTDF", ActivateDefaultRange);
    chart("QBWTPD SUINDV", SaveReportRange);
    chart("QBWTPD GETSETS", ReportRanges);
}

}  // namespace devserver
