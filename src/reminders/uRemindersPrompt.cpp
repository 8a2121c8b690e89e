/*
 * Implements the prompts of a reminder dialog element, from their default value to the text they
 * add to the note. A prompt is described by caret pieces of FRec4, and its value passes through
 * SetValue whether it comes from InitValue, a parent, a test result or another prompt. SetValue
 * cleans and stores the value, moves the shared primary diagnosis if needed, and then hands it to
 * the item's roots, which spread it to matching prompts elsewhere. NoteText later reads the value
 * back through GetValue and joins it to the caption. The button handlers at the end open reports
 * or run a mental health test and store its result through the same path.
 */
#include <algorithm>
#include <cmath>

#include "foundation/QZUtils.h"
#include "encounter/uVOK.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "chart/uChartFrame.h"
#include "encounter/rVOK.h"
#include "platform/ui/Controls.h"
#include "reminders/rReminders.h"
#include "reminders/uMHDll.h"
#include "reports/uRptBox.h"
#include "session/uCore.h"
#include "reminders/uReminderTemplates.h"
#include "reminders/uReminders.h"

namespace zelt {

namespace {

std::string P(const std::string& Line, int Num) { return Piece(Line, '^', Num); }

// Indexed by the ordinary prompt types.
const char* const PromptDescriptions[] = {
    "Comment", "Visit Location", "Visit Date", "Quantity", "Primary Diagnosis", "Add to Problem List",
    "Exam Results", "Skin Test Results", "Skin Test Reading", "Level of Severity", "Series", "Reaction",
    "Repeat Contraindicated", "Level of Understanding", "Women's Health Procedure",
    "Women Health Notification Purpose", "Date",
};
// In the same order as PromptDescriptions: the kind of finding an element must hold for PromptOK
// to accept the prompt. At index 3, Quantity needs a procedure. dtAll sets no condition, and
// dtHistorical asks for a historical element instead of a finding.
const TRemDataType PromptDataTypes[] = {
    dtAll, dtHistorical, dtHistorical, dtProcedure, dtDiagnosis, dtDiagnosis, dtExam, dtSkinTest, dtSkinTest,
    dtHealthFactor, dtImmunization, dtImmunization, dtImmunization, dtPatientEducation, dtWHPapResult,
    dtWhNotPurp, dtAll,
};
// In the same order again: the code table that supplies the choices and display text of a prompt,
// such as 70 for Visit Location. A 0 marks a prompt without a table, so InitValue does no lookup
// for it.
const int ComboPromptTags[] = {0, 70, 0, 0, 0, 0, 60, 30, 0, 50, 10, 20, 0, 40, 0, 0, 0};

const char* const MonthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};

// The floor drops the time of day, which is the fraction of the number.
double TodayWQ() { return std::floor(DateTimeToWQDateTime(rtl::Now())); }

// Accepts 1 to 15 digits, so a sign, a blank or a decimal point makes the answer false. The cast
// matters because isdigit is undefined for negative char values.
bool IsWholeNumber(const std::string& Text) {
    if (Text.empty() || Text.size() > 15) return false;
    for (char c : Text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A WQ date of a date prompt as the note writes it; a value that does not read as one stays.
std::string DateNoteText(const std::string& Value, bool MonthReq) {
    // SetValue stores "0" for a date that was left empty or refused, so it adds nothing to the
    // note.
    if (Value == "0") return "";
    const std::string date = Piece(Value, '.', 1);
    // The date must be seven digits: three for the year counted from 1700, two for the month and
    // two for the day. 3240315 gives 324 + 1700 = 2024, month 3, day 15, and reads "March 15,
    // 2024". A time after the point has already been cut off.
    if (date.size() != 7 || !IsWholeNumber(date)) return Value;
    const int year = std::stoi(date.substr(0, 3)) + 1700;
    const int month = std::stoi(date.substr(3, 2));
    const int day = std::stoi(date.substr(5, 2));
    // Month 00 means that just the year is known. 3240000 is written as the year with the remark
    // below, unless the prompt demands a month, in which case nothing is written.
    if (MonthReq && month == 0) return "";
    if (month < 0 || month > 12 || day > 31) return Value;
    const std::string unknown = " \u2013 Exact date is unknown";
    if (month == 0) return std::to_string(year) + unknown;
    const std::string monthName = MonthNames[month - 1];
    // Day 00 with a month is a partial date too: 3240300 starts with "March, 2024".
    if (day == 0) return monthName + ", " + std::to_string(year) + unknown;
    return monthName + " " + std::to_string(day) + ", " + std::to_string(year);
}

// The roots of a finding's chosen choices that are active on Date, in choice order.
std::vector<TRemVOKRoot*> ChosenRoots(const TRemData* Finding, double Date) {
    std::vector<TRemVOKRoot*> roots;
    if (!Finding->FChoices || !Finding->FChoicePrompt) return roots;
    const std::string flags = Finding->FChoicePrompt->GetValue();
    // The flags follow the offered choices, not the full choice list. If choices 0, 2 and 3 are
    // offered and the value is "011", the roots of choices 2 and 3 are returned. The flags
    // therefore have to be read with the same date that was used to offer the choices.
    const std::vector<int> offered = Finding->ChoicesOffered(Date);
    for (size_t k = 0; k < offered.size() && k < flags.size(); ++k)
        if (flags[k] == '1') roots.push_back(Finding->ChoiceRoot(offered[k]));
    return roots;
}

// True for a primary diagnosis prompt that is not tied to a finding and sits on an element that is
// not historical. GetValue and SetValue work on PrimaryDiagRoot for such a prompt.
bool IsPrimaryPrompt(const TRemPrompt* Prompt) {
    return P(Prompt->FRec4, 4) == "POV_PRIM" && !Prompt->FData && Prompt->FParent && !Prompt->FParent->Historical();
}

}  // namespace

// A prompt tied to a finding takes its type from FOverrideType; the code in piece 4 counts just
// for the others.
TRemPromptType TRemPrompt::PromptType() const { return FData ? FOverrideType : Code2PromptType(P(FRec4, 4)); }
// SetValue ignores changes to a forced prompt unless they arrive through SetValueFromParent.
bool TRemPrompt::Forced() const { return P(FRec4, 7) == "F"; }

// A visit date is required and a sub-comment is not, whatever piece 10 says.
bool TRemPrompt::Required() const {
    const TRemPromptType type = PromptType();
    if (type == ptVisitDate) return true;
    if (type == ptSubComment) return false;
    return P(FRec4, 10) == "1";
}

// Staying on the same line is the default; a "1" in piece 9 turns it off.
bool TRemPrompt::SameLine() const { return P(FRec4, 9) != "1"; }

std::string TRemPrompt::Caption() {
    std::string caption = P(FRec4, 8);
    // The field ids are assigned once and the resulting caption is written back to piece 8, so
    // later calls read that stored text. The flag is set even when no service is installed, and
    // the caption then stays as it was.
    if (!FCaptionAssigned) {
        if (RemTemplateServices().AssignFieldIDs) RemTemplateServices().AssignFieldIDs(caption);
        SetPiece(FRec4, '^', 8, caption);
        FCaptionAssigned = true;
    }
    return caption;
}

// Names the prompt in messages, such as the conflict raised by TRemVOKRoot::Sync. An empty caption
// is replaced by a text that depends on the type, then by "Prompt", and one trailing colon is
// dropped, so "Series:" becomes "Series".
std::string TRemPrompt::ForcedCaption() {
    std::string caption = Caption();
    if (caption.empty()) {
        const TRemPromptType type = PromptType();
        if (type == ptDataList && FData) {
            if (FData->DataType() == dtDiagnosis) caption = "Diagnosis";
            if (FData->DataType() == dtProcedure) caption = "Procedure";
        } else if (type == ptVitalEntry && FData) {
            caption = VitalDesc[static_cast<size_t>(Code2VitalType(FData->InternalValue()))];
        } else if (type == ptMHTest && FData) {
            caption = "Perform " + FData->Narrative();
        } else if (type == ptGAF) {
            // The bound in the next branch keeps the index inside PromptDescriptions, as the types
            // after ptDate have no entry there.
            caption = "GAF Score";
        } else if (type <= ptDate) {
            caption = PromptDescriptions[type];
        }
    }
    if (caption.empty()) caption = "Prompt";
    if (!caption.empty() && caption.back() == ':') caption.pop_back();
    return caption;
}

// Returns the default from piece 6. For the two date codes the call also changes the prompt: it
// can set FMonthReq, which DateNoteText depends on, and can fill in piece 6.
std::string TRemPrompt::InternalValue() {
    std::string value = P(FRec4, 6);
    const std::string code = P(FRec4, 4);
    if (code == "VST_DATE" || code == "DATE") {
        // A leading M says that a month is required. It is removed from the returned value because
        // the rest is read as a date.
        if (!value.empty() && value[0] == 'M') {
            FMonthReq = true;
            value.erase(0, 1);
        }
        if (value.empty()) {
            // Without a default, the current year with unknown month and day is used. If today is
            // 3240315, the first three digits give 324 and the value becomes "3240000". It is
            // stored in piece 6, so the next call finds it there.
            const int year = rtl::StrToIntDef(std::to_string(static_cast<long long>(TodayWQ())).substr(0, 3), 0);
            value = std::to_string(year) + "0000";
            SetPiece(FRec4, '^', 6, value);
        }
    }
    return value;
}

// A prompt goes into the note if it is not forced, fits its element and is not suppressed by a "1"
// in piece 5. WH_NOT_PURP skips these tests and is accepted even when forced.
bool TRemPrompt::Add2PN() {
    return (!Forced() && PromptOK() && P(FRec4, 5) != "1") || P(FRec4, 4) == "WH_NOT_PURP";
}

// Tells whether the prompt fits the findings of its element. Types without an entry in
// PromptDataTypes are settled in the switch, and the check after it protects the table lookup.
bool TRemPrompt::PromptOK() const {
    const TRemPromptType type = PromptType();
    switch (type) {
        case ptWHPapResult: case ptDataList: case ptVitalEntry: case ptMHTest: case ptGAF: return true;
        case ptMST: case ptUnknown: return false;
        case ptSubComment: return FParent->FHasComment;
        default: break;
    }
    if (type > ptDate) return false;
    const TRemDataType wanted = PromptDataTypes[type];
    // These two table values do not name a finding kind, so they must be answered before the
    // findings are searched.
    if (wanted == dtAll) return true;
    if (wanted == dtHistorical) return FParent->Historical();
    if (wanted == dtDiagnosis || wanted == dtProcedure) {
        bool ok = false;
        const double date = FParent->FindingDate();
        for (const auto& finding : FParent->FData) {
            if (finding->DataType() != wanted) continue;
            if (FParent->Historical()) return true;
            if (finding->FActiveDates) return ok || CompareActiveDate(finding->FActiveDates.get(), date);
            // A finding with choices counts when at least one of them is offered on the finding
            // date.
            if (finding->FChoices && !finding->ChoicesOffered(date).empty()) ok = true;
            // a finding without periods or choices is always active
            if (!finding->FChoices) ok = true;
        }
        return ok;
    }
    for (const auto& finding : FParent->FData)
        if (finding->DataType() == wanted) return true;
    return false;
}

// A primary diagnosis prompt answers from PrimaryDiagRoot and ignores its own FValue. When another
// element takes over the primary diagnosis, this prompt turns to "0" without being written to.
std::string TRemPrompt::GetValue() const {
    if (!IsPrimaryPrompt(this)) return FValue;
    // whether a diagnosis of this element is the primary one is known from the shared roots
    const double date = FParent->FindingDate();
    for (const auto& finding : FParent->FData) {
        if (finding->DataType() != dtDiagnosis || !finding->Active(date)) continue;
        if (finding->FVOKRoot && finding->FVOKRoot == PrimaryDiagRoot) return "1";
        for (TRemVOKRoot* root : ChosenRoots(finding.get(), date))
            if (root && root == PrimaryDiagRoot) return "1";
    }
    return "0";
}

// Central entry for a new value. The order matters: clean the text, compare it with the current
// value, store it, update the primary diagnosis, and synchronise last, because Sync reads the
// value back through GetValue.
void TRemPrompt::SetValue(const std::string& Value) {
    bool needRefresh = !FFromControl;
    // A forced prompt keeps its value unless the change comes from the parent.
    if (Forced() && !FFromParent) return;
    std::string value = Value;
    const TRemPromptType type = PromptType();
    // a caret would shift the later pieces of the encounter line
    if (type == ptComment || type == ptSubComment) value = rtl::StringReplace(value, "^", "", rtl::rfReplaceAll);
    if (type == ptVisitDate || type == ptDate) {
        if (value.empty()) value = "0";
        if (type == ptVisitDate) {
            // Text that is not a number becomes -1 and, like a negative number, ends up as "0".
            const double number = rtl::StrToFloatDef(value, -1);
            if (number < 0) {
                value = "0";
            } else if (number > TodayWQ() + 0.999999) {
                value = "0";
                InfoBox("Can not enter a future date for a historical event.", "Invalid Future Date",
                        ui::MB_OK | ui::MB_ICONERROR);
            }
        }
        // The stored "0" can differ from what was typed, so the control is redrawn even though the
        // change came from it.
        if (value == "0") needRefresh = true;
    }
    // An unchanged value stops here, which also ends the chain when synchronised prompts write to
    // one another. A value from the parent goes on, so that an initial value still reaches the
    // steps below.
    if (value == GetValue() && !FFromParent) return;
    FValue = value;
    // Runs on every way out from here on, also when Sync throws on a forced value conflict. The
    // comparison is made at that moment because synchronising may have replaced the value again.
    rtl::TScopeExit refresh([this, needRefresh, &Value] {
        if (needRefresh || GetValue() != Value) UpdateControl();
    });
    // The exam result is passed on to the linked FMSTPrompt as a parent value, and its FMiscText
    // is filled from the first finding if still empty.
    if (type == ptExamResults && FParent->FMSTPrompt && !FParent->FData.empty()) {
        FParent->FMSTPrompt->SetValueFromParent(value);
        if (FParent->FMSTPrompt->FMiscText.empty()) FParent->FMSTPrompt->FMiscText = FParent->FData[0]->InternalValue();
    }
    const double date = FParent ? FParent->FindingDate() : 0;
    if (IsPrimaryPrompt(this)) {
        for (const auto& finding : FParent->FData) {
            if (finding->DataType() != dtDiagnosis || !finding->Active(date)) continue;
            // Collects the finding's own root and those of its chosen choices. Setting "1" makes
            // the first one primary. Any other value clears PrimaryDiagRoot just when it is among
            // these roots, so unchecking this prompt does not take the mark away from another
            // element.
            std::vector<TRemVOKRoot*> roots;
            if (finding->FVOKRoot) roots.push_back(finding->FVOKRoot);
            for (TRemVOKRoot* root : ChosenRoots(finding.get(), date)) roots.push_back(root);
            if (roots.empty()) continue;
            if (value == "1") {
                PrimaryDiagRoot = roots.front();
                break;
            }
            if (std::find(roots.begin(), roots.end(), PrimaryDiagRoot) != roots.end()) {
                PrimaryDiagRoot = nullptr;
                break;
            }
        }
    }
    // Hands the value to the root of every active finding and active choice. Sync can call
    // SetValue on this prompt again if a checked element forces a different value.
    if (IsSyncPrompt(type) && FParent)
        for (const auto& finding : FParent->FData) {
            if (finding->FVOKRoot && finding->Active(date)) finding->FVOKRoot->Sync(this);
            if (finding->FChoices)
                for (int c = 0; c < finding->FChoices->Count(); ++c)
                    if (TRemVOKRoot* root = finding->ChoiceRoot(c); root && finding->ChoiceActive(c, date))
                        root->Sync(this);
        }
}

// Sets the flag that lets SetValue change a forced prompt and process an unchanged value. The
// scope guard clears it even if SetValue throws.
void TRemPrompt::SetValueFromParent(const std::string& Value) {
    FFromParent = true;
    rtl::TScopeExit reset([this] { FFromParent = false; });
    SetValue(Value);
}

// Works out the starting value in rising order of priority: the default from piece 6, turned into
// a code if the type has a table, then a value already known for the same item.
void TRemPrompt::InitValue() {
    std::string value = InternalValue();
    const TRemPromptType type = PromptType();
    if (type <= ptDate && ComboPromptTags[type] != 0 && !value.empty()) {
        rtl::TStringList codes;
        GetVOKCodes(&codes, ComboPromptTags[type]);
        int found = -1;
        // Searches the whole table by code before trying the text in piece 2, so a matching code
        // wins over a matching text that stands earlier. Case is ignored, and a match by text is
        // replaced by its code.
        for (int pieceNum : {1, 2})
            for (int i = 0; i < codes.Count() && found < 0; ++i)
                if (rtl::SameText(Piece(codes[i], '^', pieceNum), value)) found = i;
        if (found >= 0) value = Piece(codes[found], '^', 1);
    }
    // A forced prompt keeps its own default. For the others the first root that knows a value of
    // this type wins; a root that knows none leaves the value as it was.
    if (!Forced() && IsSyncPrompt(type) && FParent) {
        // a value already given for the same item elsewhere
        bool found = false;
        for (const auto& finding : FParent->FData) {
            if (!found && finding->FVOKRoot) found = finding->FVOKRoot->GetValue(type, value);
            if (finding->FChoices)
                for (int c = 0; c < finding->FChoices->Count() && !found; ++c)
                    if (TRemVOKRoot* root = finding->ChoiceRoot(c)) found = root->GetValue(type, value);
            if (found) break;
        }
    }
    // While this is set, Sync neither registers a forced value nor spreads the value, so building
    // a dialog does not overwrite prompts that are already filled.
    FInitializing = true;
    rtl::TScopeExit reset([this] { FInitializing = false; });
    SetValueFromParent(value);
}

// Two prompts can be shared if both are neither forced nor required, the other one is not shared
// yet, and type, caption and note setting agree. Just three types qualify, and comments drop out
// when the element has sub-comments.
bool TRemPrompt::CanShare(TRemPrompt* Prompt) {
    if (Forced() || Required() || Prompt->Forced() || Prompt->Required() || Prompt->FIsShared) return false;
    const TRemPromptType type = PromptType();
    if (type != Prompt->PromptType()) return false;
    if ((type == ptComment && !FParent->FHasSubComments) || type == ptAdd2PL || type == ptLevelUnderstanding)
        return Add2PN() == Prompt->Add2PN() && Caption() == Prompt->Caption();
    return false;
}

bool TRemPrompt::HasSharedChild(const TRemDlgElement* Child) const {
    for (const TRemDlgElement* shared : FSharedChildren)
        if (shared == Child) return true;
    return false;
}

// Builds the prompt's part of the note, caption first. If the value yields no text, the caption is
// left out too.
std::string TRemPrompt::NoteText() {
    if (!Add2PN()) return "";
    const std::string value = GetValue();
    const TRemPromptType type = PromptType();
    std::string result;
    switch (type) {
        case ptDataList:
            if (FData && FData->FChoices) {
                // Position k of the value belongs to the k-th offered choice. With choices 1 and 4
                // offered, "01" writes piece 12 of choice 4.
                const std::vector<int> offered = FData->ChoicesOffered(FParent->FindingDate());
                for (size_t k = 0; k < offered.size() && k < value.size(); ++k)
                    if (value[k] == '1') {
                        if (!result.empty()) result += ", ";
                        result += P((*FData->FChoices)[offered[k]], 12);
                    }
            }
            break;
        case ptVitalEntry: {
            // The value holds the number and a second part, split by a semicolon; without a number
            // nothing is written.
            const std::string number = Piece(value, ';', 1);
            if (!number.empty() && FData)
                result = ConvertVitalData(number, Code2VitalType(FData->InternalValue()), Piece(value, ';', 2));
            break;
        }
        case ptMHTest: result = FMiscText; break;
        case ptGAF:
            if (rtl::StrToIntDef(Piece(value, '^', 1), 0) != 0 && !MHDLLFound()) result = value;
            break;
        case ptComment: case ptSkinReading: result = value; break;
        case ptVisitLocation:
            // A whole number is a code to look up in table 70. Free text is kept after "0^", so
            // "0^Home" writes "Home", and a plain "0" writes nothing.
            if (IsWholeNumber(value) && value != "0")
                result = GetVOKDisplayText(value, 70);
            else if (value.compare(0, 2, "0^") == 0)
                result = value.substr(2);
            else if (value != "0")
                result = value;
            break;
        case ptVisitDate: case ptDate: result = DateNoteText(value, FMonthReq); break;
        case ptQuantity:
            // A quantity of 1 is left unsaid; 3 is written.
            if (value != "1" && IsWholeNumber(value)) result = value;
            break;
        case ptPrimaryDiag: case ptAdd2PL: case ptContraindicated:
            // The blank stands for a ticked box. It keeps the result from being empty, so the
            // caption is written, and the trim at the end removes it.
            if (value == "1") result = " ";
            break;
        case ptWHPapResult:
            if (FParent->FWHResultChk == "N") result = "NEM (No Evidence of Malignancy)";
            if (FParent->FWHResultChk == "A") result = "Abnormal";
            if (FParent->FWHResultChk == "U") result = "Unsatisfactory for Diagnosis";
            break;
        case ptWHNotPurp: {
            // An empty choice on a forced prompt falls back to piece 6, which is also stored in
            // the parent, so this call can change the element. The value "ZELT" leaves the purpose
            // out of the note.
            std::string letters = FParent->FWHResultNot;
            if (letters == "ZELT") break;
            if (letters.empty() && Forced()) {
                const std::string fallback = P(FRec4, 6);
                if (fallback == "ZELT") {
                    FParent->FWHResultNot = "ZELT";
                    break;
                }
                letters = fallback;
                FParent->FWHResultNot = fallback;
            }
            const struct { char Letter; const char* Text; } purposes[] = {{'L', "Letter"}, {'I', "In-Person"}, {'P', "Phone Call"}};
            // The order comes from the table, not from the stored letters: "PL" gives "Letter;
            // Phone Call".
            for (const auto& purpose : purposes)
                if (letters.find(purpose.Letter) != std::string::npos) {
                    if (!result.empty()) result += "; ";
                    result += purpose.Text;
                }
            break;
        }
        case ptSubComment: case ptMST: case ptUnknown: break;
        default:
            // For the types left here the value is a code of their table. A code of "@" writes
            // nothing.
            if (!value.empty() && Piece(value, '^', 1) != "@" && type <= ptDate)
                result = GetVOKDisplayText(value, ComboPromptTags[type]);
            break;
    }
    if (result.empty()) return "";
    const std::string caption = Caption();
    if (caption.empty()) return result;
    return rtl::Trim(caption + " " + rtl::Trim(result));
}

}  // namespace zelt

namespace zelt {

void TRemPrompt::GAFHelp(rtl::TObject*) { GotoWebPage(GAFURL()); }

namespace {

// The element's last finding of a kind, nullptr when none.
const TRemData* LastFindingOf(const TRemDlgElement* Element, TRemDataType Type) {
    // Keeps going after a match, so the last finding of the kind wins when there are several.
    const TRemData* last = nullptr;
    for (const auto& finding : Element->FData)
        if (finding->DataType() == Type) last = finding.get();
    return last;
}

void ShowLines(const TReplyLines& Lines, const std::string& Title, bool AllowPrint) {
    rtl::TStringList text;
    for (const std::string& line : Lines) text.Add(line);
    ReportBox(&text, Title, AllowPrint);
}

}  // namespace

// Does nothing when the element has no such finding; otherwise piece 6 of the finding's FRec3
// selects the report.
void TRemPrompt::DoWHReport(rtl::TObject*) {
    const TRemData* result = LastFindingOf(FParent, dtWHPapResult);
    if (!result) return;
    ShowLines(GetWHReportText(P(result->FRec3, 6)), "Procedure Report Results", true);
}

void TRemPrompt::ViewWHText(rtl::TObject*) {
    const TRemData* notice = LastFindingOf(FParent, dtWhNotPurp);
    if (!notice) return;
    ShowLines(GetWHLetterText(P(notice->FRec3, 6)), "Women Health Notification Purpose: " + P(notice->FRec3, 8),
              false);
}

// Runs a mental health test and stores its outcome in the value, in FMHTestComplete (1 complete, 2
// incomplete, 0 cancelled) and in FMiscText, which NoteText returns for this type. Prompts and
// elements linked to the result are updated afterwards.
void TRemPrompt::DoMHTest(rtl::TObject* Sender) {
    auto* button = dynamic_cast<ui::TControl*>(Sender);
    if (button) button->SetEnabled(false);
    // The button stays disabled while the test runs, and this guard enables it again on every
    // exit, including the early return below. A null Sender, or one that is not a control, is
    // accepted.
    rtl::TScopeExit enable([button] {
        if (!button) return;
        button->SetEnabled(true);
        if (auto* focusable = dynamic_cast<ui::TWinControl*>(button); focusable && focusable->CanFocus())
            focusable->SetFocus();
    });
    TReminderDialog* reminder = FParent->FReminder;
    if (!reminder->FMHTestArray) reminder->FMHTestArray = std::make_unique<TQBStringList>();
    const std::string narrative = FData ? FData->Narrative() : std::string();
    if (!MHTestAuthorized(narrative)) {
        InfoBox("Not Authorized to score the " + narrative + " test.", "Insufficient Authorization",
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // Checked again at several points because the session can time out while the test is open.
    // Without a chart frame it counts as not timed out.
    auto timedOut = [] { return ChartFrame() && ChartFrame()->InactivityTimedOut(); };
    rtl::TStringList links;
    // The text change stays open for the whole block, so that everything set inside it is handled
    // together when it ends. The block closes before the links are applied at the bottom, and a
    // timeout skips the closing call.
    reminder->BeginTextChanged();
    {
        rtl::TScopeExit end([reminder, &timedOut] {
            if (!timedOut()) reminder->EndTextChanged(nullptr);
        });
        rtl::TStringList questions;
        const bool withQuestions = FParent->IncludeMHTestInPN();
        const bool required = FData && P(FData->FRec3, 13) == "1";
        std::string after;
        PerformMHTest(GetValue(), narrative, withQuestions ? &questions : nullptr, after, required);
        if (timedOut()) after.clear();
        // The answer has the form marker^status^scores. An answer without this marker is stored as
        // it is.
        if (P(after, 1) == "New MH dll") {
            const std::string status = P(after, 2);
            if (status == "COMPLETE") {
                reminder->FMHTestArray->Add(narrative + "^" + reminder->ReminderIEN());
                FMHTestComplete = 1;
                FMiscText.clear();
                if (!FParent->ResultDlgID().empty()) {
                    rtl::TStringList groups, scores;
                    PiecesToList(FParent->ResultDlgID(), '~', &groups);
                    // the scores come after a lead mark; the development library writes none
                    std::string scoreText = P(after, 3);
                    // A lead mark would otherwise stay in front of the first score: "*12*7" would
                    // split into an empty score, 12 and 7 instead of 12 and 7.
                    if (!scoreText.empty() && !std::isdigit(static_cast<unsigned char>(scoreText[0])))
                        scoreText.erase(0, 1);
                    PiecesToList(scoreText, '*', &scores);
                    GetMHResultText(FMiscText, &groups, &scores, P(FRec4, 2), &links);
                }
                // The tilde separates the result text from the questions. WordWrap cuts at it when
                // its MHTest argument is set and gives the questions the hanging indent.
                if (!FMiscText.empty()) FMiscText += "~<br>";
                for (int i = 0; i < questions.Count(); ++i) FMiscText += (i > 0 ? "<br>" : "") + questions[i];
            } else if (status == "INCOMPLETE") {
                reminder->FMHTestArray->Add(narrative + "^" + reminder->ReminderIEN());
                FMHTestComplete = 2;
                FMiscText.clear();
                // Gives an unfinished test a value that is not empty, in contrast to a cancelled
                // one.
                after = "X";
            } else if (status == "CANCELLED") {
                FMHTestComplete = 0;
                FMiscText.clear();
                after.clear();
            }
        }
        SetValue(after);
        // Applies to a display-only element without a parent element.
        if (!timedOut() && FParent->ElemType() == etDisplayOnly && !FParent->FParent && RemindersInProcess)
            RemindersInProcess->GetNotifier()->Notify();
    }
    rtl::TStringList elementList, promptList;
    for (int i = 0; i < links.Count(); ++i) {
        const std::string item = Piece(links[i], '^', 1), type = Piece(links[i], '^', 2), value = Piece(links[i], '^', 3);
        // A link needs all three pieces, item, type and value, and is skipped otherwise. An
        // element becomes "item^value". For a prompt, REQUIRED is passed on as it is and another
        // value gets VALUE in front, so "12^X^5" becomes "12^X^VALUE^5".
        if (item.empty() || type.empty() || value.empty()) continue;
        if (type == "ELEMENT")
            elementList.Add(item + "^" + value);
        else if (value == "REQUIRED")
            promptList.Add(item + "^" + type + "^REQUIRED");
        else
            promptList.Add(item + "^" + type + "^VALUE^" + value);
    }
    if (elementList.Count() > 0 || promptList.Count() > 0) reminder->findLinkItem(elementList, promptList);
}

}  // namespace zelt
