// Server calls of clinical documents.
#include "documents/rDNX.h"

#include <string>

#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

int GetConsultIENforNote(int NoteIEN) {
    const std::string reply = sCallV("DNX GET REQUEST", {NoteIEN});
    // the request reference of a consult is its number followed by the consult file's root
    if (Piece(reply, ';', 2) != "KJY(123,") return -1;
    return rtl::StrToIntDef(Piece(reply, ';', 1), -1);
}

void UnlockDocument(int64_t IEN) { CallV("DNX UNLOCK RECORD", {IEN}); }

}  // namespace zelt
