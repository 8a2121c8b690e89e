/*
 * Builds the main window in the constructor and does the connecting in DoCreate, so the controls
 * and the status text handler exist before the host is contacted. DoCreate puts a temporary
 * wrapper around the call layer's message box to remember the last text shown, then restores the
 * earlier screen. The outcome is kept in FSignedOn, and the caption changes once sign-on succeeds.
 */
#include "app/fFirstWindow.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

using namespace ui;

std::string InUseCaption(const std::string& UserName, const std::string& ServerName) {
    return std::string(TX_IN_USE) + MixedCase(UserName) + "  (" + ServerName + ")";
}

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
    // This panel has index 0, the one the status text handler below writes to; adding another
    // before it would redirect the texts.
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
        // LParam carries the address of a zero-terminated text, which must stay valid until the
        // handler returns. A null address clears the panel.
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        stsArea->Panels()->Items(0)->SetText(text ? text : "");
        stsArea->Repaint();
    });
}

void TfrmFirstWindow::DoCreate() {
    TForm::DoCreate();
    EnsureBroker();
    // The call layer shows its own error first; the broker's text then says what became of the
    // sign-on, unless it says the same again.
    struct TWatchBoxes {
        // Holds the latest text, since each box overwrites the one before.
        std::string Shown;
        TCallLayerScreen Previous;
        // The call layer's screen is swapped for an empty one to get hold of the current one. The
        // body then installs a copy of it with InfoBox replaced, so its other members carry on as
        // before.
        TWatchBoxes() : Previous(SetCallLayerScreen({})) {
            TCallLayerScreen screen = Previous;
            screen.InfoBox = [this](const std::string& Text, const std::string& Caption, unsigned Flags) {
                Shown = Text;
                if (Previous.InfoBox) return Previous.InfoBox(Text, Caption, Flags);
                return Application->MessageBox(Text, Caption, Flags | MB_TOPMOST);
            };
            SetCallLayerScreen(std::move(screen));
        }
        ~TWatchBoxes() { SetCallLayerScreen(std::move(Previous)); }
    };
    bool connected = false;
    std::string shown;
    {
        // The inner block ends the wrapper's life before the error box below, so the installed
        // InfoBox, which points into boxes, is gone by then. The text has to be copied out first.
        TWatchBoxes boxes;
        connected = ConnectToServer(ChartContext);
        shown = boxes.Shown;
    }
    if (!connected) {
        std::string error = RPCBrokerV ? RPCBrokerV->RPCBError() : std::string();
        // Silent when the broker has no error text or when the call layer's last box showed
        // exactly the same text.
        if (!error.empty() && error != shown) InfoBox(error, "Error", MB_ICONSTOP);
        return;
    }
    FSignedOn = true;
    SetCaption(InUseCaption(RPCBrokerV->User().Name, RPCBrokerV->Server()));
}

}  // namespace zelt
