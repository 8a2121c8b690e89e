// The symbol table viewer.
#include "frame/fDbgServer.h"

#include "foundation/QBFn.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

TfrmDbgServer::TfrmDbgServer(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmDbgServer");
    SetCaption("Server Information");
    SetPosition(ui::poScreenCenter);
    SetKeyPreview(true);
    SetClientSize(480, 360);
    radSymbols = rtl::Create<ui::TRadioButton>(this);
    radSymbols->SetName("radSymbols");
    radSymbols->SetParent(this);
    radSymbols->SetBounds(8, 8, 150, 17);
    radSymbols->SetCaption("Current Symbol Table");
    radSymbols->SetChecked(true);
    radGlobal = rtl::Create<ui::TRadioButton>(this);
    radGlobal->SetName("radGlobal");
    radGlobal->SetParent(this);
    radGlobal->SetBounds(166, 8, 120, 17);
    radGlobal->SetCaption("Global Reference");
    txtGlobal = rtl::Create<ui::TEdit>(this);
    txtGlobal->SetName("txtGlobal");
    txtGlobal->SetParent(this);
    txtGlobal->SetBounds(290, 6, 182, 21);
    txtGlobal->SetEnabled(false);
    lblSymbols = rtl::Create<ui::TLabel>(this);
    lblSymbols->SetName("lblSymbols");
    lblSymbols->SetParent(this);
    lblSymbols->SetBounds(8, 34, 200, 16);
    lblSymbols->SetCaption("Current Symbol Table");
    memSymbols = rtl::Create<ui::TRichEdit>(this);
    memSymbols->SetName("memSymbols");
    memSymbols->SetParent(this);
    memSymbols->SetBounds(8, 52, 464, 300);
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
    OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
}

void TfrmDbgServer::FormCreate(rtl::TObject*) { ListSymbolTable(memSymbols->Lines()); }

void DebugShowServer() {
    auto form = rtl::CreateUnique<TfrmDbgServer>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->ShowModal();
}

}  // namespace zelt
