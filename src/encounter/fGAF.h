// The GAF page of mental-health clinics: the patient's recent scores for reference, and one new
// score with the date and the person who determined it, which the dialog saves on its own call.
#pragma once

#include <cstdint>

#include "encounter/fVOKBaseGrid.h"

namespace ui {
class TEdit;
class TLabel;
class TPanel;
class TUpDown;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBDateBox;

class TfrmGAF : public TfrmVOKBaseGrid {
public:
    explicit TfrmGAF(rtl::TComponent* AOwner);
    ~TfrmGAF() override;

    void DisplayPage() override;
    void AllowTabChange(bool& AllowChange) override;
    // The page's font, and the entry rows laid out for it: each label as wide as its caption,
    // each box after its label and as tall as the font needs, the panel as tall as its rows.
    void SetFontSize(int NewFontSize) override;
    // The score to save; all three 0 when there is none or it is not a valid score.
    void GetGAFScore(int& Score, double& Date, int64_t& Staff);
    // Corrects the date and the person where it can; true when an entered score is still not
    // ready (after saying so, with ShowMessage).
    bool BADData(bool ShowMessage);
    void edtScoreChange(rtl::TObject* Sender);
    void btnURLClick(rtl::TObject* Sender);
    void LoadScores();

    ui::TLabel* lblScores;
    ui::TPanel* pnlEntry;
    ui::TLabel* lblEntry;
    ui::TLabel* lblScore;
    ui::TEdit* edtScore;
    ui::TUpDown* udScore;
    ui::TLabel* lblDate;
    TQBDateBox* dteGAF;
    ui::TLabel* lblDeterminedBy;
    TQBComboBox* cboGAFProvider;
    ui::TButton* btnURL;

private:
    bool FDataLoaded = false;
    bool FChangingScore = false;
};

// A score from 1 to 100 on a date, by a person, and not after the patient's death.
bool ValidGAFData(int Score, int64_t Staff, double Date);

}  // namespace zelt
