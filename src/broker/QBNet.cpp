// The call layer: the program's broker, parameters from argument lists, contexts, the call log.
#include "broker/QBNet.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <memory>

#include "broker/EBrokerError.h"
#include "broker/Wsockc.h"
#include "platform/net/Socket.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zelt {

// Borrowed pointer: uBroker owns the object, so nothing may delete through it or keep a copy past
// FinalizeCallLayer.
TRPCBroker* RPCBrokerV = nullptr;
std::string RPCLastCall = "No RPCs called";
ui::TCustomForm* AppStartedCursorForm = nullptr;

namespace {

std::unique_ptr<TRPCBroker> uBroker;  // what RPCBrokerV points at
// The first option AuthorizedOption gets accepted; it then stays until FinalizeCallLayer, and
// CallBroker returns to it before each call.
std::string uBaseContext;
// The context this unit last made current; empty before the first success and after a switch that
// could not be undone.
std::string uCurrentContext;
// One logged call: its heading lines (name, times, parameters) and its results.
struct TLoggedCall {
    std::unique_ptr<rtl::TStringList> Heading;
    // The results as one text, one line after the other: a long list is kept as one copy, not
    // as a second list of lines. Results with a line break inside a line are kept as lines.
    std::string ResultText;
    std::unique_ptr<rtl::TStringList> ResultLines;
};
std::deque<TLoggedCall> uCallList;
// Stays at 1 or more, because SetRetainedRPCMax ignores other values; TrimLog casts it to an
// unsigned type and relies on that.
int uMaxCalls = 100;
bool uShowRPCs = false;
std::string fRPCFlaged;

TCallLayerScreen& Screen() {
    static TCallLayerScreen screen;
    return screen;
}

TServerChooser& Chooser() {
    static TServerChooser chooser;
    return chooser;
}

// Procedures whose parameters carry codes: the log shows these parameters as a placeholder.
const std::map<std::string, std::vector<int>>& SecretParameters() {
    // Indexes count from 0, as the parameters do: {3} hides the fourth parameter. The name must
    // match exactly, including case, or the values reach the log in the open.
    static const std::map<std::string, std::vector<int>> secret = {
        {"QBWU VALIDSIG", {0}},  {"DNX SIGN RECORD", {1}}, {"QBWDX SEND", {3}},
        {"QBWDXA COMPLETE", {1}}, {"QBWDXA VERIFY", {1}},  {"YKS AV CODE", {0}},
        {"YKS CVC", {0}},         {"YKS SIGNON SETUP", {0}},
        // an ordering page's choices may hold what was typed into a password field
        {"QBWDHTM NV2SET", {0}},
    };
    return secret;
}

bool IsSecretParameter(const std::string& Procedure, int Index) {
    auto found = SecretParameters().find(Procedure);
    if (found == SecretParameters().end()) return false;
    for (int secret : found->second)
        if (secret == Index) return true;
    return false;
}

std::string KindWord(TParamType Type) {
    switch (Type) {
        case TParamType::literal: return "literal";
        case TParamType::reference: return "reference";
        case TParamType::list: return "list";
        default: return "undefined";
    }
}

// Restores the screen cursor when the call is over, however it ends.
int16_t CurrentCursor() {
    if (Screen().Cursor) return Screen().Cursor();
    return ui::Screen ? ui::Screen->Cursor() : ui::crDefault;
}

void ShowCursor(int16_t Cursor) {
    if (Screen().SetCursor)
        Screen().SetCursor(Cursor);
    else if (ui::Screen)
        ui::Screen->SetCursor(Cursor);
}

// Holds the busy cursor for one scope. A nested instance saves the busy cursor and puts that back,
// so only the outermost one returns to the cursor from before the calls.
class TCallCursor {
public:
    // FSaved is initialized before the body runs, so it holds the old cursor and not the busy one.
    TCallCursor() : FSaved(CurrentCursor()) { ShowCursor(GetRPCCursor()); }
    ~TCallCursor() { ShowCursor(FSaved); }

private:
    int16_t FSaved;
};

// The main window's status bar: the text goes to it at once, while it has a window.
void StatusText(const std::string& Text) {
    if (Screen().StatusText) {
        Screen().StatusText(Text);
        return;
    }
    ui::TCustomForm* mainForm = ui::Application ? ui::Application->MainForm() : nullptr;
    if (!mainForm || !mainForm->HandleAllocated()) return;
    // The message carries a bare pointer into Text, valid only until this function returns; a
    // receiver that keeps the text must copy it.
    mainForm->Perform(UM_STATUSTEXT_MESSAGE, 0, reinterpret_cast<ui::LPARAM>(Text.c_str()));
}

void TerminateProgram() {
    if (Screen().Terminate)
        Screen().Terminate();
    else if (ui::Application)
        ui::Application->Terminate();
}

// Tiny remainders of arithmetic, of either sign, become a plain zero: 5e-14 and -5e-14 both give
// "0", while 1e-12 goes through FloatToStr.
std::string FloatText(double Value) {
    if (std::fabs(Value) < 1e-13) return "0";
    return rtl::FloatToStr(Value);
}

}  // namespace

// ---- Values

TRPCArg::TRPCArg(char16_t Value) : FKind(vkText) {
    // the character as UTF-8; the character of code 0 is empty text
    if (Value == 0) return;
    if (Value < 0x80) {
        FText = std::string(1, static_cast<char>(Value));
    } else if (Value < 0x800) {
        // Two bytes, for codes 0x80 to 0x7FF: 0xE9 gives 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
        FText = {static_cast<char>(0xC0 | (Value >> 6)), static_cast<char>(0x80 | (Value & 0x3F))};
    } else {
        // Three bytes, for the remaining codes: 0x20AC gives 0xE2 from its top four bits, 0x82
        // from the middle six and 0xAC from the lowest six.
        FText = {static_cast<char>(0xE0 | (Value >> 12)),
                 static_cast<char>(0x80 | ((Value >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (Value & 0x3F))};
    }
}

TRPCArg::TRPCArg(double Value) : FKind(vkText), FText(FloatText(Value)) {}

// ---- The screen

TCallLayerScreen SetCallLayerScreen(TCallLayerScreen NewScreen) {
    // The hooks are replaced as a whole, so members left empty in NewScreen fall back to the
    // layer's behaviour. The answer lets a caller put the earlier set back.
    TCallLayerScreen previous = std::move(Screen());
    Screen() = std::move(NewScreen);
    return previous;
}

TServerChooser SetServerChooser(TServerChooser NewChooser) {
    TServerChooser previous = std::move(Chooser());
    Chooser() = std::move(NewChooser);
    return previous;
}

int CallLayerInfoBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
    // A hook gets Flags as the caller gave them; the topmost flag is added only for the
    // application's own box.
    if (Screen().InfoBox) return Screen().InfoBox(Text, Caption, Flags);
    return ui::Application->MessageBox(Text, Caption, Flags | ui::MB_TOPMOST);
}

// ---- The broker and the start-up connection

void EnsureBroker() {
    // Every entry point that touches the broker comes through here, so repeated calls must cost
    // nothing and must not reset the settings below.
    if (RPCBrokerV) return;
    // the hourglass while the socket layer waits on the host
    SetSocketCursorHooks({
        [] { return !ui::Screen || ui::Screen->Cursor() == ui::crDefault; },
        [] { if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass); },
        [] { if (ui::Screen) ui::Screen->SetCursor(ui::crDefault); },
    });
    uBroker = rtl::CreateUnique<TRPCBroker>(nullptr);
    RPCBrokerV = uBroker.get();
    RPCBrokerV->SetKernelLogIn(true);
    RPCBrokerV->LogIn().Mode = lmAppHandle;
    RPCBrokerV->SetClearParameters(true);
    RPCBrokerV->SetClearResults(true);
    RPCBrokerV->SetDebugMode(false);
}

void SetBrokerServer(const std::string& AName, int APort, bool WantDebug) {
    EnsureBroker();
    RPCBrokerV->SetServer(AName);
    // A port of 0 or less leaves the broker's own listener port in place.
    if (APort > 0) RPCBrokerV->SetListenerPort(APort);
    RPCBrokerV->SetDebugMode(WantDebug);
    // Comes last, because setting this opens the connection and the server, port and debug mode
    // have to be known by then.
    RPCBrokerV->SetConnected(true);
}

bool AuthorizedOption(const std::string& OptionName) {
    EnsureBroker();
    bool authorized = RPCBrokerV->CreateContext(OptionName);
    if (authorized) {
        // Only the first accepted option becomes the base. After "A" and then "B" the base is "A"
        // and the current context "B", and the next CallBroker switches back to "A". A refused
        // option changes neither.
        if (uBaseContext.empty()) uBaseContext = OptionName;
        uCurrentContext = OptionName;
    }
    return authorized;
}

bool ConnectToServer(const std::string& OptionName) {
    std::string server, port;
    bool wantDebug = false;
    // Names are compared in upper case, but values keep their spelling. When an argument is
    // repeated the last one wins, and "p=9300" and "PORT=9300" mean the same.
    for (int i = 1; i <= rtl::ParamCount(); ++i) {
        std::string argument = rtl::ParamStr(i);
        std::string upper = rtl::UpperCase(argument);
        if (upper == "DEBUG") wantDebug = true;
        if (upper == "SHOWRPCS") uShowRPCs = true;
        size_t equals = argument.find('=');
        if (equals == std::string::npos) continue;
        std::string name = rtl::UpperCase(argument.substr(0, equals));
        std::string value = argument.substr(equals + 1);
        if (name == "S" || name == "SERVER") server = value;
        if (name == "P" || name == "PORT") port = value;
    }
    // One missing half is enough to ask the chooser, whose answer then replaces both, even a
    // server that was given. Without a chooser, or when it is cancelled, the start ends here with
    // no message box.
    if (server.empty() || port.empty()) {
        std::string chosenServer, chosenPort;
        if (!Chooser() || !Chooser()(chosenServer, chosenPort)) return false;
        server = chosenServer;
        port = chosenPort;
    }
    // Text that is not a number falls back to 9200. A typed "0" is a number, passes through, and
    // makes SetBrokerServer keep the broker's port.
    int portNumber = rtl::StrToIntDef(rtl::Trim(port), 9200);
    try {
        SetBrokerServer(server, portNumber, wantDebug);
        // The option is requested only after the connection stands. A refused option gives false
        // without a box from here, unlike a broker error, which is shown below.
        bool connected = AuthorizedOption(OptionName) && RPCBrokerV->Connected();
        RPCBrokerV->SetRPCTimeLimit(300);
        return connected;
    } catch (const EBrokerError& error) {
        // a sign-on that was not completed has told the user already
        if (error.Code() != BrokerErrSignOn)
            CallLayerInfoBox(error.Message(), "Error", MB_ICONERROR_FLAG);
        return false;
    }
}

// ---- Parameters

void SetList(const rtl::TStrings& AStringList, int ParamIndex) {
    EnsureBroker();
    TParamRecord& record = RPCBrokerV->Param()[ParamIndex];
    record.SetPType(TParamType::list);
    // Without this, a list shorter than the one held before would leave the old higher subscripts
    // in the call.
    record.Mult().ClearAll();
    for (int i = 0; i < AStringList.Count(); ++i)
        record.Mult().SetValue(std::to_string(i + 1), AStringList[i]);
}

void SetParams(const std::string& RPCName, const TRPCArgs& AParam) {
    // Written before the checks, so after an exception the mark still names the call whose
    // preparation failed.
    RPCLastCall = RPCName + " (SetParam begin)";
    if (RPCName.empty()) throw rtl::Exception("No RPC Name");
    EnsureBroker();
    TParams& params = RPCBrokerV->Param();
    params.Clear();
    RPCBrokerV->SetRemoteProcedure(RPCName);
    int index = 0;
    for (const TRPCArg& value : AParam) {
        switch (value.Kind()) {
            case TRPCArg::vkNil:
                // nil drops what came before it
                params.Clear();
                index = 0;
                continue;
            case TRPCArg::vkPointer:
                // Cleared before the throw, so no half-built parameter list stays behind in the
                // broker.
                params.Clear();
                throw rtl::Exception("Pointer type must be nil.");
            case TRPCArg::vkStrings:
                SetList(*value.Strings(), index);
                break;
            case TRPCArg::vkObject:
                params[index].SetPType(TParamType::literal);
                params[index].SetValue({});
                break;
            case TRPCArg::vkReferenceCandidate:
                // Only the first character decides: code 1 followed by "X" becomes a reference to
                // X, while plain "X" and empty text go as literals.
                if (!value.Text().empty() && value.Text()[0] == '\x01') {
                    params[index].SetPType(TParamType::reference);
                    params[index].SetValue(value.Text().substr(1));
                } else {
                    params[index].SetPType(TParamType::literal);
                    params[index].SetValue(value.Text());
                }
                break;
            case TRPCArg::vkText:
                params[index].SetPType(TParamType::literal);
                params[index].SetValue(value.Text());
                break;
        }
        ++index;
    }
    RPCLastCall = RPCName + " (SetParam end)";
}

// ---- Calls

int16_t GetRPCCursor() {
    bool underMouse = Screen().AppStartedCursorFormUnderMouse
                          ? Screen().AppStartedCursorFormUnderMouse()
                          : AppStartedCursorForm && AppStartedCursorForm->IsShowing();
    return underMouse ? crAppStartCursor : crHourGlassCursor;
}

void CallV(const std::string& RPCName, const TRPCArgs& AParam) {
    // Declared before SetParams, so the cursor covers preparation and call and is restored when
    // either throws.
    TCallCursor cursor;
    SetParams(RPCName, AParam);
    CallBroker();
}

std::string sCallV(const std::string& RPCName, const TRPCArgs& AParam) {
    CallV(RPCName, AParam);
    const rtl::TStringList& results = RPCBrokerV->Results();
    // Returns a copy of the first line, which later calls cannot change; a call without results
    // gives "".
    return results.Count() > 0 ? results[0] : std::string();
}

void tCallV(rtl::TStrings* ReturnData, const std::string& RPCName, const TRPCArgs& AParam) {
    // Checked before the call, so a missing list means that nothing is sent to the host.
    if (!ReturnData) throw rtl::Exception("TString not created");
    CallV(RPCName, AParam);
    // Emptied only after the call succeeded: on an exception the caller keeps its old lines. The
    // same list may also be an argument in AParam, since its lines were copied into the parameters
    // before this.
    ReturnData->Clear();
    ReturnData->AddStrings(&RPCBrokerV->Results());
}

namespace {

// A broker that lost its connection connects (and signs on) again before the call; when that
// fails the caller gets the broker's error, never an empty answer.
void EnsureConnected() {
    EnsureBroker();
    if (RPCBrokerV->Connected()) return;
    RPCBrokerV->SetConnected(true);
    if (!RPCBrokerV->Connected()) {
        std::string reason = RPCBrokerV->RPCBError();
        // The broker's own error text is preferred; the general one is built only when it has
        // none.
        if (reason.empty()) reason = MakeBrokerError("connect", 10057).Message();
        throw EBrokerError(reason, "connect", 10057, BrokerErrorMnemonic(10057));
    }
}

// Has to run before the call, while the broker still holds the parameters about to be sent. A
// hidden list keeps its subscripts in the log and loses only its values, as in "(1)=<hidden>".
std::unique_ptr<rtl::TStringList> NewLogEntry(TRPCBroker& Broker) {
    auto entry = std::make_unique<rtl::TStringList>();
    const std::string& name = Broker.RemoteProcedure();
    entry->Add(name);
    // Placeholder at index 1 that CallBrokerInContext overwrites with the run times; adding a line
    // above it would break that.
    entry->Add("");
    if (!IsBaseContext()) entry->Add("Context: " + uCurrentContext);
    entry->Add(" ");
    entry->Add("Params " + std::string(66, '-'));
    TParams& params = Broker.Param();
    for (int i = 0; i < params.Count(); ++i) {
        // Peek can answer null for a parameter; it is then logged as "undefined" with no value.
        const TParamRecord* record = params.Peek(i);
        bool secret = IsSecretParameter(name, i);
        TParamType type = record ? record->PType() : TParamType::undefined;
        std::string value = record ? record->Value() : std::string();
        entry->Add(KindWord(type) + "\t" + (secret ? SecretParamPlaceholder : value));
        if (record && type == TParamType::list) {
            const TMult& mult = record->Mult();
            for (int j = 0; j < mult.Count(); ++j)
                entry->Add("\t(" + mult.Subscript(j) + ")=" +
                           (secret ? std::string(SecretParamPlaceholder) : mult.ValueAt(j)));
        }
    }
    return entry;
}

// The log keeps at most uMaxCalls entries, also after the maximum was lowered.
void TrimLog(size_t room) {
    // room is the number of entries about to be added. With a maximum of 100 and 100 entries, room
    // 1 drops one and leaves 99; with the maximum lowered to 10, room 0 drops 90.
    while (!uCallList.empty() && uCallList.size() + room > static_cast<size_t>(uMaxCalls))
        uCallList.pop_front();
}

TLoggedCall LoggedCall(std::unique_ptr<rtl::TStringList> Heading, const rtl::TStringList& Results) {
    TLoggedCall call{std::move(Heading), {}, {}};
    size_t size = 0;
    bool breaks = false;
    // Stops at the first line with a break inside it, since joined text could not be split back
    // into the same lines. size is then incomplete, but only the joined form uses it.
    for (int i = 0; i < Results.Count() && !breaks; ++i) {
        const std::string& line = Results.LineRef(i);
        breaks = line.find_first_of("\r\n") != std::string::npos;
        // Two bytes allow for the line break; the sum only sizes the reservation.
        size += line.size() + 2;
    }
    if (breaks) {
        call.ResultLines = std::make_unique<rtl::TStringList>();
        call.ResultLines->AddStrings(&Results);
        return call;
    }
    call.ResultText.reserve(size);
    for (int i = 0; i < Results.Count(); ++i) {
        call.ResultText += Results.LineRef(i);
        // The last line gets its break too, so that the results "a" and "" stay distinct from "a"
        // alone.
        call.ResultText += rtl::sLineBreak;
    }
    return call;
}

std::string ElapsedText(std::chrono::steady_clock::duration Elapsed) {
    // FormatDateTime takes a fraction of a day, so 1500 ms becomes 1500 / 86400000 and shows as
    // one second and 500 ms.
    double milliseconds = std::chrono::duration<double, std::milli>(Elapsed).count();
    return rtl::FormatDateTime("hh:nn:ss.z", milliseconds / rtl::MSecsPerDay);
}

}  // namespace

void CallBroker() {
    // Must come before the context switch: a reconnected broker has no context, and UpdateContext
    // then creates the base context anew.
    EnsureConnected();
    UpdateContext(uBaseContext);
    CallBrokerInContext();
}

void CallWithParams(const std::string& RPCName, const std::vector<TCallParam>& Params, bool InContext) {
    EnsureBroker();
    // Drops parameters left from an earlier preparation, which would otherwise follow the new ones
    // when there are fewer of these.
    RPCBrokerV->Param().Clear();
    RPCBrokerV->SetRemoteProcedure(RPCName);
    for (size_t i = 0; i < Params.size(); ++i) {
        TParamRecord& param = RPCBrokerV->Param()[static_cast<int>(i)];
        if (Params[i].IsList) {
            param.SetPType(TParamType::list);
            for (const auto& [subscript, value] : Params[i].List) param.Mult().SetValue(subscript, value);
        } else {
            param.SetPType(TParamType::literal);
            param.SetValue(Params[i].Value);
        }
    }
    if (InContext)
        CallBrokerInContext();
    else
        CallBroker();
}

void CallBrokerInContext() {
    EnsureBroker();
    // A copy, because the name is needed again for the marks after the call has run.
    const std::string name = RPCBrokerV->RemoteProcedure();
    RPCLastCall = name + " (CallBroker begin)";
    if (uShowRPCs) StatusText(name);
    // Outside the try block, so a failed reconnect goes to the caller as the broker's error and
    // leaves no log entry.
    EnsureConnected();
    TrimLog(1);
    std::unique_ptr<rtl::TStringList> entry = NewLogEntry(*RPCBrokerV);
    auto started = std::chrono::steady_clock::now();
    bool serverError = false;
    try {
        RPCBrokerV->Call();
    } catch (const EBrokerError& error) {
        // Other broker errors pass to the caller: the entry is discarded, and RPCLastCall keeps
        // its "begin" mark as a trace of where the call stopped.
        if (error.Code() != BrokerErrServer) throw;
        serverError = true;
        // Keeps partial or older results out of the log entry and away from later readers.
        RPCBrokerV->Results().Clear();
        CallLayerInfoBox("An error occurred on the server.\r\n\r\n" + error.Action(),
                         "Server Error", 0);
        if (!RPCBrokerV->Connected()) TerminateProgram();
    }
    auto elapsed = std::chrono::steady_clock::now() - started;
    // Replaces the placeholder line with one string that holds both times, separated by a line
    // break.
    entry->SetStrings(1, "Ran at:" + rtl::FormatDateTime("hh:nn:ss.z a/p", rtl::Now()) +
                             "\r\nRun time:" + ElapsedText(elapsed));
    entry->Add(" ");
    entry->Add("Results " + std::string(65, '-'));
    // Logged before the abort below, so a call that failed on the server also appears in the
    // viewers, with an empty result part.
    uCallList.push_back(LoggedCall(std::move(entry), RPCBrokerV->Results()));
    if (uShowRPCs) StatusText("");
    if (serverError) {
        RPCLastCall = name + " (server error)";
        // The user has seen the server's error; the caller's action ends here instead of going
        // on with results that are not there.
        rtl::Abort();
    }
    RPCLastCall = name + " (completed)";
}

bool UpdateContext(const std::string& NewContext) {
    EnsureBroker();
    // After a reconnect the broker is in no context, whatever this unit last made current.
    if (NewContext == uCurrentContext && RPCBrokerV->CurrentContext() == NewContext) return true;
    // Success is the only way to true from here on. After a refusal the base context is tried
    // again so that later calls have one, but the answer is still false, since NewContext was not
    // reached.
    if (RPCBrokerV->CreateContext(NewContext)) {
        uCurrentContext = NewContext;
        return true;
    }
    if (NewContext != uBaseContext) {
        if (RPCBrokerV->CreateContext(uBaseContext))
            uCurrentContext = uBaseContext;
        else
            uCurrentContext.clear();
    } else {
        uCurrentContext.clear();
    }
    return false;
}

// An empty current context counts as the base, so entries logged without one carry no "Context:"
// line.
bool IsBaseContext() { return uCurrentContext.empty() || uCurrentContext == uBaseContext; }

// ---- The log

int RetainedRPCCount() { return static_cast<int>(uCallList.size()); }

int GetRPCMax() { return uMaxCalls; }

void SetRetainedRPCMax(int Value) {
    if (Value <= 0) return;
    uMaxCalls = Value;
    TrimLog(0);
}

void LoadRPCData(rtl::TStrings& Dest, int ID) {
    // An ID outside the log leaves Dest as it was. ID 0 is the oldest call, and IDs shift down by
    // one whenever an old entry is dropped, so they should not be kept across calls.
    if (ID < 0 || ID >= RetainedRPCCount()) return;
    const TLoggedCall& call = uCallList[static_cast<size_t>(ID)];
    rtl::TStringList results;
    if (call.ResultLines)
        results.Assign(call.ResultLines.get());
    else
        results.SetText(call.ResultText);
    Dest.BeginUpdate();
    // Pairs with BeginUpdate even when one of the copies below throws.
    rtl::TScopeExit endUpdate([&] { Dest.EndUpdate(); });
    Dest.Assign(call.Heading.get());
    Dest.AddStrings(&results);
}

// ---- Small helpers

std::string DottedIPStr() {
    std::string name;
    if (rtl::LocalHostName(name) != 0 || name.empty()) return "No IP Address";
    rtl::THostEntry entry;
    if (rtl::ResolveHost(name, entry) != 0 || entry.Address.empty()) return "No IP Address";
    return entry.Address;
}

bool ShowRPCList() { return uShowRPCs; }

void SetRPCFlaged(const std::string& Value) { fRPCFlaged = Value; }

std::string GetRPCFlaged() { return fRPCFlaged; }

void FinalizeCallLayer() {
    uCallList.clear();
    // Cleared before the broker is destroyed, so the global never points at a dead object. The
    // screen hooks and the server chooser stay in place, and a later EnsureBroker makes a fresh
    // broker.
    RPCBrokerV = nullptr;
    uBroker.reset();
    uBaseContext.clear();
    uCurrentContext.clear();
    uMaxCalls = 100;
    uShowRPCs = false;
    fRPCFlaged.clear();
    RPCLastCall = "No RPCs called";
}

}  // namespace zelt
