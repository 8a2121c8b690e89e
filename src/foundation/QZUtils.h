// Shared utilities: the piece cutters of item strings and freeing string lists with their objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/Strings.h"

namespace zelt {

// Piece PieceNum (1-based; 0 and below read as 1) of S, cut at Delim. A missing piece is empty, and
// the first NUL ends the text.
std::string Piece(std::string_view S, char Delim, int PieceNum);

// Pieces FirstNum to LastNum of S joined by Delim; always LastNum - FirstNum delimiters, '' when
// LastNum < FirstNum.
std::string Pieces(std::string_view S, char Delim, int FirstNum, int LastNum);

// Frees every per-line object of the list, first line first, then the list, and empties Strings.
template <typename T>
void FreeAndNilTStringsAndObjects(std::unique_ptr<T>& Strings);

namespace detail {
void FreeLineObjectsForwards(rtl::TStrings* List);
}

template <typename T>
void FreeAndNilTStringsAndObjects(std::unique_ptr<T>& Strings) {
    static_assert(std::is_base_of_v<rtl::TStrings, T>);
    if (!Strings) return;
    detail::FreeLineObjectsForwards(Strings.get());
    Strings.reset();
}

}  // namespace zelt
