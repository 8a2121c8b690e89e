#include "app/fSplash.h"

#include "foundation/QBSystem.h"
#include "platform/shell/ProgramInfo.h"

namespace zelt {

using namespace ui;

TfrmSplash::TfrmSplash(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmSplash");
    SetCaption("");
    SetBorderStyle(bsNone);
    SetClientSize(360, 150);
    SetPosition(poScreenCenter);

    pnlMain = rtl::Create<TPanel>(this);
    pnlMain->SetName("pnlMain");
    pnlMain->SetParent(this);
    pnlMain->SetAlign(alClient);
    pnlMain->SetCaption("");
    pnlMain->SetColor(clWindow);

    lblTitle = rtl::Create<TLabel>(this);
    lblTitle->SetName("lblTitle");
    lblTitle->SetParent(pnlMain);
    lblTitle->SetAutoSize(false);
    lblTitle->SetAlignment(taCenter);
    lblTitle->SetBounds(0, 40, 360, 36);
    lblTitle->Font()->SetSize(18);
    lblTitle->SetCaption(Application ? Application->Title() : "ZELT - Patient Chart");

    lblVersion = rtl::Create<TLabel>(this);
    lblVersion->SetName("lblVersion");
    lblVersion->SetParent(pnlMain);
    lblVersion->SetAutoSize(false);
    lblVersion->SetAlignment(taCenter);
    lblVersion->SetBounds(0, 92, 360, 20);
    lblVersion->SetCaption("Version " + rtl::ProgramVersion());
}

bool SplashWanted() { return ParamSearch("SPLASH") != "OFF"; }

}  // namespace zelt
