// The code lookup: the user types a term, the host's clinical lexicon answers with matching terms
// as a tree (a term with more specific terms under it is fetched when it is opened), and the
// chosen term comes back as one item string.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
class TStaticText;
class TTreeNode;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TLexTreeNode;
class TTreeGridFrame;

class TfrmVOKLex : public TfrmBase508Form {
public:
    explicit TfrmVOKLex(rtl::TComponent* AOwner);
    ~TfrmVOKLex() override;

    void SetApp(int LexApp);
    void SetDate(double ADate) { FDate = ADate; }
    void SetICDVersion(const std::string& ADate = {});
    void SetMessage(const std::string& Message) { FMessage = Message; }
    void SetExtend(bool Extend) { FExtend = Extend; }
    // Runs the search of the text typed.
    void processSearch();
    void cmdSearchClick(rtl::TObject* Sender);
    void cmdExtendedSearchClick(rtl::TObject* Sender);
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
    void txtSearchChange(rtl::TObject* Sender);
    // Expands a "+" node by a search of its code; the node's children become the reply's terms.
    void ExpandNode(ui::TTreeNode* Node);
    void SelectionChanged();
    // The client width for a widest term of W pixels, centred on the main window.
    void CenterForm(int W);

    const std::string& Code() const { return FCode; }
    const std::string& ICDVersion() const { return FICDVersion; }
    bool I10Active() const { return FI10Active; }
    bool Extend() const { return FExtend; }

    ui::TPanel* pnlSearch;
    ui::TLabel* lblSearch;
    TCaptionEdit* txtSearch;
    ui::TButton* cmdSearch;
    ui::TPanel* pnlList;
    ui::TLabel* lblSelect;
    TTreeGridFrame* tgfLex;
    ui::TPanel* pnlButtons;
    ui::TButton* cmdExtendedSearch;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    ui::TStaticText* lblStatus;

private:
    void FormShow();
    // Builds nodes from lexicon lines under Parent (the top level for nullptr).
    void AddNodes(const rtl::TStrings* Lines, ui::TTreeNode* Parent);
    void ClearResults();
    void SetDefault(ui::TButton* Button);
    void Widen();

    int FLexApp = 0;
    bool FSuppressCodes = false;
    std::string FCode;
    double FDate = 0;
    std::string FICDVersion;
    bool FI10Active = false;
    bool FExtend = false;
    std::string FMessage;
    bool FSingleCodeSys = true;
    std::string FCodeSys;
    std::string FBaseLabel;
};

// The narrative's code (the second word after "(SCT", "(SNOMED" or "(ICD") ^ the narrative
// before the marker.
std::string ParseNarrCode(const std::string& ANarrative);

// Asks for a term of the application (LX_ICD, LX_CPT, LX_SCT or the clinical lexicon); Code gets
// the chosen term's item string, empty when the user cancelled.
void LexiconLookup(std::string& Code, int ALexApp, double ADate = 0, bool AExtend = false,
                   const std::string& AInputString = {}, const std::string& AMessage = {},
                   bool ADefaultToInput = false);

// A lexicon search whose text matches more records than a list can show: the "Refine Search" box
// is shown and the answer is true.
bool LexiconSearchTooBroad(const std::string& Text);

}  // namespace zelt
