/*
 * Turns a caret-delimited element record into the working state of a reminder dialog element: its
 * findings, prompts, checked state, note text and finishing checks. Checking an element loads its
 * block of lines through the dialog's line list, builds findings and prompts from it, merges
 * prompts shared with its siblings, then applies the forced values. Note text, data and
 * missing-item messages are gathered by walks down the tree that enter the children of a checked
 * or display-only element. The element owns its findings and prompts, but raw pointers link them,
 * so a removal must also clear those pointers.
 */
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrlsCheckBox.h"
#include "foundation/QZUtils.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/rReminders.h"
#include "reminders/uReminderTemplates.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Shared by the elements of all dialogs and incremented before use, so the first element gets 1
// and entry numbers do not depend on the dialog.
int NextEntryNumber = 0;

std::string P(const std::string& Line, int Num) { return Piece(Line, '^', Num); }

// Pieces 1 to 6 identify a finding or choice. Lines that agree on them are repeats that differ
// from piece 7 on, where the code and its active period stand.
bool SameFirstSix(const std::string& A, const std::string& B) {
    for (int n = 1; n <= 6; ++n)
        if (P(A, n) != P(B, n)) return false;
    return true;
}

// Piece 1 is the kind of line: 3 a finding, 4 a prompt, 5 a choice, 6 note text. Pieces 2 and 3
// tie the line to one element.
bool InBlock(const std::string& Line, const char* Kind, const std::string& ID, const std::string& TaxID) {
    return P(Line, 1) == Kind && P(Line, 2) == ID && P(Line, 3) == TaxID;
}

// The text after the first ":" of a value piece: an active period, "" when it carries none.
std::string PeriodOf(const std::string& Value) {
    const size_t colon = Value.find(':');
    return colon == std::string::npos ? std::string() : Value.substr(colon + 1);
}

// Without a colon find gives npos, and substr then returns the whole value. "A1:P" gives "A1" here
// and "P" from PeriodOf.
std::string CutAtColon(const std::string& Value) { return Value.substr(0, Value.find(':')); }

// The visit the element's findings are tested against when they are built.
double EncounterDate(const TReminderDialog* Dialog) {
    // The dialog's own visit goes first, then the form's, then the current encounter. With none of
    // them the date is 0.
    if (Dialog->FVOKDataObj) return Dialog->FVOKDataObj->VisitDateTime();
    if (RemForm.VOKObj) return RemForm.VOKObj->VisitDateTime();
    return Encounter ? Encounter->DateTime() : 0;
}

}  // namespace

TRemDlgElement::TRemDlgElement()
    : FFieldValues(std::make_unique<TQBStringList>()), FEntryNumber(++NextEntryNumber) {}

TRemDlgElement::~TRemDlgElement() {
    // the findings first: letting go of their roots reads the element's prompts
    FData.clear();
    FPrompts.clear();
}

// --- The element line ---------------------------------------------------------------------------

TRDElemType TRemDlgElement::ElemType() const {
    // Any other letter, and an empty piece, falls through to a plain check box.
    const std::string kind = P(FRec1, 4);
    if (kind == "D") return etDisplayOnly;
    if (kind == "T") return etTaxonomy;
    if (kind == "C") return etChecked;
    return etCheckBox;
}

// A display-only element that has findings goes into the note only if it yields data. AddData is
// run into a scratch list just for its count, which includes the children's data; with Finishing
// false, the historical flag filters nothing out.
bool TRemDlgElement::Add2PN() const {
    if (!FChecked || P(FRec1, 5) == "1") return false;
    if (ElemType() != etDisplayOnly || FData.empty()) return true;
    rtl::TStringList scratch;
    return const_cast<TRemDlgElement*>(this)->AddData(&scratch, false, false) > 0;
}

bool TRemDlgElement::Box() const { return P(FRec1, 19) == "1"; }
std::string TRemDlgElement::BoxCaption() const { return Box() ? P(FRec1, 20) : std::string(); }
int TRemDlgElement::ChildrenIndent() const { return rtl::StrToIntDef(P(FRec1, 16), 0); }

TRDChildReq TRemDlgElement::ChildrenRequired() const {
    const std::string rule = P(FRec1, 18);
    if (rule == "1") return crOne;
    if (rule == "2") return crAtLeastOne;
    if (rule == "3") return crNoneOrOne;
    if (rule == "4") return crAll;
    return crNone;
}

bool TRemDlgElement::ChildrenSharePrompts() const { return P(FRec1, 17) == "1"; }
std::string TRemDlgElement::FindingType() const { return ElemType() == etTaxonomy ? P(FRec1, 7) : std::string(); }
// An empty piece hides the children too; only an explicit "0" shows them while the element is
// unchecked.
bool TRemDlgElement::HideChildren() const { return P(FRec1, 15) != "0"; }
bool TRemDlgElement::Historical() const { return P(FRec1, 8) == "1"; }
int TRemDlgElement::Indent() const { return rtl::StrToIntDef(P(FRec1, 6), 0); }
// Only "0" includes the test, so an empty piece leaves it out.
bool TRemDlgElement::IncludeMHTestInPN() const { return P(FRec1, 9) == "0"; }
bool TRemDlgElement::IndentChildrenInPN() const { return P(FRec1, 21) == "1"; }
std::string TRemDlgElement::ResultDlgID() const { return P(FRec1, 10); }

// Differs from FChecked: a display-only element counts as checked, and every ancestor must count
// as checked too.
bool TRemDlgElement::IsChecked() const {
    if (!FChecked && ElemType() != etDisplayOnly) return false;
    return !FParent || FParent->IsChecked();
}

// One unchecked plain check box anywhere above disables the whole branch, whatever the elements
// below it say.
bool TRemDlgElement::EnableChildren() const {
    if (FParent && !FParent->EnableChildren()) return false;
    const TRDElemType kind = ElemType();
    return kind == etDisplayOnly || kind == etChecked || FChecked;
}

bool TRemDlgElement::Enabled() const { return !FParent || FParent->EnableChildren(); }

bool TRemDlgElement::ShowChildren() const {
    if (FChildren.empty()) return false;
    if (ElemType() == etDisplayOnly || FChecked) return true;
    return !HideChildren();
}

// Wrap width for the note: 70 columns less 2 for each ancestor that indents its children. With two
// such ancestors it is 66.
int TRemDlgElement::IndentPNLevel() const {
    int length = 70;
    for (const TRemDlgElement* parent = FParent; parent; parent = parent->FParent)
        if (parent->IndentChildrenInPN()) length -= 2;
    return length;
}

// Reminder 12 and entry number 5 give "REM12/5".
std::string TRemDlgElement::EntryID() const {
    return "REM" + FReminder->GetIEN() + "/" + std::to_string(FEntryNumber);
}

// A historical finding is dated today, with floor dropping the fraction that holds the time.
// Otherwise the form's visit goes before the dialog's own, the reverse of the order in
// EncounterDate.
double TRemDlgElement::FindingDate() const {
    if (Historical()) return std::floor(DateTimeToWQDateTime(rtl::Now()));
    if (RemForm.VOKObj) return RemForm.VOKObj->VisitDateTime();
    return EncounterDate(FReminder);
}

// Hands ownership to the caller, so ignoring the result destroys the prompt. Returns null when
// this element does not own it. FCommentPrompt and a finding's FChoicePrompt are not touched here;
// callers clear them.
std::unique_ptr<TRemPrompt> TRemDlgElement::TakePrompt(TRemPrompt* Prompt) {
    for (auto it = FPrompts.begin(); it != FPrompts.end(); ++it)
        if (it->get() == Prompt) {
            std::unique_ptr<TRemPrompt> taken = std::move(*it);
            FPrompts.erase(it);
            return taken;
        }
    return nullptr;
}

// --- Findings and prompts -----------------------------------------------------------------------

void TRemDlgElement::GetData() {
    if (FHaveData) return;
    TRemDialogLines* lines = FReminder->GetDlgSL();
    int first = 0, end = 0;
    // The lines stay in the dialog's list, so the server is asked only when no block for this ID
    // pair is there yet.
    if (!lines->FindBlock(FID, FTaxID, first, end)) {
        TReplyLines reply = GetDialogPrompts(FID, Historical(), FindingType(), FReminder->ReminderIEN());
        // The extra line matches none of the kinds that UpdateData reads. It leaves a line for
        // this element in the list even when the reply is empty.
        reply.push_back("99");
        for (std::string& line : reply) {
            // InBlock compares pieces 2 and 3, so each reply line is stamped with this element's
            // IDs before it is stored.
            SetPiece(line, '^', 2, FID);
            SetPiece(line, '^', 3, FTaxID);
            lines->Add(line);
        }
    }
    UpdateData();
}

// Builds a kind 4 record by hand, for a prompt that comes from a finding and not from a line.
// Piece 4, the type code, stays empty, so the type has to come from FOverrideType.
TRemPrompt* TRemDlgElement::MakeFindingPrompt(TRemData* Finding, TRemPromptType Type, bool ChoicePrompt) {
    auto prompt = std::make_unique<TRemPrompt>();
    const std::string caption = P(Finding->FRec3, 10);
    prompt->FRec4 = "4^" + FID + "^" + FTaxID + "^^" + (P(Finding->FRec3, 5) == "1" ? "1" : "0") + "^^P^" +
                    caption + "^" + (ChoicePrompt && !caption.empty() ? "1" : "0") + "^" + (ChoicePrompt ? "1" : "0");
    prompt->FParent = this;
    prompt->FData = Finding;
    prompt->FOverrideType = Type;
    Finding->FChoicePrompt = prompt.get();
    FPrompts.push_back(std::move(prompt));
    // InitValue runs last, when the parent, finding and type are set and the prompt is already in
    // the list.
    FPrompts.back()->InitValue();
    return FPrompts.back().get();
}

// Works in passes over the block: findings with their choices, then the prompt lines, then the
// note text. Prompts made for findings therefore stand before those read from lines.
void TRemDlgElement::UpdateData() {
    if (FHaveData) return;
    TRemDialogLines* lines = FReminder->GetDlgSL();
    int first = 0, end = 0;
    if (!lines->FindBlock(FID, FTaxID, first, end)) return;
    // Set only once a block is found, so a call made before the lines have arrived can be repeated
    // later.
    FHaveData = true;

    for (int i = first; i < end; ++i) {
        const std::string line = (*lines)[i];
        if (!InBlock(line, "3", FID, FTaxID)) continue;
        const TRemDataType type = Code2DataType(P(line, 4));
        bool skip = type == dtUnknown;
        if (type == dtOrder) {
            const std::string kind = P(line, 11);
            // Only the first letter of the order kind counts, and an empty kind skips the finding.
            skip = kind.empty() || std::string("ADMOQ").find(kind[0]) == std::string::npos;
        }
        if (type == dtMentalHealthTest && !MHTestsOK()) skip = true;
        auto finding = std::make_unique<TRemData>();
        finding->FParent = this;
        finding->FRec3 = line;
        SetPiece(finding->FRec3, '^', 7, CutAtColon(P(line, 7)));
        // A value without a colon adds nothing. FActiveDates then stays null, which AddData takes
        // as no date limit.
        auto addPeriod = [&finding](const std::string& Value) {
            const std::string period = PeriodOf(Value);
            if (Value.find(':') == std::string::npos) return;
            if (!finding->FActiveDates) finding->FActiveDates = std::make_unique<rtl::TStringList>();
            finding->FActiveDates->Add(period);
        };
        addPeriod(P(line, 7));
        // repeats of the finding add periods; then come its choices
        int j = i + 1;
        // Comparing each line with its neighbour is enough, since a run of equal neighbours also
        // equals the first line. j ends on the first line that is not a repeat.
        for (; j < end && P((*lines)[j], 1) == "3" && SameFirstSix((*lines)[j], (*lines)[j - 1]); ++j)
            addPeriod(P((*lines)[j], 7));
        std::vector<std::unique_ptr<rtl::TStringList>> choiceDates;
        bool anyPeriod = false;
        for (; j < end && P((*lines)[j], 1) == "5"; ++j) {
            // The choices of a skipped finding are still stepped over, so that j ends behind them.
            if (skip) continue;
            std::string choice = (*lines)[j];
            const std::string value = P(choice, 7);
            // A repeated choice only adds a period to the choice before it; it does not become a
            // second entry in the list.
            if (finding->FChoices && SameFirstSix(choice, (*lines)[j - 1])) {
                if (value.find(':') != std::string::npos) {
                    choiceDates.back()->Add(PeriodOf(value));
                    anyPeriod = true;
                }
                continue;
            }
            if (!finding->FChoices) finding->FChoices = std::make_unique<TQBStringList>();
            const std::string code = CutAtColon(value);
            SetPiece(choice, '^', 7, code);
            // Piece 12 is the text to display: piece 8 "Asthma" with code "A1" becomes "Asthma
            // (A1)", and without a code it stays "Asthma".
            SetPiece(choice, '^', 12, P(choice, 8) + (code.empty() ? "" : " (" + code + ")"));
            finding->FChoices->Add(choice);
            // Runs parallel to FChoices, so each choice gets an entry even when it has no period.
            // Later code uses the same index for both.
            choiceDates.push_back(std::make_unique<rtl::TStringList>());
            if (value.find(':') != std::string::npos) {
                choiceDates.back()->Add(PeriodOf(value));
                anyPeriod = true;
            }
        }
        // The loop's own increment then lands on j, the first line not yet used.
        i = j - 1;
        if (skip) continue;
        // Left empty when no choice carries a period, which later tests read as no dates to
        // compare.
        if (anyPeriod) finding->FChoicesActiveDates = std::move(choiceDates);
        // The raw pointer stays good after the move, because the vector takes over the pointer and
        // not the object.
        TRemData* data = finding.get();
        FData.push_back(std::move(finding));
        if (data->FChoices) MakeFindingPrompt(data, ptDataList, true);

        if (data->FChoices) {
            // If just one choice can apply, it becomes the finding itself and the user is not
            // asked. Of three dated choices with only the last active, valid is 1 and taken is 2.
            // With two active, valid is 2, taken goes back to -1 and the prompt stays.
            int taken = -1;
            // A sole choice is taken without a date test. Its periods are copied to the finding
            // below when the finding has none, so AddData still applies them.
            if (data->FChoices->Count() == 1) {
                taken = 0;
            } else if (!data->FChoicesActiveDates.empty()) {
                const double date = EncounterDate(FReminder);
                int valid = 0;
                for (int c = 0; c < data->FChoices->Count(); ++c)
                    if (CompareActiveDate(data->FChoicesActiveDates[static_cast<size_t>(c)].get(), date)) {
                        ++valid;
                        taken = c;
                    }
                if (valid != 1) taken = -1;
            }
            if (taken >= 0) {
                const std::string choice = (*data->FChoices)[taken];
                // the finding is active when the choice it took is, not when a dropped one would be
                if (!data->FActiveDates && !data->FChoicesActiveDates.empty()) {
                    const rtl::TStringList& periods = *data->FChoicesActiveDates[static_cast<size_t>(taken)];
                    if (periods.Count() > 0) {
                        data->FActiveDates = std::make_unique<rtl::TStringList>();
                        data->FActiveDates->AddStrings(&periods);
                    }
                }
                // The returned prompt is dropped and so destroyed at once. The finding's pointer
                // to it must be cleared with it.
                TakePrompt(data->FChoicePrompt);
                data->FChoicePrompt = nullptr;
                data->FChoices.reset();
                data->FChoicesActiveDates.clear();
                // The finding takes over its identity from the choice, but keeps its own piece 9
                // if it has one.
                SetPieces(data->FRec3, '^', {4, 5, 6, 7, 8}, choice);
                if (P(data->FRec3, 9).empty()) SetPiece(data->FRec3, '^', 9, P(choice, 9));
            }
        }
        // the shared values: one root per choice, or the finding's own
        if (data->FChoices)
            for (int c = 0; c < data->FChoices->Count(); ++c)
                data->FChoices->PutObject(c, TRemVOKRoot::GetRoot(data, (*data->FChoices)[c], Historical()));
        else
            data->FVOKRoot = TRemVOKRoot::GetRoot(data, data->FRec3, Historical());
        // This reads the record after a taken choice may have rewritten pieces 4 to 8, so it must
        // stay below that step.
        if (data->DataType() == dtVitals && Code2VitalType(P(data->FRec3, 6)) != vtUnknown)
            MakeFindingPrompt(data, ptVitalEntry, false);
        if (data->DataType() == dtMentalHealthTest) {
            // The GAF prompt stands in for the instrument only when the finding is flagged in
            // piece 12 and the test library is not found.
            if (P(data->FRec3, 12) == "1" && !MHDLLFound()) {
                TRemPrompt* gaf = MakeFindingPrompt(data, ptGAF, false);
                SetPiece(gaf->FRec4, '^', 8, gaf->ForcedCaption() + ":");
            } else {
                MakeFindingPrompt(data, ptMHTest, false);
            }
        }
    }

    for (int i = first; i < end; ++i) {
        const std::string& line = lines->LineRef(i);
        if (!InBlock(line, "4", FID, FTaxID)) continue;
        const TRemPromptType type = Code2PromptType(P(line, 4));
        // Only the first comment prompt is kept, since FCommentPrompt can point to just one.
        if (type == ptUnknown || (type == ptComment && FHasComment)) continue;
        auto prompt = std::make_unique<TRemPrompt>();
        prompt->FParent = this;
        prompt->FRec4 = line;
        // Taken before the move, because the unique_ptr is null afterwards.
        TRemPrompt* added = prompt.get();
        FPrompts.push_back(std::move(prompt));
        added->InitValue();
        if (type == ptComment) {
            FHasComment = true;
            FCommentPrompt = added;
        } else if (type == ptSubComment) {
            FHasSubComments = true;
        } else if (type == ptMST) {
            FMSTPrompt = added;
        }
    }

    std::string text;
    for (int i = first; i < end; ++i)
        if (InBlock(lines->LineRef(i), "6", FID, FTaxID)) {
            PrepText4NextLine(text);
            text += rtl::Trim(P(lines->LineRef(i), 4));
        }
    ExpandDNXObjects(text);
    // May end up empty; AddText then falls back to the element's own text.
    FPNText = text;
}

// --- Checking -----------------------------------------------------------------------------------

void TRemDlgElement::SetChecked(bool Value) {
    // Setting the same value again does nothing, so the linked items are not triggered twice.
    if (FChecked == Value) return;
    FChecked = Value;
    if (Value) {
        // The prompts must exist before the shared check and the forced values can work on them.
        GetData();
        if (FChecked && FParent) {
            FParent->Check4ChildrenSharedPrompts();
            // Both rules allow one checked child at most, so the others are unchecked through
            // SetChecked, which also releases their forced values and runs their links.
            const TRDChildReq rule = FParent->ChildrenRequired();
            if (rule == crOne || rule == crNoneOrOne)
                for (TRemDlgElement* sibling : FParent->FChildren)
                    if (sibling != this && sibling->FChecked) sibling->SetChecked(false);
        }
        // A conflict can clear FChecked in here, so the link code below reads FChecked and not
        // Value.
        UpdateForcedValues(this);
    } else if (!FPrompts.empty() && !FData.empty()) {
        // the forced values this element imposed are released
        for (const auto& prompt : FPrompts) {
            if (!prompt->Forced() || !IsSyncPrompt(prompt->PromptType())) continue;
            for (const auto& finding : FData) {
                // A finding without a choice list holds its root itself; one with choices has a
                // root per choice, and each has to let go of the prompt.
                if (finding->FVOKRoot) finding->FVOKRoot->UnSync(prompt.get());
                if (finding->FChoices)
                    for (int c = 0; c < finding->FChoices->Count(); ++c)
                        if (TRemVOKRoot* root = finding->ChoiceRoot(c)) root->UnSync(prompt.get());
            }
        }
    }
    // All three pieces are needed for a link. Item "77", type "ELEMENT" and action "CHECKED" send
    // "77^CHECKED" when checked and "77^UNCHECKED" when unchecked. Any other type addresses a
    // prompt, either to require it or to give it a value.
    const std::string item = P(FRec1, 22), type = P(FRec1, 23), action = P(FRec1, 24);
    if (item.empty() || type.empty() || action.empty()) return;
    rtl::TStringList elementList, promptList;
    if (type == "ELEMENT")
        elementList.Add(item + "^" + (FChecked ? action : "UN" + action));
    else if (action == "REQUIRED")
        promptList.Add(item + "^" + type + "^REQUIRED");
    else
        promptList.Add(item + "^" + type + "^VALUE^" + action);
    FReminder->findLinkItem(elementList, promptList);
}

void TRemDlgElement::UpdateForcedValues(TRemDlgElement* Elem) {
    // A checked element below an unchecked ancestor is left alone. Its values are applied when
    // that ancestor is checked, since the walk below then reaches it.
    if (!Elem->IsChecked()) return;
    for (int i = 0; i < Elem->PromptCount(); ++i) {
        TRemPrompt* prompt = Elem->Prompt(i);
        if (!prompt->Forced()) continue;
        try {
            // Setting the value it already has is what passes it on to the shared roots, where a
            // clash with another forced value throws.
            prompt->SetValueFromParent(prompt->FValue);
        } catch (const EForcedPromptConflict& conflict) {
            Elem->FChecked = false;
            InfoBox(conflict.what(), "Error", ui::MB_OK | ui::MB_ICONERROR);
            break;
        }
    }
    // After a conflict the children are not visited.
    if (Elem->FChecked)
        for (TRemDlgElement* child : Elem->FChildren) UpdateForcedValues(child);
}

void TRemDlgElement::Check4ChildrenSharedPrompts() {
    if (FChildrenShareChecked) return;
    // Set before the other tests, so the merge is tried only once for an element, even when it
    // finds nothing to share.
    FChildrenShareChecked = true;
    if (!ChildrenSharePrompts() || FChildren.empty()) return;
    // The prompts of all children are compared, so the unchecked ones must be loaded as well.
    for (TRemDlgElement* child : FChildren) child->GetData();
    // A null Child marks a prompt that was moved or freed. It has to be tested before Prompt is
    // used, which may dangle by then.
    struct TLinedUp { TRemPrompt* Prompt; TRemDlgElement* Child; };
    std::vector<TLinedUp> prompts;
    for (TRemDlgElement* child : FChildren)
        for (const auto& prompt : child->FPrompts) prompts.push_back({prompt.get(), child});
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < prompts.size(); ++i) {
        if (!prompts[i].Child) continue;
        TRemPrompt* shared = prompts[i].Prompt;
        for (size_t j = i + 1; j < prompts.size(); ++j) {
            if (!prompts[j].Child || !prompts[i].Prompt->CanShare(prompts[j].Prompt)) continue;
            // The first match moves the prompt up to this element; later matches only add to it.
            // If children A, B and C have the same prompt, A's moves up, B's and C's are
            // destroyed, and FSharedChildren holds A, B and C.
            if (prompts[i].Child) {
                FHasSharedPrompts = true;
                shared->FIsShared = true;
                shared->FSharedChildren.push_back(prompts[i].Child);
                std::unique_ptr<TRemPrompt> moved = prompts[i].Child->TakePrompt(shared);
                if (prompts[i].Child->FCommentPrompt == shared) {
                    prompts[i].Child->FHasComment = false;
                    prompts[i].Child->FCommentPrompt = nullptr;
                }
                moved->FParent = this;
                FPrompts.push_back(std::move(moved));
                prompts[i].Child = nullptr;
            }
            TRemDlgElement* other = prompts[j].Child;
            shared->FSharedChildren.push_back(other);
            // Compared while the prompt still exists; the child must not keep a pointer to a
            // comment prompt it no longer owns.
            if (other->FCommentPrompt == prompts[j].Prompt) {
                other->FHasComment = false;
                other->FCommentPrompt = nullptr;
            }
            other->TakePrompt(prompts[j].Prompt);   // freed here
            prompts[j].Child = nullptr;
        }
    }
}

// The element whose check box was last clicked; set by cbClicked and not owned.
TRemDlgElement* ElementChecked = nullptr;

void TRemDlgElement::cbClicked(rtl::TObject* Sender) {
    FReminder->BeginTextChanged();
    FReminder->BeginNeedRedraw();
    // Closes both updates in reverse order on every way out, including an exception from
    // SetChecked.
    rtl::TScopeExit end([this, Sender] {
        FReminder->EndNeedRedraw(Sender);
        FReminder->EndTextChanged(Sender);
    });
    auto* box = dynamic_cast<ui::TCustomCheckBox*>(Sender);
    if (box) {
        SetChecked(box->Checked());
        ElementChecked = this;
    }
    if (RemindersInProcess) RemindersInProcess->GetNotifier()->Notify();
    // the panel takes the focus, so typing goes into the element's own fields
    if (auto* cb = dynamic_cast<TQBCheckBox*>(box); cb && !ScreenReaderSystemActive())
        if (auto* panel = dynamic_cast<ui::TWinControl*>(cb->Associate()); panel && panel->CanFocus())
            panel->SetFocus();
}

// Nothing happens between the calls: the paired Begin and End are themselves the request to redraw
// and refresh the text.
void TRemDlgElement::linkItemRedraw() {
    FReminder->BeginTextChanged();
    FReminder->BeginNeedRedraw();
    FReminder->EndNeedRedraw(this);
    FReminder->EndTextChanged(this);
    if (RemindersInProcess) RemindersInProcess->GetNotifier()->Notify();
}

// --- Note text ----------------------------------------------------------------------------------

namespace {

// Text with its template field markers replaced by stored values or the fields' defaults.
std::string GetTemplateFieldValues(const std::string& Text, const rtl::TStrings* FldValues) {
    static const std::string Marker = "{FLD:";
    std::string result = Text, work = Text;
    size_t at;
    while ((at = work.find(Marker)) != std::string::npos) {
        int number = 0;
        // A backtick and five characters carry the field number. "{FLD:`00012NAME}" gives number
        // 12 and leaves "{FLD:NAME}"; a stored line "12^blue" then puts "blue" in its place.
        if (at + Marker.size() < work.size() && work[at + Marker.size()] == '`') {
            number = rtl::StrToIntDef(work.substr(at + Marker.size() + 1, 5), 0);
            work.erase(at + Marker.size(), 6);
            result.erase(at + Marker.size(), 6);
        }
        const size_t close = work.find('}', at);
        TRemFieldInfo field;
        bool found = false;
        if (close != std::string::npos) {
            const auto& info = RemTemplateServices().FieldInfo;
            found = info && info(work.substr(at + Marker.size(), close - at - Marker.size()), field);
            work.erase(at, close - at + 1);
            result.erase(at, close - at + 1);
        } else {
            // Without a closing brace only the marker goes and the rest of the text stays.
            work.erase(at, Marker.size());
            result.erase(at, Marker.size());
        }
        std::string value;
        if (FldValues && number > 0)
            for (int i = 0; i < FldValues->Count(); ++i)
                if (rtl::StrToIntDef(P((*FldValues)[i], 1), -1) == number) {
                    value = P((*FldValues)[i], 2);
                    // Keeps just the part before the first colon, so "5:0800" becomes "5".
                    if (found && field.DatePartOnly) value = Piece(value, ':', 1);
                    break;
                }
        // The default fills in when no value was stored or the stored one is empty.
        if (value.empty() && found && !field.NoDefault) value = field.Default;
        if (!value.empty()) {
            result.insert(at, value);
            work.insert(at, std::string(value.size(), 'x'));
        }
    }
    return result;
}

}  // namespace

void TRemDlgElement::AddPromptText(TRemPrompt* Prompt, rtl::TStrings* Lst, int LineLength) {
    const std::string text = Prompt->NoteText();
    if (!text.empty()) WordWrap(text, Lst, LineLength, 4, Prompt->PromptType() == ptMHTest);
}

void TRemDlgElement::AddText(rtl::TStrings* Lst) {
    const bool fromTemplate = dynamic_cast<TReminder*>(FReminder) == nullptr;
    // A dialog that is not a TReminder shifts its text by 4 while it is written. Each child sets
    // this again for itself, which it must, as the exit of the child before it reset the value to
    // 0.
    if (fromTemplate) ScootOver = 4;
    rtl::TScopeExit reset([fromTemplate] {
        if (fromTemplate) ScootOver = 0;
    });
    if (Add2PN()) {
        const int length = IndentPNLevel();
        std::string text = FPNText;
        if (text.empty()) {
            text = FText;
            if (!FReminder->FNoResolve) {
                // A visible dialog resolves the fields through the template service; otherwise the
                // stored values and defaults are used.
                if (FReminder->Visible() && RemTemplateServices().ResolveTemplateFields) {
                    text = RemTemplateServices().ResolveTemplateFields(text);
                } else {
                    rtl::TStringList values;
                    GetFieldValues(&values);
                    text = GetTemplateFieldValues(text, &values);
                }
            }
        }
        // Unresolved text is added as a single entry, without wrapping.
        if (FReminder->FNoResolve) {
            RemStripScreenReaderCodes(text);
            Lst->Add(text);
        } else {
            WordWrap(text, Lst, length, 4, false);
        }
        for (const auto& prompt : FPrompts)
            if (!prompt->FIsShared) AddPromptText(prompt.get(), Lst, length - 2);
        // Shared prompts belong to the parent, so each child that shares one writes it beneath its
        // own text.
        if (FParent && FParent->FHasSharedPrompts)
            for (const auto& prompt : FParent->FPrompts)
                if (prompt->FIsShared && prompt->HasSharedChild(this)) AddPromptText(prompt.get(), Lst, length - 2);
    }
    if (FChecked || ElemType() == etDisplayOnly)
        for (TRemDlgElement* child : FChildren) child->AddText(Lst);
}

int TRemDlgElement::AddData(rtl::TStrings* Lst, bool Finishing, bool AHistorical) {
    int added = 0;
    // On finishing, only elements whose historical flag equals AHistorical contribute. Their
    // children are still visited below, since each has a flag of its own.
    const bool takesPart = FChecked && (!Finishing || Historical() == AHistorical);
    if (takesPart && !FData.empty()) {
        const double date = FindingDate();
        for (const auto& finding : FData)
            if (!finding->FActiveDates || CompareActiveDate(finding->FActiveDates.get(), date))
                added += finding->AddData(Lst, Finishing);
    }
    if (FChecked || ElemType() == etDisplayOnly)
        for (TRemDlgElement* child : FChildren) added += child->AddData(Lst, Finishing, AHistorical);
    // The total for the whole branch; Add2PN relies on it.
    return added;
}

// --- Finishing checks ---------------------------------------------------------------------------

void TRemDlgElement::FinishProblems(rtl::TStrings* List) {
    auto add = [List](const std::string& Text, int Length, int Indent) { WordWrap(Text, List, Length, Indent, false); };
    if (FChecked && !FPrompts.empty()) {
        for (const auto& owned : FPrompts) {
            TRemPrompt* prompt = owned.get();
            const std::string value = prompt->GetValue();
            const TRemPromptType type = prompt->PromptType();
            const bool asked = prompt->PromptOK() && !prompt->Forced() && prompt->Required();
            if (asked && type != ptWHPapResult && type != ptWHNotPurp) {
                bool missing = value.empty() || value == "@" || (type == ptPrimaryDiag && value == "0");
                const bool dated = type == ptVisitDate || type == ptDate;
                // The month is the fourth and fifth characters: "3240000" gives "00" and counts as
                // missing, "3240500" gives 5. The min keeps substr from throwing when the value is
                // shorter than 3.
                const bool monthMissing = dated && prompt->FMonthReq && rtl::StrToIntDef(value.substr(std::min<size_t>(3, value.size()), 2), 0) == 0;
                missing = missing || monthMissing || ((dated || type == ptVisitLocation) && value == "0");
                if (missing) {
                    add("Element: " + FText, 68, 6);
                    add("Item: " + prompt->ForcedCaption() + (dated && prompt->FMonthReq ? " (Month Required)" : ""), 65, 6);
                }
            }
            // These two prompt types are also satisfied by the element's own result fields, so
            // they are tested apart from the rest.
            if (asked && type == ptWHPapResult && !FData.empty() && FWHResultChk.empty() && value.empty())
                add("Prompt: " + prompt->ForcedCaption(), 65, 6);
            if (asked && type == ptWHNotPurp && FWHResultNot.empty() && value.empty()) {
                add("Element: " + FText, 68, 6);
                add("Prompt: " + prompt->ForcedCaption(), 65, 6);
            }
            if ((type == ptMHTest || type == ptGAF) && !prompt->Forced() && prompt->FData) {
                const std::string requiredText = P(prompt->FData->FRec3, 13);
                // Zero, empty or unreadable text means the test is not required.
                if (rtl::StrToIntDef(requiredText, 0) <= 0) continue;
                // an instrument that need not be started is passed over; the later prompts still count
                if (requiredText == "2" && prompt->FMHTestComplete == 0) continue;
                const std::string narrative = P(prompt->FData->FRec3, 8);
                // An empty value means no answers at all, and an X in it an unanswered item. Any
                // other value adds nothing.
                auto notDone = [&](const std::string& Value) {
                    if (Value.empty()) {
                        add("MH test " + narrative + " not done", 65, 6);
                        add(" ", 65, 6);
                    } else if (Value.find('X') != std::string::npos) {
                        add("You are missing one or more responses in the MH test " + narrative, 65, 6);
                        add(" ", 65, 6);
                    }
                };
                if (type == ptMHTest && prompt->FMHTestComplete == 2 &&
                    (prompt->FValue.empty() || prompt->FValue.find('X') != std::string::npos))
                    notDone(prompt->FValue);
                else if ((type == ptMHTest && prompt->FMHTestComplete == 0) || prompt->FValue.empty())
                    notDone(prompt->FValue);
                if (type == ptMHTest && prompt->FMHTestComplete == 0 &&
                    prompt->FValue.find("New MH dll") != std::string::npos) {
                    add("MH test " + narrative + " is not complete", 65, 6);
                    add(" ", 65, 6);
                }
                // An empty score gets this line on top of the "not done" message.
                if (type == ptGAF && (prompt->FValue == "0" || prompt->FValue.empty())) {
                    add("GAF test must have a score greater then zero", 65, 6);
                    add(" ", 65, 6);
                }
            }
        }
    }
    if (FChildren.empty() || !(FChecked || ElemType() == etDisplayOnly)) return;
    const TRDChildReq rule = ChildrenRequired();
    // crNoneOrOne is not tested here because SetChecked already unchecks the siblings.
    if (rule == crOne || rule == crAtLeastOne || rule == crAll) {
        size_t checked = 0;
        for (const TRemDlgElement* child : FChildren)
            if (child->FChecked) ++checked;
        std::string message;
        if (rule == crOne && checked != 1) message = "One selection required";
        if (rule == crAtLeastOne && checked == 0) message = "One or more selections required";
        if (rule == crAll && checked < FChildren.size()) message = "All selections are required";
        if (!message.empty()) {
            const std::string caption = BoxCaption();
            add("Group: " + (caption.empty() ? FText : caption), 68, 6);
            add(message, 65, 0);
            add(" ", 68, 6);
        }
    }
    for (TRemDlgElement* child : FChildren) child->FinishProblems(List);
}

// A click on a check box stores its state and rebuilds the comment. Any other sender fills the
// comment only while it is empty, so typed text is kept.
void TRemDlgElement::SubCommentChange(rtl::TObject* Sender) {
    if (!FHasSubComments || !FHasComment || !FCommentPrompt) return;
    if (auto* box = dynamic_cast<ui::TCustomCheckBox*>(Sender)) {
        // The box's Tag holds the address of its sub-comment prompt, so that prompt must outlive
        // the box.
        if (auto* prompt = reinterpret_cast<TRemPrompt*>(box->Tag())) prompt->SetValue(box->Checked() ? "1" : "0");
    } else if (!FCommentPrompt->GetValue().empty()) {
        return;
    }
    std::string comment;
    for (const auto& prompt : FPrompts)
        if (prompt->PromptType() == ptSubComment && prompt->GetValue() == "1")
            comment += (comment.empty() ? "" : ", ") + prompt->Caption();
    // Raises only a plain a to z: "pain" and "fever" give "Pain, fever".
    if (!comment.empty() && comment[0] >= 'a' && comment[0] <= 'z') comment[0] = static_cast<char>(comment[0] - 'a' + 'A');
    FCommentPrompt->SetValue(comment);
}

void TRemDlgElement::GetFieldValues(rtl::TStrings* FldData) const {
    for (int i = 0; i < FFieldValues->Count(); ++i) {
        const std::string& line = FFieldValues->LineRef(i);
        const size_t caret = line.find('^');
        if (caret == std::string::npos) continue;
        rtl::TStringList values;
        // The part after the first caret is a comma list of number and value pairs.
        // "3^12^blue,14^red" adds "12^blue" and "14^red", the form GetTemplateFieldValues looks
        // up.
        values.SetCommaText(line.substr(caret + 1));
        FldData->AddStrings(&values);
    }
    if (FChecked || ElemType() == etDisplayOnly)
        for (const TRemDlgElement* child : FChildren) child->GetFieldValues(FldData);
}

}  // namespace zelt
