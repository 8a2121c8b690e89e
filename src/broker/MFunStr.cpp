// Piece and Translate of the broker library.
#include "broker/MFunStr.h"

#include <vector>

namespace zelt::MFunStr {

namespace {

// Splits UTF-8 text into its characters, each kept as the bytes that make it up; a byte that
// starts no valid sequence stands alone.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> result;
    size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<unsigned char>(text[at]);
        size_t length = lead < 0x80             ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 1;
        if (at + length > text.size()) length = 1;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) length = 1;
        result.push_back(text.substr(at, length));
        at += length;
    }
    return result;
}

}  // namespace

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
    const std::vector<std::string> from = Characters(identifier);
    const std::vector<std::string> to = Characters(associator);
    std::string result;
    for (const std::string& c : Characters(passedString)) {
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
