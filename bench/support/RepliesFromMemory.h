// The host's share of a page's fill beside the time to send the same replies from memory. The
// procedures a fill calls are wrapped: while recording, the host's own procedure answers and its
// request and reply are kept; while replaying, the kept replies go back in the order they were
// made, with no store work at all. The fill's calls made again alone, without the page, are the
// host's share when the host answers them and the baseline when its replies come from memory;
// in Host mode the time of the host's own procedures is counted apart from the transport.
#pragma once

#include <ctime>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "broker/QBNet.h"
#include "devserver/server/Server.h"

namespace zelt::bench {

class TRepliesFromMemory {
public:
    TRepliesFromMemory(devserver::Server& Host, const std::set<std::string>& Names) : FHost(Host) {
        for (const std::string& name : Names) {
            std::optional<devserver::Procedure> own = Host.Procedures().Find(name);
            if (!own) throw std::logic_error("the host has no procedure " + name);
            FOwn.push_back(*own);
            devserver::Procedure wrapped = *own;
            wrapped.Run = [this, run = own->Run](const devserver::Request& Request, devserver::Session& Session,
                                                 devserver::Store& Store) { return Answer(run, Request, Session, Store); };
            Host.Procedures().Register(std::move(wrapped));
        }
    }
    ~TRepliesFromMemory() {
        for (const devserver::Procedure& own : FOwn) FHost.Procedures().Register(own);
    }
    TRepliesFromMemory(const TRepliesFromMemory&) = delete;
    TRepliesFromMemory& operator=(const TRepliesFromMemory&) = delete;

    // The host's own procedures answer from now on, and their replies are kept afresh.
    void Record() {
        std::lock_guard lock(FMutex);
        FMode = Mode::Record;
        FReplies.clear();
        FRequests.clear();
    }
    // The kept replies answer from now on, from the first.
    void Replay() {
        std::lock_guard lock(FMutex);
        FMode = Mode::Replay;
        FNext = 0;
    }
    // The host's own procedures answer, and nothing is kept (a page made ready between fills).
    void Pass() {
        std::lock_guard lock(FMutex);
        FMode = Mode::Pass;
    }
    // As Pass, the time the host's own procedures take counted apart (the host's share without
    // the transport).
    void Host() {
        std::lock_guard lock(FMutex);
        FMode = Mode::Host;
    }
    // The time counted in Host mode since the last call, in milliseconds.
    double TakeProcedureMs() {
        std::lock_guard lock(FMutex);
        return std::exchange(FProcedureMs, 0);
    }
    // Calls answered from memory that found no kept reply (the fill asked more than it did).
    size_t Missing() const {
        std::lock_guard lock(FMutex);
        return FMissing;
    }
    std::vector<devserver::Request> Requests() const {
        std::lock_guard lock(FMutex);
        return FRequests;
    }
    size_t Bytes() const {
        std::lock_guard lock(FMutex);
        size_t bytes = 0;
        for (const devserver::Reply& reply : FReplies) bytes += reply.Body.size();
        return bytes;
    }

private:
    devserver::Reply Answer(const devserver::Handler& Own, const devserver::Request& Request,
                            devserver::Session& Session, devserver::Store& Store) {
        bool keep = false;
        {
            std::lock_guard lock(FMutex);
            if (FMode == Mode::Replay) {
                if (FNext < FReplies.size()) return FReplies[FNext++];
                ++FMissing;
                return devserver::Reply::Error("no kept reply");
            }
            keep = FMode == Mode::Record;
        }
        bool timed = false;
        {
            std::lock_guard lock(FMutex);
            timed = FMode == Mode::Host;
        }
        const auto started = std::chrono::steady_clock::now();
        devserver::Reply reply = Own(Request, Session, Store);
        if (timed) {
            std::lock_guard lock(FMutex);
            FProcedureMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        }
        if (keep) {
            std::lock_guard lock(FMutex);
            FReplies.push_back(reply);
            FRequests.push_back(Request);
        }
        return reply;
    }

    devserver::Server& FHost;
    std::vector<devserver::Procedure> FOwn;
    mutable std::mutex FMutex;
    enum class Mode { Pass, Record, Replay, Host } FMode = Mode::Pass;
    double FProcedureMs = 0;
    std::vector<devserver::Reply> FReplies;
    std::vector<devserver::Request> FRequests;
    size_t FNext = 0;
    size_t FMissing = 0;
};

// The CPU time of the calling thread, in milliseconds: the chart's own share of a fill.
inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The calls made again through the call layer, one after the other; their wall time in ms.
inline double CallsMs(const std::vector<devserver::Request>& Requests) {
    std::vector<std::pair<std::string, std::vector<zelt::TCallParam>>> calls;
    for (const devserver::Request& request : Requests) {
        std::vector<zelt::TCallParam> params;
        for (const devserver::Param& param : request.Params)
            params.push_back(param.Type == devserver::ParamType::List ? zelt::TCallParam::ListOf(param.List)
                                                                     : zelt::TCallParam::Literal(param.Value));
        calls.emplace_back(request.Name, std::move(params));
    }
    const auto started = std::chrono::steady_clock::now();
    for (const auto& [name, params] : calls) zelt::CallWithParams(name, params, true);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// The procedures named in the calls the host received from index `From` on.
inline std::set<std::string> CalledSince(const std::vector<devserver::CallRecord>& Calls, size_t From) {
    std::set<std::string> names;
    for (size_t i = From; i < Calls.size(); ++i) names.insert(Calls[i].Name);
    return names;
}

}  // namespace zelt::bench
