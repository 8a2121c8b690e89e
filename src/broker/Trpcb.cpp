// Parameter records, their list maps and the parameter list; the broker component with its
// connect, calls, contexts, keep-alive and shared connections.
#include "broker/Trpcb.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "broker/EBrokerError.h"
#include "broker/Hash.h"
#include "broker/Jqwut1.h"
#include "broker/Loginfrm.h"
#include "broker/MFunStr.h"
#include "broker/RpcSLogin.h"
#include "broker/SignonWindows.h"
#include "broker/SshTunnel.h"
#include "broker/Wsockc.h"
#include "platform/net/Winsock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// Frees a component that its owner holds, taking it off the owner's list first.
void FreeOwned(rtl::TComponent* component) {
    if (!component) return;
    if (component->Owner()) component->Owner()->RemoveComponent(component);
    std::unique_ptr<rtl::TComponent> release(component);
}

}  // namespace

// ---- TMult

namespace {

// The value a subscript carries in the list's object slot.
class TMultValue : public rtl::TObject {
public:
    explicit TMultValue(const std::string& text) : Text(text) {}
    std::string Text;
};

const std::string& TextOf(const rtl::TStringList& list, int index) {
    return static_cast<const TMultValue*>(list.Objects(index))->Text;
}

}  // namespace

TMult::TMult(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner), FMultiple(std::make_unique<rtl::TStringList>(true)) {
    FMultiple->SetCaseSensitive(true);
}

TMult::~TMult() = default;

std::string TMult::UndefinedText(const std::string& Subscript) const {
    std::string text =
        (Name().empty() ? "TMult_instance" : Name()) + "[" + Subscript + "]" + "\r\nis undefined";
    // A map of a broker's parameter says which broker and which parameter.
    auto* record = dynamic_cast<const TParamRecord*>(Owner());
    auto* params = record ? dynamic_cast<const TParams*>(record->Owner()) : nullptr;
    if (params && params->Owner()) {
        const std::string& broker = params->Owner()->Name();
        text = (broker.empty() ? "TRPCBroker_instance" : broker) + ".Param[" +
               std::to_string(params->IndexOf(record)) + "]." + text;
    }
    return text;
}

const std::string& TMult::Value(const std::string& Subscript) const {
    int at = Position(Subscript);
    if (at < 0) throw rtl::Exception(UndefinedText(Subscript));
    return TextOf(*FMultiple, at);
}

void TMult::SetValue(const std::string& Subscript, const std::string& Value) {
    int at = Position(Subscript);
    if (at >= 0) {
        static_cast<TMultValue*>(FMultiple->Objects(at))->Text = Value;
        return;
    }
    auto value = std::make_unique<TMultValue>(Value);
    int added = FMultiple->AddObject(Subscript, value.get());
    value.release();  // the list owns it now
    if (!FMultiple->Sorted()) FIndex.emplace(Subscript, added);
}

std::string TMult::First() const {
    return Subscript(0);
}

std::string TMult::Last() const {
    return Subscript(Count() - 1);
}

std::string TMult::Subscript(int Index) const {
    if (Index < 0 || Index >= Count()) return {};
    return FMultiple->Strings(Index);
}

const std::string& TMult::ValueAt(int Index) const {
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return TextOf(*FMultiple, Index);
}

int TMult::Position(const std::string& Subscript) const {
    if (FMultiple->Sorted()) {
        int at = -1;
        return FMultiple->Find(Subscript, at) ? at : -1;
    }
    auto found = FIndex.find(Subscript);
    return found == FIndex.end() ? -1 : found->second;
}

std::string TMult::Order(const std::string& StartSubscript, int Direction) const {
    if (StartSubscript.empty()) return Direction > 0 ? First() : Last();
    int at = Position(StartSubscript);
    if (at < 0) return {};
    return Subscript(Direction > 0 ? at + 1 : Direction < 0 ? at - 1 : at);
}

void TMult::Assign(const rtl::TPersistent* Source) {
    if (Source == this) return;
    if (auto* other = dynamic_cast<const TMult*>(Source)) {
        ClearAll();
        for (int i = 0; i < other->Count(); ++i) SetValue(other->Subscript(i), other->ValueAt(i));
        return;
    }
    if (auto* lines = dynamic_cast<const rtl::TStrings*>(Source)) {
        ClearAll();
        for (int i = 0; i < lines->Count(); ++i) SetValue(std::to_string(i), lines->Strings(i));
        return;
    }
    rtl::TComponent::Assign(Source);  // raises for kinds it cannot take
}

void TMult::ClearAll() {
    FMultiple->Clear();
    FIndex.clear();
}

void TMult::SetSorted(bool Value) {
    if (Value == Sorted()) return;
    FMultiple->SetSorted(Value);
    Reindex();
}

void TMult::Reindex() {
    FIndex.clear();
    if (FMultiple->Sorted()) return;
    for (int i = 0; i < Count(); ++i) FIndex.emplace(FMultiple->Strings(i), i);
}

// ---- TParamRecord

TParamRecord::TParamRecord(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
    FMult = rtl::Create<TMult>(this);
    FMult->SetName("Mult");
}

// ---- TParams

TParams::TParams(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TParams::~TParams() {
    Clear();
}

void TParams::Grow(int Index) {
    if (Index < 0)
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (static_cast<size_t>(Index) >= FSlots.size())
        FSlots.resize(static_cast<size_t>(Index) + 1, nullptr);
}

TParamRecord* TParams::ParamArr(int Index) {
    Grow(Index);
    TParamRecord*& slot = FSlots[static_cast<size_t>(Index)];
    if (!slot) slot = rtl::Create<TParamRecord>(this);
    return slot;
}

void TParams::SetParamArr(int Index, TParamRecord* Record) {
    Grow(Index);
    TParamRecord*& slot = FSlots[static_cast<size_t>(Index)];
    if (slot || !Record) return;
    InsertComponent(Record);
    slot = Record;
}

const TParamRecord* TParams::Peek(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return FSlots[static_cast<size_t>(Index)];
}

int TParams::IndexOf(const TParamRecord* Record) const {
    auto found = std::find(FSlots.begin(), FSlots.end(), Record);
    return found == FSlots.end() ? -1 : static_cast<int>(found - FSlots.begin());
}

void TParams::Clear() {
    std::vector<TParamRecord*> records;
    records.swap(FSlots);
    for (TParamRecord* record : records) FreeOwned(record);
}

void TParams::Assign(const rtl::TPersistent* Source) {
    auto* other = dynamic_cast<const TParams*>(Source);
    if (!other) {
        rtl::TComponent::Assign(Source);
        return;
    }
    if (other == this) return;
    Clear();
    for (int i = 0; i < other->Count(); ++i) {
        TParamRecord& record = (*this)[i];
        if (const TParamRecord* from = other->Peek(i)) {
            record.SetValue(from->Value());
            record.SetPType(from->PType());
            record.Mult().Assign(&from->Mult());
        }
    }
}

// ---- Secrets

void WipeText(std::string& Text) {
    if (!Text.empty()) {
        volatile char* bytes = Text.data();
        for (size_t i = 0; i < Text.size(); ++i) bytes[i] = 0;
    }
    Text.clear();
}

std::string ScrambleAndWipe(std::string& Code) {
    std::string scrambled = Encrypt(Code);
    WipeText(Code);
    return scrambled;
}

// ---- TOstrelLogin, TOstrelUser

void TOstrelLogin::FailedLogin(TOstrelLogin* Sender) {
    if (OnFailedLogin) {
        OnFailedLogin(Sender);
        return;
    }
    throw MakeBrokerError("", BrokerErrSignOn);
}

void TOstrelLogin::Assign(const rtl::TPersistent* Source) {
    auto* other = dynamic_cast<const TOstrelLogin*>(Source);
    if (!other) {
        rtl::TPersistent::Assign(Source);
        return;
    }
    if (other == this) return;
    LogInHandle = other->LogInHandle;
    AccessCode = other->AccessCode;
    VerifyCode = other->VerifyCode;
    Division = other->Division;
    Mode = other->Mode;
    DivLst.Assign(&other->DivLst);
    OnFailedLogin = other->OnFailedLogin;
    MultiDivision = other->MultiDivision;
    RUR = other->RUR;
    ErrorText = other->ErrorText;
    PromptDiv = other->PromptDiv;
    IsProductionAccount = other->IsProductionAccount;
    DomainName = other->DomainName;
}

void TOstrelLogin::WipeCodes() {
    WipeText(AccessCode);
    WipeText(VerifyCode);
}

void TOstrelUser::Assign(const TOstrelUser& Source) {
    if (&Source == this) return;
    RUR = Source.RUR;
    Name = Source.Name;
    StandardName = Source.StandardName;
    Division = Source.Division;
    VerifyCodeChngd = Source.VerifyCodeChngd;
    Title = Source.Title;
    ServiceSection = Source.ServiceSection;
    Language = Source.Language;
    DTime = Source.DTime;
    Qpid = Source.Qpid;
}

// ---- Timer and tunnel seams

// The timer on the user-interface layer's timer (PulseTimer.cpp).
std::unique_ptr<TBrokerTimer> NewScreenTimer();

void TBrokerTimer::Tick() {
    if (FEnabled && OnTimer) OnTimer(nullptr);
}

namespace {

TBrokerTimerFactory& TimerFactory() {
    static TBrokerTimerFactory factory;
    return factory;
}

std::unique_ptr<TBrokerTimer> NewBrokerTimer() {
    if (TimerFactory()) return TimerFactory()();
    return NewScreenTimer();
}

// The OpenSSH tunnel, started from the broker's tunnel settings and the command line.
TSecureConnectionHooks SshTunnelHooks() {
    return {
        [](TRPCBroker& Broker, std::string& Address, int& Port) {
            TSecureSettings settings{Broker.UseSecureConnection(), Broker.SSHport(),
                                     Broker.SSHUser(), Broker.SSHpw(), Broker.SSHHide()};
            CheckSSH(settings);
            Broker.SetUseSecureConnection(settings.Kind);
            Broker.SetSSHport(settings.SSHport);
            Broker.SetSSHHide(settings.SSHHide);
            if (settings.Kind == secureNone) return false;
            TTunnelEnd end = StartSecureConnection(settings, Broker.Server(), Broker.ListenerPort());
            Broker.SetSSHUser(settings.SSHUser);
            Broker.SetSSHpw(settings.SSHpw);
            WipeText(settings.SSHpw);
            Address = end.Address;
            Port = end.Port;
            return true;
        },
        [](TRPCBroker&) { EndSecureConnection(); },
    };
}

TSecureConnectionHooks& TunnelHooks() {
    static TSecureConnectionHooks hooks = SshTunnelHooks();
    return hooks;
}

// The owner form's caption says while the connection runs through the tunnel.
void MarkOwnerCaption(TRPCBroker& Broker, bool Secure) {
    auto* form = dynamic_cast<ui::TCustomForm*>(Broker.Owner());
    if (!form) return;
    form->SetCaption(Secure ? SecureCaption(form->Caption()) : PlainCaption(form->Caption()));
}

}  // namespace

void SetBrokerTimerFactory(TBrokerTimerFactory Factory) { TimerFactory() = std::move(Factory); }

void SetSecureConnectionHooks(TSecureConnectionHooks Hooks) { TunnelHooks() = std::move(Hooks); }

// ---- Shared connections

namespace {

// Every connected broker, by "server:port" and by socket handle; each list exists only while it
// holds a broker.
struct TBrokerConnections {
    std::mutex Lock;
    std::unique_ptr<std::multimap<std::string, TRPCBroker*>> ByServer;
    std::unique_ptr<std::multimap<int, TRPCBroker*>> BySocket;
};

TBrokerConnections& Connections() {
    static TBrokerConnections connections;
    return connections;
}

std::string ServerKey(const std::string& Server, int Port) {
    return Server + ":" + std::to_string(Port);
}

void StoreConnection(TRPCBroker* Broker, const std::string& Key, int Socket) {
    TBrokerConnections& all = Connections();
    std::lock_guard lock(all.Lock);
    try {
        if (!all.ByServer) all.ByServer = std::make_unique<std::multimap<std::string, TRPCBroker*>>();
        if (!all.BySocket) all.BySocket = std::make_unique<std::multimap<int, TRPCBroker*>>();
        all.ByServer->emplace(Key, Broker);
        all.BySocket->emplace(Socket, Broker);
    } catch (const std::bad_alloc&) {
        throw MakeBrokerError("store connection", BrokerErrConnectionList);
    }
}

template <typename TKey>
void EraseBroker(std::unique_ptr<std::multimap<TKey, TRPCBroker*>>& list, TRPCBroker* Broker) {
    if (!list) return;
    for (auto it = list->begin(); it != list->end();) {
        if (it->second == Broker)
            it = list->erase(it);
        else
            ++it;
    }
    if (list->empty()) list.reset();
}

// Answers how many other brokers still hold the socket.
int RemoveConnection(TRPCBroker* Broker, int Socket) {
    TBrokerConnections& all = Connections();
    std::lock_guard lock(all.Lock);
    EraseBroker(all.ByServer, Broker);
    EraseBroker(all.BySocket, Broker);
    return all.BySocket ? static_cast<int>(all.BySocket->count(Socket)) : 0;
}

bool IsNetworkFailure(const EBrokerError& Error) {
    return (Error.Code() >= rtl::WSAENETDOWN && Error.Code() <= rtl::WSAESHUTDOWN) ||
           Error.Action() == "connection lost";
}

}  // namespace

int BrokersOnSocket(int Socket) {
    TBrokerConnections& all = Connections();
    std::lock_guard lock(all.Lock);
    return all.BySocket ? static_cast<int>(all.BySocket->count(Socket)) : 0;
}

int BrokersOnServer(const std::string& ServerAndPort) {
    TBrokerConnections& all = Connections();
    std::lock_guard lock(all.Lock);
    return all.ByServer ? static_cast<int>(all.ByServer->count(ServerAndPort)) : 0;
}

// ---- TRPCBroker

std::string CCOWToken;
std::string Domain;
std::string PassCode1;
std::string PassCode2;

namespace {

const char* const DebugInstructions =
    "Control of debugging has been moved from the client to the server. To start a Debug "
    "session, do the following:\r\n\r\n"
    "1. On the server, set initial breakpoints where desired.\r\n"
    "2. DO DEBUG^JQWTCPM.\r\n"
    "3. Enter a unique Listener port number (i.e., a port number not in general use).\r\n"
    "4. Connect the client application using the port number entered in Step #3.";

const char* const TokenItem = "user.id.logon.ostreltoken";
const char* const LogonItem = "user.id.logon.ostrellogon";
const char* const NameItem = "user.id.logon.ostrelname";
const char* const QpidItem = "user.id.logon.qpid";
const char* const CoNameItem = "user.co.name";

}  // namespace

TRPCBroker::TRPCBroker(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner),
      FResults(std::make_unique<rtl::TStringList>()),
      FPulseTimer(NewBrokerTimer()),
      FJQWWinsock(std::make_unique<TJQWWinsock>()) {
    FParams = rtl::Create<TParams>(this);
    // Defaults come from the user's settings and are written back when missing.
    const rtl::HKEY user = rtl::HKEY_CURRENT_USER;
    FClearParameters = ReadRegDataDefault(user, BrokerRegistryKey, "ClearParameters", "1") == "1";
    FClearResults = ReadRegDataDefault(user, BrokerRegistryKey, "ClearResults", "1") == "1";
    FServer = ReadRegDataDefault(user, BrokerRegistryKey, "Server", "BROKERSERVER");
    FListenerPort = rtl::StrToIntDef(
        ReadRegDataDefault(user, BrokerRegistryKey, "ListenerPort", "9200"), 9200);
    FPulseTimer->SetInterval(DefaultPulseInterval);
    FPulseTimer->SetEnabled(false);
    FPulseTimer->OnTimer = [this](rtl::TObject* Sender) { DoPulseOnTimer(Sender); };
}

TRPCBroker::~TRPCBroker() {
    if (FConnected) {
        try {
            SetConnected(false);
        } catch (const rtl::Exception&) {
            // the connection goes with the broker either way
        }
    }
    FPulseTimer->OnTimer = nullptr;
    FLogIn.WipeCodes();
    WipeText(FAccessVerifyCodes);
    WipeText(FSSHpw);
}

void TRPCBroker::SetSocketLayer(std::unique_ptr<TJQWWinsock> Layer) {
    FJQWWinsock = std::move(Layer);
}

void TRPCBroker::SetServer(const std::string& Value) {
    if (Value == FServer) return;
    if (FConnected) SetConnected(false);
    FServer = Value;
}

void TRPCBroker::SetListenerPort(int Value) {
    if (Value == FListenerPort) return;
    if (FConnected) SetConnected(false);
    FListenerPort = Value;
}

void TRPCBroker::SetClearParameters(bool Value) {
    if (Value) FParams->Clear();
    FClearParameters = Value;
}

void TRPCBroker::SetClearResults(bool Value) {
    if (Value) FResults->Clear();
    FClearResults = Value;
}

void TRPCBroker::SetResults(const rtl::TStrings& Value) { FResults->Assign(&Value); }

void TRPCBroker::SetRPCTimeLimit(int Value) { FRPCTimeLimit = Value < 30 ? 30 : Value; }

void TRPCBroker::StartPulse() { FPulseTimer->SetEnabled(true); }

void TRPCBroker::StopPulse() { FPulseTimer->SetEnabled(false); }

std::string TRPCBroker::FailureText(const std::string& Message) const {
    if (FLogIn.ErrorText.empty()) return Message;
    return Message + "\n" + FLogIn.ErrorText;
}

void TRPCBroker::SetConnected(bool Value) {
    if (Value) {
        if (FConnected || FConnecting || (ComponentState() & rtl::csLoading)) return;
        Connect();
    } else {
        if (!FConnected) return;
        Disconnect();
    }
}

void TRPCBroker::Connect() {
    FConnecting = true;
    FRPCBError.clear();
    FLogIn.ErrorText.clear();
    if (FLastServer != FServer || FLastPort != FListenerPort) {
        // tunnel settings belong to the server they were given for
        FSSHport.clear();
        FSSHUser.clear();
        WipeText(FSSHpw);
    }
    FLastServer = FServer;
    FLastPort = FListenerPort;
    try {
        if (FSocket != rtl::NoSocket) {
            // an auxiliary broker on a connection another broker opened
            StoreConnection(this, ServerKey(FServer, FListenerPort), FSocket);
            FRegistered = true;
            StartPulse();
        } else {
            // The client agent program is a debugging aid of another platform: none is started.
            if (FDebugMode && !FOldConnectionOnly) ShowBrokerMessage(DebugInstructions);
            std::string address = FServer;
            int port = FListenerPort;
            if (TunnelHooks().Start) {
                FTunnelRunning = TunnelHooks().Start(*this, address, port);
            } else if (FUseSecureConnection != secureNone) {
                throw EBrokerError("This program has no SSH tunnel; the connection was not made.",
                                   "SSH tunnel", 0);
            }
            FJQWWinsock->FIsBackwardsCompatible = FIsBackwardCompatibleConnection;
            FJQWWinsock->FOldConnectionOnly = FOldConnectionOnly;
            if (!FJQWWinsock->OnDebugInstructions)
                FJQWWinsock->OnDebugInstructions = [](const std::string& text) {
                    ShowBrokerMessage(text);
                };
            FSocket = FJQWWinsock->NetworkConnect(FDebugMode, address, FRPCTimeLimit, port);
            FIsNewStyleConnection = FJQWWinsock->IsNewStyle;
            // The host refused the connect exchange: nothing to sign on over.
            if (!FJQWWinsock->IsConnected) throw MakeBrokerError("connect", rtl::WSAECONNREFUSED);
            AuthenticateUser(*this);
            StoreConnection(this, ServerKey(FServer, FListenerPort), FSocket);
            FRegistered = true;
            if (FContextor && CCOWToken.empty()) {
                std::string token = GetCCOWHandle(*this);
                if (!token.empty()) {
                    try {
                        std::unique_ptr<rtl::IContextManager> publisher = rtl::NewContextManager();
                        publisher->Run("BrokerLoginModule#", PassCode1 + PassCode2, true, "*");
                        CCOWsetUser(FUser.Name, token, publisher.get(), FUser.Qpid, Domain);
                    } catch (const rtl::Exception&) {
                        ShowBrokerMessage("Problem with Contextor.Run");
                    }
                }
            }
            StartPulse();
            CreateContext("");
        }
        FConnected = true;
        FConnecting = false;
        if (FTunnelRunning) MarkOwnerCaption(*this, true);
    } catch (const EBrokerError& error) {
        // Whatever failed, the broker ends closed and able to connect again.
        ReleaseSocket();
        FRPCBError = FailureText(error.Message());
        if (OnRPCBFailure) {
            OnRPCBFailure(this);
        } else if (FShowErrorMsgs == semRaise) {
            throw;
        }
    } catch (...) {
        ReleaseSocket();
        throw;
    }
}

void TRPCBroker::ReleaseSocket() {
    StopPulse();
    int others = 0;
    if (FRegistered) {
        others = RemoveConnection(this, FSocket);
        FRegistered = false;
    } else if (FSocket != rtl::NoSocket) {
        others = BrokersOnSocket(FSocket);
    }
    if (FSocket != rtl::NoSocket && others == 0) FJQWWinsock->NetworkDisconnect(FSocket);
    if (others == 0 && FTunnelRunning) {
        if (TunnelHooks().Stop) TunnelHooks().Stop(*this);
        FTunnelRunning = false;
        MarkOwnerCaption(*this, false);
    }
    FSocket = rtl::NoSocket;
    FConnected = false;
    FConnecting = false;
    FCurrentContext.clear();
}

void TRPCBroker::Disconnect() {
    FConnected = false;
    ReleaseSocket();
}

// ---- Calls

void TRPCBroker::Call() {
    if (FClearResults) {
        // the reply's lines go straight into Results, not through a list of their own
        FResults->Clear();
        lstCall(*FResults);
        return;
    }
    rtl::TStringList lines;
    lstCall(lines);
    FResults->AddStrings(&lines);
}

void TRPCBroker::lstCall(rtl::TStrings& OutputBuffer) { OutputBuffer.SetText(pchCall()); }

std::string TRPCBroker::strCall() { return pchCall(); }

std::string TRPCBroker::pchCall() {
    FRPCBError.clear();
    if (!FConnected) {
        SetConnected(true);
        // A quiet connect failure: RPCBError tells why, and nothing is sent.
        if (!FConnected && !FConnecting) return {};
    }
    bool pulseWasOn = FPulseTimer->Enabled();
    StopPulse();
    std::string reply;
    std::optional<EBrokerError> failure;
    try {
        std::string application, security;
        reply = FJQWWinsock->tCall(FSocket, FRemoteProcedure, FRPCTimeLimit, application, security,
                                   *FParams, FRpcVersion);
        if (!security.empty()) failure = EBrokerError(security, "Error Returned", 0);
    } catch (const EBrokerError& error) {
        failure = EBrokerError(error.Message(), error.Action(), error.Code(), error.Mnemonic());
        reply.clear();
        if (IsNetworkFailure(error)) {
            SetConnected(false);
            pulseWasOn = false;
        }
    }
    if (OnRPCCall) {
        FOnCallResultStr = reply;
        OnRPCCall(this);
    }
    if (FClearParameters) FParams->Clear();
    if (pulseWasOn) StartPulse();
    if (failure) {
        FRPCBError = FailureText(failure->Message());
        if (OnRPCBFailure) {
            OnRPCBFailure(this);
            return {};
        }
        if (FShowErrorMsgs == semRaise) throw *failure;
    }
    return reply;
}

bool TRPCBroker::CreateContext(const std::string& strContext) {
    if (!FConnected) SetConnected(true);
    // The auxiliary broker rides on this broker's socket; freeing it leaves the socket open.
    TRPCBroker* helper = rtl::Create<TRPCBroker>(this);
    std::unique_ptr<TRPCBroker> release(helper);
    RemoveComponent(helper);
    helper->SetTag(1234);
    helper->FSocket = FSocket;
    helper->FJQWWinsock->Prefix = FJQWWinsock->Prefix;
    helper->FJQWWinsock->IsNewStyle = FJQWWinsock->IsNewStyle;
    helper->FIsNewStyleConnection = FIsNewStyleConnection;
    helper->FShowErrorMsgs = FShowErrorMsgs;
    helper->FServer = FServer;
    helper->FListenerPort = FListenerPort;
    helper->FDebugMode = FDebugMode;
    bool result = false;
    try {
        helper->SetConnected(true);
        helper->SetRemoteProcedure("JQW CREATE CONTEXT");
        helper->Param()[0].SetPType(TParamType::literal);
        helper->Param()[0].SetValue(Encrypt(strContext));
        helper->Call();
        result = helper->Results().Count() > 0 && helper->Results()[0] == "1";
        if (result)
            FCurrentContext = strContext;
        else
            FCurrentContext.clear();
    } catch (const EBrokerError& error) {
        FCurrentContext.clear();
        if (!helper->RPCBError().empty()) FRPCBError = helper->RPCBError();
        // A lost connection is this broker's too: the next call connects again.
        if (IsNetworkFailure(error) && FConnected) SetConnected(false);
        if (error.Message().find("does not have access to option") != std::string::npos)
            return false;
        throw;
    }
    if (!helper->RPCBError().empty()) FRPCBError = helper->RPCBError();
    return result;
}

// ---- Keep-alive

void TRPCBroker::DoPulseOnTimer(rtl::TObject*) {
    auto savedParams = std::make_unique<TParams>(nullptr);
    savedParams->Assign(FParams);
    std::string savedProcedure = FRemoteProcedure;
    std::string savedVersion = FRpcVersion;
    bool savedClear = FClearParameters;
    try {
        // the call the program was building comes back before any pulse error is reported
        rtl::TScopeExit restore([&] {
            FParams->Assign(savedParams.get());
            FRemoteProcedure = savedProcedure;
            FRpcVersion = savedVersion;
            FClearParameters = savedClear;
        });
        FParams->Clear();
        FClearParameters = true;
        FRemoteProcedure = "JQW IM HERE";
        FRpcVersion = "1.106";
        strCall();
    } catch (const EBrokerError& error) {
        if (!OnPulseError) throw;
        OnPulseError(this, error.Message());
    }
}

// ---- Shared user context

std::string TRPCBroker::GetCCOWtoken(rtl::IContextManager* AContextor) {
    if (!AContextor) return {};
    rtl::TContextItemCollection items = AContextor->CurrentContext();
    std::string token = items.ValueOf(TokenItem);
    if (!token.empty()) FWasUserDefined = true;
    FCCOWLogonIDName = LogonItem;
    if (items.Present(LogonItem)) FCCOWLogonIDValue = items.ValueOf(LogonItem);
    FCCOWLogonName = NameItem;
    if (items.Present(NameItem)) FCCOWLogonNameValue = items.ValueOf(NameItem);
    FCCOWLogonQpid = QpidItem;
    if (items.Present(QpidItem)) FCCOWLogonQpidValue = items.ValueOf(QpidItem);
    return token;
}

std::string TRPCBroker::GetCCOWHandle(TRPCBroker& ConnectedBroker) {
    try {
        rtl::TStringList tokenLines, passLines;
        ConnectedBroker.SetRemoteProcedure("YKS GET CCOW TOKEN");
        ConnectedBroker.lstCall(tokenLines);
        ConnectedBroker.SetRemoteProcedure("YKS CCOW VAULT PARAM");
        ConnectedBroker.lstCall(passLines);
        std::string token = tokenLines.Count() > 0 ? tokenLines[0] : std::string();
        Domain = tokenLines.Count() > 1 ? tokenLines[1] : std::string();
        PassCode1 = passLines.Count() > 0 ? passLines[0] : std::string();
        PassCode2 = passLines.Count() > 1 ? passLines[1] : std::string();
        CCOWToken = token;
        return token;
    } catch (const rtl::Exception&) {
        return {};
    }
}

void TRPCBroker::CCOWsetUser(const std::string& Uname, const std::string& Token,
                             rtl::IContextManager* AContextor, const std::string& Qpid,
                             const std::string& DomainName) {
    if (!AContextor) return;
    rtl::TContextItemCollection items;
    items.SetValue(LogonItem, DomainName);
    items.SetValue(TokenItem, Token);
    items.SetValue(NameItem, Uname);
    items.SetValue(QpidItem, Qpid);
    items.SetValue(CoNameItem, Uname);
    AContextor->StartContextChange();
    AContextor->SetContext(items);
    AContextor->EndContextChange(true);
    FCCOWLogonIDName = LogonItem;
    FCCOWLogonIDValue = DomainName;
    FCCOWLogonName = NameItem;
    FCCOWLogonNameValue = Uname;
    FCCOWLogonQpid = QpidItem;
    FCCOWLogonQpidValue = Qpid;
    if (!Uname.empty()) FWasUserDefined = true;
}

bool TRPCBroker::IsUserCleared() {
    if (!FContextor) return false;
    rtl::TContextItemCollection items = FContextor->CurrentContext();
    if (items.ValueOf(LogonItem).empty()) return true;
    FWasUserDefined = true;
    return false;
}

bool TRPCBroker::IsUserContextPending(const rtl::TContextItemCollection& aContextItemCollection) {
    if (!FWasUserDefined) return false;
    auto differs = [&](const char* item, const std::string& remembered) {
        return aContextItemCollection.Present(item) &&
               aContextItemCollection.ValueOf(item) != remembered;
    };
    return differs(LogonItem, FCCOWLogonIDValue) || differs(NameItem, FCCOWLogonNameValue) ||
           differs(QpidItem, FCCOWLogonQpidValue) || differs(CoNameItem, FUser.Name);
}

// ---- Sign-on

void CallLiterals(TRPCBroker& Broker, const std::string& Name,
                  const std::vector<std::string>& Literals, rtl::TStrings& Lines) {
    Broker.SetRemoteProcedure(Name);
    Broker.Param().Clear();
    for (size_t i = 0; i < Literals.size(); ++i) {
        TParamRecord& record = Broker.Param()[static_cast<int>(i)];
        record.SetPType(TParamType::literal);
        record.SetValue(Literals[i]);
    }
    Broker.lstCall(Lines);
}

std::string LineOf(const rtl::TStrings& Lines, int Index) {
    return Index >= 0 && Index < Lines.Count() ? Lines[Index] : std::string();
}

bool IsValidRUR(const std::string& Text) {
    if (Text.empty() || Text[0] < '1' || Text[0] > '9') return false;
    return std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// What the sign-on changes on the broker for its own calls, put back when it ends. The login's
// settings are put back too, but not what the sign-on found out (RUR, divisions, the reason of
// a failure), and never the codes.
class TSavedSignonState {
public:
    explicit TSavedSignonState(TRPCBroker& Broker)
        : FBroker(Broker),
          FParams(std::make_unique<TParams>(nullptr)),
          FProcedure(Broker.RemoteProcedure()),
          FVersion(Broker.RpcVersion()),
          FClearParameters(Broker.ClearParameters()),
          FClearResults(Broker.ClearResults()),
          FKernelLogIn(Broker.KernelLogIn()) {
        FParams->Assign(&Broker.Param());
        FResults.Assign(&Broker.Results());
        const TOstrelLogin& logIn = Broker.LogIn();
        FLogInHandle = logIn.LogInHandle;
        FDivision = logIn.Division;
        FMode = logIn.Mode;
        FPromptDiv = logIn.PromptDiv;
        FOnFailedLogin = logIn.OnFailedLogin;
    }
    ~TSavedSignonState() {
        // ClearParameters and ClearResults are restored without their clearing side effect
        FBroker.Param().Assign(FParams.get());
        FBroker.SetResults(FResults);
        FBroker.SetRemoteProcedure(FProcedure);
        FBroker.SetRpcVersion(FVersion);
        if (!FClearParameters) FBroker.SetClearParameters(false);
        if (!FClearResults) FBroker.SetClearResults(false);
        FBroker.SetKernelLogIn(FKernelLogIn);
        TOstrelLogin& logIn = FBroker.LogIn();
        logIn.LogInHandle = FLogInHandle;
        logIn.Division = FDivision;
        logIn.Mode = FMode;
        logIn.PromptDiv = FPromptDiv;
        logIn.OnFailedLogin = FOnFailedLogin;
        logIn.WipeCodes();
        FBroker.WipeAccessVerifyCodes();
    }

private:
    TRPCBroker& FBroker;
    std::unique_ptr<TParams> FParams;
    rtl::TStringList FResults;
    std::string FProcedure, FVersion;
    bool FClearParameters, FClearResults, FKernelLogIn;
    std::string FLogInHandle, FDivision;
    TLoginMode FMode;
    bool FPromptDiv;
    TOnLoginFailure FOnFailedLogin;
};

}  // namespace

void AuthenticateUser(TRPCBroker& ConnectingBroker) {
    bool signedOn = false;
    {
        TSavedSignonState saved(ConnectingBroker);
        ConnectingBroker.SetClearParameters(true);
        ConnectingBroker.SetClearResults(true);
        TOstrelLogin& logIn = ConnectingBroker.LogIn();
        if (!ConnectingBroker.AccessVerifyCodes().empty()) {
            const std::string& codes = ConnectingBroker.AccessVerifyCodes();
            logIn.AccessCode = MFunStr::Piece(codes, ";", 1);
            logIn.VerifyCode = MFunStr::Piece(codes, ";", 2);
            logIn.Mode = lmAVCodes;
            ConnectingBroker.SetKernelLogIn(false);
        }
        if (ConnectingBroker.KernelLogIn() && ConnectingBroker.Contextor()) {
            std::string token = ConnectingBroker.GetCCOWtoken(ConnectingBroker.Contextor());
            if (!token.empty()) {
                ConnectingBroker.SetKernelLogIn(false);
                logIn.Mode = lmAppHandle;
                logIn.LogInHandle = token;
            }
        }
        if (!ConnectingBroker.KernelLogIn()) {
            if (SilentLogIn(ConnectingBroker)) {
                GetBrokerInfo(ConnectingBroker);
                signedOn = true;
            } else if (ConnectingBroker.Contextor()) {
                // the shared context did not sign on: the window does, and the context is left alone
                ConnectingBroker.SetKernelLogIn(true);
                logIn.Mode = lmAVCodes;
                ConnectingBroker.SetContextor(nullptr);
            }
        }
        if (!signedOn && ConnectingBroker.KernelLogIn())
            signedOn = InteractiveSignOn(ConnectingBroker);
    }
    // the connect closes the connection on this error
    if (!signedOn) throw MakeBrokerError("", BrokerErrSignOn);
}

void GetBrokerInfo(TRPCBroker& ConnectedBroker) {
    GetUserInfo(ConnectedBroker);
    try {
        rtl::TStringList lines;
        CallLiterals(ConnectedBroker, "JQW GET BROKER INFO", {}, lines);
        int64_t seconds = rtl::StrToInt64Def(rtl::Trim(LineOf(lines, 0)), 0);
        if (seconds > 14) {
            // 45 percent of the host's time-out, kept within what a timer can hold
            int64_t interval = seconds * 10 * 45;
            ConnectedBroker.PulseTimer().SetInterval(
                static_cast<int>(std::min<int64_t>(interval, INT_MAX)));
        }
    } catch (const rtl::Exception& error) {
        ShowBrokerMessage("A problem was encountered getting Broker information.  " +
                          error.Message());
    }
}

std::string GetAppHandle(TRPCBroker& ConnectedBroker) {
    rtl::TStringList lines;
    CallLiterals(ConnectedBroker, "YKS GET TOKEN", {}, lines);
    return LineOf(lines, 0);
}

// ---- TRPCThreadBroker

TRPCThreadBroker::TRPCThreadBroker(rtl::TComponent* AOwner) : TRPCBroker(AOwner) {
    SetSocketLayer(std::make_unique<TJQWThreadWinsock>());
}

}  // namespace zelt
