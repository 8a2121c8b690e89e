// Steps every document tab takes the same way while it writes and signs its documents: the
// question before signing a document whose last save was not clean, and dropping a visit's
// encounter items from the unsigned work once its document is signed or deleted.
#pragma once

#include <cstdint>
#include <string>

#include "documents/uDNX.h"

namespace rtl {
class TStrings;
}

namespace zelt {

class TCopyEditMonitor;

// Text counts as written when it holds any character that is neither blank nor a control: a
// document in another script or of symbols only is not empty.
bool HoldsText(const std::string& Text);

// True when the last save was clean, or the user chose to sign despite possibly missing text;
// the question names the document as the tab does ("note", "report").
bool ConfirmSignDespiteUncleanSave(int64_t IEN, const std::string& Noun = "note");

// Deletes a document on the host. A document among the unsigned work (of ItemType) leaves it
// first, which lets its lock go, and is locked again for the delete; when the delete fails it goes
// back with ChangeText, its lock with it, and a document not among the unsigned work is unlocked.
TActionRec DeleteDocumentOfChanges(int ItemType, int64_t IEN, const std::string& Reason,
                                   const std::string& ChangeText);

// The copy/paste monitor's calls every document tab makes the same way (related package "8925"):
// whether pastes into the document are tracked; the paste records of the document shown into
// LoadList (the monitor takes the document's IEN); a save of the monitor's records; and their
// percentages computed again.
bool PastesTracked(int64_t IEN);
void LoadDocumentPastes(TCopyEditMonitor* Monitor, int64_t IEN, rtl::TStrings* LoadList);
void SaveDocumentPastes(const rtl::TStrings* SaveList, rtl::TStrings* ReturnList);
void RecalculatePastePercentages(const rtl::TStrings* SaveList);

// Removes the encounter items (type 30) of the visit from the session's unsigned work.
void RemoveVisitEncounterFromChanges(const std::string& VisitStr);

}  // namespace zelt
