/*
 * Holds state that order dialogs share and turns host text into what the dialogs show. The
 * creation values, the filler list and the key-variable stack live at file level and last until
 * they are overwritten, cleared or popped. Section lines are parsed into two lists, dialog
 * defaults and orderable item, and the setters look a section up by name, item first, then fill
 * the control according to its class. Order text goes through an object search, the host's
 * expansion and a replacement in place. The diet warnings are built either from the current diet
 * text or from the delayed orders of the orders page's view.
 */
#include "orders/uODBase.h"

#include <algorithm>

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/fOrders.h"
#include "orders/rOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "templates/dShared.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";

// Reading these values does not reset them, so a value stays in force for later dialogs until a
// setter overwrites it.
int uOrderFormID = 0;
char uOrderEventType = '\0';
int uOrderEventID = 0;
std::string uOrderEventDlgID;
rtl::TStringList& FillerAppList() {
    static rtl::TStringList list;
    return list;
}
// The back of the vector is the top of the stack. Each entry is a complete set of pieces, not just
// the changes made at that level.
std::vector<std::string>& KeyVarList() {
    static std::vector<std::string> list;
    return list;
}

// Accepts CR LF, a lone CR or a lone LF as one break. A break at the very end adds no empty last
// line: "a\r\nb\r\n" gives "a" and "b". An empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= Text.size()) {
        size_t end = Text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(Text.substr(start));
            break;
        }
        lines.push_back(Text.substr(start, end - start));
        start = end + ((Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n') ? 2 : 1);
        if (start == Text.size()) break;
    }
    return lines;
}

// Index counts from 1. An index outside the text gives "" instead of the exception substr would
// throw, and a Count past the end is cut to what is there.
std::string Copy(const std::string& S, size_t Index, size_t Count) {
    if (Index < 1 || Index > S.size()) return "";
    return S.substr(Index - 1, Count);
}

}  // namespace

// These setters must run before the dialog is constructed, because the dialog reads the values
// while it is being created.
void SetOrderFormIDOnCreate(int AFormID) { uOrderFormID = AFormID; }
int OrderFormIDOnCreate() { return uOrderFormID; }
void SetOrderEventTypeOnCreate(char AType) { uOrderEventType = AType; }
char OrderEventTypeOnCreate() { return uOrderEventType; }
void SetOrderEventIDOnCreate(int AnEvtID) { uOrderEventID = AnEvtID; }
int OrderEventIDOnCreate() { return uOrderEventID; }
void SetOrderFormDlgIDOnCreate(const std::string& AnID) { uOrderEventDlgID = AnID; }
std::string OrderFormDlgIDOnCreate() { return uOrderEventDlgID; }

// Compares in upper case but stores the ID as it was given.
bool AddFillerAppID(const std::string& AnID) {
    rtl::TStringList& list = FillerAppList();
    const std::string key = rtl::UpperCase(AnID);
    for (int i = 0; i < list.Count(); ++i)
        if (rtl::UpperCase(list[i]) == key) return false;
    list.Add(AnID);
    return true;
}

void ClearFillerAppList() { FillerAppList().Clear(); }

std::string GetKeyVars() { return KeyVarList().empty() ? std::string() : KeyVarList().back(); }

// An empty piece inherits the value of the level below, so a push cannot blank a variable. With
// "A^B" on top, pushing "^C" adds "A^C". Pieces after the tenth are ignored.
void PushKeyVars(const std::string& NewVals) {
    std::string top = GetKeyVars();
    for (int i = 1; i <= 10; ++i) {
        const std::string value = Piece(NewVals, '^', i);
        if (!value.empty()) SetPiece(top, '^', i, value);
    }
    KeyVarList().push_back(top);
}

// Because every level was stored merged, removing one brings back the earlier values with no
// further work. Asking for more levels than exist just empties the stack.
void PopKeyVars(int NumLevels) {
    std::vector<std::string>& list = KeyVarList();
    for (int i = 0; i < NumLevels && !list.empty(); ++i) list.pop_back();
}

int KeyVarLevels() { return static_cast<int>(KeyVarList().size()); }

// ContainsObjects is only ever raised here, so the caller must set it to false beforehand. Txt is
// changed in place.
void ExpandOrderObjects(std::string& Txt, bool& ContainsObjects, const std::string& msg) {
    // A temporary module serves when the shared one does not exist; own releases it on return.
    std::unique_ptr<TdmodShared> own;
    TdmodShared* shared = dmodShared;
    if (!shared) {
        own = std::make_unique<TdmodShared>();
        shared = own.get();
    }
    rtl::TStringList objects;
    std::unique_ptr<rtl::TStringList> errors;
    // Reported errors do not end the work: objects that were found are still expanded below.
    if (!shared->BoilerplateOK(Txt, "\r", &objects, errors) && errors && errors->Count() > 0) {
        std::string text = errors->Text();
        text += std::string(CRLF) + "Contact IRM and inform them about this error." + CRLF +
                "Make sure you give them the name of the quick" + CRLF + "order that you are processing.";
        if (!msg.empty()) text = msg + CRLF + text;
        InfoBox(text, "Order Boilerplate Object Error", ui::MB_OK | ui::MB_ICONERROR);
    }
    if (objects.Count() == 0) return;
    ContainsObjects = true;
    // The same list carries the objects out and the expansion back, so the replacement must come
    // after this call.
    GetTemplateText(&objects);
    ReplaceOrderObjects(Txt, &objects);
}

void ReplaceOrderObjects(std::string& Txt, const rtl::TStrings* Expanded) {
    int i = 0;
    while (i < Expanded->Count()) {
        const std::string line = (*Expanded)[i];
        // Lines ahead of the first object header belong to no object and are skipped.
        if (line.rfind("^@@^", 0) != 0) {
            ++i;
            continue;
        }
        const std::string name = line.substr(4);
        // A header without a name ends the whole replacement, and later objects stay unexpanded in
        // the text.
        if (name.empty()) break;
        ++i;
        std::vector<std::string> lines;
        while (i < Expanded->Count() && (*Expanded)[i].rfind("^@@^", 0) != 0) lines.push_back((*Expanded)[i++]);
        std::string value;
        // A single line is put in as it is, so it can stand within a sentence. Several lines each
        // get a leading CR: "Diet: |X|" with lines "a" and "b" becomes "Diet: \ra\rb". An object
        // with no lines is replaced by nothing.
        if (lines.size() == 1)
            value = lines[0];
        else
            for (const std::string& l : lines) value += "\r" + l;
        Txt = rtl::StringReplace(Txt, "|" + name + "|", value, rtl::rfReplaceAll);
    }
}

void CheckForAutoDCDietOrders(int EvtID, int DispGrp, const std::string& CurrentText, std::string& CancelText,
                              rtl::TObject* Sender) {
    // Emptied first, so each early return below means there is no warning.
    CancelText.clear();
    if (EvtID == 0) {
        const std::string first = CurrentText.substr(0, CurrentText.find('\r'));
        // A bare label with no diet after it means there is nothing to replace. The comparison is
        // exact, including both trailing spaces.
        if (first == "Current Diet:  ") return;
        std::vector<std::string> lines = SplitLines(CurrentText);
        if (lines.empty()) return;
        // The label "Current Diet:  " takes 15 characters, so the diet starts at character 16:
        // "Current Diet:  REGULAR" gives the heading "Current Diet" and the value "REGULAR". A
        // change to the label's width in the host's text would cut the value wrongly.
        std::string text = std::string("A new diet order will CANCEL and REPLACE this current diet now unless") + CRLF +
                           "you specify a start date for when the new diet should replace the current" + CRLF +
                           "diet:" + CRLF + CRLF + "\t" + Piece(lines[0], ':', 1) + ":" + CRLF + CRLF + "\t" +
                           Copy(lines[0], 16, 99) + CRLF;
        // The second line has a heading of its own, with its value read from character 22 on.
        // Lines after it are continuations and lose their leading blanks.
        if (lines.size() > 1) {
            text += std::string(CRLF) + CRLF +
                    "A new diet order with no expiration date will CANCEL and REPLACE these diets:" + CRLF + CRLF +
                    "\t" + Piece(lines[1], ':', 1) + ":" + CRLF + CRLF + "\t" + Copy(lines[1], 22, 99) + CRLF;
            for (size_t i = 2; i < lines.size(); ++i) text += "\t" + rtl::TrimLeft(lines[i]) + CRLF;
        }
        CancelText = text;
        return;
    }
    // For a delayed event the warning is built only when a button started the check; other senders
    // leave CancelText empty.
    if (!dynamic_cast<ui::TButton*>(Sender)) return;
    CancelText = DelayedDietOrdersText(DispGrp);
}

// Works from the view the orders page shows at the moment, so without that page or a view there is
// no warning. The event comes from the view, not from the caller.
std::string DelayedDietOrdersText(int DispGrp) {
    if (!frmOrders || !frmOrders->FCurrentView) return "";
    TOrderView& view = *frmOrders->FCurrentView;
    TOrderList orders;
    LoadOrdersAbbr(orders, view, std::to_string(view.EventDelay.PtEventIFN));
    // Other display groups are dropped before the full read, so the host is asked only for the
    // orders that will be listed.
    orders.erase(std::remove_if(orders.begin(), orders.end(),
                                [DispGrp](const std::unique_ptr<TOrder>& o) { return o->DGroup != DispGrp; }),
                 orders.end());
    if (orders.empty()) return "";
    TOrderRefs refs;
    // The references point into orders, which must keep its entries until the text has been built.
    // The full read fills the Text used below.
    for (const auto& o : orders) refs.push_back(o.get());
    RetrieveOrderFields(refs, 0, 0);
    std::string text = std::string("There are other delayed diet orders for this release event:") + CRLF + CRLF +
                       "Release event: " + view.EventDelay.EventName + CRLF + CRLF;
    for (const auto& o : orders) text += "\t" + o->Text + CRLF;
    text += std::string(CRLF) + CRLF + "This new diet order may cancel and replace those other diets" + CRLF +
            "IMMEDIATELY ON RELEASE, unless you either:" + CRLF + CRLF +
            "1. Specify an expiration date/time for this order that will" + CRLF +
            "   be prior to the start date/time of those other orders; or" + CRLF + CRLF +
            "2. Specify a later start date/time for this order for when you" + CRLF +
            "   would like it to cancel and replace those other orders.";
    return text;
}

// ---- Clearing controls

void ClearControl(ui::TControl* AControl) {
    // The first matching class wins, so a specific class must stay ahead of a more general one, as
    // TQBComboBox does before TCustomComboBox. A null control or one of another class is left as
    // it is.
    if (auto* label = dynamic_cast<ui::TCustomLabel*>(AControl)) label->SetCaption("");
    else if (auto* text = dynamic_cast<ui::TCustomStaticText*>(AControl)) text->SetCaption("");
    else if (auto* button = dynamic_cast<ui::TCustomButton*>(AControl)) button->SetCaption("");
    else if (auto* memo = dynamic_cast<ui::TMemo*>(AControl)) memo->Lines()->Clear();
    else if (auto* edit = dynamic_cast<ui::TCustomEdit*>(AControl)) edit->SetText("");
    else if (auto* list = dynamic_cast<ui::TCustomListBox*>(AControl)) list->Clear();
    else if (auto* qbcombo = dynamic_cast<TQBComboBox*>(AControl)) {
        qbcombo->Items()->Clear();
        qbcombo->SetText("");
    } else if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(AControl)) {
        combo->Items()->Clear();
        combo->SetText("");
    }
}

// Differs from ClearControl only for list boxes and combo boxes, whose items survive. A memo still
// loses its lines.
void ResetControl(ui::TControl* AControl) {
    if (auto* label = dynamic_cast<ui::TCustomLabel*>(AControl)) label->SetCaption("");
    else if (auto* text = dynamic_cast<ui::TCustomStaticText*>(AControl)) text->SetCaption("");
    else if (auto* button = dynamic_cast<ui::TCustomButton*>(AControl)) button->SetCaption("");
    else if (auto* memo = dynamic_cast<ui::TMemo*>(AControl)) memo->Lines()->Clear();
    else if (auto* edit = dynamic_cast<ui::TCustomEdit*>(AControl)) edit->SetText("");
    else if (auto* list = dynamic_cast<ui::TCustomListBox*>(AControl)) list->SetItemIndex(-1);
    else if (auto* qbcombo = dynamic_cast<TQBComboBox*>(AControl)) {
        qbcombo->SetItemIndex(-1);
        qbcombo->SetText("");
    } else if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(AControl)) {
        combo->SetItemIndex(-1);
        combo->SetText("");
    }
}

// ---- Default sections

TCtrlInits::~TCtrlInits() = default;

// Afterwards lookups fall back to the dialog's own defaults, which are kept.
void TCtrlInits::ClearOI() { FOIList.clear(); }

// Rebuilds Dest from nothing, so any section pointer obtained earlier from that list becomes
// invalid. A null Src leaves the list empty.
void TCtrlInits::ExtractInits(std::vector<std::unique_ptr<TCtrlInit>>& Dest, const rtl::TStrings* Src) {
    Dest.clear();
    if (!Src) return;
    TCtrlInit* current = nullptr;
    for (int i = 0; i < Src->Count(); ++i) {
        const std::string& line = (*Src)[i];
        if (line.empty()) continue;
        if (line[0] == '~') {
            Dest.push_back(std::make_unique<TCtrlInit>());
            current = Dest.back().get();
            current->Name = line.substr(1);
            continue;
        }
        // Lines before the first "~name" have no section to go to and are dropped.
        if (!current) continue;
        // values are kept whole: a longer default must not reach the order shortened
        switch (line[0]) {
            case 'i':
            case 't': current->List->Add(line.substr(1)); break;
            case 'd':
                // "d5^Five" gives Text "Five" and ListID "5", the type letter being cut off. If a
                // section has several such lines, the last one counts.
                current->Text = Piece(line, '^', 2);
                current->ListID = Piece(line, '^', 1).substr(1);
                break;
            default: break;
        }
    }
}

void TCtrlInits::LoadDefaults(const rtl::TStrings* Src) { ExtractInits(FDfltList, Src); }

void TCtrlInits::LoadOrderItem(const rtl::TStrings* Src) { ExtractInits(FOIList, Src); }

// Names must match exactly, including case. An item's section hides the dialog's section of the
// same name completely; the two are never merged. The pointer stays owned by this object and lasts
// until its list is loaded again or cleared.
TCtrlInit* TCtrlInits::FindInitByName(const std::string& AName) const {
    for (const auto& init : FOIList)
        if (init->Name == AName) return init.get();
    for (const auto& init : FDfltList)
        if (init->Name == AName) return init.get();
    return nullptr;
}

std::vector<std::string> TCtrlInits::LinesOf(const std::string& ASection) const {
    std::vector<std::string> lines;
    if (TCtrlInit* init = FindInitByName(ASection))
        for (int i = 0; i < init->List->Count(); ++i) lines.push_back((*init->List)[i]);
    return lines;
}

// The control is emptied before the lookup, so a missing section leaves it blank instead of
// showing values from the previous item.
void TCtrlInits::SetControl(ui::TControl* AControl, const std::string& ASection) {
    ClearControl(AControl);
    TCtrlInit* init = FindInitByName(ASection);
    if (!init) return;
    if (auto* label = dynamic_cast<ui::TCustomLabel*>(AControl)) label->SetCaption(init->Text);
    else if (auto* text = dynamic_cast<ui::TCustomStaticText*>(AControl)) text->SetCaption(init->Text);
    else if (auto* button = dynamic_cast<ui::TCustomButton*>(AControl)) button->SetCaption(init->Text);
    else if (auto* memo = dynamic_cast<ui::TMemo*>(AControl)) memo->Lines()->Assign(init->List.get());
    else if (auto* edit = dynamic_cast<ui::TCustomEdit*>(AControl)) edit->SetText(init->Text);
    else if (auto* list = dynamic_cast<ui::TCustomListBox*>(AControl)) list->Items()->Assign(init->List.get());
    else if (auto* qbcombo = dynamic_cast<TQBComboBox*>(AControl)) {
        qbcombo->Items()->Assign(init->List.get());
        if (qbcombo->LongList())
            qbcombo->InitLongList(qbcombo->Text());
        else
            qbcombo->SetText(init->Text);
        // The choice is made by ID and comes last, once the items it is looked up in are loaded.
        qbcombo->SelectByID(init->ListID);
    } else if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(AControl)) {
        combo->Items()->Assign(init->List.get());
        combo->SetText(init->Text);
    }
}

// Unlike SetControl, this clears nothing first: a missing section leaves the old items, and the
// default text and ID are not applied.
void TCtrlInits::SetListOnly(ui::TControl* AControl, const std::string& ASection) {
    TCtrlInit* init = FindInitByName(ASection);
    if (!init) return;
    if (auto* memo = dynamic_cast<ui::TMemo*>(AControl)) memo->Lines()->Assign(init->List.get());
    else if (auto* list = dynamic_cast<ui::TCustomListBox*>(AControl)) list->Items()->Assign(init->List.get());
    else if (auto* qbcombo = dynamic_cast<TQBComboBox*>(AControl)) qbcombo->Items()->Assign(init->List.get());
    else if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(AControl)) combo->Items()->Assign(init->List.get());
}

void TCtrlInits::SetPopupMenu(ui::TPopupMenu* AMenu, const rtl::TNotifyEvent& AClickEvent,
                              const std::string& ASection) {
    AMenu->Items()->Clear();
    AMenu->SetTag(0);
    TCtrlInit* init = FindInitByName(ASection);
    if (!init) return;
    int widest = 0;
    for (int i = 0; i < init->List->Count(); ++i) {
        // The menu is passed as the item's owner, so the items are not deleted here.
        auto* item = new ui::TMenuItem(AMenu);
        item->SetCaption((*init->List)[i]);
        item->OnClick = AClickEvent;
        AMenu->Items()->Add(item);
        widest = std::max(widest, TextWidthByFont(MainFont(), (*init->List)[i]));
    }
    // The tag carries the widest caption's width in the main font to whoever shows the menu; it
    // stays 0 when the section is missing or has no lines.
    AMenu->SetTag(widest);
}

// Returns the ID of the section's "d" line, not its display text; "d5^Five" gives "5".
std::string TCtrlInits::DefaultText(const std::string& ASection) const {
    TCtrlInit* init = FindInitByName(ASection);
    return init ? init->ListID : std::string();
}

// Line breaks go between the lines only, with none after the last.
std::string TCtrlInits::TextOf(const std::string& ASection) const {
    TCtrlInit* init = FindInitByName(ASection);
    if (!init) return "";
    std::string text;
    for (int i = 0; i < init->List->Count(); ++i) text += (i ? CRLF : "") + (*init->List)[i];
    return text;
}

void AddMessageLine(std::string& Msg, const std::string& Line) {
    if (!Msg.empty()) Msg += CRLF;
    Msg += Line;
}

void AddStartStopMessages(std::string& Msg, TQBDateBox* Start, TQBDateBox* Stop) {
    std::string err;
    Start->Validate(err);
    if (!err.empty()) AddMessageLine(Msg, "The start date is not valid.");
    // The same string serves both boxes, so it is emptied to keep a start error from being
    // reported against the stop date.
    err.clear();
    Stop->Validate(err);
    if (!err.empty()) AddMessageLine(Msg, "The stop date is not valid.");
    const double start = Start->Text().empty() ? 0 : Start->WQDateTime();
    const double stop = Stop->Text().empty() ? 0 : Stop->WQDateTime();
    // Equal dates are refused as well, since the stop must be strictly later. An empty start
    // counts as 0, which any stop above 0 passes, so a stop date alone brings no order message.
    if (!Stop->Text().empty() && stop > 0 && (Start->Text().empty() || start > 0) && !(start < stop))
        AddMessageLine(Msg, "The stop date must be after the start date.");
}

}  // namespace zelt
