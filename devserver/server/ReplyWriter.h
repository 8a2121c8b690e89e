// The reply on the wire: security segment and application segment, each behind one length byte,
// then the text and the end mark; an error's text begins with the server's error mark.
#pragma once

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

}  // namespace devserver
