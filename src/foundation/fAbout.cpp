// The About box.
#include "foundation/fAbout.h"

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"

namespace zelt {

const char* const Section508Notice =
    "This program is built to be usable with assistive technology: every control can be reached "
    "with the keyboard and reports its name and state to a screen reader. Report an "
    "accessibility problem to your local support desk.";

void DrawZeltLogo(ui::TBitmap* Bitmap, int Size) {
    Bitmap->SetSize(Size, Size);
    ui::TCanvas* canvas = Bitmap->Canvas();
    canvas->Brush()->SetColor(ui::clNavy);
    canvas->FillRect(ui::Rect(0, 0, Size, Size));
    canvas->Font()->SetColor(ui::clWhite);
    canvas->Font()->SetHeight(-(Size * 2 / 3));
    canvas->Font()->SetStyle(ui::fsBold);
    canvas->Brush()->SetStyle(ui::bsClear);
    ui::TRect r = ui::Rect(0, 0, Size, Size);
    canvas->DrawText("Z", r, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

namespace {

ui::TStaticText* MakeText(TfrmAbout* Form, const char* Name, int Top) {
    auto* text = rtl::Create<ui::TStaticText>(Form);
    text->SetName(Name);
    text->SetParent(Form);
    text->SetBounds(64, Top, 280, 17);
    text->SetCaption("");
    return text;
}

ui::TMemo* MakeMemo(TfrmAbout* Form, const char* Name, int Top, int Height) {
    auto* memo = rtl::Create<ui::TMemo>(Form);
    memo->SetName(Name);
    memo->SetParent(Form);
    memo->SetBounds(8, Top, 336, Height);
    memo->SetReadOnly(true);
    memo->SetColor(ui::clBtnFace);
    return memo;
}

}  // namespace

TfrmAbout::TfrmAbout(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmAbout");
    SetCaption("About ZELT");
    SetBorderStyle(ui::bsDialog);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(352, 330);

    imgLogo = ui::Place<ui::TImage>(this, this, "imgLogo", 8, 8, 48, 48);
    DrawZeltLogo(imgLogo->Picture()->Bitmap(), 48);

    lblProductName = MakeText(this, "lblProductName", 8);
    lblFileVersion = MakeText(this, "lblFileVersion", 26);
    lblCompanyName = MakeText(this, "lblCompanyName", 44);
    lblComments = MakeText(this, "lblComments", 62);
    lblCRC = MakeText(this, "lblCRC", 80);
    lblFileDescription = MakeText(this, "lblFileDescription", 98);
    lblInternalName = MakeText(this, "lblInternalName", 116);
    lblOriginalFileName = MakeText(this, "lblOriginalFileName", 134);
    lblLegalCopyright = MakeMemo(this, "lblLegalCopyright", 160, 48);
    lbl508Notice = MakeMemo(this, "lbl508Notice", 214, 72);
    lbl508Notice->SetText(Section508Notice);

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 139, 296, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->SetCancel(true);
    cmdOK->SetModalResult(ui::mrOk);

    const std::string program = rtl::ProgramFileName();
    auto value = [&](const char* Name) { return FileVersionValue(program, Name); };
    lblCompanyName->SetCaption("Developed by the " + value(FILE_VER_COMPANYNAME));
    lblFileDescription->SetCaption("Compiled " + value(FILE_VER_FILEDESCRIPTION));
    lblFileVersion->SetCaption(value(FILE_VER_FILEVERSION));
    lblInternalName->SetCaption(value(FILE_VER_INTERNALNAME));
    lblLegalCopyright->SetText(value(FILE_VER_LEGALCOPYRIGHT));
    lblOriginalFileName->SetCaption(value(FILE_VER_ORIGINALFILENAME));
    lblProductName->SetCaption(value(FILE_VER_PRODUCTNAME));
    lblComments->SetCaption(value(FILE_VER_COMMENTS));
    lblCRC->SetCaption("CRC: " + rtl::IntToHex(CRCForFile(program), 8));
}

void ShowAbout() {
    auto form = rtl::CreateUnique<TfrmAbout>(nullptr);
    ResizeFormToFont(form.get());
    for (ui::TMemo* memo : {form->lblLegalCopyright, form->lbl508Notice}) {
        memo->SetSelStart(0);
        memo->SetSelLength(0);
    }
    form->ShowModal();
}

}  // namespace zelt
