// The encounter dialog's first page: the visit type with its modifiers, the providers of the
// encounter with the primary one, the visit-related conditions and the patient's service
// connection.
#pragma once

#include <string>

#include "encounter/fVOKBase.h"

namespace ui {
class TLabel;
class TMemo;
class TPanel;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;
class TfraVisitRelated;
class TVOKData;

class TfrmVisitType : public TfrmVOKBase {
public:
    explicit TfrmVisitType(rtl::TComponent* AOwner);
    ~TfrmVisitType() override;

    void lstVTypeSectionClick(rtl::TObject* Sender);
    void lbxVisitsClickCheck(rtl::TObject* Sender, int Index);
    void lbxVisitsClick(rtl::TObject* Sender);
    void lbModsClickCheck(rtl::TObject* Sender, int Index);
    void MatchVType();
    // The modifiers of the focused visit line, checked as the working visit type has them.
    void ShowModifiers();
    void RefreshProviders();
    void UpdateProviderButtons();
    void btnAddClick(rtl::TObject* Sender);
    void btnDeleteClick(rtl::TObject* Sender);
    void btnPrimaryClick(rtl::TObject* Sender);
    void FormResize(rtl::TObject* Sender);
    // The height the middle band took beyond its usual 205 pixels to show every condition row.
    int MiddleGrowth() const { return FMiddleGrowth; }

    ui::TPanel* pnlTop;
    ui::TLabel* lblVTypeSection;
    TQBListBox* lstVTypeSection;
    ui::TLabel* lblVType;
    TQBListBox* lbxVisits;
    ui::TLabel* lblMod;
    TQBListBox* lbMods;
    ui::TPanel* pnlMiddle;
    ui::TLabel* lblSCDisplay;
    ui::TMemo* memSCDisplay;
    TfraVisitRelated* fraVisitRelated;
    ui::TPanel* pnlBottom;
    ui::TLabel* lblProvider;
    TQBComboBox* cboPtProvider;
    ui::TButton* btnAdd;
    ui::TButton* btnDelete;
    ui::TButton* btnPrimary;
    ui::TLabel* lblCurrentProv;
    TQBListBox* lbProviders;

private:
    void CheckModifiers();

    bool FChecking = false;
    bool FCheckingMods = false;
    std::string FLastCPTCodes;
    bool FSplitterMove = false;
    int FMiddleGrowth = 0;
};

// The provider combo's people: anybody for a historical visit, else users with an active person
// class on the record's person-class date.
void ListEncounterProviders(TQBComboBox* Combo, const TVOKData* VOKData, const std::string& StartFrom, int Direction);

}  // namespace zelt
