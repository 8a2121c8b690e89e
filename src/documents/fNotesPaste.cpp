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
#include "documents/uDocEditing.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "reports/rWZJ.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* NotePackage = "8925";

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
    AllowMonitor = PastesTracked(ien);
}

void TfrmNotes::LoadPastedText(rtl::TObject* Sender, rtl::TStrings* LoadList, bool) {
    LoadDocumentPastes(dynamic_cast<TCopyEditMonitor*>(Sender), lstNotes->ItemIEN(), LoadList);
}

void TfrmNotes::SaveTheMonitor(rtl::TObject*, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList) {
    SaveDocumentPastes(SaveList, ReturnList);
}

void TfrmNotes::RecalculatePercentage(rtl::TObject*, const rtl::TStrings* SaveList) {
    RecalculatePastePercentages(SaveList);
}

}  // namespace zelt
