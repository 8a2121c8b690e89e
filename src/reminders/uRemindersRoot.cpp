/*
 * Lets findings for the same coded item share their prompt values. GetRoot attaches a finding to
 * the root with its key, creating the root when needed, and Done detaches it and deletes the root
 * with its last finding. Between those calls, Sync records a prompt's value in the root and writes
 * it to matching prompts of the other findings, with forced values taking precedence. GetValue
 * hands the recorded value to prompts that are created later.
 */
#include <algorithm>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "reminders/uReminders.h"

namespace zelt {

// Maps keys to roots. It is null while there are no roots, so it must be tested before use.
rtl::TStringList* VOKRootList = nullptr;
// The one root that is the primary diagnosis, or null. It does not own the root.
TRemVOKRoot* PrimaryDiagRoot = nullptr;
// Raised for each historical key to make that key unique.
int HistRootCount = 0;

namespace {

std::string P(const std::string& Line, int Num) { return Piece(Line, '^', Num); }

// Turns a prompt type into one character for FValueSet; type 3 becomes 71, the letter G.
char TypeMark(TRemPromptType Type) { return static_cast<char>(static_cast<unsigned char>(Type + 68)); }

// Findings with the same key share a root. Vitals are keyed by piece 6 alone. A historical finding
// gets a fresh number in front, so it shares with no other, and calling this twice for it gives
// two keys.
std::string RootKey(const std::string& Rec3, bool Historical) {
    if (Code2DataType(P(Rec3, 4)) == dtVitals) return "V" + P(Rec3, 6);
    const std::string head = Historical ? std::to_string(++HistRootCount) : "0";
    return head + "^" + P(Rec3, 4) + "^" + P(Rec3, 7) + "^" + P(Rec3, 9) + "^" + P(Rec3, 8);
}

bool OwnerChecked(const TRemPrompt* Prompt) { return Prompt->FParent && Prompt->FParent->FChecked; }

}  // namespace

// The root keeps a plain pointer to Data, so Done must be called before the finding goes away.
TRemVOKRoot* TRemVOKRoot::GetRoot(TRemData* Data, const std::string& Rec3, bool Historical) {
    if (!VOKRootList) {
        VOKRootList = new rtl::TStringList();   // freed with its last root
        VOKRootList->SetCaseSensitive(false);
    }
    const std::string key = RootKey(Rec3, Historical);
    const int index = VOKRootList->IndexOf(key);
    TRemVOKRoot* root = nullptr;
    if (index >= 0) {
        root = static_cast<TRemVOKRoot*>(VOKRootList->Objects(index));
    } else {
        root = new TRemVOKRoot();
        root->FID = key;
        VOKRootList->AddObject(key, root);
    }
    root->FData.push_back(Data);
    return root;
}

// May delete this root, so the caller must not use its pointer afterwards. The forced prompts of
// the finding's element are taken out first, as they would otherwise remain in the list as stale
// pointers.
void TRemVOKRoot::Done(TRemData* Data) {
    if (!FForcedPrompts.empty() && Data->FParent)
        for (int i = 0; i < Data->FParent->PromptCount(); ++i) UnSync(Data->FParent->Prompt(i));
    FData.erase(std::remove(FData.begin(), FData.end(), Data), FData.end());
    if (!FData.empty()) return;
    if (VOKRootList) {
        const int index = VOKRootList->IndexOf(FID);
        if (index >= 0) VOKRootList->Delete(index);
        if (VOKRootList->Count() == 0) {
            delete VOKRootList;
            VOKRootList = nullptr;
        }
    }
    // GetValue and SetValue of the prompts compare against this pointer, so it must not outlive
    // the root.
    if (PrimaryDiagRoot == this) PrimaryDiagRoot = nullptr;
    delete this;
}

// The position of the mark in FValueSet is the piece number in FValue. With "GD" and "2^text",
// mark D is at index 1 and yields piece 2, "text". On false NewValue is unchanged, which InitValue
// relies on.
bool TRemVOKRoot::GetValue(TRemPromptType PromptType, std::string& NewValue) const {
    const size_t at = FValueSet.find(TypeMark(PromptType));
    if (at == std::string::npos) return false;
    NewValue = P(FValue, static_cast<int>(at) + 1);
    return true;
}

void TRemVOKRoot::UnSync(TRemPrompt* Prompt) {
    if (!Prompt->Forced()) return;
    FForcedPrompts.erase(std::remove_if(FForcedPrompts.begin(), FForcedPrompts.end(),
                                        [Prompt](const auto& Entry) { return Entry.second == Prompt; }),
                         FForcedPrompts.end());
}

// Prompts of an unchecked element are ignored, so they neither send nor register a value.
void TRemVOKRoot::Sync(TRemPrompt* Prompt) {
    if (Prompt->FParent && !Prompt->FParent->FChecked) return;
    const TRemPromptType type = Prompt->PromptType();
    const std::string value = Prompt->GetValue();
    if (!Prompt->Forced()) {
        // A free prompt gives way to a value forced by a checked element. SetValue comes back here
        // with the agreed value, so this outer call has nothing left to do.
        for (const auto& [forcedValue, forced] : FForcedPrompts)
            if (forced->PromptType() == type && forcedValue != value && OwnerChecked(forced)) {
                Prompt->SetValue(forcedValue);
                if (Prompt->FParent) Prompt->FParent->cbClicked(nullptr);
                return;
            }
    } else if (!Prompt->FInitializing) {
        auto registered = std::find_if(FForcedPrompts.begin(), FForcedPrompts.end(),
                                       [Prompt](const auto& Entry) { return Entry.second == Prompt; });
        if (registered == FForcedPrompts.end()) {
            // Two checked elements may not force different values for one type. The throw comes
            // before anything is registered or spread, so the root keeps its state.
            for (const auto& [forcedValue, forced] : FForcedPrompts)
                if (forced->PromptType() == type && forcedValue != value && OwnerChecked(forced))
                    throw EForcedPromptConflict("Forced Value Error:\r\n\r\n" + Prompt->ForcedCaption() +
                                                " is already being forced to another value.");
            FForcedPrompts.emplace_back(value, Prompt);
        } else {
            registered->first = value;
        }
    }
    if (Prompt->FInitializing) return;
    const std::vector<TRemData*> findings = FData;   // a copy: spreading may add or drop findings
    // The count stops the spreading from going round in circles. Writing to another prompt calls
    // Sync again; that inner call sees a count of 2 and skips these findings.
    for (TRemData* data : findings) ++data->FSyncCount;
    size_t at = FValueSet.find(TypeMark(type));
    if (at == std::string::npos) {
        FValueSet += TypeMark(type);
        at = FValueSet.size() - 1;
    }
    // Overwrites the type's existing piece, or fills the new one that belongs to the mark just
    // added.
    SetPiece(FValue, '^', static_cast<int>(at) + 1, value);
    for (TRemData* data : findings) {
        if (data->FSyncCount != 1 || !data->FParent) continue;
        for (int i = 0; i < data->FParent->PromptCount(); ++i) {
            TRemPrompt* other = data->FParent->Prompt(i);
            // Forced prompts are left alone, and an equal value ends at once inside SetValue.
            if (other != Prompt && other->PromptType() == type && !other->Forced()) other->SetValue(value);
        }
    }
    for (TRemData* data : findings)
        if (data->FSyncCount > 0) --data->FSyncCount;
}

}  // namespace zelt
