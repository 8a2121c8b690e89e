// "Problem List  Lexicon Search": a problem's term looked up in the problem-list subset of the
// lexicon, on request in the whole clinical-findings hierarchy, or entered as free text. The chosen
// problem is left in PLProblem, and the problems page is told of it.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TTreeGridFrame;

class TfrmPLLex : public TfrmBase508Form {
public:
    explicit TfrmPLLex(rtl::TComponent* AOwner);

    void processSearch(bool Extend);
    void bbSearchClick();
    void bbExtendSearchClick();
    void bbOKClick();
    void bbFreetextClick();
    void bbCanClick();
    void ebLexChange();
    void SelectionChanged();
    // Offers the free-text entry of the search text; true when the user accepts it.
    bool SaveFreetext();

    ui::TPanel* pnlSearch;
    ui::TLabel* lblSearch;
    TCaptionEdit* ebLex;
    ui::TButton* bbSearch;
    ui::TPanel* pnlList;
    ui::TLabel* lblSelect;
    TTreeGridFrame* tgfLex;
    ui::TPanel* pnlButtons;
    ui::TButton *bbExtendSearch, *bbFreetext, *bbOK, *bbCan;
    ui::TStaticText* lblStatus;

    bool FExtendOffered = false, FICDLookup = false, FSuppressCodes = false, FI10Active = false;
    std::string FICDVersion, FProblemNOS, FContinueNOS;

private:
    void FormShow();
    void SetICDVersion();
    void SetDefault(ui::TButton* Button);
    void ClearResults();
    void CenterForm(int Width);
    void SetClientWidthForTerms();
    // PLProblem takes the problem, the page is told, the dialog closes.
    void Deliver(const std::string& Problem);
    std::string FreetextProblem() const;
};

// The last search was the extended one.
extern bool TriedExtend;

}  // namespace zelt
