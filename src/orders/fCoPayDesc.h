// The legend of the treatment-factor columns in the sign dialogs: each column's code and its
// long name, with the patient's service connection and rated disabilities beside them.
#pragma once

#include <array>
#include <string>

#include "orders/uSignItems.h"
#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TMemo;
class TPanel;
class TScrollBox;
}  // namespace ui

namespace zelt {

class TQZ508StaticText;

// The factor hint window of the legend: whether one is up, and the window itself.
extern bool FOSTFHintWndActive;
extern ui::TForm* FOSTFhintWindow;

class TfraCoPayDesc : public ui::TFrame {
public:
    explicit TfraCoPayDesc(rtl::TComponent* AOwner);

    ui::TPanel* pnlRight;
    TQZ508StaticText* lblCaption;
    ui::TScrollBox* scbMain;
    ui::TPanel* pnlMain;
    // By factor index (SC, AO, IR, SWAC, MST, HNC, CV, SHD, CL).
    std::array<ui::TPanel*, FlagCount> pnlFactor{};
    std::array<TQZ508StaticText*, FlagCount> lblShort{};
    std::array<TQZ508StaticText*, FlagCount> lblLong{};
    ui::TPanel* pnlSCandRD;
    ui::TLabel* lblSCDisplay;
    ui::TMemo* memSCDisplay;

    ~TfraCoPayDesc() override;

    // Hints shown or not on every label.
    void LabelCaptionsOn(bool CaptionsOn);
    // The text in a hint window at the label's place on the screen, in place of the one shown
    // before; the labels' own hints are off while it is up.
    void ShowTreatmentFactorHints(const std::string& HintText, ui::TControl* Comp);

private:
    void lblEnter(TQZ508StaticText* Label);
    void lblExit(TQZ508StaticText* Label);
};

}  // namespace zelt
