// The template calls: roots, items, texts and links as record lines, access levels and editors,
// per-session locks, and creating, changing, ordering and deleting templates; the template fields
// with their list, locks, saves and deletions, and the note titles that carry boilerplate. The host checks
// every change itself: shared templates change only for editors of the root they sit under,
// personal ones only for their owner, nothing for read-only users or against another session's lock.
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "devserver/rpc/Objects.h"
#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"

namespace devserver {
namespace {

using namespace area;

// Packs a run and a connection into one lock number: run times 1,000,000 plus connection. Dividing
// gives the run back as long as connection numbers stay below 1,000,000. The template locks and
// the field locks both depend on this factor.
constexpr std::int64_t ConnectionsPerRun = 1'000'000;

// Locks of an earlier run of the host belong to sessions that are gone; connection 0 is a lock
// the store holds for a session outside the host (demo data) and always stands.
std::int64_t HostRun() {
    // The static is set at the first call and then stays, so locks taken by one process carry one
    // run number. The remainder keeps it below 1,000,000,000, and the packed number therefore
    // below 10^15, well within 64 bits.
    static const std::int64_t run =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() % 1'000'000'000;
    return run;
}
// In run 700000000, connection 12 owns its locks as 700000000000012. The owner is a session and
// not a user: someone signed on twice has two numbers, and a lock held by one session also stops
// the other.
std::int64_t LockOwner(const Session& session) {
    return HostRun() * ConnectionsPerRun + session.Connection;
}

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }
// NULL and text that is no whole number read as 0 instead of throwing from std::stoll.
std::int64_t Number(const SqlRow& row, size_t i) {
    const std::string text = Text(row, i);
    return IsWholeNumber(text) ? std::stoll(text) : 0;
}

// A template as stored. Owner 0 marks a shared template, another value the user it belongs to. The
// flags are 0 or 1, a ReminderDialog of 0 means there is none, and Boilerplate and Description
// hold their lines joined by "\n".
struct Tmpl {
    std::int64_t Ien = 0;
    std::string Name, Type, Status;
    int Exclude = 0, Gap = 0;
    std::int64_t Owner = 0;
    int Dialog = 0, DisplayOnly = 0, FirstLine = 0, OneItemOnly = 0, HideDlgItems = 0, HideItems = 0,
        IndentItems = 0;
    std::int64_t ReminderDialog = 0;
    int Locked = 0;
    std::int64_t ComObject = 0;
    std::string ComParam, Link, Boilerplate, Description;
};

// FromRow reads these by position. GetItems repeats the list with a table prefix for its join, so
// a column added here must be added there at the same place. There is no trailing space:
// conditions appended to it begin with one.
constexpr const char* Columns =
    "SELECT ien, name, type, status, exclude, gap, owner, dialog, display_only, first_line,"
    " one_item_only, hide_dlg_items, hide_items, indent_items, reminder_dialog, locked, com_object,"
    " com_param, link, boilerplate, description FROM template";

// The indexes follow the order of Columns; a column inserted in the middle would shift the later
// members without an error from the compiler.
Tmpl FromRow(const SqlRow& r) {
    Tmpl t;
    t.Ien = Number(r, 0);
    t.Name = Text(r, 1);
    t.Type = Text(r, 2);
    t.Status = Text(r, 3);
    t.Exclude = static_cast<int>(Number(r, 4));
    t.Gap = static_cast<int>(Number(r, 5));
    t.Owner = Number(r, 6);
    t.Dialog = static_cast<int>(Number(r, 7));
    t.DisplayOnly = static_cast<int>(Number(r, 8));
    t.FirstLine = static_cast<int>(Number(r, 9));
    t.OneItemOnly = static_cast<int>(Number(r, 10));
    t.HideDlgItems = static_cast<int>(Number(r, 11));
    t.HideItems = static_cast<int>(Number(r, 12));
    t.IndentItems = static_cast<int>(Number(r, 13));
    t.ReminderDialog = Number(r, 14);
    t.Locked = static_cast<int>(Number(r, 15));
    t.ComObject = Number(r, 16);
    t.ComParam = Text(r, 17);
    t.Link = Text(r, 18);
    t.Boilerplate = Text(r, 19);
    t.Description = Text(r, 20);
    return t;
}

std::optional<Tmpl> Find(Store& store, std::int64_t ien) {
    auto rows = store.Query(std::string(Columns) + " WHERE ien = ?1", {ien});
    if (rows.empty()) return std::nullopt;
    return FromRow(rows[0]);
}

// Piece 8: 1 active children, 2 inactive, 3 both, 0 none.
int ChildrenCode(Store& store, std::int64_t ien) {
    int code = 0;
    for (const SqlRow& row : store.Query(
             "SELECT DISTINCT t.status FROM template_item i JOIN template t ON t.ien = i.child_ien"
             " WHERE i.parent_ien = ?1",
             {ien}))
        code |= Text(row, 0) == "A" ? 1 : 2;
    return code;
}

std::string RecordLine(Store& store, const Tmpl& t) {
    auto flag = [](int v) { return std::string(v ? "1" : "0"); };
    // The line has 25 pieces and ends in four empty ones, p[21] to p[24]. Boilerplate and
    // description are not part of it; GetText delivers them separately.
    std::vector<std::string> p(25);
    p[0] = std::to_string(t.Ien);
    p[1] = t.Type;
    p[2] = t.Status;
    p[3] = t.Name;
    p[4] = flag(t.Exclude);
    p[5] = std::to_string(t.Gap);
    p[6] = std::to_string(t.Owner);
    p[7] = std::to_string(ChildrenCode(store, t.Ien));
    p[8] = flag(t.Dialog);
    p[9] = flag(t.DisplayOnly);
    p[10] = flag(t.FirstLine);
    p[11] = flag(t.OneItemOnly);
    p[12] = flag(t.HideDlgItems);
    p[13] = flag(t.HideItems);
    p[14] = flag(t.IndentItems);
    p[15] = t.ReminderDialog ? std::to_string(t.ReminderDialog) : "";
    // The reminder's name is looked up only when a dialog is set. A number without a reminder
    // leaves the piece empty and does not fail the whole line.
    p[16] = t.ReminderDialog
                ? store.QueryValue("SELECT print_name FROM reminder WHERE ien = ?1", {t.ReminderDialog}).value_or("")
                : "";
    p[17] = flag(t.Locked);
    p[18] = std::to_string(t.ComObject);
    p[19] = t.ComParam;
    p[20] = t.Link;
    std::string line;
    for (size_t i = 0; i < p.size(); ++i) line += (i ? "^" : "") + p[i];
    return line;
}

// A template whose ID parameter is "0" or empty does not exist yet.
std::int64_t IdParam(const Request& request, size_t index) {
    const std::string id = OptionalLiteral(request, index);
    if (id.empty()) return 0;
    // Fifteen digits fit in 64 bits, so std::stoll cannot overflow below. The message counts
    // parameters from 1 while index counts from 0. CreateModify and SaveField take a result of 0
    // as the order to create.
    if (!IsWholeNumber(id) || id.size() > 15)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) +
                         " must be a template number.");
    return std::stoll(id);
}

// Personal templates of other users are not shown.
bool Visible(const Tmpl& t, std::int64_t user) { return t.Owner == 0 || t.Owner == user; }

// ---- Rights

int AccessLevel(Store& store, std::int64_t user, std::int64_t location) {
    // The row for location 0 serves as the user's general level. Descending order puts a row for
    // the asked location before it, so with level 3 at location 0 and level 1 at location 7,
    // asking for 7 gives 1 and asking for 8 gives 3. No row gives 0.
    auto level = store.QueryValue(
        "SELECT level FROM template_access WHERE user_ien = ?1 AND location_ien IN (?2, 0)"
        " ORDER BY location_ien DESC LIMIT 1",
        {user, location});
    return level && IsWholeNumber(*level) ? std::stoi(*level) : 0;
}

// Being an editor is a matter of one row per root and user, without a level. ChangeRefusal uses
// the same test that IsEditor answers with.
bool IsEditorOf(Store& store, std::int64_t root, std::int64_t user) {
    return store.QueryValue("SELECT 1 FROM template_editor WHERE root_ien = ?1 AND user_ien = ?2",
                            {root, user})
        .has_value();
}

// The roots a template sits under (itself when it is one), through every parent.
std::set<std::int64_t> RootsOf(Store& store, std::int64_t ien) {
    // Climbs from the template to its parents with a work list. An item may sit under several
    // parents, and seen makes each template count once, which also ends the climb if the links
    // form a ring.
    std::set<std::int64_t> roots, seen;
    std::vector<std::int64_t> todo{ien};
    while (!todo.empty()) {
        const std::int64_t at = todo.back();
        todo.pop_back();
        if (!seen.insert(at).second) continue;
        auto type = store.QueryValue("SELECT type FROM template WHERE ien = ?1", {at});
        // Finding a root does not stop the climb: its own parents, if it has some, are followed
        // too, so the result can hold several roots. A type P template counts as a root like the
        // shared kinds.
        if (type && (*type == "R" || *type == "TF" || *type == "CF" || *type == "OF" || *type == "P"))
            roots.insert(at);
        for (const SqlRow& row : store.Query("SELECT parent_ien FROM template_item WHERE child_ien = ?1", {at}))
            todo.push_back(Number(row, 0));
    }
    return roots;
}

// Asks for an editor row on some root, no matter which. It decides where there is no root to test
// against: a new shared template, or one that sits under no root.
bool EditsAnySharedRoot(Store& store, std::int64_t user) {
    return store.QueryValue("SELECT 1 FROM template_editor WHERE user_ien = ?1", {user}).has_value();
}

// Why the user may not change this template (or create one with this owner), nothing when he may.
std::optional<std::string> ChangeRefusal(Store& store, const Session& session, const std::optional<Tmpl>& t,
                                         std::int64_t owner) {
    // The owner is passed apart from t because CreateModify asks twice, first with the present
    // owner and then with the one the change would give. The tests run in order: the user's level,
    // the ownership or editorship, then the lock.
    const std::int64_t user = SessionUser(session);
    const int level = AccessLevel(store, user, 0);
    // The level is read for location 0, so a level kept for one location does not count here.
    // Levels 1 and 2 refuse changes to personal templates as well; a user without a row has 0 and
    // passes.
    if (level == 1 || level == 2) return "You may not edit templates.";
    if (owner != 0) {
        if (owner != user) return "Personal templates may be changed only by their owner.";
    } else if (!t) {
        // A template that does not exist yet has no parents to climb from, so being editor of some
        // shared root is enough to create it.
        if (!EditsAnySharedRoot(store, user)) return "You may not edit shared templates.";
    } else {
        // a shared template no parent holds any more is any shared editor's to remove
        const std::set<std::int64_t> roots = RootsOf(store, t->Ien);
        bool editor = roots.empty() && EditsAnySharedRoot(store, user);
        // Under several roots, editing rights on one of them are enough.
        for (std::int64_t root : roots) editor = editor || IsEditorOf(store, root, user);
        if (!editor) return "You may not edit shared templates.";
    }
    if (t) {
        auto lock = store.Query("SELECT user_ien, connection FROM template_lock WHERE template_ien = ?1", {t->Ien});
        if (!lock.empty()) {
            // A lock 700000000000012 read in run 700000050 divides to 700000000, another run, and
            // is ignored as stale. A 0 would divide to run 0, so it is excluded from that test and
            // keeps blocking.
            const std::int64_t connection = Number(lock[0], 1);
            const bool stale = connection != 0 && connection / ConnectionsPerRun != HostRun();
            // The session's own lock is no obstacle. Without this comparison the session that
            // locked a template could not save it.
            if (!stale && connection != LockOwner(session)) return "The template is being edited by another user.";
        }
    }
    return std::nullopt;
}

// The refusal for a template as it stands, under its present owner; locking, reordering and
// deleting ask through this one.
std::optional<std::string> RefusalFor(Store& store, const Session& session, const Tmpl& t) {
    return ChangeRefusal(store, session, t, t.Owner);
}

// ---- Reading

Reply GetRoots(const Request& request, Session& session, Store& store) {
    const std::int64_t user = SessionUser(session);
    const std::int64_t asked = NumberParam(request, 0);
    // The user number in the request must match the session's. It is never used to choose whose
    // roots are read: the query is given the session's number.
    if (asked != user) throw ParamError("DNX TEMPLATE GETROOTS: the roots of another user are not given.");
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query(std::string(Columns) +
                                         " WHERE type IN ('R','TF','CF','OF') OR (type = 'P' AND owner = ?1)"
                                         " ORDER BY ien",
                                         {user}))
        lines.push_back(RecordLine(store, FromRow(row)));
    return Reply::Lines(lines);
}

Reply GetItems(const Request& request, Session& session, Store& store) {
    const std::int64_t ien = IdParam(request, 0);
    auto parent = Find(store, ien);
    // An unknown number and another user's personal template give the same empty answer, so the
    // reply does not tell which of the two it was.
    if (!parent || !Visible(*parent, SessionUser(session))) return Reply::Lines({});
    std::vector<std::string> lines;
    for (const SqlRow& row :
         store.Query("SELECT t.ien, t.name, t.type, t.status, t.exclude, t.gap, t.owner, t.dialog,"
                     " t.display_only, t.first_line, t.one_item_only, t.hide_dlg_items, t.hide_items,"
                     " t.indent_items, t.reminder_dialog, t.locked, t.com_object, t.com_param, t.link,"
                     " t.boilerplate, t.description FROM template_item i JOIN template t ON t.ien = i.child_ien"
                     " WHERE i.parent_ien = ?1 ORDER BY i.position",
                     {ien}))
        lines.push_back(RecordLine(store, FromRow(row)));
    return Reply::Lines(lines);
}

// Serves two procedures, with description choosing the text. A template that is missing or not
// visible gives no lines, the same as in GetItems.
Reply GetText(const Request& request, Session& session, Store& store, bool description) {
    auto t = Find(store, IdParam(request, 0));
    if (!t || !Visible(*t, SessionUser(session))) return Reply::Lines({});
    return Reply::Lines(TextLines(description ? t->Description : t->Boilerplate));
}

Reply GetLink(const Request& request, Session& session, Store& store) {
    const std::string key = LiteralParam(request, 0);
    // Several templates may carry the same link. They are tried in order of their number and the
    // first one this user may see answers, so a hidden one with a lower number does not block a
    // visible one behind it.
    for (const SqlRow& row : store.Query(std::string(Columns) + " WHERE link = ?1 AND link <> '' ORDER BY ien", {key})) {
        Tmpl t = FromRow(row);
        if (Visible(t, SessionUser(session))) return Reply::Text(RecordLine(store, t));
    }
    return Reply::Lines({});
}

Reply AccessLevelOf(const Request& request, Session& session, Store& store) {
    // Called only for its check: a malformed first parameter throws, and the number itself has no
    // influence on the level.
    IdParam(request, 0);
    const std::int64_t user = NumberParam(request, 1);
    if (user != SessionUser(session)) throw ParamError("DNX TEMPLATE ACCESS LEVEL: only the user's own level is given.");
    return Reply::Text(std::to_string(AccessLevel(store, user, OptionalNumberParam(request, 2))));
}

Reply IsEditor(const Request& request, Session&, Store& store) {
    const std::int64_t root = IdParam(request, 0);
    const std::int64_t user = NumberParam(request, 1);
    return Reply::Text(IsEditorOf(store, root, user) ? "1" : "0");
}

Reply PersonalObjects(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM template_personal_object ORDER BY ien"))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1));
    return Reply::Lines(lines);
}

// ---- Locks

Reply Lock(const Request& request, Session& session, Store& store) {
    // The check for another lock and the writing of this one belong to one transaction, so that
    // the answer of the check still holds when the row is written.
    Store::Transaction transaction(store);
    auto t = Find(store, IdParam(request, 0));
    if (!t) return Reply::Text("0^There is no such template.");
    // The refusal covers rights and locks together, so a user who may not change a template cannot
    // lock it either.
    if (auto refusal = RefusalFor(store, session, *t)) return Reply::Text("0^" + *refusal);
    // REPLACE serves two cases the refusal lets through: the session's own lock taken again, and a
    // stale row left by an earlier run.
    store.Execute("INSERT OR REPLACE INTO template_lock (template_ien, user_ien, connection) VALUES (?1, ?2, ?3)",
                  {t->Ien, SessionUser(session), LockOwner(session)});
    transaction.Commit();
    return Reply::Text("1");
}

Reply Unlock(const Request& request, Session& session, Store& store) {
    // Matching the connection as well means a session removes no lock but its own. The answer is
    // "1" even when there was nothing to remove.
    store.Execute("DELETE FROM template_lock WHERE template_ien = ?1 AND connection = ?2",
                  {IdParam(request, 0), LockOwner(session)});
    return Reply::Text("1");
}

// Runs at the end of a session and drops the template locks it still holds. Locks that stay behind
// because the host stopped first are caught by the run test in ChangeRefusal.
void EndTemplateSession(const Session& session, Store& store) {
    store.Execute("DELETE FROM template_lock WHERE connection = ?1", {LockOwner(session)});
}

// ---- Changes

const std::map<std::string, std::string>& FlagColumns() {
    // The field numbers of the flags and the columns they stand for. ApplyFields handles "locked"
    // in its final else, so a flag added here needs a branch of its own there, or it would set
    // Locked.
    static const std::map<std::string, std::string> columns = {
        {".05", "exclude"},      {".08", "dialog"},         {".09", "display_only"}, {".1", "first_line"},
        {".11", "one_item_only"}, {".12", "hide_dlg_items"}, {".13", "hide_items"},  {".14", "indent_items"},
        {".16", "locked"}};
    return columns;
}

std::string JoinLines(const std::map<int, std::string>& lines) {
    std::string text;
    bool first = true;
    for (const auto& [n, line] : lines) {
        text += (first ? "" : "\n") + line;
        first = false;
    }
    return text;
}

// Applies the field list to t; a wrong value answers why.
std::optional<std::string> ApplyFields(const Request& request, Tmpl& t) {
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError("DNX TEMPLATE CREATE/MODIFY: parameter 2 must be the list of fields.");
    std::map<int, std::string> boil, desc;
    // These tell "no text lines were sent", which keeps the old text, from "only deletions were
    // sent", which leaves the map empty and clears the text.
    bool boilSent = false, descSent = false;
    // "@" and an empty value both set 0. The limit of 15 digits keeps std::stoll from overflowing,
    // and on false out is left as it was.
    auto number = [](const std::string& v, std::int64_t& out) {
        if (v == "@" || v.empty()) { out = 0; return true; }
        if (!IsWholeNumber(v) || v.size() > 15) return false;
        out = std::stoll(v);
        return true;
    };
    for (const auto& [sub, value] : request.Params[1].List) {
        const bool del = value == "@";
        // Text lines come as "2,n" for the boilerplate and "5,n" for the description, so the first
        // character tells them apart. They are handled before the test for "^", which means
        // template text may contain that character.
        if (sub.rfind("2,", 0) == 0 || sub.rfind("5,", 0) == 0) {
            const std::string n = Piece(sub, ',', 2);
            if (!IsWholeNumber(n) || n.size() > 6) return "Bad text line " + sub + ".";
            auto& target = sub[0] == '2' ? boil : desc;
            (sub[0] == '2' ? boilSent : descSent) = true;
            // A deleted line is left out, but its text still counts as sent. A single "2,1" with
            // "@" therefore empties the boilerplate.
            if (!del) target[std::stoi(n)] = value;
            continue;
        }
        // The other fields travel as pieces of the record line, and a "^" inside one would shift
        // the pieces after it.
        if (value.find('^') != std::string::npos) return "Field " + sub + " may not hold \"^\".";
        if (sub == ".01") {
            if (del || value.empty()) return "A template needs a name.";
            t.Name = value;
        } else if (sub == ".02") {
            std::int64_t gap = 0;
            if (!number(value, gap) || gap > 99) return "Bad number of blank lines.";
            t.Gap = static_cast<int>(gap);
        } else if (sub == ".03") {
            static const std::set<std::string> types = {"P", "R", "TF", "CF", "OF", "C", "T", "G"};
            if (!types.count(value)) return "Bad template type \"" + value + "\".";
            t.Type = value;
        } else if (sub == ".04") {
            if (value != "A" && value != "I") return "Bad status \"" + value + "\".";
            t.Status = value;
        } else if (FlagColumns().count(sub)) {
            // "@" and an empty value are accepted and clear the flag, like "0".
            if (!del && value != "0" && value != "1" && !value.empty()) return "Field " + sub + " must be 0 or 1.";
            const int v = value == "1" ? 1 : 0;
            const std::string& c = FlagColumns().at(sub);
            if (c == "exclude") t.Exclude = v;
            else if (c == "dialog") t.Dialog = v;
            else if (c == "display_only") t.DisplayOnly = v;
            else if (c == "first_line") t.FirstLine = v;
            else if (c == "one_item_only") t.OneItemOnly = v;
            else if (c == "hide_dlg_items") t.HideDlgItems = v;
            else if (c == "hide_items") t.HideItems = v;
            else if (c == "indent_items") t.IndentItems = v;
            else t.Locked = v;
        } else if (sub == ".15") {
            if (!number(value, t.ReminderDialog)) return "Bad reminder dialog.";
        } else if (sub == ".17") {
            if (!number(value, t.ComObject)) return "Bad COM object.";
        } else if (sub == ".18") {
            t.ComParam = del ? "" : value;
        } else if (sub == ".19") {
            t.Link = del ? "" : value;
        } else if (sub == ".06") {
            if (!number(value, t.Owner)) return "Bad owner.";
        } else {
            return "Unknown field " + sub + ".";
        }
    }
    // Sent lines replace the whole text; they are not merged into the stored one. A change to one
    // line has to bring the others along.
    if (boilSent) t.Boilerplate = JoinLines(boil);
    if (descSent) t.Description = JoinLines(desc);
    return std::nullopt;
}

Reply CreateModify(const Request& request, Session& session, Store& store) {
    // Checks and write share a transaction. The refusals return before anything is written and
    // without a commit.
    Store::Transaction transaction(store);
    const std::int64_t ien = IdParam(request, 0);
    std::optional<Tmpl> old;
    Tmpl t;
    // A new template is active unless the field list says otherwise; an existing one overwrites
    // this when it is copied in below.
    t.Status = "A";
    if (ien != 0) {
        old = Find(store, ien);
        if (!old) return Reply::Text("0^There is no template " + std::to_string(ien) + ".");
        if (auto refusal = RefusalFor(store, session, *old)) return Reply::Text("0^" + *refusal);
        // Starting from the stored template keeps the fields the request does not mention,
        // although the UPDATE below writes the full set of columns.
        t = *old;
    }
    if (auto wrong = ApplyFields(request, t)) return Reply::Text("0^" + *wrong);
    // ApplyFields refuses an empty name or a bad type when sent, but a new template may come
    // without them, so both are tested again here.
    if (t.Name.empty()) return Reply::Text("0^A template needs a name.");
    if (t.Type.empty()) return Reply::Text("0^A template needs a type.");
    // the owner it gets must be one the user may give
    if (auto refusal = ChangeRefusal(store, session, old, t.Owner)) return Reply::Text("0^" + *refusal);
// The twenty values in the order of ?1 to ?20, shared by both statements. The UPDATE adds the
// number as ?21, so a further value here moves that one as well.
#define ZELT_TEMPLATE_VALUES                                                                      \
    t.Name, t.Type, t.Status, t.Exclude, t.Gap, t.Owner, t.Dialog, t.DisplayOnly, t.FirstLine,     \
        t.OneItemOnly, t.HideDlgItems, t.HideItems, t.IndentItems, t.ReminderDialog, t.Locked,     \
        t.ComObject, t.ComParam, t.Link, t.Boilerplate, t.Description
    // The new number is one above the highest in use, or 1 in an empty table, worked out inside
    // the INSERT itself.
    if (ien == 0) {
        store.Execute(
            "INSERT INTO template (ien, name, type, status, exclude, gap, owner, dialog, display_only,"
            " first_line, one_item_only, hide_dlg_items, hide_items, indent_items, reminder_dialog, locked,"
            " com_object, com_param, link, boilerplate, description) VALUES ((SELECT COALESCE(MAX(ien), 0) + 1"
            " FROM template), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18,"
            " ?19, ?20)",
            {ZELT_TEMPLATE_VALUES});
    } else {
        store.Execute(
            "UPDATE template SET name = ?1, type = ?2, status = ?3, exclude = ?4, gap = ?5, owner = ?6,"
            " dialog = ?7, display_only = ?8, first_line = ?9, one_item_only = ?10, hide_dlg_items = ?11,"
            " hide_items = ?12, indent_items = ?13, reminder_dialog = ?14, locked = ?15, com_object = ?16,"
            " com_param = ?17, link = ?18, boilerplate = ?19, description = ?20 WHERE ien = ?21",
            {ZELT_TEMPLATE_VALUES, ien});
    }
#undef ZELT_TEMPLATE_VALUES
    // Still inside the transaction, so the highest number is the one the INSERT has just given. An
    // existing template answers with its own number.
    const std::string id = ien ? std::to_string(ien) : *store.QueryValue("SELECT MAX(ien) FROM template");
    transaction.Commit();
    return Reply::Text(id);
}

Reply SetItems(const Request& request, Session& session, Store& store) {
    Store::Transaction transaction(store);
    auto parent = Find(store, IdParam(request, 0));
    if (!parent) return Reply::Text("0^There is no such template.");
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError("DNX TEMPLATE SET ITEMS: parameter 2 must be the list of items.");
    // The right to change is tested on the parent only. Items need to exist and be visible, so a
    // shared template can be placed by someone who may not edit it. A refusal is repeated as the
    // answer for each item sent.
    const auto refusal = RefusalFor(store, session, *parent);
    std::vector<std::string> lines;
    std::vector<std::int64_t> children;
    bool ok = !refusal;
    for (size_t k = 0; k < request.Params[1].List.size(); ++k) {
        const std::string& value = request.Params[1].List[k].second;
        std::optional<Tmpl> child;
        if (IsWholeNumber(value) && value.size() <= 15) child = Find(store, std::stoll(value));
        if (refusal) lines.push_back("0^" + *refusal);
        else if (!child) lines.push_back("0^There is no template " + value + ".");
        else if (!Visible(*child, SessionUser(session)))
            lines.push_back("0^Personal templates of another user cannot be items.");
        else {
            // An accepted item answers with its place in the list. Three items with a bad second
            // one answer "1", "0^" with the reason, and "3", and because ok is then false nothing
            // is stored, not even the first and third.
            lines.push_back(std::to_string(k + 1));
            children.push_back(child->Ien);
            continue;
        }
        ok = false;
    }
    if (ok) {
        // The list is replaced as a whole and the positions run from 1 without gaps. An accepted
        // empty list therefore removes all items from the parent.
        store.Execute("DELETE FROM template_item WHERE parent_ien = ?1", {parent->Ien});
        for (size_t k = 0; k < children.size(); ++k)
            store.Execute("INSERT INTO template_item (parent_ien, position, child_ien) VALUES (?1, ?2, ?3)",
                          {parent->Ien, static_cast<std::int64_t>(k + 1), children[k]});
        transaction.Commit();
    }
    return Reply::Lines(lines);
}

// Deletes the listed templates no parent refers to any more; one still in use is kept without a
// word, one the user may not delete gets a line "ID^reason".
Reply Delete(const Request& request, Session& session, Store& store) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError("DNX TEMPLATE DELETE: parameter 1 must be the list of templates.");
    Store::Transaction transaction(store);
    std::vector<std::int64_t> pending;
    // Values that are no template number are skipped without a line in the answer.
    for (const auto& [sub, value] : request.Params[0].List)
        if (IsWholeNumber(value) && value.size() <= 15) pending.push_back(std::stoll(value));
    std::vector<std::string> lines;
    // a parent listed after its items frees them only once it is gone: repeat until nothing changes
    for (bool progress = true; progress;) {
        progress = false;
        std::vector<std::int64_t> still;
        // Each pass sorts the templates into gone, still in use, refused and deleted. Only those
        // still in use are tried again, so a refusal is reported once per entry. A number listed
        // twice finds no template the second time and is passed over.
        for (std::int64_t ien : pending) {
            auto t = Find(store, ien);
            if (!t) continue;
            // A template with a parent is put off before the rights are looked at, so no refusal
            // is reported for one that stays in use.
            if (store.QueryValue("SELECT 1 FROM template_item WHERE child_ien = ?1", {ien})) {
                still.push_back(ien);
                continue;
            }
            if (auto refusal = RefusalFor(store, session, *t)) {
                lines.push_back(std::to_string(ien) + "^" + *refusal);
                continue;
            }
            store.Execute("DELETE FROM template WHERE ien = ?1", {ien});
            // Only a deletion can change the outcome for the templates put off, so a pass without
            // one ends the loop. Each further pass needs at least one deletion, which bounds their
            // number.
            progress = true;
        }
        pending = still;
    }
    transaction.Commit();
    return Reply::Lines(lines);
}

// ---- Template fields

struct Fld {
    std::int64_t Ien = 0;
    std::string Name, Type;
    std::int64_t Inactive = 0, MaxLen = 0;
    std::string EditDefault, JRText;
    std::int64_t DefaultItem = 0, Required = 0, SepLines = 0, TextLen = 0, Indent = 0, Pad = 0, MinVal = 0,
                 MaxVal = 0, Increment = 0;
    std::string DateType, URL, Notes, Items;
};

// FieldFromRow reads these columns by position. As with Columns there is no trailing space, so an
// appended condition starts with one.
constexpr const char* FieldColumns =
    "SELECT ien, name, type, inactive, max_len, edit_default, jr_text, default_item, required, sep_lines,"
    " text_len, indent, pad, min_val, max_val, increment, date_type, url, notes, items FROM template_field";

Fld FieldFromRow(const SqlRow& r) {
    Fld f;
    f.Ien = Number(r, 0);
    f.Name = Text(r, 1);
    f.Type = Text(r, 2);
    f.Inactive = Number(r, 3);
    f.MaxLen = Number(r, 4);
    f.EditDefault = Text(r, 5);
    f.JRText = Text(r, 6);
    f.DefaultItem = Number(r, 7);
    f.Required = Number(r, 8);
    f.SepLines = Number(r, 9);
    f.TextLen = Number(r, 10);
    f.Indent = Number(r, 11);
    f.Pad = Number(r, 12);
    f.MinVal = Number(r, 13);
    f.MaxVal = Number(r, 14);
    f.Increment = Number(r, 15);
    f.DateType = Text(r, 16);
    f.URL = Text(r, 17);
    f.Notes = Text(r, 18);
    f.Items = Text(r, 19);
    return f;
}

// The condition is pasted into the SQL as it stands, so it must be fixed text from the caller with
// ?1 where the key belongs. What the request sends goes into key, which is bound as a value.
std::optional<Fld> FindField(Store& store, const std::string& where, const SqlValue& key) {
    auto rows = store.Query(std::string(FieldColumns) + " WHERE " + where, {key});
    if (rows.empty()) return std::nullopt;
    return FieldFromRow(rows[0]);
}

// Line 1 the IEN ("0" for none), line 2 the definition's 16 pieces, then the notes, URL and items.
Reply FieldRecord(const std::optional<Fld>& f) {
    // The single line "0" stands for "no such field" in both load procedures; for a field found,
    // the first line is its number.
    if (!f) return Reply::Text("0");
    auto n = [](std::int64_t v) { return std::to_string(v); };
    std::vector<std::string> lines{n(f->Ien),
                                   f->Name + "^" + f->Type + "^" + n(f->Inactive) + "^" + n(f->MaxLen) + "^" +
                                       f->EditDefault + "^" + f->JRText + "^" + n(f->DefaultItem) + "^" +
                                       n(f->Required) + "^" + n(f->SepLines) + "^" + n(f->TextLen) + "^" +
                                       n(f->Indent) + "^" + n(f->Pad) + "^" + n(f->MinVal) + "^" + n(f->MaxVal) +
                                       "^" + n(f->Increment) + "^" + f->DateType};
    // The prefix names the kind of each further line: "D" for a note line, "U" for the URL, "I"
    // for an item. Empty parts give no line at all, so a reader has to go by the prefix and not by
    // the position.
    if (!f->Notes.empty())
        for (const std::string& line : TextLines(f->Notes)) lines.push_back("D^" + line);
    if (!f->URL.empty()) lines.push_back("U^" + f->URL);
    if (!f->Items.empty())
        for (const std::string& line : TextLines(f->Items)) lines.push_back("I^" + line);
    return Reply::Lines(lines);
}

Reply LoadField(const Request& request, Session&, Store& store) {
    // names are unique without regard to case, but a marker names its field exactly
    return FieldRecord(FindField(store, "name = ?1 COLLATE BINARY", LiteralParam(request, 0)));
}

Reply LoadFieldByIen(const Request& request, Session&, Store& store) {
    const std::string id = LiteralParam(request, 0);
    // A malformed number is answered like an unknown field, where IdParam would throw.
    if (!IsWholeNumber(id) || id.size() > 15) return Reply::Text("0");
    return FieldRecord(FindField(store, "ien = ?1", std::stoll(id)));
}

// Fields have one list of editors and no owners or roots, so this one answer covers locking,
// saving, importing and deleting.
bool MayEditFields(Store& store, const Session& session) {
    return store.QueryValue("SELECT 1 FROM template_field_editor WHERE user_ien = ?1", {SessionUser(session)})
        .has_value();
}

// Another live session holds the field's lock.
bool FieldLockedByOther(Store& store, const Session& session, std::int64_t ien) {
    auto lock = store.Query("SELECT connection FROM template_field_lock WHERE field_ien = ?1", {ien});
    if (lock.empty()) return false;
    const std::int64_t connection = Number(lock[0], 0);
    // The same rule as for template locks: 0 stands, a number from another run is stale, and the
    // session's own lock does not block. A change to the rule has to be made in ChangeRefusal too.
    const bool stale = connection != 0 && connection / ConnectionsPerRun != HostRun();
    return !stale && connection != LockOwner(session);
}

Reply LockField(const Request& request, Session& session, Store& store) {
    // As in Lock, the transaction ties the test for another lock to the write, and REPLACE renews
    // the session's own lock or takes over a stale one.
    Store::Transaction transaction(store);
    const std::int64_t ien = IdParam(request, 0);
    if (!FindField(store, "ien = ?1", ien)) return Reply::Text("0^There is no such template field.");
    if (!MayEditFields(store, session)) return Reply::Text("0^You may not edit template fields.");
    if (FieldLockedByOther(store, session, ien)) return Reply::Text("0^The field is being edited by another user.");
    store.Execute("INSERT OR REPLACE INTO template_field_lock (field_ien, user_ien, connection) VALUES (?1, ?2, ?3)",
                  {ien, SessionUser(session), LockOwner(session)});
    transaction.Commit();
    return Reply::Text("1");
}

Reply UnlockField(const Request& request, Session& session, Store& store) {
    // Bound to the session's own lock number, so a field locked elsewhere stays locked although
    // the answer is "1".
    store.Execute("DELETE FROM template_field_lock WHERE field_ien = ?1 AND connection = ?2",
                  {IdParam(request, 0), LockOwner(session)});
    return Reply::Text("1");
}

// Declared here because EndFieldSession needs the import buffer, which is defined further down
// with the import. Each use of the map must hold the mutex, since the map is shared by the
// sessions.
std::map<std::int64_t, std::map<int, std::string>>& FieldImportBuffers();
std::mutex& FieldImportLock();

void EndFieldSession(const Session& session, Store& store) {
    // The lock rows need no mutex; the guard is taken for the buffer that follows. An import that
    // was begun but never finished is dropped here, otherwise its lines would stay in memory as
    // long as the host runs.
    store.Execute("DELETE FROM template_field_lock WHERE connection = ?1", {LockOwner(session)});
    std::lock_guard guard(FieldImportLock());
    FieldImportBuffers().erase(LockOwner(session));
}

Reply FieldNameIsUnique(const Request& request, Session&, Store& store) {
    const std::string name = LiteralParam(request, 0);
    const std::string id = OptionalLiteral(request, 1);
    // A missing or malformed number becomes 0, as for a new field. With a real number the field
    // itself is left out of the search, so keeping its own name counts as unique.
    const std::int64_t ien = IsWholeNumber(id) && id.size() <= 15 ? std::stoll(id) : 0;
    const bool taken =
        store.QueryValue("SELECT 1 FROM template_field WHERE name = ?1 AND ien <> ?2", {name, ien}).has_value();
    return Reply::Text(taken ? "0" : "1");
}

// Applies the field-numbered lines of a save to f; a wrong value answers why.
std::optional<std::string> ApplyFieldLines(const Request& request, Fld& f) {
    if (request.Params.size() < 2 || request.Params[1].Type != ParamType::List)
        throw ParamError("DNX FIELD SAVE: parameter 2 must be the list of fields.");
    std::map<int, std::string> notes, items;
    bool notesSent = false, itemsSent = false;
    // Unlike template numbers, these may be negative: "-5" is split into the sign and "5",
    // checked, and put together as -5. Nine digits is the limit, and "@" or an empty value gives
    // 0.
    auto number = [](const std::string& v, std::int64_t& out) {
        if (v == "@" || v.empty()) { out = 0; return true; }
        const bool negative = v[0] == '-';
        const std::string digits = negative ? v.substr(1) : v;
        if (!IsWholeNumber(digits) || digits.size() > 9) return false;
        out = std::stoll(digits) * (negative ? -1 : 1);
        return true;
    };
    auto flag = [](const std::string& v, std::int64_t& out) {
        if (v != "0" && v != "1" && v != "@" && !v.empty()) return false;
        out = v == "1" ? 1 : 0;
        return true;
    };
    // The field numbers lead to the members themselves through member pointers, so one parser
    // serves each group. A new number or flag needs an entry here and no branch in the chain
    // below.
    static const std::map<std::string, std::int64_t Fld::*> numbers = {
        {".04", &Fld::MaxLen}, {".07", &Fld::DefaultItem}, {".1", &Fld::TextLen}, {".11", &Fld::Indent},
        {".12", &Fld::Pad},    {".13", &Fld::MinVal},      {".14", &Fld::MaxVal}, {".15", &Fld::Increment}};
    static const std::map<std::string, std::int64_t Fld::*> flags = {
        {".03", &Fld::Inactive}, {".08", &Fld::Required}, {".09", &Fld::SepLines}};
    for (const auto& [sub, value] : request.Params[1].List) {
        const bool del = value == "@";
        // Here the test comes before the text lines, so notes and items may not hold "^" either,
        // unlike the text of a template.
        if (value.find('^') != std::string::npos) return "Field " + sub + " may not hold \"^\".";
        if (sub.rfind("2,", 0) == 0 || sub.rfind("10,", 0) == 0) {
            // The subscripts are "2,n" for notes and "10,n" for items, so the first character is
            // enough to tell them apart.
            const bool isNote = sub[0] == '2';
            const std::string n = Piece(sub, ',', 2);
            if (!IsWholeNumber(n) || n.size() > 6) return "Bad text line " + sub + ".";
            (isNote ? notesSent : itemsSent) = true;
            // A deleted line is left out but still marks its text as sent, so deleting the only
            // line clears the notes or items.
            if (!del) (isNote ? notes : items)[std::stoi(n)] = value;
            continue;
        }
        if (sub == ".01") {
            if (del || value.empty()) return "A template field needs a name.";
            f.Name = value;
        } else if (sub == ".02") {
            static const std::set<std::string> types = {"E", "C", "B", "X", "R", "D", "N", "H", "W", "T", "S"};
            if (!types.count(value)) return "Bad template field type \"" + value + "\".";
            f.Type = value;
        } else if (numbers.count(sub)) {
            if (!number(value, f.*numbers.at(sub))) return "Field " + sub + " must be a whole number.";
        } else if (flags.count(sub)) {
            if (!flag(value, f.*flags.at(sub))) return "Field " + sub + " must be 0 or 1.";
        } else if (sub == ".05") {
            f.EditDefault = del ? "" : value;
        } else if (sub == ".06") {
            f.JRText = del ? "" : value;
        } else if (sub == ".16") {
            // The empty code is in the set so that "@" and an empty value can clear the date type.
            static const std::set<std::string> dates = {"", "D", "T", "R", "C", "Y", "M"};
            const std::string code = del ? "" : value;
            if (!dates.count(code)) return "Bad date type \"" + value + "\".";
            f.DateType = code;
        } else if (sub == "3") {
            f.URL = del ? "" : value;
        } else {
            return "Unknown field " + sub + ".";
        }
    }
    if (notesSent) f.Notes = JoinLines(notes);
    if (itemsSent) f.Items = JoinLines(items);
    // The number parser lets a minus through, and the default item is the one value tested for it
    // afterwards.
    if (f.DefaultItem < 0) return "Bad default item.";
    return std::nullopt;
}

Reply SaveField(const Request& request, Session& session, Store& store) {
    Store::Transaction transaction(store);
    const std::int64_t ien = IdParam(request, 0);
    // The right is tested before the field is looked up, so a user without it gets the same
    // refusal whether or not the number exists.
    if (!MayEditFields(store, session)) return Reply::Text("0^You may not edit template fields.");
    Fld f;
    if (ien != 0) {
        auto old = FindField(store, "ien = ?1", ien);
        if (!old) return Reply::Text("0^There is no template field " + std::to_string(ien) + ".");
        if (FieldLockedByOther(store, session, ien))
            return Reply::Text("0^The field is being edited by another user.");
        // The stored field is the starting point, so what the request leaves out keeps its value.
        // A new field starts from the defaults of Fld.
        f = *old;
    }
    if (auto wrong = ApplyFieldLines(request, f)) return Reply::Text("0^" + *wrong);
    if (f.Type.empty()) return Reply::Text("0^A template field needs a type.");
    if (f.Name.empty()) return Reply::Text("0^A template field needs a name.");
    if (f.Name == "NEW TEMPLATE FIELD") return Reply::Text("0^Template Field can not be named \"NEW TEMPLATE FIELD\"");
    // A field is used in text as "{FLD:NAME}", and readers of such a marker take the first "}" as
    // its end. A name containing one could not be found again.
    if (f.Name.find('}') != std::string::npos) return Reply::Text("0^A field name may not hold \"}\".");
    // The field's own number is left out, so saving under an unchanged name is no conflict; for a
    // new field that number is 0.
    if (store.QueryValue("SELECT 1 FROM template_field WHERE name = ?1 AND ien <> ?2", {f.Name, ien}))
        return Reply::Text("0^Field Name is not unique");
// The nineteen values in the order of ?1 to ?19 for both statements; the UPDATE binds the number
// after them as ?20.
#define ZELT_FIELD_VALUES                                                                           \
    f.Name, f.Type, f.Inactive, f.MaxLen, f.EditDefault, f.JRText, f.DefaultItem, f.Required, f.SepLines, \
        f.TextLen, f.Indent, f.Pad, f.MinVal, f.MaxVal, f.Increment, f.DateType, f.URL, f.Notes, f.Items
    if (ien == 0) {
        store.Execute(
            "INSERT INTO template_field (ien, name, type, inactive, max_len, edit_default, jr_text, default_item,"
            " required, sep_lines, text_len, indent, pad, min_val, max_val, increment, date_type, url, notes, items)"
            " VALUES ((SELECT COALESCE(MAX(ien), 0) + 1 FROM template_field), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
            " ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)",
            {ZELT_FIELD_VALUES});
    } else {
        store.Execute(
            "UPDATE template_field SET name = ?1, type = ?2, inactive = ?3, max_len = ?4, edit_default = ?5,"
            " jr_text = ?6, default_item = ?7, required = ?8, sep_lines = ?9, text_len = ?10, indent = ?11,"
            " pad = ?12, min_val = ?13, max_val = ?14, increment = ?15, date_type = ?16, url = ?17, notes = ?18,"
            " items = ?19 WHERE ien = ?20",
            {ZELT_FIELD_VALUES, ien});
    }
#undef ZELT_FIELD_VALUES
    // Read before the commit, so the highest number belongs to the row just inserted.
    const std::string id = ien ? std::to_string(ien) : *store.QueryValue("SELECT MAX(ien) FROM template_field");
    transaction.Commit();
    return Reply::Text(id);
}

// Long-list pages of the fields by name: IEN^NAME^type^required^date type. An inactive field's
// name carries " <Inactive>", the mark the chart's lists hide.
Reply FieldList(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    for (const SqlRow& row : store.Query("SELECT ien, name, type, required, date_type, inactive FROM template_field")) {
        const std::string name = Text(row, 1) + (Number(row, 5) ? " <Inactive>" : "");
        // The plain name goes in as the row's own text and the marked one only into the line, so
        // the list is paged by names without the " <Inactive>" mark.
        rows.push_back({Text(row, 1), Number(row, 0),
                        Text(row, 0) + "^" + name + "^" + Text(row, 2) + "^" + (Number(row, 3) ? "1" : "0") + "^" +
                            Text(row, 4)});
    }
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

Reply CanEditFields(const Request&, Session& session, Store& store) {
    return Reply::Text(MayEditFields(store, session) ? "1" : "0");
}

// "1" when deleted, else "0^reason": only field editors delete, and never a field another session
// is editing.
Reply DeleteField(const Request& request, Session& session, Store& store) {
    Store::Transaction transaction(store);
    const std::int64_t ien = IdParam(request, 0);
    if (!MayEditFields(store, session)) return Reply::Text("0^You may not edit template fields.");
    if (!FindField(store, "ien = ?1", ien)) return Reply::Text("0^There is no such template field.");
    if (FieldLockedByOther(store, session, ien)) return Reply::Text("0^The field is being edited by another user.");
    // The lock row goes together with the field. At this point it can only be the session's own or
    // a stale one, since a live lock of another session was refused above.
    store.Execute("DELETE FROM template_field_lock WHERE field_ien = ?1", {ien});
    store.Execute("DELETE FROM template_field WHERE ien = ?1", {ien});
    transaction.Commit();
    return Reply::Text("1");
}

// Long-list pages of the note titles that have boilerplate: IEN^name.
Reply BoilerplatedTitles(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    // The filter on boilerplate is the one difference from AllTitles; both build their rows and
    // lines in the same way.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM note_title WHERE boilerplate <> ''"))
        rows.push_back({Text(row, 1), Number(row, 0), Text(row, 0) + "^" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

// A page of every title a template may be the boilerplate of.
Reply AllTitles(const Request& request, Session&, Store& store) {
    const std::string startFrom = OptionalLiteral(request, 0);
    const int direction = DirectionParam(request, 1);
    std::vector<ListRow> rows;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM note_title"))
        rows.push_back({Text(row, 1), Number(row, 0), Text(row, 0) + "^" + Text(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), startFrom, direction));
}

// The reminders whose dialogs a template may run: active dialogs the user's class is not denied.
Reply TemplateReminderDialogs(const Request&, Session& session, Store& store) {
    // The user's class is matched against the list of denied classes, so a class without an entry
    // is allowed. ReminderDialogAllowed applies the same two conditions to a single reminder, and
    // the two must agree or the list would offer dialogs that are then refused.
    const std::string personClass =
        store.QueryValue("SELECT person_class FROM user_account WHERE ien = ?1", {SessionUser(session)}).value_or("");
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT r.ien, r.print_name FROM reminder r WHERE r.dialog_active = 1"
                                         " AND NOT EXISTS (SELECT 1 FROM reminder_dialog_denied_class d"
                                         " WHERE d.reminder_ien = r.ien AND d.person_class = ?1)"
                                         " ORDER BY r.print_name",
                                         {personClass}))
        lines.push_back(Text(row, 0) + "^" + Text(row, 1));
    return Reply::Lines(lines);
}

// A title's boilerplate as stored, its object markers left for the template that takes it.
Reply TitleBoilerplate(const Request& request, Session&, Store& store) {
    const std::string id = LiteralParam(request, 0);
    // A malformed number is answered with no lines, and so is an unknown title, through the same
    // empty text.
    if (!IsWholeNumber(id) || id.size() > 15) return Reply::Lines({});
    return Reply::Lines(
        TextLines(store.QueryValue("SELECT boilerplate FROM note_title WHERE ien = ?1", {std::stoll(id)}).value_or("")));
}

// The user's template defaults: one "/"-separated text the drawers keep, stored as a user parameter.
constexpr const char* TemplateDefaultsParam = "DNX TEMPLATE DEFAULTS";

Reply GetDefaults(const Request&, Session& session, Store& store) {
    return Reply::Text(store
                           .QueryValue("SELECT value FROM parameter WHERE entity = ?1 AND name = ?2",
                                       {UserEntity(SessionUser(session)), std::string(TemplateDefaultsParam)})
                           .value_or(""));
}

Reply SetDefaults(const Request& request, Session& session, Store& store) {
    const std::string value = OptionalLiteral(request, 0);
    const std::string entity = UserEntity(SessionUser(session));
    // Reading looks for user and name without the instance, so the old rows are removed first and
    // at most one is put back. Sending an empty value simply clears the defaults.
    store.Execute("DELETE FROM parameter WHERE entity = ?1 AND name = ?2", {entity, std::string(TemplateDefaultsParam)});
    if (!value.empty())
        store.Execute("INSERT INTO parameter (entity, name, instance, value) VALUES (?1, ?2, '1', ?3)",
                      {entity, std::string(TemplateDefaultsParam), value});
    return Reply::Text("1");
}

// ---- Template text for a patient, the object list, reminder dialogs as templates, JR text

// The list parameter's values in order ("n,0" = line n).
std::vector<std::string> ListLines(const Request& request, size_t index, const char* name) {
    if (request.Params.size() <= index || request.Params[index].Type != ParamType::List)
        throw ParamError(std::string(name) + ": parameter " + std::to_string(index + 1) + " must be a list of lines.");
    std::vector<std::string> lines;
    // The values are taken in the order they were sent; the subscripts are not looked at, so
    // nothing is sorted or filled in.
    for (const auto& entry : request.Params[index].List) lines.push_back(entry.second);
    return lines;
}

Reply TemplateText(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    // The access check comes before the patient is read, because the resolved lines carry data
    // from the chart.
    RequireChartAccess(store, session, dfn, clock);
    std::optional<PatientRecord> patient = FindPatient(store, dfn);
    if (!patient) throw ParamError("DNX TEMPLATE GETTEXT: there is no patient " + std::to_string(dfn) + ".");
    const std::string visit = OptionalLiteral(request, 1);
    // The first ;-piece of the visit is the location number. When it is missing, malformed or
    // unknown, the location name stays empty and the text is still resolved.
    const std::string location = Piece(visit, ';', 1);
    std::string locationName;
    if (IsWholeNumber(location) && location.size() <= 15)
        locationName = store.QueryValue("SELECT name FROM location WHERE ien = ?1", {std::stoll(location)}).value_or("");
    const ObjectContext context{*patient, store, clock.Today(), locationName, SessionUser(session)};
    // the first line is a count the chart drops
    const std::vector<std::string> text = ListLines(request, 2, "DNX TEMPLATE GETTEXT");
    // The count is that of the lines sent, taken before the objects are resolved.
    std::vector<std::string> lines{std::to_string(text.size())};
    for (const std::string& line : text) lines.push_back(ResolveObjects(line, context));
    return Reply::Lines(lines);
}

Reply ObjectList(const Request&, Session&, Store&) {
    std::vector<std::string> lines;
    for (const KnownObject& o : KnownObjects())
        lines.push_back(std::to_string(o.Ien) + "^" + o.Name + "^" + o.PrintName + "^" + o.Abbreviation);
    return Reply::Lines(lines);
}

// Below 0: no such reminder or its dialog is inactive; 0: the user's class may not use it in a
// template; above 0: allowed.
Reply ReminderDialogAllowed(const Request& request, Session& session, Store& store) {
    const std::string id = LiteralParam(request, 0);
    // A malformed number gets the same -1 as a reminder that does not exist.
    if (!IsWholeNumber(id) || id.size() > 15) return Reply::Text("-1");
    auto active = store.QueryValue("SELECT dialog_active FROM reminder WHERE ien = ?1", {std::stoll(id)});
    if (!active || *active != "1") return Reply::Text("-1");
    const std::string personClass =
        store.QueryValue("SELECT person_class FROM user_account WHERE ien = ?1", {SessionUser(session)}).value_or("");
    // One matching row denies the user's class, so a class that is not listed is allowed, as in
    // TemplateReminderDialogs.
    if (store.QueryValue("SELECT 1 FROM reminder_dialog_denied_class WHERE reminder_ien = ?1 AND person_class = ?2",
                         {std::stoll(id), personClass}))
        return Reply::Text("0");
    return Reply::Text("1");
}

Reply JRText(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (std::string line : ListLines(request, 0, "DNX FIELD DOJRTEXT")) {
        // In "Hi {FLD:AGE}!" the marker starts at 3 and closes at 11. The name is the 3 characters
        // from 8, and the 9 characters from 3 on are replaced by the field's text. A marker
        // without "}" ends the search and stays as it is.
        for (size_t at = line.find("{FLD:"); at != std::string::npos; at = line.find("{FLD:", at)) {
            const size_t close = line.find('}', at + 5);
            if (close == std::string::npos) break;
            std::string name = line.substr(at + 5, close - at - 5);
            // a marker may carry a control ID before its name
            if (name.size() >= 6 && name[0] == '`') name.erase(0, 6);
            // An unknown field gives empty text, so its marker disappears from the line. BINARY
            // asks for the exact name, as LoadField does.
            const std::string jr =
                store.QueryValue("SELECT jr_text FROM template_field WHERE name = ?1 COLLATE BINARY", {name}).value_or("");
            line.replace(at, close - at + 1, jr);
            // The search goes on behind the inserted text, so markers inside it are not replaced.
            // This also keeps a field whose text names itself from looping forever.
            at += jr.size();
        }
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// One error line for each line longer than a template line may hold and for each object name
// the resolver does not know; no lines when all is well.
Reply CheckBoilerplate(const Request& request, Session&, Store&) {
    std::vector<std::string> errors;
    const std::vector<std::string> text = ListLines(request, 0, "DNX TEMPLATE CHECK BOILERPLATE");
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string& line = text[i];
        const std::string where = "Line " + std::to_string(i + 1);
        // The size counts bytes, and a line of exactly 240 still passes.
        if (line.size() > 240) errors.push_back(where + " is longer than 240 characters.");
        // Bars are taken in pairs: in "|A| and |B|" the names are A and B, and the text between is
        // no name because the next search starts after the closing bar. A single bar left at the
        // end of a line is ignored.
        for (size_t open = line.find('|'); open != std::string::npos;) {
            const size_t close = line.find('|', open + 1);
            if (close == std::string::npos) break;
            const std::string name = line.substr(open + 1, close - open - 1);
            const auto& known = KnownObjects();
            // The comparison is exact, so a name in other letter case or with extra blanks is
            // reported as unknown.
            if (std::none_of(known.begin(), known.end(), [&name](const KnownObject& o) { return name == o.Name; }))
                errors.push_back(where + ": the object |" + name + "| is not known.");
            open = line.find('|', close + 1);
        }
    }
    return Reply::Lines(errors);
}

std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The five named characters are the ones Unescape knows by name, so text written here
        // reads back unchanged in an import, apart from the control characters that are dropped.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '>': out += "&gt;"; break;
            case '<': out += "&lt;"; break;
            case '\'': out += "&apos;"; break;
            case '"': out += "&quot;"; break;
            default:
                // control characters other than tab cannot stand in a field's XML
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// The TEMPLATE_FIELDS element of the named fields (unknown names left out), one line each, every
// FIELD start tag with its name on a line of its own.
Reply ExportFields(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines{"<TEMPLATE_FIELDS>"};
    for (const std::string& name : ListLines(request, 0, "DNX FIELD EXPORT")) {
        const std::vector<SqlRow> rows = store.Query(
            "SELECT name, type, max_len, edit_default, default_item, notes, items, date_type, text_len, min_val, "
            "max_val FROM template_field WHERE name = ?1 COLLATE BINARY",
            {name});
        // The name is looked up exactly, with regard to case. An unknown one adds nothing, and if
        // none is found the answer is still a complete, empty element.
        if (rows.empty()) continue;
        const SqlRow& row = rows.front();
        lines.push_back("  <FIELD NAME=\"" + XmlText(Text(row, 0)) + "\">");
        // A value equal to none is left out. The numbers pass "0" here, and the import starts each
        // field with 0, so a missing tag and a stored 0 mean the same.
        auto simple = [&lines](const char* tag, const std::string& value, const std::string& none) {
            if (!value.empty() && value != none)
                lines.push_back(std::string("    <") + tag + ">" + XmlText(value) + "</" + tag + ">");
        };
        // Each line gets a paragraph of its own, so the line breaks of notes and items survive;
        // BufferedFields joins the paragraphs with "\n" again.
        auto paragraphs = [&lines](const char* tag, const std::string& text) {
            if (text.empty()) return;
            lines.push_back(std::string("    <") + tag + ">");
            for (const std::string& line : TextLines(text)) lines.push_back("      <p>" + XmlText(line) + "</p>");
            lines.push_back(std::string("    </") + tag + ">");
        };
        simple("TYPE", Text(row, 1), "");
        // The tag names do not match the column names: LENGTH carries max_len, and MAX_LENGTH
        // further down carries text_len. BufferedFields reads them the same way round, so a change
        // must be made on both sides.
        simple("LENGTH", Text(row, 2), "0");
        simple("DEFAULT_TEXT", Text(row, 3), "");
        simple("DEFAULT_INDEX", Text(row, 4), "0");
        paragraphs("DESCRIPTION", Text(row, 5));
        paragraphs("ITEMS", Text(row, 6));
        simple("DATE_TYPE", Text(row, 7), "");
        simple("MAX_LENGTH", Text(row, 8), "0");
        simple("MIN_VALUE", Text(row, 9), "0");
        simple("MAX_VALUE", Text(row, 10), "0");
        lines.push_back("  </FIELD>");
    }
    lines.push_back("</TEMPLATE_FIELDS>");
    return Reply::Lines(lines);
}

// ---- template fields imported from a template file

// The field lines of an import, buffered per session across the batches that bring them.
std::map<std::int64_t, std::map<int, std::string>>& FieldImportBuffers() {
    // The map is made at the first call and deliberately has no delete, so it is not torn down
    // with other statics at exit, when a session's end could still reach it. The same goes for the
    // mutex below.
    static auto* buffers = new std::map<std::int64_t, std::map<int, std::string>>;
    return *buffers;
}

// One mutex covers the buffers of all sessions, because adding or erasing one entry changes the
// map they share.
std::mutex& FieldImportLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Just enough of an XML reader for the TEMPLATE_FIELDS element: elements, attributes, text and
// the five named and the numbered character references; no declarations of any kind.
struct XNode {
    std::string Name;
    std::map<std::string, std::string> Attributes;
    std::vector<XNode> Children;
    std::string Text;
};

// Goes through unsigned char because std::toupper is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Resolves the references of a text or attribute value. An unknown name, a missing ";" or a bad
// number gives nullopt, which makes the whole element unreadable instead of letting the raw
// reference through.
std::optional<std::string> Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t end = s.find(';', i);
        // The longest code point, "&#1114111;", has its ";" 9 places after the "&". With the limit
        // of 10 at most eight decimal or seven hex digits remain, so std::stoul below cannot
        // overflow.
        if (end == std::string::npos || end - i > 10) return std::nullopt;
        const std::string ref = s.substr(i + 1, end - i - 1);
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string digits = ref.substr(hex ? 2 : 1);
            if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
                return std::nullopt;
            const unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
            // Of the control characters only tab and the line ends are let through; numbers beyond
            // the last code point, 0x10FFFF, are refused as well.
            if (code < 0x20 && code != '\t' && code != '\n' && code != '\r') return std::nullopt;
            if (code > 0x10FFFF) return std::nullopt;
            // UTF-8
            if (code < 0x80) out += static_cast<char>(code);
            else if (code < 0x800) {
                // "&#233;" is 0xE9: the upper bits give 0xC0 | 3 = 0xC3 and the lower six 0x80 |
                // 0x29 = 0xA9, the two bytes of that letter in UTF-8. The longer forms add one
                // more six-bit byte each.
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (code >> 18));
                out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        } else {
            return std::nullopt;
        }
        // Moves to the ";" and the loop steps past it. The resolved character is not looked at
        // again, so "&amp;lt;" becomes "&lt;" and not "<".
        i = end;
    }
    return out;
}

// The element at text[at] (a '<'), read up to its end tag; nullopt when the text is not well formed.
std::optional<XNode> ReadElement(const std::string& text, size_t& at, int depth = 0) {
    // The outermost element has depth 0, so 21 levels can be nested. The limit bounds the
    // recursion, whatever text was buffered.
    if (depth > 20 || at >= text.size() || text[at] != '<') return std::nullopt;
    // The tag ends at the first ">", also when that stands inside an attribute value. Such a value
    // has to write it as "&gt;", as XmlText does.
    const size_t close = text.find('>', at);
    if (close == std::string::npos) return std::nullopt;
    std::string tag = text.substr(at + 1, close - at - 1);
    const bool empty = !tag.empty() && tag.back() == '/';
    if (empty) tag.pop_back();
    XNode node;
    size_t p = 0;
    while (p < tag.size() && !std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    node.Name = Upper(tag.substr(0, p));
    if (node.Name.empty() || !std::isalpha(static_cast<unsigned char>(node.Name[0]))) return std::nullopt;
    // For FIELD NAME="AGE", p stands at 6, the "=" at 10 and the closing quote at 15. The name is
    // the 4 characters from 6, the value the 3 characters from 12, and p goes on at 16. Either
    // kind of quote works, closed by the same kind.
    while (p < tag.size()) {
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size()) break;
        const size_t eq = tag.find('=', p);
        if (eq == std::string::npos || eq + 1 >= tag.size() || (tag[eq + 1] != '"' && tag[eq + 1] != '\''))
            return std::nullopt;
        const size_t endQuote = tag.find(tag[eq + 1], eq + 2);
        if (endQuote == std::string::npos) return std::nullopt;
        std::string name = tag.substr(p, eq - p);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        auto value = Unescape(tag.substr(eq + 2, endQuote - eq - 2));
        if (!value) return std::nullopt;
        node.Attributes[Upper(name)] = *value;
        p = endQuote + 1;
    }
    // From here on at stands behind the start tag, and each successful return leaves it just
    // behind the element. The caller relies on that to go on reading.
    at = close + 1;
    if (empty) return node;
    std::string raw;
    while (at < text.size()) {
        // Text is gathered raw and resolved only at the end tag. Resolving it earlier would not
        // help the search for tags, since a "<" in the content must come as a reference to be told
        // from a tag.
        if (text[at] != '<') {
            raw += text[at++];
            continue;
        }
        if (text.compare(at, 2, "</") == 0) {
            const size_t end = text.find('>', at);
            if (end == std::string::npos) return std::nullopt;
            std::string name = text.substr(at + 2, end - at - 2);
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
            // The end tag must name this element, so overlapping or unclosed elements make the
            // text unreadable.
            if (Upper(name) != node.Name) return std::nullopt;
            at = end + 1;
            auto value = Unescape(raw);
            if (!value) return std::nullopt;
            node.Text = *value;
            return node;
        }
        // A comment is skipped and adds nothing to the text; the characters before and after it
        // join up.
        if (text.compare(at, 4, "<!--") == 0) {
            const size_t end = text.find("-->", at);
            if (end == std::string::npos) return std::nullopt;
            at = end + 3;
            continue;
        }
        // Refuses what else begins with "<!" or "<?", such as declarations and CDATA. No entity
        // can be defined, so the references in Unescape are the whole set.
        if (text[at + 1] == '!' || text[at + 1] == '?') return std::nullopt;
        // The child moves at behind its own end tag. Its failure fails the parent too, so no
        // partial tree is returned.
        auto child = ReadElement(text, at, depth + 1);
        if (!child) return std::nullopt;
        node.Children.push_back(std::move(*child));
    }
    // The text ended before the end tag was found.
    return std::nullopt;
}

// The buffered lines' fields, in their order; nullopt when they do not form a fields element.
std::optional<std::vector<Fld>> BufferedFields(const std::map<int, std::string>& lines) {
    std::string text;
    // The map puts the lines in order of their numbers, whichever way they arrived. Each gets a
    // newline so that words at the end of one line and the start of the next stay apart.
    for (const auto& [n, line] : lines) text += line + "\n";
    // What stands before the first "<" is skipped, while after the element only white space is
    // allowed. A document that opens with an XML declaration is refused, since ReadElement needs a
    // letter after the "<".
    size_t at = text.find('<');
    if (at == std::string::npos) return std::nullopt;
    auto root = ReadElement(text, at);
    if (!root || root->Name != "TEMPLATE_FIELDS") return std::nullopt;
    if (text.find_first_not_of(" \t\r\n", at) != std::string::npos) return std::nullopt;
    std::vector<Fld> fields;
    // Differs from the parser of ApplyFieldLines on empty text, which leaves the default alone,
    // and "@" has no special meaning here. The limit of nine digits and the sign are handled
    // alike.
    auto number = [](const std::string& v, std::int64_t& out) {
        if (v.empty()) return true;
        const bool negative = v[0] == '-';
        const std::string digits = negative ? v.substr(1) : v;
        if (!IsWholeNumber(digits) || digits.size() > 9) return false;
        out = std::stoll(digits) * (negative ? -1 : 1);
        return true;
    };
    // Joins the P children with "\n", the reverse of what ExportFields writes. Other children and
    // loose text around them are ignored, so the indentation of the file does not end up in the
    // notes.
    auto paragraphs = [](const XNode& n) {
        std::string out;
        bool first = true;
        for (const XNode& p : n.Children) {
            if (p.Name != "P") continue;
            out += (first ? "" : "\n") + p.Text;
            first = false;
        }
        return out;
    };
    for (const XNode& node : root->Children) {
        if (node.Name != "FIELD") continue;
        Fld f;
        // The name may come as an attribute, the form ExportFields writes, or as a NAME child,
        // which wins when both are present.
        if (auto name = node.Attributes.find("NAME"); name != node.Attributes.end()) f.Name = name->second;
        for (const XNode& c : node.Children) {
            bool ok = true;
            if (c.Name == "NAME") f.Name = c.Text;
            else if (c.Name == "TYPE") f.Type = c.Text;
            else if (c.Name == "LENGTH") ok = number(c.Text, f.MaxLen);
            else if (c.Name == "DEFAULT_TEXT") f.EditDefault = c.Text;
            else if (c.Name == "DEFAULT_INDEX") ok = number(c.Text, f.DefaultItem);
            else if (c.Name == "DESCRIPTION") f.Notes = paragraphs(c);
            else if (c.Name == "ITEMS") f.Items = paragraphs(c);
            else if (c.Name == "DATE_TYPE") f.DateType = c.Text;
            else if (c.Name == "MAX_LENGTH") ok = number(c.Text, f.TextLen);
            else if (c.Name == "MIN_VALUE") ok = number(c.Text, f.MinVal);
            else if (c.Name == "MAX_VALUE") ok = number(c.Text, f.MaxVal);
            if (!ok) return std::nullopt;
        }
        // "^" separates the pieces of the replies and "}" ends a marker, so a name may hold
        // neither. One bad field refuses the whole import, so fields are not stored without the
        // others they may refer to.
        const bool bad = f.Name.empty() || f.Type.empty() || f.Name.find_first_of("^}") != std::string::npos ||
                         f.Name.size() > 60 || (f.Notes + f.Items + f.EditDefault).find('^') != std::string::npos;
        if (bad) return std::nullopt;
        fields.push_back(std::move(f));
    }
    if (fields.empty()) return std::nullopt;
    return fields;
}

// Compares exactly the values an import can carry. The name is left out because the caller has
// already matched it, and members such as Required, Indent or JRText because the file does not
// hold them: a difference there still counts as identical.
bool SameDefinition(const Fld& a, const Fld& b) {
    return a.Type == b.Type && a.MaxLen == b.MaxLen && a.EditDefault == b.EditDefault &&
           a.DefaultItem == b.DefaultItem && a.Notes == b.Notes && a.Items == b.Items && a.DateType == b.DateType &&
           a.TextLen == b.TextLen && a.MinVal == b.MinVal && a.MaxVal == b.MaxVal;
}

// What an import does with each field: "1" an identical field exists, "2" stored as it is, "0"
// stored under the new name because a different field has its name.
struct FieldPlan {
    std::string Code;
    std::string NewName;
};

std::vector<FieldPlan> PlanFieldImport(Store& store, const std::vector<Fld>& fields) {
    // Starts with the names of the whole import, so a new name cannot collide with a field that
    // comes later in the same file.
    std::set<std::string> taken;
    for (const Fld& f : fields) taken.insert(f.Name);
    std::vector<FieldPlan> plans;
    std::set<std::string> planned;
    for (const Fld& f : fields) {
        std::optional<Fld> old = FindField(store, "name = ?1 COLLATE BINARY", f.Name);
        // The insert succeeds for the first field of a name only. A second one with the same name
        // in the file fails it and falls through to a new name, since two fields cannot be stored
        // under one.
        if (!old && planned.insert(f.Name).second) {
            plans.push_back({"2", ""});
            continue;
        }
        // An identical stored field is reused and nothing will be written for it.
        if (old && SameDefinition(*old, f)) {
            plans.push_back({"1", ""});
            continue;
        }
        // the first free name of the form "NAME 2", "NAME 3"...
        std::string name;
        // With a different AGE in the store and both AGE and "AGE 2" in the file, n = 2 gives a
        // name already taken by the file, so the field becomes "AGE 3". The search also passes
        // over names in the store.
        for (int n = 2;; ++n) {
            name = f.Name + " " + std::to_string(n);
            if (!taken.count(name) && !FindField(store, "name = ?1 COLLATE BINARY", name)) break;
        }
        // Reserved at once, so that the next renamed field of this import does not get the same
        // name.
        taken.insert(name);
        plans.push_back({"0", name});
    }
    return plans;
}

// "1" when the batch was buffered. A batch starting at line 1 starts a new import.
Reply AddFieldLines(const Request& request, Session& session, Store&) {
    if (request.Params.empty() || request.Params[0].Type != ParamType::List)
        throw ParamError("DNX FIELD LIST ADD: parameter 1 must be the list of lines.");
    std::lock_guard guard(FieldImportLock());
    std::map<int, std::string>& buffer = FieldImportBuffers()[LockOwner(session)];
    for (const auto& [sub, value] : request.Params[0].List)
        if (sub == "1") buffer.clear();
    for (const auto& [sub, value] : request.Params[0].List) {
        // Seven digits fit an int, and lines count from 1. A line number sent again overwrites the
        // earlier text.
        if (!IsWholeNumber(sub) || sub.size() > 7 || sub == "0") return Reply::Text("0");
        buffer[std::stoi(sub)] = value;
    }
    return Reply::Text("1");
}

// Per buffered field: name^code^new name, or one line ending "XML FORMAT ERROR" (and the buffer
// emptied) when the lines are no fields element.
Reply CheckFields(const Request&, Session& session, Store& store) {
    std::lock_guard guard(FieldImportLock());
    auto& buffers = FieldImportBuffers();
    // A session that has buffered nothing gets an empty buffer here, which holds no element and is
    // answered as a format error.
    const auto fields = BufferedFields(buffers[LockOwner(session)]);
    if (!fields) {
        buffers.erase(LockOwner(session));
        return Reply::Lines({"^0^XML FORMAT ERROR"});
    }
    std::vector<std::string> lines;
    // The plan is only shown, not kept, and the buffer stays for the import. ImportFields plans
    // again, so a field saved in between can change the outcome; its own reply is the one that
    // counts.
    const std::vector<FieldPlan> plans = PlanFieldImport(store, *fields);
    for (size_t i = 0; i < fields->size(); ++i)
        lines.push_back((*fields)[i].Name + "^" + plans[i].Code + "^" + plans[i].NewName);
    return Reply::Lines(lines);
}

// Stores the buffered fields as the check planned them and answers a line per field in the same
// order (name^0^new name for a renamed one). The markers inside the stored fields' items follow
// the renames. The buffer is emptied whatever happens.
Reply ImportFields(const Request&, Session& session, Store& store) {
    std::lock_guard guard(FieldImportLock());
    auto& buffers = FieldImportBuffers();
    // The lines are moved out and the entry erased before the rights and the format are looked at,
    // so the refusals below leave nothing behind. The guard is held to the end, which makes
    // imports and batches of other sessions wait.
    const std::map<int, std::string> lines = std::move(buffers[LockOwner(session)]);
    buffers.erase(LockOwner(session));
    if (!MayEditFields(store, session)) return Reply::Lines({});
    auto fields = BufferedFields(lines);
    if (!fields) return Reply::Lines({});
    Store::Transaction transaction(store);
    // Planned inside the transaction that stores the fields, so the free names found still apply
    // when they are written.
    const std::vector<FieldPlan> plans = PlanFieldImport(store, *fields);
    std::map<std::string, std::string> renames;
    // Whole markers are mapped, not bare names: "{FLD:AGE}" becomes "{FLD:AGE 2}", while the word
    // AGE in ordinary text stays as it is.
    for (size_t i = 0; i < fields->size(); ++i)
        if (plans[i].Code == "0") renames["{FLD:" + (*fields)[i].Name + "}"] = "{FLD:" + plans[i].NewName + "}";
    auto renamed = [&renames](const std::string& text) {
        // one pass over the text, so that a renamed marker is never renamed again
        std::string out;
        size_t at = 0;
        for (size_t open = text.find("{FLD:"); open != std::string::npos; open = text.find("{FLD:", at)) {
            const size_t close = text.find('}', open);
            if (close == std::string::npos) break;
            // Copies the text since the last marker, then the marker or its replacement, and goes
            // on behind it. An unclosed marker ends the loop, and the return adds the rest from at
            // on unchanged.
            out += text.substr(at, open - at);
            const std::string marker = text.substr(open, close - open + 1);
            auto to = renames.find(marker);
            out += to == renames.end() ? marker : to->second;
            at = close + 1;
        }
        return out + text.substr(at);
    };
    std::vector<std::string> reply;
    for (size_t i = 0; i < fields->size(); ++i) {
        Fld f = (*fields)[i];
        const FieldPlan& plan = plans[i];
        // The reply gives the name from the file, so it is written before f takes its new name.
        reply.push_back(f.Name + "^" + plan.Code + "^" + plan.NewName);
        if (plan.Code == "1") continue;
        if (plan.Code == "0") f.Name = plan.NewName;
        // Items and default text may refer to other fields of the same file; without this they
        // would point to the different field that already has the old name. The notes are stored
        // as they came.
        f.Items = renamed(f.Items);
        f.EditDefault = renamed(f.EditDefault);
        // What the file does not carry is written as 0 or empty, so an imported field is active
        // and not required. Each row takes the number after the highest, which includes the rows
        // this loop has already added.
        store.Execute(
            "INSERT INTO template_field (ien, name, type, inactive, max_len, edit_default, jr_text, default_item,"
            " required, sep_lines, text_len, indent, pad, min_val, max_val, increment, date_type, url, notes, items)"
            " VALUES ((SELECT COALESCE(MAX(ien), 0) + 1 FROM template_field), ?1, ?2, 0, ?3, ?4, '', ?5, 0, 0,"
            " ?6, 0, 0, ?7, ?8, 0, ?9, '', ?10, ?11)",
            {f.Name, f.Type, f.MaxLen, f.EditDefault, f.DefaultItem, f.TextLen, f.MinVal, f.MaxVal, f.DateType,
             f.Notes, f.Items});
    }
    transaction.Commit();
    return Reply::Lines(reply);
}

Reply DisplayGroupNamed(const Request& request, Session&, Store& store) {
    // Full and short names are both matched exactly, and "0" answers a name found in neither
    // column.
    return Reply::Text(
        // the order-entry controller asks by the short names ("UD RX", "NURS"), others by the full name
        store.QueryValue("SELECT ien FROM display_group WHERE name = ?1 UNION ALL"
                         " SELECT ien FROM display_group WHERE short_name = ?1 LIMIT 1",
                         {LiteralParam(request, 0)})
            .value_or("0"));
}

}  // namespace

void RegisterTemplateProcedures(RpcTable& table, const HostOptions& options) {
    ChartProcedures chart(table, options);
    chart("DNX TEMPLATE GETROOTS", GetRoots);
    chart("DNX TEMPLATE GET DEFAULTS", GetDefaults);
    chart("DNX TEMPLATE SET DEFAULTS", SetDefaults);
    chart("DNX TEMPLATE GETITEMS", GetItems);
    // Two procedures share GetText, and the small functions fix which of the texts each one gives.
    chart("DNX TEMPLATE GETBOIL", [](const Request& r, Session& s, Store& st) { return GetText(r, s, st, false); });
    chart("DNX TEMPLATE GET DESCRIPTION",
          [](const Request& r, Session& s, Store& st) { return GetText(r, s, st, true); });
    chart("DNX TEMPLATE GETLINK", GetLink);
    chart("DNX TEMPLATE ACCESS LEVEL", AccessLevelOf);
    chart("DNX TEMPLATE ISEDITOR", IsEditor);
    chart("DNX TEMPLATE LOCK", Lock);
    chart("DNX TEMPLATE UNLOCK", Unlock);
    chart("DNX TEMPLATE CREATE/MODIFY", CreateModify);
    chart("DNX TEMPLATE SET ITEMS", SetItems);
    chart("DNX TEMPLATE DELETE", Delete);
    chart("DNX TEMPLATE PERSONAL OBJECTS", PersonalObjects);
    chart("DNX TEMPLATE CHECK BOILERPLATE", CheckBoilerplate);
    chart("DNX FIELD LOAD", LoadField);
    // The one handler here that takes the host's clock, for the access check and the day in the
    // object context, so it goes through Dated.
    chart("DNX TEMPLATE GETTEXT", chart.Dated(TemplateText));
    chart("DNX GET LIST OF OBJECTS", ObjectList);
    chart("DNX REM DLG OK AS TEMPLATE", ReminderDialogAllowed);
    chart("DNX FIELD DOJRTEXT", JRText);
    chart("QBWDX DGNM", DisplayGroupNamed);
    chart("DNX FIELD LOAD BY IEN", LoadFieldByIen);
    chart("DNX FIELD SAVE", SaveField);
    chart("DNX FIELD LOCK", LockField);
    chart("DNX FIELD UNLOCK", UnlockField);
    chart("DNX FIELD NAME IS UNIQUE", FieldNameIsUnique);
    chart("DNX FIELD LIST", FieldList);
    chart("DNX FIELD CAN EDIT", CanEditFields);
    chart("DNX FIELD DELETE", DeleteField);
    chart("DNX FIELD LIST ADD", AddFieldLines);
    chart("DNX FIELD CHECK", CheckFields);
    chart("DNX FIELD LIST IMPORT", ImportFields);
    chart("DNX FIELD EXPORT", ExportFields);
    chart("DNX LONG LIST BOILERPLATED", BoilerplatedTitles);
    chart("DNX GET BOILERPLATE", TitleBoilerplate);
    chart("DNX TEMPLATE ALL TITLES", AllTitles);
    chart("DNX REMINDER DIALOGS", TemplateReminderDialogs);
    // Both hooks are needed: the first frees the template locks, the second the field locks and
    // the import buffer. A lock without its hook would block other sessions until the host is
    // started again.
    table.OnSessionEnd(EndTemplateSession);
    table.OnSessionEnd(EndFieldSession);
}

}  // namespace devserver
