// The "Identify Additional Signers" dialog: who must also sign a document, and, when allowed, its
// new expected cosigner. It only collects the choice; the caller sends it to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

inline constexpr int SG_ADDITIONAL = 1;
inline constexpr int SG_COSIGNER = 2;
inline constexpr int SG_BOTH = 3;

struct TSignerList {
    bool Changed = false;
    // Added signers as their person lines, removed ones as "IEN^name^REMOVE".
    std::unique_ptr<rtl::TStringList> Signers;
    int64_t Cosigner = 0;
};

class TfrmAddlSigners : public TfrmBase508Form {
public:
    explicit TfrmAddlSigners(rtl::TComponent* AOwner);
    ~TfrmAddlSigners() override;

    ui::TPanel *pnlTop, *pnlAdditional, *pnlButtons;
    ui::TLabel* lblAuthor;
    ui::TEdit* txtAuthor;
    ui::TLabel* lblCosigner;
    TQBComboBox* cboCosigner;
    ui::TLabel* SrcLabel;
    TQBComboBox* cboSrcList;
    ui::TButton *btnAddSigners, *btnRemoveSigners, *btnRemoveAllSigners;
    ui::TLabel* DstLabel;
    TQBListBox* DstList;
    ui::TButton *cmdOK, *cmdCancel;

    void btnAddSignersClick();
    void btnRemoveSignersClick();
    void btnRemoveAllSignersClick();
    void cboSrcListChange();
    void DstListChange();
    void cboCosignerChange();
    void cmdOKClick();
    bool CosignerOK();

    std::unique_ptr<rtl::TStringList> FSigners, FExclusions;
    int64_t FCosigner = 0;
    int FSigAction = 0, FTabID = 0, FNoteIEN = 0;
    double FRefDate = 0;
    std::string FToday;
    bool FChanged = false;

private:
    // The person chosen: false when the user cancels the inactive-account question.
    bool ActiveOrAccepted(int64_t Person);
    void UpdateButtons();
};

// Shows the dialog for NoteIEN (reference date ARefDate); Exclusions (author, expected cosigner,
// current signers, as the host lists them) is copied at once.
void SelectAdditionalSigners(int FontSize, int NoteIEN, int SigAction, const rtl::TStrings& Exclusions,
                             TSignerList& SignerList, int TabID, double ARefDate);

}  // namespace zelt
