/*
 * Builds a reminder dialog's elements from its definition lines and collects note text and
 * encounter data from them. GetDlgSL keeps the lines in ReminderDialogInfo, shared by the dialogs
 * and keyed by IEN, so a definition is fetched once until it is removed. The constructor runs
 * BuildElements, which links elements into a tree by their dotted dialog IDs. AddText, AddData and
 * FinishProblems then start from the elements without a parent and leave children to them. Paired
 * Begin and End calls hold back change events until the outermost pair closes.
 */
#include <cmath>

#include "foundation/QZUtils.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/Graphics.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "reminders/rReminders.h"
#include "reminders/uReminderTemplates.h"
#include "reminders/uReminders.h"

namespace zelt {

// Null until GetDlgSL first needs it. It owns its TRemDialogLines objects.
rtl::TStringList* ReminderDialogInfo = nullptr;
std::function<TReminderDialog*()> CurrentReminderInDialogProc;

namespace {

struct TCodeEntry { const char* Code; int Value; };

const TCodeEntry DataTypeCodes[] = {
    {"POV", dtDiagnosis}, {"CPT", dtProcedure}, {"PED", dtPatientEducation}, {"XAM", dtExam},
    {"HF", dtHealthFactor}, {"IMM", dtImmunization}, {"SK", dtSkinTest}, {"VIT", dtVitals},
    {"Q", dtOrder}, {"MH", dtMentalHealthTest}, {"WHR", dtWHPapResult}, {"WH", dtWhNotPurp},
    {"GFIND", dtGenFindings},
};

// The empty code is a real entry, so a prompt with a blank type becomes ptSubComment and not
// ptUnknown.
const TCodeEntry PromptTypeCodes[] = {
    {"COM", ptComment}, {"VST_LOC", ptVisitLocation}, {"VST_DATE", ptVisitDate}, {"CPT_QTY", ptQuantity},
    {"POV_PRIM", ptPrimaryDiag}, {"POV_ADD", ptAdd2PL}, {"XAM_RES", ptExamResults}, {"SK_RES", ptSkinResults},
    {"SK_READ", ptSkinReading}, {"HF_LVL", ptLevelSeverity}, {"IMM_SER", ptSeries}, {"IMM_RCTN", ptReaction},
    {"IMM_CNTR", ptContraindicated}, {"PED_LVL", ptLevelUnderstanding}, {"WH_PAP_RESULT", ptWHPapResult},
    {"WH_NOT_PURP", ptWHNotPurp}, {"DATE", ptDate}, {"", ptSubComment}, {"MST", ptMST},
};

// The encounter category ordinal of each finding kind, whose letter is that ordinal plus 65.
const int DataTypeCategory[] = {1, 2, 5, 7, 6, 3, 4, 8, 9, 10, 13, 14, 15};

// An element ID read as a whole number; a value that is not one matches nothing.
bool SameElementID(const std::string& A, const std::string& B) {
    // Fifteen characters always fit a long long. Since numbers are compared, " 12" equals "012",
    // while "12.0" is refused for its dot.
    const std::string a = rtl::Trim(A), b = rtl::Trim(B);
    if (a.empty() || b.empty() || a.size() > 15 || b.size() > 15) return false;
    for (const std::string* s : {&a, &b})
        for (size_t i = 0; i < s->size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>((*s)[i])) && !(i == 0 && (*s)[i] == '-')) return false;
    // A lone "-" passes the character test above and makes stoll throw, so it ends as no match.
    try {
        return std::stoll(a) == std::stoll(b);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TRemDataType Code2DataType(const std::string& Code) {
    for (const TCodeEntry& entry : DataTypeCodes)
        if (Code == entry.Code) return static_cast<TRemDataType>(entry.Value);
    return dtUnknown;
}

TRemPromptType Code2PromptType(const std::string& Code) {
    for (const TCodeEntry& entry : PromptTypeCodes)
        if (Code == entry.Code) return static_cast<TRemPromptType>(entry.Value);
    return ptUnknown;
}

std::string RemDataLetter(TRemDataType Type) {
    // Guards the table lookup: types beyond dtGenFindings have no category. A category of 1 gives
    // 66, the letter "B".
    if (Type > dtGenFindings) return "";
    return std::string(1, static_cast<char>(DataTypeCategory[Type] + 65));
}

// A plain pointer: the program's end frees it from another unit's static, in any order.
void FreeReminderDialogInfo() {
    delete ReminderDialogInfo;
    ReminderDialogInfo = nullptr;
}

// The next GetDlgSL for this IEN fetches the definition again. Pointers to the removed lines are
// dead after this call.
void RemoveReminderDialogInfo(const std::string& IEN) {
    if (!ReminderDialogInfo) return;
    const int index = ReminderDialogInfo->IndexOf(IEN);
    if (index >= 0) ReminderDialogInfo->Delete(index);   // the list owns the lines
}

bool DateInActiveRange(const std::string& Range, double Date) {
    // Range is "start:end"; a missing or unreadable start becomes 0 and such an end 9999999, which
    // leaves that side open. For "3000:3010" a date of 3010.75 is floored to 3010 and still
    // counts.
    const std::string startText = Piece(Range, ':', 1), endText = Piece(Range, ':', 2);
    const long long start = rtl::StrToInt64Def(startText, 0);
    const long long end = rtl::StrToInt64Def(endText, 9999999);
    // a period runs through its end day: the time of the visit does not count
    const double day = std::floor(Date);
    return static_cast<double>(start) <= day && day <= static_cast<double>(end);
}

bool CompareActiveDate(const rtl::TStrings* ActiveDates, double Date) {
    // A null or empty list matches no date. Callers that take a lack of periods as no limit must
    // test for that first.
    if (!ActiveDates) return false;
    for (int i = 0; i < ActiveDates->Count(); ++i)
        if (DateInActiveRange((*ActiveDates)[i], Date)) return true;
    return false;
}

// Finds the run of lines closed by a "99^ID^TaxID" line. First is where the run starts and End is
// the closing line itself, so equal values mean an empty block. Both stay unchanged when nothing
// is found.
bool TRemDialogLines::FindBlock(const std::string& ID, const std::string& TaxID, int& First, int& End) {
    // FIndexed survives between calls, so a search indexes just the lines added since the last
    // one. This holds as long as lines are appended and not inserted or removed in the indexed
    // part.
    for (; FIndexed < Count(); ++FIndexed) {
        const std::string& line = LineRef(FIndexed);
        if (line.compare(0, 3, "99^") != 0 || line == "99^DLG") continue;
        const std::string id = Piece(line, '^', 2), taxID = Piece(line, '^', 3);
        int first = FIndexed;
        // Walks back from the closing line while the IDs agree and no other closing line is met.
        // With "3^5^A", "4^5^A", "99^5^A" at 0 to 2, first moves from 2 to 0.
        while (first > 0 && Piece(LineRef(first - 1), '^', 1) != "99" && Piece(LineRef(first - 1), '^', 2) == id &&
               Piece(LineRef(first - 1), '^', 3) == taxID)
            --first;
        // emplace keeps the block found first when the same pair of IDs closes twice.
        FBlocks.emplace(id + "^" + taxID, std::make_pair(first, FIndexed));
    }
    const auto found = FBlocks.find(ID + "^" + TaxID);
    if (found == FBlocks.end()) return false;
    First = found->second.first;
    End = found->second.second;
    return true;
}

// --- TReminderDialog ----------------------------------------------------------------------------

TReminderDialog::TReminderDialog(std::string ADlgData) : FDlgData(std::move(ADlgData)) { BuildElements(); }

TReminderDialog::~TReminderDialog() = default;

std::string TReminderDialog::GetIEN() const { return Piece(FDlgData, '^', 1); }
std::string TReminderDialog::GetPrintName() const { return Piece(FDlgData, '^', 2); }

std::string TReminderDialog::ReminderIEN() const {
    if (!FDlgData.empty()) return Piece(FDlgData, '^', 1);
    if (auto* reminder = dynamic_cast<const TReminder*>(this)) return reminder->GetIEN();
    return "";
}

TRemDialogLines* TReminderDialog::GetDlgSL() {
    if (!ReminderDialogInfo) ReminderDialogInfo = new rtl::TStringList(true);
    const std::string ien = GetIEN();
    int index = ReminderDialogInfo->IndexOf(ien);
    if (index < 0) index = ReminderDialogInfo->AddObject(ien, new TRemDialogLines());
    auto* lines = static_cast<TRemDialogLines*>(ReminderDialogInfo->Objects(index));
    if (lines->Count() == 0) {
        for (const std::string& line : GetDialogInfo(ien, dynamic_cast<const TReminder*>(this) != nullptr))
            lines->Add(line);
        // marks the definition as read, so an empty one is not asked for again
        lines->Add("99^DLG");
    }
    return lines;
}

void TReminderDialog::BuildElements() {
    TRemDialogLines* lines = GetDlgSL();
    // The wipe flag is read from the first line alone. An empty definition starts with the
    // "99^DLG" marker and so leaves it unset.
    if (lines->Count() > 0 && Piece((*lines)[0], '^', 2) == "1") FRemWipe = 1;
    // the text lines of every element, by element and dialog ID, in list order
    std::map<std::string, std::vector<std::string>> texts;
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string& line = lines->LineRef(i);
        if (Piece(line, '^', 1) == "2") texts[Piece(line, '^', 2) + "^" + Piece(line, '^', 3)].push_back(Piece(line, '^', 4));
    }
    // dialog IDs of the elements made so far, compared without case
    std::map<std::string, TRemDlgElement*> made;
    // blocks fetched while building (display-only elements) go to the end, after every element line
    for (int i = 0; i < lines->Count(); ++i) {
        // A copy, not a reference: the list can grow while this element is being built, which
        // could move the strings.
        const std::string line = (*lines)[i];
        if (Piece(line, '^', 1) != "1") continue;
        if (!FElements) FElements = std::make_unique<rtl::TStringList>(true);
        auto* element = new TRemDlgElement();
        element->FReminder = this;
        element->FRec1 = line;
        element->FID = Piece(line, '^', 2);
        element->FDlgID = Piece(line, '^', 3);
        // The list owns the elements; the parent and child pointers set below do not.
        FElements->AddObject(element->FDlgID, element);
        if (element->ElemType() == etTaxonomy)
            element->FTaxID = (element->Historical() ? "1" : "0") + element->FindingType();
        std::string text;
        for (const std::string& part : texts[element->FID + "^" + element->FDlgID]) {
            PrepText4NextLine(text);
            text += rtl::Trim(part);
        }
        // Expansion comes before the field IDs are assigned, so fields brought in by expanded text
        // get theirs too.
        ExpandDNXObjects(text);
        if (RemTemplateServices().AssignFieldIDs) RemTemplateServices().AssignFieldIDs(text);
        element->FText = text;
        // The parent's ID is everything before the last dot: "1.2.3" looks for "1.2". A child
        // listed ahead of its parent, or without one, stays at the top level.
        const size_t dot = element->FDlgID.rfind('.');
        if (dot != std::string::npos) {
            // only the one prefix, and only among the elements made so far
            const auto parent = made.find(rtl::LowerCase(element->FDlgID.substr(0, dot)));
            if (parent != made.end()) {
                element->FParent = parent->second;
                element->FParent->FChildren.push_back(element);
            }
        }
        // For a repeated dialog ID the first element remains the one that later children attach
        // to.
        made.emplace(rtl::LowerCase(element->FDlgID), element);
        if (element->ElemType() == etDisplayOnly) element->SetChecked(true);
        element->UpdateData();
    }
}

int TReminderDialog::ElementCount() const { return FElements ? FElements->Count() : 0; }

// Does no checking: Index must be below ElementCount, which is 0 while FElements is null.
TRemDlgElement* TReminderDialog::Element(int Index) const {
    return static_cast<TRemDlgElement*>(FElements->Objects(Index));
}

// Matches the ID exactly, case included, unlike the parent search in BuildElements.
TRemDlgElement* TReminderDialog::ElementByDlgID(const std::string& DlgID) const {
    if (!FElements) return nullptr;
    for (int i = 0; i < FElements->Count(); ++i)
        if ((*FElements)[i] == DlgID) return Element(i);
    return nullptr;
}

namespace {

bool CheckItem(const TRemDlgElement* Element) {
    // BuildElements checks display-only elements itself, so their FChecked says nothing about the
    // user. They count through a child that counts, or through Add2PN.
    if (Element->ElemType() != etDisplayOnly) return Element->FChecked;
    for (const TRemDlgElement* child : Element->FChildren)
        if (CheckItem(child)) return true;
    return Element->Add2PN();
}

}  // namespace

bool TReminderDialog::Processing() const {
    for (int i = 0; i < ElementCount(); ++i) {
        const TRemDlgElement* element = Element(i);
        if (element->FParent) continue;
        if (CheckItem(element)) return true;
        // A mental health finding on a top-level element counts as work in progress even while the
        // element is unchecked.
        for (const auto& finding : element->FData)
            if (Piece(finding->FRec3, '^', 4).find("MH") != std::string::npos) return true;
    }
    return false;
}

void TReminderDialog::AddText(rtl::TStrings* Lst) {
    if (ElementCount() == 0) return;
    const int before = Lst->Count();
    for (int i = 0; i < ElementCount(); ++i)
        if (!Element(i)->FParent) Element(i)->AddText(Lst);
    if (!dynamic_cast<TReminder*>(this)) return;
    std::string name = GetPrintName();
    // The heading is added last, at the remembered position, so a reminder that produced no text
    // gets none.
    if (!name.empty() && Lst->Count() > before) {
        RemStripScreenReaderCodes(name);
        Lst->Insert(before, "  " + name + ":");
    }
}

int TReminderDialog::AddData(rtl::TStrings* Lst, bool Finishing, bool Historical) {
    int total = 0;
    for (int i = 0; i < ElementCount(); ++i)
        if (!Element(i)->FParent) total += Element(i)->AddData(Lst, Finishing, Historical);
    return total;
}

void TReminderDialog::FinishProblems(rtl::TStrings* List, bool& MissingTemplateFields) {
    // On this early return MissingTemplateFields keeps the value the caller gave it.
    if (!Processing() || ElementCount() == 0) return;
    rtl::TStringList values;
    for (int i = 0; i < ElementCount(); ++i) {
        TRemDlgElement* element = Element(i);
        if (element->FParent) continue;
        element->FinishProblems(List);
        element->GetFieldValues(&values);
    }
    rtl::TStringList text;
    // FNoResolve is set for this one AddText run. The inner scope clears it before the field check
    // below, and also if AddText throws.
    FNoResolve = true;
    {
        rtl::TScopeExit resolve([this] { FNoResolve = false; });
        AddText(&text);
    }
    const auto& required = RemTemplateServices().AreTemplateFieldsRequired;
    MissingTemplateFields = required && required(text.Text(), &values);
}

void TReminderDialog::BeginTextChanged() { ++FTextChangedCount; }

void TReminderDialog::EndTextChanged(rtl::TObject* Sender) {
    // An End without a Begin is ignored. Begin, Begin, End, End fires the event once, at the last
    // End.
    if (FTextChangedCount == 0) return;
    if (--FTextChangedCount == 0 && FOnTextChanged) FOnTextChanged(Sender);
}

void TReminderDialog::BeginNeedRedraw() { ++FNeedRedrawCount; }

void TReminderDialog::EndNeedRedraw(rtl::TObject* Sender) {
    if (FNeedRedrawCount == 0) return;
    if (--FNeedRedrawCount == 0 && FOnNeedRedraw) FOnNeedRedraw(Sender);
}

bool TReminderDialog::Visible() const {
    // Without the callback no dialog counts as visible.
    return CurrentReminderInDialogProc && CurrentReminderInDialogProc() == this;
}

// Element requests read "element ID^action"; prompt requests read "element ID^prompt
// code^action^value".
void TReminderDialog::findLinkItem(const rtl::TStrings& elementList, const rtl::TStrings& promptList) {
    // no window messages run in here: a Cancel or patient change would free what is being walked
    const bool wasBusy = FLinkBusy;
    FLinkBusy = true;
    // Restores the earlier value instead of false, so a nested call does not clear the flag of the
    // outer one.
    rtl::TScopeExit done([this, wasBusy] { FLinkBusy = wasBusy; });
    for (int i = 0; i < ElementCount(); ++i) {
        TRemDlgElement* element = Element(i);
        bool changed = false;
        // Matching requests are applied in list order, so of two that conflict the later one
        // prevails.
        for (int j = 0; j < elementList.Count(); ++j) {
            if (!SameElementID(Piece(elementList[j], '^', 1), element->FID)) continue;
            const std::string action = Piece(elementList[j], '^', 2);
            if (action == "CHECKED") {
                element->SetChecked(true);
                changed = true;
            } else if (action == "SUPPRESS") {
                // An element already marked "D" is left alone, which avoids checking and redrawing
                // it again.
                if (Piece(element->FRec1, '^', 4) != "D") {
                    SetPiece(element->FRec1, '^', 4, "D");
                    element->SetChecked(true);
                    changed = true;
                }
            } else if (action == "UNCHECKED") {
                element->SetChecked(false);
                changed = true;
            } else if (action == "UNSUPPRESS") {
                SetPiece(element->FRec1, '^', 4, "S");
                element->SetChecked(false);
                changed = true;
            }
        }
        // Runs after the element requests, so an element checked a moment ago takes its prompt
        // requests in the same pass.
        if (element->PromptCount() > 0 && element->FChecked && promptList.Count() > 0) {
            for (int p = 0; p < element->PromptCount(); ++p) {
                TRemPrompt* prompt = element->Prompt(p);
                for (int j = 0; j < promptList.Count(); ++j) {
                    const std::string& request = promptList[j];
                    if (!SameElementID(Piece(request, '^', 1), Piece(prompt->FRec4, '^', 2)) ||
                        Piece(request, '^', 2) != Piece(prompt->FRec4, '^', 4))
                        continue;
                    const std::string action = Piece(request, '^', 3);
                    if (action == "REQUIRED" || action == "UNREQUIRED") {
                        SetPiece(prompt->FRec4, '^', 10, action == "REQUIRED" ? "1" : "0");
                        changed = true;
                    } else {
                        // Whatever is not REQUIRED or UNREQUIRED, a blank action included, is
                        // taken as a request to set the value.
                        prompt->SetValue(Piece(request, '^', 4));
                    }
                }
            }
            if (changed && element->FParent) element->linkItemRedraw();
        } else if (changed) {
            element->linkItemRedraw();
        }
    }
}

void TReminderDialog::ComboBoxCheckedText(rtl::TObject* Sender, int NumChecked, std::string& Text) {
    if (NumChecked == 0) {
        Text = "(None Selected)";
        return;
    }
    // the box hands over its list, which it owns
    auto* combo = dynamic_cast<TQBComboBox*>(Sender);
    if (auto* list = dynamic_cast<TQBListBox*>(Sender)) combo = dynamic_cast<TQBComboBox*>(list->Owner());
    // With one item checked, or no combo box behind Sender, Text keeps what the caller passed in.
    if (NumChecked == 1 || !combo) return;
    const ui::TFont* font = combo->ListBox()->Font();
    auto width = [font](const std::string& Part) { return TextWidthByFont(font, Part); };
    const int dots = width("..."), comma = width(", ");
    // Commas and a margin of 15 come off first. A client width of 200, three checked items and a
    // comma width of 6 leave 200 - 12 - 15 = 173.
    int budget = combo->ClientWidth() - (NumChecked - 1) * comma - 15;
    Text.clear();
    int written = 0;
    for (int i = 0; i < combo->Items()->Count(); ++i) {
        if (!combo->Checked(i)) continue;
        if (written > 0) {
            Text += ", ";
            budget -= comma;
        }
        ++written;
        // Splits what is left among the items still to come, this one included, so 173 gives the
        // first of three 57. Short items leave their spare width to later ones, and the last may
        // use the whole rest.
        const int room = written == NumChecked ? budget : budget / (NumChecked - written + 1);
        std::string item = combo->DisplayText(i);
        if (width(item) > room) {
            // as many leading characters as fit before the dots
            size_t keep = item.size();
            while (keep > 0 && width(item.substr(0, keep)) > room - dots) {
                // One byte is dropped, then the inner loop backs over UTF-8 continuation bytes so
                // the cut falls between characters. If nothing fits, the item shrinks to the dots
                // alone.
                --keep;
                while (keep > 0 && (static_cast<unsigned char>(item[keep]) & 0xC0) == 0x80) --keep;
            }
            item = item.substr(0, keep) + "...";
        }
        Text += item;
        budget -= width(item);
    }
}

void TReminderDialog::ComboBoxResized(rtl::TObject* Sender) {
    // handing the box its handler again makes it write its text for the new width
    if (auto* combo = dynamic_cast<TQBComboBox*>(Sender))
        combo->SetOnCheckedText([this](rtl::TObject* Box, int NumChecked, std::string& Text) {
            // The handler holds a bare pointer to this dialog, so the box must not call it once
            // the dialog is gone.
            ComboBoxCheckedText(Box, NumChecked, Text);
        });
}

}  // namespace zelt
