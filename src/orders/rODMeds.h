// What the signing dialogs ask the medication service.
#pragma once

#include <cstdint>
#include <string>

namespace zelt {

// Piece 1 of the host's prescriber check of the orderable item for the user ("O" outpatient,
// "I" inpatient): "0" passes; 1 to 6 say why the user may not sign it.
std::string DEACheckFailedAtSignature(int OrderableItem, std::int64_t User, const std::string& PatientType);

}  // namespace zelt
