// Registered messages broadcast to the user's other programs: each becomes a signal on the user's
// session bus carrying the message's name, the sender's window and the text.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

// Where receivers find the messages on the session bus. A receiver matches the interface and the
// signal; the first argument is the registered name ("Ostrel Event - Clinical"), the second the
// sender's main window, the third the text.
inline constexpr const char* BroadcastObjectPath = "/org/ostrel/RegisteredMessages";
inline constexpr const char* BroadcastInterface = "org.ostrel.RegisteredMessages";
inline constexpr const char* BroadcastSignal = "Message";

// How the messages leave the program: the session bus, unless a test puts another in place.
class IBroadcastTransport {
public:
    virtual ~IBroadcastTransport() = default;
    // The transport can be reached now.
    virtual bool Available() = 0;
    // Sends one message and waits, at most TimeoutMs, until the bus has taken it; false when it
    // was not sent or not taken in time.
    virtual bool Send(const std::string& Name, int64_t Window, const std::string& Text,
                      unsigned TimeoutMs) = 0;
};

IBroadcastTransport& BroadcastTransport();
// Puts Transport in place (not owned); nullptr puts the session bus back.
void SetBroadcastTransport(IBroadcastTransport* Transport);

// The same number for the same name (compared without case), from 0xC000 upwards; 0 when the
// name is empty or the transport cannot be reached, so nothing could be broadcast.
unsigned RegisterBroadcastMessage(const std::string& Name);
// The name a number was registered with, "" for none.
std::string BroadcastMessageName(unsigned Message);
// Broadcasts a registered message with Window in place of the sender's window handle. False for
// a number never registered, or when the transport did not take it within TimeoutMs.
bool BroadcastMessage(unsigned Message, int64_t Window, const std::string& Text, unsigned TimeoutMs);

}  // namespace rtl
