// The "Print Selected Items" list: several documents of a tab's tree picked for printing; the tab
// then prints each of them.
#pragma once

#include <functional>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBTreeView;
class TfrmPrintList;

// The page ID of the tab that opened the list.
extern int HLDPageID;

// A tab's printing of the items selected in the list.
using TRequestMultiplePrint = std::function<void(TfrmPrintList* AForm)>;
// The notes, consults and discharge-summary tabs give theirs when they are made (an empty
// function takes it away).
void SetRequestMultiplePrint(int PageID, TRequestMultiplePrint Handler);

class TfrmPrintList : public TfrmAutoSz {
public:
    explicit TfrmPrintList(rtl::TComponent* AOwner);

    ui::TLabel* lblListName;
    TQBListBox* lbIDParents;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    std::string FParentNode;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);

    // Lists ATree's documents for printing (PageID 6 notes, 7 consults, 8 discharge summaries);
    // answers the ID of the item that had the focus at OK, '' after Cancel.
    static std::string SelectParentFromList(TQBTreeView* ATree, int PageID);
};

}  // namespace zelt
