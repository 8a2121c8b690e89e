// The splash screen.
#include "foundation/fSplash.h"

#include "foundation/QZUtils.h"
#include "foundation/fAbout.h"
#include "platform/shell/ProgramInfo.h"

namespace zelt {

namespace {

// The form owns the text but pnlMain is its parent, so the panel must exist before the first call.
// The width of 344 leaves 8 on each side of the 360-wide form.
ui::TStaticText* MakeCentredText(TfrmSplash* Form, const char* Name, int Top, int Height,
                                 int FontHeight, bool Bold) {
    auto* text = rtl::Create<ui::TStaticText>(Form);
    text->SetName(Name);
    text->SetParent(Form->pnlMain);
    text->SetAutoSize(false);
    text->SetAlignment(ui::taCenter);
    text->SetBounds(8, Top, 344, Height);
    text->Font()->SetName("MS Sans Serif");
    // A negative height asks Windows for the character height, without the internal leading that a
    // positive one includes.
    text->Font()->SetHeight(-FontHeight);
    text->Font()->SetColor(ui::clGray);
    if (Bold) text->Font()->SetStyle(ui::fsBold);
    return text;
}

}  // namespace

TfrmSplash::TfrmSplash(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmSplash");
    SetCaption("ZELT Splash Screen");
    SetBorderStyle(ui::bsNone);
    SetBorderIcons(0);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(360, 250);

    pnlMain = rtl::Create<ui::TPanel>(this);
    pnlMain->SetName("pnlMain");
    pnlMain->SetParent(this);
    pnlMain->SetAlign(ui::alClient);
    pnlMain->SetCaption("");
    pnlMain->SetColor(ui::clWindow);

    lblSplash = MakeCentredText(this, "lblSplash", 16, 28, 18, true);
    lblSplash->SetCaption("Zelt");
    lblVersion = MakeCentredText(this, "lblVersion", 48, 22, 15, false);
    // Centred by its numbers: (360 - 48) / 2 = 156.
    imgLogo = ui::Place<ui::TImage>(this, pnlMain, "imgLogo", 156, 76, 48, 48);
    DrawZeltLogo(imgLogo->Picture()->Bitmap(), 48);
    lblMaker = MakeCentredText(this, "lblMaker", 130, 20, 13, false);
    lblMaker->SetCaption("The ZELT development team");
    mem508 = ui::Place<ui::TMemo>(this, pnlMain, "mem508", 8, 156, 344, 84);
    mem508->SetReadOnly(true);
    // Keeps the read-only notice out of the tab order.
    mem508->SetTabStop(false);
    mem508->SetColor(ui::clWindow);
    mem508->SetText(Section508Notice);

    lblVersion->SetCaption("version " +
                           FileVersionValue(rtl::ProgramFileName(), FILE_VER_FILEVERSION));
    lblSplash->SetCaption(lblSplash->Caption() + " " + lblVersion->Caption());
    // Paints at once instead of waiting for the message loop, which may not run while the program
    // is still starting.
    Repaint();
}

}  // namespace zelt
