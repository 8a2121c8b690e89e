// The broker's own procedures: sign-on with access and verify codes or a hand-off token, the
// verify-code change, the user's information and divisions, hand-off and shared-context tokens,
// application contexts, keep-alive and the broker information.
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "devserver/rpc/Areas.h"
#include "devserver/store/Store.h"
#include "devserver/store/Users.h"

namespace devserver {
namespace {

constexpr const char* InvalidCodesText = "Not a valid ACCESS CODE/VERIFY CODE pair.";
constexpr const char* InvalidTokenText = "The sign-on token is not valid or has expired.";
constexpr const char* DisabledText = "Sign-on refused: this account is disabled.";
constexpr const char* ExpiredText = "VERIFY CODE must be changed before continued use.";
constexpr const char* NoSignOnText =
    "Sign on with your access and verify codes before changing the verify code.";
constexpr const char* SecurityPhraseMark = "-35^";
constexpr int DefaultTokenSeconds = 30;

// The procedures need the host's clock; everything else comes from the store.
class Clock {
public:
    explicit Clock(HostClock clock) : FClock(std::move(clock)) {}
    Millis Now() const {
        auto now = FClock ? FClock() : std::chrono::system_clock::now();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    }

private:
    HostClock FClock;
};

std::int64_t SessionUser(const Session& session) { return std::stoll(session.User); }

// The lines of a "YKS AV CODE" reply: 0 the user or "0", 1 refused outright, 2 verify code must
// change, 3 message, 4 unused, 5 the count of the message lines that follow.
Reply AvReply(const std::string& user, bool refused, bool mustChange, const std::string& message,
              const std::vector<std::string>& messageLines = {}) {
    std::vector<std::string> lines = {user, refused ? "1" : "0", mustChange ? "1" : "0", message, "0",
                                      std::to_string(messageLines.size())};
    lines.insert(lines.end(), messageLines.begin(), messageLines.end());
    return Reply::Lines(lines);
}

std::string LocalTimeText(Millis when) {
    std::time_t seconds = static_cast<std::time_t>(when / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%b %d, %Y at %H:%M", &local);
    return text;
}

// Makes the connection the user's, in the division asked for when it is still one of his, else in
// his starting division; gives the sign-on message lines.
std::vector<std::string> SignOn(Session& session, Store& store, std::int64_t user,
                                const std::string& division, Millis now) {
    session.User = std::to_string(user);
    session.PendingUser.clear();
    session.Context.clear();
    session.Division =
        UserHasStation(store, user, division) ? division : StartingDivision(store, user);
    std::vector<std::string> message;
    if (std::optional<Millis> previous = RecordSignOn(store, user, now))
        message.push_back("You last signed on " + LocalTimeText(*previous) + ".");
    return message;
}

void ForgetSignOn(Session& session) {
    session.User.clear();
    session.Division.clear();
    session.Context.clear();
    session.PendingUser.clear();
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Line 5 is "1" when the connection is signed on without codes: already, or (tests only) by the
// logon identity the client sends scrambled. A security phrase names no user.
Reply SignonSetup(const Request& request, Session& session, Store& store, const HostOptions& options,
                  const Clock& clock) {
    if (!request.Params.empty()) {
        const std::string& claim = LiteralParam(request, 0);
        if (!session.SignedOn() && options.SignOnByLogonIdentity &&
            claim.rfind(SecurityPhraseMark, 0) != 0)
            if (std::optional<std::string> identity = Descramble(claim))
                if (std::optional<std::int64_t> user = UserByLogonIdentity(store, *identity))
                    SignOn(session, store, *user, "", clock.Now());
    }
    return Reply::Lines({store.Setting("server name", "DEVHOST"), store.Setting("volume", "DEV"),
                         store.Setting("uci", "ZELT"), std::to_string(session.HostPort), "0",
                         session.SignedOn() ? "1" : "0",
                         store.Setting("domain", "DEV.OSTREL.EXAMPLE"),
                         store.Setting("production", "0") == "1" ? "1" : "0"});
}

Reply IntroMsg(const Request&, Session&, Store& store) {
    return Reply::Lines(TextLines(store.Setting("intro message", "Ostrel development host.")));
}

// The literal is a hand-off token as issued, or "access;verify" scrambled. A new attempt leaves
// nobody signed on until it succeeds.
Reply AvCode(const Request& request, Session& session, Store& store, const Clock& clock) {
    const std::string& param = LiteralParam(request, 0);
    ForgetSignOn(session);
    Millis now = clock.Now();
    if (std::optional<TokenOwner> owner = RedeemToken(store, param, now))
        return AvReply(std::to_string(owner->User), false, false, "",
                       SignOn(session, store, owner->User, owner->Division, now));
    std::optional<std::string> codes = Descramble(param);
    if (!codes) return AvReply("0", false, false, InvalidTokenText);
    size_t separator = codes->find(';');
    if (separator == std::string::npos) return AvReply("0", false, false, InvalidCodesText);
    SignOnCheck check = CheckAccessVerify(store, std::string_view(*codes).substr(0, separator),
                                          std::string_view(*codes).substr(separator + 1), now);
    std::fill(codes->begin(), codes->end(), '\0');
    switch (check.Result) {
        case CodeCheck::Invalid: return AvReply("0", false, false, InvalidCodesText);
        case CodeCheck::Disabled: return AvReply("0", true, false, DisabledText);
        case CodeCheck::VerifyExpired:
            // line 0 stays "0": a client that reads only line 0 must not take this as signed on
            session.PendingUser = std::to_string(check.User);
            return AvReply("0", false, true, ExpiredText);
        case CodeCheck::Accepted: break;
    }
    return AvReply(std::to_string(check.User), false, false, "",
                   SignOn(session, store, check.User, "", now));
}

Reply AvHelp(const Request&, Session&, Store&) { return Reply::Lines({VerifyCodeRulesText()}); }

std::vector<std::string> SplitCaret(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t mark = text.find('^', start);
        parts.push_back(text.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        if (mark == std::string::npos) return parts;
        start = mark + 1;
    }
}

// The literal is old, new and confirmation code, each scrambled, joined by "^". Line 0 "0" is
// success; otherwise line 1 is the reason. A user whose expired code is changed is signed on.
Reply Cvc(const Request& request, Session& session, Store& store, const Clock& clock) {
    const std::string& param = LiteralParam(request, 0);
    const std::string& who = session.SignedOn() ? session.User : session.PendingUser;
    if (who.empty()) return Reply::Lines({"1", NoSignOnText});
    std::vector<std::string> parts = SplitCaret(param);
    // the pad has no "^", so one typed in a code arrives as it is and adds a part
    if (parts.size() > 3) return Reply::Lines({"1", "A verify code may not contain \"^\"."});
    if (parts.size() < 3)
        throw ParamError("YKS CVC: the old, new and confirmation codes must be sent joined by \"^\".");
    std::vector<std::string> codes;
    for (const std::string& part : parts) {
        std::optional<std::string> code = Descramble(part);
        if (!code) throw ParamError("YKS CVC: the codes were not sent scrambled.");
        codes.push_back(std::move(*code));
    }
    std::int64_t user = std::stoll(who);
    std::optional<std::string> refusal = ChangeVerifyCode(store, user, codes[0], codes[1], codes[2]);
    for (std::string& code : codes) std::fill(code.begin(), code.end(), '\0');
    if (refusal) return Reply::Lines({"1", *refusal});
    if (!session.SignedOn()) SignOn(session, store, user, "", clock.Now());
    return Reply::Lines({"0"});
}

// 0 user, 1 name, 2 standard name, 3 division (station), 4 title, 5 service/section, 6 language,
// 7 time-out in seconds, 8 person identifier.
Reply GetUserInfo(const Request&, Session& session, Store& store) {
    std::optional<UserInfo> info = FindUserInfo(store, SessionUser(session));
    if (!info) return Reply::Error("YKS GET USER INFO: the signed-on user has no record.");
    return Reply::Lines({std::to_string(info->Ien), info->Name, info->StandardName, session.Division,
                         info->Title, info->ServiceSection, info->Language,
                         std::to_string(info->TimeoutSeconds), info->PersonId});
}

// Line 0 counts the divisions to choose from: none for a user with fewer than two, whose only
// division is set at sign-on. Then "ien^name^station^default" each.
Reply DivisionGet(const Request& request, Session& session, Store& store) {
    std::int64_t user = SessionUser(session);
    if (!request.Params.empty()) {
        const std::string& id = LiteralParam(request, 0);
        if (!id.empty()) {
            if (id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos)
                throw ParamError("YKS DIVISION GET: the user id must be a number.");
            user = std::stoll(id);
        }
    }
    std::vector<DivisionEntry> divisions = UserDivisions(store, user);
    if (divisions.size() < 2) return Reply::Lines({"0"});
    std::vector<std::string> lines = {std::to_string(divisions.size())};
    for (const DivisionEntry& division : divisions)
        lines.push_back(std::to_string(division.Ien) + "^" + division.Name + "^" + division.Station +
                        "^" + (division.IsDefault ? "1" : "0"));
    return Reply::Lines(lines);
}

Reply DivisionSet(const Request& request, Session& session, Store& store) {
    const std::string& station = LiteralParam(request, 0);
    if (!UserHasStation(store, SessionUser(session), station)) return Reply::Text("0");
    session.Division = station;
    return Reply::Text("1");
}

Millis TokenLifetime(Store& store) {
    std::string text = store.Setting("token lifetime", std::to_string(DefaultTokenSeconds));
    int seconds = DefaultTokenSeconds;
    if (!text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos)
        seconds = std::stoi(text);
    return static_cast<Millis>(seconds > 0 ? seconds : DefaultTokenSeconds) * 1000;
}

Reply GetToken(const Request&, Session& session, Store& store, const Clock& clock) {
    return Reply::Text(
        IssueToken(store, SessionUser(session), session.Division, clock.Now(), TokenLifetime(store)));
}

// A token for the shared user context, of the same single-use kind, and the domain name.
Reply GetCcowToken(const Request&, Session& session, Store& store, const Clock& clock) {
    return Reply::Lines(
        {IssueToken(store, SessionUser(session), session.Division, clock.Now(), TokenLifetime(store)),
         store.Setting("domain", "DEV.OSTREL.EXAMPLE")});
}

// The two parts of the pass code with which the sign-on joins the context manager.
Reply CcowVaultParam(const Request&, Session&, Store& store) {
    return Reply::Lines({store.Setting("context pass code 1", ""), store.Setting("context pass code 2", "")});
}

Reply ImHere(const Request&, Session&, Store&) { return Reply::Text("1"); }

// The literal is the context name scrambled. "1": the context is current; "0": no such context;
// a user without the right gets the error text the client looks for.
Reply CreateContext(const Request& request, Session& session, Store& store) {
    const std::string& scrambled = LiteralParam(request, 0);
    // whatever happens next, a failed switch leaves no context, as the client then believes
    session.Context.clear();
    std::optional<std::string> name = Descramble(scrambled);
    if (!name) return Reply::Error("JQW CREATE CONTEXT: the context name was not sent scrambled.");
    if (name->empty()) return Reply::Text("1");
    if (!store.QueryValue("SELECT 1 FROM app_context WHERE name = ?1", {*name}))
        return Reply::Text("0");
    if (!store.QueryValue("SELECT 1 FROM user_context WHERE user_ien = ?1 AND context = ?2",
                          {session.User, *name}))
        return Reply::Error("The user does not have access to option \"" + *name + "\".");
    session.Context = *name;
    return Reply::Text("1");
}

// First line: the host's time-out in seconds, from which the client paces its keep-alive.
Reply GetBrokerInfo(const Request&, Session&, Store& store) {
    return Reply::Text(store.Setting("broker timeout", "180"));
}

// The user's principal name on the smart card, empty until the card is set up for him.
Reply PkiUpn(const Request&, Session& session, Store& store) {
    return Reply::Text(store.Setting("upn " + session.User, ""));
}

}  // namespace

void RegisterBrokerProcedures(RpcTable& table, const HostOptions& options) {
    auto clock = std::make_shared<Clock>(options.Clock);
    auto withClock = [clock](Reply (*handler)(const Request&, Session&, Store&, const Clock&)) {
        return [clock, handler](const Request& request, Session& session, Store& store) {
            return handler(request, session, store, *clock);
        };
    };
    const std::vector<int> codes = {0};   // the log shows these only as a placeholder

    table.Register({.Name = "YKS SIGNON SETUP",
                    .Run = [clock, options](const Request& request, Session& session, Store& store) {
                        return SignonSetup(request, session, store, options, *clock);
                    },
                    .BeforeSignOn = true,
                    .SecretParams = codes});
    table.Register({.Name = "YKS INTRO MSG", .Run = IntroMsg, .BeforeSignOn = true});
    table.Register({.Name = "YKS AV CODE", .Run = withClock(AvCode), .BeforeSignOn = true,
                    .SecretParams = codes});
    table.Register({.Name = "YKS AV HELP", .Run = AvHelp, .BeforeSignOn = true});
    table.Register({.Name = "YKS CVC", .Run = withClock(Cvc), .BeforeSignOn = true,
                    .SecretParams = codes});
    table.Register({.Name = "YKS GET USER INFO", .Run = GetUserInfo});
    table.Register({.Name = "YKS DIVISION GET", .Run = DivisionGet});
    table.Register({.Name = "YKS DIVISION SET", .Run = DivisionSet});
    table.Register({.Name = "YKS GET TOKEN", .Run = withClock(GetToken)});
    table.Register({.Name = "YKS GET CCOW TOKEN", .Run = withClock(GetCcowToken)});
    table.Register({.Name = "YKS CCOW VAULT PARAM", .Run = CcowVaultParam});
    table.Register({.Name = "JQW IM HERE", .Run = ImHere, .BeforeSignOn = true});
    table.Register({.Name = "JQW CREATE CONTEXT", .Run = CreateContext});
    table.Register({.Name = "JQW GET BROKER INFO", .Run = GetBrokerInfo});
    table.Register({.Name = "YKS PKI GET UPN", .Run = PkiUpn});
}

}  // namespace devserver
