// Server calls of consult requests.
#pragma once

#include <string>

namespace zelt {

// The order ID of a consult request.
std::string GetConsultOrderIEN(int ConsultIEN);

}  // namespace zelt
