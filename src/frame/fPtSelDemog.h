// The demographics beside the patient list: name, identifier, birth date, sex, veteran and
// service connection, location and room-bed of the highlighted patient, and the same as text
// lines in a memo for screen-reader users.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TMemo;
class TPanel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TfrmPtSelDemog : public TfrmBase508Form {
public:
    explicit TfrmPtSelDemog(rtl::TComponent* AOwner);

    ui::TPanel* orapnlMain;
    ui::TStaticText* lblPtName;
    ui::TStaticText* lblSSN;
    ui::TStaticText* lblPtSSN;
    ui::TStaticText* lblDOB;
    ui::TStaticText* lblPtDOB;
    ui::TStaticText* lblPtSex;
    ui::TStaticText* lblPtVet;
    ui::TStaticText* lblPtSC;
    ui::TStaticText* lblLocation;
    ui::TStaticText* lblPtLocation;
    ui::TStaticText* lblRoomBed;
    ui::TStaticText* lblPtRoomBed;
    ui::TStaticText* lblCombatVet;
    ui::TMemo* Memo;

    // Shows the patient; the host is asked only when the DFN differs from the one shown.
    void ShowDemog(const std::string& DFN);
    void ClearIDInfo();
    void ToggleMemo();
    const std::string& LastDFN() const { return FLastDFN; }

private:
    void LayoutValues();

    std::string FLastDFN;
};

}  // namespace zelt
