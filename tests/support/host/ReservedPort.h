// A loopback port that stays the test's for as long as the object lives, for tests that must
// name a port before anything listens on it.
#pragma once

namespace zelt::test {

// Bound but never listening: the kernel gives the port to no other socket meanwhile (so no test
// running beside this one takes it), a connection to it is refused, and a program that binds it
// with address reuse - as OpenSSH's client and server do - can still listen on it.
class TReservedPort {
public:
    TReservedPort();
    ~TReservedPort();
    TReservedPort(const TReservedPort&) = delete;
    TReservedPort& operator=(const TReservedPort&) = delete;

    int Port() const { return FPort; }  // 0 when no port could be had

private:
    int FSocket = -1;
    int FPort = 0;
};

}  // namespace zelt::test
