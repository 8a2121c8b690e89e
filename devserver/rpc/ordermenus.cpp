// Order menus and order sets: a menu's grid, a set's items, the message that keeps an item from
// being ordered, the form a menu action or a write-orders item opens, and the controlled-substance
// check of a set item against the encounter's provider.
#include "devserver/rpc/SessionArea.h"

namespace devserver {

namespace {

using namespace area;

std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// (menu): line 1 title ^ columns ^^^^ key variables; then column ^ row ^ type ^ IEN ^ form ^
// auto-accept ^ text ^ mnemonic ^ display, one line per cell.
Reply OrderMenu(const Request& request, Session&, Store& store) {
    const std::int64_t menu = OptionalNumberParam(request, 0);
    std::vector<SqlRow> head = store.Query("SELECT title, columns, key_vars FROM order_menu WHERE ien = ?1", {menu});
    if (head.empty()) return Reply::Lines({});
    std::vector<std::string> lines{Col(head[0], 0) + "^" + Col(head[0], 1) + "^^^^" + Col(head[0], 2)};
    for (const SqlRow& row : store.Query("SELECT col, row, type, item_ien, form_id, auto_ack, text, mnemonic, display"
                                         " FROM order_menu_item WHERE menu_ien = ?1 ORDER BY row, col",
                                         {menu})) {
        std::string line;
        for (size_t i = 0; i < 9; ++i) line += (i ? "^" : "") + Col(row, i);
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// (set): line 1 caption ^ key variables; then IEN ^ type ^ text ^ orderables ^ package.
Reply OrderSet(const Request& request, Session&, Store& store) {
    const std::int64_t set = OptionalNumberParam(request, 0);
    std::vector<SqlRow> head = store.Query("SELECT caption, key_vars FROM order_set WHERE ien = ?1", {set});
    if (head.empty()) return Reply::Lines({});
    std::vector<std::string> lines{Col(head[0], 0) + "^" + Col(head[0], 1)};
    for (const SqlRow& row : store.Query("SELECT item_ien, type, text, orderables, package FROM order_set_item"
                                         " WHERE set_ien = ?1 ORDER BY seq",
                                         {set})) {
        std::string line;
        for (size_t i = 0; i < 5; ++i) line += (i ? "^" : "") + Col(row, i);
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

Reply DisabledMessage(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT message FROM order_item_disabled WHERE item_ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or(""));
}

// A menu action's form, else the form the write-orders lists give the dialog, else its own.
Reply FormOfDialog(const Request& request, Session&, Store& store) {
    const std::int64_t dialog = OptionalNumberParam(request, 0);
    if (std::optional<std::string> form =
            store.QueryValue("SELECT form_id FROM order_action WHERE ien = ?1", {dialog}))
        return Reply::Text(*form);
    for (const SqlRow& row : store.Query("SELECT item_id FROM write_orders_item ORDER BY location_ien, seq"))
        if (Piece(Col(row, 0), ';', 1) == std::to_string(dialog)) return Reply::Text(Piece(Col(row, 0), ';', 2));
    return Reply::Text(store.QueryValue("SELECT form_id FROM order_dialog WHERE ien = ?1", {dialog}).value_or("0"));
}

// The generic order dialog's event calls: the treating-specialty and attending prompts
// (domain ^ prompt, "~" between), an event's default specialty and its specialties, and the
// prompt that holds an event.
Reply EventPromptIDs(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("event prompt ids", "45.7^SPECIALTY~200^ATTENDING"));
}

Reply EventDefaultSpecialty(const Request& request, Session&, Store& store) {
    std::vector<SqlRow> rows = store.Query("SELECT specialty_ien, name FROM event_specialty WHERE event_ien = ?1 AND"
                                           " is_default = 1",
                                           {OptionalNumberParam(request, 0)});
    return Reply::Text(rows.empty() ? "" : Col(rows[0], 0) + "^" + Col(rows[0], 1));
}

Reply EventSpecialties(const Request& request, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT specialty_ien, name FROM event_specialty WHERE event_ien = ?1"
                                         " ORDER BY name",
                                         {OptionalNumberParam(request, 0)}))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

Reply EventPromptIEN(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("event prompt ien", "0"));
}

}  // namespace

void RegisterOrderMenuProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    chart("QBWDXM MENU", OrderMenu);
    chart("QBWDXM LOADSET", OrderSet);
    chart("QBWDX DISMSG", DisabledMessage);
    chart("QBWDXM FORMID", FormOfDialog);
    chart("QBEVNTX1 PROMPT IDS", EventPromptIDs);
    chart("QBEVNTX1 DEFLTS", EventDefaultSpecialty);
    chart("QBEVNTX1 MULTS", EventSpecialties);
    chart("QBEVNTX1 PRMPTID", EventPromptIEN);
}

}  // namespace devserver
