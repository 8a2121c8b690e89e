// Server calls of clinical documents: the document's edit lock and its link to a consult request.
#pragma once

#include <cstdint>

namespace zelt {

// The consult request a document belongs to, -1 when it belongs to none.
int GetConsultIENforNote(int NoteIEN);
// Releases the user's edit lock on the document.
void UnlockDocument(int64_t IEN);

}  // namespace zelt
