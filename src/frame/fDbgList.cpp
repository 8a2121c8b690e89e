// The list data viewer.
#include "frame/fDbgList.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// Shows the strings behind a list box in a read-only memo, one item to a line and without
// wrapping. DebugListItems makes the form, copies the items in and shows it modally, so the text
// is a snapshot taken at opening.
TfrmDbgList::TfrmDbgList(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmDbgList");
    SetCaption("Show ListBox Data");
    SetPosition(ui::poScreenCenter);
    SetKeyPreview(true);
    SetClientSize(520, 300);
    memData = rtl::Create<ui::TMemo>(this);
    memData->SetName("memData");
    memData->SetParent(this);
    memData->SetAlign(ui::alClient);
    memData->SetReadOnly(true);
    memData->SetScrollBars(ui::ssBoth);
    memData->SetWordWrap(false);
    OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_ESCAPE) {
            Key = 0;
            Close();
        }
    };
}

void DebugListItems(ui::TListBox* AListBox) {
    if (!AListBox) return;
    auto form = rtl::CreateUnique<TfrmDbgList>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    // a server-aware list shows its full item strings, not the pieces it displays
    if (auto* qbList = dynamic_cast<TQBListBox*>(AListBox))
        form->memData->Lines()->Assign(qbList->Items());
    else
        form->memData->Lines()->Assign(AListBox->Items());
    form->ShowModal();
}

}  // namespace zelt
