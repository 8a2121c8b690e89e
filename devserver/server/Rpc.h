// The host's table of remote procedures: what a handler gets (typed parameters, the connection's
// session, the store) and answers (lines or an error), and the checks made before it runs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "devserver/server/Wire.h"

namespace devserver {

class Store;

// A call as handlers see it; texts are UTF-8.
struct Request {
    std::string Name{};
    std::string Version{};
    std::vector<Param> Params{};
};

// The call's parameters decoded from the wire's code page; a message that is done with is
// decoded where it lies.
Request DecodeRequest(const Message& message);
Request DecodeRequest(Message&& message);

struct Reply {
    std::string Body{};    // UTF-8; lines end with CR LF
    bool IsError = false;  // sent behind the server's error mark

    static Reply Lines(const std::vector<std::string>& lines);
    static Reply Text(std::string text);
    static Reply Error(std::string message);
};

// What the host knows of one connection.
struct Session {
    int Connection = 0;          // counted from 1 in the order connections were accepted
    Form ConnectionForm = Form::Current;
    std::string ClientAddress{}; // as the client named itself in the connect exchange
    std::string Workstation{};
    int HostPort = 0;            // the port the connection came in on
    std::string User{};          // the signed-on user's internal entry number, empty before
    std::string Division{};      // the station number of the user's division
    std::string Context{};       // the application context in force, empty when none
    // The user whose codes were right but whose verify code must be changed before he is signed
    // on; empty otherwise.
    std::string PendingUser{};

    bool SignedOn() const { return !User.empty(); }
};

using Handler = std::function<Reply(const Request&, Session&, Store&)>;
// Run when a connection ends, so that what its session held (edit locks) is let go.
using SessionEndHandler = std::function<void(const Session&, Store&)>;

struct Procedure {
    std::string Name{};
    Handler Run{};
    std::string Context{};          // the context that allows the call; empty: any, also none
    bool BeforeSignOn = false;      // a sign-on procedure, callable before a user signs on
    std::vector<int> SecretParams{};  // parameter indexes the call log shows only as a placeholder
    // Hides parts of the parameters from the call log where a whole parameter is too much.
    std::function<void(std::vector<Param>&)> Redact{};
};

class RpcTable {
public:
    // A later registration under the same name replaces the earlier one.
    void Register(Procedure procedure);
    std::optional<Procedure> Find(std::string_view name) const;
    // The same without a copy of the handler and what it holds; a later registration leaves it
    // as it was.
    std::shared_ptr<const Procedure> Get(std::string_view name) const;
    std::vector<std::string> Names() const;  // in order

    void OnSessionEnd(SessionEndHandler handler);
    // Runs every session-end handler; a failing one does not keep the others from running.
    void EndSession(const Session& session, Store& store) const;

private:
    // Looked up by hash for every call, by the name as it came (no string made for it).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    mutable std::shared_mutex FMutex;
    std::unordered_map<std::string, std::shared_ptr<const Procedure>, NameHash, std::equal_to<>>
        FProcedures;
    std::vector<SessionEndHandler> FSessionEnd;
};

// Bad parameters: the handler's text goes back as an error reply.
class ParamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parameter `index` (from 0) as a literal; a ParamError naming the procedure when it is missing or
// of another type.
const std::string& LiteralParam(const Request& request, size_t index);

// Runs the call through its handler after the sign-on and context checks. An unknown procedure,
// a refused call and a handler that fails are all answered with an error reply.
Reply Dispatch(const RpcTable& table, const Request& request, Session& session, Store& store);
// The same for the procedure already looked up (none: not registered).
Reply Dispatch(const Procedure* procedure, const Request& request, Session& session, Store& store);

}  // namespace devserver
