// The symbol table viewer.
#include "frame/fDbgServer.h"

#include "foundation/QBFn.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

// Shows the symbol table of the current connection in a read-only text box. DebugShowServer makes
// the form and runs it modally, while the content comes in through the form's create event and not
// from the caller. Escape closes the window.
TfrmDbgServer::TfrmDbgServer(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmDbgServer");
    SetCaption("Server Information");
    SetPosition(ui::poScreenCenter);
    SetKeyPreview(true);
    SetClientSize(480, 360);
    radSymbols = ui::Place<ui::TRadioButton>(this, this, "radSymbols", 8, 8, 150, 17);
    radSymbols->SetCaption("Current Symbol Table");
    radSymbols->SetChecked(true);
    radGlobal = ui::Place<ui::TRadioButton>(this, this, "radGlobal", 166, 8, 120, 17);
    radGlobal->SetCaption("Global Reference");
    txtGlobal = ui::Place<ui::TEdit>(this, this, "txtGlobal", 290, 6, 182, 21);
    txtGlobal->SetEnabled(false);
    lblSymbols = ui::Place<ui::TLabel>(this, this, "lblSymbols", 8, 34, 200, 16);
    lblSymbols->SetCaption("Current Symbol Table");
    memSymbols = ui::Place<ui::TRichEdit>(this, this, "memSymbols", 8, 52, 464, 300);
    memSymbols->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    memSymbols->SetReadOnly(true);
    memSymbols->SetPlainText(true);
    memSymbols->SetScrollBars(ui::ssBoth);
    lblSymbols->SetFocusControl(memSymbols);
    OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_ESCAPE) {
            Key = 0;
            Close();
        }
    };
    // Connected last, when the text box that FormCreate writes to already exists.
    OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
}

// The table is written straight into the lines of the text box, with no copy kept in the form.
void TfrmDbgServer::FormCreate(rtl::TObject*) { ListSymbolTable(memSymbols->Lines()); }

// The form lives only for this call, so nothing carries over from one opening to the next.
void DebugShowServer() {
    auto form = rtl::CreateUnique<TfrmDbgServer>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->ShowModal();
}

}  // namespace zelt
