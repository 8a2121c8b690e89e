// The sign-on scrambler on top of the shared pad.
#include "broker/Hash.h"

#include <random>

#include "broker/HashPad.h"
#include "platform/rtl/Exceptions.h"

namespace zelt {

std::string Encrypt(const std::string& text) {
    // Seeded once per thread from the system's entropy source: re-seeding from the clock on every
    // call would give the same rows to calls made within one clock tick.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> rows(0, CipherPadRowCount - 1);
    int fromRow = rows(generator);
    int toRow = rows(generator);
    while (toRow == fromRow) toRow = rows(generator);
    return Encrypt(text, fromRow, toRow);
}

std::string Encrypt(const std::string& text, int fromRow, int toRow) {
    if (fromRow < 0 || fromRow >= CipherPadRowCount || toRow < 0 || toRow >= CipherPadRowCount ||
        fromRow == toRow)
        throw rtl::EInvalidOperation("Encrypt: two different pad rows from 0 to 19 are needed");
    std::string result(1, static_cast<char>(fromRow + 32));
    result += SubstituteRows(text, CipherPad(), fromRow, toRow);
    result += static_cast<char>(toRow + 32);
    return result;
}

}  // namespace zelt
