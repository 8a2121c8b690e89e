// The SSH tunnel a broker connection may go through: the OpenSSH client forwards a port on
// 127.0.0.1 to the server's listener, and the broker connects to that port instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "broker/Trpcb.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

namespace zelt {

// What the owner form's caption ends with while the tunnel runs.
inline constexpr const char* SecureCaptionSuffix = " (SSH Secure connection)";

// The broker's tunnel settings: UseSecureConnection, SSHport, SSHUser, SSHpw and SSHHide.
struct TSecureSettings {
    TSecure Kind = secureNone;
    std::string SSHport;  // local port of the tunnel; empty: the listener port
    std::string SSHUser;
    std::string SSHpw;
    bool SSHHide = false;
};

// Reads the tunnel options of the command line, each compared in capitals: "SSH" and "PLINK"
// choose the kind unless one is set, "SSHPORT=n" the local port (a port number only),
// "SSHUSER=name" the user (as typed), "SSHHIDE" the hide flag.
void CheckSSH(TSecureSettings& Settings);
void CheckSSH(const std::vector<std::string>& Arguments, TSecureSettings& Settings);

// How the client gets the password the server may ask for.
enum class TPasswordRoute {
    None,          // keys or an agent only (BatchMode)
    Pipe,          // the password known here, handed to the client's askpass helper on a pipe
    ClientWindow,  // the desktop's own askpass window, where the user types it
};

// What the machine offers for the client-window route.
struct TAskPassDesktop {
    bool HasDisplay = false;
    std::string AskPassProgram;  // the desktop's askpass program; empty: none installed
};
TAskPassDesktop CurrentAskPassDesktop();

TPasswordRoute ChoosePasswordRoute(const TSecureSettings& Settings, const TAskPassDesktop& Desktop);

// Where the client is and what it reads; tests point it at their own server and files.
struct TSshClientSetup {
    std::string Program = "ssh";
    std::string ConfigFile;      // given with -F when set; else the user's and the system's
    std::string AskPassHelper;   // empty: zelt-askpass beside the program (or the build's)
    int StartLimitMs = 5000;     // how long the forward may take to listen
    int ClientWindowLimitMs = 120000;  // the same while the user types into the client's window
};
TSshClientSetup& SshClientSetup();

// The client's arguments (after the program name) for a forward of 127.0.0.1:LocalPort to
// Server:ListenerPort, or to the server's own 127.0.0.1 for the "PLINK" kind.
std::vector<std::string> SecureConnectionArguments(const TSecureSettings& Settings,
                                                   const std::string& Server, int ListenerPort,
                                                   int LocalPort, TPasswordRoute Route,
                                                   const std::string& ConfigFile = {});

// The local end the broker connects to.
struct TTunnelEnd {
    std::string Address;
    int Port = 0;
};

// Starts the tunnel for a connect to Server at ListenerPort: asks for the user name ("Enter SSH
// username") when none is known and, for the "PLINK" kind, for the password ("Enter Plink
// Password") when none is known, keeping both in Settings; starts the client and waits until
// the forward listens on 127.0.0.1 in the client's own process. A tunnel that does not come up
// in time, or whose client ends, is ended and raises EBrokerError as a failed connect to
// 127.0.0.1, with the client's last message. A tunnel still running is ended first.
TTunnelEnd StartSecureConnection(TSecureSettings& Settings, const std::string& Server,
                                 int ListenerPort);
// Ends the running tunnel's client, if any. (The platform has no way to hand another process an
// exit code; the client is asked to end, then made to.)
void EndSecureConnection();
bool SecureConnectionRunning();
// The running client's process id, 0 when none runs.
int64_t SecureConnectionPid();

// The owner form's caption with the tunnel's suffix added once, and with it taken away.
std::string SecureCaption(const std::string& Caption);
std::string PlainCaption(const std::string& Caption);

// True when a socket listening on 127.0.0.1:Port is one of process Pid's own.
bool ListenerOwnedBy(int64_t Pid, int Port);

// The two windows; each answers false when closed without OK and then leaves its text alone.
bool AskSSHUsername(std::string& UserName);
bool AskPlinkPassword(std::string& Password);

// "Enter SSH username".
class TfrmSSHUsername : public ui::TForm {
public:
    explicit TfrmSSHUsername(rtl::TComponent* AOwner);
    ui::TLabel* lblPrompt;
    ui::TEdit* edtUsername;
    ui::TLabel* lblCommandLine;
    ui::TButton* btnOK;
};

// "Enter Plink Password": every character shows as "*".
class TfrmPlinkPassword : public ui::TForm {
public:
    explicit TfrmPlinkPassword(rtl::TComponent* AOwner);
    ui::TEdit* edtPassword;
    ui::TButton* btnOK;
};

}  // namespace zelt
