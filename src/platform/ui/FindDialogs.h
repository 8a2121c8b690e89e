// The find and replace dialogs: modeless windows that tell their owner what to look for through
// OnFind and OnReplace and keep their options for the next request.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

enum TFindOption : unsigned {
    frDown = 0x1,
    frFindNext = 0x2,
    frHideMatchCase = 0x4,
    frHideWholeWord = 0x8,
    frHideUpDown = 0x10,
    frMatchCase = 0x20,
    frDisableMatchCase = 0x40,
    frDisableUpDown = 0x80,
    frDisableWholeWord = 0x100,
    frReplace = 0x200,
    frReplaceAll = 0x400,
    frWholeWord = 0x800,
};
using TFindOptions = unsigned;

class TFindDialog : public TComponent {
public:
    explicit TFindDialog(TComponent* AOwner);
    ~TFindDialog() override;

    const std::string& FindText() const { return FFindText; }
    void SetFindText(const std::string& Value);
    TFindOptions Options() const { return FOptions; }
    void SetOptions(TFindOptions Value);
    // The window's place on the screen; where it was last, or where it will open.
    TPoint Position() const;
    void SetPosition(const TPoint& Value);
    int Left() const { return Position().X; }
    int Top() const { return Position().Y; }
    // Shows the window (modeless) with the text and options; true when it is showing.
    virtual bool Execute();
    void CloseDialog();
    bool Showing() const;
    // The window, made by Execute; nullptr before.
    TForm* Window() const { return FForm; }

    // Find Next, as the user's button press: the options get frFindNext and OnFind runs.
    void FindNext();

    TNotifyEvent OnFind;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

    TEdit* edtFind = nullptr;
    TCheckBox* cbWholeWord = nullptr;
    TCheckBox* cbMatchCase = nullptr;
    TRadioButton* rbUp = nullptr;
    TRadioButton* rbDown = nullptr;
    TButton* btnFindNext = nullptr;
    TButton* btnCancel = nullptr;

protected:
    virtual void BuildWindow();
    // The window's controls into the text and options.
    void ReadWindow();
    void WriteWindow();
    virtual void ReadWindowExtra() {}
    virtual void WriteWindowExtra() {}
    virtual std::string WindowCaption() const { return "Find"; }
    std::unique_ptr<TForm> FWindow;
    TForm* FForm = nullptr;
    std::string FFindText;
    TFindOptions FOptions = frDown;
    TPoint FPosition{-1, -1};
};

class TReplaceDialog : public TFindDialog {
public:
    explicit TReplaceDialog(TComponent* AOwner);

    const std::string& ReplaceText() const { return FReplaceText; }
    void SetReplaceText(const std::string& Value);
    // Replace and Replace All, as the user's button presses: OnReplace runs with the option set.
    void Replace();
    void ReplaceAll();

    TNotifyEvent OnReplace;

    TEdit* edtReplace = nullptr;
    TButton* btnReplace = nullptr;
    TButton* btnReplaceAll = nullptr;

protected:
    void BuildWindow() override;
    void ReadWindowExtra() override;
    void WriteWindowExtra() override;
    std::string WindowCaption() const override { return "Replace"; }

private:
    std::string FReplaceText;
};

}  // namespace ui
