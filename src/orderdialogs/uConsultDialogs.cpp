/*
 * Drives the provisional diagnosis and reason-for-request controls of consult dialogs, working on
 * controls and records the caller passes in. For the diagnosis, SetProvDxPromptingMode asks for
 * the service's rule and opens the field accordingly, and TakeLexiconAnswer stores what a lookup
 * returned. For the reason, ReasonIsEditable decides, ShowReasonEditable displays the decision,
 * and the key and popup handlers respect the memo's read-only state. The remaining helpers handle
 * the combat veteran band, orderable names and the visit panel.
 */
#include "orderdialogs/uConsultDialogs.h"

#include <algorithm>
#include <cctype>

#include "chart/uChartFrame.h"
#include "consults/rConsults.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

std::string ProvDxFieldText(const TProvisionalDiagnosis& ProvDx) {
    if (ProvDx.Code.empty()) return ProvDx.Text;
    return ProvDx.Text + " (" + ProvDx.Code + ")";
}

// An empty answer leaves ProvDx untouched and returns false. From A12/B34^Term * (ICD-10 A12) the
// code becomes A12, the part before the slash, and the text becomes Term, once the (ICD part and
// then the trailing " *" are cut. Without an (ICD part the text is kept as it came, star included.
bool TakeLexiconAnswer(const std::string& Answer, TProvisionalDiagnosis& ProvDx) {
    if (Answer.empty()) return false;
    ProvDx.Code = Piece(Piece(Answer, '^', 1), '/', 1);
    std::string text = Piece(Answer, '^', 2);
    const size_t icd = text.find(" (ICD");
    if (icd != std::string::npos) {
        text = text.substr(0, icd);
        // a starred term ends in " *"
        if (!text.empty() && text.back() == '*') text = text.substr(0, text.size() >= 2 ? text.size() - 2 : 0);
    }
    ProvDx.Text = text;
    ProvDx.CodeInactive = false;
    return true;
}

namespace {

// The hint is cleared too, so the lookup hint from an earlier "L" mode does not remain on a
// disabled field.
void Grey(TCaptionEdit* Field) {
    Field->SetEnabled(false);
    Field->SetReadOnly(true);
    Field->SetColor(ui::clBtnFace);
    Field->SetHint("");
    Field->SetShowHint(false);
}

}  // namespace

// Button and Label may be null, Field may not. The label is greyed here whatever LabelFollows
// says.
void DisableProvDx(const TProvDxControls& C) {
    if (C.Button) C.Button->SetEnabled(false);
    Grey(C.Field);
    C.Field->Font()->SetColor(ui::clGrayText);
    if (C.Label) C.Label->SetEnabled(false);
}

// Disables everything first and then opens only what the mode calls for, so each early return
// leaves the field grey. The result is true only when the prompt mode changed from an earlier
// non-empty one and the code was dropped; it does not say whether a diagnosis is required.
bool SetProvDxPromptingMode(TProvisionalDiagnosis& ProvDx, const std::string& Pointer, const TProvDxControls& C) {
    if (C.Button) C.Button->SetEnabled(false);
    Grey(C.Field);
    if (C.LabelFollows && C.Label) C.Label->SetEnabled(false);
    if (Pointer.empty()) return false;
    // Has to be saved before GetProvDxMode refreshes ProvDx, or the comparison below would have no
    // old mode to compare with.
    ProvDx.PreviousPromptMode = ProvDx.PromptMode;
    GetProvDxMode(ProvDx, Pointer);
    if (ProvDx.Reqd.empty() || ProvDx.PromptMode.empty()) {
        // a service that asks none ("S") has no prompt mode
        if (C.Label && ProvDx.Reqd == "S") C.Label->SetCaption("Provisional Diagnosis");
        return false;
    }
    bool changed = false;
    // Going from "F" to "L" clears the code and reports a change; the text is left for the caller
    // to deal with. With no earlier mode, as on the first service chosen, nothing is cleared.
    if (!ProvDx.PreviousPromptMode.empty() && ProvDx.PromptMode != ProvDx.PreviousPromptMode) {
        ProvDx.Code.clear();
        changed = true;
    }
    if (C.Label) C.Label->SetCaption(ProvDx.Reqd == "R" ? "Provisional Dx (REQUIRED)" : "Provisional Diagnosis");
    // A service that asks for no diagnosis but still names a prompt mode gets the caption and any
    // code clearing, while the field stays disabled.
    if (ProvDx.Reqd == "S") return changed;
    if (ProvDx.PromptMode == "F") {
        C.Field->SetEnabled(true);
        C.Field->SetReadOnly(false);
        C.Field->SetColor(ui::clWindow);
        C.Field->Font()->SetColor(ui::clWindowText);
        if (C.LabelFollows && C.Label) C.Label->SetEnabled(true);
    } else if (ProvDx.PromptMode == "L") {
        if (C.Button) C.Button->SetEnabled(true);
        // Enabled but read-only: the field can take focus and show its hint, yet the text comes
        // from the lookup button and not from typing.
        C.Field->SetEnabled(true);
        C.Field->SetReadOnly(true);
        C.Field->SetColor(ui::clInfoBk);
        C.Field->Font()->SetColor(ui::clInfoText);
        C.Field->SetHint(C.LookupHint);
        C.Field->SetShowHint(true);
        if (C.LabelFollows && C.Label) C.Label->SetEnabled(true);
    }
    return changed;
}

bool ReasonIsEditable(const std::string& Rule, int OrderAction) {
    // Only the first character of the rule counts. Rule 1 allows edits when changing or copying an
    // order and refuses them for other actions, rule 2 refuses them throughout, and an empty or
    // different rule allows them.
    switch (Rule.empty() ? '\0' : Rule[0]) {
        case '1': return OrderAction == OA_CHANGE || OrderAction == OA_COPY;
        case '2': return false;
        default: return true;
    }
}

void ShowReasonEditable(TCaptionMemo* Memo, ui::TLabel* Label, bool Editable) {
    Memo->SetReadOnly(!Editable);
    Memo->SetColor(Editable ? ui::clWindow : ui::clInfoBk);
    Memo->Font()->SetColor(Editable ? ui::clWindowText : ui::clInfoText);
    const std::string caption = Editable ? "Reason for Request" : "Reason for Request  (not editable)";
    if (Label) Label->SetCaption(caption);
    Memo->SetCaption(caption);
}

void RewrapReason(rtl::TStrings* Lines) { LimitStringLength(Lines, 74); }

// Lets Ctrl+Tab and Shift+Tab leave a memo in which plain Tab stays an ordinary key. The three
// handlers share one direction value, held by shared_ptr because it must outlive this function.
void WireReasonKeys(TCaptionMemo* Memo) {
    // +1 forwards, -1 backwards once the Tab held with Ctrl or Shift is released
    auto leaving = std::make_shared<int>(0);
    Memo->OnKeyDown = [leaving](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        // Plain Tab passes through unchanged. With both Ctrl and Shift held, Shift wins and the
        // move is backwards.
        if (Key != ui::VK_TAB || !(Shift & (ui::ssShift | ui::ssCtrl))) return;
        *leaving = (Shift & ui::ssShift) ? -1 : 1;
        Key = 0;
    };
    Memo->OnKeyPress = [leaving](rtl::TObject*, char32_t& Key) {
        // Zeroing the key in OnKeyDown does not cover the character event, so the tab character is
        // swallowed here as well.
        if (*leaving != 0 && Key == U'\t') Key = 0;
    };
    Memo->OnKeyUp = [Memo, leaving](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_TAB || *leaving == 0) return;
        // Read before the reset on the next line. Without that reset, later plain Tabs would be
        // swallowed by OnKeyPress.
        const bool forward = *leaving > 0;
        *leaving = 0;
        Key = 0;
        if (ui::TCustomForm* form = ui::GetParentForm(Memo)) form->SelectNext(Memo, forward, true);
    };
}

// Builds one menu that can serve several memos. The menu and its items are created with Form as
// owner, so the returned struct only points at them.
TReasonPopup MakeReasonPopup(ui::TCustomForm* Form, const char* Name, std::function<void(TCaptionMemo*)> Reformat) {
    TReasonPopup popup;
    popup.Menu = rtl::Create<ui::TPopupMenu>(Form);
    popup.Menu->SetName(Name);
    ui::TPopupMenu* menu = popup.Menu;
    // Looked up at each use, not at creation, so commands act on the memo the menu belongs to at
    // that moment; any other kind of control gives null and the command does nothing.
    auto target = [menu]() { return dynamic_cast<TCaptionMemo*>(menu->PopupComponent()); };
    auto add = [&](const std::string& ItemName, const char* Caption, ui::TShortCut Keys, std::function<void(TCaptionMemo*)> Run) {
        auto* item = rtl::Create<ui::TMenuItem>(Form);
        item->SetName(ItemName);
        item->SetCaption(Caption);
        item->SetShortCut(Keys);
        // Captures copies, because the handler runs long after this function's locals are gone.
        item->OnClick = [target, Run](rtl::TObject*) {
            if (TCaptionMemo* memo = target()) Run(memo);
        };
        menu->Items()->Add(item);
        return item;
    };
    const std::string base = Name;
    auto paste = [](TCaptionMemo* Memo) {
        if (!Memo->ReadOnly()) Memo->PasteFromClipboard();
    };
    popup.Cut = add(base + "Cut", "Cu&t", ui::ShortCut('X', ui::ssCtrl), [](TCaptionMemo* Memo) {
        if (!Memo->ReadOnly()) Memo->CutToClipboard();
    });
    popup.Copy = add(base + "Copy", "&Copy", ui::ShortCut('C', ui::ssCtrl), [](TCaptionMemo* Memo) { Memo->CopyToClipboard(); });
    popup.Paste = add(base + "Paste", "&Paste", ui::ShortCut('V', ui::ssCtrl), paste);
    popup.Paste2 = add(base + "Paste2", "Paste2", ui::ShortCut(ui::VK_INSERT, ui::ssShift), paste);
    // The hidden item exists to give Paste a second shortcut, Shift+Insert.
    popup.Paste2->SetVisible(false);
    popup.Reformat = add(base + "Reformat", "Reformat Paragraph", ui::ShortCut('R', ui::ssCtrl), std::move(Reformat));
    // Copied only after all items exist, so the popup handler holds filled pointers.
    TReasonPopup items = popup;
    menu->OnPopup = [target, items](rtl::TObject*) {
        TCaptionMemo* memo = target();
        // False for a null memo, which is why the Cut line can go on to read memo->ReadOnly().
        const bool selected = memo && memo->SelLength() > 0;
        items.Cut->SetEnabled(selected && !memo->ReadOnly());
        items.Copy->SetEnabled(selected);
        const bool pasteable = memo && !memo->ReadOnly() && ui::Clipboard()->HasFormat(ui::CF_UNICODETEXT);
        items.Paste->SetEnabled(pasteable);
        items.Paste2->SetEnabled(pasteable);
        items.Reformat->SetEnabled(true);
    };
    return popup;
}

bool HasVisibleText(const std::string& Text) {
    // The cast makes bytes above 127, as in accented UTF-8 text, count as visible; as signed chars
    // they would be negative and fail the test. Blanks, tabs and line breaks alone give false.
    return std::any_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

// Returns the height the band takes up, or 0 when it is hidden, so the caller can lay out around
// it. No patient counts as not eligible.
int ShowCombatVetBand(ui::TPanel* Band, ui::TStaticText* Text) {
    TCombatVet* vet = Patient ? Patient->CombatVet() : nullptr;
    if (vet && vet->IsEligible()) {
        Text->SetCaption("Combat Veteran Eligibility Expires on " + vet->ExpirationDate());
        Band->SetVisible(true);
        return Band->Height();
    }
    Text->SetEnabled(false);
    Band->SetVisible(false);
    Band->SendToBack();
    return 0;
}

std::string OrderableNameOf(const std::string& ComboText) {
    const size_t open = ComboText.find('<');
    if (open == std::string::npos) return ComboText;
    std::string name = ComboText.substr(open + 1);
    // With no closing bracket find returns npos, and the limit of 99 characters applies. From "CXR
    // <chest pa>" the name is cut to "chest pa" and then capitalized to "Chest pa".
    name = name.substr(0, std::min<size_t>(name.find('>'), 99));
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

TVisitPanelHold::TVisitPanelHold() {
    if (IChartFrame* frame = ChartFrame()) {
        frame->SetVisitPanelEnabled(false);
        // The restoring action looks the frame up again instead of keeping the pointer, so a frame
        // that has gone by then is skipped. Without a frame at construction, nothing is disabled
        // and no action is stored.
        FRestore.emplace([] {
            if (IChartFrame* f = ChartFrame()) f->SetVisitPanelEnabled(true);
        });
    }
}

}  // namespace zelt
