// The controls of generated dialogs, each carrying its own accessible description (the prose read
// before and after it, whether it is required, its kind), the panel of one dialog item, and the
// grouping that hands the prose between controls to the control it describes while a dialog is
// laid out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accessibility/QZ508StaticText.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCheckBox.h"
#include "controls/QBDtTm.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// What a screen reader hears of a dialog control beyond its own caption.
class IZELTDialogComponent {
public:
    virtual ~IZELTDialogComponent() = default;
    virtual ui::TControl* Component() = 0;
    virtual std::string GetBeforeText() = 0;
    virtual void SetBeforeText(const std::string& Value) = 0;
    virtual std::string GetAfterText() = 0;
    virtual void SetAfterText(const std::string& Value) = 0;
    virtual bool GetRequiredField() = 0;
    virtual void SetRequiredField(bool Value) = 0;
    virtual std::string AccessText() = 0;
    virtual bool GetSRBreak() = 0;
    virtual void SetSRBreak(bool Value) = 0;
};

// A control that carries a description answers with the object it made in its constructor.
class IZELTDialogComponentHolder {
public:
    virtual ~IZELTDialogComponentHolder() = default;
    virtual IZELTDialogComponent* DialogComponent() = 0;
};

// The control's description, or null for a control that has none.
IZELTDialogComponent* DialogComponentOf(rtl::TObject* Control);

class TZELTDialogComponent : public IZELTDialogComponent {
public:
    TZELTDialogComponent(ui::TControl* AComponent, const std::string& AComponentName,
                         const std::string& FollowOnCaption);
    ui::TControl* Component() override { return FComponent; }
    std::string GetBeforeText() override { return FBeforeText; }
    void SetBeforeText(const std::string& Value) override { FBeforeText = Value; }
    std::string GetAfterText() override { return FAfterText; }
    void SetAfterText(const std::string& Value) override { FAfterText = Value; }
    bool GetRequiredField() override { return FRequiredField; }
    void SetRequiredField(bool Value) override { FRequiredField = Value; }
    std::string AccessText() override;
    bool GetSRBreak() override { return FSRBreak; }
    void SetSRBreak(bool Value) override { FSRBreak = Value; }
    const std::string& ComponentName() const { return FComponentName; }
    const std::string& FollowOnCaption() const { return FFollowOnCaption; }

private:
    bool FRequiredField = false;
    ui::TControl* FComponent;
    std::string FBeforeText;
    std::string FAfterText;
    bool FSRBreak = true;
    std::string FComponentName;
    std::string FFollowOnCaption;
};

// Keeps the description a dialog control makes in its constructor.
class TZELTDialogData : public IZELTDialogComponentHolder {
public:
    TZELTDialogData(ui::TControl* Control, const std::string& ComponentName, const std::string& FollowOnCaption = "")
        : FZELTDialogData(std::make_unique<TZELTDialogComponent>(Control, ComponentName, FollowOnCaption)) {}
    IZELTDialogComponent* DialogComponent() override { return FZELTDialogData.get(); }

private:
    std::unique_ptr<TZELTDialogComponent> FZELTDialogData;
};

class TZELTDialogStaticLabel : public TQZ508StaticText {
public:
    using TQZ508StaticText::TQZ508StaticText;
};

class TZELTDialogParentCheckBox : public TQBCheckBox {
public:
    using TQBCheckBox::TQBCheckBox;
    const std::string& AccessText() const { return FAccessText; }
    void SetAccessText(const std::string& Value) { FAccessText = Value; }

private:
    std::string FAccessText;
};

class TZELTDialogFieldEdit : public ui::TEdit, public TZELTDialogData {
public:
    explicit TZELTDialogFieldEdit(rtl::TComponent* AOwner) : ui::TEdit(AOwner), TZELTDialogData(this, "Edit") {}
};

class TZELTDialogComboBox : public TQBComboBox, public TZELTDialogData {
public:
    explicit TZELTDialogComboBox(rtl::TComponent* AOwner) : TQBComboBox(AOwner), TZELTDialogData(this, "Edit Combo") {}
};

class TZELTDialogCheckBox : public TQBCheckBox, public TZELTDialogData {
public:
    explicit TZELTDialogCheckBox(rtl::TComponent* AOwner) : TQBCheckBox(AOwner), TZELTDialogData(this, "Check Box") {}
};

class TZELTDialogButton : public ui::TButton, public TZELTDialogData {
public:
    explicit TZELTDialogButton(rtl::TComponent* AOwner) : ui::TButton(AOwner), TZELTDialogData(this, "Button") {}
};

class TZELTDialogYearEdit : public TQBYearEdit {
public:
    using TQBYearEdit::TQBYearEdit;
};

class TZELTDialogDateCombo : public TQBDateCombo, public TZELTDialogData {
public:
    explicit TZELTDialogDateCombo(rtl::TComponent* AOwner);
};

class TZELTDialogDateBox : public TQBDateBox, public TZELTDialogData {
public:
    explicit TZELTDialogDateBox(rtl::TComponent* AOwner) : TQBDateBox(AOwner), TZELTDialogData(this, "Date Edit", "Date") {}
};

class TZELTNumberField : public ui::TEdit {
public:
    using ui::TEdit::TEdit;
};

// A number: a borderless edit with an up-down bound to it, side by side on a panel.
class TZELTDialogNumber : public ui::TPanel, public TZELTDialogData {
public:
    explicit TZELTDialogNumber(rtl::TComponent* AOwner);
    TZELTNumberField* Edit() const { return FEdit; }
    ui::TUpDown* UpDown() const { return FUpDown; }

private:
    TZELTNumberField* FEdit;   // owned by the panel
    ui::TUpDown* FUpDown;      // owned by the panel
};

class TZELTTemplateFieldLabel : public TZELTDialogStaticLabel {
public:
    using TZELTDialogStaticLabel::TZELTDialogStaticLabel;
    // Shown, but not put into the note.
    bool Exclude() const { return FExclude; }
    void SetExclude(bool Value) { FExclude = Value; }

private:
    bool FExclude = false;
};

class TZELTDialogHyperlinkLabel : public TZELTTemplateFieldLabel, public TZELTDialogData {
public:
    explicit TZELTDialogHyperlinkLabel(rtl::TComponent* AOwner);
    void Init(const std::string& Addr);
    const std::string& URL() const { return FURL; }
    void Clicked(rtl::TObject* Sender);
    void KeyPressed(rtl::TObject* Sender, char32_t& Key);

private:
    std::string FURL;
};

class TZELTDialogRichEdit : public ui::TRichEdit, public TZELTDialogData {
public:
    explicit TZELTDialogRichEdit(rtl::TComponent* AOwner) : ui::TRichEdit(AOwner), TZELTDialogData(this, "Edit") {}
};

class TVitalComboBox;

class TVitalEdit : public ui::TEdit, public TZELTDialogData {
public:
    explicit TVitalEdit(rtl::TComponent* AOwner) : ui::TEdit(AOwner), TZELTDialogData(this, "Vital Edit", "Vital") {}
    TVitalComboBox* LinkedCombo() const { return FLinkedCombo; }
    void SetLinkedCombo(TVitalComboBox* Value) { FLinkedCombo = Value; }

private:
    TVitalComboBox* FLinkedCombo = nullptr;
};

class TVitalComboBox : public ui::TComboBox, public TZELTDialogData {
public:
    explicit TVitalComboBox(rtl::TComponent* AOwner) : ui::TComboBox(AOwner), TZELTDialogData(this, "Edit Combo") {}
    TVitalEdit* LinkedEdit() const { return FLinkedEdit; }
    void SetLinkedEdit(TVitalEdit* Value) { FLinkedEdit = Value; }
    // Selects the first item that is exactly Value; none: the selection stays.
    void SelectByID(const std::string& Value);

private:
    TVitalEdit* FLinkedEdit = nullptr;
};

class TMentalHealthMemo : public ui::TMemo {
public:
    using ui::TMemo::TMemo;
};

// The panel of one dialog item: a focus frame, and a walk of its described controls in reading order.
class TDlgFieldPanel : public ui::TPanel {
public:
    explicit TDlgFieldPanel(rtl::TComponent* AOwner);
    ~TDlgFieldPanel() override;
    void BeforeDestruction() override;
    bool GetFocus() const { return Focused(); }
    void SetTheFocus(bool Value);
    // The walk covers the descriptions added here.
    void AddChild(IZELTDialogComponent* Child) { FChildren.push_back(Child); }
    IZELTDialogComponent* GetFirstComponent();
    IZELTDialogComponent* GetNextComponent();

    rtl::TNotifyEvent OnDestroy;

protected:
    void Paint() override;

private:
    bool FDestroyFired = false;
    ui::TPoint FCurrentPos{-1, -1};
    std::vector<IZELTDialogComponent*> FChildren;
};

// The grouping of prose for a screen reader while one dialog is laid out.
void ScreenReaderSystem_CurrentCheckBox(TZELTDialogParentCheckBox* CheckBox);
void ScreenReaderSystem_CurrentLabel(TZELTDialogStaticLabel* lbl);
void ScreenReaderSystem_AddText(const std::string& Text);
void ScreenReaderSystem_CurrentComponent(IZELTDialogComponent* Component);
void ScreenReaderSystem_Continue();
void ScreenReaderSystem_Stop();
void ScreenReaderSystem_Clear();
// Forgets a control that is going away, so the grouping holds nothing freed.
void ScreenReaderSystem_Forget(ui::TControl* Control);

}  // namespace zelt
