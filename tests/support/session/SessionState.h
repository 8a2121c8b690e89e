// The session's process-wide state put back as at program start between tests: one listener,
// installed in every binary that links zelt_testsession, calls ResetSessionState before and
// after each test, so that a test neither sees what the one before left nor undoes it call by
// call.
#pragma once

namespace zelt::test {

// The session objects (user, patient, visit, changes, alerts, remote sites, flags, tab list)
// gone; no time-out running and its state cleared; no other programs told of the session; the
// surgery tab asked anew; no patient chooser nor review dialog put in place; the plain command
// line. The call layer and a fixture's own host stay the fixture's to end.
void ResetSessionState();

}  // namespace zelt::test
