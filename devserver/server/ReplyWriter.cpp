// Reply framing.
#include "devserver/server/ReplyWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "devserver/server/CodePage.h"

namespace devserver {

std::string EncodeReply(std::string_view security, std::string_view application,
                        std::string_view text) {
    if (security.size() > 255 || application.size() > 255)
        throw std::invalid_argument("a reply segment holds at most 255 bytes");
    std::string out;
    out.reserve(3 + security.size() + application.size() + text.size());
    out += static_cast<char>(security.size());
    out += security;
    out += static_cast<char>(application.size());
    out += application;
    out += text;
    out += EndMark;
    return out;
}

std::string WireReply(const Reply& reply, std::string_view security, std::string_view application) {
    ReplyStream stream(reply, security, application);
    std::string out;
    out.reserve(stream.Size());
    stream.Send(
        [&](std::string_view bytes) {
            out += bytes;
            return true;
        },
        std::max<size_t>(reply.Body.size(), 4));
    return out;
}

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

struct TextScan {
    bool Ascii = true;     // no byte above 0x7F: the text goes out as it is
    bool EndMark = false;  // the byte of the end mark is there
};

// One look at the text for both: sixteen bytes at a step where the machine has them, else eight.
// Nothing breaks out of the loop early: a text that holds the mark is rare, and without the
// branch the look runs at the speed of memory.
TextScan Scan(std::string_view text) {
    TextScan scan;
    const char* data = text.data();
    const size_t size = text.size();
    size_t at = 0;
    unsigned high = 0;
    unsigned marks = 0;
#if defined(__SSE2__)
    const __m128i mark = _mm_set1_epi8(EndMark);
    __m128i orAll = _mm_setzero_si128();
    __m128i hits = _mm_setzero_si128();
    for (; at + 64 <= size; at += 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 48));
        orAll = _mm_or_si128(orAll, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
        hits = _mm_or_si128(
            hits, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, mark), _mm_cmpeq_epi8(b, mark)),
                               _mm_or_si128(_mm_cmpeq_epi8(c, mark), _mm_cmpeq_epi8(d, mark))));
    }
    high = static_cast<unsigned>(_mm_movemask_epi8(orAll));
    marks = static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    constexpr std::uint64_t markWord = ones * static_cast<unsigned char>(EndMark);
    std::uint64_t orAll = 0;
    std::uint64_t hits = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, 8);
        std::uint64_t x = word ^ markWord;  // a zero byte where the mark is
        orAll |= word;
        hits |= (x - ones) & ~x;
    }
    high = (orAll & highs) != 0;
    marks = (hits & highs) != 0;
#endif
    for (; at < size; ++at) {
        high |= static_cast<unsigned char>(data[at]) >> 7;
        marks |= data[at] == EndMark;
    }
    scan.Ascii = high == 0;
    scan.EndMark = marks != 0;
    return scan;
}

}  // namespace

ReplyStream::ReplyStream(const Reply& reply, std::string_view security,
                         std::string_view application)
    : FReply(reply) {
    if (security.size() > 255 || application.size() > 255)
        throw std::invalid_argument("a reply segment holds at most 255 bytes");
    FHeader += static_cast<char>(security.size());
    FHeader += security;
    FHeader += static_cast<char>(application.size());
    FHeader += application;
    TextScan scan = Scan(reply.Body);
    // The converted text holds the end mark exactly where the handler's text holds that byte:
    // no other character converts to it.
    if (!reply.IsError && scan.EndMark) {
        FRefusal = Reply::Error("The host's reply held the end-of-reply character and was not sent.");
        scan = Scan(FRefusal.Body);
    }
    FAscii = scan.Ascii;
}

size_t ReplyStream::Size() const {
    const Reply& reply = FRefusal.IsError ? FRefusal : FReply;
    return FHeader.size() + (reply.IsError ? 1 : 0) +
           (FAscii ? reply.Body.size() : WireLength(reply.Body)) + 1;
}

bool ReplyStream::Send(const Sender& send, size_t slice) const {
    const Reply& reply = FRefusal.IsError ? FRefusal : FReply;
    slice = std::max<size_t>(slice, 4);
    const std::string_view body = reply.Body;
    if (FAscii && !reply.IsError) {
        // nothing to convert: the text goes out from where it is, but for its first and last
        // pieces, which carry the header and the end mark
        std::string piece = FHeader;
        size_t at = std::min(body.size(), slice);
        piece += body.substr(0, at);
        if (at < body.size()) {
            if (!send(piece)) return false;
            for (; body.size() - at > slice; at += slice)
                if (!send(body.substr(at, slice))) return false;
            piece = body.substr(at);
        }
        piece += EndMark;
        return send(piece);
    }
    std::string piece = FHeader;
    if (reply.IsError) piece += ErrorMark;
    size_t at = 0;
    while (at < body.size()) {
        size_t cut = std::min(body.size(), at + slice);
        // a character is never cut in two: its bytes go into the next piece
        for (int back = 0; back < 3 && cut < body.size() && cut > at && IsContinuation(body[cut]);
             ++back)
            --cut;
        size_t start = piece.size();
        AppendToWire(piece, body.substr(at, cut - at));
        if (reply.IsError)
            std::replace(piece.begin() + static_cast<std::ptrdiff_t>(start), piece.end(), EndMark,
                         '?');
        at = cut;
        if (piece.size() >= slice) {
            if (!send(piece)) return false;
            piece.clear();
        }
    }
    piece += EndMark;
    return send(piece);
}

bool ReplyStream::SendGathered(const GatherSender& send, size_t slice) const {
    const Reply& reply = FRefusal.IsError ? FRefusal : FReply;
    if (FAscii && !reply.IsError) {
        static constexpr char end[] = {EndMark};
        const std::string_view pieces[] = {FHeader, reply.Body, std::string_view(end, 1)};
        return send(pieces);
    }
    return Send([&](std::string_view bytes) { return send(std::span(&bytes, 1)); }, slice);
}

}  // namespace devserver
