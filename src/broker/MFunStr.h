// The broker library's own small text helpers, kept apart from the item-string helpers because
// they behave differently at the edges (a delimiter of any length, no dangling delimiter).
#pragma once

#include <string>

namespace zelt::MFunStr {

inline const std::string U = "^";

// Pieces piece1 to piece2 (counted from 1) of x split at del; piece2 = 0 means piece1 alone.
// An empty del leaves x as its only piece.
std::string Piece(const std::string& x, const std::string& del, int piece1, int piece2 = 0);

// Each character of passedString found in identifier becomes the character at the same place in
// associator (nothing when associator is shorter); others stay. Counts characters, not bytes.
std::string Translate(const std::string& passedString, const std::string& identifier,
                      const std::string& associator);

}  // namespace zelt::MFunStr
