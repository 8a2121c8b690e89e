// The "Attach to Interdisciplinary Note" dialog: which document an interdisciplinary entry joins.
#pragma once

#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBTreeView;

class TfrmNoteIDParents : public TfrmAutoSz {
public:
    explicit TfrmNoteIDParents(rtl::TComponent* AOwner);

    ui::TLabel* lblSelect;
    TQBListBox* lstIDParents;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    std::string FParentNode;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// The ID of the chosen parent document among ATree's documents (newest first), '' when cancelled;
// the host must agree that it may receive entries.
std::string SelectParentNodeFromList(TQBTreeView* ATree);

}  // namespace zelt
