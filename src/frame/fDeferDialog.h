// The defer dialog: the user picks how long an alert is put aside, from presets up to two weeks
// or a custom date and time, and the caller sends the time it answers.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// A date or a time the user picks: the value kept here, shown in its edit by a format. The layer
// has no date-time picker yet; a typed text is read back when it is a date (or time).
class TDeferPicker : public ui::TEdit {
public:
    enum TKind { dtkDate, dtkTime };
    TDeferPicker(rtl::TComponent* AOwner, TKind AKind);

    rtl::TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(rtl::TDateTime Value);
    const std::string& Format() const { return FFormat; }
    void SetFormat(const std::string& Value);
    ui::TNotifyEvent OnPick;   // the value changed by the user
    // Takes a typed text as the value when it reads as one (leaving the edit does this).
    void ApplyText();

protected:
    void DoExit() override;

private:
    void ShowValue();
    TKind FKind;
    rtl::TDateTime FDateTime = 0;
    std::string FFormat;
};

class TfrmDeferDialog : public ui::TForm {
public:
    explicit TfrmDeferDialog(rtl::TComponent* AOwner);

    ui::TStaticText* stxtDescription;
    ui::TGroupBox* grpDeferUntil;
    ui::TComboBox* cbxDeferBy;
    TDeferPicker* dtpDate;
    TDeferPicker* dtpTime;
    ui::TLabel* lblDate;
    ui::TLabel* lblTime;
    ui::TLabel* lblCustom;
    ui::TStaticText* stxtDeferUntilDate;
    ui::TStaticText* stxtDeferUntilTime;
    ui::TButton* cmdDefer;
    ui::TButton* cmdCancel;

    std::string Title() const { return Caption(); }
    void SetTitle(const std::string& Value) { SetCaption(Value); }
    std::string Description() const { return stxtDescription->Caption(); }
    void SetDescription(const std::string& Value) { stxtDescription->SetCaption(Value); }
    rtl::TDateTime DeferUntil() const { return fDeferUntil; }
    void SetDeferUntil(rtl::TDateTime Value);
    rtl::TDateTime DeferUntilMax() const { return fMaxDeferDateTime; }
    void SetDeferUntilMax(rtl::TDateTime Value) { fMaxDeferDateTime = Value; }
    int DefaultDeferral() const { return fDeferByDefault; }
    // Selects the choice and recomputes the time.
    void SetDefaultDeferral(int Value);
    std::string DeferUntilWQ() const;
    // Modal; true when the user deferred.
    bool Execute();

    void acDeferExecute();

private:
    void cbxDeferByChange();
    void ShowTexts();

    rtl::TDateTime fDeferUntil = 0;
    rtl::TDateTime fMaxDeferDateTime = 0;
    int fDeferByDefault = 1;
};

}  // namespace zelt
