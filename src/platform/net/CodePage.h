// The single-byte code page of the wire (Windows-1252) against the program's UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Characters the code page lacks, and bytes that are not UTF-8, become "?".
std::string Utf8ToWindows1252(std::string_view text);
// Converts onto the end of out.
void AppendUtf8AsWindows1252(std::string& out, std::string_view text);
// Every byte maps to one character; the five bytes the code page leaves undefined keep their
// control-character meaning, so that any byte sequence survives the way back.
std::string Windows1252ToUtf8(std::string_view text);
// Converts onto the end of out.
void AppendWindows1252AsUtf8(std::string& out, std::string_view text);
// No byte has its top bit set: the text reads the same in both.
bool IsAscii(std::string_view text);

}  // namespace rtl
