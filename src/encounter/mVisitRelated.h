// The visit-related conditions: a Yes and a No box for the service-connected condition and each
// exposure the host asks about, with the rules that tie them together.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "encounter/rVOK.h"
#include "platform/ui/Forms.h"

namespace ui {
class TCheckBox;
class TGroupBox;
class TLabel;
class TScrollBox;
}  // namespace ui

namespace zelt {

class TVOKData;
class TQZ508StaticText;

// A disabled box's stand-in for screen readers, which pass over disabled boxes.
struct tQZ508Captions {
    ui::TCheckBox* CheckBox = nullptr;
    std::string OrigCaption;
    int OrigWidth = 0;
    TQZ508StaticText* QZ508Label = nullptr;
};

class TfraVisitRelated : public ui::TFrame {
public:
    explicit TfraVisitRelated(rtl::TComponent* AOwner);
    ~TfraVisitRelated() override;

    void InitAllow(const TSCConditions& SCCond);
    void InitRelated(const TVOKData& VOKData);
    void InitRelated(int ASC, int AAO, int AIR, int AEC, int AMST, int AHNC, int ACV, int ASHD, int ACL);
    void GetRelated(TVOKData& VOKData) const;
    void GetRelated(int& ASC, int& AAO, int& AIR, int& AEC, int& AMST, int& AHNC, int& ACV, int& ASHD,
                    int& ACL) const;
    void chkClick(rtl::TObject* Sender);
    const std::vector<tQZ508Captions>& QZ508Captions() const { return FQZ508Captions; }

    ui::TScrollBox* sbxVisitRelated;
    ui::TGroupBox* gbVisitRelatedTo;
    ui::TLabel* lblYes;
    ui::TLabel* lblNo;
    ui::TCheckBox *chkSCYes, *chkSCNo, *chkAOYes, *chkAONo, *chkIRYes, *chkIRNo, *chkECYes, *chkECNo,
        *chkMSTYes, *chkMSTNo, *chkHNCYes, *chkHNCNo, *chkCVYes, *chkCVNo, *chkSHDYes, *chkSHDNo,
        *chkCLYes, *chkCLNo;

private:
    int GetCheckState(ui::TCheckBox* Yes, ui::TCheckBox* No) const;
    void SetCheckState(ui::TCheckBox* Yes, ui::TCheckBox* No, int State);
    void SetCheckEnable(ui::TCheckBox* Yes, ui::TCheckBox* No, bool Allow);
    void HandleQZ508Caption();

    TSCConditions FSCCond;
    std::vector<tQZ508Captions> FQZ508Captions;
    bool FInClick = false;
};

}  // namespace zelt
