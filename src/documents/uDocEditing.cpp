// Steps the document tabs share while writing and signing.
#include "documents/uDocEditing.h"

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "controls/QBCtrls.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fAddlSigners.h"
#include "documents/rDNX.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "reports/rWZJ.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "session/uCore.h"

namespace zelt {

namespace {
// the kinds of a visit's encounter items: visit, provider, diagnosis, immunization, skin test,
// patient education, health factor, exam, treatment
constexpr const char* VOKLetters = "VPDISAHET";
constexpr const char* DocumentPackage = "8925";

// The value of a "name=value" line, or Default when there is none.
int CountOf(const rtl::TStrings* List, const std::string& Name, int Default) {
    if (List->IndexOfName(Name) < 0) return Default;
    return rtl::StrToIntDef(List->Values(Name), Default);
}
}  // namespace

bool HoldsText(const std::string& Text) {
    for (unsigned char c : Text)
        if (c > ' ' && c != 0x7F) return true;
    return false;
}

std::vector<std::string> EditorTextLines(ui::TRichEdit* Editor) {
    std::vector<std::string> lines;
    rtl::TStrings* text = Editor->Lines();
    for (int i = 0; i < text->Count(); ++i) lines.push_back((*text)[i]);
    return lines;
}

void ShowTextSaveError(const std::string& ErrorText) {
    InfoBox(std::string(TX_SAVE_ERROR1) + ErrorText + TX_SAVE_ERROR2, TC_SAVE_ERROR, ui::MB_OK | ui::MB_ICONWARNING);
}

bool PastesTracked(int64_t IEN) { return sCallV("QBWDNX EXCCOPY", {IEN}) == "0"; }

void LoadDocumentPastes(TCopyEditMonitor* Monitor, int64_t IEN, rtl::TStrings* LoadList) {
    const std::string division = GetDivisionID();
    const std::string package = Monitor ? Monitor->RelatedPackage : std::string();
    const std::string item =
        package.empty() || package == DocumentPackage ? std::to_string(IEN) : std::to_string(IEN) + ";" + package;
    const std::string allowed = rtl::Trim(sCallV("QBWDNX VIEWCOPY", {User ? User->RUR() : 0, item, division}));
    if (Monitor) Monitor->SetItemIEN(IEN);
    // only a plain yes shows another document's provenance; an empty answer is no answer
    if (allowed == "0" || allowed.empty() || !Monitor) return;
    tCallV(LoadList, "QBWDNX GETPASTE", {std::to_string(Monitor->ItemIEN()) + ";" + Monitor->RelatedPackage, division});
}

void SaveDocumentPastes(const rtl::TStrings* SaveList, rtl::TStrings* ReturnList) {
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

void RecalculatePastePercentages(const rtl::TStrings* SaveList) {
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

bool ConfirmSignDespiteUncleanSave(int64_t IEN, const std::string& Noun) {
    if (LastSaveClean(IEN)) return true;
    return InfoBox("It appears the session terminated abnormally when this\r\n" + Noun +
                       " was last edited. Some text may not have been saved.\r\n\r\n"
                       "Do you wish to continue and sign the " + Noun + "?",
                   "Possible Missing Text", ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) == ui::IDYES;
}

int SignersTheUserMayChange(int IEN, bool AskWithIcon) {
    const bool cosignerChangeable = CanChangeCosigner(IEN);
    TActionRec sts;
    ActOnDocument(sts, IEN, "IDENTIFY SIGNERS");
    if (cosignerChangeable && !sts.Success) {
        if (InfoBox(sts.Reason + "\r\n\r\nWould you like to change the cosigner?", "Insufficient Authorization",
                    ui::MB_YESNO | (AskWithIcon ? ui::MB_ICONQUESTION : 0) | ui::MB_DEFBUTTON2) != ui::IDYES)
            return 0;
        return SG_COSIGNER;
    }
    if (sts.Success) return cosignerChangeable ? SG_BOTH : SG_ADDITIONAL;
    InfoBox(sts.Reason, "Insufficient Authorization", ui::MB_OK);
    return 0;
}

bool AllowDocumentContextChange(std::string& WhyNot, bool Allowed, bool AskMode, bool& Silent,
                                const std::function<void()>& CancelTemplate, const std::function<bool()>& SaveWriting,
                                const std::string& WritingLoss, const std::function<void()>& CloseEncounter) {
    rtl::TScopeExit loud([&Silent] { Silent = false; });
    if (CancelTemplate) {
        if (AskMode) {
            WhyNot = "A template in progress will be aborted.  ";
            Allowed = false;
        } else if (WhyNot == "COMMIT") {
            Silent = true;
            CancelTemplate();
        }
    }
    if (SaveWriting) {
        if (AskMode) {
            WhyNot += WritingLoss;
            Allowed = false;
        } else {
            if (WhyNot == "COMMIT") Silent = true;
            if (!SaveWriting()) Allowed = false;
        }
    }
    if (CloseEncounter) {
        if (AskMode) {
            WhyNot += "Encounter information being edited will not be saved";
            Allowed = false;
        } else if (WhyNot == "COMMIT") {
            Silent = true;
            CloseEncounter();
        }
    }
    return Allowed;
}

bool SignReviewedDocument(TQBListBox* List, int IEN, const std::string& ESCode, const std::function<bool()>& ChecksPass,
                          const std::function<bool(bool Selected, bool& Ok)>& CheckEncounter,
                          const std::string& FailCaption) {
    if (ESCode.empty()) return true;
    TActionRec sts;
    ActOnDocument(sts, IEN, CosignDocument(IEN) ? "COSIGNATURE" : "SIGNATURE");
    if (!sts.Success) {
        InfoBox(sts.Reason, "Insufficient Authorization", ui::MB_OK);
        return true;
    }
    if (!ChecksPass()) return true;
    bool ok = false;
    if (!CheckEncounter(List->ItemIndex() >= 0 && List->ItemIEN() == IEN, ok)) return false;
    if (ok) {
        TActionRec signedSts;
        SignDocument(signedSts, IEN, ESCode);
        if (!signedSts.Success) InfoBox(signedSts.Reason, FailCaption, ui::MB_OK);
    }
    return true;
}

TActionRec DeleteDocumentOfChanges(int ItemType, int64_t IEN, const std::string& Reason,
                                   const std::string& ChangeText) {
    const std::string id = std::to_string(IEN);
    const bool listed = Changes && Changes->Exist(ItemType, id);
    TActionRec deleted;
    std::string lockError;
    if (listed) Changes->Remove(ItemType, id);
    if (!listed || LockDocument(IEN, lockError))
        DeleteDocument(deleted, static_cast<int>(IEN), Reason);
    else
        deleted.Reason = lockError;
    if (!deleted.Success) {
        // the document is still there: it keeps its change item, and its lock with it
        if (listed)
            Changes->Add(ItemType, id, ChangeText, "", CH_SIGN_YES);
        else
            UnlockDocument(IEN);
    }
    return deleted;
}

void TrackDocumentPastes(TCopyPasteDetails* ReadOnly, TCopyPasteDetails* Edit, std::function<int64_t()> ShownIEN,
                         std::function<bool()> ShownIsEdited,
                         std::function<void(const std::function<void()>&)> Guard,
                         std::function<std::string()> ShownPackage) {
    auto package = [ShownPackage] { return ShownPackage ? ShownPackage() : std::string(DocumentPackage); };
    for (TCopyPasteDetails* details : {ReadOnly, Edit}) {
        TCopyEditMonitor* monitor = details ? details->EditMonitor() : nullptr;
        if (!monitor) continue;
        monitor->RelatedPackage = DocumentPackage;
        monitor->OnLoadPastedText = [ShownIEN, Guard, package](rtl::TObject* Sender, rtl::TStrings* LoadList, bool) {
            auto* from = dynamic_cast<TCopyEditMonitor*>(Sender);
            if (from) from->RelatedPackage = package();
            Guard([&] { LoadDocumentPastes(from, ShownIEN(), LoadList); });
        };
    }
    if (TCopyEditMonitor* monitor = ReadOnly ? ReadOnly->EditMonitor() : nullptr) {
        // copies from a document shown, not from the one being written, are tracked
        monitor->OnCopyToMonitor = [monitor, ShownIEN, ShownIsEdited, package](rtl::TObject*, bool& AllowMonitor) {
            monitor->RelatedPackage = package();
            monitor->SetItemIEN(ShownIEN());
            AllowMonitor = !ShownIsEdited();
        };
    }
    if (TCopyEditMonitor* monitor = Edit ? Edit->EditMonitor() : nullptr) {
        monitor->OnPasteToMonitor = [monitor, ShownIEN, Guard](rtl::TObject*, bool& AllowMonitor) {
            // what is pasted goes into a document
            monitor->RelatedPackage = DocumentPackage;
            monitor->SetItemIEN(ShownIEN());
            Guard([&] { AllowMonitor = PastesTracked(ShownIEN()); });
        };
        monitor->OnSaveTheMonitor = [](rtl::TObject*, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList) {
            SaveDocumentPastes(SaveList, ReturnList);
        };
        monitor->RecalculatePercentage = [](rtl::TObject*, const rtl::TStrings* SaveList) {
            RecalculatePastePercentages(SaveList);
        };
    }
}

void OpenTextSearch(ui::TFindDialog* Dialog, ui::TCustomRichEdit* Edit, int Left) {
    Edit->SetSelStart(0);
    Edit->SetSelLength(0);
    if (Edit->FirstVisibleLine() > 0) Edit->LineScroll(-Edit->FirstVisibleLine());
    ui::TPoint place{Left, 0};
    if (ui::TCustomForm* form = ui::GetParentForm(Edit)) {
        place.X += form->Left();
        place.Y = form->Top();
    }
    Dialog->SetPosition(place);
    Dialog->SetFindText("");
    if (auto* replace = dynamic_cast<ui::TReplaceDialog*>(Dialog)) replace->SetReplaceText("");
    Dialog->SetOptions(ui::frDown | ui::frHideUpDown);
    Dialog->Execute();
}

void RemoveVisitEncounterFromChanges(const std::string& VisitStr) {
    if (VisitStr.empty() || !Changes) return;
    for (const char* letter = VOKLetters; *letter; ++letter) Changes->Remove(CH_VOK, std::string(1, *letter) + VisitStr);
}

}  // namespace zelt
