// Server calls of diet orders that every order dialog may need.
#pragma once

#include <string>

namespace zelt {

// The patient's current diet, its lines joined with line breaks, beginning "Current Diet:  ".
std::string CurrentDietText();

}  // namespace zelt
