#include "orders/uOneStepAdmin.h"

#include <exception>
#include <memory>

#include "broker/QBNet.h"
#include "broker/Rpcconf1.h"
#include "broker/Trpcb.h"
#include "chart/uChartFrame.h"
#include "chart/uInit.h"
#include "encounter/uEncnt.h"
#include "foundation/QBFn.h"
#include "orders/uOrders.h"
#include "platform/extension/ComponentLoader.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

std::function<void()> OneStepRefreshPatient;

namespace {

constexpr int LocationOnlyFilter = 9;

std::unique_ptr<rtl::TComponentLibrary> MOBLibrary;

std::string MOBVersion() {
    rtl::TComponentLibrary library;
    std::string error;
    if (!library.Load(MOBLibraryName, error)) return "<FILE MISSING OR INVALID>";
    auto version = reinterpret_cast<ZmobVersionProc>(library.Symbol("MOBVersion"));
    const std::string text = version ? rtl::ComponentTextUtf8(version()) : std::string();
    return text.empty() ? "<FILE MISSING OR INVALID>" : text;
}

}  // namespace

std::string MOBDLLPath() { return rtl::SharedComponentsFolder() + MOBLibraryName; }

bool IsMOBDLLVersionOK() {
    const std::string version = MOBVersion();
    if (IsMOBVersionOK(version)) return true;
    InfoBox("A problem with the " + std::string(MOBLibraryName) +
                " file was detected. The One Step Clinc Administrion can not be used at this time.\r\rZELT requires "
                "a minimum version of 2.0.0.13 but version " +
                version + " was found or should be in the following path " + MOBDLLPath(),
            "Unable to launch the One Step Clinc Admin DLL", ui::MB_OK | ui::MB_ICONERROR);
    return false;
}

bool LoadMOBDLL() {
    if (MOBLibrary && MOBLibrary->Loaded()) return true;
    auto library = std::make_unique<rtl::TComponentLibrary>();
    std::string error;
    if (!library->Load(MOBLibraryName, error)) return false;
    MOBLibrary = std::move(library);
    return true;
}

void UnloadMOBDLL() { MOBLibrary.reset(); }

void ShowOneStepAdmin() {
    if (!IsMOBDLLVersionOK() || !Encounter || !Patient || !User) return;
    if (Encounter->Location() == 0) {
        UpdateEncounter(LocationOnlyFilter);
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
        if (Encounter->Location() == 0) {
            InfoBox("An enounter location must be selected", "Encounter Location Required!", ui::MB_OK);
            return;
        }
    }
    SuspendTimeout();
    rtl::TScopeExit done([] {
        ResumeTimeout();
        UnloadMOBDLL();
    });
    if (!LoadMOBDLL()) {
        ui::MessageDlg("Can't find library " + std::string(MOBLibraryName) + ".", ui::mtError, ui::mbOK, 0);
        return;
    }
    // the token only for a library that passed the folder's file checks
    const std::string handle = RPCBrokerV ? GetAppHandle(*RPCBrokerV) : std::string();
    const std::string job = sCallV("QBZUKT5 JOB", {});
    auto launch = reinterpret_cast<ZmobLaunchProc>(MOBLibrary->Symbol("LaunchMOB"));
    if (!launch) {
        ui::MessageDlg("Can't find function \"LaunchMOB\".", ui::mtError, ui::mbOK, 0);
        return;
    }
    try {
        const std::string server = RPCBrokerV ? RPCBrokerV->Server() : std::string();
        const std::string connection = handle + "^" + GetServerIP(server) + "^" +
                                       std::to_string(RPCBrokerV ? RPCBrokerV->ListenerPort() : 0) + "^" +
                                       (RPCBrokerV ? RPCBrokerV->User().Division : std::string());
        const std::string function = Patient->DFN() + "^ZELT^" + std::to_string(User->RUR()) + "^^" +
                                     std::to_string(Encounter->Location()) + "^" + job;
        const std::u16string connectionText = rtl::ComponentText(connection);
        const std::u16string functionText = rtl::ComponentText(function);
        std::int32_t result = 0;
        launch(reinterpret_cast<const ZcChar*>(connectionText.c_str()), reinterpret_cast<const ZcChar*>(functionText.c_str()),
               &result);
        if (result != 0 && OneStepRefreshPatient) OneStepRefreshPatient();
    } catch (const std::exception& E) {
        InfoBox("Error Executing " + std::string(MOBLibraryName) + ". Error Message: " + E.what(), "Error Executing DLL",
                ui::MB_OK);
    }
}

}  // namespace zelt
