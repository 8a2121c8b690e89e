// The main window as the program makes it, against the demo host on loopback with every demo
// fixture, signed on as TALLIS,MAREN with every page it builds created and shown once for
// ASHFORD,MIRA J; the tab on show stays on show through a patient change. For the benchmarks
// that work on the whole chart.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "chart/fPage.h"
#include "chart/uChartFrame.h"
#include "frame/fFrame.h"
#include "platform/broadcast/Broadcast.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "session/uCore.h"
#include "support/host/TestHost.h"

namespace zelt::bench {

inline constexpr const char* FirstPatient = "100001";   // ASHFORD,MIRA J
inline constexpr const char* SecondPatient = "100013";  // JESSUP,WILHELMINA

// Broadcast events go nowhere.
class TNoBroadcast : public rtl::IBroadcastTransport {
public:
    bool Available() override { return true; }
    bool Send(const std::string&, int64_t, const std::string&, unsigned) override { return true; }
};

// Runs the application's messages until the condition holds, at most 30 s.
inline bool WaitFor(const std::function<bool()>& Condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        ui::Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// The main window signed on with every page shown once for the first patient.
class TChart {
public:
    TChart() {
        static TNoBroadcast broadcast;
        rtl::SetBroadcastTransport(&broadcast);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("zelt-bench-change-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::setenv("ZELT_REGISTRY_DIR", folder.c_str(), 1);
        FHost.DataStore().LoadDemo();
        // the tab on show stays on show through a patient change
        FHost.DataStore().Execute("UPDATE user_chart SET use_last_tab = 1 WHERE user_ien = 1201");
        zelt::SetSelectPatient([this](bool, int, bool& Cancelled) {
            Cancelled = false;
            zelt::Patient->SetDFN(FChoose);
            zelt::Encounter->Clear();
            zelt::Changes->Clear();
        });
        zelt::SetReviewChanges([](bool, bool) { return true; });
        rtl::SetCommandLine(std::vector<std::string>{"zelt", "S=127.0.0.1", "P=" + std::to_string(FHost.Port())});
        zelt::EnsureBroker();
        zelt::RPCBrokerV->SetAccessVerifyCodes("tallis12;maren.1201");
        zelt::RPCBrokerV->LogIn().Division = "610";
        FChoose = FirstPatient;
        FFrame = rtl::CreateUnique<zelt::TfrmFrame>(nullptr);
        FFrame->Show();
        FReady = WaitFor([this] { return FFrame->Enabled() && FFrame->LastPage() && FFrame->LastPage()->PatientViewed(); });
        // every page shown once for the first patient
        for (int i = 0; FReady && i < FFrame->tabPage->Tabs()->Count(); ++i) {
            zelt::TfrmPage* page = FFrame->PageOfID(FFrame->TabToPageID(i));
            if (!page) continue;
            Show(FFrame->TabToPageID(i));
            FReady = WaitFor([page] { return page->PatientViewed(); });
        }
    }
    ~TChart() {
        if (FFrame && FFrame->Visible()) FFrame->Close();
        FFrame.reset();
        zelt::FinalizeCallLayer();
        rtl::SetBroadcastTransport(nullptr);
    }

    bool Ready() const { return FReady; }
    // The tab of the page chosen, as a click on it does.
    void Show(int PageID) {
        FFrame->SelectTabOfPage(PageID);
        FFrame->tabPageChange(FFrame->tabPage);
    }
    devserver::TestHost& Host() { return FHost; }
    zelt::TfrmFrame& Frame() { return *FFrame; }

    // The patient changed from the main window's selection; true once the page of PageID shows it.
    bool ChangeTo(const std::string& DFN, int PageID, size_t& ChangeCalls, size_t& PageCalls) {
        zelt::TfrmPage* page = FFrame->PageOfID(PageID);
        FChoose = DFN;
        const size_t before = FHost.Calls().size();
        FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
        const size_t changed = FHost.Calls().size();
        const bool shown = WaitFor([&] { return zelt::Patient->DFN() == DFN && page->PatientViewed(); });
        ChangeCalls = changed - before;
        PageCalls = FHost.Calls().size() - changed;
        return shown;
    }

private:
    devserver::TestHost FHost;
    std::unique_ptr<zelt::TfrmFrame> FFrame;
    std::string FChoose;
    bool FReady = false;
    ui::TModalHandlerScope FWindows{[](ui::TCustomForm&) { return ui::mrCancel; }};
    ui::TMessageBoxHandlerScope FBoxes{[](const ui::TMessageBoxRequest& Box) { return Box.Buttons.front(); }};
};

}  // namespace zelt::bench
