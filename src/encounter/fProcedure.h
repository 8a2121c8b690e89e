// The procedures page: each procedure's quantity, provider and CPT modifiers, shared over the
// selected rows, and the check that every new procedure has a provider.
#pragma once

#include "encounter/fVOKBaseMain.h"

namespace ui {
class TEdit;
class TUpDown;
}  // namespace ui

namespace zelt {

class TfrmProcedures : public TfrmVOKBaseMain {
public:
    explicit TfrmProcedures(rtl::TComponent* AOwner);
    ~TfrmProcedures() override;

    // The base's, and every procedure of the record counts as read from the host.
    void InitTab(const TVOKListSectionsProc& AListProc, const TVOKCopyProc& ACopyProc);
    bool OK2SaveProcedures();
    void UpdateNewItemStr(std::string& X) override;
    void UpdateControls() override;
    void FormResize(rtl::TObject* Sender) override;
    void txtProcQtyChange(rtl::TObject* Sender);
    void cboProviderChange(rtl::TObject* Sender);
    void CodeLineChecked(int Index);
    void ShowModifiers();
    void lbModsClickCheck(int Index);
    bool ModsReadOnly() const { return FModsReadOnly; }
    // The page's Tab walk: the modifiers sit between the codes and "Other"; false leaves the key
    // to the dialog.
    bool ProcTabKey(bool Backward);

    ui::TLabel* lblProcQty;
    ui::TEdit* txtProcQty;
    ui::TUpDown* spnProcQty;
    ui::TLabel* lblProvider;
    TQBComboBox* cboProvider;
    ui::TSplitter* splRight;
    ui::TPanel* pnlMods;
    ui::TLabel* lblMod;
    TQBListBox* lbMods;

protected:
    void LookupOther(std::string& Code) override;

private:
    void CheckModifiers();

    bool FCheckingMods = false;
    bool FCheckingCode = false;
    bool FProviderChanging = false;
    bool FModsReadOnly = false;
    std::string FModsROChecked;
    std::string FLastCPTCodes;
};

}  // namespace zelt
