// The broker's socket layer: opens the connection, frames calls in the current ("[JQW]") or the
// callback ("{JQW}") form, reads replies up to their end mark within the call time limit, and
// turns every failure into an EBrokerError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "broker/EBrokerError.h"
#include "broker/Trpcb.h"
#include "platform/net/Socket.h"
#include "platform/rtl/Component.h"

namespace zelt {

// Length-counted packing of wire bytes. Each raises rtl::Exception, before anything is sent, when
// the length does not fit.
std::string LPack(std::string_view S, int N);  // length in N decimal digits, then S
std::string SPack(std::string_view S);         // one byte holding the length (at most 255), then S
std::string StrPack(std::string_view S, int P);  // the callback form's LPack
std::string VarPack(std::string_view S);         // "|", a length byte, S; empty S goes as "0"

// The text of the wire: UTF-8 out to the single-byte code page and back.
std::string ToWire(std::string_view text);
std::string FromWire(std::string_view bytes);

// Reads one reply: a length byte and the security segment, a length byte and the application
// segment, then text up to the end mark (4). Fed from a socket or from memory.
class TReplyReader {
public:
    enum class TStage { SecurityLength, Security, ApplicationLength, Application, Text, Done };

    // Takes bytes until the reply is complete; answers how many it used.
    size_t Feed(std::string_view bytes);
    bool Done() const { return FStage == TStage::Done; }
    TStage Stage() const { return FStage; }
    // Nothing of the reply has come yet.
    bool Untouched() const { return FStage == TStage::SecurityLength && !FTouched; }
    const std::string& SecuritySegment() const { return FSecurity; }
    const std::string& ApplicationSegment() const { return FApplication; }
    // Without the end mark; still in the wire's code page.
    const std::string& Text() const;
    // The text converted to UTF-8, handed over (the reader's text is left empty).
    std::string TakeUtf8Text();

    // In the Text stage, room at the end of the text for a receive to put at most `most` bytes
    // straight into; TextReceived then takes the count received as Feed would take those bytes.
    std::span<char> TextRoom(size_t most);
    size_t TextReceived(size_t count);
    // In the Text stage, whether the text is best received into TextRoom. Not when the thread's
    // last reply was long: the text then goes into one string made once for a reply of that size
    // and handed over whole, from bytes received into a buffer the cache holds, rather than
    // through blocks put together afterwards.
    bool TakesRoom();

private:
    // A long text is kept in blocks of a fixed size and put together once, when asked for: it
    // is never copied into ever larger strings, which would touch fresh memory at every step.
    struct TTextBlock {
        std::unique_ptr<char[]> Bytes;
        size_t Used = 0;
    };
    // Blocks go back to the thread's spare ones when the text is put together or the reader
    // goes, however its reading ended.
    struct TTextBlocks : std::vector<TTextBlock> {
        TTextBlocks() = default;
        TTextBlocks(TTextBlocks&&) = default;
        TTextBlocks& operator=(TTextBlocks&& other) noexcept {
            GiveBack();
            std::vector<TTextBlock>::operator=(std::move(other));
            return *this;
        }
        ~TTextBlocks() { GiveBack(); }
        void GiveBack() noexcept;
    };
    void AppendText(std::string_view piece);
    // Takes text up to the end mark; answers where the mark is (npos when not there).
    size_t TakeText(std::string_view bytes, bool inPlace);

    TStage FStage = TStage::SecurityLength;
    bool FTouched = false;
    bool FTextAscii = true;  // no byte of the text is above 0x7F, so it needs no conversion
    bool FRoomDecided = false;
    bool FIntoString = false;  // the text goes straight into FText (before any block)
    size_t FWanted = 0;
    std::string FSecurity, FApplication;
    mutable TTextBlocks FTextBlocks;
    mutable std::string FText;  // the text Text() has put together so far
};

// The screen cursor as the socket layer uses it; the user-interface layer sets these once.
struct TSocketCursorHooks {
    std::function<bool()> IsDefault;  // no other cursor is set
    std::function<void()> ShowHourglass;
    std::function<void()> Restore;
};
void SetSocketCursorHooks(TSocketCursorHooks hooks);

class TJQWWinsock : public rtl::TObject {
public:
    TJQWWinsock() = default;

    uint32_t FCountWidth = 3;
    bool FIsBackwardsCompatible = true;  // copied from the broker before each connect
    bool FOldConnectionOnly = false;
    bool IsVisual = true;  // may change the screen cursor
    bool xFlush = false;   // a late reply may still come: read it before the next call
    int SocketError = 0;
    uint32_t XHookTimeOut = 0;
    std::string SecuritySegment, ApplicationSegment;
    bool IsConnected = false;
    bool IsNewStyle = true;
    std::string Prefix = "[JQW]";

    // The time limit of the exchange under way, kept per object (two connections never share a
    // deadline): seconds, or 0.05 s when not above 0.
    int HookTimeOut = 0;
    bool NetCallPending = false;
    rtl::TClock::time_point NetTimerStart{};

    // Shows the callback form's debug instructions modally (set by the broker's owner).
    std::function<void(const std::string& text)> OnDebugInstructions;

    // Opens a connection; the result is its socket handle. A refused connect exchange leaves
    // IsConnected false and answers -1: the closed handle's number may already be reused.
    int NetworkConnect(bool ForegroundM, const std::string& Server, int TimeOut, int ListenerPort);
    // Ends the connection; a failure there is swallowed.
    void NetworkDisconnect(int Socket);
    // One call: frames it for the connection's form, sends it and answers the reply text.
    std::string tCall(int Socket, const std::string& api, int RPCTimeLimit,
                      std::string& ApplicationSegmentOut, std::string& SecuritySegmentOut,
                      TParams& Params, const std::string& RpcVersion);

    // Sends a framed message (wire bytes as the builders make them) and reads the reply.
    std::string NetCall(int Socket, const std::string& Message);
    // The same over any transport; Socket names the connection whose late reply is owed.
    std::string NetCall(rtl::ITransport& Transport, const std::string& Message,
                        int Socket = rtl::NoSocket);
    void NetStop(int Socket);
    [[noreturn]] void NetError(const std::string& Action, int ErrType);

    // The messages of the current form.
    std::string BuildPar(const std::string& api, TParams& Params, const std::string& RpcVersion);
    std::string BuildConnect(const std::string& LocalAddress,
                             const std::string& WorkstationName) const;
    std::string BuildBye() const;
    // The messages of the callback form.
    virtual std::string BuildPar1(const std::string& api, TParams& Params,
                                  const std::string& RpcVersion);
    std::string BuildHdr(const std::string& protocol, const std::string& hdr,
                         const std::string& rpc, const std::string& misc) const;
    std::string BuildApi(const std::string& n, const std::string& p, bool hasList) const;
    std::string BuildConnect1(const std::string& LocalAddress, int ListeningPort,
                              const std::string& WorkstationName) const;
    std::string BuildBye1() const;

protected:
    // Connects in the callback form; status 0, or 10002 for a refused connect exchange.
    virtual int NetStart1(bool ForegroundM, const std::string& Server, int ListenerPort,
                          int& Socket);
    int NetStart(bool ForegroundM, const std::string& Server, int ListenerPort, int& Socket);

private:
    struct TEnds;
    TEnds OpenFirstConnection(const std::string& Server, int ListenerPort);
    rtl::TDeadline Deadline() const;
    void SetSocketError(int code);
    void DrainLateReply(rtl::ITransport& Transport, int Socket);
    void ReadReply(rtl::ITransport& Transport, TReplyReader& Reader,
                   const rtl::TDeadline& Deadline);
    std::string StatusReply(rtl::TSocketHandle& Socket, const std::string& Message, int& Status);

    // Frames a call of the current form into message (emptied first).
    void FramePar(std::string& message, const std::string& api, TParams& Params,
                  const std::string& RpcVersion);
    // The same by copying, for a call of plain ASCII text and literal or reference parameters
    // only, whose wire bytes are its own; false, with nothing framed, for any other.
    bool FrameAsciiPar(std::string& message, const std::string& api, TParams& Params,
                       const std::string& RpcVersion);

    bool FNoTimeLimit = false;  // debug mode: nothing is cancelled
    std::string FCallBuffer;    // the framed call under way
};

// The same socket layer for a broker off the main thread: it never touches the screen cursor.
class TJQWThreadWinsock : public TJQWWinsock {
public:
    TJQWThreadWinsock() { IsVisual = false; }
};

}  // namespace zelt
