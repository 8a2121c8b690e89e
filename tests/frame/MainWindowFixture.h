// The main window against the host's demo store: the window as the program makes it, signed on
// with a user's codes, with the patient chooser, the review dialog, the message boxes and the
// modal windows answered by the test and the broadcast events kept.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chart/uNotifyApps.h"
#include "frame/fFrame.h"
#include "platform/broadcast/Broadcast.h"
#include "platform/ui/Dialogs.h"
#include "support/EnvironmentGuard.h"
#include "support/ScratchFolder.h"
#include "support/host/TestHost.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

// Keeps the broadcast events' texts (the plain ones) in memory.
class TEventRecorder : public rtl::IBroadcastTransport {
public:
    bool Available() override { return true; }
    bool Send(const std::string& Name, int64_t, const std::string& Text, unsigned) override;
    std::vector<std::string> Events();
    // How many calls the host had had when each event went out.
    std::vector<size_t> CallsBefore();
    std::function<size_t()> CallCount;
    // The event codes in order: "BEG", "XPT" ...
    std::vector<std::string> Codes();

private:
    std::mutex FLock;
    std::vector<std::string> FEvents;
    std::vector<size_t> FCallsBefore;
};

class MainWindow : public testing::Test {
protected:
    MainWindow();
    ~MainWindow() override;

    // The window as the program makes it, signed on with the codes (in Division, for a user of
    // several); the first selection chooses DFN. Waits until the chosen patient's page is shown
    // (or the window closed).
    void Start(const std::string& Codes, const std::string& DFN, const std::string& Division = "");

    std::vector<std::string> Names() const;
    // Where the first call of that name came after From; -1 when none did.
    int IndexOf(const std::string& Name, int From = 0) const;
    size_t CountOf(const std::string& Name) const;
    std::string Log() const;
    // An unsigned note of the first patient that the nurse is editing.
    void AddLockedNote();
    int64_t LockedBy(int64_t Document);
    // Closes the window and leaves the session as at program start, ready for another Start.
    void Restart();
    void SetUserTabs(int InitialTab, bool UseLastTab);
    void SetSetting(const std::string& Name, const std::string& Value);
    int ShownPage() const;
    std::vector<std::string> Tabs() const;
    // The patient chooser and the review dialog of the test.
    void InstallHooks();

    TScratchFolder FFolder{"zelt-frame"};
    TEnvironmentGuard FRegistry{"ZELT_REGISTRY_DIR", FFolder.String()};
    devserver::TestHost FHost;
    TEventRecorder FEvents;
    std::unique_ptr<TfrmFrame> FFrame;
    std::string FChoose;
    std::vector<bool> FSelections;  // with the alert half or not
    std::vector<bool> FReviews;     // timed out or not
    bool FReviewAnswer = true;
    std::vector<ui::TMessageBoxRequest> FBoxes;
    std::function<ui::TModalResult(const ui::TMessageBoxRequest&)> FAnswer;
    std::vector<std::string> FWindows;  // captions of the modal windows shown
    ui::TModalHandlerScope FWindowHandler{[this](ui::TCustomForm& Form) {
        FWindows.push_back(Form.Caption());
        return ui::mrCancel;
    }};
    ui::TMessageBoxHandlerScope FBoxHandler{[this](const ui::TMessageBoxRequest& Box) {
        FBoxes.push_back(Box);
        return FAnswer ? FAnswer(Box) : Box.Buttons.front();
    }};
};

}  // namespace zelt::test
