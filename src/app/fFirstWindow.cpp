#include "app/fFirstWindow.h"

namespace zelt {

using namespace ui;

TfrmFirstWindow::TfrmFirstWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmFirstWindow");
    SetCaption(Application->Title());
    SetClientSize(640, 461);
    SetPosition(poScreenCenter);

    mnuMain = rtl::Create<TMainMenu>(this);
    mnuFile = rtl::Create<TMenuItem>(this);
    mnuFile->SetCaption("&File");
    mnuFileExit = rtl::Create<TMenuItem>(this);
    mnuFileExit->SetName("mnuFileExit");
    mnuFileExit->SetCaption("E&xit");
    mnuFileExit->OnClick = [this](TObject*) { Close(); };
    mnuFile->Add(mnuFileExit);
    mnuMain->Items()->Add(mnuFile);
    SetMenu(mnuMain);

    stsArea = rtl::Create<TStatusBar>(this);
    stsArea->SetName("stsArea");
    stsArea->SetParent(this);
    stsArea->Panels()->Add()->SetWidth(400);
    stsArea->Panels()->Add();

    pnlClient = rtl::Create<TPanel>(this);
    pnlClient->SetName("pnlClient");
    pnlClient->SetParent(this);
    pnlClient->SetAlign(alClient);
    pnlClient->SetBevelOuter(bvNone);
    pnlClient->SetColor(clWindow);

    lblTitle = rtl::Create<TLabel>(this);
    lblTitle->SetName("lblTitle");
    lblTitle->SetParent(pnlClient);
    lblTitle->SetAlign(alClient);
    lblTitle->SetAutoSize(false);
    lblTitle->SetAlignment(taCenter);
    lblTitle->SetLayout(tlCenter);
    lblTitle->Font()->SetSize(14);
    lblTitle->SetCaption(Application->Title());

    // Status texts sent to the main window go to the first panel, drawn before the send returns.
    SetMessageHandler(UM_STATUSTEXT, [this](TMessage& Message) {
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        stsArea->Panels()->Items(0)->SetText(text ? text : "");
        stsArea->Repaint();
    });
}

}  // namespace zelt
