// The program's type library "ZELTChart" 1.0: the interfaces an extension is called through and
// the broker and state objects it is handed. Extensions are built against this header; the
// identifiers below never change.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline bool Succeeded(HRESULT Result) { return Result >= 0; }
inline bool Failed(HRESULT Result) { return Result < 0; }

inline constexpr const char* LIBID_ZELTChart = "{D0E5F29F-2726-4E0C-A7A3-DF5080F29F12}";
inline constexpr const char* ZELTChartLibraryName = "ZELTChart Library";
inline constexpr int ZELTChartMajorVersion = 1;
inline constexpr int ZELTChartMinorVersion = 0;
inline constexpr const char* IID_IZELTBroker = "{20862308-BF15-44B2-9E94-F51B2391DB22}";
inline constexpr const char* IID_IZELTState = "{FBF22992-8E0D-4E38-BB56-575E27E511B5}";
inline constexpr const char* IID_IZELTExtension = "{ADFD77C7-073C-47DB-8DC3-5730FED22580}";
inline constexpr const char* ENUMID_BrokerParamType = "{D37D000D-F866-48CA-A5E9-89847B2C931B}";

enum BrokerParamType : int32_t { bptLiteral = 0, bptReference = 1, bptList = 2, bptUndefined = 3 };

// What a failed call says besides its code.
struct TAutomationError {
    HRESULT Code = S_OK;
    std::string Source;
    std::string Description;
};

// The base of every interface of the library: asks an object for another interface by its
// identifier (nullptr when it has none) and tells why its last call failed.
class IZELTDispatch {
public:
    virtual void* QueryInterface(const std::string& InterfaceID) = 0;
    // The error of the last failed call on this thread; false when there was none.
    virtual bool GetErrorInfo(TAutomationError& Error) = 0;

protected:
    ~IZELTDispatch() = default;  // objects are freed by whoever made them
};

// The program's broker, for the remote procedures an extension calls in a context of its own.
// Methods in the library's order; a property's get comes before its put.
class IZELTBroker : public IZELTDispatch {
public:
    virtual HRESULT SetContext(const std::string& Context, bool& Result) = 0;
    virtual HRESULT Server(std::string& Result) = 0;
    virtual HRESULT Port(int32_t& Result) = 0;
    virtual HRESULT DebugMode(bool& Result) = 0;
    virtual HRESULT Get_RPCVersion(std::string& Value) = 0;
    virtual HRESULT Set_RPCVersion(const std::string& Value) = 0;
    virtual HRESULT Get_ClearParameters(bool& Value) = 0;
    virtual HRESULT Set_ClearParameters(bool Value) = 0;
    virtual HRESULT Get_ClearResults(bool& Value) = 0;
    virtual HRESULT Set_ClearResults(bool Value) = 0;
    virtual HRESULT CallRPC(const std::string& RPCName) = 0;
    virtual HRESULT Get_Results(std::string& Value) = 0;
    virtual HRESULT Set_Results(const std::string& Value) = 0;
    virtual HRESULT Get_Param(int32_t Index, std::string& Value) = 0;
    virtual HRESULT Set_Param(int32_t Index, const std::string& Value) = 0;
    virtual HRESULT Get_ParamType(int32_t Index, BrokerParamType& Value) = 0;
    virtual HRESULT Set_ParamType(int32_t Index, BrokerParamType Value) = 0;
    virtual HRESULT Get_ParamList(int32_t Index, const std::string& Node, std::string& Value) = 0;
    virtual HRESULT Set_ParamList(int32_t Index, const std::string& Node, const std::string& Value) = 0;
    virtual HRESULT ParamCount(int32_t& Result) = 0;
    virtual HRESULT ParamListCount(int32_t Index, int32_t& Result) = 0;

protected:
    ~IZELTBroker() = default;
};

// What the chart shows now: the workstation's handle, the user, the patient and the location.
class IZELTState : public IZELTDispatch {
public:
    virtual HRESULT Handle(std::string& Result) = 0;
    virtual HRESULT UserRUR(std::string& Result) = 0;
    virtual HRESULT UserName(std::string& Result) = 0;
    virtual HRESULT PatientDFN(std::string& Result) = 0;
    virtual HRESULT PatientName(std::string& Result) = 0;
    virtual HRESULT PatientDOB(std::string& Result) = 0;
    virtual HRESULT PatientSSN(std::string& Result) = 0;
    virtual HRESULT LocationIEN(int32_t& Result) = 0;
    virtual HRESULT LocationName(std::string& Result) = 0;

protected:
    ~IZELTState() = default;
};

// What an extension implements. The broker and the state are the program's: they may be used only
// until Execute returns.
class IZELTExtension : public IZELTDispatch {
public:
    virtual HRESULT Execute(IZELTBroker* ZELTBroker, IZELTState* ZELTState, const std::string& Param1,
                            const std::string& Param2, const std::string& Param3, std::string& Data1,
                            std::string& Data2, bool& Result) = 0;

protected:
    ~IZELTExtension() = default;
};

// An object made by an extension library; freed through Free, inside the library that made it.
class IZELTObject : public IZELTDispatch {
public:
    virtual void Free() = 0;

protected:
    ~IZELTObject() = default;
};

// The one function an extension library exports: a new object of the class, or nullptr when the
// library has no such class. ClassID is in the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
extern "C" {
using TZELTCreateObject = IZELTObject* (*)(const char* ClassID);
}
inline constexpr const char* ZELTCreateObjectEntry = "ZELTCreateObject";

}  // namespace rtl
