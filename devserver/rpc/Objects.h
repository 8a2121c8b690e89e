// The patient-data objects of boilerplate: a name between two "|" replaced by the patient's data
// for a visit. One resolver for the titles' boilerplate and the template texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devserver/store/Patients.h"
#include "devserver/store/Store.h"
#include "devserver/store/WQDates.h"

namespace devserver {

struct ObjectContext {
    const PatientRecord& Patient;
    Store& Data;
    LocalTime Today;
    std::string VisitLocation{};
    std::int64_t User = 0;  // the signed-on user; 0 for none
};

struct KnownObject {
    int Ien;
    const char* Name;
    const char* PrintName;
    const char* Abbreviation;
};
// The objects the resolver knows, as the object list gives them.
const std::vector<KnownObject>& KnownObjects();

// "12/01/26" or "12/01/26 09:30" of a store time.
std::string ShortStoreTime(const std::string& storeText);
// The value of one object, nothing for a name the host does not know.
std::optional<std::string> ObjectValue(const std::string& name, const ObjectContext& context);
// The line with every known object replaced; unknown names and an unpaired "|" stay as written.
std::string ResolveObjects(const std::string& line, const ObjectContext& context);

}  // namespace devserver
