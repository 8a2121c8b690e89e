// Events broadcast to the user's other programs (begin, end, patient, order and report events):
// queued by the main thread and sent by a worker thread, so a slow receiver never holds up the
// chart. Each event goes out twice, as the domain message first and then as the plain one.
#pragma once

#include <string>

namespace zelt {

inline constexpr const char* ZELT_EVENT_MSG = "Ostrel Event - Clinical";
inline constexpr const char* ZELT_DOMAIN_EVENT_MSG = "Ostrel Domain Event - Clinical";
// The queue-text prefix of the plain and of the domain message.
inline constexpr const char* MSG_TYPE[2] = {"V", "D"};
// How long one broadcast may wait for the bus to take it, and the short wait used at shut-down.
inline constexpr unsigned NotifyAppsTimeout = 30000;
inline constexpr unsigned NotifyAppsShortTimeout = 2000;
// How long shut-down waits for the worker to stop.
inline constexpr unsigned NotifyAppsStopWait = 2000;

// False after shut-down, before the main form exists, without a user, or when the user does not
// notify other programs. Registers the messages and makes the queue and the worker on first use.
bool AppNotificationEnabled();
// Queues one event: AppEvent ^ sender ^ patient DFN ^ AppData.
void NotifyOtherApps(const std::string& AppEvent, const std::string& AppData);
// Waits, at most the short time-out, until the worker has sent what is queued. Nothing is dropped:
// what is still queued then is sent, in order, by the shut-down.
void FlushNotifierBuffer();
// Whether any message waits to be sent.
bool QueuePending();
// Sends the first queued message, waiting at most the short time-out when ShortTimout is set.
void ProcessQueue(bool ShortTimout);
// Shut-down: no further events are queued; the worker is stopped and what is still queued is
// sent from the calling thread with the short time-out.
void TerminateOtherAppNotification();
void ReleaseAppNotification();

// For tests: everything back as at program start (stops a worker first).
void ResetAppNotification();

}  // namespace zelt
