// Base64 of hashes and signatures: the standard alphabet with "=" padding and no line breaks;
// decoding skips every character outside the alphabet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelt {

std::string MimeEncodeString(const std::string& S);
std::string MimeDecodeString(const std::string& S);
size_t MimeEncodedSize(size_t InputSize);
// An upper bound: characters outside the alphabet give nothing.
size_t MimeDecodedSize(size_t InputSize);
void MimeEncode(const void* InputBuffer, size_t InputByteCount, void* OutputBuffer);
// Decodes part of a text, carrying the bits of an unfinished group between calls: ByteBuffer
// starts at 0 and ByteBufferSpace (characters still needed for the group) at 4.
size_t MimeDecodePartial(const void* InputBuffer, size_t InputBytesCount, void* OutputBuffer,
                         std::uint32_t& ByteBuffer, std::uint32_t& ByteBufferSpace);
// The bytes of the unfinished group: three characters give two bytes, two one, one none.
size_t MimeDecodePartialEnd(void* OutputBuffer, std::uint32_t ByteBuffer, std::uint32_t ByteBufferSpace);

}  // namespace zelt
