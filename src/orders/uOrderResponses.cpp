/*
 * Holds the answers to one order dialog and turns them into order text, control contents,
 * order-check lines and the host calls that save an order or quick order. SetDialog loads the
 * prompts, which adding answers and composing text rely on, so it comes first; loading a stored
 * order then replaces the answers. Host replies are read line by line into responses, and
 * SetupQBDIALOG turns responses back into subscript and value pairs for saving. The global
 * variables steer loading and saving, so they must be set before those calls.
 */
#include "orders/uOrderResponses.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/UBACore.h"
#include "orders/fODBase.h"
#include "orders/fOrders.h"
#include "orders/rODBase.h"
#include "orders/rOrderEvents.h"
#include "orders/uODBase.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "templates/fields/uTemplateDialog.h"
#include "templates/uTemplates.h"

namespace zelt {

// Sent with the next order saved; SaveOrder empties it afterwards so that it cannot go out with a
// second order.
std::string DEASig;
// Set by BuildOCItems to the order being edited or copied, and left as it was when there is
// neither.
std::string DupQBIFN;
std::string OrderSource;
int EventDefaultOD = 0;
// Makes SaveOrder drop the PICKUP response even when no quick order is in use.
bool IsUDGroup = false;
// Adds "^O" to the dialog name on saving, asks for a transfer when loading, and forces the
// outpatient dialog in ResetDialogProperties.
bool XfInToOutNow = false;
bool XferOuttoInOnMeds = false;
// Makes SaveOrder send the order without a delay event and leave the order's event fields
// unfilled.
bool SaveAsCurrent = false;

namespace {

constexpr const char* CRLF = "\r\n";

// Empty or non-numeric text gives 0, which the code here treats as "no entry".
int NumberOr0(const std::string& S) { return rtl::StrToIntDef(S, 0); }

// Any other type, an unset one included, counts as not delayed.
bool IsDelayType(char C) { return C == 'A' || C == 'D' || C == 'M' || C == 'O' || C == 'T'; }

// Takes CR, LF or the pair as one break. "a", CRLF, "b" gives two lines; a break at the very end
// adds no empty line, but an empty text still gives one empty line.
std::vector<std::string> TextLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

bool EndsWithCI(const std::string& S, const std::string& Suffix) {
    // The length test must come first: the sizes are unsigned, and a longer suffix would wrap the
    // subtraction.
    return S.size() >= Suffix.size() &&
           rtl::UpperCase(S.substr(S.size() - Suffix.size())) == rtl::UpperCase(Suffix);
}

}  // namespace

// ---- TResponses

TResponses::TResponses() = default;
TResponses::~TResponses() = default;

// Empties the answers and what belongs to them. The dialog, its prompts, the event and the edit
// and copy markers stay.
void TResponses::Clear() {
    ++FGeneration;
    FResponseList.clear();
    FVarLeading.clear();
    FVarTrailing.clear();
    FOrderChecks.Clear();
    FQuickOrder = 0;
}

// Drops the prompt's responses except those of SaveInstance; other prompts and the order checks
// are untouched.
void TResponses::Clear(const std::string& APromptID, int SaveInstance) {
    ++FGeneration;
    FResponseList.erase(std::remove_if(FResponseList.begin(), FResponseList.end(),
                                       [&](const std::unique_ptr<TResponse>& r) {
                                           return r->PromptID == APromptID && r->Instance != SaveInstance;
                                       }),
                        FResponseList.end());
}

void TResponses::Remove(const std::string& APromptID, int AnInstance) {
    ++FGeneration;
    for (auto it = FResponseList.begin(); it != FResponseList.end(); ++it)
        if ((*it)->PromptID == APromptID && (*it)->Instance == AnInstance) {
            // erase invalidates the iterator, so the loop must not go on. Only the first match is
            // removed.
            FResponseList.erase(it);
            return;
        }
}

// Replaces the prompts but not the answers; responses already held keep the prompt IENs they were
// given.
void TResponses::SetDialog(const std::string& Value) {
    ++FGeneration;
    FPrompts.clear();
    FDialog = Value;
    LoadDialogDefinition(FPrompts, Value);
    // GetOrderText walks the prompts in this order. The sort is stable so that prompts with equal
    // sequences keep the host's order.
    std::stable_sort(FPrompts.begin(), FPrompts.end(),
                     [](const auto& a, const auto& b) { return a->Sequence < b->Sequence; });
}

// The ID without its first character and without anything from the first "-" on.
static std::string OrderIDOf(const std::string& AnID) {
    std::string id = AnID.empty() ? AnID : AnID.substr(1);
    // "X1234;1-5" gives "1234;1". Without a "-" find returns npos and substr keeps the rest whole.
    return id.substr(0, id.find('-'));
}

void TResponses::LoadFrom(const std::string& AnID) {
    ++FGeneration;
    // Needed because the loader appends to the list; without it the old answers would remain and
    // be found first.
    Clear();
    bool hasObjects = false;
    LoadResponses(FResponseList, AnID, hasObjects);
    FOrderContainsObjects = hasObjects;
}

// The marker is what SaveOrder sends as EditOf, so a save then refers to the order being changed.
void TResponses::SetEditOrder(const std::string& AnID) {
    LoadFrom(AnID);
    FEditOrder = OrderIDOf(AnID);
}

// An empty ID only takes the copy marker away; the answers already loaded stay.
void TResponses::SetCopyOrder(const std::string& AnID) {
    if (AnID.empty()) {
        FCopyOrder.clear();
        return;
    }
    LoadFrom(AnID);
    FCopyOrder = OrderIDOf(AnID);
}

void TResponses::SetQuickOrder(int AnIEN) {
    LoadFrom(std::to_string(AnIEN));
    // Set after loading, because the Clear inside LoadFrom resets it to 0.
    FQuickOrder = AnIEN;
}

void TResponses::SetQuickOrderByID(const std::string& AnID) {
    LoadFrom(AnID);
    // "123-5" gives 123. An ID that does not start with a plain number gives 0, which SaveOrder
    // takes as no quick order.
    FQuickOrder = NumberOr0(AnID.substr(0, AnID.find('-')));
}

void TResponses::SetEventDelay(const TOrderDelayEvent& AnEvent) {
    ++FGeneration;
    // An event of any other type is ignored and the event set before stays in force.
    if (!IsDelayType(AnEvent.EventType)) return;
    FEventIFN = AnEvent.EventIFN;
    FEventName = AnEvent.EventName;
    FEventType = AnEvent.EventType;
    FSpecialty = AnEvent.Specialty;
    FEffective = AnEvent.Effective;
    FViewName = "Delayed " + MixedCase(AnEvent.EventName);
    if (AnEvent.TheParent) FParentEvent = AnEvent.TheParent;
}

// Replaces the format code of a loaded prompt. Calling SetDialog afterwards loads the host's code
// again.
void TResponses::SetPromptFormat(const std::string& APromptID, const std::string& NewFormat) {
    ++FGeneration;
    for (auto& prompt : FPrompts)
        if (prompt->ID == APromptID) prompt->FmtCode = NewFormat;
}

// Returns a pointer into the list, which still owns the response; it dangles once that response is
// removed or the list is cleared. Null means no such answer.
TResponse* TResponses::FindResponseByName(const std::string& APromptID, int AnInstance) const {
    // the instance first: most responses of a complex order share their prompt IDs
    for (const auto& r : FResponseList)
        if (r->Instance == AnInstance && r->PromptID == APromptID) return r.get();
    return nullptr;
}

struct TResponses::TTextIndex {
    // the first response of each prompt IEN and instance, and each prompt ID's instances in order
    std::unordered_map<long long, TResponse*> ByIEN;
    std::unordered_map<std::string, std::vector<std::pair<int, TResponse*>>> ByID;
    std::unordered_map<int, TPrompt*> Prompts;
    // The IEN fills the upper 32 bits and the instance the lower: IEN 4, instance 2 gives
    // 17179869186. The cast to unsigned stops a negative instance from spreading its sign into the
    // IEN half.
    static long long Key(int IEN, int Instance) { return (static_cast<long long>(IEN) << 32) ^ static_cast<unsigned>(Instance); }
};

// Uses the index while GetOrderText runs and scans the list otherwise. Both find the first match,
// because emplace does not replace a key that is already there.
TResponse* TResponses::FindResponseByIEN(int APromptIEN, int AnInstance) const {
    if (FIndex) {
        auto it = FIndex->ByIEN.find(TTextIndex::Key(APromptIEN, AnInstance));
        return it == FIndex->ByIEN.end() ? nullptr : it->second;
    }
    for (const auto& r : FResponseList)
        if (r->PromptIEN == APromptIEN && r->Instance == AnInstance) return r.get();
    return nullptr;
}

TPrompt* TResponses::FindPromptByIEN(int AnIEN) const {
    if (FIndex) {
        auto it = FIndex->Prompts.find(AnIEN);
        return it == FIndex->Prompts.end() ? nullptr : it->second;
    }
    for (const auto& p : FPrompts)
        if (p->IEN == AnIEN) return p.get();
    return nullptr;
}

// An empty result can mean either no response or an empty value; use FindResponseByName where the
// difference matters.
std::string TResponses::IValueFor(const std::string& APromptID, int AnInstance) const {
    TResponse* r = FindResponseByName(APromptID, AnInstance);
    return r ? r->IValue : std::string();
}

std::string TResponses::EValueFor(const std::string& APromptID, int AnInstance) const {
    TResponse* r = FindResponseByName(APromptID, AnInstance);
    return r ? r->EValue : std::string();
}

// Counts responses, not the highest instance number: instances 1 and 4 give 2. Use NextInstance to
// walk the numbers.
int TResponses::InstanceCount(const std::string& APromptID) const {
    return static_cast<int>(std::count_if(FResponseList.begin(), FResponseList.end(),
                                          [&](const auto& r) { return r->PromptID == APromptID; }));
}

// Returns the lowest instance above LastInstance, wherever it stands in the list: with 7, 1 and 3,
// passing 1 gives 3. Start with 0; a result of 0 means there are no more, so instances must be
// numbered from 1.
int TResponses::NextInstance(const std::string& APromptID, int LastInstance) const {
    int next = 0;
    for (const auto& r : FResponseList)
        if (r->PromptID == APromptID && r->Instance > LastInstance && (next == 0 || r->Instance < next))
            next = r->Instance;
    return next;
}

// A conjunction joins two rows, so two of them imply three rows. That term also makes the result
// at least 1.
int TResponses::TotalRows() const {
    return std::max({InstanceCount("ROUTE"), InstanceCount("INSTR"), InstanceCount("SCHEDULE"), InstanceCount("DAYS"),
                     InstanceCount("CONJ") + 1});
}

// Asks whether the dialog defines the prompt, not whether it has been answered.
bool TResponses::PromptExists(const std::string& APromptID) const {
    return std::any_of(FPrompts.begin(), FPrompts.end(), [&](const auto& p) { return p->ID == APromptID; });
}

int TResponses::GetIENForPrompt(const std::string& APromptID) const {
    for (const auto& p : FPrompts)
        if (p->ID == APromptID) return p->IEN;
    return 0;
}

// Changes the answer in place if there is one, which keeps its position in the list and pointers
// to it valid; otherwise adds it at the end.
void TResponses::Update(const std::string& APromptID, int AnInstance, const std::string& AnIValue,
                        const std::string& AnEValue) {
    TResponse* r = FindResponseByName(APromptID, AnInstance);
    if (!r) {
        Add(APromptID, AnInstance, AnIValue, AnEValue);
        return;
    }
    ++FGeneration;
    SetValues(*r, AnIValue, AnEValue);
}

// Does not look for an existing answer; a duplicate would be stored but hidden behind the first in
// lookups, which is why Update searches before calling this. A prompt the dialog lacks gets IEN 0.
void TResponses::Add(const std::string& APromptID, int AnInstance, const std::string& AnIValue,
                     const std::string& AnEValue) {
    ++FGeneration;
    auto created = std::make_unique<TResponse>();
    created->PromptIEN = GetIENForPrompt(APromptID);
    created->PromptID = APromptID;
    created->Instance = AnInstance;
    SetValues(*created, AnIValue, AnEValue);
    FResponseList.push_back(std::move(created));
}

void TResponses::SetValues(TResponse& AResponse, const std::string& AnIValue, const std::string& AnEValue) {
    // a "^" typed into a free text would split the host's pieces; word-processing text goes in lines
    const bool wordProcessing = AnIValue == "^WP^";
    // "5^10" is stored as "5:10". The marker itself contains carets and must stay intact, since
    // later code compares it exactly.
    AResponse.IValue = wordProcessing ? AnIValue : rtl::StringReplace(AnIValue, "^", ":", rtl::rfReplaceAll);
    AResponse.EValue = wordProcessing ? AnEValue : rtl::StringReplace(AnEValue, "^", ":", rtl::rfReplaceAll);
}

// Gives the text of one answer as its prompt's format code allows. Exclude tells the caller to
// drop the instance with its children, whereas an empty result without Exclude still lets the
// children speak.
std::string TResponses::FormatResponse(const TPrompt& APrompt, const std::string& AValue, int AnInstance,
                                       bool& Exclude) const {
    Exclude = false;
    const std::string& code = APrompt.FmtCode;
    // A lone "@" hides the prompt from the order text in every case.
    if (code == "@") {
        Exclude = true;
        return "";
    }
    if (code.size() > 1) {
        const std::string rest = code.substr(1);
        switch (code[0]) {
            case '@':
                // "@12" hides this answer when prompt 12 has one in the same instance.
                Exclude = FindResponseByIEN(NumberOr0(rest), AnInstance) != nullptr;
                break;
            case '*':
                // "*12" is the reverse: the answer is hidden unless prompt 12 has one too.
                Exclude = FindResponseByIEN(NumberOr0(rest), AnInstance) == nullptr;
                break;
            case '#': {
                // "#12=YES" shows this answer only if prompt 12 in the same instance reads exactly
                // YES; a missing answer hides it.
                const TResponse* other = FindResponseByIEN(NumberOr0(Piece(rest, '=', 1)), AnInstance);
                Exclude = !other || other->EValue != rest.substr(std::min(rest.size(), rest.find('=') + 1));
                break;
            }
            case '=': {
                // "=12" hides this answer when its text contains that of prompt 12 or is contained
                // in it. An empty text is contained in any other, so it hides too.
                const TResponse* other = FindResponseByIEN(NumberOr0(rest), AnInstance);
                Exclude = other && (other->EValue.find(AValue) != std::string::npos ||
                                    AValue.find(other->EValue) != std::string::npos);
                break;
            }
            default: break;
        }
    }
    if (Exclude) return "";
    if (AValue.empty() || rtl::UpperCase(AValue) == rtl::UpperCase(APrompt.Omit)) return "";
    std::string piece = AValue;
    // Children get their leading and trailing words here, per answer. A top-level prompt gets its
    // own in GetOrderText, once around all its instances; the "@" words are filled in there as
    // well.
    if (APrompt.IsChild) {
        if (!APrompt.Leading.empty() && APrompt.Leading[0] != '@') piece = APrompt.Leading + " " + piece;
        if (!APrompt.Trailing.empty() && APrompt.Trailing[0] != '@') piece += " " + APrompt.Trailing;
    }
    return piece;
}

// Adds the child answers of the same instance to APiece, in the order of the "~" list of prompt
// IENs, such as "12~15". Unknown prompts and unanswered children are passed over, and children of
// children are not followed.
void TResponses::AppendChildren(const TPrompt& AParent, std::string& APiece, int AnInstance) const {
    const std::string& children = AParent.Children;
    size_t start = 0;
    while (start <= children.size()) {
        const size_t end = children.find('~', start);
        const std::string ien = children.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (TPrompt* child = FindPromptByIEN(NumberOr0(ien)))
            if (TResponse* r = FindResponseByIEN(child->IEN, AnInstance)) {
                bool exclude = false;
                const std::string piece = FormatResponse(*child, r->EValue, AnInstance, exclude);
                if (!exclude) {
                    // The blank goes in only between two texts, so a parent without text of its
                    // own does not start with one.
                    if (!APiece.empty() && !piece.empty()) APiece += " ";
                    APiece += piece;
                }
            }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Composes the order text prompt by prompt: each instance is formatted, its children are appended,
// the instances are joined, and the prompt's leading and trailing words go round the whole. The
// index saves a scan of the list for every lookup.
std::string TResponses::GetOrderText() const {
    TTextIndex index;
    for (const auto& r : FResponseList) {
        index.ByIEN.emplace(TTextIndex::Key(r->PromptIEN, r->Instance), r.get());
        index.ByID[r->PromptID].emplace_back(r->Instance, r.get());
    }
    for (auto& [id, list] : index.ByID) {
        // ascending instances, the first response of an instance standing for it
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        list.erase(std::unique(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                   list.end());
    }
    for (const auto& p : FPrompts) index.Prompts.emplace(p->IEN, p.get());
    // FIndex points at a local variable, so it must be null again before this returns. The scope
    // guard sees to that even on an exception. The list and prompts must not change meanwhile, as
    // the index holds raw pointers into them.
    FIndex = &index;
    rtl::TScopeExit done([this] { FIndex = nullptr; });
    static const std::vector<std::pair<int, TResponse*>> None;
    std::string text;
    for (const auto& prompt : FPrompts) {
        // A prompt with sequence 0 has no place of its own in the text; its answer can still
        // appear as a child of another prompt.
        if (prompt->Sequence == 0) continue;
        std::string segment;
        int visited = 0;
        auto found = index.ByID.find(prompt->ID);
        for (const auto& [inst, r] : found == index.ByID.end() ? None : found->second) {
            ++visited;
            bool exclude = false;
            std::string piece = FormatResponse(*prompt, r ? r->EValue : std::string(), inst, exclude);
            if (exclude) continue;
            if (!prompt->Children.empty()) AppendChildren(*prompt, piece, inst);
            if (piece.empty()) continue;
            // No break is put before the first text of the order, so the order never opens with an
            // empty line.
            if (prompt->NewLine && !text.empty()) piece = CRLF + piece;
            // Instances "10MG" and "20MG" become "10MG, 20MG": the comma goes here and the blank
            // below.
            if (visited > 1) segment += ",";
            if (!segment.empty()) segment += " ";
            segment += piece;
        }
        if (visited == 0) continue;
        if (!segment.empty()) {
            const bool lineBreak = segment.rfind(CRLF, 0) == 0;
            // The break is taken off and put back after the leading word is added; otherwise the
            // word would end up on the line before. A break, "Qty:" and "5" give a break followed
            // by "Qty: 5".
            if (lineBreak) segment.erase(0, 2);
            // A leading text starting with "@" stands for the variable text in FVarLeading;
            // trailing works the same way with FVarTrailing.
            const std::string leading =
                prompt->Leading.empty() ? "" : (prompt->Leading[0] == '@' ? FVarLeading : prompt->Leading);
            if (!leading.empty()) segment = leading + " " + segment;
            if (lineBreak) segment = CRLF + segment;
            const std::string trailing =
                prompt->Trailing.empty() ? "" : (prompt->Trailing[0] == '@' ? FVarTrailing : prompt->Trailing);
            if (!trailing.empty()) segment += " " + trailing;
        }
        if (!text.empty()) text += " ";
        text += segment;
    }
    return text;
}

// Covers the prompt, instance and value of each response in list order, so the same answers in
// another order are not the same input. Word-processing answers count by their text, since their
// internal value is just the marker.
std::string TResponses::OrderCRC() const {
    rtl::TStringList lines;
    for (const auto& r : FResponseList)
        lines.Add(std::to_string(r->PromptIEN) + "^" + std::to_string(r->Instance) + "^" +
                  (r->IValue == "^WP^" ? r->EValue : r->IValue));
    // Eight hex digits and the closing null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(CRCForStrings(&lines)));
    return hex;
}

// Puts an answer into whatever kind of control it is given. The first cast that succeeds wins, so
// a more specific class has to stand above any class it derives from. Without an answer the
// control keeps its contents.
void TResponses::SetControl(ui::TControl* AControl, const std::string& APromptID, int AnInstance) {
    TResponse* r = FindResponseByName(APromptID, AnInstance);
    if (!r || !AControl) return;
    if (auto* label = dynamic_cast<ui::TCustomLabel*>(AControl)) {
        label->SetCaption(r->EValue);
    } else if (auto* text = dynamic_cast<ui::TCustomStaticText*>(AControl)) {
        text->SetCaption(r->EValue);
    } else if (auto* button = dynamic_cast<ui::TCustomButton*>(AControl)) {
        button->SetCaption(r->EValue);
    } else if (auto* check = dynamic_cast<ui::TCustomCheckBox*>(AControl)) {
        // Both a number above 0 and "Y" in either case tick the box; anything else clears it.
        check->SetChecked(rtl::StrToIntDef(r->IValue, 0) > 0 || rtl::UpperCase(r->IValue) == "Y");
    } else if (auto* memo = dynamic_cast<ui::TMemo*>(AControl)) {
        std::string value = r->EValue;
        int ien = 0;
        // For a consult or procedure the first orderable item decides which template applies;
        // other groups leave ien at 0.
        const TTemplateLinkType link = DisplayGroupToLinkType(FDisplayGroup);
        if (link == TTemplateLinkType::ltConsult)
            ien = NumberOr0(GetServiceIEN(IValueFor("ORDERABLE", 1)));
        else if (link == TTemplateLinkType::ltProcedure)
            ien = NumberOr0(GetProcedureIEN(IValueFor("ORDERABLE", 1)));
        bool objects = false;
        ExpandOrderObjects(value, objects);
        // Only ever raised here, so that what loading found is not lost.
        if (objects) FOrderContainsObjects = true;
        // Once the order is being abandoned the memo is left alone, and the cancel flag is reset
        // so it does not carry over.
        if (frmODBase && frmODBase->AbortOrder()) {
            SetTemplateDialogCanceled(false);
            return;
        }
        const std::string caption = "Reason for Request: " + EValueFor("ORDERABLE", 1);
        // When an order is being changed, the text already written is kept and just checked for
        // fields, instead of running the item's template again.
        if (ien == 0 || (frmODBase && frmODBase->OrderAction() == OA_CHANGE)) {
            CheckBoilerplate4Fields(value, caption);
        } else {
            std::string docInfo;
            ExecuteTemplateOrBoilerPlate(value, ien, link, frmODBase, caption, docInfo);
        }
        memo->Lines()->SetText(value);
        // Cancelling the template dialog gives up the whole order, not just this text.
        if (WasTemplateDialogCanceled() && frmODBase) frmODBase->SetAbortOrder(true);
    } else if (auto* edit = dynamic_cast<ui::TCustomEdit*>(AControl)) {
        edit->SetText(r->EValue);
    } else if (auto* qblist = dynamic_cast<TQBListBox*>(AControl)) {
        // Matches on the ID in piece 1 of each item; if two items match, the later one stays
        // selected.
        for (int i = 0; i < qblist->Items()->Count(); ++i)
            if (Piece((*qblist->Items())[i], '^', 1) == r->IValue) qblist->SetItemIndex(i);
    } else if (auto* list = dynamic_cast<ui::TCustomListBox*>(AControl)) {
        for (int i = 0; i < list->Items()->Count(); ++i)
            if ((*list->Items())[i] == r->EValue) list->SetItemIndex(i);
    } else if (auto* qbcombo = dynamic_cast<TQBComboBox*>(AControl)) {
        // A long list is positioned by text first, so that the entry is there to be selected by
        // ID.
        if (qbcombo->LongList()) qbcombo->InitLongList(r->EValue);
        qbcombo->SelectByID(r->IValue);
        // An ID missing from a short list still shows its text.
        if (!qbcombo->LongList() && qbcombo->ItemIndex() < 0) qbcombo->SetText(r->EValue);
    } else if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(AControl)) {
        for (int i = 0; i < combo->Items()->Count(); ++i)
            if ((*combo->Items())[i] == r->EValue) combo->SetItemIndex(i);
        // Set last so that a value absent from the items is still shown.
        combo->SetText(r->EValue);
    }
}

// Builds the lines for order checking. Item 45 with filler ZW and specimen 7 becomes "45^ZW^7"; a
// filler not named here gets the bare item. Pharmacy fillers and XZUK also get a line for each
// answer.
void TResponses::BuildOCItems(rtl::TStrings* AList, std::string& AStartDtTm, const std::string& AFillerID) {
    if (!FEditOrder.empty()) DupQBIFN = FEditOrder;
    // Comes second, so a copied order wins if both markers are set.
    if (!FCopyOrder.empty()) DupQBIFN = FCopyOrder;
    const bool pharmacy = AFillerID == "XZU" || AFillerID == "XZY" || AFillerID == "XZW" || AFillerID == "XZYQ";
    for (const auto& r : FResponseList) {
        if (r->PromptID != "ORDERABLE" && r->PromptID != "ADDITIVE") continue;
        std::string line = r->IValue;
        if (AFillerID == "ZW")
            line += "^ZW^" + IValueFor("SPECIMEN", r->Instance);
        else if (pharmacy)
            line += "^" + AFillerID + "^" + IValueFor("DRUG", r->Instance);
        else if (AFillerID == "XZUK")
            line += r->PromptID == "ORDERABLE" ? "^XZUK^B;" + IValueFor("VOLUME", r->Instance) : "^XZUK^A";
        AList->Add(line);
    }
    if (pharmacy || AFillerID == "XZUK")
        for (const auto& r : FResponseList)
            if (r->PromptID != "COMMENT")
                AList->Add(AFillerID + "^" + r->PromptID + "^" + std::to_string(r->Instance) + "^" + r->IValue + "^" +
                           r->EValue);
    // Empty when the dialog has no START answer.
    AStartDtTm = IValueFor("START", 1);
}

// Collects the order, sends it, and then ties it to its delay event. The order goes out before a
// new event is filed, since the event is recorded against the order's ID.
void TResponses::SaveOrder(TOrder& AnOrder, int DlgIEN, bool IsIMOOrder) {
    bool udGroup = false;
    int orderItem = DlgIEN;
    if (FQuickOrder >= 1) {
        udGroup = CheckQOGroup(std::to_string(FQuickOrder));
        // An order from a quick order is recorded under that quick order instead of the dialog.
        orderItem = FQuickOrder;
    }
    AnOrder.EditOf = FEditOrder;
    TConstructOrder order;
    order.DialogName = FDialog + (XfInToOutNow ? "^O" : "");
    order.LeadText = FVarLeading;
    order.TrailText = FVarTrailing;
    order.DGroup = FDisplayGroup;
    order.OrderItem = orderItem;
    order.DelayEvent = FEventType;
    order.Specialty = FSpecialty;
    order.Effective = FEffective;
    order.LogTime = FLogTime;
    order.OCList = &FOrderChecks;
    order.DigSig = DEASig;
    order.IsIMODialog = IsIMOOrder;
    order.IsEventDefaultQB = EventDefaultOD;
    // A new, undelayed text or general nursing order for an outpatient at a qualifying location is
    // filed as a clinic order. An edited or copied order, or one with an event name, keeps its
    // group.
    if (Patient && !Patient->Inpatient() && Encounter && IsValidIMOLoc(Encounter->Location(), Patient->DFN()) &&
        (FDialog.find("QB GXTEXT WORD PROCESSING ORDER") != std::string::npos || FDialog == "QB GXMISC GENERAL" ||
         FDialog == "QB GXTEXT TEXT ONLY ORDER") &&
        FEditOrder.empty() && FCopyOrder.empty() && FEventName.empty() &&
        FDisplayGroup == DisplayGroupByName("NURSING")) {
        order.IsIMODialog = true;
        order.DGroup = DisplayGroupByName("CLINIC ORDERS");
    }
    if (udGroup || IsUDGroup)
        for (auto it = FResponseList.begin(); it != FResponseList.end(); ++it)
            if (rtl::UpperCase((*it)->PromptID) == "PICKUP") {
                // Removed from the object's own list, so the answer is also gone after the save.
                // It must happen before the list is handed over below.
                FResponseList.erase(it);
                break;
            }
    // Lent, not copied: building the call can rewrite some answers in this list.
    order.ResponseList = &FResponseList;
    // With the type blank, NewOrderParams leaves out the event entry.
    if (SaveAsCurrent) order.DelayEvent = '\0';
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    // the display name, or the name where the host gives no display name
    auto eventName = [](int PtEvent) {
        const std::string info = EventInfo(std::to_string(PtEvent));
        const std::string shown = Piece(info, '^', 4);
        return "Delayed " + MixedCase(shown.empty() ? Piece(info, '^', 3) : shown);
    };
    // The patient may already have this event; 0 means it has yet to be filed.
    const int existing = FEventIFN > 0 ? EventExist(dfn, FEventIFN) : 0;
    if (existing > 0) {
        order.PTEventPtr = std::to_string(existing);
        PutNewOrder(AnOrder, order, OrderSource);
        if (!SaveAsCurrent) {
            AnOrder.EventPtr = order.PTEventPtr;
            AnOrder.EventName = eventName(existing);
        }
    } else {
        PutNewOrder(AnOrder, order, OrderSource);
        // An empty ID means the host returned no order, so no event is filed for it.
        if (!SaveAsCurrent && !AnOrder.ID.empty()) {
            const int parent = FParentEvent ? FParentEvent->ParentIFN : 0;
            if (FEventIFN >= 1 && parent >= 1) {
                // With a parent event the order is tied to the parent, and the child event is
                // filed afterwards with no order of its own.
                SaveEvtForOrder(dfn, parent, AnOrder.ID);
                const int ptEvent = EventExist(dfn, parent);
                AnOrder.EventPtr = std::to_string(ptEvent);
                AnOrder.EventName = eventName(ptEvent);
                SaveEvtForOrder(dfn, FEventIFN, "");
            } else if (FEventIFN >= 1) {
                SaveEvtForOrder(dfn, FEventIFN, AnOrder.ID);
                const int ptEvent = EventExist(dfn, FEventIFN);
                AnOrder.EventPtr = std::to_string(ptEvent);
                AnOrder.EventName = eventName(ptEvent);
            }
            // The list entry still carries the event's own number; it is now given the number of
            // the patient's event. For event 7 and patient event 31, "7;0^Delayed Admit" becomes
            // "31^Delayed Admit", and that entry is selected. Entry 0 is passed over.
            if (FEventIFN > 0) {
                const int ptEvent = EventExist(dfn, FEventIFN);
                if (frmOrders && ptEvent > 0) {
                    rtl::TStrings* sheets = frmOrders->lstSheets->Items();
                    for (int i = 1; i < sheets->Count(); ++i) {
                        const std::string line = (*sheets)[i];
                        if (Piece(Piece(line, '^', 1), ';', 1) != std::to_string(FEventIFN)) continue;
                        sheets->SetStrings(i, std::to_string(ptEvent) + "^" + Piece(line, '^', 2));
                        frmOrders->lstSheets->SetItemIndex(i);
                    }
                }
            }
        }
    }
    DEASig.clear();
    // Set again because saving refills AnOrder from the host's reply.
    AnOrder.EditOf = FEditOrder;
    if (rpcGetBAMasterSwStatus()) BAOrderID = AnOrder.ID;   // the consult dialog's billing record names it
}

void TResponses::SaveQuickOrder(int& ANewIEN, const std::string& ADisplayName) {
    int group = FDisplayGroup;
    const int clinic = DisplayGroupByName("CLINIC ORDERS");
    // A quick order made for clinic orders is filed under inpatient medications. The test for
    // above 0 keeps an unknown clinic group from matching a display group of 0.
    if (clinic > 0 && group == clinic) group = DisplayGroupByName("INPATIENT MEDICATIONS");
    // The checksum is computed before the call begins, and so before SetupQBDIALOG can change the
    // SIG text.
    PutQuickOrder(ANewIEN, OrderCRC(), ADisplayName, group, FResponseList);
}

// ---- The layout of the response list

std::string SigWithoutPI(const std::string& ASig, const std::string& API) {
    // "TAKE ONE DAILY WITH FOOD" less "WITH FOOD" gives "TAKE ONE DAILY". The comparison is
    // case-sensitive, and where nothing is cut the text comes back exactly as passed.
    const std::string pi = rtl::Trim(API);
    if (pi.empty()) return ASig;
    std::string sig = rtl::TrimRight(ASig);
    if (sig.size() < pi.size() || sig.compare(sig.size() - pi.size(), pi.size(), pi) != 0) return ASig;
    const size_t at = sig.size() - pi.size();
    // whole words only: the instructions follow a blank or stand alone
    if (at > 0 && sig[at - 1] != ' ') return ASig;
    return rtl::TrimRight(sig.substr(0, at));
}

// Turns a short limit into words: "24H" gives "for 24 hours", "5DOSES" gives "for a total of 5
// doses", "1000ML" gives "with total volume 1000ml". Anything else is returned unchanged.
std::string IVDaysText(const std::string& AValue) {
    const std::string value = rtl::Trim(AValue);
    const std::string upper = rtl::UpperCase(value);
    // Text that is already in words contains FOR or TOTAL, so running this on its own result
    // changes nothing.
    if (value.size() < 2 || upper.find("TOTAL") != std::string::npos || upper.find("FOR") != std::string::npos)
        return AValue;
    auto less = [&](size_t n) { return rtl::Trim(value.substr(0, value.size() - n)); };
    if (EndsWithCI(value, "H")) return "for " + less(1) + " hours";
    if (EndsWithCI(value, "DOSES")) return "for a total of " + less(5) + " doses";
    if (EndsWithCI(value, "D")) return "for " + less(1) + " days";
    // Must stand before the test for "L", which "ML" would also pass.
    if (EndsWithCI(value, "ML") || EndsWithCI(value, "CC")) return "with total volume " + less(2) + "ml";
    if (EndsWithCI(value, "L")) return "with total volume " + less(1) + "L";
    return AValue;
}

// Turns the answers into pairs for the host. It also alters AList: with IVRules the internal DAYS
// value is put into words, and the SIG text loses instructions it repeats at its end.
TSubscriptList SetupQBDIALOG(TResponseList& AList, bool IVRules) {
    TResponse* sig = nullptr;
    std::string pi;
    for (auto& r : AList) {
        if (r->PromptID == "SIG") sig = r.get();
        if (r->PromptID == "PI") pi = r->EValue;
        if (IVRules && r->PromptID == "DAYS") {
            const std::string rewritten = IVDaysText(r->EValue);
            if (rewritten != r->EValue) r->IValue = rewritten;
        }
    }
    // Waits until the loop is over because SIG may stand before PI in the list.
    if (sig && !rtl::Trim(pi).empty()) sig->EValue = SigWithoutPI(sig->EValue, pi);
    TSubscriptList pairs;
    for (const auto& r : AList) {
        const std::string subscript = std::to_string(r->PromptIEN) + "," + std::to_string(r->Instance);
        if (r->IValue != "^WP^") {
            pairs.emplace_back(subscript, r->IValue);
            continue;
        }
        rtl::TStringList lines;
        for (const std::string& line : TextLines(r->EValue)) lines.Add(line);
        LimitStringLength(&lines, 74);
        // Word-processing text takes several pairs. For prompt 12, instance 1, the pair "12,1"
        // holds a reference to the "WP" branch, and the lines follow under "WP",12,1,1,0 then
        // "WP",12,1,2,0 and so on.
        pairs.emplace_back(subscript, "QBDIALOG(\"WP\"," + subscript + ")");
        for (int n = 0; n < lines.Count(); ++n)
            pairs.emplace_back("\"WP\"," + subscript + "," + std::to_string(n + 1) + ",0", lines[n]);
    }
    return pairs;
}

// ---- Server calls

void LoadDialogDefinition(std::vector<std::unique_ptr<TPrompt>>& Dest, const std::string& DialogName) {
    // Adds to Dest without emptying it; SetDialog clears the prompts first.
    rtl::TStringList reply;
    tCallV(&reply, "QBWDX DLGDEF", {DialogName});
    for (int i = 0; i < reply.Count(); ++i) {
        const std::string& x = reply[i];
        auto prompt = std::make_unique<TPrompt>();
        prompt->ID = Piece(x, '^', 1);
        prompt->IEN = NumberOr0(Piece(x, '^', 2));
        const std::string seq = Piece(x, '^', 3);
        // Read as a decimal so that a prompt can stand between two whole numbers. An empty
        // sequence becomes 0, which keeps the prompt out of the order text.
        prompt->Sequence = seq.empty() ? 0 : rtl::StrToFloatDef(seq, 0);
        prompt->FmtCode = Piece(x, '^', 4);
        prompt->Omit = Piece(x, '^', 5);
        prompt->Leading = Piece(x, '^', 6);
        prompt->Trailing = Piece(x, '^', 7);
        prompt->NewLine = Piece(x, '^', 8) == "1";
        prompt->WrapWP = Piece(x, '^', 9) == "1";
        prompt->Children = Piece(x, '^', 10);
        prompt->IsChild = Piece(x, '^', 11) == "1";
        Dest.push_back(std::move(prompt));
    }
}

// Reads lines where "~" opens a response and the lines after it fill it: "~4^1^ORDERABLE", "i45",
// "eASPIRIN" give prompt 4, instance 1, with internal value 45. Lines before the first "~" are
// skipped, and a null Src gives nothing.
void ExtractToResponses(TResponseList& Dest, const rtl::TStrings* Src, bool& HasObjects) {
    HasObjects = false;
    TResponse* current = nullptr;
    for (int i = 0; Src && i < Src->Count(); ++i) {
        const std::string& line = (*Src)[i];
        if (line.empty()) continue;
        if (line[0] == '~') {
            auto r = std::make_unique<TResponse>();
            const std::string rest = line.substr(1);
            r->PromptIEN = NumberOr0(Piece(rest, '^', 1));
            r->Instance = NumberOr0(Piece(rest, '^', 2));
            r->PromptID = Piece(rest, '^', 3);
            // Stays valid while Dest grows, since the vector moves the unique pointers and not the
            // responses they own.
            current = r.get();
            Dest.push_back(std::move(r));
            continue;
        }
        if (!current) continue;
        // the whole value is kept: a changed or copied order must not be saved shortened
        switch (line[0]) {
            case 'i': current->IValue = line.substr(1); break;
            case 'e': current->EValue = line.substr(1); break;
            case 't':
                // Breaks go between the lines, so the text does not end in one. The marker set
                // below makes the saving code send it as lines.
                if (!current->EValue.empty()) current->EValue += CRLF;
                current->EValue += line.substr(1);
                current->IValue = "^WP^";
                break;
            default: break;
        }
    }
    for (auto& r : Dest) {
        bool objects = false;
        // The marker is not text to expand; for these answers only the external value is.
        if (r->IValue != "^WP^") ExpandOrderObjects(r->IValue, objects);
        ExpandOrderObjects(r->EValue, objects);
        if (objects) HasObjects = true;
    }
}

void LoadResponses(TResponseList& Dest, const std::string& OrderID, bool& HasObjects) {
    // The transfer flag is sent only for an ID starting with C, so a quick order given by number
    // loads without it.
    const bool transfer = (XfInToOutNow || XferOuttoInOnMeds) && !OrderID.empty() && OrderID[0] == 'C';
    rtl::TStringList reply;
    tCallV(&reply, "QBWDX LOADRSP", {OrderID, transfer ? "1" : "0"});
    ExtractToResponses(Dest, &reply, HasObjects);
}

// Builds the twelve parameters of the save call, which the host takes by position. The const_cast
// is needed because SetupQBDIALOG edits the responses, so the caller's list can change even though
// C is const.
std::vector<TCallParam> NewOrderParams(const TOrder& AnOrder, const TConstructOrder& C, const std::string& Source) {
    TResponseList& responses = const_cast<TResponseList&>(*C.ResponseList);
    const int iv = DisplayGroupByName("INFUSION");
    const int clinicIV = DisplayGroupByName("CLINIC INFUSIONS");
    // The tests for above 0 keep an unknown group from matching an order whose group is 0.
    const bool ivRules = (iv > 0 && C.DGroup == iv) || (clinicIV > 0 && C.DGroup == clinicIV) ||
                         C.DialogName == "XZQK QB PAT FLUID OE";
    TSubscriptList list = SetupQBDIALOG(responses, ivRules);
    // Named subscripts carry quotes; the numeric prompt subscripts from SetupQBDIALOG do not.
    auto quoted = [](const std::string& S) { return "\"" + S + "\""; };
    if (!C.LeadText.empty()) list.emplace_back(quoted("QBLEAD"), C.LeadText);
    if (!C.TrailText.empty()) list.emplace_back(quoted("QBTRAIL"), C.TrailText);
    const int checks = C.OCList ? C.OCList->Count() : 0;
    list.emplace_back(quoted("QBCHECK"), std::to_string(checks));
    for (int n = 1; n <= checks; ++n) {
        const std::string& line = (*C.OCList)[n - 1];
        // The running number n keeps two checks with the same pieces 1 and 3 apart.
        const std::string subscript = quoted("QBCHECK") + "," + quoted(Piece(line, '^', 1)) + "," +
                                      quoted(Piece(line, '^', 3)) + "," + quoted(std::to_string(n));
        const std::string value = Pieces(line, '^', 2, 4);
        if (value.size() <= 255) {
            list.emplace_back(subscript, value);
            continue;
        }
        // A value of 600 characters goes out as 255, 255 and 90 under the extra subscripts 0, 1
        // and 2.
        for (size_t start = 0, j = 0; start < value.size(); start += 255, ++j)
            list.emplace_back(subscript + "," + std::to_string(j), value.substr(start, 255));
    }
    // Sent for a delayed order even when the patient event number is still empty, as it is for an
    // event not yet filed.
    if (IsDelayType(C.DelayEvent)) list.emplace_back(quoted("QBEVENT"), C.PTEventPtr);
    if (C.LogTime > 0) list.emplace_back(quoted("QBSLOG"), rtl::FloatToStr(C.LogTime));
    list.emplace_back(quoted("QBTS"), std::to_string(Patient ? Patient->Specialty() : 0));
    const int clinic = DisplayGroupByName("CLINIC ORDERS");
    const bool clinicGroup = (clinic > 0 && C.DGroup == clinic) || (clinicIV > 0 && C.DGroup == clinicIV);
    // The encounter time goes along only for clinic orders; others send an empty parameter in its
    // place.
    const std::string encounterTime =
        (C.IsIMODialog || clinicGroup) && Encounter ? rtl::FloatToStr(Encounter->DateTime()) : std::string();
    return {TCallParam::Literal(Patient ? Patient->DFN() : ""),
            TCallParam::Literal(std::to_string(Encounter ? Encounter->Provider() : 0)),
            TCallParam::Literal(std::to_string(Encounter ? Encounter->Location() : 0)),
            TCallParam::Literal(C.DialogName),
            TCallParam::Literal(std::to_string(C.DGroup)),
            TCallParam::Literal(std::to_string(C.OrderItem)),
            TCallParam::Literal(AnOrder.EditOf),
            TCallParam::ListOf(std::move(list)),
            TCallParam::Literal(C.DigSig),
            TCallParam::Literal(encounterTime),
            TCallParam::Literal(Source),
            TCallParam::Literal(std::to_string(C.IsEventDefaultQB))};
}

void PutNewOrder(TOrder& AnOrder, const TConstructOrder& ConstructOrder, const std::string& Source) {
    CallWithParams("QBWDX SAVE", NewOrderParams(AnOrder, ConstructOrder, Source));
    // Without a reply AnOrder is left as it was, which SaveOrder relies on when it tests the ID.
    if (RPCBrokerV->Results().Count() == 0) return;
    SetOrderFromResults(AnOrder);
}

// Passes false for IVRules, so duration limits are stored as entered. NewIEN changes only if the
// host replies.
void PutQuickOrder(int& NewIEN, const std::string& CRC, const std::string& DisplayName, int DGroup,
                   TResponseList& ResponseList) {
    CallWithParams("QBWDXQ DLGSAVE", {TCallParam::Literal(CRC), TCallParam::Literal(DisplayName),
                                       TCallParam::Literal(std::to_string(DGroup)),
                                       TCallParam::ListOf(SetupQBDIALOG(ResponseList, false))});
    const rtl::TStringList& reply = RPCBrokerV->Results();
    if (reply.Count() > 0) NewIEN = NumberOr0(reply[0]);
}

void IdentifyDialog(TDialogNames& DialogNames, int ADialog) {
    const std::string x = sCallV("QBWDXM DLGNAME", {ADialog});
    DialogNames.Internal = Piece(x, '^', 1);
    DialogNames.Display = Piece(x, '^', 2);
    DialogNames.BaseIEN = NumberOr0(Piece(x, '^', 3));
    DialogNames.BaseName = Piece(x, '^', 4);
}

// Reads prompts in a layout like that of ExtractToResponses: "~" opens an item and "t" lines add
// to its default text. Here each added line ends with a break, the last one included.
void ExtractOrderPrompting(std::vector<std::unique_ptr<TDialogItem>>& Dest, const rtl::TStrings* Src) {
    TDialogItem* current = nullptr;
    for (int i = 0; Src && i < Src->Count(); ++i) {
        const std::string& line = (*Src)[i];
        if (line.empty()) continue;
        if (line[0] == '~') {
            const std::string x = line.substr(1);
            auto item = std::make_unique<TDialogItem>();
            item->ID = Piece(x, '^', 1);
            item->Required = Piece(x, '^', 2) == "1";
            item->Hidden = Piece(x, '^', 3) == "1";
            item->Prompt = Piece(x, '^', 4);
            const std::string type = Piece(x, '^', 5);
            item->DataType = type.empty() ? '\0' : type[0];
            item->Domain = Piece(x, '^', 6);
            item->EDefault = Piece(x, '^', 7);
            item->IDefault = Piece(x, '^', 8);
            item->HelpText = Piece(x, '^', 9);
            item->CrossRef = Piece(x, '^', 10);
            item->ScreenRef = Piece(x, '^', 11);
            // Comes after the type is read, so that hiding an item overrides the type the host
            // gave.
            if (item->Hidden) item->DataType = 'H';
            current = item.get();
            Dest.push_back(std::move(item));
        } else if (line[0] == 't' && current) {
            current->EDefault += line.substr(1) + CRLF;
        }
    }
}

// Appends to Dest; a caller that reuses a list must empty it first.
void LoadOrderPrompting(std::vector<std::unique_ptr<TDialogItem>>& Dest, int ADialog) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDXM PROMPTS", {ADialog});
    ExtractOrderPrompting(Dest, &reply);
}

}  // namespace zelt
