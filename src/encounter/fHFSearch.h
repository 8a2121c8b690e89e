// The lookup of health factors outside the location's encounter form, shown both as a list and
// under their categories in a tree that follow each other.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TLabel;
class TSplitter;
class TTreeNode;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBTreeView;
class TQZ508ImageListLabeler;

// The category pictures of the tree.
inline constexpr int HF_CLOSED_IMAGE = 2;
inline constexpr int HF_OPEN_IMAGE = 3;

class TfrmHFSearch : public TfrmAutoSz {
public:
    explicit TfrmHFSearch(rtl::TComponent* AOwner);
    ~TfrmHFSearch() override;

    void cbxSearchChange(rtl::TObject* Sender);
    void tvSearchChange(rtl::TObject* Sender, ui::TTreeNode* Node);
    void btnOKClick(rtl::TObject* Sender);
    // The picture a node shows now.
    static void SetNodeImage(ui::TTreeNode* Node);

    ui::TLabel* lblCat;
    TQBComboBox* cbxSearch;
    ui::TSplitter* Splitter1;
    TQBTreeView* tvSearch;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    TQZ508ImageListLabeler* imgLblHF;
    std::string FCode;

private:
    void UpdateCategory();
    bool FChanging = false;
};

// Code gets IEN ^ name of the chosen factor, empty when cancelled.
void HFLookup(std::string& Code);

}  // namespace zelt
