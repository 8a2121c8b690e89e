// The notes page's side of paste tracking: whether a paste into a note is tracked, the paste
// records of the note shown, saving a note's pastes and their percentages computed again, and the
// splitter above each details panel while it shows.
#include <string>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "controls/QBCtrls.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fNotes.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "reports/rWZJ.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* NotePackage = "8925";

// The value of a "name=value" line, or Default when there is none.
int CountOf(const rtl::TStrings* List, const std::string& Name, int Default) {
    if (List->IndexOfName(Name) < 0) return Default;
    return rtl::StrToIntDef(List->Values(Name), Default);
}

}  // namespace

void TfrmNotes::BuildPasteTracking() {
    auto hook = [this](TCopyPasteDetails* Details, TQBSplitter* Splitter) {
        // the splitter stands on the panel's top edge while the panel shows
        Details->OnShow = [this, Details, Splitter](rtl::TObject*) {
            Splitter->SetTop(Details->Top() - Splitter->Height());
            Splitter->SetVisible(true);
        };
        Details->OnHide = [Splitter](rtl::TObject*) { Splitter->SetVisible(false); };
        TCopyEditMonitor* monitor = Details->EditMonitor();
        if (!monitor) return;
        monitor->RelatedPackage = NotePackage;
        monitor->OnLoadPastedText = [this](rtl::TObject* Sender, rtl::TStrings* LoadList, bool ProcessLoad) {
            LoadPastedText(Sender, LoadList, ProcessLoad);
        };
    };
    hook(ReadOnlyEditMonitor, spReadDetails);
    hook(NewEditMonitor, spEditDetails);
    if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) {
        monitor->OnPasteToMonitor = [this](rtl::TObject* Sender, bool& AllowMonitor) { PasteToMonitor(Sender, AllowMonitor); };
        monitor->OnSaveTheMonitor = [this](rtl::TObject* Sender, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList) {
            SaveTheMonitor(Sender, SaveList, ReturnList);
        };
        monitor->RecalculatePercentage = [this](rtl::TObject* Sender, const rtl::TStrings* SaveList) {
            RecalculatePercentage(Sender, SaveList);
        };
    }
}

void TfrmNotes::PasteToMonitor(rtl::TObject*, bool& AllowMonitor) {
    const int64_t ien = lstNotes->ItemIEN();
    if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SetItemIEN(ien);
    AllowMonitor = sCallV("QBWDNX EXCCOPY", {ien}) == "0";
}

void TfrmNotes::LoadPastedText(rtl::TObject* Sender, rtl::TStrings* LoadList, bool) {
    const std::string division = GetDivisionID();
    const int64_t ien = lstNotes->ItemIEN();
    const std::string allowed = rtl::Trim(sCallV("QBWDNX VIEWCOPY", {User ? User->RUR() : 0, ien, division}));
    auto* monitor = dynamic_cast<TCopyEditMonitor*>(Sender);
    if (monitor) monitor->SetItemIEN(ien);
    // only a plain yes shows another document's provenance; an empty answer is no answer
    if (allowed == "0" || allowed.empty() || !monitor) return;
    tCallV(LoadList, "QBWDNX GETPASTE", {std::to_string(monitor->ItemIEN()) + ";" + monitor->RelatedPackage, division});
}

void TfrmNotes::SaveTheMonitor(rtl::TObject*, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList) {
    const int total = CountOf(SaveList, "TotalToSave", -1);
    if (total <= 0) return;
    const std::string division = GetDivisionID();
    RPCBrokerV->SetRemoteProcedure("QBWDNX SVPASTE");
    RPCBrokerV->Param().Clear();
    RPCBrokerV->Param()[0].SetPType(TParamType::list);
    RPCBrokerV->Param()[1].SetPType(TParamType::literal);
    RPCBrokerV->Param()[1].SetValue(division);
    TMult& list = RPCBrokerV->Param()[0].Mult();
    // the counts are the monitor's own: only the records and their lines go
    for (int n = 1; n <= total; ++n) {
        const std::string key = std::to_string(n);
        list.SetValue(key + ",0", SaveList->Values(key + ",0"));
        const int lines = CountOf(SaveList, key + ",-1", 0);
        for (int j = 1; j <= lines; ++j) {
            const std::string line = key + "," + std::to_string(j);
            list.SetValue(line, FilteredString(SaveList->Values(line), 8));
        }
        const int original = CountOf(SaveList, key + ",0,-1", 0);
        for (int k = 1; k <= original; ++k) {
            const std::string line = key + ",0," + std::to_string(k);
            list.SetValue(line, FilteredString(SaveList->Values(line), 8));
        }
    }
    CallBrokerInContext();
    if (ReturnList) ReturnList->Assign(&RPCBrokerV->Results());
}

void TfrmNotes::RecalculatePercentage(rtl::TObject*, const rtl::TStrings* SaveList) {
    const int total = CountOf(SaveList, "0", 0);
    if (total <= 0) return;
    const std::string division = GetDivisionID();
    RPCBrokerV->SetRemoteProcedure("QBWDNX SVPERC");
    RPCBrokerV->Param().Clear();
    RPCBrokerV->Param()[0].SetPType(TParamType::list);
    RPCBrokerV->Param()[1].SetPType(TParamType::literal);
    RPCBrokerV->Param()[1].SetValue(division);
    TMult& list = RPCBrokerV->Param()[0].Mult();
    for (int n = 1; n <= total; ++n) list.SetValue(std::to_string(n), SaveList->Values(std::to_string(n)));
    CallBrokerInContext();
}

}  // namespace zelt
