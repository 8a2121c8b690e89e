// The client's reply reader fed from memory. The input is what a server sends: the reader alone
// must read it the same way however the bytes are cut, and the socket layer's whole exchange (a
// late reply drained first, incomplete reads, the server's error mark, a lost connection, a
// time-out) must end as a plain byte-by-byte reading of the same stream says.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "broker/Trpcb.h"
#include "broker/Wsockc.h"
#include "fuzz/FuzzTargets.h"
#include "platform/net/CodePage.h"
#include "platform/net/Socket.h"
#include "platform/net/Winsock.h"

namespace zelt::fuzz {
namespace {

constexpr char EndMark = '\x04';
constexpr char ServerErrorMark = '\x18';
constexpr size_t ReceiveSize = 32767;  // the socket layer's chunk

// Whole receives, as a quick server delivers them, or small ones whose sizes the bytes steer.
std::vector<std::string> Chunks(std::string_view bytes, bool small) {
    std::vector<std::string> chunks;
    size_t at = 0;
    for (size_t k = 0; at < bytes.size(); ++k) {
        size_t length =
            small ? 1 + static_cast<unsigned char>(bytes[k % bytes.size()]) % 23 : ReceiveSize;
        chunks.emplace_back(bytes.substr(at, length));
        at += chunks.back().size();
    }
    return chunks;
}

// The receives one after the other; what a receive holds after an end mark goes with it, since the
// socket layer reads whole receives.
class TStream {
public:
    explicit TStream(const std::vector<std::string>& chunks) : FChunks(chunks) {}
    bool Next(char& c) {
        while (FChunk < FChunks.size() && FAt >= FChunks[FChunk].size()) {
            ++FChunk;
            FAt = 0;
        }
        if (FChunk >= FChunks.size()) return false;
        c = FChunks[FChunk][FAt++];
        return true;
    }
    void DropRestOfReceive() {
        ++FChunk;
        FAt = 0;
    }

private:
    const std::vector<std::string>& FChunks;
    size_t FChunk = 0;
    size_t FAt = 0;
};

struct TPlainReply {
    bool Complete = false;
    std::string Security, Application, Text;
};

// A length byte and the security segment, a length byte and the application segment, the text up
// to the end mark.
TPlainReply ReadPlain(TStream& stream) {
    TPlainReply reply;
    char c = 0;
    auto segment = [&](std::string& out) {
        if (!stream.Next(c)) return false;
        for (size_t n = static_cast<unsigned char>(c); n > 0; --n) {
            if (!stream.Next(c)) return false;
            out += c;
        }
        return true;
    };
    if (!segment(reply.Security) || !segment(reply.Application)) return reply;
    while (stream.Next(c)) {
        if (c == EndMark) {
            reply.Complete = true;
            stream.DropRestOfReceive();
            return reply;
        }
        reply.Text += c;
    }
    return reply;
}

// How the stream ends once its bytes are used up.
enum class TEnd { Closed, Hangs, HangsWithLimit };

struct TOutcome {
    bool Ok = false;
    std::string Reply;  // UTF-8
    int Code = 0;
    std::string Action;
    int Sends = 0;
    bool SegmentsRead = false;
    std::string Security, Application;
};

constexpr TEnd Ends[] = {TEnd::Closed, TEnd::Hangs, TEnd::HangsWithLimit};

struct TExpected {
    std::array<TOutcome, 3> Outcomes;  // in the order of Ends
    bool RanOut = false;  // the exchange reaches the end of the stream, where the ends differ
};

// What the exchange must give, for each way the stream may end: at most four sends while the
// server reports an incomplete read. The stream is read once for all the ends.
TExpected Expected(const std::vector<std::string>& chunks, bool lateReply) {
    TStream stream(chunks);
    TOutcome outcome;
    auto forEveryEnd = [&] { return TExpected{{outcome, outcome, outcome}, false}; };
    if (lateReply && !ReadPlain(stream).Complete) {
        TExpected expected = forEveryEnd();
        expected.RanOut = true;
        std::array<TOutcome, 3>& outcomes = expected.Outcomes;
        for (size_t i = 0; i < 3; ++i) {
            outcomes[i].Code = Ends[i] == TEnd::Closed ? rtl::WSAECONNRESET : rtl::WSAECONNABORTED;
            outcomes[i].Action = "connection lost";
        }
        return expected;
    }
    for (int attempt = 1;; ++attempt) {
        ++outcome.Sends;
        TPlainReply reply = ReadPlain(stream);
        if (!reply.Complete) {
            TExpected expected = forEveryEnd();
            expected.RanOut = true;
            std::array<TOutcome, 3>& outcomes = expected.Outcomes;
            for (size_t i = 0; i < 3; ++i) {
                outcomes[i].Code = Ends[i] == TEnd::Closed ? rtl::WSAECONNRESET
                                   : Ends[i] == TEnd::Hangs
                                       ? rtl::WSAEINTR  // the 0.05 s limit cut it short
                                       : rtl::WSAETIMEDOUT;
                outcomes[i].Action = Ends[i] == TEnd::Closed ? "connection lost" : "recv";
            }
            return expected;
        }
        outcome.SegmentsRead = true;
        outcome.Security = rtl::Windows1252ToUtf8(reply.Security);
        outcome.Application = rtl::Windows1252ToUtf8(reply.Application);
        if (reply.Application == "U411") {
            if (attempt < 4) continue;
            outcome.Code = BrokerErrBadReads;
            outcome.Action = "Repeated Incomplete Reads on the server";
            return forEveryEnd();
        }
        std::string text = rtl::Windows1252ToUtf8(reply.Text);
        if (!text.empty() && text.front() == ServerErrorMark) {
            outcome.Code = BrokerErrServer;
            outcome.Action = text.substr(1);
        } else {
            outcome.Ok = true;
            outcome.Reply = text;
        }
        return forEveryEnd();
    }
}

void CheckReaderAlone(std::string_view bytes, const std::vector<std::string>& chunks) {
    TReplyReader whole;
    FUZZ_CHECK(whole.Untouched());
    size_t used = whole.Feed(bytes);
    FUZZ_CHECK(used <= bytes.size());
    FUZZ_CHECK(whole.Untouched() == bytes.empty());
    const std::vector<std::string> oneReceive{std::string(bytes)};
    TStream stream(oneReceive);
    TPlainReply plain = ReadPlain(stream);
    FUZZ_CHECK(whole.Done() == plain.Complete);
    if (whole.Done()) {
        FUZZ_CHECK(whole.SecuritySegment() == plain.Security);
        FUZZ_CHECK(whole.ApplicationSegment() == plain.Application);
        FUZZ_CHECK(whole.Text() == plain.Text);
        FUZZ_CHECK(used ==
                   2 + plain.Security.size() + plain.Application.size() + plain.Text.size() + 1);
        FUZZ_CHECK(whole.Feed(bytes) == 0);  // a finished reply takes nothing more
    } else {
        FUZZ_CHECK(used == bytes.size());
    }

    TReplyReader cut;
    size_t cutUsed = 0;
    for (const std::string& chunk : chunks) {
        size_t took = cut.Feed(chunk);
        FUZZ_CHECK(took <= chunk.size());
        FUZZ_CHECK(took == chunk.size() || cut.Done());
        cutUsed += took;
    }
    FUZZ_CHECK(cutUsed == used);
    FUZZ_CHECK(cut.Done() == whole.Done());
    FUZZ_CHECK(cut.Stage() == whole.Stage());
    FUZZ_CHECK(cut.SecuritySegment() == whole.SecuritySegment());
    FUZZ_CHECK(cut.ApplicationSegment() == whole.ApplicationSegment());
    FUZZ_CHECK(cut.Text() == whole.Text());
}

// The call every exchange sends, framed once: the framing is not what this target reads.
const std::string& Message() {
    static const std::string message = [] {
        TParams params(nullptr);
        return TJQWWinsock().BuildPar("JQW IM HERE", params, "1.106");
    }();
    return message;
}

void CheckExchange(const std::vector<std::string>& chunks, bool lateReply, TEnd end,
                   const TOutcome& want) {
    TJQWWinsock socket;
    socket.IsVisual = false;
    socket.xFlush = lateReply;
    socket.HookTimeOut = end == TEnd::HangsWithLimit ? 30 : 0;
    const std::string& message = Message();

    rtl::TMemoryTransport transport;
    for (const std::string& chunk : chunks) transport.AddInput(chunk);
    transport.HangAtEnd = end != TEnd::Closed;

    try {
        std::string reply = socket.NetCall(transport, message);
        FUZZ_CHECK(want.Ok);
        FUZZ_CHECK(reply == want.Reply);
        FUZZ_CHECK(!socket.xFlush);
    } catch (const EBrokerError& error) {
        FUZZ_CHECK(!want.Ok);
        FUZZ_CHECK(error.Code() == want.Code);
        FUZZ_CHECK(error.Action() == want.Action);
        FUZZ_CHECK(error.Mnemonic() == BrokerErrorMnemonic(want.Code));
        // only an interrupted or timed-out call owes a reply that the next one must drain
        FUZZ_CHECK(socket.xFlush == (want.Code == rtl::WSAEINTR || want.Code == rtl::WSAETIMEDOUT));
    }
    FUZZ_CHECK(!socket.NetCallPending);
    if (want.SegmentsRead) {
        FUZZ_CHECK(socket.SecuritySegment == want.Security);
        FUZZ_CHECK(socket.ApplicationSegment == want.Application);
    }
    std::string sent;
    for (int i = 0; i < want.Sends; ++i) sent += message;
    FUZZ_CHECK(transport.Sent() == sent);
}

}  // namespace

int ReplyReader(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // any byte the server sends survives the code page's way there and back
    FUZZ_CHECK(rtl::Utf8ToWindows1252(rtl::Windows1252ToUtf8(bytes)) == bytes);
    for (bool small : {false, true}) {
        std::vector<std::string> chunks = Chunks(bytes, small);
        CheckReaderAlone(bytes, chunks);
        for (bool lateReply : {false, true}) {
            TExpected wanted = Expected(chunks, lateReply);
            // an exchange that ends before the stream does takes the same road whatever follows
            for (size_t i = 0; i < (wanted.RanOut ? 3 : 1); ++i)
                CheckExchange(chunks, lateReply, Ends[i], wanted.Outcomes[i]);
        }
    }
    return 0;
}

}  // namespace zelt::fuzz
