// The encounter dialog: a modal tabbed window whose pages edit one encounter record, which it
// writes back (and saves, when asked) when the user accepts.
#pragma once

#include <memory>
#include <string>

#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/fBase508Form.h"

namespace ui {
class TBevel;
class TPanel;
class TStatusBar;
class TTabControl;
}  // namespace ui

namespace zelt {

class TfrmVOKBase;
class TfrmVisitType;
class TfrmImmunizations;
class TfrmSkinTests;
class TfrmPatientEd;
class TfrmHealthFactors;
class TfrmExams;
class TfrmDiagnoses;
class TfrmProcedures;
class TfrmEncVitals;
class TfrmGAF;

// The tab names of the pages, by page number.
inline constexpr const char* CT_VisitNm = "Visit Type";
inline constexpr const char* CT_DiagNm = "Diagnoses";
inline constexpr const char* CT_ProcNm = "Procedures";
inline constexpr const char* CT_ImmNm = "Immunizations";
inline constexpr const char* CT_SkinNm = "Skin Tests";
inline constexpr const char* CT_PedNm = "Patient Ed";
inline constexpr const char* CT_HlthNm = "Health Factors";
inline constexpr const char* CT_XamNm = "Exams";
inline constexpr const char* CT_VitNm = "Vitals";
inline constexpr const char* CT_GAFNm = "GAF";
// The tab name of a page number ("" for 0, -1 and numbers that name no page).
std::string FormIDToFName(int FormID);

class TfrmEncounterFrame : public TfrmBase508Form {
public:
    explicit TfrmEncounterFrame(rtl::TComponent* AOwner);
    ~TfrmEncounterFrame() override;

    rtl::TStringList* Forms() const { return FormList.get(); }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool Abort() const { return FAbort; }
    void SetAbort(bool Value) { FAbort = Value; }
    bool SaveNeeded() const { return FSaveNeeded; }

    // Builds the form list for the location, the tabs, and the pages present.
    void CreateChildForms(int Location);
    void SynchVOKData();
    void SelectTab(const std::string& NewTabName);
    void SwitchToPage(TfrmVOKBase* NewForm);
    // The page at a tab position, nullptr for none.
    TfrmVOKBase* PageOfTab(int TabIndex) const;
    bool HasPage(const std::string& TabName) const { return FormList->IndexOf(TabName) >= 0; }
    TfrmVOKBase* CurrentPage() const { return FLastPage; }
    // Writes the pages into Target (the dialog's record, or a scratch copy).
    void UpdateEncounter(TVOKData& Target);
    void SendData();

    void TabControlChange(rtl::TObject* Sender);
    void TabControlChanging(rtl::TObject* Sender, bool& AllowChange);
    void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
    void FrameKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);

    ui::TBevel* Bevel1;
    ui::TTabControl* TabControl;
    ui::TPanel* pnlPage;
    ui::TStatusBar* StatusBar1;

    bool FAutoSave = false;
    bool FSaveNeeded = false;

private:
    void MoveTab(bool Forward);

    bool FCancel = false;
    bool FAbort = true;
    std::unique_ptr<rtl::TStringList> FormList;
    TfrmVOKBase* FLastPage = nullptr;
    bool FGiveMultiTabMessage = false;
};

// The open dialog and its working copies; valid only while the dialog is open (it is modal
// and one at a time).
extern TfrmEncounterFrame* frmEncounterFrame;
extern TVOKProviderList* uProviders;
extern TVOKProc* uVisitType;
extern TSCConditions uSCCond;
extern TfrmVisitType* frmVisitType;
extern TfrmImmunizations* frmImmunizations;
extern TfrmSkinTests* frmSkinTests;
extern TfrmPatientEd* frmPatientEd;
extern TfrmHealthFactors* frmHealthFactors;
extern TfrmExams* frmExams;
extern TfrmDiagnoses* frmDiagnoses;
extern TfrmProcedures* frmProcedures;
extern TfrmEncVitals* frmEncVitals;
extern TfrmGAF* frmGAF;

// Runs the dialog for VOKData (UpdateVOK of uVOK.h comes here): True when the user accepted and
// the caller must save; with SaveOnExit the record is saved here and the answer is False.
bool RunEncounterFrame(TVOKData& VOKData, bool SaveOnExit);

}  // namespace zelt
