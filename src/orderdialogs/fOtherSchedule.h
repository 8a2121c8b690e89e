// The day-of-week schedule builder: days of the week with administration times, or with one
// standard schedule, for an inpatient medication or infusion ordered with the schedule "OTHER".
#pragma once

#include <array>
#include <string>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TMemo;
class TPanel;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmOtherSchedule : public TfrmAutoSz {
public:
    explicit TfrmOtherSchedule(rtl::TComponent* AOwner);
    ~TfrmOtherSchedule() override;

    ui::TPanel* pnlTop;
    ui::TImage* imgWarning;
    ui::TMemo* memMessage;
    ui::TGroupBox* grpDays;
    std::array<ui::TCheckBox*, 7> chkDays;   // SUN to SAT, Tags 1 to 7
    ui::TButton* btnEveryday;
    ui::TGroupBox* grpTime;
    ui::TListBox *lstHour, *lstMinute;
    ui::TButton *btnAddTime, *btnRemoveTime;
    ui::TGroupBox* grpSchedule;
    TQBComboBox* NSScboSchedule;
    ui::TButton *btnAddSchedule, *btnRemoveSchedule;
    ui::TLabel* lblSchedule;
    ui::TEdit* txtSchedule;
    ui::TButton *btnOK, *btnCancel, *btnReset;

    // the day code of each ticked box by its Tag, '' for the others
    std::array<std::string, 8> FDaySchedule;
    rtl::TStringList FTimeSchedule;
    std::string FSchedule;
    std::string FOtherSchedule;

    void DayClick(ui::TCheckBox* Box);
    void btnEverydayClick();
    void lstHourClick();
    void btnAddTimeClick();
    void btnRemoveTimeClick();
    void btnAddScheduleClick();
    void btnRemoveScheduleClick();
    void NSScboScheduleExit();
    void btnResetClick();
    void btnOKClick();
    // The schedule as built, with its administration times and type: the OK answer.
    std::string Result() const;

private:
    std::string Days() const;
    std::string Times() const;
    // the time the hour and minute lists name, HHMM; '' without an hour
    std::string SelectedTime() const;
    void Rebuild();
    void ShowSchedule(const std::string& Text);
    void SetTimeGroupEnabled(bool Value);
    void SetScheduleGroupEnabled(bool Value);
};

// The open builder; nullptr otherwise.
extern TfrmOtherSchedule* frmOtherSchedule;

// On OK ASchedule is the built schedule in capitals ^ its administration times ^ its type.
bool ShowOtherSchedule(std::string& ASchedule);

}  // namespace zelt
