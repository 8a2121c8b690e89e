// Server calls of consult requests.
#pragma once

#include <string>

namespace zelt {

// The order ID of a consult request.
std::string GetConsultOrderIEN(int ConsultIEN);
// The consult service of a consult orderable item; "-1" when the service is inactive.
std::string GetServiceIEN(const std::string& ORIEN);
// The procedure of a procedure orderable item.
std::string GetProcedureIEN(const std::string& ORIEN);

// Lets the session's change list find a consult's order (at start-up).
void RegisterConsultChangeOwner();

}  // namespace zelt
