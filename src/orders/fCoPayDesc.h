// The legend of the treatment-factor columns in the sign dialogs: each column's code and its
// long name, with the patient's service connection and rated disabilities beside them.
#pragma once

#include <array>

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

    // Hints shown or not on every label.
    void LabelCaptionsOn(bool CaptionsOn);

private:
    void lblEnter(TQZ508StaticText* Label);
    void lblExit(TQZ508StaticText* Label);
};

}  // namespace zelt
