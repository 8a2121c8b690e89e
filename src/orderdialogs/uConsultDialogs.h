// What the consult and procedure order dialogs and the resubmit dialogs do alike: how a service's
// provisional diagnosis is asked, the lexicon's answer, the reason for request's edit rule and
// re-wrap, the combat-veteran band, and the visit panel held while a dialog is open.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "consults/uConsults.h"
#include "platform/rtl/ScopeExit.h"

namespace rtl {
class TStrings;
}  // namespace rtl
namespace ui {
class TButton;
class TCustomForm;
class TMenuItem;
class TPopupMenu;
class TLabel;
class TPanel;
class TStaticText;
class TWinControl;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TCaptionMemo;

// The diagnosis field's text: the text, then " (code)" when there is a code.
std::string ProvDxFieldText(const TProvisionalDiagnosis& ProvDx);

// A lexicon answer ("code^text (ICD...)") into the diagnosis: the code up to any "/", the text
// before " (ICD" less a trailing " *". False for an empty answer (nothing changes).
bool TakeLexiconAnswer(const std::string& Answer, TProvisionalDiagnosis& ProvDx);

// The controls that ask a diagnosis; LabelFollows: the label is enabled with the field.
struct TProvDxControls {
    ui::TLabel* Label = nullptr;
    TCaptionEdit* Field = nullptr;
    ui::TButton* Button = nullptr;   // the one the mode uses: "Lexicon" or "Diagnosis"
    bool LabelFollows = false;
    std::string LookupHint;          // the hint of a lexicon-only field
};

// Asks the host how the service (or procedure) Pointer asks its diagnosis and sets the controls;
// an empty Pointer disables them. True when the prompt mode changed from a previous one (the
// code was cleared then and the caller rebuilds its responses).
bool SetProvDxPromptingMode(TProvisionalDiagnosis& ProvDx, const std::string& Pointer, const TProvDxControls& C);

// The diagnosis as not asked (key variable "KJYQNOPD"): field, label and button disabled, grey.
void DisableProvDx(const TProvDxControls& C);

// The rule ("0", "1", "2"; anything else editable) for an action: whether the reason may be edited.
bool ReasonIsEditable(const std::string& Rule, int OrderAction);
// The reason box and its label as editable or read-only.
void ShowReasonEditable(TCaptionMemo* Memo, ui::TLabel* Label, bool Editable);

// Every line longer than 74 characters re-wrapped.
void RewrapReason(rtl::TStrings* Lines);

// The reason box's keys: Tab with Shift or Ctrl is not typed but, when released, moves the focus
// to the control before (Shift) or after (Ctrl) the box; a plain Tab is typed.
void WireReasonKeys(TCaptionMemo* Memo);

// The popup of the reason (and comment) boxes. Each item acts on the box the popup was opened on:
// Cut and Copy with a selection, Paste when the box may be edited and the clipboard holds text,
// Reformat Paragraph (Reformat) always.
struct TReasonPopup {
    ui::TPopupMenu* Menu = nullptr;
    ui::TMenuItem* Cut = nullptr;
    ui::TMenuItem* Copy = nullptr;
    ui::TMenuItem* Paste = nullptr;
    ui::TMenuItem* Paste2 = nullptr;  // hidden: Shift+Insert
    ui::TMenuItem* Reformat = nullptr;
};
TReasonPopup MakeReasonPopup(ui::TCustomForm* Form, const char* Name, std::function<void(TCaptionMemo*)> Reformat);

// True when Text holds a visible character.
bool HasVisibleText(const std::string& Text);

// The band "Combat Veteran Eligibility Expires on ..." shown for an eligible patient; answers its
// height (0 when not shown).
int ShowCombatVetBand(ui::TPanel* Band, ui::TStaticText* Text);

// A service name as the orderable's external value: a synonym row's text holds the name between
// "<" and ">" (at most 99 characters), first letter in capitals.
std::string OrderableNameOf(const std::string& ComboText);

// The main window's visit panel stays disabled while the holder lives, however the dialog ends.
class TVisitPanelHold {
public:
    TVisitPanelHold();
    TVisitPanelHold(const TVisitPanelHold&) = delete;
    TVisitPanelHold& operator=(const TVisitPanelHold&) = delete;

private:
    std::optional<rtl::TScopeExit<std::function<void()>>> FRestore;
};

}  // namespace zelt
