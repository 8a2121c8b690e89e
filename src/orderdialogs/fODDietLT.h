// "Late Tray?": after a diet order that starts inside a meal's cut-off window today, the offer of a
// late tray for that meal at one of its late-tray times still to come, and the late-tray order.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TRadioButton;
class TStaticText;
}  // namespace ui

namespace zelt {

class TResponses;

struct TLateTrayFields {
    char LateMeal = '\0';   // B, N or E; none: no late tray
    std::string LateTime;   // may be empty for an outpatient
    bool IsBagged = false;
};

class TfrmODDietLT : public TfrmAutoSz {
public:
    explicit TfrmODDietLT(rtl::TComponent* AOwner);

    void cmdYesClick();
    void cmdNoClick();

    ui::TStaticText* lblMealCutoff;
    ui::TStaticText* Label2;
    ui::TGroupBox* GroupBox1;
    ui::TRadioButton* radLT1;
    ui::TRadioButton* radLT2;
    ui::TRadioButton* radLT3;
    ui::TButton* cmdYes;
    ui::TButton* cmdNo;
    ui::TCheckBox* chkBagged;

    bool FOutpatient = false;
    bool YesPressed = false;
};

// A clock text ("8:00A", "12:30P") as a time fraction (0.08, 0.123); 0 without a colon.
double AMPMToWQTime(const std::string& x);
// The pieces of TimeList later than ATime, joined by "^", and how many.
void SetAvailTimes(int& ACount, std::string& TimeList, double ATime);
void CheckLateTray(const std::string& StartTime, TLateTrayFields& LateTrayFields, bool IsOutpatient, char AMeal);
// Fills the fields from a diet order's responses; no late meal unless the user took one.
void LateTrayCheck(const TResponses* SomeResponses, int EventId, bool IsOutpatient, TLateTrayFields& LateTrayFields);
// Places the late-tray order among the pending changes and tells the chart's pages of it.
void LateTrayOrder(const TLateTrayFields& LateTrayFields, bool IsInpatient);

}  // namespace zelt
