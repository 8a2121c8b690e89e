// The "List Signed Notes by Author" dialog.
#pragma once

#include <cstdint>
#include <string>

#include "controls/QBCtrls.h"
#include "documents/uDNX.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// What SelectAuthor answers; Changed only after OK.
struct TAuthorContext {
    bool Changed = false;
    // Stays 0, with an empty name, unless Changed is true.
    int64_t Author = 0;
    std::string AuthorName{};
    bool Ascending = false;  // oldest first
};

// Holds the dialog's controls and its outcome; the F fields are written by the handlers and read
// once the modal run ends.
class TfrmNotesByAuthor : public TfrmBase508Form {
public:
    explicit TfrmNotesByAuthor(rtl::TComponent* AOwner);

    ui::TPanel* pnlBase;
    ui::TLabel* lblAuthor;
    TQBComboBox* cboAuthor;
    ui::TRadioGroup* radSort;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    bool FChanged = false;
    int64_t FAuthor = 0;
    std::string FAuthorName;
    bool FAscending = false;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// Overwrites every field of AuthorContext, even after Cancel, when Ascending carries the order of
// CurrentContext; test Changed before using the author.
void SelectAuthor(int FontSize, const TDNXContext& CurrentContext, TAuthorContext& AuthorContext);

}  // namespace zelt
