// Reply framing.
#include "devserver/server/ReplyWriter.h"

#include <algorithm>
#include <stdexcept>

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
    if (security.size() > 255 || application.size() > 255)
        throw std::invalid_argument("a reply segment holds at most 255 bytes");
    // framed as it is converted: the text is written once, into the reply itself
    std::string out;
    out.reserve(4 + security.size() + application.size() + reply.Body.size());
    out += static_cast<char>(security.size());
    out += security;
    out += static_cast<char>(application.size());
    out += application;
    const size_t header = out.size();
    if (reply.IsError) out += ErrorMark;
    AppendToWire(out, reply.Body);
    if (reply.IsError) {
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(header), out.end(), EndMark, '?');
    } else if (out.find(EndMark, header) != std::string::npos) {
        return EncodeReply(security, application,
                           std::string(1, ErrorMark) +
                               "The host's reply held the end-of-reply character and was not sent.");
    }
    out += EndMark;
    return out;
}

}  // namespace devserver
