// The sign-on scrambler's substitution pad, read alike by the chart and the host, and its reverse.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

inline constexpr int CipherPadRowCount = 20;
// Names a file of 20 lines that replaces the built-in pad on both sides of the wire.
inline constexpr const char* CipherPadVariable = "OSTREL_CIPHER_PAD";

using TCipherPad = std::array<std::string, CipherPadRowCount>;

// The pad in use: the rows of the file named by OSTREL_CIPHER_PAD when that file holds a valid
// pad, else the built-in rows.
TCipherPad CipherPad();
const TCipherPad& BuiltInCipherPad();

// Rows must be non-empty permutations of one set of printable ASCII characters without "^" (the
// piece delimiter) or space.
bool IsValidCipherPad(const TCipherPad& pad);
// The pad in a file of 20 lines (LF or CRLF); empty when the file is missing or not a valid pad.
std::optional<TCipherPad> ReadCipherPad(const std::string& path);

// Every character of text found in row `from` becomes the character at the same place in row `to`;
// others stay as they are.
std::string SubstituteRows(std::string_view text, const TCipherPad& pad, int from, int to);

// Reverses the scrambler: the first and last characters name the rows (code - 32). Empty when the
// text cannot be a scrambled text (shorter than 2, row marks out of range or equal).
std::optional<std::string> Decrypt(std::string_view scrambled, const TCipherPad& pad);
std::optional<std::string> Decrypt(std::string_view scrambled);

}  // namespace zelt
