/*
 * Teaches the screen reader to read the controls of the template dialog and makes a few short
 * announcements about the chart. Register508CompatibilityChanges is the entry point: it hands the
 * reader the spoken forms, one manager object for each kind of control, the key mappings and the
 * window class behaviors. Later the accessibility system calls a manager with a control, and the
 * manager casts it to its own class and answers with text, falling back to an empty string when
 * the cast fails. The key handlers either move the focus through TabOverride or build a sentence
 * from the selected chart tab and the global Patient.
 */
#include "templates/fields/uQZ508ZELTCompatibility.h"

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrlsQZ508Compatibility.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/SendKeys.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "templates/fields/mTemplateFieldButton.h"
#include "templates/fields/uDlgComponents.h"

namespace zelt {

// "D/C" and "DC" are separate entries with different spoken words, discharge and discontinue, so
// they can't be merged. Letters set apart by spaces, as in "T I U", are there to be read one by
// one.
const TSpokenForm ZeltSpokenForms[] = {
    {"ZELT", "zelt"},       {"D/C", "discharge"},     {"DC", "discontinue"}, {"Pt", "patient"},
    {"Hx", "history"},      {"Dx", "diagnosis"},      {"Rx", "prescription"}, {"PRN", "as needed"},
    {"WQ", "W Q"},          {"TIU", "T I U"},
};
// Counted here because the header declares the array without a size, so other units can't apply
// sizeof to it. A new row in the table is counted without further change.
const int ZeltSpokenFormCount = static_cast<int>(sizeof ZeltSpokenForms / sizeof ZeltSpokenForms[0]);

namespace {

// The description a dialog component carries, or an empty string when the control has no such
// component. The managers below lean on this and make no null check of their own on the result.
std::string AccessTextOf(rtl::TObject* Control) {
    IZELTDialogComponent* data = DialogComponentOf(Control);
    return data ? data->AccessText() : std::string();
}

// Answers the caption with the component's access text. Which kinds of information a manager is
// asked for is set by the Types passed in, so a subclass that overrides another getter must also
// list its type there.
class TZELTBaseDialogComponent508Manager : public TQZ508ManagedComponentClass {
public:
    TZELTBaseDialogComponent508Manager(TControlClass AClass, TManagedTypes Types)
        : TQZ508ManagedComponentClass(std::move(AClass), Types, false) {}
    std::string GetCaption(ui::TWinControl* Component) override { return AccessTextOf(Component); }
};

// The check-box answers of the control library, with the description as caption.
class TZELTCheckBoxAnswers : public TQZ508ManagedComponentClass {
public:
    // The caption type is listed here but GetCaption is left to the subclasses, since each check
    // box class has its own source for it. Name, instructions and state are forwarded to FBase, so
    // these check boxes are described just as the library's own ones.
    explicit TZELTCheckBoxAnswers(TControlClass AClass)
        : TQZ508ManagedComponentClass(std::move(AClass),
                                      zelt::ManagedTypes({mtCaption, mtComponentName, mtInstructions, mtState, mtStateChange}),
                                      false) {}
    std::string GetComponentName(ui::TWinControl* C) override { return FBase.GetComponentName(C); }
    std::string GetInstructions(ui::TWinControl* C) override { return FBase.GetInstructions(C); }
    std::string GetState(ui::TWinControl* C) override { return FBase.GetState(C); }

private:
    TQBCheckBox508Manager FBase;
};

class TZELTParentDialogCheckBox508Manager : public TZELTCheckBoxAnswers {
public:
    TZELTParentDialogCheckBox508Manager()
        : TZELTCheckBoxAnswers(TControlClass::Of<TZELTDialogParentCheckBox>("TZELTDialogParentCheckBox")) {}
    // Reads the access text from the check box itself and not through DialogComponentOf, as the
    // other managers do.
    std::string GetCaption(ui::TWinControl* C) override {
        auto* box = dynamic_cast<TZELTDialogParentCheckBox*>(C);
        return box ? box->AccessText() : std::string();
    }
};

class TZELTDialogCheckBox508Manager : public TZELTCheckBoxAnswers {
public:
    TZELTDialogCheckBox508Manager() : TZELTCheckBoxAnswers(TControlClass::Of<TZELTDialogCheckBox>("TZELTDialogCheckBox")) {}
    // Joins the description of the field with the text of this one box, so that boxes of the same
    // field can be told apart. A description "Symptoms" and a box "Cough" give "Symptoms Cough".
    std::string GetCaption(ui::TWinControl* C) override {
        auto* box = dynamic_cast<TZELTDialogCheckBox*>(C);
        return AccessTextOf(C) + " " + (box ? box->Caption() : std::string());
    }
};

// The caption is the description of the field, while the text shown on the label is given as its
// value, so both are available to the reader.
class TZELTDialogLabel508Manager : public TZELTBaseDialogComponent508Manager {
public:
    TZELTDialogLabel508Manager()
        : TZELTBaseDialogComponent508Manager(TControlClass::Of<TZELTTemplateFieldLabel>("TZELTTemplateFieldLabel"),
                                             zelt::ManagedTypes({mtCaption, mtValue})) {}
    std::string GetValue(ui::TWinControl* C) override {
        auto* label = dynamic_cast<TZELTTemplateFieldLabel*>(C);
        return label ? label->Caption() : std::string();
    }
};

class TZELTNumberField508Manager : public TQZ508ManagedComponentClass {
public:
    TZELTNumberField508Manager()
        : TQZ508ManagedComponentClass(TControlClass::Of<TZELTNumberField>("TZELTNumberField"), zelt::ManagedTypes({mtCaption}),
                                      false) {}
    // The number field is the inner edit of a larger control, so the description is looked up on
    // its owner. A null control gives an empty string.
    std::string GetCaption(ui::TWinControl* C) override { return C ? AccessTextOf(C->Owner()) : std::string(); }
};

class TZELTDialogHyperlink508Manager : public TZELTBaseDialogComponent508Manager {
public:
    TZELTDialogHyperlink508Manager()
        : TZELTBaseDialogComponent508Manager(TControlClass::Of<TZELTDialogHyperlinkLabel>("TZELTDialogHyperlinkLabel"),
                                             zelt::ManagedTypes({mtCaption, mtInstructions, mtValue})) {}
    std::string GetInstructions(ui::TWinControl*) override { return "To activate press space bar"; }
    std::string GetValue(ui::TWinControl* C) override {
        auto* label = dynamic_cast<TZELTDialogHyperlinkLabel*>(C);
        return label ? label->Caption() : std::string();
    }
};

class TfraTemplateFieldButton508Manager : public TQZ508ManagedComponentClass {
public:
    TfraTemplateFieldButton508Manager()
        : TQZ508ManagedComponentClass(TControlClass::Of<TfraTemplateFieldButton>("TfraTemplateFieldButton"),
                                      zelt::ManagedTypes({mtCaption, mtComponentName, mtInstructions, mtValue}), false) {}
    std::string GetCaption(ui::TWinControl* C) override { return AccessTextOf(C); }
    std::string GetComponentName(ui::TWinControl*) override { return "multi value button"; }
    std::string GetInstructions(ui::TWinControl*) override { return "to cycle through values press space bar"; }
    // Text that is empty or holds only spaces is spoken as "blank", since the user would otherwise
    // hear nothing for that value. Other text is returned unchanged, with its spaces.
    std::string GetValue(ui::TWinControl* C) override {
        auto* button = dynamic_cast<TfraTemplateFieldButton*>(C);
        const std::string text = button ? button->ButtonText() : std::string();
        return text.find_first_not_of(' ') == std::string::npos ? "blank" : text;
    }
};

class TZELTDialogYearEdit508Manager : public TQZ508ManagedComponentClass {
public:
    TZELTDialogYearEdit508Manager()
        : TQZ508ManagedComponentClass(TControlClass::Of<TZELTDialogYearEdit>("TZELTDialogYearEdit"),
                                      zelt::ManagedTypes({mtComponentRedirect}), false) {}
    bool RedirectsComponent(ui::TWinControl*) override { return true; }
    // The year edit has no caption of its own: the question is turned into a caption request to
    // the date combo that owns it, which the caption manager registered for TZELTDialogDateCombo
    // then answers. An owner of another class gives null.
    ui::TWinControl* Redirect(ui::TWinControl* Component, TManagedType& ManagedType) override {
        ManagedType = mtCaption;
        return Component ? dynamic_cast<TZELTDialogDateCombo*>(Component->Owner()) : nullptr;
    }
};

class TMentalHealthMemo508Manager : public TQZ508ManagedComponentClass {
public:
    TMentalHealthMemo508Manager()
        : TQZ508ManagedComponentClass(TControlClass::Of<TMentalHealthMemo>("TMentalHealthMemo"),
                                      zelt::ManagedTypes({mtComponentName, mtInstructions}), false) {}
    // A single space is returned for both the name and the instructions, so the memo adds no words
    // of its own there.
    std::string GetComponentName(ui::TWinControl*) override { return " "; }
    std::string GetInstructions(ui::TWinControl*) override { return " "; }
};

class TZELTDialogNumberComplexManager : public TQZ508ComplexComponentManager {
public:
    TZELTDialogNumberComplexManager()
        : TQZ508ComplexComponentManager(TControlClass::Of<TZELTDialogNumber>("TZELTDialogNumber")) {}
    // Clears the list before adding the inner edit, so that repeated refreshes don't register the
    // same edit twice.
    void Refresh(ui::TWinControl* Component, TQZ508AccessibilityManager* AccessibilityManager) override {
        ClearSubControls(Component);
        if (auto* number = dynamic_cast<TZELTDialogNumber*>(Component))
            AddSubControl(Component, number->Edit(), AccessibilityManager);
    }
};

// Builds a manager for controls that need nothing beyond a caption. Name must be the class name of
// TControl, as nothing here checks that the two agree.
template <typename TControl>
std::unique_ptr<TQZ508ManagedComponentClass> CaptionManager(const char* Name) {
    return std::make_unique<TZELTBaseDialogComponent508Manager>(TControlClass::Of<TControl>(Name), zelt::ManagedTypes({mtCaption}));
}

// Shared by both key handlers. Outside a memo it sends a real Tab key, marked with an extra number
// that lets the receiver tell it from a Tab the user typed: 17 for forward, 4113 for backward.
void TabOverride(bool Forward) {
    // Both lookups may give null, when there is no screen, active form or focused control. The
    // memo branch is then skipped and the key is still sent.
    ui::TCustomForm* form = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
    ui::TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (focused && dynamic_cast<ui::TMemo*>(focused)) {
        // Tab would go into the text: move on as Tab does elsewhere
        form->SelectNext(focused, Forward, true);
        return;
    }
    // The direction is carried twice, by the Shift state and by the extra information, and the two
    // must stay in step.
    const ui::TShiftState shift = Forward ? 0u : static_cast<ui::TShiftState>(ui::ssShift);
    ui::SendKeyPressAndRelease(ui::VK_TAB, shift,
                               Forward ? ControlTabExtraInfo : ControlShiftTabExtraInfo);
}

}  // namespace

// The loop looks for the parent check box class as the sign that everything below has been
// registered. That manager must therefore stay in the list under this exact name, or a second call
// would register all of it again.
void Register508CompatibilityChanges() {
    // once for the accessibility system that runs (tests start several in one process)
    for (const auto& managed : AccessibilitySystem().Adapters().ManagedClasses)
        if (managed->ComponentClassType().Name() == "TZELTDialogParentCheckBox") return;
    TQZ508ScreenReader* reader = GetScreenReader();
    for (int i = 0; i < ZeltSpokenFormCount; ++i)
        reader->RegisterDictionaryChange(ZeltSpokenForms[i].Written, ZeltSpokenForms[i].Spoken);
    // From here on each unique_ptr passes its manager to the accessibility system, so nothing in
    // this unit keeps or frees them.
    RegisterManagedComponentClass(std::make_unique<TZELTParentDialogCheckBox508Manager>());
    RegisterManagedComponentClass(CaptionManager<TZELTDialogFieldEdit>("TZELTDialogFieldEdit"));
    RegisterManagedComponentClass(CaptionManager<TZELTDialogComboBox>("TZELTDialogComboBox"));
    RegisterManagedComponentClass(std::make_unique<TZELTDialogCheckBox508Manager>());
    RegisterManagedComponentClass(CaptionManager<TZELTDialogRichEdit>("TZELTDialogRichEdit"));
    RegisterManagedComponentClass(std::make_unique<TZELTDialogLabel508Manager>());
    RegisterManagedComponentClass(std::make_unique<TZELTNumberField508Manager>());
    RegisterManagedComponentClass(std::make_unique<TZELTDialogHyperlink508Manager>());
    RegisterManagedComponentClass(std::make_unique<TfraTemplateFieldButton508Manager>());
    RegisterManagedComponentClass(CaptionManager<TZELTDialogDateBox>("TZELTDialogDateBox"));
    RegisterManagedComponentClass(CaptionManager<TZELTDialogDateCombo>("TZELTDialogDateCombo"));
    RegisterManagedComponentClass(std::make_unique<TZELTDialogYearEdit508Manager>());
    RegisterManagedComponentClass(std::make_unique<TMentalHealthMemo508Manager>());
    // The number control goes in as a complex component, since the focus lands on its inner edit.
    // That edit has its own manager, registered above as TZELTNumberField.
    RegisterComplexComponentManager(std::make_unique<TZELTDialogNumberComplexManager>());
    reader->RegisterCustomKeyMapping("Control+Tab", &ControlTabOverride, "Advances to the next tab in a tab control",
                                     "advances to the next tab in a tab control, when you are inside a control with tabs");
    reader->RegisterCustomKeyMapping(
        "Control+Shift+Tab", &ControlShiftTabOverride, "Advances to the previous tab in a tab control",
        "advances to the previous tab in a tab control, when you are inside a control with tabs");
    reader->RegisterCustomKeyMapping("Control+Shift+T", &ControlShiftTOverride, "Announces Chart Tab and Patient Name",
                                     "Announces the current ZELT Chart tab and the current patient");
    struct TBehavior {
        const char* ClassName;
        const char* Kind;
    };
    // Tells the reader which standard kind of control each window class should be treated as.
    // Matching is by class name text, so renaming a control class means changing it here as well
    // as in its manager.
    static const TBehavior behaviors[] = {
        {"TZELTDialogParentCheckBox", CLASS_BEHAVIOR_CHECK_BOX}, {"TZELTDialogCheckBox", CLASS_BEHAVIOR_CHECK_BOX},
        {"TZELTDialogRichEdit", CLASS_BEHAVIOR_EDIT},           {"TZELTDialogFieldEdit", CLASS_BEHAVIOR_EDIT},
        {"TZELTDialogDateBox", CLASS_BEHAVIOR_EDIT},            {"TZELTDialogNumber", CLASS_BEHAVIOR_EDIT},
        {"TZELTNumberField", CLASS_BEHAVIOR_EDIT},              {"TZELTDialogComboBox", CLASS_BEHAVIOR_EDIT_COMBO},
        {"TZELTDialogButton", CLASS_BEHAVIOR_BUTTON},
    };
    for (const TBehavior& b : behaviors) reader->RegisterCustomClassBehavior(b.ClassName, b.Kind);
}

void SpeakTextInserted(const std::string& docType) {
    GetScreenReader()->Speak(docType.empty() ? std::string("text inserted") : "text inserted in to " + docType);
}

// Accepts any object, and stays silent when it is null, not a string list, or a list without
// lines.
void SpeakStrings(const rtl::TObject* AnObject, const std::string& docType) {
    auto* lines = dynamic_cast<const rtl::TStrings*>(AnObject);
    if (lines && lines->Count() > 0) SpeakTextInserted(docType);
}

std::string GetTabText() {
    // the main window as the pages know it, else the application's main form
    rtl::TComponent* main = dynamic_cast<rtl::TComponent*>(ChartFrame());
    // Used when there is no chart frame or it isn't a component. The tab control is then searched
    // by name, so it must keep the name "tabPage".
    if (!main && ui::Application) main = ui::Application->MainForm();
    auto* tabs = main ? dynamic_cast<ui::TTabControl*>(main->FindComponent("tabPage")) : nullptr;
    if (!tabs) return "";
    const int index = tabs->TabIndex();
    // The index is negative when no tab is selected; it is checked against the count before it is
    // used on the list.
    if (index < 0 || index >= tabs->Tabs()->Count()) return "";
    const std::string caption = (*tabs->Tabs())[index];
    // The shortened caption is spelled out for speech. The comparison is exact, so a changed tab
    // caption would be read as it is written.
    return caption == "D/C Summ" ? "Discharge Summary" : caption;
}

// Says nothing unless both the name and the status are filled. They are joined without a
// separator, as in SpeakTabAndPatient.
void SpeakPatient() {
    if (Patient && !Patient->Name().empty() && !Patient->Status().empty())
        GetScreenReader()->Speak(Patient->Name() + Patient->Status());
}

// Unlike SpeakPatient, this always says something, because the user pressed a key for it. With the
// tab "Notes" and no patient it speaks "Notes tab, no patient selected"; without a tab the first
// part is dropped.
void SpeakTabAndPatient() {
    const std::string tab = GetTabText();
    std::string text = tab.empty() ? std::string() : tab + " tab, ";
    if (Patient && !Patient->Name().empty() && !Patient->Status().empty())
        text += Patient->Name() + Patient->Status();
    else
        text += "no patient selected";
    GetScreenReader()->Speak(text);
}

void ControlTabOverride() { TabOverride(true); }
void ControlShiftTabOverride() { TabOverride(false); }
void ControlShiftTOverride() { SpeakTabAndPatient(); }

}  // namespace zelt
