/*
 * Builds an order dialog at run time from the prompt definitions that the host returns.
 * SetDialogIEN loads the definitions and PlaceControls turns each one into a TDialogCtrl with an
 * editor, stacking rows by moving FEditorTop. From then on data flows one way: an edit runs
 * ControlChange, which copies all prompts into FResponses and rebuilds the order text, and
 * Validate judges mostly those responses. SetupDialog goes the other way for a changed, copied or
 * quick order, filling the editors from stored responses. FChanging must be set while code fills
 * editors, or ControlChange would write half-filled values back.
 */
#include "orders/fODGen.h"

#include <algorithm>
#include <cctype>

#include "accessibility/QZ508AccessibilityManager.h"
#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rODBase.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

namespace {

std::string Upper(std::string S) {
    // The parameter is unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return S;
}

bool SameText(const std::string& A, const std::string& B) { return Upper(A) == Upper(B); }


}  // namespace

TfrmODGen::TfrmODGen(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODGen");
    SetCaption("Order Dialog");
    sbxMain = ui::Place<ui::TScrollBox>(this, this, "sbxMain", 0, 0, 520, 240);
    sbxMain->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    lblOrderSig = ui::Place<ui::TLabel>(this, this, "lblOrderSig", 8, 248, 120, 13);
    lblOrderSig->SetCaption("Order Sig");
    QZ508CompMemOrder = new TQZ508ComponentAccessibility(this);
    QZ508CompMemOrder->SetComponent(memOrder);
    QZ508CompMemOrder->OnStateQuery = [this](rtl::TObject*, std::string& Text) { Text = memOrder->Lines()->Text(); };
    // Replaces the handler on the accept button; cmdAcceptGenClick calls cmdAcceptClick itself, so
    // the usual accept still runs.
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptGenClick(Sender); };
    // the treating specialty, attending and primary prompts are not for a delayed order of
    // another kind than admission, transfer, or a move between services
    if (FEvtID > 0) {
        const std::string type = Piece(EventInfo1(std::to_string(FEvtID)), '^', 1);
        // Only these four exact letters keep the prompts. Any other type, an empty one included,
        // turns the filter on, while an order without an event (FEvtID 0) never gets here and
        // keeps them all.
        FFilterOut = !(type == "A" || type == "T" || type == "M" || type == "O");
    }
    SetFillerID("QB");
    // The answer has two parts split by "~", each "domain^ID": "D1^X~D2^Y" gives TSDomain D1, TsID
    // X, AttendDomain D2 and AttendID Y. PlaceControls and PlaceLookup compare prompts with these,
    // so they must be set before the dialog is named.
    const std::string ids = GetPromptIDs();
    const std::string ts = Piece(ids, '~', 1), attend = Piece(ids, '~', 2);
    TSDomain = Piece(ts, '^', 1);
    TsID = Piece(ts, '^', 2);
    AttendDomain = Piece(attend, '^', 1);
    AttendID = Piece(attend, '^', 2);
}

// Defined here and not in the header, where TDialogItem is only declared: unique_ptr needs the
// complete type to delete the items.
TfrmODGen::~TfrmODGen() = default;

// The match is exact, case included, and the first prompt with the ID wins. The list keeps
// ownership of the returned object.
TDialogCtrl* TfrmODGen::CtrlFor(const std::string& AnID) const {
    for (const auto& ctrl : FDialogCtrlList)
        if (ctrl->ID == AnID) return ctrl.get();
    return nullptr;
}

// The order matters: the names give the base entry that the prompts are loaded from, and
// FResponses must know the dialog before controls are placed and values written to it.
void TfrmODGen::SetDialogIEN(int Value) {
    TfrmODBase::SetDialogIEN(Value);
    StatusText("Loading Dialog Definition");
    TDialogNames names;
    IdentifyDialog(names, Value);
    SetCaption(names.Display);
    FResponses->SetDialog(names.BaseName);
    FDialogItemList.clear();
    LoadOrderPrompting(FDialogItemList, names.BaseIEN);
    PlaceControls();
    StatusText("");
}

// The 14 pixels cover the 8 that editors add to their text height plus a gap of 6. With FCharHt 13
// a one-line editor is 21 high and the next row starts 27 lower; a memo is 47 high and moves the
// row by 53.
void TfrmODGen::NextRow(int Height) { FEditorTop += Height + 14; }

void TfrmODGen::PlaceControls() {
    FCharHt = std::max(1, TextHeightByFont(Font(), "Xy"));
    FCharWd = std::max(1, FontWidthPixel(Font()));
    FEditorTop = 6;
    FLabelWd = 0;
    // All labels share the width of the widest visible prompt so that the editors line up: a
    // widest prompt of 100 puts them at 112. Prompts that the filter drops below still count.
    for (const auto& item : FDialogItemList)
        if (!item->Hidden) FLabelWd = std::max(FLabelWd, TextWidthByFont(Font(), item->Prompt));
    FEditorLeft = FLabelWd + 12;
    FFirstCtrl = nullptr;
    for (size_t i = 0; i < FDialogItemList.size(); ++i) {
        const TDialogItem& item = *FDialogItemList[i];
        // A dropped prompt gets no TDialogCtrl at all, so ControlChange sends no response for it
        // and Validate does not demand it even when it is required. The domain tests are guarded
        // because an empty domain would otherwise match every prompt without one.
        if (FFilterOut) {
            const bool specialty = SameText(item.ID, TsID) || (!TSDomain.empty() && SameText(item.Domain, TSDomain));
            const bool attending =
                SameText(item.ID, AttendID) || (!AttendDomain.empty() && SameText(item.Domain, AttendDomain));
            // There is no ID to compare for this one, so it is known by its wording: "Primary
            // provider:" matches in any case.
            const bool primary = Upper(item.Prompt).find("PRIMARY") != std::string::npos;
            if (specialty || attending || primary) continue;
        }
        auto ctrl = std::make_unique<TDialogCtrl>();
        ctrl->ID = item.ID;
        ctrl->DataType = item.DataType;
        ctrl->Required = item.Required;
        ctrl->Preserve = !item.EDefault.empty();
        const int index = static_cast<int>(i);
        // An unknown type places nothing but is still added to the list, without an editor;
        // ControlChange skips it.
        switch (item.DataType) {
            case 'D':
            case 'R': PlaceDateTime(*ctrl, item, index); break;
            case 'F': PlaceFreeText(*ctrl, item, index); break;
            case 'N': PlaceNumeric(*ctrl, item, index); break;
            case 'S': PlaceSetOfCodes(*ctrl, item, index); break;
            case 'Y': PlaceYesNo(*ctrl, item, index); break;
            case 'P': PlaceLookup(*ctrl, item, index); break;
            case 'W': PlaceMemo(*ctrl, item, index); break;
            case 'H': PlaceHidden(*ctrl, item); break;
            default: break;
        }
        // Hidden prompts have no editor, so FFirstCtrl, which later gets the focus, is the first
        // prompt the user can see.
        if (ctrl->Editor) {
            ctrl->Editor->SetShowHint(!item.HelpText.empty());
            if (!FFirstCtrl) FFirstCtrl = ctrl->Editor;
        }
        FDialogCtrlList.push_back(std::move(ctrl));
    }
}

// Builds a valid component name from the prompt ID by dropping everything but letters and digits.
// ID "1A-B" at index 3 becomes "P1AB_3", and an empty ID at index 0 becomes "EMPTY_0".
void TfrmODGen::SetComponentName(ui::TWinControl* Editor, int Index, const TDialogCtrl& Ctrl) {
    const std::string id = Ctrl.ID.empty() ? std::string("EMPTY") : Ctrl.ID;
    std::string name;
    for (char c : id)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    // a name must not begin with a digit: such prompts keep their own apart by the letter
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name = "P" + name;
    // The index keeps names apart when two IDs shrink to the same text, as "A-B" and "AB" do.
    name += "_" + std::to_string(Index);
    try {
        Editor->SetName(name);
    } catch (const rtl::Exception&) {
        // One more try with the index added again, for a name the component refused; a second
        // refusal goes up to the caller.
        Editor->SetName(name + "_" + std::to_string(Index));
    }
}

void TfrmODGen::PlaceLabel(TDialogCtrl& Ctrl, const TDialogItem& Item) {
    auto* label = new ui::TStaticText(this);
    label->SetParent(sbxMain);
    label->SetAutoSize(false);
    label->SetCaption(Item.Prompt);
    label->SetAlignment(ui::taRightJustify);
    label->SetBounds(6, FEditorTop + 3, FLabelWd, std::max(TextHeightByFont(Font(), Item.Prompt), FCharHt));
    label->SetVisible(true);
    Ctrl.Prompt = label;
}

// Last step of each Place method that makes an editor. The label is placed before NextRow because
// it reads FEditorTop, which must still be the editor's own row. The form owns the editor; Ctrl
// only points to it.
void TfrmODGen::AddEditor(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index, ui::TWinControl* Editor, int Rows) {
    Ctrl.Editor = Editor;
    SetComponentName(Editor, Index, Ctrl);
    PlaceLabel(Ctrl, Item);
    NextRow(Rows * FCharHt);
}

void TfrmODGen::PlaceDateTime(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index) {
    auto* box = new TQBDateBox(this);
    box->SetParent(sbxMain);
    box->SetBounds(FEditorLeft, FEditorTop, 22 * FCharWd, FCharHt + 8);
    // The domain's letters decide: without T only a date is taken, with T a time is allowed, and
    // with T and R it is required. R without T has no effect.
    const bool dateOnly = Item.Domain.find('T') == std::string::npos;
    box->SetDateOnly(dateOnly);
    box->SetRequireTime(!dateOnly && Item.Domain.find('R') != std::string::npos);
    box->SetText(Item.EDefault);
    box->SetHint(Item.HelpText);
    box->SetCaption(Item.Prompt);
    box->OnExit = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    AddEditor(Ctrl, Item, Index, box);
}

void TfrmODGen::PlaceFreeText(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index) {
    auto* edit = new TCaptionEdit(this);
    edit->SetParent(sbxMain);
    // Leaves room for a vertical scroll bar, so that one appearing later does not cover the
    // editor. On a narrow form the width stays at 8 characters or more.
    const int width = sbxMain->ClientWidth() - FEditorLeft - ui::SystemScrollBarWidth() - 6;
    edit->SetBounds(FEditorLeft, FEditorTop, std::max(width, 8 * FCharWd), FCharHt + 8);
    // The length limit follows the first colon: "1:80" gives 80. Without a colon, or with
    // something other than a number after it, the limit is set to 0.
    const size_t colon = Item.Domain.find(':');
    edit->SetMaxLength(colon == std::string::npos ? 0 : rtl::StrToIntDef(Item.Domain.substr(colon + 1), 0));
    edit->SetText(Item.EDefault);
    edit->SetHint(Item.HelpText);
    edit->SetCaption(Item.Prompt);
    edit->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    AddEditor(Ctrl, Item, Index, edit);
}

void TfrmODGen::PlaceNumeric(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index) {
    auto* edit = new TCaptionEdit(this);
    edit->SetParent(sbxMain);
    edit->SetBounds(FEditorLeft, FEditorTop, 16 * FCharWd, FCharHt + 8);
    edit->SetMaxLength(16);
    edit->SetText(Item.EDefault);
    // the part after "|" is not shown: it carries the domain the value is checked against
    edit->SetHint(Item.HelpText + "|" + Item.Domain);
    edit->SetCaption(Item.Prompt);
    edit->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    AddEditor(Ctrl, Item, Index, edit);
}

namespace {
TQBComboBox* NewCombo(rtl::TComponent* Owner, ui::TWinControl* Parent, int Left, int Top, int Width, int Height) {
    auto* combo = new TQBComboBox(Owner);
    combo->SetParent(Parent);
    combo->SetStyle(qbcsDropDown);
    combo->SetListItemsOnly(true);
    combo->SetPieces("2");
    combo->SetBounds(Left, Top, Width, Height);
    return combo;
}
}  // namespace

// Turns "a:Alpha;b:Beta" into the lines "a^Alpha" and "b^Beta". The first empty entry ends the
// list, so anything after ";;" is not offered.
void TfrmODGen::PlaceSetOfCodes(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index) {
    std::vector<std::string> choices;
    for (int i = 1;; ++i) {
        const std::string entry = Piece(Item.Domain, ';', i);
        if (entry.empty()) break;
        choices.push_back(Piece(entry, ':', 1) + "^" + Piece(entry, ':', 2));
    }
    PlaceChoices(Ctrl, Item, Index, 32, choices);
}

void TfrmODGen::PlaceYesNo(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index) {
    PlaceChoices(Ctrl, Item, Index, 9, {"0^No", "1^Yes"});
}

void TfrmODGen::PlaceChoices(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index, int Width,
                             const std::vector<std::string>& Choices) {
    TQBComboBox* combo = NewCombo(this, sbxMain, FEditorLeft, FEditorTop, Width * FCharWd, FCharHt + 8);
    for (const std::string& choice : Choices) combo->Items()->Add(choice);
    // Chosen by the internal default, since the items are keyed by code; the text editors take the
    // external one.
    combo->SelectByID(Item.IDefault);
    combo->SetRpcCall(Item.HelpText);
    combo->SetCaption(Item.Prompt);
    // Attached after the default is chosen, so selecting it does not run ControlChange while the
    // prompt list is still being built.
    combo->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    AddEditor(Ctrl, Item, Index, combo);
}

// Offers the entries of a host file, normally fetched page by page as the user scrolls. A treating
// specialty prompt gets a short fixed list instead when the event has one.
void TfrmODGen::PlaceLookup(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index) {
    TQBComboBox* combo = NewCombo(this, sbxMain, FEditorLeft, FEditorTop, 32 * FCharWd, FCharHt + 8);
    combo->SetLongList(true);
    const std::string file = Piece(Item.Domain, ':', 1);
    // A domain starting with a digit or a point is a file number and must be turned into its
    // global reference; anything else is taken as the reference itself, and the next step adds a
    // missing "^".
    std::string global =
        !file.empty() && (std::isdigit(static_cast<unsigned char>(file[0])) || file[0] == '.') ? GlobalRefForFile(file)
                                                                                              : file;
    if (global.empty() || global[0] != '^') global = "^" + global;
    const std::string xref = Item.CrossRef.empty() ? std::string("B") : Item.CrossRef;
    const std::string lookup = global + "\"" + xref + "\")";
    // The call text carries all that the paging handler needs, split by tabs after the bar: the
    // cross-reference, the global and the screen. Global ^AB(7, with no cross-reference given
    // yields ^AB(7,"B") as the first part.
    combo->SetRpcCall(Item.HelpText + "|" + lookup + "\t" + global + "\t" + Item.ScreenRef);
    auto pages = [this, combo](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        const std::string call = combo->RpcCall();
        const std::string rest = call.substr(call.find('|') == std::string::npos ? call.size() : call.find('|') + 1);
        combo->ForDataUse(
            SubsetOfEntries(StartFrom, Direction, Piece(rest, '\t', 1), Piece(rest, '\t', 2), Piece(rest, '\t', 3)));
    };
    std::string iDefault = Item.IDefault;
    // The specialty default comes from the event and replaces the prompt's own. If the event has
    // no list of specialties, the prompt pages through the file like any other.
    const bool specialty = Item.ID == TsID || (!TSDomain.empty() && Item.Domain == TSDomain);
    if (!specialty) {
        combo->OnNeedData = pages;
    } else {
        iDefault = Piece(GetDefaultTSForEvt(FEvtID), '^', 1);
        rtl::TStringList specialties;
        GetTSListForEvt(&specialties, FEvtID);
        if (specialties.Count() == 0) {
            combo->OnNeedData = pages;
        } else {
            // Moves the default specialty to the top of the list. The line is copied before
            // Delete, which would otherwise take it away before Insert.
            if (!iDefault.empty())
                for (int i = 0; i < specialties.Count(); ++i)
                    if (Piece(specialties[i], '^', 1) == iDefault) {
                        const std::string line = specialties[i];
                        specialties.Delete(i);
                        specialties.Insert(0, line);
                        break;
                    }
            combo->SetLongList(false);
            for (int i = 0; i < specialties.Count(); ++i) combo->Items()->Add(specialties[i]);
        }
        if (iDefault.empty()) iDefault = "0";
    }
    // A long list holds no items yet, so it is started at the default's text before the default is
    // looked up by ID.
    if (combo->LongList()) combo->InitLongList(Item.EDefault);
    combo->SelectByID(iDefault);
    combo->SetCaption(Item.Prompt);
    combo->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    // The event is already fixed for a delayed order, so it is shown but cannot be changed. A name
    // of 40 characters widens the box to 46 so that it can be read whole.
    if (SameText(Item.ID, "EVENT") && FEvtID > 0) {
        if (FResponses->EventName().size() > 32)
            combo->SetWidth((static_cast<int>(FResponses->EventName().size()) + 6) * FCharWd);
        combo->SetEnabled(false);
    }
    AddEditor(Ctrl, Item, Index, combo);
}

void TfrmODGen::PlaceMemo(TDialogCtrl& Ctrl, const TDialogItem& Item, int Index) {
    auto* memo = new TCaptionMemo(this);
    memo->SetParent(sbxMain);
    const int width = sbxMain->ClientWidth() - FEditorLeft - ui::SystemScrollBarWidth() - 6;
    memo->SetBounds(FEditorLeft, FEditorTop, std::max(width, 8 * FCharWd), 3 * FCharHt + 8);
    memo->SetScrollBars(ui::ssVertical);
    memo->Lines()->SetText(Item.EDefault);
    memo->SetHint(Item.HelpText);
    memo->SetCaption(Item.Prompt);
    memo->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    AddEditor(Ctrl, Item, Index, memo, 3);
}

// Keeps both default values without an editor or a row; ControlChange sends them as the response.
void TfrmODGen::PlaceHidden(TDialogCtrl& Ctrl, const TDialogItem& Item) {
    Ctrl.IHidden = Item.IDefault;
    Ctrl.EHidden = Item.EDefault;
}

// Whichever editor changed, all prompts are written again, so the responses always match the whole
// dialog before the order text is rebuilt.
void TfrmODGen::ControlChange(rtl::TObject*) {
    if (FChanging) return;
    for (const auto& ctrl : FDialogCtrlList) {
        std::string internal, external;
        switch (ctrl->DataType) {
            case 'D':
                if (auto* box = dynamic_cast<TQBDateBox*>(ctrl->Editor)) {
                    external = box->Text();
                    // The internal value is the date as a number and the external one is the text
                    // as typed. Type R, handled below, keeps the typed text in both.
                    internal = external.empty() ? "" : rtl::FloatToStr(box->WQDateTime());
                }
                break;
            case 'F':
            case 'N':
            case 'R':
                if (auto* edit = dynamic_cast<ui::TCustomEdit*>(ctrl->Editor)) internal = external = edit->Text();
                break;
            case 'H':
                internal = ctrl->IHidden;
                external = ctrl->EHidden;
                break;
            case 'P':
            case 'S':
            case 'Y':
                if (auto* combo = dynamic_cast<TQBComboBox*>(ctrl->Editor)) {
                    internal = combo->ItemID();
                    external = combo->Text();
                }
                break;
            case 'W':
                if (auto* memo = dynamic_cast<ui::TMemo*>(ctrl->Editor)) {
                    external = memo->Lines()->Text();
                    // For a memo the internal value is only this fixed marker; the text itself
                    // travels in the external value.
                    internal = "^WP^";
                }
                break;
            default: continue;
        }
        FResponses->Update(ctrl->ID, 1, internal, external);
    }
    memOrder->Lines()->SetText(FResponses->OrderText());
}

// Prepares the dialog for the action. For a change, copy or quick order the stored responses are
// loaded into the editors first, and only then does ControlChange write the editors back, so
// stored values survive.
void TfrmODGen::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        FChanging = true;
        // The dialog is looked up from the order only when none has been set yet; building it
        // twice would place the controls again.
        if (!ID.empty() && FDialogIEN == 0) SetDialogIEN(DialogForOrder(ID));
        if (FEvtID > 0 && CtrlFor("EVENT")) {
            // A stored event keeps its ID and only has its display text refreshed. When there is
            // none, a response is made from the event the order is being written for.
            if (TResponse* event = FResponses->FindResponseByName("EVENT", 1)) {
                event->EValue = Piece(EventInfo1(event->IValue), '^', 4);
            } else {
                const std::string ivalue = std::to_string(FResponses->EventIFN());
                FResponses->Update("EVENT", 1, ivalue, Piece(EventInfo1(ivalue), '^', 4));
                // a dialog that does not define the prompt takes the one the host keeps events in
                if (TResponse* made = FResponses->FindResponseByName("EVENT", 1); made && made->PromptIEN <= 0)
                    made->PromptIEN = GetEventPromptID();
            }
        }
        for (const auto& ctrl : FDialogCtrlList) {
            if (ctrl->Editor) {
                FResponses->SetControl(ctrl->Editor, ctrl->ID, 1);
            } else if (TResponse* stored = FResponses->FindResponseByName(ctrl->ID, 1)) {
                // Without this copy, the ControlChange below would overwrite the stored response
                // with the prompt's default. A hidden prompt with no stored response keeps its
                // default.
                ctrl->IHidden = stored->IValue;
                ctrl->EHidden = stored->EValue;
            }
        }
        FChanging = false;
    }
    // once, with the built controls in place: the form was left alone when it was made
    UpdateColorsFor508Compliance(this);
    ControlChange();
    if (FFirstCtrl && FocusableWhenShown(FFirstCtrl)) SetActiveControl(FFirstCtrl);
}

void TfrmODGen::UpdateAccessibilityActions(TAccessibilityActions& Actions) {
    TfrmODBase::UpdateAccessibilityActions(Actions);
    Actions.reset(aaColorConversion);
}

void TfrmODGen::InitDialog() {
    TfrmODBase::InitDialog();
    for (const auto& ctrl : FDialogCtrlList) {
        // Prompts with a default keep what they hold, and hidden ones have nothing to clear.
        if (ctrl->Preserve || !ctrl->Editor) continue;
        if (auto* combo = dynamic_cast<TQBComboBox*>(ctrl->Editor)) {
            combo->SetItemIndex(-1);
            combo->SetText("");
        } else {
            ClearControl(ctrl->Editor);
        }
    }
    if (FFirstCtrl && FocusableWhenShown(FFirstCtrl)) SetActiveControl(FFirstCtrl);
}

// Adds one line per problem to AnErrMsg, after those of the base class, so the user sees them all
// at once. Hidden prompts are checked too and are reported as "<Unknown>" because they have no
// label.
void TfrmODGen::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    for (const auto& ctrl : FDialogCtrlList) {
        const std::string label = ctrl->Prompt ? Piece(ctrl->Prompt->Caption(), ':', 1) : std::string("<Unknown>");
        TResponse* response = FResponses->FindResponseByName(ctrl->ID, 1);
        // The external value decides, since a memo's internal value is never empty.
        if (ctrl->Required && (!response || response->EValue.empty())) AddMessageLine(AnErrMsg, label + " is required.");
        if (ctrl->DataType == 'D' || ctrl->DataType == 'R') {
            if (auto* box = dynamic_cast<TQBDateBox*>(ctrl->Editor)) {
                std::string err;
                box->Validate(err);
                if (!err.empty()) AddMessageLine(AnErrMsg, "For " + label + ":  " + err);
            }
        }
        if (ctrl->DataType == 'N' && response && !response->EValue.empty() && ctrl->Editor) {
            // PlaceNumeric stored the domain behind the bar: "Enter a dose|1:10" is checked
            // against "1:10". An empty answer is not checked here, only by the required test
            // above.
            const std::string hint = ctrl->Editor->Hint();
            const size_t bar = hint.find('|');
            std::string err;
            ValidateNumericStr(response->EValue, bar == std::string::npos ? "" : hint.substr(bar + 1), err);
            if (!err.empty()) AddMessageLine(AnErrMsg, "For " + label + ":  " + err);
        }
    }
    TResponse* start = FResponses->FindResponseByName("START", 1);
    TResponse* stop = FResponses->FindResponseByName("STOP", 1);
    const double startTime = start && !start->EValue.empty() ? StrToWQDateTime(start->EValue) : 0;
    const double stopTime = stop && !stop->EValue.empty() ? StrToWQDateTime(stop->EValue) : 0;
    // Without a stop nothing is compared. A stop without a start passes because the start then
    // counts as 0, and a stop equal to the start is refused.
    if (stopTime > 0 && stopTime <= startTime) AddMessageLine(AnErrMsg, "The stop date must be after the start date.");
}

// Strips spaces and line breaks from both ends of each memo, so "  with food" and a trailing blank
// line becomes "with food"; a memo of nothing else becomes empty.
void TfrmODGen::TrimAllMemos() {
    for (const auto& ctrl : FDialogCtrlList)
        if (auto* memo = dynamic_cast<ui::TMemo*>(ctrl->Editor)) {
            const std::string text = memo->Lines()->Text();
            const size_t first = text.find_first_not_of(" \r\n");
            const size_t last = text.find_last_not_of(" \r\n");
            // Keeps the new text from running ControlChange, so trimming leaves the responses and
            // the order text as they are.
            FChanging = true;
            memo->Lines()->SetText(first == std::string::npos ? "" : text.substr(first, last - first + 1));
            FChanging = false;
        }
}

void TfrmODGen::cmdAcceptGenClick(rtl::TObject* Sender) {
    cmdAcceptClick(Sender);
    // a closed dialog is freed by the messages still to come
    if (Closing()) return;
    TrimAllMemos();
    // Must stay the last statement: handling messages can free this form, so no member may be used
    // after it.
    if (ui::Application) ui::Application->ProcessMessages();
}

}  // namespace zelt
