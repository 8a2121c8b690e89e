// Patients in the store: the record the chart loads, and who may open it (sensitive records,
// one's own record, restricted patient lists).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/store/Store.h"
#include "devserver/store/WQDates.h"

namespace devserver {

struct PatientRecord {
    std::int64_t Dfn = 0;
    std::string Name{};
    std::string Sex{};
    std::string Dob{};             // store date
    std::string Ssn{};
    std::string Icn{};
    bool Veteran = false;
    bool ServiceConnected = false;
    std::string ScPercent{};       // empty when none
    bool Sensitive = false;
    std::int64_t EmployeeIen = 0;
    std::string DiedAt{};
    std::int64_t WardIen = 0;      // 0 for an outpatient
    std::string WardName{};
    std::string WardService{};
    std::string RoomBed{};
    std::string AdmittedAt{};
    std::int64_t SpecialtyIen = 0;
    std::string SpecialtyService{};
    std::string Attending{};       // names of the people, empty when none
    std::string InpatientProvider{};
    std::int64_t PrimaryTeamIen = 0;
    std::string PrimaryTeam{};
    std::string Pcp{};
    std::string Associate{};
    std::string Mhtc{};
    std::string Postings{};

    bool Inpatient() const { return WardIen > 0; }
};

std::optional<PatientRecord> FindPatient(Store& store, std::int64_t dfn);

// Age in whole years on the given day.
int AgeOn(const std::string& dob, const LocalTime& today);

// The sensitive-record check as the chart asks it: -1 the check cannot be made (no such patient),
// 0 nothing to say, 1 a warning, 2 a warning the user must accept (and that is logged), 3 the user
// may not open this record. Message lines go with 1 to 3.
struct SensitiveCheck {
    int Status = -1;
    std::vector<std::string> Message{};
};

inline constexpr const char* SensitiveKey = "QB SENSITIVE RECORDS";

SensitiveCheck CheckSensitive(Store& store, std::int64_t user, std::int64_t dfn);
void LogSensitiveAccess(Store& store, std::int64_t user, std::int64_t dfn, const LocalTime& now);

// The restricted list the user works from, when he has one and no clinical tabs.
std::optional<std::int64_t> RestrictedTeam(Store& store, std::int64_t user);

enum class ChartAccess { Allowed, NoSuchPatient, Denied, NotAcknowledged, NotOnList };

// Whether the user may read the patient's record now: a record that needs its warning accepted
// is open only after the user accepted it today; one's own record never.
ChartAccess CheckChartAccess(Store& store, std::int64_t user, std::int64_t dfn, const LocalTime& today);
std::string ChartAccessText(ChartAccess access);

}  // namespace devserver
