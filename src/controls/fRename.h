// The "Rename" dialog: a new name for an item.
#pragma once

#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmRename : public TfrmAutoSz {
public:
    explicit TfrmRename(rtl::TComponent* AOwner);

    ui::TLabel* lblRename;
    TCaptionEdit* txtName;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool OKPressed = false;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// Shows "Rename" with APrompt above AName (all selected); on OK AName becomes the edit's text
// as it stands, also when empty.
bool ExecuteRename(std::string& AName, const std::string& APrompt);

}  // namespace zelt
