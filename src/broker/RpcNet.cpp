/*
 * Turns a server name into an address without freezing the window: a worker thread runs the
 * resolver while the calling thread pumps messages and waits in short steps. Both sides share one
 * TLookup. Failures come back as text in place of the address, and a second lookup started
 * meanwhile is refused.
 */
#include "broker/RpcNet.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/Socket.h"
#include "platform/net/Winsock.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"

namespace zelt {

namespace {

TNameResolver gResolver;
TMessagePump gPump;
std::atomic<bool> gLookupRunning{false};

int SocketLayerResolve(const std::string& Name, std::string& Address) {
    rtl::THostEntry entry;
    int code = rtl::ResolveHost(Name, entry);
    if (code == 0) Address = entry.Address;
    return code;
}

void ApplicationPump() {
    if (ui::Application && ui::Application->Initialized()) ui::Application->ProcessMessages();
}

// Lock guards the other fields while the worker runs.
struct TLookup {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    int Code = 0;
    std::string Address;
};

// Clears the running mark however the wait ends.
struct TRunningMark {
    ~TRunningMark() { gLookupRunning = false; }
};

}  // namespace

void SetNameResolver(TNameResolver Resolver) { gResolver = std::move(Resolver); }

void SetResolveMessagePump(TMessagePump Pump) { gPump = std::move(Pump); }

std::string ResolveServerName(const std::string& Name) {
    if (Name.empty()) return NoNameToResolve;
    if (rtl::IsDottedAddress(Name)) return Name;
    // A handler run by the pump can land here again. It leaves before the mark exists, so it
    // cannot clear the running lookup's flag.
    if (gLookupRunning.exchange(true)) return CallInProgress;
    TRunningMark mark;

    TNameResolver resolver = gResolver ? gResolver : TNameResolver(SocketLayerResolve);
    TMessagePump pump = gPump ? gPump : TMessagePump(ApplicationPump);
    auto lookup = std::make_shared<TLookup>();
    std::thread worker([lookup, resolver, Name] {
        std::string address;
        int code;
        // An exception leaving a thread's function would end the program, so it becomes an error
        // code.
        try {
            code = resolver(Name, address);
        } catch (const std::exception&) {
            code = rtl::WSANO_RECOVERY;
        }
        std::lock_guard<std::mutex> guard(lookup->Lock);
        lookup->Code = code;
        lookup->Address = address;
        lookup->Finished = true;
        lookup->Done.notify_all();
    });
    // The window goes on answering its user while the lookup runs; the worker is always joined.
    {
        // Also joins when pump throws; destroying a joinable thread would terminate the program.
        rtl::TScopeExit joinWorker([&] { worker.join(); });
        for (;;) {
            pump();
            std::unique_lock<std::mutex> guard(lookup->Lock);
            if (lookup->Done.wait_for(guard, std::chrono::milliseconds(10),
                                      [&] { return lookup->Finished; }))
                break;
        }
    }

    // Read without the lock, as the worker has been joined.
    switch (lookup->Code) {
        case 0:
            return lookup->Address;
        case rtl::WSAHOST_NOT_FOUND:
        case rtl::WSANO_DATA:
            return UnknownHostText;
        default:
            return std::string(UnknownHostText) + " " + LookupErrorText;
    }
}

}  // namespace zelt
