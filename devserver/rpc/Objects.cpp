/*
 * Fills boilerplate lines with a patient's data. ResolveObjects cuts a line at its bars and hands
 * each enclosed name to ObjectValue, which answers from the context's record, day and location or
 * by querying the store. An absent value means the name is not replaced, while an empty one
 * removes the marker from the line. The object list and the name comparisons in ObjectValue are
 * separate, so a new object has to be added to both.
 */
#include "devserver/rpc/Objects.h"

#include <algorithm>
#include <cstdio>

namespace devserver {

// Built on the first call and kept until the program ends, so callers may hold the reference and
// the pointers in it.
const std::vector<KnownObject>& KnownObjects() {
    static const std::vector<KnownObject> objects = {
        {301, "PATIENT NAME", "Patient Name", "PN"},     {302, "PATIENT AGE", "Patient Age", "PA"},
        {303, "PATIENT SEX", "Patient Sex", "PS"},       {306, "PATIENT DOB", "Patient Date of Birth", "DOB"},
        {305, "TODAY'S DATE", "Today's Date", "TD"},     {307, "VISIT LOCATION", "Visit Location", "VL"},
        {308, "AUTHOR", "Author", "AU"},                 {309, "USER NAME", "User Name", "UN"},
        {310, "ALLERGIES", "Allergies", "AL"},           {304, "VITALS", "Vitals", "VS"},
        {311, "ACTIVE MEDS", "Active Medications", "AM"},
    };
    return objects;
}

// Text that does not parse is handed back as it came, so a stored value is still shown. The year
// keeps two digits, so 2005 reads "05", and the clock part appears only when the stored time has
// one.
std::string ShortStoreTime(const std::string& storeText) {
    std::optional<LocalTime> time = ParseStoreTime(storeText);
    if (!time) return storeText;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", time->Month, time->Day, time->Year % 100);
    std::string shown = text;
    if (time->HasTime) {
        std::snprintf(text, sizeof text, " %02d:%02d", time->Hour, time->Minute);
        shown += text;
    }
    return shown;
}

// Names match exactly, capitals included, with no trimming of spaces inside the bars.
std::optional<std::string> ObjectValue(const std::string& name, const ObjectContext& context) {
    const PatientRecord& patient = context.Patient;
    if (name == "PATIENT NAME") return patient.Name;
    if (name == "PATIENT AGE") return std::to_string(AgeOn(patient.Dob, context.Today));
    if (name == "PATIENT SEX") return patient.Sex == "F" ? "FEMALE" : patient.Sex == "M" ? "MALE" : "UNKNOWN";
    if (name == "PATIENT DOB") return ShortStoreTime(patient.Dob);
    if (name == "TODAY'S DATE") return ShortStoreTime(StoreTime(context.Today));
    if (name == "VISIT LOCATION") return context.VisitLocation;
    if (name == "AUTHOR" || name == "USER NAME") {
        // Without a user the marker stays visible in the text; a user number with no account row
        // gives empty text instead.
        if (context.User <= 0) return std::nullopt;
        return context.Data.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {context.User}).value_or("");
    }
    if (name == "ALLERGIES") {
        std::string list;
        for (const SqlRow& row :
             context.Data.Query("SELECT allergen FROM allergy WHERE dfn = ?1 ORDER BY allergen", {patient.Dfn}))
            list += (list.empty() ? "" : ", ") + row[0].value_or("");
        return list.empty() ? "No known allergies" : list;
    }
    if (name == "VITALS") {
        // the newest measurement of each kind, in the order a vitals line reads
        static const char* const Kinds[][2] = {{"TMP", "T"}, {"PU", "P"}, {"RS", "R"}, {"BP", "BP"},
                                               {"HT", "HT"}, {"WT", "WT"}, {"PN", "PAIN"}, {"PO2", "POX"}};
        std::string list;
        for (const auto& kind : Kinds) {
            // One query for each kind, by its stored code; the second text of the pair is the
            // label shown. A kind never measured is skipped. A "TMP" row of 98.6 with unit F,
            // taken 1 December 2026 at 09:30, adds "T: 98.6 F (12/01/26 09:30)".
            std::vector<SqlRow> rows = context.Data.Query(
                "SELECT value, unit, taken_at FROM vital_measurement WHERE dfn = ?1 AND code = ?2"
                " ORDER BY taken_at DESC LIMIT 1",
                {patient.Dfn, std::string(kind[0])});
            if (rows.empty()) continue;
            const std::string unit = rows[0][1].value_or("");
            list += (list.empty() ? "" : ", ") + std::string(kind[1]) + ": " + rows[0][0].value_or("") +
                    (unit.empty() ? "" : " " + unit) + " (" + ShortStoreTime(rows[0][2].value_or("")) + ")";
        }
        return list.empty() ? "No vitals on file" : list;
    }
    if (name == "ACTIVE MEDS") {
        std::string list;
        for (const SqlRow& row : context.Data.Query(
                 "SELECT name, sig FROM medication WHERE dfn = ?1 AND status = 'ACTIVE' ORDER BY name", {patient.Dfn})) {
            const std::string sig = row[1].value_or("");
            list += (list.empty() ? "" : "; ") + row[0].value_or("") + (sig.empty() ? "" : " " + sig);
        }
        return list.empty() ? "No active medications" : list;
    }
    return std::nullopt;
}

// Bars pair from left to right, and an unknown name uses up both of its bars. For a female patient
// "Sex |PATIENT SEX| |FOO|" becomes "Sex FEMALE |FOO|". Inserted values are not scanned again, so
// a bar inside patient data starts no new object.
std::string ResolveObjects(const std::string& line, const ObjectContext& context) {
    std::string resolved;
    size_t at = 0;
    while (at < line.size()) {
        size_t open = line.find('|', at);
        size_t close = open == std::string::npos ? std::string::npos : line.find('|', open + 1);
        if (close == std::string::npos) break;
        std::optional<std::string> value = ObjectValue(line.substr(open + 1, close - open - 1), context);
        resolved += line.substr(at, open - at) + (value ? *value : line.substr(open, close - open + 1));
        at = close + 1;
    }
    // Copies what follows the last pair, including a lone bar; when a pair ends the line, this
    // tail is empty.
    return resolved + line.substr(std::min(at, line.size()));
}

}  // namespace devserver
