// Steps every document tab takes the same way while it writes and signs its documents: the
// question before signing a document whose last save was not clean, and dropping a visit's
// encounter items from the unsigned work once its document is signed or deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "documents/uDNX.h"

namespace rtl {
class TStrings;
}

namespace ui {
class TRichEdit;
class TCustomForm;
class TCustomRichEdit;
class TFindDialog;
}  // namespace ui

namespace zelt {

class TCopyEditMonitor;
class TCopyPasteDetails;
class TQBListBox;

// Text counts as written when it holds any character that is neither blank nor a control: a
// document in another script or of symbols only is not empty.
bool HoldsText(const std::string& Text);

// The editor's text as the host stores it, a line each.
std::vector<std::string> EditorTextLines(ui::TRichEdit* Editor);

// The box of a document's text the host would not take, with its error and the advice to save
// again or keep a copy.
void ShowTextSaveError(const std::string& ErrorText);

// True when the last save was clean, or the user chose to sign despite possibly missing text;
// the question names the document as the tab does ("note", "report").
bool ConfirmSignDespiteUncleanSave(int64_t IEN, const std::string& Noun = "note");

// Which signers the user may change on a document before the additional signers dialog opens:
// SG_ADDITIONAL, SG_COSIGNER (after a Yes to changing the cosigner when no other change is
// allowed) or SG_BOTH; 0 when the user may change none or declined, after saying why. AskWithIcon
// shows the question's icon on that question.
int SignersTheUserMayChange(int IEN, bool AskWithIcon = false);

// What a document tab answers when the chart would change patient or close: Allowed is what its
// base already said. A change driven from outside (AskMode) only gathers in WhyNot what it would
// lose: the template being filled, the document being written (WritingLoss, in the tab's words)
// and the encounter being edited. Any other change ends them, quietly (Silent, for this change
// alone) where WhyNot is "COMMIT": CancelTemplate cancels the template dialog, SaveWriting saves
// the document being written (false when it could not), CloseEncounter closes the encounter
// frame. An empty callback: nothing of that kind is open.
bool AllowDocumentContextChange(std::string& WhyNot, bool Allowed, bool AskMode, bool& Silent,
                                const std::function<void()>& CancelTemplate, const std::function<bool()>& SaveWriting,
                                const std::string& WritingLoss, const std::function<void()>& CloseEncounter);

// Signs a document of the review with the user's code (ESCode; nothing when it is empty) once the
// host allows it ("Insufficient Authorization" otherwise), the tab's own checks pass (ChecksPass)
// and the encounter is complete: CheckEncounter(Selected, Ok), Selected when List shows the
// document, sets whether it is and answers false when the main window closed meanwhile; the tab
// then leaves its list as it is (SignReviewedDocument answers false too). A refused signing is
// said under FailCaption.
bool SignReviewedDocument(TQBListBox* List, int IEN, const std::string& ESCode, const std::function<bool()>& ChecksPass,
                          const std::function<bool(bool Selected, bool& Ok)>& CheckEncounter,
                          const std::string& FailCaption);

// Deletes a document on the host. A document among the unsigned work (of ItemType) leaves it
// first, which lets its lock go, and is locked again for the delete; when the delete fails it goes
// back with ChangeText, its lock with it, and a document not among the unsigned work is unlocked.
TActionRec DeleteDocumentOfChanges(int ItemType, int64_t IEN, const std::string& Reason,
                                   const std::string& ChangeText);

// The copy/paste monitor's calls every document tab makes the same way (related package "8925"
// for documents): whether pastes into the document are tracked; the paste records of the item
// shown into LoadList (the monitor takes the item's IEN; an item of another package, as a
// consult's own text, is asked for as IEN;package); a save of the monitor's records; and their
// percentages computed again.
bool PastesTracked(int64_t IEN);
void LoadDocumentPastes(TCopyEditMonitor* Monitor, int64_t IEN, rtl::TStrings* LoadList);
void SaveDocumentPastes(const rtl::TStrings* SaveList, rtl::TStrings* ReturnList);
void RecalculatePastePercentages(const rtl::TStrings* SaveList);

// Wires a document tab's two copy/paste panels to the host: both load the paste records of the
// document shown (ShownIEN), copies from it are tracked unless it is the one being written
// (ShownIsEdited), and pastes into the one being written are tracked, saved and recounted. Guard
// runs a step that may meet a server error. ShownPackage names the package of what is shown when
// it may be other than a document (the consults tab shows a request's own text, "123").
void TrackDocumentPastes(TCopyPasteDetails* ReadOnly, TCopyPasteDetails* Edit, std::function<int64_t()> ShownIEN,
                         std::function<bool()> ShownIsEdited,
                         std::function<void(const std::function<void()>&)> Guard,
                         std::function<std::string()> ShownPackage = nullptr);

// Opens a tab's find (or replace) dialog on Edit from its start: at the main window's top, Left
// pixels right of its edge, with empty texts, searching down and no direction buttons.
void OpenTextSearch(ui::TFindDialog* Dialog, ui::TCustomRichEdit* Edit, int Left);

// Removes the encounter items (type 30) of the visit from the session's unsigned work.
void RemoveVisitEncounterFromChanges(const std::string& VisitStr);

}  // namespace zelt
