/*
 * Drives the real main window against a host in the test process that holds demo data. The
 * constructor attaches the event recorder and the dialog hooks, Start signs on and waits for a
 * page, and the query methods then read the host's calls, its store or the window's tabs. The
 * hooks read FChoose and FReviewAnswer at the moment the window asks, so a test steers the program
 * by setting them beforehand. Restart and the destructor both free the window before they finalize
 * the call layer.
 */
#include "MainWindowFixture.h"

#include <algorithm>

#include "FrameFixture.h"
#include "broker/QBNet.h"
#include "devserver/server/CallLog.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/PageControl.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "support/session/SessionState.h"

namespace zelt::test {

// Text and call count are pushed under one lock, so the same index in FEvents and FCallsBefore
// belongs to the same event. Messages of other names are accepted but not kept.
bool TEventRecorder::Send(const std::string& Name, int64_t, const std::string& Text, unsigned) {
    std::lock_guard<std::mutex> lock(FLock);
    if (Name == ZELT_EVENT_MSG) {
        FEvents.push_back(Text);
        FCallsBefore.push_back(CallCount ? CallCount() : 0);
    }
    return true;
}

// Hands out a copy made under the lock, so the caller can walk it while further events arrive.
std::vector<std::string> TEventRecorder::Events() {
    std::lock_guard<std::mutex> lock(FLock);
    return FEvents;
}

std::vector<size_t> TEventRecorder::CallsBefore() {
    std::lock_guard<std::mutex> lock(FLock);
    return FCallsBefore;
}

// Takes the lock only through Events(); FLock is not recursive, so holding it here as well would
// deadlock. A text without '^' counts as a code in full.
std::vector<std::string> TEventRecorder::Codes() {
    std::vector<std::string> codes;
    for (const std::string& text : Events()) codes.push_back(text.substr(0, text.find('^')));
    return codes;
}

// The session's process-wide state is put back before and after each test by the session
// listener (support/session); what is left here is this fixture's own.
MainWindow::MainWindow() {
    MainFormHandle();  // the events go out once the application has its main form
    FHost.DataStore().LoadFixture("demo");
    FEvents.CallCount = [this] { return FHost.Calls().size(); };
    rtl::SetBroadcastTransport(&FEvents);
    InstallHooks();
}

void MainWindow::InstallHooks() {
    SetSelectPatient([this](bool ShowNotif, int, bool& Cancelled) {
        FSelections.push_back(ShowNotif);
        // An empty FChoose plays the user who cancels: the selection is recorded, but the patient,
        // encounter and changes stay as they were.
        Cancelled = FChoose.empty();
        if (Cancelled) return;
        // as the selection dialog does
        Patient->SetDFN(FChoose);
        Encounter->Clear();
        Changes->Clear();
    });
    SetReviewChanges([this](bool TimedOut, bool) {
        FReviews.push_back(TimedOut);
        return FReviewAnswer;
    });
}

// The body runs before the members are destroyed, so FHost and FEvents still exist while the
// window closes and the call layer shuts down.
MainWindow::~MainWindow() {
    if (FFrame && FFrame->Visible()) {
        // A test may have left the answer at false; the hook must agree to this last close.
        FReviewAnswer = true;
        FFrame->Close();
    }
    FFrame.reset();
    FinalizeCallLayer();
    rtl::SetBroadcastTransport(nullptr);  // the recorder goes with the fixture
}

// A failed ASSERT returns from Start only. A test that must not go on after that has to check
// HasFatalFailure itself.
void MainWindow::Start(const std::string& Codes, const std::string& DFN, const std::string& Division) {
    rtl::SetCommandLine(std::vector<std::string>{"zelt", "S=127.0.0.1", "P=" + std::to_string(FHost.Port())});
    EnsureBroker();
    RPCBrokerV->SetAccessVerifyCodes(Codes);
    if (!Division.empty()) RPCBrokerV->LogIn().Division = Division;
    // Set before the window is made, because the selection hook reads it during start-up. An empty
    // DFN therefore means a cancelled selection.
    FChoose = DFN;
    FFrame = rtl::CreateUnique<TfrmFrame>(nullptr);
    ASSERT_EQ(FFrame->CreateProgress(), CreateProgressStarted);
    FFrame->Show();
    // FSelections must be empty before Start, or an earlier selection would satisfy this wait at
    // once; Restart clears it for that reason.
    ASSERT_TRUE(ui::test::WaitFor([&] { return !FSelections.empty() && FFrame->Enabled(); }));
    // the page shows from a posted message and loads from the host, which takes its time under load
    ui::test::WaitFor([&] {
        // A window that has closed ends the wait too, since no page will come from it.
        return !FFrame->Visible() || (FFrame->LastPage() && FFrame->LastPage()->DisplayCount > 0);
    });
}

std::vector<std::string> MainWindow::Names() const {
    std::vector<std::string> names;
    for (const devserver::CallRecord& record : FHost.Calls()) names.push_back(record.Name);
    return names;
}

// From itself is included: with a match at 3, From = 3 returns 3, so pass the last index plus one
// to find the next call. A negative From counts as 0.
int MainWindow::IndexOf(const std::string& Name, int From) const {
    const auto names = Names();
    for (size_t i = std::max(0, From); i < names.size(); ++i)
        if (names[i] == Name) return static_cast<int>(i);
    return -1;
}

size_t MainWindow::CountOf(const std::string& Name) const {
    const auto names = Names();
    return static_cast<size_t>(std::count(names.begin(), names.end(), Name));
}

std::string MainWindow::Log() const {
    std::string text;
    for (const devserver::CallRecord& record : FHost.Calls()) text += devserver::FormatCallRecord(record) + "\n";
    return text;
}

void MainWindow::AddLockedNote() {
    FHost.DataStore().Execute(
        "INSERT INTO document (ien, dfn, kind, title, author_ien, written_at, status, consult_ien, locked_by, text) "
        "VALUES (3001, 100001, 10, 'NURSING NOTE', 1202, datetime('now'), 'UNSIGNED', NULL, 1202, 'Resting.')", {});
}

// Returns 0 for a document nobody has locked and -1 when there is no such document.
int64_t MainWindow::LockedBy(int64_t Document) {
    return rtl::StrToInt64Def(
        FHost.DataStore().QueryValue("SELECT IFNULL(locked_by, 0) FROM document WHERE ien = ?1", {Document}).value_or("-1"),
        -1);
}

// The host's store is left alone, so notes, settings and tabs changed by the test still apply at
// the next Start. FEvents also keeps its earlier events.
void MainWindow::Restart() {
    FReviewAnswer = true;
    if (FFrame && FFrame->Visible()) FFrame->Close();
    FFrame.reset();
    FinalizeCallLayer();
    ResetSessionState();
    ResetSizes();
    InstallHooks();
    FSelections.clear();
    FReviews.clear();
    FBoxes.clear();
    FWindows.clear();
}

// Changes the row of user 1202 only, so it has no bearing on a test signed on as somebody else.
void MainWindow::SetUserTabs(int InitialTab, bool UseLastTab) {
    FHost.DataStore().Execute("UPDATE user_chart SET initial_tab = ?1, use_last_tab = ?2 WHERE user_ien = 1202",
                              {static_cast<int64_t>(InitialTab), static_cast<int64_t>(UseLastTab ? 1 : 0)});
}

void MainWindow::SetSetting(const std::string& Name, const std::string& Value) {
    FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES (?1, ?2)", {Name, Value});
}

int MainWindow::ShownPage() const { return FFrame->TabToPageID(FFrame->tabPage->TabIndex()); }

std::vector<std::string> MainWindow::Tabs() const {
    std::vector<std::string> tabs;
    for (int i = 0; i < FFrame->tabPage->Tabs()->Count(); ++i) tabs.push_back((*FFrame->tabPage->Tabs())[i]);
    return tabs;
}

}  // namespace zelt::test
