// The parameters of a remote procedure call (literal, reference and list values, in order) and
// the broker component that carries calls to the host: connection, sign-on, contexts, keep-alive.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/context/ContextManager.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// On the wire the first six are the type digits 0 to 5; undefined is never sent.
enum class TParamType { literal, reference, list, global, empty, stream, undefined };

// The subscript-to-value map of a list parameter, in insertion order unless Sorted. Subscripts
// are told apart by case, as the server's are.
class TMult : public rtl::TComponent {
public:
    explicit TMult(rtl::TComponent* AOwner);
    ~TMult() override;

    // Raises rtl::Exception "<name>[<subscript>]" CR LF "is undefined" when the subscript is new.
    const std::string& Value(const std::string& Subscript) const;
    // Appends a new subscript, or replaces the value of a known one.
    void SetValue(const std::string& Subscript, const std::string& Value);

    int Count() const { return FMultiple->Count(); }
    std::string First() const;
    std::string Last() const;
    // Empty text outside 0..Count-1.
    std::string Subscript(int Index) const;
    // The value at Index, for walking the map in order.
    const std::string& ValueAt(int Index) const;
    // The index of a subscript, or -1.
    int Position(const std::string& Subscript) const;
    // The next subscript in list order for Direction > 0, the previous for Direction < 0; empty
    // at either end or for an unknown subscript. An empty start gives First (> 0) or Last.
    std::string Order(const std::string& StartSubscript, int Direction) const;

    // From another TMult, pair by pair; from a text list (rtl::TStrings), line i becomes the
    // value of subscript i in decimal, counting from 0.
    void Assign(const rtl::TPersistent* Source) override;
    void ClearAll();

    bool Sorted() const { return FMultiple->Sorted(); }
    void SetSorted(bool Value);

private:
    std::string UndefinedText(const std::string& Subscript) const;
    void Reindex();

    // The subscripts, each carrying its value in an attached text object the list owns.
    std::unique_ptr<rtl::TStringList> FMultiple;
    // Where each subscript is while the list is not sorted (a sorted list is searched instead).
    std::unordered_map<std::string, int> FIndex;
};

// One parameter: its type, its value and, for a list, its subscripts.
class TParamRecord : public rtl::TComponent {
public:
    explicit TParamRecord(rtl::TComponent* AOwner);

    TParamType PType() const { return FPType; }
    void SetPType(TParamType Value) { FPType = Value; }
    const std::string& Value() const { return FValue; }
    void SetValue(const std::string& Value) { FValue = Value; }
    TMult& Mult() const { return *FMult; }

private:
    TParamType FPType = TParamType::undefined;
    std::string FValue;
    TMult* FMult;  // owned through the component tree, named "Mult"
};

// The ordered parameters of the next call, indexed from 0; owned by the broker.
class TParams : public rtl::TComponent {
public:
    explicit TParams(rtl::TComponent* AOwner);

    // Reading past the end grows the list; an empty slot gets a new undefined record.
    TParamRecord& operator[](int Index) { return *ParamArr(Index); }
    TParamRecord* ParamArr(int Index);
    // Grows the list likewise; Record is stored (and owned from then on) only when the slot is
    // empty.
    void SetParamArr(int Index, TParamRecord* Record);
    // The record in a slot without filling it: nullptr for an empty slot or beyond the end.
    const TParamRecord* Peek(int Index) const;
    // The slot of a record, or -1.
    int IndexOf(const TParamRecord* Record) const;

    int Count() const { return static_cast<int>(FSlots.size()); }
    // Frees every record with its Mult.
    void Clear();
    // Clears, then copies value, type and Mult of every record of a TParams, index by index.
    void Assign(const rtl::TPersistent* Source) override;

    ~TParams() override;

private:
    void Grow(int Index);

    std::vector<TParamRecord*> FSlots;  // nullptr is an empty slot; records are owned children
};

// ---- The broker component

class TJQWWinsock;
class TRPCBroker;
class TOstrelLogin;

enum TShowErrorMsgs { semRaise, semQuiet };
enum TLoginMode { lmAVCodes, lmAppHandle, lmNTToken };
enum TSecure { secureNone, secureAttachmate, securePlink };

using TOnLoginFailure = std::function<void(TOstrelLogin* Sender)>;
using TOnRPCBFailure = std::function<void(TRPCBroker* RPCBroker)>;
using TOnPulseError = std::function<void(TRPCBroker* RPCBroker, const std::string& ErrorText)>;

// Overwrites a text's characters before emptying it, so that a code does not linger in memory.
void WipeText(std::string& Text);
// The code scrambled for sending (Encrypt); the plain code is wiped.
std::string ScrambleAndWipe(std::string& Code);

// How a broker signs on without the sign-on window, and what the sign-on found out.
class TOstrelLogin : public rtl::TPersistent {
public:
    std::string LogInHandle;  // hand-off token for lmAppHandle
    const std::string& NTToken() const { return FNTToken; }
    void SetNTToken(const std::string&) {}  // a platform logon token never signs on
    std::string AccessCode;
    std::string VerifyCode;
    std::string Division;     // station number sent for a multi-division user
    TLoginMode Mode = lmAVCodes;
    rtl::TStringList DivLst;  // the division lines of a multi-division user
    TOnLoginFailure OnFailedLogin;
    bool MultiDivision = false;
    std::string RUR;
    std::string ErrorText;    // why the last sign-on failed
    bool PromptDiv = false;   // let the user choose the division in the division window
    bool IsProductionAccount = false;
    std::string DomainName;

    // Calls OnFailedLogin, or raises broker error 20004 when none is set.
    void FailedLogin(TOstrelLogin* Sender);
    void Assign(const rtl::TPersistent* Source) override;
    // Wipes the access and verify codes.
    void WipeCodes();

private:
    std::string FNTToken;
};

// The signed-on user, as "YKS GET USER INFO" describes it.
class TOstrelUser : public rtl::TObject {
public:
    std::string RUR;
    std::string Name;
    std::string StandardName;
    std::string Division;
    bool VerifyCodeChngd = false;
    std::string Title;
    std::string ServiceSection;
    std::string Language;
    std::string DTime;  // the user's time-out in seconds
    std::string Qpid;   // person identifier, "" when the host gives none

    void Assign(const TOstrelUser& Source);
};

// The keep-alive timer. Brokers get one that ticks on the user-interface layer's timer, unless
// another factory is put in place; tests may also tick it by hand.
class TBrokerTimer {
public:
    virtual ~TBrokerTimer() = default;

    int Interval() const { return FInterval; }
    virtual void SetInterval(int Milliseconds) { FInterval = Milliseconds; }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value) { FEnabled = Value; }
    // One tick: runs OnTimer while enabled.
    void Tick();

    rtl::TNotifyEvent OnTimer;

private:
    int FInterval = 1000;
    bool FEnabled = false;
};

using TBrokerTimerFactory = std::function<std::unique_ptr<TBrokerTimer>()>;
// Puts a factory in place for brokers made from then on; an empty one puts the layer's timer
// back.
void SetBrokerTimerFactory(TBrokerTimerFactory Factory);

// The SSH tunnel a connect may go through. Start is given the broker and answers whether a
// tunnel now runs, with the local address and port to connect to; Stop ends it. They start as the
// OpenSSH tunnel; set empty ones, and a broker told to use a tunnel refuses to connect rather than
// send its codes unprotected.
struct TSecureConnectionHooks {
    std::function<bool(TRPCBroker& Broker, std::string& Address, int& Port)> Start;
    std::function<void(TRPCBroker& Broker)> Stop;
};
void SetSecureConnectionHooks(TSecureConnectionHooks Hooks);

// The default keep-alive interval: 45 percent of a server time-out of 180 seconds.
inline constexpr int DefaultPulseInterval = 81000;
inline constexpr const char* BrokerVersionText = "JQW*1.1*50";

class TRPCBroker : public rtl::TComponent {
public:
    explicit TRPCBroker(rtl::TComponent* AOwner);
    ~TRPCBroker() override;

    // ---- Where to connect
    const std::string& Server() const { return FServer; }
    // Disconnects first when connected.
    virtual void SetServer(const std::string& Value);
    int ListenerPort() const { return FListenerPort; }
    void SetListenerPort(int Value);
    bool DebugMode() const { return FDebugMode; }
    void SetDebugMode(bool Value) { FDebugMode = Value; }
    bool IsBackwardCompatibleConnection() const { return FIsBackwardCompatibleConnection; }
    void SetIsBackwardCompatibleConnection(bool Value) { FIsBackwardCompatibleConnection = Value; }
    bool OldConnectionOnly() const { return FOldConnectionOnly; }
    void SetOldConnectionOnly(bool Value) { FOldConnectionOnly = Value; }
    bool IsNewStyleConnection() const { return FIsNewStyleConnection; }

    // ---- The next call and the last one's results
    bool ClearParameters() const { return FClearParameters; }
    virtual void SetClearParameters(bool Value);
    bool ClearResults() const { return FClearResults; }
    virtual void SetClearResults(bool Value);
    const std::string& RemoteProcedure() const { return FRemoteProcedure; }
    void SetRemoteProcedure(const std::string& Value) { FRemoteProcedure = Value; }
    const std::string& RpcVersion() const { return FRpcVersion; }
    void SetRpcVersion(const std::string& Value) { FRpcVersion = Value; }
    TParams& Param() { return *FParams; }
    rtl::TStringList& Results() { return *FResults; }
    const rtl::TStringList& Results() const { return *FResults; }
    virtual void SetResults(const rtl::TStrings& Value);
    int RPCTimeLimit() const { return FRPCTimeLimit; }
    // Values below 30 seconds are raised to 30.
    virtual void SetRPCTimeLimit(int Value);
    const std::string& OnCallResultStr() const { return FOnCallResultStr; }

    // ---- Connection state
    bool Connected() const { return FConnected; }
    virtual void SetConnected(bool Value);
    const std::string& CurrentContext() const { return FCurrentContext; }
    int Socket() const { return FSocket; }  // -1 when there is none
    std::string BrokerVersion() const { return BrokerVersionText; }
    TShowErrorMsgs ShowErrorMsgs() const { return FShowErrorMsgs; }
    void SetShowErrorMsgs(TShowErrorMsgs Value) { FShowErrorMsgs = Value; }
    const std::string& RPCBError() const { return FRPCBError; }
    void SetRPCBError(const std::string& Value) { FRPCBError = Value; }

    // ---- Sign-on
    bool KernelLogIn() const { return FKernelLogIn; }
    virtual void SetKernelLogIn(bool Value) { FKernelLogIn = Value; }
    TOstrelLogin& LogIn() { return FLogIn; }
    TOstrelUser& User() { return FUser; }
    virtual void SetUser(const TOstrelUser& Value) { FUser.Assign(Value); }
    // Access code, ";", verify code: signs on without the window; wiped once used.
    const std::string& AccessVerifyCodes() const { return FAccessVerifyCodes; }
    void SetAccessVerifyCodes(const std::string& Value) { FAccessVerifyCodes = Value; }
    void WipeAccessVerifyCodes() { WipeText(FAccessVerifyCodes); }
    const std::string& SecurityPhrase() const { return FSecurityPhrase; }
    void SetSecurityPhrase(const std::string& Value) { FSecurityPhrase = Value; }

    // ---- SSH tunnel settings
    TSecure UseSecureConnection() const { return FUseSecureConnection; }
    void SetUseSecureConnection(TSecure Value) { FUseSecureConnection = Value; }
    const std::string& SSHport() const { return FSSHport; }
    void SetSSHport(const std::string& Value) { FSSHport = Value; }
    const std::string& SSHUser() const { return FSSHUser; }
    void SetSSHUser(const std::string& Value) { FSSHUser = Value; }
    const std::string& SSHpw() const { return FSSHpw; }
    void SetSSHpw(const std::string& Value) { FSSHpw = Value; }
    bool SSHHide() const { return FSSHHide; }
    void SetSSHHide(bool Value) { FSSHHide = Value; }

    // ---- Shared user context
    rtl::IContextManager* Contextor() const { return FContextor; }
    void SetContextor(rtl::IContextManager* Value) { FContextor = Value; }
    const std::string& CCOWLogonIDName() const { return FCCOWLogonIDName; }
    void SetCCOWLogonIDName(const std::string& Value) { FCCOWLogonIDName = Value; }
    const std::string& CCOWLogonIDValue() const { return FCCOWLogonIDValue; }
    void SetCCOWLogonIDValue(const std::string& Value) { FCCOWLogonIDValue = Value; }
    const std::string& CCOWLogonName() const { return FCCOWLogonName; }
    void SetCCOWLogonName(const std::string& Value) { FCCOWLogonName = Value; }
    const std::string& CCOWLogonNameValue() const { return FCCOWLogonNameValue; }
    void SetCCOWLogonNameValue(const std::string& Value) { FCCOWLogonNameValue = Value; }
    const std::string& CCOWLogonQpid() const { return FCCOWLogonQpid; }
    void SetCCOWLogonQpid(const std::string& Value) { FCCOWLogonQpid = Value; }
    const std::string& CCOWLogonQpidValue() const { return FCCOWLogonQpidValue; }
    void SetCCOWLogonQpidValue(const std::string& Value) { FCCOWLogonQpidValue = Value; }

    // Reads the user items of the shared context; answers the sign-on token found there.
    std::string GetCCOWtoken(rtl::IContextManager* AContextor);
    // "YKS GET CCOW TOKEN" and "YKS CCOW VAULT PARAM"; "" when either fails.
    std::string GetCCOWHandle(TRPCBroker& ConnectedBroker);
    // Puts the user into the shared context as one accepted change and remembers the items.
    void CCOWsetUser(const std::string& Uname, const std::string& Token,
                     rtl::IContextManager* AContextor, const std::string& Qpid,
                     const std::string& Domain);
    // The user came from, or was published to, the shared context.
    bool WasUserDefined() const { return FWasUserDefined; }
    bool IsUserCleared();
    bool IsUserContextPending(const rtl::TContextItemCollection& aContextItemCollection);

    // ---- Calls
    // Clears Results when ClearResults, then appends the reply's lines.
    virtual void Call();
    // The reply split into lines at CR LF, CR or LF.
    virtual void lstCall(rtl::TStrings& OutputBuffer);
    virtual std::string strCall();
    // The call itself: connects first when needed; failures follow ShowErrorMsgs.
    virtual std::string pchCall();
    // Makes an application context current on the host; false when the user may not use it.
    virtual bool CreateContext(const std::string& strContext);

    // ---- Keep-alive
    virtual void DoPulseOnTimer(rtl::TObject* Sender);
    TBrokerTimer& PulseTimer() { return *FPulseTimer; }

    TJQWWinsock& JQWWinsock() { return *FJQWWinsock; }

    rtl::TNotifyEvent OnRPCCall;      // after every call; OnCallResultStr holds the reply
    TOnRPCBFailure OnRPCBFailure;     // instead of raising a call or connect failure
    TOnPulseError OnPulseError;       // instead of raising a failed keep-alive

protected:
    // The thread broker puts its own socket layer in place.
    void SetSocketLayer(std::unique_ptr<TJQWWinsock> Layer);

private:
    void Connect();
    void Disconnect();
    // Gives up the socket after a failed connect: unregisters, closes it when no other broker
    // holds it, ends a tunnel.
    void ReleaseSocket();
    void StartPulse();
    void StopPulse();
    // Text of a failure with the sign-on's reason appended.
    std::string FailureText(const std::string& Message) const;

    std::string FServer;
    int FListenerPort = 9200;
    bool FClearParameters = true;
    bool FClearResults = true;
    bool FConnected = false;
    bool FConnecting = false;
    bool FDebugMode = false;
    std::string FRemoteProcedure;
    std::string FRpcVersion = "0";
    TParams* FParams;              // owned as a child component
    std::unique_ptr<rtl::TStringList> FResults;
    int FRPCTimeLimit = 30;
    bool FKernelLogIn = true;
    TOstrelLogin FLogIn;
    TOstrelUser FUser;
    std::string FAccessVerifyCodes;
    std::string FSecurityPhrase;
    TShowErrorMsgs FShowErrorMsgs = semRaise;
    std::string FRPCBError;
    std::string FCurrentContext;
    int FSocket = -1;
    bool FIsBackwardCompatibleConnection = true;
    bool FOldConnectionOnly = false;
    bool FIsNewStyleConnection = true;
    TSecure FUseSecureConnection = secureNone;
    std::string FSSHport, FSSHUser, FSSHpw;
    bool FSSHHide = false;
    bool FTunnelRunning = false;
    rtl::IContextManager* FContextor = nullptr;  // not owned
    std::string FCCOWLogonIDName, FCCOWLogonIDValue, FCCOWLogonName, FCCOWLogonNameValue,
        FCCOWLogonQpid, FCCOWLogonQpidValue;
    bool FWasUserDefined = false;
    std::string FOnCallResultStr;
    std::string FLastServer;
    int FLastPort = 0;
    bool FRegistered = false;      // in the shared-connection lists
    std::unique_ptr<TBrokerTimer> FPulseTimer;
    std::unique_ptr<TJQWWinsock> FJQWWinsock;
};

// A broker for use off the main thread's screen: its socket layer never touches the cursor.
class TRPCThreadBroker : public TRPCBroker {
public:
    explicit TRPCThreadBroker(rtl::TComponent* AOwner);
};

// How many connected brokers hold a socket, and how many are connected to "server:port".
int BrokersOnSocket(int Socket);
int BrokersOnServer(const std::string& ServerAndPort);

// Process-wide sign-on state received from the host: the shared-context token with its domain,
// and the two parts of the context manager's pass code.
extern std::string CCOWToken;
extern std::string Domain;
extern std::string PassCode1;
extern std::string PassCode2;

// A call with literal parameters whose reply lines go into Lines, leaving the broker's Results
// as they were (the sign-on units use it, whatever ClearResults says).
void CallLiterals(TRPCBroker& Broker, const std::string& Name,
                  const std::vector<std::string>& Literals, rtl::TStrings& Lines);
// Line Index of a reply, "" past its end.
std::string LineOf(const rtl::TStrings& Lines, int Index);
// A user's internal entry number as the host sends it on sign-on: digits, the first from 1 to 9.
bool IsValidRUR(const std::string& Text);

// The whole sign-on of a new connection; raises broker error 20004 when no road signs on.
void AuthenticateUser(TRPCBroker& ConnectingBroker);
// The user's information, then the keep-alive interval from "JQW GET BROKER INFO".
void GetBrokerInfo(TRPCBroker& ConnectedBroker);
// A new hand-off token ("YKS GET TOKEN") with which another broker signs on silently.
std::string GetAppHandle(TRPCBroker& ConnectedBroker);
// Before a modal sign-on window: restores a minimised program and shows its main window.
bool ShowApplicationAndFocusOK();

}  // namespace zelt
