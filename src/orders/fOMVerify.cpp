/*
 * Lays out the window that shows an order's text and records which button ended it. The three
 * buttons get their handlers from one lambda and all close with mrOk, so a caller has to read
 * QuickLevel, not the modal result; it stays 9 when the window is closed another way.
 */
#include "orders/fOMVerify.h"

#include "accessibility/QZProcesses.h"
#include "foundation/QBFn.h"
#include "orders/uOrderChecks.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

TfrmOMVerify::TfrmOMVerify(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOMVerify");
    SetCaption("New Order");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(420, 200);
    memOrder = ui::Place<ui::TRichEdit>(this, this, "memOrder", 8, 8, 404, 148);
    memOrder->SetReadOnly(true);
    memOrder->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    // Asked once and captured by OnShow, so the tab stop and the first focus follow the same
    // answer.
    const bool reader = ScreenReaderActive();
    // the text is read by a screen reader only; the buttons take the keys otherwise
    memOrder->SetTabStop(reader);
    SetAccessibleCaption(memOrder, [this] { return memOrder->Text(); });
    cmdAccept = ui::Place<ui::TButton>(this, this, "cmdAccept", 178, 166, 75, 25);
    cmdAccept->SetCaption("Accept");
    cmdAccept->SetDefault(true);
    cmdEdit = ui::Place<ui::TButton>(this, this, "cmdEdit", 258, 166, 75, 25);
    cmdEdit->SetCaption("Edit");
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 338, 166, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    for (ui::TButton* b : {cmdAccept, cmdEdit, cmdCancel}) b->SetAnchors(ui::akRight | ui::akBottom);
    // Level is captured by value, since choose has long returned when a button is clicked.
    auto choose = [this](int Level) {
        return [this, Level](rtl::TObject*) {
            QuickLevel = Level;
            SetModalResult(ui::mrOk);
        };
    };
    cmdAccept->OnClick = choose(1);
    cmdEdit->OnClick = choose(0);
    cmdCancel->OnClick = choose(9);
    memOrder->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        if (Key == ui::VK_TAB) {
            SelectNext(memOrder, !(Shift & ui::ssShift), true);
            // Tab and Escape both move the focus here, so Escape goes back a control instead of
            // pressing Cancel; zeroing Key marks the keystroke as used.
            Key = 0;
        } else if (Key == ui::VK_ESCAPE) {
            SelectNext(memOrder, false, true);
            Key = 0;
        }
    };
    OnShow = [this, reader](rtl::TObject*) {
        if (reader) memOrder->SetFocus();
    };
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) { SaveUserBounds(this); };
}

}  // namespace zelt
