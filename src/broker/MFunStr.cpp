// Piece and Translate of the broker library.
#include "broker/MFunStr.h"

#include <vector>

#include "platform/rtl/Strings.h"

namespace zelt::MFunStr {

std::string Piece(const std::string& x, const std::string& del, int piece1, int piece2) {
    if (piece2 == 0) piece2 = piece1;
    std::string rest = x;
    std::string result;
    bool taken = false;
    size_t keptLength = 0;  // the result up to its last non-empty piece
    for (int i = 1; i <= piece2; ++i) {
        bool restWasEmpty = rest.empty();
        std::string piece;
        size_t at = del.empty() ? std::string::npos : rest.find(del);
        if (at == std::string::npos) {
            piece = rest;  // the last piece; the ones after it are empty
            rest.clear();
        } else {
            piece = rest.substr(0, at);
            rest.erase(0, at + del.size());
        }
        if (i < piece1) continue;
        if (taken && !restWasEmpty) result += del;
        result += piece;
        taken = true;
        if (!piece.empty()) keptLength = result.size();
    }
    // never a delimiter with nothing after it
    result.resize(keptLength);
    return result;
}

std::string Translate(const std::string& passedString, const std::string& identifier,
                      const std::string& associator) {
    const std::vector<std::string> from = rtl::Utf8Chars(identifier);
    const std::vector<std::string> to = rtl::Utf8Chars(associator);
    std::string result;
    for (const std::string& c : rtl::Utf8Chars(passedString)) {
        size_t position = 0;
        while (position < from.size() && from[position] != c) ++position;
        if (position == from.size())
            result += c;
        else if (position < to.size())
            result += to[position];
    }
    return result;
}

}  // namespace zelt::MFunStr
