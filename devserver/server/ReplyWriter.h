// The reply on the wire: security segment and application segment, each behind one length byte,
// then the text and the end mark; an error's text begins with the server's error mark.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "devserver/server/Rpc.h"

namespace devserver {

inline constexpr char ErrorMark = '\x18';
inline constexpr char EndMark = '\x04';
inline constexpr std::string_view IncompleteRead = "U411";

// Exact bytes from wire texts; a segment longer than 255 bytes is a std::invalid_argument.
std::string EncodeReply(std::string_view security, std::string_view application,
                        std::string_view text);

// A handler's reply in the wire's code page. Text that holds the end mark would cut the reply
// short and shift every later reply, so it is answered with an error instead.
std::string WireReply(const Reply& reply, std::string_view security = {},
                      std::string_view application = {});

// The bytes of WireReply made piece by piece as they are sent, so that a large reply is never
// held a second time, converted, beside the handler's text (which must outlive the stream).
class ReplyStream {
public:
    ReplyStream(const Reply& reply, std::string_view security = {},
                std::string_view application = {});
    // Every byte Send hands out, counted without converting.
    size_t Size() const;
    // Hands the bytes to send in order, in pieces of about `slice` bytes (at least 4); false as
    // soon as send fails.
    using Sender = std::function<bool(std::string_view bytes)>;
    bool Send(const Sender& send, size_t slice = 64 * 1024) const;
    // The same bytes, several pieces to a call that sends them in one write. A text that needs no
    // conversion goes out in one call, from where it is, between the header and the end mark.
    using GatherSender = std::function<bool(std::span<const std::string_view> pieces)>;
    bool SendGathered(const GatherSender& send, size_t slice = 64 * 1024) const;

private:
    const Reply& FReply;
    Reply FRefusal;  // in place of a text that holds the end mark
    std::string FHeader;
    bool FAscii = false;  // the text needs no conversion
};

}  // namespace devserver
