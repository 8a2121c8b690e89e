// The test host is the real host on an empty store: same parser, dispatch, faults and log.
#include "support/host/TestHost.h"

#include "devserver/rpc/Areas.h"

namespace devserver {

TestHost::TestHost()
    : FStore(std::make_unique<Store>(Store::InMemory)),
      FServer(std::make_unique<Server>(*FStore)) {
    // The procedures are in place before Start, so a client that connects at once finds them. A
    // handler a test gives later through On goes into the same registry.
    RegisterHostProcedures(FServer->Procedures());
    FPort = FServer->Start();
}

// Stop runs while both members still exist. FServer is declared after FStore and so is destroyed
// first, which keeps the store it refers to alive until the server is gone.
TestHost::~TestHost() { FServer->Stop(); }

void TestHost::On(const std::string& name, std::function<Reply(const Request&)> handler) {
    FServer->Procedures().Register(
        {.Name = name,
         .Run = [handler = std::move(handler)](const Request& request, Session&, Store&) {
             return handler(request);
         },
         .BeforeSignOn = true});
}

void TestHost::SetFault(const std::string& name, const Fault& fault) {
    FServer->Faults().Set(name, fault);
}

void TestHost::SetRefuseConnect(bool refuse) { FServer->SetRefuseConnect(refuse); }

void TestHost::SetCallbackOnly(bool callbackOnly) { FServer->SetCallbackOnly(callbackOnly); }

std::vector<CallRecord> TestHost::Calls() const { return FServer->Log().Records(); }

bool TestHost::WaitForCalls(size_t count, std::chrono::milliseconds timeout) const {
    return FServer->Log().WaitFor(count, timeout);
}

}  // namespace devserver
