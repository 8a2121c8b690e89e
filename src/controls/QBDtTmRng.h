// The date-range dialog: a start and a stop date in two date boxes, handed back as texts, WQ
// date-times and relative forms.
#pragma once

#include <string>

#include "controls/QBDtTm.h"
#include "foundation/QB2006Compatibility.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// Declaring the name is enough, as this header only holds a pointer to it.
class TQZ508AccessibilityManager;

// The dialog's form: "Date Range".
class TQBfrmDateRange : public Tfrm2006Compatibility {
public:
    explicit TQBfrmDateRange(rtl::TComponent* AOwner);
    ui::TLabel* lblInstruct = nullptr;
    ui::TLabel* lblStart = nullptr;
    ui::TLabel* lblStop = nullptr;
    ui::TButton* cmdOK = nullptr;
    ui::TButton* cmdCancel = nullptr;
    TQZ508AccessibilityManager* QZ508Man = nullptr;
    TQBDateBox* FCalStart = nullptr;  // owned by the form
    TQBDateBox* FCalStop = nullptr;
    // Checks both boxes; an invalid one keeps the dialog open with its message.
    void cmdOKClick();
};

// Keeps the settings and results between calls, while the form lives only during Execute. Each end
// of the range is held as a text and as a number.
class TQBDateRangeDlg : public rtl::TComponent {
public:
    explicit TQBDateRangeDlg(rtl::TComponent* AOwner);
    // True only when the user closes the form with OK and both boxes pass their checks; otherwise
    // no property changes.
    bool Execute();

    bool DateOnly() const { return FDateOnly; }
    // Turning this on switches RequireTime off and cuts the time from both stored numbers. Turning
    // it off changes nothing else.
    void SetDateOnly(bool Value);
    bool RequireTime() const { return FRequireTime; }
    // Turning this on switches DateOnly off. Both may be off at once, but the setters never leave
    // both on.
    void SetRequireTime(bool Value);
    double WQDateStart() const { return FWQDateStart; }
    void SetWQDateStart(double Value);
    double WQDateStop() const { return FWQDateStop; }
    void SetWQDateStop(double Value);
    const std::string& TextOfStart() const { return FTextOfStart; }
    void SetTextOfStart(const std::string& Value);
    const std::string& TextOfStop() const { return FTextOfStop; }
    void SetTextOfStop(const std::string& Value);
    // There is no setter for the relative forms: Execute fills them in after OK.
    const std::string& RelativeStart() const { return FRelativeStart; }
    const std::string& RelativeStop() const { return FRelativeStop; }
    const std::string& Instruction() const { return FInstruction; }
    void SetInstruction(const std::string& Value) { FInstruction = Value; }
    const std::string& LabelStart() const { return FLabelStart; }
    void SetLabelStart(const std::string& Value) { FLabelStart = Value; }
    const std::string& LabelStop() const { return FLabelStop; }
    void SetLabelStop(const std::string& Value) { FLabelStop = Value; }
    const std::string& Format() const { return FFormat; }
    void SetFormat(const std::string& Value) { FFormat = Value; }

private:
    std::string FTextOfStart;
    std::string FTextOfStop;
    // Zero means there is no number for this end, and the text is used instead.
    double FWQDateStart = 0;
    double FWQDateStop = 0;
    std::string FRelativeStart;
    std::string FRelativeStop;
    bool FDateOnly = false;
    bool FRequireTime = false;
    std::string FInstruction = "Enter a date range -";
    std::string FLabelStart = "Begin Date";
    std::string FLabelStop = "End Date";
    // Must stay the same as the date and time format in the source file, or SetDateOnly will not
    // recognise it and swap it.
    std::string FFormat = "mmm d,yy@hh:nn";
};

}  // namespace zelt
