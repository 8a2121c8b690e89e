// The order dialogs' procedures: dialog definitions and prompts, the answers of orders and quick
// orders, the save of a new unsigned order and of a quick order, the lookups the dialogs make
// while an order is written (long lists, numbers, the medication formulary, treatment-factor
// answers), the patient's current diet, consult services and procedures, and release events.
#include <algorithm>
#include <map>

#include "devserver/rpc/SessionArea.h"
#include "devserver/store/Params.h"
#include "devserver/store/WQDates.h"

namespace devserver {

// SaveNewOrder answers with this block, and asks for it only after its transaction has committed.
std::vector<std::string> OrderBlockOf(Store& store, std::int64_t ien);
// The two name lookups may come back empty; the callers here then keep the raw value through
// value_or, so an unresolved code is shown as it was sent.
std::optional<std::string> DieteticsName(Store& store, const std::string& domain, const std::string& value);
std::optional<std::string> ImagingName(Store& store, const std::string& domain, const std::string& value);
void RegisterOrderEntryProcedures(RpcTable& table, const HostOptions& options);

namespace {

using namespace area;

// A NULL column reads as "", so NULL and empty text look the same to the callers. The index is not
// checked: it must lie within the statement's select list.
std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// Empty text, text that is not a whole number and text over 15 characters give 0 instead of an
// error, and callers take 0 as "no such record". The length limit keeps std::stoll within 64 bits,
// so it cannot throw for a number that is too large.
std::int64_t Number(const std::string& text) {
    return !text.empty() && IsWholeNumber(text) && text.size() <= 15 ? std::stoll(text) : 0;
}

std::string NumberText(const std::string& real) {
    // the store keeps sequences as reals: 1.0 goes out as 1
    const size_t dot = real.find('.');
    // Only zeros may follow the point: "12.0" and "12." become "12", while "2.5" and "2.50" go out
    // unchanged.
    if (dot != std::string::npos && real.find_first_not_of('0', dot + 1) == std::string::npos)
        return real.substr(0, dot);
    return real;
}

// The index counts from 0 but the message counts from 1, so a missing index 7 is reported as
// parameter 8. The reference points into the request and must not outlive it.
const Param& ListParamAt(const Request& request, size_t index) {
    if (index >= request.Params.size() || request.Params[index].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter " + std::to_string(index + 1) + " must be a list.");
    return request.Params[index];
}

// Takes off one surrounding pair of quotes. The length test matters for a lone quote character,
// which is front and back at once and would make size() - 2 wrap around.
std::string Unquoted(const std::string& text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
}

// One prompt of a dialog. Answers refer to it by Ien, while code that needs a certain prompt looks
// for its Id, such as "ORDERABLE" or "START". PromptsOf fills the fields by position, so a field
// added or moved here needs the same change there.
struct Prompt {
    std::string Id;
    std::int64_t Ien = 0;
    double Sequence = 0;
    std::string Omit, Leading, Trailing, DataType;
    bool NewLine = false;
    std::string Domain{};
    std::string Children{};   // prompt IENs joined by "~", whose answers follow each of this one's
};

// Returns the prompts by sequence, then by IEN. OrderTextOf words the order in just this sequence,
// so the ORDER BY decides how an order reads.
std::vector<Prompt> PromptsOf(Store& store, std::int64_t dialog) {
    std::vector<Prompt> prompts;
    // The select list and the initializer below correspond column by column. An empty sequence is
    // read as 0, because std::stod throws on empty text.
    for (const SqlRow& row : store.Query("SELECT prompt_id, prompt_ien, sequence, omit, leading, trailing, data_type,"
                                         " new_line, domain, children FROM dialog_prompt WHERE dialog_ien = ?1 ORDER BY sequence, prompt_ien",
                                         {dialog}))
        prompts.push_back({Col(row, 0), Number(Col(row, 1)), std::stod(Col(row, 2).empty() ? "0" : Col(row, 2)),
                           Col(row, 3), Col(row, 4), Col(row, 5), Col(row, 6), Col(row, 7) == "1", Col(row, 8),
                           Col(row, 9)});
    return prompts;
}

// An unknown name gives nullopt, which keeps it apart from a dialog number; callers answer with an
// empty reply in that case.
std::optional<std::int64_t> DialogNamed(Store& store, const std::string& name) {
    std::optional<std::string> ien = store.QueryValue("SELECT ien FROM order_dialog WHERE name = ?1", {name});
    if (!ien) return std::nullopt;
    return Number(*ien);
}

// ---- Definitions

Reply DialogDefinition(const Request& request, Session&, Store& store) {
    std::optional<std::int64_t> dialog = DialogNamed(store, LiteralParam(request, 0));
    if (!dialog) return Reply::Lines({});
    std::vector<std::string> lines;
    // Rows come in prompt number order here, whereas DialogPrompting sends the same prompts in the
    // order they are asked.
    for (const SqlRow& row : store.Query(
             "SELECT prompt_id, prompt_ien, sequence, fmt_code, omit, leading, trailing, new_line, wrap_wp, children,"
             " is_child FROM dialog_prompt WHERE dialog_ien = ?1 ORDER BY prompt_ien",
             {*dialog})) {
        std::string line;
        // Joins the eleven columns in select order with "^". Only index 2, the sequence, goes
        // through NumberText: prompt "START" with number 6 and sequence 2.0 starts its line
        // "START^6^2". Reordering the SELECT would change the pieces and apply the trimming to the
        // wrong column.
        for (size_t i = 0; i < 11; ++i) line += (i ? "^" : "") + (i == 2 ? NumberText(Col(row, i)) : Col(row, i));
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

Reply DialogNames(const Request& request, Session&, Store& store) {
    std::vector<SqlRow> rows = store.Query(
        "SELECT name, display_name, base_ien, base_name FROM order_dialog WHERE ien = ?1", {NumberParam(request, 0)});
    // An unknown dialog answers empty text, not four empty pieces.
    if (rows.empty()) return Reply::Text("");
    return Reply::Text(Col(rows[0], 0) + "^" + Col(rows[0], 1) + "^" + Col(rows[0], 2) + "^" + Col(rows[0], 3));
}

Reply DialogPrompting(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    // "sequence = 0" is 0 for numbered prompts and 1 for the others, so sorting by it first puts
    // the prompts without a place in the sequence at the end instead of the start.
    for (const SqlRow& row : store.Query(
             "SELECT prompt_id, required, hidden, caption, data_type, domain, e_default, i_default, help_text,"
             " cross_ref, screen_ref FROM dialog_prompt WHERE dialog_ien = ?1 ORDER BY sequence = 0, sequence,"
             " prompt_ien",
             {NumberParam(request, 0)})) {
        // a default of several lines follows as lines of its own
        std::vector<std::string> text = TextLines(Col(row, 6));
        // Only a default of exactly one line fits in the seventh piece. With two lines the piece
        // stays empty, and two "t" lines follow the prompt's "~" line.
        const std::string oneLine = text.size() == 1 ? text[0] : "";
        lines.push_back("~" + Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2) + "^" + Col(row, 3) + "^" +
                        Col(row, 4) + "^" + Col(row, 5) + "^" + oneLine + "^" + Col(row, 7) + "^" + Col(row, 8) +
                        "^" + Col(row, 9) + "^" + Col(row, 10));
        if (text.size() > 1)
            for (const std::string& line : text) lines.push_back("t" + line);
    }
    return Reply::Lines(lines);
}

Reply AnotherOrder(const Request& request, Session&, Store& store) {
    return Reply::Text(
        store.QueryValue("SELECT again FROM order_dialog WHERE ien = ?1", {OptionalNumberParam(request, 0)}).value_or("0"));
}

Reply GroupOfDialog(const Request& request, Session&, Store& store) {
    // Two cases lead to "0": COALESCE covers a dialog that has no group, value_or a name that is
    // not on file.
    return Reply::Text(store.QueryValue("SELECT COALESCE(dgroup_ien, 0) FROM order_dialog WHERE name = ?1",
                                        {LiteralParam(request, 0)})
                           .value_or("0"));
}

Reply ItemMessage(const Request& request, Session&, Store& store) {
    // An unknown item is handled like an item whose message is empty.
    return Reply::Lines(TextLines(
        store.QueryValue("SELECT message FROM orderable_item WHERE ien = ?1", {OptionalNumberParam(request, 0)}).value_or("")));
}

// The form that opens a dialog: from the write-orders list of the location, else of any list.
std::string FormOfDialogAt(Store& store, std::int64_t dialog, std::int64_t location) {
    // The sort keys are comparisons, and false sorts before true: the rows of the given location
    // come first, then those of location 0, then those of the other locations, each by seq. The
    // first matching row wins, so a location's own form takes precedence over a general one.
    for (const SqlRow& row : store.Query("SELECT item_id, location_ien FROM write_orders_item"
                                         " ORDER BY location_ien <> ?1, location_ien <> 0, seq",
                                         {location})) {
        const std::string id = Col(row, 0);
        // An item ID holds the dialog in its first ";" piece and the form in its second: for
        // dialog 12, "12;150" answers "150". The comparison is by text, so the stored number must
        // be written without leading zeros.
        if (Piece(id, ';', 1) == std::to_string(dialog)) return Piece(id, ';', 2);
    }
    // Reached when no write-orders list has the dialog: its own form is used, or "0" if the dialog
    // itself is unknown.
    return store.QueryValue("SELECT form_id FROM order_dialog WHERE ien = ?1", {dialog}).value_or("0");
}

// The text a quick order or saved order shows: its answers' outside values in prompt order.
std::vector<std::string> AnswerText(Store& store, const char* owner, std::int64_t ien, std::int64_t dialog) {
    // The owner is the name of the dialog_response column that holds the record's number. A column
    // name cannot be bound as a parameter, so it is joined into the SQL and must be a constant of
    // the code, not text from a request.
    std::vector<std::string> lines;
    // The join drops answers whose prompt is no longer in the dialog, and "sequence > 0" drops
    // prompts that have no place in the text. Several instances of one prompt stay together in
    // instance order.
    for (const SqlRow& row :
         store.Query(std::string("SELECT p.leading, r.evalue FROM dialog_response r JOIN dialog_prompt p"
                                 " ON p.dialog_ien = ?2 AND p.prompt_id = r.prompt_id WHERE r.") +
                         owner + " = ?1 AND p.sequence > 0 ORDER BY p.sequence, r.instance",
                     {ien, dialog})) {
        const std::string leading = Col(row, 0);
        std::vector<std::string> text = TextLines(Col(row, 1));
        // The leading text goes before the first line of an answer only. With leading
        // "Instructions:" an answer of two lines "a" and "b" gives "Instructions: a" and "b".
        for (size_t i = 0; i < text.size(); ++i)
            lines.push_back(i == 0 && !leading.empty() ? leading + " " + text[i] : text[i]);
    }
    return lines;
}

// (item, key text, for a clinic order, location): how the item is to be ordered. Line 1: quick
// level ^ answers' ID ^ dialog ^ type ^ form ^ display group ^ the quick order's key variables;
// then the order's text, or why it cannot be ordered.
Reply ResolveItem(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string& input = LiteralParam(request, 0);
    const std::int64_t location = OptionalNumberParam(request, 3);
    auto line = [](int level, const std::string& id, std::int64_t dialog, char type, const std::string& form,
                   const std::string& group) {
        return std::to_string(level) + "^" + id + "^" + std::to_string(dialog) + "^" + std::string(1, type) + "^" +
               form + "^" + group + "^^^^^^^^^^^";
    };
    // A leading C, T or X marks an order already on file; other input is read as the number of a
    // dialog or a quick order. The order number lies between the letter and the ";", so "X1234;1"
    // gives 1234.
    if (!input.empty() && (input[0] == 'C' || input[0] == 'T' || input[0] == 'X')) {
        const std::int64_t order = Number(Piece(input.substr(1), ';', 1));
        std::vector<SqlRow> rows = store.Query(
            "SELECT o.dfn, d.ien, COALESCE(o.dgroup_ien, 0) FROM order_entry o JOIN order_dialog d ON d.name ="
            " o.dialog_name WHERE o.ien = ?1",
            {order});
        if (rows.empty())
            return Reply::Lines({line(8, "", 0, ' ', "0", "0"), "This order was not written with an order dialog."});
        // The request names an order and no patient, so the patient is taken from the order's row
        // and chart access is required for that patient before details of the order go out.
        RequireChartAccess(store, session, Number(Col(rows[0], 0)), clock);
        const std::int64_t dialog = Number(Col(rows[0], 1));
        // "T1234;1" goes out as "C1234;1" with type C, while C and X keep their letter and X its
        // own type. LoadAnswers accepts the ID in this form when the answers are fetched later.
        return Reply::Lines({line(0, input[0] == 'T' ? "C" + input.substr(1) : input, dialog,
                                  input[0] == 'X' ? 'X' : 'C', FormOfDialogAt(store, dialog, location), Col(rows[0], 2))});
    }
    const std::int64_t ien = Number(input);
    // Dialogs are tried before quick orders, so a number present in both tables opens the dialog.
    std::vector<SqlRow> dialog = store.Query("SELECT COALESCE(dgroup_ien, 0) FROM order_dialog WHERE ien = ?1", {ien});
    if (!dialog.empty())
        return Reply::Lines({line(0, "", ien, 'D', FormOfDialogAt(store, ien, location), Col(dialog[0], 0))});
    // The display group is the quick order's own, else that of its dialog, else 0. The inner join
    // also means that a quick order whose dialog is not on file counts as not orderable.
    std::vector<SqlRow> quick = store.Query(
        "SELECT q.dialog_ien, COALESCE(q.dgroup_ien, d.dgroup_ien, 0), q.quick_level, q.refusal FROM quick_order q"
        " JOIN order_dialog d ON d.ien = q.dialog_ien WHERE q.ien = ?1",
        {ien});
    if (quick.empty()) return Reply::Lines({line(8, "", 0, ' ', "0", "0"), "This item cannot be ordered."});
    const std::int64_t quickDialog = Number(Col(quick[0], 0));
    const int level = static_cast<int>(Number(Col(quick[0], 2)));
    std::vector<std::string> lines{line(level, std::to_string(ien), quickDialog, 'Q',
                                        FormOfDialogAt(store, quickDialog, location), Col(quick[0], 1))};
    // At level 8 the lines after the first are the stored refusal; at the other levels they are
    // the text of the quick order's answers.
    std::vector<std::string> text =
        level == 8 ? TextLines(Col(quick[0], 3)) : AnswerText(store, "quick_ien", ien, quickDialog);
    lines.insert(lines.end(), text.begin(), text.end());
    return Reply::Lines(lines);
}

// (patient event): "1" while no order waits for it (a released order keeps its event; an unsigned
// new order that was discontinued, status 13, is gone).
Reply EventEmpty(const Request& request, Session&, Store& store) {
    const std::int64_t event = OptionalNumberParam(request, 0);
    // COALESCE is needed because comparing NULL with 13 yields NULL, and an order without a status
    // number would then not be counted as waiting.
    std::optional<std::string> count = store.QueryValue(
        "SELECT count(*) FROM order_entry WHERE event_ien = ?1 AND delayed = 1 AND COALESCE(status_no, 0) <> 13", {event});
    return Reply::Text(count && *count != "0" ? "0" : "1");
}

Reply MenuStyle(const Request&, Session&, Store& store) { return Reply::Text(store.Setting("order_menu_style", "0")); }

// ---- Answers

void AnswerLines(std::vector<std::string>& lines, const std::vector<SqlRow>& rows) {
    // Expects the columns in the order of LoadAnswers' select list: prompt number, instance,
    // prompt ID, inside value, outside value. Each answer opens with a "~" line, and its values
    // follow.
    for (const SqlRow& row : rows) {
        lines.push_back("~" + Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2));
        // KeepAnswers stores "^WP^" as the inside value of a word-processing answer and its text
        // as the outside value. Such an answer goes out as "t" lines; the others send one "i" and
        // one "e" line.
        if (Col(row, 3) == "^WP^") {
            for (const std::string& line : TextLines(Col(row, 4))) lines.push_back("t" + line);
        } else {
            lines.push_back("i" + Col(row, 3));
            lines.push_back("e" + Col(row, 4));
        }
    }
}

// An order ("X"/"C"/"T" and its ID) or a quick order (its IEN, maybe followed by "-").
Reply LoadAnswers(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string& id = LiteralParam(request, 0);
    constexpr const char* Select =
        "SELECT prompt_ien, instance, prompt_id, ivalue, evalue FROM dialog_response WHERE ";
    std::vector<std::string> lines;
    // A leading letter means an order, anything else a quick order. The cast is needed because
    // std::isalpha is undefined for a negative char, which a non-ASCII byte can be.
    if (!id.empty() && std::isalpha(static_cast<unsigned char>(id[0]))) {
        const std::int64_t ien = Number(Piece(id.substr(1), ';', 1));
        std::optional<std::string> dfn = store.QueryValue("SELECT dfn FROM order_entry WHERE ien = ?1", {ien});
        // An unknown order is an error, since there is no patient to check access for. An unknown
        // quick order below simply answers no lines.
        if (!dfn) throw ParamError(request.Name + ": there is no order " + id.substr(1) + ".");
        RequireChartAccess(store, session, Number(*dfn), clock);
        // KeepAnswers inserts the answers in the order the client sent them; sorting by rowid
        // gives them back in that order.
        AnswerLines(lines, store.Query(std::string(Select) + "order_ien = ?1 ORDER BY rowid", {ien}));
    } else {
        // Only the part before "-" is the number: "45-2" and "45" both load quick order 45.
        const std::int64_t ien = Number(Piece(id, '-', 1));
        AnswerLines(lines, store.Query(std::string(Select) + "quick_ien = ?1 ORDER BY rowid", {ien}));
    }
    return Reply::Lines(lines);
}

// The order check's own subscript ("QBCHECK", then three parts), without the piece number of a
// long check.
std::string Pieces4(const std::string& subscript) {
    // Rebuilds the first four comma pieces, so "QBCHECK",3,1,7,1 and "QBCHECK",3,1,7,2 both give
    // "QBCHECK",3,1,7. AnswersOf uses the result as the key under which the parts of a long check
    // are joined. Missing pieces stay empty but keep their commas.
    std::string out;
    for (int i = 1; i <= 4; ++i) out += (i > 1 ? "," : "") + Piece(subscript, ',', i);
    return out;
}

// One answer to one prompt. Instance tells repeated answers to the same prompt apart. A plain
// answer uses Value; a word-processing answer leaves Value empty and holds its text in Lines, so
// code that needs either kind should go through ValueOf.
struct Answer {
    std::int64_t PromptIen = 0;
    int Instance = 0;
    std::string Value;
    bool WP = false;
    std::vector<std::string> Lines;
};

// The response list: "ien,instance" answers, word-processing lines under "WP", and the named parts
// ("QBLEAD", "QBCHECK" ...) in `named`.
std::vector<Answer> AnswersOf(const Param& list, std::map<std::string, std::string>& named,
                              std::vector<std::string>& checks) {
    // The map finds an answer by prompt and instance but sorts its keys, so the vector beside it
    // keeps the order of arrival. The checks use a second pair of the same kind.
    std::map<std::pair<std::int64_t, int>, Answer> answers;
    std::vector<std::pair<std::int64_t, int>> order;
    std::map<std::string, std::string> checkParts;
    std::vector<std::string> checkOrder;
    for (const auto& [subscript, value] : list.List) {
        // A subscript that starts with a quote is a named part; a bare one such as 4,1 is the
        // answer to prompt 4, instance 1.
        if (!subscript.empty() && subscript[0] == '"') {
            const std::string first = Unquoted(Piece(subscript, ',', 1));
            if (first == "WP") {
                const std::pair<std::int64_t, int> key{Number(Piece(subscript, ',', 2)),
                                                       static_cast<int>(Number(Piece(subscript, ',', 3)))};
                // Lines are appended as they arrive, so the list has to hold a text's lines in
                // reading order.
                answers[key].Lines.push_back(value);
            } else if (first == "QBCHECK" && subscript.find(',') != std::string::npos) {
                // The parts of a long check share their first four pieces and are joined without a
                // separator, in order of arrival. A bare "QBCHECK" with no further pieces does not
                // come here but is kept as a named part.
                const std::string check = Pieces4(subscript);
                if (!checkParts.count(check)) checkOrder.push_back(check);
                checkParts[check] += value;
            } else {
                // If a name occurs twice, the later value replaces the earlier one.
                named[first] = value;
            }
            continue;
        }
        const std::pair<std::int64_t, int> key{Number(Piece(subscript, ',', 1)),
                                               static_cast<int>(Number(Piece(subscript, ',', 2)))};
        // A key enters the result only if it is new at this point, so an answer's own
        // "ien,instance" entry has to come before its "WP" lines, which create the map entry too.
        // Sending the same key again replaces the value and keeps the first position.
        if (!answers.count(key)) order.push_back(key);
        Answer& a = answers[key];
        a.PromptIen = key.first;
        a.Instance = key.second;
        // A value starting with "QBDIALOG(" only refers to the text, which comes separately under
        // "WP". It is therefore not kept as Value, and would otherwise show up as if it were the
        // answer.
        a.WP = value.rfind("QBDIALOG(", 0) == 0;
        if (!a.WP) a.Value = value;
    }
    // The joined checks go out in the order their first parts arrived; SaveNewOrder numbers them
    // by that order.
    for (const std::string& check : checkOrder) checks.push_back(checkParts[check]);
    std::vector<Answer> result;
    for (const auto& key : order) result.push_back(answers[key]);
    return result;
}

// Gives the text of either kind of answer. Word-processing lines are joined with a line break
// between them and none at the end, and an answer without lines gives "".
std::string ValueOf(const Answer& a) {
    if (!a.WP) return a.Value;
    std::string text;
    for (size_t i = 0; i < a.Lines.size(); ++i) text += (i ? "\n" : "") + a.Lines[i];
    return text;
}

// The order text from the answers, as the dialog's prompts word it: each prompt in its sequence,
// its instances joined by ", ", the leading and trailing texts around them; an item by its name.
std::string OrderTextOf(Store& store, const std::vector<Prompt>& prompts, const std::vector<Answer>& answers) {
    std::string text;
    for (const Prompt& p : prompts) {
        // Prompts with sequence 0 do not speak for themselves, but their answers can still appear
        // as children of another prompt.
        if (p.Sequence == 0) continue;
        std::vector<const Answer*> mine;
        for (const Answer& a : answers)
            if (a.PromptIen == p.Ien) mine.push_back(&a);
        // The client may send instances in mixed order; sorting puts them in the text by number.
        // The pointers refer to elements of the answers vector, which is not changed meanwhile.
        std::sort(mine.begin(), mine.end(), [](const Answer* a, const Answer* b) { return a->Instance < b->Instance; });
        std::string segment;
        for (const Answer* a : mine) {
            std::string value = ValueOf(*a);
            // Turns a stored code into its name. The order of the branches matters: the particular
            // domains and the medication routes must be tried before the last branch, which takes
            // a pointer value to be an orderable item and would find the wrong name for a route
            // number. A value that is not found stays as sent.
            if (p.Domain.rfind("YV ", 0) == 0)
                value = DieteticsName(store, p.Domain, value).value_or(value);
            else if (p.Domain == "KWJZ URGENCY")
                value = store.QueryValue("SELECT name FROM bb_urgency WHERE ien = ?1", {Number(value)}).value_or(value);
            else if (p.Domain.rfind("JX ", 0) == 0)
                value = ImagingName(store, p.Domain, value).value_or(value);
            else if (p.DataType == "P" && p.Domain == "51.2" && Number(value) > 0)
                value = store.QueryValue("SELECT name FROM med_route WHERE ien = ?1", {Number(value)}).value_or(value);
            else if (p.DataType == "P" && Number(value) > 0)
                value = store.QueryValue("SELECT name FROM orderable_item WHERE ien = ?1", {Number(value)}).value_or(value);
            // a date comes as the client's WQ text and is worded as users read dates
            if (p.DataType == "D")
                if (std::optional<LocalTime> at = ParseWQ(value)) value = ShownStoreTime(StoreTime(*at));
            // Skipping here, ahead of the children, means that a child's answer does not appear
            // without the answer it belongs to.
            if (value.empty()) continue;
            // the answers of the child prompts at the same instance (a component's quantity, ...)
            for (size_t start = 0; !p.Children.empty() && start <= p.Children.size();) {
                // Walks through the child numbers: "12~15" gives 12, then 15, and the loop ends
                // when no "~" is left. On the last one the end is npos, which makes substr take
                // the rest.
                const size_t end = p.Children.find('~', start);
                const std::int64_t child = Number(p.Children.substr(start, end == std::string::npos ? end : end - start));
                // The instance ties a child to the right parent: with component "POTASSIUM" at
                // instance 2, child answers "20" and "MEQ" at instance 2 make "POTASSIUM 20 MEQ",
                // and those of instance 1 are left to the first component.
                for (const Answer& c : answers)
                    if (c.PromptIen == child && c.Instance == a->Instance && !ValueOf(c).empty()) value += " " + ValueOf(c);
                if (end == std::string::npos) break;
                start = end + 1;
            }
            std::string upper = value, omit = p.Omit;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            std::transform(omit.begin(), omit.end(), omit.begin(), ::toupper);
            // Leaves out a value equal to the prompt's omit text, regardless of case: "Routine" is
            // dropped when the omit text is "ROUTINE". The comparison comes after the children are
            // added, so a value with child text is compared as a whole.
            if (!omit.empty() && upper == omit) continue;
            segment += (segment.empty() ? "" : ", ") + value;
        }
        // With nothing left to say, the leading and trailing texts are dropped too. Otherwise
        // leading "for", value "7" and trailing "days" give "for 7 days".
        if (segment.empty()) continue;
        if (!p.Leading.empty()) segment = p.Leading + " " + segment;
        if (!p.Trailing.empty()) segment += " " + p.Trailing;
        // The first segment takes no separator, so a prompt marked for a new line does not start
        // the order's text with an empty line.
        text += text.empty() ? segment : (p.NewLine ? "\n" : " ") + segment;
    }
    return text;
}

// Stores the answers of an order or of a quick order; the column says which and is joined into the
// SQL, so it must be a constant of the code. Callers run this inside their own transaction, so the
// answers are stored together with the record that owns them.
void KeepAnswers(Store& store, const char* column, std::int64_t ien, const std::vector<Prompt>& prompts,
                 const std::vector<Answer>& answers) {
    for (const Answer& a : answers) {
        // An answer whose prompt is not in the dialog is still stored, with an empty prompt ID and
        // its own value as the outside value.
        std::string id, shown = ValueOf(a);
        for (const Prompt& p : prompts)
            if (p.Ien == a.PromptIen) {
                id = p.Id;
                // an item is shown by its name, as the dialog showed it
                if (p.Domain.rfind("JX ", 0) == 0)
                    shown = ImagingName(store, p.Domain, a.Value).value_or(shown);
                else if (p.DataType == "P" && Number(a.Value) > 0)
                    shown = store.QueryValue("SELECT name FROM orderable_item WHERE ien = ?1", {Number(a.Value)})
                                .value_or(shown);
            }
        // The inside value stays as the client sent it, and only the outside value is turned into
        // a name. For word-processing text the marker "^WP^" goes in the inside value, which is
        // how AnswerLines later knows to send the outside value as lines.
        store.Execute(std::string("INSERT INTO dialog_response (") + column +
                          ", prompt_ien, instance, prompt_id, ivalue, evalue) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                      {ien, a.PromptIen, static_cast<std::int64_t>(a.Instance), id, a.WP ? "^WP^" : a.Value, shown});
    }
}

// (DFN, provider, location, dialog, display group, item, order changed, answers, signature,
// encounter time, source, event default): files the answers as a new unsigned order of the
// provider at the location, tied to the patient event of "QBEVENT", and answers its block. A
// dialog the host does not know files nothing and answers nothing.
// A consult or procedure order is a pending request of the patient's from the moment it is saved.
void MakeConsultRequest(Store& store, std::int64_t order, std::int64_t dfn, const std::string& dialogName,
                        const std::vector<Prompt>& prompts, const std::vector<Answer>& answers, std::int64_t user,
                        const std::string& now) {
    const bool procedure = dialogName == "KJYQQB REQUEST";
    // Orders from other dialogs pass through without a write, which lets SaveNewOrder call this
    // for each order it saves.
    if (!procedure && dialogName != "KJYQQB CONSULT") return;
    std::map<std::string, const Answer*> by;
    // Indexes the first instance of each answer by its prompt ID. The map holds pointers into the
    // caller's answers and is used only within this call.
    for (const Answer& a : answers)
        for (const Prompt& p : prompts)
            if (p.Ien == a.PromptIen && a.Instance == 1) by[p.Id] = &a;
    // An unanswered prompt reads as "". The count test is needed because by[id] alone would add a
    // null pointer for a missing ID, which would then be dereferenced. Word-processing answers
    // also read as "" here, as their text is in Lines.
    auto value = [&by](const char* id) { return by.count(id) ? by[id]->Value : std::string(); };
    const std::int64_t orderable = Number(value("ORDERABLE"));
    std::int64_t service = 0, proc = 0;
    // For a procedure, the item gives the procedure and the SERVICE answer names the service in
    // its first "^" piece. For a consult, the item itself leads to the service.
    if (procedure) {
        proc = Number(store.QueryValue("SELECT procedure_ien FROM orderable_service WHERE orderable_ien = ?1", {orderable})
                          .value_or("0"));
        service = Number(Piece(value("SERVICE"), '^', 1));
    } else {
        service = Number(store.QueryValue("SELECT service_ien FROM orderable_service WHERE orderable_ien = ?1", {orderable})
                             .value_or("0"));
    }
    const std::optional<std::string> serviceName =
        store.QueryValue("SELECT name FROM consult_service WHERE ien = ?1", {service});
    // Without a known service no request is made, but this is not an error: the caller goes on,
    // and the order itself is still saved.
    if (!serviceName) return;
    static const std::map<std::string, std::string> urgencies = {
        {"1", "STAT"}, {"2", "WITHIN 24 HOURS"}, {"3", "WITHIN 72 HOURS"}, {"4", "WITHIN 1 WEEK"}, {"9", "ROUTINE"}};
    static const std::map<std::string, std::string> places = {
        {"B", "Bedside"}, {"C", "Consultant's choice"}, {"E", "Emergency Room"}};
    // Codes are looked up exactly as sent. A missing or unknown urgency is stored as "ROUTINE",
    // and a missing or unknown place as "Consultant's choice".
    const auto urgency = urgencies.find(value("URGENCY"));
    const auto place = places.find(value("PLACE"));
    std::string reason;
    // The reason is word-processing text, so it is read from Lines and not through the value
    // helper, which would give "".
    if (by.count("COMMENT"))
        for (const std::string& line : by["COMMENT"]->Lines) reason += (reason.empty() ? "" : "\n") + line;
    // Puts the code in parentheses after the diagnosis: "ASTHMA" with code "J45" is stored as
    // "ASTHMA (J45)".
    std::string diagnosis = value("MISC");
    if (!value("CODE").empty()) diagnosis += " (" + value("CODE") + ")";
    const std::int64_t attention = Number(value("PROVIDER"));
    std::string earliest;
    // Text that cannot be read as a date leaves this empty, and the column is then stored as NULL
    // instead of failing the save.
    if (std::optional<LocalTime> at = ParseWQ(value("EARLIEST"))) earliest = StoreTime(*at);
    // Takes the next number after the highest, starting at 901 in an empty table. It runs inside
    // SaveNewOrder's transaction, so the order and its request are committed together.
    const std::int64_t ien = Number(store.QueryValue("SELECT COALESCE(MAX(ien), 900) + 1 FROM consult").value_or("901"));
    // Optional values go in as NULL when they are absent: no procedure, no earliest date, or an
    // attention user who has no account. A class other than "O" is stored as "I".
    store.Execute(
        "INSERT INTO consult (ien, dfn, order_ien, service, status, request_type, service_ien, procedure_ien, urgency,"
        " place, requested_at, earliest_at, requester_ien, attention_ien, inout, reason, diagnosis)"
        " VALUES (?1, ?2, ?3, ?4, 'PENDING', ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
        {ien, dfn, order, *serviceName, std::string(procedure ? "P" : "C"), service,
         proc > 0 ? SqlValue(proc) : SqlValue(), urgency == urgencies.end() ? std::string("ROUTINE") : urgency->second,
         place == places.end() ? std::string("Consultant's choice") : place->second, now,
         earliest.empty() ? SqlValue() : SqlValue(earliest), user,
         attention > 0 && store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {attention}) ? SqlValue(attention)
                                                                                                    : SqlValue(),
         std::string(value("CLASS") == "O" ? "O" : "I"), reason, diagnosis});
    // The request's history starts with its entry, at the same time and by the same user as the
    // request row above.
    store.Execute("INSERT INTO consult_activity (consult_ien, action, at, by_ien) VALUES (?1, 'ENTERED', ?2, ?3)",
                  {ien, now, user});
}

// The refusals (another user's lock, an empty text, an event of another patient) come before the
// transaction opens, so a refused order has written nothing by then. After that the order, its
// answers, a consult request and the accepted checks are written and committed as one unit.
Reply SaveNewOrder(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t provider = NumberParam(request, 1, true);
    const std::int64_t location = NumberParam(request, 2, true);
    // The dialog parameter may carry more pieces; only the first "^" piece is the name.
    const std::string dialogName = Piece(LiteralParam(request, 3), '^', 1);
    const std::int64_t group = NumberParam(request, 4, true);
    const Param& list = ListParamAt(request, 7);
    const std::string clinicTime = OptionalLiteral(request, 9);
    const std::string source = OptionalLiteral(request, 10);
    std::vector<SqlRow> lock =
        store.Query("SELECT l.user_ien, u.name FROM patient_order_lock l JOIN user_account u ON u.ien = l.user_ien"
                    " WHERE l.dfn = ?1",
                    {dfn});
    // Only a lock held by somebody else stops the save. With no lock, or with the user's own, it
    // goes on.
    if (!lock.empty() && Number(Col(lock[0], 0)) != SessionUser(session))
        throw ParamError(request.Name + ": " + Col(lock[0], 1) + " is writing orders for this patient.");
    std::optional<std::int64_t> dialog = DialogNamed(store, dialogName);
    if (!dialog) return Reply::Lines({});
    std::map<std::string, std::string> named;
    std::vector<std::string> checks;
    const std::vector<Answer> answers = AnswersOf(list, named, checks);
    const std::vector<Prompt> prompts = PromptsOf(store, *dialog);
    std::string text = OrderTextOf(store, prompts, answers);
    // The lead and trail texts are wrapped around the whole wording, outside the texts of the
    // single prompts. Asking the map with [] adds an empty entry for a missing name, so the later
    // tests for other names use count instead.
    if (!named["QBLEAD"].empty()) text = named["QBLEAD"] + " " + text;
    if (!named["QBTRAIL"].empty()) text += " " + named["QBTRAIL"];
    if (text.empty()) throw ParamError(request.Name + ": the order has no text.");
    std::int64_t orderable = 0;
    std::string startAt;
    // Copies two answers into columns of the order itself, the item and the start time. Only
    // instance 1 is considered, so with several items the order points at the first.
    for (const Answer& a : answers)
        for (const Prompt& p : prompts) {
            if (p.Ien != a.PromptIen || a.Instance != 1) continue;
            // An item number that is not on file leaves the order without an item; the answer as
            // such is still kept by KeepAnswers.
            if (p.Id == "ORDERABLE" && store.QueryValue("SELECT 1 FROM orderable_item WHERE ien = ?1", {Number(a.Value)}))
                orderable = Number(a.Value);
            if (p.Id == "START") {
                std::string upper = a.Value;
                std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
                // "NOW" in upper or lower case becomes the host's current time. Other text must
                // parse as a date, or the start stays empty and is stored as NULL.
                if (upper == "NOW") startAt = StoreTime(clock.Now());
                else if (std::optional<LocalTime> at = ParseWQ(a.Value)) startAt = StoreTime(*at);
            }
        }
    const std::string event = named.count("QBEVENT") ? named["QBEVENT"] : "";
    const std::int64_t ptEvent = Number(event);
    // The event must belong to the same patient as the order. No event, or 0, means an order that
    // does not wait for one.
    if (ptEvent > 0 && !store.QueryValue("SELECT 1 FROM patient_event WHERE ien = ?1 AND dfn = ?2", {ptEvent, dfn}))
        throw ParamError(request.Name + ": the patient has no event " + event + ".");
    // An unknown group is named "NURSING" on the order, although a group number above 0 is still
    // stored as it was sent.
    const std::string groupName =
        store.QueryValue("SELECT name FROM display_group WHERE ien = ?1", {group}).value_or("NURSING");
    // An unknown location is not refused; the order is stored with no location.
    const bool knownLocation = store.QueryValue("SELECT 1 FROM location WHERE ien = ?1", {location}).has_value();
    Store::Transaction transaction(store);
    // The new number is one above the highest on file, so it has to be read and used within the
    // same transaction.
    const std::int64_t ien = Number(store.QueryValue("SELECT COALESCE(MAX(ien), 0) + 1 FROM order_entry").value_or("1"));
    // The time is read once and passed on, so the order and its consult request bear the same
    // moment.
    const std::string now = StoreTime(clock.Now());
    store.Execute(
        "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien, entered_at,"
        " status, signature, text, location_ien, orderable_ien, start_at, last_activity, event_ien, delayed,"
        " clinic_order, dialog_name, order_source, log_time, treating_specialty)"
        " VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6, ?7, 'UNSIGNED', 2, ?8, ?9, ?10, ?11, ?7, ?12, ?13, ?14, ?15, ?16, ?17, ?18)",
        {ien, dfn, groupName, group > 0 ? SqlValue(group) : SqlValue(), SessionUser(session),
         provider > 0 ? SqlValue(provider) : SqlValue(), now, text, knownLocation ? SqlValue(location) : SqlValue(),
         orderable > 0 ? SqlValue(orderable) : SqlValue(), startAt.empty() ? SqlValue() : SqlValue(startAt),
         ptEvent > 0 ? SqlValue(ptEvent) : SqlValue(), static_cast<std::int64_t>(ptEvent > 0 ? 1 : 0),
         static_cast<std::int64_t>(clinicTime.empty() ? 0 : 1), dialogName, source,
         named.count("QBSLOG") ? SqlValue(named["QBSLOG"]) : SqlValue(),
         named.count("QBTS") ? SqlValue(Number(named["QBTS"])) : SqlValue()});
    KeepAnswers(store, "order_ien", ien, prompts, answers);
    MakeConsultRequest(store, ien, dfn, dialogName, prompts, answers, SessionUser(session), now);
    // The checks are numbered from 1 in the order AnswersOf returned them.
    for (size_t i = 0; i < checks.size(); ++i)
        store.Execute("INSERT INTO order_accept_check (order_ien, seq, check_text) VALUES (?1, ?2, ?3)",
                      {ien, static_cast<std::int64_t>(i + 1), checks[i]});
    transaction.Commit();
    return Reply::Lines(OrderBlockOf(store, ien));
}

// (fingerprint, name, display group, answers): the user's new quick order; answers its IEN.
Reply SaveQuickOrder(const Request& request, Session& session, Store& store) {
    const std::string crc = LiteralParam(request, 0);
    const std::string name = LiteralParam(request, 1);
    // Refuses an empty name before anything is read from the answers or written.
    if (name.empty()) throw ParamError(request.Name + ": a quick order needs a name.");
    const std::int64_t group = NumberParam(request, 2, true);
    const Param& list = ListParamAt(request, 3);
    std::map<std::string, std::string> named;
    std::vector<std::string> checks;
    const std::vector<Answer> answers = AnswersOf(list, named, checks);
    // the dialog of the group the answers were written in
    const std::int64_t dialog =
        Number(store.QueryValue("SELECT ien FROM order_dialog WHERE dgroup_ien = ?1 ORDER BY ien", {group}).value_or("0"));
    if (dialog == 0) throw ParamError(request.Name + ": no dialog writes orders of group " + std::to_string(group) + ".");
    Store::Transaction transaction(store);
    // Numbering, the quick order's row and its answers share one transaction, so a quick order is
    // not committed without its answers.
    const std::int64_t ien = Number(store.QueryValue("SELECT COALESCE(MAX(ien), 0) + 1 FROM quick_order").value_or("1"));
    store.Execute("INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                  {ien, dialog, name, SessionUser(session), group, crc});
    // The prompts are those of the dialog found from the group; answers to prompts of another
    // dialog would be stored without a prompt ID.
    KeepAnswers(store, "quick_ien", ien, PromptsOf(store, dialog), answers);
    transaction.Commit();
    return Reply::Text(std::to_string(ien));
}

// ---- Lookups

Reply OrderableItems(const Request& request, Session&, Store& store) {
    const std::string& start = LiteralParam(request, 0);
    const int direction = DirectionParam(request, 1);
    const std::string& xref = LiteralParam(request, 2);
    std::vector<ListRow> rows;
    for (const SqlRow& row : store.Query("SELECT i.ien, i.name FROM orderable_xref x JOIN orderable_item i"
                                         " ON i.ien = x.orderable_ien WHERE x.xref = ?1",
                                         {xref})) {
        // The key for ordering and searching is the upper-case name, while the line sent out keeps
        // the name as stored. The whole index is read first, and PageOf then cuts the page from
        // it.
        std::string key = Col(row, 1);
        std::transform(key.begin(), key.end(), key.begin(), ::toupper);
        // an infusion's list names the component as its third piece
        const bool infusion = xref == "S.IVB RX" || xref == "S.IVA RX";
        // An ordinary line is "12^NAME"; in the two infusion lists it is "12^NAME^NAME".
        rows.push_back({key, Number(Col(row, 0)),
                        Col(row, 0) + "^" + Col(row, 1) + (infusion ? "^" + Col(row, 1) : std::string())});
    }
    return Reply::Lines(PageOf(std::move(rows), start, direction));
}

// Entries of a file by its global reference: the orderable items ("^ORD(101.43,") and the
// locations ("^SC("); other files have no entries here.
Reply FileEntries(const Request& request, Session&, Store& store) {
    const std::string& start = LiteralParam(request, 0);
    const int direction = DirectionParam(request, 1);
    const std::string gbl = OptionalLiteral(request, 3);
    // The client's reference only chooses between fixed statements and does not itself become part
    // of the SQL. An unknown reference leaves the pointer null, the query is skipped, and the
    // reply is a page of an empty list.
    const char* sql = gbl == "^ORD(101.43," ? "SELECT ien, name FROM orderable_item"
                      : gbl == "^SC(" || gbl == "^QSC(" ? "SELECT ien, name FROM location"
                                            : nullptr;
    std::vector<ListRow> rows;
    if (sql)
        for (const SqlRow& row : store.Query(sql)) {
            std::string key = Col(row, 1);
            std::transform(key.begin(), key.end(), key.begin(), ::toupper);
            rows.push_back({key, Number(Col(row, 0)), Col(row, 0) + "^" + Col(row, 1)});
        }
    return Reply::Lines(PageOf(std::move(rows), start, direction));
}

// (value, "min:max:decimals"): "0" when the value is a number within the domain.
Reply ValidateNumber(const Request& request, Session&, Store&) {
    const std::string value = LiteralParam(request, 0);
    const std::string domain = OptionalLiteral(request, 1);
    // The three parts of the domain are each optional: an empty limit is not tested, and with no
    // decimals part their number is not limited.
    const std::string low = Piece(domain, ':', 1), high = Piece(domain, ':', 2), places = Piece(domain, ':', 3);
    const std::string range = "Enter a number" + (low.empty() && high.empty() ? std::string() : " between " + low + " and " + high) + ".";
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The number must use up the whole text: "12abc" stops at the "a" and is refused. Empty text
    // needs its own test, because there the parse ends at the terminator at once and would look
    // complete.
    if (value.empty() || !end || *end != '\0') return Reply::Text("1^" + range);
    // The limits themselves are allowed: with "1:10:2" both 1 and 10 pass, while 0.5 and 11 are
    // refused.
    if ((!low.empty() && number < std::strtod(low.c_str(), nullptr)) ||
        (!high.empty() && number > std::strtod(high.c_str(), nullptr)))
        return Reply::Text("1^" + range);
    const size_t dot = value.find('.');
    // Counts the characters after the point: "2.125" has 5 characters with the point at index 1,
    // which leaves 3, too many for a limit of 2. Trailing zeros count too, so "1.500" is refused
    // as well.
    if (dot != std::string::npos && !places.empty() && value.size() - dot - 1 > static_cast<size_t>(Number(places)))
        return Reply::Text("1^No more than " + places + " decimal places are allowed.");
    return Reply::Text("0");
}

Reply FinancialServices(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("financial_services_active", "0"));
}

Reply MedAuthority(const Request& request, Session&, Store& store) {
    const std::int64_t provider = NumberParam(request, 0, true);
    // "0" means permitted; a refusal is "1" followed by the reason. A provider of 0 is refused
    // without looking up a key.
    if (provider > 0 && HoldsKey(store, provider, "PROVIDER")) return Reply::Text("0");
    return Reply::Text("1^The provider is not authorized to write medication orders.");
}

Reply DrugMessages(const Request& request, Session&, Store& store) {
    std::vector<SqlRow> rows = store.Query("SELECT dispense_msg, quantity_msg FROM dispense_drug WHERE ien = ?1",
                                           {OptionalNumberParam(request, 0)});
    // An unknown drug answers empty text, while a drug without messages answers a bare "^".
    return Reply::Text(rows.empty() ? "" : Col(rows[0], 0) + "^" + Col(rows[0], 1));
}

Reply CopayStatus(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    return Reply::Text(store.QueryValue("SELECT copay FROM dispense_drug WHERE ien = ?1", {OptionalNumberParam(request, 1)})
                           .value_or("0"));
}

Reply FormularyAlternatives(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    // The relation is followed both ways: if drug 10 names 20 as its alternative, asking about 10
    // lists 20, and asking about 20 lists 10.
    for (const SqlRow& row : store.Query("SELECT ien, name FROM dispense_drug WHERE alternative = ?1 OR ien ="
                                         " (SELECT alternative FROM dispense_drug WHERE ien = ?1) ORDER BY ien",
                                         {OptionalNumberParam(request, 0)}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

Reply RouteByName(const Request& request, Session&, Store& store) {
    // Matches the full name or the abbreviation without regard to case. If several routes match,
    // the first row returned is the one answered.
    std::vector<SqlRow> rows = store.Query(
        "SELECT ien, abbreviation FROM med_route WHERE upper(name) = upper(?1) OR upper(abbreviation) = upper(?1)",
        {LiteralParam(request, 0)});
    return Reply::Text(rows.empty() ? "" : Col(rows[0], 0) + "^" + Col(rows[0], 1));
}

// MAX makes the item flagged as soon as one of its drugs is. The column name is joined into the
// SQL, so it must come from the code, as it does in the two registrations that use this.
Reply DrugFlag(const Request& request, Store& store, const char* column) {
    return Reply::Text(store.QueryValue(std::string("SELECT MAX(") + column + ") FROM dispense_drug WHERE orderable_ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or("0"));
}

// (type, DFN, location): the sections a medication dialog starts from: routes and schedules.
Reply MedDialog(const Request& request, Session&, Store& store) {
    const std::string type = LiteralParam(request, 0);
    // An unknown type is refused here; after this, anything but "O" may be treated as inpatient
    // and "F" as the infusion dialog.
    if (type != "U" && type != "F" && type != "O") throw ParamError(request.Name + ": no dialog of type " + type + ".");
    std::vector<std::string> lines{"~Route"};
    for (const SqlRow& row : store.Query("SELECT ien, name, abbreviation FROM med_route ORDER BY name"))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2));
    lines.push_back("~Schedules");
    // Types U and F both use the inpatient schedules. The pharmacy column may hold several
    // letters, which is why it is searched with instr and not compared.
    const std::string pharmacy = type == "O" ? "O" : "I";
    for (const SqlRow& row : store.Query("SELECT name FROM med_schedule WHERE instr(pharmacy, ?1) > 0 ORDER BY name",
                                         {pharmacy}))
        lines.push_back("i" + Col(row, 0));
    if (type == "F") {
        // the infusion dialog: its quick orders first in the solutions, and the priorities
        lines.push_back("~ShortList");
        // The "Q" before the number marks a quick order in the list, so quick order 45 goes out as
        // "iQ45^" and its name.
        for (const SqlRow& row : store.Query("SELECT q.ien, q.name FROM quick_order q JOIN order_dialog d ON d.ien ="
                                             " q.dialog_ien WHERE d.name = 'XZQK QB PAT FLUID OE' ORDER BY upper(q.name)"))
            lines.push_back("iQ" + Col(row, 0) + "^" + Col(row, 1));
        for (const char* line : {"~Priorities", "i9^ROUTINE", "i2^ASAP", "i1^STAT", "d9^ROUTINE"}) lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// (item, "B" or "A"): the units, then the volumes of a solution with the default first; an
// additive's units alone. An item with no amounts answers "".
Reply FluidAmounts(const Request& request, Session&, Store& store) {
    const std::string fluid = OptionalLiteral(request, 1);
    if (fluid != "B" && fluid != "A") throw ParamError(request.Name + ": the fluid type is B or A.");
    std::vector<SqlRow> rows =
        store.Query("SELECT units, volumes FROM iv_amount WHERE orderable_ien = ?1", {OptionalNumberParam(request, 0)});
    if (rows.empty()) return Reply::Text("");
    // For an additive the second piece stays empty but its "^" is still sent, so units "MEQ"
    // answer "MEQ^" and the client finds the same two pieces for both types.
    const std::string volumes = fluid == "B" ? Col(rows[0], 1) : std::string();
    return Reply::Text(Col(rows[0], 0) + "^" + volumes);
}

// (orderable item, type, DFN): the item's dispense drugs with their messages.
Reply MedItem(const Request& request, Session&, Store& store) {
    // The heading is sent even when the item has no dispense drugs, so the section is present but
    // empty.
    std::vector<std::string> lines{"~Dispense"};
    for (const SqlRow& row : store.Query("SELECT ien, name, dispense_msg FROM dispense_drug WHERE orderable_ien = ?1"
                                         " ORDER BY ien",
                                         {OptionalNumberParam(request, 0)}))
        lines.push_back("i" + Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2));
    return Reply::Lines(lines);
}

// A schedule the pharmacy cannot read at all: quotes, a leading dash or blank, more than one
// blank, over 70 characters, a split "PRN", or "Q0".
bool MalformedSchedule(const std::string& schedule) {
    // One blank is allowed, as in "Q6H PRN"; a second one anywhere after it makes the schedule
    // malformed. The caller tests for empty text first, so the look at the first character has one
    // to examine.
    const size_t blank = schedule.find(' ');
    return schedule.find('"') != std::string::npos || schedule[0] == '-' || schedule[0] == ' ' ||
           (blank != std::string::npos && schedule.find(' ', blank + 1) != std::string::npos) || schedule.size() > 70 ||
           schedule.find("P RN") != std::string::npos || schedule.find("PR N") != std::string::npos ||
           schedule.find("Q0") != std::string::npos;
}

// A day-of-week schedule: two-letter days joined by "-", "@", and times or a standard schedule.
bool DayOfWeekSchedule(Store& store, const std::string& schedule) {
    const size_t at = schedule.find('@');
    // Without an "@", or with nothing before it, there are no days, and this is not a day-of-week
    // schedule.
    if (at == std::string::npos || at == 0) return false;
    static const std::string days = "SU MO TU WE TH FR SA";
    const std::string dayPart = schedule.substr(0, at);
    // Steps by three, two letters and a separator: in "MO-WE" the days start at 0 and 3 and the
    // dash is at 2.
    for (size_t i = 0; i < dayPart.size(); i += 3) {
        const std::string day = dayPart.substr(i, 2);
        // The list of days is searched as plain text, where pieces such as "U " would also be
        // found. Refusing a blank leaves only the seven real days as matches.
        if (day.size() != 2 || days.find(day) == std::string::npos || day.find(' ') != std::string::npos) return false;
        if (i + 2 < dayPart.size() && dayPart[i + 2] != '-') return false;
    }
    std::string rest = schedule.substr(at + 1);
    // Takes off a closing " PRN" so that "MO-WE@09 PRN" is judged by "09". The length test makes
    // sure something is left in front of it.
    if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, " PRN") == 0) rest.resize(rest.size() - 4);
    // Digits and dashes alone are taken as administration times, such as "09-13", without checking
    // that they are real hours. Other text must name a schedule in dow_schedule.
    if (!rest.empty() && rest.find_first_not_of("0123456789-") == std::string::npos) return true;
    return store.QueryValue("SELECT 1 FROM dow_schedule WHERE upper(name) = upper(?1)", {rest}).has_value();
}

// (schedule, "I" or "O"): 1 a schedule of that pharmacy, 0 one it cannot resolve, -1 malformed.
Reply ValidScheduleReply(const Request& request, Session&, Store& store) {
    const std::string schedule = LiteralParam(request, 0);
    const std::string type = OptionalLiteral(request, 1);
    // The form is judged first, so a malformed schedule answers -1 even if a schedule of that name
    // is listed.
    if (schedule.empty() || MalformedSchedule(schedule)) return Reply::Text("-1");
    std::string upper = schedule;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // A missing type is taken as "I", here and in the query below.
    const bool listed =
        store.QueryValue("SELECT 1 FROM med_schedule WHERE upper(name) = ?1 AND instr(pharmacy, ?2) > 0",
                         {upper, type.empty() ? "I" : type})
            .has_value();
    // a listed schedule taken as needed is listed too
    const bool asNeeded = upper.size() > 4 && upper.compare(upper.size() - 4, 4, " PRN") == 0 &&
                          store.QueryValue("SELECT 1 FROM med_schedule WHERE upper(name) = ?1 AND instr(pharmacy, ?2) > 0",
                                           {upper.substr(0, upper.size() - 4), type.empty() ? "I" : type})
                              .has_value();
    // The day-of-week test comes last and is skipped when one of the list lookups has already
    // matched.
    return Reply::Text(listed || asNeeded || DayOfWeekSchedule(store, upper) ? "1" : "0");
}

Reply ValidQuantityReply(const Request& request, Session&, Store&) {
    const std::string value = LiteralParam(request, 0);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The text must be a number from start to end and greater than 0: "2.5" answers "1", while
    // "0", "5x" and empty text answer "0".
    return Reply::Text(!value.empty() && end && *end == '\0' && number > 0 ? "1" : "0");
}

// The measurements (orderable IEN^name) and the schedules the vitals dialog offers.
Reply VitalsDialog(const Request&, Session&, Store& store) {
    // Both headings are sent even if a list is empty, so the client can rely on the two sections
    // being there.
    std::vector<std::string> lines{"~Measurements"};
    for (const SqlRow& row : store.Query("SELECT o.ien, o.name FROM vitals_measurement v"
                                         " JOIN orderable_item o ON o.ien = v.orderable_ien ORDER BY v.seq, o.name"))
        lines.push_back("i" + row[0].value_or("") + "^" + row[1].value_or(""));
    lines.push_back("~Schedules");
    for (const SqlRow& row : store.Query("SELECT name FROM vitals_schedule ORDER BY seq, name"))
        lines.push_back("i" + row[0].value_or(""));
    return Reply::Lines(lines);
}

// (DFN, list of one order ID): the order's treatment-factor answers.
Reply CopayAnswers(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    // The order number is the part of the ID before ";", but the reply repeats the ID exactly as
    // it was sent, so the client can match it. Orders without stored answers are left out.
    for (const auto& [subscript, id] : ListParamAt(request, 1).List) {
        std::optional<std::string> answers =
            store.QueryValue("SELECT answers FROM order_copay WHERE order_ien = ?1", {Number(Piece(id, ';', 1))});
        if (answers) lines.push_back(id + "^" + *answers);
    }
    return Reply::Lines(lines);
}

// (list of "order ID^letters"): keeps the answers given to an order, seven letters from a new
// order's dialog or nine from signing (with shipboard hazard and the camp).
Reply KeepCopayAnswers(const Request& request, Session&, Store& store) {
    // The position in this table is the meaning of the letter at the same position. The first
    // seven entries serve both forms of the list, so inserting or moving a code would shift the
    // answers after it.
    static const char* const Codes[] = {"SC", "AO", "IR", "EC", "MST", "HNC", "CV", "SHD", "CL"};
    for (const auto& [subscript, line] : ListParamAt(request, 0).List) {
        const std::int64_t ien = Number(Piece(Piece(line, '^', 1), ';', 1));
        const std::string letters = Piece(line, '^', 2);
        if (!store.QueryValue("SELECT 1 FROM order_entry WHERE ien = ?1", {ien}))
            throw ParamError(request.Name + ": there is no order " + Piece(line, '^', 1) + ".");
        std::string answers;
        // The loop stops at the shorter of nine and the letters sent, so both lengths work. "CNU"
        // gives "SC;1^IR;0": C is a yes, N is skipped, and another letter counts as no.
        for (size_t i = 0; i < 9 && i < letters.size(); ++i) {
            // not asked, or not answered yet
            if (letters[i] == 'N' || letters[i] == '?') continue;
            answers += (answers.empty() ? "" : "^") + std::string(Codes[i]) + ";" + (letters[i] == 'C' ? "1" : "0");
        }
        // The stored answers are replaced as a whole and not merged, so signing has to send the
        // earlier answers again. If nothing was answered, an empty text is stored.
        store.Execute("INSERT OR REPLACE INTO order_copay (order_ien, answers) VALUES (?1, ?2)", {ien, answers});
    }
    return Reply::Text("1");
}

Reply CurrentDiet(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT line FROM patient_diet WHERE dfn = ?1 ORDER BY seq", {dfn}))
        lines.push_back(Col(row, 0));
    // A patient without diet lines still gets the heading, so the reply is never empty.
    if (lines.empty()) lines.push_back("Current Diet:  ");
    return Reply::Lines(lines);
}

Reply ServiceOfItem(const Request& request, Session&, Store& store) {
    // Text that is not a number is looked up as item 0 through Number, so it leads to the same "0"
    // as an item without a service, not to an error.
    return Reply::Text(store.QueryValue("SELECT service_ien FROM orderable_service WHERE orderable_ien = ?1",
                                        {Number(LiteralParam(request, 0))})
                           .value_or("0"));
}

Reply ProcedureOfItem(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT procedure_ien FROM orderable_service WHERE orderable_ien = ?1",
                                        {Number(LiteralParam(request, 0))})
                           .value_or("0"));
}

// ---- Release events

Reply EventOccurred(const Request& request, Session&, Store& store) {
    // An event that is not on file answers "0", the same as one that has not occurred.
    return Reply::Text(
        store.QueryValue("SELECT occurred FROM patient_event WHERE ien = ?1", {OptionalNumberParam(request, 0)}).value_or("0"));
}

Reply EventDefaultDialog(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT default_dialog FROM release_event WHERE ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or(""));
}

// Finds the patient's open event for a release event: active, not occurred and not done. The
// number returned is that of the patient's own event, not of the release event passed in.
// EventExists and PutEvent share this test, so both agree on when an event exists.
std::optional<std::string> PatientEventOf(Store& store, std::int64_t dfn, std::int64_t event) {
    return store.QueryValue("SELECT ien FROM patient_event WHERE dfn = ?1 AND event_ien = ?2 AND active = 1"
                            " AND occurred = 0 AND done = 0", {dfn, event});
}

Reply EventExists(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    // Answers empty text when the patient has no open event of this kind.
    return Reply::Text(PatientEventOf(store, dfn, NumberParam(request, 1)).value_or(""));
}

// (DFN, release event, order ID or ''): the patient's event of the release event, made when it
// does not exist yet; the order is tied to it.
Reply PutEvent(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t event = NumberParam(request, 1);
    std::vector<SqlRow> release = store.Query("SELECT event_type, name FROM release_event WHERE ien = ?1", {event});
    // A new patient event copies its type and name from the release event, so an unknown one is
    // refused before anything is written.
    if (release.empty()) throw ParamError(request.Name + ": there is no release event " + std::to_string(event) + ".");
    // Covers the search, a possible new event and the order's tie to it. The error for an unknown
    // order is thrown before the commit, so the new event is not committed without its order.
    Store::Transaction transaction(store);
    std::optional<std::string> ptEvent = PatientEventOf(store, dfn, event);
    // Calling this again with the same release event uses the open event already there instead of
    // adding a second one.
    if (!ptEvent) {
        const std::int64_t ien =
            Number(store.QueryValue("SELECT COALESCE(MAX(ien), 0) + 1 FROM patient_event").value_or("1"));
        store.Execute("INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES (?1, ?2, ?3, ?4, ?5)",
                      {ien, dfn, Col(release[0], 0), event, Col(release[0], 1)});
        ptEvent = std::to_string(ien);
    }
    const std::string id = OptionalLiteral(request, 2);
    if (!id.empty()) {
        const std::int64_t order = Number(Piece(id, ';', 1));
        // The patient is part of the condition, so only an order of this patient can be tied to
        // the event. No changed row means there is no such order. The update also marks the order
        // as delayed, which is what EventEmpty counts.
        if (store.Execute("UPDATE order_entry SET event_ien = ?2, delayed = 1 WHERE ien = ?1 AND dfn = ?3",
                          {order, Number(*ptEvent), dfn}) == 0)
            throw ParamError(request.Name + ": the patient has no order " + id + ".");
    }
    transaction.Commit();
    return Reply::Text("1");
}

Reply IsPass(const Request& request, Session&, Store& store) {
    // The event type must match as well as the number; a mismatch answers "0", like an unknown
    // event.
    return Reply::Text(store.QueryValue("SELECT is_pass FROM release_event WHERE ien = ?1 AND event_type = ?2",
                                        {OptionalNumberParam(request, 0), OptionalLiteral(request, 1)})
                           .value_or("0"));
}

}  // namespace

// Binds the procedure names to their handlers. The names are what clients call, so they have to
// stay as they are, blanks and punctuation included.
void RegisterOrderDialogProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDX DLGDEF", DialogDefinition);
    chart("QBWDXM DLGNAME", DialogNames);
    chart("QBWDXM PROMPTS", DialogPrompting);
    chart("QBWDX AGAIN", AnotherOrder);
    chart("QBWDX DGRP", GroupOfDialog);
    chart("QBWDX MSG", ItemMessage);
    chart("QBWDXM MSTYLE", MenuStyle);
    // Dated is used for the handlers that take the clock as a fourth argument, which here are the
    // ones that check chart access or need the current time.
    chart("QBWDX LOADRSP", chart.Dated(LoadAnswers));
    chart("QBWDX SAVE", chart.Dated(SaveNewOrder));
    chart("QBWDXQ DLGSAVE", SaveQuickOrder);
    chart("QBWDX ORDITM", OrderableItems);
    chart("QBWDOR LKSCRN", FileEntries);
    chart("QBWDOR VALNUM", ValidateNumber);
    chart("QBWJWKZ IS JWKZ ACTIVE?", FinancialServices);
    chart("QBWDXZ32 AUTH", MedAuthority);
    chart("QBWDXZ32 DRUGMSG", DrugMessages);
    chart("QBWDXZ32 SCSTS", chart.Dated(CopayStatus));
    chart("QBWDXZ32 FORMALT", FormularyAlternatives);
    chart("QBWDXZ32 VALROUTE", RouteByName);
    // This and the next entry share DrugFlag; each lambda supplies its column as a constant, so no
    // client text reaches the SQL as a column name.
    chart("QBWDXZ32 ISSPLY", [](const Request& r, Session&, Store& s) { return DrugFlag(r, s, "supply"); });
    chart("QBWDXZ32 MEDISIV", [](const Request& r, Session&, Store& s) { return DrugFlag(r, s, "iv"); });
    chart("QBWDXZ32 DLGSLCT", MedDialog);
    chart("QBWDXZ32 IVAMT", FluidAmounts);
    chart("QBWDXZ32 OISLCT", MedItem);
    chart("QBWDXZ32 VALSCH", ValidScheduleReply);
    chart("QBWDXZ32 VALQTY", ValidQuantityReply);
    chart("QBWDOR VMSLCT", VitalsDialog);
    chart("QBWDXZ4 CPLST", chart.Dated(CopayAnswers));
    chart("QBWDXZ4 CPINFO", KeepCopayAnswers);
    chart("QBWDYV TXT", chart.Dated(CurrentDiet));
    chart("QBQQCN GET SERVICE IEN", ServiceOfItem);
    chart("QBQQCN GET PROC IEN", ProcedureOfItem);
    chart("QBEVNTX1 COMP", EventOccurred);
    chart("QBEVNTX1 DFLTDLG", EventDefaultDialog);
    chart("QBEVNTX1 EXISTS", chart.Dated(EventExists));
    chart("QBEVNTX1 EMPTY", EventEmpty);
    chart("QBWDXM1 BLDQRSP", chart.Dated(ResolveItem));
    chart("QBEVNTX1 PUTEVNT", chart.Dated(PutEvent));
    chart("QBEVNTX1 ISPASS1", IsPass);
    // The order entry procedures are registered from here, into the same table and with the same
    // options.
    RegisterOrderEntryProcedures(table, options);
}

}  // namespace devserver
