// Extensions the server names for the chart's events (patient change, order accepted, note
// template text): the registered class is created and its Execute called with the chart's broker
// and a view of the session. An extension that fails once is not tried again in the session.
#pragma once

#include <memory>
#include <string>

#include "platform/extension/ZELTChart.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Threads.h"

namespace zelt {

class TParams;

// The broker and Initialize, called before every Execute.
class IZELTBrokerInitializer : public rtl::IZELTBroker {
public:
    virtual rtl::HRESULT Initialize() = 0;

protected:
    ~IZELTBrokerInitializer() = default;
};

// The code of the "Invalid Broker Context" error.
inline constexpr rtl::HRESULT ZELT_E_INVALID_BROKER_CONTEXT = static_cast<rtl::HRESULT>(0x80040000u);
inline constexpr const char* TX_INVALID_BROKER_CONTEXT = "Invalid Broker Context";
// The error of a call made when no Execute of an extension is running (kept after it returned,
// or from another thread): the chart's broker is no longer the extension's to use.
inline constexpr const char* TX_BROKER_CALL_OUTSIDE_EXECUTE =
    "The broker may be used only while the extension's Execute runs";

class TZELTBroker : public IZELTBrokerInitializer {
public:
    // Loads the registered type library (raises when it is not registered) and makes sure the
    // program's broker exists.
    TZELTBroker();
    ~TZELTBroker();

    void* QueryInterface(const std::string& InterfaceID) override;
    bool GetErrorInfo(rtl::TAutomationError& Error) override;

    rtl::HRESULT SetContext(const std::string& Context, bool& Result) override;
    rtl::HRESULT Server(std::string& Result) override;
    rtl::HRESULT Port(int32_t& Result) override;
    rtl::HRESULT DebugMode(bool& Result) override;
    rtl::HRESULT Get_RPCVersion(std::string& Value) override;
    rtl::HRESULT Set_RPCVersion(const std::string& Value) override;
    rtl::HRESULT Get_ClearParameters(bool& Value) override;
    rtl::HRESULT Set_ClearParameters(bool Value) override;
    rtl::HRESULT Get_ClearResults(bool& Value) override;
    rtl::HRESULT Set_ClearResults(bool Value) override;
    rtl::HRESULT CallRPC(const std::string& RPCName) override;
    rtl::HRESULT Get_Results(std::string& Value) override;
    rtl::HRESULT Set_Results(const std::string& Value) override;
    rtl::HRESULT Get_Param(int32_t Index, std::string& Value) override;
    rtl::HRESULT Set_Param(int32_t Index, const std::string& Value) override;
    rtl::HRESULT Get_ParamType(int32_t Index, rtl::BrokerParamType& Value) override;
    rtl::HRESULT Set_ParamType(int32_t Index, rtl::BrokerParamType Value) override;
    rtl::HRESULT Get_ParamList(int32_t Index, const std::string& Node, std::string& Value) override;
    rtl::HRESULT Set_ParamList(int32_t Index, const std::string& Node, const std::string& Value) override;
    rtl::HRESULT ParamCount(int32_t& Result) override;
    rtl::HRESULT ParamListCount(int32_t Index, int32_t& Result) override;
    rtl::HRESULT Initialize() override;

    // The manager opens the object to the extension for the span of one Execute.
    void SetExecuting(bool Value) { FExecuting = Value; }

private:
    template <typename F>
    rtl::HRESULT Guard(F&& Body);
    rtl::HRESULT Fail(rtl::HRESULT Code, const std::string& Description);

    std::string FContext;
    std::string FRPCVersion;
    bool FClearParameters = true;
    bool FClearResults = true;
    std::string FResults;
    std::unique_ptr<TParams> FParam;
    std::unique_ptr<TParams> FEmptyParams;
    bool FExecuting = false;
    rtl::TAutomationError FLastError;
    bool FHasError = false;
};

class TZELTState : public rtl::IZELTState {
public:
    TZELTState();
    void* QueryInterface(const std::string& InterfaceID) override;
    bool GetErrorInfo(rtl::TAutomationError& Error) override;
    rtl::HRESULT Handle(std::string& Result) override;
    rtl::HRESULT UserRUR(std::string& Result) override;
    rtl::HRESULT UserName(std::string& Result) override;
    rtl::HRESULT PatientDFN(std::string& Result) override;
    rtl::HRESULT PatientName(std::string& Result) override;
    rtl::HRESULT PatientDOB(std::string& Result) override;
    rtl::HRESULT PatientSSN(std::string& Result) override;
    rtl::HRESULT LocationIEN(int32_t& Result) override;
    rtl::HRESULT LocationName(std::string& Result) override;

private:
    std::string FHandle;
};

class TZELTEventHookManager : public rtl::TObject {
public:
    TZELTEventHookManager();
    ~TZELTEventHookManager() override;

    // Runs the extension of a description line; false when it did not run or returned false.
    bool ProcessComObject(const std::string& GUIDString, const std::string& AParam2,
                          const std::string& AParam3, std::string& Data1, std::string& Data2);

    std::unique_ptr<TZELTBroker> ZELTBroker;
    std::unique_ptr<TZELTState> ZELTState;
    std::unique_ptr<rtl::TStringList> Errors;  // IENs of the extensions that failed
    rtl::TCriticalSection Lock;
};

// Made on first use and freed at the end (FreeEventHookObjects).
extern std::unique_ptr<TZELTEventHookManager> uZELTEventHookManager;
void EnsureEventHookObjects();
void FreeEventHookObjects();

void ProcessPatientChangeEventHook();
bool ProcessOrderAcceptEventHook(const std::string& OrderID, int DisplayGroup);
void GetCOMObjectText(int COMObject, const std::string& Param2, const std::string& Param3,
                      std::string& Data1, std::string& Data2);
// False when that extension failed before in this session.
bool COMObjectOK(int COMObject);
// An extension's Execute is running.
bool COMObjectActive();

}  // namespace zelt
