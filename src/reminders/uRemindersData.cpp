/*
 * Turns a reminder finding into list lines: caret-delimited records when Finishing, readable text
 * otherwise. AddData decides what to write, either the finding's own FRec3 or the choices flagged
 * in the choice prompt, and passes each pick to Add. Add builds the line and has AddPrompt merge
 * the values of the element's prompts into it. Vitals take another path, where AddPrompt writes
 * straight to the list in both modes. List entries carry the TRemData as their object, so a line
 * can be traced back to its finding.
 */
#include <cmath>

#include "foundation/QZUtils.h"
#include "encounter/uVOK.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt {

namespace {

std::string P(const std::string& Line, int Num) { return Piece(Line, '^', Num); }

// The data kind each ordinary prompt applies to.
const TRemDataType RemPromptTypes[] = {
    dtAll, dtHistorical, dtHistorical, dtProcedure, dtDiagnosis, dtDiagnosis, dtExam, dtSkinTest, dtSkinTest,
    dtHealthFactor, dtImmunization, dtImmunization, dtImmunization, dtPatientEducation, dtWHPapResult,
    dtWhNotPurp, dtAll,
};

// The piece of an encounter-item line each ordinary prompt fills.
const int FinishPromptPieceNum[] = {10, 11, 12, 5, 5, 7, 5, 5, 7, 5, 5, 7, 8, 5, 11, 12, 13};

struct TMSTPair { const char* Desc; const char* Code; };
// The order matters to the loop in Add: the first three entries serve a prompt without FMiscText,
// the last two a prompt with it. "N" stands in both groups, so searching the whole table would
// turn Normal into No.
const TMSTPair MSTDescTxt[] = {{"Yes", "Y"}, {"No", "N"}, {"Declined", "D"}, {"Normal", "N"}, {"Abnormal", "A"}};

TRemPrompt* FirstPromptOf(const TRemDlgElement* Element, TRemPromptType Type) {
    for (int i = 0; i < Element->PromptCount(); ++i)
        if (Element->Prompt(i)->PromptType() == Type) return Element->Prompt(i);
    return nullptr;
}

// The reminder's own encounter object wins over the form's. The result can be null, so callers
// fall back to a zero date and provider.
const TVOKData* EncounterRecord(const TRemDlgElement* Element) {
    if (Element->FReminder->FVOKDataObj) return Element->FReminder->FVOKDataObj;
    return RemForm.VOKObj;
}

}  // namespace

TRemData::~TRemData() {
    // Roots are let go through Done rather than deleted here; choices without a root are skipped.
    if (FVOKRoot) FVOKRoot->Done(this);
    if (FChoices)
        for (int i = 0; i < FChoices->Count(); ++i)
            if (TRemVOKRoot* root = ChoiceRoot(i)) root->Done(this);
}

TRemVOKRoot* TRemData::ChoiceRoot(int Index) const {
    // The root of a choice sits in the object slot of its FChoices entry. Index must be within the
    // list; a null result means no choices or no root.
    return FChoices ? static_cast<TRemVOKRoot*>(FChoices->Objects(Index)) : nullptr;
}

bool TRemData::Active(double Date) const { return !FActiveDates || CompareActiveDate(FActiveDates.get(), Date); }

bool TRemData::ChoiceActive(int Index, double Date) const {
    // Periods run parallel to FChoices by index. No periods at all, or an empty list for this
    // choice, means no date limit; the Count test is needed because CompareActiveDate answers
    // false for an empty list.
    if (FChoicesActiveDates.empty()) return true;
    const auto& periods = FChoicesActiveDates[static_cast<size_t>(Index)];
    return periods->Count() == 0 || CompareActiveDate(periods.get(), Date);
}

TRemDataType TRemData::DataType() const { return Code2DataType(P(FRec3, 4)); }
bool TRemData::Add2PN() const { return P(FRec3, 5) != "1"; }
std::string TRemData::InternalValue() const { return P(FRec3, 6); }

std::string TRemData::ExternalValue() const {
    const std::string value = P(FRec3, 7);
    return value.empty() ? InternalValue() : value;
}

std::string TRemData::Narrative() const { return P(FRec3, 8); }
std::string TRemData::Category() const { return P(FRec3, 9); }
// A blank piece 6 still counts as yes; an empty record or "0" says no.
bool TRemData::DisplayWHResults() const { return !FRec3.empty() && P(FRec3, 6) != "0"; }

// Returns positions in FChoices, not a renumbered list. With three choices and the second out of
// its period the result is {0, 2}.
std::vector<int> TRemData::ChoicesOffered(double Date) const {
    std::vector<int> offered;
    if (!FChoices) return offered;
    for (int i = 0; i < FChoices->Count(); ++i) {
        if (ChoiceActive(i, Date)) offered.push_back(i);
    }
    return offered;
}

int TRemData::AddData(rtl::TStrings* List, bool Finishing) {
    if (!(FChoicePrompt && FChoices)) return Add(List, FRec3, FVOKRoot, Finishing);
    // one flag per choice offered, in the order the choice list shows them
    const std::string flags = FChoicePrompt->GetValue();
    const std::vector<int> offered = ChoicesOffered(FParent->FindingDate());
    int added = 0;
    // Flags follow the offered order, so with {0, 2} offered the flags "01" add choice 2. The date
    // must give the same offer the user saw, or flags land on other choices. The shorter of the
    // two ends the loop.
    for (size_t k = 0; k < offered.size() && k < flags.size(); ++k)
        if (flags[k] == '1') added += Add(List, (*FChoices)[offered[k]], ChoiceRoot(offered[k]), Finishing);
    return added;
}

// Line is FRec3 or one choice, but piece 12 is read from FRec3 in either case. The return value
// counts the display lines of findings, leaving out vitals, MST lines and records written when
// Finishing.
int TRemData::Add(rtl::TStrings* List, const std::string& Line, TRemVOKRoot* Root, bool Finishing) {
    const TRemDataType type = Code2DataType(P(Line, 4));
    if (type == dtUnknown) return 0;
    const std::string letter = RemDataLetter(type);
    const std::string external = P(Line, 7);
    const std::string code = external.empty() ? P(Line, 6) : external;
    const std::string narrative = P(Line, 8), category = P(Line, 9), genID = P(Line, 14);
    bool primary = false;
    if (type == dtDiagnosis && FParent->PromptCount() > 0) {
        if (FParent->Historical()) {
            TRemPrompt* prompt = FirstPromptOf(FParent, ptPrimaryDiag);
            primary = prompt && prompt->GetValue() == "1";
        } else {
            // The null test keeps a finding without a root from matching an unset PrimaryDiagRoot.
            primary = Root != nullptr && Root == PrimaryDiagRoot;
        }
    }
    const std::string promptValue = FChoicePrompt ? FChoicePrompt->GetValue() : std::string();
    const bool skip = type == dtMentalHealthTest &&
                      (promptValue.empty() || (P(FRec3, 12) == "1" && promptValue == "0"));
    const TVOKData* record = EncounterRecord(FParent);
    int added = 0;
    // Vitals enter here in both modes because their text comes from the prompts, not from the
    // finding line.
    if (Finishing || type == dtVitals) {
        std::string body;
        if (type == dtOrder) {
            body = "^" + P(Line, 6) + "^" + P(Line, 11) + "^" + narrative;
        } else if (type == dtMentalHealthTest) {
            if (!skip) {
                double date = record ? record->VisitDateTime() : 0;
                if (P(FRec3, 12) == "1") ValidateGAFDate(date);
                const long long provider = record ? static_cast<long long>(record->FProviders.VOKProvider()) : 0;
                // The fraction of the date is cut off, so 3010.5 is written as 3010. AddPrompt
                // appends the test answer behind the provider, which makes it piece 6.
                body = "^" + narrative + "^" + P(FRec3, 12) + "^" + std::to_string(static_cast<long long>(date)) + "^" +
                       std::to_string(provider);
            }
        } else if (type != dtVitals) {
            body = P(Line, 6);
            SetPiece(body, '^', 2, code);
            SetPiece(body, '^', 3, category);
            SetPiece(body, '^', 4, narrative);
            SetPiece(body, '^', 14, genID);
        }
        if (type != dtOrder) {
            // The element's own prompts go first, then those the parent shares with this element.
            // If two fill the same piece, the later one stays.
            for (int i = 0; i < FParent->PromptCount(); ++i)
                if (!FParent->Prompt(i)->FIsShared) AddPrompt(FParent->Prompt(i), type, primary, body, List, Finishing);
            if (TRemDlgElement* parent = FParent->FParent; parent && parent->FHasSharedPrompts)
                for (int i = 0; i < parent->PromptCount(); ++i)
                    if (parent->Prompt(i)->FIsShared && parent->Prompt(i)->HasSharedChild(FParent))
                        AddPrompt(parent->Prompt(i), type, primary, body, List, Finishing);
        }
        if (!body.empty()) List->AddObject(letter + body, this);
    }
    if (!Finishing && type != dtVitals) {
        // Blank, unreadable or zero quantities count as 1, so "abc" gives 1 and "3" gives 3.
        int quantity = 1;
        if (type == dtProcedure)
            if (TRemPrompt* prompt = FirstPromptOf(FParent, ptQuantity))
                quantity = std::max(1, rtl::StrToIntDef(prompt->GetValue(), 1));
        if (!skip) {
            std::string text = GetVOKDataText(static_cast<TVOKDataCat>(letter[0] - 65), code, category, narrative,
                                              primary, quantity);
            if (FParent->Historical()) text += " (Historical)";
            List->AddObject(letter + text, this);
            ++added;
        }
        if (TRemPrompt* mst = FParent->FMSTPrompt; mst && !mst->GetValue().empty()) {
            const size_t first = mst->FMiscText.empty() ? 0 : 3, last = mst->FMiscText.empty() ? 3 : 5;
            for (size_t i = first; i < last; ++i)
                if (mst->GetValue() == MSTDescTxt[i].Code) {
                    List->AddObject(std::string("L") + MSTDescTxt[i].Desc, this);
                    break;
                }
        }
    }
    return added;
}

// S is the record under construction and is edited in place; in the vitals branch it stays
// untouched.
void TRemData::AddPrompt(TRemPrompt* Prompt, TRemDataType Type, bool Primary, std::string& S, rtl::TStrings* List,
                         bool Finishing) {
    const TRemPromptType pt = Prompt->PromptType();
    const std::string value = Prompt->GetValue();
    if (pt == ptSubComment || pt == ptUnknown) return;
    if (pt == ptMST) {
        if (Type != dtHealthFactor && Type != dtExam) return;
        const TVOKData* record = EncounterRecord(FParent);
        long long provider = record ? static_cast<long long>(record->FProviders.VOKProvider()) : 0;
        // Without an encounter provider the signed-on user stands in, if there is one.
        if (provider == 0 && User) provider = static_cast<long long>(User->RUR());
        SetPiece(S, '^', 14,
                 value + ";" + (record ? WQDateTimeWireText(record->VisitDateTime()) : "0") + ";" +
                     std::to_string(provider) + ";" + Prompt->FMiscText);
        return;
    }
    if (Type == dtVitals) {
        // A vital's value is "number;unit"; with no number there is nothing to write.
        if (pt != ptVitalEntry || Piece(value, ';', 1).empty()) return;
        const TVitalType vital = Code2VitalType(P(FRec3, 6));
        if (vital == vtUnknown) return;
        std::string number = Piece(value, ';', 1), unit = Piece(value, ';', 2);
        ConvertVital(vital, number, unit);
        std::string line = std::string("^") + VitalCodes[static_cast<size_t>(vital)] + "^" + number + "^0";
        if (!Finishing) line = std::string(1, static_cast<char>(vital + 65)) + FormatVitalForNote(line);
        List->AddObject("I" + line, this);
        return;
    }
    if (Type == dtMentalHealthTest) {
        if (pt == ptMHTest || pt == ptGAF) S += "^" + value;
        return;
    }
    // Both prompt tables end at ptDate, so a later type would index past them.
    if (pt > ptDate) return;
    const TRemDataType applies = RemPromptTypes[pt];
    // A prompt of the historical kind fits any finding type, provided the element is historical.
    if (applies != Type && applies != dtAll && !(applies == dtHistorical && FParent->Historical())) return;
    std::string stored = value;
    // a location typed as text is kept as "0^text": the text goes in, not a second piece
    if (pt == ptVisitLocation && stored.compare(0, 2, "0^") == 0) stored = stored.substr(2);
    // A caret inside the value would shift the pieces behind it, so "a^b" is stored as "ab".
    stored = rtl::StringReplace(stored, "^", "", rtl::rfReplaceAll);
    // Primary was settled in Add and replaces the prompt's own value, which does not decide it for
    // current encounters.
    SetPiece(S, '^', FinishPromptPieceNum[pt], pt == ptPrimaryDiag ? (Primary ? "1" : "0") : stored);
}

}  // namespace zelt
