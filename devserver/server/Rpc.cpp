// Dispatch: the checks a real host makes before it runs a procedure, then the handler.
#include "devserver/server/Rpc.h"

#include <algorithm>
#include <mutex>

#include "devserver/server/CodePage.h"

namespace devserver {

// Turns wire messages into requests in UTF-8, keeps the table of procedures and session-end
// handlers, and runs a call through its checks into its handler. A call goes from DecodeRequest
// through RpcTable::Get to Dispatch, which answers with a Reply even where a check or the handler
// fails. The table is shared by the connections' threads: a shared lock covers lookups, an
// exclusive one registration, and no handler runs while it is held. Procedures are held as shared
// pointers to const, so a call under way keeps its own while the name is registered anew.
Request DecodeRequest(const Message& message) {
    Message copy = message;
    return DecodeRequest(std::move(copy));
}

Request DecodeRequest(Message&& message) {
    Request request;
    request.Name = std::move(message.Name);
    FromWireInPlace(request.Name);
    request.Version = std::move(message.Version);
    FromWireInPlace(request.Version);
    // Moved, not copied: the message's texts are given up here, so a caller that still needs them
    // takes the const overload, which decodes a copy.
    request.Params = std::move(message.Params);
    for (Param& param : request.Params) {
        FromWireInPlace(param.Value);
        for (auto& [subscript, value] : param.List) {
            FromWireInPlace(subscript);
            FromWireInPlace(value);
        }
    }
    return request;
}

Reply Reply::Lines(const std::vector<std::string>& lines) {
    Reply reply;
    size_t size = 0;
    // Two bytes more per line for CR LF, so the body is allocated once: "a" and "bc" need 3 + 4 =
    // 7 bytes.
    for (const std::string& line : lines) size += line.size() + 2;
    reply.Body.reserve(size);
    for (const std::string& line : lines) {
        reply.Body += line;
        reply.Body += "\r\n";
    }
    return reply;
}

Reply Reply::Text(std::string text) {
    Reply reply;
    reply.Body = std::move(text);
    return reply;
}

Reply Reply::Error(std::string message) {
    Reply reply;
    reply.Body = std::move(message);
    reply.IsError = true;
    return reply;
}

void RpcTable::Register(Procedure procedure) {
    std::unique_lock lock(FMutex);
    // Copied out first, because the next statement moves the procedure away and the key must not
    // be read from what is left.
    std::string name = procedure.Name;
    FProcedures.insert_or_assign(std::move(name),
                                 std::make_shared<const Procedure>(std::move(procedure)));
}

std::optional<Procedure> RpcTable::Find(std::string_view name) const {
    std::shared_ptr<const Procedure> found = Get(name);
    if (!found) return std::nullopt;
    return *found;
}

std::shared_ptr<const Procedure> RpcTable::Get(std::string_view name) const {
    std::shared_lock lock(FMutex);
    auto it = FProcedures.find(name);
    if (it == FProcedures.end()) return nullptr;
    // The caller gets a share in the procedure, so it outlives the lock and a replacement in the
    // table.
    return it->second;
}

std::vector<std::string> RpcTable::Names() const {
    std::shared_lock lock(FMutex);
    std::vector<std::string> names;
    names.reserve(FProcedures.size());
    for (const auto& entry : FProcedures) names.push_back(entry.first);
    // The hash map has no order of its own; sorting makes the list the same from call to call.
    std::sort(names.begin(), names.end());
    return names;
}

void RpcTable::OnSessionEnd(SessionEndHandler handler) {
    std::unique_lock lock(FMutex);
    FSessionEnd.push_back(std::move(handler));
}

void RpcTable::EndSession(const Session& session, Store& store) const {
    std::vector<SessionEndHandler> handlers;
    {
        std::shared_lock lock(FMutex);
        // Copied so that the handlers run without the lock: one that is slow, or that uses the
        // table itself, blocks nobody.
        handlers = FSessionEnd;
    }
    for (const SessionEndHandler& handler : handlers) {
        try {
            handler(session, store);
        } catch (const std::exception&) {
            // the connection is gone either way; the other handlers still run
        }
    }
}

// The reference points into the request and is good only while its parameters stay in place.
// Errors count from 1: a missing index 0 is reported as "parameter 1".
const std::string& LiteralParam(const Request& request, size_t index) {
    // the place is named only in an error, not made for every parameter read
    auto place = [&] { return request.Name + ": parameter " + std::to_string(index + 1); };
    if (index >= request.Params.size()) throw ParamError(place() + " is missing.");
    const Param& param = request.Params[index];
    if (param.Type != ParamType::Literal) throw ParamError(place() + " must be a literal.");
    return param.Value;
}

Reply Dispatch(const RpcTable& table, const Request& request, Session& session, Store& store) {
    // Held until the handler returns, since the other overload gets only a bare pointer.
    std::shared_ptr<const Procedure> procedure = table.Get(request.Name);
    return Dispatch(procedure.get(), request, session, store);
}

Reply Dispatch(const Procedure* procedure, const Request& request, Session& session, Store& store) {
    // the name is quoted only in an error, not made for every call
    auto quoted = [&] { return "Remote procedure \"" + request.Name + "\""; };
    // The order of the checks decides which error a caller sees: registration first, then sign-on,
    // then context.
    if (!procedure || !procedure->Run) return Reply::Error(quoted() + " is not registered on this host.");
    if (!procedure->BeforeSignOn && !session.SignedOn())
        return Reply::Error(quoted() + " cannot be run before sign-on.");
    // An empty Context on the procedure skips this check. A procedure bound to "A" is refused with
    // one text while the session has no context, and with another, naming "B", while "B" is in
    // force.
    if (!procedure->Context.empty() && session.Context != procedure->Context) {
        if (session.Context.empty())
            return Reply::Error(quoted() + " cannot be run before an application context is created.");
        return Reply::Error(quoted() + " cannot be run in the context \"" + session.Context + "\".");
    }
    try {
        return procedure->Run(request, session, store);
    } catch (const ParamError& e) {
        // Caught ahead of std::exception, its base, so that the handler's own text goes back
        // without the "failed on the host" wording.
        return Reply::Error(e.what());
    } catch (const std::exception& e) {
        // the client shows this; the host keeps serving
        return Reply::Error(quoted() + " failed on the host: " + e.what());
    }
}

}  // namespace devserver
