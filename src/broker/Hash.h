// The sign-on scrambler: substitutes a text through two rows of the shared pad before it is sent.
#pragma once

#include <string>

namespace zelt {

// Picks two different pad rows a and b at random and answers char(a + 32), the text with each
// character of row a replaced by the one at the same place in row b, and char(b + 32).
std::string Encrypt(const std::string& text);
// The same with the rows given, for callers that must know them.
std::string Encrypt(const std::string& text, int fromRow, int toRow);

}  // namespace zelt
