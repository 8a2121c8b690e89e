// Steps every document tab takes the same way while it writes and signs its documents: the
// question before signing a document whose last save was not clean, and dropping a visit's
// encounter items from the unsigned work once its document is signed or deleted.
#pragma once

#include <cstdint>
#include <string>

#include "documents/uDNX.h"

namespace zelt {

// True when the last save was clean, or the user chose to sign despite possibly missing text.
bool ConfirmSignDespiteUncleanSave(int64_t IEN);

// Deletes a document on the host. A document among the unsigned work (of ItemType) leaves it
// first, which lets its lock go, and is locked again for the delete; when the delete fails it goes
// back with ChangeText, its lock with it, and a document not among the unsigned work is unlocked.
TActionRec DeleteDocumentOfChanges(int ItemType, int64_t IEN, const std::string& Reason,
                                   const std::string& ChangeText);

// Removes the encounter items (type 30) of the visit from the session's unsigned work.
void RemoveVisitEncounterFromChanges(const std::string& VisitStr);

}  // namespace zelt
