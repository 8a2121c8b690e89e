// An in-process development host for client tests: listens at once on an ephemeral loopback port
// over an empty in-memory store, takes per-test handlers and faults, and keeps the calls received.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/server/Server.h"
#include "devserver/store/Store.h"

namespace devserver {

class TestHost {
public:
    TestHost();    // listening when constructed
    ~TestHost();   // stops the host and joins its threads
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    int Port() const { return FPort; }

    // A handler registered here answers without sign-on and in any context; the host's own
    // procedures keep their checks unless a test replaces them by name.
    void On(const std::string& name, std::function<Reply(const Request&)> handler);
    // A default Fault clears the procedure's fault.
    void SetFault(const std::string& name, const Fault& fault);
    void SetRefuseConnect(bool refuse);
    void SetCallbackOnly(bool callbackOnly);

    // Calls in the order received, each recorded once its reply is ready (before a delay fault
    // holds it back); signature and sign-on codes show only as a placeholder.
    std::vector<CallRecord> Calls() const;
    // Waits until at least `count` calls have come in, at most `timeout`.
    bool WaitForCalls(size_t count, std::chrono::milliseconds timeout) const;

    Server& Host() { return *FServer; }
    Store& DataStore() { return *FStore; }

private:
    std::unique_ptr<Store> FStore;
    std::unique_ptr<Server> FServer;
    int FPort = 0;
};

}  // namespace devserver
