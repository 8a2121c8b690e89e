// Base64 coding.
#include "orders/QvzMime.h"

#include <array>

namespace zelt {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Runs at compile time and maps each byte to its six-bit value. Bytes outside the alphabet, "="
// and line breaks among them, stay -1, which MimeDecodePartial takes as a sign to skip them.
constexpr std::array<int, 256> DecodeTable() {
    std::array<int, 256> table{};
    for (int& value : table) value = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> Decoding = DecodeTable();

}  // namespace

// Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, padding included.
size_t MimeEncodedSize(size_t InputSize) { return (InputSize + 2) / 3 * 4; }

size_t MimeDecodedSize(size_t InputSize) { return (InputSize + 3) / 4 * 3; }

// OutputBuffer must have room for MimeEncodedSize(InputByteCount) characters; no terminating zero
// is written.
void MimeEncode(const void* InputBuffer, size_t InputByteCount, void* OutputBuffer) {
    const auto* in = static_cast<const unsigned char*>(InputBuffer);
    auto* out = static_cast<char*>(OutputBuffer);
    size_t i = 0;
    for (; i + 3 <= InputByteCount; i += 3) {
        const std::uint32_t group = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        *out++ = Alphabet[(group >> 18) & 63];
        *out++ = Alphabet[(group >> 12) & 63];
        *out++ = Alphabet[(group >> 6) & 63];
        *out++ = Alphabet[group & 63];
    }
    const size_t rest = InputByteCount - i;
    if (rest == 0) return;
    // The missing bytes count as zero bits, and "=" stands for each character that would carry
    // nothing else. The single byte 0x4D makes the group 0x4D0000 and comes out as "TQ==".
    const std::uint32_t group = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
    *out++ = Alphabet[(group >> 18) & 63];
    *out++ = Alphabet[(group >> 12) & 63];
    *out++ = rest == 2 ? Alphabet[(group >> 6) & 63] : '=';
    *out++ = '=';
}

size_t MimeDecodePartial(const void* InputBuffer, size_t InputBytesCount, void* OutputBuffer,
                         std::uint32_t& ByteBuffer, std::uint32_t& ByteBufferSpace) {
    const auto* in = static_cast<const unsigned char*>(InputBuffer);
    auto* out = static_cast<unsigned char*>(OutputBuffer);
    size_t written = 0;
    for (size_t i = 0; i < InputBytesCount; ++i) {
        const int value = Decoding[in[i]];
        // Padding is skipped too, so a short last group shows in ByteBufferSpace staying below 4,
        // which MimeDecodePartialEnd then reads.
        if (value < 0) continue;
        ByteBuffer = (ByteBuffer << 6) | static_cast<std::uint32_t>(value);
        // Bytes are written for full groups alone, so a call may return 0 and leave its bits to
        // the next one.
        if (--ByteBufferSpace == 0) {
            out[written++] = static_cast<unsigned char>(ByteBuffer >> 16);
            out[written++] = static_cast<unsigned char>(ByteBuffer >> 8);
            out[written++] = static_cast<unsigned char>(ByteBuffer);
            ByteBuffer = 0;
            ByteBufferSpace = 4;
        }
    }
    return written;
}

size_t MimeDecodePartialEnd(void* OutputBuffer, std::uint32_t ByteBuffer, std::uint32_t ByteBufferSpace) {
    auto* out = static_cast<unsigned char*>(OutputBuffer);
    switch (ByteBufferSpace) {
        case 1:   // three characters: 18 bits, two bytes
            // The 18 bits hold 16 of data: the shifts by 10 and 2 take the two bytes and drop the
            // last two bits.
            out[0] = static_cast<unsigned char>(ByteBuffer >> 10);
            out[1] = static_cast<unsigned char>(ByteBuffer >> 2);
            return 2;
        case 2:   // two characters: 12 bits, one byte
            out[0] = static_cast<unsigned char>(ByteBuffer >> 4);
            return 1;
        default: return 0;
    }
}

std::string MimeEncodeString(const std::string& S) {
    std::string result(MimeEncodedSize(S.size()), '\0');
    MimeEncode(S.data(), S.size(), result.data());
    return result;
}

std::string MimeDecodeString(const std::string& S) {
    // The size is working room; the count of bytes really written sets the final length below.
    std::string result(MimeDecodedSize(S.size()) + 3, '\0');
    std::uint32_t buffer = 0, space = 4;
    size_t length = MimeDecodePartial(S.data(), S.size(), result.data(), buffer, space);
    length += MimeDecodePartialEnd(result.data() + length, buffer, space);
    result.resize(length);
    return result;
}

}  // namespace zelt
