// The diagnoses page: one primary diagnosis, the flag that adds a diagnosis to the problem list,
// and the re-coding of problem-list entries whose codes are not active or too vague.
#pragma once

#include "encounter/fVOKBaseMain.h"

namespace ui {
class TCheckBox;
}

namespace zelt {

class TfrmDiagnoses : public TfrmVOKBaseMain {
public:
    explicit TfrmDiagnoses(rtl::TComponent* AOwner);
    ~TfrmDiagnoses() override;

    void UpdateNewItemStr(std::string& X) override;
    void UpdateControls() override;
    void FormResize(rtl::TObject* Sender) override;
    void btnOKClick(rtl::TObject* Sender) override;
    void cmdDiagPrimaryClick(rtl::TObject* Sender);
    void ckbDiagProbClicked(rtl::TObject* Sender);
    // The page's handler of a code line's check.
    void CodeLineChecked(int Index);
    void RemoveClicked();
    void EnsurePrimaryDiag();
    // A code line: its check, its text up to the code column (ended with an ellipsis when too
    // long), and its code.
    void DrawCodeLine(int Index, ui::TRect Rect, ui::TOwnerDrawState State);
    bool isProblem(const TVOKDiag& Diag) const;
    bool isEncounterDx(const std::string& Problem) const;
    // Files the new codes of a problem-list entry at once; says so when the host refuses.
    void UpdateProblem(const std::string& AProblemIEN, const std::string& AICDCode, const std::string& ASCTCode);

    ui::TButton* cmdDiagPrimary;
    ui::TCheckBox* ckbDiagProb;

protected:
    void LookupOther(std::string& Code) override;

private:
    void Uncheck(int Index);
    void SetLine(int Index, const std::string& Line, bool Checked);
    void FinishCheck(int Index);
};

// The code in a diagnosis text: "SCT" (from 4 characters after it) or "ICD" (after "ICD-10-CM" or
// "ICD-9-CM") up to the first ")"; empty without the marker.
std::string ExtractCode(const std::string& Text, const std::string& CodeSystem);

}  // namespace zelt
