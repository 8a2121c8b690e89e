// Shared utilities: the piece cutters of item strings.
#pragma once

#include <string>
#include <string_view>

namespace zelt {

// Piece PieceNum (1-based; 0 and below read as 1) of S, cut at Delim. A missing piece is empty, and
// the first NUL ends the text.
std::string Piece(std::string_view S, char Delim, int PieceNum);

// Pieces FirstNum to LastNum of S joined by Delim; always LastNum - FirstNum delimiters, '' when
// LastNum < FirstNum.
std::string Pieces(std::string_view S, char Delim, int FirstNum, int LastNum);

}  // namespace zelt
