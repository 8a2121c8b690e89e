// The interactive sign-on road and the sign-on window's logic.
#include "broker/Loginfrm.h"

#include "broker/Hash.h"
#include "broker/QvzSid.h"
#include "broker/RpcbErr.h"
#include "broker/SelDiv.h"
#include "broker/Sgnoncnf.h"
#include "broker/VCEdit.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

TSignonSetup SetUpSignOn(TRPCBroker& Broker) {
    std::string identity;
    if (!Broker.SecurityPhrase().empty())
        identity = "-35^" + Encrypt(Broker.SecurityPhrase());
    else
        identity = Encrypt(GetNTLogonSid());
    rtl::TStringList lines;
    // Cleared before the call, so that an error text found afterwards belongs to this call and not
    // to an earlier one.
    Broker.SetRPCBError({});
    CallLiterals(Broker, "YKS SIGNON SETUP", {identity}, lines);
    TSignonSetup setup;
    setup.Server = rtl::Trim(LineOf(lines, 0));
    setup.Volume = rtl::Trim(LineOf(lines, 1));
    setup.UCI = rtl::Trim(LineOf(lines, 2));
    setup.Port = rtl::Trim(LineOf(lines, 3));
    setup.WindowNeeded = !Broker.RPCBError().empty() || lines.Count() < 6 || lines[5] != "1";
    TOstrelLogin& logIn = Broker.LogIn();
    // Reset first, so that a reply of seven lines or fewer does not leave the values of an earlier
    // sign-on in place.
    logIn.DomainName.clear();
    logIn.IsProductionAccount = false;
    if (lines.Count() > 7) {
        logIn.DomainName = lines[6];
        logIn.IsProductionAccount = lines[7] == "1";
    }
    return setup;
}

// When no window is needed the user counts as signed on from the start. When one is needed but the
// setup named no server, the window is not shown and the result is false. Broker information and
// division follow only a successful sign-on, and a failed division choice takes the success back.
bool InteractiveSignOn(TRPCBroker& Broker) {
    CCOWToken.clear();
    TSignonSetup setup = SetUpSignOn(Broker);
    bool signedOn = !setup.WindowNeeded;
    if (setup.WindowNeeded && !setup.Server.empty()) signedOn = ShowSignonWindowFor(Broker, setup);
    if (signedOn) {
        GetBrokerInfo(Broker);
        if (!ChooseDiv("", Broker)) {
            signedOn = false;
            // a division the host refused keeps that reason
            if (Broker.LogIn().ErrorText != "Invalid Division")
                Broker.LogIn().ErrorText = "Failed to select Division";
        }
    }
    ShowApplicationAndFocusOK();
    return signedOn;
}

namespace {

// The mark is set only after a successful change. Submit acts on the result when the change is
// forced and ignores it when the user asked for the change.
bool ChangeVerifyCodeFor(TRPCBroker& Broker, const std::string& OldCode) {
    TVCEdit editor(nullptr, &Broker);
    bool changed = editor.ChangeVCKnowOldVC(OldCode);
    if (changed) Broker.User().VerifyCodeChngd = true;
    return changed;
}

TSignonOutcome Submit(TRPCBroker& Broker, const std::string& AccessCode,
                      const std::string& VerifyCode, bool ChangeVerifyCode) {
    std::string codes = AccessCode + ";" + VerifyCode;
    std::string scrambled = ScrambleAndWipe(codes);
    rtl::TStringList lines;
    CallLiterals(Broker, "YKS AV CODE", {scrambled}, lines);
    WipeText(scrambled);
    TOstrelLogin& logIn = Broker.LogIn();
    const std::string message = LineOf(lines, 3);
    if (LineOf(lines, 1) == "1") {
        RPCBShowErrMsg(message);
        logIn.ErrorText = message;
        return TSignonOutcome::NotSignedOn;
    }
    if (LineOf(lines, 2) == "1") {
        ShowBrokerMessage("You must change your VERIFY CODE at this time.", true);
        // A forced change that does not go through ends the sign-on, whereas the voluntary change
        // further down leaves the user signed on either way.
        if (ChangeVerifyCodeFor(Broker, VerifyCode)) return TSignonOutcome::SignedOn;
        logIn.ErrorText = "Expired Verify Code";
        return TSignonOutcome::NotSignedOn;
    }
    // Only a user's entry number signs on; "0", an empty reply or anything else means try again.
    if (!IsValidRUR(LineOf(lines, 0))) {
        RPCBShowErrMsg(message.empty() ? std::string("Invalid Access/Verify Codes") : message);
        return TSignonOutcome::KeepOpen;
    }
    logIn.RUR = LineOf(lines, 0);
    if (ChangeVerifyCode) ChangeVerifyCodeFor(Broker, VerifyCode);
    if (lines.Count() > 5 && lines[5] != "0") {
        int count = rtl::StrToIntDef(rtl::Trim(lines[5]), 0);
        std::vector<std::string> messageLines;
        // the count is the host's word; only the lines that came are shown
        for (int i = 6; i <= 5 + count && i < lines.Count(); ++i) messageLines.push_back(lines[i]);
        if (!messageLines.empty()) ShowSignonMessageLines(messageLines);
    }
    return TSignonOutcome::SignedOn;
}

}  // namespace

// A std::exception from the call or a dialog becomes NotSignedOn here, so it does not reach the
// button handler. The wiping stands after the handler so that it also runs on that path; the
// caller's own strings are emptied of the codes, which is why they come by reference.
TSignonOutcome SubmitSignonCodes(TRPCBroker& Broker, std::string& AccessCode,
                                 std::string& VerifyCode, bool ChangeVerifyCode) {
    TSignonOutcome outcome = TSignonOutcome::NotSignedOn;
    try {
        outcome = Submit(Broker, AccessCode, VerifyCode, ChangeVerifyCode);
    } catch (const std::exception& error) {
        Broker.LogIn().ErrorText = error.what();
        outcome = TSignonOutcome::NotSignedOn;
    }
    WipeText(AccessCode);
    WipeText(VerifyCode);
    return outcome;
}

void CancelSignon(TRPCBroker& Broker) {
    Broker.LogIn().ErrorText = "User Cancelled Login Process";
}

std::string SignonIntroText(TRPCBroker& Broker) {
    rtl::TStringList lines;
    CallLiterals(Broker, "YKS INTRO MSG", {}, lines);
    std::string text;
    // The break goes before each line but the first, so "A" and "B" give "A", CR LF, "B" with
    // nothing after it, and an empty reply gives an empty text.
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string SignonAboutText(const TRPCBroker& Broker) {
    return "RPCBroker Version is " + Broker.BrokerVersion();
}

// ---- The window

namespace {

// One dialog setting shared by all sign-on windows, created on first use with the standard dialog
// in it. The reference lets SetSignonPropertiesDialog replace it, and an empty function there
// switches the command off.
std::function<void(TfrmSignon&)>& PropertiesDialog() {
    static std::function<void(TfrmSignon&)> dialog = [](TfrmSignon& Window) {
        ShowSignonProperties(Window, *Window.introText);
    };
    return dialog;
}

ui::TLabel* PlaceLabel(ui::TWinControl* Parent, rtl::TComponent* Owner, const char* Name,
                       const std::string& Caption, int Left, int Top) {
    auto* label = Place<ui::TLabel>(Owner, Parent, Name, Left, Top, 80, 16);
    label->SetCaption(Caption);
    return label;
}

}  // namespace

// An open window calls the new dialog at the next click, but its menu item is shown or hidden only
// when the window is next shown.
void SetSignonPropertiesDialog(std::function<void(TfrmSignon& Window)> Dialog) {
    PropertiesDialog() = std::move(Dialog);
}

// The appearance setup comes last because it works on the finished window and introText. Until
// Prepare is called there is no broker: OK then does nothing and no introduction is fetched.
TfrmSignon::TfrmSignon(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmSignon");
    SetCaption("OSTREL Sign-on");
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poScreenCenter);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetClientSize(560, 380);

    introText = Place<TJQWRichEdit>(this, this, "introText", 8, 8, 544, 250);
    introText->SetURLDetect(true);
    introText->SetReadOnly(true);
    introText->SetWordWrap(true);
    introText->SetScrollBars(ui::ssVertical);
    introText->SetTabStop(false);
    // Anchored to all four sides, the introduction takes up any change of size, while the boxes
    // and buttons below keep their distance from the bottom edge.
    introText->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    lblAccessCode = PlaceLabel(this, this, "lblAccessCode", "&Access Code:", 8, 272);
    accessCode = Place<ui::TEdit>(this, this, "accessCode", 100, 268, 160, 24);
    accessCode->SetPasswordChar(U'*');
    lblVerifyCode = PlaceLabel(this, this, "lblVerifyCode", "&Verify Code:", 8, 304);
    verifyCode = Place<ui::TEdit>(this, this, "verifyCode", 100, 300, 160, 24);
    verifyCode->SetPasswordChar(U'*');
    chkChangeVerify = Place<ui::TCheckBox>(this, this, "chkChangeVerify", 280, 302, 160, 20);
    chkChangeVerify->SetCaption("Change Verify Code");
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             lblAccessCode, accessCode, lblVerifyCode, verifyCode, chkChangeVerify})
        control->SetAnchors(ui::akLeft | ui::akBottom);

    btnOk = Place<ui::TButton>(this, this, "btnOk", 396, 268, 75, 25);
    btnOk->SetCaption("&OK");
    btnOk->SetDefault(true);
    btnOk->OnClick = [this](rtl::TObject*) { btnOkClick(); };
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 477, 268, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](rtl::TObject*) { btnCancelClick(); };
    btnOk->SetAnchors(ui::akRight | ui::akBottom);
    btnCancel->SetAnchors(ui::akRight | ui::akBottom);

    pnlStatus = Place<ui::TPanel>(this, this, "pnlStatus", 0, 356, 560, 24);
    pnlStatus->SetAlign(ui::alBottom);
    pnlStatus->SetCaption("");
    // The eight status labels all start at the left edge; LayOutStatusLine spreads them once
    // Prepare has set their texts.
    lblServerCaption = PlaceLabel(pnlStatus, this, "lblServerCaption", "Server:", 0, 4);
    lblServer = PlaceLabel(pnlStatus, this, "lblServer", "", 0, 4);
    lblVolumeCaption = PlaceLabel(pnlStatus, this, "lblVolumeCaption", "Volume:", 0, 4);
    lblVolume = PlaceLabel(pnlStatus, this, "lblVolume", "", 0, 4);
    lblUCICaption = PlaceLabel(pnlStatus, this, "lblUCICaption", "UCI:", 0, 4);
    lblUCI = PlaceLabel(pnlStatus, this, "lblUCI", "", 0, 4);
    lblPortCaption = PlaceLabel(pnlStatus, this, "lblPortCaption", "Port:", 0, 4);
    lblPort = PlaceLabel(pnlStatus, this, "lblPort", "", 0, 4);

    // The menu a platform system menu would carry.
    mnuSystem = rtl::Create<ui::TPopupMenu>(this);
    mnuSystem->SetName("mnuSystem");
    mnuProperties = rtl::Create<ui::TMenuItem>(this);
    mnuProperties->SetName("mnuProperties");
    mnuProperties->SetCaption("&Properties...");
    mnuProperties->OnClick = [this](rtl::TObject*) {
        // Tested again at the click because the dialog may have been taken away since the window
        // was shown, and calling an empty std::function throws.
        if (!PropertiesDialog()) return;
        // In a program whose file name contains this text, with the same upper and lower case, the
        // window is minimized while the dialog runs and restored afterwards.
        bool sessionManager = rtl::ProgramFileName().find("TorvinSessionMgr") != std::string::npos;
        if (sessionManager) SetWindowState(ui::wsMinimized);
        PropertiesDialog()(*this);
        if (sessionManager) SetWindowState(ui::wsNormal);
    };
    mnuSystem->Items()->Add(mnuProperties);
    mnuAbout = rtl::Create<ui::TMenuItem>(this);
    mnuAbout->SetName("mnuAbout");
    mnuAbout->SetCaption("&About RPCBroker");
    mnuAbout->OnClick = [this](rtl::TObject*) {
        RPCBShowErrMsg(FBroker ? SignonAboutText(*FBroker)
                               : std::string("RPCBroker Version is ") + BrokerVersionText,
                       "About RPCBroker");
    };
    mnuSystem->Items()->Add(mnuAbout);
    SetPopupMenu(mnuSystem);
    introText->SetPopupMenu(mnuSystem);

    OnShow = [this](rtl::TObject*) { FormShow(); };
    // The counterpart of FormShow: the help file remembered there is put back here, so a change
    // made while the window was open does not outlast it.
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) {
        SaveSignonPlacement(*this, *introText);
        if (ui::Application) ui::Application->SetHelpFile(FSavedHelpFile);
    };
    // where it opens, its size and the introduction's colours and font, as the user set them
    SetUpSignonAppearance(*this, *introText);
}

// Call this before showing the window. Only the broker's address is kept, so the broker must
// outlive the window. The captions come before the layout, which measures them.
void TfrmSignon::Prepare(TRPCBroker& Broker, const TSignonSetup& Setup) {
    FBroker = &Broker;
    lblServer->SetCaption(Setup.Server);
    lblVolume->SetCaption(Setup.Volume);
    lblUCI->SetCaption(Setup.UCI);
    lblPort->SetCaption(Setup.Port);
    LayOutStatusLine();
}

void TfrmSignon::LayOutStatusLine() {
    // the four label pairs left to right, each value right after its caption
    int left = 8;
    for (ui::TLabel* label : {lblServerCaption, lblServer, lblVolumeCaption, lblVolume,
                              lblUCICaption, lblUCI, lblPortCaption, lblPort}) {
        // A caption 40 pixels wide gets 46, so from 8 the next label starts at 8 + 46 + 4 = 58.
        // Without a canvas to measure on, each label takes 80.
        int width = label->Canvas() ? label->Canvas()->TextWidth(label->Caption()) + 6 : 80;
        label->SetBounds(left, 4, width, 16);
        left += width + 4;
    }
}

// A failed introduction call leaves its text in ErrorText, but the window still opens and the user
// can sign on.
void TfrmSignon::FormShow() {
    if (ui::Application) FSavedHelpFile = ui::Application->HelpFile();
    mnuProperties->SetVisible(static_cast<bool>(PropertiesDialog()));
    if (FBroker) {
        try {
            introText->Lines()->SetText(SignonIntroText(*FBroker));
        } catch (const rtl::Exception& error) {
            FBroker->LogIn().ErrorText = error.Message();
        }
    }
    if (accessCode->CanFocus()) accessCode->SetFocus();
}

// The strings are copies that SubmitSignonCodes wipes; the edit boxes hold the codes separately
// and are cleared here whatever the outcome. Only KeepOpen sets no modal result, so the window
// stays up for another try.
void TfrmSignon::btnOkClick() {
    if (!FBroker) return;
    std::string access = accessCode->Text();
    std::string verify = verifyCode->Text();
    TSignonOutcome outcome =
        SubmitSignonCodes(*FBroker, access, verify, chkChangeVerify->Checked());
    accessCode->Clear();
    verifyCode->Clear();
    switch (outcome) {
        case TSignonOutcome::KeepOpen:
            if (accessCode->CanFocus()) accessCode->SetFocus();
            break;
        case TSignonOutcome::SignedOn: SetModalResult(ui::mrOk); break;
        case TSignonOutcome::NotSignedOn: SetModalResult(ui::mrCancel); break;
    }
}

void TfrmSignon::btnCancelClick() {
    if (FBroker) CancelSignon(*FBroker);
    accessCode->Clear();
    verifyCode->Clear();
    SetModalResult(ui::mrCancel);
}

// The active form is noted before the window exists, since showing the window changes it. The
// inner block destroys the window before that form is brought to the front.
bool ShowSignonWindow(TRPCBroker& Broker, const TSignonSetup& Setup) {
    ui::TExceptionEvent previousHandler;
    if (ui::Application) {
        previousHandler = ui::Application->OnException;
        ui::Application->OnException = TfrmErrMsg::RPCBShowException;
    }
    // Restores the handler on every way out, also when creating or showing the window throws. It
    // refers to previousHandler, which must therefore stay declared above it.
    rtl::TScopeExit restoreHandler([&] {
        if (ui::Application) ui::Application->OnException = previousHandler;
    });
    ui::TCustomForm* previousActive = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
    bool signedOn = false;
    {
        std::unique_ptr<TfrmSignon> form = rtl::CreateUnique<TfrmSignon>(nullptr);
        form->Prepare(Broker, Setup);
        signedOn = form->ShowModal() == ui::mrOk;
    }
    if (previousActive) previousActive->BringToFront();
    return signedOn;
}

}  // namespace zelt
