// Patient records and the rules of who may open them.
#include "devserver/store/Patients.h"

#include "devserver/store/Params.h"

namespace devserver {

namespace {

// Loads patient records and decides whether a user may open one. CheckChartAccess leads: it takes
// a status from CheckSensitive, which loads the patient through FindPatient, then asks
// RestrictedTeam for the user's list, and for status 2 looks for a row that LogSensitiveAccess
// wrote today. A caller told NotAcknowledged therefore has to log the acceptance before it asks
// again. ToInt turns a NULL id into 0, which the rules here read as none; text that does not start
// with a number makes std::stoll throw.
std::int64_t ToInt(const std::optional<std::string>& text) { return text ? std::stoll(*text) : 0; }

}  // namespace

std::optional<PatientRecord> FindPatient(Store& store, std::int64_t dfn) {
    // The joins are LEFT joins so that a patient without a ward, team or provider is still found,
    // with NULL for the missing names.
    std::vector<SqlRow> rows = store.Query(
        "SELECT p.dfn, p.name, p.sex, p.dob, p.ssn, p.icn, p.veteran, p.service_connected,"
        " p.sc_percent, p.sensitive, p.employee_ien, p.died_at, p.ward_ien, w.name, ws.name,"
        " p.room_bed, p.admitted_at, p.specialty_ien, ss.name, att.name, ip.name,"
        " p.primary_team_ien, t.name, pcp.name, asc.name, mh.name, p.postings"
        " FROM patient p"
        " LEFT JOIN location w ON w.ien = p.ward_ien"
        " LEFT JOIN service ws ON ws.ien = w.service_ien"
        " LEFT JOIN specialty sp ON sp.ien = p.specialty_ien"
        " LEFT JOIN service ss ON ss.ien = sp.service_ien"
        " LEFT JOIN user_account att ON att.ien = p.attending_ien"
        " LEFT JOIN user_account ip ON ip.ien = p.inpatient_provider_ien"
        " LEFT JOIN team t ON t.ien = p.primary_team_ien"
        " LEFT JOIN user_account pcp ON pcp.ien = p.pcp_ien"
        " LEFT JOIN user_account asc ON asc.ien = p.associate_ien"
        " LEFT JOIN user_account mh ON mh.ien = p.mhtc_ien"
        " WHERE p.dfn = ?1",
        {dfn});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    // Columns are read by their position in the SELECT, from 0 for p.dfn to 26 for p.postings, so
    // a column put in the middle shifts every index after it. NULL becomes an empty text.
    auto text = [&r](size_t i) { return r[i].value_or(""); };
    PatientRecord p;
    p.Dfn = ToInt(r[0]);
    p.Name = text(1);
    p.Sex = text(2);
    p.Dob = text(3);
    p.Ssn = text(4);
    p.Icn = text(5);
    p.Veteran = text(6) == "1";
    p.ServiceConnected = text(7) == "1";
    p.ScPercent = text(8);
    p.Sensitive = text(9) == "1";
    p.EmployeeIen = ToInt(r[10]);
    p.DiedAt = text(11);
    p.WardIen = ToInt(r[12]);
    p.WardName = text(13);
    p.WardService = text(14);
    p.RoomBed = text(15);
    p.AdmittedAt = text(16);
    p.SpecialtyIen = ToInt(r[17]);
    p.SpecialtyService = text(18);
    p.Attending = text(19);
    p.InpatientProvider = text(20);
    p.PrimaryTeamIen = ToInt(r[21]);
    p.PrimaryTeam = text(22);
    p.Pcp = text(23);
    p.Associate = text(24);
    p.Mhtc = text(25);
    p.Postings = text(26);
    return p;
}

int AgeOn(const std::string& dob, const LocalTime& today) {
    std::optional<LocalTime> born = ParseStoreTime(dob);
    if (!born) return 0;
    int age = today.Year - born->Year;
    // Takes a year off until the birthday is reached: born 15 June 1950, a patient is 73 on 14
    // June 2024 and 74 the day after.
    if (today.Month < born->Month || (today.Month == born->Month && today.Day < born->Day)) --age;
    // A birth date in the future gives 0, as does one that cannot be read, so 0 does not prove an
    // infant.
    return age < 0 ? 0 : age;
}

// Only reads; recording the access is left to the caller. One's own record is tested before the
// sensitive flag, so it is refused even when not marked sensitive and even to a holder of the key.
SensitiveCheck CheckSensitive(Store& store, std::int64_t user, std::int64_t dfn) {
    std::optional<PatientRecord> patient = FindPatient(store, dfn);
    if (!patient) return {};
    // EmployeeIen is 0 for a patient with no employee number, so without the second test a user id
    // of 0 would match such patients.
    if (patient->EmployeeIen == user && user > 0)
        return {3,
                {"Security regulations prohibit computer access to your own medical record.",
                 "Ask Health Information for a copy of your record."}};
    if (!patient->Sensitive) return {0, {}};
    std::vector<std::string> message = {
        "***RESTRICTED RECORD***",
        "* This record is protected by the privacy rules of Kestrel Vale Hospital.",
        "* Every access to it is recorded and reviewed."};
    // The key turns a warning that must be accepted into one that is only shown.
    if (HoldsKey(store, user, SensitiveKey)) return {1, message};
    message.push_back("* If you continue, your name, the time and this patient will be recorded.");
    return {2, message};
}

// Adds a row at each call. This row is what later counts as the accepted warning in
// CheckChartAccess.
void LogSensitiveAccess(Store& store, std::int64_t user, std::int64_t dfn, const LocalTime& now) {
    store.Execute("INSERT INTO sensitive_access (user_ien, dfn, accessed_at) VALUES (?1, ?2, ?3)",
                  {user, dfn, StoreTime(now)});
}

// No row, cor_tabs other than 0 or a NULL team all mean that the user is not restricted.
std::optional<std::int64_t> RestrictedTeam(Store& store, std::int64_t user) {
    std::optional<std::string> team = store.QueryValue(
        "SELECT rpl_team_ien FROM user_chart WHERE user_ien = ?1 AND cor_tabs = 0", {user});
    if (!team) return std::nullopt;
    return std::stoll(*team);
}

ChartAccess CheckChartAccess(Store& store, std::int64_t user, std::int64_t dfn, const LocalTime& today) {
    SensitiveCheck check = CheckSensitive(store, user, dfn);
    if (check.Status < 0) return ChartAccess::NoSuchPatient;
    // Comes before the status tests, so a restricted user who asks for a patient off the list is
    // told NotOnList, even if the record is also sensitive or the user's own.
    if (std::optional<std::int64_t> team = RestrictedTeam(store, user))
        if (!store.QueryValue("SELECT 1 FROM team_patient WHERE team_ien = ?1 AND dfn = ?2", {*team, dfn}))
            return ChartAccess::NotOnList;
    if (check.Status == 3) return ChartAccess::Denied;
    if (check.Status == 2) {
        // Acceptance runs by calendar day, not for 24 hours: one logged at 23:50 no longer counts
        // at 00:05.
        LocalTime midnight = today;
        midnight.Hour = midnight.Minute = midnight.Second = 0;
        midnight.HasTime = true;
        if (!store.QueryValue(
                "SELECT 1 FROM sensitive_access WHERE user_ien = ?1 AND dfn = ?2 AND accessed_at >= ?3",
                {user, dfn, StoreTime(midnight)}))
            return ChartAccess::NotAcknowledged;
    }
    // Reached with status 0, with status 1, which needs no logged row, and with status 2 once
    // accepted today.
    return ChartAccess::Allowed;
}

std::string ChartAccessText(ChartAccess access) {
    switch (access) {
        case ChartAccess::Allowed: return "";
        case ChartAccess::NoSuchPatient: return "There is no patient with this record number.";
        case ChartAccess::Denied: return "You may not open this record.";
        case ChartAccess::NotAcknowledged:
            return "This record is restricted: the sensitive-record warning must be accepted first.";
        case ChartAccess::NotOnList: return "This patient is not on your restricted patient list.";
    }
    // Reached only by a value outside the enumerators; it gives the same empty text as Allowed, so
    // the text alone does not tell whether access was granted.
    return "";
}

}  // namespace devserver
