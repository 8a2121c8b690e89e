// Steps the document tabs share while writing and signing.
#include "documents/uDocEditing.h"

#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

namespace {
// the kinds of a visit's encounter items: visit, provider, diagnosis, immunization, skin test,
// patient education, health factor, exam, treatment
constexpr const char* VOKLetters = "VPDISAHET";
}  // namespace

bool ConfirmSignDespiteUncleanSave(int64_t IEN) {
    if (LastSaveClean(IEN)) return true;
    return InfoBox("It appears the session terminated abnormally when this\r\n"
                   "note was last edited. Some text may not have been saved.\r\n\r\n"
                   "Do you wish to continue and sign the note?",
                   "Possible Missing Text", ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) == ui::IDYES;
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

void RemoveVisitEncounterFromChanges(const std::string& VisitStr) {
    if (VisitStr.empty() || !Changes) return;
    for (const char* letter = VOKLetters; *letter; ++letter) Changes->Remove(CH_VOK, std::string(1, *letter) + VisitStr);
}

}  // namespace zelt
