/*
 * Runs, files and removes mental-health instruments through a library that is loaded for the call.
 * An entry point loads it, looks up one export by name and makes the call inside CallMHDLL, which
 * puts the chart context back and unloads the library afterwards. RunningCalls is shared by these
 * calls, so that a call made while another is open does not unload code still running. MHDLLName
 * keeps the last name read, which the messages quote.
 */
#include "reminders/uMHDll.h"

#include <cstdio>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/extension/ComponentLoader.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uComponentHost.h"
#include "session/uCore.h"

namespace zelt {

std::string MHDLLName;

namespace {

rtl::TComponentLibrary MHLibrary;
int RunningCalls = 0;  // calls into the library not yet returned

using U16 = std::u16string;

// The pointer borrows the string's buffer, so the callers keep the texts in named locals until the
// library returns.
const ZcChar* Z(const U16& Text) { return reinterpret_cast<const ZcChar*>(Text.c_str()); }

// One call into the library: loaded before, the context put back and the library unloaded
// after, also when the call fails.
template <typename Work>
void CallMHDLL(bool AlwaysRestore, Work&& Run) {
    ++RunningCalls;
    // The count drops before it is tested: after a nested call it goes from 2 to 1 and the library
    // stays, and the outermost exit brings it to 0 and unloads.
    rtl::TScopeExit after([AlwaysRestore] {
        --RunningCalls;
        RestoreChartContext(AlwaysRestore);
        if (RunningCalls == 0) UnloadMHDLL();
    });
    Run();
}

std::string DFN() { return Patient ? Patient->DFN() : std::string(); }
std::string RUR() { return User ? std::to_string(User->RUR()) : std::string("0"); }

void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
    // The search goes on behind the inserted text, so a replacement that contains From cannot
    // loop.
    for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
        Text.replace(at, From.size(), To);
}

}  // namespace

bool MHDLLHandle() { return MHLibrary.Loaded(); }

// Reports no result: callers test Loaded() afterwards. The setting is read again at each real
// load, so a changed name takes effect once the library has been unloaded.
void LoadMHDLL() {
    if (MHLibrary.Loaded()) return;
    MHDLLName = rtl::Trim(GetUserParam("QK JZW_A DLL NAME"));
    if (MHDLLName.empty()) {
        InfoBox("The QK JZW_A DLL NAME parameter is not setup on this system. Please contact your IRM", "",
                ui::MB_OK);
        return;
    }
    std::string error;
    if (!MHLibrary.Load(MHDLLName, error))
        std::fprintf(stderr, "zelt: the instrument library %s is not loaded: %s\n", MHDLLName.c_str(),
                     error.c_str());
}

void UnloadMHDLL() {
    if (RunningCalls > 0) return;  // code of the library is still on the stack
    MHLibrary.Unload();
}

// A probe: a library that was not loaded is loaded and let go again, while one already loaded is
// left as it is.
bool CheckforMHDll() {
    if (MHLibrary.Loaded()) return true;
    LoadMHDLL();
    if (!MHLibrary.Loaded()) return false;
    UnloadMHDLL();
    return true;
}

void PerformMHTest(const std::string& InitialAnswers, const std::string& TestName, rtl::TStrings* QText,
                   std::string& Result, bool Required) {
    // Stands as the result when the library or its export is missing, when nothing comes back, or
    // when the status is not one handled below.
    Result = InitialAnswers;
    LoadMHDLL();
    if (!MHLibrary.Loaded()) {
        InfoBox("Mental Health DLL not found.\r\n\r\nContact IRM to install the " + MHDLLName +
                    " file on this machine.",
                "Warning", ui::MB_OK);
        return;
    }
    auto show = reinterpret_cast<ZmhShowInstrumentProc>(MHLibrary.Symbol("ShowInstrument"));
    if (!show) {
        // Unloaded here because CallMHDLL, which does it otherwise, is not reached.
        UnloadMHDLL();
        InfoBox("Function ShowInstrument not found within " + MHDLLName + " not available", "Error", ui::MB_OK);
        return;
    }
    // Declared outside the call because the library, and the text it owns, may be gone once
    // CallMHDLL returns.
    std::string answer;
    CallMHDLL(true, [&] {
        rtl::TComponentHost host(ComponentHostCalls());
        const U16 name = rtl::ComponentText(rtl::UpperCase(TestName)), dfn = rtl::ComponentText(DFN()),
                  empty, rur = rtl::ComponentText(RUR()),
                  userName = rtl::ComponentText(User ? User->Name() : std::string()),
                  locName = rtl::ComponentText(Encounter ? Encounter->LocationName() : std::string()),
                  locV = rtl::ComponentText(std::to_string(Encounter ? Encounter->Location() : 0) + "V");
        const ZcChar* out = nullptr;
        show(host.Table(), host.Host(), Z(name), Z(dfn), Z(empty), Z(rur), Z(userName), Z(rur), Z(locName),
             Z(locV), Required ? 1 : 0, &out);
        answer = rtl::ComponentTextUtf8(out);  // copied while the library still owns it
    });
    if (answer.empty()) return;
    const std::string status = Piece(answer, '^', 1);
    if (status == "COMPLETE") {
        if (QText) {
            std::string questions = Piece(answer, '^', 5);
            // Done before the replacements, since a leading * would by then have become two
            // characters and just one of them would go.
            if (questions.find("GAF Score") == std::string::npos && !questions.empty()) questions.erase(0, 1);
            ReplaceAll(questions, "1156", "Response not required due to responses to other questions.");
            // A * turns into two separators for the split below, which leaves an empty line
            // between them: A*B becomes A~~B and then the lines A, empty, B.
            ReplaceAll(questions, "*", "~~");
            QText->Clear();
            for (size_t start = 0;;) {
                const size_t tilde = questions.find('~', start);
                QText->Add(questions.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start));
                if (tilde == std::string::npos) break;
                start = tilde + 1;
            }
        }
        Result = "New MH dll^COMPLETE^" + Piece(answer, '^', 4);
    } else if (status == "INCOMPLETE") {
        Result = "New MH dll^INCOMPLETE^";
    } else if (status == "CANCELLED" || status == "NOT STARTED") {
        Result = "New MH dll^CANCELLED^";
    }
}

// True means that the export was found and called.
bool SaveMHTest(const std::string& TestName, const std::string& Date, const std::string& Loc) {
    LoadMHDLL();
    if (!MHLibrary.Loaded()) {
        InfoBox(MHDLLName + " not available", "Error", ui::MB_OK);
        return false;
    }
    auto save = reinterpret_cast<ZmhSaveInstrumentProc>(MHLibrary.Symbol("SaveInstrument"));
    if (!save) {
        UnloadMHDLL();
        InfoBox("Save Instrument Function not found within " + MHDLLName + ".", "Error", ui::MB_OK);
        return false;
    }
    CallMHDLL(false, [&] {
        rtl::TComponentHost host(ComponentHostCalls());
        const U16 name = rtl::ComponentText(rtl::UpperCase(TestName)), dfn = rtl::ComponentText(DFN()),
                  rur = rtl::ComponentText(RUR()), date = rtl::ComponentText(Date),
                  locV = rtl::ComponentText(Loc + "V");
        const ZcChar* out = nullptr;
        save(host.Table(), host.Host(), Z(name), Z(dfn), Z(rur), Z(rur), Z(date), Z(locV), &out);
    });
    return true;
}

void RemoveMHTest(const std::string& TestName) {
    LoadMHDLL();
    if (!MHLibrary.Loaded()) {
        InfoBox(MHDLLName + " not available", "Error", ui::MB_OK);
        return;
    }
    auto remove = reinterpret_cast<ZmhRemoveTempFileProc>(MHLibrary.Symbol("RemoveTempOstrelFile"));
    if (!remove) {
        UnloadMHDLL();
        InfoBox("Remove Temp File function not found within " + MHDLLName + ".", "Error", ui::MB_OK);
        return;
    }
    CallMHDLL(false, [&] {
        rtl::TComponentHost host(ComponentHostCalls());
        const U16 name = rtl::ComponentText(rtl::UpperCase(TestName)), dfn = rtl::ComponentText(DFN());
        remove(host.Table(), host.Host(), Z(name), Z(dfn));
    });
}

// A library that lacks CloseDLL is unloaded without the notice, and one that is not loaded is not
// loaded just to be closed.
void CloseMHDLL() {
    if (!MHLibrary.Loaded()) return;
    if (auto close = reinterpret_cast<ZmhCloseProc>(MHLibrary.Symbol("CloseDLL"))) close();
    UnloadMHDLL();  // waits for a running call to return when one is open
}

}  // namespace zelt
