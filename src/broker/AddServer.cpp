/*
 * Lays out a modal form with two labelled edits and two buttons through three small local helpers,
 * then hands back what was typed. AskNewServer runs the form and reads it through Address and
 * PortNumber after OK. The port is reduced to a usable number or 0, while the address is passed on
 * unchecked.
 */
#include "broker/AddServer.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmAddServer::TfrmAddServer(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmAddServer");
    SetCaption("Add Server");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetFormStyle(ui::fsStayOnTop);
    SetClientSize(300, 120);
    auto label = [this](const char* name, const char* caption, int top) {
        auto* l = rtl::Create<ui::TLabel>(this);
        l->SetName(name);
        l->SetParent(this);
        // Three pixels lower than the edit of the same row, to line up the text: row 12 puts the
        // label at 15.
        l->SetBounds(12, top + 3, 80, 16);
        l->SetCaption(caption);
        return l;
    };
    auto edit = [this](const char* name, const char* hint, int top) {
        auto* e = rtl::Create<ui::TEdit>(this);
        e->SetName(name);
        e->SetParent(this);
        e->SetBounds(96, top, 192, 21);
        e->SetHint(hint);
        e->SetShowHint(true);
        return e;
    };
    lblAddress = label("lblAddress", "Address:", 12);
    edtAddress = edit("edtAddress", "Enter Server Address, either as Server Name or IP Address", 12);
    lblAddress->SetFocusControl(edtAddress);
    lblPort = label("lblPort", "Port Number:", 44);
    edtPort = edit("edtPort", "Enter the Port Number to use for this server", 44);
    lblPort->SetFocusControl(edtPort);
    auto button = [this](const char* name, const char* caption, int left, ui::TModalResult result) {
        auto* b = rtl::Create<ui::TButton>(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(left, 84, 75, 25);
        // The modal result closes the window and becomes ShowModal's answer, so the buttons need
        // no click handlers.
        b->SetModalResult(result);
        return b;
    };
    btnOK = button("btnOK", "OK", 132, ui::mrOk);
    btnOK->SetDefault(true);
    btnCancel = button("btnCancel", "Cancel", 213, ui::mrCancel);
    btnCancel->SetCancel(true);
    SetActiveControl(edtAddress);
}

std::string TfrmAddServer::Address() const { return edtAddress->Text(); }

int TfrmAddServer::PortNumber() const {
    // Text that is no number becomes 0, as do -5 and 70000 through the range test; 65535 passes.
    int port = rtl::StrToIntDef(edtPort->Text(), 0);
    return port > 0 && port <= 65535 ? port : 0;  // anything else is no port
}

bool AskNewServer(std::string& Address, int& Port) {
    std::unique_ptr<TfrmAddServer> form = rtl::CreateUnique<TfrmAddServer>(nullptr);
    // Cancelling leaves Address and Port untouched. After OK the address may still be empty and
    // the port 0, so the caller has to check both.
    if (form->ShowModal() != ui::mrOk) return false;
    Address = form->Address();
    Port = form->PortNumber();
    return true;
}

}  // namespace zelt
