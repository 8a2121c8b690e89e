// The extension manager and the broker and state objects extensions are handed.
#include "chart/uEventHooks.h"

#include <cstdio>

#include "broker/QBNet.h"
#include "chart/rEventHooks.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/extension/Extension.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"

namespace zelt {

std::unique_ptr<TZELTEventHookManager> uZELTEventHookManager;

namespace {

// True just around the Execute call in ProcessComObject. Guard and StateRead both test it through
// OpenToExtension, so leaving it set would keep the session open to an extension that has
// returned.
bool uCOMObjectActive = false;

// The objects serve the extension whose Execute runs now, on the main thread, and nobody else.
bool OpenToExtension() { return uCOMObjectActive && rtl::IsMainThread(); }

std::string ErrorSource() { return rtl::ExtractFileName(rtl::ProgramFileName()); }

int64_t ApplicationWindow() {
    ui::TCustomForm* form = ui::Application ? ui::Application->MainForm() : nullptr;
    return form ? static_cast<int64_t>(form->Handle()) : 0;
}

// Rejects negative indexes before ParamArr sees them: -1 raises "List index out of bounds (-1)",
// which Guard turns into E_FAIL with that text. Indexes from 0 up are left to ParamArr, whatever
// the current count.
TParamRecord* ParamAt(TParams& Params, int32_t Index) {
    if (Index < 0) throw rtl::Exception("List index out of bounds (" + std::to_string(Index) + ")");
    return Params.ParamArr(Index);
}

}  // namespace

// ---- The broker object

TZELTBroker::TZELTBroker()
    : FParam(std::make_unique<TParams>(nullptr)), FEmptyParams(std::make_unique<TParams>(nullptr)) {
    rtl::LoadRegTypeLib(rtl::LIBID_ZELTChart, rtl::ZELTChartMajorVersion, rtl::ZELTChartMinorVersion);
    EnsureBroker();
}

TZELTBroker::~TZELTBroker() = default;

void* TZELTBroker::QueryInterface(const std::string& InterfaceID) {
    if (rtl::NormalizeGUID(InterfaceID) == rtl::IID_IZELTBroker) return static_cast<rtl::IZELTBroker*>(this);
    return nullptr;
}

// Hands out the last error once: reading it clears the flag, so a second call returns false and
// leaves Error untouched.
bool TZELTBroker::GetErrorInfo(rtl::TAutomationError& Error) {
    if (!FHasError) return false;
    Error = FLastError;
    FHasError = false;
    return true;
}

rtl::HRESULT TZELTBroker::Fail(rtl::HRESULT Code, const std::string& Description) {
    FLastError = {Code, ErrorSource(), Description};
    FHasError = true;
    return Code;
}

// Common entry of the extension-facing methods. It refuses calls outside Execute or off the main
// thread, drops the previous error, runs Body and converts a std::exception into E_FAIL, so that
// no such exception crosses the interface.
template <typename F>
rtl::HRESULT TZELTBroker::Guard(F&& Body) {
    if (!OpenToExtension()) return Fail(rtl::E_ACCESSDENIED, TX_BROKER_CALL_OUTSIDE_EXECUTE);
    // Cleared before Body, not after, so an error that Body records itself through Fail, as
    // CallRPC does, survives the return.
    FHasError = false;
    try {
        return Body();
    } catch (const std::exception& e) {
        return Fail(rtl::E_FAIL, e.what());
    }
}

// Runs without Guard, since ProcessComObject calls it before the active flag is set. Each Execute
// starts with the chart broker's current version and clear settings but no context, results or
// parameters of an earlier extension.
rtl::HRESULT TZELTBroker::Initialize() {
    FContext.clear();
    FRPCVersion = RPCBrokerV->RpcVersion();
    FClearParameters = RPCBrokerV->ClearParameters();
    FClearResults = RPCBrokerV->ClearResults();
    FResults.clear();
    FParam->Clear();
    return rtl::S_OK;
}

rtl::HRESULT TZELTBroker::SetContext(const std::string& Context, bool& Result) {
    return Guard([&] {
        // Kept even when UpdateContext answers false; the method still returns S_OK and the
        // refusal shows only in Result. CallRPC applies the stored context again before each call.
        FContext = Context;
        Result = UpdateContext(Context);
        return rtl::S_OK;
    });
}

rtl::HRESULT TZELTBroker::Server(std::string& Result) {
    return Guard([&] { Result = RPCBrokerV->Server(); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Port(int32_t& Result) {
    return Guard([&] { Result = RPCBrokerV->ListenerPort(); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::DebugMode(bool& Result) {
    return Guard([&] { Result = RPCBrokerV->DebugMode(); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Get_RPCVersion(std::string& Value) {
    return Guard([&] { Value = FRPCVersion; return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Set_RPCVersion(const std::string& Value) {
    return Guard([&] { FRPCVersion = Value; return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Get_ClearParameters(bool& Value) {
    return Guard([&] { Value = FClearParameters; return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Set_ClearParameters(bool Value) {
    return Guard([&] { FClearParameters = Value; return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Get_ClearResults(bool& Value) {
    return Guard([&] { Value = FClearResults; return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Set_ClearResults(bool Value) {
    return Guard([&] { FClearResults = Value; return rtl::S_OK; });
}

// Lends the chart's broker to the extension for one call: check the context, save the broker's
// state, load the extension's settings and parameters, call, copy the outcome back, restore. An
// exception in the call reaches Guard and becomes E_FAIL, with FParam and FResults still as they
// were before.
rtl::HRESULT TZELTBroker::CallRPC(const std::string& RPCName) {
    return Guard([&]() -> rtl::HRESULT {
        rtl::TCriticalSection& lock = uZELTEventHookManager->Lock;
        lock.Enter();
        // Declared before the restore guard below, so it is destroyed after it: the broker has the
        // chart's state back before the lock is released.
        rtl::TScopeExit leave([&lock] { lock.Leave(); });
        // an extension never calls in the chart's own context
        if (FContext.empty() || !UpdateContext(FContext) || IsBaseContext())
            return Fail(ZELT_E_INVALID_BROKER_CONTEXT, TX_INVALID_BROKER_CONTEXT);
        TRPCBroker& broker = *RPCBrokerV;
        if (RPCName.empty()) {
            broker.Results().Clear();
            FResults.clear();
            return rtl::S_OK;
        }
        const std::string savedProcedure = broker.RemoteProcedure();
        const std::string savedVersion = broker.RpcVersion();
        const bool savedClearParameters = broker.ClearParameters();
        const bool savedClearResults = broker.ClearResults();
        rtl::TStringList savedResults;
        savedResults.Assign(&broker.Results());
        TParams savedParams(nullptr);
        savedParams.Assign(&broker.Param());
        // Runs on every exit from here, a raised exception included, so a failed extension call
        // cannot leave its procedure name or parameters in the chart's broker.
        rtl::TScopeExit restore([&] {
            broker.SetRemoteProcedure(savedProcedure);
            broker.SetRpcVersion(savedVersion);
            broker.SetClearParameters(savedClearParameters);
            broker.SetClearResults(savedClearResults);
            broker.SetResults(savedResults);
            broker.Param().Assign(&savedParams);
        });
        broker.SetRemoteProcedure(RPCName);
        broker.SetRpcVersion(FRPCVersion);
        broker.SetClearParameters(FClearParameters);
        broker.SetClearResults(FClearResults);
        broker.Param().Assign(FParam.get());
        // the extension's results are its own call's, never the chart's last reply
        broker.Results().Clear();
        CallBrokerInContext();
        // Copied back before the restore runs, so Get_Param reads the parameters as the call left
        // them and not the chart's.
        FParam->Assign(&broker.Param());
        FResults = broker.Results().Text();
        return rtl::S_OK;
    });
}

rtl::HRESULT TZELTBroker::Get_Results(std::string& Value) {
    return Guard([&] { Value = FResults; return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Set_Results(const std::string& Value) {
    return Guard([&] { FResults = Value; return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Get_Param(int32_t Index, std::string& Value) {
    return Guard([&] { Value = ParamAt(*FParam, Index)->Value(); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Set_Param(int32_t Index, const std::string& Value) {
    return Guard([&] { ParamAt(*FParam, Index)->SetValue(Value); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Get_ParamType(int32_t Index, rtl::BrokerParamType& Value) {
    return Guard([&] {
        switch (ParamAt(*FParam, Index)->PType()) {
            case TParamType::literal: Value = rtl::bptLiteral; break;
            case TParamType::reference: Value = rtl::bptReference; break;
            case TParamType::list: Value = rtl::bptList; break;
            default: Value = rtl::bptUndefined; break;
        }
        return rtl::S_OK;
    });
}

// A value outside the three known kinds is stored as undefined; the call still returns S_OK.
rtl::HRESULT TZELTBroker::Set_ParamType(int32_t Index, rtl::BrokerParamType Value) {
    return Guard([&] {
        TParamRecord* record = ParamAt(*FParam, Index);
        switch (Value) {
            case rtl::bptLiteral: record->SetPType(TParamType::literal); break;
            case rtl::bptReference: record->SetPType(TParamType::reference); break;
            case rtl::bptList: record->SetPType(TParamType::list); break;
            default: record->SetPType(TParamType::undefined); break;
        }
        return rtl::S_OK;
    });
}

rtl::HRESULT TZELTBroker::Get_ParamList(int32_t Index, const std::string& Node, std::string& Value) {
    return Guard([&] { Value = ParamAt(*FParam, Index)->Mult().Value(Node); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::Set_ParamList(int32_t Index, const std::string& Node, const std::string& Value) {
    return Guard([&] { ParamAt(*FParam, Index)->Mult().SetValue(Node, Value); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::ParamCount(int32_t& Result) {
    return Guard([&] { Result = FParam->Count(); return rtl::S_OK; });
}

rtl::HRESULT TZELTBroker::ParamListCount(int32_t Index, int32_t& Result) {
    return Guard([&] { Result = ParamAt(*FParam, Index)->Mult().Count(); return rtl::S_OK; });
}

// ---- The state object

TZELTState::TZELTState() {
    char hex[9];
    // Masking to 32 bits keeps the text at exactly eight digits, which with the terminator fills
    // the nine bytes: window 0x1A2B gives "00001A2B", and FHandle ends in "x00001A2B". The value
    // is fixed at construction and does not follow a later main window.
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(ApplicationWindow()) & 0xFFFFFFFFull);
    FHandle = DottedIPStr() + "x" + hex;
}

void* TZELTState::QueryInterface(const std::string& InterfaceID) {
    if (rtl::NormalizeGUID(InterfaceID) == rtl::IID_IZELTState) return static_cast<rtl::IZELTState*>(this);
    return nullptr;
}

bool TZELTState::GetErrorInfo(rtl::TAutomationError&) { return false; }

namespace {

// The session's data reach the extension only while its Execute runs.
template <typename T, typename F>
rtl::HRESULT StateRead(T& Result, F&& Read) {
    if (!OpenToExtension()) return rtl::E_ACCESSDENIED;
    Result = Read();
    return rtl::S_OK;
}

}  // namespace

rtl::HRESULT TZELTState::Handle(std::string& Result) {
    return StateRead(Result, [&] { return FHandle; });
}

rtl::HRESULT TZELTState::UserRUR(std::string& Result) {
    // No signed-on user gives an empty string, not "0"; the readers below treat a missing patient
    // the same way, and a missing encounter gives location 0 or an empty name.
    return StateRead(Result, [] { return User ? std::to_string(User->RUR()) : std::string(); });
}

rtl::HRESULT TZELTState::UserName(std::string& Result) {
    return StateRead(Result, [] { return User ? User->Name() : std::string(); });
}

rtl::HRESULT TZELTState::PatientDFN(std::string& Result) {
    return StateRead(Result, [] { return Patient ? Patient->DFN() : std::string(); });
}

rtl::HRESULT TZELTState::PatientName(std::string& Result) {
    return StateRead(Result, [] { return Patient ? Patient->Name() : std::string(); });
}

rtl::HRESULT TZELTState::PatientDOB(std::string& Result) {
    return StateRead(Result, [] { return Patient ? FormatWQDateTime("mm/dd/yyyy", Patient->DOB()) : std::string(); });
}

rtl::HRESULT TZELTState::PatientSSN(std::string& Result) {
    return StateRead(Result, [] { return Patient ? Patient->SSN() : std::string(); });
}

rtl::HRESULT TZELTState::LocationIEN(int32_t& Result) {
    return StateRead(Result, [] { return Encounter ? Encounter->Location() : 0; });
}

rtl::HRESULT TZELTState::LocationName(std::string& Result) {
    return StateRead(Result, [] { return Encounter ? Encounter->LocationName() : std::string(); });
}

// ---- The manager

TZELTEventHookManager::TZELTEventHookManager()
    : ZELTBroker(std::make_unique<TZELTBroker>()), ZELTState(std::make_unique<TZELTState>()) {}

TZELTEventHookManager::~TZELTEventHookManager() = default;

// Takes a caret-separated line: IEN, name, GUID, a piece not read here, then the extension's first
// parameter. With "12^Alert^{guid}^^X" the IEN is "12" and param1 is "X". Failures to create,
// query or execute are recorded in Errors under the IEN, so the next call with it returns at once.
bool TZELTEventHookManager::ProcessComObject(const std::string& GUIDString, const std::string& AParam2,
                                             const std::string& AParam3, std::string& Data1,
                                             std::string& Data2) {
    const std::string objIEN = Piece(GUIDString, '^', 1);
    if (Errors && Errors->IndexOf(objIEN) >= 0) return false;
    const std::string objName = Piece(GUIDString, '^', 2);
    const std::string guidText = Piece(GUIDString, '^', 3);
    // A line without a GUID is not an error: nothing is shown or recorded, so a later line with
    // the same IEN can still run.
    if (guidText.empty()) return false;

    bool result = false;
    std::string error;
    const std::string classID = rtl::NormalizeGUID(guidText);
    if (classID.empty()) {
        error = "COM Object " + objName + " has an invalid GUID\r\n" + guidText;
    } else {
        std::unique_ptr<rtl::TExtensionObject> object;
        try {
            object = rtl::CreateComObject(classID);
        } catch (const rtl::EOleSysError&) {
            error = "COM Object " + objName + " not found on this workstation.";
        }
        rtl::IZELTExtension* extension = nullptr;
        if (object) {
            extension = object->Query<rtl::IZELTExtension>(rtl::IID_IZELTExtension);
            if (!extension) error = "COM Object " + objName + " does not support IZELTExtension";
        }
        if (extension) {
            const std::string param1 = Piece(GUIDString, '^', 5);
            ZELTBroker->Initialize();
            uCOMObjectActive = true;
            rtl::HRESULT hr = rtl::E_FAIL;
            bool answer = false;
            try {
                hr = extension->Execute(ZELTBroker.get(), ZELTState.get(), param1, AParam2, AParam3,
                                        Data1, Data2, answer);
            } catch (...) {
                hr = rtl::E_FAIL;  // what an extension raises ends its call, never the chart
            }
            // Reached after a raise as well, because the handler above swallows it; from here on,
            // calls through kept broker or state pointers are refused.
            uCOMObjectActive = false;
            // A failed call discards answer even if the extension set it. An extension that
            // succeeds and answers false is no error and may run again.
            if (rtl::Failed(hr))
                error = "Error executing " + objName;
            else
                result = answer;
        }
    }
    if (!error.empty()) {
        if (!Errors) Errors = std::make_unique<rtl::TStringList>();
        if (Errors->IndexOf(objIEN) < 0) Errors->Add(objIEN);
        // Shown after the IEN is recorded, so a later call for this extension returns before it
        // could show the message again.
        ShowMsg(error, smiNone, smbOK);
    }
    return result;
}

void EnsureEventHookObjects() {
    // If the constructor raises, as when the type library is not registered, the pointer stays
    // null and the next event tries again.
    if (!uZELTEventHookManager) uZELTEventHookManager = std::make_unique<TZELTEventHookManager>();
}

void FreeEventHookObjects() { uZELTEventHookManager.reset(); }

void ProcessPatientChangeEventHook() {
    const std::string reply = GetPatientChangeGUIDs();
    if (reply.empty() || reply == "0") return;
    EnsureEventHookObjects();
    std::string data1, data2;
    // Without a patient the parameter is a bare "P=". The answer and both data strings are
    // dropped, so an extension cannot veto the change here.
    uZELTEventHookManager->ProcessComObject(reply, "P=" + (Patient ? Patient->DFN() : std::string()), "",
                                            data1, data2);
}

bool ProcessOrderAcceptEventHook(const std::string& OrderID, int DisplayGroup) {
    const std::string reply = GetOrderAcceptGUIDs(DisplayGroup);
    if (reply.empty() || reply == "0") return false;
    EnsureEventHookObjects();
    std::string data1, data2;
    // Only an extension that ran and answered true gives true; a failed or earlier failed one
    // looks the same as a refusal.
    return uZELTEventHookManager->ProcessComObject(reply, "O=" + OrderID, "", data1, data2);
}

void GetCOMObjectText(int COMObject, const std::string& Param2, const std::string& Param3,
                      std::string& Data1, std::string& Data2) {
    if (COMObject <= 0) return;
    const std::string reply = GetCOMObjectDetails(COMObject);
    if (reply.empty() || reply == "0") return;
    EnsureEventHookObjects();
    // Works on copies, so text written by an extension that then fails or answers false never
    // reaches the caller's strings.
    std::string data1 = Data1, data2 = Data2;
    if (uZELTEventHookManager->ProcessComObject(reply, Param2, Param3, data1, data2)) {
        Data1 = data1;
        Data2 = data2;
    }
}

bool COMObjectOK(int COMObject) {
    if (!uZELTEventHookManager || !uZELTEventHookManager->Errors) return true;
    // Errors holds IENs as text from the first piece of the description line, so 12 is looked up
    // as "12".
    return uZELTEventHookManager->Errors->IndexOf(std::to_string(COMObject)) < 0;
}

bool COMObjectActive() { return uCOMObjectActive; }

}  // namespace zelt
