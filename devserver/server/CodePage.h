// The single-byte code page of the wire (Windows-1252) against the host's UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace devserver {

// Every byte has a character: the five bytes the code page leaves unassigned map to the C1
// controls of the same number, so any request text decodes and encodes back unchanged.
std::string FromWire(std::string_view bytes);
// The same in the string itself, which text in plain ASCII leaves as it is.
void FromWireInPlace(std::string& text);

// Characters outside the code page, and bytes that are not valid UTF-8, become "?".
std::string ToWire(std::string_view utf8);
// The same onto the end of out.
void AppendToWire(std::string& out, std::string_view utf8);
// The length ToWire's result will have.
size_t WireLength(std::string_view utf8);

}  // namespace devserver
