// The dietetics procedures: a location's meal delivery, tray times and cut-offs with the patient's
// current tube feeding, the diets (one refused for a patient, with why), outpatient diets, tube
// feeding products and their millilitres, isolations, the dialog type of a diet display group,
// outpatients' recurring meals, a clinic's readiness for them, and the late-tray order.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "devserver/rpc/SessionArea.h"

namespace devserver {

// Declared outside the unnamed namespace on purpose: inside it, this would name a different
// function local to this file, and the call in AddLateTray would have no definition to link to.
std::vector<std::string> OrderBlockOf(Store& store, std::int64_t ien);

namespace {

using namespace area;

// A NULL column and an empty one read the same here, so callers test only for empty text.
std::string Col(const SqlRow& row, size_t i) { return row[i].value_or(""); }

// Gives 0 for empty text, for text that IsWholeNumber refuses and for more than 15 characters. The
// length limit keeps std::stoll within 64 bits, so it cannot throw on a long run of digits.
std::int64_t Number(const std::string& text) {
    return !text.empty() && IsWholeNumber(text) && text.size() <= 15 ? std::stoll(text) : 0;
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values, which bytes above 127 can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Text of nothing but spaces must leave here, since substr would throw when given npos as its
    // start. Only spaces are trimmed; tabs stay.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An item that does not exist is "0", not an empty string. AddLateTray tests for that "0", and the
// other callers pass it on in their replies.
std::string ItemNamed(Store& store, const char* name) {
    return store.QueryValue("SELECT ien FROM orderable_item WHERE name = ?1 AND filler = 'YV'", {std::string(name)})
        .value_or("0");
}

// The patient whose orders this user is writing: the one whose orders the user has locked.
std::optional<std::string> PatientBeingOrdered(Store& store, const Session& session) {
    // A user may hold several locks; the highest rowid wins. Without a lock the result is empty.
    return store.QueryValue("SELECT dfn FROM patient_order_lock WHERE user_ien = ?1 ORDER BY rowid DESC LIMIT 1",
                            {SessionUser(session)});
}

// Joined into the SQL text as a whole, because one bound parameter cannot stand for a list after
// IN.
const char* const ActiveStatus = "('ACTIVE', 'PENDING', 'UNSIGNED')";

// (DFN, location): tray times; cut-offs with bagged meals in piece 10; delivery, regular and NPO
// diets, early and late tray items, current tube feeding; outpatient days ahead; outpatient default.
Reply DietParameters(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    // Comes before the first read of the patient's orders, as in the other calls here that take a
    // DFN.
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t location = OptionalNumberParam(request, 1);
    std::vector<SqlRow> rows = store.Query(
        "SELECT b_times, n_times, e_times, alarms, bagged, delivery, op_max_days FROM diet_location"
        " WHERE location_ien = ?1",
        {location});
    const std::string regular = store.QueryValue("SELECT orderable_ien FROM diet WHERE kind = 'R'").value_or("0");
    const std::string npo = store.QueryValue("SELECT orderable_ien FROM diet WHERE kind = 'N'").value_or("0");
    // The tube feeding is the highest-numbered order whose display group has dialog type T,
    // provided its status is in ActiveStatus and it is not delayed. Order 812 gives "812;1"; with
    // no such order the piece stays empty.
    const std::string tf =
        store.QueryValue(std::string("SELECT o.ien || ';1' FROM order_entry o JOIN diet_dialog_type t"
                                     " ON t.dgroup_ien = o.dgroup_ien AND t.letter = 'T' WHERE o.dfn = ?1"
                                     " AND o.status IN ") + ActiveStatus + " AND o.delayed = 0 ORDER BY o.ien DESC LIMIT 1",
                         {dfn})
            .value_or("");
    const std::string opDefault = store.QueryValue("SELECT orderable_ien FROM diet WHERE op_default = 1").value_or("0");
    // A location without a row still gets all five lines, so the caller can read them by position:
    // no times, bagged N, delivery T, tray items 0 and 30 days. The diets and the patient's tube
    // feeding do not depend on the location and are filled in as usual.
    if (rows.empty()) return Reply::Lines({"^^^^^^^^^^^^^^^^^", "^^^^^^^^^N", "T^" + regular + "^" + npo + "^0^0^" + tf,
                                           "30", opDefault});
    const SqlRow& r = rows[0];
    // A times column can hold only separators, such as "^^^^^", which is not empty yet names no
    // time. One real character in any of the three meals is enough to offer the tray items.
    const bool trays = (Col(r, 0) + Col(r, 1) + Col(r, 2)).find_first_not_of('^') != std::string::npos;
    const std::string early = trays ? ItemNamed(store, "EARLY TRAY") : "0";
    const std::string late = trays ? ItemNamed(store, "LATE TRAY") : "0";
    return Reply::Lines({Col(r, 0) + "^" + Col(r, 1) + "^" + Col(r, 2),
                         Col(r, 3) + "^^^^" + (Col(r, 4) == "1" ? "Y" : "N"),
                         Col(r, 5) + "^" + regular + "^" + npo + "^" + early + "^" + late + "^" + tf, Col(r, 6),
                         opDefault});
}

// (diet): IEN^name^^conflict code, or 0^why it may not be ordered for the patient being ordered for.
Reply DietAttributes(const Request& request, Session& session, Store& store) {
    const std::int64_t ien = NumberParam(request, 0, true);
    std::vector<SqlRow> rows = store.Query(
        "SELECT i.name, d.conflict FROM diet d JOIN orderable_item i ON i.ien = d.orderable_ien"
        " WHERE d.orderable_ien = ?1",
        {ien});
    if (rows.empty()) return Reply::Lines({"0^This is not a diet that can be ordered."});
    // Refusals are kept per patient, and the request names none, so the patient comes from the
    // user's order lock. With no lock held there is nobody to look up and the diet's attributes
    // are returned.
    if (std::optional<std::string> dfn = PatientBeingOrdered(store, session))
        if (std::optional<std::string> why = store.QueryValue(
                "SELECT reason FROM diet_refusal WHERE orderable_ien = ?1 AND dfn = ?2", {ien, Number(*dfn)}))
            return Reply::Lines({"0^" + *why});
    // The third piece is left empty so that the conflict code stays in piece 4.
    return Reply::Lines({std::to_string(ien) + "^" + Col(rows[0], 0) + "^^" + Col(rows[0], 1)});
}

Reply Diets(const Request& request, Session&, Store& store) {
    std::vector<ListRow> rows;
    // The query asks for no order. Each row carries the uppercased name and the IEN beside its
    // finished line, for PageOf to work with.
    for (const SqlRow& row : store.Query("SELECT i.ien, i.name FROM diet d JOIN orderable_item i ON i.ien = d.orderable_ien"))
        rows.push_back({Upper(Col(row, 1)), Number(Col(row, 0)), Col(row, 0) + "^" + Col(row, 1)});
    return Reply::Lines(PageOf(std::move(rows), OptionalLiteral(request, 0), DirectionParam(request, 1)));
}

Reply OutpatientDiets(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT i.ien, i.name FROM diet d JOIN orderable_item i ON i.ien = d.orderable_ien"
                                         " WHERE d.outpatient = 1 ORDER BY upper(i.name)"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

Reply Products(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT orderable_ien, display, grid_name FROM tf_product ORDER BY upper(display)"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1) + "^" + Col(row, 2));
    return Reply::Lines(lines);
}

// (product, strength 1-4, quantity): millilitres^the quantity written back; nothing for a
// quantity that is not a whole number of millilitres or of the product's units.
Reply QuantityInMl(const Request& request, Session&, Store& store) {
    const std::int64_t product = OptionalNumberParam(request, 0);
    const std::int64_t strength = OptionalNumberParam(request, 1);
    // Uppercasing lets "2 cans" match a product unit of CAN. The stored unit is compared as it
    // stands, so it has to be in capitals.
    const std::string qty = Upper(Trimmed(OptionalLiteral(request, 2)));
    std::vector<SqlRow> rows = store.Query("SELECT unit, unit_ml FROM tf_product WHERE orderable_ien = ?1", {product});
    // The strength is only checked for its range; it does not change the millilitres.
    if (rows.empty() || strength < 1 || strength > 4) return Reply::Lines({});
    size_t digits = 0;
    while (digits < qty.size() && std::isdigit(static_cast<unsigned char>(qty[digits]))) ++digits;
    // Without a leading digit std::stoll would throw on the empty text; more than six digits are
    // refused as well.
    if (digits == 0 || digits > 6) return Reply::Lines({});
    const std::int64_t amount = std::stoll(qty.substr(0, digits));
    // Everything after the digits counts as the unit, so "2CAN" and "2 CAN" are alike, while "1.5
    // CAN" leaves ".5 CAN", matches no unit and gets an empty reply.
    const std::string unit = Trimmed(qty.substr(digits));
    const std::string productUnit = Col(rows[0], 0);
    std::int64_t ml = 0;
    std::string written;
    // A bare number is taken as millilitres, and CC is written back as ML: "250cc" gives "250^250
    // ML".
    if (unit.empty() || unit == "ML" || unit == "CC") {
        ml = amount;
        written = std::to_string(amount) + " ML";
    } else if (unit == productUnit || unit == productUnit + "S") {
        // For a unit CAN of 240 millilitres, "2 cans" gives "480^2 CANS" and "1 can" gives "240^1
        // CAN".
        ml = amount * Number(Col(rows[0], 1));
        written = std::to_string(amount) + " " + productUnit + (amount == 1 ? "" : "S");
    } else {
        return Reply::Lines({});
    }
    // A zero amount is refused in either kind of unit, after both branches have met.
    if (amount == 0) return Reply::Lines({});
    return Reply::Lines({std::to_string(ml) + "^" + written});
}

Reply IsolationItem(const Request&, Session&, Store& store) { return Reply::Text(ItemNamed(store, "ISOLATION PROCEDURES")); }

Reply CurrentIsolation(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    return Reply::Text(store.QueryValue("SELECT text FROM patient_isolation WHERE dfn = ?1", {dfn}).value_or(""));
}

Reply Isolations(const Request&, Session&, Store& store) {
    std::vector<std::string> lines;
    for (const SqlRow& row : store.Query("SELECT ien, name FROM isolation_type ORDER BY upper(name)"))
        lines.push_back(Col(row, 0) + "^" + Col(row, 1));
    return Reply::Lines(lines);
}

// A display group without a row of its own is treated as type D.
Reply DialogType(const Request& request, Session&, Store& store) {
    return Reply::Text(store.QueryValue("SELECT letter FROM diet_dialog_type WHERE dgroup_ien = ?1",
                                        {OptionalNumberParam(request, 0)})
                           .value_or("D"));
}

// Any letter other than B, N or E gives an empty name, not a null pointer, so the result can
// always be joined to a string.
const char* MealName(const std::string& meal) {
    return meal == "B" ? "BREAKFAST" : meal == "N" ? "NOON" : meal == "E" ? "EVENING" : "";
}

// (DFN, meal or ''): the outpatient's recurring meals from today on: day^meal and day^diet at clinic.
Reply RecurringMeals(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::string meal = Upper(OptionalLiteral(request, 1));
    std::vector<std::string> lines;
    // An empty meal switches the meal test off and lists them all; a letter that no row has gives
    // an empty list. The inner join drops a meal whose location has no row.
    for (const SqlRow& row : store.Query(
             "SELECT m.meal_at, m.meal, m.diet, l.name FROM outpatient_meal m JOIN location l ON l.ien = m.location_ien"
             " WHERE m.dfn = ?1 AND (?2 = '' OR m.meal = ?2) AND date(m.meal_at) >= ?3 ORDER BY m.meal_at, m.meal",
             {dfn, meal, StoreTime(clock.Today())})) {
        const std::string shown = ShownStoreTime(Col(row, 0));
        // The time goes out twice: in WQ form as the first piece, and as shown text before the
        // meal's name in the second.
        lines.push_back(StoreToWQ(Col(row, 0)) + "^" + shown + " " + MealName(Col(row, 1)) + "^" + Col(row, 2) +
                        " at " + Col(row, 3));
    }
    return Reply::Lines(lines);
}

Reply LocationReady(const Request& request, Session&, Store& store) {
    return Reply::Text(
        store.QueryValue("SELECT op_ready FROM diet_location WHERE location_ien = ?1", {OptionalNumberParam(request, 0)})
            .value_or("0"));
}

// (DFN, provider, location, meal, late-tray time, bagged): the late-tray order, unsigned, as an
// order block; nothing when the location has no such late time for that meal (an outpatient
// clinic may leave the time empty).
Reply AddLateTray(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::int64_t dfn = NumberParam(request, 0);
    RequireChartAccess(store, session, dfn, clock);
    const std::int64_t provider = OptionalNumberParam(request, 1);
    const std::int64_t location = OptionalNumberParam(request, 2);
    const std::string meal = Upper(OptionalLiteral(request, 3));
    const std::string time = Upper(Trimmed(OptionalLiteral(request, 4)));
    const bool bagged = OptionalLiteral(request, 5) == "1";
    // A column name cannot be bound as a parameter, so it is picked from these three fixed names
    // and the request's own text never enters the SQL.
    const char* column = meal == "B" ? "b_times" : meal == "N" ? "n_times" : meal == "E" ? "e_times" : nullptr;
    if (!column) return Reply::Lines({});
    std::vector<SqlRow> rows = store.Query(std::string("SELECT ") + column + ", (SELECT kind FROM location WHERE ien = ?1)"
                                                                             " FROM diet_location WHERE location_ien = ?1",
                                           {location});
    if (rows.empty()) return Reply::Lines({});
    // An empty time passes only for a location of kind C; elsewhere the loop below must find the
    // time.
    bool known = time.empty() && Col(rows[0], 1) == "C";
    // Late times sit in pieces 4 to 6 of the meal's column. With "^^^9:00A^9:30A^", a request for
    // "9:30a" matches at piece 5. The loop is skipped for an empty time, which would otherwise
    // match an unused piece.
    for (int i = 4; i <= 6 && !time.empty(); ++i)
        if (Upper(Piece(Col(rows[0], 0), '^', i)) == time) known = true;
    const std::string item = ItemNamed(store, "LATE TRAY");
    const std::optional<std::string> group =
        store.QueryValue("SELECT dgroup_ien FROM diet_dialog_type WHERE letter = 'E' LIMIT 1");
    // All refusals come before the transaction opens, so a refused request writes nothing.
    if (!known || item == "0" || !group) return Reply::Lines({});
    // A bagged noon tray reads "Late NOON tray at 1:15P (bagged)".
    std::string text = std::string("Late ") + MealName(meal) + " tray";
    if (!time.empty()) text += " at " + time;
    if (bagged) text += " (bagged)";
    // Reading the highest order number and inserting the next one belong in one transaction;
    // apart, two writers could arrive at the same number.
    Store::Transaction transaction(store);
    const std::int64_t ien = Number(store.QueryValue("SELECT COALESCE(MAX(ien), 0) + 1 FROM order_entry").value_or("1"));
    const std::string now = StoreTime(clock.Now());
    // A provider without a user account is stored as NULL, so the order does not point to a
    // missing user.
    const bool knownProvider = store.QueryValue("SELECT 1 FROM user_account WHERE ien = ?1", {provider}).has_value();
    // The current time, ?6, serves as entry, start and last activity alike; the tray's own time is
    // kept only in the order text.
    store.Execute(
        "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien, entered_at,"
        " status, signature, text, location_ien, orderable_ien, start_at, last_activity, dialog_name)"
        " VALUES (?1, ?2, 1, (SELECT name FROM display_group WHERE ien = ?3), ?3, ?4, ?5, ?6, 'UNSIGNED', 2, ?7, ?8,"
        " ?9, ?6, ?6, 'YVW2')",
        {ien, dfn, Number(*group), SessionUser(session), knownProvider ? SqlValue(provider) : SqlValue(), now, text,
         location, Number(item)});
    transaction.Commit();
    // The block is built from the stored row, so it follows the commit.
    return Reply::Lines(OrderBlockOf(store, ien));
}

}  // namespace

// How an order's text words a dietetics answer: an isolation type, a delivery, a meal, a strength.
std::optional<std::string> DieteticsName(Store& store, const std::string& domain, const std::string& value) {
    // Isolation types are rows in the store and are looked up there; the other domains have fixed
    // words below.
    if (domain == "YV ISOLATION")
        return store.QueryValue("SELECT name FROM isolation_type WHERE ien = ?1", {Number(value)});
    static const std::map<std::string, std::map<std::string, std::string>> words{
        {"YV DELIVERY", {{"T", "Tray"}, {"C", "Cafeteria"}, {"D", "Dining Room"}}},
        {"YV MEAL", {{"B", "BREAKFAST"}, {"N", "NOON"}, {"E", "EVENING"}}},
        {"YV STRENGTH", {{"1", "1/4"}, {"2", "1/2"}, {"3", "3/4"}, {"4", "FULL"}}},
    };
    auto kind = words.find(domain);
    if (kind == words.end()) return std::nullopt;
    // The keys are in capitals, so "t" finds "Tray" too. An unknown domain or value gives no
    // result, and the wording is left to the caller.
    auto word = kind->second.find(Upper(value));
    if (word == kind->second.end()) return std::nullopt;
    return word->second;
}

// A diet order once signed is the patient's current diet.
void KeepDiet(Store& store, std::int64_t ien) {
    // Only the dialog and the delay are tested here, not the status or signature, so the caller
    // must make sure the order has been signed.
    std::vector<SqlRow> rows = store.Query(
        "SELECT dfn, text, COALESCE(start_at, entered_at) FROM order_entry WHERE ien = ?1 AND dialog_name = 'YVW1'"
        " AND delayed = 0",
        {ien});
    if (rows.empty()) return;
    std::string text = Col(rows[0], 1);
    // The diet is kept as a single line, so each line break in the order text becomes a space.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    // Only the row with seq 1 is replaced; other rows of the patient stay. Deleting first means
    // that a repeated call leaves one current diet, not two.
    store.Execute("DELETE FROM patient_diet WHERE dfn = ?1 AND seq = 1", {Number(Col(rows[0], 0))});
    store.Execute("INSERT INTO patient_diet (dfn, seq, line) VALUES (?1, 1, ?2)",
                  {Number(Col(rows[0], 0)), "Current Diet:  " + text + " Effective " + ShownStoreTime(Col(rows[0], 2))});
}

void RegisterDieteticsProcedures(RpcTable& table, const HostOptions& options) {
    // Handlers that take the host's clock are wrapped in chart.Dated, the others are passed as
    // they are; a handler that gains or loses its HostNow parameter must change here too.
    ChartProcedures chart(table, options);
    chart("QBWDYV PARAM", chart.Dated(DietParameters));
    chart("QBWDYV ATTR", DietAttributes);
    chart("QBWDYV DIETS", Diets);
    chart("QBWDYV OPDIETS", OutpatientDiets);
    chart("QBWDYV TFPROD", Products);
    chart("QBWDYV QTY2CC", QuantityInMl);
    chart("QBWDYV ISOIEN", IsolationItem);
    chart("QBWDYV CURISO", chart.Dated(CurrentIsolation));
    chart("QBWDYV ISOLIST", Isolations);
    chart("QBWDYV FINDTYP", DialogType);
    chart("QBWDYV CURRENT MEALS", chart.Dated(RecurringMeals));
    chart("QBWDYV NFSLOC READY", LocationReady);
    chart("QBWDYV ADDLATE", chart.Dated(AddLateTray));
}

}  // namespace devserver
