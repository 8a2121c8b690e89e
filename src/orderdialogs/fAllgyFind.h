// "Causative Agent Lookup": searches the host's reactant files for an agent, shows the matches
// under the files' headings, and offers a bulletin to the allergy coordinator when nothing fits.
#pragma once

#include <deque>
#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TImageList;
class TLabel;
class TStaticText;
class TStatusBar;
class TTreeNode;
}  // namespace ui

namespace zelt {

class TCaptionTreeView;
class TQZ508ComponentAccessibility;

class TfrmAllgyFind : public TfrmBase508Form {
public:
    explicit TfrmAllgyFind(rtl::TComponent* AOwner);

    ui::TLabel* lblSearch;
    ui::TEdit* txtSearch;
    ui::TLabel* lblDetail;
    ui::TLabel* lblSearchCaption;
    ui::TButton* cmdSearch;
    ui::TLabel* lblSelect;
    TCaptionTreeView* tvAgent;
    ui::TCheckBox* ckNoKnownAllergies;
    ui::TStaticText* NoAllergylbl508;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    ui::TStatusBar* stsFound;
    ui::TImageList* imTree;

    std::string FAllergy;
    bool FExpanded = false;
    // What a screen reader hears for the tree in place of its caption while it shows no matches;
    // empty: the caption.
    std::string FTreeSpokenText;
    TQZ508ComponentAccessibility* QZ508CompTree;

    void cmdSearchClick(rtl::TObject* Sender);
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
    void txtSearchChange(rtl::TObject* Sender);
    void ckNoKnownAllergiesClick(rtl::TObject* Sender);

    // Builds the tree from a search reply: the root, the reply's headings with their matches and
    // the free-text entry for the search text; the headings get their counts and state images.
    void FillTree(const rtl::TStrings& Reply, const std::string& SearchText);
    // The whole search line a node stands for.
    static const std::string& NodeLine(const ui::TTreeNode* Node);

private:
    std::deque<std::string> FNodeLines;   // the nodes' lines, at stable addresses
    void SetStatus(const std::string& Text);
    bool TreeHoldsAgents() const;
    void AskNotFound();
};

// The number of group headings in the last search reply.
int AllergySearchFileCount();

// Shows the lookup; Allergy becomes its result: empty, "-1^No Known Allergy^" or an agent line.
void AllergyLookup(std::string& Allergy, bool NKAEnabled);

// The not-found question's sixteen lines, joined by CR LF.
std::string AgentNotFoundText();

}  // namespace zelt
