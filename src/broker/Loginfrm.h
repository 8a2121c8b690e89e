// The interactive sign-on: the setup call that fills the sign-on window's status line, what the
// window's OK and Cancel do with the codes typed, and the road through the window as a whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "broker/JQWRich20.h"
#include "broker/SignonWindows.h"
#include "broker/Trpcb.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
}  // namespace ui

namespace zelt {

// "YKS SIGNON SETUP" with the scrambled logon identity, or "-35^" and the scrambled security
// phrase when one is set; sets LogIn.DomainName and LogIn.IsProductionAccount.
TSignonSetup SetUpSignOn(TRPCBroker& Broker);
// The road through the sign-on window: setup, the window when it is needed, then the broker
// information and the division. True when the user is signed on.
bool InteractiveSignOn(TRPCBroker& Broker);

enum class TSignonOutcome {
    KeepOpen,     // wrong codes: the boxes are cleared and the user tries again
    SignedOn,     // the window closes with its success mark
    NotSignedOn,  // the window closes without it
};

// The sign-on window's OK: "YKS AV CODE" with the typed codes, then what the reply asks for
// (refusal, a verify-code change, the host's message). Both codes are wiped. Any failure on
// the way closes the window without success, its text kept in LogIn.ErrorText.
TSignonOutcome SubmitSignonCodes(TRPCBroker& Broker, std::string& AccessCode,
                                 std::string& VerifyCode, bool ChangeVerifyCode);
// The sign-on window's Cancel.
void CancelSignon(TRPCBroker& Broker);
// The introduction text of the sign-on window ("YKS INTRO MSG"), lines joined by CR LF.
std::string SignonIntroText(TRPCBroker& Broker);
// The text of the window's "About" command.
std::string SignonAboutText(const TRPCBroker& Broker);

// The sign-on window: the host's introduction, the access and verify code boxes (every typed
// character shows as "*"), "Change Verify Code", OK and Cancel, and a status line naming the
// server, volume, UCI and port. Its menu (right mouse button) has "&Properties..." and "&About".
class TfrmSignon : public ui::TForm {
public:
    explicit TfrmSignon(rtl::TComponent* AOwner);

    // The broker the window signs on and what the setup call said for the status line.
    void Prepare(TRPCBroker& Broker, const TSignonSetup& Setup);

    TJQWRichEdit* introText;  // the host's introduction, its web addresses as links
    ui::TLabel* lblAccessCode;
    ui::TEdit* accessCode;
    ui::TLabel* lblVerifyCode;
    ui::TEdit* verifyCode;
    ui::TCheckBox* chkChangeVerify;
    ui::TButton* btnOk;
    ui::TButton* btnCancel;
    ui::TPanel* pnlStatus;
    ui::TLabel* lblServerCaption;
    ui::TLabel* lblServer;
    ui::TLabel* lblVolumeCaption;
    ui::TLabel* lblVolume;
    ui::TLabel* lblUCICaption;
    ui::TLabel* lblUCI;
    ui::TLabel* lblPortCaption;
    ui::TLabel* lblPort;
    ui::TPopupMenu* mnuSystem;
    ui::TMenuItem* mnuProperties;
    ui::TMenuItem* mnuAbout;

private:
    void FormShow();
    void btnOkClick();
    void btnCancelClick();
    void LayOutStatusLine();

    TRPCBroker* FBroker = nullptr;
    std::string FSavedHelpFile;
};

// The window road's window: shows the sign-on window modally for the broker, with the error
// window as the program's exception handler meanwhile; true with the window's success mark.
bool ShowSignonWindow(TRPCBroker& Broker, const TSignonSetup& Setup);
// The sign-on appearance dialog the window's "&Properties..." opens; the item shows only while
// one is set.
void SetSignonPropertiesDialog(std::function<void(TfrmSignon& Window)> Dialog);

}  // namespace zelt
